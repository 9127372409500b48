/*
 * Copies a surface's pixels into plain 32-bit rows and turns them into an image file. The save
 * call checks its arguments, has ReadSurfaceArgb fetch and crop the pixels, passes the packed
 * result to the BMP or JPEG encoder, and writes the encoded bytes last, so a failure in an earlier
 * step leaves the target path untouched.
 */
#include "platform/gfx/dx/d3dx_surface.h"

#include <cstring>

#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/core/device_base.h"
#include "platform/gfx/core/pixel_convert.h"

namespace platform::gfx::dx {

bool ReadSurfaceArgb(IDirect3DSurface9* surface, const RECT* rect, std::vector<uint8_t>& out, UINT& width,
                     UINT& height) {
    if (surface == nullptr) return false;
    D3DSURFACE_DESC desc{};
    if (FAILED(surface->GetDesc(&desc))) return false;
    RECT area;
    if (!core::ResolveRect(rect, desc.Width, desc.Height, area)) return false;
    // Render targets are copied out through the device; other surfaces are locked directly.
    IDirect3DSurface9* readable = surface;
    IDirect3DSurface9* copy = nullptr;
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        IDirect3DDevice9* device = nullptr;
        if (FAILED(surface->GetDevice(&device))) return false;
        // GetRenderTargetData needs a system-memory surface of the same size and format, so the
        // copy takes all three values from the source's description.
        HRESULT hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                         D3DPOOL_SYSTEMMEM, &copy, nullptr);
        if (SUCCEEDED(hr)) hr = device->GetRenderTargetData(surface, copy);
        // GetDevice added a reference, which is given back here whether or not the copy worked.
        device->Release();
        if (FAILED(hr)) {
            if (copy) copy->Release();
            return false;
        }
        readable = copy;
    }
    D3DLOCKED_RECT locked{};
    bool ok = SUCCEEDED(readable->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    if (ok) {
        // The whole surface is converted even for a small rectangle, so the crop below can step in
        // 4-byte pixels whatever the surface's format.
        std::vector<uint8_t> all(static_cast<size_t>(desc.Width) * desc.Height * 4);
        ok = core::ToArgb(desc.Format, static_cast<const uint8_t*>(locked.pBits),
                          static_cast<UINT>(locked.Pitch), desc.Width, desc.Height, all.data(),
                          desc.Width * 4);
        // The locked bits are valid only until this call, so the conversion has to come first; it
        // unlocks after a failed conversion too.
        readable->UnlockRect();
        if (ok) {
            width = static_cast<UINT>(area.right - area.left);
            height = static_cast<UINT>(area.bottom - area.top);
            out.resize(static_cast<size_t>(width) * height * 4);
            for (UINT y = 0; y < height; ++y) {
                // With a surface 100 wide and an area starting at left 10, top 5, output row 0 is
                // read from byte (5 * 100 + 10) * 4 = 2040.
                std::memcpy(out.data() + static_cast<size_t>(y) * width * 4,
                            all.data() + (static_cast<size_t>(area.top + y) * desc.Width + area.left) * 4,
                            static_cast<size_t>(width) * 4);
            }
        }
    }
    // Only the temporary copy is released; the caller keeps its own reference to the surface.
    if (copy) copy->Release();
    return ok;
}

}  // namespace platform::gfx::dx

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const void*, const RECT* source_rect) {
    if (path == nullptr || surface == nullptr || (format != D3DXIFF_BMP && format != D3DXIFF_JPG)) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t> pixels;
    UINT width = 0, height = 0;
    if (!platform::gfx::dx::ReadSurfaceArgb(surface, source_rect, pixels, width, height))
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> file;
    int pitch = static_cast<int>(width * 4);
    bool encoded =
        format == D3DXIFF_BMP
            ? platform::gfx::dx::EncodeBmp(pixels.data(), width, height, pitch, file)
            : platform::gfx::dx::EncodeJpeg(pixels.data(), width, height, pitch, kD3DXJpegQuality, file);
    if (!encoded || !platform::fs::WriteFileReplacing(path, file)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}
