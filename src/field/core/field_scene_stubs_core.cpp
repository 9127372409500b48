// Stubs of the in-game scene's own operations that later work builds: the B layer's control
// events, interface update, hit-damage queue, zone ambience, gauges, timers and the logout and
// server-move machine. They do nothing; the B layer takes no control event.
#include "field/core/field_scene.h"

int JFieldSceneB::OnControlEvent(int, int) {
    return 0;
}

void JFieldSceneAB::UpdateUI(DWORD) {}
void JFieldSceneAB::ProcessMoveServer(DWORD) {}
void JFieldSceneAB::ResetTransactionState() {}
void JFieldSceneAB::ApplyDueActionResults(DWORD) {}
void JFieldSceneAB::UpdateCameraShake(DWORD) {}

void JFieldSceneAB::UpdateZoneAmbience() {}
void JFieldSceneAB::UpdateDevirSpots() {}
void JFieldSceneB::UpdateTimers(DWORD) {}
void JFieldSceneB::UpdateGauges(DWORD) {}
void JFieldSceneB::ResetGaugeTimers() {}

bool JFieldScene::WarLabelHidden() {
    return false;
}

// The service-window closers release no self effects until they are built.
void JFieldSceneAB::ReleaseSelfEffects() {}
