// Stubs of the in-game windows and commands until the windows are built: the per-frame steps of
// the head-up display and the windows do nothing, and drawing and the wheel are the scene base's.
#include "field/core/field_scene.h"
#include "field/ui/interface_binding.h"

void JFieldSceneAB::ToggleHudButton8242() {}
void JFieldSceneAB::RebuildNoticeList() {}
void JFieldScene::UpdateSpinSelection(DWORD) {}
void JFieldScene::CheckBattleMemberDistance() {}
void JFieldScene::ApplyBattleTeamsToCharacters() {}
void JFieldScene::UpdateBattleTeamLists() {}
void JFieldScene::UpdateBattleScorePanel() {}
void JFieldScene::UpdateSelectionBar3F2F(DWORD) {}
void JFieldScene::UpdateSelectionBar3F33(DWORD) {}
void JFieldScene::FillListColumn(int) {}

// ---- stubs the interface construction calls ----
// The B layer's share of the build and the windows' own fillers do nothing until their windows are
// built; the window builders bind, place and hide their windows and no more.

// The windows' own loaders and refreshers that the AB layer's construction runs: no table is read
// and no list gets rows (their counts are 0); a preset or tab chosen is only remembered by its
// window. Window 28704's set-up only hides it.
void JFieldSceneAB::InitWindow28704() {
    field_ui::Hide(ControlById(28704));
}
// The wrapper keeps the control, hidden.
void JFieldSceneAB::AttachWrappedControl(ControlWrapper* pWrapper, SControl* pControl) {
    if (pWrapper != nullptr) pWrapper->pControl = pControl;
    field_ui::Hide(pControl);
}

void JFieldScene::InitWindow28870() {
    const field_ui::Binder binder(m_pControlContainer);
    binder.Bind(m_pWnd28870, 28870);
    binder.BindRange(m_pWnd28870Controls, 28871);
    binder.Bind(m_pWnd28893, 28893);
    field_ui::Hide(m_pWnd28870);
    field_ui::Hide(m_pWnd28893);
}

void JFieldScene::InitStatusPanel() {
    const field_ui::Binder binder(m_pControlContainer);
    binder.Bind(m_pStatusPanel, 28915);
    binder.BindRange(m_pStatusPanelControls, 28916);
    field_ui::CentreAtY(m_pStatusPanel, field_ui::CurrentScreen(), 30);
}

void JFieldScene::InitWindow28913() {
    const field_ui::Binder binder(m_pControlContainer);
    if (binder.Bind(m_pWnd28913, 28913) != nullptr) {
        field_ui::Place(m_pWnd28913, 20, 200);
        field_ui::Hide(m_pWnd28913);
    }
    binder.Bind(m_pWnd28895, 28895);
    binder.BindIds(m_pWnd28895Controls, {28897, 28898, 28900, 28901, 28902});
    field_ui::Hide(m_pWnd28895);
}

void JFieldScene::InitWindow28932() {
    const field_ui::Binder binder(m_pControlContainer);
    SControl* window = binder.Bind(m_pWnd28932, 28932);
    binder.BindIds(m_pWnd28932Controls, {28936, 28937, 28934});
    field_ui::SetImage(m_pWnd28932Controls[2], 6);
    field_ui::SetFrame(m_pWnd28932Controls[2], 126);
    if (window == nullptr) return;
    field_ui::RegisterSlot(m_pControlContainer, window, 35);
    field_ui::Centre(window, field_ui::CurrentScreen());
    field_ui::Hide(window);
}

// What the action checks ask of the windows: no entry list opens.
void JFieldSceneAB::BuildEntryList(SControl*, int) {}

// What the service-window closers and the window operations ask of the windows: window 28704's
// close and the slot-selection answer do nothing or only hide.
void JFieldSceneAB::OnWindow28704Button(int) {
    if (SControl* window = ControlById(28704)) window->Show(0);
}
void JFieldSceneAB::SendSlotSelection(int) {}

// ---- Seams the spawn and removal of characters call ----
// Stand-ins until the mount information and the camera modes are built: none changes anything.
void JFieldSceneAB::ShowMountInfo(int) {}
void JFieldSceneAB::RefreshTimeTexts() {}
void JFieldSceneAB::ClearDeathBlur() {}

void JFieldSceneAB::GetVehicleOffsets(const JVehicle*, float* pDisplacement, float* pTravel) {
    pDisplacement[0] = pDisplacement[1] = 0;
    pTravel[0] = pTravel[1] = 0;
}

void JFieldSceneAB::MarkVehicleFootprint(JVehicle*) {}

// What input and routing hand to the in-game windows: no window opens, toggles or answers, no
// tooltip shows and no fishing cast is made; each answers that it did not act.
int JFieldSceneAB::OnEnterKey() {
    return 0;
}
int JFieldSceneAB::ShowWindowA() {
    return 0;
}
int JFieldSceneAB::SelectPageOf4B(int) {
    return 0;
}
int JFieldSceneAB::CountUsableItems(int) {
    return 0;
}
int JFieldSceneAB::SelectPageOf2(int) {
    return 0;
}
int JFieldSceneAB::ShowEntryText(int) {
    return 0;
}
int JFieldSceneAB::ShowNotSupportedYet(int) {
    return 0;
}
int JFieldSceneAB::CloseItemPopup() {
    return 0;
}
int JFieldSceneAB::SelectPageOf4A(int) {
    return 0;
}
int JFieldSceneAB::SelectTabOf9(int) {
    return 0;
}
int JFieldSceneAB::SelectTabOf8(int) {
    return 0;
}
int JFieldSceneAB::StepValue11780(int) {
    return 0;
}
int JFieldSceneAB::OnControl11788() {
    return 0;
}
int JFieldSceneAB::OnControl11789() {
    return 0;
}
int JFieldSceneAB::ToggleWindow11790() {
    return 0;
}
int JFieldSceneAB::SelectPageOf3(int) {
    return 0;
}
int JFieldSceneAB::SetZoom11844(int) {
    return 0;
}
int JFieldSceneAB::StepWindowSize(int) {
    return 0;
}
int JFieldSceneAB::StepPanelSize(int) {
    return 0;
}
void JFieldScene::ShowBattleScore() {}
int JFieldScene::HitTestWindow24673(int, int) {
    return 0;
}
int JFieldSceneB::ShowPanelItemTooltip(int, int) {
    return 0;
}
int JFieldSceneB::HitTestPanels(int, int) {
    return 0;
}

// ---- what the control-event stages hand to the in-game windows ----
// No window opens, fills, steps or answers; each answers that it did not act.
int JFieldSceneAB::AddBlockListName() {
    return 0;
}
int JFieldSceneAB::AskPanelTextA() {
    return 0;
}
int JFieldSceneAB::AskPanelTextB() {
    return 0;
}
int JFieldSceneAB::AskTerritoryUpgrade() {
    return 0;
}
int JFieldSceneAB::FocusRequestRow(int) {
    return 0;
}
int JFieldSceneAB::HideMemoEditor() {
    return 0;
}
int JFieldSceneAB::HideWindow14119() {
    return 0;
}
int JFieldSceneAB::OnChatRoomMember(int) {
    return 0;
}
int JFieldSceneAB::OnChatRowClick(int) {
    return 0;
}
int JFieldSceneAB::OnGroupMemberRow(int, int) {
    return 0;
}
int JFieldSceneAB::OnList17975(int, int) {
    return 0;
}
int JFieldSceneAB::OnList17980(int, int) {
    return 0;
}
int JFieldSceneAB::OnObserverListRow(int, int) {
    return 0;
}
int JFieldSceneAB::OnRequestListRow(int, int) {
    return 0;
}
int JFieldSceneAB::OnWindow8577Button11801(int) {
    return 0;
}
int JFieldSceneAB::PickGuideEntry(int, int) {
    return 0;
}
int JFieldSceneAB::PickQuestInfoRow(int, int, int) {
    return 0;
}
int JFieldSceneAB::SelectMemoType(int) {
    return 0;
}
int JFieldSceneAB::SelectTabOf6(int) {
    return 0;
}
int JFieldSceneAB::SelectTerritoryRow(int) {
    return 0;
}
int JFieldSceneAB::SelectTerritoryTab(int) {
    return 0;
}
int JFieldSceneAB::SendChatRoomInvite() {
    return 0;
}
int JFieldSceneAB::SendPendingConfirm() {
    return 0;
}
int JFieldSceneAB::SetPreviewTint(int, int) {
    return 0;
}
int JFieldSceneAB::ShowTerritoryOverviewPanel() {
    return 0;
}
int JFieldSceneAB::ShowTerritoryUpgradePanel() {
    return 0;
}
int JFieldSceneAB::StepFace(int) {
    return 0;
}
int JFieldSceneAB::StepHairColour(int) {
    return 0;
}
int JFieldSceneAB::StepHairStyle(int) {
    return 0;
}
int JFieldSceneAB::StepHelpPage(int) {
    return 0;
}
int JFieldSceneAB::ToggleBattlePositionRegions(int) {
    return 0;
}
int JFieldSceneAB::ToggleInviteCheck(int) {
    return 0;
}
int JFieldSceneAB::ToggleMapCheck11803() {
    return 0;
}
int JFieldSceneAB::ToggleStartPositionRegions(int) {
    return 0;
}
int JFieldSceneAB::ToggleTerritoryUpgrade(int) {
    return 0;
}
int JFieldSceneAB::ToggleWindow14121() {
    return 0;
}
int JFieldSceneAB::ToggleWindow19649(int) {
    return 0;
}
int JFieldSceneAB::SendChoice(int) {
    return 0;
}
int JFieldScene::ClosePuzzleBoard() {
    return 0;
}
int JFieldScene::HideChoiceWindow() {
    return 0;
}
int JFieldScene::HideProgressDetail() {
    return 0;
}
int JFieldScene::OnCombine10Slot(int, int) {
    return 0;
}
int JFieldScene::OnCombine5Slot(int, int) {
    return 0;
}
int JFieldScene::OnControl28872() {
    return 0;
}
int JFieldScene::OnConvertCoreSlot(int, int) {
    return 0;
}
int JFieldScene::OnGearCoreSlot(int, int) {
    return 0;
}
int JFieldScene::OnOverCoreSlot(int, int) {
    return 0;
}
int JFieldScene::OnReelWindowSlot(int, int) {
    return 0;
}
int JFieldScene::OnSpecialSkillRow(int, int) {
    return 0;
}
int JFieldScene::OnSpecialSlotRow(int) {
    return 0;
}
int JFieldScene::OnSynthesisSlot(int, int) {
    return 0;
}
int JFieldScene::OpenProgressDetail() {
    return 0;
}
int JFieldScene::RequestProgress(int) {
    return 0;
}
int JFieldScene::SelectSpecialSkillPage(int) {
    return 0;
}
int JFieldScene::SendChoice() {
    return 0;
}
int JFieldScene::SendChoiceWindowClosed() {
    return 0;
}
int JFieldScene::ConfirmCombine5() {
    return 0;
}
int JFieldScene::ConfirmCombine10() {
    return 0;
}
int JFieldScene::OnControl28849() {
    return 0;
}
int JFieldScene::OnControl28991() {
    return 0;
}

// ---- what the B layer's interface step, events and timers hand to the windows ----
// No timed gauge runs down, the party-match search,
// result pick and registration send nothing, dialog 24656 gives no answer, the keypad is not cleared and no
// event effect or score is shown.
void JFieldSceneAB::UpdateTimedGauge(DWORD) {}
void JFieldSceneB::SendSelection() {}
void JFieldSceneB::OnPartyMatchResultPick(int) {}
void JFieldSceneB::UpdatePartyMatchRegistration() {}
void JFieldSceneB::UpdateEventEffects(DWORD) {}
void JFieldSceneB::ShowEventScores10AA(DWORD) {}
void JFieldSceneB::ShowEventScores1099(DWORD) {}

// ---- What the item, value and sheet messages ask of the windows ----
// Stand-ins until the Devir pages and the item prompt are built: no page or prompt changes.
void JFieldSceneAB::ShowDevirDescPage(int, int) {}
void JFieldSceneAB::OfferItemToPrompt(int, int) {}
