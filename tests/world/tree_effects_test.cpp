// A tree's map effects: linking the definition's parts into the object's slots, starting them by
// attachment point, and the filing of effects by point when a point's slots are full.
#include <gtest/gtest.h>

#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "effect/jeffect.h"
#include "effect/jeffect_mesh.h"
#include "support/writers/effect_writers.h"
#include "tree_fixture.h"

namespace world_test {
namespace {

class TreeEffects : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_TRUE(test_support::WriteEffectTables(folder.Path(), false));
        effects = std::make_unique<EffectManager>();
    }
    void TearDown() override {
        tree.reset();
        effects.reset();
        TreeTest::TearDown();
    }
    // Definition 7: the given parts (letter, record, point).
    void Define(std::initializer_list<std::tuple<char, int, int>> parts) {
        EffectDefinition& def = effects->m_pTables->SkillEffect[7];
        def = EffectDefinition{};
        int i = 0;
        for (const auto& [letter, record, point] : parts) {
            def.cPartKind[i] = letter;
            def.sPartIndex[i] = static_cast<int16_t>(record);
            def.byAttachPoint[i] = static_cast<uint8_t>(point);
            ++i;
        }
        for (; i < kEffectParts; ++i) def.byAttachPoint[i] = 24;
    }
    JEffect* Live(int group, int32_t* handle) {
        JEffect* e = effects->AcquireEffect(group, handle, 0);
        e->m_nPoolIndex = *handle;
        e->m_bFree = 0;
        return e;
    }

    std::unique_ptr<EffectManager> effects;
    std::unique_ptr<JTree> tree;
};

TEST_F(TreeEffects, AFullPointGivesUpItsFirstEffectThatIsNoItemGlow) {
    tree = Tree();
    int32_t handles[61];
    for (int i = 0; i < 61; ++i) {
        JEffect* e = Live(kEffectGroupMesh, &handles[i]);
        // The first two are item glows, which never give way.
        if (i < 2) static_cast<JEffectMesh*>(e)->m_bItemGlow = 1;
        tree->RegisterEffect(5, static_cast<int16_t>(handles[i]), e);
    }
    EXPECT_EQ(tree->m_sEffectSlots[5][0], handles[0]);
    EXPECT_EQ(tree->m_sEffectSlots[5][1], handles[1]);
    EXPECT_EQ(tree->m_sEffectSlots[5][2], handles[60]);
    EXPECT_EQ(effects->GetEffect(handles[2])->m_bFree, 1);
    EXPECT_EQ(effects->GetEffect(handles[60])->m_nAttachPoint, 5);
    EXPECT_EQ(effects->GetEffect(handles[60])->m_sMapObjSubIndex, tree->m_sTreeIndex);
}

TEST_F(TreeEffects, AnEmptyLetterEndsTheLinkButIsOnlySkippedByTheStart) {
    tree = Tree();
    Define({{'D', 1, 23}, {0, 0, 0}, {'S', 1, 12}, {'B', 1, 24}});
    tree->m_sEffectDef = 7;
    tree->LinkTreeEffects();
    EXPECT_EQ(tree->m_Effects[0].sKind, kEffectGroupLightMap);
    EXPECT_EQ(tree->m_Effects[2].sKind, -1);

    tree->m_Effects[2].sKind = kEffectGroupSkin;
    tree->m_Effects[3].sKind = kEffectGroupBillboard;
    for (MapEffectSlot& slot : tree->m_Effects) slot.bInRange = 1;
    EXPECT_EQ(tree->StartTreeEffects(), 1);
    // A light map at point 23 is taken from the pool but never started.
    ASSERT_GE(tree->m_Effects[0].sHandle, 0);
    EXPECT_EQ(effects->GetEffect(tree->m_Effects[0].sHandle)->m_bFree, 1);
    EXPECT_GE(tree->m_Effects[2].sHandle, 0);
    // Point 24 is no point.
    EXPECT_EQ(tree->m_Effects[3].sHandle, -1);
}

// At points 15 and 19 a composite placed by mode 4 and a light map whose record follows are filed
// under their point; a composite of another placement is filed too, a plain light map is not.
TEST_F(TreeEffects, PointsFifteenAndNineteenFileCompositesAndFollowingLightMaps) {
    tree = Tree();
    tree->SetPosition(30, 5, 40);
    effects->m_pTables->ContainEffect[40] = ContainEffectRecord{};
    effects->m_pTables->ContainEffect[40].cFollowMode = 4;
    effects->m_pTables->ContainEffect[41] = ContainEffectRecord{};
    effects->m_pTables->DecalEffect[42] = DecalEffectRecord{};
    effects->m_pTables->DecalEffect[42].nAttachMode = 4;
    effects->m_pTables->DecalEffect[43] = DecalEffectRecord{};
    Define({{'C', 40, 15}, {'C', 41, 19}, {'D', 42, 15}, {'D', 43, 19}});
    tree->m_sEffectDef = 7;
    tree->LinkTreeEffects();
    for (MapEffectSlot& slot : tree->m_Effects) slot.bInRange = 1;
    tree->m_fDistSq = 1;
    EXPECT_EQ(tree->StartTreeEffects(), 1);
    auto filed = [&](int point, int slot) {
        const int16_t handle = tree->m_Effects[slot].sHandle;
        if (handle < 0) return false;
        for (int16_t h : tree->m_sEffectSlots[point])
            if (h == handle) return true;
        return false;
    };
    EXPECT_TRUE(filed(15, 0)) << "a composite placed by mode 4";
    EXPECT_TRUE(filed(19, 1)) << "a composite of another placement, as at the bones";
    EXPECT_TRUE(filed(15, 2)) << "a light map whose record follows";
    EXPECT_FALSE(filed(19, 3)) << "a light map that stays where it started";
    D3DVECTOR at;
    effects->GetEffect(tree->m_Effects[0].sHandle)->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 30) << "started at the tree";
    EXPECT_FLOAT_EQ(at.z, 40);
}

}  // namespace
}  // namespace world_test
