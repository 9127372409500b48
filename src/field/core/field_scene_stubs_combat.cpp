// Stubs of quick slots and the Pran until they are built.
#include "field/core/field_scene.h"

// The Pran interaction's panel: no click target is chosen for the player.
void JFieldSceneAB::AutoTargetOnClick(int) {}
