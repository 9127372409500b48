// The quest window's navigation guide: whether the go button may route the own character to a
// target of the selected quest, and the route's start when it is pressed. Targets are the points
// of monster-position groups and the NPCs that complete quests; the route navigator walks there
// only inside the open areas, or inside one closed area.
#pragma once

#include <cstdint>

#include "data/map_tables.h"

class JFieldSceneAB;
class SControl;

class NaviGuide {
public:
    explicit NaviGuide(JFieldSceneAB* pScene = nullptr) : m_pScene(pScene) {}
    virtual ~NaviGuide() = default;
    NaviGuide(const NaviGuide&) = delete;
    NaviGuide& operator=(const NaviGuide&) = delete;

    // Enables and shows, or disables and hides, the go button for the selected quest; the quest
    // id, or -1 when it cannot route from here.
    int RefreshGoButton();
    // Starts the route toward the quest's next target.
    void StartGo();
    // The used point of group g nearest to the own character (the first of equals); (0, 0) when
    // none is used or g lies outside 0..4095.
    MapPoint NearestMobPosition(int g) const;
    // Whether a route may run from the own character's region to the point's region.
    bool IsRegionReachable(int x, int z) const;
    // The first of the map's region rectangles that holds the point; -1 when none does.
    static int FindRegion(int x, int z);
    // Enables and shows, or disables and hides, the go button.
    void SetControlActive(bool bOn);

    JFieldSceneAB* m_pScene = nullptr;
    // The go button of the quest window; none until the window binds it.
    SControl* m_pGoButton = nullptr;
    // The region picker's value, cleared.
    int32_t nValue = 0;

private:
    void StartRoute(const MapPoint& target);
};
