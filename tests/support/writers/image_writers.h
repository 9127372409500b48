// Writers of the image files the texture code reads: BMP, TGA, DDS and PNG, from 32-bit pixels
// (0xAARRGGBB words, rows top-down). Small and plain, so tests can build exact fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

struct ArgbPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height, rows top-down

    uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A width x height image where every pixel is make(x, y).
template <typename F>
ArgbPixels MakePixels(uint32_t width, uint32_t height, F make) {
    ArgbPixels image{width, height, {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) image.pixels.push_back(make(x, y));
    return image;
}

// BMP with a 40-byte info header; bits 24 or 32 (32 stores alpha but declares no alpha mask).
std::vector<uint8_t> MakeBmp(const ArgbPixels& image, int bits = 24, bool top_down = false);

// TGA type 2 (or 10 with `rle`); depth 16 (X1R5G5B5), 24 or 32. `footer` appends the 26-byte
// TGA 2.0 footer.
std::vector<uint8_t> MakeTga(const ArgbPixels& image, int depth = 32, bool rle = false, bool top_down = false,
                             bool footer = false);

// DDS with the given top-level size and levels stored as given (bytes exactly as they follow the
// header). `format` is a D3DFORMAT value: DXT1 to DXT5 (FourCC) or A8R8G8B8, X8R8G8B8, R5G6B5,
// A4R4G4B4, L8, A8 (masks). More than one level sets the mip count.
std::vector<uint8_t> MakeDds(uint32_t format, uint32_t width, uint32_t height,
                             const std::vector<std::vector<uint8_t>>& levels);

// PNG, 8 bits per channel, RGB or RGBA, zlib "stored" blocks (no compression).
std::vector<uint8_t> MakePng(const ArgbPixels& image, bool alpha);

}  // namespace test_support
