/*
 * Lays small patterns of heights and flags into the global window grids and checks which straight
 * lines between cells can be walked, descended or seen along. The fixture zeroes the grids and
 * sets the window origin; a test then writes single cells in map coordinates and asks about a
 * segment. Cell positions are worked out from the current origin, so the origin has to be set
 * before cells are written. Walks also report the last cell reached, which shows where they
 * stopped as well as whether they did.
 */
#include "data/map_attribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// Empty, flat windows at a chosen origin; the restricted-area flag off.
class MapAttributeTest : public ::testing::Test {
protected:
    // The grids, origin and area flag are globals, so they are cleared both before and after each
    // test.
    MapAttributeTest() { Reset(0, 0); }
    ~MapAttributeTest() override { Reset(0, 0); }

    // Moving the window also wipes both grids, so cells written before this call are lost.
    static void Reset(int origin_x, int origin_z) {
        std::memset(WindowHeightGrid, 0, sizeof(WindowHeightGrid));
        std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
        g_nWindowOriginX = origin_x;
        g_nWindowOriginZ = origin_z;
        g_nRestrictedArea = 0;
    }
    // Rows run along z. With origin (1000, 2000) the cell (1000, 2767) is 767 * 768 = 589056. The
    // cell must lie inside the window, as nothing here checks it.
    static size_t Index(int x, int z) {
        return static_cast<size_t>((z - g_nWindowOriginZ) * kWindowSize + (x - g_nWindowOriginX));
    }
    static void Attr(int x, int z, uint16_t flags) { WindowAttributeGrid[Index(x, z)] = flags; }
    static void Height(int x, int z, int16_t h) { WindowHeightGrid[Index(x, z)] = h; }
};

TEST_F(MapAttributeTest, AttributeWindowEdges) {
    Reset(1000, 2000);
    Attr(1000, 2000, 0x11);
    Attr(1767, 2000, 0x22);
    Attr(1000, 2767, 0x33);
    // The window covers 768 cells each way, so 1767 is the last column and 1768 is outside;
    // without a check on x it would land in the next row. The extreme x would overflow an int if
    // the origin were simply subtracted from it.
    const struct {
        int x, z;
        uint16_t flags;
    } cases[] = {
        {1000, 2000, 0x11}, {1767, 2000, 0x22}, {1000, 2767, 0x33}, {1768, 2000, 0},
        {999, 2000, 0},     {1000, 1999, 0},    {1000, 2768, 0},    {-2147483647, 2000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BASE_GetMapAttr(c.x, c.z), c.flags) << c.x << "," << c.z;
}

// The cells a segment visits: a sight wall on exactly those cells of the bounding box blocks it.
TEST_F(MapAttributeTest, SegmentsVisitTheirCells) {
    // The longer axis moves one cell a step and the offset on the other is truncated towards the
    // start. From (10, 10) to (13, 11) z stays 10 until the last cell; walked back it stays 11
    // until the last, so the two directions visit different cells.
    const struct {
        int x0, z0, x1, z1;
        std::vector<Cell> cells;
    } cases[] = {
        {10, 10, 13, 11, {{10, 10}, {11, 10}, {12, 10}, {13, 11}}},
        {13, 11, 10, 10, {{13, 11}, {12, 11}, {11, 11}, {10, 10}}},
        {10, 10, 11, 13, {{10, 10}, {10, 11}, {10, 12}, {11, 13}}},
        {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {5, 8, 5, 5, {{5, 8}, {5, 7}, {5, 6}, {5, 5}}},
        {9, 4, 6, 4, {{9, 4}, {8, 4}, {7, 4}, {6, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.z0 << " -> " << c.x1 << "," << c.z1);
        std::set<Cell> on_path(c.cells.begin(), c.cells.end());
        // The box is one cell wider on each side, which also proves that cells beyond the ends do
        // not block.
        for (int x = std::min(c.x0, c.x1) - 1; x <= std::max(c.x0, c.x1) + 1; ++x) {
            for (int z = std::min(c.z0, c.z1) - 1; z <= std::max(c.z0, c.z1) + 1; ++z) {
                Attr(x, z, kAttrSightWall);
                EXPECT_EQ(BASE_CheckLineClear(c.x0, c.z0, c.x1, c.z1, 0), on_path.count({x, z}) ? 0 : 1)
                    << "wall at " << x << "," << z;
                // Removed again so that one wall at a time is tested.
                Attr(x, z, 0);
            }
        }
    }
}

TEST_F(MapAttributeTest, WalkClimbLimits) {
    // A step up must stay below the limit, a step down below three times the limit: for 13 that
    // allows +12 and -38, for 26 it allows +25 and -77.
    const struct {
        int climb;
        int16_t height;
        int walks;
    } cases[] = {
        {13, 12, 1}, {13, 13, 0}, {13, -38, 1}, {13, -39, 0},
        {26, 25, 1}, {26, 26, 0}, {26, -77, 1}, {26, -78, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.climb << ", step " << c.height);
        Height(100, 100, 0);
        Height(101, 100, c.height);
        int x = -1, z = -1;
        EXPECT_EQ(BASE_WalkLine(100, 100, 101, 100, &x, &z, c.climb), c.walks);
        // A refused first step reports the start cell.
        EXPECT_EQ(Cell(x, z), c.walks ? Cell(101, 100) : Cell(100, 100));
    }
}

TEST_F(MapAttributeTest, WalkStopsBeforeABlockedCellButLeavesOne) {
    for (uint16_t flag : {kAttrBlocked, kAttrSightWall, kAttrWall}) {
        SCOPED_TRACE(flag);
        int x = 0, z = 0;
        // Off a blocked start cell onto a free neighbour.
        Attr(100, 100, flag);
        EXPECT_EQ(BASE_WalkLine(100, 100, 101, 100, &x, &z, 13), 1);
        EXPECT_EQ(Cell(x, z), Cell(101, 100));
        Attr(100, 100, 0);
        // A blocked cell on the way: the walk ends on the cell before it.
        Attr(103, 100, flag);
        EXPECT_EQ(BASE_WalkLine(100, 100, 105, 100, &x, &z, 13), 0);
        EXPECT_EQ(Cell(x, z), Cell(102, 100));
        Attr(103, 100, 0);
    }
    // Flags the walk does not read.
    Attr(103, 100, 0x0010 | 0x0100 | 0x1000);
    // Both output pointers may be null.
    EXPECT_EQ(BASE_WalkLine(100, 100, 105, 100, nullptr, nullptr, 13), 1);
}

TEST_F(MapAttributeTest, RestrictedAreaAdmitsOnlyItsCells) {
    // This origin puts the area's edges, x 3583 and z 767, inside the window, so a stop there
    // comes from the area and not from the window.
    Reset(3328, 512);
    int x = 0, z = 0;
    // A value of 2 does not restrict; the walk is limited when the flag is 1.
    for (int flag : {0, 2}) {
        g_nRestrictedArea = flag;
        EXPECT_EQ(BASE_WalkLine(3580, 600, 3586, 600, &x, &z, 13), 1) << flag;
    }
    g_nRestrictedArea = 1;
    EXPECT_EQ(BASE_WalkLine(3580, 600, 3586, 600, &x, &z, 13), 0);
    EXPECT_EQ(Cell(x, z), Cell(3583, 600));
    EXPECT_EQ(BASE_WalkLine(3400, 700, 3400, 767, &x, &z, 13), 1);
    EXPECT_EQ(BASE_WalkLine(3400, 700, 3400, 770, &x, &z, 13), 0);
    EXPECT_EQ(Cell(x, z), Cell(3400, 767));
}

TEST_F(MapAttributeTest, RefusedSegments) {
    // Coordinates 0 and 4096 are refused. The downhill walk tells the reasons apart, -3 for a
    // single point and -4 for a bad coordinate, while the plain walk gives 0 for both. Sight from
    // a cell to itself is clear.
    const struct {
        const char* name;
        int x0, z0, x1, z1;
        int walk, downhill, clear;
    } cases[] = {
        {"one point", 50, 50, 50, 50, 0, -3, 1},
        {"x of 0", 0, 50, 5, 50, 0, -4, 0},
        {"z of 4096", 50, 4093, 50, 4096, 0, -4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x = -1, z = -1;
        EXPECT_EQ(BASE_WalkLine(c.x0, c.z0, c.x1, c.z1, &x, &z, 13), c.walk);
        // Even a refused walk writes the start cell over the -1 values.
        EXPECT_EQ(Cell(x, z), Cell(c.x0, c.z0));
        EXPECT_EQ(BASE_WalkLineBlocked(c.x0, c.z0, c.x1, c.z1, &x, &z, 13), c.downhill);
        EXPECT_EQ(BASE_CheckLineClear(c.x0, c.z0, c.x1, c.z1, 1), c.clear);
    }
}

TEST_F(MapAttributeTest, WalkEndsAtTheHeightWindowsLastRow) {
    int x = 0, z = 0;
    // With the origin at 0 the last row is 767, so the walk ends there, before the target at 769.
    EXPECT_EQ(BASE_WalkLine(10, 765, 10, 769, &x, &z, 13), 0);
    EXPECT_EQ(Cell(x, z), Cell(10, 767));
    EXPECT_EQ(BASE_WalkLineBlocked(10, 765, 10, 769, &x, &z, 13), 0);
    EXPECT_EQ(Cell(x, z), Cell(10, 767));
}

TEST_F(MapAttributeTest, DownhillWalkCodes) {
    // A full descent gives 1. A rise stops the walk with minus its height, so from -5 to 0 gives
    // -5. A drop that reaches the limit stops it with the drop itself, 13, while steps of 12 pass.
    // A blocked cell gives -1, the same as a rise of one unit.
    const struct {
        const char* name;
        int16_t h1, h2;  // heights of the cells after the start (at 0)
        uint16_t flags2;
        int result;
        Cell last;
    } cases[] = {
        {"flat", 0, 0, 0, 1, {102, 100}},
        {"gentle descent", -12, -24, 0, 1, {102, 100}},
        {"one unit up", 0, 1, 0, -1, {101, 100}},
        {"five up", -5, 0, 0, -5, {101, 100}},
        {"blocked", 0, 0, kAttrWall, -1, {101, 100}},
        {"drop of the limit", 0, -13, 0, 13, {101, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Height(101, 100, c.h1);
        Height(102, 100, c.h2);
        Attr(102, 100, c.flags2);
        int x = 0, z = 0;
        EXPECT_EQ(BASE_WalkLineBlocked(100, 100, 102, 100, &x, &z, 13), c.result);
        EXPECT_EQ(Cell(x, z), c.last);
    }
    // A blocked start cell is left as in the walk.
    std::memset(WindowHeightGrid, 0, sizeof(WindowHeightGrid));
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
    Attr(100, 100, kAttrBlocked);
    EXPECT_EQ(BASE_WalkLineBlocked(100, 100, 102, 100, nullptr, nullptr, 13), 1);
}

TEST_F(MapAttributeTest, SightIsBlockedByItsFlagsOnly) {
    // The last argument adds kAttrWall to what stops sight. kAttrBlocked stops walking but not
    // sight, even with that argument set.
    const struct {
        uint16_t flags;
        int also_wall;
        int clear;
    } cases[] = {
        {kAttrSightWall, 0, 0},
        {kAttrWall, 0, 1},
        {kAttrWall, 1, 0},
        {kAttrBlocked, 1, 1},
    };
    for (const auto& c : cases) {
        for (Cell at : {Cell(20, 20), Cell(22, 20)}) {  // the start cell counts too
            Attr(at.first, at.second, c.flags);
            EXPECT_EQ(BASE_CheckLineClear(20, 20, 24, 20, c.also_wall), c.clear)
                << c.flags << " " << c.also_wall;
            Attr(at.first, at.second, 0);
        }
    }
}

TEST_F(MapAttributeTest, LineWalkableCountsFlagsAndSteepSteps) {
    // Two flag hits are tolerated and three are not; a cell with both flags counts as two. One
    // steep step is tolerated and two are not. A step is steep above 25, up or down, so a single
    // cell at 26 makes two, while a rise to 26 that is held to the end makes one.
    const struct {
        const char* name;
        std::vector<std::pair<int, uint16_t>> flags;  // x -> flags, on row 30
        std::vector<std::pair<int, int16_t>> heights;
        int value;
        int result;
    } cases[] = {
        {"plain", {}, {}, 143, 1},
        {"value over 143", {}, {}, 144, 0},
        {"two hits", {{30, kAttrBlocked}, {33, kAttrSightWall}}, {}, 0, 1},
        {"both flags on one cell and one more",
         {{31, kAttrBlocked | kAttrSightWall}, {32, kAttrBlocked}},
         {},
         0,
         0},
        {"a wall does not count", {{31, kAttrWall}, {32, kAttrWall}, {33, kAttrWall}}, {}, 0, 1},
        {"two steep steps", {}, {{31, 26}}, 0, 0},
        {"one steep step", {}, {{31, 26}, {32, 26}, {33, 26}, {34, 26}}, 0, 1},
        {"steps of exactly 25", {}, {{31, 25}, {32, 0}, {33, 25}}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(WindowHeightGrid, 0, sizeof(WindowHeightGrid));
        std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
        for (auto [x, f] : c.flags) Attr(x, 30, f);
        for (auto [x, h] : c.heights) Height(x, 30, h);
        EXPECT_EQ(BASE_CheckLineWalkable(30, 30, 34, 30, c.value), c.result);
    }
}

TEST_F(MapAttributeTest, UncalledHelpers) {
    int xs[6] = {9, 9, 9, 9, 9, 9};
    int zs[6] = {9, 9, 9, 9, 9, 9};
    // Five entries are too few: the call is refused and the buffers stay as they were. With six,
    // the target goes into the first entry and the rest become 0.
    EXPECT_EQ(BASE_WalkLineToBuffers(10, 10, 12, 10, xs, zs, 5, 13), 0);
    EXPECT_EQ(xs[1], 9);
    EXPECT_EQ(BASE_WalkLineToBuffers(10, 10, 12, 10, xs, zs, 6, 13), 1);
    EXPECT_EQ(std::vector<int>(xs, xs + 6), (std::vector<int>{12, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(zs, zs + 6), (std::vector<int>{10, 0, 0, 0, 0, 0}));

    const int px[] = {3, 3, 4095};
    const int pz[] = {4, 5, 4095};
    // Each leg is squared by itself and then added: (0, 0) to (3, 4) gives 25, and on to (3, 5)
    // gives 1.
    EXPECT_EQ(BASE_PathLengthSquared(0, 0, px, pz, 2), 25 + 1);
    EXPECT_EQ(BASE_PathLengthSquared(0, 0, px, pz, 3), 26 + 4092LL * 4092 + 4090LL * 4090);

    // The window has 768 * 768 = 589824 cells, so 589823 is the last index.
    for (auto [index, valid] : {std::pair{-1, 0}, {0, 1}, {589823, 1}, {589824, 0}})
        EXPECT_EQ(BASE_IsAttrIndexValid(index), valid) << index;

    // A full turn maps to 255 and is truncated: a quarter is 63.75, so 63, and a half is 127.5, so
    // 127. Just short of a full turn gives 254.
    const struct {
        float a, b;
        int direction;
    } angles[] = {{0, 1, 0}, {1, 0, 63}, {0, -1, 127}, {-1, 0, 191}, {-0.001f, 1, 254}};
    for (const auto& c : angles) EXPECT_EQ(BASE_AngleToDirection(c.a, c.b), c.direction) << c.a << "," << c.b;
}

}  // namespace
