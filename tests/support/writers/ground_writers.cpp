/*
 * Paints the sample zone's ground from seeded noise, writes it as texture files, and supplies the
 * zone's cells, roads and trees. GroundTile, BlendTile and PatternTile draw the tile textures,
 * while PaintCell decides from a GroundPlan what lies on each 2 x 2 unit cell. GroundCells and
 * Painter both take their cells from PaintCell, so the cell data and the painted pictures agree.
 * Painter reduces tiles to mean colours and adds the light of hills and tree shade;
 * WriteGroundPictures samples it for the zone's four files. Choices that look random come from
 * positions and fixed seeds, which lets separate passes match.
 */
#include "support/writers/ground_writers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "render/texture_manager.h"
#include "support/writers.h"
#include "support/writers/paint.h"
#include "support/writers/sample_world.h"
#include "support/writers/texture_writers.h"

namespace test_support {
namespace {

using paint::Fractal;
using paint::Hash;
using paint::Mix;
using paint::Noise;
using paint::Shade;

constexpr int kTileSize = 128;
constexpr int kMaskSize = 64;
constexpr int kVariants = 5;

// Smoothstep that also runs backwards: with edge0 above edge1, as in Smooth(0.62, 0.36, x), the
// result is 1 below 0.36, 0.5 at 0.49 and 0 above 0.62. Most masks use that form to be opaque near
// a point. The two edges must differ, because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The numeric values matter: they index TileSet::mean, enter GroundTile's seed and are stored in
// CellPaint::blend_ground, so keep the order.
enum class Ground { kGrass, kEarth, kRock };

// A seamless picture of the ground kind, `size` texels a side.
ArgbPixels GroundTile(Ground kind, int variant, int size) {
    // Gives each of the 15 kind and variant pairs its own seed: grass 0 gets 3, earth 2 gets 17 +
    // 10 + 3 = 30, rock 4 gets 34 + 20 + 3 = 57.
    const auto seed = static_cast<uint32_t>(static_cast<int>(kind) * 17 + variant * 5 + 3);
    return MakePixels(size, size, [&](uint32_t x, uint32_t y) -> uint32_t {
        const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
        // The last argument equals the factor on u and v in each of these noise calls; the
        // seamless edges depend on that match, so change both together. Because u and v are
        // fractions of the tile, every size shows the same picture at its own resolution.
        const float broad = Fractal(u * 4, v * 4, seed, 4, 4);
        const float fine = Noise(u * 32, v * 32, seed + 1, 32);
        const float grit = Noise(u * 64, v * 64, seed + 2, 64);
        switch (kind) {
            case Ground::kGrass: {
                uint32_t c = Mix(0xFF355F22, 0xFF6C9A3E, broad * 0.8f + fine * 0.35f);
                // Only grass treats variants 3 and 4 specially, one yellower and one darker; all
                // other variants differ by seed alone.
                if (variant == 3) c = Mix(c, 0xFF8C8A46, 0.35f);
                if (variant == 4) c = Shade(c, 0.85f);
                if (grit > 0.78f) c = Mix(c, 0xFF94B858, 0.5f);
                if (grit < 0.2f) c = Mix(c, 0xFF24401A, 0.5f);
                return c;
            }
            case Ground::kEarth: {
                uint32_t c = Mix(0xFF5E4630, 0xFF9A7C56, broad * 0.7f + fine * 0.4f);
                if (grit > 0.82f) c = Mix(c, 0xFFB8AEA0, 0.7f);
                if (grit < 0.16f) c = Mix(c, 0xFF3A2A1C, 0.5f);
                return c;
            }
            case Ground::kRock: {
                uint32_t c = Mix(0xFF5E5A54, 0xFFA49E94, broad * 0.75f + fine * 0.35f);
                // Noise values close to 0.5 form thin winding lines, the contour between high and
                // low areas, and these are darkened as cracks. The 0.025 sets half the width of
                // the band.
                const float crack = std::fabs(Fractal(u * 6, v * 6, seed + 9, 3, 6) - 0.5f);
                if (crack < 0.025f) c = Shade(c, 0.55f);
                if (grit > 0.85f) c = Shade(c, 1.15f);
                return c;
            }
        }
        return 0xFF808080;
    });
}

// The alpha (0..1) of blend mask `variant` at (u, v) of a cell: a blotch, an edge (opaque where u
// is small), a corner (opaque about (0, 0)), speckles, and all but the far corner.
float MaskAlpha(int variant, float u, float v, uint32_t seed) {
    // Centred on zero so that the noise pushes an outline both ways: with noise in 0..1, 0.2 * n
    // shifts an edge by at most 0.1 of the cell.
    const float n = Noise(u * 6, v * 6, seed) - 0.5f;
    switch (variant) {
        case 0:
            // With n at 0 the blotch is opaque up to 0.22 from the cell's middle, half clear at
            // 0.36 and gone at 0.5.
            return Smooth(0.5f, 0.22f, std::hypot(u - 0.5f, v - 0.5f) + 0.2f * n);
        case 1:
            return Smooth(0.62f, 0.36f, u + 0.22f * n);
        case 2:
            return Smooth(0.78f, 0.45f, std::hypot(u, v) + 0.2f * n);
        case 3:
            return Smooth(0.52f, 0.68f, Noise(u * 14, v * 14, seed + 5));
        default:
            return Smooth(0.42f, 0.72f, std::hypot(1.0f - u, 1.0f - v) + 0.2f * n);
    }
}

ArgbPixels BlendTile(Ground over, int variant, int size) {
    // The colours come from variant 0 whatever the mask is; Painter::Albedo mixes in the mean of
    // variant 0 for the same reason.
    const ArgbPixels ground = GroundTile(over, 0, size);
    return MakePixels(size, size, [&](uint32_t x, uint32_t y) {
        const float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
        // The seed 41 is repeated in Painter::Albedo. If the two differed, the painted pictures
        // would show blend outlines other than those of the mask textures.
        const auto alpha = static_cast<uint32_t>(std::lround(255.0f * MaskAlpha(variant, u, v, 41)));
        return (ground.At(x, y) & 0x00FFFFFFu) | (alpha << 24);
    });
}

// Pattern textures, each spread over several cells: a faint mottle, flowers, and dark clumps.
ArgbPixels PatternTile(int pattern, int size) {
    return MakePixels(size, size, [&](uint32_t x, uint32_t y) -> uint32_t {
        const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
        if (pattern == kFlowerPattern) {
            // Small blossoms on a grid of jittered points.
            constexpr int kGrid = 24;
            const int gx = static_cast<int>(u * kGrid), gy = static_cast<int>(v * kGrid);
            // A blossom belongs to one grid square but its jittered centre may lie near the
            // border, so the eight neighbouring squares are searched too. Distances are in grid
            // squares, and a radius of 0.22 can't reach past the next square.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = gx + dx, cy = gy + dy;
                    const float px = (static_cast<float>(cx) + Hash(cx, cy, 3)) / kGrid;
                    const float py = (static_cast<float>(cy) + Hash(cx, cy, 4)) / kGrid;
                    const float r = std::hypot(u - px, v - py) * kGrid;
                    // The second test keeps about one point in four, chosen by the square's own
                    // hash, so all texels of a blossom agree on whether it exists.
                    if (r > 0.22f || Hash(cx, cy, 5) > 0.25f) continue;
                    const float hue = Hash(cx, cy, 6);
                    const uint32_t c = hue < 0.4f ? 0xFFF2F0E0 : hue < 0.75f ? 0xFFF0D040 : 0xFFB070D0;
                    return (r < 0.08f ? 0xFFF0C020u : c);
                }
            }
            return 0x00000000;
        }
        const float n = Fractal(u * 4, v * 4, static_cast<uint32_t>(pattern * 13 + 7), 4, 4);
        if (pattern == kClumpPattern) {
            const float a = Smooth(0.55f, 0.8f, n);
            return paint::WithAlpha(0xFF223C16, static_cast<uint8_t>(std::lround(200.0f * a)));
        }
        // The opacity grows with the distance from 0.5, so the switch between dark and light tint
        // happens where both are fully transparent. For n = 0.6, a is 0.2 and the alpha 18; the
        // most it can reach is 90.
        const float a = std::fabs(n - 0.5f) * 2.0f;
        return paint::WithAlpha(n > 0.5f ? 0xFF2A3C1C : 0xFFA8B070,
                                static_cast<uint8_t>(std::lround(90.0f * a)));
    });
}

// The folders of the [Tile] option: small, medium and large tiles.
struct TileFolder {
    const char* name;
    int tile;
    int mask;
};
// Each mask is half the side of its tile, and WriteSampleGroundTiles draws patterns at twice the
// mask size, which equals the tile size.
constexpr TileFolder kFolders[] = {{"S", 32, 16}, {"M", 64, 32}, {"L", kTileSize, kMaskSize}};

// For example ("L", "Tile", 10, 10, 2) gives "Env/LTile/Tile10102.jit". The variant is written
// without padding, so it has to stay a single digit to keep the names' length.
std::string TileName(const char* folder, const char* kind, int j, int k, int v) {
    char name[64];
    std::snprintf(name, sizeof(name), "Env/%sTile/%s%02d%02d%d.jit", folder, kind, j, k, v);
    return name;
}

// Mean colour of a picture (alpha kept as the mean alpha).
uint32_t MeanColour(const ArgbPixels& image) {
    uint64_t sum[4] = {};
    for (uint32_t c : image.pixels)
        for (int k = 0; k < 4; ++k) sum[k] += (c >> (8 * k)) & 0xFF;
    uint32_t out = 0;
    // An empty picture divides by 1 instead of 0 and yields colour 0.
    const uint64_t n = std::max<uint64_t>(image.pixels.size(), 1);
    for (int k = 0; k < 4; ++k) out |= static_cast<uint32_t>(sum[k] / n) << (8 * k);
    return out;
}

// What the painting samples of the large tiles.
struct TileSet {
    uint32_t mean[3][kVariants];
    uint32_t pattern_mean[3];
};

const TileSet& Tiles() {
    // Computed once on first use and kept for the rest of the program, from 32-texel pictures
    // since only the means are needed. The loops cast g to Ground and p to a pattern number, so
    // the array positions must follow those constants.
    static const TileSet set = [] {
        TileSet s{};
        for (int g = 0; g < 3; ++g)
            for (int v = 0; v < kVariants; ++v)
                s.mean[g][v] = MeanColour(GroundTile(static_cast<Ground>(g), v, 32));
        for (int p = 0; p < 3; ++p) s.pattern_mean[p] = MeanColour(PatternTile(p, 32));
        return s;
    }();
    return set;
}

// UV table A's orientations: the texture coordinates (u, v) of a point (s, t) of the cell (s along
// x, t along z), for the orientation o (0..7).
void CellUv(int o, float s, float t, float& u, float& v) {
    // Corners 0..3 at (0,0), (0,1), (1,0), (1,1); the table's (u, v) per corner as 0/1.
    static constexpr int kCorner[8][4][2] = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}},
        {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
        {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}};
    // Bilinear blend of one coordinate over the four corners: first along t on the edges s = 0 and
    // s = 1, then along s between them. Orientation 1, for instance, works out as u = 1 - t and v
    // = s, which carries a mask's small-u side to high z.
    const auto lerp = [&](int axis) {
        const float c0 = static_cast<float>(kCorner[o][0][axis]),
                    c1 = static_cast<float>(kCorner[o][1][axis]);
        const float c2 = static_cast<float>(kCorner[o][2][axis]),
                    c3 = static_cast<float>(kCorner[o][3][axis]);
        const float near = c0 + (c1 - c0) * t, far = c2 + (c3 - c2) * t;
        return near + (far - near) * s;
    };
    u = lerp(0);
    v = lerp(1);
}

// Steepness as height gained per world unit: the differences span two units, hence the half. A
// plane rising 1 per unit along x gives 1.
float Slope(const GroundPlan& plan, float x, float z) {
    const float dx = plan.height(x + 1, z) - plan.height(x - 1, z);
    const float dz = plan.height(x, z + 1) - plan.height(x, z - 1);
    return std::hypot(dx, dz) * 0.5f;
}

// The trees' shade, by buckets of 16 x 16 units of the zone, so that a point looks at the few
// trees near it.
struct ShadeBuckets {
    float ox = 0, oz = 0;
    std::vector<std::vector<std::array<float, 3>>> cells =
        std::vector<std::vector<std::array<float, 3>>>(16 * 16);
    // Enters each tree in every bucket that the square around it touches. The 2 extra units cover
    // the shadow's offset in Brightness and the rounding of the position. A tree at local (100,
    // 40) with radius 2.3 has r = 5, spans 95..105 by 35..45 and lands in buckets 5 and 6 of row
    // 2. Trees just outside the zone still reach its border buckets.
    explicit ShadeBuckets(const GroundPlan& plan) {
        ox = static_cast<float>(plan.zone_x) * 256.0f;
        oz = static_cast<float>(plan.zone_z) * 256.0f;
        for (const auto& tree : plan.shade) {
            const int r = static_cast<int>(std::ceil(tree[2] + 2.0f));
            const int cx = static_cast<int>(tree[0] - ox), cz = static_cast<int>(tree[1] - oz);
            for (int bz = std::max(0, (cz - r) / 16); bz <= std::min(15, (cz + r) / 16); ++bz)
                for (int bx = std::max(0, (cx - r) / 16); bx <= std::min(15, (cx + r) / 16); ++bx)
                    cells[static_cast<size_t>(bz * 16 + bx)].push_back(tree);
        }
    }
    // Points outside the zone use the nearest border bucket. The reference points into this object
    // and lives only as long as it does.
    const std::vector<std::array<float, 3>>& Near(float x, float z) const {
        const int bx = std::clamp(static_cast<int>((x - ox) / 16), 0, 15);
        const int bz = std::clamp(static_cast<int>((z - oz) / 16), 0, 15);
        return cells[static_cast<size_t>(bz * 16 + bx)];
    }
};

// How light the ground is at (x, z): lit by a sun in the south-west, darker under the trees.
float Brightness(const GroundPlan& plan, const ShadeBuckets& shade, float x, float z) {
    const float dx = plan.height(x + 1, z) - plan.height(x - 1, z);
    const float dz = plan.height(x, z + 1) - plan.height(x, z - 1);
    // The normal of a height field is (-dh/dx, 1, -dh/dz) before scaling; the half turns the
    // two-unit differences into slopes.
    float nx = -dx * 0.5f, ny = 1.0f, nz = -dz * 0.5f;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length;
    ny /= length;
    nz /= length;
    // Direction toward the sun, already close to unit length. Flat open ground therefore gets 0.5
    // + 0.6 * 0.78 = 0.968.
    constexpr float lx = -0.45f, ly = 0.78f, lz = -0.43f;
    float b = 0.5f + 0.6f * std::max(0.0f, nx * lx + ny * ly + nz * lz);
    for (const auto& tree : shade.Near(x, z)) {
        // The shadow falls away from the sun, a little off the trunk.
        const float sx = tree[0] - lx * 1.2f, sz = tree[1] - lz * 1.2f;
        const float d = std::hypot(x - sx, z - sz) / tree[2];
        // Full shade out to 0.35 of the radius, fading to none at its rim. Overlapping trees
        // multiply, so two full shadows leave 0.62 * 0.62, about 0.38 of the light.
        if (d < 1.0f) b *= 0.62f + 0.38f * Smooth(0.35f, 1.0f, d);
    }
    return b;
}

// One cell's choices, shared by GroundCells and Painter. A blend_ground of -1 means no blend, and
// the two other blend fields then carry no meaning.
struct CellPaint {
    Ground ground = Ground::kGrass;
    int variant = 0;
    int orientation = 0;
    // Over the ground: a blend of earth or rock (mask variant, orientation), or none.
    int blend_ground = -1;
    int blend_mask = 0;
    int blend_orientation = 0;
    int pattern = kMottlePattern;
    int pattern_variant = 0;
};

// Looks only at the cell's middle, one unit in from its corner. The order of the tests sets the
// priority: road over rock, rock over the road's edge, and that edge over scattered rock.
// plan.height must be set, while plan.road may be empty.
CellPaint PaintCell(const GroundPlan& plan, int c, int r) {
    const float ox = static_cast<float>(plan.zone_x) * 256.0f, oz = static_cast<float>(plan.zone_z) * 256.0f;
    const float x = ox + 2.0f * c + 1.0f, z = oz + 2.0f * r + 1.0f;
    CellPaint cell;
    const float h = Hash(c, r, 11);
    cell.variant = h < 0.3f ? 0 : h < 0.55f ? 1 : h < 0.75f ? 2 : h < 0.88f ? 3 : 4;
    // The remainder keeps the result in 0..7 even if the hash were exactly 1.
    cell.orientation = static_cast<int>(Hash(c, r, 12) * 8) % 8;
    // Noise over world coordinates, so meadows run on across zone borders, unlike the variant and
    // orientation, which hash the cell's place within its zone.
    const float meadow = Fractal(x / 40, z / 40, 21, 3);
    cell.pattern = meadow > 0.68f ? kFlowerPattern : meadow < 0.3f ? kClumpPattern : kMottlePattern;
    // Numbers the cell's place in a repeating block, 4 x 4 from 21 for flowers and 5 x 5 from 37
    // otherwise. Cell c = 6, r = 9 gets 21 + 4 + 2 = 27 or 37 + 20 + 1 = 58.
    cell.pattern_variant =
        cell.pattern == kFlowerPattern ? 21 + (r % 4) * 4 + c % 4 : 37 + (r % 5) * 5 + c % 5;

    // Either cause is enough for rock. The 0.5 limit below is passed at a slope above 0.675 or a
    // height above 17.
    const float rock =
        std::max(Smooth(0.55f, 0.8f, Slope(plan, x, z)), Smooth(15.0f, 19.0f, plan.height(x, z)));
    // Without a road function the huge distance skips both road branches, so the empty function is
    // not called for the gradient either.
    const float road = plan.road ? plan.road(x, z) : 1e9f;
    if (road < plan.road_half_width) {
        cell.ground = Ground::kEarth;
        cell.pattern = kMottlePattern;
        return cell;
    }
    if (rock > 0.5f) {
        cell.ground = Ground::kRock;
        cell.pattern = kMottlePattern;
        return cell;
    }
    if (road < plan.road_half_width + 2.2f) {
        // The earth's edge on the side toward the road's middle.
        const float gx = plan.road(x + 0.5f, z) - plan.road(x - 0.5f, z);
        const float gz = plan.road(x, z + 0.5f) - plan.road(x, z - 0.5f);
        // Where the distance grows toward +x the road lies toward -x, so the stronger component of
        // the gradient picks the side to cover.
        cell.blend_ground = static_cast<int>(Ground::kEarth);
        // With the default half-width of 2.5, cells at 2.5 to 3.5 get the solid edge and those at
        // 3.5 to 4.7 only speckles.
        cell.blend_mask = road < plan.road_half_width + 1.0f ? 1 : 3;
        // Orientations 0..3 put the mask's opaque side toward -x, +z, +x, -z.
        if (std::fabs(gx) > std::fabs(gz))
            cell.blend_orientation = gx > 0 ? 0 : 2;
        else
            cell.blend_orientation = gz > 0 ? 3 : 1;
    } else if (rock > 0.2f) {
        cell.blend_ground = static_cast<int>(Ground::kRock);
        cell.blend_mask = rock > 0.35f ? 0 : 3;
        cell.blend_orientation = cell.orientation;
    }
    return cell;
}

int TileNumber(Ground g, int variant) {
    const int base = g == Ground::kGrass ? kGrassTile : g == Ground::kEarth ? kEarthTile : kRockTile;
    return base + variant;
}

// What a zone's pictures are painted from: its plan, its cells and its trees' shade.
struct Painter {
    // Held by reference, so the plan must outlive the painter.
    const GroundPlan& plan;
    ShadeBuckets shade;
    std::vector<CellPaint> cells;
    // The light at every world unit of the zone (257 x 257 points), read between them.
    std::vector<float> light;
    // Does the costly work up front: 16384 cells and 66049 light points. The shade has to be built
    // before the light, which reads it; the member order ensures that.
    explicit Painter(const GroundPlan& p) : plan(p), shade(p), cells(128 * 128), light(257 * 257) {
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 128; ++c) cells[static_cast<size_t>(r * 128 + c)] = PaintCell(plan, c, r);
        const float ox = static_cast<float>(plan.zone_x) * 256.0f,
                    oz = static_cast<float>(plan.zone_z) * 256.0f;
        for (int k = 0; k <= 256; ++k)
            for (int m = 0; m <= 256; ++m)
                light[static_cast<size_t>(k * 257 + m)] =
                    Brightness(plan, shade, ox + static_cast<float>(m), oz + static_cast<float>(k));
    }

    // The ground's albedo at world (x, z): the cell's tile, its blend and its pattern, each by its
    // mean colour (the masks sampled where the point lies in the cell).
    uint32_t Albedo(float x, float z) const {
        const float ox = static_cast<float>(plan.zone_x) * 256.0f,
                    oz = static_cast<float>(plan.zone_z) * 256.0f;
        // The limit just under 128 keeps the cell index at 127 or less for points on or beyond the
        // far border. The fractions of fc and fr are the point's place within its cell.
        const float fc = std::clamp((x - ox) / 2.0f, 0.0f, 127.999f),
                    fr = std::clamp((z - oz) / 2.0f, 0.0f, 127.999f);
        const int c = static_cast<int>(fc), r = static_cast<int>(fr);
        const CellPaint& cell = cells[static_cast<size_t>(r * 128 + c)];
        const TileSet& tiles = Tiles();
        uint32_t colour = tiles.mean[static_cast<int>(cell.ground)][cell.variant];
        if (cell.blend_ground >= 0) {
            float u = 0, v = 0;
            CellUv(cell.blend_orientation, fc - static_cast<float>(c), fr - static_cast<float>(r), u, v);
            colour = Mix(colour, tiles.mean[cell.blend_ground][0], MaskAlpha(cell.blend_mask, u, v, 41));
        }
        const uint32_t pattern = tiles.pattern_mean[cell.pattern];
        // The pattern's mean alpha serves as the mix weight, and the alpha byte is then set to
        // full so that the pattern mixes as an opaque colour.
        return Mix(colour, pattern | 0xFF000000u, static_cast<float>(pattern >> 24) / 255.0f);
    }
    float Light(float x, float z) const {
        // Stopping short of 256 keeps m + 1 and k + 1 within the 257 stored points, so the
        // bilinear read below stays in range.
        const float u = std::clamp(x - static_cast<float>(plan.zone_x) * 256.0f, 0.0f, 255.999f);
        const float v = std::clamp(z - static_cast<float>(plan.zone_z) * 256.0f, 0.0f, 255.999f);
        const int m = static_cast<int>(u), k = static_cast<int>(v);
        const float fu = u - static_cast<float>(m), fv = v - static_cast<float>(k);
        const auto at = [&](int dm, int dk) { return light[static_cast<size_t>((k + dk) * 257 + m + dm)]; };
        const float near = at(0, 0) + (at(1, 0) - at(0, 0)) * fu, far = at(0, 1) + (at(1, 1) - at(0, 1)) * fu;
        return near + (far - near) * fv;
    }
    // The detail quads double the shadow texture; half its value is the plain light.
    uint32_t Colour(float x, float z) const { return Shade(Albedo(x, z), Light(x, z)); }
};

}  // namespace

// Writes 28 files for each of the three sizes: 15 tiles, 10 blends and 3 patterns. It stops at the
// first failed write and leaves the earlier files in place.
bool WriteSampleGroundTiles(const std::filesystem::path& folder) {
    for (const TileFolder& f : kFolders) {
        for (int v = 0; v < kVariants; ++v) {
            const struct {
                Ground ground;
                int j;
            } kinds[] = {{Ground::kGrass, 0}, {Ground::kEarth, 10}, {Ground::kRock, 20}};
            for (const auto& k : kinds) {
                const ArgbPixels tile = GroundTile(k.ground, v, f.tile);
                if (!WriteFileBytes(folder, TileName(f.name, "Tile", k.j, k.j, v),
                                    MakeJitDxt('3', '1', tile.width, tile.height, paint::Dxt1Blocks(tile))))
                    return false;
            }
            // Blends and patterns need graded alpha, which DXT1 can't hold, so they go out as
            // 32-bit images while the opaque tiles are compressed.
            for (const auto& [over, k] : {std::pair{Ground::kEarth, 10}, std::pair{Ground::kRock, 20}}) {
                if (!WriteFileBytes(folder, TileName(f.name, "MTile", 0, k, v),
                                    MakeJitTga(BlendTile(over, v, f.mask), 32)))
                    return false;
            }
        }
        for (int p = 0; p < 3; ++p) {
            char name[64];
            std::snprintf(name, sizeof(name), "Env/%sTile/TTile%02d.jit", f.name, p);
            if (!WriteFileBytes(folder, name, MakeJitTga(PatternTile(p, f.mask * 2), 32))) return false;
        }
    }
    return true;
}

// The returned function keeps its own copy of the plan and may outlive the argument. Each call
// paints its cell anew with PaintCell.
std::function<GroundCellSpec(int c, int r)> GroundCells(const GroundPlan& plan) {
    return [plan](int c, int r) {
        const CellPaint cell = PaintCell(plan, c, r);
        GroundCellSpec spec;
        spec.tile = static_cast<int16_t>(TileNumber(cell.ground, cell.variant));
        spec.tile_variant = static_cast<uint8_t>(cell.orientation);
        // Cells without a blend leave the spec's blend fields at their defaults. Earth speckles,
        // as an example, give 50 + 3 = 53.
        if (cell.blend_ground >= 0) {
            const int blend =
                cell.blend_ground == static_cast<int>(Ground::kEarth) ? kEarthBlend : kRockBlend;
            spec.blend = static_cast<int16_t>(blend + cell.blend_mask);
            spec.blend_variant = static_cast<uint8_t>(cell.blend_orientation);
        }
        spec.pattern = static_cast<uint8_t>(cell.pattern);
        spec.pattern_variant = static_cast<uint8_t>(cell.pattern_variant);
        return spec;
    };
}

// Builds a whole Painter for a single point, so calls in a loop are expensive.
uint32_t GroundColour(const GroundPlan& plan, float x, float z) {
    return Painter(plan).Colour(x, z);
}

bool WriteGroundPictures(const std::filesystem::path& folder, const GroundPlan& plan) {
    const Painter painter(plan);
    const std::string stem = ZoneStem(0, plan.zone_x, plan.zone_z);
    const float ox = static_cast<float>(plan.zone_x) * 256.0f, oz = static_cast<float>(plan.zone_z) * 256.0f;
    // The base and shadow textures map the tile's vertex (X, Z) to u = (X * 510 / 128 + 1) / 512 and
    // v = -((Z * 510 / 128 + 1) / 512): the picture's rows run from the zone's high z down.
    const auto world_of = [&](uint32_t px, uint32_t py, uint32_t size, float& x, float& z) {
        // Solves that mapping for the world position at a texel's centre. At size 256, px = 0
        // gives u * 512 = 1 and so x = ox, and px = 255 gives 511 and so ox + 256. At size 512 the
        // outermost texels fall about a quarter unit outside, which Painter clamps.
        const float u = (static_cast<float>(px) + 0.5f) / size;
        const float v = 1.0f - (static_cast<float>(py) + 0.5f) / size;
        x = ox + 2.0f * (u * 512.0f - 1.0f) * 128.0f / 510.0f;
        z = oz + 2.0f * (v * 512.0f - 1.0f) * 128.0f / 510.0f;
    };
    const ArgbPixels base = MakePixels(256, 256, [&](uint32_t px, uint32_t py) {
        float x = 0, z = 0;
        world_of(px, py, 256, x, z);
        return painter.Colour(x, z);
    });
    // Uses the albedo alone, so neither hill light nor tree shade appears on the map. The final OR
    // lifts each colour channel to at least 10.
    const ArgbPixels minimap = MakePixels(256, 256, [&](uint32_t px, uint32_t py) {
        float x = 0, z = 0;
        world_of(px, py, 256, x, z);
        // Brighter and flatter than the ground, never the black the minimap leaves out.
        return Mix(Shade(painter.Albedo(x, z), 1.2f), 0xFF90A070, 0.15f) | 0xFF0A0A0Au;
    });
    const ArgbPixels shadow = MakePixels(512, 512, [&](uint32_t px, uint32_t py) {
        float x = 0, z = 0;
        world_of(px, py, 512, x, z);
        // Plain light of 1 is stored as 128, leaving room for brighter ground; flat open ground at
        // 0.968 becomes 124.
        const auto level =
            static_cast<uint32_t>(std::clamp(std::lround(128.0f * painter.Light(x, z)), 0L, 255L));
        return 0xFF000000u | level << 16 | level << 8 | level;
    });
    const auto light = [&](int u, int v) {
        const float b = painter.Light(ox + static_cast<float>(u) + 0.5f, oz + static_cast<float>(v) + 0.5f);
        // Packs a grey in 5-6-5 bits. Green has one bit more, so its level is doubled: light 0.968
        // gives 25, stored as 25, 50, 25. Here v rises with z, not downwards as in the pictures.
        const auto level = static_cast<uint16_t>(std::clamp(std::lround(26.0f * b), 0L, 31L));
        return static_cast<uint16_t>(level << 11 | (level * 2) << 5 | level);
    };
    const auto jit = [](const ArgbPixels& image) {
        return MakeJitDxt('3', '1', image.width, image.height, paint::Dxt1Blocks(image));
    };
    // The other names replace the stem's first four characters, so ZoneStem's result must begin
    // with a four-character folder prefix. A failed write skips those after it.
    return WriteFileBytes(folder, stem + ".jit", jit(base)) &&
           WriteFileBytes(folder, "Env/MM" + stem.substr(4) + ".jit", jit(minimap)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".jit", jit(shadow)) &&
           WriteFileBytes(folder, "Env/S" + stem.substr(4) + ".clr", LightMapFile(light));
}

// Walks a jittered grid and drops points by place, slope and chance. It keeps no random state, so
// repeated calls give the same trees, which the shade in SampleZonePlanWithTrees needs in order to
// lie under them.
std::vector<TreePlace> SampleTreePlaces() {
    const float ox = kSampleZoneX * 256.0f, oz = kSampleZoneZ * 256.0f;
    // Only the height is filled in, as Slope reads nothing else. Taking the plan from
    // SampleZonePlanWithTrees would recurse without end, since that function calls this one.
    const GroundPlan plan = [] {
        GroundPlan p;
        p.zone_x = kSampleZoneX;
        p.zone_z = kSampleZoneZ;
        p.height = SampleZoneHeight;
        return p;
    }();
    const auto road = SampleZonePlan().road;
    const auto inside = [](float u, float v, float u0, float v0, float u1, float v1) {
        return u >= u0 && u <= u1 && v >= v0 && v <= v1;
    };
    std::vector<TreePlace> trees;
    constexpr float kStep = 9.0f;
    for (int gz = 0; gz < 27; ++gz) {
        for (int gx = 0; gx < 27; ++gx) {
            // The jitter is at most 3.6 either way, so trees stay within 8.4..249.6 of the zone
            // and neighbours in a row at least 1.8 apart.
            const float u = 12.0f + kStep * gx + kStep * 0.8f * (Hash(gx, gz, 31) - 0.5f);
            const float v = 12.0f + kStep * gz + kStep * 0.8f * (Hash(gx, gz, 32) - 0.5f);
            const float x = ox + u, z = oz + v;
            // The meadow's middle (the sample objects), the spawn and the wall, the monsters' ground
            // and the roads stay open.
            if (inside(u, v, 80, 75, 178, 180) || inside(u, v, 30, 158, 118, 204) ||
                inside(u, v, 28, 30, 124, 84))
                continue;
            if (road(x, z) < 6.0f || Slope(plan, x, z) > 0.65f) continue;
            const float density = 0.25f + 0.55f * Fractal(u / 50, v / 50, 91, 2);
            if (Hash(gx, gz, 33) > density) continue;
            // High ground and the strip beyond v = 205 carry conifers only; elsewhere about three
            // trees in ten are conifers.
            const bool high = SampleZoneHeight(x, z) > 11.0f || v > 205;
            const int type = high || Hash(gx, gz, 34) < 0.3f ? kSampleConiferType : kSampleBroadleafType;
            trees.push_back({x, z, type, 0.8f + 0.45f * Hash(gx, gz, 35)});
        }
    }
    return trees;
}

GroundPlan SampleZonePlan() {
    GroundPlan plan;
    plan.zone_x = kSampleZoneX;
    plan.zone_z = kSampleZoneZ;
    plan.height = SampleZoneHeight;
    const float ox = kSampleZoneX * 256.0f, oz = kSampleZoneZ * 256.0f;
    // A road along the north of the meadow and one from the south joining it, clear of the middle.
    plan.road = [ox, oz](float x, float z) {
        const float u = x - ox, v = z - oz;
        // Measured straight along z, not square to the curve, so it slightly overstates the
        // distance where the road slants. The southern road is measured along x in the same way
        // and ends at v = 214, where the huge value hands over to the other road.
        const float east_west = std::fabs(v - (214.0f + 8.0f * std::sin(u / 23.0f)));
        const float south = v < 214.0f ? std::fabs(u - (40.0f + 7.0f * std::sin(v / 29.0f))) : 1e9f;
        return std::min(east_west, south);
    };
    return plan;
}

// The shade radius grows with the tree's scale of 0.8 to 1.25: from 1.44 to 2.25 units for
// conifers and from 1.84 to 2.875 for broadleaf trees.
GroundPlan SampleZonePlanWithTrees() {
    GroundPlan plan = SampleZonePlan();
    for (const TreePlace& tree : SampleTreePlaces())
        plan.shade.push_back({tree.x, tree.z, (tree.type == kSampleConiferType ? 1.8f : 2.3f) * tree.scale});
    return plan;
}

}  // namespace test_support
