#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gfx/dx/d3dx_image.h"
#include "support/writers/image_writers.h"

namespace {

using platform::gfx::dx::ConvertFromArgb;
using platform::gfx::dx::ConvertToArgb;
using platform::gfx::dx::DecodeDxt;

std::vector<uint32_t> DecodeBlock(D3DFORMAT format, const std::vector<uint8_t>& block) {
    std::vector<uint32_t> out(16);
    EXPECT_TRUE(
        DecodeDxt(format, block.data(), block.size(), 4, 4, reinterpret_cast<uint8_t*>(out.data()), 16));
    return out;
}

TEST(D3dxDxtTest, DecodesHandComputedBlocks) {
    struct Case {
        const char* name;
        D3DFORMAT format;
        std::vector<uint8_t> block;
        uint32_t row0[4];  // texels 0..3; texels 4..15 use index 0 (alpha index 0 too)
    };
    const Case cases[] = {
        // Red and blue, c0 > c1: four colours, thirds rounded to nearest.
        {"dxt1 four colours",
         D3DFMT_DXT1,
         {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        // Blue and red, c0 <= c1: three colours, the half, and transparent black.
        {"dxt1 three colours",
         D3DFMT_DXT1,
         {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0},
         {0xFF0000FF, 0xFFFF0000, 0xFF800080, 0x00000000}},
        // 5:6:5 channels widen by bit replication: 0x8410 = (16, 32, 16) -> (132, 130, 132).
        {"dxt1 bit replication",
         D3DFMT_DXT1,
         {0x10, 0x84, 0, 0, 0, 0, 0, 0},
         {0xFF848284, 0xFF848284, 0xFF848284, 0xFF848284}},
        // Explicit 4-bit alphas 0, F, 8, 1; the colour block is four-colour even with c0 <= c1.
        {"dxt3",
         D3DFMT_DXT3,
         {0xF0, 0x18, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0},
         {0x000000FF, 0xFFFF0000, 0x885500AA, 0x11AA0055}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> texels = DecodeBlock(c.format, c.block);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(texels[i], c.row0[i]) << i;
        for (int i = 4; i < 16; ++i) EXPECT_EQ(texels[i] & 0x00FFFFFF, c.row0[0] & 0x00FFFFFF) << i;
    }
}

TEST(D3dxDxtTest, DecodesDxt5AlphaPalettes) {
    struct Case {
        uint8_t a0, a1;
        uint32_t alphas[8];  // by index 0..7
    };
    const Case cases[] = {
        {255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},  // eight alphas, sevenths
        {10, 200, {10, 200, 48, 86, 124, 162, 0, 255}},  // six alphas, fifths, then 0 and 255
    };
    for (const Case& c : cases) {
        // Texels 0..7 use alpha indices 0..7; the colour is opaque white.
        std::vector<uint8_t> block = {c.a0, c.a1, 0x88, 0xC6, 0xFA, 0, 0, 0,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0,    0, 0, 0};
        std::vector<uint32_t> texels = DecodeBlock(D3DFMT_DXT5, block);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(texels[i], (c.alphas[i] << 24) | 0xFFFFFF) << "index " << i;
    }
}

TEST(D3dxDxtTest, DecodeClipsPartialBlocksAndRefusesShortData) {
    // 6 x 2 pixels: two blocks across, one down; only the visible texels are written.
    std::vector<uint8_t> blocks = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    std::vector<uint32_t> out(6 * 3, 0x12345678);
    ASSERT_TRUE(DecodeDxt(D3DFMT_DXT1, blocks.data(), blocks.size(), 6, 2,
                          reinterpret_cast<uint8_t*>(out.data()), 24));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(out[y * 6 + x], x < 4 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
    }
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out[12 + x], 0x12345678u);  // row 2 untouched

    EXPECT_FALSE(DecodeDxt(D3DFMT_DXT1, blocks.data(), blocks.size() - 1, 6, 2,
                           reinterpret_cast<uint8_t*>(out.data()), 24));
    EXPECT_FALSE(DecodeDxt(D3DFMT_DXT5, blocks.data(), blocks.size(), 6, 2,
                           reinterpret_cast<uint8_t*>(out.data()), 24));
    EXPECT_FALSE(DecodeDxt(D3DFMT_A8R8G8B8, blocks.data(), blocks.size(), 4, 4,
                           reinterpret_cast<uint8_t*>(out.data()), 16));
}

int MaxChannelError(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

TEST(D3dxDxtTest, EncoderRoundTrips) {
    // 8 x 8: a flat block, a two-colour block, a gradient block, and a block with alpha (black
    // transparent texels, a ramp of alphas).
    const auto image = test_support::MakePixels(8, 8, [](uint32_t x, uint32_t y) -> uint32_t {
        if (x < 4 && y < 4) return 0xFF3366CC;
        if (y < 4) return ((x + y) % 2) ? 0xFFFF0000 : 0xFF0000FF;
        if (x < 4) return 0xFF000000 | ((100 + x * 8 + y * 2) << 8);
        return ((x + y) % 3 == 0) ? 0x00000000 : (((x * 16 + y * 20) & 0xFF) << 24) | 0x00FFFFFF;
    });
    struct Case {
        D3DFORMAT format;
        int colour_tolerance;
        int alpha_tolerance;
    };
    const Case cases[] = {{D3DFMT_DXT1, 12, 0}, {D3DFMT_DXT3, 12, 9}, {D3DFMT_DXT5, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> blocks(D3DFormatRowPitch(c.format, 8) * 2);
        ASSERT_TRUE(ConvertFromArgb(c.format, reinterpret_cast<const uint8_t*>(image.pixels.data()), 32, 8, 8,
                                    blocks.data(), D3DFormatRowPitch(c.format, 8)));
        std::vector<uint32_t> back(64);
        ASSERT_TRUE(ConvertToArgb(c.format, blocks.data(), D3DFormatRowPitch(c.format, 8), 8, 8,
                                  reinterpret_cast<uint8_t*>(back.data()), 32));
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                uint32_t want = image.At(x, y), got = back[y * 8 + x];
                SCOPED_TRACE(testing::Message() << x << "," << y);
                if (x < 8 && y < 4) {
                    // Flat and two-colour blocks come back exactly, up to 5:6:5.
                    EXPECT_LE(MaxChannelError(want, got), 4);
                } else if (c.format == D3DFMT_DXT1 && x >= 4) {
                    // One-bit alpha: below half opacity is transparent black, the rest opaque.
                    if ((want >> 24) < 128)
                        EXPECT_EQ(got, 0u);
                    else
                        EXPECT_EQ(got >> 24, 0xFFu);
                } else {
                    EXPECT_LE(MaxChannelError(want | 0xFF000000, got | 0xFF000000), c.colour_tolerance);
                    EXPECT_LE(std::abs(static_cast<int>(want >> 24) - static_cast<int>(got >> 24)),
                              c.alpha_tolerance);
                }
            }
        }
    }
}

}  // namespace
