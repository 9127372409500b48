// Stubs of the in-game windows and commands until the windows are built: the per-frame steps of
// the head-up display and the windows do nothing, and drawing and the wheel are the scene base's.
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"

void JFieldSceneAB::RebuildNoticeList() {}
void JFieldScene::FillListColumn(int) {}

// ---- stubs the interface construction calls ----
// The B layer's share of the build and the windows' own fillers do nothing until their windows are
// built; the window builders bind, place and hide their windows and no more.

// The wrapper keeps the control, hidden.
void JFieldSceneAB::AttachWrappedControl(ControlWrapper* pWrapper, SControl* pControl) {
    if (pWrapper != nullptr) pWrapper->pControl = pControl;
    field_ui::Hide(pControl);
}

// What the action checks ask of the windows: no entry list opens.
void JFieldSceneAB::BuildEntryList(SControl*, int) {}

// ---- Seams the spawn and removal of characters call ----
// Stand-ins until the camera modes are built: none changes anything.
void JFieldSceneAB::RefreshTimeTexts() {}
void JFieldSceneAB::ClearDeathBlur() {}

void JFieldSceneAB::GetVehicleOffsets(const JVehicle*, float* pDisplacement, float* pTravel) {
    pDisplacement[0] = pDisplacement[1] = 0;
    pTravel[0] = pTravel[1] = 0;
}

void JFieldSceneAB::MarkVehicleFootprint(JVehicle*) {}

// What input and routing hand to the in-game windows: no window opens, toggles or answers, no
// tooltip shows and no fishing cast is made; each answers that it did not act.
int JFieldSceneAB::OnControl11789() {
    return 0;
}

int JFieldSceneAB::PickGuideEntry(int, int) {
    return 0;
}
int JFieldSceneAB::PickQuestInfoRow(int, int, int) {
    return 0;
}

void JFieldSceneB::UpdateEventEffects(DWORD) {}
void JFieldSceneB::ShowEventScores10AA(DWORD) {}
void JFieldSceneB::ShowEventScores1099(DWORD) {}

// ---- What the item, value and sheet messages ask of the windows ----
// Stand-in until the item prompt is built: no prompt changes.
void JFieldSceneAB::OfferItemToPrompt(int, int) {}
