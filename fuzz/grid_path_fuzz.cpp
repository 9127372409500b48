// Path finding over terrain from zone files, with the search window's size and both points from
// the input (they come from server positions and clicks): every read must stay inside the terrain
// windows, no arithmetic may overflow, and a search must end within its cap.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/map_attribute.h"
#include "fuzz_seeds.h"
#include "navigation/path_finding.h"

namespace {

struct Input {
    int32_t width, height;
    int32_t x0, y0, x1, y1;
    float px, py;
};

// The rest of the input lays out a block of cells around the start: one attribute byte and one
// height byte each, row by row.
constexpr int kBlock = 48;

std::vector<uint8_t> Seed(const Input& input, const std::vector<uint8_t>& cells) {
    std::vector<uint8_t> seed(sizeof(Input));
    std::memcpy(seed.data(), &input, sizeof(Input));
    seed.insert(seed.end(), cells.begin(), cells.end());
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<uint8_t> wall(kBlock * kBlock * 2, 0);
    for (int y = 0; y < kBlock - 10; ++y) wall[(y * kBlock + 30) * 2] = 1;
    std::vector<uint8_t> steps(kBlock * kBlock * 2, 0);
    for (int i = 0; i < kBlock * kBlock; ++i) {
        steps[i * 2] = static_cast<uint8_t>(i % 11 == 0 ? 4 : 0);
        steps[i * 2 + 1] = static_cast<uint8_t>((i / 5) * 7);
    }
    return {
        Seed({384, 384, 300, 300, 320, 300, 310.5f, 2.0f}, wall),
        Seed({4096, 384, 20, 300, 60, 310, 1.0f, 7.3f}, steps),
        Seed({70000, 70000, -2147483647, 5, 2147483647, 9, 1e30f, -4.0f}, {}),
        Seed({128, 128, 700, 760, 760, 700, 0.0f, 0.0f}, wall),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(Input)) return 0;
    Input in;
    std::memcpy(&in, data, sizeof(Input));
    const uint8_t* cells = data + sizeof(Input);
    const size_t count = std::min<size_t>((size - sizeof(Input)) / 2, kBlock * kBlock);
    // Calls `cell` with the window index and input index of each block cell inside the windows.
    auto for_block = [&](auto&& cell) {
        for (size_t i = 0; i < count; ++i) {
            int64_t x = static_cast<int64_t>(in.x0) - kBlock / 2 + static_cast<int64_t>(i % kBlock);
            int64_t y = static_cast<int64_t>(in.y0) - kBlock / 2 + static_cast<int64_t>(i / kBlock);
            if (x >= 0 && x < kWindowSize && y >= 0 && y < kWindowSize) cell(y * kWindowSize + x, i);
        }
    };
    for_block([&](int64_t w, size_t i) {
        WindowAttributeGrid[w] = cells[i * 2];
        WindowHeightGrid[w] = static_cast<int16_t>(static_cast<int8_t>(cells[i * 2 + 1]) * 4);
    });
    JPathGridMap map;
    map.SetSize(in.width, in.height);
    PathResult result;
    FindPath(result, map, in.x0, in.y0, in.x1, in.y1);
    map.IsLineClear(in.px, in.py, static_cast<float>(in.x1), static_cast<float>(in.y1));
    float px = in.px, py = in.py;
    LineAxisIntersect(in.x0, in.y0, in.x1, in.y1, &px, &py);
    // Flat ground again for the next input.
    for_block([&](int64_t w, size_t) {
        WindowAttributeGrid[w] = 0;
        WindowHeightGrid[w] = 0;
    });
    return 0;
}
