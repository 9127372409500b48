// Stubs of the in-game scene's own operations that later work builds: the war label's edition
// rule and the cut-scene camera's distance easing. They do nothing.
#include "field/core/field_scene.h"
#include "scene/cmsgbox.h"

bool JFieldScene::WarLabelHidden() {
    return false;
}

void InterpolateCameraDistance(DWORD) {}
