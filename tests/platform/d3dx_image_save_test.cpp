// Saving surfaces: the 24-bit BMP and the JPEG (read back by libjpeg-turbo itself).
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "platform/gfx/dx/d3dx_image.h"
#include "support/writers/image_writers.h"

namespace {

using platform::gfx::dx::EncodeBmp;
using platform::gfx::dx::EncodeJpeg;

// Reads a little-endian field byte by byte, so alignment does not matter. The top byte is cast
// first because shifting an int of 128 or more left by 24 would reach the sign bit. There is no
// bounds check, so callers assert the size beforehand.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Encodes two rows held at a pitch of 16 bytes, four words each, of which three are pixels. The
// fourth word is a marker that must not turn up in the output. The headers, row order and padding
// are checked first, then the file is read back through the texture loader.
TEST(D3dxImageSaveTest, BmpIsBottomUpTwentyFourBitWithPaddedRows) {
    // 3 x 2 with a row pitch wider than the pixels: only the pixels are read.
    const uint32_t rows[2][4] = {{0xFF112233, 0x80445566, 0x00778899, 0xDEADBEEF},
                                 {0xFFAABBCC, 0xFFDDEEFF, 0xFF010203, 0xDEADBEEF}};
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(EncodeBmp(reinterpret_cast<const uint8_t*>(rows), 3, 2, 16, bmp));
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. This assertion also
    // guards the fixed offsets read below.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // 9 bytes of pixels padded to 12
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32At(bmp, 2), bmp.size());
    EXPECT_EQ(U32At(bmp, 10), 54u);
    EXPECT_EQ(U32At(bmp, 18), 3u);
    // A positive height is what marks a BMP as bottom-up; a top-down file would store it negated.
    EXPECT_EQ(U32At(bmp, 22), 2u);
    EXPECT_EQ(bmp[28], 24);
    // The bottom row comes first, as B, G, R.
    const std::vector<uint8_t> first(bmp.begin() + 54, bmp.begin() + 66);
    // 0xFFAABBCC becomes CC BB AA. The last three bytes are padding and must be zero; a leaked
    // marker word would show up here as EF BE AD.
    EXPECT_EQ(first, (std::vector<uint8_t>{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0}));

    // Our own reader takes it back.
    platform::gfx::dx::PreparedImage image;
    // D3DX_DEFAULT_NONPOW2 keeps the 3 x 2 size, so the level is six tightly packed texels, or 24
    // bytes. The source alphas 0x80 and 0x00 come back as 0xFF because 24-bit pixels store none.
    ASSERT_TRUE(platform::gfx::dx::PrepareTextureFromMemory(bmp, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                                            1, D3DFMT_X8R8G8B8, D3DX_FILTER_NONE,
                                                            D3DX_FILTER_NONE, 0, image));
    std::vector<uint32_t> px(6);
    std::memcpy(px.data(), image.levels[0].bytes.data(), 24);
    EXPECT_EQ(
        px, (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC, 0xFFDDEEFF, 0xFF010203}));

    // Three pixels need 12 bytes a row, so a pitch of 8 cannot hold them.
    EXPECT_FALSE(EncodeBmp(reinterpret_cast<const uint8_t*>(rows), 3, 2, 8, bmp));  // pitch below the width
    EXPECT_FALSE(EncodeBmp(nullptr, 3, 2, 16, bmp));
    EXPECT_FALSE(EncodeBmp(reinterpret_cast<const uint8_t*>(rows), 0, 2, 16, bmp));
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and OnReadError
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegReadError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it, hence the jump back into ReadJpeg.
[[noreturn]] void OnReadError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegReadError*>(cinfo->err)->jump, 1);
}

// Decodes with libjpeg-turbo into B, G, R, X rows.
bool ReadJpeg(const std::vector<uint8_t>& file, unsigned& width, unsigned& height,
              std::vector<uint8_t>& bgrx) {
    jpeg_decompress_struct cinfo;
    JpegReadError error;
    // jpeg_std_error fills in every handler, so the override has to follow it. The default
    // error_exit would end the whole test process.
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnReadError;
    // The jump target is set before the first decoder call that can fail; later errors land here,
    // release the decoder and report false.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Must sit between these two calls: reading the header sets a default output space, and
    // starting the decompressor fixes the choice.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    width = cinfo.output_width;
    height = cinfo.output_height;
    // The output size is valid once decompression has started, so the buffer is sized here and not
    // earlier.
    bgrx.assign(static_cast<size_t>(width) * height * 4, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both picks the next row and ends the
        // loop.
        JSAMPROW row = bgrx.data() + static_cast<size_t>(cinfo.output_scanline) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

TEST(D3dxImageSaveTest, JpegDecodesBackCloseToTheSource) {
    // Four flat quadrants (red, green, blue, white) of 32 x 24 pixels each.
    const auto image = test_support::MakePixels(64, 48, [](uint32_t x, uint32_t y) -> uint32_t {
        const uint32_t quadrant[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        // The two comparisons form an index from 0 to 3: (48, 12) gives 1 + 0, green, and (16, 36)
        // gives 0 + 2, blue.
        return quadrant[(x >= 32) + 2 * (y >= 24)];
    });
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 64, 48, 64 * 4, 90, jpeg));
    ASSERT_GT(jpeg.size(), 4u);
    // FF D8 is the start-of-image marker that opens a JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    unsigned width = 0, height = 0;
    std::vector<uint8_t> bgrx;
    ASSERT_TRUE(ReadJpeg(jpeg, width, height, bgrx));
    ASSERT_EQ(width, 64u);
    ASSERT_EQ(height, 48u);
    // Quadrant centres, away from the edges where chroma subsampling blurs.
    const struct { uint32_t x, y; } probes[] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
    for (const auto& p : probes) {
        const uint32_t want = image.At(p.x, p.y);
        const uint8_t* got = &bgrx[(static_cast<size_t>(p.y) * 64 + p.x) * 4];
        EXPECT_NEAR(got[0], want & 0xFF, 8) << p.x << "," << p.y;
        EXPECT_NEAR(got[1], (want >> 8) & 0xFF, 8) << p.x << "," << p.y;
        EXPECT_NEAR(got[2], (want >> 16) & 0xFF, 8) << p.x << "," << p.y;
    }

    // The texture path reads it too.
    platform::gfx::dx::PreparedImage texture;
    ASSERT_TRUE(platform::gfx::dx::PrepareTextureFromMemory(
        jpeg, D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, texture));
    EXPECT_EQ(texture.source.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(texture.format, D3DFMT_X8R8G8B8);
    ASSERT_EQ(texture.levels[0].width, 64u);
    ASSERT_EQ(texture.levels[0].height, 64u);  // 48 rounded up; the rest transparent black
    for (const auto& p : probes) {
        uint32_t got = 0;
        std::memcpy(&got, texture.levels[0].bytes.data() + (static_cast<size_t>(p.y) * 64 + p.x) * 4, 4);
        const uint8_t* lib = &bgrx[(static_cast<size_t>(p.y) * 64 + p.x) * 4];
        // Unlike the probes above this allows no tolerance: both sides decode the same file, so
        // they must agree to the bit. The width is already a power of two, so one offset serves
        // both buffers.
        EXPECT_EQ(got, 0xFF000000u | (lib[2] << 16) | (lib[1] << 8) | lib[0]);
    }

    // Lower quality, smaller file; quality outside 1..100 is held to it.
    std::vector<uint8_t> low, clamped;
    ASSERT_TRUE(EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 64, 48, 64 * 4, 10, low));
    ASSERT_TRUE(
        EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 64, 48, 64 * 4, 500, clamped));
    // Quality 500 must give the same bytes as quality 100, which shows it is clamped and not
    // refused.
    std::vector<uint8_t> best;
    ASSERT_TRUE(EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 64, 48, 64 * 4, 100, best));
    EXPECT_LT(low.size(), jpeg.size());
    EXPECT_EQ(clamped, best);
    // A row of 64 pixels takes 256 bytes, so a pitch of 100 is refused.
    EXPECT_FALSE(EncodeJpeg(reinterpret_cast<const uint8_t*>(image.pixels.data()), 64, 48, 100, 90, jpeg));
}

}  // namespace
