// Weapons and swing trails: the swing-record key, the trails a record configures, the history fed
// from the composition, the swing windows of a motion, weapons drawn at their bones with their
// shaders, glows and shadow, and the third companion form's turned piece and attach point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effect/effect_manager.h"
#include "skin_fixture.h"
#include "world/jeffect_swing.h"
#include "world/jmesh.h"

namespace world_test {
namespace {

// Builds models on small hand-made skeletons and checks their swing trails and weapon drawing. The
// constructor sets up the trails from a record looked up by skin type and weapon meshes;
// ComposeBones then feeds them matrices and UpdateSwingTrails their windows. Drawing is judged by
// the recorder: a test clears its calls, renders one model and reads back draws, shaders and
// constants. Skeletons, bone sets and swing records live outside the model, so they are set before
// the step that reads them.
constexpr int kSkin = 5;

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// Each coordinate is point * 10 + axis, so a misplaced value tells where it came from: 32 is point
// 3, z.
SwingEffectRecord Record(uint64_t key, std::array<uint8_t, 3> bones, int8_t window_source) {
    SwingEffectRecord record{};
    record.qwKey = key;
    for (int i = 0; i < 3; ++i) record.byBone[i] = bones[static_cast<size_t>(i)];
    record.cWindowSource = window_source;
    for (int p = 0; p < 6; ++p) {
        for (int a = 0; a < 3; ++a) record.fPoint[p][a] = static_cast<float>(p * 10 + a);
    }
    return record;
}

class SkinWeapons : public SkinTest {
protected:
    void SetUp() override {
        StartSkins();
        LookFrom({0, 0, -5}, {0, 0, 0});
        SkinKindDesc desc{.index = kSkin, .parts = 0};
        desc.bones = {{-1, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
        DescribeSkinKind(desc);
        // The first entry is bone 1 and the fourth is bone 4; the root is not used, so an entry
        // left at 0 cannot pass for a right one.
        g_WeaponBoneSets[kSkin] = WeaponBoneSet{{1, 2, 3, 4}};
    }
    void TearDown() override {
        // The bone sets are global and outlive the fixture; entry 90 is written by the companion
        // test. Left set, they would change what later tests draw.
        g_WeaponBoneSets[kSkin] = WeaponBoneSet{};
        g_WeaponBoneSets[90] = WeaponBoneSet{};
        SkinTest::TearDown();
    }
    SkinAppearance appearance{};
};

TEST_F(SkinWeapons, TheWeaponsMakeTheSwingKeyAndAFullRecordConfiguresAllThreeTrails) {
    appearance.wMesh[9] = 21;
    appearance.wMesh[10] = 22;
    // The key packs skin type, wMesh[10] and wMesh[9]: 5, 22 and 21 give 500220021. The 64-bit
    // start matters for larger types, as 90 * 100000000 no longer fits in 32 bits.
    const uint64_t key = uint64_t{kSkin} * 100000000 + 22 * 10000 + 21;
    ASSERT_TRUE(meshes->InsertSwingRecord(Record(key, {3, 4, 5}, 1)));
    JSkinMesh model(&appearance, kSkin, 4, 1, 1, 0);
    for (int t = 0; t < 3; ++t) {
        ASSERT_NE(model.m_pTrails[t], nullptr);
        EXPECT_EQ(model.m_pTrails[t]->m_cBone, 3 + t);
        // Trail t takes points 2t and 2t + 1: for t = 1, A.x is 20 (point 2, x) and B.z is 32
        // (point 3, z).
        EXPECT_EQ(model.m_pTrails[t]->m_vPointA.x, static_cast<float>(t * 20));
        EXPECT_EQ(model.m_pTrails[t]->m_vPointB.z, static_cast<float>(t * 20 + 12));
    }
    EXPECT_EQ(model.m_pTrails[2]->m_nMode, 4);
    EXPECT_EQ(model.m_pTrails[2]->m_cWindowSource, 1);
    EXPECT_EQ(model.m_pTrails[0]->m_nMode, 0);
    // Without the flags the key is the skin type alone: no record, the trails stay reset.
    JSkinMesh bare(&appearance, kSkin, 4, 0, 0, 0);
    for (JEffectSwing* trail : bare.m_pTrails) {
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->m_cBone, -1);
    }
    // Reconfiguring resets what an earlier record set.
    model.CreateSwingTrails(0, 0, 0);
    EXPECT_EQ(model.m_pTrails[2]->m_cBone, -1);
    EXPECT_EQ(model.m_pTrails[2]->m_nMode, 0);
}

TEST_F(SkinWeapons, ATrailKeepsItsBoneAtTheLastThreeDistinctFrames) {
    JSkinMesh model(&appearance, kSkin, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    JEffectSwing& trail = *model.m_pTrails[0];
    // No record matches this model, so the trail has no bone of its own; setting one by hand lets
    // ComposeBones feed it.
    trail.m_cBone = 1;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    auto feed = [&](int frame, float x) {
        model.m_nFrame = frame;
        model.m_Bones[1].matLocal = Translation(x, 0, 0);
        model.ComposeBones(identity, identity, 0);
    };
    feed(3, 1);
    feed(4, 2);
    EXPECT_EQ(trail.m_matHistory[0]._41, 1);
    EXPECT_EQ(trail.m_matHistory[1]._41, 2);
    // The second distinct frame goes to slot 1, and slot 2 still shows the first matrix until
    // frame 4 is fed again.
    EXPECT_EQ(trail.m_matHistory[2]._41, 1);
    feed(4, 2.5f);
    EXPECT_EQ(trail.m_matHistory[2]._41, 2.5f) << "the same frame refreshes the newest slot";
    feed(5, 3);
    // A third distinct frame moves the slots down by one: 2 and 2.5 shift to slots 0 and 1, and 3
    // becomes the newest.
    EXPECT_EQ(trail.m_matHistory[0]._41, 2);
    EXPECT_EQ(trail.m_matHistory[1]._41, 2.5f);
    EXPECT_EQ(trail.m_matHistory[2]._41, 3);
    EXPECT_EQ(trail.m_nFrame, 5);
    EXPECT_EQ(trail.m_fScale, 1.0f);
}

TEST_F(SkinWeapons, TrailsTakeTheSwingWindowsOfTheMotion) {
    const uint64_t key = uint64_t{kSkin} * 100000000 + 21;
    appearance.wMesh[9] = 21;
    ASSERT_TRUE(meshes->InsertSwingRecord(Record(key, {1, 2, 3}, 0)));
    // Bytes 1 to 16 form four groups of four: start of trail 0, start of trail 1, end of trail 0,
    // end of trail 1. The first group 1, 2, 3, 4 gives the windows 1 to 3 and 2 to 4.
    for (int i = 0; i < 16; ++i) g_SkinKinds[kSkin].byAniBlock[1][i] = static_cast<uint8_t>(i + 1);
    JSkinMesh model(&appearance, kSkin, 4, 0, 1, 0);
    ASSERT_EQ(model.Load(1), 0);
    model.CreateSwingTrails(0, 1, 0);
    ASSERT_EQ(model.SetMotion(1, 1, 0, 0), 1);
    model.UpdateSwingTrails();
    const JEffectSwing& first = *model.m_pTrails[0];
    const JEffectSwing& second = *model.m_pTrails[1];
    EXPECT_THAT(first.m_byWindowStart, testing::ElementsAre(1, 5, 9, 13));
    EXPECT_THAT(first.m_byWindowEnd, testing::ElementsAre(3, 7, 11, 15));
    EXPECT_THAT(second.m_byWindowStart, testing::ElementsAre(2, 6, 10, 14));
    EXPECT_THAT(second.m_byWindowEnd, testing::ElementsAre(4, 8, 12, 16));
}

TEST_F(SkinWeapons, WeaponsDrawAtTheirBonesOnlyWhenAsked) {
    appearance.wMesh[9] = kSword;
    JSkinMesh model(&appearance, kSkin, 4, 0, 0, 0);
    ASSERT_EQ(model.Load(1), 0);
    model.m_bAnimated = 1;
    model.m_Bones[1].matLocal = Translation(0, 1, 0);
    model.m_Bones[4].matLocal = Translation(0, 0, 3);
    render->ResetStateCache();
    recorder->ClearCalls();
    ASSERT_EQ(model.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1);
    // Without m_bDrawWeapons nothing is drawn and the weapon matrix stays identity, but the attach
    // point still follows bone 4, the last entry of the bone set.
    EXPECT_EQ(Calls({Op::kDraw}).size(), 0u);
    EXPECT_EQ(model.m_bAttachmentPending, 1);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(std::memcmp(&model.m_matWeapon[0], &identity, sizeof(identity)), 0);
    EXPECT_EQ(std::memcmp(&model.m_matAttachPoint, &model.m_Bones[4].matComposed[0], sizeof(identity)), 0);

    model.m_bDrawWeapons = 1;
    recorder->ClearCalls();
    ASSERT_EQ(model.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Calls({Op::kDraw}).size(), 1u) << "the sword at bone A; the other entries are empty";
    EXPECT_EQ(std::memcmp(&model.m_matWeapon[0], &model.m_Bones[1].matComposed[0], sizeof(identity)), 0);
}

// Shine-lit meshes (kinds 0 and 3) and blended ones (1 and 2) take their own static variant, a
// glowing weapon one of the two weapon glow pixel shaders with its colour, and the shadow pass the
// static shadow shader with its flat colour.
TEST_F(SkinWeapons, AWeaponDrawsWithTheStaticVariantGlowAndShadowShadersOfItsKind) {
    ASSERT_EQ(render->LoadPixelShaders(), 1);
    EffectManager effects;
    constexpr uint8_t kGlowCode = 5;
    effects.m_pTables->PartColour[kGlowCode] = PartColourRecord{};
    effects.m_pTables->PartColour[kGlowCode].dwColour = 0xFF33CC66;
    effects.m_pTables->PartColour[kGlowCode].wValue = 1000;
    appearance.wMesh[9] = kSword;
    // This is the manager's own mesh, used by each model of the loop, so changing its alpha mode
    // changes how the next Render treats the sword.
    JMesh* sword = meshes->GetMesh(kSword, 0);
    ASSERT_NE(sword, nullptr);

    struct Case {
        int kind;
        uint8_t code;
        int mode;
        int variant;  // -1 the shadow shader
        int glow;     // weapon glow shader, -1 none
    };
    // In these rows kind 0 takes variant 0 when plain and 1 when glowing, and kind 2 takes 3 when
    // plain and 2 when glowing. Kind -1 draws like a plain kind 0. The last row has a glow code,
    // yet mode 2 still takes the shadow shader and sets no pixel shader.
    const Case cases[] = {{0, 0, 4, 0, -1},        {0, kGlowCode, 4, 1, 0},  {3, kGlowCode, 4, 1, 0},
                          {1, kGlowCode, 4, 2, 1}, {2, kGlowCode, 4, 2, 1},  {2, 0, 4, 3, -1},
                          {-1, 0, 4, 0, -1},       {1, kGlowCode, 2, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " code " << int{c.code} << " mode " << c.mode);
        appearance.byColourCode[9] = c.code;
        sword->m_nAlphaMode = c.kind;
        JSkinMesh model(&appearance, kSkin, 4, 0, 0, 0);
        ASSERT_EQ(model.Load(1), 0);
        model.m_bAnimated = 1;
        model.m_bDrawWeapons = 1;
        model.m_sShineTexture = 4;
        // Set in each case, also with code 0, so the colour code alone decides whether the glow
        // shader is used.
        model.m_sWeaponGlowTexture[0] = 2;
        // Neighbouring cases can need the same shader; if the state cache were kept, its set call
        // could be left out and the recorder would miss it.
        render->ResetStateCache();
        recorder->ClearCalls();
        ASSERT_EQ(model.Render(c.mode, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(Calls({Op::kDraw}).size(), 1u);

        std::vector<const void*> vertex, declarations, pixel;
        for (const Call& call :
             Calls({Op::kSetVertexShader, Op::kSetVertexDeclaration, Op::kSetPixelShader})) {
            // Null objects are unbinds and would break the exact one-element matches below.
            if (call.object == nullptr) continue;
            (call.op == Op::kSetVertexShader  ? vertex
             : call.op == Op::kSetPixelShader ? pixel
                                              : declarations)
                .push_back(call.object);
        }
        const void* shader =
            c.variant < 0 ? render->m_pStaticShadowShader : render->m_pStaticShader[c.variant];
        const void* declaration =
            c.variant < 0 ? render->m_pStaticShadowDecl : render->m_pStaticDecl[c.variant];
        ASSERT_NE(shader, nullptr);
        EXPECT_THAT(vertex, testing::ElementsAre(shader));
        EXPECT_THAT(declarations, testing::ElementsAre(declaration));
        if (c.glow < 0) {
            EXPECT_THAT(pixel, testing::IsEmpty());
        } else {
            ASSERT_NE(render->m_pWeaponGlowShader[c.glow], nullptr);
            EXPECT_THAT(pixel, testing::ElementsAre(render->m_pWeaponGlowShader[c.glow]));
            const std::vector<Call> colour = Calls({Op::kSetPixelShaderConstantF});
            ASSERT_FALSE(colour.empty());
            EXPECT_EQ(colour[0].args[0], 0u);
            // 0xFF33CC66 splits into red 0.2, green 0.8 and blue 0.4; the alpha byte is not
            // compared.
            EXPECT_NEAR(colour[0].floats[0], 0x33 / 255.0f, 1e-5f);
            EXPECT_NEAR(colour[0].floats[1], 0xCC / 255.0f, 1e-5f);
            EXPECT_NEAR(colour[0].floats[2], 0x66 / 255.0f, 1e-5f);
        }
        if (c.variant < 0) {
            std::vector<float> flat;
            for (const Call& call : Calls({Op::kSetVertexShaderConstantF})) {
                // The two args are first register and count; when c88 is written more than once,
                // the last write is the one compared.
                if (call.args.size() == 2 && call.args[0] == 88) flat = call.floats;
            }
            EXPECT_THAT(flat, testing::ElementsAre(1, 1, 1, 1));
        }
    }
}

TEST_F(SkinWeapons, TheThirdCompanionFormTurnsItsPieceAndExportsBone49) {
    SkinKindDesc desc{.index = 90, .parts = 0};
    desc.bones.clear();
    for (int i = 0; i < 50; ++i) desc.bones.push_back({i == 0 ? -1 : 0, i});
    DescribeSkinKind(desc);
    // The piece in wMesh[8] is drawn at the second entry, bone 2. The fourth entry is 0, so an
    // attach point taken from the set would not match bone 49.
    g_WeaponBoneSets[90] = WeaponBoneSet{{0, 2, 0, 0}};
    appearance.wMesh[8] = kSword;
    JSkinMesh pran(&appearance, 90, 4, 0, 0, 0);
    ASSERT_EQ(pran.Load(1), 0);
    pran.m_bAnimated = 1;
    pran.m_bDrawWeapons = 1;
    pran.m_Bones[49].matLocal = Translation(0, 4, 9);
    pran.m_Bones[2].matLocal = Translation(1, 2, 3);
    render->ResetStateCache();
    recorder->ClearCalls();
    ASSERT_EQ(pran.Render(4, 0, 1, nullptr, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(std::memcmp(&pran.m_matAttachPoint, &pran.m_Bones[49].matComposed[0], sizeof(D3DXMATRIX)), 0);
    ASSERT_EQ(Calls({Op::kDraw}).size(), 1u);
    // The piece's world rows (c9..c11) are the bone's matrix turned first.
    D3DXMATRIX fix, turned, transposed;
    D3DXMatrixRotationYawPitchRoll(&fix, 0, 3.14159265f, -3.14159265f / 2);
    // With row vectors the left factor applies first, so the piece turns about its own origin
    // before the bone places it. Transposing moves the translation into the fourth column, and
    // three rows of four make the 12 floats.
    D3DXMatrixMultiply(&turned, &fix, &pran.m_Bones[2].matComposed[0]);
    D3DXMatrixTranspose(&transposed, &turned);
    std::vector<float> rows;
    for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
        if (c.args.size() == 2 && c.args[0] == 9 && c.args[1] == 3) rows = c.floats;
    }
    ASSERT_EQ(rows.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(rows[static_cast<size_t>(i)], transposed[i], 1e-5f) << i;
}

}  // namespace
}  // namespace world_test
