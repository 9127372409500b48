// Stubs of quests, social and guild until they are built: the quest log is not written and the
// money texts do not change.
#include "field/core/field_scene.h"

void JFieldSceneAB::SaveQuestLog() {}
void JFieldSceneAB::UpdateMoneyTexts(DWORD) {}
