// The route navigator on a terrain window laid out by code: the waypoint files and their bad
// forms, the choice of start and goal waypoints, the cheapest chain of links, the walk from
// waypoint to waypoint with its arrival rule, and the minimap press that starts a route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/map_tables.h"
#include "field/core/world_effects_fixture.h"
#include "frame/event_translator.h"
#include "navigation/grid_map.h"
#include "navigation/path_finding.h"
#include "navigation/route_navigator.h"
#include "support/writers/map_writers.h"
#include "support/writers/terrain_window.h"
#include "ui/spanel.h"

namespace {

using test_support::TerrainWindow;
using test_support::WaypointFile;
using test_support::WaypointLinkFile;
using test_support::WaypointLinkSource;
using test_support::WaypointSource;

class RouteTest : public field_core_test::WorldEffectsTest {
protected:
    void SetUp() override {
        WorldEffectsTest::SetUp();
        terrain = std::make_unique<TerrainWindow>(0, 0);
        // Region 0 (group 1) holds the window; region 1 is of group 2 and region 2 of none.
        g_MapRegionRect[0] = MapRect{0, 0, 768, 768};
        g_nMapRouteGroup[0] = 1;
        g_MapRegionRect[1] = MapRect{768, 0, 1536, 768};
        g_nMapRouteGroup[1] = 2;
        g_MapRegionRect[2] = MapRect{0, 768, 768, 1536};
        delete world->m_pRouteNavigator;
        world->m_pRouteNavigator = navigator = new RouteNavigator(world);
        Stand(100.5f, 100.5f);
    }
    void TearDown() override {
        terrain.reset();
        std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
        std::memset(g_nMapRouteGroup, 0, sizeof(g_nMapRouteGroup));
        g_PathGridMap.SetSize(0, 0);
        g_PathSearchResult.Reset();
        SearchOrigin = {};
        WorldEffectsTest::TearDown();
    }
    // The own character stands there, and the server heard it there.
    void Stand(float x, float z) {
        own->m_fX = world->m_fServerPosX = x;
        own->m_fZ = world->m_fServerPosZ = z;
    }
    void Network(const std::vector<WaypointSource>& points, const std::vector<WaypointLinkSource>& links) {
        navigator->Clear();
        const auto p = WaypointFile(points);
        const auto l = WaypointLinkFile(links);
        navigator->LoadPoints(p.data(), p.size());
        navigator->LoadLinks(l.data(), l.size());
    }
    std::vector<int> RouteIndexes() const {
        std::vector<int> out;
        for (const Waypoint* w : navigator->Route()) out.push_back(w->index);
        return out;
    }
    // The end of the walk the scene planned last.
    std::pair<float, float> PathEnd() const {
        const int n = world->m_nPathCount;
        if (n < 1) return {-1, -1};
        return {world->m_PathPoints[n - 1][0], world->m_PathPoints[n - 1][1]};
    }
    // A line of waypoints along z = 10: 1 (10), 2 (200), 3 (400), 5 (600), and 4 far off at
    // (300, 600); links 1-4 and 4-5 (two hops) come before 1-2, 2-3 and 3-5.
    void Line() {
        Network({{1, 10, 10}, {2, 200, 10}, {3, 400, 10}, {5, 600, 10}, {4, 300, 600}},
                {{1, 4}, {4, 5}, {1, 2}, {2, 3}, {3, 5}});
    }

    std::unique_ptr<TerrainWindow> terrain;
    RouteNavigator* navigator = nullptr;
};

TEST_F(RouteTest, TheFilesGiveCellsAndLinksWalkableBothWaysWithoutDanglingOnesAndTheLaterDuplicate) {
    // Three cells; waypoint 2 is given twice, the second time in cell (1, 0).
    WriteBytes(
        "UI/YPoint.dat",
        WaypointFile({{1, 10, 10}, {2, 100, 10}, {3, 300, 10}, {4, 400, 20}, {5, 10, 300}, {2, 500, 30}}));
    WriteBytes("UI/YPointL.dat", WaypointLinkFile({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}, {2, 9}, {3, 5}}));
    RouteNavigator loaded(world);
    EXPECT_EQ(loaded.CountPointsInCell(CellKey(10, 10)), 1);
    EXPECT_EQ(loaded.CountPointsInCell(CellKey(300, 10)), 3);
    EXPECT_EQ(loaded.CountPointsInCell(CellKey(10, 300)), 1);
    EXPECT_EQ(loaded.CountPointsInCell(CellKey(600, 600)), 0);
    EXPECT_EQ(CellKey(300, 10), 0x0001);
    EXPECT_EQ(CellKey(10, 300), 0x0100);

    const auto& links = loaded.Links();
    EXPECT_EQ(links.count(9), 0u) << "the link to a missing waypoint is skipped";
    ASSERT_EQ(links.at(2).size(), 2u);
    // The length comes from the later waypoint 2 at (500, 30): trunc(sqrt(490^2 + 20^2)).
    EXPECT_EQ(links.at(1)[0].nTo, 2);
    EXPECT_EQ(links.at(1)[0].nLength, 490);
    EXPECT_EQ(links.at(2)[0].nTo, 1);
    EXPECT_EQ(links.at(2)[0].nLength, 490);
    EXPECT_EQ(links.at(5).size(), 3u);
}

TEST_F(RouteTest, ShortCutAndMiscountedFilesAreReadToTheEndOfTheirData) {
    const std::vector<WaypointSource> points = {{1, 10, 10}, {2, 20, 10}, {3, 30, 10}};
    struct Case {
        int32_t count;
        size_t cut;  // bytes taken off the end
        int expected;
    } cases[] = {{3, 0, 3}, {3, 5, 2}, {10, 0, 3}, {-4, 0, 0}, {0, 0, 0}, {2, 0, 2}};
    for (const Case& c : cases) {
        auto bytes = WaypointFile(points, &c.count);
        bytes.resize(bytes.size() - c.cut);
        navigator->Clear();
        navigator->LoadPoints(bytes.data(), bytes.size());
        EXPECT_EQ(navigator->CountPointsInCell(0), c.expected) << c.count << " cut " << c.cut;
    }
    navigator->LoadPoints(nullptr, 0);
    navigator->LoadPoints(WaypointFile({}).data(), 2);
}

TEST_F(RouteTest, NoRouteAcrossRegionGroupsOrOutsideTheGroupedRegions) {
    Network({{1, 10, 10}, {2, 800, 10}, {3, 10, 800}, {4, 2000, 2000}}, {{1, 2}, {1, 3}, {1, 4}});
    Stand(10.5f, 10.5f);
    EXPECT_TRUE(navigator->FindRoute(10, 10, 12, 12));
    for (auto [x, z] : {std::pair{800, 10}, {10, 800}, {2000, 2000}}) {
        world->m_nPathCount = 0;
        EXPECT_FALSE(navigator->FindRoute(10, 10, x, z)) << x << "," << z;
        EXPECT_FALSE(navigator->FindRoute(x, z, 10, 10)) << x << "," << z;
        EXPECT_EQ(world->m_nPathCount, 0) << "the character is sent nowhere";
    }
}

TEST_F(RouteTest, AStartCellWithoutWaypointsStartsNothingThoughTheNextCellHasSome) {
    Network({{1, 300, 10}, {2, 310, 10}}, {{1, 2}});
    Stand(250.5f, 10.5f);
    navigator->StartRoute(1, 250, 10, 305, 10);
    EXPECT_FALSE(navigator->IsActive());
    EXPECT_EQ(world->m_nPathCount, 0);
    EXPECT_EQ(world->m_wPathMoving, 0);
}

TEST_F(RouteTest, EquallyNearWaypointsGiveTheFirstListed) {
    // From (50, 50) both 2 and 1 lie 10 away; 2 is listed first, so the walk sets off toward it.
    Network({{2, 60, 50}, {1, 40, 50}}, {{1, 2}});
    Stand(50.5f, 50.5f);
    ASSERT_TRUE(navigator->FindRoute(50, 50, 41, 50));
    EXPECT_EQ(PathEnd(), std::make_pair(60.4f, 50.4f));
}

TEST_F(RouteTest, TheCheapestChainWinsOverTheFewestHopsAndAReachableSecondWaypointDropsTheFirst) {
    Line();
    Stand(10.5f, 10.5f);
    ASSERT_TRUE(navigator->FindRoute(10, 10, 600, 12));
    EXPECT_EQ(RouteIndexes(), (std::vector<int>{2, 3, 5}));
    EXPECT_FLOAT_EQ(navigator->TargetX(), 600.4f);
    EXPECT_FLOAT_EQ(navigator->TargetY(), 12.4f);

    // Walled in where it stands, the character cannot reach waypoint 2: waypoint 1 stays (the
    // set-off toward it is planned from where the server heard it, outside the wall).
    terrain->Ring(10, 10, 4);
    own->m_fX = own->m_fZ = 10.5f;
    world->m_fServerPosX = world->m_fServerPosZ = 30.5f;
    ASSERT_TRUE(navigator->FindRoute(10, 10, 600, 12));
    EXPECT_EQ(RouteIndexes(), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(RouteTest, ArrivalCountsFromASquaredDistanceOfOneAndAHalf) {
    Line();
    Stand(10.5f, 10.5f);
    navigator->StartRoute(1, 10, 10, 600, 12);
    ASSERT_TRUE(navigator->IsActive());
    ASSERT_EQ(navigator->CurrentWaypoint()->index, 2);
    EXPECT_EQ(PathEnd(), std::make_pair(200.4f, 10.4f));
    EXPECT_EQ(world->m_wPathMoving, 1);

    own->m_fX = 200.4f - std::sqrt(1.6f);
    own->m_fZ = 10.4f;
    navigator->Update(now);
    EXPECT_EQ(navigator->CurrentWaypoint()->index, 2) << "1.6 is not there yet";
    own->m_fX = 200.4f - std::sqrt(1.49f);
    navigator->Update(now);
    ASSERT_EQ(navigator->CurrentWaypoint()->index, 3);
    EXPECT_EQ(PathEnd(), std::make_pair(400.4f, 10.4f));
    EXPECT_EQ(RouteIndexes(), (std::vector<int>{5}));
}

TEST_F(RouteTest, TheLastWaypointIsSkippedWhenTheTargetIsAsNearAndReachable) {
    // Target (520, 40) lies nearer than the last waypoint 5 (600, 10) as seen from waypoint 3.
    for (bool walled : {false, true}) {
        SCOPED_TRACE(walled ? "target walled in" : "open ground");
        terrain = std::make_unique<TerrainWindow>(0, 0);
        if (walled) terrain->Ring(520, 40, 4);
        Line();
        Stand(200.4f, 10.4f);
        navigator->StartRoute(1, 200, 10, 520, 40);
        ASSERT_EQ(navigator->CurrentWaypoint()->index, 3);
        own->m_fX = 400.4f;
        navigator->Update(now);
        if (walled) {
            ASSERT_NE(navigator->CurrentWaypoint(), nullptr);
            EXPECT_EQ(navigator->CurrentWaypoint()->index, 5);
        } else {
            EXPECT_EQ(navigator->CurrentWaypoint(), nullptr);
            EXPECT_EQ(PathEnd(), std::make_pair(520.4f, 40.4f));
            // At the target the route is done.
            own->m_fX = 520.4f;
            own->m_fZ = 40.4f + 1.2f;
            navigator->Update(now);
            EXPECT_FALSE(navigator->IsActive());
        }
    }
}

TEST_F(RouteTest, AFailedStartPlanLeavesTheWalkToTheFirstWaypointButTheNavigatorInactive) {
    Line();
    // The server heard the character inside a wall ring; it stands outside it.
    terrain->Ring(50, 50, 4);
    own->m_fX = own->m_fZ = 10.5f;
    world->m_fServerPosX = world->m_fServerPosZ = 50.5f;
    navigator->StartRoute(1, 10, 10, 600, 12);
    EXPECT_FALSE(navigator->IsActive());
    ASSERT_NE(navigator->CurrentWaypoint(), nullptr);
    EXPECT_EQ(navigator->CurrentWaypoint()->index, 2);
    EXPECT_EQ(PathEnd(), std::make_pair(200.4f, 10.4f));
    own->m_fX = 200.4f;
    own->m_fZ = 10.4f;
    navigator->Update(now);
    EXPECT_EQ(navigator->CurrentWaypoint()->index, 2) << "the route goes no further";
}

TEST_F(RouteTest, AMinimapPressOnTheRegionPictureStartsARouteToItsWorldPoint) {
    Line();
    Stand(10.5f, 10.5f);
    auto* window = new SPanel(-1, 100, 50, 400, 400, 0xFFFFFFFF, 6, 1, 0);
    window->m_nId = 11793;
    auto* picture = new SPanel(-1, 10, 30, 256, 256, 0xFFFFFFFF, 6, 1, 0);
    picture->m_nId = 11796;
    window->AddChild(picture);
    world->m_pControlContainer->AddControl(window);
    world->m_pMiniMapButtons[2] = picture;
    world->m_nTargetRegion = 0;
    auto* other = new SPanel(-1, 0, 0, 10, 10, 0xFFFFFFFF, 6, 1, 0);
    other->m_nId = 11921;

    // Picture column 200 of 256 and row 250 of 256 over R = (0, 0, 768, 768): x 600, z 18.
    const int x = 110 + 200, y = 80 + 250;
    struct Case {
        SControl* control;
        int x, y;
        int modifier;
        bool starts;
    } cases[] = {{other, x, y, kModifierNone, false},    {window, 109, y, kModifierNone, false},
                 {window, 366, y, kModifierNone, false}, {window, x, 336, kModifierNone, false},
                 {window, x, y, kModifierCtrl, false},   {window, x, y, kModifierNone, true}};
    EventTranslator translator;
    EventTranslatorState* saved = g_pEventTranslator;
    g_pEventTranslator = &translator;
    for (const Case& c : cases) {
        navigator->Reset();
        translator.m_nModifier = c.modifier;
        world->OnMinimapClick(dynamic_cast<SPanel*>(c.control), c.x, c.y);
        EXPECT_EQ(navigator->IsActive(), c.starts) << c.x << "," << c.y << " modifier " << c.modifier;
    }
    EXPECT_FLOAT_EQ(navigator->TargetX(), 600.4f);
    EXPECT_FLOAT_EQ(navigator->TargetY(), 18.4f);
    translator.m_nModifier = kModifierNone;

    // The same press on a picture of a region of no group starts nothing.
    world->m_nTargetRegion = 2;
    navigator->Reset();
    world->OnMinimapClick(window, x, y);
    EXPECT_FALSE(navigator->IsActive());
    g_pEventTranslator = saved;
    delete other;
}

}  // namespace
