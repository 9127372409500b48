// D3DX texture creation on a device: empty textures sized as D3DX sizes them, and textures from
// image files (in memory or by name) prepared by the image side (d3dx_image.h) and filled level by
// level. A file that does not decode fails the creation cleanly: no texture, D3DXERR_INVALIDDATA.
#pragma once

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_image.h"

// Width, height 0 or D3DX_DEFAULT give 256; mip_levels 0 or D3DX_DEFAULT the full chain; format
// D3DFMT_UNKNOWN gives D3DFMT_A8R8G8B8.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mip_levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture);

// `palette` is accepted for the call's shape and not used (no palettised formats).
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mip_levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                                            D3DXIMAGE_INFO* source_info, void* palette,
                                            IDirect3DTexture9** texture);

// By game path (through the program folder). A missing file gives HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mip_levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                                     D3DXIMAGE_INFO* source_info, void* palette, IDirect3DTexture9** texture);

namespace platform::gfx::dx {

// Makes a texture of the prepared image's format and levels and copies each level in. Fails with
// D3DXERR_INVALIDDATA when the levels do not form a mip chain of their format.
HRESULT CreateTextureFromPrepared(IDirect3DDevice9* device, const PreparedImage& image, DWORD usage,
                                  D3DPOOL pool, IDirect3DTexture9** texture);

}  // namespace platform::gfx::dx
