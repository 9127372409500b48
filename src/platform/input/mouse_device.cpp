/*
 * Turns mouse events into state that is polled. The Record functions add motion and wheel steps to
 * each living device, which g_devices lists, while buttons go into one table shared by the
 * devices. A device needs SetDataFormat before Acquire, and Acquire before GetDeviceState, which
 * hands over the accumulated motion and starts again from zero. A foreground device also needs its
 * window to have the focus.
 */
#include "platform/input/mouse_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/window/main_window.h"

namespace platform {
namespace {

class MouseDevice;
std::vector<MouseDevice*> g_devices;
// Updated whether or not a device is acquired, so a button already held shows in the first read.
BYTE g_buttons[8] = {};

class MouseDevice final : public IDirectInputDevice8 {
public:
    // Constructor and destructor keep g_devices in step, so the Record functions do not reach a
    // deleted device.
    MouseDevice() { g_devices.push_back(this); }
    ~MouseDevice() override { std::erase(g_devices, this); }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (format == nullptr) return DIERR_INVALIDPARAM;
        if (format->dwDataSize != sizeof(DIMOUSESTATE) && format->dwDataSize != sizeof(DIMOUSESTATE2))
            return DIERR_INVALIDPARAM;
        format_size_ = format->dwDataSize;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
        window_ = hwnd;
        foreground_ = (flags & DISCL_FOREGROUND) != 0;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (format_size_ == 0) return DIERR_INVALIDPARAM;
        if (foreground_ && !HasFocus()) return DIERR_OTHERAPPHASPRIO;
        // Acquiring again keeps the motion gathered so far; only a fresh acquisition starts from
        // zero.
        if (acquired_) return DI_NOEFFECT;
        acquired_ = true;
        dx_ = dy_ = dz_ = 0;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired_) return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (data == nullptr || size != format_size_) return DIERR_INVALIDPARAM;
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (foreground_ && !HasFocus()) {
            // The caller has to Acquire again once the focus is back; until then further reads
            // give DIERR_NOTACQUIRED.
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        DIMOUSESTATE2 state{};
        state.lX = dx_;
        state.lY = dy_;
        state.lZ = dz_;
        std::memcpy(state.rgbButtons, g_buttons, sizeof(state.rgbButtons));
        // The 16-byte record is a prefix of the 20-byte one, so copying `size` bytes serves both
        // formats and merely drops the last four buttons.
        std::memcpy(data, &state, size);
        dx_ = dy_ = dz_ = 0;
        return DI_OK;
    }

    // There is no reference count: the first Release deletes the device, and the pointer is dead
    // afterwards.
    ULONG Release() override {
        delete this;
        return 0;
    }

    void AddMotion(int dx, int dy, int dz) {
        // A foreground device loses what happens while its window lacks the focus, read or not.
        if (!acquired_ || (foreground_ && !HasFocus())) return;
        // Added in 64 bits and then clamped: 2147483647 plus 5 stays 2147483647 instead of
        // overflowing.
        dx_ = Saturate(static_cast<int64_t>(dx_) + dx);
        dy_ = Saturate(static_cast<int64_t>(dy_) + dy);
        dz_ = Saturate(static_cast<int64_t>(dz_) + dz);
    }

private:
    static LONG Saturate(int64_t v) {
        return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }

    // Without a window the answer is false, so a foreground device set up with a null window
    // cannot be acquired.
    bool HasFocus() const { return window_ != nullptr && GetForegroundWindow() == window_; }

    HWND window_ = nullptr;
    bool foreground_ = false;
    bool acquired_ = false;
    DWORD format_size_ = 0;
    LONG dx_ = 0, dy_ = 0, dz_ = 0;
};

class DirectInput final : public IDirectInput8 {
public:
    HRESULT CreateDevice(const DIDEVICEKIND& kind, IDirectInputDevice8** device, void*) override {
        if (device == nullptr) return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (kind.id != GUID_SysMouse.id) return DIERR_DEVICENOTREG;
        *device = new MouseDevice();
        return DI_OK;
    }
    // Devices created through this object live on until their own Release.
    ULONG Release() override {
        delete this;
        return 0;
    }
};

}  // namespace

HRESULT DirectInput8Create(DWORD version, IDirectInput8** out) {
    if (out == nullptr) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version != DIRECTINPUT_VERSION) return DIERR_INVALIDPARAM;
    *out = new DirectInput();
    return DI_OK;
}

namespace input {

void RecordMouseMotion(int dx, int dy) {
    for (MouseDevice* d : g_devices) d->AddMotion(dx, dy, 0);
}

void RecordMouseWheel(int delta) {
    for (MouseDevice* d : g_devices) d->AddMotion(0, 0, delta);
}

void RecordMouseButton(int index, bool down) {
    // An index outside the eight buttons is ignored, which keeps the write inside the table.
    if (index >= 0 && index < 8) g_buttons[index] = down ? 0x80 : 0;
}

void ReleaseMouseButtons() {
    std::memset(g_buttons, 0, sizeof(g_buttons));
}

}  // namespace input
}  // namespace platform
