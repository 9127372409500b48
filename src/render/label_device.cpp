#include "render/label_device.h"

#include <mutex>

#include "platform/gfx/dx/d3dx_image.h"
#include "platform/gfx/dx/d3dx_texture.h"
#include "render/render_answers.h"

LabelDevice* g_pLabelDevice = nullptr;

namespace {

// The blank image decoded at one label size.
struct PreparedBlank {
    std::vector<uint8_t> source;
    int width = 0;
    int height = 0;
    platform::gfx::dx::PreparedImage image;
};

// Built on first use. Touch the list only while holding PreparedBlanksMutex.
std::vector<PreparedBlank>& PreparedBlanks() {
    static std::vector<PreparedBlank> blanks;
    return blanks;
}

std::mutex& PreparedBlanksMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

bool LabelClientClosing() {
    return g_pRenderLoading != nullptr && g_pRenderLoading->ClientClosing();
}

IDirect3DTexture9* DeviceLabelTextures::CreateLabelTexture(const std::vector<uint8_t>& blank_image, int width,
                                                           int height) {
    if (!m_pLabelDevice || blank_image.empty() || width <= 0 || height <= 0) return nullptr;
    // Every label of a size starts from the same picture: the blank image is decoded and resized
    // once per size and the result reused while the image stays the same.
    std::lock_guard lock(PreparedBlanksMutex());
    std::vector<PreparedBlank>& blanks = PreparedBlanks();
    PreparedBlank* prepared = nullptr;
    for (PreparedBlank& entry : blanks) {
        // The byte comparison of the whole image comes last, so it runs only for entries of the
        // right size.
        if (entry.width == width && entry.height == height && entry.source == blank_image) prepared = &entry;
    }
    if (prepared == nullptr) {
        PreparedBlank entry;
        if (!platform::gfx::dx::PrepareTextureFromMemory(
                blank_image, static_cast<UINT>(width), static_cast<UINT>(height), 1, D3DFMT_A4R4G4B4,
                D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFF000000, entry.image)) {
            return nullptr;
        }
        // A changed image (read again after the last label went) replaces what was kept of the
        // old one.
        std::erase_if(blanks, [&](const PreparedBlank& kept) { return kept.source != blank_image; });
        entry.source = blank_image;
        entry.width = width;
        entry.height = height;
        blanks.push_back(std::move(entry));
        // Taken after the erase and the push_back, since both can move the entries.
        prepared = &blanks.back();
    }
    IDirect3DTexture9* texture = nullptr;
    // The mutex is still held here because `prepared` points into the list.
    const HRESULT hr = platform::gfx::dx::CreateTextureFromPrepared(m_pLabelDevice, prepared->image, 0,
                                                                    D3DPOOL_MANAGED, &texture);
    return FAILED(hr) ? nullptr : texture;
}

bool DeviceLabelTextures::LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width,
                                           int* height) {
    D3DSURFACE_DESC desc{};
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc))) return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
    // A lock that succeeded without memory is undone, as the caller unlocks only after true. The
    // outputs are written on success alone.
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
