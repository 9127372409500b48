// Minimap walks as a player meets them: the sample client enters the world against the scripted
// servers (SDL offscreen, GL on Mesa, loopback). The map key opens the minimap on the sample
// meadow; a click on its picture north of the character walks it along the sample's waypoint
// network and on to the clicked point, reported to the server step by step; a click on the east shore, a
// region of another route group, starts nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/map_tables.h"
#include "field/core/field_scene.h"
#include "navigation/route_navigator.h"
#include "support/peer_fields.h"
#include "support/world_session.h"
#include "support/writers/map_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr uint16_t kMoveType = 0x30BF;

size_t CountMoves(const WorldSession& session) {
    size_t n = 0;
    for (const test_support::PeerFrame& frame : session.Received()) n += frame.type == kMoveType ? 1 : 0;
    return n;
}

struct Point {
    float x, z;
};

// The screen point of the picture that the navigator turns into world point (x, z) of the
// region the picture shows.
bool PictureClickFor(JFieldScene& world, int x, int z, int* sx, int* sy) {
    SControl* picture = world.MapPicture();
    const int r = world.MapRegion();
    if (picture == nullptr || r < 0 || r >= kMapRegionCount) return false;
    const MapRect& rect = g_MapRegionRect[r];
    int left = 0, top = 0;
    picture->GetAbsolutePosition(&left, &top);
    const int w = picture->m_sW, h = picture->m_sH;
    *sx = left + (x - rect.nLeft) * w / (rect.nRight - rect.nLeft);
    *sy = top + h - (z - rect.nTop) * h / (rect.nBottom - rect.nTop);
    return w > 0 && h > 0;
}

TEST(MinimapRouteSession, AClickOnTheMinimapWalksAlongTheWaypointsToThePoint) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    enum { kSettle, kKeyUp, kOpened, kWalking, kOtherGroup, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    int shown = -1, region = -1;
    bool started = false, inactive_after = false, other_started = true;
    Point target{}, arrived{};
    std::vector<int> route;
    size_t moves_before_other = 0, moves_after_other = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        RouteNavigator* navigator = world.m_pRouteNavigator;
        JHuman* own = world.m_pMyHuman;
        int x = 0, y = 0;
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || own == nullptr || !world.m_bRenderEnabled) return elapsed < 60000;
                if (navigator == nullptr || world.m_pMiniMapWnd == nullptr) {
                    failure = "no navigator or minimap window";
                    return false;
                }
                input::Key(SDL_SCANCODE_M, true);
                next(kKeyUp);
                return true;
            case kKeyUp:
                if (elapsed < 100) return true;
                input::Key(SDL_SCANCODE_M, false);
                next(kOpened);
                return true;
            case kOpened:
                if (elapsed < 1200) return true;
                // Until its first step the server is taken to have heard the character where it
                // entered: the route's start is planned from there.
                if (world.m_fServerPosX == 0 && world.m_fServerPosZ == 0) {
                    world.m_fServerPosX = own->m_fX;
                    world.m_fServerPosZ = own->m_fZ;
                }
                shown = world.m_pMiniMapWnd->m_bVisible;
                region = world.MapRegion();
                // North of the character, beside the last waypoint.
                if (!PictureClickFor(world, 2100, 2130, &x, &y)) {
                    failure = "no region picture";
                    return false;
                }
                input::Click(x, y);
                next(kWalking);
                return true;
            case kWalking:
                if (elapsed < 300) return true;
                if (!started) {
                    started = navigator->IsActive();
                    target = {navigator->TargetX(), navigator->TargetY()};
                    if (navigator->CurrentWaypoint() != nullptr)
                        route.push_back(navigator->CurrentWaypoint()->index);
                    for (const Waypoint* w : navigator->Route()) route.push_back(w->index);
                    if (!started) return false;
                }
                if (navigator->IsActive()) return elapsed < 60000;
                inactive_after = true;
                arrived = {own->m_fX, own->m_fZ};
                moves_before_other = CountMoves(session);
                // The east shore is of another route group.
                if (!PictureClickFor(world, test_support::kSampleZoneX * 256 + 230, 2100, &x, &y)) {
                    failure = "no region picture";
                    return false;
                }
                input::Click(x, y);
                next(kOtherGroup);
                return true;
            case kOtherGroup:
                if (elapsed < 1000) return true;
                other_started = navigator->IsActive();
                moves_after_other = CountMoves(session);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(entered) << "state " << session.final_state;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(region, 1) << "the meadow, where the character stands";
    ASSERT_TRUE(started);
    // The start waypoint 1 is dropped: waypoint 2 is walked to directly.
    EXPECT_EQ(route, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(inactive_after);
    EXPECT_LT(std::hypot(arrived.x - target.x, arrived.z - target.z), 1.5f);

    // The steps the server heard pass each waypoint of the route and end at the clicked point.
    std::vector<Point> steps;
    for (const test_support::PeerFrame& frame : session.Received()) {
        if (frame.type != kMoveType) continue;
        steps.push_back(
            {test_support::FrameField<float>(frame, 12), test_support::FrameField<float>(frame, 16)});
    }
    ASSERT_FALSE(steps.empty());
    for (const test_support::WaypointSource& w : test_support::SampleWaypoints()) {
        if (w.index == 1) continue;
        float nearest = 1e9f;
        for (const Point& p : steps)
            nearest = std::min(nearest, std::hypot(p.x - (w.x + 0.4f), p.z - (w.y + 0.4f)));
        EXPECT_LT(nearest, 2.5f) << "waypoint " << w.index;
    }
    EXPECT_LT(std::hypot(steps.back().x - target.x, steps.back().z - target.z), 2.0f);

    EXPECT_FALSE(other_started);
    EXPECT_EQ(moves_after_other, moves_before_other) << "a click in another group sends nothing";
}

}  // namespace
}  // namespace field_windows_test
