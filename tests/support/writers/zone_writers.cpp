/*
 * Builds terrain zone files byte by byte, and writes the sample zone and the checksum table below
 * a folder. A zone is 256 units wide: 128 ground cells of 2 units, or 256 grid entries of 1 unit.
 * SampleZoneHeight feeds the sample's map vertices, height grid and light map alike, so the three
 * agree. WriteZoneCheckSums reads finished files back from disk, so it must run after the last
 * change to a zone file.
 */
#include "support/writers/zone_writers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/map_attribute.h"
#include "data/table_keys.h"
#include "data/zone_checksum.h"
#include "support/writers.h"
#include "support/writers/table_writers.h"
#include "support/writers/texture_writers.h"

namespace test_support {
namespace {

constexpr int kCells = 128;
// One more than the cells, because a row of cells needs a vertex at both ends.
constexpr int kVertices = 129;
constexpr int kGrid = 256;

void WriteLightBlock(ByteWriter& w, const ZoneLightSpec& l) {
    const size_t start = w.Size();
    w.U32(l.fog_color);
    w.U16(static_cast<uint16_t>(l.sky));
    w.U8(l.weather);
    w.U8(0);
    w.F32(l.fog_start);
    w.F32(l.fog_end);
    w.U32(l.light0);
    w.U32(l.light1);
    for (float c : l.zone_color) w.F32(c);
    for (uint32_t c : l.sky_colors) w.U32(c);
    for (uint32_t c : l.sun_colors) w.U32(c);
    for (uint32_t c : l.moon_colors) w.U32(c);
    for (float v : l.sun_values) w.F32(v);
    for (float v : l.moon_values) w.F32(v);
    // Measured from start because the writer already holds the name, cells and heights. A field
    // added or dropped without keeping the sum at 80 stops the program here instead of shifting
    // the bytes that follow.
    if (w.Size() - start != 80) std::abort();
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    return ReadFileBytes(path);
}

// "Z" and six digits, then a zone file's extension: the three numbers and the file kind.
bool ParseZoneName(const std::string& name, int* map, int* x, int* z, int* kind) {
    // "Z010808.akm" has 11 characters: the letter, six digits, the dot and three for the
    // extension. Checking the digits first also means std::stoi below cannot throw.
    if (name.size() != 11 || (name[0] != 'Z' && name[0] != 'z') || name[7] != '.') return false;
    for (int i = 1; i < 7; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    *map = std::stoi(name.substr(1, 2));
    *x = std::stoi(name.substr(3, 2));
    *z = std::stoi(name.substr(5, 2));
    *kind = ZoneFileKind(name);
    // These ranges keep the table index built from the numbers within 25 maps of 256 zones. The
    // outputs may already be set when this returns false.
    return *kind >= 0 && *map >= 1 && *map <= 25 && *x <= 15 && *z <= 15;
}

constexpr float kTwoPi = 6.2831853f;
constexpr float kSampleOriginX = kSampleZoneX * 256.0f;
constexpr float kSampleOriginZ = kSampleZoneZ * 256.0f;

int16_t Tenths(float units) {
    return static_cast<int16_t>(std::lround(units * 10.0f));
}

}  // namespace

std::vector<uint8_t> AkmFile(const AkmSpec& spec) {
    ByteWriter w;
    // The length is a single byte, so a name can have at most 255 bytes.
    w.U8(static_cast<uint8_t>(spec.name.size()));
    w.Bytes(std::span(reinterpret_cast<const uint8_t*>(spec.name.data()), spec.name.size()));
    w.U8(spec.zone_x);
    w.U8(spec.zone_z);
    for (int r = 0; r < kCells; ++r) {
        for (int c = 0; c < kCells; ++c) {
            const GroundCellSpec cell = spec.cell ? spec.cell(c, r) : GroundCellSpec{};
            w.U16(static_cast<uint16_t>(cell.tile));
            w.U8(cell.tile_variant);
            w.U8(0);
            w.U16(static_cast<uint16_t>(cell.blend));
            w.U8(cell.blend_variant);
            w.U8(cell.pattern);
            w.U8(cell.pattern_variant);
            w.U8(0);
        }
    }
    for (int j = 0; j < kVertices; ++j)
        for (int i = 0; i < kVertices; ++i) w.U16(static_cast<uint16_t>(spec.height ? spec.height(i, j) : 0));
    WriteLightBlock(w, spec.light);
    w.Zeros(spec.trailing);
    return w.Data();
}

std::vector<uint8_t> GridFile(const std::function<uint16_t(int m, int k)>& value, size_t bytes) {
    ByteWriter w;
    for (int k = 0; k < kGrid; ++k)
        for (int m = 0; m < kGrid; ++m) w.U16(value ? value(m, k) : 0);
    // The full grid is 256 * 256 * 2 = 131072 bytes, so the default length changes nothing.
    w.Data().resize(bytes, 0);
    return w.Data();
}

std::vector<uint8_t> LightMapFile(const std::function<uint16_t(int u, int v)>& colour) {
    return GridFile(colour);
}

std::string ZoneStem(int map, int zone_x, int zone_z) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "Env/Z%02d%02d%02d", map + 1, zone_x, zone_z);
    return stem;
}

bool WriteZoneCheckSums(const std::filesystem::path& folder, int edition) {
    const std::vector<uint8_t> key = SampleZoneCheckKey(ZoneCheckKeyNumber(edition));
    std::vector<uint8_t> sums(kZoneFileKindCount * kZoneCheckEntryCount, 0);
    std::error_code ec;
    // With an error code passed, a missing "Env" folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Env", ec)) {
        int map = 0, x = 0, z = 0, kind = 0;
        if (!entry.is_regular_file() || !ParseZoneName(entry.path().filename().string(), &map, &x, &z, &kind))
            continue;
        // File names count maps from 1, the table from 0. Z010808 lands at 8 * 16 + 8 = 136 within
        // the section of its kind.
        sums[kind * kZoneCheckEntryCount + (map - 1) * 256 + z * 16 + x] =
            ZoneChecksumOf(ReadAll(entry.path()), key);
    }
    return WriteFileBytes(folder, "Env/CData.bin", CheckSumTableFile(sums, key));
}

namespace {

// The hills die down smoothly toward the flat ground around the sample wall.
float HillFactor(float u, float v) {
    // In zone units the flat rectangle runs from 36 to 116 in x and from 164 to 208 in z. It
    // follows the wall, spawn and goal constants, so moving those moves the flat ground too.
    constexpr float kFlatX0 = kSampleWallWestX - kSampleOriginX - 9.0f;
    constexpr float kFlatX1 = kSampleWallEastX - kSampleOriginX + 16.0f;
    constexpr float kFlatZ0 = kSampleSpawnZ - kSampleOriginZ - 16.0f;
    constexpr float kFlatZ1 = kSampleGoalZ - kSampleOriginZ + 18.0f;
    constexpr float kBlend = 24.0f;
    auto ramp = [](float outside) {
        const float t = std::clamp(outside / kBlend, 0.0f, 1.0f);
        // A smoothstep: its slope is zero at both ends, so the hills start and finish without a
        // crease. At 12 units outside, t is 0.5 and so is the result.
        return t * t * (3.0f - 2.0f * t);
    };
    const float du = std::max({kFlatX0 - u, u - kFlatX1, 0.0f});
    const float dv = std::max({kFlatZ0 - v, v - kFlatZ1, 0.0f});
    // The larger ramp wins, so being 24 units clear along either axis is enough for full hills.
    return std::max(ramp(du), ramp(dv));
}

}  // namespace

float SampleZoneHeight(float x, float z) {
    const float u = x - kSampleOriginX;
    const float v = z - kSampleOriginZ;
    const float hills =
        4.0f * HillFactor(u, v) * std::sin(kTwoPi * u / 128.0f) * std::cos(kTwoPi * v / 96.0f);
    // Mountains ring the zone where it ends: the world beyond is not there.
    const float edge = std::max(std::fabs(u - 128.0f), std::fabs(v - 128.0f));
    // The rise starts 92 units from the zone's centre and is complete at 126, 2 units short of the
    // edge. The flat rectangle's west side lies exactly 92 from the centre, so widening it
    // westward would put mountains on it.
    const float t = std::clamp((edge - 92.0f) / 34.0f, 0.0f, 1.0f);
    // Varies between 0.5 and 1, so the finished ridge adds 12 to 24 units to the base height of 6.
    const float ridge = 0.75f + 0.25f * std::sin(u / 17.0f + 1.3f) * std::cos(v / 13.0f);
    return 6.0f + hills + 24.0f * t * t * (3.0f - 2.0f * t) * ridge;
}

AkmSpec SampleZoneAkm() {
    AkmSpec akm;
    akm.name = "Sample Meadow";
    akm.zone_x = kSampleZoneX;
    akm.zone_z = kSampleZoneZ;
    // Tiles 0 and 1 alternate like a chessboard.
    akm.cell = [](int c, int r) { return GroundCellSpec{.tile = static_cast<int16_t>((c + r) % 2)}; };
    akm.height = [](int i, int j) {
        return Tenths(SampleZoneHeight(kSampleOriginX + 2.0f * i, kSampleOriginZ + 2.0f * j));
    };
    return akm;
}

bool IsSampleWallCell(int x, int z) {
    // Both ends are included, which makes the wall 56 cells long: columns 45 to 100 of row 185 in
    // the zone's grid.
    return z == kSampleWallZ && x >= kSampleWallWestX && x <= kSampleWallEastX;
}

bool WriteSampleZone(const std::filesystem::path& folder) {
    const std::string stem = ZoneStem(0, kSampleZoneX, kSampleZoneZ);
    const AkmSpec akm = SampleZoneAkm();
    const auto heights = [](int m, int k) {
        return static_cast<uint16_t>(Tenths(SampleZoneHeight(kSampleOriginX + m, kSampleOriginZ + k)));
    };
    // Lighter on the hill tops, darker in the hollows.
    const auto light = [](int u, int v) {
        const float shade = (SampleZoneHeight(kSampleOriginX + u, kSampleOriginZ + v) - 2.0f) / 8.0f;
        const auto level = static_cast<uint16_t>(std::lround(12 + 16 * shade));
        // RGB565 gives green six bits and the others five, so green takes twice the level to stay
        // grey. The flat ground at height 6 has shade 0.5, level 20 and green 40.
        return static_cast<uint16_t>(level << 11 | (level * 2) << 5 | level);
    };
    const auto texture = [](uint32_t edge, uint32_t argb) {
        return MakeJitDxt('3', '1', edge, edge, SolidDxtBlocks('1', edge, edge, argb));
    };
    // The chain stops at the first file that fails and leaves the earlier ones in place.
    return WriteFileBytes(folder, stem + ".akm", AkmFile(akm)) &&
           WriteFileBytes(folder, stem + ".hgt", GridFile(heights)) &&
           WriteFileBytes(folder, stem + ".att", GridFile([](int m, int k) {
                              return IsSampleWallCell(kSampleZoneX * 256 + m, kSampleZoneZ * 256 + k)
                                         ? kAttrBlocked
                                         : uint16_t{0};
                          })) &&
           WriteFileBytes(folder, stem + ".jit", texture(256, 0xFF4A8A3A)) &&
           WriteFileBytes(folder, "Env/MM" + stem.substr(4) + ".jit", texture(256, 0xFF5A9A4A)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".jit", texture(512, 0xFFB0B0B0)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".clr", LightMapFile(light));
}

}  // namespace test_support
