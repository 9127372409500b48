/*
 * Computes repeatable noise, mixes and shades packed colours, and turns pictures into DXT1 blocks
 * or half-size copies. Fractal sums octaves of Noise, which blends four Hash values taken at the
 * corners of a lattice cell. No state is kept between calls, so equal arguments give equal
 * results. The colour code works on one 8-bit channel at a time, so that rounding or overflow in
 * one can't spill into its neighbour.
 */
#include "support/writers/paint.h"

#include <algorithm>
#include <cmath>

namespace test_support::paint {
namespace {

// C++ remainders take the sign of the dividend, so negative cells need the period added: -1 with
// period 4 becomes 3. A period of 0 or less leaves the coordinate unwrapped.
int Wrap(int v, int period) {
    if (period <= 0) return v;
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// The slope is zero at 0 and 1, which hides the lattice lines where cells meet.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

uint16_t To565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Scales so that the largest field value gives 255 again; 128 packed to five bits is 16 and
// returns as 131.
void From565(uint16_t c, int out[3]) {
    out[0] = ((c >> 11) & 31) * 255 / 31;
    out[1] = ((c >> 5) & 63) * 255 / 63;
    out[2] = (c & 31) * 255 / 31;
}

}  // namespace

float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic makes the overflow well defined, also for negative coordinates.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the quotient stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float Noise(float x, float y, uint32_t seed, int period) {
    // Floor, not a plain cast, keeps the fraction in range left of zero: -0.25 lies in cell -1 at
    // 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed);
    const float c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fractal(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(x, y, seed + static_cast<uint32_t>(o) * 101u, period) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period grows with the coordinates, so every octave repeats over the same stretch of
        // the caller's input; 0 stays 0.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the weights used restores the range: two octaves weigh 0.5 + 0.25 = 0.75. With
    // no octaves the result is 0.
    return total > 0 ? sum / total : 0;
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>(Channel(a, shift)), cb = static_cast<float>(Channel(b, shift));
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

uint32_t Shade(uint32_t argb, float factor) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const long v = std::lround(static_cast<float>(Channel(argb, shift)) * factor);
        // Clamping comes before the shift: 200 times 1.5 is 300 and is stored as 255.
        out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << shift;
    }
    return out;
}

uint32_t WithAlpha(uint32_t argb, uint8_t alpha) {
    return (argb & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

std::vector<uint8_t> Dxt1Blocks(const ArgbPixels& image) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(image.width) * image.height / 2);
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (uint32_t by = 0; by < image.height; by += 4) {
        for (uint32_t bx = 0; bx < image.width; bx += 4) {
            uint32_t pixels[16];
            int lo = 0, hi = 0, lo_l = 1 << 30, hi_l = -1;
            for (int i = 0; i < 16; ++i) {
                // Repeats the last column or row when a block reaches past the picture's edge.
                const uint32_t x = std::min(bx + i % 4, image.width - 1),
                               y = std::min(by + i / 4, image.height - 1);
                pixels[i] = image.At(x, y);
                // Weighted brightness, with green counting most. The strict comparisons below keep
                // the first pixel on a tie.
                const int l = Channel(pixels[i], 16) * 3 + Channel(pixels[i], 8) * 6 + Channel(pixels[i], 0);
                if (l < lo_l) lo_l = l, lo = i;
                if (l > hi_l) hi_l = l, hi = i;
            }
            uint16_t c0 = To565(Channel(pixels[hi], 16), Channel(pixels[hi], 8), Channel(pixels[hi], 0));
            uint16_t c1 = To565(Channel(pixels[lo], 16), Channel(pixels[lo], 8), Channel(pixels[lo], 0));
            // DXT1 decodes four opaque colours only when the first end is the larger number. The
            // brighter end need not be: pure green packs to 0x07E0 and pure red to 0xF800, so that
            // pair is swapped.
            if (c0 < c1) std::swap(c0, c1);
            uint32_t indices = 0;
            // Equal ends select the three-colour mode, where index 3 means transparent black;
            // leaving all indices at 0 gives every pixel the first colour.
            if (c0 != c1) {
                int e0[3], e1[3];
                From565(c0, e0);
                From565(c1, e1);
                int palette[4][3];
                for (int k = 0; k < 3; ++k) {
                    palette[0][k] = e0[k];
                    palette[1][k] = e1[k];
                    palette[2][k] = (2 * e0[k] + e1[k]) / 3;
                    palette[3][k] = (e0[k] + 2 * e1[k]) / 3;
                }
                for (int i = 0; i < 16; ++i) {
                    const int p[3] = {Channel(pixels[i], 16), Channel(pixels[i], 8), Channel(pixels[i], 0)};
                    int best = 0, best_d = 1 << 30;
                    for (int c = 0; c < 4; ++c) {
                        const int d = (p[0] - palette[c][0]) * (p[0] - palette[c][0]) +
                                      (p[1] - palette[c][1]) * (p[1] - palette[c][1]) +
                                      (p[2] - palette[c][2]) * (p[2] - palette[c][2]);
                        if (d < best_d) best_d = d, best = c;
                    }
                    // Two bits a pixel, the top left one lowest, matching the low-byte-first
                    // output below.
                    indices |= static_cast<uint32_t>(best) << (2 * i);
                }
            }
            put16(c0);
            put16(c1);
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(indices >> (8 * k)));
        }
    }
    return out;
}

ArgbPixels Halve(const ArgbPixels& image) {
    const uint32_t w = std::max(image.width / 2, 1u), h = std::max(image.height / 2, 1u);
    return MakePixels(w, h, [&](uint32_t x, uint32_t y) {
        uint32_t sum[4] = {};
        for (uint32_t dy = 0; dy < 2; ++dy) {
            for (uint32_t dx = 0; dx < 2; ++dx) {
                // The clamp matters for a side of one pixel, which is sampled twice. An odd side
                // above 1 loses its last line: width 5 gives 2, from columns 0 to 3.
                const uint32_t c =
                    image.At(std::min(2 * x + dx, image.width - 1), std::min(2 * y + dy, image.height - 1));
                for (int k = 0; k < 4; ++k) sum[k] += (c >> (8 * k)) & 0xFF;
            }
        }
        uint32_t out = 0;
        // Adding 2 rounds to the nearest value: a sum of 7 gives 2, not 1.
        for (int k = 0; k < 4; ++k) out |= ((sum[k] + 2) / 4) << (8 * k);
        return out;
    });
}

}  // namespace test_support::paint
