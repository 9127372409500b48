/*
 * Each function fills a zeroed SDL_Event and pushes it onto SDL's queue, so nothing happens until
 * the client's loop polls. Click and Press are built from the single-event functions, and call
 * order is the order the events are read in.
 */
#include "support/sdl_input.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace test_support::sdl_input {

void Key(int nScancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(nScancode);
    // Num Lock is reported on and no Shift, Ctrl or Alt, even while a test holds one down through
    // Key.
    e.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&e);
}

void Button(int x, int y, bool down, int nButton) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(nButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void Click(int x, int y, bool double_click) {
    Move(x, y);
    for (int i = 0; i < (double_click ? 2 : 1); ++i) {
        Button(x, y, true);
        Button(x, y, false);
    }
}

void Press(int nScancode) {
    Key(nScancode, true);
    Key(nScancode, false);
}

void TypeText(const char* szText) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text beyond the event's 32-byte array is cut, which can split a UTF-8 character.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", szText);
    SDL_PushEvent(&e);
}

void FocusWindow() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
}

void Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace test_support::sdl_input
