#include "platform/window/desktop_display.h"

#include <SDL.h>

#include "platform/window/video.h"

namespace platform {

bool QueryDesktopDisplayMode(DesktopDisplayMode* mode) {
    if (mode == nullptr) return false;
    *mode = {};
    // Asked before the window exists: the start made here is the one the window uses.
    if (!StartVideo()) return false;
    SDL_DisplayMode desktop{};
    bool ok = SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
    if (ok) {
        mode->width = desktop.w;
        mode->height = desktop.h;
        // Counted as Windows counts them: a 24-bit colour format padded to 4 bytes is 32 bits.
        mode->bits_per_pixel = static_cast<int>(SDL_BYTESPERPIXEL(desktop.format)) * 8;
        if (mode->bits_per_pixel == 0)
            mode->bits_per_pixel = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
        mode->refresh_rate = desktop.refresh_rate;
    }
    return ok;
}

}  // namespace platform
