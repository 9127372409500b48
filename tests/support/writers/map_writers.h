// Writers of the map tables: the region file "UI\Map.bin", the monster and object positions
// ("UI\MobPos.bin", "UI\ObjPos.bin"), the navigation table "UI/Navi.bin" and the NPC positions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct MapRegionSource {
    int32_t left, top, right, bottom;
    uint8_t id;
    std::string name;
    std::string description = {};
    int32_t route_group = 0;
};

// "UI\Map.bin" (69,184 bytes) with the given regions in table order (at most 64); the other
// regions, texts and values are zero.
std::vector<uint8_t> MapFile(const std::vector<MapRegionSource>& regions);

using PointSource = std::pair<int32_t, int32_t>;

// Group `index` (0..4095) of "UI\MobPos.bin": the monster id and up to 50 (x, z) points.
struct MobPosSource {
    int index;
    int32_t monster;
    std::vector<PointSource> points;
};
// The whole table (4096 records of 416 bytes); groups not given are zero.
std::vector<uint8_t> MobPosFile(const std::vector<MobPosSource>& groups);

// Record `index` (0..511) of "UI\ObjPos.bin": the id text from byte 7 (at most 8 bytes, written
// with its terminator), up to ten points and up to ten character ids from byte 96.
struct ObjPosSource {
    int index;
    std::string id_text;
    std::vector<PointSource> points;
    std::vector<int32_t> ids;
};
std::vector<uint8_t> ObjPosFile(const std::vector<ObjPosSource>& records);

// Record `index` (0..99) of "UI/Navi.bin": the quest, the NPC index, the area and its text.
struct NaviSource {
    int index;
    int16_t quest, npc, x1, z1, x2, z2;
    std::string text;
};
std::vector<uint8_t> NaviFile(const std::vector<NaviSource>& records);

// "UI/npcpos.bin": the used count and all 2048 entries (id, x, z), the given ones first.
struct NpcPosSource {
    int32_t id, x, z;
};
std::vector<uint8_t> NpcPosEntriesFile(const std::vector<NpcPosSource>& entries);

// "UI\YPoint.dat": the count, then (index, x, y) records. `count` replaces the number of records
// when given (a count above what follows, or a negative one).
struct WaypointSource {
    int32_t index, x, y;
};
std::vector<uint8_t> WaypointFile(const std::vector<WaypointSource>& points, const int32_t* count = nullptr);
// "UI\YPointL.dat": the count, then (link number 1.., from, to) records.
struct WaypointLinkSource {
    int32_t from, to;
};
std::vector<uint8_t> WaypointLinkFile(const std::vector<WaypointLinkSource>& links,
                                      const int32_t* count = nullptr);

// The sample folder's map around the sample zone (8, 8): region 0, "East Shore" (route group 2),
// the zone's eastern quarter, listed before region 1, "Sample Meadow" (group 1), the whole zone;
// and a small waypoint network round the sample character's saved place (2100, 2100).
std::vector<MapRegionSource> SampleMapRegions();
std::vector<WaypointSource> SampleWaypoints();
std::vector<WaypointLinkSource> SampleWaypointLinks();

}  // namespace test_support
