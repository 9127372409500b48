// A character's draw on the recording device: the body on the mount's seat, the companion's small
// form, the extra model on the body's matrix, and characters drawn as a static mesh with the fade
// of their object type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/options.h"
#include "skin_fixture.h"
#include "world/jhuman.h"
#include "world/jmesh.h"

namespace world_test {
namespace {

constexpr int kBodySkin = 3;
constexpr int kCompanionSkin = 90;

// Holds one character, built by SetUp with a one-part skinned model, in view of the camera. Tests
// change its fields, call Render and read either the recorded device calls or the matrices left in
// the models.
class HumanRender : public SkinTest {
protected:
    void SetUp() override {
        StartSkins({{"texture\\tst010100.jit", 0xFFFF0000}});
        // Both skin kinds share the name "tst", so the single part file written below serves the
        // body and the companion alike.
        for (int skin : {kBodySkin, kCompanionSkin}) DescribeSkinKind({.index = skin, .name = "tst"});
        WritePart("tst010101.msh", test_support::SkinQuadSpec(1.0f, 0, 0, 0, 1));
        LookFrom({0, 1, -10}, {0, 1, 0});
        Make(human, kBodySkin);
    }
    void TearDown() override {
        // The character is a member of the fixture and outlives TearDown, so its models are let go
        // here, while what the base class set up still stands.
        human.ReleaseMesh();
        SkinTest::TearDown();
    }
    // A character with a one-part model standing at (0, 0, 0), visible and opaque.
    void Make(JHuman& h, int skin) {
        h.m_nId = 5;
        // BuildModel takes no arguments and works from the character's own fields, so the skin
        // type and the part record have to be filled in before it is called.
        h.m_sSkinType = static_cast<int16_t>(skin);
        h.m_PartRecord.wMesh[0] = 1;
        ASSERT_EQ(h.BuildModel(), 1);
        // Marks the model as loaded by hand, so that the tests can draw at once without waiting
        // for a loader.
        h.m_pSkinModel->m_bLoading.store(0);
        h.m_cLoadState.store(kModelReady);
        h.SetPosition(0, 0, 0);
        h.m_bShown = 1;
        h.m_bVisible = 1;
        h.m_fAlpha = 1;
        h.m_fEyeDistSq = 100;
        h.m_fTargetDistSq = 0;
        h.m_pSkinModel->m_bAnimated = 1;
    }
    // Builds a loaded one-part model without a character around it. The caller receives a raw
    // pointer, which the tests put into one of the character's model slots.
    static JSkinMesh* Model(int skin) {
        SkinAppearance parts{};
        parts.wMesh[0] = 1;
        auto* model = new JSkinMesh(&parts, skin, 8, 0, 0, 0);
        model->Load(5);
        model->m_bLoading.store(0);
        model->m_bAnimated = 1;
        return model;
    }
    // The composed matrix of bone 0 at the model's current detail level. The level is clamped so
    // that a value outside the table still gives a valid index. The reference points into the
    // model and ends with it.
    static const D3DXMATRIX& Root(const JSkinMesh& model) {
        return model.m_Bones[0].matComposed[std::clamp<int>(model.m_cLevel, 0, kSkinLevels - 1)];
    }
    static void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected) {
        // Element i is row i / 4, column i % 4, so a failure at element 13 is row 3, column 1: the
        // height of the translation.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-4f) << "element " << i;
    }
    size_t Draws() { return Calls({Op::kDraw}).size(); }

    JHuman human;
};

TEST_F(HumanRender, PlayerLikeModelsDrawInTheCharactersRenderMode) {
    // Lists the vertex shaders bound since the recorder was last cleared. Calls that unbind the
    // shader pass null and are left out, so comparing with a one-element list also proves that no
    // second shader was used.
    const auto shaders = [&] {
        std::vector<const void*> out;
        for (const Call& c : Calls({Op::kSetVertexShader}))
            if (c.object != nullptr) out.push_back(c.object);
        return out;
    };
    recorder->ClearCalls();
    ASSERT_EQ(human.Render(), 1);
    EXPECT_EQ(shaders(), std::vector<const void*>{render->m_pSkinShader[17]}) << "two influences, mode 4";

    // Type 120 has the same name and part file as the body, which leaves the skin type as the
    // reason for the other shader.
    DescribeSkinKind({.index = 120, .name = "tst"});
    JHuman monster;
    Make(monster, 120);
    recorder->ClearCalls();
    ASSERT_EQ(monster.Render(), 1);
    EXPECT_EQ(shaders(), std::vector<const void*>{render->m_pSkinShader[1]}) << "skin types of 100 and above";
    monster.ReleaseMesh();
}

TEST_F(HumanRender, ARiderSitsOnTheSeatTurnedAQuarterBackAndFreedOfTheMountsScale) {
    JSkinMesh* mount = Model(kBodySkin);
    human.m_pSecondModel = mount;
    mount->m_vScale = {2, 2, 2};
    mount->m_matAttachPoint = {};
    D3DXMatrixTranslation(&mount->m_matAttachPoint, 5, 2, 7);
    human.m_pSkinModel->m_bAttached = 1;
    ASSERT_EQ(human.Render(), 1);
    D3DXMATRIX unscale, turn, local, seat;
    // D3DX matrices apply from left to right: first the mount's scale of 2 is undone by 0.5, then
    // comes the turn by minus a quarter circle about Y, then the seat. With the seat last, its
    // offset (5, 2, 7) is neither halved nor turned.
    D3DXMatrixScaling(&unscale, 0.5f, 0.5f, 0.5f);
    D3DXMatrixRotationY(&turn, -1.5707964f);
    D3DXMatrixMultiply(&local, &unscale, &turn);
    D3DXMatrixMultiply(&seat, &local, &mount->m_matAttachPoint);
    ExpectMatrix(human.m_pSkinModel->m_matAttach, seat);
    // The character itself stands at the origin, and its root bone has to come out as exactly the
    // seat matrix.
    ExpectMatrix(Root(*human.m_pSkinModel), seat);
    EXPECT_EQ(Draws(), 2u) << "the mount, then the body";
}

TEST_F(HumanRender, TheSmallCompanionFormStandsAtSevenTenthsAndALittleAboveTheGround) {
    JHuman companion;
    Make(companion, kCompanionSkin);
    companion.SetPosition(1, 2, 3);
    ASSERT_EQ(companion.Render(), 1);
    const D3DXMATRIX& root = Root(*companion.m_pSkinModel);
    // The ground height 2 plus a lift of 0.4.
    EXPECT_NEAR(root._42, 2.4f, 1e-4f);
    // The length of the matrix's first row is the scale along x, whichever way the body is turned.
    const float scale = std::sqrt(root._11 * root._11 + root._12 * root._12 + root._13 * root._13);
    EXPECT_NEAR(scale, 0.7f, 1e-4f);
    EXPECT_EQ(companion.m_pSkinModel->m_vScale.x, 1.0f) << "the model keeps its own scale";
    EXPECT_EQ(companion.m_pSkinModel->m_vPosition.y, 2.0f);
    companion.ReleaseMesh();

    // The same position with the ordinary body skin shows that the lift belongs to the companion's
    // skin.
    human.SetPosition(1, 2, 3);
    ASSERT_EQ(human.Render(), 1);
    EXPECT_NEAR(Root(*human.m_pSkinModel)._42, 2.0f, 1e-4f) << "other bodies stand on the ground";
}

TEST_F(HumanRender, TheExtraModelIsDrawnOnTheBodysMatrix) {
    human.m_pExtraModel = Model(kBodySkin);
    human.SetPosition(4, 1, -2);
    human.SetAngleNow(0, 0.5f, 0);
    // Position, angle and scale are all moved off plain values, so the comparisons below can't
    // pass merely because both models still hold their defaults.
    human.m_pSkinModel->m_vScale = {1.2f, 1.2f, 1.2f};
    ASSERT_EQ(human.Render(), 1);
    const JSkinMesh& body = *human.m_pSkinModel;
    const JSkinMesh& extra = *human.m_pExtraModel;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(extra.m_vPosition[i], body.m_vPosition[i]) << i;
        EXPECT_EQ(extra.m_vAngles[i], body.m_vAngles[i]) << i;
        EXPECT_EQ(extra.m_vScale[i], body.m_vScale[i]) << i;
    }
    EXPECT_EQ(Draws(), 2u);
}

TEST_F(HumanRender, ACharacterWithAStaticMeshTypeAndNoPartsIsDrawnAsThatMesh) {
    // The skinned model from SetUp is not released here; the empty part record together with a
    // static mesh type selects the mesh.
    human.m_PartRecord = {};
    human.m_sStaticMeshType = kSword;
    human.m_fDistSq = 100;
    // The first draw only starts the fade. The clock then moves on, and the second draw finds the
    // fade complete.
    human.Render();
    SetTime(100000 + 1000);
    recorder->ClearCalls();
    ASSERT_EQ(human.Render(), 1);
    EXPECT_EQ(Draws(), 1u) << "the mesh, faded in";
    EXPECT_FLOAT_EQ(human.m_fFadeAlpha, 1.0f);
    JMesh* mesh = meshes->GetMesh(kSword, 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(human.m_fHalfSize, mesh->m_fSize * 0.25f) << "half the mesh radius";
}

TEST_F(HumanRender, StaticMeshTypesFadeByTheirViewDistance) {
    JMesh* mesh = meshes->GetMesh(kSword, 0);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        int type;
        int large;
        float limit;
    } cases[] = {{3000, 0, 9000},  {3000, 1, 14000}, {4950, 0, 235000}, {6000, 1, 14000},
                 {7520, 0, 75000}, {7660, 0, 1600},  {3600, 0, 0}};
    // The zone's view distance where the sample has none: twice the far distance.
    const float far = 2.0f * static_cast<float>(g_nFarDistance);
    for (const Case& c : cases) {
        // Limits are squared distances, like m_fDistSq: 1600 means 40 units. A 0 in the table
        // stands for the zone's own distance, squared here.
        const float limit = c.limit != 0 ? c.limit : far * far;
        SCOPED_TRACE(testing::Message() << c.type << " large " << c.large);
        // Fade value and band are reset for each case, so that none inherits the state in which
        // the previous one ended.
        human.m_fFadeAlpha = 0;
        human.m_byFadeBand = 255;
        // 0.89 of the limit still fades in and 0.95 further down fades out, so the turning point
        // lies between the two.
        human.m_fDistSq = 0.89f * limit;
        SetTime(200000);
        human.RenderObjectFaded(mesh, c.type, c.large);
        SetTime(200500);
        human.RenderObjectFaded(mesh, c.type, c.large);
        EXPECT_NEAR(human.m_fFadeAlpha, 0.5f, 0.01f) << "fading in over a second";
        // 1500 ms after the start the fade stays at 1 and does not run on to 1.5.
        SetTime(201500);
        EXPECT_EQ(human.RenderObjectFaded(mesh, c.type, c.large), 1);
        EXPECT_EQ(human.m_fFadeAlpha, 1.0f);
        human.m_fDistSq = 0.95f * limit;
        // This call, still at 201500, starts the fade out; 250 ms later a quarter is gone, which
        // leaves 0.75.
        human.RenderObjectFaded(mesh, c.type, c.large);
        SetTime(201750);
        human.RenderObjectFaded(mesh, c.type, c.large);
        EXPECT_NEAR(human.m_fFadeAlpha, 0.75f, 0.01f) << "fading out near the view distance";
        human.m_fDistSq = 1.01f * limit;
        EXPECT_EQ(human.RenderObjectFaded(mesh, c.type, c.large), 0) << "beyond it nothing";
    }
}

TEST_F(HumanRender, PlantsFadeWithDistanceAndTreesTestAlphaAt153) {
    JMesh* mesh = meshes->GetMesh(kSword, 0);
    ASSERT_NE(mesh, nullptr);
    mesh->m_nVariant = 255;
    const float d = static_cast<float>(g_nObjectDistance);
    // The limit is again a squared distance: an object distance of 60 would give 3600 / 1.2 =
    // 3000.
    const float limit = d * d / 1.2f;
    human.m_fDistSq = limit + 1;
    EXPECT_EQ(human.RenderStaticMesh(mesh, 7710), 0) << "a plant beyond the object distance";
    human.m_fDistSq = 40;
    EXPECT_EQ(human.RenderStaticMesh(mesh, 7710), 1);
    EXPECT_EQ(render->m_dwRenderStateCache[D3DRS_ALPHAREF], 51u);
    EXPECT_EQ(mesh->m_nVariant, 255) << "plants pick no variant";
    EXPECT_EQ(human.RenderStaticMesh(mesh, 7520), 1);
    EXPECT_EQ(render->m_dwRenderStateCache[D3DRS_ALPHAREF], 153u);
    for (const auto& [type, variant] : {std::pair{7401, 0}, std::pair{7470, 1}, std::pair{7500, 2}}) {
        // 255 marks a mesh that has no variant yet. It is put back before each type, because a
        // variant once picked stays.
        mesh->m_nVariant = 255;
        human.RenderStaticMesh(mesh, type);
        EXPECT_EQ(mesh->m_nVariant, variant) << type;
    }
    // The loop's last type, 7500, left variant 2. Type 7401 would pick 0 on a fresh mesh but must
    // not replace it.
    human.RenderStaticMesh(mesh, 7401);
    EXPECT_EQ(mesh->m_nVariant, 2) << "a mesh keeps the variant it has";
}

}  // namespace
}  // namespace world_test
