// The display-mode changes of full-screen play on SDL's offscreen driver: the display is switched
// under the main window, and only to a mode the display has.
#include <gtest/gtest.h>

#include "base/options.h"
#include "platform/window/display_settings.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"

namespace {

// The fixture keeps the real desktop mode in `desktop` as the reference for the checks, and puts
// the global g_DesktopDisplay back to its earlier value afterwards.
class DisplayModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageQueue();
        ASSERT_TRUE(platform::GetDesktopDisplayMode(&desktop));
        saved = g_DesktopDisplay;
        // The global is emptied so that a later match with the desktop proves that
        // ApplyDisplayMode filled it in.
        g_DesktopDisplay = {};
    }
    void TearDown() override {
        // Only a window that still exists is destroyed; most of this depends on whether the test
        // called OpenWindow.
        if (window != nullptr && platform::IsWindow(window)) platform::DestroyWindow(window);
        g_DesktopDisplay = saved;
        platform::ResetMessageQueue();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void OpenWindow() {
        platform::MainWindowDesc desc;
        desc.client_width = 320;
        desc.client_height = 240;
        desc.opengl = false;
        window = platform::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);
    }

    platform::DisplayMode desktop{};
    DesktopDisplay saved;
    HWND window = nullptr;
};

TEST_F(DisplayModeTest, TheDesktopsModeIsFoundAmongTheDisplaysModes) {
    DEVMODEA mode{};
    ASSERT_TRUE(FindCurrentDisplayMode(&mode));
    EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(desktop.width));
    EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(desktop.height));
    EXPECT_EQ(mode.dmBitsPerPel, static_cast<DWORD>(desktop.bits_per_pixel));
}

TEST_F(DisplayModeTest, TheDisplayIsSwitchedUnderTheMainWindowOnly) {
    RenderDevice device(desktop.width, desktop.height, desktop.bits_per_pixel, 0);
    // The order matters: this call has to come before OpenWindow. It fails for want of a window,
    // yet the next check shows the desktop was already read.
    EXPECT_EQ(device.ApplyDisplayMode(), 0) << "no window to switch the display under";
    EXPECT_EQ(g_DesktopDisplay.width, desktop.width) << "the desktop is read first";

    OpenWindow();
    EXPECT_EQ(device.ApplyDisplayMode(), 1);
    EXPECT_EQ(RestoreDisplayMode(), DISP_CHANGE_SUCCESSFUL);

    // The size is derived from the desktop's so that it does not match it: a desktop 1024 wide
    // would give 1031x333.
    RenderDevice odd(desktop.width + 7, 333, desktop.bits_per_pixel, 0);
    EXPECT_EQ(odd.ApplyDisplayMode(), 0) << "the display has no such mode";
    EXPECT_FALSE(ChangeDisplayMode(desktop.width + 7, 333, desktop.bits_per_pixel, 0));
    EXPECT_TRUE(ChangeDisplayMode(desktop.width, desktop.height, desktop.bits_per_pixel, 0));
}

}  // namespace
