// Texture preparation as D3DX's creation from a file in memory does it: decode, colour key, size,
// level chain, format.
#include "platform/gfx/dx/d3dx_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gfx/dx/image_internal.h"

namespace platform::gfx::dx {

namespace {

using image::ArgbImage;

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// "From the file" picks the file's format where textures can hold it, else the nearest 32-bit one.
D3DFORMAT TextureFormatFromFile(const image::SourceImage& src) {
    switch (src.info.Format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_L8:
        case D3DFMT_A8:
        case D3DFMT_DXT1:
        case D3DFMT_DXT3:
        case D3DFMT_DXT5:
            return src.info.Format;
        case D3DFMT_DXT2:
            return D3DFMT_DXT3;
        case D3DFMT_DXT4:
            return D3DFMT_DXT5;
        case D3DFMT_A8L8:
        case D3DFMT_A8B8G8R8:
            return D3DFMT_A8R8G8B8;
        case D3DFMT_P8:
            // The palette format itself says nothing about alpha, so the decoder's flag decides.
            return src.has_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        default:
            return D3DFMT_X8R8G8B8;
    }
}

// A requested format we can fill, or its nearest one; false for formats no texture of ours has.
bool TextureFormatFromRequest(D3DFORMAT requested, D3DFORMAT& out) {
    // These formats are taken as they are. out is written only when the result is true;
    // PrepareTextureFromMemory turns false into an error.
    if (image::IsPackedFormat(requested) || requested == D3DFMT_DXT1 || requested == D3DFMT_DXT3 ||
        requested == D3DFMT_DXT5) {
        out = requested;
        return true;
    }
    switch (requested) {
        case D3DFMT_DXT2:
            out = D3DFMT_DXT3;
            return true;
        case D3DFMT_DXT4:
            out = D3DFMT_DXT5;
            return true;
        case D3DFMT_R8G8B8:
        case D3DFMT_X8B8G8R8:
            out = D3DFMT_X8R8G8B8;
            return true;
        case D3DFMT_A8B8G8R8:
            out = D3DFMT_A8R8G8B8;
            return true;
        default:
            return false;
    }
}

// Settles one side in texels: 0 or D3DX_DEFAULT rounds the file's side up to a power of two (300
// gives 512, 256 stays 256). An explicit number passes through, and the caller checks its range.
UINT PickSize(UINT requested, UINT from_file) {
    if (requested == 0 || requested == D3DX_DEFAULT) return std::bit_ceil(from_file);
    if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return from_file;
    return requested;
}

// DXT2 and DXT3 (and DXT4 and DXT5) share one block layout.
bool SameBlocks(D3DFORMAT a, D3DFORMAT b) {
    auto family = [](D3DFORMAT f) {
        if (f == D3DFMT_DXT2) return D3DFMT_DXT3;
        if (f == D3DFMT_DXT4) return D3DFMT_DXT5;
        return f;
    };
    // The block size test keeps equal uncompressed formats from matching, since they are not made
    // of blocks.
    return image::DxtBlockBytes(a) != 0 && family(a) == family(b);
}

// Texels equal to the key become transparent black. Returns, per 4 x 4 block, whether it changed.
std::vector<bool> ApplyColourKey(ArgbImage& level, D3DCOLOR key) {
    // Rounding up counts partial edge blocks: a 10 x 6 level has 3 across and 2 down, so texel (9,
    // 5) marks entry 1 * 3 + 2 = 5.
    const UINT across = (level.width + 3) / 4;
    std::vector<bool> touched(static_cast<size_t>(across) * ((level.height + 3) / 4), false);
    if (key == 0) return touched;
    for (UINT y = 0; y < level.height; ++y) {
        uint32_t* row = level.pixels.data() + static_cast<size_t>(y) * level.width;
        for (UINT x = 0; x < level.width; ++x) {
            // The whole 32-bit value is compared, alpha included, so a texel with the key's colour
            // but another alpha stays.
            if (row[x] != key) continue;
            row[x] = 0;
            touched[static_cast<size_t>(y / 4) * across + x / 4] = true;
        }
    }
    return touched;
}

// The stored blocks of a DXT level, with the blocks the colour key changed encoded again.
std::vector<uint8_t> ReuseBlocks(D3DFORMAT format, const std::vector<uint8_t>& stored, const ArgbImage& level,
                                 const std::vector<bool>& touched) {
    std::vector<uint8_t> bytes = stored;
    const UINT unit = image::DxtBlockBytes(format), across = (level.width + 3) / 4;
    for (size_t b = 0; b < touched.size(); ++b) {
        if (!touched[b]) continue;
        const UINT bx = static_cast<UINT>(b % across), by = static_cast<UINT>(b / across);
        uint32_t texels[16] = {};
        uint16_t valid = 0;
        for (UINT i = 0; i < 16; ++i) {
            UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
            // Blocks at the right and bottom edges can reach past the level. Their outside texels
            // stay zero and out of the mask: in a level 6 wide and 4 high, block 1 has only
            // columns 4 and 5, so valid becomes 0x3333.
            if (x >= level.width || y >= level.height) continue;
            texels[i] = level.pixels[static_cast<size_t>(y) * level.width + x];
            valid |= static_cast<uint16_t>(1u << i);
        }
        image::EncodeDxtBlock(format, texels, valid, bytes.data() + b * unit);
    }
    return bytes;
}

}  // namespace

bool GetImageInfoFromMemory(std::span<const uint8_t> file, D3DXIMAGE_INFO& info) {
    std::string error;
    bool has_alpha = false;
    return image::ReadInfo(file, info, has_alpha, error);
}

// Checks the filters, decodes, settles size, format and level count, applies the colour key, then
// fills the levels from largest to smallest. Every failure returns before out is filled, so the
// caller then sees the empty PreparedImage set at the start.
bool PrepareTextureFromMemory(std::span<const uint8_t> file, UINT width, UINT height, UINT mip_levels,
                              D3DFORMAT format, DWORD filter, DWORD mip_filter, D3DCOLOR color_key,
                              PreparedImage& out, std::string* error) {
    out = PreparedImage{};
    image::Filter size_filter, level_filter;
    if (!image::ParseFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, size_filter) ||
        !image::ParseFilter(mip_filter, D3DX_FILTER_BOX, level_filter)) {
        return Fail(error, "invalid filter");
    }
    image::SourceImage src;
    std::string reason;
    if (!image::Decode(file, src, reason)) return Fail(error, reason);

    const UINT file_width = src.info.Width, file_height = src.info.Height;
    const UINT w = PickSize(width, file_width), h = PickSize(height, file_height);
    if (w == 0 || h == 0 || w > image::kMaxDimension || h > image::kMaxDimension)
        return Fail(error, "texture dimensions out of range");

    D3DFORMAT target = D3DFMT_UNKNOWN;
    if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE) {
        target = TextureFormatFromFile(src);
    } else if (!TextureFormatFromRequest(format, target)) {
        return Fail(error, "texture format not supported");
    }

    // A full chain halves the longer side down to 1: 256 x 64 gives bit_width(256) = 9 levels, and
    // 300 x 200 also gives 9. Larger requests are cut to this count.
    const UINT full_chain = static_cast<UINT>(std::bit_width(std::max(w, h)));
    UINT levels = full_chain;
    if (mip_levels == D3DX_FROM_FILE) {
        levels = std::min(src.info.MipLevels, full_chain);
    } else if (mip_levels != 0 && mip_levels != D3DX_DEFAULT) {
        levels = std::min(mip_levels, full_chain);
    }

    std::vector<std::vector<bool>> touched;
    // Keying comes before any resampling, because filtering would blend the key colour into
    // neighbouring texels, which then no longer equal the key. The lists stay parallel to
    // src.levels, so touched[i] belongs to level i.
    for (ArgbImage& level : src.levels) touched.push_back(ApplyColourKey(level, color_key));

    // Levels the file stores are used as they are while the top level keeps the file's size; the
    // rest are made from the level above with the mip filter.
    const bool file_size = w == file_width && h == file_height;
    out.format = target;
    out.source = src.info;
    out.levels.resize(levels);
    ArgbImage previous;
    for (UINT i = 0; i < levels; ++i) {
        // The shorter side reaches 0 first and is held at 1: for 256 x 64, level 7 is 2 x 1.
        const UINT lw = std::max(1u, w >> i), lh = std::max(1u, h >> i);
        ImageLevel& level = out.levels[i];
        level.width = lw;
        level.height = lh;
        ArgbImage current;
        if (file_size && i < src.levels.size()) {
            current = std::move(src.levels[i]);
            // Stored blocks go out without being compressed again, except those the key changed.
            // The decoded pixels are still needed, for those blocks and as the source of a next
            // level the file lacks.
            if (i < src.blocks.size() && SameBlocks(src.info.Format, target)) {
                level.bytes = ReuseBlocks(target, src.blocks[i], current, touched[i]);
            }
        } else if (i == 0) {
            // A resized top level comes from the file's largest level. Its smaller stored levels
            // are then ignored, as file_size stays false for the whole loop.
            current = image::Resample(src.levels[0], lw, lh, size_filter);
        } else {
            // The source is the previous level's ARGB pixels, not its encoded bytes, so encoding
            // loss doesn't build up down the chain.
            current = image::Resample(previous, lw, lh, level_filter);
        }
        // Empty bytes mean no blocks were reused. Encode before the move below, which takes the
        // pixels out of current.
        if (level.bytes.empty()) level.bytes = image::EncodeLevel(target, current);
        previous = std::move(current);
    }
    return true;
}

bool ConvertToArgb(D3DFORMAT format, const uint8_t* src, int src_pitch, UINT width, UINT height,
                   uint8_t* out_argb, int out_pitch) {
    if (src == nullptr || out_argb == nullptr || width == 0 || height == 0 || src_pitch < 0 || out_pitch < 0)
        return false;
    // Negative pitches were refused above, so the casts keep the value. For DXT formats a pitch
    // spans one row of 4 x 4 blocks, not one row of texels.
    if (static_cast<uint64_t>(src_pitch) < D3DFormatRowPitch(format, width)) return false;
    if (static_cast<uint64_t>(out_pitch) < static_cast<uint64_t>(width) * 4) return false;
    if (image::DxtBlockBytes(format)) {
        // DecodeDxt wants tightly packed block rows; walk one block row at a time.
        for (UINT by = 0; by * 4 < height; ++by) {
            UINT rows = std::min(4u, height - by * 4);
            // src_pitch may be wider than the packed pitch passed here, so each step moves the
            // source by one block row and the output by four texel rows. A height of 10 decodes 4,
            // 4 and 2 rows. A failure leaves earlier rows written.
            if (!DecodeDxt(format, src + static_cast<size_t>(by) * src_pitch,
                           D3DFormatRowPitch(format, width), width, rows,
                           out_argb + static_cast<size_t>(by) * 4 * out_pitch, out_pitch)) {
                return false;
            }
        }
        return true;
    }
    if (!image::IsPackedFormat(format)) return false;
    const UINT bytes = D3DFormatBytesPerPixel(format);
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * src_pitch;
        uint8_t* dst = out_argb + static_cast<size_t>(y) * out_pitch;
        for (UINT x = 0; x < width; ++x) {
            uint32_t argb = image::UnpackPixel(format, row + x * bytes);
            std::memcpy(dst + x * 4, &argb, 4);
        }
    }
    return true;
}

bool ConvertFromArgb(D3DFORMAT format, const uint8_t* argb, int argb_pitch, UINT width, UINT height,
                     uint8_t* out, int out_pitch) {
    if (argb == nullptr || out == nullptr || width == 0 || height == 0 || argb_pitch < 0 || out_pitch < 0)
        return false;
    if (!image::IsPackedFormat(format) && !image::DxtBlockBytes(format)) return false;
    if (static_cast<uint64_t>(argb_pitch) < static_cast<uint64_t>(width) * 4) return false;
    const UINT pitch = D3DFormatRowPitch(format, width);
    if (static_cast<uint64_t>(out_pitch) < pitch) return false;
    // EncodeLevel takes an ArgbImage, whose rows lie end to end, so the copy drops any padding in
    // argb_pitch.
    ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * width,
                    argb + static_cast<size_t>(y) * argb_pitch, static_cast<size_t>(width) * 4);
    std::vector<uint8_t> packed = image::EncodeLevel(format, image);
    // For DXT formats a row here is a row of blocks. Only pitch bytes are copied per row, leaving
    // padding in out untouched.
    for (UINT r = 0; r < D3DFormatRowCount(format, height); ++r)
        std::memcpy(out + static_cast<size_t>(r) * out_pitch, packed.data() + static_cast<size_t>(r) * pitch,
                    pitch);
    return true;
}

}  // namespace platform::gfx::dx
