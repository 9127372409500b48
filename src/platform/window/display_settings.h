// The display's mode as the game switches it for full-screen play. The client keeps its Direct3D
// device windowed and switches the display under its full-screen window instead: here a mode
// change is the display mode of the main window while it is full screen.
#pragma once

#include "platform/win/win_types.h"

// The fields of a display mode the game reads and sets.
struct DEVMODEA {
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};
inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_RESTART = 1;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

namespace platform {

// Mode `index` of the first display (`device` is not read); FALSE past the last one.
BOOL EnumDisplaySettingsA(const char* device, DWORD index, DEVMODEA* mode);

// Makes `mode` (width, height and bits; the refresh rate when given) the main window's full-screen
// display mode, or, for null, the desktop's own. BADMODE when the display has no mode of that size
// and depth, FAILED without a main window.
LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags);

}  // namespace platform
