// The mouse read once per frame, shaped like a DirectInput 8 device: relative motion and wheel
// accumulated since the previous read, and the buttons as they are now. Motion comes from the
// window's events; a pointer warp (SetCursorPos) is not motion.
#pragma once

#include <cstddef>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

inline constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);

inline constexpr DWORD DISCL_EXCLUSIVE = 0x01;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
inline constexpr DWORD DISCL_FOREGROUND = 0x04;
inline constexpr DWORD DISCL_BACKGROUND = 0x08;

// One wheel notch.
inline constexpr LONG WHEEL_DELTA = 120;

// The 20-byte state of the mouse data format with eight buttons.
struct DIMOUSESTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];  // 0x80 while down: left, right, middle, then the side buttons
};
static_assert(sizeof(DIMOUSESTATE2) == 20);
static_assert(offsetof(DIMOUSESTATE2, lZ) == 8);
static_assert(offsetof(DIMOUSESTATE2, rgbButtons) == 12);

// The 16-byte state of the four-button format.
struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

// A data format names the state record a device fills.
struct DIDATAFORMAT {
    DWORD dwDataSize;
};
inline constexpr DIDATAFORMAT c_dfDIMouse{sizeof(DIMOUSESTATE)};
inline constexpr DIDATAFORMAT c_dfDIMouse2{sizeof(DIMOUSESTATE2)};

// Device kinds; only the system mouse exists.
struct DIDEVICEKIND {
    DWORD id;
};
inline constexpr DIDEVICEKIND GUID_SysMouse{1};

class IDirectInputDevice8 {
public:
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    // DI_OK, DI_NOEFFECT when already acquired, DIERR_OTHERAPPHASPRIO while a foreground device's
    // window lacks the focus.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Fills the format's record. DIERR_NOTACQUIRED when not acquired; DIERR_INPUTLOST (and the
    // device is unacquired) when a foreground device's window has lost the focus.
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8 {
public:
    virtual HRESULT CreateDevice(const DIDEVICEKIND& kind, IDirectInputDevice8** device, void* outer) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInput8() = default;
};

namespace platform {

HRESULT DirectInput8Create(DWORD version, IDirectInput8** out);

namespace input {

// Fed by the window's event translation.
void RecordMouseMotion(int dx, int dy);
void RecordMouseWheel(int delta);
void RecordMouseButton(int index, bool down);
// Releases every button (focus loss).
void ReleaseMouseButtons();

}  // namespace input
}  // namespace platform
