// Stubs of quick slots and the Pran until they are built.
#include "field/core/field_scene.h"

int JFieldSceneAB::FindMountedPartner(float, float) {
    return 0;
}

// The Pran interaction's panel: no click target is chosen for the player.
void JFieldSceneAB::AutoTargetOnClick(int) {}
