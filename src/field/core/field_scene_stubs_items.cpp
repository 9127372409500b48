// Stubs of items and trade until they are built: no timed item action runs, so none is cancelled.
#include "field/core/field_scene.h"

void JFieldSceneAB::CancelTimedAction() {}

// What input and routing hand to items and trade: nothing toggles or acts.
int JFieldSceneAB::ToggleWindow135180() {
    return 0;
}
int JFieldSceneAB::OnPranControl15137(int) {
    return 0;
}
