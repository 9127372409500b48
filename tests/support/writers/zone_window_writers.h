// Writers of the zone window's per-map files: the zone names ("UI/Mapname<edition><map+1>.bin"),
// the zone links ("Env/ZoneConnect<map+1>.bin"), the far-object list, and whole flat zones (map,
// height and attribute files) for warps and crossings. The navigation cells are NviFile's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// 16384 bytes: 64 per zone, zone (x, z) at z * 16 + x.
std::vector<uint8_t> MapNamesFile(const std::map<std::pair<int, int>, std::string>& names);

// The link values of one zone, each 0..3.
struct ZoneLinks {
    uint8_t west = 0, east = 0, north = 0, south = 0;
};
// One byte per zone at z * 16 + x: east in bits 6-7, west 4-5, north 2-3, south 0-1. `bytes` cuts
// the file.
std::vector<uint8_t> ZoneConnectFile(const std::map<std::pair<int, int>, ZoneLinks>& links,
                                     size_t bytes = 256);
// Every zone of the rectangle linked to each neighbour inside it with `value`.
std::map<std::pair<int, int>, ZoneLinks> LinkedBlock(int x0, int z0, int x1, int z1, uint8_t value = 1);

// 42-byte far-object records; with `end_mark` a record whose zone x byte has its top bit set.
struct FarObjectSpec {
    uint8_t zone_x = 0, zone_z = 0;
    int32_t type = 0;
    float x = 0, z = 0, height = 0;
    float angles[3] = {};
    int16_t values[2] = {};
};
std::vector<uint8_t> FarListFile(const std::vector<FarObjectSpec>& records, bool end_mark = true);

// A zone of map `map` with its ".akm", ".hgt" and ".att" files (no textures, no objects): vertex
// and grid heights from `height` (units, world x and z), attributes from `attribute` (world cells;
// none when empty). The zone checksums are listed separately (WriteZoneCheckSums).
bool WriteFlatZone(const std::filesystem::path& folder, int map, int zone_x, int zone_z,
                   const std::function<float(float x, float z)>& height,
                   const std::function<uint16_t(int x, int z)>& attribute = {});

}  // namespace test_support
