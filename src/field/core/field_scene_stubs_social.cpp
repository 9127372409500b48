// Stubs of quests, social and guild until they are built: the quest log is not written and the
// money texts do not change.
#include <cstring>

#include "field/core/field_scene.h"

void JFieldSceneAB::SaveQuestLog() {}
void JFieldSceneAB::UpdateMoneyTexts(DWORD) {}

// The party target marks are only stored, not drawn.
void JFieldSceneAB::ApplyPartyTargetMarks(const uint8_t* pMarks) {
    std::memcpy(m_PartyMarkMessage, pMarks, sizeof(m_PartyMarkMessage));
}
