// Stubs of the in-game scene's own operations that later work builds: the cut-scene camera's
// distance easing. It does nothing.
#include "field/core/field_scene.h"

void InterpolateCameraDistance(DWORD) {}
