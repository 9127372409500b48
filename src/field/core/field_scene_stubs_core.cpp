// Stubs of the in-game scene's own operations that later work builds: the B layer's control
// events, interface update, gauges, timers and the logout and server-move machine. They do
// nothing; the B layer takes no control event.
#include "field/core/field_scene.h"
#include "scene/cmsgbox.h"

int JFieldSceneB::OnControlEvent(int, int) {
    return 0;
}

void JFieldSceneAB::UpdateUI(DWORD) {}
void JFieldSceneB::UpdateTimers(DWORD) {}
void JFieldSceneB::UpdateGauges(DWORD) {}
void JFieldSceneB::ResetGaugeTimers() {}

bool JFieldScene::WarLabelHidden() {
    return false;
}
