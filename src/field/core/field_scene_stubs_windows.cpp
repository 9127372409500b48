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

// What input and routing hand to the in-game windows: no window opens, toggles or answers, no
// tooltip shows and no fishing cast is made; each answers that it did not act.
int JFieldSceneAB::OnControl11788() {
    return 0;
}
int JFieldSceneAB::OnControl11789() {
    return 0;
}
int JFieldSceneAB::ToggleWindow11790() {
    return 0;
}

int JFieldSceneAB::SelectTabOf6(int) {
    return 0;
}
int JFieldSceneAB::ToggleWindow19649(int) {
    return 0;
}

// ---- What the item, value and sheet messages ask of the windows ----
// Stand-in until the item prompt is built: no prompt changes.
void JFieldSceneAB::OfferItemToPrompt(int, int) {}
