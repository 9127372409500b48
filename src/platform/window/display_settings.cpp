/*
 * Presents the modes SDL reports for the first display in the Windows DEVMODEA form, and makes a
 * chosen one the full-screen mode of the main window. Enumerating and matching go through the same
 * mode list and the same depth rule, so a mode read by index is recognised when it is handed back.
 * The list is asked of SDL again on each use; nothing is cached between calls.
 */
#include "platform/window/display_settings.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/window/main_window.h"
#include "platform/window/sdl_window.h"
#include "platform/window/video.h"

namespace platform {
namespace {

// Counted as Windows counts them: 24-bit colour in 32-bit pixels is 32 bits.
DWORD BitsOf(Uint32 format) {
    // 24-bit colour stored in 4 bytes gives 4 * 8 = 32. A format smaller than a byte per pixel has
    // a byte size of 0 and takes its bit count instead.
    int bits = SDL_BYTESPERPIXEL(format) * 8;
    if (bits == 0) bits = SDL_BITSPERPIXEL(format);
    return static_cast<DWORD>(bits);
}

// The display's modes; a driver that lists none (the offscreen one) has the desktop's.
std::vector<SDL_DisplayMode> DisplayModes() {
    std::vector<SDL_DisplayMode> modes;
    if (!StartVideo()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) modes.push_back(m);
    }
    SDL_DisplayMode desktop{};
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
        modes.push_back(desktop);
    return modes;
}

}  // namespace

BOOL EnumDisplaySettingsA(const char*, DWORD index, DEVMODEA* mode) {
    if (mode == nullptr) return FALSE;
    const std::vector<SDL_DisplayMode> modes = DisplayModes();
    // Ends a caller's count up from 0; `mode` is left untouched.
    if (index >= modes.size()) return FALSE;
    const SDL_DisplayMode& m = modes[index];
    *mode = DEVMODEA{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, BitsOf(m.format),
                     static_cast<DWORD>(m.w), static_cast<DWORD>(m.h), static_cast<DWORD>(m.refresh_rate)};
    return TRUE;
}

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD) {
    SDL_Window* window = SdlWindowOf(GetMainWindow());
    if (window == nullptr) return DISP_CHANGE_FAILED;
    if (mode == nullptr)
        return SDL_SetWindowDisplayMode(window, nullptr) == 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    // The first match wins. Width and height are compared whatever dmFields says, the depth only
    // when its flag is set.
    for (SDL_DisplayMode m : DisplayModes()) {
        if (static_cast<DWORD>(m.w) != mode->dmPelsWidth || static_cast<DWORD>(m.h) != mode->dmPelsHeight)
            continue;
        if ((mode->dmFields & DM_BITSPERPEL) && BitsOf(m.format) != mode->dmBitsPerPel) continue;
        // A rate of 0 on either side counts as unknown and does not rule the mode out.
        if ((mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency != 0 && m.refresh_rate != 0 &&
            static_cast<DWORD>(m.refresh_rate) != mode->dmDisplayFrequency) {
            continue;
        }
        return SDL_SetWindowDisplayMode(window, &m) == 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
    return DISP_CHANGE_BADMODE;
}

}  // namespace platform
