// Loading skinned models: the part cache shared between models, missing levels, part slots by node
// number, refused body-part files, the weapon texture lookups and a full cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "skin_fixture.h"
#include "world/jmesh.h"

namespace world_test {
namespace {

using test_support::SkinPartSpec;
using test_support::SkinQuadSpec;

// Loads skinned models from part files the tests write themselves and checks which slots, bones
// and textures the model ends up with. A test describes the skeleton, writes .msh files named by
// part, mesh and level, builds a JSkinMesh over the shared appearance and calls Load. Description,
// files and appearance have to be in place before Load reads them. Load answers 0 even when a part
// stays out, so the slots are checked as well.
class SkinLoad : public SkinTest {
protected:
    void SetUp() override {
        // The names follow from the appearance: part 01, wMesh 3 and wTexture 2 give tst010302,
        // and the ef ending belongs to its glow texture.
        StartSkins({{"texture\\tst010302.jit", 0xFF00FF00}, {"texture\\tst010302ef.jit", 0xFF00FF01}});
        appearance.wMesh[0] = 3;
        appearance.wTexture[0] = 2;
        appearance.byColourCode[0] = 5;
    }
    SkinAppearance appearance{};
};

TEST_F(SkinLoad, TwoModelsOfOneTypeShareTheCachedMeshes) {
    DescribeSkinKind({.bones = {{-1, 0}, {0, 1}}, .parts = 1});
    for (int level = 1; level <= 3; ++level)
        WritePart("tst0103" + std::string("0") + std::to_string(level) + ".msh",
                  SkinQuadSpec(1.0f, 0, 0, 1, 2));
    JSkinMesh first(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(first.Load(7), 0);
    EXPECT_EQ(first.m_bLoading.load(), 0);
    // All three files carry node 2, which with two bones lands in slot 2 - 2 = 0; file levels 01
    // to 03 become level indices 0 to 2.
    for (int level = 0; level < 3; ++level) {
        SkinPart* part = first.m_pParts[0][level].get();
        ASSERT_NE(part, nullptr) << level;
        EXPECT_NE(part->pMesh, nullptr);
        EXPECT_EQ(part->bInUse, 1);
        EXPECT_EQ(part->bBusy.load(), 0);
        EXPECT_EQ(part->dwTriangleCount, 2u);
        EXPECT_EQ(part->sOwnerId, 7);
        EXPECT_EQ(part->byColourCode, 5);
        EXPECT_EQ(part->sTexture, textures->FindMeshTexture("texture\\tst010302.jit"));
        EXPECT_EQ(part->sGlowTexture, textures->FindMeshTexture("texture\\tst010302ef.jit"));
        // Two failed lookups would also compare equal, so the index has to be a real one.
        EXPECT_GE(part->sGlowTexture, 0);
        // The palette points at the composed matrix of bone index 1 for the part's level.
        EXPECT_EQ(part->pPalette[0], &first.m_Bones[1].matComposed[level]);
    }
    // The second model reads no file: the files are gone and it still gets the same meshes.
    std::filesystem::remove_all(folder.Path() / "Mesh");
    // Forgets what the file layer has cached, so only the mesh cache shared between models can
    // supply the second load.
    platform::fs::ClearCache();
    JSkinMesh second(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(second.Load(8), 0);
    for (int level = 0; level < 3; ++level) {
        ASSERT_NE(second.m_pParts[0][level], nullptr);
        EXPECT_EQ(second.m_pParts[0][level]->pMesh, first.m_pParts[0][level]->pMesh);
        EXPECT_EQ(second.m_pParts[0][level]->sOwnerId, 8);
    }
}

TEST_F(SkinLoad, MissingLevelFilesLeaveOnlyLevelZero) {
    DescribeSkinKind({.parts = 1});
    WritePart("tst010301.msh", SkinQuadSpec(1.0f, 0, 0, 0, 1));
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    ASSERT_NE(model.m_pParts[0][0], nullptr);
    EXPECT_NE(model.m_pParts[0][0]->pMesh, nullptr);
    EXPECT_EQ(model.m_pParts[0][1], nullptr);
    EXPECT_EQ(model.m_pParts[0][2], nullptr);
}

TEST_F(SkinLoad, NodeNumbersPickPartSlots) {
    // B = 10 bones, P = 4 parts: nodes below B - P take fallback slots 0, 1 in load order; node
    // 11 takes slot n - B = 1, node 8 slot n - B + P = 2.
    SkinKindDesc desc{.parts = 4};
    desc.bones.assign(10, {0, 0});
    DescribeSkinKind(desc);
    for (int p = 1; p <= 4; ++p) appearance.wMesh[p - 1] = static_cast<uint16_t>(p);
    WritePart("tst010101.msh", SkinQuadSpec(1.0f, 0, 0, 0, 0));
    WritePart("tst020201.msh", SkinQuadSpec(1.0f, 0, 0, 0, 3));
    WritePart("tst030301.msh", SkinQuadSpec(1.0f, 0, 0, 0, 11));
    WritePart("tst040401.msh", SkinQuadSpec(1.0f, 0, 0, 0, 8));
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    auto loaded = [&](int slot) {
        return model.m_pParts[slot][0] != nullptr && model.m_pParts[slot][0]->pMesh != nullptr;
    };
    EXPECT_TRUE(loaded(0)) << "first fallback";
    EXPECT_TRUE(loaded(1)) << "second fallback and node 11 share slot 1";
    EXPECT_TRUE(loaded(2)) << "node 8 = 8 - 10 + 4";
    // Slot 3 would need node 9 (9 - 10 + 4) or node 13 (13 - 10), and no file carries either.
    EXPECT_FALSE(loaded(3));
    // A node at or past B + P loads nothing.
    SkinKindDesc small{.parts = 1};
    DescribeSkinKind(small);
    // Mesh 9 is new to this test, so no earlier cache entry can answer for it. Its node 2 is
    // exactly B + P = 1 + 1, the first number out of range.
    appearance.wMesh[0] = 9;
    WritePart("tst010901.msh", SkinQuadSpec(1.0f, 0, 0, 0, 2));
    JSkinMesh other(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(other.Load(1), 0);
    for (int slot = 0; slot < kSkinPartSlots; ++slot) EXPECT_EQ(other.m_pParts[slot][0], nullptr) << slot;
}

TEST_F(SkinLoad, RefusedFilesLeaveThePartOut) {
    // Node 3 with three bones maps to slot 0, so each file below would fill the examined slot if
    // it were accepted. The parents 7 and 300 are not indices of this skeleton.
    DescribeSkinKind({.bones = {{-1, 0}, {7, 1}, {300, 2}}, .parts = 1});
    SkinPartSpec too_many = SkinQuadSpec(1.0f, 0, 0, 0, 3);
    too_many.offsets.assign(41, test_support::IdentityRows());
    SkinPartSpec cut = SkinQuadSpec(1.0f, 0, 0, 0, 3);
    cut.cut = 3;
    SkinPartSpec empty;
    empty.node = 3;
    empty.stride = -1;
    SkinPartSpec wild_index = SkinQuadSpec(1.0f, 0, 0, 0, 3);
    wild_index.indices[2] = 40;
    for (const SkinPartSpec& spec : {too_many, cut, empty, wild_index}) {
        WritePart("tst010301.msh", spec);
        // Each pass rewrites the same file name, so cached contents from the pass before must go
        // first.
        platform::fs::ClearCache();
        JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
        ASSERT_EQ(model.Load(1), 0);
        SkinPart* part = model.m_pParts[0][0].get();
        EXPECT_TRUE(part == nullptr || part->pMesh == nullptr);
        int slot = -1;
        // A mesh kept under type 5, part 1, mesh 3 would answer the next pass from the cache, and
        // that pass's file would never be tested.
        EXPECT_FALSE(meshes->FindSkinPartSlot(SkinPartMeshId(5, 1, 3), &slot))
            << "no cache entry keeps a mesh";
        // Parents outside the skeleton compose from the root.
        EXPECT_EQ(model.m_Bones[1].nParent, 0);
        EXPECT_EQ(model.m_Bones[2].nParent, 0);
    }
}

TEST_F(SkinLoad, ANewPartMeshGetsItsBox) {
    DescribeSkinKind({.parts = 1});
    SkinPartSpec spec = SkinQuadSpec(2.0f, 1, 0, 0, 1);
    spec.offsets[0][0] = 2.0f;  // _11 doubles the x extents and the radius
    WritePart("tst010301.msh", spec);
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    const JMesh& mesh = *model.m_pParts[0][0]->pMesh;
    // The quad spans x 0 to 2 before the offset, so _11 = 2 gives 0 to 4 with the centre at 2; y
    // is not scaled and still ends at 1.
    EXPECT_FLOAT_EQ(mesh.m_vMaxX, 4.0f);
    EXPECT_FLOAT_EQ(mesh.m_vMinX, 0.0f);
    EXPECT_FLOAT_EQ(mesh.m_vMaxY, 1.0f);
    EXPECT_FLOAT_EQ(mesh.m_vCenter.x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.m_fSize, 4.0f);
}

TEST_F(SkinLoad, SkinTypesOutsideTheTableAreRefused) {
    for (int type : {-1, 160}) {
        // Construction accepts the bad type; the refusal shows as -1 from Load, unlike a missing
        // part file, which still gives 0.
        JSkinMesh model(&appearance, type, 4, 0, 0, 0);
        EXPECT_EQ(model.Load(1), -1) << type;
    }
}

TEST_F(SkinLoad, AReloadKeepsTheBonesOfAnUnchangedSkeleton) {
    DescribeSkinKind({.bones = {{-1, 0}, {0, 1}}, .parts = 1});
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    // Part palettes hold addresses inside m_Bones, so moving the array on a reload of the same
    // skeleton would leave them pointing at freed memory.
    const SkinBone* bones = model.m_Bones.data();
    ASSERT_EQ(model.Load(1), 0);
    EXPECT_EQ(model.m_Bones.data(), bones);
    DescribeSkinKind({.bones = {{-1, 0}, {0, 1}, {1, 2}}, .parts = 1});
    ASSERT_EQ(model.Load(1), 0);
    EXPECT_EQ(model.m_Bones.size(), 3u);
}

TEST_F(SkinLoad, AFullCacheLoadsThePartAtNoLevel) {
    DescribeSkinKind({.parts = 1});
    WritePart("tst010301.msh", SkinQuadSpec(1.0f, 0, 0, 0, 1));
    // Every entry gets a mesh at level 0, so the search for a free one must fail although the part
    // file exists.
    for (SkinPartEntry& entry : meshes->m_SkinParts) {
        entry.Level[0].nPartId = 1;
        entry.Level[0].pPart = new JMesh;
    }
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    EXPECT_EQ(model.m_pParts[0][0], nullptr);
    for (const SkinPartEntry& entry : meshes->m_SkinParts) ASSERT_EQ(entry.Level[1].pPart, nullptr);
}

TEST_F(SkinLoad, WeaponTexturesFollowTheWeaponMeshExceptOnCompanions) {
    DescribeSkinKind({.parts = 0});
    // Slot 9 feeds weapon index 0: mesh kSword with texture 3 looks up sword03, while the glow
    // name swordef carries no texture number.
    appearance.wMesh[9] = kSword;
    appearance.wTexture[9] = 3;
    const int variant = textures->FindMeshTexture("texture\\sword03.jit");
    const int glow = textures->FindMeshTexture("texture\\swordef.jit");
    ASSERT_GE(variant, 0);
    ASSERT_GE(glow, 0);
    JSkinMesh model(&appearance, 5, 4, 0, 0, 0);
    model.SetWeaponTexture();
    model.SetEffectTexture();
    EXPECT_EQ(model.m_sWeaponTexture[0], variant);
    EXPECT_EQ(model.m_sWeaponGlowTexture[0], glow);
    EXPECT_EQ(model.m_sWeaponGlowTexture[1], 0) << "no weapon, no glow";
    for (int type : {28, 35, 90}) {
        JSkinMesh pran(&appearance, type, 4, 0, 0, 0);
        // Marker values: a companion type must leave them untouched, so a write by either setter
        // shows.
        pran.m_sWeaponTexture[0] = 77;
        pran.m_sWeaponGlowTexture[0] = 78;
        pran.SetWeaponTexture();
        pran.SetEffectTexture();
        EXPECT_EQ(pran.m_sWeaponTexture[0], 77) << type;
        EXPECT_EQ(pran.m_sWeaponGlowTexture[0], 78) << type;
    }
}

}  // namespace
}  // namespace world_test
