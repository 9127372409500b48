// The real device on an offscreen window, for the graphics benchmarks.
#pragma once

#include <cstdlib>

#include "platform/gfx/d3d9.h"

// Opens a Direct3D 9 device without a visible window and lets a benchmark wait until the GPU has
// finished its work. Construction reports failure only by leaving device null, so callers check it
// before drawing or calling Finish. The struct owns its four interfaces and gives them up on
// destruction.
struct BenchDevice {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DSurface9* probe = nullptr;
    IDirect3DSurface9* probe_copy = nullptr;

    BenchDevice(UINT width, UINT height) {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (d3d == nullptr) return;
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.Windowed = TRUE;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D16;
        // Waiting for vertical sync would cap the measured frame rate.
        params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &params, &device);
    }
    ~BenchDevice() {
        if (probe) probe->Release();
        if (probe_copy) probe_copy->Release();
        if (device) device->Release();
        if (d3d) d3d->Release();
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    // Waits for the GPU: one pixel copied out of the back buffer and read back.
    void Finish() {
        // Created on the first call and kept, so later waits pay only for the copy and readback.
        if (probe == nullptr) {
            device->CreateRenderTarget(1, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &probe, nullptr);
            device->CreateOffscreenPlainSurface(1, 1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &probe_copy,
                                                nullptr);
        }
        IDirect3DSurface9* back = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        RECT one{0, 0, 1, 1};
        device->StretchRect(back, &one, probe, nullptr, D3DTEXF_NONE);
        // The readback needs a system-memory target matching the probe's size and format.
        device->GetRenderTargetData(probe, probe_copy);
        // GetBackBuffer added a reference.
        back->Release();
    }
};
