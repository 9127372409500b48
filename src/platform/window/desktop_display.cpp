#include "platform/window/desktop_display.h"

#include <SDL.h>

namespace platform {

bool QueryDesktopDisplayMode(DesktopDisplayMode* mode) {
    if (mode == nullptr) return false;
    *mode = {};
    // The window does not exist yet when this is asked, so video may have to be started for the
    // question alone; it is stopped again so the window module starts from a clean state.
    bool started_here = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        started_here = true;
    }
    SDL_DisplayMode desktop{};
    bool ok = SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
    if (ok) {
        mode->width = desktop.w;
        mode->height = desktop.h;
        // Counted as Windows counts them: a 24-bit colour format padded to 4 bytes is 32 bits.
        mode->bits_per_pixel = static_cast<int>(SDL_BYTESPERPIXEL(desktop.format)) * 8;
        mode->refresh_rate = desktop.refresh_rate;
    }
    if (started_here) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

}  // namespace platform
