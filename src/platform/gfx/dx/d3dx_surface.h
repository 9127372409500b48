// Saving a surface (the back buffer for screenshots) as an image file: read back, converted to
// 32-bit and written as BMP or JPEG through the program folder.
#pragma once

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_image.h"

// The quality screenshots are encoded with.
inline constexpr int kD3DXJpegQuality = 90;

// `source_rect` null = the whole surface; `palette` is not used. BMP and JPG only; fails with
// D3DERR_INVALIDCALL for other formats, a surface that cannot be read or a file that cannot be
// written (the folder missing).
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const void* palette, const RECT* source_rect);

namespace platform::gfx::dx {

// The surface's pixels (or those of `rect`) as A8R8G8B8 rows, top first, `width` * 4 bytes apart.
bool ReadSurfaceArgb(IDirect3DSurface9* surface, const RECT* rect, std::vector<uint8_t>& out, UINT& width,
                     UINT& height);

}  // namespace platform::gfx::dx
