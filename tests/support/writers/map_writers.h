// Writers of the map tables: the region file "UI\Map.bin".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct MapRegionSource {
    int32_t left, top, right, bottom;
    uint8_t id;
    std::string name;
};

// "UI\Map.bin" (69,184 bytes) with the given regions in table order (at most 64); the other
// regions, texts and values are zero.
std::vector<uint8_t> MapFile(const std::vector<MapRegionSource>& regions);

}  // namespace test_support
