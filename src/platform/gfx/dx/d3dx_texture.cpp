/*
 * Creates textures on a device, either empty or filled from an image. The loading calls form a
 * chain: the by-name calls read the file into memory, the in-memory calls have it decoded into a
 * PreparedImage, and CreateTextureFromPrepared checks the levels, creates the texture and copies
 * them in. The short forms only supply defaults to the Ex forms. Once the output pointer is known
 * to be non-null it is cleared, so a failure on the way leaves the caller with null.
 */
#include "platform/gfx/dx/d3dx_texture.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/path_resolver.h"

namespace {

// Image files are read whole; anything larger is not a texture of this game.
constexpr size_t kMaxImageFileBytes = 256u << 20;

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mip_levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || width == D3DX_DEFAULT) width = 256;
    if (height == 0 || height == D3DX_DEFAULT) height = 256;
    // CreateTexture takes 0 as the request for a chain down to 1x1, so the D3DX default is
    // translated to it.
    if (mip_levels == D3DX_DEFAULT) mip_levels = 0;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    return device->CreateTexture(width, height, mip_levels, usage, format, pool, texture, nullptr);
}

namespace platform::gfx::dx {

HRESULT CreateTextureFromPrepared(IDirect3DDevice9* device, const PreparedImage& image, DWORD usage,
                                  D3DPOOL pool, IDirect3DTexture9** texture) {
    if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (image.levels.empty() || image.levels[0].width == 0 || image.levels[0].height == 0)
        return D3DXERR_INVALIDDATA;
    UINT w = image.levels[0].width, h = image.levels[0].height;
    // Each level must be half the one before, rounded down and never below 1: 256x64 is followed
    // by 128x32 and so on to 4x1, 2x1, 1x1. Checking this before the device is called means the
    // copy loop can rely on the sizes.
    for (const ImageLevel& level : image.levels) {
        size_t needed =
            static_cast<size_t>(D3DFormatRowPitch(image.format, w)) * D3DFormatRowCount(image.format, h);
        // Extra bytes in a level are accepted, too few are not, since the copy below reads exactly
        // `needed` bytes. A computed size of 0 is refused as well.
        if (level.width != w || level.height != h || needed == 0 || level.bytes.size() < needed) {
            return D3DXERR_INVALIDDATA;
        }
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    // The texture is held in a local until it is completely filled, so the caller never receives a
    // partly written one.
    IDirect3DTexture9* made = nullptr;
    HRESULT hr = device->CreateTexture(image.levels[0].width, image.levels[0].height,
                                       static_cast<UINT>(image.levels.size()), usage, image.format, pool,
                                       &made, nullptr);
    if (FAILED(hr)) return hr;
    // A different level count would leave levels unfilled or make the loop lock levels that do not
    // exist.
    if (made->GetLevelCount() != image.levels.size()) {
        made->Release();
        return D3DXERR_INVALIDDATA;
    }
    for (UINT i = 0; i < image.levels.size(); ++i) {
        const ImageLevel& level = image.levels[i];
        D3DLOCKED_RECT locked{};
        hr = made->LockRect(i, &locked, nullptr, 0);
        // Locking can fail for a texture that was created successfully, for instance one in the
        // default pool without dynamic usage. The new texture is then dropped and the lock's own
        // error returned.
        if (FAILED(hr)) {
            made->Release();
            return hr;
        }
        UINT row = D3DFormatRowPitch(image.format, level.width);
        UINT rows = D3DFormatRowCount(image.format, level.height);
        for (UINT y = 0; y < rows; ++y) {
            // Rows are copied one at a time because the driver's pitch may be wider than the
            // packed source row. For block formats a row here is a row of blocks, not of pixels.
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        level.bytes.data() + static_cast<size_t>(y) * row, row);
        }
        made->UnlockRect(i);
    }
    *texture = made;
    // The reference from CreateTexture passes to the caller, who must release it.
    return D3D_OK;
}

}  // namespace platform::gfx::dx

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mip_levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                                            D3DXIMAGE_INFO* source_info, void*, IDirect3DTexture9** texture) {
    // The output pointer is checked and cleared before the other arguments, so a bad device or
    // empty data also yields a null texture.
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr || data == nullptr || size == 0) return D3DERR_INVALIDCALL;
    platform::gfx::dx::PreparedImage image;
    std::span<const uint8_t> file(static_cast<const uint8_t*>(data), size);
    if (!platform::gfx::dx::PrepareTextureFromMemory(file, width, height, mip_levels, format, filter,
                                                     mip_filter, color_key, image)) {
        return D3DXERR_INVALIDDATA;
    }
    HRESULT hr = platform::gfx::dx::CreateTextureFromPrepared(device, image, usage, pool, texture);
    // The source description is written only when the texture was made; after a failure the
    // caller's structure is unchanged.
    if (SUCCEEDED(hr) && source_info) *source_info = image.source;
    return hr;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
    // The managed pool lets the runtime restore the texture after a device reset, so the caller
    // need not load it again.
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                               0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                               0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mip_levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                                     D3DXIMAGE_INFO* source_info, void* palette,
                                     IDirect3DTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (device == nullptr || path == nullptr) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> file;
    // The result of the read is a plain yes or no, so whatever makes it fail is reported as a
    // missing file.
    if (!platform::fs::ReadFile(path, file, kMaxImageFileBytes))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Handled here so that an empty file counts as bad data; passed on, its size of 0 would give
    // D3DERR_INVALIDCALL instead.
    if (file.empty()) return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), width,
                                               height, mip_levels, usage, format, pool, filter, mip_filter,
                                               color_key, source_info, palette, texture);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        nullptr, nullptr, texture);
}
