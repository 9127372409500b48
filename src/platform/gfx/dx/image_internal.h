// Pieces of the image side shared by its .cpp files: decoded pixels as 32-bit A8R8G8B8 words
// (0xAARRGGBB), the file readers, DXT blocks, pixel formats and resampling.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/dx/d3dx_image.h"

namespace platform::gfx::dx::image {

// Largest width or height of an image or texture we accept.
inline constexpr UINT kMaxDimension = 8192;

struct ArgbImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;  // rows top-down, no padding
};

// A decoded file: its header facts and every level it stores, as A8R8G8B8. For DXT files the stored
// blocks are kept too, so a texture of the same format can take them unchanged.
struct SourceImage {
    D3DXIMAGE_INFO info{};
    bool has_alpha = false;
    std::vector<ArgbImage> levels;
    std::vector<std::vector<uint8_t>> blocks;  // per level, DXT sources only
};

// File readers. ReadInfo looks at the header only; Decode checks the sizes against the data
// before it allocates anything.
bool ReadInfo(std::span<const uint8_t> file, D3DXIMAGE_INFO& info, bool& has_alpha, std::string& error);
bool Decode(std::span<const uint8_t> file, SourceImage& out, std::string& error);

// stb_image for TGA, BMP and PNG: header and full decode to A8R8G8B8.
bool StbInfo(std::span<const uint8_t> file, int& width, int& height, int& components);
bool StbDecode(std::span<const uint8_t> file, ArgbImage& out, std::string& error);

// JPEG through libjpeg-turbo. JpegDecode takes the size from out.width and out.height.
bool JpegInfo(std::span<const uint8_t> file, UINT& width, UINT& height, int& components);
bool JpegDecode(std::span<const uint8_t> file, ArgbImage& out, std::string& error);

// DDS files (DXT1 to DXT5 and uncompressed RGB, luminance and alpha layouts).
bool DdsInfo(std::span<const uint8_t> file, D3DXIMAGE_INFO& info, bool& has_alpha, std::string& error);
bool DdsDecode(std::span<const uint8_t> file, SourceImage& out, std::string& error);

// One 4 x 4 block. Decode writes 16 texels, row by row. Encode reads 16 texels; texels outside the
// image (`valid` bit i clear) do not influence the result.
void DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, uint32_t texels[16]);
void EncodeDxtBlock(D3DFORMAT format, const uint32_t texels[16], uint16_t valid, uint8_t* block);
UINT DxtBlockBytes(D3DFORMAT format);  // 8 for DXT1, 16 for DXT2 to DXT5, 0 otherwise

// Uncompressed pixel formats we read and write.
bool IsPackedFormat(D3DFORMAT format);
uint32_t UnpackPixel(D3DFORMAT format, const uint8_t* src);
void PackPixel(D3DFORMAT format, uint32_t argb, uint8_t* dst);

// A whole level in `format` (packed or DXT, rows D3DFormatRowPitch apart) from A8R8G8B8 pixels.
std::vector<uint8_t> EncodeLevel(D3DFORMAT format, const ArgbImage& image);

// Filters of texture creation.
enum class FilterKind { kNone, kPoint, kLinear, kTriangle, kBox };
struct Filter {
    FilterKind kind = FilterKind::kTriangle;
    bool mirror_u = false;
    bool mirror_v = false;
};
// False for a filter value D3DX does not define. D3DX_DEFAULT gives `fallback`.
bool ParseFilter(DWORD value, DWORD fallback, Filter& out);
ArgbImage Resample(const ArgbImage& src, UINT width, UINT height, const Filter& filter);

}  // namespace platform::gfx::dx::image
