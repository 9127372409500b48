// Writers of the terrain zone files: the ".akm" map file (cells, vertex heights, light block), the
// ".hgt" and ".att" grid files, the ".clr" light map, the checksum table that lists them, and the
// sample zone of the sample program folder. Byte offsets come from the file formats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// One 10-byte cell record of an ".akm" file.
struct GroundCellSpec {
    int16_t tile = 0;
    uint8_t tile_variant = 0;
    int16_t blend = 0;
    uint8_t blend_variant = 0;
    uint8_t pattern = 0;
    uint8_t pattern_variant = 0;
};

// The 80-byte light block of an ".akm" file.
struct ZoneLightSpec {
    uint32_t fog_color = 0xFF8899AA;
    int16_t sky = 1;
    uint8_t weather = 0;
    float fog_start = 60.0f;
    float fog_end = 240.0f;
    uint32_t light0 = 0xFFFFF0E0;
    uint32_t light1 = 0xFF606080;
    float zone_color[3] = {0.6f, 0.65f, 0.7f};
    uint32_t sky_colors[3] = {0xFF4060A0, 0xFF6080C0, 0xFF80A0E0};
    uint32_t sun_colors[2] = {0xFFFFFFC0, 0xFFFFE0A0};
    uint32_t moon_colors[2] = {0xFFC0C0FF, 0xFFA0A0E0};
    float sun_values[2] = {120.0f, 1.5f};
    float moon_values[2] = {90.0f, 0.5f};
};

struct AkmSpec {
    std::string name = "Sample";
    uint8_t zone_x = 0;
    uint8_t zone_z = 0;
    // Cell (c, r), row-major by r; all zero when empty.
    std::function<GroundCellSpec(int c, int r)> cell;
    // Vertex (i, j) in tenths of a unit; all zero when empty.
    std::function<int16_t(int i, int j)> height;
    ZoneLightSpec light;
    // Bytes after the light block (the client ignores them; the checksum covers them).
    size_t trailing = 0;
};
std::vector<uint8_t> AkmFile(const AkmSpec& spec);

// A ".hgt" or ".att" file: 256 rows of 256 16-bit values, value(m, k) at row k, column m. `bytes`
// cuts or pads the file (zero bytes) to another length.
std::vector<uint8_t> GridFile(const std::function<uint16_t(int m, int k)>& value, size_t bytes = 131072);

// A ".clr" light map: 256 x 256 RGB565 values, colour(u, v) at row v.
std::vector<uint8_t> LightMapFile(const std::function<uint16_t(int u, int v)>& colour);

// "Env/Z%02d%02d%02d" with map + 1, zone x, zone z ('/' for writing; the client asks with '\').
std::string ZoneStem(int map, int zone_x, int zone_z);

// Rewrites "Env/CData.bin" below `folder` so that it lists the checksum of every zone file
// ("Env/Z<map><x><z>.akm", ".dat", ".hgt", ".att") the folder holds, with the sample key of
// `edition`; every other entry is 0.
bool WriteZoneCheckSums(const std::filesystem::path& folder, int edition);

// The sample zone: zone (8, 8) of map 0 ("Env/Z010808"): gentle hills, a light map, its base,
// minimap and shadow textures. Its checksums are listed by WriteZoneCheckSums.
inline constexpr int kSampleZoneX = 8;
inline constexpr int kSampleZoneZ = 8;
// The sample wall (world cells): a one-cell-thick row of blocked cells on flat ground across the
// walk from the spawn to the goal, 5 cells from each; its open end lies 11 cells east of the walk,
// its other end 45 cells west.
inline constexpr int kSampleSpawnX = kSampleZoneX * 256 + 90;
inline constexpr int kSampleSpawnZ = kSampleZoneZ * 256 + 180;
inline constexpr int kSampleGoalX = kSampleSpawnX;
inline constexpr int kSampleGoalZ = kSampleSpawnZ + 10;
inline constexpr int kSampleWallZ = kSampleSpawnZ + 5;
inline constexpr int kSampleWallWestX = kSampleSpawnX - 45;
inline constexpr int kSampleWallEastX = kSampleSpawnX + 10;
bool IsSampleWallCell(int x, int z);
// The sample terrain's height at world (x, z) of its zone, in units: gentle hills (flat about the
// wall) in a ring of mountains at the zone's edges.
float SampleZoneHeight(float x, float z);
// The sample zone's ".akm" contents: its name, heights and light (plain cells).
AkmSpec SampleZoneAkm();
bool WriteSampleZone(const std::filesystem::path& folder);

}  // namespace test_support
