// Stubs of the in-game scene's own operations that later work builds: input, control events,
// interface update, hit-damage queue, keyboard steering, zone ambience, gauges,
// timers. Input goes to the scene base so the interface
// still answers; everything else does nothing.
#include "field/core/field_scene.h"

int JFieldScene::OnKeyDown(int nKey) {
    return JScene::OnKeyDown(nKey);
}

int JFieldScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    return JFieldSceneB::OnMouse(nMessage, nKeyState, x, y);
}

int JFieldScene::OnKeyUp(int nKey) {
    return JScene::OnKeyUp(nKey);
}

int JFieldScene::OnChar(int nChar, int nKeyData) {
    return JScene::OnChar(nChar, nKeyData);
}

int JFieldScene::OnCommand(int nCommand) {
    return JScene::OnCommand(nCommand);
}

int JFieldScene::OnControlEvent(int, int) {
    return 0;
}

int JFieldSceneB::OnMouse(int nMessage, int nKeyState, int x, int y) {
    return JFieldSceneAB::OnMouse(nMessage, nKeyState, x, y);
}

int JFieldSceneB::OnControlEvent(int, int) {
    return 0;
}

void JFieldSceneAB::UpdateUI(DWORD) {}
void JFieldSceneAB::ApplyDueActionResults(DWORD) {}
void JFieldSceneAB::UpdateCameraShake(DWORD) {}

int JFieldSceneAB::UpdateKeyboardSteering(DWORD) {
    return 0;
}

void JFieldSceneAB::UpdateZoneAmbience() {}
void JFieldSceneAB::UpdateDevirSpots() {}
void JFieldSceneB::UpdateTimers(DWORD) {}
void JFieldSceneB::UpdateGauges(DWORD) {}
void JFieldSceneB::ResetGaugeTimers() {}

bool JFieldScene::WarLabelHidden() {
    return false;
}
