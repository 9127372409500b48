// Stubs of the in-game windows and commands until the windows are built: the per-frame steps of
// the head-up display and the windows do nothing, the positions are not written, the hot-key
// dispatcher takes no key, and drawing and the wheel are the scene base's.
#include "field/core/field_scene.h"

void JFieldSceneAB::SaveWindowPositions() {}
void JFieldSceneAB::OnMessageBoxOk() {}

void JFieldSceneAB::ClosePremiumShop() {
    m_bPremiumShopShown = 0;
}

int JFieldSceneAB::ProcessHotKey(int) {
    return 0;
}

int JFieldSceneAB::OnNumberEntryKey(int) {
    return 0;
}

int JFieldSceneAB::OnHotKeyCapture(int, int) {
    return 0;
}

void JFieldSceneAB::ToggleHudButton8242() {}
void JFieldSceneAB::UpdateMinimap(DWORD) {}
void JFieldSceneAB::CheckZoneRegions() {}
void JFieldSceneAB::UpdateActionProgressBar(DWORD) {}
void JFieldSceneAB::UpdateWindowTimers(DWORD) {}
void JFieldSceneAB::UpdateHudClock(DWORD) {}
void JFieldSceneAB::UpdateHourlyNotice(DWORD) {}
void JFieldSceneAB::UpdatePeriodicRequest(DWORD) {}
void JFieldSceneAB::UpdateCountdownText(DWORD) {}
void JFieldSceneAB::UpdateFocusTimer(DWORD) {}
void JFieldSceneAB::SendFacing(DWORD) {}
void JFieldSceneAB::UpdateSelectionMarker() {}
void JFieldSceneAB::RebuildNoticeList() {}
void JFieldSceneAB::ShowHelpPage(int nPage) {
    m_nHelpPage = nPage;
}
void JFieldScene::UpdateSpinSelection(DWORD) {}
void JFieldScene::CheckBattleMemberDistance() {}
void JFieldScene::ApplyBattleTeamsToCharacters() {}
void JFieldScene::UpdateBattleTeamLists() {}
void JFieldScene::UpdateBattleScorePanel() {}
void JFieldScene::UpdateSelectionBar3F2F(DWORD) {}
void JFieldScene::UpdateSelectionBar3F33(DWORD) {}
void JFieldScene::FillListColumn(int) {}

int JFieldScene::OnMouseWheel(int nDelta) {
    return JScene::OnMouseWheel(nDelta);
}

int JFieldScene::Render() {
    return JScene::Render();
}

void JFieldScene::UpdateSpecialCamera() {}

// What the action checks ask of the windows: no information request, teleport choice, entry list
// or mailbox opens, no slot combination takes an item move over, the player stands in no region
// rectangle, and no work slot is taken.
void JFieldSceneAB::RequestEntityInfo(int, int) {}
void JFieldSceneAB::OpenTeleportChoice(int) {}
void JFieldSceneAB::BuildEntryList(SControl*, int) {}
void JFieldSceneAB::OpenMailbox() {}
int JFieldSceneAB::CanCombineItemSlots(const char*) {
    return 0;
}
int JFieldSceneAB::GetPlayerRegion() {
    return 0;
}
int JFieldSceneAB::IsWorkSlotInUse(int) {
    return 0;
}
