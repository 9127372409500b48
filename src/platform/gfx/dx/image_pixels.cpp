// Pixel formats (to and from A8R8G8B8) and the resampling filters of texture creation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/dx/image_internal.h"

namespace platform::gfx::dx::image {

namespace {

// n-bit channel -> 8 bits by bit replication, so full scale stays full scale.
uint32_t Expand(uint32_t v, int bits) {
    // Replication copies the top bits into the gap below: 5-bit 16 becomes 128 | 4 = 132 and 31
    // becomes 248 | 7 = 255. For 4 bits, v * 17 is the same as (v << 4) | v, so 0xA gives 0xAA.
    switch (bits) {
        case 1:
            return v ? 0xFF : 0;
        case 4:
            return v * 17;
        case 5:
            return (v << 3) | (v >> 2);
        case 6:
            return (v << 2) | (v >> 4);
        default:
            return v & 0xFF;
    }
}

// 8 bits -> n bits, rounded to nearest.
uint32_t Reduce(uint32_t v, int bits) {
    // Adding 127 before the division rounds instead of truncating. With 5 bits, 128 gives (3968 +
    // 127) / 255 = 16, and the 132 that Expand makes from 16 comes back as 16.
    uint32_t max = (1u << bits) - 1;
    return (v * max + 127) / 255;
}

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Luminance with the Rec. 709 weights.
uint32_t Luminance(uint32_t argb) {
    // The weights add up to 10000, so a grey pixel keeps its exact value and white stays 255. Pure
    // green gives (255 * 7154 + 5000) / 10000 = 182.
    return (Channel(argb, 16) * 2125 + Channel(argb, 8) * 7154 + Channel(argb, 0) * 721 + 5000) / 10000;
}

// Each argument must already lie in 0 to 255; a larger one would spill into the channel above it.
uint32_t Compose(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

// This list has to match the cases of UnpackPixel and PackPixel. A format added here alone would
// unpack to 0 and pack to nothing.
bool IsPackedFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8:
        case D3DFMT_L8:
        case D3DFMT_A8L8:
            return true;
        default:
            return false;
    }
}

uint32_t UnpackPixel(D3DFORMAT format, const uint8_t* src) {
    // Starting from zero matters because formats narrower than 32 bits fill just the low bytes of
    // v.
    uint32_t v = 0;
    std::memcpy(&v, src, D3DFormatBytesPerPixel(format));
    switch (format) {
        case D3DFMT_A8R8G8B8:
            return v;
        case D3DFMT_X8R8G8B8:
            return v | 0xFF000000u;
        case D3DFMT_R5G6B5:
            // A 16-bit word of 0xF800 has red 31 and nothing else, so it unpacks to 0xFFFF0000.
            // Formats without alpha come out opaque.
            return Compose(0xFF, Expand(v >> 11 & 0x1F, 5), Expand(v >> 5 & 0x3F, 6), Expand(v & 0x1F, 5));
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            uint32_t a = format == D3DFMT_A1R5G5B5 ? Expand(v >> 15 & 1, 1) : 0xFF;
            return Compose(a, Expand(v >> 10 & 0x1F, 5), Expand(v >> 5 & 0x1F, 5), Expand(v & 0x1F, 5));
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: {
            uint32_t a = format == D3DFMT_A4R4G4B4 ? Expand(v >> 12 & 0xF, 4) : 0xFF;
            return Compose(a, Expand(v >> 8 & 0xF, 4), Expand(v >> 4 & 0xF, 4), Expand(v & 0xF, 4));
        }
        case D3DFMT_A8:
            // An alpha-only pixel unpacks with black colour channels.
            return v << 24;
        case D3DFMT_L8:
            return Compose(0xFF, v, v, v);
        case D3DFMT_A8L8:
            return Compose(v >> 8, v & 0xFF, v & 0xFF, v & 0xFF);
        default:
            return 0;
    }
}

void PackPixel(D3DFORMAT format, uint32_t argb, uint8_t* dst) {
    uint32_t a = Channel(argb, 24), r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0);
    uint32_t v = 0;
    switch (format) {
        case D3DFMT_A8R8G8B8:
            v = argb;
            break;
        case D3DFMT_X8R8G8B8:
            v = argb | 0xFF000000u;
            break;
        case D3DFMT_R5G6B5:
            // For 0xFFFF8000 the channels reduce to 31, 32 and 0, which pack to 0xF800 | 0x400 =
            // 0xFC00.
            v = (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5);
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            // One-bit alpha is cut at the middle: 127 becomes 0 and 128 becomes 1. The X format
            // always sets its spare bit, just as the other X formats fill theirs with ones.
            v = ((format == D3DFMT_X1R5G5B5 || a >= 128) ? 0x8000u : 0) | (Reduce(r, 5) << 10) |
                (Reduce(g, 5) << 5) | Reduce(b, 5);
            break;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            v = ((format == D3DFMT_X4R4G4B4 ? 0xF : Reduce(a, 4)) << 12) | (Reduce(r, 4) << 8) |
                (Reduce(g, 4) << 4) | Reduce(b, 4);
            break;
        case D3DFMT_A8:
            v = a;
            break;
        case D3DFMT_L8:
            v = Luminance(argb);
            break;
        case D3DFMT_A8L8:
            v = (a << 8) | Luminance(argb);
            break;
        default:
            // An unsupported format leaves dst untouched.
            return;
    }
    std::memcpy(dst, &v, D3DFormatBytesPerPixel(format));
}

std::vector<uint8_t> EncodeLevel(D3DFORMAT format, const ArgbImage& image) {
    const UINT pitch = D3DFormatRowPitch(format, image.width);
    // The buffer starts zeroed, so bytes that no pixel or block covers stay 0.
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * D3DFormatRowCount(format, image.height));
    if (UINT unit = DxtBlockBytes(format)) {
        uint32_t texels[16];
        // The loop conditions round the block count up: a width of 5 gives blocks at x = 0 and x =
        // 4.
        for (UINT by = 0; by * 4 < image.height; ++by) {
            for (UINT bx = 0; bx * 4 < image.width; ++bx) {
                uint16_t valid = 0;
                for (UINT i = 0; i < 16; ++i) {
                    // Texels are numbered row by row, so i = 6 is column 2 of row 1. In a 5 x 5
                    // image, the block at the top right holds just column 4, which makes `valid`
                    // 0x1111.
                    UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    bool inside = x < image.width && y < image.height;
                    texels[i] = inside ? image.pixels[static_cast<size_t>(y) * image.width + x] : 0;
                    if (inside) valid |= static_cast<uint16_t>(1u << i);
                }
                EncodeDxtBlock(format, texels, valid,
                               out.data() + static_cast<size_t>(by) * pitch + bx * unit);
            }
        }
        return out;
    }
    const UINT bytes = D3DFormatBytesPerPixel(format);
    for (UINT y = 0; y < image.height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * pitch;
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (UINT x = 0; x < image.width; ++x) PackPixel(format, src[x], row + x * bytes);
    }
    return out;
}

bool ParseFilter(DWORD value, DWORD fallback, Filter& out) {
    // The substitution must come before the value is split, because D3DX_DEFAULT has all its bits
    // set and would otherwise read as an unknown filter. The fallback goes through the same checks
    // as a caller's value.
    if (value == D3DX_DEFAULT) value = fallback;
    // The low byte selects the filter and the mirror flags sit above it. On an unknown filter
    // `out` is left as it was; other flag bits are ignored.
    switch (value & 0xFF) {
        case D3DX_FILTER_NONE:
            out.kind = FilterKind::kNone;
            break;
        case D3DX_FILTER_POINT:
            out.kind = FilterKind::kPoint;
            break;
        case D3DX_FILTER_LINEAR:
            out.kind = FilterKind::kLinear;
            break;
        case D3DX_FILTER_TRIANGLE:
            out.kind = FilterKind::kTriangle;
            break;
        case D3DX_FILTER_BOX:
            out.kind = FilterKind::kBox;
            break;
        default:
            return false;
    }
    out.mirror_u = (value & D3DX_FILTER_MIRROR_U) != 0;
    out.mirror_v = (value & D3DX_FILTER_MIRROR_V) != 0;
    return true;
}

namespace {

// One source texel's share in a destination texel along one axis. Taps scales the weights so that
// each non-empty list sums to 1.
struct Tap {
    UINT index;
    float weight;
};

// Source texels off the edge wrap round (D3DX's default) or mirror back.
UINT Address(int64_t i, UINT size, bool mirror) {
    // Signed 64-bit arithmetic is needed because filters reach below 0, and C++ keeps the sign in
    // a remainder. With size 4, wrapping turns -1 into 3 and 4 into 0, while mirroring turns -1
    // into 0 and 4 into 3, so the edge texel repeats.
    int64_t n = size;
    if (mirror) {
        int64_t period = 2 * n;
        int64_t m = ((i % period) + period) % period;
        return static_cast<UINT>(m < n ? m : period - 1 - m);
    }
    return static_cast<UINT>(((i % n) + n) % n);
}

// For each destination index along one axis, the source texels and weights that make it. Texel
// centres sit at i + 0.5 on both sides.
std::vector<std::vector<Tap>> Taps(UINT src, UINT dst, FilterKind kind, bool mirror) {
    std::vector<std::vector<Tap>> taps(dst);
    // Source texels per destination texel: above 1 the image shrinks, below 1 it grows.
    const double scale = static_cast<double>(src) / dst;
    for (UINT d = 0; d < dst; ++d) {
        std::vector<Tap>& t = taps[d];
        const double centre = (d + 0.5) * scale;  // in source texel units
        switch (kind) {
            case FilterKind::kNone:
                // No scaling at all: texels are copied by index and a larger source is cropped.
                // Past the source's end the list stays empty, which Resample turns into
                // transparent black.
                if (d < src) t.push_back({d, 1.0f});
                break;
            case FilterKind::kPoint:
                // Going from 4 texels to 2, the centres are 1 and 3, so texels 1 and 3 are taken.
                // The min keeps a rounded-up centre inside the source.
                t.push_back({std::min(static_cast<UINT>(centre), src - 1), 1.0f});
                break;
            case FilterKind::kBox:
                if (scale <= 1.0) {
                    t.push_back({std::min(static_cast<UINT>(centre), src - 1), 1.0f});
                } else {
                    // Every source texel weighted by how much of it the destination texel covers.
                    double begin = d * scale, end = (d + 1) * scale;
                    // Going from 5 texels to 2, the first destination texel spans 0 to 2.5 and
                    // covers texels 0, 1 and 2 by 1, 1 and 0.5. After scaling the weights are 0.4,
                    // 0.4 and 0.2.
                    for (int64_t i = static_cast<int64_t>(std::floor(begin)); i < end; ++i) {
                        double cover = std::min<double>(end, i + 1) - std::max<double>(begin, i);
                        if (cover > 0) t.push_back({Address(i, src, mirror), static_cast<float>(cover)});
                    }
                }
                break;
            case FilterKind::kLinear:
            case FilterKind::kTriangle: {
                // A tent as wide as the destination texel (at least one source texel) on each side;
                // linear keeps one source texel, which is bilinear sampling.
                double radius = kind == FilterKind::kTriangle ? std::max(1.0, scale) : 1.0;
                // Subtracting 0.5 puts source texel i at position i. Shrinking 4 to 2 with the
                // triangle, destination 0 has sample 0.5 and radius 2, so texels -1 to 2 weigh
                // 0.25, 0.75, 0.75 and 0.25, or 0.125, 0.375, 0.375 and 0.125 once scaled. Address
                // then folds -1 back into the image.
                double sample = centre - 0.5;
                for (int64_t i = static_cast<int64_t>(std::floor(sample - radius)) + 1; i < sample + radius;
                     ++i) {
                    double w = 1.0 - std::fabs(i - sample) / radius;
                    if (w > 0) t.push_back({Address(i, src, mirror), static_cast<float>(w)});
                }
                break;
            }
        }
        float total = 0;
        for (const Tap& tap : t) total += tap.weight;
        // The guard skips the empty lists of kNone, which would otherwise divide by zero.
        if (total > 0)
            for (Tap& tap : t) tap.weight /= total;
    }
    return taps;
}

}  // namespace

ArgbImage Resample(const ArgbImage& src, UINT width, UINT height, const Filter& filter) {
    ArgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    // The filter is separable, so taps are worked out once per axis and a source texel's weight is
    // the product of its two taps.
    const auto across = Taps(src.width, width, filter.kind, filter.mirror_u);
    const auto down = Taps(src.height, height, filter.kind, filter.mirror_v);
    // Sums for one destination row, four floats per texel in A, R, G, B order; they must be
    // cleared for each row.
    std::vector<float> row(static_cast<size_t>(width) * 4);
    for (UINT y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (const Tap& ty : down[y]) {
            const uint32_t* line = src.pixels.data() + static_cast<size_t>(ty.index) * src.width;
            for (UINT x = 0; x < width; ++x) {
                float* acc = &row[static_cast<size_t>(x) * 4];
                for (const Tap& tx : across[x]) {
                    uint32_t p = line[tx.index];
                    float w = ty.weight * tx.weight;
                    // Channels are averaged independently, without weighting colour by alpha, so
                    // the colour of transparent texels counts in full.
                    acc[0] += w * static_cast<float>(p >> 24);
                    acc[1] += w * static_cast<float>((p >> 16) & 0xFF);
                    acc[2] += w * static_cast<float>((p >> 8) & 0xFF);
                    acc[3] += w * static_cast<float>(p & 0xFF);
                }
            }
        }
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * width;
        for (UINT x = 0; x < width; ++x) {
            const float* acc = &row[static_cast<size_t>(x) * 4];
            uint32_t c[4];
            // The cast truncates, so adding 0.5 rounds to nearest: 254.7 becomes 255. The clamp
            // stops a sum slightly above 255 from reaching Compose as 256 or more.
            for (int k = 0; k < 4; ++k) c[k] = static_cast<uint32_t>(std::clamp(acc[k] + 0.5f, 0.0f, 255.0f));
            dst[x] = Compose(c[0], c[1], c[2], c[3]);
        }
    }
    return out;
}

}  // namespace platform::gfx::dx::image
