// The orbit camera: where it puts its eye behind a character, turning and zooming, keeping out of
// the ground and easing back, remembering its state, free flight, and the values derived from it.
#include <gtest/gtest.h>

#include <cmath>

#include "base/options.h"
#include "environment/jcamera.h"
#include "platform/system/math_constants.h"
#include "terrain_fixture.h"

namespace terrain_test {
namespace {

constexpr float kTwoPi = 6.2831855f;

class Camera : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        g_Options = GameOptions{};
        g_fFieldOfView = 0.28f;
        g_fCameraMaxDistance = 10.0f;
        g_dwCameraFreeMoveTime = 0;
        own.m_fHalfSize = 2.0f;
        own.SetPositionRaw(100, 0, 200);
        scene.m_pMyHuman = &own;
        // Far below: the ground plays no part unless a test raises it.
        scene.flat_height = -500.0f;
        camera.m_fEyeHeightOffset = 0.2f;
    }
    void TearDown() override {
        scene.m_pMyHuman = nullptr;
        scene.m_pCurrentGround = nullptr;
        g_bCameraNpcTalk = g_bCameraCloseUp = g_nCameraCompanionMode = 0;
        g_dwCameraFreeMoveTime = 0;
        g_fFieldOfView = 0.28f;
        g_Options = GameOptions{};
        TerrainTest::TearDown();
    }
    D3DVECTOR Eye() {
        D3DVECTOR eye{};
        camera.GetEyePosition(&eye);
        return eye;
    }
    D3DVECTOR Frame() {
        D3DVECTOR at{};
        camera.Update(&at);
        return at;
    }
    void Advance(uint32_t ms) {
        tick.Advance(ms);
        clock.Update();
    }

    JHuman own;
    JGround ground_tile;
    JCamera camera;
};

TEST_F(Camera, AfterResetTheEyeIsTwelveUnitsBehindTheCharacter) {
    camera.m_fYaw = 1.0f;
    camera.m_fDistance = 4.0f;
    camera.SaveState(1);
    camera.m_bFreeMode = 1;
    camera.m_fFreeBox[4] = 9;
    camera.Reset();
    EXPECT_EQ(camera.m_fYaw, 0.0f);
    EXPECT_EQ(camera.m_fDistance, 10.0f);
    EXPECT_EQ(camera.m_fSavedDistance, 0.0f);
    EXPECT_EQ(camera.m_nSavedMarker, 0);
    EXPECT_EQ(camera.m_bMayDropSaved, 1);
    EXPECT_EQ(camera.m_fEyeHeightOffset, 0.2f) << "kept";

    const D3DVECTOR eye = Eye();
    EXPECT_FLOAT_EQ(eye.x, 100.0f - 12.0f);
    EXPECT_FLOAT_EQ(eye.z, 200.0f);
    // Look height 2 * 0.05 + (10 - 3.4) * 0.1 = 0.76.
    EXPECT_FLOAT_EQ(eye.y, 3.0f - 0.0f + 0.76f + 0.2f - 2.0f);
    EXPECT_EQ(camera.m_fLookAtX, 100.0f);
    EXPECT_EQ(camera.m_fLookAtZ, 200.0f);

    // The look rise stops at the half size; a conversation looks at a third of it.
    camera.m_fDistance = 40.0f;
    EXPECT_FLOAT_EQ(Eye().y, 3.0f + 2.0f + 0.2f - 2.0f);
    camera.m_fDistance = 3.0f;
    g_bCameraNpcTalk = 1;
    EXPECT_FLOAT_EQ(Eye().y, 3.0f + 2.0f / 3 + 0.2f - 2.0f);
}

TEST_F(Camera, TheEyeFollowsTheTargetOnlyWhileNoPathRuns) {
    JHuman other;
    other.SetPositionRaw(-50, 10, 30);
    camera.m_pTarget = &other;
    EXPECT_FLOAT_EQ(Eye().x, -62.0f);
    // A running path, free mode or no scene leave the eye where it was put.
    for (int variant = 0; variant < 3; ++variant) {
        camera.m_vEye = {1, 2, 3};
        scene.m_nCameraMode = variant == 0 ? 1 : -1;
        camera.m_bFreeMode = variant == 1;
        if (variant == 2) g_pCurrentScene.store(nullptr);
        const D3DVECTOR eye = Eye();
        EXPECT_EQ(eye.x, 1.0f) << variant;
        EXPECT_EQ(eye.z, 3.0f) << variant;
        g_pCurrentScene.store(&scene);
    }
    camera.m_bFreeMode = 0;
    // Below -3 the target is not followed: the look-at point stays, no look height.
    scene.m_nCameraMode = -4;
    camera.m_fLookAtX = 7;
    EXPECT_FLOAT_EQ(Eye().x, 7 - 12.0f);
    scene.m_nCameraMode = -1;
}

TEST_F(Camera, HeadingCellAndViewLightFollowTheEye) {
    camera.m_bFreeMode = 1;
    struct Case {
        float yaw;
        int heading;
    };
    for (const Case& c : {Case{0, 0}, Case{kPi / 8 + 0.01f, 1}, Case{kPi + 0.01f, 4}, Case{kTwoPi - 0.01f, 0},
                          Case{kTwoPi, 0}}) {
        camera.m_fYaw = c.yaw;
        Eye();
        EXPECT_EQ(camera.m_nHeading, c.heading) << c.yaw;
    }
    struct Cell {
        float x;
        int16_t cell;
    };
    for (const Cell& c : {Cell{-1, -1}, Cell{0.5f, 0}, Cell{64, 1}, Cell{-65, -2}, Cell{40000, -399}}) {
        camera.m_vEye = {c.x, 5, c.x};
        D3DVECTOR eye{};
        camera.UpdateHeading(&eye);
        EXPECT_EQ(eye.x, c.x) << "free: the eye stands";
        EXPECT_EQ(camera.m_sCellX, c.cell) << c.x;
        EXPECT_EQ(camera.m_sCellZ, c.cell) << c.x;
    }
    // Light straight down, view along x: far apart, the factor at its low end; light along the
    // view plus up: together, the high end.
    render->m_Light[0].Direction = {0, -1, 0};
    camera.m_vDirection = {1, 0, 0};
    Eye();
    EXPECT_FLOAT_EQ(camera.m_fViewLight, -0.175f);
    render->m_Light[0].Direction = {1, 1, 0};
    Eye();
    EXPECT_FLOAT_EQ(camera.m_fViewLight, 0.5f);
}

TEST_F(Camera, DirectionAndTopVector) {
    camera.m_fYaw = kPi / 2;
    camera.m_fPitch = -kPi / 4;
    D3DVECTOR d{};
    camera.GetDirection(&d);
    EXPECT_NEAR(d.x, 0, 1e-6f);
    EXPECT_NEAR(d.y, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(d.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(camera.m_vDirection.y, d.y) << "stored";
    D3DVECTOR up{};
    camera.GetUpVector(&up);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(up.z, std::sqrt(0.5f), 1e-6f);
}

TEST_F(Camera, OrbitWrapsTheYawAndStopsThePitchShortOfVertical) {
    camera.m_fYaw = kTwoPi;
    camera.Orbit(0.1f, 0);
    EXPECT_NEAR(camera.m_fYaw, 0.1f, 1e-5f);
    camera.Orbit(-0.3f, 0);
    EXPECT_NEAR(camera.m_fYaw, kTwoPi - 0.2f, 1e-5f);
    camera.m_fPitch = 1.5f;
    camera.Orbit(0, 0.1f);
    EXPECT_EQ(camera.m_fPitch, 1.5697963f);
    camera.Orbit(0, -3.2f);
    EXPECT_EQ(camera.m_fPitch, -1.5697963f);

    // Neither a conversation nor companion sub-mode 4 lets it turn.
    for (int blocked = 0; blocked < 2; ++blocked) {
        g_bCameraNpcTalk = blocked == 0;
        g_nCameraCompanionMode = blocked == 1 ? 4 : 0;
        camera.Orbit(0.5f, 0.1f);
        EXPECT_EQ(camera.m_fPitch, -1.5697963f);
    }
}

TEST_F(Camera, AnOrbitIntoTheGroundKeepsTheTurnAndZoomsIn) {
    scene.m_pCurrentGround = &ground_tile;
    camera.m_fPitch = 0.3f;
    camera.m_fYaw = 6.2f;
    // The eye at pitch 0.4 would stand at 3 - sin(0.4) 10 + 0.76 + 0.2 - 2 = -1.93.
    scene.flat_height = -2.2f;
    camera.Orbit(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(camera.m_fPitch, 0.3f);
    EXPECT_FLOAT_EQ(camera.m_fYaw, 6.4f) << "not wrapped in that step";
    EXPECT_FLOAT_EQ(camera.m_fDistance, 9.9f);
    // Clear of the ground the tilt goes through.
    scene.flat_height = -2.3f;
    camera.Orbit(0, 0.1f);
    EXPECT_FLOAT_EQ(camera.m_fPitch, 0.4f);
}

TEST_F(Camera, RisingGroundPushesTheCameraInAndItEasesBackWhenTheGroundFalls) {
    camera.m_fPitch = 0.5f;
    scene.flat_height = -1.0f;
    D3DVECTOR eye = Eye();
    float expected = 10.0f;
    // Each frame the distance shrinks by 15 % of what would lift the eye 0.7 above the ground.
    for (int frame = 0; frame < 3; ++frame) {
        const float push = (scene.flat_height - eye.y + 0.7f) / std::sin(0.5f);
        ASSERT_GT(push, 0);
        expected -= 0.15f * push;
        Frame();
        EXPECT_NEAR(camera.m_fDistance, expected, 1e-4f) << frame;
        EXPECT_EQ(camera.m_bMayDropSaved, 0);
        EXPECT_EQ(camera.m_fSavedDistance, 10.0f) << "the distance to ease back to";
        eye = camera.m_vEye;
    }
    // Never nearer than 1.7 outside a close-up.
    scene.flat_height = 30.0f;
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_FLOAT_EQ(camera.m_fDistance, 1.7f);
    g_bCameraCloseUp = 1;
    Frame();
    EXPECT_LT(camera.m_fDistance, 1.7f);
    g_bCameraCloseUp = 0;

    // The ground falls away: half the gap a frame while it exceeds 1, then a quarter, then the
    // last thirtieth at once; the remembered distance is then forgotten.
    scene.flat_height = -500.0f;
    camera.m_fDistance = 6.0f;
    const float steps[] = {8.0f, 9.0f, 9.25f, 9.4375f};
    for (float step : steps) {
        Frame();
        EXPECT_FLOAT_EQ(camera.m_fDistance, step);
        EXPECT_EQ(camera.m_bMayDropSaved, 1);
    }
    for (int frame = 0; frame < 20 && camera.HasRememberedDistance(); ++frame) Frame();
    EXPECT_EQ(camera.m_fDistance, 10.0f);
    EXPECT_FALSE(camera.HasRememberedDistance());
    EXPECT_EQ(camera.m_nSavedMarker, 1) << "the marker stays";
}

TEST_F(Camera, LookingDownTheGroundPullsTheCameraInSlowly) {
    camera.m_fPitch = -0.3f;
    scene.flat_height = Eye().y;
    Frame();
    EXPECT_FLOAT_EQ(camera.m_fDistance, 9.95f);
    EXPECT_EQ(camera.m_bMayDropSaved, 1);
    // Not past the farthest.
    g_fCameraMaxDistance = 8.0f;
    camera.m_fDistance = 9.0f;
    Frame();
    EXPECT_FLOAT_EQ(camera.m_fDistance, 8.0f);
}

TEST_F(Camera, LookingLevelIntoTheGroundTakesTheNearestDistance) {
    camera.m_fPitch = 0;
    scene.flat_height = Eye().y + 1;
    Frame();
    EXPECT_FLOAT_EQ(camera.m_fDistance, 1.7f);
    EXPECT_TRUE(std::isfinite(camera.m_vEye.y));
    g_bCameraCloseUp = 1;
    camera.m_fDistance = 1.2f;
    Frame();
    EXPECT_FLOAT_EQ(camera.m_fDistance, 1.2f);
}

TEST_F(Camera, TheGroundRulesRestWhileAConversationPathOrNarrowViewHoldsTheCamera) {
    scene.flat_height = 100.0f;
    struct Case {
        const char* what;
        std::function<void()> set, clear;
    };
    const Case cases[] = {
        {"conversation", [] { g_bCameraNpcTalk = 1; }, [] { g_bCameraNpcTalk = 0; }},
        {"camera path", [this] { scene.m_nCameraMode = 0; }, [this] { scene.m_nCameraMode = -1; }},
        {"free flight", [this] { camera.m_bFreeMode = 1; }, [this] { camera.m_bFreeMode = 0; }},
        {"narrow view", [] { g_fFieldOfView = 0.05f; }, [] { g_fFieldOfView = 0.28f; }},
        {"no own character", [this] { scene.m_pMyHuman = nullptr; }, [this] { scene.m_pMyHuman = &own; }},
    };
    for (const Case& c : cases) {
        c.set();
        Frame();
        EXPECT_EQ(camera.m_fDistance, 10.0f) << c.what;
        EXPECT_FALSE(camera.HasRememberedDistance()) << c.what;
        c.clear();
    }
    // The look-at point is the eye plus the view direction.
    camera.m_bFreeMode = 1;
    camera.m_vEye = {1, 2, 3};
    const D3DVECTOR at = Frame();
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
}

TEST_F(Camera, SaveAndRestoreKeepOneStateAtATime) {
    g_fFieldOfView = 0.35f;
    camera.m_fDistance = 6.0f;
    camera.m_fYaw = 1.0f;
    camera.m_vEye = {4, 5, 6};
    camera.SaveState(0);
    EXPECT_EQ(camera.m_nSavedMarker, 1);
    camera.m_fDistance = 3.0f;
    camera.SaveState(0);
    EXPECT_EQ(camera.m_fSavedDistance, 6.0f) << "one is remembered already";
    camera.m_fYaw = 2.0f;
    g_fFieldOfView = 0.1f;
    camera.m_vEye = {};
    EXPECT_EQ(camera.RestoreState(), 1);
    EXPECT_EQ(camera.m_fDistance, 6.0f);
    EXPECT_EQ(camera.m_fYaw, 1.0f);
    EXPECT_EQ(g_fFieldOfView, 0.35f);
    EXPECT_EQ(camera.m_vEye.y, 5.0f);
    EXPECT_EQ(camera.m_nSavedMarker, 0);
    EXPECT_EQ(camera.RestoreState(), 0);

    camera.m_fDistance = 3.0f;
    camera.SaveState(0);
    camera.m_fDistance = 4.0f;
    camera.SaveState(1);
    EXPECT_EQ(camera.m_fSavedDistance, 4.0f) << "forced";

    // A remembered distance below 1 counts as none.
    camera.m_fSavedDistance = 0.9f;
    camera.m_fDistance = 5.0f;
    EXPECT_EQ(camera.RestoreState(), 0);
    EXPECT_EQ(camera.m_fDistance, 5.0f);
}

TEST_F(Camera, TheRememberedEyeStandsAtTheRememberedDistance) {
    camera.m_fSavedDistance = 5.0f;
    D3DVECTOR eye{};
    camera.GetRememberedEye(&eye);
    EXPECT_FLOAT_EQ(eye.x, 100.0f - 6.0f);
    // The look height still rises with the current distance.
    EXPECT_FLOAT_EQ(camera.m_fLookHeight, 0.76f);
    EXPECT_EQ(camera.m_vEye.x, 0.0f) << "nothing else changes";
    scene.m_nCameraMode = -3;
    camera.GetRememberedEye(&eye);
    EXPECT_FLOAT_EQ(eye.x, -6.0f) << "around the world's origin";
    EXPECT_EQ(camera.m_fLookHeight, 0.0f);
    scene.m_nCameraMode = 2;
    camera.GetRememberedEye(&eye);
    EXPECT_EQ(eye.x, 0.0f);
    EXPECT_EQ(eye.y, 0.0f);
    scene.m_nCameraMode = -1;
}

TEST_F(Camera, FreeFlightMovesTheEyeByTimeWithinItsBox) {
    camera.m_bFreeMode = 1;
    camera.SetEye({10, 20, 30}, 0, 0);
    D3DVECTOR d{};
    camera.GetDirection(&d);
    camera.Zoom(-1);  // the first free move starts the clock
    EXPECT_EQ(camera.m_vEye.x, 10.0f);
    Advance(500);
    camera.Zoom(-1);
    EXPECT_FLOAT_EQ(camera.m_vEye.x, 60.0f) << "100 units a second, forward";
    Advance(100);
    camera.Zoom(0.01f);
    EXPECT_FLOAT_EQ(camera.m_vEye.x, 50.0f) << "however small, backward";
    EXPECT_EQ(camera.m_fDistance, 10.0f);

    // Keys: forward and right together, 10 units a second, 100 when fast.
    Advance(2000);
    camera.MoveByKeys(clock.GetTime(), 1, 0, 0, 1, 0, 0, 0);
    EXPECT_NEAR(camera.m_vEye.x, 50.0f + 20.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(camera.m_vEye.z, 30.0f - 20.0f / std::sqrt(2.0f), 1e-3f);
    Advance(1000);
    camera.MoveByKeys(clock.GetTime(), 0, 0, 0, 0, 1, 0, 1);
    EXPECT_NEAR(camera.m_vEye.y, 120.0f, 1e-3f);
    Advance(1000);
    camera.MoveByKeys(clock.GetTime(), 1, 1, 0, 0, 0, 0, 0);
    EXPECT_NEAR(camera.m_vEye.y, 120.0f, 1e-3f) << "opposite keys cancel";

    // A box holds the eye; an inverted one ends at its maximum.
    const float box[6] = {0, 0, 0, 40, 100, 40};
    for (int i = 0; i < 6; ++i) camera.m_fFreeBox[i] = box[i];
    Advance(1000);
    camera.Zoom(-1);
    EXPECT_EQ(camera.m_vEye.x, 40.0f);
    EXPECT_EQ(camera.m_vEye.y, 100.0f);
    camera.m_fFreeBox[0] = 50;
    camera.MoveByKeys(clock.GetTime(), 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(camera.m_vEye.x, 40.0f);

    // Without a clock the free camera zooms like an orbiting one.
    TimerManager* saved = g_pTimerManager;
    g_pTimerManager = nullptr;
    camera.Zoom(-1);
    EXPECT_EQ(camera.m_fDistance, 9.0f);
    g_pTimerManager = saved;
}

}  // namespace
}  // namespace terrain_test
