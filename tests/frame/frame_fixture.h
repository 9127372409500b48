// An application object with a message window, a recording render device, a fake clock and
// recording scenes, for the tests of the frame, the scene manager and the window procedure.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/timer_manager.h"
#include "effect/jblur.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/input/key_state.h"
#include "platform/window/message_queue.h"
#include "scene/frame_device.h"
#include "scene/jscene.h"
#include "scene/loader_threads.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/temp_folder.h"

namespace frame_test {

using test_support::Trace;

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageQueue();
        platform::input::ResetKeyState();
        // These tests drive the loader flags themselves.
        EnableLoaderThreads(false);
        g_nLoadingProgress.store(100);
        g_bObjectLoadBusy.store(0);
        g_bHumanLoadBusy.store(0);
        g_bLoaderExitRequest.store(0);
        g_bMovingServer = 0;
        g_bInterfaceShown = 1;
        g_dwBannerTime = 0;
        g_pBannerText = nullptr;
        g_bSceneSwitching = 0;
        app.m_hWnd = platform::CreateMessageWindow(&VeylApp::WndProc);
        device = new test_support::RecordingFrameDevice(trace);
        app.m_pFrameDevice = device;
        g_pFrameDevice = device;
        app.m_pTimerManager = new TimerManager;
        // The loading stages have run; the tests of the loading phases set them back.
        app.m_bSecondStageDone = 1;
        SetSceneFactory([this](int state) -> JScene* { return MakeScene(state); });
    }
    void TearDown() override {
        EnableLoaderThreads(true);
        SetSceneFactory({});
        delete g_pBlur;
        g_pBlur = nullptr;
        platform::ResetMessageQueue();
    }

    // Scenes are named by their state and the order they were made in: "login1", "world2" ...
    virtual JScene* MakeScene(int state) {
        const char* kind = state == kSceneLogin ? "login" : state == kSceneSelChar ? "select" : "world";
        auto* scene = new test_support::RecordingScene(trace, state, kind + std::to_string(++made));
        if (state == fail_initialize) scene->initialize_result = 0;
        if (state == fail_preload) scene->preload_result = 0;
        return scene;
    }

    // Creates the scene manager, which opens the login scene.
    void StartSceneManager() {
        app.m_pObjectManager = new ObjectManager;
        trace.clear();
        boxes.shown.clear();
    }

    test_support::RecordingScene* Current() {
        return dynamic_cast<test_support::RecordingScene*>(g_pCurrentScene.load());
    }

    // The messages queued for the window, taken from the queue.
    std::vector<Posted> TakePosted() {
        std::vector<Posted> out;
        MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            out.push_back({msg.message, msg.wParam, msg.lParam});
        return out;
    }
    bool ClosePosted() {
        for (const Posted& p : TakePosted()) {
            if (p.message == WM_CLOSE) return true;
        }
        return false;
    }

    test_support::TempProgramFolder folder;
    test_support::FakeClock clock{100000};
    test_support::RecordingMessageBox boxes;
    Trace trace;
    VeylApp app;
    test_support::RecordingFrameDevice* device = nullptr;
    int made = 0;
    int fail_initialize = 0;
    int fail_preload = 0;
};

}  // namespace frame_test
