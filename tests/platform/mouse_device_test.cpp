// The per-frame mouse poll: motion and wheel accumulated from the window's events between reads.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/mouse_device.h"
#include "window_fixture.h"

namespace {

class MouseDeviceTest : public window_test::MainWindowTest {
protected:
    void SetUp() override {
        window_test::MainWindowTest::SetUp();
        ASSERT_EQ(platform::DirectInput8Create(DIRECTINPUT_VERSION, &input), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
        ASSERT_EQ(mouse->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    }
    void TearDown() override {
        mouse->Release();
        input->Release();
        window_test::MainWindowTest::TearDown();
    }
    void Focus(bool gained) {
        WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
        Take();
    }
    HRESULT Read(DIMOUSESTATE2* state) {
        *state = DIMOUSESTATE2{};
        return mouse->GetDeviceState(sizeof(DIMOUSESTATE2), state);
    }

    IDirectInput8* input = nullptr;
    IDirectInputDevice8* mouse = nullptr;
};

TEST_F(MouseDeviceTest, ReadsMotionAndWheelSinceThePreviousRead) {
    Focus(true);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
    Motion(10, 10, 3, -2);
    Motion(14, 9, 4, -1);
    Wheel(1);
    Wheel(1);
    Wheel(-3);
    Button(SDL_BUTTON_RIGHT, true, 14, 9);
    Take();
    DIMOUSESTATE2 state{};
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -3);
    EXPECT_EQ(state.lZ, -120);
    const BYTE buttons[8] = {0, 0x80, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(state.rgbButtons, buttons, 8), 0);

    // Nothing moved since: zero motion, the button still held.
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
}

TEST_F(MouseDeviceTest, OurOwnPointerWarpIsNotMotion) {
    Focus(true);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    Motion(50, 50, 5, 0);
    Take();
    POINT park{10, 10};
    platform::ClientToScreen(hwnd, &park);
    platform::SetCursorPos(park.x, park.y);
    // SDL reports the warp as a motion event to (10, 10) from where the pointer was.
    std::vector<window_test::Posted> warp = Take();
    ASSERT_FALSE(warp.empty());
    EXPECT_EQ(warp.back(), (window_test::Posted{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)}));
    Motion(12, 10, 2, 0);  // the player moving
    Take();
    DIMOUSESTATE2 state{};
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, 0);

    // The player's motion that was queued before the warp arrived still counts; the warp not.
    POINT back{12, 10};
    platform::ClientToScreen(hwnd, &back);
    Motion(20, 10, 8, 0);
    platform::SetCursorPos(back.x, back.y);
    Take();
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 8);
}

TEST_F(MouseDeviceTest, ReadsFailWithoutAcquisitionOrFocus) {
    DIMOUSESTATE2 state{};
    EXPECT_EQ(Read(&state), DIERR_NOTACQUIRED);
    // A foreground device cannot be acquired while the window lacks the focus.
    Focus(false);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    Focus(true);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    Motion(1, 1, 9, 9);
    Take();
    Focus(false);
    EXPECT_EQ(Read(&state), DIERR_INPUTLOST);
    EXPECT_EQ(Read(&state), DIERR_NOTACQUIRED);
    // Back in focus: the motion from before is gone.
    Focus(true);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(mouse->GetDeviceState(16, &state), DIERR_INVALIDPARAM);  // not the format's size
}

TEST_F(MouseDeviceTest, MotionWithoutFocusIsLostEvenUnread) {
    Focus(true);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    Focus(false);
    platform::input::RecordMouseMotion(40, 40);
    platform::input::RecordMouseWheel(-120);
    Focus(true);
    platform::input::RecordMouseMotion(3, 0);
    DIMOUSESTATE2 state{};
    ASSERT_EQ(Read(&state), DI_OK);
    EXPECT_EQ(state.lX, 3);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
}

TEST_F(MouseDeviceTest, OnlyTheSystemMouseExists) {
    IDirectInputDevice8* other = nullptr;
    EXPECT_EQ(input->CreateDevice(DIDEVICEKIND{2}, &other, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(other, nullptr);
    IDirectInput8* old = nullptr;
    EXPECT_EQ(platform::DirectInput8Create(0x0700, &old), DIERR_INVALIDPARAM);
}

}  // namespace
