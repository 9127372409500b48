// The waypoint files are outside input: any count, any index, duplicates and links to nothing.
// The first two bytes give the length of the point file's part, the rest is the link file; then
// routes are searched between points the input names, over one region of route group 1 that
// holds the whole world, without a scene to walk in. The same two parts are read once more as the
// files' text form, and the network is counted and checked.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/map_tables.h"
#include "fuzz_seeds.h"
#include "navigation/route_navigator.h"

namespace {

void Put(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

std::vector<uint8_t> Seed(const std::vector<int32_t>& points, const std::vector<int32_t>& links) {
    std::vector<uint8_t> p, l;
    for (int32_t v : points) Put(p, v);
    for (int32_t v : links) Put(l, v);
    std::vector<uint8_t> seed = {static_cast<uint8_t>(p.size() & 0xFF), static_cast<uint8_t>(p.size() >> 8)};
    seed.insert(seed.end(), p.begin(), p.end());
    seed.insert(seed.end(), l.begin(), l.end());
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Seed({4, 1, 10, 10, 2, 200, 10, 3, 400, 10, 4, 300, 600}, {4, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 1, 4}),
        Seed({3, 1, 10, 10, 1, 20, 20, 2, -5, -300}, {5, 1, 1, 2, 2, 1, 9, 3, 2, 2}),
        Seed({99, 7, 2147483647, -2147483647, 8, -2147483647, 2147483647}, {-1, 1, 7, 8}),
        Seed({-3}, {2, 1, 1, 1}),
    };
}

std::vector<uint8_t> TextSeed(const char* points, const char* links) {
    const size_t n = std::strlen(points);
    std::vector<uint8_t> seed = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
    seed.insert(seed.end(), points, points + n);
    seed.insert(seed.end(), links, links + std::strlen(links));
    return seed;
}

std::vector<std::vector<uint8_t>> AllSeeds() {
    std::vector<std::vector<uint8_t>> seeds = MakeSeeds();
    seeds.push_back(TextSeed("3\n1 10 20\n2 40 60\n3 500 700\n", "2\n1 1 2\n2 3 3\n"));
    seeds.push_back(TextSeed("2 1 -99999999999 7 2 0x10 3", "9 1 1 2 x 2 2 1"));
    return seeds;
}

int32_t Read(const uint8_t* data, size_t size, size_t at) {
    int32_t v = 0;
    if (at + 4 <= size) std::memcpy(&v, data + at, 4);
    return v;
}

}  // namespace

VEYL_FUZZ_SEEDS(AllSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t points = data[0] | static_cast<size_t>(data[1]) << 8;
    if (points > size - 2) points = size - 2;
    g_MapRegionRect[0] = MapRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    g_nMapRouteGroup[0] = 1;
    RouteNavigator navigator;
    navigator.LoadPoints(data + 2, points);
    navigator.LoadLinks(data + 2 + points, size - 2 - points);
    // Searches between the points of the first records and the world's corners.
    for (size_t a = 0; a < 3; ++a) {
        const int32_t x0 = Read(data, size, 2 + 4 + a * 12 + 4), y0 = Read(data, size, 2 + 4 + a * 12 + 8);
        const int32_t x1 = Read(data, size, 2 + 4 + (a + 1) * 12 + 4);
        const int32_t y1 = Read(data, size, 2 + 4 + (a + 1) * 12 + 8);
        navigator.FindRoute(x0, y0, x1, y1);
        navigator.CountPointsInCell(CellKey(x0, y0));
        navigator.StartRoute(1, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                             static_cast<float>(y1));
        navigator.Update(0);
    }
    navigator.FindRoute(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    navigator.CountStoredLinks();
    navigator.CheckLinks();
    navigator.Clear();

    RouteNavigator text;
    text.LoadPointsText(data + 2, points);
    text.LoadLinksText(data + 2 + points, size - 2 - points);
    text.CountStoredLinks();
    text.FindRoute(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    return 0;
}
