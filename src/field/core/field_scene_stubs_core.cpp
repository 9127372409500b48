// The empty seam of the cut-scene camera: its distance easing waits for that camera.
#include "field/core/field_scene_globals.h"

void InterpolateCameraDistance(DWORD) {}
