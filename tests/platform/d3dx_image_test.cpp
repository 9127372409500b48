/*
 * Builds small image files in memory, passes them to the texture loader and compares the prepared
 * levels with values worked out by hand. Pixels usually start as a MakePixels lambda, go through
 * one of the test_support writers into file bytes, and come back from PrepareTextureFromMemory as
 * levels, which Words turns into ARGB words. The tests cover file formats, sizes, the colour key,
 * target formats, filters, mip chains and DXT blocks, and end with damaged files and refused
 * arguments. The tests share just the constant kImage and the small helpers, so they can run in
 * any order.
 */
#include "platform/gfx/dx/d3dx_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/writers/image_writers.h"

namespace {

using platform::gfx::dx::GetImageInfoFromMemory;
using platform::gfx::dx::PreparedImage;
using platform::gfx::dx::PrepareTextureFromMemory;
using test_support::ArgbPixels;
using test_support::MakePixels;

// Copies instead of casting the pointer, which avoids alignment and aliasing trouble. On a
// little-endian host the bytes B, G, R, A read as 0xAARRGGBB. Trailing bytes that do not fill a
// word are dropped.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// The file as it is: own size, one level, 32 bits, no filtering, no key.
std::vector<uint32_t> DecodeAsIs(const std::vector<uint8_t>& file) {
    PreparedImage out;
    std::string error;
    // EXPECT is used because the ASSERT macros need a function returning void. A failed load
    // therefore runs on to the empty check below, and the caller sees an empty vector.
    EXPECT_TRUE(PrepareTextureFromMemory(file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_A8R8G8B8,
                                         D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, out, &error))
        << error;
    if (out.levels.empty()) return {};
    return Words(out.levels[0].bytes);
}

// An ARGB word in little-endian memory is already laid out as A8R8G8B8 file data, so a plain copy
// is enough.
std::vector<uint8_t> PackDds32(const ArgbPixels& image) {
    std::vector<uint8_t> bytes(image.pixels.size() * 4);
    std::memcpy(bytes.data(), image.pixels.data(), bytes.size());
    return bytes;
}

// Channels all set or all clear, so 5- and 6-bit storage keeps them exactly.
const ArgbPixels kImage = MakePixels(5, 3, [](uint32_t x, uint32_t y) -> uint32_t {
    // Each row starts two colours further on, so a flipped or shifted image does not match. Row 0
    // uses entries 0 to 4 and row 2 uses 4, 5, 6, 7, 0, so all eight occur. The odd width also
    // gives 24-bit BMP rows of 15 bytes, which need padding.
    static const uint32_t colours[] = {0xFFFF0000, 0x8000FF00, 0x400000FF, 0xFFFFFFFF,
                                       0x00000000, 0xFFFF00FF, 0xC0FFFF00, 0xFF000000};
    return colours[(x + 2 * y) % 8];
});

uint32_t Opaque(uint32_t p) {
    return p | 0xFF000000;
}

// Writes kImage in each file format and expects the same header facts and pixels back. The format
// field is what the loader should report for the file itself; the decoding then asks for A8R8G8B8
// each time.
TEST(D3dxImageTest, EveryFileFormatDecodesToTheSamePixels) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        D3DXIMAGE_FILEFORMAT file_format;
        D3DFORMAT format;
        bool keeps_alpha;
    };
    std::vector<uint8_t> rgb565;
    for (uint32_t p : kImage.pixels) {
        // Any non-zero channel sets its whole field, which is exact because the channels are 0 or
        // 255. For example 0x8000FF00 becomes 0x07E0, stored low byte first as E0 07.
        uint16_t v = static_cast<uint16_t>(((p >> 16 & 0xFF) ? 0xF800 : 0) | ((p >> 8 & 0xFF) ? 0x07E0 : 0) |
                                           ((p & 0xFF) ? 0x001F : 0));
        rgb565.push_back(static_cast<uint8_t>(v));
        rgb565.push_back(static_cast<uint8_t>(v >> 8));
    }
    // An empty IDAT chunk ahead of the data is valid PNG.
    std::vector<uint8_t> png_empty_idat = test_support::MakePng(kImage, false);
    // A chunk is a big-endian length, here zero, then the type, the data and a checksum over type
    // and data.
    const uint8_t empty_idat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    // Offset 33 is just past the 8-byte signature and the 25-byte IHDR chunk (length 4, type 4,
    // data 13, checksum 4), which must come first.
    png_empty_idat.insert(png_empty_idat.begin() + 33, std::begin(empty_idat), std::end(empty_idat));
    const Case cases[] = {
        {"bmp 24", test_support::MakeBmp(kImage, 24), D3DXIFF_BMP, D3DFMT_R8G8B8, false},
        {"bmp 24 top-down", test_support::MakeBmp(kImage, 24, true), D3DXIFF_BMP, D3DFMT_R8G8B8, false},
        {"tga 24", test_support::MakeTga(kImage, 24), D3DXIFF_TGA, D3DFMT_R8G8B8, false},
        {"tga 32", test_support::MakeTga(kImage, 32), D3DXIFF_TGA, D3DFMT_A8R8G8B8, true},
        {"tga 32 rle top-down", test_support::MakeTga(kImage, 32, true, true), D3DXIFF_TGA, D3DFMT_A8R8G8B8,
         true},
        {"tga 32 with footer", test_support::MakeTga(kImage, 32, false, false, true), D3DXIFF_TGA,
         D3DFMT_A8R8G8B8, true},
        {"tga 16", test_support::MakeTga(kImage, 16), D3DXIFF_TGA, D3DFMT_X1R5G5B5, false},
        {"png rgb", test_support::MakePng(kImage, false), D3DXIFF_PNG, D3DFMT_X8R8G8B8, false},
        {"png rgba", test_support::MakePng(kImage, true), D3DXIFF_PNG, D3DFMT_A8R8G8B8, true},
        {"png with an empty IDAT", png_empty_idat, D3DXIFF_PNG, D3DFMT_X8R8G8B8, false},
        {"dds a8r8g8b8", test_support::MakeDds(D3DFMT_A8R8G8B8, 5, 3, {PackDds32(kImage)}), D3DXIFF_DDS,
         D3DFMT_A8R8G8B8, true},
        {"dds r5g6b5", test_support::MakeDds(D3DFMT_R5G6B5, 5, 3, {rgb565}), D3DXIFF_DDS, D3DFMT_R5G6B5,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info{};
        ASSERT_TRUE(GetImageInfoFromMemory(c.file, info));
        EXPECT_EQ(info.Width, 5u);
        EXPECT_EQ(info.Height, 3u);
        EXPECT_EQ(info.MipLevels, 1u);
        EXPECT_EQ(info.ImageFileFormat, c.file_format);
        EXPECT_EQ(info.Format, c.format);
        std::vector<uint32_t> pixels = DecodeAsIs(c.file);
        // Stops here on a failed decode, so the loop below cannot index kImage.pixels past its
        // end.
        ASSERT_EQ(pixels.size(), kImage.pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Files without alpha must read as opaque: 0x00000000 is expected as 0xFF000000 there,
            // but unchanged from a file that stores alpha.
            uint32_t want = c.keeps_alpha ? kImage.pixels[i] : Opaque(kImage.pixels[i]);
            EXPECT_EQ(pixels[i], want) << "pixel " << i;
        }
    }
}

TEST(D3dxImageTest, DdsPackedLayoutsWidenToEightBitsExactly) {
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> texel;
        uint32_t expected;
    };
    // Texel bytes are little-endian: {0x21, 0x84} is 0x8421, so A, R, G, B are 8, 4, 2, 1 and
    // widen to 88, 44, 22, 11. X8 reads as opaque whatever is stored, L8 spreads over the three
    // colours with full alpha, and A8 leaves the colour black.
    const Case cases[] = {
        {D3DFMT_R5G6B5, {0x10, 0x84}, 0xFF848284},    // (16, 32, 16) -> (132, 130, 132)
        {D3DFMT_A4R4G4B4, {0x21, 0x84}, 0x88442211},  // each nibble n -> n * 17
        {D3DFMT_X8R8G8B8, {0x01, 0x02, 0x03, 0x00}, 0xFF030201},
        {D3DFMT_L8, {0x80}, 0xFF808080},
        {D3DFMT_A8, {0x80}, 0x80000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto dds = test_support::MakeDds(c.format, 1, 1, {c.texel});
        D3DXIMAGE_INFO info{};
        ASSERT_TRUE(GetImageInfoFromMemory(dds, info));
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(DecodeAsIs(dds), std::vector<uint32_t>{c.expected});
    }
}

TEST(D3dxImageTest, DefaultSizeIsTheNextPowerOfTwoAndFilterNonePadsWithTransparentBlack) {
    // The x value runs past 255 and spills from green into red, so every texel is distinct and a
    // misplaced row or column would be noticed.
    const ArgbPixels image =
        MakePixels(300, 100, [](uint32_t x, uint32_t y) { return 0xFF000000 | (x << 8) | y; });
    const auto tga = test_support::MakeTga(image, 24);
    PreparedImage out;
    ASSERT_TRUE(PrepareTextureFromMemory(tga, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_X8R8G8B8,
                                         D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, out));
    ASSERT_EQ(out.levels.size(), 1u);
    EXPECT_EQ(out.levels[0].width, 512u);
    EXPECT_EQ(out.levels[0].height, 128u);
    EXPECT_EQ(out.format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(out.source.Width, 300u);
    const auto px = Words(out.levels[0].bytes);
    EXPECT_EQ(px[0], 0xFF000000u);
    // The last source texel, (299, 99), must keep its place: 299 is 0x12B and 99 is 0x63, giving
    // 0xFF012B63. The row stride is now 512, not 300.
    EXPECT_EQ(px[99 * 512 + 299], 0xFF000000u | (299 << 8) | 99);
    EXPECT_EQ(px[99 * 512 + 300], 0xFF000000u);  // outside: black (X8 reads as opaque)

    // The stored size when asked for it; 0 counts as the default.
    ASSERT_TRUE(PrepareTextureFromMemory(tga, D3DX_DEFAULT_NONPOW2, 0, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE,
                                         D3DX_FILTER_NONE, 0, out));
    EXPECT_EQ(out.levels[0].width, 300u);
    // The two axes are handled separately: the width keeps its stored 300, while the height given
    // as 0 goes from 100 up to 128.
    EXPECT_EQ(out.levels[0].height, 128u);
    // Index 100 * 300 is the first texel of the first padded row. The target has alpha here, so
    // the padding shows as 0 and not as the opaque black seen with X8.
    EXPECT_EQ(Words(out.levels[0].bytes)[100 * 300], 0u);  // transparent black below the image
}

TEST(D3dxImageTest, ColourKeyComparesFull32BitTexels) {
    // The last texel differs from the key by one step of blue, so a comparison with any tolerance
    // would fail.
    const ArgbPixels image = MakePixels(4, 1, [](uint32_t x, uint32_t) -> uint32_t {
        const uint32_t p[] = {0xFF000000, 0x80000000, 0xFFFFFFFF, 0xFF000001};
        return p[x];
    });
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t expected[4];
    };
    const Case cases[] = {
        // 24-bit sources read as opaque: their black matches 0xFF000000.
        {"tga 24", test_support::MakeTga(image, 24), {0, 0, 0xFFFFFFFF, 0xFF000001}},
        // With alpha, half-transparent black is another colour.
        {"tga 32", test_support::MakeTga(image, 32), {0, 0x80000000, 0xFFFFFFFF, 0xFF000001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedImage out;
        ASSERT_TRUE(PrepareTextureFromMemory(c.file, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8,
                                             D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0xFF000000, out));
        const auto px = Words(out.levels[0].bytes);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(px[i], c.expected[i]) << i;
    }

    // The key applies before resizing: a keyed texel blends in as transparent black.
    const ArgbPixels pair =
        MakePixels(2, 1, [](uint32_t x, uint32_t) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    PreparedImage out;
    ASSERT_TRUE(PrepareTextureFromMemory(test_support::MakeTga(pair, 24), 1, 1, 1, D3DFMT_A8R8G8B8,
                                         D3DX_FILTER_BOX, D3DX_FILTER_NONE, 0xFF000000, out));
    // The key turns the black texel into 0, and averaging it with 0xFFFFFFFF gives 127.5 per
    // channel, rounded up to 0x80. Resizing first would give 0xFF808080, which no longer matches
    // the key and would stay opaque.
    EXPECT_EQ(Words(out.levels[0].bytes)[0], 0x80808080u);
}

TEST(D3dxImageTest, ConvertsToTheRequestedFormat) {
    const ArgbPixels image =
        MakePixels(2, 1, [](uint32_t x, uint32_t) { return x ? 0x80FF8040u : 0xFF204060u; });
    const auto file = test_support::MakeTga(image, 32);
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> expected;  // both pixels, little-endian
    };
    // Fields are rounded, not truncated. In A4R4G4B4, 0x20 is 1.88 of 15 and becomes 2, so
    // 0xFF204060 packs to 0xF246, stored as 46 F2. In A1R5G5B5 the alpha 0x80 still sets the
    // single bit: 0x80FF8040 packs to 0xFE08.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, {0x60, 0x40, 0x20, 0xFF, 0x40, 0x80, 0xFF, 0xFF}},
        // 5:6:5 rounds to nearest: 0x20 -> 4, 0x40 -> 16, 0x60 -> 12; 0xFF -> 31, 0x80 -> 32, 0x40 -> 8.
        {D3DFMT_R5G6B5, {0x0C, 0x22, 0x08, 0xFC}},
        {D3DFMT_A1R5G5B5, {0x0C, 0x91, 0x08, 0xFE}},
        {D3DFMT_A4R4G4B4, {0x46, 0xF2, 0x84, 0x8F}},
        // Luminance with Rec. 709 weights: 0x20, 0x40, 0x60 -> 0x3C; 0xFF, 0x80, 0x40 -> 0x96.
        {D3DFMT_L8, {0x3C, 0x96}},
        {D3DFMT_A8, {0xFF, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        PreparedImage out;
        ASSERT_TRUE(PrepareTextureFromMemory(file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, c.format,
                                             D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, out));
        EXPECT_EQ(out.format, c.format);
        EXPECT_EQ(out.levels[0].bytes, c.expected);
    }
}

TEST(D3dxImageTest, FiltersResizeAsDefined) {
    // Makes a one-row opaque grey image. Multiplying by 0x010101 copies the value into R, G and B.
    // The inner lambda captures the vector by value, so it holds its own copy.
    const auto grey = [](std::vector<uint32_t> values) {
        return MakePixels(static_cast<uint32_t>(values.size()), 1,
                          [values](uint32_t x, uint32_t) { return 0xFF000000 | values[x] * 0x010101u; });
    };
    const ArgbPixels four = grey({0, 100, 200, 40});
    const ArgbPixels two = grey({0, 200});
    struct Case {
        const char* name;
        // Points at one of the two local images above, which outlive the table.
        const ArgbPixels* source;
        UINT width;
        DWORD filter;
        std::vector<uint32_t> expected;
    };
    // Triangle, left texel: its centre lies at source position 1, so the texel centres at -0.5,
    // 0.5, 1.5 and 2.5 weigh 0.25, 0.75, 0.75 and 0.25, with a sum of 2. Wrapping puts 40 at the
    // left: (10 + 0 + 75 + 50) / 2 = 67.5, rounded to 68. Mirroring puts 0 there instead: 62.5,
    // rounded to 63. Point takes the texel on the right of each pair, and none copies the first
    // two unscaled.
    const Case cases[] = {
        {"point down", &four, 2, D3DX_FILTER_POINT, {100, 40}},
        {"box down", &four, 2, D3DX_FILTER_BOX, {50, 120}},
        {"linear down", &four, 2, D3DX_FILTER_LINEAR, {50, 120}},
        // A tent two source texels wide on each side; off the edge wraps round by default.
        {"triangle down", &four, 2, D3DX_FILTER_TRIANGLE, {68, 103}},
        {"triangle down mirrored", &four, 2, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, {63, 108}},
        {"point up", &two, 4, D3DX_FILTER_POINT, {0, 0, 200, 200}},
        {"linear up", &two, 4, D3DX_FILTER_LINEAR, {50, 50, 150, 150}},
        {"linear up mirrored", &two, 4, D3DX_FILTER_LINEAR | D3DX_FILTER_MIRROR_U, {0, 50, 150, 200}},
        {"none down", &four, 2, D3DX_FILTER_NONE, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedImage out;
        ASSERT_TRUE(PrepareTextureFromMemory(test_support::MakeTga(*c.source, 24), c.width, 1, 1,
                                             D3DFMT_A8R8G8B8, c.filter, D3DX_FILTER_NONE, 0, out));
        const auto px = Words(out.levels[0].bytes);
        ASSERT_EQ(px.size(), c.expected.size());
        // For "linear up" the first output centre falls a quarter texel left of source texel 0, so
        // it takes 0.75 of that texel and 0.25 of its neighbour beyond the edge. Wrapped, the
        // neighbour is 200 and the result 50; mirrored, it is 0 and the result 0.
        for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i], 0xFF000000 | c.expected[i] * 0x010101u) << i;
    }
}

TEST(D3dxImageTest, MipChainsAreBuiltWithTheMipFilter) {
    // 4 x 2 with 2 x 2 quads of 0/40/80/120 and 200/200/200/200.
    const ArgbPixels image = MakePixels(4, 2, [](uint32_t x, uint32_t y) -> uint32_t {
        // The left quad is 0, 40 over 80, 120. Its mean of 60 differs from each of its texels, so
        // a box filter and a point filter give different results.
        uint32_t v = x < 2 ? (x + 2 * y) * 40 : 200;
        return 0xFF000000 | v * 0x010101u;
    });
    PreparedImage out;
    ASSERT_TRUE(PrepareTextureFromMemory(test_support::MakeTga(image, 24), D3DX_DEFAULT, D3DX_DEFAULT,
                                         D3DX_DEFAULT, D3DFMT_X8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 0, out));
    // A side stops halving at 1, so 2 x 1 is followed by 1 x 1 and the chain ends there.
    ASSERT_EQ(out.levels.size(), 3u);  // 4x2, 2x1, 1x1
    EXPECT_EQ(out.levels[1].width, 2u);
    EXPECT_EQ(out.levels[1].height, 1u);
    EXPECT_EQ(out.levels[2].width, 1u);
    EXPECT_EQ(out.levels[2].height, 1u);
    EXPECT_EQ(Words(out.levels[1].bytes), (std::vector<uint32_t>{0xFF3C3C3C, 0xFFC8C8C8}));  // box: 60, 200
    // Built from the level above: (60 + 200) / 2 = 130, or 0x82.
    EXPECT_EQ(Words(out.levels[2].bytes), (std::vector<uint32_t>{0xFF828282}));              // 130

    // A count above the full chain is cut to it.
    ASSERT_TRUE(PrepareTextureFromMemory(test_support::MakeTga(image, 24), D3DX_DEFAULT, D3DX_DEFAULT, 9,
                                         D3DFMT_X8R8G8B8, D3DX_DEFAULT, D3DX_FILTER_POINT, 0, out));
    EXPECT_EQ(out.levels.size(), 3u);
    // Point picks 120 (0x78) from the left quad where box gave 60. The right quad is 200
    // throughout and comes out the same either way.
    EXPECT_EQ(Words(out.levels[1].bytes), (std::vector<uint32_t>{0xFF787878, 0xFFC8C8C8}));  // point: (1, 1)
}

// Each block holds c0 low byte first, then c1 and the indices as zeros. Index 0 selects c0 for all
// sixteen texels, so the block is one flat opaque colour.
std::vector<uint8_t> SolidDxt1(uint16_t colour, size_t blocks) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < blocks; ++i) {
        out.insert(out.end(),
                   {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), 0, 0, 0, 0, 0, 0});
    }
    return out;
}

TEST(D3dxImageTest, DdsBlocksAndLevelsAreKeptWhereTheyFit) {
    // 8 x 8 DXT1: four blocks, the second one holds black texels (index 1 of c1 = 0).
    std::vector<uint8_t> top = SolidDxt1(0xF800, 4);
    top[8 + 2] = 0, top[8 + 3] = 0;        // c1 = black
    // Indices take two bits per texel from the low bits up, so 0x01 in the first index byte
    // affects texel 0 and leaves texels 1 to 3 on c0.
    top[8 + 4] = 0x01;                     // texel 0 of block 1 uses c1
    top[8 + 0] = 0x00, top[8 + 1] = 0xF8;  // c0 = red > c1: four colours
    const std::vector<uint8_t> blue = SolidDxt1(0x001F, 1), green = SolidDxt1(0x07E0, 1),
                               white = SolidDxt1(0xFFFF, 1);
    // The levels are 8 x 8, 4 x 4, 2 x 2 and 1 x 1, taking 4, 1, 1 and 1 blocks. Each smaller
    // level has a colour that filtering the red top could not produce, so levels taken from the
    // file are recognisable.
    const auto dds = test_support::MakeDds(D3DFMT_DXT1, 8, 8, {top, blue, green, white});

    D3DXIMAGE_INFO info{};
    ASSERT_TRUE(GetImageInfoFromMemory(dds, info));
    EXPECT_EQ(info.MipLevels, 4u);
    EXPECT_EQ(info.Format, D3DFMT_DXT1);

    // Defaults: the file's format and its stored levels, blocks unchanged.
    PreparedImage out;
    ASSERT_TRUE(PrepareTextureFromMemory(dds, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, out));
    EXPECT_EQ(out.format, D3DFMT_DXT1);
    ASSERT_EQ(out.levels.size(), 4u);
    EXPECT_EQ(out.levels[0].bytes, top);
    EXPECT_EQ(out.levels[1].bytes, blue);
    EXPECT_EQ(out.levels[3].bytes, white);

    // Colour key: only the block with black texels is encoded again, and its black turns transparent.
    ASSERT_TRUE(PrepareTextureFromMemory(dds, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_DXT1, D3DX_DEFAULT,
                                         D3DX_FILTER_POINT | D3DX_FILTER_MIRROR, 0xFF000000, out));
    ASSERT_EQ(out.levels[0].bytes.size(), top.size());
    // Blocks 0, 2 and 3 must be byte for byte the same, since encoding them again could shift
    // their colours. Block 1, bytes 8 to 15, is left out and decoded below.
    EXPECT_TRUE(std::equal(top.begin(), top.begin() + 8, out.levels[0].bytes.begin()));
    EXPECT_TRUE(std::equal(top.begin() + 16, top.end(), out.levels[0].bytes.begin() + 16));
    uint32_t texels[16];
    ASSERT_TRUE(platform::gfx::dx::DecodeDxt(D3DFMT_DXT1, out.levels[0].bytes.data() + 8, 8, 4, 4,
                                             reinterpret_cast<uint8_t*>(texels), 16));
    // DXT1 can express transparent black only as index 3 of a block with c0 <= c1, so the new
    // block must have left the four-colour mode. Texel 1 must still be exact red.
    EXPECT_EQ(texels[0], 0u);
    EXPECT_EQ(texels[1], 0xFFFF0000u);

    // A size other than the file's: the levels are made from the resized top level.
    ASSERT_TRUE(PrepareTextureFromMemory(dds, 4, 4, 2, D3DFMT_A8R8G8B8, D3DX_FILTER_POINT, D3DX_FILTER_POINT,
                                         0, out));
    ASSERT_EQ(out.levels.size(), 2u);
    // Level 1 is 2 x 2 and descends from the red top level. The file's own 4 x 4 level has the
    // size of the new top level but is blue, so reusing it would show.
    EXPECT_EQ(Words(out.levels[1].bytes)[0], 0xFFFF0000u);  // not the file's blue level
}

TEST(D3dxImageTest, DxtNonPowerOfTwoKeepsOrRoundsItsSize) {
    // 300 x 100 DXT1 (75 x 25 blocks): as stored it stays; by default it becomes 512 x 128.
    const auto dds = test_support::MakeDds(D3DFMT_DXT1, 300, 100, {SolidDxt1(0x07E0, 75 * 25)});
    PreparedImage out;
    // The key is set but no texel is black, so the blocks have no reason to change.
    ASSERT_TRUE(PrepareTextureFromMemory(dds, 300, 100, 1, D3DFMT_DXT1, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                         0xFF000000, out));
    EXPECT_EQ(out.levels[0].width, 300u);
    EXPECT_EQ(out.levels[0].bytes.size(), 75u * 25 * 8);
    ASSERT_TRUE(PrepareTextureFromMemory(dds, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_UNKNOWN,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, out));
    EXPECT_EQ(out.format, D3DFMT_DXT1);
    EXPECT_EQ(out.levels[0].width, 512u);
    EXPECT_EQ(out.levels[0].height, 128u);
    // Halving 512 down to 1 gives ten levels; the longer side decides the count.
    EXPECT_EQ(out.levels.size(), 10u);
    EXPECT_EQ(out.levels[0].bytes.size(), 128u * 32 * 8);
    EXPECT_EQ(out.levels[9].bytes.size(), 8u);  // 1 x 1 still takes a block
    std::vector<uint32_t> px(512 * 128);
    // For block formats the pitch is the size of a row of blocks: 512 / 4 = 128 blocks of 8 bytes.
    ASSERT_TRUE(platform::gfx::dx::ConvertToArgb(D3DFMT_DXT1, out.levels[0].bytes.data(), 128 * 8, 512, 128,
                                                 reinterpret_cast<uint8_t*>(px.data()), 512 * 4));
    EXPECT_EQ(px[64 * 512 + 256], 0xFF00FF00u);  // green, stretched over the whole texture
}

// Damages valid files one way at a time and expects a refusal with a message and no levels. The
// helpers take the bytes by value, so each case starts from an intact file.
TEST(D3dxImageTest, BadInputFailsCleanly) {
    const ArgbPixels small =
        MakePixels(8, 8, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 30) | (y << 8); });
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Writes little-endian, as BMP and DDS store their fields. PNG is big-endian, so 0x00FFFFFF
    // written at its width, offset 16, reads as 0xFFFFFF00, which is still far beyond what the
    // format allows.
    auto patch32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return bytes;
    };
    auto patch16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
        return bytes;
    };
    const auto bmp = test_support::MakeBmp(small, 24);
    const auto tga = test_support::MakeTga(small, 32);
    const auto rle = test_support::MakeTga(small, 32, true);
    const auto dds = test_support::MakeDds(D3DFMT_DXT5, 8, 8, {std::vector<uint8_t>(64, 0)});
    const auto png = test_support::MakePng(small, true);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(platform::gfx::dx::EncodeJpeg(reinterpret_cast<const uint8_t*>(small.pixels.data()), 8, 8, 32,
                                              80, jpeg));
    std::vector<uint8_t> huge_jpeg = jpeg;
    for (size_t i = 0; i + 8 < huge_jpeg.size(); ++i) {
        // After the FF C0 marker come a two-byte length and one precision byte, then height and
        // width, big-endian, at i + 5 and i + 7. 0x1F40 is 8000. The loop bound keeps i + 8 inside
        // the file.
        if (huge_jpeg[i] == 0xFF && huge_jpeg[i + 1] == 0xC0) {  // start of frame: height, width
            huge_jpeg[i + 5] = 0x1F, huge_jpeg[i + 6] = 0x40, huge_jpeg[i + 7] = 0x1F,
                          huge_jpeg[i + 8] = 0x40;
            break;
        }
    }
    std::vector<uint8_t> bogus_huffman = jpeg;
    for (size_t i = 0; i + 21 < bogus_huffman.size(); ++i) {
        // After FF C4 come a two-byte length and a table id, so the sixteen counts, one per code
        // length, start at i + 5. Set to 255 they add up to 4080 codes, where a table may hold
        // 256.
        if (bogus_huffman[i] == 0xFF && bogus_huffman[i + 1] == 0xC4) {  // a table of 16 x 255 codes
            for (size_t k = 0; k < 16; ++k) bogus_huffman[i + 5 + k] = 0xFF;
            break;
        }
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    // BMP height 0x80000000 is the lowest signed value, whose negation does not fit in 32 bits.
    // DDS data starts at 128, so 100 bytes end inside the header. For the mip case the flags at
    // offset 8 declare a level count and offset 28 sets it to 4: DXT5 then needs 64 + 16 + 16 + 16
    // = 112 bytes, but 64 are there. The value 0x200 at offset 112 is the cube map bit.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {1, 2, 3}},
        {"bmp cut short", cut(bmp, bmp.size() - 10)},
        {"bmp width past the data", patch32(bmp, 18, 100000)},
        {"bmp absurd height", patch32(bmp, 22, 0x80000000u)},
        {"tga cut short", cut(tga, tga.size() - 1)},
        {"tga rle cut short", cut(rle, rle.size() - 3)},
        {"tga absurd size", patch16(patch16(tga, 12, 65535), 14, 65535)},
        {"dds header only", cut(dds, 100)},
        {"dds data short", cut(dds, dds.size() - 1)},
        {"dds absurd size", patch32(patch32(dds, 12, 16384), 16, 16384)},
        {"dds mip levels past the data", patch32(patch32(dds, 8, 0x21007), 28, 4)},
        {"dds cube map", patch32(dds, 112, 0x200)},
        {"png cut short", cut(png, png.size() - 40)},
        {"png absurd size", patch32(png, 16, 0x00FFFFFF)},
        {"jpeg cut in its header", cut(jpeg, 20)},
        {"jpeg claiming 8000 x 8000", huge_jpeg},
        {"jpeg huffman table of more than 256 codes", bogus_huffman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message or level from an earlier file cannot affect the
        // checks.
        PreparedImage out;
        std::string error;
        EXPECT_FALSE(PrepareTextureFromMemory(c.file, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0xFF000000, out, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.levels.empty());
    }

    // Arguments D3DX refuses.
    PreparedImage out;
    // The file is intact in these three calls, so the refusal must come from the argument: a
    // filter value that is no D3DX filter, a depth format as the target, then a width of 16384.
    EXPECT_FALSE(PrepareTextureFromMemory(tga, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_A8R8G8B8, 9,
                                          D3DX_DEFAULT, 0, out));
    EXPECT_FALSE(PrepareTextureFromMemory(tga, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_D16, D3DX_DEFAULT,
                                          D3DX_DEFAULT, 0, out));
    EXPECT_FALSE(
        PrepareTextureFromMemory(tga, 16384, 8, 1, D3DFMT_A8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 0, out));
}

}  // namespace
