// The D3DX image side: decoding image files (TGA, BMP, PNG, JPG, DDS) and preparing texture levels
// the way D3DX's texture creation does (sizes, format conversion, colour key, mip chain). Pure CPU
// work; the device glue that turns a prepared image into a texture lives with the device.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/d3d9_types.h"

inline constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
inline constexpr UINT D3DX_DEFAULT_NONPOW2 = static_cast<UINT>(-2);
inline constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);
inline constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(-3);

inline constexpr DWORD D3DX_FILTER_NONE = 1;
inline constexpr DWORD D3DX_FILTER_POINT = 2;
inline constexpr DWORD D3DX_FILTER_LINEAR = 3;
inline constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
inline constexpr DWORD D3DX_FILTER_BOX = 5;
inline constexpr DWORD D3DX_FILTER_MIRROR_U = 0x00010000;
inline constexpr DWORD D3DX_FILTER_MIRROR_V = 0x00020000;
inline constexpr DWORD D3DX_FILTER_MIRROR = 0x00070000;
inline constexpr DWORD D3DX_FILTER_DITHER = 0x00080000;
inline constexpr DWORD D3DX_FILTER_SRGB = 0x00600000;

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

namespace platform::gfx::dx {

// One level: rows packed tightly (pitch = D3DFormatRowPitch(format, width)).
struct ImageLevel {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint8_t> bytes;
};

struct PreparedImage {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::vector<ImageLevel> levels;
    D3DXIMAGE_INFO source{};
};

// Reads the header of an image file. False for data that is not a readable image.
bool GetImageInfoFromMemory(std::span<const uint8_t> file, D3DXIMAGE_INFO& info);

// Decodes `file` and prepares it as D3DXCreateTextureFromFileInMemoryEx does with the same
// arguments: width/height D3DX_DEFAULT (or 0) = the file's size rounded up to powers of two,
// D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE = the file's size; mip_levels 0 or D3DX_DEFAULT = the full
// chain down to 1 x 1 (a larger count is cut to it), D3DX_FROM_FILE = the levels the file stores;
// format D3DFMT_UNKNOWN = the file's format (TGA/BMP/PNG/JPG 24-bit, palette and 16-bit X1R5G5B5
// sources become X8R8G8B8, sources with alpha A8R8G8B8; DDS keeps A8R8G8B8, X8R8G8B8, R5G6B5,
// A1R5G5B5, A4R4G4B4, L8, A8, DXT1/3/5; DXT2/4 become DXT3/5); filter/mip_filter D3DX_DEFAULT =
// TRIANGLE|DITHER / BOX (DITHER is accepted and not applied; MIRROR_U/V mirror at the edges,
// otherwise filters wrap round); D3DX_FILTER_NONE copies without scaling and fills what lies
// outside the source with transparent black.
// color_key non-zero: texels equal to it (compared as A8R8G8B8) become transparent black, before
// any resizing. Levels a DDS stores are used while the top level keeps the file's size; a DXT
// level kept in its own format keeps its blocks (blocks the key changed are encoded again).
// The result's format is one of A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4,
// X4R4G4B4, A8, L8, A8L8, DXT1, DXT3, DXT5 (X1R5G5B5, X4R4G4B4 and A8L8 only when asked for).
// Files or sizes above 8192 pixels a side are refused. On failure returns false with a reason in
// `error` (when given).
bool PrepareTextureFromMemory(std::span<const uint8_t> file, UINT width, UINT height, UINT mip_levels,
                              D3DFORMAT format, DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                              PreparedImage& out, std::string* error = nullptr);

}  // namespace platform::gfx::dx

namespace platform::gfx::dx {

// Decodes DXT1/3/5 blocks of a width x height level into A8R8G8B8 rows `out_pitch` bytes apart.
// DXT2 and DXT4 decode as DXT3 and DXT5 (no un-premultiplying). False when `block_bytes` is short.
bool DecodeDxt(D3DFORMAT format, const uint8_t* blocks, size_t block_bytes, UINT width, UINT height,
               uint8_t* out_argb, int out_pitch);

// A level of `format` (any format a prepared image can have: packed, or DXT block rows `src_pitch`
// bytes apart) to A8R8G8B8 rows, and back (DXT through our block encoder). For locks, the colour
// key of a copy, and saving surfaces of other formats.
bool ConvertToArgb(D3DFORMAT format, const uint8_t* src, int src_pitch, UINT width, UINT height,
                   uint8_t* out_argb, int out_pitch);
bool ConvertFromArgb(D3DFORMAT format, const uint8_t* argb, int argb_pitch, UINT width, UINT height,
                     uint8_t* out, int out_pitch);

// Encodes 32-bit pixels (A8R8G8B8 or X8R8G8B8 rows top-down, `pitch` bytes apart) as a 24-bit BMP
// or as a JPEG of the given quality (1..100).
bool EncodeBmp(const uint8_t* pixels, UINT width, UINT height, int pitch, std::vector<uint8_t>& out);
bool EncodeJpeg(const uint8_t* pixels, UINT width, UINT height, int pitch, int quality,
                std::vector<uint8_t>& out);

}  // namespace platform::gfx::dx
