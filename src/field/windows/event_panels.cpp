// Small window routines of the B layer: the four item kinds the bag hands to it (the text list, the
// Pran display request, the code keypad and the mount change), the text-list window 24665 sized to
// its widest line, the party-match selection requests of the event window, the tooltip of the event
// panel and the item tooltip of panel 20768, the per-frame score texts of the team events and the
// zone event objects' walk.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/options.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/party_match_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_loaders.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_requests.h"
#include "field/messages/zone_event_objects.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/tooltip_fill.h"
#include "field/windows/window_requests.h"
#include "render/text_measure.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/sscroll_bar.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace {

using S = JFieldSceneB;

constexpr int kKindTextList = 17;
constexpr int kKindPranDisplay = 70;
constexpr int kKindKeypad = 71;
constexpr int kKindMountChange = 519;
constexpr int kPranDisplaySubKind = 7;
constexpr int kMountChangeMode = 12;
constexpr int kMountBusyText = 1610;
constexpr int kMountChangeTitle = 1600;
constexpr uint32_t kMountRowColour = 0xFFDED9BE;

// The text list: nine fields of 332 bytes to a line; the list's fixed height, the window's margin
// and height, and the buttons' row.
constexpr int kLineFields = 9;
constexpr int kFieldBytes = 332;
constexpr int kListHeight = 408;
constexpr int kWindowMargin = 36;
constexpr int kWindowHeight = 490;
constexpr int kTitleHeight = 18;
constexpr int kButtonRow = 454;
constexpr uint32_t kConfirmColour = 0x55FFFFFF;
constexpr uint32_t kLineColour = 0xFFFFFFFF;
constexpr int kLineStyle = 0;
constexpr int kTitleTexts[3] = {1925, 0, 1926};
constexpr int kRoomChoiceText = 735;

// The window's controls in the order the interface build binds them.
enum TextListPart { kTitle = 0, kConfirm = 1, kClose = 2, kList = 3 };

// Line `nLine` of group `nRow` of the text-list table as one text: its nine fields in order, each
// ending at its first zero, at its 332 bytes or at the line's stored end.
std::string TextListLine(const NMGroup& group, int nLine) {
    std::string text;
    const char* line = group.ppLines != nullptr ? group.ppLines[nLine] : nullptr;
    if (line == nullptr || group.nSize <= 0) return text;
    const size_t size = static_cast<size_t>(group.nSize);
    for (int f = 0; f < kLineFields; ++f) {
        const size_t start = static_cast<size_t>(f) * kFieldBytes;
        if (start >= size) break;
        const size_t room = std::min<size_t>(kFieldBytes, size - start);
        text.append(line + start, strnlen(line + start, room));
    }
    return text;
}

// The Pran display item asks for the Pran shown as the options choose.
void SendPranDisplay() {
    MSG_CombineAnswer msg{};
    msg.nSubKind = kPranDisplaySubKind;
    msg.bySlot = static_cast<uint8_t>(g_Options.Pran);
    SendTypedRecord(msg, kMsgCombine10Answer);
}

const NMGroup* TextListGroup(int nRow) {
    if (g_pNMGroups == nullptr || nRow < 0 || nRow >= g_nNMGroupCount) return nullptr;
    return &g_pNMGroups[nRow];
}

// The match entry panel's four score texts take two score pairs in order, each "%d".
void ShowScorePairs(S& s, int nFirstPair) {
    for (int k = 0; k < 4; ++k) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", s.m_nScorePairs[nFirstPair + k / 2][k % 2]);
        field_ui::SetText(s.m_pWnd24737Controls[k], text);
    }
}

}  // namespace

int JFieldSceneB::UseItemKind(int nItemId, int nSlot, int) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    if (item == nullptr || nSlot < 0 || nSlot >= kBagSlotCount) return 0;
    switch (item->sKind) {
        case kKindTextList:
            // The list value counts from 1; anything below shows no list.
            LayoutListText(item->nField444 > 0 ? item->nField444 - 1 : -1, nSlot);
            return 1;
        case kKindPranDisplay:
            m_nPranDisplayItemSlot = nSlot;
            SendPranDisplay();
            return 1;
        case kKindKeypad: {
            SControl* keypad = m_pWnd24656;
            m_nKeypadItemSlot = nSlot;
            m_nKeypadItemValue = static_cast<int32_t>(OwnRecord().Bag[nSlot].dwIdentifier);
            if (keypad == nullptr) return 1;
            keypad->SetPosition(ToControlCoord(m_nCursorX), ToControlCoord(m_nCursorY));
            if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = keypad;
            keypad->Show(1);
            for (SControl* button : m_pWnd24656Buttons) field_ui::Show(button, 1);
            return 1;
        }
        case kKindMountChange:
            return OpenMountChange(*item, nSlot);
        default:
            return 0;
    }
}

int JFieldSceneB::OpenMountChange(const ItemRecord& item, int nSlot) {
    SControl* window = m_pMountChangeWnd;
    if (field_ui::Shown(window)) {
        ShowNoticeText(kMountBusyText);
        return -1;
    }
    if (m_nProcessMode != kMountChangeMode) CloseItemServiceWindow();
    m_wServiceItemSlot = static_cast<int16_t>(nSlot);
    RefreshInventorySlot(nSlot, 2);
    field_ui::ClearGrid(m_pMountChangeControls[0]);
    if (auto* groups = dynamic_cast<SListBox*>(m_pMountChangeControls[2])) {
        groups->Clear();
        // Blocks outside the table show no rows.
        for (int entry = 0; entry < kMountChangeEntries; ++entry) {
            const MountChangeEntry* change = game_tables::FindMountChange(item.nLevel, entry);
            if (change == nullptr || change->szName[0] == '\0') continue;
            char name[sizeof(change->szName) + 1];
            std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(change->szName)),
                          change->szName);
            groups->AddItem(new SListBoxColorItem(name, kMountRowColour, 0, 0, 196, 16, 0, 0, 1, 0, 0));
        }
        groups->Show(0);
    }
    field_ui::Show(window, 1);
    field_ui::SetText(m_pMountChangeControls[3], StrDef(kMountChangeTitle));
    m_MountChangeItem = {};
    m_nProcessMode = kMountChangeMode;
    for (int32_t& selection : m_nProcessSlot) selection = -1;
    m_dwProcessStart = 0;
    m_bProcessLocked = 0;
    return 1;
}

void JFieldSceneB::LayoutListText(int nRow, int nValue) {
    SControl* window = m_pWnd24665;
    auto* list = dynamic_cast<SListBox*>(m_pWnd24665Controls[kList]);
    if (list != nullptr) list->Clear();
    if (nRow < 0) return;
    if (nRow == 0 || nRow == 2) field_ui::SetText(m_pWnd24665Controls[kTitle], StrDef(kTitleTexts[nRow]));
    if (window == nullptr || list == nullptr) return;
    int widest = 0;
    if (const NMGroup* group = TextListGroup(nRow)) {
        for (int i = 0; i < group->nLines; ++i) {
            const std::string line = TextListLine(*group, i);
            list->AddItem(
                new SListBoxColorItem(line.c_str(), kLineColour, 0, 0, 400, 16, 0, 0, kLineStyle, 0, 0));
            widest = std::max(widest, GetTextWidth(line.c_str(), kLineStyle));
        }
    }
    list->SetTopIndex(0);
    list->SetSize(ToControlCoord(widest), kListHeight);
    if (SScrollBar* bar = list->m_pScrollBar) {
        bar->SetPosition(0);
        bar->SControl::SetPosition(ToControlCoord(widest), bar->m_sY);
    }
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
    const int width = widest + kWindowMargin;
    window->SetSize(ToControlCoord(width), kWindowHeight);
    field_ui::Resize(m_pWnd24665Controls[kTitle], width, kTitleHeight);
    SControl* confirm = m_pWnd24665Controls[kConfirm];
    field_ui::Place(confirm, window->m_sW / 2 - 70, kButtonRow);
    field_ui::SetColour(confirm, kConfirmColour);
    field_ui::Place(m_pWnd24665Controls[kClose], window->m_sW / 2 + 7, kButtonRow);
    field_ui::Centre(window, field_ui::CurrentScreen());
    window->Show(1);
    m_nItemDialogGroup = nRow;
    m_nItemDialogSlot = nValue;
}

// ---- the party-match selections of the event window ----

void JFieldSceneB::OnEventListChoice(int nRow) {
    SListBox* list = m_pPmResultList;
    if (list == nullptr) return;
    auto* room = dynamic_cast<SListBoxPMATCHItem*>(list->GetItem(nRow));
    list->m_nSelection = -1;
    if (room == nullptr) return;
    char title[sizeof(PartyMatchRoom::szTitle) + 1];
    CopyField(title, sizeof(title), reinterpret_cast<const char*>(room->m_Record),
              sizeof(PartyMatchRoom::szTitle));
    char text[kStrDefLength * 2];
    std::snprintf(text, sizeof(text), "%s : %s", StrDef(kRoomChoiceText), title);
    field_ui::SetText(m_pPmPopupControls[1], text);  // 22787
    field_ui::Show(m_pPmPopupControls[0], 1);        // 22784
    window_requests::SendValue(kMsgPartyMatchMembers, room->m_sRoom);
}

void JFieldSceneB::SendEventConfirm() {
    MSG_PartyMatchSettingsRequest msg{};
    msg.byChoices[0] = static_cast<uint8_t>(m_nPmChoice[0] + 1);
    msg.byChoices[1] = static_cast<uint8_t>(m_nPmChoice[1]);
    msg.byChoices[2] = static_cast<uint8_t>(m_nPmChoice[2]);
    SendTypedRecord(msg, kMsgPartyMatchSettings);
}

void JFieldSceneB::SendSelection() {
    for (int32_t choice : m_nPmChoice) {
        if (choice < 0) return;
    }
    MSG_PartyMatchList msg{};
    msg.byPage = static_cast<uint8_t>(m_cPmPage);
    msg.byChoices[0] = static_cast<uint8_t>(m_nPmChoice[0] + 1);
    msg.byChoices[1] = static_cast<uint8_t>(m_nPmChoice[1]);
    msg.byChoices[2] = static_cast<uint8_t>(m_nPmChoice[2]);
    SendTypedRecord(msg, kMsgPartyMatchList);
}

// ---- tooltips ----

int JFieldSceneB::ShowPanelItemTooltip(int x, int y) {
    SControl* panel = m_pWnd20768;
    if (!field_ui::Shown(panel)) return 0;
    int px = 0;
    int py = 0;
    panel->GetAbsolutePosition(&px, &py);
    if (x < px || y < py || x >= px + panel->m_sW || y >= py + panel->m_sH) return 0;
    if (m_nEventItem < 1 || m_nEventItem > kLastItemId) return 0;
    ShowItemIdTooltipAtCursor(m_nEventItem);
    return 1;
}

// The event panel's tooltip: while a round is on, that it runs; else the time left until the
// stored event time (hours and minutes), or that it is about to begin.
int JFieldSceneB::HitTestPanels(int x, int y) {
    constexpr int kLetterboxBar = 12033;
    constexpr int kHudRoot = 8192;
    constexpr uint32_t kLineColour = 0xFFFFFFAA;
    if (field_ui::Shown(ControlById(kLetterboxBar))) return 0;
    if (!field_ui::Shown(ControlById(kHudRoot))) return 0;
    SControl* panel = m_pWnd20801;
    if (!field_ui::Shown(panel)) return 0;
    int px = 0;
    int py = 0;
    panel->GetAbsolutePosition(&px, &py);
    if (x < px || y < py || x >= px + panel->m_sW || y >= py + panel->m_sH) return 0;
    TooltipPanel& t = g_Tooltip;
    tooltip::HideLines(t);
    if (t.pLines[0] != nullptr) t.pLines[0]->SetText("");
    int lines = 0;
    if (m_cEventStage > 0) {
        tooltip::WriteLine(t, 1, StrDef(1753), kLineColour);
        lines = 2;
    } else {
        // The stored time may lie in the past; kept wide so no server value overflows.
        const int64_t left =
            static_cast<int64_t>(m_dwEventCountdownEnd) - static_cast<int64_t>(GameTime() / 1000);
        if (left < 1) {
            // Three texts below the cleared first line: four lines, so the third is sized and kept.
            for (int k = 0; k < 3; ++k) tooltip::WriteLine(t, 1 + k, StrDef(1746 + k), kLineColour);
            lines = 4;
        } else {
            char text[kStrDefLength * 2];
            FormatTableText(text, sizeof(text), StrDef(1751), static_cast<int>(left / 3600),
                            static_cast<int>(left % 3600 / 60));
            tooltip::WriteLine(t, 1, StrDef(1749), kLineColour);
            tooltip::WriteLine(t, 2, StrDef(1750), kLineColour);
            tooltip::WriteLine(t, 3, text, kLineColour);
            lines = 4;
        }
    }
    if (t.pLines[lines] != nullptr) t.pLines[lines]->SetText("");
    const int width = tooltip::FitWidth(t, lines, 20, false);
    tooltip::SizePanel(t, lines, width, 29);
    PlaceTooltipAtCursor();
    return 1;
}

// ---- the events' per-frame texts and objects ----

void JFieldSceneB::ShowEventScores10AA(DWORD now) {
    constexpr DWORD kNoticeDelay = 5000;
    constexpr int kMatchNoticeText = 2117;
    constexpr uint32_t kNoticeRowColour = 0xFFFFFF00;
    ShowScorePairs(*this, 2);
    const DWORD noticed = m_dwMatchNoticeTime;
    if (noticed == 0 || !field_rules::TimeBefore(noticed + kNoticeDelay, now)) return;
    ShowNoticeText(kMatchNoticeText);
    AddSystemRow(StrDef(kMatchNoticeText), kNoticeRowColour);
    m_dwMatchNoticeTime = 0;
}

void JFieldSceneB::ShowEventScores1099(DWORD) {
    ShowScorePairs(*this, 0);
}

// The event objects' move, 3000 ms after it was announced: the first walks over to the second's x
// and turns to it, both show their effects again. While either is out of view the move waits.
void JFieldSceneB::UpdateEventEffects(DWORD now) {
    constexpr DWORD kMoveDelay = 3000;
    const DWORD announced = m_ZoneEvent.dwMoveTime;
    if (announced == 0 || field_rules::TimeBefore(now, announced + kMoveDelay)) return;
    JHuman* first = zone_event::EventObject(*this, zone_event::kFirstObjectKind);
    JHuman* second = zone_event::EventObject(*this, zone_event::kSecondObjectKind);
    if (first == nullptr || second == nullptr) return;
    if (first->m_fX != second->m_fX)
        first->MoveTo(second->m_fX, first->m_fZ, zone_event::kObjectMoveKind, 0, 0);
    const float heading = std::atan2(second->m_fX - first->m_fX, second->m_fZ - first->m_fZ);
    if (heading != first->m_fTargetAngle) first->SetTargetAngle(heading);
    for (int effect : {1532, 1525, 1522}) first->RemoveEffect(effect);
    // The beam towards the second starts on the first like any effect: a slot keeps no target.
    first->AddEffect(1532);
    first->AddEffect(1525);
    second->RemoveEffect(1526);
    second->AddEffect(1526);
    m_ZoneEvent.dwMoveTime = 0;
}
