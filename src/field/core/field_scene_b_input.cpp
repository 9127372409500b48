// The B layer's share of the in-game mouse: the pass to the lower layers, the two left-click steps
// on the selected target and on open ground, and the tooltips of a mouse move.
#include "base/game_clock.h"
#include "field/core/field_scene_b.h"
#include "world/jhuman.h"

namespace {

// How far the ground pick reaches, in cells.
constexpr int kGroundPickRange = 24;

}  // namespace

int JFieldSceneB::OnMouse(int nMessage, int nKeyState, int x, int y) {
    return JFieldSceneAB::OnMouse(nMessage, nKeyState, x, y) == 1 ? 1 : 0;
}

int JFieldSceneB::ClickSelectedTarget(int nKeyState, int x, int y) {
    return OnWorldClick(nKeyState, x, y) != 0 ? 1 : 0;
}

int JFieldSceneB::ClickWorld(int nKeyState, int x, int y) {
    if (JHuman* own = m_pMyHuman) {
        own->UpdateAnimation(1);
        D3DXVECTOR3 point;
        PickGroundPoint(&point, kGroundPickRange, 0);
        own->m_vAimPoint[0] = point.x;
        own->m_vAimPoint[1] = point.y;
        own->m_vAimPoint[2] = point.z;
    }
    if (TryFishingCast() == 1) return 1;
    // Clicks wait out the hold a skill or attack request put on them.
    if (WorldClickBlocked(GameTime())) return 1;
    return HandleWorldClick(nKeyState, x, y, 0) != 0 ? 1 : 0;
}

int JFieldSceneB::OnMouseMoveTooltips(int nKeyState, int x, int y) {
    if (ShowPanelItemTooltip(x, y) != 0) return 1;
    if (HitTestPanels(x, y) != 0) return 1;
    OnMouseMoveHover(nKeyState, x, y);
    return 1;
}
