// The empty seam of the Pran interaction: it waits for the click-target choice.
#include "field/core/field_scene_ab.h"

// The Pran interaction's panel: no click target is chosen for the player.
void JFieldSceneAB::AutoTargetOnClick(int) {}
