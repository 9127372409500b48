// The client's own window on SDL's offscreen driver: Create builds it from the sample program
// folder, Run loads, opens the login scene and draws frames until the window is closed.
#include <gtest/gtest.h>

#include "frame/deploy_settings.h"
#include "frame/event_translator.h"
#include "frame/frame_device.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/options.h"
#include "frame/veyl_app.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "render/text_styles.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/process.h"
#include "support/temp_folder.h"

namespace {

// Create reads the sample folder's settings, options and text styles into process-wide values;
// they go back to their start values after each test, which later tests of this binary rely on.
class AppWindow : public ::testing::Test {
protected:
    void TearDown() override {
        SetSceneFactory({});
        g_Options = GameOptions{};
        ResetTextStyleTable();
        DeploySettings().Clear();
        platform::ResetMessageQueue();
    }
};

TEST_F(AppWindow, CreateOpensTheWindowAndRunDrawsFramesUntilItIsClosed) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    LoadDeploySettings();
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    test_support::RecordingMessageBox boxes;

    // The login scene closes the window after three frames of its own.
    test_support::Trace trace;
    int frames = 0;
    SetSceneFactory([&](int state) -> JScene* {
        if (state != kSceneLogin) return nullptr;
        auto* login = new test_support::RecordingLoginScene(trace, "login");
        login->on_frame = [&](test_support::RecordingLoginScene&) {
            if (++frames == 3) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        };
        return login;
    });

    {
        VeylApp app;
        ASSERT_EQ(app.Create(nullptr), 1);
        HWND window = app.m_hWnd;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(platform::GetMainWindow(), window);
        EXPECT_EQ(g_hWnd, window);
        RECT client{};
        ASSERT_TRUE(platform::GetClientRect(window, &client));
        EXPECT_EQ(client.right - client.left, app.m_nScreenWidth);
        EXPECT_EQ(client.bottom - client.top, app.m_nScreenHeight);
        EXPECT_NE(g_hCursors[kLoadingCursor], nullptr) << "the sample folder has the loading cursor";
        EXPECT_NE(app.m_pTimerManager, nullptr);
        EXPECT_NE(app.m_pSock, nullptr);
        EXPECT_EQ(app.m_bActive, 1);
        EXPECT_EQ(app.Create(nullptr), 0) << "a second Create finds the window";

        EXPECT_EQ(app.Run(), 0);
        // The close usually finds the object loader in its pass and waits for it to end: frames go
        // on meanwhile.
        EXPECT_GE(frames, 3);
        EXPECT_EQ(app.m_bSecondStageDone, 1);
        EXPECT_NE(app.m_pEventTranslator, nullptr);
        ASSERT_NE(app.m_pObjectManager, nullptr);
        EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneLogin);
        EXPECT_EQ(app.m_hWnd, nullptr);
        EXPECT_FALSE(platform::IsWindow(window));
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    }
    EXPECT_EQ(g_pObjectManager, nullptr);
    EXPECT_EQ(g_pFrameDevice, nullptr);
}

// A windowed client at least as wide as the desktop is moved 3 pixels left, so that its frame's
// edge leaves the screen; a narrower one starts at the left edge.
TEST_F(AppWindow, PlacedAtTheTopLeftOrJustLeftOfItWhenAsWideAsTheDesktop) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    LoadDeploySettings();
    test_support::RecordingMessageBox boxes;
    platform::DisplayMode desktop{};
    ASSERT_TRUE(platform::GetDesktopDisplayMode(&desktop));
    for (int resolution : {0, 12}) {
        SCOPED_TRACE(resolution);
        platform::ResetMessageQueue();
        std::string config = folder.ReadText("config.txt");
        size_t at = config.find("[Resolution] ");
        config.replace(at, config.find('\n', at) - at, "[Resolution] " + std::to_string(resolution));
        folder.WriteText("config.txt", config);
        VeylApp app;
        ASSERT_EQ(app.Create(nullptr), 1);
        RECT outer{};
        ASSERT_TRUE(platform::GetWindowRect(app.m_hWnd, &outer));
        EXPECT_EQ(outer.left, app.m_nScreenWidth >= desktop.width ? -3 : 0);
        EXPECT_EQ(outer.top, 0);
    }
}

}  // namespace
