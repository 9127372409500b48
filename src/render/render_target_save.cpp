// The saved render target of render-target passes (the water reflection, the blur).
#include "render/render_device.h"

bool SavedRenderTarget::Save(IDirect3DDevice9* pDevice) {
    Release();
    if (pDevice == nullptr || FAILED(pDevice->GetRenderTarget(0, &pColor)) || pColor == nullptr) {
        pColor = nullptr;
        return false;
    }
    if (FAILED(pDevice->GetDepthStencilSurface(&pDepth))) pDepth = nullptr;
    if (FAILED(pDevice->GetViewport(&viewport))) viewport = D3DVIEWPORT9{};
    return true;
}

void SavedRenderTarget::Restore(IDirect3DDevice9* pDevice) {
    if (pDevice == nullptr || pColor == nullptr) return;
    pDevice->SetRenderTarget(0, pColor);
    pDevice->SetDepthStencilSurface(pDepth);
    // Binding a target resets the viewport to its size: the saved one goes back after it.
    if (viewport.Width != 0 && viewport.Height != 0) pDevice->SetViewport(&viewport);
    Release();
}

void SavedRenderTarget::Release() {
    if (pColor != nullptr) pColor->Release();
    if (pDepth != nullptr) pDepth->Release();
    pColor = nullptr;
    pDepth = nullptr;
}
