// The empty seams of the in-game windows: the list window's column refill, the camera modes'
// time texts, vehicle offsets and button 11789, and the item prompt, each waiting for its window.
#include "field/core/field_scene.h"

void JFieldScene::FillListColumn(int) {}

// ---- Seams the spawn and removal of characters call ----
// Stand-ins until the camera modes are built: none changes anything.
void JFieldSceneB::RefreshTimeTexts() {}

void JFieldSceneB::GetVehicleOffsets(const JVehicle*, float* pDisplacement, float* pTravel) {
    pDisplacement[0] = pDisplacement[1] = 0;
    pTravel[0] = pTravel[1] = 0;
}

int JFieldSceneB::OnControl11789() {
    return 0;
}

// ---- What the item, value and sheet messages ask of the windows ----
// Stand-in until the item prompt is built: no prompt changes.
void JFieldSceneB::OfferItemToPrompt(int, int) {}
