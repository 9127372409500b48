// Stubs of quests, social and guild until they are built: the party list and guild window do not
// change, and the toggles only show or hide.
#include <cstring>

#include "field/core/field_scene.h"
#include "ui/scontrol.h"

// The guild storage view is not redrawn when one of its items changes.
void JFieldSceneAB::RefreshGuildStorageSlot(int) {}
