// The cursor readers over arbitrary bytes: every file is read as ".cur" and as ".ani".
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_seeds.h"
#include "platform/window/cursor_file.h"
#include "support/writers/cursor_writer.h"

namespace {

// Takes the same bytes through the still cursor reader, the animated one and the general one, and
// traps when a successful result contradicts itself. The seeds start from well-formed files: one
// small bitmap at each bit depth, a PNG image, and two animations assembled from those cursors.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<std::vector<uint8_t>> curs;
    for (int bits : {1, 4, 8, 24, 32}) {
        test_support::CursorBitmap b;
        // Five pixels do not fill a whole 4-byte row at most depths: at 24 bits a row is 15 bytes
        // and is stored in 16.
        b.width = 5;
        b.height = 3;
        b.hotspot_x = 2;
        b.bits = bits;
        b.palette = {0x000000, 0xFFFFFF, 0x808080};
        for (int i = 0; i < 15; ++i)
            b.pixels.push_back(bits <= 8 ? static_cast<uint32_t>(i % 2) : 0xFF000000u + i * 0x111111u);
        b.mask.assign(15, 0);
        b.mask[7] = 1;
        curs.push_back(test_support::WriteCurFile(b));
    }
    test_support::CursorBitmap png;
    png.width = png.height = 4;
    png.pixels.assign(16, 0x80FF8000);
    png.png = true;
    curs.push_back(test_support::WriteCurFile(png));
    seeds = curs;

    test_support::AniSpec ani;
    ani.frames = {curs[0], curs[2], curs[5]};
    seeds.push_back(test_support::WriteAniFile(ani));
    ani.sequence = {2, 1, 0, 1};
    ani.rates = {3, 6, 9, 12};
    seeds.push_back(test_support::WriteAniFile(ani));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto cur = platform::ReadCurFile(bytes);
    // The cast widens the product, so large dimensions cannot wrap in 32 bits and match a small
    // pixel buffer.
    if (cur && cur->pixels.size() != static_cast<size_t>(cur->width) * cur->height) __builtin_trap();
    auto ani = platform::ReadAniFile(bytes);
    if (ani) {
        if (ani->step_frames.size() != ani->step_jiffies.size()) __builtin_trap();
        // Steps refer to frames by index.
        for (uint32_t f : ani->step_frames)
            if (f >= ani->frames.size()) __builtin_trap();
    }
    platform::ReadCursorFile(bytes);
    return 0;
}
