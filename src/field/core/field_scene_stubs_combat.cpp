// Stubs of quick slots and the Pran until they are built.
#include "field/core/field_scene.h"

int JFieldSceneAB::FindMountedPartner(float, float) {
    return 0;
}

// The Pran interaction's panel: no click target is chosen for the player.
void JFieldSceneAB::AutoTargetOnClick(int) {}
void JFieldSceneAB::GetPranStageIcon(int) {}
void JFieldSceneAB::SetPranCameraZoom(float) {}
void JFieldSceneAB::SetPranCaptionLines(int) {}

// What the control-event stages hand to the Pran: no Pran panel or interaction mode changes.
int JFieldSceneAB::SelectPranTouchTool(int) {
    return 0;
}

int JFieldSceneAB::SetPranInteractionMode(int) {
    return 0;
}

// No buff cancellation is worked off.
void JFieldSceneAB::UpdatePendingBuffCancel(DWORD) {}
