// Path planning on terrain windows laid out by code: the search window's size, straight walks,
// paths around walls turned into waypoints (at most 64), unreachable points, and the move marker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/grid_map.h"
#include "navigation/move_guard.h"
#include "navigation/path_finding.h"
#include "navigation/route_navigator.h"
#include "support/writers/terrain_window.h"
#include "world_effects_fixture.h"

namespace field_core_test {
namespace {

using test_support::TerrainWindow;

// World coordinates of cell (0, 0) of the terrain window. WorldX and WorldZ add them to a cell
// number, and the winding path tests add them again to turn a found cell back into a waypoint.
constexpr int kOriginX = 1000;
constexpr int kOriginZ = 2000;

// Takes the place of the world's navigator and only notes each call, so a test can tell a route
// that was stopped from one that was left alone.
class RecordingNavigator : public RouteNavigator {
public:
    void StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ) override {
        calls.push_back({static_cast<float>(bEnabled), fromX, fromZ, toX, toZ});
    }
    // One entry per call, in call order. The flag is stored as a float so that a whole call
    // compares with one vector.
    std::vector<std::vector<float>> calls;
};

// Records the guard's starts the same way, with the speed as the sixth value. An empty list proves
// that no walk was begun.
class RecordingGuard : public MoveGuard {
public:
    void Start(int bStart, float fromX, float fromZ, float goalX, float goalZ, int nSpeed) override {
        calls.push_back({static_cast<float>(bStart), fromX, fromZ, goalX, goalZ, static_cast<float>(nSpeed)});
    }
    std::vector<std::vector<float>> calls;
};

class PathPlanTest : public WorldEffectsTest {
protected:
    // The base set-up must run first because it provides the world. The objects already there are
    // deleted before their pointers are overwritten; the fixture keeps plain pointers to the
    // replacements and does not delete them itself.
    void SetUp() override {
        WorldEffectsTest::SetUp();
        delete world->m_pRouteNavigator;
        world->m_pRouteNavigator = navigator = new RecordingNavigator;
        delete world->m_pMoveGuard;
        world->m_pMoveGuard = guard = new RecordingGuard;
        // A value no test walks to, so an untouched goal can be recognised.
        world->m_fMoveGoalX = world->m_fMoveGoalZ = -7;
        // Laid out after the world's entry, which placed its own (empty) window.
        terrain_window = std::make_unique<TerrainWindow>(kOriginX, kOriginZ);
    }
    // The grid, the search result and the search origin are globals that outlive the test, so they
    // are emptied here; otherwise the next test could read this one's path.
    void TearDown() override {
        terrain_window.reset();
        g_PathGridMap.SetSize(0, 0);
        g_PathSearchResult.Reset();
        SearchOrigin = {};
        WorldEffectsTest::TearDown();
    }
    // The world point at the centre of a terrain-window cell.
    static float WorldX(int cell) { return static_cast<float>(kOriginX + cell) + 0.5f; }
    static float WorldZ(int cell) { return static_cast<float>(kOriginZ + cell) + 0.5f; }
    // A serpentine of one-cell corridors between `columns` + 1 walls from cell (300, 300): the path
    // from its first corridor to its last has 2 x columns points (one more for an odd count).
    void Serpentine(int columns) {
        // Rows y0 to y0 + h are open, so each corridor is three cells long. The two long walls
        // close the rows just above and below, which leaves the gaps as the only way on.
        constexpr int x0 = 300, y0 = 300, h = 2;
        terrain()
            .Wall(x0, y0 - 1, x0 + 2 * columns, y0 - 1)
            .Wall(x0, y0 + h + 1, x0 + 2 * columns, y0 + h + 1);
        // The outermost walls, k = 0 and k = columns, get no gap and seal the ends. A wall is laid
        // before its gap, since the gap opens a cell of that wall.
        for (int k = 0; k <= columns; ++k) {
            terrain().Wall(x0 + 2 * k, y0, x0 + 2 * k, y0 + h);
            // Odd walls open at the far row and even ones at the near row, so each corridor
            // between two gaps must be walked over its full length. With one shared row the path
            // would run straight.
            const int gap = k % 2 != 0 ? y0 + h : y0;
            if (k > 0 && k < columns) terrain().Gap(x0 + 2 * k, gap, x0 + 2 * k, gap);
        }
        world->m_fServerPosX = WorldX(x0 + 1);
        world->m_fServerPosZ = WorldZ(y0);
        // The goal lies in the last corridor. For 32 columns that is cell (363, 302), the world
        // point (1363.5, 2302.5).
        goal_x = WorldX(x0 + 2 * columns - 1);
        goal_z = WorldZ(y0 + h);
    }

    // Usable only between SetUp and TearDown, while the window exists.
    TerrainWindow& terrain() { return *terrain_window; }

    std::unique_ptr<TerrainWindow> terrain_window;
    RecordingNavigator* navigator = nullptr;
    RecordingGuard* guard = nullptr;
    // Set by Serpentine; zero in tests that do not call it.
    float goal_x = 0;
    float goal_z = 0;
};

TEST_F(PathPlanTest, TheSearchWindowReachesPastBothPointsAndAStraightWalkHasTwoWaypoints) {
    struct Case {
        float dx;
        float dz;
        int width;
        // The sizes fit the distance in cells plus 256, but at least 384: 30 + 256 = 286 becomes
        // 384, 200 + 256 gives 456, and 150 + 256 gives 406.
        int height;
    } cases[] = {{30, 40, 384, 384}, {200, 0, 456, 384}, {-10, -150.5f, 384, 406}};
    for (const Case& c : cases) {
        world->m_fServerPosX = WorldX(384);
        world->m_fServerPosZ = WorldZ(384);
        const float x = world->m_fServerPosX + c.dx, z = world->m_fServerPosZ + c.dz;
        ASSERT_EQ(world->PlanPath(x, z, false, false), 1);
        EXPECT_EQ(g_PathGridMap.Width(), c.width);
        EXPECT_EQ(g_PathGridMap.Height(), c.height);
        EXPECT_TRUE(g_PathSearchResult.m_bStraight);
        // Entry 0 is the start itself, so the walk heads for entry 1.
        EXPECT_EQ(world->m_nPathIndex, 1);
        EXPECT_EQ(world->m_nPathCount, 2);
        EXPECT_FLOAT_EQ(world->m_PathPoints[0][0], world->m_fServerPosX);
        EXPECT_FLOAT_EQ(world->m_PathPoints[1][0], x);
        EXPECT_FLOAT_EQ(world->m_PathPoints[1][1], z);
        EXPECT_EQ(world->m_PathPoints[2][0], 0.0f);
        EXPECT_EQ(world->m_fMoveGoalX, -7.0f) << "a straight walk leaves the goal to its caller";
        ASSERT_FALSE(guard->calls.empty());
        // The calls pile up over the cases, so only the last one belongs to this case.
        EXPECT_EQ(guard->calls.back(),
                  (std::vector<float>{1, world->m_fServerPosX, world->m_fServerPosZ, x, z, 5}));
    }
    // From the own position when asked.
    own->m_fX = WorldX(100);
    own->m_fZ = WorldZ(120);
    // The server position is still at cell 384, so a start at cell (100, 120) can only come from
    // the own position.
    ASSERT_EQ(world->PlanPath(WorldX(110), WorldZ(120), true, false), 1);
    EXPECT_FLOAT_EQ(world->m_PathPoints[0][0], own->m_fX);
    EXPECT_FLOAT_EQ(world->m_PathPoints[0][1], own->m_fZ);
}

TEST_F(PathPlanTest, AWindingPathBecomesWaypointsEndingAtTheExactGoal) {
    Serpentine(32);
    ASSERT_EQ(world->PlanPath(goal_x, goal_z, false, false), 1);
    const PathResult& result = g_PathSearchResult;
    ASSERT_FALSE(result.m_bStraight);
    ASSERT_EQ(result.m_Points.size(), 64u);
    EXPECT_EQ(world->m_nPathIndex, 1);
    // The 64 points of the result become 63 waypoints, the last of them being the goal.
    EXPECT_EQ(world->m_nPathCount, 63);
    // Inner waypoints are cells turned back into world points, 0.4 into the cell and not at its
    // centre: cell 301 of the first corridor becomes 1301.4.
    for (int i = 1; i < 62; ++i) {
        EXPECT_FLOAT_EQ(world->m_PathPoints[i][0], result.m_Points[i].x + SearchOrigin.x + kOriginX + 0.4f)
            << i;
        EXPECT_FLOAT_EQ(world->m_PathPoints[i][1], result.m_Points[i].y + SearchOrigin.y + kOriginZ + 0.4f)
            << i;
    }
    // The last waypoint is the requested point, 1363.5, where the cell rule would give 1363.4.
    EXPECT_FLOAT_EQ(world->m_PathPoints[62][0], goal_x);
    EXPECT_FLOAT_EQ(world->m_PathPoints[62][1], goal_z);
    EXPECT_EQ(world->m_PathPoints[63][0], 0.0f);
    // Unlike a straight walk, a winding one sets the goal itself, to the first waypoint after the
    // start.
    EXPECT_FLOAT_EQ(world->m_fMoveGoalX, world->m_PathPoints[1][0]);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalZ, world->m_PathPoints[1][1]);
}

TEST_F(PathPlanTest, ALongerPathKeepsItsFirstSixtyFourWaypoints) {
    Serpentine(100);
    ASSERT_EQ(world->PlanPath(goal_x, goal_z, false, false), 1);
    const PathResult& result = g_PathSearchResult;
    ASSERT_EQ(result.m_Points.size(), 200u);
    EXPECT_EQ(world->m_nPathCount, 64);
    // The cut path ends on an ordinary cell point, because the goal lies far beyond the 64th
    // entry.
    EXPECT_FLOAT_EQ(world->m_PathPoints[63][0], result.m_Points[63].x + SearchOrigin.x + kOriginX + 0.4f);
}

TEST_F(PathPlanTest, AnUnreachablePointStopsTheRouteUnlessOnlyTested) {
    terrain().Ring(200, 200, 6);
    world->m_fServerPosX = WorldX(150);
    world->m_fServerPosZ = WorldZ(200);
    // Leftovers of an earlier route, to show which of them each failed call clears.
    world->m_nPathIndex = 2;
    world->m_nPathCount = 5;
    world->m_PathPoints[3][0] = 9;
    // The last argument asks for a test only. The failure still resets index and count, but
    // neither stops the navigator nor wipes the waypoints.
    EXPECT_EQ(world->PlanPath(WorldX(200), WorldZ(200), false, true), 0);
    EXPECT_TRUE(navigator->calls.empty());
    EXPECT_EQ(world->m_PathPoints[3][0], 9.0f) << "a test keeps the waypoints";
    EXPECT_EQ(world->m_nPathIndex, 0);
    EXPECT_EQ(world->m_nPathCount, 0);
    EXPECT_EQ(world->PlanPath(WorldX(200), WorldZ(200), false, false), 0);
    // The real attempt stops the route with one call whose values are all zero.
    EXPECT_EQ(navigator->calls, (std::vector<std::vector<float>>{{0, 0, 0, 0, 0}}));
    EXPECT_EQ(world->m_PathPoints[3][0], 0.0f);
    // A reachable point only tested changes nothing of the walk.
    world->m_nPathIndex = 1;
    EXPECT_EQ(world->PlanPath(WorldX(160), WorldZ(200), false, true), 1);
    EXPECT_EQ(world->m_nPathIndex, 1);
    // Covers the whole test: neither the failed attempts nor the tested walk started the guard.
    EXPECT_TRUE(guard->calls.empty());
    // Points that name no cell find nothing.
    EXPECT_EQ(world->PlanPath(1e30f, WorldZ(200), false, true), 0);
}

TEST_F(PathPlanTest, TheMoveMarkerShowsEffectTwelveAtTheGoal) {
    Define(12, {{'P', 1, 15, 24}});
    world->ground = 4;
    world->m_fMoveGoalX = 70;
    world->m_fMoveGoalZ = 80;
    own->m_byPriority = 2;
    // Started compares against this snapshot, so it must be taken before the marker is shown.
    const std::vector<bool> before = Live();
    world->ShowMoveMarker();
    const std::vector<JEffect*> started = Started(before);
    ASSERT_EQ(started.size(), 1u);
    const JEffect* marker = started[0];
    EXPECT_FLOAT_EQ(marker->m_vPosition.x, 70);
    // The goal has only x and z; the height comes from the ground.
    EXPECT_FLOAT_EQ(marker->m_vPosition.y, 4);
    EXPECT_FLOAT_EQ(marker->m_vPosition.z, 80);
    EXPECT_EQ(marker->m_dwStartTime, now);
    EXPECT_EQ(marker->m_cPriority, 2);
}

}  // namespace
}  // namespace field_core_test
