// The small requests of the event windows: queueing for an event's entry, accepting or declining
// its invitation, answering the server's question and choice windows, confirming a pending
// request, focusing a request box from the group list, following a fighter from the observer
// lists, the periodic keep-alive and the exchange event window's request.
#include <cstdint>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/follow_target.h"
#include "field/windows/window_requests.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/battle_rows.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

namespace {

constexpr int kEntryAsk = 1;
constexpr int kEntrySecond = 2;
constexpr int kEntryCancel = 5;

constexpr int kTextRefused = 1011;
constexpr int kTextAlreadyAsked = 2088;
constexpr int kTextIdleCaption = 2089;
constexpr int kTextTooYoung = 2112;
constexpr int kTextQuestionAnswered = 2122;
constexpr int kTextSameTens = 2227;
constexpr int kEntryMinimumLevel = 9;
constexpr int kLastRegion = 99;
constexpr uint32_t kTooYoungColour = 0xFFFFFF00;
constexpr uint32_t kGreyRow = 0xFFAAAAAA;

constexpr int kSlotAcceptButton = 17833;
constexpr int kSlotDeclineButton = 17834;
constexpr int kProcessModeChoices = 12;
constexpr int kChoiceWindow = 15649;
constexpr int kChoiceCount = 5;
constexpr int kPendingConfirmWindow = 17958;
constexpr int kRequestRowBox = 18197;
constexpr int kGroupList = 18196;
constexpr int kRequestRows = 7;

constexpr int kObserverLists = 21782;
constexpr int kObserverRows = 12;
constexpr float kObserverDistance = 20.0f;

constexpr int kRewardPanel = 28706;
constexpr int kExchangeWindow = 28704;

constexpr DWORD kKeepAliveInterval = 3000;
constexpr DWORD kKeepAliveGap = 10000;

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

void ClearEntryKey() {
    if (g_pEventTranslator != nullptr) g_pEventTranslator->m_bEntryKeyState = 0;
}

void SendEntryAnswer(int32_t nAnswer) {
    MSG_MatchEntryRequest msg{};
    msg.nAnswer = nAnswer;
    SendTypedRecord(msg, kMsgMatchEntryResult);
}

void SendEntryOpened(int32_t nAccepted) {
    MSG_MatchEntryOpened msg{};
    msg.nAccepted = nAccepted;
    SendTypedRecord(msg, kMsgMatchEntryOpened);
}

void HideEntryWindows(JFieldSceneAB& s) {
    field_ui::Hide(s.m_pEntryPanel);
    field_ui::Hide(s.m_pEntryAnswerPanel);
    field_ui::Hide(s.m_pEntryResultPanel);
}

// Two chosen values with the same tens digit may not go together.
bool ChoicesClash(const uint8_t (&values)[6]) {
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            if (values[a] != 0 && values[b] != 0 && values[a] / 10 == values[b] / 10) return true;
        }
    }
    return false;
}

}  // namespace

// ---- the event entry ----

void JFieldSceneAB::RequestEntry() {
    // The minimap's region id of the own cell: ids above 99 are special areas.
    const int region = BASE_GetRegionAt(m_nOwnCellX, m_nOwnCellZ);
    if (InRange(m_cEventMode1099, 0, 4) || InRange(m_cEventMode10AA, 0, 2) ||
        InRange(m_cEventMode1094, 0, 5) || InRange(m_cEventMode1094, 7, 9) || g_bBattle != 0 ||
        region > kLastRegion) {
        ShowNoticeText(kTextRefused);
        return;
    }
    const CharacterRecord& own = OwnRecord();
    if (own.sLevel + 1 < kEntryMinimumLevel || own.cNation == 0) {
        if (m_pNoticePanel != nullptr)
            m_pNoticePanel->ShowColoredNotice(StrDef(kTextTooYoung), kTooYoungColour, 3000);
        return;
    }
    // An accepted invitation holds every other command until the server ends it.
    if (m_bEntryWait != 0) return;
    if (field_ui::Shown(m_pEntryAnswerPanel)) {
        field_ui::Hide(m_pEntryAnswerPanel);
        return;
    }
    if (m_dwEntryRequestTime == 0) {
        SendEntryAnswer(kEntryAsk);
        m_dwEntryRequestTime = GameTime();
        return;
    }
    if (m_bEntryWait != 0) return;
    ShowNoticeText(kTextAlreadyAsked);
}

void JFieldSceneAB::SendEntryCode2() {
    SendEntryAnswer(kEntrySecond);
}

void JFieldSceneAB::CancelEntry() {
    SendEntryAnswer(kEntryCancel);
    m_bEntryWait = 0;
    m_bEntryOpen = 0;
    ClearEntryKey();
}

void JFieldSceneAB::SendEntryAccept() {
    SendEntryOpened(1);
    HideEntryWindows(*this);
    m_bEntryWait = 1;
}

void JFieldSceneAB::SendEntryDecline(const char* szText) {
    SendEntryOpened(0);
    HideEntryWindows(*this);
    if (m_pMessageBox != nullptr) m_pMessageBox->Show(0);
    const char* text = szText != nullptr ? szText : "";
    if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
    AddSystemRow(text, kGreyRow);
    field_ui::SetText(m_pEntryPanelControls[4], StrDef(kTextIdleCaption));  // 26443
    m_bEntryWait = 0;
    m_bEntryOpen = 0;
    ClearEntryKey();
}

// ---- the server's questions ----

void JFieldSceneAB::SendSlotSelection(int nButtonId) {
    FinishAnswerPanel(StrDef(kTextQuestionAnswered));
    if (m_nProcessMode == kProcessModeChoices && ChoicesClash(m_bySlotChoices)) {
        ShowNoticeText(kTextSameTens);
        return;
    }
    const bool accept = nButtonId == kSlotAcceptButton;
    window_requests::SendValue(kMsgMatchingAccepted, accept ? 1 : 0);
    if (nButtonId == kSlotDeclineButton) {
        field_ui::Hide(m_pSlotSelectWnd);
        if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    } else if (accept) {
        field_ui::Disable(m_pSlotSelectControls[1]);  // 17833
    }
    m_dwSlotWindowOpenTime = 0;
}

int JFieldSceneAB::SendChoice(int nChoice) {
    if (nChoice >= 0 && nChoice < kChoiceCount) window_requests::SendValue(kMsgChoice, nChoice);
    field_ui::Hide(ControlById(kChoiceWindow));
    return 1;
}

int JFieldSceneAB::SendPendingConfirm() {
    // The stat-point panel's confirmation: the chosen stat and amount.
    MSG_PendingConfirm msg{};
    msg.nStat = m_nStatPointStat;
    msg.nAmount = m_nStatPointAmount;
    SendTypedRecord(msg, kMsgPendingConfirm);
    field_ui::Hide(ControlById(kPendingConfirmWindow));
    m_nStatPointStat = -1;
    return 1;
}

// The group list's own clicks change nothing; its request box answers through the manager.
int JFieldSceneAB::OnRequestListRow(int, int) {
    return 1;
}

int JFieldSceneAB::FocusRequestRow(int) {
    auto* list = dynamic_cast<SListBox*>(ControlById(kGroupList));
    if (list == nullptr || m_pMsgBox == nullptr || m_pControlContainer == nullptr) return 1;
    const int row = list->m_nSelection;
    if (row < 0 || row >= kRequestRows || row >= list->m_sCount) return 1;
    for (int box = 0; box < kRequestBoxCount; ++box) {
        SControl* window = m_pMsgBox->m_pBox[box];
        if (window == nullptr || window->m_bVisible == 0) continue;
        if (m_pMsgBox->m_nType[box] != kRequestRowBox || m_pMsgBox->m_nA[box] != row) continue;
        m_pControlContainer->SetFocus(window);
        return 1;
    }
    return 1;
}

// ---- the observer lists ----

int JFieldSceneAB::OnObserverListRow(int nControlId, int nEventCode) {
    if (g_bObserverMode == 0) return 1;
    auto* list = dynamic_cast<SListBox*>(ControlById(nControlId));
    const int index = nControlId - kObserverLists;
    if (list == nullptr || index < 0 || index > 3 || list->m_nButtonState != control_events::kListLeftUp)
        return 1;
    if (nEventCode < 0 || nEventCode >= kObserverRows || nEventCode >= list->m_sCount) return 1;
    auto* row = dynamic_cast<SListBoxBFPartyItem*>(list->GetItem(nEventCode));
    if (row == nullptr) return 1;
    JHuman* human = FindHumanById(row->m_nMemberId);
    if (human == nullptr || human->m_nHP <= 0) return 1;
    JHuman* own = m_pMyHuman;
    const bool sameTeam = own != nullptr && human->m_sTeam == own->m_sTeam;
    if (g_bObserverMode > 1 || sameTeam) {
        if (m_pFollowTarget != nullptr) m_pFollowTarget->ClearIf(human);
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        if (camera != nullptr) {
            D3DVECTOR dir = {};
            camera->GetDirection(&dir);
            const D3DVECTOR eye = {human->m_fX - dir.x * kObserverDistance,
                                   human->m_fHeight - dir.y * kObserverDistance,
                                   human->m_fZ - dir.z * kObserverDistance};
            camera->SetEye(eye, camera->m_fYaw, camera->m_fPitch);
        }
    }
    SelectTarget(human);
    return 1;
}

// ---- the keep-alive ----

// Sent every three seconds while armed; a gap of more than ten seconds between two frames ends it
// until the player asks again.
void JFieldSceneB::UpdatePeriodicRequest(DWORD dwTime) {
    if (m_nPeriodicRequest == 0) return;
    const DWORD since = dwTime - m_dwPeriodicQuerySent;
    if (since < kKeepAliveInterval) return;
    if (since > kKeepAliveGap) {
        m_nPeriodicRequest = 0;
        return;
    }
    window_requests::SendValue(kMsgPeriodicRequestOff, 0);
    m_dwPeriodicQuerySent = dwTime;
}

// ---- the exchange event window ----

void JFieldSceneAB::OnWindow28704Button(int nButton) {
    if (nButton == 1) {
        if (IsControlShown(kRewardPanel)) return;
        MSG_EventEntryRequest msg{};
        msg.nKind = 1;
        SendTypedRecord(msg, kMsgEventEntryFlags);
        m_nEventEntryFlag = 1;
        return;
    }
    m_nEventEntryFlag = 0;
    field_ui::Hide(ControlById(kRewardPanel));
    for (uint8_t& flag : m_byEventEntryFlags) flag = 0;
}

// The window's text rows: kind 1 or 2 and a text of 64 bytes. This build carries none.
struct ExchangeTextRow {
    int32_t nKind;
    char szText[64];
};
static_assert(sizeof(ExchangeTextRow) == 68);

// Shown only in edition 5, by the server's messages; built hidden.
void JFieldSceneAB::InitWindow28704() {
    field_ui::Hide(ControlById(kExchangeWindow));
}
