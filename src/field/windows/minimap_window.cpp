// The minimap window (11793): the picture of one map region with its name and description, the
// selected quest's target locations and the monster search with its suggestions; a press on the
// picture is offered to the route navigator.
#include "field/core/field_scene.h"
#include "navigation/route_navigator.h"
#include "ui/spanel.h"

namespace {

constexpr int kPicture = 2;  // 11796 among the window's controls from 11794

}  // namespace

SControl* JFieldSceneAB::MapPicture() const {
    return m_pMiniMapButtons[kPicture];
}

int JFieldSceneAB::MapRegion() const {
    const auto* picture = dynamic_cast<const SPanel*>(MapPicture());
    return picture != nullptr ? picture->m_Sprite.nFrame : -1;
}

void JFieldSceneAB::OnMinimapClick(SPanel* pPanel, int x, int y) {
    if (m_pRouteNavigator != nullptr) m_pRouteNavigator->OnMinimapClick(pPanel, x, y);
}
