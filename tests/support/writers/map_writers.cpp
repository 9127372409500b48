#include "support/writers/map_writers.h"

#include <algorithm>

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> MapFile(const std::vector<MapRegionSource>& regions) {
    constexpr size_t kRegions = 64;
    const size_t used = std::min(regions.size(), kRegions);
    ByteWriter w;
    for (size_t i = 0; i < kRegions; ++i) {
        MapRegionSource r = i < used ? regions[i] : MapRegionSource{};
        w.I32(r.left);
        w.I32(r.top);
        w.I32(r.right);
        w.I32(r.bottom);
    }
    for (size_t i = 0; i < kRegions; ++i) w.FixedText(i < used ? regions[i].name : "", 28);
    w.Zeros(kRegions * 1024);  // descriptions
    w.Zeros(kRegions * 4);     // region values
    w.Zeros(kRegions * 4);     // area kinds
    for (size_t i = 0; i < kRegions; ++i) w.U8(i < used ? regions[i].id : 0);
    w.Zeros(kRegions * 4);  // route groups
    return w.Data();
}

}  // namespace test_support
