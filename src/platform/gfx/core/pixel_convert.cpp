/*
 * Translates pixels both ways between a set of Direct3D formats and 32-bit A8R8G8B8. ToArgb
 * converts whole images: block-compressed data goes to dx::DecodeDxt, the rest is walked row by
 * row through DecodePixel. PackArgb goes the other way for a single colour and leaves storing the
 * bytes to its caller. The same uncompressed formats are listed in DecodePixel, ToArgb and
 * PackArgb, so a new one has to be added to all three.
 */
#include "platform/gfx/core/pixel_convert.h"

#include <cstring>

#include "platform/gfx/dx/d3dx_image.h"

namespace platform::gfx::core {
namespace {

uint32_t Expand(uint32_t value, int bits) {
    // Replicates the high bits into the low ones so that all-ones stays all-ones.
    uint32_t v = value << (8 - bits);
    // For 5 bits, 16 becomes 128 | 4 = 132 and 31 becomes 248 | 7 = 255. It holds for 5 and 6
    // bits; narrower fields would need more than one copy.
    return v | (v >> bits);
}

uint32_t DecodePixel(D3DFORMAT format, const uint8_t* p) {
    uint32_t v16 = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
    switch (format) {
        case D3DFMT_A8R8G8B8: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case D3DFMT_X8R8G8B8: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            // The X byte may hold anything, so it is forced to 0xFF to read as opaque.
            return v | 0xFF000000u;
        }
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8: {
            uint32_t a = format == D3DFMT_A8B8G8R8 ? p[3] : 0xFF;
            // Red comes first in memory here, the reverse of A8R8G8B8, so bytes 0 and 2 trade
            // places.
            return D3DCOLOR_ARGB(a, p[0], p[1], p[2]);
        }
        case D3DFMT_R8G8B8:
            return D3DCOLOR_ARGB(0xFF, p[2], p[1], p[0]);
        case D3DFMT_R5G6B5:
            return D3DCOLOR_ARGB(0xFF, Expand((v16 >> 11) & 31, 5), Expand((v16 >> 5) & 63, 6),
                                 Expand(v16 & 31, 5));
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            uint32_t a = format == D3DFMT_X1R5G5B5 || (v16 & 0x8000) ? 0xFF : 0;
            return D3DCOLOR_ARGB(a, Expand((v16 >> 10) & 31, 5), Expand((v16 >> 5) & 31, 5),
                                 Expand(v16 & 31, 5));
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: {
            // Multiplying by 17 repeats the 4-bit value in both halves of the byte: 8 becomes 136
            // (0x88), 15 becomes 255.
            uint32_t a = format == D3DFMT_X4R4G4B4 ? 0xFF : ((v16 >> 12) & 15) * 17;
            return D3DCOLOR_ARGB(a, ((v16 >> 8) & 15) * 17, ((v16 >> 4) & 15) * 17, (v16 & 15) * 17);
        }
        case D3DFMT_L8:
            return D3DCOLOR_ARGB(0xFF, p[0], p[0], p[0]);
        case D3DFMT_A8:
            return D3DCOLOR_ARGB(p[0], 0, 0, 0);
        case D3DFMT_A8L8:
            return D3DCOLOR_ARGB(p[1], p[0], p[0], p[0]);
        default:
            // Zero is also a valid transparent black, so it cannot signal an error; ToArgb refuses
            // unknown formats before it gets here.
            return 0;
    }
}

}  // namespace

bool ToArgb(D3DFORMAT format, const uint8_t* src, UINT src_pitch, UINT width, UINT height, uint8_t* dst,
            UINT dst_pitch) {
    if (D3DFormatIsCompressed(format)) {
        // For block formats the pitch spans one row of 4x4 blocks, so it is multiplied by block
        // rows, not by pixel rows.
        size_t bytes = static_cast<size_t>(src_pitch) * D3DFormatRowCount(format, height);
        return dx::DecodeDxt(format, src, bytes, width, height, dst, static_cast<int>(dst_pitch));
    }
    UINT bpp = D3DFormatBytesPerPixel(format);
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_L8:
        case D3DFMT_A8:
        case D3DFMT_A8L8:
            break;
        default:
            return false;
    }
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * src_pitch;
        uint8_t* d = dst + static_cast<size_t>(y) * dst_pitch;
        for (UINT x = 0; x < width; ++x) {
            uint32_t argb = DecodePixel(format, s + static_cast<size_t>(x) * bpp);
            // Copied with memcpy because dst is a byte pointer with a caller-chosen pitch and need
            // not be aligned for a uint32_t.
            std::memcpy(d + static_cast<size_t>(x) * 4, &argb, 4);
        }
    }
    return true;
}

bool PackArgb(D3DFORMAT format, D3DCOLOR c, uint32_t& packed, UINT& bytes) {
    uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            packed = c;
            bytes = 4;
            return true;
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
            packed = (a << 24) | (b << 16) | (g << 8) | r;
            bytes = 4;
            return true;
        case D3DFMT_R8G8B8:
            packed = c & 0xFFFFFF;
            bytes = 3;
            return true;
        case D3DFMT_R5G6B5:
            packed = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            bytes = 2;
            return true;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            // Alpha shrinks to one bit with the threshold at 0x80: 0x7F gives 0, 0x80 gives 1. The
            // X format gets the same bit, which DecodePixel ignores.
            packed = ((a >= 0x80 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            bytes = 2;
            return true;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            packed = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
            bytes = 2;
            return true;
        case D3DFMT_L8:
            // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255
            // * 77 >> 8 = 76.
            packed = (r * 77 + g * 150 + b * 29) >> 8;
            bytes = 1;
            return true;
        case D3DFMT_A8:
            packed = a;
            bytes = 1;
            return true;
        case D3DFMT_A8L8:
            packed = (a << 8) | ((r * 77 + g * 150 + b * 29) >> 8);
            bytes = 2;
            return true;
        default:
            return false;
    }
}

}  // namespace platform::gfx::core
