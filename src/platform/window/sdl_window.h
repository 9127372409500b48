// For the platform's own modules that work on the SDL window directly (the GL device).
#pragma once

#include "platform/win/win_types.h"

struct SDL_Window;

namespace platform {

// The SDL window of the main window, or null.
SDL_Window* SdlWindowOf(HWND hwnd);

}  // namespace platform
