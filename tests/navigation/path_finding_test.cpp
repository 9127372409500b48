/*
 * Checks the way from two terrain points to a list of points to walk. FindPath places the search
 * window through the global SearchOrigin; a clear line gives two points and no chain, and
 * otherwise a graph search over the grid yields a chain of node ids that is smoothed into corner
 * points. Points and node ids are relative to that window, so they can be read only while
 * SearchOrigin and the map size are those of the search. The graph search, the neighbour rules,
 * the smoothing and the line helper are also tested on their own, partly on tiny made-up graphs
 * and grids.
 */
#include "navigation/path_finding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "data/map_attribute.h"
#include "support/writers/terrain_window.h"

namespace {

using Cell = std::pair<int, int>;
using test_support::TerrainWindow;

// Search windows as the in-game scene sizes them (at least 384 cells, 128 past both points).
class PathFindingTest : public ::testing::Test {
protected:
    PathFindingTest() {
        SearchOrigin = {};
        map_.SetSize(384, 384);
    }
    ~PathFindingTest() override { SearchOrigin = {}; }

    // A node id is row times width plus column. With a width of 384, node 49282 is column 130 of
    // row 128. The width must be nonzero and the same as during the search.
    Cell CellOf(uint32_t node) const {
        return {static_cast<int>(node % static_cast<uint32_t>(map_.Width())),
                static_cast<int>(node / static_cast<uint32_t>(map_.Width()))};
    }
    // The terrain-window cell of a search-window cell.
    static Cell Terrain(Cell c) { return {c.first + SearchOrigin.x, c.second + SearchOrigin.y}; }

    // The checks every found path must pass: its corners are in clear line of each other, every
    // step of its chain is passable, it starts at the start's centre and ends at the goal's
    // corner and centre.
    void ExpectWalkable(const PathResult& r, Cell start, Cell goal) const {
        // A failed ASSERT leaves only this helper, not the test that called it; it protects the
        // indexing below from an empty result.
        ASSERT_TRUE(r.m_bFound);
        ASSERT_GE(r.m_Points.size(), 2u);
        for (size_t i = 0; i + 1 < r.m_Points.size(); ++i) {
            const PathPoint& a = r.m_Points[i];
            const PathPoint& b = r.m_Points[i + 1];
            EXPECT_TRUE(map_.IsLineClear(a.x, a.y, b.x, b.y))
                << "points " << i << " (" << a.x << "," << a.y << ") and (" << b.x << "," << b.y << ")";
        }
        // A straight path has no chain, and its points are cell corners instead of centres
        // (OpenLine expects 168 and 128), so the checks below apply to searched paths only.
        if (r.m_bStraight) return;
        for (size_t i = 0; i + 1 < r.m_NodeChain.size(); ++i) {
            Cell a = CellOf(r.m_NodeChain[i]);
            Cell b = CellOf(r.m_NodeChain[i + 1]);
            // Neighbours differ by at most one cell on each axis, so a gap in the chain shows up
            // here before the step itself is tested.
            EXPECT_LE(std::max(std::abs(a.first - b.first), std::abs(a.second - b.second)), 1);
            EXPECT_TRUE(map_.IsPassable(a.first, a.second, b.first, b.second)) << "chain step " << i;
        }
        // The points were given in terrain cells; the chain uses window cells, so the origin set
        // by the search is taken off first.
        const Cell s{start.first - SearchOrigin.x, start.second - SearchOrigin.y};
        const Cell g{goal.first - SearchOrigin.x, goal.second - SearchOrigin.y};
        EXPECT_EQ(CellOf(r.m_NodeChain.front()), s);
        EXPECT_EQ(CellOf(r.m_NodeChain.back()), g);
        const size_t n = r.m_Points.size();
        // The smallest searched path has three points: start centre, goal corner and goal centre.
        // The indexes n - 2 and n - 1 rely on that.
        ASSERT_GE(n, 3u);
        EXPECT_EQ(r.m_Points[0].x, s.first + 0.5f);
        EXPECT_EQ(r.m_Points[0].y, s.second + 0.5f);
        EXPECT_EQ(r.m_Points[n - 2].x, static_cast<float>(g.first));
        EXPECT_EQ(r.m_Points[n - 2].y, static_cast<float>(g.second));
        EXPECT_EQ(r.m_Points[n - 1].x, g.first + 0.5f);
        EXPECT_EQ(r.m_Points[n - 1].y, g.second + 0.5f);
    }

    // Leaves m_bStraight out because it differs between failures: false once a search was needed
    // (BlockedGoal), true when the window could not hold the points.
    static void ExpectNothing(const PathResult& r) {
        EXPECT_FALSE(r.m_bFound);
        EXPECT_TRUE(r.m_NodeChain.empty());
        EXPECT_TRUE(r.m_Points.empty());
    }

    TerrainWindow terrain_;
    JPathGridMap map_;
    // Several tests run FindPath more than once on this one result, so each run has to clear what
    // the last one left.
    PathResult result_;
};

TEST_F(PathFindingTest, EmptyResult) {
    PathResult fresh;
    ExpectNothing(fresh);
    EXPECT_TRUE(fresh.m_bStraight);
    // Each field gets a value unlike its default, so one that Reset forgot would be noticed.
    result_.m_NodeChain = {1, 2};
    result_.m_Points = {{1, 2}};
    result_.m_bFound = true;
    result_.m_bStraight = false;
    result_.Reset();
    ExpectNothing(result_);
    EXPECT_TRUE(result_.m_bStraight);
}

TEST_F(PathFindingTest, StartIsGoal) {
    FindPath(result_, map_, 300, 310, 300, 310);
    EXPECT_TRUE(result_.m_bFound);
    EXPECT_TRUE(result_.m_bStraight);
    // The origin is the smaller coordinate of the two points less 128, per axis: 300 - 128 = 172
    // and 310 - 128 = 182.
    EXPECT_EQ(SearchOrigin.x, 172);
    EXPECT_EQ(SearchOrigin.y, 182);
    ASSERT_EQ(result_.m_Points.size(), 2u);
    for (const PathPoint& p : result_.m_Points) {
        EXPECT_EQ(p.x, 128.0f);
        EXPECT_EQ(p.y, 128.0f);
    }
}

TEST_F(PathFindingTest, OpenLine) {
    FindPath(result_, map_, 340, 300, 300, 320);
    EXPECT_TRUE(result_.m_bFound);
    EXPECT_TRUE(result_.m_bStraight);
    EXPECT_TRUE(result_.m_NodeChain.empty());
    // Each axis takes its minimum separately: x from the goal (300) and y from the start (300), so
    // both give 172. The start then lies at 340 - 172 = 168 and the goal at row 320 - 172 = 148.
    EXPECT_EQ(SearchOrigin.x, 172);
    EXPECT_EQ(SearchOrigin.y, 172);
    ASSERT_EQ(result_.m_Points.size(), 2u);
    EXPECT_EQ(result_.m_Points[0].x, 168.0f);
    EXPECT_EQ(result_.m_Points[0].y, 128.0f);
    EXPECT_EQ(result_.m_Points[1].x, 128.0f);
    EXPECT_EQ(result_.m_Points[1].y, 148.0f);
}

// Detours stay short: a search takes at most 2999 cells from its queue, a square of about 27
// cells around the start on open ground.
TEST_F(PathFindingTest, ThroughAOneCellGap) {
    // The wall spans the full height of the terrain, which leaves (300, 310) as the one cell to
    // cross it. Order matters: the gap is cut out of the wall already laid.
    terrain_.Wall(300, 0, 300, 767).Gap(300, 310, 300, 310);
    FindPath(result_, map_, 295, 300, 305, 300);
    EXPECT_FALSE(result_.m_bStraight);
    ExpectWalkable(result_, {295, 300}, {305, 300});
    bool through_gap = false;
    for (uint32_t node : result_.m_NodeChain) through_gap |= Terrain(CellOf(node)) == Cell(300, 310);
    EXPECT_TRUE(through_gap);
}

// Cells beside the wall are not open ground: the chain keeps a free cell between itself and the
// wall's sides, and passes the open end no closer than the tip's corner.
TEST_F(PathFindingTest, KeepsOffAWallAroundItsOpenEnd) {
    // The near end of the wall is row 310, ten rows from both points; the far end, row 150, is too
    // distant for the search to prefer.
    terrain_.Wall(300, 150, 300, 310);
    FindPath(result_, map_, 295, 300, 305, 300);
    EXPECT_FALSE(result_.m_bStraight);
    ExpectWalkable(result_, {295, 300}, {305, 300});
    for (uint32_t node : result_.m_NodeChain) {
        Cell c = Terrain(CellOf(node));
        for (const NeighbourOffset& d : NeighbourOffsets) {
            // Only the four side neighbours count. Cell (299, 311) touches the tip (300, 310) by
            // its corner and is allowed, while (300, 311) lies directly under the tip and would
            // fail.
            if (d.dx != 0 && d.dy != 0) continue;
            EXPECT_FALSE(TerrainWindow::Blocked(c.first + d.dx, c.second + d.dy))
                << "chain cell " << c.first << "," << c.second << " runs along the wall";
        }
    }
}

// Where no open cell continues the way, the chain runs along the walls: a bent corridor one cell
// wide, where a rise of 2 units closes the way.
TEST_F(PathFindingTest, RunsAlongWallsWhereNothingElseIsOpen) {
    // A solid block is laid first and the corridor cut into it: along row 300 from column 250 to
    // 300, then down column 300 to row 350. Each cell of it has a wall beside it.
    terrain_.Wall(245, 295, 305, 355).Gap(250, 300, 300, 300).Gap(300, 300, 300, 350);
    FindPath(result_, map_, 260, 300, 300, 340);
    EXPECT_FALSE(result_.m_bStraight);
    ExpectWalkable(result_, {260, 300}, {300, 340});
    // The rise from row 319 to row 320 is 20 against a limit of 12, and the goal lies behind it,
    // so the corridor becomes a dead end.
    terrain_.Heights(300, 320, 300, 350, 20);
    FindPath(result_, map_, 260, 300, 300, 340);
    ExpectNothing(result_);
}

TEST_F(PathFindingTest, UpARamp) {
    // A cliff of 1.3 units across the way with a ramp beside it.
    terrain_.Heights(300, 0, 767, 767, 13);
    // Builds three ledges, each two columns wide: height 4 at columns 300 and 301, 8 at 302 and
    // 303, 12 at 304 and 305. The last step up to 13 is a rise of 1, so no step of the ramp
    // exceeds 12, while going straight up the cliff would be 13.
    for (int i = 0; i < 3; ++i)
        terrain_.Heights(300 + 2 * i, 308, 301 + 2 * i, 312, static_cast<int16_t>(4 * (i + 1)));
    FindPath(result_, map_, 295, 300, 310, 300);
    EXPECT_FALSE(result_.m_bStraight);
    ExpectWalkable(result_, {295, 300}, {310, 300});
    // Down the cliff is a drop of 1.3 units: allowed.
    FindPath(result_, map_, 310, 300, 295, 300);
    EXPECT_TRUE(result_.m_bStraight);
}

TEST_F(PathFindingTest, BlockedGoal) {
    terrain_.Wall(310, 300, 310, 300);
    FindPath(result_, map_, 290, 300, 310, 300);
    ExpectNothing(result_);
    // The flag tells this failure from a rejected window: the points fitted, the line was blocked
    // and a search was tried.
    EXPECT_FALSE(result_.m_bStraight);
}

TEST_F(PathFindingTest, GoalInsideARingGivesUpAtTheCap) {
    terrain_.Ring(300, 300, 40);
    // Start and goal trade places between the two calls, so the search is cut off once on the open
    // ground outside and once within the ring. Giving up must leave the result as empty as finding
    // no way does.
    FindPath(result_, map_, 200, 300, 300, 300);
    ExpectNothing(result_);
    // The same from inside: the ring holds more cells than a search takes.
    FindPath(result_, map_, 300, 300, 200, 300);
    ExpectNothing(result_);
}

// Starts 20 cells from each edge of the terrain window, so the search window reaches 108 cells
// past it, in a closed corridor that runs up to the edge: a search that walked past the edge (or
// read a cell of the next row there) would leave the corridor that way. Opened beside the start,
// the corridor lets the search out inside the window.
TEST_F(PathFindingTest, NothingPastTheTerrainWindowIsWalked) {
    // (a, b): a cells from the edge, b along it.
    const struct {
        const char* edge;
        // One layout is written in distances from an edge and turned to the four sides by these
        // functions. They capture nothing, so they convert to plain function pointers.
        Cell (*at)(int a, int b);
    } edges[] = {
        {"left",
         [](int a, int b) {
             return Cell{a, b};
         }},
        {"right",
         [](int a, int b) {
             return Cell{767 - a, b};
         }},
        {"top",
         [](int a, int b) {
             return Cell{b, a};
         }},
        {"bottom",
         [](int a, int b) {
             return Cell{b, 767 - a};
         }},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.edge);
        TerrainWindow terrain;
        // On the right and bottom edges a larger distance means a smaller coordinate: (0, 299) to
        // (60, 299) becomes column 767 to column 707. Wall therefore has to take its corners in
        // either order.
        auto wall = [&](int a0, int b0, int a1, int b1) {
            Cell c0 = e.at(a0, b0), c1 = e.at(a1, b1);
            terrain.Wall(c0.first, c0.second, c1.first, c1.second);
        };
        // Two walls enclose row 300 from the edge inwards, and the third closes the inner end at
        // distance 61.
        wall(0, 299, 60, 299);
        wall(0, 301, 60, 301);
        wall(61, 299, 61, 301);
        // The goal is only four cells from the start but on the other side of a wall, so the
        // closed corridor has no way to it inside the terrain.
        const Cell start = e.at(20, 300), goal = e.at(20, 296);
        FindPath(result_, map_, start.first, start.second, goal.first, goal.second);
        ExpectNothing(result_);
        // The opening is two cells further in from the start, so the second search has a short way
        // out and must succeed.
        const Cell gap = e.at(22, 299);
        terrain.Gap(gap.first, gap.second, gap.first, gap.second);
        FindPath(result_, map_, start.first, start.second, goal.first, goal.second);
        ExpectWalkable(result_, start, goal);
        for (uint32_t node : result_.m_NodeChain) {
            Cell t = Terrain(CellOf(node));
            EXPECT_TRUE(TerrainWindow::Inside(t.first, t.second)) << t.first << "," << t.second;
        }
    }
}

TEST_F(PathFindingTest, WindowsThatCannotHoldThePointsFindNothing) {
    // The smaller point lies at 128 in the window, so 128 cells are one too few even when start
    // and goal coincide. With the origin at 172, a goal at 380 falls on cell 208, beyond a size of
    // 200.
    const struct {
        const char* name;
        // Checking the product of the sizes alone would not do: -384 times -384 is positive. 70000
        // times 70000 is 4.9 billion, more than 32-bit node ids can number.
        int width, height;
        // INT32_MIN less the margin of 128 would wrap around, so the origin has to be checked
        // before it is stored.
        int x0, y0, x1, y1;
    } cases[] = {
        {"the size the scene starts with", 128, 128, 300, 300, 300, 300},
        {"goal beyond the width", 200, 384, 300, 300, 380, 300},
        {"goal beyond the height", 384, 200, 300, 300, 300, 380},
        {"no cells", 0, 384, 300, 300, 310, 300},
        {"negative size", -384, -384, 300, 300, 310, 300},
        {"more cells than node ids", 70000, 70000, 300, 300, 310, 300},
        {"origin below the int32 range", 384, 384, INT32_MIN, 300, 10, 300},
    };
    for (const auto& c : cases) {
        map_.SetSize(c.width, c.height);
        // Starts from a result that claims success, so a refusal that returned without resetting
        // it would be caught.
        result_.m_bFound = true;
        FindPath(result_, map_, c.x0, c.y0, c.x1, c.y1);
        ExpectNothing(result_);
        EXPECT_TRUE(result_.m_bStraight) << c.name;
    }
}

TEST_F(PathFindingTest, PointsFarFromTheTerrainFindNothing) {
    // The window is large enough for both pairs of points, so it is the terrain that has to refuse
    // them: cells outside it cannot be walked.
    map_.SetSize(1000, 1000);
    FindPath(result_, map_, INT32_MAX - 20, INT32_MAX - 20, INT32_MAX, INT32_MAX);
    ExpectNothing(result_);
    FindPath(result_, map_, -1000, 5, -990, 5);
    ExpectNothing(result_);
}

// 200 seeded random windows of short walls, scattered blocked cells, raised plateaus and cells
// with the drop allowance.
TEST_F(PathFindingTest, RandomWindows) {
    // The fixed seed repeats the same windows on each run. The standard fixes the output of
    // mt19937 but not that of uniform_int_distribution, so another standard library may lay other
    // windows.
    std::mt19937 rng(4401);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int found = 0, detours = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        TerrainWindow terrain;
        const Cell start{uniform(280, 320), uniform(280, 320)};
        // Goals stay within 20 cells on each axis, near enough for many detours to be found before
        // the iteration cap.
        const Cell goal{start.first + uniform(-20, 20), start.second + uniform(-20, 20)};
        for (int i = uniform(0, 8); i > 0; --i) {
            int x = uniform(260, 340), y = uniform(260, 340), length = uniform(3, 25);
            if (uniform(0, 1))
                terrain.Wall(x, y, x + length, y);
            else
                terrain.Wall(x, y, x, y + length);
        }
        for (int i = uniform(0, 60); i > 0; --i) {
            int x = uniform(260, 340), y = uniform(260, 340);
            terrain.Wall(x, y, x, y);
        }
        for (int i = uniform(0, 4); i > 0; --i) {
            int x = uniform(260, 340), y = uniform(260, 340);
            // Heights from -45 to 25 reach past both limits, a rise of 12 and a drop of 38, so
            // some plateaus can be crossed in one direction only.
            terrain.Heights(x, y, x + uniform(2, 15), y + uniform(2, 15),
                            static_cast<int16_t>(uniform(-45, 25)));
        }
        for (int i = uniform(0, 4); i > 0; --i) {
            int x = uniform(260, 340), y = uniform(260, 340);
            terrain.SmallDrop(x, y, x + uniform(2, 15), y + uniform(2, 15));
        }
        // Adds 128 cells on both sides of the points. With a distance of at most 20 that is 276,
        // so the minimum of 384 decides here.
        map_.SetSize(std::max(std::abs(goal.first - start.first) + 256, 384),
                     std::max(std::abs(goal.second - start.second) + 256, 384));
        FindPath(result_, map_, start.first, start.second, goal.first, goal.second);
        // Finding no path is a fair outcome in a random window, but it must leave an empty result.
        if (!result_.m_bFound) {
            ExpectNothing(result_);
            continue;
        }
        ++found;
        detours += !result_.m_bStraight;
        ExpectWalkable(result_, start, goal);
        // Stops at the first bad round, so its number in the trace is not buried under later ones.
        if (HasFailure()) break;
    }
    // These two bounds keep the test meaningful: without them it would pass even if no window
    // needed a search, or if none blocked the way.
    EXPECT_GT(detours, 20) << "the windows should call for real searches";
    EXPECT_LT(found, 200) << "and some should have no path";
}

// A line of nodes 0 - 1 - 2 - ...: the goal k is taken from the queue at iteration k + 1.
class LineGraph final : public Graph<uint32_t, uint32_t> {
public:
    // Node 0 has no predecessor; offering a second neighbour would wrap 0 - 1 around to a huge id.
    uint32_t NeighbourCount(uint32_t node) const override { return node == 0 ? 1 : 2; }
    uint32_t Neighbour(uint32_t node, uint32_t i) const override { return i == 0 ? node + 1 : node - 1; }
    float StepCost(uint32_t, uint32_t) const override { return 1.0f; }
    // Converts before subtracting, because the difference of two unsigned ids would wrap when a is
    // smaller than b. The result is the true remaining cost, which draws the search straight
    // towards the goal.
    float Distance(uint32_t a, uint32_t b) const override { return std::fabs(float(a) - float(b)); }
    uint32_t NodeCount() const override { return 100000; }
};

TEST(GraphSearchTest, StopsAtTheIterationCap) {
    LineGraph graph;
    // Starts with a stray node, so a search that appended to the vector rather than replacing it
    // would fail the size check.
    std::vector<uint32_t> chain{7};
    EXPECT_TRUE(graph.Search(chain, 0, 2998, 0, 0));
    ASSERT_EQ(chain.size(), 2999u);
    EXPECT_EQ(chain.front(), 0u);
    EXPECT_EQ(chain.back(), 2998u);
    // One node further needs iteration 3000, past the cap, and the chain of the earlier success is
    // cleared.
    EXPECT_FALSE(graph.Search(chain, 0, 2999, 0, 0));
    EXPECT_TRUE(chain.empty());
    chain = {7};
    // Ids run from 0 to 99999, so 100000 is the first one refused. This check comes before the
    // chain is touched, unlike giving up at the cap.
    EXPECT_FALSE(graph.Search(chain, 0, 100000, 0, 0));
    EXPECT_EQ(chain, std::vector<uint32_t>{7}) << "a node outside the graph leaves the result as it was";
    // A start that is also the goal counts as found, with a chain of that single node.
    EXPECT_TRUE(graph.Search(chain, 5, 5, 0, 0));
    EXPECT_EQ(chain, std::vector<uint32_t>{5});
    // LineGraph does not override these two hooks, so this checks the base class answers: nothing
    // is skipped and no node count is too large.
    EXPECT_FALSE(graph.ShouldSkip(0, 1, 2));
    EXPECT_FALSE(graph.TooManyNodes(1u << 31));
}

TEST(GridMapGraphTest, Neighbours) {
    TerrainWindow terrain;
    JPathGridMap map;
    map.SetSize(100, 50);
    GridMapGraph graph(map);
    EXPECT_EQ(graph.NodeCount(), 5000u);
    // The count is eight even in a corner; whether a neighbour exists is left to IsNeighbourValid,
    // which has to be asked before its id is used.
    EXPECT_EQ(graph.NeighbourCount(0), 8u);
    EXPECT_FALSE(graph.TooManyNodes(12000));
    EXPECT_TRUE(graph.TooManyNodes(12001));
    // Column 20 of row 10, which is node 1020.
    const uint32_t node = 10 * 100 + 20;
    // Neighbours are numbered row by row, leaving out the centre: 919, 920, 921, then 1019 and
    // 1021, then 1119, 1120, 1121. Indexes 1, 3, 4 and 6 are the straight steps of cost 1; the
    // others are diagonals.
    const uint32_t expected[8] = {920 + 19 - 20, 920, 921, 1019, 1021, 1119, 1120, 1121};
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(graph.Neighbour(node, i), expected[i]) << i;
        EXPECT_FLOAT_EQ(graph.StepCost(node, i),
                        i == 1 || i == 3 || i == 4 || i == 6 ? 1.0f : std::sqrt(2.0f));
    }
    // Node 304 is column 4 of row 3, so the straight-line distance from node 0 is the 3-4-5
    // triangle.
    EXPECT_FLOAT_EQ(graph.Distance(0, 3 * 100 + 4), 5.0f);
    // Neighbours off the grid are never valid, whatever the terrain says.
    SearchOrigin = {100, 100};
    for (uint32_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_FALSE(graph.IsNeighbourValid(0, i)) << i;
    EXPECT_TRUE(graph.IsNeighbourValid(0, 4));
    // Node 99 is the right end of the top row. Without a bounds check its right neighbour would be
    // id 100, the first cell of the next row.
    for (uint32_t i : {2u, 4u, 7u}) EXPECT_FALSE(graph.IsNeighbourValid(99, i)) << i;
    EXPECT_FALSE(graph.IsNeighbourValid(4999, 6));
    // This test has no fixture to clear the global, so it does so itself.
    SearchOrigin = {};
}

// A grid that takes every step, or none.
class OpenGrid final : public GridMap {
public:
    // A width of 10 makes node ids easy to read: 34 is column 4 of row 3.
    explicit OpenGrid(bool open) : open_(open) {}
    int Width() const override { return 10; }
    int Height() const override { return 10; }
    bool IsPassable(int, int, int, int) const override { return open_; }

private:
    bool open_;
};

TEST(SmoothPathTest, CornersOfAChain) {
    std::vector<PathPoint> points{{9, 9}};
    // Copies the current points into pairs, which have an equality operator and can be compared
    // with a plain list. It captures by reference, so each call sees the latest result.
    auto xy = [&] {
        std::vector<std::pair<float, float>> out;
        for (const PathPoint& p : points) out.emplace_back(p.x, p.y);
        return out;
    };
    using Points = std::vector<std::pair<float, float>>;
    OpenGrid open(true), closed(false);
    SmoothPath(points, open, {});
    EXPECT_TRUE(points.empty());
    // A single node still yields two points, both the centre of its cell, so a result always has a
    // start and an end here.
    SmoothPath(points, open, {34});
    EXPECT_EQ(xy(), (Points{{4.5f, 3.5f}, {4.5f, 3.5f}}));
    // The chain is (0, 0), (1, 1), (2, 2), (3, 2). As the goal corner (3, 2) is in clear line of
    // the start, the cells between are dropped and only the two centres and that corner remain.
    SmoothPath(points, open, {0, 11, 22, 23});
    EXPECT_EQ(xy(), (Points{{0.5f, 0.5f}, {3, 2}, {3.5f, 2.5f}}));
    // No corner in clear line: nothing between the two centres.
    SmoothPath(points, closed, {0, 11, 22, 23});
    EXPECT_EQ(xy(), (Points{{0.5f, 0.5f}, {3.5f, 2.5f}}));
}

// The coordinate on the longer axis stays and the other is set from the line. On (0, 0) to (10,
// 5), x = 4.7 gives 2.35 and 2.4 is expected; on (0, 0) to (2, 10), y = 7.3 gives 1.46 and 1.4 is
// expected. Both are the nearest multiple of 0.2, so neither the exact value nor rounding to
// tenths would pass. Horizontal and vertical lines leave the point alone.
TEST(LineAxisIntersectTest, MovesThePointOntoTheLine) {
    const struct {
        int x0, y0, x1, y1;
        float px, py, want_x, want_y;
    } cases[] = {
        {0, 0, 10, 5, 4.7f, 9.0f, 4.7f, 2.4f},   {0, 0, 2, 10, 9.0f, 7.3f, 1.4f, 7.3f},
        {0, 0, 10, 5, 10.0f, 9.0f, 10.0f, 5.0f}, {0, 0, 10, 5, 0.0f, 9.0f, 0.0f, 0.0f},
        {0, 0, 2, 10, 9.0f, 10.0f, 2.0f, 10.0f}, {10, 5, 0, 0, 4.7f, 9.0f, 4.7f, 2.4f},
        {3, 3, 3, 9, 1.0f, 2.0f, 1.0f, 2.0f},    {3, 3, 9, 3, 1.0f, 2.0f, 1.0f, 2.0f},
    };
    for (const auto& c : cases) {
        float px = c.px, py = c.py;
        LineAxisIntersect(c.x0, c.y0, c.x1, c.y1, &px, &py);
        EXPECT_FLOAT_EQ(px, c.want_x) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_FLOAT_EQ(py, c.want_y) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(LineAxisIntersectTest, LeavesPointsItCannotPlace) {
    float v = 1.0f;
    // With either pointer null nothing is written through the other one, so v keeps its value.
    LineAxisIntersect(0, 0, 10, 5, nullptr, &v);
    LineAxisIntersect(0, 0, 10, 5, &v, nullptr);
    EXPECT_EQ(v, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float px = nan, py = 3.0f;
    LineAxisIntersect(0, 0, 10, 5, &px, &py);
    EXPECT_EQ(py, 3.0f);
    // 1e30 has no integer cell, and the x extent of this line is itself wider than a signed 32-bit
    // integer. The point must stay as it was.
    px = 1e30f;
    LineAxisIntersect(INT32_MIN, 0, INT32_MAX, 5, &px, &py);
    EXPECT_EQ(py, 3.0f);
    px = 5.0f;
    py = 3e9f;
    // Here y is the longer axis, so the value that cannot be placed is py = 3e9, and px is the one
    // that must not change.
    LineAxisIntersect(0, 0, 1, 10, &px, &py);
    EXPECT_EQ(px, 5.0f);
}

}  // namespace
