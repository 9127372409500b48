// The navigation cell reader over a whole ".nvi" file.
#include <vector>

#include "fuzz_seeds.h"
#include "support/writers/mesh_writers.h"
#include "world/mesh_manager.h"

namespace {

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using test_support::NviItem;
    NviItem floor{1, 2, 3, 4, {{0, 0, 0}, {32, 0, 0}, {0, 0, 32}}, {0, 1, 2}};
    NviItem empty{0, 0, 0, 0, {}, {}};
    // A vertex with no indices, beside a full cell, a cell with neither, and a second file with no
    // cells.
    NviItem no_triangles{15, 15, 7, 7, {{1, 1, 1}}, {}};
    return {test_support::NviFile({{floor, empty}, {no_triangles}}), test_support::NviFile({})};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept between inputs, so the cells are looked at only after a read that reports success.
    static std::vector<NaviCell> cells(kNaviCellCount);
    if (ReadNaviMeshData(data, size, cells)) {
        // Every triangle names vertices its cell has.
        for (const NaviCell& cell : cells) {
            if (cell.Vertices.size() != static_cast<size_t>(cell.nVertexCount)) __builtin_trap();
            for (uint16_t index : cell.Indices) {
                // With three vertices, 2 is the last index allowed; the trap makes a larger one a
                // crash the fuzzer reports.
                if (index >= cell.Vertices.size()) __builtin_trap();
            }
        }
    }
    return 0;
}
