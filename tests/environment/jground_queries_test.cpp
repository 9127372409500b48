// What a terrain tile answers about its ground: heights by the two triangles of a quad, its edges
// and the bands beyond them, the light colour, the cell under a point and the neighbour links.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/jground.h"

namespace {

constexpr float kOx = 768.0f;   // zone 3
constexpr float kOz = 1024.0f;  // zone 4

class GroundQueries : public ::testing::Test {
protected:
    void SetUp() override {
        tile.SetZone(3, 4);
        // Vertex (i, j) stands at i + 2 j tenths, except a few the cases pick out.
        for (int j = 0; j < kGroundVertices; ++j)
            for (int i = 0; i < kGroundVertices; ++i) Vertex(i, j) = static_cast<int16_t>(i + 2 * j);
        Vertex(128, 128) = 5000;
        // A quad whose diagonal is a ridge: c1 and c2 high, c0 and c3 low.
        Vertex(10, 20) = 0;
        Vertex(11, 20) = 100;
        Vertex(10, 21) = 100;
        Vertex(11, 21) = 0;
    }
    int16_t& Vertex(int i, int j) { return tile.m_sHeights[j * kGroundVertices + i]; }
    float H(int i, int j) { return Vertex(i, j) * 0.1f; }

    JGround tile;
};

TEST_F(GroundQueries, HeightsInsideOnTheEdgesAndBeyond) {
    struct Case {
        const char* what;
        float x, z;
        float expected;  // NaN: compare with `vertex`
        int vi = -1, vj = -1;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"the origin is vertex (0, 0)", kOx, kOz, nan, 0, 0},
        {"a vertex inside", kOx + 40, kOz + 60, nan, 20, 30},
        {"between vertices: linear along x", kOx + 41, kOz + 60, (H(20, 30) + H(21, 30)) / 2},
        {"one unit before the far x edge: quad 127", kOx + 255, kOz + 60, (H(127, 30) + H(128, 30)) / 2},
        {"the band beyond x: the last column, flat", kOx + 257, kOz + 61, (H(128, 30) + H(128, 31)) / 2},
        {"the band beyond z: the last row, flat", kOx + 61, kOz + 257.5f, (H(30, 128) + H(31, 128)) / 2},
        {"258 beyond x is outside", kOx + 258, kOz + 60, -10000},
        {"258 beyond z is outside", kOx + 60, kOz + 258, -10000},
        {"the corner band takes the corner vertex", kOx + 257, kOz + 257, nan, 128, 128},
        {"one unit before the origin: beside quad 0, its first vertex", kOx - 1, kOz + 60, nan, 0, 30},
        {"two units before the origin is outside", kOx - 2, kOz + 60, -10000},
        {"not a number is outside", nan, kOz, -10000},
    };
    for (const Case& c : cases) {
        const float expected = std::isnan(c.expected) ? H(c.vi, c.vj) : c.expected;
        EXPECT_NEAR(tile.GetHeight(c.x, c.z), expected, 1e-3f) << c.what;
    }
}

TEST_F(GroundQueries, SurfaceHeightTakesTheHigherTriangle) {
    int flag = 7;
    // On the ridge both triangles are hit, at the ridge's height.
    EXPECT_NEAR(tile.GetSurfaceHeight(kOx + 21, kOz + 41, 1, 1, &flag), 10.0f, 1e-3f);
    EXPECT_EQ(flag, 0);
    // Off the diagonal one triangle is hit; it slopes down toward c0 and c3.
    EXPECT_NEAR(tile.GetSurfaceHeight(kOx + 20.5f, kOz + 40.5f, 1, 1, nullptr), 5.0f, 1e-3f);
    EXPECT_NEAR(tile.GetHeight(kOx + 20.5f, kOz + 40.5f), 5.0f, 1e-3f);
    // Beside the quad no triangle is hit.
    EXPECT_EQ(tile.GetSurfaceHeight(kOx - 1, kOz + 60, 1, 1, nullptr), -1000.0f);
    EXPECT_EQ(tile.GetSurfaceHeight(kOx - 2, kOz + 60, 1, 1, &flag), -10000.0f);
    EXPECT_NEAR(tile.GetSurfaceHeight(kOx + 257.9f, kOz + 257.9f, 1, 1, nullptr), 500.0f, 1e-3f);
    // A ground above the probe's height is not hit: the surface query says so, the height query
    // falls back on the vertex.
    Vertex(50, 50) = Vertex(51, 50) = Vertex(50, 51) = Vertex(51, 51) = 12000;
    EXPECT_EQ(tile.GetSurfaceHeight(kOx + 101, kOz + 101, 1, 1, nullptr), -1000.0f);
    EXPECT_NEAR(tile.GetHeight(kOx + 101, kOz + 101), 1200.0f, 1e-2f);
}

TEST_F(GroundQueries, LightColourComesFromTheNearestTexel) {
    float rgb[3];
    tile.GetLightColor(rgb, kOx + 5, kOz + 5);
    EXPECT_FLOAT_EQ(rgb[0], 20.0f / 31);  // 0xA514 after construction
    EXPECT_FLOAT_EQ(rgb[1], 40.0f / 63);
    EXPECT_FLOAT_EQ(rgb[2], 20.0f / 31);

    tile.m_wLightMap[0] = 0xF800;                // texel (0, 0): red
    tile.m_wLightMap[255] = 0x07E0;              // texel (255, 0): green
    tile.m_wLightMap[3 * 256 + 7] = 0x001F;      // texel (7, 3): blue
    tile.m_wLightMap[255 * 256 + 255] = 0xFFFF;  // texel (255, 255): white
    struct Case {
        float x, z;
        float r, g, b;
    };
    const Case cases[] = {
        {kOx - 10, kOz - 10, 1, 0, 0},     {kOx + 0.9f, kOz + 0.2f, 1, 0, 0}, {kOx + 300, kOz, 0, 1, 0},
        {kOx + 7.5f, kOz + 3.9f, 0, 0, 1}, {kOx + 1e9f, kOz + 1e9f, 1, 1, 1}, {std::nanf(""), kOz, 1, 0, 0},
    };
    for (const Case& c : cases) {
        tile.GetLightColor(rgb, c.x, c.z);
        EXPECT_EQ(rgb[0], c.r) << c.x << "," << c.z;
        EXPECT_EQ(rgb[1], c.g) << c.x << "," << c.z;
        EXPECT_EQ(rgb[2], c.b) << c.x << "," << c.z;
    }
}

TEST_F(GroundQueries, TheCellUnderAPointUpToTheFarEdge) {
    GroundCell& cell = tile.m_Cells[1 * kGroundCells + 127];
    cell = GroundCell{300, 4, 9, 301, 5, 6, 7, 9};
    const GroundCell untouched{-1, 99, 99, -1, 99, 99, 99, 99};
    struct Case {
        float x;
        bool copied, cleared;
    };
    const Case cases[] = {{255.5f, true, false}, {256, false, true}, {257, false, false}, {-3, false, false}};
    for (const Case& c : cases) {
        GroundCell out = untouched;
        tile.GetCellInfo(kOx + c.x, kOz + 3, &out);
        if (c.copied) {
            EXPECT_EQ(out.sTileTexture, 300);
            EXPECT_EQ(out.byTileVariant, 4);
            EXPECT_EQ(out.sBlendTexture, 301);
            EXPECT_EQ(out.byBlendVariant, 5);
            EXPECT_EQ(out.byPatternTexture, 6);
            EXPECT_EQ(out.byPatternVariant, 7);
        } else if (c.cleared) {
            EXPECT_EQ(out.sTileTexture, 0);
            EXPECT_EQ(out.sBlendTexture, 0);
            EXPECT_EQ(out.byPatternVariant, 0);
        } else {
            EXPECT_EQ(out.sTileTexture, -1) << c.x;
        }
        // The reserved bytes are never written.
        EXPECT_EQ(out.byReserved3, 99) << c.x;
        EXPECT_EQ(out.byReserved9, 99) << c.x;
    }
    // Less than a unit before the origin still counts as cell 0.
    GroundCell out = untouched;
    tile.GetCellInfo(kOx - 0.5f, kOz - 0.5f, &out);
    EXPECT_EQ(out.sTileTexture, 0);
}

TEST_F(GroundQueries, NeighboursAreLinkedBothWaysWhenTheirZonesTouch) {
    struct Case {
        int x, z;
        int mine, theirs;  // link indices; -1 not linked
    };
    const Case cases[] = {
        {3, 5, 0, 1}, {3, 3, 1, 0}, {2, 4, 2, 3},   {4, 4, 3, 2},   {4, 5, 4, 7},   {2, 5, 5, 6},
        {4, 3, 6, 5}, {2, 3, 7, 4}, {5, 4, -1, -1}, {3, 4, -1, -1}, {3, 6, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        JGround me;
        me.SetZone(3, 4);
        JGround other;
        other.SetZone(c.x, c.z);
        EXPECT_EQ(me.LinkNeighbour(&other), c.mine >= 0 ? 1 : 0);
        for (int i = 0; i < kGroundNeighbours; ++i) {
            EXPECT_EQ(me.m_pNeighbour[i], i == c.mine ? &other : nullptr) << i;
            EXPECT_EQ(other.m_pNeighbour[i], i == c.theirs ? &me : nullptr) << i;
        }
    }
    EXPECT_EQ(tile.LinkNeighbour(nullptr), 0);
}

}  // namespace
