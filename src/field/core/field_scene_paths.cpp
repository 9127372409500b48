// Path planning: a walk to a clicked or chosen point is planned over the walkability grid around
// start and goal and turned into at most 64 world-space waypoints that the movement step walks one
// after the other; the ground marker shows where the walk goes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/game_clock.h"
#include "data/map_attribute.h"
#include "field/core/field_scene_ab.h"
#include "navigation/grid_map.h"
#include "navigation/move_guard.h"
#include "navigation/path_finding.h"
#include "navigation/route_navigator.h"
#include "world/jhuman.h"

namespace {

constexpr int kSmallestWindow = 384;
constexpr float kWindowMargin = 256.0f;
constexpr int kWaypointCount = 64;
// A grid point lies this far into its cell in world units.
constexpr float kCellInset = 0.4f;
constexpr int kGuardSpeed = 5;
constexpr int kMoveMarkerEffect = 12;

// The search window's side for a distance: the distance plus the margin, whole cells, at least 384.
bool WindowSide(float fDistance, int* pSide) {
    int side = 0;
    if (!TruncateToCell(std::fabs(fDistance) + kWindowMargin, side)) return false;
    *pSide = std::max(side, kSmallestWindow);
    return true;
}

}  // namespace

int JFieldSceneAB::PlanPath(float x, float z, bool bFromOwnPosition, bool bTestOnly) {
    float sx = m_fServerPosX;
    float sz = m_fServerPosZ;
    if (bFromOwnPosition && m_pMyHuman != nullptr) {
        sx = m_pMyHuman->m_fX;
        sz = m_pMyHuman->m_fZ;
    }
    const PathResult& result = g_PathSearchResult;
    int width = 0, height = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool searched = WindowSide(x - sx, &width) && WindowSide(z - sz, &height) &&
                          TruncateToCell(sx - static_cast<float>(g_nWindowOriginX), x0) &&
                          TruncateToCell(sz - static_cast<float>(g_nWindowOriginZ), y0) &&
                          TruncateToCell(x - static_cast<float>(g_nWindowOriginX), x1) &&
                          TruncateToCell(z - static_cast<float>(g_nWindowOriginZ), y1);
    if (searched) {
        g_PathGridMap.SetSize(width, height);
        FindPath(g_PathSearchResult, g_PathGridMap, x0, y0, x1, y1);
    }
    const size_t n = result.m_Points.size();
    // A searched path of fewer than three points has no waypoint between start and goal: it would
    // send the character to the list's empty entry.
    if (!searched || !result.m_bFound || (!result.m_bStraight && n < 3)) {
        if (!bTestOnly) {
            if (m_pRouteNavigator != nullptr) m_pRouteNavigator->StartRoute(0, 0, 0, 0, 0);
            std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
        }
        m_nPathIndex = 0;
        m_nPathCount = 0;
        return 0;
    }
    if (bTestOnly) return 1;

    std::memset(m_PathPoints, 0, sizeof(m_PathPoints));
    if (m_pMoveGuard != nullptr) m_pMoveGuard->Start(1, sx, sz, x, z, kGuardSpeed);
    m_PathPoints[0][0] = sx;
    m_PathPoints[0][1] = sz;
    if (result.m_bStraight) {
        m_nPathIndex = 1;
        m_nPathCount = 2;
        m_PathPoints[1][0] = x;
        m_PathPoints[1][1] = z;
        return 1;
    }
    // The point list ends with the goal cell twice (its corner, then its centre): the centre is
    // dropped and the exact goal takes the corner's place.
    m_nPathIndex = 1;
    m_nPathCount = static_cast<int32_t>(std::min<size_t>(n - 1, kWaypointCount));
    const float origin_x =
        static_cast<float>(SearchOrigin.x) + static_cast<float>(g_nWindowOriginX) + kCellInset;
    const float origin_z =
        static_cast<float>(SearchOrigin.y) + static_cast<float>(g_nWindowOriginZ) + kCellInset;
    for (size_t i = 1; i + 1 < n && i < kWaypointCount; ++i) {
        m_PathPoints[i][0] = result.m_Points[i].x + origin_x;
        m_PathPoints[i][1] = result.m_Points[i].y + origin_z;
    }
    if (n <= kWaypointCount) {
        m_PathPoints[n - 2][0] = x;
        m_PathPoints[n - 2][1] = z;
    }
    m_fMoveGoalX = m_PathPoints[m_nPathIndex][0];
    m_fMoveGoalZ = m_PathPoints[m_nPathIndex][1];
    return 1;
}

void JFieldSceneAB::ShowMoveMarker() {
    const JHuman* own = m_pMyHuman;
    const bool on_vehicle = own != nullptr && own->m_cVehicleKey != 0;
    EffectPlacement marker{};
    marker.dwEffect = kMoveMarkerEffect;
    marker.x = m_fMoveGoalX;
    marker.z = m_fMoveGoalZ;
    // On a vehicle the marker stands on its deck.
    marker.fHeight = GetHeight(marker.x, marker.z, nullptr, 1, on_vehicle ? own->ArrayIndex() : -1);
    marker.byVehicleKey = on_vehicle ? static_cast<uint8_t>(own->m_cVehicleKey) : 0;
    marker.cPriority = own != nullptr ? static_cast<int8_t>(own->m_byPriority) : 0;
    marker.dwStartTime = GameTime();
    PlayEffectAt(marker);
}
