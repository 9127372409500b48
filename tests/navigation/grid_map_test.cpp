/*
 * Checks which moves the terrain allows, from one step between neighbouring cells up to a whole
 * line. A line is cut into cells, and the grid is asked about each step from one cell to the next
 * until it refuses one. The recording classes capture the order of those cells and questions,
 * while the terrain cases lay walls and heights and ask the real map. Window cells become terrain
 * cells by adding the global SearchOrigin, so a test that sets it must not leave it behind for the
 * next.
 */
#include "navigation/grid_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "data/map_attribute.h"
#include "support/writers/terrain_window.h"

namespace {

using Cell = std::pair<int, int>;
using test_support::TerrainWindow;

// SearchOrigin is global, so it is cleared both before and after each test. With a zero origin,
// window cells and terrain cells have the same coordinates.
class GridMapTest : public ::testing::Test {
protected:
    GridMapTest() { SearchOrigin = {}; }
    ~GridMapTest() override { SearchOrigin = {}; }

    TerrainWindow terrain_;
    JPathGridMap map_;
};

// Search-window cells with the search origin at (100, 200): the terrain cell of (x, y) is
// (x + 100, y + 200).
TEST_F(GridMapTest, StepRules) {
    // Going up, a difference of 12 passes and 13 does not; going down the limits are 38 and 39, or
    // 17 and 18 when the cell being left has the small drop allowance. A diagonal step needs both
    // cells it cuts between to be free. A blocked cell may be left but not entered, so a character
    // standing on one can get off.
    const struct {
        const char* name;
        std::function<void(TerrainWindow&)> lay;
        // The terrain window has 768 cells a side. With the origin at (100, 200) its x range is
        // -100 to 667 and its y range -200 to 567, and the edge cases step across those limits.
        Cell from, to;
        // Two cases guard the arithmetic. From 32767 down to -32768 is a drop of 65535, which cut
        // to 16 bits would look like a rise of 1 and pass. INT32_MAX plus the origin of 100 does
        // not fit in 32 bits and must still be refused.
        bool passable;
    } cases[] = {
        {"flat", [](TerrainWindow&) {}, {10, 10}, {11, 10}, true},
        {"blocked target", [](TerrainWindow& t) { t.Wall(111, 210, 111, 210); }, {10, 10}, {11, 10}, false},
        {"off a blocked cell",
         [](TerrainWindow& t) { t.Wall(110, 210, 110, 210); },
         {10, 10},
         {11, 10},
         true},
        {"diagonal, free", [](TerrainWindow&) {}, {10, 10}, {11, 11}, true},
        {"diagonal past (x1, y0)",
         [](TerrainWindow& t) { t.Wall(111, 210, 111, 210); },
         {10, 10},
         {11, 11},
         false},
        {"diagonal past (x0, y1)",
         [](TerrainWindow& t) { t.Wall(110, 211, 110, 211); },
         {10, 10},
         {11, 11},
         false},
        {"straight beside a blocked corner",
         [](TerrainWindow& t) { t.Wall(111, 211, 111, 211); },
         {10, 10},
         {11, 10},
         true},
        {"rise 12", [](TerrainWindow& t) { t.Heights(111, 210, 111, 210, 12); }, {10, 10}, {11, 10}, true},
        {"rise 13", [](TerrainWindow& t) { t.Heights(111, 210, 111, 210, 13); }, {10, 10}, {11, 10}, false},
        {"drop 38", [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 38); }, {10, 10}, {11, 10}, true},
        {"drop 39", [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 39); }, {10, 10}, {11, 10}, false},
        {"small drop allowance, drop 17",
         [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 17).SmallDrop(110, 210, 110, 210); },
         {10, 10},
         {11, 10},
         true},
        {"small drop allowance, drop 18",
         [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 18).SmallDrop(110, 210, 110, 210); },
         {10, 10},
         {11, 10},
         false},
        {"allowance on the target counts for nothing",
         [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 38).SmallDrop(111, 210, 111, 210); },
         {10, 10},
         {11, 10},
         true},
        {"heights far apart",
         [](TerrainWindow& t) { t.Heights(110, 210, 110, 210, 32767).Heights(111, 210, 111, 210, -32768); },
         {10, 10},
         {11, 10},
         false},
        {"onto the left of the window", [](TerrainWindow&) {}, {-100, 10}, {-101, 10}, false},
        {"from the left of the window", [](TerrainWindow&) {}, {-101, 10}, {-100, 10}, false},
        {"onto the top of the window", [](TerrainWindow&) {}, {10, -200}, {10, -201}, false},
        {"onto the right of the window", [](TerrainWindow&) {}, {667, 10}, {668, 10}, false},
        {"onto the bottom of the window", [](TerrainWindow&) {}, {10, 567}, {10, 568}, false},
        {"last cells inside", [](TerrainWindow&) {}, {666, 566}, {667, 567}, true},
        {"far outside", [](TerrainWindow&) {}, {INT32_MAX, INT32_MIN}, {INT32_MAX - 1, INT32_MIN}, false},
    };
    for (const auto& c : cases) {
        // Each case lays its own terrain, so walls and heights do not carry over from the one
        // before.
        TerrainWindow terrain;
        c.lay(terrain);
        SearchOrigin = {100, 200};
        EXPECT_EQ(map_.IsPassable(c.from.first, c.from.second, c.to.first, c.to.second), c.passable)
            << c.name;
    }
}

// Records the cells it is given and stops after a number of them.
class RecordingLiner final : public DDALiner {
public:
    // The default limit is never reached, so the liner then runs to the end of the segment.
    explicit RecordingLiner(size_t limit = SIZE_MAX) : limit_(limit) {}
    void Plot(int x, int y) override { cells.emplace_back(x, y); }
    bool Continue() override { return cells.size() < limit_; }

    std::vector<Cell> cells;

private:
    size_t limit_;
};

// The walk moves one cell at a time along the longer axis and truncates the offset on the other.
// From (0, 0) to (4, 2), x = 3 gives 1.5 and so row 1; the mirrored segment gives -1.5 and row -1,
// not -2.
TEST(DDALinerTest, VisitsTheCellsOfASegment) {
    const struct {
        Cell from, to;
        std::vector<Cell> cells;
    } cases[] = {
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {{0, 0}, {-4, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}},
        {{3, 3}, {3, 3}, {{3, 3}}},
        {{5, 8}, {5, 5}, {{5, 8}, {5, 7}, {5, 6}, {5, 5}}},
        {{9, 4}, {6, 4}, {{9, 4}, {8, 4}, {7, 4}, {6, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // A single-precision slope lands one cell short of these ends; the end cell is kept.
        {{0, 0}, {7, 8}, {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
        {{0, 0},
         {-7, -8},
         {{0, 0}, {0, -1}, {-1, -2}, {-2, -3}, {-3, -4}, {-4, -5}, {-5, -6}, {-6, -7}, {-7, -8}}},
    };
    for (const auto& c : cases) {
        RecordingLiner liner;
        liner.Walk(c.from.first, c.from.second, c.to.first, c.to.second);
        EXPECT_EQ(liner.cells, c.cells)
            << c.from.first << "," << c.from.second << " -> " << c.to.first << "," << c.to.second;
    }
    // Long segments end on their end cell too (22 x 13/22 is 12.999999 in single precision).
    for (int dx = 1; dx < 100; ++dx) {
        for (int dy = -dx; dy <= dx; ++dy) {
            // The swapped pair makes y the longer axis, so both branches of the walk are covered
            // for each slope.
            for (const auto& [ex, ey] : {Cell{dx, dy}, Cell{dy, dx}}) {
                RecordingLiner liner;
                liner.Walk(100, 100, 100 + ex, 100 + ey);
                ASSERT_EQ(liner.cells.back(), Cell(100 + ex, 100 + ey));
                // The count shows that the end cell is neither missing nor added as an extra: 22
                // by 13 must give 23 cells.
                ASSERT_EQ(liner.cells.size(), static_cast<size_t>(std::max(std::abs(ex), std::abs(ey)) + 1));
            }
        }
    }
}

TEST(DDALinerTest, AsksBeforeEveryCell) {
    // Continue is asked with zero, one and then two cells recorded, and the third answer ends the
    // walk before another cell is plotted.
    RecordingLiner liner(2);
    liner.Walk(0, 0, 10, 3);
    EXPECT_EQ(liner.cells, (std::vector<Cell>{{0, 0}, {1, 0}}));
}

TEST(DDALinerTest, ExtremeEndsStayInTheirRange) {
    RecordingLiner liner(1000);
    // The x distance is 4294967295, too large for a signed 32-bit difference. The limit of 1000
    // keeps the walk short, and y may take only its two end values.
    liner.Walk(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX - 1);
    ASSERT_EQ(liner.cells.size(), 1000u);
    for (const Cell& c : liner.cells) EXPECT_GE(c.second, INT32_MAX - 1);
}

// A grid that records every step it is asked about and refuses the steps onto chosen cells.
class RecordingGrid final : public GridMap {
public:
    int Width() const override { return 1000; }
    int Height() const override { return 1000; }
    // The step is recorded before the answer is chosen, so a refused step appears in the list as
    // its last entry. Only the target cell is compared; the cell being left does not matter. The
    // list is mutable because this method is const.
    bool IsPassable(int x0, int y0, int x1, int y1) const override {
        steps.push_back({{x0, y0}, {x1, y1}});
        for (const Cell& c : refused)
            if (c == Cell(x1, y1)) return false;
        return true;
    }

    std::vector<Cell> refused;
    mutable std::vector<std::pair<Cell, Cell>> steps;
};

// The step onto (2, 0) is refused, so the four steps after it must not be asked about.
TEST(LineMovableTest, StopsAtTheFirstFailingStep) {
    RecordingGrid grid;
    grid.refused = {{2, 0}};
    EXPECT_FALSE(grid.IsLineClear(0.0f, 0.0f, 6.0f, 0.0f));
    EXPECT_EQ(grid.steps, (std::vector<std::pair<Cell, Cell>>{{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}));
}

TEST(LineMovableTest, TruncatesTowardZeroAndNeverTestsTheFirstCell) {
    RecordingGrid grid;
    grid.refused = {{0, 0}, {3, 3}};
    // -0.9 truncates to 0 and 2.9 to 2, so the line runs from (0, 0) to (2, 0). It is clear
    // although (0, 0) is refused, because the first cell is never the target of a step.
    EXPECT_TRUE(grid.IsLineClear(-0.9f, 0.7f, 2.9f, 0.2f));
    EXPECT_EQ(grid.steps, (std::vector<std::pair<Cell, Cell>>{{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}));
    grid.steps.clear();
    // Both ends fall in cell (3, 3), so there is no step to ask about and the line is clear even
    // though that cell is refused.
    EXPECT_TRUE(grid.IsLineClear(3.7f, 3.2f, 3.1f, 3.9f));
    EXPECT_TRUE(grid.steps.empty());
}

TEST(LineMovableTest, PointsThatNameNoCellAreNeverClear) {
    RecordingGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3e9 is finite but larger than INT32_MAX, and converting such a float to int is undefined in
    // C++. The range has to be checked before the conversion, and no step may be asked about.
    for (float bad : {nan, inf, -inf, 3e9f, -3e9f}) {
        EXPECT_FALSE(grid.IsLineClear(bad, 0.0f, 1.0f, 1.0f)) << bad;
        EXPECT_FALSE(grid.IsLineClear(0.0f, 0.0f, 1.0f, bad)) << bad;
    }
    EXPECT_TRUE(grid.steps.empty());
}

TEST_F(GridMapTest, LineOverTheTerrain) {
    // The wall is column 110, rows 200 to 205. Row 202 runs into it, row 206 passes just below its
    // end, and a line that starts on the wall may leave it.
    terrain_.Wall(110, 200, 110, 205);
    EXPECT_FALSE(map_.IsLineClear(100.5f, 202.0f, 120.0f, 202.0f));
    EXPECT_TRUE(map_.IsLineClear(100.5f, 206.0f, 120.0f, 206.0f));
    EXPECT_TRUE(map_.IsLineClear(110.0f, 203.0f, 120.0f, 203.0f)) << "walking off a blocked cell";
}

TEST_F(GridMapTest, SizeIsKept) {
    EXPECT_EQ(map_.Width(), 0);
    EXPECT_EQ(map_.Height(), 0);
    map_.SetSize(456, 384);
    EXPECT_EQ(map_.Width(), 456);
    EXPECT_EQ(map_.Height(), 384);
}

}  // namespace
