// The frame's mouse poll: the camera's orbit, zoom and keyboard turn, the cursor during a drag, the
// middle button's auto-run and the character-selection preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "input_fixture.h"
#include "world/jhuman.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kTwoPi = 6.2831855f;

// The difference of two angles, brought into -pi..pi.
float AngleStep(float from, float to) {
    // fmod leaves a value strictly between -2pi and 2pi, so one correction is enough. From 0.1 to
    // 6.2 the difference is 6.1, which becomes about -0.18: the short way back across zero.
    float d = std::fmod(to - from, kTwoPi);
    if (d > kTwoPi / 2) d -= kTwoPi;
    if (d < -kTwoPi / 2) d += kTwoPi;
    return d;
}

class MousePoll : public InputFixture {};

// Positive notches move the camera out. A notch is worth 0.5 at distance 6 but 120/700, about
// 0.17, at distance 3. Three notches in from 1.8 would give about 1.29 and stop at 1.7; one out
// from 9.8 would give 10.3 and stops at g_fCameraMaxDistance, here 10.
TEST_F(MousePoll, WheelZoomKeepsTheDistanceWithinItsLimits) {
    InputScene& world = EnterWorld();
    struct Case {
        const char* what;
        float distance;
        int notches;
        float expected;
        // Runs after the defaults are restored, so a case names just what differs from them.
        std::function<void()> setup;
        // The remembered distance afterwards, when the case is about it.
        float remembered = -1;
    };
    const Case cases[] = {
        {"in from afar", 6.0f, -1, 5.5f, {}},
        {"in, finer below 4", 3.0f, -1, 3.0f - 120.0f / 700.0f, {}},
        {"in past the nearest", 1.8f, -3, 1.7f, {}},
        {"in at the nearest", 1.7f, -1, 1.7f, {}},
        {"out past the farthest", 9.8f, 1, 10.0f, {}},
        {"out at the farthest", 10.0f, 2, 10.0f, {}},
        {"out to a farther maximum", 10.0f, 2, 11.0f, [] { g_fCameraMaxDistance = 12.0f; }},
        {"inverted: out", 6.0f, -1, 6.5f, [] { g_Options.Mouse = 1; }},
        {"inverted: in", 6.0f, 1, 5.5f, [] { g_Options.Mouse = 1; }},
        {"held by a close-up", 6.0f, -1, 6.0f, [] { g_bCameraCloseUp = 1; }},
        {"held by the companion", 6.0f, -1, 6.0f, [] { g_nCameraCompanionMode = 4; }},
        {"held while the ground pushes in", 6.0f, -1, 6.0f,
         [this] {
             // A saved distance that may not be dropped yet blocks the zoom. Once it may be
             // dropped, zooming in clears it to 0 while zooming out keeps it at 9.
             camera().m_fSavedDistance = 9.0f;
             camera().m_bMayDropSaved = 0;
         }},
        {"in, forgetting where the ground let go", 6.0f, -1, 5.5f,
         [this] { camera().m_fSavedDistance = 9.0f; }, 0.0f},
        {"out, keeping where the ground let go", 6.0f, 1, 6.5f, [this] { camera().m_fSavedDistance = 9.0f; },
         9.0f},
        {"taken by the scene", 6.0f, -1, 6.0f, [&world] { world.wheel_result = 1; }},
    };
    for (const Case& c : cases) {
        // The setups change globals and the shared camera, so everything they touch is put back
        // before each case.
        g_Options.Mouse = 0;
        g_bCameraCloseUp = 0;
        g_nCameraCompanionMode = 0;
        g_fCameraMaxDistance = 10.0f;
        g_bCameraObserver = 0;
        camera().m_fSavedDistance = 0;
        camera().m_bMayDropSaved = 1;
        world.wheel_result = 0;
        if (c.setup) c.setup();
        camera().m_fDistance = c.distance;
        trace.clear();
        platform::input::RecordMouseWheel(c.notches * WHEEL_DELTA);
        EXPECT_EQ(Frame(), 1);
        EXPECT_NEAR(camera().m_fDistance, c.expected, 1e-5f) << c.what;
        // The default of -1 means "not checked"; 0 is a real expectation, that the saved distance
        // was forgotten.
        if (c.remembered >= 0) {
            EXPECT_EQ(camera().m_fSavedDistance, c.remembered) << c.what;
        }
        // The scene sees the wheel first, inverted when the option says so.
        int delta = c.notches * WHEEL_DELTA * (g_Options.Mouse ? -1 : 1);
        // Exactly one entry is expected even where the zoom is held, so the scene gets the wheel
        // in those cases too.
        EXPECT_THAT(trace, ElementsAre("world2.OnMouseWheel(" + std::to_string(delta) + ")")) << c.what;
    }
}

TEST_F(MousePoll, InFreeFlightTheWheelMovesTheEyeInstead) {
    EnterWorld();
    g_bCameraObserver = 1;
    // Zero means the clock of the free move has not started. It is a global, so it is also cleared
    // at the end to keep this time out of later tests.
    g_dwCameraFreeMoveTime = 0;
    camera().m_bFreeMode = 1;
    camera().m_fDistance = 6.0f;
    camera().m_vEye = {0, 50, 0};
    camera().m_vDirection = {1, 0, 0};
    platform::input::RecordMouseWheel(-WHEEL_DELTA);
    Frame(0);
    // The first free move only starts the clock; half a second later the eye flies 50 units.
    platform::input::RecordMouseWheel(-WHEEL_DELTA);
    // Half a second for 50 units is 100 units a second, along the view direction (1, 0, 0), so x
    // alone grows.
    Frame(500);
    EXPECT_NEAR(camera().m_vEye.x, 50.0f, 1e-3f);
    EXPECT_EQ(camera().m_fDistance, 6.0f);
    g_dwCameraFreeMoveTime = 0;
}

TEST_F(MousePoll, KeyboardTurnsTwoRadiansASecond) {
    EnterWorld();
    const DWORD start = Tick(0);
    camera().m_fYaw = 1.0f;
    camera().m_fTurnBaseYaw = 1.0f;
    input().m_dwTurnStart = start;
    input().m_fTurnRate = kKeyboardTurnRate;
    Frame(500);
    EXPECT_NEAR(camera().m_fYaw, 2.0f, 1e-4f);
    Frame(500);
    EXPECT_NEAR(camera().m_fYaw, 3.0f, 1e-4f);
    EXPECT_NEAR(camera().m_fMoveYaw, 3.0f, 1e-4f) << "the character faces where the camera turns";

    // The other way round the yaw wraps below 0 and the start yaw goes with it.
    input().m_dwTurnStart = Tick(0);
    // The new start time needs a new start yaw, or the turn would be counted from the old 1.0. Two
    // seconds the other way give 3 - 4 = -1, wrapped to about 5.28.
    camera().m_fTurnBaseYaw = camera().m_fYaw;
    input().m_fTurnRate = -kKeyboardTurnRate;
    Frame(2000);
    EXPECT_NEAR(camera().m_fYaw, 3.0f - 4.0f + kTwoPi, 1e-4f);

    // However long it is held, the camera goes on turning without a jump (a restart of the turn
    // after eleven whole turns may shorten one frame's step).
    float previous = camera().m_fYaw;
    float turned = 0;
    // 400 frames of 0.1 s at 2 radians a second make 80 radians. With the 4 already turned that
    // passes eleven whole turns, about 69.1, so the restart falls inside the loop.
    for (int frame = 0; frame < 400; ++frame) {
        Frame(100);
        float step = AngleStep(previous, camera().m_fYaw);
        ASSERT_LE(step, 1e-3f) << "frame " << frame;
        // A frame turns by at most 0.2. AngleStep hides the wrap at zero, so a jump or a step
        // backwards would show here.
        ASSERT_GE(step, -0.2f - 1e-3f) << "frame " << frame;
        ASSERT_GE(camera().m_fYaw, 0.0f);
        ASSERT_LE(camera().m_fYaw, kTwoPi);
        turned += step;
        previous = camera().m_fYaw;
    }
    // The tolerance leaves room for one shortened step of up to 0.2 plus rounding.
    EXPECT_NEAR(turned, -80.0f, 0.25f);

    // Not turning, a moving character keeps its facing.
    input().m_dwTurnStart = 0;
    JHuman own;
    // Motion 3 counts as moving, so the facing stays at 0.5; with motion 1 below it snaps to the
    // camera's yaw.
    own.m_nMotion = 3;
    Current()->m_pMyHuman = &own;
    camera().m_fMoveYaw = 0.5f;
    Frame();
    EXPECT_EQ(camera().m_fMoveYaw, 0.5f);
    own.m_nMotion = 1;
    Frame();
    EXPECT_EQ(camera().m_fMoveYaw, camera().m_fYaw);
    // own lives on this test's stack, so the pointer must be cleared before the function returns.
    Current()->m_pMyHuman = nullptr;
}

TEST_F(MousePoll, RightOrMiddleDragOrbitsTheCamera) {
    EnterWorld();
    camera().m_fYaw = 0.01f;
    camera().m_fPitch = 0.5f;
    // Starts a keyboard turn so that the drag has one to end.
    input().m_dwTurnStart = Tick(0);
    input().m_fTurnRate = kKeyboardTurnRate;
    camera().m_fTurnBaseYaw = 0.01f;

    Button(1, true);
    // Sideways a unit is worth 0.005 radians and upwards 0.002: 10 units take 0.05 off the yaw,
    // and -50 adds 0.1 to the pitch.
    platform::input::RecordMouseMotion(10, -50);
    Frame(0);
    EXPECT_NEAR(camera().m_fYaw, 0.01f - 0.05f + kTwoPi, 1e-5f) << "right is a smaller yaw, wrapped";
    EXPECT_NEAR(camera().m_fPitch, 0.6f, 1e-5f) << "up raises the pitch";
    EXPECT_EQ(input().m_dwTurnStart, 0u) << "a drag ends the keyboard turn";
    EXPECT_EQ(input().m_bCameraDrag, 1);
    EXPECT_EQ(input().m_bCursorShown, 0);

    // This would add 0.8 to the pitch and reach 1.4, far past the limit of pi/4.
    platform::input::RecordMouseMotion(0, -400);
    Frame();
    EXPECT_NEAR(camera().m_fPitch, 0.7853982f, 1e-6f) << "the pitch stops at a quarter turn";
    EXPECT_EQ(camera().m_fMoveYaw, camera().m_fYaw) << "the character faces where the camera looks";

    Button(1, false);
    Button(2, true);
    // Moving left by 100 adds 0.5, which carries the yaw back over 2pi to 0.46. The middle button
    // hides the cursor as well but does not set m_bCameraDrag.
    platform::input::RecordMouseMotion(-100, 0);
    Frame();
    EXPECT_EQ(input().m_bCameraDrag, 0);
    EXPECT_EQ(input().m_bCursorShown, 0);
    EXPECT_NEAR(camera().m_fYaw, 0.01f - 0.05f + 0.5f, 1e-5f);

    Button(2, false);
    platform::input::RecordMouseMotion(30, 30);
    const float yaw = camera().m_fYaw;
    Frame();
    EXPECT_EQ(camera().m_fYaw, yaw) << "no button, no orbit";
    EXPECT_EQ(input().m_bCursorShown, 1);
}

TEST_F(MousePoll, NothingIsReadWithoutTheFocus) {
    EnterWorld();
    camera().m_fDistance = 6.0f;
    const float yaw = camera().m_fYaw;
    SetFocus(false);
    platform::input::RecordMouseMotion(100, 0);
    platform::input::RecordMouseWheel(-WHEEL_DELTA);
    // The poll reports 0 and the scene hears nothing of the wheel.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(camera().m_fYaw, yaw);
    EXPECT_EQ(camera().m_fDistance, 6.0f);
    EXPECT_THAT(trace, IsEmpty());

    // Back in focus the device is acquired again by the first poll; what happened meanwhile is
    // not replayed.
    SetFocus(true);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(input().m_bMouseAcquired, 1);
    // A second frame after reacquiring, so input replayed one poll late would be caught too.
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(camera().m_fYaw, yaw);
    EXPECT_EQ(camera().m_fDistance, 6.0f);
}

TEST_F(MousePoll, MiddleButtonReleaseTogglesAutoRun) {
    InputScene& world = EnterWorld();
    // Press and release each get a frame of their own, so the poll sees the button go down and
    // then up. Frame(0) leaves the clock alone, so the Tick calls set the time between clicks.
    auto click = [this] {
        Button(2, true);
        Frame(0);
        Button(2, false);
        Frame(0);
    };
    g_Options.MouseAutoRun = 1;
    click();
    // The click after 999 ms is refused; one more millisecond completes the second and the next
    // click counts.
    Tick(999);
    click();
    EXPECT_THAT(trace, ElementsAre("world2.ToggleHudButton8242")) << "at most once a second";
    Tick(1);
    click();
    EXPECT_EQ(trace.size(), 2u);

    // The first click here comes a second after the last toggle and still counts. It sets a wait
    // of two seconds, so the click one second later is refused with 1000 ms left, as the
    // next-toggle time confirms.
    g_nEdition = 5;
    Tick(1000);
    click();
    Tick(1000);
    click();
    EXPECT_EQ(trace.size(), 3u) << "edition 5 waits two seconds";
    EXPECT_EQ(world.m_dwNextAutoRunToggle, GameTime() + 1000);

    g_Options.MouseAutoRun = 0;
    // Five seconds is beyond either wait, so the switched-off option alone can be what stops this
    // click.
    Tick(5000);
    click();
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(MousePoll, CharacterSelectionPreviewFollowsTheMouse) {
    app.m_pObjectManager->SetCurrentState(kSceneSelChar, 0, 0);
    // Drops whatever the change of scene recorded, leaving the preview calls alone in the trace.
    trace.clear();
    Button(0, true);
    platform::input::RecordMouseMotion(10, 4);
    Frame();
    Button(0, false);
    Button(2, true);
    platform::input::RecordMouseMotion(0, 20);
    platform::input::RecordMouseWheel(WHEEL_DELTA);
    Frame();
    Button(2, false);
    platform::input::RecordMouseWheel(-WHEEL_DELTA);
    Frame();
    // The left button turns the preview by -0.01 a unit sideways and ignores the 4 units down. The
    // middle button moves it by 0.005 a unit vertically, and each wheel notch is one camera step.
    EXPECT_THAT(trace, ElementsAre("RotatePreview(-0.1)", "MovePreview(0.1)", "StepPreviewCamera(1)",
                                   "StepPreviewCamera(-1)"));
}

TEST_F(MousePoll, CameraPathAndSpecialCameraTakeTheMouse) {
    InputScene& world = EnterWorld();
    camera().m_fDistance = 6.0f;
    // Held through both rounds, so the motion would orbit the camera if the mode did not prevent
    // it.
    Button(1, true);
    for (int mode : {2, -3}) {
        world.m_nCameraMode = static_cast<int16_t>(mode);
        const float yaw = camera().m_fYaw;
        platform::input::RecordMouseMotion(50, 0);
        platform::input::RecordMouseWheel(-WHEEL_DELTA);
        Frame();
        EXPECT_EQ(camera().m_fYaw, yaw) << mode;
        EXPECT_EQ(camera().m_fDistance, 6.0f) << mode;
    }
    // Both modes still offer the wheel to the scene first. UpdateSpecialCamera follows the second
    // wheel entry, so it belongs to mode -3 and is not called in mode 2.
    EXPECT_THAT(trace, ElementsAre("world2.OnMouseWheel(-120)", "world2.OnMouseWheel(-120)",
                                   "world2.UpdateSpecialCamera"));
}

}  // namespace
}  // namespace frame_test
