// How the OpenGL device finds its window. The game hands Direct3D a window handle (HWND, from
// platform/window); the window module that made an SDL window for that handle registers a lookup
// here. Without a lookup, or when it answers null, the device makes a hidden SDL window of the
// back buffer's size (headless runs and tests).
//
// A window the device draws into must be created with SDL_WINDOW_OPENGL after
// PrepareSdlGlAttributes() was called; the device makes its GL context on it and presents with
// SDL_GL_SwapWindow.
#pragma once

#include "platform/win/win_types.h"

struct SDL_Window;

namespace platform::gfx {

using SdlWindowLookup = SDL_Window* (*)(HWND);
void SetSdlWindowLookup(SdlWindowLookup lookup);
SDL_Window* LookUpSdlWindow(HWND hwnd);

// The window module calls this just before it destroys an SDL window: devices drawing into it
// move to a hidden window of their own, so they can still be released afterwards.
void OnSdlWindowDestroying(SDL_Window* window);

// Sets the SDL GL attributes of the device's context (compatibility profile, double buffered,
// 8-bit RGB, a 16-bit depth buffer: the device draws whole frames straight into the window when it
// can, with the window's depth buffer as the client's automatic D16 one).
void PrepareSdlGlAttributes();

}  // namespace platform::gfx
