// Stubs of items and trade until they are built: no timed item action runs, so none is cancelled.
#include "field/core/field_scene.h"

void JFieldSceneAB::CancelTimedAction() {}
