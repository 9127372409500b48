// Stubs of items and trade until they are built: the item windows' closers hide their window,
// and the item work windows are not filled.
#include "field/core/field_scene.h"
#include "ui/scontrol.h"

void JFieldSceneAB::OpenWindow26113(int, int) {}
