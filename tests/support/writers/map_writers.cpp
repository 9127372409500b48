/*
 * Builds the byte images of the map tables in memory; nothing here touches the disk. The region,
 * waypoint and NPC tables are written front to back through a ByteWriter, while the monster,
 * object and navigation tables start as a zeroed block of full size into which each source is put
 * at the offset its index gives. The fixed-size tables drop surplus entries and out-of-range
 * indices and leave gaps zero; the waypoint files grow with their input. The sample functions at
 * the end supply sources for the region and waypoint writers.
 */
#include "support/writers/map_writers.h"

#include <algorithm>
#include <cstring>

#include "support/writers.h"
#include "support/writers/zone_writers.h"

namespace test_support {

// The table is stored by columns, not by region, so each loop must fill all 64 slots to keep the
// next column in place. The sizes add up as 1024 + 1792 + 65536 + 256 + 256 + 64 + 256 = 69184.
std::vector<uint8_t> MapFile(const std::vector<MapRegionSource>& regions) {
    constexpr size_t kRegions = 64;
    const size_t used = std::min(regions.size(), kRegions);
    ByteWriter w;
    for (size_t i = 0; i < kRegions; ++i) {
        // The empty braces zero the coordinates and the id, which have no default values of their
        // own.
        MapRegionSource r = i < used ? regions[i] : MapRegionSource{};
        w.I32(r.left);
        w.I32(r.top);
        w.I32(r.right);
        w.I32(r.bottom);
    }
    for (size_t i = 0; i < kRegions; ++i) w.FixedText(i < used ? regions[i].name : "", 28);
    for (size_t i = 0; i < kRegions; ++i) w.FixedText(i < used ? regions[i].description : "", 1024);
    w.Zeros(kRegions * 4);  // region values
    w.Zeros(kRegions * 4);  // area kinds
    for (size_t i = 0; i < kRegions; ++i) w.U8(i < used ? regions[i].id : 0);
    for (size_t i = 0; i < kRegions; ++i) w.I32(i < used ? regions[i].route_group : 0);
    return w.Data();
}

// A null `count` means the real size, which leaves zero and negative numbers free to be written as
// given.
std::vector<uint8_t> WaypointFile(const std::vector<WaypointSource>& points, const int32_t* count) {
    ByteWriter w;
    w.I32(count != nullptr ? *count : static_cast<int32_t>(points.size()));
    for (const WaypointSource& p : points) {
        w.I32(p.index);
        w.I32(p.x);
        w.I32(p.y);
    }
    return w.Data();
}

std::vector<uint8_t> WaypointLinkFile(const std::vector<WaypointLinkSource>& links, const int32_t* count) {
    ByteWriter w;
    w.I32(count != nullptr ? *count : static_cast<int32_t>(links.size()));
    int32_t number = 1;
    for (const WaypointLinkSource& l : links) {
        w.I32(number++);
        w.I32(l.from);
        w.I32(l.to);
    }
    return w.Data();
}

namespace {

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    if (at + sizeof(value) <= bytes.size()) std::memcpy(bytes.data() + at, &value, sizeof(value));
}

void PutI16(std::vector<uint8_t>& bytes, size_t at, int16_t value) {
    if (at + sizeof(value) <= bytes.size()) std::memcpy(bytes.data() + at, &value, sizeof(value));
}

}  // namespace

// Point k lies at 16 + 8k, so point 49 ends at 416, exactly the record size. If two groups share
// an index, the later one overwrites the monster and only as many points as it has itself.
std::vector<uint8_t> MobPosFile(const std::vector<MobPosSource>& groups) {
    constexpr size_t kRecord = 416;
    std::vector<uint8_t> bytes(4096 * kRecord, 0);
    for (const MobPosSource& g : groups) {
        if (g.index < 0 || g.index >= 4096) continue;
        const size_t at = static_cast<size_t>(g.index) * kRecord;
        PutI32(bytes, at, g.monster);
        for (size_t k = 0; k < std::min<size_t>(g.points.size(), 50); ++k) {
            PutI32(bytes, at + 16 + 8 * k, g.points[k].first);
            PutI32(bytes, at + 20 + 8 * k, g.points[k].second);
        }
    }
    return bytes;
}

std::vector<uint8_t> ObjPosFile(const std::vector<ObjPosSource>& records) {
    constexpr size_t kRecord = 136;
    std::vector<uint8_t> bytes(512 * kRecord, 0);
    for (const ObjPosSource& r : records) {
        if (r.index < 0 || r.index >= 512) continue;
        const size_t at = static_cast<size_t>(r.index) * kRecord;
        // At most bytes 7 to 14 are filled, so byte 15 stays zero and ends the text.
        std::memcpy(bytes.data() + at + 7, r.id_text.data(), std::min<size_t>(r.id_text.size(), 8));
        for (size_t k = 0; k < std::min<size_t>(r.points.size(), 10); ++k) {
            PutI32(bytes, at + 16 + 8 * k, r.points[k].first);
            PutI32(bytes, at + 20 + 8 * k, r.points[k].second);
        }
        for (size_t k = 0; k < std::min<size_t>(r.ids.size(), 10); ++k)
            PutI32(bytes, at + 96 + 4 * k, r.ids[k]);
    }
    return bytes;
}

std::vector<uint8_t> NaviFile(const std::vector<NaviSource>& records) {
    constexpr size_t kRecord = 76;
    std::vector<uint8_t> bytes(100 * kRecord, 0);
    for (const NaviSource& r : records) {
        if (r.index < 0 || r.index >= 100) continue;
        const size_t at = static_cast<size_t>(r.index) * kRecord;
        const int16_t fields[6] = {r.quest, r.npc, r.x1, r.z1, r.x2, r.z2};
        for (size_t k = 0; k < 6; ++k) PutI16(bytes, at + 2 * k, fields[k]);
        // The text field is bytes 12 to 75; copying at most 63 bytes keeps its last one zero.
        std::memcpy(bytes.data() + at + 12, r.text.data(), std::min<size_t>(r.text.size(), 63));
    }
    return bytes;
}

std::vector<uint8_t> NpcPosEntriesFile(const std::vector<NpcPosSource>& entries) {
    constexpr size_t kEntries = 2048;
    const size_t used = std::min(entries.size(), kEntries);
    ByteWriter w;
    w.I32(static_cast<int32_t>(used));
    for (size_t i = 0; i < kEntries; ++i) {
        const NpcPosSource e = i < used ? entries[i] : NpcPosSource{0, 0, 0};
        w.I32(e.id);
        w.I32(e.x);
        w.I32(e.z);
    }
    return w.Data();
}

// With zone 8 the meadow spans x 2048 to 2304 and the shore 2240 to 2304. They overlap, so the
// order decides which one a search from the front meets first.
std::vector<MapRegionSource> SampleMapRegions() {
    constexpr int32_t x0 = kSampleZoneX * 256, z0 = kSampleZoneZ * 256;
    return {{x0 + 192, z0, x0 + 256, z0 + 256, 3, "East Shore", "The shore east of the meadow.", 2},
            {x0, z0, x0 + 256, z0 + 256, 1, "Sample Meadow", "Gentle hills around the sample camp.", 1}};
}

std::vector<WaypointSource> SampleWaypoints() {
    // Round the sample character's saved place (2100, 2100): beside it, east of it, north-east
    // and north of it.
    return {{1, 2102, 2104}, {2, 2115, 2104}, {3, 2115, 2118}, {4, 2102, 2122}};
}

// The numbers are the indices of SampleWaypoints, joined as an open chain: nothing links 4 back to
// 1.
std::vector<WaypointLinkSource> SampleWaypointLinks() {
    return {{1, 2}, {2, 3}, {3, 4}};
}

}  // namespace test_support
