// The input translator on a real main window (SDL offscreen) with its real mouse device, a world
// scene that records the hot-key hooks, and a character-selection scene that records its preview.
#pragma once

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "environment/jcamera.h"
#include "frame/event_translator.h"
#include "frame_fixture.h"
#include "platform/input/ime.h"
#include "platform/input/mouse_device.h"
#include "platform/window/main_window.h"
#include "scene/sel_char_scene.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"

namespace frame_test {

// Each hook writes the scene's name, its own name and its arguments to the trace, so a test can
// compare the exact calls and their order. Hooks with a result field answer whatever the test has
// put there; the number key and composition hooks always answer 1.
class InputScene : public test_support::RecordingScene {
public:
    // The trace is held by reference and shared with the base class, so hook calls and the base's
    // own entries land in one list in the order they happen.
    InputScene(Trace& trace, int nSceneId, std::string scene_name)
        : RecordingScene(trace, nSceneId, std::move(scene_name)), log(trace) {}

    int ProcessHotKey(int nKey) override {
        log.push_back(name + ".ProcessHotKey(" + std::to_string(nKey) + ")");
        return hot_key_result;
    }
    int OnNumberKey(int nKey) override {
        log.push_back(name + ".OnNumberKey(" + std::to_string(nKey) + ")");
        return 1;
    }
    int OnHotKeyCapture(int nKey, int nModifier) override {
        log.push_back(name + ".OnHotKeyCapture(" + std::to_string(nKey) + "," + std::to_string(nModifier) +
                      ")");
        return capture_result;
    }
    void ToggleHudButton8242() override { log.push_back(name + ".ToggleHudButton8242"); }
    int OnMouseWheel(int nDelta) override {
        log.push_back(name + ".OnMouseWheel(" + std::to_string(nDelta) + ")");
        return wheel_result;
    }
    void UpdateSpecialCamera() override { log.push_back(name + ".UpdateSpecialCamera"); }
    // The text is appended as a C string, so it must be terminated and not null.
    int OnImeComposition(char* szComposition) override {
        log.push_back(name + ".OnImeComposition(" + szComposition + ")");
        return 1;
    }

    Trace& log;
    // The three answers start at 0; a test changes them on the scene returned by EnterWorld to see
    // how the translator acts on another answer.
    int hot_key_result = 0;
    int capture_result = 0;
    int wheel_result = 0;
};

// The overrides only record and do not call JSelCharScene, so no preview model or camera is moved
// by them.
class PreviewScene : public JSelCharScene {
public:
    explicit PreviewScene(Trace& trace) : log(trace) {}
    void RotatePreview(float fAngle) override { log.push_back("RotatePreview(" + Number(fAngle) + ")"); }
    void MovePreview(float fAmount) override { log.push_back("MovePreview(" + Number(fAmount) + ")"); }
    void StepPreviewCamera(int nDirection) override {
        log.push_back("StepPreviewCamera(" + std::to_string(nDirection) + ")");
    }
    // Six significant digits without trailing zeros keep the trace readable and hide float
    // rounding: 0.1f is written as 0.1 and 2.0f as 2.
    static std::string Number(float value) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }

    Trace& log;
};

// An edit field of the current scene's control tree, with its text and the width its label
// measured for it.
class EditField : public SEditableText {
public:
    EditField(int16_t x, int16_t y)
        : SEditableText(-1, nullptr, 64, 0, 0xFFFFFFFF, x, y, 200, 20, 0, 0, 0, 0) {}
    // The width is written after the text, so the test's value is the one that remains whatever
    // SetText stores there. Tests thus do not depend on the measurements of a real font.
    void SetShownText(const char* text, int16_t width) {
        SetText(text);
        m_Font.nLineWidth[0] = width;
    }
};

// Each test starts with a focused window, an acquired mouse and options at their defaults. The
// usual path is to call EnterWorld, record input with Button or an SDL event, run Frame, and
// compare the trace.
class InputFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // These values are globals that outlive a test, so they are set before anything reads
        // them.
        g_nEdition = 0;
        g_Options = GameOptions{};
        g_bCameraCloseUp = 0;
        g_nCameraCompanionMode = 0;
        g_bCameraObserver = 0;
        g_bCameraNpcTalk = 0;
        g_fCameraMaxDistance = 10.0f;
        platform::input::ReleaseMouseButtons();
        StartSceneManager();
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = 320;
        desc.client_height = 240;
        desc.opengl = false;
        desc.proc = &VeylApp::WndProc;
        window = platform::CreateMainWindow(desc);
        // A fatal failure here leaves SetUp at once, but TearDown still runs; that is why it
        // checks the translator for null.
        ASSERT_NE(window, nullptr);
        app.m_pEventTranslator = new EventTranslator;
        // Focus comes before Acquire, and the translator must already be in place when the focus
        // event is handled. The check below stops the test if the mouse was not acquired.
        SetFocus(true);
        input().InitInput(window);
        input().Acquire();
        ASSERT_EQ(input().m_bMouseAcquired, 1);
        Tick(0);
    }
    void TearDown() override {
        platform::input::ReleaseMouseButtons();
        // The translator knows whether it hid the cursor, so this must be asked before it is
        // deleted.
        if (app.m_pEventTranslator != nullptr && !app.m_pEventTranslator->m_bCursorShown)
            platform::ShowCursor(TRUE);
        // Focus is taken away while the scene and its control container still exist, which is
        // before the base class tears them down.
        if (JScene* scene = g_pCurrentScene.load(); scene != nullptr && scene->m_pControlContainer != nullptr)
            scene->m_pControlContainer->SetFocus(nullptr);
        delete app.m_pEventTranslator;
        // The pointer is cleared before the window is destroyed, so no message sent while it
        // closes can find a deleted translator through the app.
        app.m_pEventTranslator = nullptr;
        platform::DestroyWindow(window);
        g_nEdition = 0;
        g_Options = GameOptions{};
        AppFixture::TearDown();
    }

    // Worlds are numbered by the counter, which is raised before use, so trace entries of one
    // world can be told from those of the next.
    JScene* MakeScene(int state) override {
        if (state == kSceneField) return new InputScene(trace, state, "world" + std::to_string(++made));
        if (state == kSceneSelChar) return new PreviewScene(trace);
        return AppFixture::MakeScene(state);
    }

    EventTranslator& input() { return *app.m_pEventTranslator; }
    JCamera& camera() { return *app.m_pObjectManager->GetCamera(); }
    // The state change builds the scene through MakeScene, so the cast holds for the field state.
    // The trace is cleared last, leaving only what the test itself causes.
    InputScene& EnterWorld() {
        app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        trace.clear();
        return *dynamic_cast<InputScene*>(g_pCurrentScene.load());
    }
    void Focus(SControl* control) { g_pCurrentScene.load()->m_pControlContainer->SetFocus(control); }

    // The change travels as an SDL window event and not as a direct call; TakePosted runs right
    // after it so that it does not wait for the next Frame.
    void SetFocus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        TakePosted();
    }
    // Moves the clock on and recomputes the game time.
    DWORD Tick(uint32_t ms) {
        // The timer manager must be updated between moving the clock and reading the time, or
        // GameTime would still give the old value.
        clock.Advance(ms);
        app.m_pTimerManager->Update();
        return GameTime();
    }
    // One frame's mouse poll, `ms` after the previous one.
    int Frame(uint32_t ms = 16) {
        // Time moves first, so the poll sees input recorded since the last frame at the new time.
        // The default of 16 ms is about one frame at 60 per second.
        DWORD now = Tick(ms);
        int result = input().UpdateMouse(now);
        TakePosted();
        return result;
    }
    // Only notes the button's state; the translator is polled by Frame.
    static void Button(int index, bool down) { platform::input::RecordMouseButton(index, down); }
    // Hands every queued message to its window procedure.
    static void Pump() {
        MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
    }

    HWND window = nullptr;
};

}  // namespace frame_test
