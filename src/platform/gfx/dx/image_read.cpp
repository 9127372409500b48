// Recognising image files and reading their headers; our own DDS reader. Every size a header
// claims is checked against the bytes that are there before anything is allocated or decoded.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gfx/dx/image_internal.h"

namespace platform::gfx::dx::image {

namespace {

// None of these readers checks bounds, so callers must compare the file size with the highest
// offset first. Joining single bytes also avoids any alignment requirement.
uint32_t U16At(std::span<const uint8_t> f, size_t at) {
    return f[at] | (static_cast<uint32_t>(f[at + 1]) << 8);
}
uint32_t U32At(std::span<const uint8_t> f, size_t at) {
    return U16At(f, at) | (U16At(f, at + 2) << 16);
}
// PNG stores its numbers with the high byte first, unlike the other headers parsed here.
uint32_t BigU32At(std::span<const uint8_t> f, size_t at) {
    return (static_cast<uint32_t>(f[at]) << 24) | (static_cast<uint32_t>(f[at + 1]) << 16) |
           (static_cast<uint32_t>(f[at + 2]) << 8) | f[at + 3];
}

// Always returns false, so a parser can set its message and leave in a single return statement.
bool Fail(std::string& error, const char* text) {
    error = text;
    return false;
}

// Passing this check limits an image to 8192 x 8192 = 67,108,864 pixels, which keeps the later
// size arithmetic far from overflow.
bool CheckDimensions(uint64_t width, uint64_t height, std::string& error) {
    if (width == 0 || height == 0) return Fail(error, "image has no pixels");
    if (width > kMaxDimension || height > kMaxDimension) return Fail(error, "image dimensions too large");
    return true;
}

// Number of levels down to 1 x 1, counting the full size. A largest side of 256 gives 9, and 5
// gives 3 levels of 5, 2 and 1.
UINT FullChain(UINT width, UINT height) {
    return static_cast<UINT>(std::bit_width(std::max(width, height)));
}

// ---- DDS ----

constexpr uint32_t kDdsMagic = MAKEFOURCC('D', 'D', 'S', ' ');
// The 4 magic bytes plus the 124-byte header. Offsets in ParseDds count from the start of the
// file, so they include the magic.
constexpr size_t kDdsHeaderBytes = 128;
constexpr uint32_t kDdsdMipMapCount = 0x20000;
constexpr uint32_t kDdsdDepth = 0x800000;
constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfAlpha = 0x2;
constexpr uint32_t kDdpfFourCc = 0x4;
constexpr uint32_t kDdpfRgb = 0x40;
constexpr uint32_t kDdpfLuminance = 0x20000;
constexpr uint32_t kDdsCaps2Cubemap = 0x200;
constexpr uint32_t kDdsCaps2Volume = 0x200000;

// What DdsInfo and DdsDecode need from a header once ParseDds has accepted it. For uncompressed
// formats a zero alpha mask means that pixels are opaque.
struct DdsLayout {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT width = 0, height = 0, levels = 1;
    uint32_t bit_count = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // r, g, b, a
    bool luminance = false;
};

struct MaskFormat {
    uint32_t bits, r, g, b, a;
    D3DFORMAT format;
};
// An entry matches only when the bit count and all four masks are equal. The match names the
// format, while DdsDecode extracts the channels with the masks themselves, so channel order needs
// no special handling there.
constexpr MaskFormat kRgbFormats[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
    {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, D3DFMT_A8B8G8R8},
    {32, 0xFF, 0xFF00, 0xFF0000, 0, D3DFMT_X8B8G8R8},
    {24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},
    {16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0, D3DFMT_X1R5G5B5},
    {16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},
    {16, 0xF00, 0xF0, 0xF, 0, D3DFMT_X4R4G4B4},
};

// Blocks are rounded up in both directions: a 5 x 5 DXT1 level takes 2 * 2 * 8 = 32 bytes, and a 1
// x 1 DXT5 level still takes 16. Uncompressed rows are counted without padding, so 5 x 5 at 32
// bits is 100 bytes.
uint64_t DdsLevelBytes(const DdsLayout& d, UINT width, UINT height) {
    if (UINT unit = DxtBlockBytes(d.format)) return ((width + 3ull) / 4) * ((height + 3ull) / 4) * unit;
    return static_cast<uint64_t>(width) * height * (d.bit_count / 8);
}

bool ParseDds(std::span<const uint8_t> f, DdsLayout& d, std::string& error) {
    if (f.size() < kDdsHeaderBytes) return Fail(error, "DDS file shorter than its header");
    if (U32At(f, 4) != 124) return Fail(error, "DDS header size is not 124");
    const uint32_t flags = U32At(f, 8), pf_flags = U32At(f, 80), caps2 = U32At(f, 112);
    d.height = U32At(f, 12);
    d.width = U32At(f, 16);
    if (!CheckDimensions(d.width, d.height, error)) return false;
    // The depth field counts only when its flag is set, and a depth of 0 or 1 still passes as a
    // flat texture.
    if ((caps2 & (kDdsCaps2Cubemap | kDdsCaps2Volume)) || (flags & kDdsdDepth && U32At(f, 24) > 1))
        return Fail(error, "cube and volume DDS files are not supported");
    d.bit_count = U32At(f, 88);
    for (int i = 0; i < 4; ++i) d.masks[i] = U32At(f, 92 + 4 * i);
    // Without an alpha flag the mask field may hold anything. Clearing it lets the file match the
    // X formats and makes DdsDecode write opaque pixels.
    if (!(pf_flags & kDdpfAlphaPixels) && !(pf_flags & kDdpfAlpha)) d.masks[3] = 0;
    if (pf_flags & kDdpfFourCc) {
        // The D3DFORMAT values of the DXT formats are their FourCC codes, so the two compare
        // directly. Any other code leaves the format unknown and is refused below.
        const uint32_t fourcc = U32At(f, 84);
        for (D3DFORMAT dxt : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
            if (fourcc == static_cast<uint32_t>(dxt)) d.format = dxt;
    } else if (pf_flags & kDdpfRgb) {
        for (const MaskFormat& m : kRgbFormats) {
            if (m.bits == d.bit_count && m.r == d.masks[0] && m.g == d.masks[1] && m.b == d.masks[2] &&
                m.a == d.masks[3]) {
                d.format = m.format;
                break;
            }
        }
    } else if (pf_flags & kDdpfLuminance) {
        d.luminance = true;
        // Luminance files are recognised by their red mask alone; green and blue masks are neither
        // checked here nor used in decoding.
        if (d.bit_count == 8 && d.masks[0] == 0xFF && d.masks[3] == 0) d.format = D3DFMT_L8;
        if (d.bit_count == 16 && d.masks[0] == 0xFF && d.masks[3] == 0xFF00) d.format = D3DFMT_A8L8;
    } else if (pf_flags & kDdpfAlpha) {
        if (d.bit_count == 8 && d.masks[3] == 0xFF) d.format = D3DFMT_A8;
    }
    if (d.format == D3DFMT_UNKNOWN) return Fail(error, "unsupported DDS pixel format");

    UINT stored = (flags & kDdsdMipMapCount) ? U32At(f, 28) : 1;
    // A count of 0 becomes 1, and a 16 x 16 file claiming 20 levels is cut to 5. This also keeps
    // the shifts by level index below the width of the integer.
    d.levels = std::clamp<UINT>(stored, 1, FullChain(d.width, d.height));
    // The sum covers every level DdsDecode will read, so that function can step through the data
    // without further bounds checks. A shorter side stays at 1: 8 x 2 goes on as 4 x 1, 2 x 1 and
    // 1 x 1.
    uint64_t needed = 0;
    for (UINT i = 0; i < d.levels; ++i)
        needed += DdsLevelBytes(d, std::max(1u, d.width >> i), std::max(1u, d.height >> i));
    // The size check at the top guarantees that this subtraction cannot wrap. Extra bytes after
    // the last level are accepted.
    if (needed > f.size() - kDdsHeaderBytes) return Fail(error, "DDS data shorter than its header says");
    return true;
}

uint32_t ExpandMask(uint32_t pixel, uint32_t mask) {
    // An empty mask must leave here: its trailing zero count is 32, an invalid shift for a 32-bit
    // value, and the division below would be by zero.
    if (mask == 0) return 0;
    uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
    // 64 bits are needed because v * 255 can overflow 32 bits with a wide mask. For mask 0x7E0 and
    // pixel 0x400, shift is 5, max 63 and v 32, so the result is (8160 + 31) / 63 = 130.
    uint64_t max = mask >> shift;
    uint64_t v = (pixel & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
}

// ---- BMP ----

bool ParseBmp(std::span<const uint8_t> f, D3DXIMAGE_INFO& info, std::string& error) {
    // 26 bytes hold the 14-byte file header and the smallest info header, 12 bytes long, which has
    // 16-bit sizes. Longer headers are checked again before their fields are read.
    if (f.size() < 26) return Fail(error, "BMP file shorter than its header");
    const uint32_t offset = U32At(f, 10), header = U32At(f, 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (header == 12) {
        width = U16At(f, 18);
        height = U16At(f, 20);
        bits = U16At(f, 24);
    } else if (header >= 40 && f.size() >= 14 + 40) {
        width = static_cast<int32_t>(U32At(f, 18));
        height = static_cast<int32_t>(U32At(f, 22));
        bits = U16At(f, 28);
        compression = U32At(f, 30);
        if (compression == 3 || compression == 6) {
            // The masks start at byte 54, directly after the 40-byte header fields. An alpha mask
            // is read only for compression 6 or a header of at least 56 bytes; otherwise masks[3]
            // stays 0.
            size_t masks_at = 14 + 40, count = compression == 6 || header >= 56 ? 4 : 3;
            if (f.size() < masks_at + 4 * count) return Fail(error, "BMP file shorter than its header");
            for (size_t i = 0; i < count; ++i) masks[i] = U32At(f, masks_at + 4 * i);
        }
    } else {
        return Fail(error, "unknown BMP header");
    }
    // The value is held in 64 bits, so even the lowest 32-bit height can be negated. A negative
    // width is not flipped: it becomes 0 below and is refused.
    if (height < 0) height = -height;  // top-down rows
    if (!CheckDimensions(static_cast<uint64_t>(std::max<int64_t>(width, 0)), static_cast<uint64_t>(height),
                         error))
        return false;
    if (compression != 0 && compression != 3 && compression != 6)
        return Fail(error, "compressed BMP files are not supported");
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes. A
    // bit count of 0 gives an empty row and is refused.
    const uint64_t row = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (row == 0 || offset + row * static_cast<uint64_t>(height) > f.size())
        return Fail(error, "BMP pixel data shorter than its header says");
    info.Width = static_cast<UINT>(width);
    info.Height = static_cast<UINT>(height);
    // The format only describes the file in `info`; Decode turns the pixels into A8R8G8B8 in any
    // case. A 16-bit file without masks counts as X1R5G5B5, and a six-bit green mask marks R5G6B5.
    switch (bits) {
        case 32:
            info.Format = masks[3] ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            break;
        case 24:
            info.Format = D3DFMT_R8G8B8;
            break;
        case 16:
            info.Format = masks[1] == 0x7E0 ? D3DFMT_R5G6B5 : masks[3] ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
            break;
        default:
            info.Format = D3DFMT_P8;
            break;
    }
    info.ImageFileFormat = D3DXIFF_BMP;
    return true;
}

// ---- TGA ----

bool ParseTga(std::span<const uint8_t> f, D3DXIMAGE_INFO& info, std::string& error) {
    // TGA has no signature at its start, so ReadInfo tries it last and the header fields must be
    // plausible together. Data that is no known image also ends here, hence the general message.
    if (f.size() < 18) return Fail(error, "not an image file");
    const uint32_t id_length = f[0], map_type = f[1], type = f[2];
    const uint32_t map_length = U16At(f, 5), map_bits = f[7];
    const uint32_t width = U16At(f, 12), height = U16At(f, 14), depth = f[16], descriptor = f[17];
    const bool mapped = type == 1 || type == 9, grey = type == 3 || type == 11, rle = type >= 9;
    bool plausible =
        map_type <= 1 && (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11);
    if (mapped)
        plausible = plausible && map_type == 1 && depth == 8 && map_length > 0 &&
                    (map_bits == 15 || map_bits == 16 || map_bits == 24 || map_bits == 32);
    else if (grey)
        plausible = plausible && (depth == 8 || depth == 16);
    else
        plausible = plausible && (depth == 15 || depth == 16 || depth == 24 || depth == 32);
    if (!plausible) return Fail(error, "not an image file");
    if (!CheckDimensions(width, height, error)) return false;

    // Rounds up to whole bytes, so a depth of 15 takes 2 bytes.
    const uint64_t pixel_bytes = (depth + 7) / 8;
    // Pixels follow the 18-byte header, the id field and the colour map, which is skipped even
    // when the type does not use it. With a 10-byte id and 256 entries of 24 bits, they start at
    // 18 + 10 + 768 = 796.
    uint64_t at = 18 + id_length + (map_type ? static_cast<uint64_t>(map_length) * ((map_bits + 7) / 8) : 0);
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (!rle) {
        if (at + pixels * pixel_bytes > f.size())
            return Fail(error, "TGA pixel data shorter than its header says");
    } else {
        // Walk the packets: the data must cover every pixel.
        uint64_t done = 0;
        while (done < pixels) {
            if (at >= f.size()) return Fail(error, "TGA pixel data shorter than its header says");
            const uint8_t packet = f[at++];
            // The low seven bits hold the count minus one, so each packet makes progress. 0x83
            // repeats one stored pixel 4 times, while 0x03 is followed by 4 separate pixels.
            const uint64_t count = (packet & 0x7F) + 1u;
            at += (packet & 0x80) ? pixel_bytes : count * pixel_bytes;
            done += count;
        }
        // Inside the loop only the packet byte is checked, so the pixels of the last packet may
        // still reach past the end.
        if (at > f.size()) return Fail(error, "TGA pixel data shorter than its header says");
    }
    info.Width = width;
    info.Height = height;
    if (mapped) {
        info.Format = D3DFMT_P8;
    } else if (grey) {
        info.Format = depth == 16 ? D3DFMT_A8L8 : D3DFMT_L8;
    } else if (depth == 32) {
        info.Format = D3DFMT_A8R8G8B8;
    } else if (depth == 24) {
        info.Format = D3DFMT_R8G8B8;
    } else {
        // The low four descriptor bits give the number of alpha bits per pixel.
        info.Format = (descriptor & 0xF) ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    }
    info.ImageFileFormat = D3DXIFF_TGA;
    return true;
}

// ---- PNG and JPEG ----

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool ParsePng(std::span<const uint8_t> f, D3DXIMAGE_INFO& info, std::string& error) {
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type, 13 data bytes and
    // checksum. IHDR must be the first chunk, so its fields have fixed offsets.
    if (f.size() < 33 || std::memcmp(f.data() + 12, "IHDR", 4) != 0) return Fail(error, "PNG header missing");
    const uint32_t width = BigU32At(f, 16), height = BigU32At(f, 20);
    if (!CheckDimensions(width, height, error)) return false;
    info.Width = width;
    info.Height = height;
    // Byte 25 is the colour type. Plain RGB, type 2, takes the default branch.
    switch (f[25]) {
        case 0:
            info.Format = D3DFMT_L8;
            break;
        case 3:
            info.Format = D3DFMT_P8;
            break;
        case 4:
            info.Format = D3DFMT_A8L8;
            break;
        case 6:
            info.Format = D3DFMT_A8R8G8B8;
            break;
        default:
            info.Format = D3DFMT_X8R8G8B8;
            break;
    }
    info.ImageFileFormat = D3DXIFF_PNG;
    return true;
}

// A JPEG spends at least one bit (its DC code) on every 8 x 8 block, so a stream claiming more than
// 512 pixels per byte cannot hold the image it announces.
constexpr uint64_t kJpegPixelsPerByte = 512;

}  // namespace

bool DdsInfo(std::span<const uint8_t> file, D3DXIMAGE_INFO& info, bool& has_alpha, std::string& error) {
    DdsLayout d;
    if (!ParseDds(file, d, error)) return false;
    info.Width = d.width;
    info.Height = d.height;
    info.MipLevels = d.levels;
    info.Format = d.format;
    info.ImageFileFormat = D3DXIFF_DDS;
    // DXT files count as having alpha whatever their blocks contain, DXT1 included, since the
    // blocks are not examined here.
    has_alpha = d.masks[3] != 0 || DxtBlockBytes(d.format) != 0;
    return true;
}

// Levels are appended to `out`, which must therefore arrive without any; Decode resets it first.
// The header is parsed twice, once for the layout used here and once by DdsInfo to fill
// `out.info`.
bool DdsDecode(std::span<const uint8_t> file, SourceImage& out, std::string& error) {
    DdsLayout d;
    if (!ParseDds(file, d, error) || !DdsInfo(file, out.info, out.has_alpha, error)) return false;
    size_t at = kDdsHeaderBytes;
    const UINT unit = DxtBlockBytes(d.format);
    for (UINT i = 0; i < d.levels; ++i) {
        ArgbImage level;
        level.width = std::max(1u, d.width >> i);
        level.height = std::max(1u, d.height >> i);
        level.pixels.resize(static_cast<size_t>(level.width) * level.height);
        const size_t bytes = static_cast<size_t>(DdsLevelBytes(d, level.width, level.height));
        const uint8_t* data = file.data() + at;
        if (unit) {
            DecodeDxt(d.format, data, bytes, level.width, level.height,
                      reinterpret_cast<uint8_t*>(level.pixels.data()), static_cast<int>(level.width * 4));
            // `blocks` gets one entry per level for DXT and none otherwise, so its indices match
            // those of `levels`.
            out.blocks.emplace_back(data, data + bytes);
        } else {
            const uint32_t step = d.bit_count / 8;
            for (size_t p = 0; p < level.pixels.size(); ++p) {
                // Pixels may be 1 to 4 bytes wide, so v is cleared first and the bytes above
                // `step` stay 0.
                uint32_t v = 0;
                std::memcpy(&v, data + p * step, step);
                uint32_t r = ExpandMask(v, d.masks[0]);
                uint32_t g = d.luminance ? r : ExpandMask(v, d.masks[1]);
                uint32_t b = d.luminance ? r : ExpandMask(v, d.masks[2]);
                uint32_t a = d.masks[3] ? ExpandMask(v, d.masks[3]) : 0xFF;
                level.pixels[p] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        out.levels.push_back(std::move(level));
        at += bytes;
    }
    return true;
}

bool ReadInfo(std::span<const uint8_t> file, D3DXIMAGE_INFO& info, bool& has_alpha, std::string& error) {
    // Defaults for a flat texture with one level. The parsers below fill in size, format and file
    // type; only DDS changes the level count.
    info = D3DXIMAGE_INFO{};
    info.Depth = 1;
    info.MipLevels = 1;
    info.ResourceType = D3DRTYPE_TEXTURE;
    has_alpha = false;
    // Signatures are tested before TGA, which has none. Once one matches, a parsing error is final
    // and no other reader is tried.
    if (file.size() >= 4 && U32At(file, 0) == kDdsMagic) {
        if (!DdsInfo(file, info, has_alpha, error)) return false;
        info.Depth = 1;
        info.ResourceType = D3DRTYPE_TEXTURE;
        return true;
    }
    bool parsed = false;
    bool jpeg = false;
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        parsed = ParseBmp(file, info, error);
    } else if (file.size() >= 8 && std::memcmp(file.data(), kPngSignature, 8) == 0) {
        parsed = ParsePng(file, info, error);
    } else if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) {
        parsed = true;
        jpeg = true;
        info.ImageFileFormat = D3DXIFF_JPG;
    } else {
        parsed = ParseTga(file, info, error);
    }
    if (!parsed) return false;
    if (jpeg) {
        UINT width = 0, height = 0;
        int components = 0;
        // JPEG sizes come from libjpeg itself, so the comparison with stb_image further down does
        // not apply to them.
        if (!JpegInfo(file, width, height, components)) return Fail(error, "unreadable JPEG header");
        if (!CheckDimensions(width, height, error)) return false;
        // A 1000-byte file may announce at most 512,000 pixels, such as 800 x 640. The test must
        // come before JpegDecode, which allocates the whole image from these sizes.
        if (static_cast<uint64_t>(width) * height > kJpegPixelsPerByte * file.size())
            return Fail(error, "JPEG data too short for its dimensions");
        info.Width = width;
        info.Height = height;
        info.Format = components == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
        return true;
    }
    int width = 0, height = 0, components = 0;
    if (!StbInfo(file, width, height, components)) return Fail(error, "unreadable image header");
    // The parsers above checked the data length against the size they read. That result holds for
    // the decoder only if stb_image sees the same size.
    if (info.Width != static_cast<UINT>(width) || info.Height != static_cast<UINT>(height))
        return Fail(error, "image size differs from its header");
    // stb_image reports 2 components for grey with alpha and 4 for RGB with alpha.
    has_alpha = components == 2 || components == 4;
    return true;
}

bool Decode(std::span<const uint8_t> file, SourceImage& out, std::string& error) {
    out = SourceImage{};
    // ReadInfo makes all the size checks, so it has to succeed before any pixel buffer is
    // allocated.
    if (!ReadInfo(file, out.info, out.has_alpha, error)) return false;
    if (out.info.ImageFileFormat == D3DXIFF_DDS) return DdsDecode(file, out, error);
    ArgbImage level;
    // The size must be set before the call, because JpegDecode allocates from it and refuses a
    // stream of another size.
    level.width = out.info.Width;
    level.height = out.info.Height;
    bool decoded = out.info.ImageFileFormat == D3DXIFF_JPG ? JpegDecode(file, level, error)
                                                           : StbDecode(file, level, error);
    if (!decoded) return false;
    // Files other than DDS hold a single level, matching the MipLevels of 1 set by ReadInfo.
    out.levels.push_back(std::move(level));
    return true;
}

}  // namespace platform::gfx::dx::image
