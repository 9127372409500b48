// Stubs of quests, social and guild until they are built: the quest log is not written, the
// money texts, party list and guild window do not change, and the toggles only show or hide.
#include <cstring>

#include "field/core/field_scene.h"
#include "ui/scontrol.h"

void JFieldSceneAB::SaveQuestLog() {}
void JFieldSceneAB::UpdateMoneyTexts(DWORD) {}

// The party target marks are only stored, not drawn.
void JFieldSceneAB::ApplyPartyTargetMarks(const uint8_t* pMarks) {
    std::memcpy(m_PartyMarkMessage, pMarks, sizeof(m_PartyMarkMessage));
}

void JFieldSceneAB::RefreshPartyList() {}
void JFieldSceneAB::RefreshGuildInfo() {}

namespace {

int ToggleById(JFieldSceneAB& scene, int nId) {
    if (SControl* window = scene.ControlById(nId)) window->Show(window->m_bVisible != 0 ? 0 : 1);
    return 1;
}

}  // namespace

int JFieldSceneAB::ToggleFriendWindow() {
    return ToggleById(*this, 14081);
}
int JFieldSceneAB::ToggleQuestInfoWindow() {
    return ToggleById(*this, 11793);
}
int JFieldSceneAB::ToggleQuestWindow() {
    return ToggleById(*this, 12289);
}
