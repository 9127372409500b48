// A real main window on SDL's offscreen driver, with helpers that push SDL events and collect the
// messages the translation posts.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/key_state.h"
#include "platform/window/main_window.h"
#include "support/fakes.h"

namespace window_test {

// The parts of a queued message that tests compare; window, time and cursor position are left out.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// Lets gtest print a readable message when a comparison fails. The stream is put back to decimal
// at the end, as std::hex would stick.
inline std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << "{0x" << std::hex << p.message << ", 0x" << p.wParam << ", 0x" << p.lParam << std::dec
              << "}";
}

// A test pushes events with the static helpers, then calls Take to pump them and compare the
// messages that come out.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty queue, so nothing left by an earlier test reaches Take.
        platform::ResetMessageQueue();
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = 320;
        desc.client_height = 240;
        desc.opengl = false;
        hwnd = platform::CreateMainWindow(desc);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // A test may already have destroyed the window itself.
        if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
        platform::ResetMessageQueue();
    }

    // SDL_PushEvent returns 0 for an event dropped by a filter and a negative value on failure, so
    // both fail the test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    static void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        // Num Lock is the only modifier reported, even while a Shift or Ctrl pushed through Key is
        // down.
        e.key.keysym.mod = KMOD_NUM;
        Push(e);
    }
    static void Tap(SDL_Scancode sc) {
        Key(sc, true);
        Key(sc, false);
    }
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed-size buffer: longer text is cut to fit and stays terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        Push(e);
    }
    static void Editing(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        Push(e);
    }
    static void Button(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // The relative movement is passed in and not worked out from the last position, so the two may
    // disagree if a test wants that.
    static void Motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    static void Wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Push(e);
    }
    static void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }

    // Everything queued for the window, in order, without the cursor-shape requests.
    std::vector<Posted> Take(bool keep_setcursor = false) {
        std::vector<Posted> out;
        MSG msg{};
        // Reading removes the messages, so a second Take returns just what came in since. A
        // skipped WM_SETCURSOR is gone as well.
        while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_SETCURSOR && !keep_setcursor) continue;
            out.push_back({msg.message, msg.wParam, msg.lParam});
        }
        return out;
    }

    // Pushed events name no window (id 0): the translation takes them as the main window's.
    HWND hwnd = nullptr;
    // Being a member, the clock exists before SetUp runs, so the window is already created at time
    // 5000.
    test_support::FakeClock clock{5000};
};

}  // namespace window_test
