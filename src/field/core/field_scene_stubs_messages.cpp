// Stubs of the in-game message handlers until their areas are built: each takes its message and
// changes nothing (the handlers whose answer the chain reads answer 1, "taken"). The chain that
// calls them is built (field_scene_dispatch.cpp); each area replaces its handlers here with the
// real ones.
#include "field/core/field_scene.h"

void JFieldScene::OnPacketPartyTargetMarks(char*) {}
