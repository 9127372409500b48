// A recording Direct3D device for the targets that make textures, made once and kept.
#pragma once

#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"

namespace fuzz_support {

inline IDirect3DDevice9* RecordingDevice() {
    static IDirect3DDevice9* device = [] {
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.Windowed = TRUE;
        return static_cast<IDirect3DDevice9*>(new platform::gfx::rec::RecordingDevice(
            platform::gfx::core::DefaultCaps(), params, D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8}));
    }();
    return device;
}

// Forgets what the device recorded when the run ends. The record would otherwise grow with every
// run, and the leak check after each run scans all of it.
struct RecordingRun {
    RecordingRun() = default;
    RecordingRun(const RecordingRun&) = delete;
    RecordingRun& operator=(const RecordingRun&) = delete;
    ~RecordingRun() { static_cast<platform::gfx::rec::RecordingDevice*>(RecordingDevice())->ClearCalls(); }
};

}  // namespace fuzz_support
