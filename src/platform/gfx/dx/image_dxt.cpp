// DXT1/3/5 blocks: the decoder every level, lock and colour key goes through, and a small encoder
// for the levels we have to make ourselves (resized images, mip levels, keyed blocks).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/dx/image_internal.h"

namespace platform::gfx::dx::image {

namespace {

// Assembles the value low byte first whatever the alignment of `p`: bytes 0x34, 0x12 give 0x1234.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Channels are 0 to 255 but held as int, so the weighted sums of the palettes and the quantiser do
// not overflow.
struct Rgb {
    int r, g, b;
};

// The top bits of each channel are repeated in its low bits, so that the full range is reached: 31
// becomes 255, 0 stays 0, and 16 becomes 128 | 4 = 132.
Rgb Expand565(uint16_t c) {
    int r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Rounds to the nearest step, which undoes Expand565: 132 gives (132 * 31 + 127) / 255 = 16.
// Channels must be within 0 to 255, or they would spill into their neighbours' bits.
uint16_t Quantise565(const Rgb& c) {
    int r = (c.r * 31 + 127) / 255, g = (c.g * 63 + 127) / 255, b = (c.b * 31 + 127) / 255;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

uint32_t Argb(int a, const Rgb& c) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
           (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b);
}

// The four colours of a colour block. Interpolants round to nearest: (2a + b + 1) / 3 and
// (a + b + 1) / 2. `four` forces the four-colour form (DXT2 to DXT5 always use it).
void ColourPalette(uint16_t c0, uint16_t c1, bool four, uint32_t palette[4]) {
    Rgb a = Expand565(c0), b = Expand565(c1);
    palette[0] = Argb(255, a);
    palette[1] = Argb(255, b);
    // The order of the raw 16-bit values is the mode switch, and equal endpoints select the
    // three-colour form. With red 255 and 0 the four-colour form adds 170 and 85.
    if (four || c0 > c1) {
        palette[2] = Argb(255, {(2 * a.r + b.r + 1) / 3, (2 * a.g + b.g + 1) / 3, (2 * a.b + b.b + 1) / 3});
        palette[3] = Argb(255, {(a.r + 2 * b.r + 1) / 3, (a.g + 2 * b.g + 1) / 3, (a.b + 2 * b.b + 1) / 3});
    } else {
        palette[2] = Argb(255, {(a.r + b.r + 1) / 2, (a.g + b.g + 1) / 2, (a.b + b.b + 1) / 2});
        palette[3] = 0;  // transparent black
    }
}

// Eight alphas of a DXT5 alpha block; interpolants round to nearest.
void AlphaPalette(int a0, int a1, int palette[8]) {
    palette[0] = a0;
    palette[1] = a1;
    // The order of the endpoints picks the form. 255, 0 gives six steps between them (219, 182,
    // 146, 109, 73, 36); 0, 255 gives four (51, 102, 153, 204) and then the fixed values 0 and
    // 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
}

void DecodeColourBlock(const uint8_t* block, bool four, uint32_t texels[16]) {
    uint32_t palette[4];
    ColourPalette(ReadU16(block), ReadU16(block + 2), four, palette);
    // Two bits per texel, texel 0 lowest, so each byte is one row of four. A byte of 0xE4 gives
    // its row the entries 0, 1, 2, 3.
    uint32_t indices = static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                       (static_cast<uint32_t>(block[6]) << 16) | (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i) texels[i] = palette[(indices >> (2 * i)) & 3];
}

// Squared distance over red, green and blue; alpha is ignored, so the caller must keep opaque
// texels off the transparent entry itself.
int ColourDistance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// Endpoints from the principal axis of the colours: the two texels furthest apart along it. Two-
// colour blocks come out exact (up to 5:6:5), gradients close.
void PickEndpoints(const uint32_t* colours, int count, Rgb& lo, Rgb& hi) {
    // `count` must be at least 1, since the mean divides by it.
    float mean[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        mean[0] += static_cast<float>((colours[i] >> 16) & 0xFF);
        mean[1] += static_cast<float>((colours[i] >> 8) & 0xFF);
        mean[2] += static_cast<float>(colours[i] & 0xFF);
    }
    for (float& m : mean) m /= static_cast<float>(count);
    float cov[6] = {0, 0, 0, 0, 0, 0};  // rr rg rb gg gb bb
    for (int i = 0; i < count; ++i) {
        float r = static_cast<float>((colours[i] >> 16) & 0xFF) - mean[0];
        float g = static_cast<float>((colours[i] >> 8) & 0xFF) - mean[1];
        float b = static_cast<float>(colours[i] & 0xFF) - mean[2];
        cov[0] += r * r, cov[1] += r * g, cov[2] += r * b, cov[3] += g * g, cov[4] += g * b, cov[5] += b * b;
    }
    // Power iteration, started from the covariance row of the widest channel: never orthogonal
    // to the main axis (a start of (1, 1, 1) is, for red against blue).
    float axis[3] = {cov[0], cov[1], cov[2]};
    if (cov[3] > cov[0] && cov[3] >= cov[5])
        axis[0] = cov[1], axis[1] = cov[3], axis[2] = cov[4];
    else if (cov[5] > cov[0] && cov[5] > cov[3])
        axis[0] = cov[2], axis[1] = cov[4], axis[2] = cov[5];
    // Each round multiplies the axis by the covariance matrix, which turns it towards the
    // direction of greatest spread. Only the direction matters, so dividing by the largest
    // component is enough to keep the numbers bounded. For one red and one blue texel the axis
    // settles at (1, 0, -1).
    for (int iteration = 0; iteration < 8; ++iteration) {
        float x = cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2];
        float y = cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2];
        float z = cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2];
        float length = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
        // A block of one colour normally has zero covariance. The axis then stays zero, all the
        // dot products are equal, and both endpoints become the first colour.
        if (length <= 0.0f) break;  // all colours equal along every axis tried
        axis[0] = x / length, axis[1] = y / length, axis[2] = z / length;
    }
    int lo_index = 0, hi_index = 0;
    float lo_dot = 0, hi_dot = 0;
    for (int i = 0; i < count; ++i) {
        float dot = static_cast<float>((colours[i] >> 16) & 0xFF) * axis[0] +
                    static_cast<float>((colours[i] >> 8) & 0xFF) * axis[1] +
                    static_cast<float>(colours[i] & 0xFF) * axis[2];
        // The first colour seeds both extremes. The sign of the axis is arbitrary, so `lo` and
        // `hi` are merely opposite ends, not darker and brighter; the caller orders them after
        // quantising.
        if (i == 0 || dot < lo_dot) lo_dot = dot, lo_index = i;
        if (i == 0 || dot > hi_dot) hi_dot = dot, hi_index = i;
    }
    auto rgb = [](uint32_t c) {
        return Rgb{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>(c & 0xFF)};
    };
    lo = rgb(colours[lo_index]);
    hi = rgb(colours[hi_index]);
}

// `transparent` bit i: texel i becomes transparent black (DXT1 only).
void EncodeColourBlock(const uint32_t texels[16], uint16_t valid, uint16_t transparent, bool four,
                       uint8_t* block) {
    uint32_t colours[16];
    int count = 0;
    // Texels outside the image and transparent ones are left out, so they cannot pull the
    // endpoints away from colours that will be seen.
    for (int i = 0; i < 16; ++i)
        if ((valid >> i & 1) && !(transparent >> i & 1)) colours[count++] = texels[i];
    uint16_t c0 = 0, c1 = 0;
    if (count > 0) {
        Rgb lo, hi;
        PickEndpoints(colours, count, lo, hi);
        c0 = Quantise565(hi);
        c1 = Quantise565(lo);
    }
    // The decoder reads the mode from the endpoint order, so it is set here, before the palette is
    // built and indices chosen. Swapping later would make the indices point at the wrong entries.
    if (transparent != 0) {
        if (c0 > c1) std::swap(c0, c1);  // three colours + transparent
    } else if (c0 < c1) {
        std::swap(c0, c1);  // four colours
    }
    uint32_t palette[4];
    ColourPalette(c0, c1, four, palette);
    // Equal endpoints in DXT1 also select the form with a transparent entry, even when no texel
    // asked for it. Opaque texels then choose among the first three only; otherwise a black one
    // could match entry 3 and vanish.
    bool has_transparent_entry = !four && c0 <= c1;
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t index = 0;
        if ((transparent >> i & 1) && has_transparent_entry) {
            index = 3;
        } else {
            int best = -1;
            int choices = has_transparent_entry ? 3 : 4;
            for (int k = 0; k < choices; ++k) {
                // Texels not marked valid still receive the nearest index, though they had no say
                // in the endpoints. On a tie the lower index stays.
                int d = ColourDistance(texels[i], palette[k]);
                if (best < 0 || d < best) best = d, index = static_cast<uint32_t>(k);
            }
        }
        indices |= index << (2 * i);
    }
    // Endpoints and indices are stored low byte first, matching what DecodeColourBlock reads.
    block[0] = static_cast<uint8_t>(c0), block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1), block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

// Alpha indices for endpoints (a0, a1); returns the summed error.
int AlphaIndices(const uint32_t texels[16], uint16_t valid, int a0, int a1, uint64_t& bits) {
    // The palette comes from the decoder's own function, so the error measured is the one decoding
    // will show.
    int palette[8];
    AlphaPalette(a0, a1, palette);
    bits = 0;
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        int a = static_cast<int>(texels[i] >> 24);
        int best = 0;
        for (int k = 1; k < 8; ++k)
            if (std::abs(palette[k] - a) < std::abs(palette[best] - a)) best = k;
        bits |= static_cast<uint64_t>(best) << (3 * i);
        // Every texel gets an index, but only valid ones count towards the error, so padding
        // cannot sway the choice of form.
        if (valid >> i & 1) total += std::abs(palette[best] - a);
    }
    return total;
}

// Tries both forms: eight alphas between the extremes, and six alphas between the extremes of the
// texels that are neither 0 nor 255 (which the six-alpha form holds exactly); keeps the better.
void EncodeAlphaBlock(const uint32_t texels[16], uint16_t valid, uint8_t* block) {
    int hi = 0, lo = 255, inner_hi = 0, inner_lo = 255;
    for (int i = 0; i < 16; ++i) {
        if (!(valid >> i & 1)) continue;
        int a = static_cast<int>(texels[i] >> 24);
        hi = std::max(hi, a), lo = std::min(lo, a);
        if (a != 0 && a != 255) inner_hi = std::max(inner_hi, a), inner_lo = std::min(inner_lo, a);
    }
    // Without this, a block with no valid texel would keep lo 255 above hi 0.
    if (lo > hi) lo = hi = 255;  // no valid texel
    // When each valid alpha is 0 or 255, endpoints 0, 0 still select the six-alpha form, whose
    // fixed entries hold both exactly.
    if (inner_lo > inner_hi) inner_lo = inner_hi = 0;
    uint64_t eight_bits = 0, six_bits = 0;
    // The eight-alpha form needs its first endpoint to be the larger, so it is skipped when the
    // extremes are equal; -1 marks it as not tried.
    int eight = hi > lo ? AlphaIndices(texels, valid, hi, lo, eight_bits) : -1;
    int six = AlphaIndices(texels, valid, inner_lo, inner_hi, six_bits);
    // Ties go to the six-alpha form. For four valid texels of alpha 0, 100, 104 and 255 it has
    // error 0 with endpoints 100, 104, while the eight-alpha form is off by 9 + 5 = 14.
    bool use_eight = eight >= 0 && eight < six;
    block[0] = static_cast<uint8_t>(use_eight ? hi : inner_lo);
    block[1] = static_cast<uint8_t>(use_eight ? lo : inner_hi);
    uint64_t bits = use_eight ? eight_bits : six_bits;
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

// The 0 for other formats doubles as the test for a block format, which DecodeDxt relies on.
UINT DxtBlockBytes(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_DXT1:
            return 8;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            return 16;
        default:
            return 0;
    }
}

// Any format other than DXT1 to DXT3 is decoded as interpolated alpha, so callers must rule out
// non-DXT formats first. Colours are returned as stored; nothing is divided by alpha for DXT2 or
// DXT4.
void DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, uint32_t texels[16]) {
    if (format == D3DFMT_DXT1) {
        DecodeColourBlock(block, false, texels);
        return;
    }
    DecodeColourBlock(block + 8, true, texels);
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Two texels share a byte, the even one in the low half. Multiplying by 17 spreads 0
            // to 15 over 0 to 255: 8 becomes 136, 15 becomes 255.
            uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            texels[i] = (texels[i] & 0x00FFFFFFu) | ((a * 17) << 24);
        }
        return;
    }
    int palette[8];
    AlphaPalette(block[0], block[1], palette);
    uint64_t bits = 0;
    // The 48 index bits cross byte boundaries, three per texel, so they are gathered into one
    // integer before being picked apart.
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) {
        uint32_t a = static_cast<uint32_t>(palette[(bits >> (3 * i)) & 7]);
        texels[i] = (texels[i] & 0x00FFFFFFu) | (a << 24);
    }
}

// Bit i of `valid` says that texel i belongs to the image. Blocks are always written whole, 8 or
// 16 bytes as DxtBlockBytes gives.
void EncodeDxtBlock(D3DFORMAT format, const uint32_t texels[16], uint16_t valid, uint8_t* block) {
    if (format == D3DFMT_DXT1) {
        // One-bit alpha: texels below half opacity become transparent.
        uint16_t transparent = 0;
        for (int i = 0; i < 16; ++i)
            if ((valid >> i & 1) && (texels[i] >> 24) < 128) transparent |= static_cast<uint16_t>(1 << i);
        EncodeColourBlock(texels, valid, transparent, false, block);
        return;
    }
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        // The nibbles are merged in with OR, so old contents of the block have to be cleared
        // first.
        std::memset(block, 0, 8);
        for (int i = 0; i < 16; ++i) {
            // Rounds to the nearest of 16 levels, the reverse of the decoder's step: 136 gives
            // (136 * 15 + 127) / 255 = 8.
            uint32_t a = ((texels[i] >> 24) * 15 + 127) / 255;
            block[i / 2] = static_cast<uint8_t>(block[i / 2] | (a << (4 * (i & 1))));
        }
    } else {
        EncodeAlphaBlock(texels, valid, block);
    }
    // The colour half follows the 8 alpha bytes and carries no transparency of its own, so its
    // transparent mask is 0.
    EncodeColourBlock(texels, valid, 0, true, block + 8);
}

}  // namespace platform::gfx::dx::image

namespace platform::gfx::dx {

bool DecodeDxt(D3DFORMAT format, const uint8_t* blocks, size_t block_bytes, UINT width, UINT height,
               uint8_t* out_argb, int out_pitch) {
    UINT unit = image::DxtBlockBytes(format);
    if (unit == 0 || blocks == nullptr || out_argb == nullptr || width == 0 || height == 0) return false;
    // Besides keeping rows from overlapping, this holds the width below 2^29, so the 64-bit size
    // product below cannot wrap. The caller must provide `height` rows of `out_pitch` bytes.
    if (out_pitch < 0 || static_cast<uint64_t>(out_pitch) < static_cast<uint64_t>(width) * 4) return false;
    // Partial blocks count as whole ones: a 5x5 DXT1 image has 2 by 2 blocks and needs 32 bytes.
    uint64_t across = (width + 3ull) / 4, down = (height + 3ull) / 4;
    if (across * down * unit > block_bytes) return false;
    uint32_t texels[16];
    for (uint64_t by = 0; by < down; ++by) {
        for (uint64_t bx = 0; bx < across; ++bx) {
            image::DecodeDxtBlock(format, blocks + (by * across + bx) * unit, texels);
            for (UINT y = 0; y < 4; ++y) {
                uint64_t py = by * 4 + y;
                // Blocks at the bottom and right edges reach past the image; their surplus texels
                // are decoded but not written.
                if (py >= height) break;
                for (UINT x = 0; x < 4; ++x) {
                    uint64_t px = bx * 4 + x;
                    if (px >= width) break;
                    std::memcpy(out_argb + py * static_cast<uint64_t>(out_pitch) + px * 4, &texels[y * 4 + x],
                                4);
                }
            }
        }
    }
    return true;
}

}  // namespace platform::gfx::dx
