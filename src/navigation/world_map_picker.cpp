/*
 * Starts a walk to the world map's navigation mark by handing the character's position and the
 * mark to the route navigator.
 */
#include "navigation/world_map_picker.h"

#include "field/core/field_scene_ab.h"
#include "navigation/route_navigator.h"
#include "ui/sbutton.h"
#include "world/jhuman.h"

int WorldMapPicker::MoveToRegion(JFieldSceneAB* pScene) {
    if (pScene == nullptr) return 0;
    // Auto-run is cleared before the checks below, so it stays off even when 0 is returned.
    pScene->m_bAutoRun = 0;
    if (pScene->m_pAutoRunButton != nullptr) pScene->m_pAutoRunButton->SetSelected(0);
    const JHuman* own = pScene->m_pMyHuman;
    // The mark is -1 while the map has none.
    if (own == nullptr || pScene->m_pRouteNavigator == nullptr || pScene->m_fNaviMarkX < 0 ||
        pScene->m_fNaviMarkZ < 0)
        return 0;
    pScene->m_pRouteNavigator->StartRoute(1, static_cast<float>(static_cast<int>(own->m_fX)),
                                          static_cast<float>(static_cast<int>(own->m_fZ)),
                                          pScene->m_fNaviMarkX, pScene->m_fNaviMarkZ);
    // StartRoute returns nothing, so 1 only means it was called, not that a chain of waypoints was
    // found.
    return 1;
}
