#include "render/label_device.h"

#include "frame/loading_state.h"
#include "platform/gfx/dx/d3dx_texture.h"

LabelDevice* g_pLabelDevice = nullptr;

bool LabelClientClosing() {
    return g_bLoaderExitRequest.load(std::memory_order_acquire) != 0;
}

IDirect3DTexture9* DeviceLabelTextures::CreateLabelTexture(const std::vector<uint8_t>& blank_image, int width,
                                                           int height) {
    if (!m_pLabelDevice || blank_image.empty() || width <= 0 || height <= 0) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        m_pLabelDevice, blank_image.data(), static_cast<UINT>(blank_image.size()), static_cast<UINT>(width),
        static_cast<UINT>(height), 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
        0xFF000000, nullptr, nullptr, &texture);
    return FAILED(hr) ? nullptr : texture;
}

bool DeviceLabelTextures::LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width,
                                           int* height) {
    D3DSURFACE_DESC desc{};
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc))) return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
    if (!locked.pBits) {
        texture->UnlockRect(0);
        return false;
    }
    *bits = static_cast<uint8_t*>(locked.pBits);
    *pitch = locked.Pitch;
    *width = static_cast<int>(desc.Width);
    *height = static_cast<int>(desc.Height);
    return true;
}

void DeviceLabelTextures::UnlockLabelTexture(IDirect3DTexture9* texture) {
    if (texture) texture->UnlockRect(0);
}

void DeviceLabelTextures::ReleaseLabelTexture(IDirect3DTexture9* texture) {
    if (texture) texture->Release();
}
