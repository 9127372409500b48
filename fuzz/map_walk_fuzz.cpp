// The line walks over the cell windows with coordinates, origin and climb limit from the input
// (they come from server positions and zone files): every read must stay inside the windows.
#include <cstring>
#include <vector>

#include "data/map_attribute.h"
#include "fuzz_seeds.h"

namespace {

// The fuzz input is copied straight over this struct, so its layout is the input format: 8 bytes
// of origin, 8 of end points, 4 of climb limit and 1 flag byte, padded to 24. Reordering fields
// changes what saved inputs mean.
struct Input {
    int32_t origin_x, origin_z;
    int16_t x0, z0, x1, z1;
    int32_t climb;
    uint8_t restricted;
};

std::vector<uint8_t> Seed(const Input& input) {
    std::vector<uint8_t> seed(sizeof(Input));
    std::memcpy(seed.data(), &input, sizeof(Input));
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Seed({0, 0, 10, 10, 13, 11, 13, 0}),
        Seed({3328, 512, 3580, 600, 3590, 620, 26, 1}),
        Seed({-500, 4000, 1, 4095, 4095, 1, -7, 0}),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(Input)) return 0;
    // Filled once, from the index alone, so an input meets the same cells in every run. Heights
    // stay within -48..48: cell 1 gets 7919 % 97 = 62, less 48 = 14. About one cell in five gets
    // the attribute 0x0241.
    static bool filled = [] {
        for (uint32_t i = 0; i < kWindowCellCount; ++i) {
            WindowHeightGrid[i] = static_cast<int16_t>(static_cast<int>(i * 7919u % 97) - 48);
            WindowAttributeGrid[i] = static_cast<uint16_t>(i * 104729u % 5 == 0 ? 0x0241 : 0);
        }
        return true;
    }();
    (void)filled;
    Input in;
    // Copied rather than cast, as the fuzzer's bytes need not be aligned for an int32_t.
    std::memcpy(&in, data, sizeof(Input));
    g_nWindowOriginX = in.origin_x;
    g_nWindowOriginZ = in.origin_z;
    // Bit 0 sets this global; bit 1 goes to BASE_CheckLineClear on its own, so the two vary
    // independently.
    g_nRestrictedArea = in.restricted & 1;
    int x = 0, z = 0;
    BASE_WalkLine(in.x0, in.z0, in.x1, in.z1, &x, &z, in.climb);
    BASE_WalkLineBlocked(in.x0, in.z0, in.x1, in.z1, &x, &z, in.climb);
    BASE_CheckLineClear(in.x0, in.z0, in.x1, in.z1, in.restricted & 2);
    BASE_CheckLineWalkable(in.x0, in.z0, in.x1, in.z1, in.climb);
    BASE_GetMapAttr(in.x0, in.z0);
    BASE_GetRegionAt(in.x0, in.z0);
    return 0;
}
