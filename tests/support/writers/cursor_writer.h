// Writers of cursor files: ".cur" with one image (a bitmap at 1, 4, 8, 24 or 32 bits with its
// mask, or a PNG) and ".ani" built from such files.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

struct CursorBitmap {
    int width = 0;
    int height = 0;
    int hotspot_x = 0;
    int hotspot_y = 0;
    int bits = 32;                  // 1, 4, 8, 24 or 32
    std::vector<uint32_t> palette;  // 0x00RRGGBB, for 8 bits or fewer
    std::vector<uint32_t> pixels;   // palette indices, or 0xAARRGGBB; top row first
    std::vector<uint8_t> mask;      // per pixel, 1 = transparent; empty = all 0
    bool png = false;               // store the pixels (0xAARRGGBB) as a PNG image instead
};

std::vector<uint8_t> WriteCurFile(const CursorBitmap& image);

inline constexpr uint32_t kAniDerived = 0xFFFFFFFF;

struct AniSpec {
    std::vector<std::vector<uint8_t>> frames;  // ".cur" files
    std::vector<uint32_t> rates;               // jiffies per step; empty: no "rate" chunk
    std::vector<uint32_t> sequence;            // frame per step; empty: no "seq " chunk
    uint32_t display_rate = 10;
    // Header values; kAniDerived takes them from the lists above.
    uint32_t frame_count = kAniDerived;
    uint32_t step_count = kAniDerived;
    uint32_t flags = kAniDerived;  // 1: frames are cursor files, 2: sequenced
};

std::vector<uint8_t> WriteAniFile(const AniSpec& spec);

}  // namespace test_support
