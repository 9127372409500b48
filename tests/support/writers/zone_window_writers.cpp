/*
 * Builds zone tables and far-object lists in memory for tests, and writes whole zones to disk. The
 * name and link tables both find a zone at z * 16 + x, so callers keep x and z within 0..15.
 * WriteFlatZone leaves the checksum table alone; WriteZoneCheckSums has to run after it where the
 * sums matter.
 */
#include "support/writers/zone_window_writers.h"

#include <cmath>
#include <cstring>

#include "support/writers.h"
#include "support/writers/zone_writers.h"

namespace test_support {

std::vector<uint8_t> MapNamesFile(const std::map<std::pair<int, int>, std::string>& names) {
    std::vector<uint8_t> bytes(256 * 64, 0);
    for (const auto& [zone, name] : names) {
        const size_t at = static_cast<size_t>(zone.second * 16 + zone.first) * 64;
        // Copying at most 63 bytes leaves the last byte of the 64-byte slot zero, so a long name
        // stays terminated. Zone (1, 2) starts at 33 * 64 = 2112.
        std::memcpy(bytes.data() + at, name.data(), std::min<size_t>(name.size(), 63));
    }
    return bytes;
}

std::vector<uint8_t> ZoneConnectFile(const std::map<std::pair<int, int>, ZoneLinks>& links, size_t bytes) {
    std::vector<uint8_t> out(256, 0);
    for (const auto& [zone, l] : links) {
        // A value above 3 would spill into the next link's bits. East, west and south at 1 give 64
        // + 16 + 1 = 81.
        out[static_cast<size_t>(zone.second * 16 + zone.first)] =
            static_cast<uint8_t>(l.east << 6 | l.west << 4 | l.north << 2 | l.south);
    }
    // The cut comes last, so the loop above can index all 256 zones whatever length is asked for.
    out.resize(bytes, 0);
    return out;
}

std::map<std::pair<int, int>, ZoneLinks> LinkedBlock(int x0, int z0, int x1, int z1, uint8_t value) {
    std::map<std::pair<int, int>, ZoneLinks> links;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            ZoneLinks& l = links[{x, z}];
            l.west = x > x0 ? value : 0;
            l.east = x < x1 ? value : 0;
            l.south = z > z0 ? value : 0;
            l.north = z < z1 ? value : 0;
        }
    }
    return links;
}

std::vector<uint8_t> FarListFile(const std::vector<FarObjectSpec>& records, bool end_mark) {
    ByteWriter w;
    for (const FarObjectSpec& r : records) {
        w.U8(r.zone_x);
        w.U8(r.zone_z);
        w.I32(r.type);
        w.F32(r.x);
        w.F32(r.z);
        w.F32(r.height);
        for (float a : r.angles) w.F32(a);
        for (int16_t v : r.values) w.U16(static_cast<uint16_t>(v));
        w.Zeros(8);
    }
    if (end_mark) {
        w.U8(0x80);
        w.Zeros(41);
    }
    return w.Data();
}

bool WriteFlatZone(const std::filesystem::path& folder, int map, int zone_x, int zone_z,
                   const std::function<float(float x, float z)>& height,
                   const std::function<uint16_t(int x, int z)>& attribute) {
    const float ox = static_cast<float>(zone_x * 256);
    const float oz = static_cast<float>(zone_z * 256);
    auto tenths = [](float units) { return static_cast<int16_t>(std::lround(units * 10.0f)); };
    AkmSpec akm;
    akm.zone_x = static_cast<uint8_t>(zone_x);
    akm.zone_z = static_cast<uint8_t>(zone_z);
    // Vertices lie 2 units apart, so i = 128 falls on the next zone's first column, and neighbours
    // given the same height function meet without a step.
    akm.height = [&](int i, int j) { return tenths(height(ox + 2.0f * i, oz + 2.0f * j)); };
    const std::string stem = ZoneStem(map, zone_x, zone_z);
    return WriteFileBytes(folder, stem + ".akm", AkmFile(akm)) &&
           WriteFileBytes(folder, stem + ".hgt", GridFile([&](int m, int k) {
                              return static_cast<uint16_t>(tenths(height(ox + m, oz + k)));
                          })) &&
           WriteFileBytes(folder, stem + ".att", GridFile([&](int m, int k) {
                              return attribute ? attribute(zone_x * 256 + m, zone_z * 256 + k) : uint16_t{0};
                          }));
}

}  // namespace test_support
