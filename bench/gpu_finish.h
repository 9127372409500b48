// Waits for the GPU at the end of a benchmark frame: one pixel of the frame copied out and read back.
#pragma once

#include "platform/gfx/d3d9.h"

namespace bench_support {

class GpuFinish {
public:
    GpuFinish() = default;
    GpuFinish(const GpuFinish&) = delete;
    GpuFinish& operator=(const GpuFinish&) = delete;
    // Declared after the device that made the surfaces, so that they go before it.
    ~GpuFinish() {
        if (probe_ != nullptr) probe_->Release();
        if (probe_copy_ != nullptr) probe_copy_->Release();
    }

    void Wait(IDirect3DDevice9* d3d) {
        if (d3d == nullptr) return;
        if (probe_ == nullptr) {
            d3d->CreateRenderTarget(1, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &probe_, nullptr);
            d3d->CreateOffscreenPlainSurface(1, 1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &probe_copy_, nullptr);
        }
        IDirect3DSurface9* target = nullptr;
        d3d->GetRenderTarget(0, &target);
        if (target == nullptr) return;
        if (probe_ != nullptr && probe_copy_ != nullptr) {
            RECT one{0, 0, 1, 1};
            d3d->StretchRect(target, &one, probe_, nullptr, D3DTEXF_NONE);
            d3d->GetRenderTargetData(probe_, probe_copy_);
        }
        target->Release();
    }

private:
    IDirect3DSurface9* probe_ = nullptr;
    IDirect3DSurface9* probe_copy_ = nullptr;
};

}  // namespace bench_support
