// Stubs of the in-game windows and commands until the windows are built: the per-frame steps of
// the head-up display and the windows do nothing, and drawing and the wheel are the scene base's.
#include "field/core/field_scene.h"

void JFieldScene::FillListColumn(int) {}

// ---- Seams the spawn and removal of characters call ----
// Stand-ins until the camera modes are built: none changes anything.
void JFieldSceneAB::RefreshTimeTexts() {}

void JFieldSceneAB::GetVehicleOffsets(const JVehicle*, float* pDisplacement, float* pTravel) {
    pDisplacement[0] = pDisplacement[1] = 0;
    pTravel[0] = pTravel[1] = 0;
}

int JFieldSceneAB::OnControl11789() {
    return 0;
}

// ---- What the item, value and sheet messages ask of the windows ----
// Stand-in until the item prompt is built: no prompt changes.
void JFieldSceneAB::OfferItemToPrompt(int, int) {}
