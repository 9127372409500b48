// The client's own window on SDL's offscreen driver: Create builds it from the sample program
// folder, Run loads, opens the login scene and draws frames until the window is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "data/table_tools.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "render/text_styles.h"
#include "scene/frame_device.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/writers/table_writers.h"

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

    // The table tools may have read the whole dialogue file; Create releases it with its tables.
    folder.WriteText("UI/Dialog.bin", "short");
    ASSERT_EQ(BASE_LoadDialog(), 1);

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
        EXPECT_EQ(g_pDialogTable, nullptr);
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

// What Create's placement and the device set-up ask of the machine: a desktop of a known size.
class DesktopOf1024 : public MachineFacts {
public:
    bool QueryDesktopDisplay(platform::DesktopDisplayMode* mode) override {
        *mode = {1024, 768, 32, 60};
        return true;
    }
};

// Create with a recording device: the window is real, the device records what is asked of it.
class AppCreate : public AppWindow {
protected:
    void SetUp() override {
        platform::ResetMessageQueue();
        SetMachineFacts(&machine);
        // The loading thread has nothing to do in these tests.
        g_nLoadingProgress = 100;
        SetFrameDeviceFactory([this](int, int, int, int) {
            auto device = std::make_unique<test_support::RecordingFrameDevice>(trace);
            device->display_mode_result = display_mode_result;
            device->pixel_shader_11 = pixel_shader_11;
            return device;
        });
    }
    void TearDown() override {
        SetFrameDeviceFactory({});
        SetMachineFacts(nullptr);
        AppWindow::TearDown();
    }

    test_support::TempProgramFolder folder;
    DesktopOf1024 machine;
    test_support::RecordingMessageBox boxes;
    test_support::Trace trace;
    int display_mode_result = 1;
    bool pixel_shader_11 = true;
};

// A windowed client at least as wide as the desktop is moved 3 pixels left, so that its frame's
// edge leaves the screen; a narrower one starts at the left edge.
TEST_F(AppCreate, PlacedAtTheTopLeftOrJustLeftOfItWhenAsWideAsTheDesktop) {
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    LoadDeploySettings();
    const struct {
        int resolution;  // 800, 1024 and 2560 pixels wide on the 1024-pixel desktop
        LONG left;
    } cases[] = {{0, 0}, {2, -3}, {12, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        platform::ResetMessageQueue();
        std::string config = folder.ReadText("config.txt");
        size_t at = config.find("[Resolution] ");
        config.replace(at, config.find('\n', at) - at, "[Resolution] " + std::to_string(c.resolution));
        folder.WriteText("config.txt", config);
        VeylApp app;
        ASSERT_EQ(app.Create(nullptr), 1);
        RECT outer{};
        ASSERT_TRUE(platform::GetWindowRect(app.m_hWnd, &outer));
        EXPECT_EQ(outer.left, c.left);
        EXPECT_EQ(outer.top, 0);
        EXPECT_EQ(app.m_nDesktopWidth, 1024);
    }
}

// Model files of earlier versions go before any table but the first is read: a folder without its
// tables loses them too, and Create stops at its first fatal table without a window. The whole
// dialogue is released only once every table is in.
TEST_F(AppCreate, StaleModelFilesGoBeforeTheTables) {
    const char* stale[] = {
        "Mesh/PR01020201.msh",    "Mesh/PR01020202.msh",    "Mesh/PR01020203.msh",
        "Mesh/PR02020201.msh",    "Mesh/PR02020202.msh",    "Mesh/PR02020203.msh",
        "Texture/PR01020202.jit", "Texture/PR01020201.jit", "Texture/PR02020202.jit",
        "Texture/PR02020201.jit", "Texture/TR11020101.jit", "Texture/TR11030101.jit",
    };
    for (const char* file : stale) folder.WriteText(file, "old");
    folder.WriteText("Mesh/PR01020204.msh", "kept");
    folder.WriteText("Texture/PR01020203.jit", "kept");
    test_support::UseSampleKeys();
    folder.WriteText("UI/Dialog.bin", "short");
    ASSERT_EQ(BASE_LoadDialog(), 1);

    VeylApp app;
    EXPECT_EQ(app.Create(nullptr), 0);
    for (const char* file : stale) EXPECT_FALSE(folder.Exists(file)) << file;
    EXPECT_TRUE(folder.Exists("Mesh/PR01020204.msh"));
    EXPECT_TRUE(folder.Exists("Texture/PR01020203.jit"));
    EXPECT_EQ(app.m_hWnd, nullptr);
    EXPECT_TRUE(trace.empty());
    EXPECT_NE(g_pDialogTable, nullptr);
    BASE_ReleaseDialog();
}

// A full-screen mode the display refuses shows text 1825; editions 9 and 11 stop there, the others
// go on and create the device. A windowed client never asks for a mode.
TEST_F(AppCreate, ARefusedScreenModeStopsOnlyEditionsNineAndEleven) {
    const struct {
        int edition;
        int full_screen;
        int display_mode_result;
        int result;
        std::vector<std::string> calls;
        bool box;
    } cases[] = {
        {0, 1, 0, 1, {"device.ApplyDisplayMode", "device.Create"}, true},
        {9, 1, 0, 0, {"device.ApplyDisplayMode"}, true},
        {11, 1, 0, 0, {"device.ApplyDisplayMode"}, true},
        {10, 1, 0, 1, {"device.ApplyDisplayMode", "device.Create"}, true},
        {9, 1, 1, 1, {"device.ApplyDisplayMode", "device.Create"}, false},
        {11, 0, 0, 1, {"device.Create"}, false},
    };
    char saved[kStrDefLength];
    std::memcpy(saved, StrDefTable[1825], sizeof(saved));
    std::snprintf(StrDefTable[1825], kStrDefLength, "%s", "Mode refused");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " full screen " << c.full_screen
                                        << " mode " << c.display_mode_result);
        trace.clear();
        boxes.shown.clear();
        display_mode_result = c.display_mode_result;
        VeylApp app;
        app.m_bFullScreen = static_cast<uint8_t>(c.full_screen);
        g_nEdition = c.edition;
        EXPECT_EQ(app.InitRenderDevice(), c.result);
        g_nEdition = 0;
        std::vector<std::string> calls;
        for (const std::string& entry : trace) {
            if (entry == "device.ApplyDisplayMode" || entry == "device.Create") calls.push_back(entry);
        }
        EXPECT_EQ(calls, c.calls);
        ASSERT_EQ(boxes.shown.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes.shown[0].text, "Mode refused");
            EXPECT_EQ(boxes.shown[0].caption, "Error");
        }
    }
    std::memcpy(StrDefTable[1825], saved, sizeof(saved));
}

// Without pixel shader 1.1 the reflections and the blur are switched off where they were on; a
// negative value stays as it is.
TEST_F(AppCreate, ReflectionAndBlurNeedPixelShaderOneOne) {
    const struct {
        bool pixel_shader_11;
        int reflection, blur;
        int expected_reflection, expected_blur;
    } cases[] = {
        {false, 2, 3, 0, 0},
        {false, -1, 1, -1, 0},
        {false, 0, -2, 0, -2},
        {true, 2, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel_shader_11 << " " << c.reflection << " " << c.blur);
        pixel_shader_11 = c.pixel_shader_11;
        VeylApp app;
        g_Options.Reflection = c.reflection;
        g_Options.BlurEffect = c.blur;
        ASSERT_EQ(app.InitRenderDevice(), 1);
        EXPECT_EQ(g_Options.Reflection, c.expected_reflection);
        EXPECT_EQ(g_Options.BlurEffect, c.expected_blur);
    }
}

}  // namespace
