// The sample folder's painted ground: tile textures of grass, earth and rock in the three tile
// sizes, the blend masks that lay earth and rock over grass, the pattern textures spread over
// several cells, and a zone's cells, shadow texture, light map, base and minimap textures painted
// from its heights, its roads and its trees.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/writers/zone_writers.h"

namespace test_support {

// Tile texture numbers of the ground kinds (the tile index of kind j to kind k, variant v):
// grass (kind 0), earth (kind 10) and rock (kind 20), five variants each; the blends of earth and
// of rock over grass, and the pattern textures.
inline constexpr int kGrassTile = 0;
inline constexpr int kEarthTile = 1775;
inline constexpr int kRockTile = 3050;
inline constexpr int kEarthBlend = 50;
inline constexpr int kRockBlend = 100;
inline constexpr int kMottlePattern = 0;
inline constexpr int kFlowerPattern = 1;
inline constexpr int kClumpPattern = 2;

bool WriteSampleGroundTiles(const std::filesystem::path& folder);

// What a zone's painting is made of, in world units.
struct GroundPlan {
    int zone_x = 0;
    int zone_z = 0;
    std::function<float(float x, float z)> height;
    // Distance from the nearest road's middle (large where there is none) and the road's
    // half-width.
    std::function<float(float x, float z)> road;
    float road_half_width = 2.5f;
    // Trees whose shadows fall on the ground: (x, z, radius).
    std::vector<std::array<float, 3>> shade;
};

// The zone's ".akm" cells (tiles, blends and patterns) for the plan.
std::function<GroundCellSpec(int c, int r)> GroundCells(const GroundPlan& plan);
// Writes the zone's base, minimap and shadow textures and its light map (".clr").
bool WriteGroundPictures(const std::filesystem::path& folder, const GroundPlan& plan);
// The colour the base texture shows at world (x, z) of the plan's zone.
uint32_t GroundColour(const GroundPlan& plan, float x, float z);

// The sample zone's plan: its hills and its two roads; and with the shade of its trees.
GroundPlan SampleZonePlan();
GroundPlan SampleZonePlanWithTrees();

}  // namespace test_support
