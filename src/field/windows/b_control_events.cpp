// The control events of the world scene's B layer, the stage the scene offers every report after
// the request boxes and the auto-hunting window: the mount appearance change, the party-match
// window's buttons (b_party_match.cpp does the window's work), the sort pop-up, the option-change
// start buttons, the entry invitation, the keypad, the second message box and small pop-ups. Beside
// them the layer's Esc step and its part of the scene message box's OK.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/map_tables.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_loaders.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/window/cursor.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "render/text_measure.h"
#include "scene/event_translator_state.h"
#include "ui/item_rows.h"
#include "ui/list_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneB;
using R = Row<S>;
constexpr int kPlainLook = 999;
constexpr int kBagDrag = 1;
constexpr int kLookColumns = 6;
constexpr int kPranIdOffset = 10240;
constexpr int kNaviMarkerEffect = 1640;
constexpr int kNaviEntryCount = 100;
constexpr int kNaviEntrySize = 76;
constexpr int kEmdTextSize = 128;
constexpr int kEmdEarlyText = 5;
constexpr int kReviveActionKind = 8;
constexpr int kReviveActionLength = 10000;
constexpr int kRegionNoTravel = 59;
constexpr int kWorkItem26561 = 18540;
constexpr int kPurposeQuit = 24928;
constexpr int kPurposeEventRevive = 25488;
constexpr int kPurposeRegionRevive = 28894;
constexpr int kPurposeNavi = 22469;
constexpr int kPurposeAnswer = 24919;
constexpr int kPurposeNameList = 28998;
constexpr int kQuitMode = 4;
constexpr int kFishingCursor = 17;
constexpr uint32_t kMountRowColour = 0xFFDED9BE;
constexpr uint32_t kMountRowBackground = 0xFF535353;

// The mount change refuses every step while the server has not answered the last one.
bool MountServiceBusy(S& s) {
    // A nonzero close time marks the outstanding answer. The check also shows notice 1610, so
    // calling it is not a silent query.
    if (s.m_dwItemServiceCloseTime == 0) return false;
    s.ShowNoticeText(1610);
    return true;
}

// Gives null for a slot outside the bag, so callers can pass a slot that was never set (-1) and
// need just one null check.
const ItemRecord* BagItemRecord(const CharacterRecord& record, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlotCount) return nullptr;
    return game_tables::FindItem(record.Bag[nSlot].wItemId);
}

// ---- the option-change start buttons ----

struct OptionStart {
    int nButton;
    int nPanel;
    // True for panels with an option list: a row must be chosen before the start, and the
    // confirmation uses text 2167 instead of 2166.
    bool bByOption;
    // The purpose given to the confirmation box, by which its OK can be told from that of other
    // boxes.
    int nPurpose;
};
// For example {26533, 4, true, 26547}: button 26533 starts panel 4, needs a chosen option, and
// asks for confirmation under purpose 26547.
constexpr OptionStart kOptionStarts[] = {
    {26514, 1, false, 26546}, {26533, 4, true, 26547}, {26895, 3, false, 26927}, {26914, 6, true, 26928},
    {26944, 2, false, 26976}, {26963, 5, true, 26977}, {29551, 8, false, 29583}, {29570, 7, true, 29584}};
struct OptionButton {
    int nButton;
    int nPanel;
};
// Panels 4, 5, 6 and 7 appear twice, once for the grid and once for the option list; these are the
// same panels that have bByOption set above.
constexpr OptionButton kOptionButtons[] = {{26509, 1}, {26537, 4}, {26531, 4}, {26890, 3},
                                           {26918, 6}, {26912, 6}, {26939, 2}, {26967, 5},
                                           {26961, 5}, {29546, 8}, {29574, 7}, {29568, 7}};

void OptionRefusal(S& s, int nText) {
    s.ShowNoticeText(nText);
}

// Returns 1 when the change was started or its confirmation box opened, and 0 for each refusal,
// which is why its rows are Own rows.
int StartOptionChangeButton(S& s, int nId, int) {
    const OptionStart* start = nullptr;
    for (const OptionStart& entry : kOptionStarts) {
        if (entry.nButton == nId) start = &entry;
    }
    if (start == nullptr) return 0;
    // The last pair may come without its list in the layout: its start button then does nothing.
    if (start->nPanel == 7 && s.m_OptionChangeSecond[3].pList == nullptr) return 0;
    // The item must still be in the bag at the moment of the click, so its record is looked up
    // again here.
    const int slot = s.m_nWorkItemSlot;
    if (BagItemRecord(s.OwnRecord(), slot) == nullptr) {
        OptionRefusal(s, 2164);
        return 0;
    }
    // Stays -1 for panels without an option list, and is passed on like that to
    // OptionChangeNeedsConfirm.
    int option = -1;
    if (start->bByOption) {
        // A negative selection means no row is chosen; notice 2168 then ends the click before
        // anything is started.
        option = s.OptionChangeSelection(start->nPanel);
        if (option < 0) {
            OptionRefusal(s, 2168);
            return 0;
        }
    }
    // When confirmation is needed nothing is started here: the box opens with the panel's purpose.
    // Otherwise StartOptionChange runs at once.
    if (s.OptionChangeNeedsConfirm(start->nPanel, option) != 0)
        OpenMessageBox(s, start->nPurpose, StrDef(start->bByOption ? 2167 : 2166));
    else
        s.StartOptionChange(start->nPanel);
    return 1;
}

// A panel's grid places the dragged item, its option list (26531, 26912, 26961, 29568) chooses.
void OptionChangeButton(S& s, int nId, int) {
    for (const OptionButton& entry : kOptionButtons) {
        if (entry.nButton != nId) continue;
        if (nId == 26531 || nId == 26912 || nId == 26961 || nId == 29568)
            s.SelectOptionChangeRow(entry.nPanel);
        else
            s.PlaceOptionChangeItem(entry.nPanel);
    }
}

void StartPrisonDrawWithTicket(S& s, int nId, int) {
    // One ticket in the bag is enough to start. Nothing is taken from the bag here; without a
    // ticket the player gets text 1360 with the item's name put in.
    if (BASE_CountItemInInven(&s.OwnRecord(), kWorkItem26561) >= 1) {
        s.StartPrisonDraw();
        return;
    }
    char name[128] = {};
    GetItemDisplayName(kWorkItem26561, name, sizeof(name));
    // Twice the length of a table text, to leave room for the inserted item name.
    char text[kStrDefLength * 2];
    FormatTableText(text, sizeof(text), StrDef(1360), static_cast<const char*>(name));
    ShowNoticeLine(s, text);
}

// ---- the sort pop-up ----

// 25414 and 25415 combine; 25416 excludes them.
void ToggleSortOption(S& s, int nId, int) {
    // The three ids follow each other, so 25414 to 25416 become indexes 0 to 2 of m_pSortButtons.
    const int index = nId - 25414;
    SButton* button = s.m_pSortButtons[index];
    if (button == nullptr) return;
    button->SetSelected(button->m_bSelected != 0 ? 0 : 1);
    for (int other = 0; other < 3; ++other) {
        // Index 2 clears 0 and 1, while 0 or 1 clears just 2. Clicking 25415 (index 1) therefore
        // leaves 25414 as it was and switches 25416 off.
        const bool excluded = index == 2 ? other != 2 : other == 2;
        if (excluded && s.m_pSortButtons[other] != nullptr) s.m_pSortButtons[other]->SetSelected(0);
    }
}

// A right click places the pop-up beside the window and toggles it; a click sorts.
void SortButton(S& s, int nId, int nEventCode) {
    const bool pran = nId == 25417;
    SControl* window = pran ? s.m_pPranInfoWnd : s.m_pInventoryWnd;
    if (nEventCode == 1) {
        SControl* popup = s.m_pSortPopup;
        if (popup == nullptr || window == nullptr) return;
        popup->SetPosition(ToControlCoord(window->m_sX + (pran ? 313 : 273)),
                           ToControlCoord(window->m_sY + 51));
        popup->Show(popup->m_bVisible != 0 ? 0 : 1);
        return;
    }
    if (nEventCode != 0) return;
    SButton* const* buttons = s.m_pSortButtons;
    if (buttons[0] == nullptr || buttons[1] == nullptr || buttons[2] == nullptr ||
        buttons[2]->m_bSelected != 0)
        return;
    const auto* grid = dynamic_cast<SGridBox*>(pran ? s.m_pPranBagGrid : s.m_pInventoryControls[2]);
    MSG_Sort msg{};
    msg.byFirst = buttons[0]->m_bSelected != 0 ? 1 : 0;
    msg.bySecond = buttons[1]->m_bSelected != 0 ? 1 : 0;
    msg.byCell = static_cast<uint8_t>(grid != nullptr ? grid->m_nSelected : 0);
    msg.byPranBag = pran ? 1 : 0;
    SendTypedRecord(msg, kMsgSort);
}

// ---- small requests ----

void RequestEvent(S& s, int, int) {
    // While one of the two event modes runs, the click is ignored without a notice.
    if (field_rules::EventMode1099Runs(s.m_cEventMode1099) ||
        field_rules::EventMode10AARuns(s.m_cEventMode10AA))
        return;
    // A nonzero time means an earlier request is still open, so repeated clicks do not send it
    // again.
    if (s.m_dwEventRequestTime != 0) {
        s.ShowNoticeText(1913);
        return;
    }
    SendHeaderOnly(kMsgEventRequest);
    // Set after the send; from here on a click ends at notice 1913 until the field is zeroed
    // again.
    s.m_dwEventRequestTime = field_rules::RunningTime(GameTime());
}

void QueryPran(S& s, int, int) {
    MSG_InfoQuery msg{};
    if (s.m_nMenuPlayerId != 0) {
        msg.nId = s.m_nMenuPlayerId + kPranIdOffset;
    } else {
        msg.nId = -1;
        std::snprintf(msg.szName, sizeof(msg.szName), "%.*s", static_cast<int>(sizeof(s.m_szMenuPlayerName)),
                      s.m_szMenuPlayerName);
    }
    SendTypedRecord(msg, kMsgChallenge);
    s.m_dwInfoQueryTime = GameTime();
}

void RequestReady(S& s, int, int) {
    if (field_rules::TimeBefore(GameTime(), s.m_dwSkillWaitEnd)) {
        char text[kEmdTextSize + 1] = {};
        std::memcpy(text, g_EMD + kEmdEarlyText * kEmdTextSize, kEmdTextSize);
        ShowNoticeLine(s, text);
        s.AddSystemRow(text);
        return;
    }
    MSG_Ready msg{};
    SendTypedRecord(msg, kMsgEventRewardSlot);
    s.m_nSkillWaitTotal = 0;
    s.m_nSkillWaitSkill = 0;
}

void RequestEntryCode(S& s, int, int) {
    if (g_pEventTranslator != nullptr && g_pObjectManager != nullptr)
        g_pEventTranslator->FindBASkillSet(s.OwnRecord().szName);
    // With 26438 already on screen the entry is not requested a second time.
    if (!s.IsControlShown(26438)) s.RequestEntry();
}

void ToggleNaviWindow(S& s, int, int) {
    SControl* window = s.m_pNaviWnd;
    if (window == nullptr) return;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    // Focus is taken only when the toggle has opened the window; closing it leaves the focus
    // alone.
    if (window->m_bVisible != 0) Focus(s, window);
}

void AnswerDialog24656(S& s, int nId, int) {
    // Buttons 24657 to 24659 give the answers 0 to 2. The window is hidden afterwards whichever
    // was pressed.
    s.AnswerKeypad(nId - 24657);
    if (s.m_pWnd24656 != nullptr) s.m_pWnd24656->Show(0);
}

// ---- the second message box ----

void SecondBoxQuit(S& s) {
    SMessageBox* box = s.m_pMessageBox2;
    // The box pointer is used unchecked in this function; SecondBox has tested it before the call.
    if (box->m_nValue == kQuitMode) {
        // The quit box closes the client through the window procedure, which saves the quest log.
        g_bConfirmClose = 0;
        // The application's own window is preferred, with g_hWnd as the fallback before the
        // application object exists. Without a window no message is posted.
        HWND window = g_pApp != nullptr ? g_pApp->m_hWnd : g_hWnd;
        if (window != nullptr) platform::PostMessage(window, WM_CLOSE, 0, 0);
        return;
    }
    // Under the quit purpose but another mode, the box gets back its plain layout: 286 by 180,
    // with the lines from 1 on 16 narrower than the box, so 270 wide.
    box->SetSize(286, 180);
    for (int line = 1; line < kMessageLineCount; ++line) {
        if (box->m_pLines[line] != nullptr) box->m_pLines[line]->SetSize(ToControlCoord(box->m_sW - 16), 12);
    }
    if (box->m_pLines[0] != nullptr) box->m_pLines[0]->SetPosition(88, 145);
}

void SecondBoxEventRevive(S& s) {
    // The death state is cleared first, so it is gone even when one of the returns below is taken.
    s.m_dwEventDeathTime = 0;
    s.m_bEventReviveReady = 0;
    // A visible progress window means a timed action is already on display, and it is left to run.
    if (field_ui::Shown(s.m_pProgressWnd)) return;
    // A revive action that runs with its window hidden gets the window back and is not restarted.
    // An action of another kind with a length is not touched.
    if (s.m_nTimedActionType == kReviveActionKind && s.m_nTimedActionLength != 0) {
        if (s.m_pProgressWnd != nullptr) s.m_pProgressWnd->Show(1);
    } else if (s.m_nTimedActionLength == 0) {
        s.StartTimedAction(kReviveActionKind, kReviveActionLength, 0, 0);
    }
    // Starts the action again if the first start left the window hidden and the length at 0.
    if (!field_ui::Shown(s.m_pProgressWnd) && s.m_nTimedActionLength == 0)
        s.StartTimedAction(kReviveActionKind, kReviveActionLength, 0, 0);
}

void SecondBoxRegionRevive(S& s) {
    // Both fields are cleared before the region is tested, so the box counts as dealt with even if
    // the player has since left region 59.
    s.m_dwRegionDeathTime = 0;
    s.m_bRegionDeathBox = 0;
    if (s.GetPlayerRegion() != kRegionNoTravel || s.m_pWnd28932 == nullptr || s.m_pWnd28932->m_bVisible != 0)
        return;
    s.OpenCountdownWindow(kReviveActionLength);
}

// The box has one OK row, id 5, for all its uses; the purpose set when it was opened picks the
// work. Unknown purposes do nothing.
void SecondBox(S& s, int, int) {
    SMessageBox* box = s.m_pMessageBox2;
    if (box == nullptr) return;
    switch (box->GetPurpose()) {
        case kPurposeQuit:
            SecondBoxQuit(s);
            break;
        case kPurposeEventRevive:
            SecondBoxEventRevive(s);
            break;
        case kPurposeRegionRevive:
            SecondBoxRegionRevive(s);
            break;
        default:
            break;
    }
}

// ---- the rows ----

constexpr R kRows[] = {
    R::One(10846, [](S&, int, int) { SendHeaderOnly(kMsgRequest3C69); }),
    R::One(19480, [](S& s, int, int) { s.SendScenePacket12296(); }),
    R::One(19492, [](S& s, int, int code) { s.DropMountItem(code); }),
    R::One(19501,
           [](S& s, int, int) {
               // The list of look groups can be opened only after a mount has been placed, which
               // DropMountItem records as a slot of 0 or more.
               if (s.m_nProcessSlot[0] >= 0 && s.m_pMountChangeControls[2] != nullptr)
                   s.m_pMountChangeControls[2]->Show(s.m_pMountChangeControls[2]->m_bVisible != 0 ? 0 : 1);
           }),
    R::One(19504, [](S& s, int, int code) { s.SelectMountLookPage(code); }),
    R::One(19508, [](S& s, int, int code) { s.SelectMountLook(code); }),
    R::One(19509, [](S& s, int, int) { s.ConfirmMountChange(); }),
    R::One(19510,
           [](S& s, int, int) {
               // Closing is refused as well while an answer is awaited, since the close time is
               // still set.
               if (!MountServiceBusy(s)) s.CloseItemServiceWindow();
           }),
    R::One(20994, [](S& s, int, int) { Hide(s, 20992); }),
    R::One(22320, 22322, [](S& s, int id, int) { s.TogglePartyMatchDropDown(id - 22320); }),
    R::One(22352, 22354, [](S& s, int id, int code) { s.PickPartyMatchOption(id - 22352, code); }),
    R::One(22276, [](S& s, int, int) { s.SetPartyMatchTab(0); }),
    R::One(22277,
           [](S& s, int, int) {
               // Tab 1 is for characters without a party, where the leader id is 0, and for the
               // party leader; other members get notice 1876 and stay on their tab.
               if (s.m_wPartyLeader != 0 && s.m_wPartyLeader != OwnCharacterId)
                   s.ShowNoticeText(1876);
               else
                   s.SetPartyMatchTab(1);
           }),
    R::One(22401,
           [](S& s, int, int) {
               // A registered player's window is minimised instead of hidden, so the running
               // registration stays in reach.
               if (s.m_bPmRegistered != 0)
                   s.MinimisePartyMatch();
               else if (s.m_pPartyMatchWnd != nullptr)
                   s.m_pPartyMatchWnd->Show(0);
           }),
    R::One(22400, [](S& s, int, int) { s.RegisterPartyMatch(); }),
    R::Own(22278, [](S& s, int, int) { return s.StepPartyMatchPage(-1); }),
    R::Own(22279, [](S& s, int, int) { return s.StepPartyMatchPage(1); }),
    R::One(22281,
           [](S& s, int, int) {
               // The pop-up, the page number and the old rows are reset before SendSelection, so
               // the new search begins at page 0 with an empty list.
               if (s.m_pPmPopupControls[0] != nullptr) s.m_pPmPopupControls[0]->Show(0);
               s.m_cPmPage = 0;
               if (s.m_pPmResultList != nullptr) s.m_pPmResultList->Clear();
               s.SendSelection();
           }),
    R::One(22423, [](S& s, int, int code) { s.OnEventListChoice(code); }),
    R::One(22275, [](S& s, int, int) { s.MinimisePartyMatch(); }),
    R::One(16055,
           [](S& s, int, int) {
               if (s.m_pPartyListPanel != nullptr) s.m_pPartyListPanel->Show(0);
               s.TogglePartyMatchWindow();
               Focus(s, s.m_pPartyMatchWnd);
           }),
    R::One(22403, [](S& s, int, int) { s.SendEventConfirm(); }),
    R::One(22402, [](S& s, int, int) { s.CancelPartyMatchRegistration(); }),
    R::One(22791, [](S& s, int, int) { s.WhisperPartyMatchMember(); }),
    R::One(22792, [](S& s, int, int) { s.JoinPartyMatchParty(); }),
    R::One(22795, [](S& s, int, int code) { s.m_nPmRow = code; }),
    R::One(22786,
           [](S& s, int, int) {
               if (s.m_pPmPopupControls[0] != nullptr) s.m_pPmPopupControls[0]->Show(0);
           }),
    R::Own(21847, [](S& s, int id, int) { return s.OnCursorDropOnWindow(id); }),
    R::Own(21849, [](S& s, int id, int) { return s.OnCursorDropOnWindow(id); }),
    R::One(22469, ToggleNaviWindow),
    R::One(22467,
           [](S& s, int, int) {
               if (s.m_pNaviWnd != nullptr) s.m_pNaviWnd->Show(0);
           }),
    R::One(24640, RequestEvent),
    R::One(24666, [](S& s, int, int) { s.ConfirmItemDialog(s.m_nItemDialogGroup); }),
    R::One(24667,
           [](S& s, int, int) {
               if (s.m_pWnd24665 != nullptr) s.m_pWnd24665->Show(0);
           }),
    R::One(24657, 24659, AnswerDialog24656),
    R::One(96, 105, [](S& s, int id, int) { s.EnterKeypadDigit(id - 96); }),
    R::One(88, [](S& s, int, int) { s.ResetKeypad(); }),
    R::One(24834, [](S& s, int, int) { Hide(s, 24832); }),
    R::One(29610, [](S& s, int, int) { Hide(s, 29608); }),
    R::Own(29615, [](S& s, int, int code) { return s.SelectPanelTab(code); }),
    R::One(5, SecondBox),
    R::One(24754, [](S& s, int, int) { Hide(s, 24752); }),
    R::One(22963, [](S& s, int, int) { Hide(s, 22961); }),
    R::One(24763, QueryPran),
    R::Zero(29607, SortButton),
    R::Zero(25417, SortButton),
    R::Zero(25410,
            [](S& s, int, int) {
                if (s.m_pSortPopup != nullptr) s.m_pSortPopup->Show(0);
            }),
    R::Zero(25414, ToggleSortOption),
    R::Zero(25415, ToggleSortOption),
    R::Zero(25416, ToggleSortOption),
    R::One(25475, RequestReady),
    R::One(26433, RequestEntryCode),
    R::One(26436, [](S& s, int, int) { s.SendEntryCode2(); }),
    R::One(26437, [](S& s, int, int) { s.CancelEntry(); }),
    R::One(26440, [](S& s, int, int) { s.SendEntryAccept(); }),
    R::One(26441, [](S& s, int, int) { OpenMessageBox(s, 26447, StrDef(2109)); }),
    R::Own(26514, StartOptionChangeButton),
    R::Own(26533, StartOptionChangeButton),
    R::Own(26895, StartOptionChangeButton),
    R::Own(26914, StartOptionChangeButton),
    R::Own(26944, StartOptionChangeButton),
    R::Own(26963, StartOptionChangeButton),
    R::Own(29551, StartOptionChangeButton),
    R::Own(29570, StartOptionChangeButton),
    R::One(26509, OptionChangeButton),
    R::One(26531, OptionChangeButton),
    R::One(26537, OptionChangeButton),
    R::One(26890, OptionChangeButton),
    R::One(26912, OptionChangeButton),
    R::One(26918, OptionChangeButton),
    R::One(26939, OptionChangeButton),
    R::One(26961, OptionChangeButton),
    R::One(26967, OptionChangeButton),
    R::One(29546, OptionChangeButton),
    R::One(29568, OptionChangeButton),
    R::One(29574, OptionChangeButton),
    R::One(26558, 26559, [](S& s, int id, int) { s.KeepPrisonReward(); }),
    R::One(26560, [](S& s, int id, int) { s.StartPrisonDraw(); }),
    R::One(26561, StartPrisonDrawWithTicket),
};

}  // namespace

// The keys are derived from kRows itself, so a row added there appears here without a second list
// to maintain.
std::vector<RowKey> control_events::BLayerKeys() {
    return KeysOf(kRows);
}

// The result is that of the row that ran, or 0 when no row matches. An Own handler may also return
// 0, as a refused option change does, so 0 alone does not tell whether a row was found.
int JFieldSceneB::OnControlEvent(int nControlId, int nEventCode) {
    int result = 0;
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    return 0;
}

// ---- the mount appearance change ----

void JFieldSceneB::DropMountItem(int) {
    // Each way out of this method calls DropHeldIcon, so the dragged icon never stays on the
    // cursor, accepted or not. A new early return must do the same.
    if (m_bProcessLocked == 1 || m_dwProcessStart != 0) {
        DropHeldIcon();
        return;
    }
    if (MountServiceBusy(*this)) {
        DropHeldIcon();
        return;
    }
    const SCursor* cursor = m_pControlContainer != nullptr ? m_pControlContainer->m_pCursor : nullptr;
    auto* slotGrid = dynamic_cast<SGridBox*>(m_pMountChangeControls[0]);
    // The drop counts only as a left button release on the slot grid with a bag item in hand; the
    // range check guards the access to record.Bag below.
    if (cursor == nullptr || cursor->m_nDragKind != kBagDrag || cursor->m_nDragSlot < 0 ||
        cursor->m_nDragSlot >= kBagSlotCount || slotGrid == nullptr ||
        slotGrid->m_nLastAction != kGridLeftUp) {
        DropHeldIcon();
        return;
    }
    const int slot = cursor->m_nDragSlot;
    CharacterRecord& record = OwnRecord();
    const ItemRecord* item = BagItemRecord(record, slot);
    const ItemRecord* service = BagItemRecord(record, m_wServiceItemSlot);
    // Only a mount of the service item's kind whose look may change.
    if (item == nullptr || service == nullptr || item->nLevel != service->nLevel ||
        (item->nLevel != 1 && item->nLevel != 2) || item->byField424 != 0 || item->nSlotMask != 512) {
        // For example, a service item of level 1 refuses a mount of level 2. Nothing has been
        // changed up to here, so a mount placed earlier stays placed.
        ShowNoticeText(347);
        DropHeldIcon();
        return;
    }
    ClearInventoryMarks(m_wServiceItemSlot);
    m_nProcessSlot[0] = slot;
    // The item is copied, so the later look steps work with this copy and do not read the bag slot
    // again.
    m_MountChangeItem = record.Bag[slot];
    if (auto* groups = dynamic_cast<SListBox*>(m_pMountChangeControls[2])) {
        groups->Clear();
        for (int entry = 0; entry < kMountChangeEntries; ++entry) {
            const MountChangeEntry* change = game_tables::FindMountChange(item->nLevel, entry);
            // Unused places in the group's table have no record or an empty name and get no row.
            if (change == nullptr || change->szName[0] == '\0') continue;
            // The table name may fill its whole array without a terminator; the extra byte and the
            // precision below cover that case.
            char name[sizeof(change->szName) + 1];
            std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(change->szName)),
                          change->szName);
            groups->AddItem(
                new SListBoxItem(name, kMountRowColour, 0, 0, 196, 16, 1, kMountRowBackground, 1, 0));
        }
        groups->Show(1);
    }
    // Shows the mount on the player's own figure with its present appearance; the result of
    // SetMount is kept as the pending flag.
    if (m_pMyHuman != nullptr)
        m_pMyHuman->m_bMountPending =
            static_cast<uint8_t>(m_pMyHuman->SetMount(-1, m_MountChangeItem.wAppearanceId));
    RefreshInventorySlot(slot, 2);
    DropHeldIcon();
    slotGrid->Clear();
    if (m_MountChangeItem.wItemId != 0) {
        auto* icon = new SListBoxIconItem(&m_MountChangeItem, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, -1);
        // A return of 0 means the grid did not take the icon, so it is still owned here and has to
        // be deleted.
        if (slotGrid->AddIconAt(icon, 0, 0) == 0) delete icon;
    }
}

void JFieldSceneB::SelectMountLookPage(int nRow) {
    if (nRow < 0 || nRow >= kMountChangeEntries) return;
    if (MountServiceBusy(*this)) return;
    // Stored even if the table has no entry for the row; in that case the look grid below is just
    // emptied.
    m_wMountLookPage = static_cast<int16_t>(nRow);
    const ItemRecord* mount =
        m_nProcessSlot[0] >= 0 ? game_tables::FindItem(m_MountChangeItem.wItemId) : nullptr;
    // Without a placed mount the looks of group 1 are shown.
    const int group = mount != nullptr ? mount->nLevel : 1;
    const MountChangeEntry* entry = game_tables::FindMountChange(group, nRow);
    if (entry != nullptr) {
        char name[sizeof(entry->szName) + 1];
        std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(entry->szName)), entry->szName);
        field_ui::SetText(m_pMountChangeControls[3], name);
    }
    if (auto* looks = dynamic_cast<SGridBox*>(m_pMountChangeControls[1])) {
        looks->Clear();
        // Shared by the real looks and the plain one. As with the slot grid, an icon that was not
        // taken is deleted here.
        auto put = [looks](int nItemId, int nColumn, int nRowOfGrid) {
            auto* icon = new SListBoxImageItem(static_cast<int16_t>(nItemId), "", 0xFFFFFFFF, 0, 0, 32, 32, 0,
                                               0, 1, 0);
            if (looks->AddIconAt(icon, nColumn, nRowOfGrid) == 0) delete icon;
        };
        if (entry != nullptr) {
            for (int i = 0; i < kMountChangeItems; ++i) {
                const MountChangeItem& look = entry->Item[i];
                // A skipped look leaves its cell empty and the others do not move up, so the cell
                // number stays equal to the index i that is later sent to the server. Index 8
                // lands in column 2 of row 1.
                if (look.sItemId >= 1 && look.sItemId <= 25999 && look.byFirst == 0)
                    put(look.sItemId, i % kLookColumns, i / kLookColumns);
            }
            // The plain look has the fixed cell 11, the last of the second row, and is offered
            // only by entries with this field set.
            if (entry->byField104 != 0) put(kPlainLook, 5, 1);
        }
    }
    if (m_pMountChangeControls[2] != nullptr) m_pMountChangeControls[2]->Show(0);
}

void JFieldSceneB::SelectMountLook(int nCell) {
    // Looks can be browsed without a mount, but choosing one needs a placed mount to compare with.
    if (m_nProcessSlot[0] < 0) return;
    if (MountServiceBusy(*this)) return;
    auto* looks = dynamic_cast<SGridBox*>(m_pMountChangeControls[1]);
    if (looks == nullptr || looks->m_nLastAction != kGridLeftUp || m_wMountLookPage < 0 ||
        m_wMountLookPage >= kMountChangeEntries || nCell < 0)
        return;
    // An empty cell has no image item, so a click on it ends here without a notice.
    auto* chosen =
        dynamic_cast<SListBoxImageItem*>(looks->GetIconAt(nCell % kLookColumns, nCell / kLookColumns));
    if (chosen == nullptr) return;
    const int id = chosen->m_sItemId;
    const ItemRecord* look = game_tables::FindItem(id);
    const ItemRecord* current = game_tables::FindItem(m_MountChangeItem.wAppearanceId);
    const ItemRecord* mount = game_tables::FindItem(m_MountChangeItem.wItemId);
    const int lookModel = look != nullptr ? look->sIcon : 0;
    const int currentModel = current != nullptr ? current->sIcon : 0;
    // A different id with the same sIcon also counts as the look already worn and is refused with
    // 1609. A missing record counts as icon 0.
    if (lookModel == currentModel || id == m_MountChangeItem.wAppearanceId) {
        ShowNoticeText(1609);
        DropHeldIcon();
        return;
    }
    // The look must have the same sKind as the mount itself, not as the appearance it wears now.
    if ((look != nullptr ? look->sKind : 0) != (mount != nullptr ? mount->sKind : 0)) {
        ShowNoticeText(347);
        DropHeldIcon();
        return;
    }
    const int previous = m_nProcessSlot[1];
    // The old highlight goes before the new one is set; in this order a second click on the same
    // cell leaves it highlighted.
    if (previous >= 0) {
        if (auto* cell = dynamic_cast<SListBoxImageItem*>(
                looks->GetIconAt(previous % kLookColumns, previous / kLookColumns)))
            cell->SetHighlightMode(0);
    }
    chosen->SetHighlightMode(1);
    m_nProcessSlot[1] = nCell;
    m_wMountLookItem = static_cast<int16_t>(id);
    // A local preview on the player's own figure; the server hears of the choice only in
    // ConfirmMountChange.
    if (m_pMyHuman != nullptr) {
        if (id == kPlainLook)
            m_pMyHuman->SetMount(1, -1);
        else
            m_pMyHuman->SetMount(-1, id);
    }
}

void JFieldSceneB::ConfirmMountChange() {
    if (m_wMountLookPage < 0 || m_nProcessSlot[1] < 0) {
        ShowNoticeText(1601);
        return;
    }
    if (MountServiceBusy(*this)) return;
    MSG_MountChange msg{};
    msg.sBagSlot = static_cast<int16_t>(m_nProcessSlot[0]);
    msg.sServiceSlot = m_wServiceItemSlot;
    msg.sGroup = m_wMountLookPage;
    if (m_wMountLookItem == kPlainLook) {
        msg.sCell = -1;
        ShowNoticeText(1611);
    } else {
        msg.sCell = static_cast<int16_t>(m_nProcessSlot[1]);
        CloseItemServiceWindow();
        ShowNoticeText(1602);
        AddSystemRow(StrDef(1602));
    }
    m_nProcessSlot[0] = -1;
    SendTypedRecord(msg, kMsgEventAppearance);
}

// ---- the four-tab panel beside the bag ----

int JFieldSceneB::SelectPanelTab(int nTab) {
    // Returns 1 only for a valid tab; an index outside 0 to 3 changes nothing.
    if (nTab < 0 || nTab > 3) return 0;
    for (int k = 0; k < 4; ++k) {
        if (m_pWnd29608Tabs[k] != nullptr) m_pWnd29608Tabs[k]->Show(k == nTab ? 1 : 0);
    }
    // Keeps the grid's selected cell in step with the visible tab when the tab is changed by other
    // code than a click.
    if (auto* grid = dynamic_cast<SGridBox*>(m_pWnd29608Controls[1])) grid->m_nSelected = nTab;
    return 1;
}

// ---- the Esc step and the message box's OK ----

int JFieldSceneB::OnEscapeStep() {
    if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    if (SControl* entries = ControlById(20992); field_ui::Shown(entries)) {
        entries->Show(0);
        return 1;
    }
    if (m_bFishCastCursor != 0 ||
        (platform::GetCursor() != nullptr && platform::GetCursor() == g_hCursors[kFishingCursor])) {
        m_bFishCastCursor = 0;
        m_wFishSkill = 0;
        return 1;
    }
    auto sendFishingEnd = []() {
        MSG_FishingAnswer msg{};
        msg.nValue = -1;
        SendTypedRecord(msg, kMsgGaugeSkillResult);
    };
    const bool gaugeShown = field_ui::Shown(m_pFishingWnd);
    if ((m_dwFishSwingStart != 0 || m_dwFishReelStart != 0) && gaugeShown) {
        m_dwFishSwingStart = 0;
        m_dwFishReelStart = 0;
        sendFishingEnd();
        m_pFishingWnd->Show(0);
        return 1;
    }
    if (m_dwFishRecastWait != 0) {
        m_dwFishRecastWait = 0;
        if (m_pMyHuman != nullptr) std::memset(m_pMyHuman->m_vAimPoint, 0, sizeof(m_pMyHuman->m_vAimPoint));
        sendFishingEnd();
        if (gaugeShown) m_dwFishGaugeFade = field_rules::RunningTime(GameTime());
        return 1;
    }
    for (SControl* window : {m_pNaviWnd, ControlById(22864), m_pWnd24665}) {
        if (field_ui::Shown(window)) {
            window->Show(0);
            return 1;
        }
    }
    if (field_ui::Shown(m_pWnd24832)) {
        m_pWnd24832->Show(0);
    } else if (field_ui::Shown(m_pWnd29608)) {
        m_pWnd29608->Show(0);
        return 1;
    }
    if (field_ui::Shown(m_pWnd24752)) {
        m_pWnd24752->Show(0);
        return 1;
    }
    return OnEscape() == 1 ? 1 : 0;
}

int JFieldSceneB::OnMessageBoxOkStep() {
    SMessageBox* box = m_pMessageBox;
    if (box == nullptr) return 0;
    switch (box->GetPurpose()) {
        case kPurposeNavi:
            MarkNaviEntry(box->m_nValue);
            return 1;
        case kPurposeAnswer: {
            MSG_PendingAnswer msg{};
            msg.byAnswer = m_byPendingAnswer;
            SendTypedRecord(msg, kMsgPendingAnswer);
            return 1;
        }
        case kPurposeNameList:
            ShowNameListDialog();
            return 1;
        default:
            return 0;
    }
}

// The navigation entry chosen in the box: the marker goes to the middle of its area, or to its
// NPC's place when the area is empty or the NPC is one of the navigation list's.
void JFieldSceneB::MarkNaviEntry(int nEntry) {
    if (nEntry < 0 || nEntry >= kNaviEntryCount || m_pMyHuman == nullptr) return;
    int16_t fields[5] = {};
    // Copies five 16-bit values from byte 2 of the entry, the NPC followed by two corners of the
    // area; entry 3 is read from byte 3 * 76 + 2 = 230.
    std::memcpy(fields, g_Navi + nEntry * kNaviEntrySize + 2, sizeof(fields));
    const int npc = fields[0];
    m_sNaviEntry = static_cast<int16_t>(nEntry);
    m_bNaviNpcListed = 0;
    for (int16_t listed : m_sNaviListNpcs) {
        // Zero places in the list are empty, so an entry whose NPC is 0 does not match them.
        if (listed != 0 && listed == npc) m_bNaviNpcListed = 1;
    }
    // The middle of the two corners: 100 and 140 give 120.
    float x = static_cast<float>(fields[1] + fields[3]) * 0.5f;
    float z = static_cast<float>(fields[2] + fields[4]) * 0.5f;
    // A zero in either coordinate of the first corner counts as an empty area. If the NPC number
    // is then out of range, the method returns and an earlier marker stays where it was.
    if (fields[1] == 0 || fields[2] == 0 || m_bNaviNpcListed == 1) {
        if (npc < 0 || npc >= kNpcPositionCount) return;
        x = static_cast<float>(g_NpcPos[npc].nX);
        z = static_cast<float>(g_NpcPos[npc].nZ);
    }
    // The old marker is removed first, and only once a new place is known.
    m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
    AddMarkerEffect(x, z);
    m_bNaviMarker = 1;
}

// The agreement dialog with the names of group 0 of "UI\NM.bin", sized to its widest line.
void JFieldSceneB::ShowNameListDialog() {
    SControl* window = m_pWnd24665;
    auto* list = dynamic_cast<SListBox*>(m_pWnd24665Controls[3]);  // 24668
    if (window == nullptr || list == nullptr) return;
    // The group the confirm button 24666 later passes to ConfirmItemDialog.
    m_nItemDialogGroup = 0;
    list->Clear();
    int widest = 0;
    if (g_pNMGroups != nullptr && g_nNMGroupCount > 0) {
        const NMGroup& group = g_pNMGroups[0];
        for (int i = 0; i < group.nLines && group.ppLines != nullptr; ++i) {
            // A missing line becomes an empty row, so the rows keep their positions.
            const char* line = group.ppLines[i] != nullptr ? group.ppLines[i] : "";
            list->AddItem(new SListBoxColorItem(line, 0xFFFFFFFF, 0, 0, 400, 16, 0, 0, 1, 0, 0));
            widest = std::max(widest, GetTextWidth(line, 1));
        }
    }
    // The width must be set before the buttons and the window are placed, because all three
    // positions are computed from m_sW. A widest line of 264 gives a window 300 wide.
    window->SetSize(ToControlCoord(widest + 36), 490);
    const int16_t below = ToControlCoord(list->m_sY + list->m_sH + 6);
    // The buttons sit either side of the middle, 6 below the list: in a window 300 wide they start
    // at 80 and 157.
    if (SControl* confirm = m_pWnd24665Controls[1])
        confirm->SetPosition(ToControlCoord(window->m_sW / 2 - 70), below);
    if (SControl* close = m_pWnd24665Controls[2])
        close->SetPosition(ToControlCoord(window->m_sW / 2 + 7), below);
    // Centred on the back buffer: at 1024 wide, a window of 300 starts at 362.
    window->SetPosition(ToControlCoord((BackBufferWidth() - window->m_sW) / 2),
                        ToControlCoord((BackBufferHeight() - window->m_sH) / 2));
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
    window->Show(1);
    // The list and its scroll bar are both set back to the top, so the dialog does not open at the
    // place where it was last scrolled to.
    list->SetTopIndex(0);
    if (list->m_pScrollBar != nullptr) list->m_pScrollBar->SetPosition(0);
}
