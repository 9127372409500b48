// Picking, the screen test, detail levels, distance fading and the near-eye rule, against a render
// device without a GPU device: only its view, projection and pick ray are read.
#include <gtest/gtest.h>

#include <memory>

#include "base/options.h"
#include "human_fixture.h"
#include "render/render_device.h"
#include "world/jskin_mesh.h"

namespace human_test {
namespace {

// A test fixture with three characters and a render device of 640 by 480 whose view, projection
// and pick ray are written directly. The followed character is own, because the scene's m_pMyHuman
// points at it. Each test places characters or sets their distances, calls one step such as
// picking or lighting, and reads what that step left on the character and the scene.
class HumanDraw : public HumanWorld {
protected:
    HumanDraw() {
        render = std::make_unique<RenderDevice>(640, 480, 32, 0);
        render->m_dwWidth = 640;
        render->m_dwHeight = 480;
        Look({0, 1, -10}, {0, 1, 0});
        D3DXMatrixPerspectiveFovLH(&render->m_matProj, 0.8f, 640.0f / 480.0f, 0.5f, 500.0f);
        Build(own, 3, 1);
        Build(a, 3, 2);
        Build(b, 3, 3);
        scene.m_pMyHuman = &own;
        Advance(1000);  // past the fade-in of the new models
    }
    // The options are global, so a detail level set by one test would otherwise carry over into
    // the next.
    ~HumanDraw() override { g_Options = GameOptions{}; }
    void Look(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
        const D3DXVECTOR3 up(0, 1, 0);
        render->m_vEye = eye;
        D3DXMatrixLookAtLH(&render->m_matView, &eye, &at, &up);
    }
    void Ray(D3DXVECTOR3 origin, D3DXVECTOR3 direction) {
        render->m_vPickOrigin = origin;
        render->m_vPickDir = direction;
    }

    std::unique_ptr<RenderDevice> render;
    // Declared after render, so they are destroyed before it, and before the clock and scene held
    // by the base class.
    Human own, a, b;
};

TEST_F(HumanDraw, OfTwoUnderTheMouseTheOneNearerTheFollowedOneOnZWins) {
    // Measured on z from own at 8, a is 8 away and b is 3 away, so b replaces a but a cannot take
    // the pick back.
    own.SetPosition(0, 0, 8);
    a.SetPosition(0, 0, 0);
    b.SetPosition(0.2f, 0, 5);
    Ray({0, 1, -10}, {0, 0, 1});
    EXPECT_EQ(a.IsPicked(), 1);
    EXPECT_EQ(scene.m_pPickedHuman, &a);
    EXPECT_EQ(b.IsPicked(), 1);
    EXPECT_EQ(scene.m_pPickedHuman, &b);
    EXPECT_EQ(a.m_bPicked, 0) << "the replaced one lets go";
    EXPECT_EQ(a.IsPicked(), 0) << "farther on z: the picked one stays";
    EXPECT_EQ(scene.m_pPickedHuman, &b);
    EXPECT_EQ(own.IsPicked(), 0) << "never the followed character";

    Ray({0, 1, -10}, {1, 0, 0});
    EXPECT_EQ(b.IsPicked(), 0);
    EXPECT_EQ(scene.m_pPickedHuman, nullptr) << "no longer hit, no longer picked";

    Ray({0, 1, -10}, {0, 0, 1});
    b.m_byControl = 2;
    EXPECT_EQ(b.IsPicked(), 0) << "excluded from picking";
}

TEST_F(HumanDraw, TheScreenTestPlacesTheLabelsAndIsAlwaysTrueInSelection) {
    a.SetPosition(0, 0, 0);
    // Half of 110 is 55, so the bar starts 55 and a further 4 pixels left of the screen centre at
    // 320, near x 261.
    a.m_sLabelWidth = 110;
    EXPECT_EQ(a.IsInFrustum(0), 1);
    EXPECT_NEAR(a.m_HpBar.fX, 320.0f - 55.0f - 4.0f, 1.0f) << "centred on the character";
    EXPECT_LT(a.m_HpBar.fY, 240.0f) << "above its middle";
    a.SetPosition(0, 0, -30);
    EXPECT_EQ(a.IsInFrustum(0), 0) << "behind the eye";
    scene.m_nSceneID = kSceneSelChar;
    EXPECT_EQ(a.IsInFrustum(0), 1);
    scene.m_nSceneID = kSceneField;
}

TEST_F(HumanDraw, ACharacterTooNearTheEyeIsNotDrawnUnlessFollowed) {
    // The eye is at z -10 and at the same height, so the distance is 1.5 and its square 2.25.
    a.SetPosition(0, 1, -8.5f);
    own.SetPosition(0, 1, -8.5f);
    for (JHuman* h : {&a, &own}) {
        h->UpdateCameraDistance();
        ASSERT_NEAR(h->m_fEyeDistSq, 2.25f, 1e-3f);
        h->m_bVisible = 1;
        h->m_fTargetDistSq = 0;
    }
    EXPECT_EQ(a.Render(), 0);
    EXPECT_EQ(own.Render(), 1);
}

TEST_F(HumanDraw, DetailLevelsFollowTheModelDetailOption) {
    struct Case {
        int option;
        float dist_sq;
        int level;
    };
    // Each limit belongs to the farther level: with option 0, 35.9 still gives level 1 and 36
    // gives level 2. Only option 2 reaches level 0 here.
    for (const Case& c : {Case{0, 35.9f, 1}, Case{0, 36, 2}, Case{1, 80.9f, 1}, Case{1, 81, 2},
                          Case{2, 48.9f, 0}, Case{2, 143.9f, 1}, Case{2, 144, 2}, Case{0, 1599, 2}}) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.dist_sq);
        g_Options.MeshDetail = c.option;
        a.m_fDistSq = c.dist_sq;
        a.UpdateDetailLevel();
        EXPECT_EQ(a.m_cDetail, c.level);
        EXPECT_EQ(a.m_pSkinModel->m_cLevel, c.level);
    }
    // The option is still 0 from the last case, where 1000 would give any other character level 2.
    own.m_fDistSq = 1000;
    own.UpdateDetailLevel();
    EXPECT_EQ(own.m_cDetail, 0) << "the followed character";
}

TEST_F(HumanDraw, BeyondSquared1444TheCharacterFadesOut) {
    a.m_fEyeDistSq = 100;
    for (float d : {1000.0f, 1444.0f, 1500.0f, 1599.0f, 1700.0f}) {
        SCOPED_TRACE(d);
        a.m_fTargetDistSq = d;
        a.UpdateLighting(Now());
        // The fade runs over the 156 between 1444 and 1600: 1500 gives 100 / 156, about 0.64, and
        // 1700 is clamped to 0.
        const float expected = d > 1444.0f ? std::max(0.0f, (1600.0f - d) / 156.0f) : 1.0f;
        EXPECT_NEAR(a.m_fAlpha, expected, 1e-5f);
        EXPECT_NEAR(a.m_pSkinModel->m_Material.Diffuse.a, expected, 1e-5f);
    }
    // The target distance is still 1700, which has just given alpha 0, so the small eye distance
    // must override the fade.
    a.m_fEyeDistSq = 5;
    a.UpdateLighting(Now());
    EXPECT_EQ(a.m_fAlpha, 1.0f) << "close to the eye: opaque";
}

TEST_F(HumanDraw, AHitPausesTheAnimationOnceAndLeavesALaterHoldAlone) {
    JSkinMesh* body = a.m_pSkinModel;
    body->m_bHoldFrame = 1;
    const DWORD start = body->m_dwStartTime;
    a.m_dwHitPauseTime = Now();
    Advance(50);
    a.UpdateLighting(Now());
    EXPECT_EQ(body->m_bHoldFrame, 1) << "the pause lasts 100 ms";
    Advance(100);
    a.UpdateLighting(Now());
    EXPECT_EQ(body->m_bHoldFrame, 0);
    EXPECT_EQ(body->m_dwStartTime, start - 150) << "the animation goes on where it stopped";

    // The death pose holds its last frame seconds after the hit: the old hit must not let it go,
    // nor move its start a little further back on every frame.
    body->m_bHoldFrame = 1;
    const DWORD dead = body->m_dwStartTime;
    for (int frame = 0; frame < 3; ++frame) {
        Advance(2000);
        a.UpdateLighting(Now());
    }
    EXPECT_EQ(body->m_bHoldFrame, 1);
    EXPECT_EQ(body->m_dwStartTime, dead);
}

}  // namespace
}  // namespace human_test
