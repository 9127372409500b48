// Stubs of quick slots and the Pran until they are built.
#include "field/core/field_scene.h"

int JFieldSceneAB::FindMountedPartner(float, float) {
    return 0;
}

void JFieldSceneAB::RefreshPranHairWindow() {}

// The Pran interaction's panel: no click target is chosen for the player.
void JFieldSceneAB::AutoTargetOnClick(int) {}
void JFieldSceneAB::GetPranStageIcon(int) {}
void JFieldSceneAB::SetPranCameraZoom(float) {}
void JFieldSceneAB::SetPranCaptionLines(int) {}

// What the control-event stages hand to the Pran: no Pran panel or interaction mode changes.
int JFieldSceneAB::OnControl14936(int) {
    return 0;
}
int JFieldSceneAB::OnControl14939(int) {
    return 0;
}
int JFieldSceneAB::OnControl14942() {
    return 0;
}
int JFieldSceneAB::OnControl20233(int) {
    return 0;
}

int JFieldSceneAB::SetPranInteractionMode(int) {
    return 0;
}
int JFieldSceneAB::ShowPranPanel(int) {
    return 0;
}

// No buff cancellation is worked off.
void JFieldSceneAB::UpdatePendingBuffCancel(DWORD) {}
// What the item, value and Pran messages ask of the Pran windows: nothing is redrawn.
void JFieldSceneAB::RefreshPranWindow() {}
void JFieldSceneAB::RefreshPranEquipment() {}
void JFieldSceneAB::RefreshPranBag() {}
void JFieldSceneAB::RefreshPranQuickBar() {}
void JFieldSceneAB::RefreshPranSkillList() {}
void JFieldSceneAB::RefreshPranSlotsWindow() {}
