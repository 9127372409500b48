// The battle-room window 17665: the lobby's paged room list, the form that creates a room or
// changes its settings, and the room view with its two teams, the ready, start and leave buttons
// and the room chat. The window decides nothing itself: every action is a request, and the room
// messages write the room state and call the refreshes here.
#include "field/windows/battle_room_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/battle_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene.h"
#include "field/messages/battle_room_messages.h"
#include "field/messages/message_sending.h"
#include "field/windows/chat_input.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "scene/cmsgbox.h"
#include "ui/battle_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/stext.h"

using namespace battle_room;
using namespace control_events;

namespace {

constexpr int kTabPanels[] = {17666, 17697, 17745, 17777};
constexpr int kLobbyTab = 0;
constexpr int kFormTab = 1;
constexpr int kRoomTab = 2;
constexpr int kRoomList = 17674;
constexpr int kPageText = 17679;
// Pages count from 0, so the limits 0..4 are shown to the player as 1..5.
constexpr int kLastPage = 4;
constexpr int kNameEdit = 17708;
constexpr int kPasswordBox = 17703;
constexpr int kPasswordEdit = 17705;
constexpr int kFormChatList = 17738;
// The room view's picture stands in this list too, so SelectBattleRoomMap changes it together with
// the form's own picture.
constexpr int kFormPictures[] = {17700, 17759};
constexpr int kRoomPicture = 17759;
constexpr int kMapName = 17701;
constexpr int kMapDescription = 17702;
constexpr int kCreateButtons[] = {17740, 17741};
constexpr int kApplyButtons[] = {17743, 17744};
constexpr int kTeamCounts[] = {17747, 17748};
constexpr int kChatEdits[] = {17739, 17771};
constexpr int kRoomChatEdit = 17771;
constexpr int kReadyButton = 17772;
constexpr int kStartButton = 17773;
constexpr int kSettingsButton = 17776;
constexpr int kStartedMark = 17819;
constexpr int kRoomTitle = 17820;
constexpr int kSpectatorMark = 21760;
// The option boxes A, B and C and the controls beside them.
constexpr int kOptionBoxes = 0x1000040;
constexpr int kOptionNeighbours = 0x1000050;
// The room view's summary texts: map, team size, time, goal and extra, then the option line.
constexpr int kSummaryTexts = 0x1000100;
constexpr int kSummaryCount = 5;
constexpr int kOptionLine = kSummaryTexts + kSummaryCount;

// Selector rows.
constexpr int kModeSelector = 0;
// From here to the extra selector the order matches the summary texts: summary k shows selector
// kMapSelector + k, so moving one of these breaks RefreshBattleRoom.
constexpr int kMapSelector = 1;
constexpr int kSizeSelector = 2;
constexpr int kTimeSelector = 3;
constexpr int kGoalSelector = 4;
constexpr int kExtraSelector = 5;

// Texts.
constexpr int kBadNameText = 956;
// The table row is added to this, so the four offered rows use 958..961 and the next text, 962, is
// already the team size.
constexpr int kModeNameText = 958;
constexpr int kTeamSizeText = 962;
constexpr int kGoalText = 963;
constexpr int kMinutesText = 79;
constexpr int kTeamNames[] = {1093, 1094};
constexpr int kBadPasswordText = 1618;
constexpr int kExtraText = 1770;
constexpr int kNoLimitText = 1771;
// The summary index is added, giving 1772..1776. In team battle mode the extra row takes 1777 in
// place of 1776.
constexpr int kFirstSummaryText = 1772;
constexpr int kTeamExtraText = 1777;
constexpr int kOptionOnText = 1779;
constexpr int kOptionOffText = 1780;
constexpr int kNotReadyText = 1798;
constexpr DWORD kNotReadyMs = 1000;

constexpr uint32_t kRowColour = 0xFFF0F0F0;
constexpr uint32_t kRowBackground = 0xFF535353;
constexpr uint32_t kDescriptionColour = 0xFFBBBBBB;
constexpr uint32_t kSlotColour = 0xFFBBBBBB;
constexpr uint32_t kMasterColour = 0xFFFFAAFF;
constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr uint32_t kDimmed = 0x80FFFFFF;

constexpr int kPairedMode = 1;
constexpr int kTeamBattleGroup = 6;
constexpr int kMapFrames = 18;
constexpr int kDescriptionWidth = 35;
constexpr int kWideDescriptionEdition = 4;
// This also sizes the line buffer in SelectBattleRoomMap, so it must stay the greatest of the
// description widths.
constexpr int kWideDescriptionWidth = 39;
constexpr int kDescriptionRows = 9;
// One less than the 34 name bytes of the room header, which leaves a byte for the terminating
// zero.
constexpr int kRoomNameLimit = 33;
constexpr int kChatLimit = 127;
// nField36 holds two things: entries 0..5 are the mode's map ids and entries 6..10 its goal
// values. Entry 0 also tells whether the mode is offered at all, zero meaning it is not.
constexpr int kGoalValueFirst = 6;
constexpr int kMapIds = 6;
constexpr int kGoalValues = 5;
constexpr int kTimeLimits = 4;
constexpr int kExtraLimits = 5;

using S = JFieldScene;

uint8_t* Header(S& s) {
    return s.m_BattleRoom.Header;
}

// The room value's bytes: option A, option C, option B.
uint8_t RoomValueByte(const S& s, int n) {
    // Byte 0 is the lowest. With the value 0x00000100, n = 1 gives 1 and n = 0 gives 0. The cast
    // to unsigned comes before the shift so that a negative value brings in no sign bits.
    return static_cast<uint8_t>(static_cast<uint32_t>(s.m_BattleRoom.nRoomValue) >> (8 * n));
}
void SetRoomValueByte(S& s, int n, uint8_t value) {
    auto word = static_cast<uint32_t>(s.m_BattleRoom.nRoomValue);
    // Only byte n changes: with the word 0x00000001, n = 2 and value 1, the mask clears bits
    // 16..23 and the result is 0x00010001. n must stay within 0..3.
    word = (word & ~(0xFFu << (8 * n))) | (uint32_t{value} << (8 * n));
    s.m_BattleRoom.nRoomValue = static_cast<int32_t>(word);
}
bool OptionA(const S& s) {
    return RoomValueByte(s, 0) != 0;
}
bool OptionC(const S& s) {
    return RoomValueByte(s, 1) != 0;
}

// RoomAndSlot indexes the slot array with nOwnSlot unchecked, so each handler that builds that
// word tests this first.
bool HasOwnSlot(const S& s) {
    return s.m_BattleRoom.nOwnSlot >= 0 && s.m_BattleRoom.nOwnSlot < kSlots;
}

// Room number in bits 0..5, the own slot record's slot number in bits 6..11.
uint32_t RoomAndSlot(S& s) {
    const uint32_t room = Header(s)[kRoomNumberByte] & 0x3Fu;
    // The number comes from the record itself, not from its index. Six bits hold 0..63, enough for
    // 48 slots: room 5 with slot 20 gives 5 | (20 << 6) = 1285.
    const uint32_t slot = s.m_BattleRoom.Slots[s.m_BattleRoom.nOwnSlot][kSlotNumberByte] & 0x3Fu;
    return room | (slot << 6);
}

void SendRoomWord(S& s, int nType) {
    window_requests::SendValue(static_cast<uint16_t>(nType), static_cast<int32_t>(RoomAndSlot(s)));
}

void SendPage(int nPage) {
    window_requests::SendValue(kMsgBattleRoomPage, nPage);
}

void ShowTab(S& s, int nTab) {
    ShowBattleRoomTab(s, nTab);
}

void ShowPair(S& s, const int (&ids)[2], bool bShown) {
    for (int id : ids) {
        if (bShown)
            Show(s, id);
        else
            Hide(s, id);
    }
}

// The chosen row of a list; a choice outside its rows counts as 0.
int Chosen(SListBox* pList) {
    // A missing list and an empty one both give 0 as well, so a result of 0 does not prove that a
    // row exists; ChosenText and ShowSelectedText still test the item they fetch.
    if (pList == nullptr) return 0;
    const int row = pList->m_nSelection;
    return row >= 0 && row < pList->m_sCount ? row : 0;
}
int ChosenOf(S& s, int k) {
    return Chosen(SelectorList(s, k));
}

// Chooses a row; an index outside the rows chooses row 0.
void Choose(SListBox* pList, int nRow) {
    if (pList == nullptr) return;
    // The rows must be in the list before this runs. With four rows, an index of 7 chooses row 0;
    // with none, the choice becomes -1.
    pList->m_nSelection = nRow >= 0 && nRow < pList->m_sCount ? nRow : (pList->m_sCount > 0 ? 0 : -1);
}

const char* ChosenText(S& s, int k) {
    SListBox* list = SelectorList(s, k);
    if (list == nullptr) return "";
    SListBoxItem* row = list->GetItem(Chosen(list));
    return row != nullptr ? row->GetText() : "";
}

void SetTextOfControl(SControl* pControl, const char* szText) {
    // The cast gives null for a missing control and for one that is not a text, so both are passed
    // over silently.
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

void AddRow(SListBox* pList, const char* szText) {
    if (pList != nullptr)
        pList->AddItem(new SListBoxItem(szText, kRowColour, 0, 0, 126, 19, 0, kRowBackground, 0, kAlignLeft));
}

SListBox* ClearedSelector(S& s, int k) {
    SListBox* list = SelectorList(s, k);
    if (list != nullptr) list->Clear();
    return list;
}

// A form control enabled and fully opaque, or disabled and dimmed.
void SetRowLook(SControl* pControl, bool bEnabled) {
    if (pControl == nullptr) return;
    pControl->Enable(bEnabled ? 1 : 0);
    const uint32_t colour = bEnabled ? kOpaque : kDimmed;
    // Only panels and texts have their colour changed here; another kind of control is enabled or
    // disabled but keeps its look.
    if (auto* panel = dynamic_cast<SPanel*>(pControl))
        panel->SetColor(colour);
    else if (auto* text = dynamic_cast<SText*>(pControl))
        text->SetColor(colour);
}
void SetSelectorLook(S& s, int k, bool bEnabled) {
    // The whole selector row is treated alike, its text field and its list included.
    for (SControl* control : s.m_pBattleRoomSelectors[k]) SetRowLook(control, bEnabled);
}
void SetOptionLook(S& s, int nOption, bool bEnabled) {
    SetRowLook(s.ControlById(kOptionBoxes + nOption), bEnabled);
    SetRowLook(s.ControlById(kOptionNeighbours + nOption), bEnabled);
}
void ShowNoLimit(S& s, int k) {
    // Only the text field changes; the list keeps its rows and its choice, so ChosenOf still
    // returns a row for a locked selector. ShowSelectedText writes the same field, so this has to
    // run after it.
    SetTextOfControl(s.m_pBattleRoomSelectors[k][0], StrDef(kNoLimitText));
}

void SetChecked(S& s, int nId, bool bChecked) {
    if (SButton* button = ButtonById(s, nId)) button->SetSelected(bChecked ? 1 : 0);
}

// The typed room name, at most 33 bytes cut at a character start; false (with notice 956) when
// it is empty or holds a banned word.
bool ReadRoomName(S& s, char (&szName)[kRoomNameLimit + 1]) {
    // The name is cut first and tested afterwards, so the banned-word check sees exactly the bytes
    // that go into the request.
    CopyChatText(szName, TextOf(s, kNameEdit), kRoomNameLimit);
    if (szName[0] == '\0' || BASE_ContainsBanWord(szName, 1) != 0) {
        s.ShowNoticeText(kBadNameText);
        return false;
    }
    return true;
}

bool IsFourDigits(const char* szText) {
    // The length is tested first, so the scan reads exactly four characters: "0123" passes, "123"
    // and "12a4" do not.
    if (std::strlen(szText) != kPasswordLength) return false;
    return std::all_of(szText, szText + kPasswordLength, [](char c) { return c >= '0' && c <= '9'; });
}

// The typed name of the own character, at most 16 bytes.
const char* OwnName() {
    return g_pObjectManager != nullptr ? g_pObjectManager->m_CharacterRecord.szName : "";
}

// The mode list's row of a battle table row: its place among the offered rows (0 when the row is
// not offered).
int OfferedPosition(const BattlefieldRecord& modeRow) {
    // If rows 0, 2 and 3 are offered, table row 2 stands at place 1. Rows are compared by address,
    // so the argument must refer into g_Battlefield, as ModeRow's result does; a copy would match
    // nothing and give 0. GetOfferedModeRow goes the other way.
    int offered = 0;
    for (int row = 0; row < kOfferedModeRows; ++row) {
        if (g_Battlefield[row].nField36[0] == 0) continue;
        if (&g_Battlefield[row] == &modeRow) return offered;
        ++offered;
    }
    return 0;
}

void SetPictureFrame(S& s, int nId, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(s.ControlById(nId))) panel->SetFrame(nFrame);
}

}  // namespace

// ---- what the window's files share ----

namespace battle_room {

const BattlefieldRecord& ModeRow(int nMode) {
    // The whole table is searched by mode number, not just the offered rows, so the result can be
    // a row for which OfferedPosition gives 0.
    for (const BattlefieldRecord& row : g_Battlefield) {
        if (row.nNumber == nMode) return row;
    }
    return g_Battlefield[0];
}

SListBox* SelectorList(JFieldScene& scene, int k) {
    if (k < 0 || k >= kSelectorCount) return nullptr;
    // Each selector keeps its text field at index 0 and its list at index 1. The cast also turns a
    // control of another type into null.
    return dynamic_cast<SListBox*>(scene.m_pBattleRoomSelectors[k][1]);
}

void ShowSelectedText(JFieldScene& scene, int k) {
    if (k < 0 || k >= kSelectorCount) return;
    SListBox* list = SelectorList(scene, k);
    if (list == nullptr) return;
    if (SListBoxItem* row = list->GetItem(Chosen(list)))
        SetTextOfControl(scene.m_pBattleRoomSelectors[k][0], row->GetText());
}

}  // namespace battle_room

// ---- opening, the lobby ----

int JFieldScene::OpenBattleRoomWindow() {
    SControl* window = ControlById(kWindow);
    if (window == nullptr) return 1;
    // The same call opens and closes the window, depending on whether it is visible now; the
    // result is 1 either way.
    if (window->m_bVisible == 0) {
        window->Show(1);
        if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
        ShowTab(*this, kLobbyTab);
        m_BattleRoom.nPage = 0;
        // Zeroed entries have empty titles, so the refresh below draws an empty list instead of
        // the rooms of an earlier visit.
        std::memset(m_BattleRoom.Rooms, 0, sizeof(m_BattleRoom.Rooms));
        RefreshBattleRoomPage();
        return 1;
    }
    window->Show(0);
    if (m_pControlContainer != nullptr) {
        // Only this window's own claim is dropped; if another window has become active meanwhile,
        // it stays active. The focus is cleared in either case.
        if (m_pControlContainer->m_pActiveWindow == window) m_pControlContainer->m_pActiveWindow = nullptr;
        m_pControlContainer->SetFocus(nullptr);
    }
    return 1;
}

void JFieldScene::RefreshBattleRoomPage() {
    char page[16];
    std::snprintf(page, sizeof page, "%d", m_BattleRoom.nPage + 1);
    SetTextOf(*this, kPageText, page);
    SListBox* list = ListById(*this, kRoomList);
    if (list == nullptr) return;
    list->Clear();
    for (int i = 0; i < static_cast<int>(std::size(m_BattleRoom.Rooms)); ++i) {
        // An empty title marks an unused entry. The row carries its entry index because skipped
        // entries shift the rows: with entries 0 and 3 filled, row 1 stands for entry 3.
        if (m_BattleRoom.Rooms[i].szTitle[0] != '\0')
            list->AddItem(new SListBoxBFRoomItem(m_BattleRoom.Rooms, i));
    }
}

// Control 17677 steps back and any other id steps forward. At either end the page stays where it
// is, but the request is still sent, so it then acts as a reload.
int JFieldScene::OnControl17677(int nControlId) {
    if (nControlId == 17677)
        m_BattleRoom.nPage = std::max(m_BattleRoom.nPage - 1, 0);
    else
        m_BattleRoom.nPage = std::min(m_BattleRoom.nPage + 1, kLastPage);
    // A page from the server outside 0..4 is asked for within them.
    m_BattleRoom.nPage = std::clamp(m_BattleRoom.nPage, 0, kLastPage);
    SendPage(m_BattleRoom.nPage);
    return 1;
}

int JFieldScene::OnControl17675() {
    // Asks again for the current page without moving.
    SendPage(m_BattleRoom.nPage);
    return 1;
}

int JFieldScene::OnControl17674() {
    SListBox* list = ListById(*this, kRoomList);
    if (list == nullptr || list->m_nSelection < 0 || list->m_nSelection >= list->m_sCount) return 1;
    const auto* row = dynamic_cast<SListBoxBFRoomItem*>(list->GetItem(list->m_nSelection));
    if (row == nullptr || row->m_nIndex < 0 ||
        row->m_nIndex >= static_cast<int>(std::size(m_BattleRoom.Rooms)))
        return 1;
    ShowPair(*this, kCreateButtons, true);
    ShowPair(*this, kApplyButtons, false);
    const BattleRoomEntry& room = m_BattleRoom.Rooms[row->m_nIndex];
    if (room.bLocked != 0) {
        // The code box sends the join with the code once it is answered.
        if (m_pMsgBox != nullptr) {
            const int box =
                m_pMsgBox->ShowCodeRequest(17676, kPasswordLength, room.byNumber, 0, kLayoutTwoButtons);
            if (box >= 0 && box < kRequestBoxCount) Focus(*this, m_pMsgBox->m_pBox[box]);
        }
        return 1;
    }
    MSG_JoinRoom msg{};
    msg.nRoom = room.byNumber;
    SendTypedRecord(msg, kMsgJoinRoom);
    return 1;
}

int JFieldScene::OnControl17741() {
    ShowTab(*this, kLobbyTab);
    return 1;
}

int JFieldScene::OnControl17744() {
    // Goes back to the room view without sending anything, so whatever was changed in the form is
    // not applied.
    ShowTab(*this, kRoomTab);
    FocusId(*this, kRoomChatEdit);
    return 1;
}

// ---- the form ----

int JFieldScene::GetOfferedModeRow(int nOffered) {
    // The inverse of OfferedPosition: with rows 0, 2 and 3 offered, place 1 gives row 2. A place
    // that no offered row fills, such as 3 here or a negative one, gives row 0.
    int seen = 0;
    for (int row = 0; row < kOfferedModeRows; ++row) {
        if (g_Battlefield[row].nField36[0] == 0) continue;
        if (seen++ == nOffered) return row;
    }
    return 0;
}

void JFieldScene::RefreshBattleRoomList(int) {
    // All six selectors are rebuilt from the table row of the current mode and the choices in the
    // room header; the argument is not used. The order matters: rows first, then the choice among
    // them, then the text fields, and the locks last.
    const int mode = m_nBattleRoomKind;
    const BattlefieldRecord& modeRow = ModeRow(mode);
    uint8_t* header = Header(*this);
    char text[kStrDefLength * 2];

    if (SListBox* list = ClearedSelector(*this, kModeSelector)) {
        for (int row = 0; row < kOfferedModeRows; ++row) {
            // Each mode keeps its own name, whichever modes before it are not offered.
            if (g_Battlefield[row].nField36[0] != 0) AddRow(list, StrDef(kModeNameText + row));
        }
        Choose(list, OfferedPosition(modeRow));
    }
    if (SListBox* list = ClearedSelector(*this, kMapSelector)) {
        for (int i = 0; i < kMapIds; ++i) {
            const int id = modeRow.nField36[i];
            if (id == 0) continue;
            // An id outside the name table still adds a row, with an empty text, so the rows after
            // it keep their places.
            AddRow(list, id > 0 && id < kDungeonCount ? m_szDungeonNames[id] : "");
        }
        // The header stores the row number within this mode's map list, not a map id.
        Choose(list, header[kRoomMapByte]);
    }
    if (SListBox* list = ClearedSelector(*this, kSizeSelector)) {
        // In team battle mode server group 6 gets three team sizes, everything else four.
        const bool group6 = mode == kTeamBattleMode && g_nServerGroup == kTeamBattleGroup;
        for (int i = 0; i < (group6 ? 3 : 4); ++i) {
            const int n = BattleRoomSideSize(mode, i);
            FormatTableText(text, sizeof text, StrDef(kTeamSizeText), n, n);
            AddRow(list, text);
        }
        Choose(list, header[kRoomTeamSizeByte]);
    }
    if (SListBox* list = ClearedSelector(*this, kTimeSelector)) {
        for (int i = 0; i < kTimeLimits; ++i) {
            // The limits are taken to rise, and the first one smaller than its predecessor ends
            // the list: 10, 20, 30, 0 gives three rows.
            if (i > 0 && modeRow.nField20[i] < modeRow.nField20[i - 1]) break;
            std::snprintf(text, sizeof text, "%d %s", modeRow.nField20[i], StrDef(kMinutesText));
            AddRow(list, text);
        }
        Choose(list, header[kRoomTimeByte]);
    }
    if (SListBox* list = ClearedSelector(*this, kGoalSelector)) {
        // Unlike the time and extra limits, the goals have no early end: all five values become
        // rows.
        for (int i = 0; i < kGoalValues; ++i) {
            FormatTableText(text, sizeof text, StrDef(kGoalText), modeRow.nField36[kGoalValueFirst + i]);
            AddRow(list, text);
        }
        Choose(list, header[kRoomGoalByte]);
    }
    if (SListBox* list = ClearedSelector(*this, kExtraSelector)) {
        for (int i = 0; i < kExtraLimits; ++i) {
            const int value = modeRow.nField80[i];
            // The same end rule as for the time limits, but a leading value below 1 is kept as the
            // "no limit" row: 0, 5, 10, 0 gives no limit, 5 and 10. Equal neighbours do not end
            // the list.
            if (i > 0 && value < modeRow.nField80[i - 1]) break;
            if (value < 1)
                std::snprintf(text, sizeof text, "%s", StrDef(kNoLimitText));
            else
                FormatTableText(text, sizeof text, StrDef(kExtraText), value);
            AddRow(list, text);
        }
        Choose(list, header[kRoomExtraByte]);
    }
    for (int k = 0; k < kSelectorCount; ++k) ShowSelectedText(*this, k);
    SetChecked(*this, kOptionBoxes + 0, OptionA(*this));
    // Box B reads byte 2 and box C byte 1; the byte order differs from the order of the boxes.
    SetChecked(*this, kOptionBoxes + 1, RoomValueByte(*this, 2) != 0);
    SetChecked(*this, kOptionBoxes + 2, OptionC(*this));
    // This must follow the text loop above, because it writes "no limit" over the text of the
    // selector the mode does not use.
    EnableBattleFormRows(mode, 0);
}

void JFieldScene::EnableBattleFormRows(int nMode, int bSettingsView) {
    // Everything is enabled first, so locks left from another mode or from the settings view do
    // not linger; the steps below only take away.
    for (int k = 0; k < kSelectorCount; ++k) SetSelectorLook(*this, k, true);
    for (int option = 0; option < 3; ++option) SetOptionLook(*this, option, true);
    // Team battle mode uses the extra limit and the three options but no goal; the other modes use
    // the goal and neither of those.
    if (nMode == kTeamBattleMode) {
        SetSelectorLook(*this, kGoalSelector, false);
        ShowNoLimit(*this, kGoalSelector);
    } else {
        SetSelectorLook(*this, kExtraSelector, false);
        for (int option = 0; option < 3; ++option) SetOptionLook(*this, option, false);
        ShowNoLimit(*this, kExtraSelector);
    }
    if (bSettingsView == 0) return;
    // The settings request carries neither the mode nor the team size, so both are locked once the
    // room exists.
    SetSelectorLook(*this, kModeSelector, false);
    SetSelectorLook(*this, kSizeSelector, false);
    if (nMode == kPairedMode) SetSelectorLook(*this, kMapSelector, false);
    if (nMode == kTeamBattleMode) {
        // Of the three options the settings request sends only the first, so the other two cannot
        // be changed here.
        SetOptionLook(*this, 1, false);
        SetOptionLook(*this, 2, false);
    }
}

void JFieldScene::SelectBattleRoomMap(int nMapFrame) {
    // Every map has a name; the pictures hold only the battle maps 38..55 (a lower id shows the first).
    if (nMapFrame < -kLowestMapId || nMapFrame >= kMapFrames) return;
    // A map's frame is its id less 38: frame 0 is map 38, frame 17 is map 55, and frame -38
    // reaches map 0, the lowest id the check above lets through.
    const int id = nMapFrame + kLowestMapId;
    SetTextOf(*this, kMapName, m_szDungeonNames[id]);
    for (int picture : kFormPictures) SetPictureFrame(*this, picture, nMapFrame);
    SListBox* list = ListById(*this, kMapDescription);
    if (list == nullptr) return;
    list->Clear();
    const char* text = m_szDungeonTexts[id];
    // The bounded length keeps the read within kInterfaceTextSize bytes even if no terminator is
    // found there.
    const int length = static_cast<int>(strnlen(text, kInterfaceTextSize));
    const int width = g_nEdition == kWideDescriptionEdition ? kWideDescriptionWidth : kDescriptionWidth;
    int at = 0;
    // Text beyond nine rows is dropped, so at most 315 bytes show at width 35 and 351 at width 39.
    for (int row = 0; row < kDescriptionRows && at < length; ++row) {
        int take = std::min(width, length - at);
        // This is decided before the row may lose a byte, so a shortened row still counts as full
        // and the text goes on. An 80-byte text at width 35 gives rows of 35, 35 and 10, and the
        // last one ends the loop.
        const bool full = take == width;
        // Never half a double-byte character: the row ends one byte earlier.
        if (full && at + take < length && IsCharBoundary(text, at + take) == 0) --take;
        // The zeroed buffer supplies the terminator, as a row takes at most 39 of its 40 bytes.
        char line[kWideDescriptionWidth + 1] = {};
        std::memcpy(line, text + at, static_cast<size_t>(take));
        list->AddItem(new SListBoxItem(line, kDescriptionColour, 0, 0, 0, 0, 0, 0, 0, 0));
        at += take;
        if (!full) break;
    }
}

int JFieldScene::OnControl17690() {
    SetTextOf(*this, kNameEdit, "");
    if (SListBox* list = ListById(*this, kFormChatList)) list->Clear();
    ShowPair(*this, kCreateButtons, true);
    ShowPair(*this, kApplyButtons, false);
    ShowTab(*this, kFormTab);
    // This ticks the option boxes from the room value of the last room, so the loop that clears
    // them has to come after it.
    RefreshBattleRoomList(-1);
    SelectBattleRoomMap(ModeRow(m_nBattleRoomKind).nField36[0] - kLowestMapId);
    SetChecked(*this, kPasswordBox, false);
    SetTextOf(*this, kPasswordEdit, "");
    // The code field starts disabled to match the password box, which was just unchecked.
    if (SControl* edit = ControlById(kPasswordEdit)) edit->Enable(0);
    for (int option = 0; option < 3; ++option) SetChecked(*this, kOptionBoxes + option, false);
    FocusId(*this, kNameEdit);
    return 1;
}

int JFieldScene::OnControl17740() {
    char name[kRoomNameLimit + 1];
    if (!ReadRoomName(*this, name)) return 1;
    const bool locked = Checked(*this, kPasswordBox) != 0;
    const char* password = TextOf(*this, kPasswordEdit);
    if (locked && !IsFourDigits(password)) {
        ShowNoticeText(kBadPasswordText);
        return 1;
    }
    const int modeRow = GetOfferedModeRow(ChosenOf(*this, kModeSelector));
    const int map = ChosenOf(*this, kMapSelector);
    const int size = ChosenOf(*this, kSizeSelector);
    const int time = ChosenOf(*this, kTimeSelector);
    const int goal = ChosenOf(*this, kGoalSelector);
    const int extra = ChosenOf(*this, kExtraSelector);
    const uint8_t options[3] = {static_cast<uint8_t>(Checked(*this, kOptionBoxes + 0)),
                                static_cast<uint8_t>(Checked(*this, kOptionBoxes + 1)),
                                static_cast<uint8_t>(Checked(*this, kOptionBoxes + 2))};

    uint8_t* header = Header(*this);
    header[kRoomModeByte] = static_cast<uint8_t>(modeRow);
    header[kRoomMapByte] = static_cast<uint8_t>(map);
    header[kRoomTeamSizeByte] = static_cast<uint8_t>(size);
    header[kRoomTimeByte] = static_cast<uint8_t>(time);
    header[kRoomGoalByte] = static_cast<uint8_t>(goal);
    header[kRoomExtraByte] = static_cast<uint8_t>(extra);
    header[kRoomLockedByte] = locked ? 1 : 0;
    std::memset(header + kRoomPasswordByte, 0, kPasswordLength + 1);
    if (locked) std::memcpy(header + kRoomPasswordByte, password, kPasswordLength);
    SetRoomValueByte(*this, 0, options[0]);
    SetRoomValueByte(*this, 1, options[2]);
    SetRoomValueByte(*this, 2, options[1]);

    MSG_CreateRoom msg{};
    static_assert(sizeof(msg.szName) == kRoomNameBytes && sizeof(msg.Password) == kPasswordLength);
    window_requests::PutText(msg.szName, name);
    msg.byMode = static_cast<uint8_t>(modeRow);
    msg.bySize = static_cast<uint8_t>(size);
    msg.byTime = static_cast<uint8_t>(time);
    msg.byMap = static_cast<uint8_t>(map);
    msg.byGoal = static_cast<uint8_t>(goal);
    msg.byExtra = static_cast<uint8_t>(extra);
    if (locked) {
        std::memcpy(msg.Password, password, sizeof(msg.Password));
        msg.byLocked = 1;
    }
    msg.byOptions[0] = options[0];
    msg.byOptions[1] = options[2];
    msg.byOptions[2] = options[1];
    SendTypedRecord(msg, kMsgCreateRoom);

    SetTextOf(*this, kNameEdit, "");
    ClearFocus(*this);
    if (SControl* window = ControlById(kWindow); window != nullptr && m_pControlContainer != nullptr)
        m_pControlContainer->m_pActiveWindow = window;
    return 1;
}

int JFieldScene::OnControl17776() {
    ShowPair(*this, kCreateButtons, false);
    ShowPair(*this, kApplyButtons, true);
    ShowTab(*this, kFormTab);
    uint8_t* header = Header(*this);
    // The name may fill all 34 bytes without a terminator; the extra zero byte ends the string.
    char name[kRoomNameBytes + 1] = {};
    std::memcpy(name, header, kRoomNameBytes);
    SetTextOf(*this, kNameEdit, name);
    FocusId(*this, kNameEdit);
    int mode = header[kRoomModeByte];
    if (mode > 3) mode = 0;
    // The list holds only the offered modes: the room's mode is chosen where its row stands there.
    Choose(SelectorList(*this, kModeSelector), OfferedPosition(ModeRow(mode)));
    Choose(SelectorList(*this, kMapSelector), header[kRoomMapByte] > 5 ? 0 : header[kRoomMapByte]);
    // No rows are added in this method, so these calls choose among those already in the lists and
    // fall back to row 0 for a header byte beyond them.
    Choose(SelectorList(*this, kSizeSelector), header[kRoomTeamSizeByte]);
    Choose(SelectorList(*this, kTimeSelector), header[kRoomTimeByte]);
    // Each mode restores only the selector it uses; EnableBattleFormRows below locks the other one
    // and shows it as "no limit".
    if (mode == kTeamBattleMode) {
        Choose(SelectorList(*this, kExtraSelector), header[kRoomExtraByte]);
        SetChecked(*this, kOptionBoxes + 0, OptionA(*this));
        SetChecked(*this, kOptionBoxes + 1, RoomValueByte(*this, 2) != 0);
        SetChecked(*this, kOptionBoxes + 2, OptionC(*this));
    } else {
        Choose(SelectorList(*this, kGoalSelector), header[kRoomGoalByte]);
    }
    SetChecked(*this, kPasswordBox, header[kRoomLockedByte] != 0);
    char password[kPasswordLength + 1] = {};
    std::memcpy(password, header + kRoomPasswordByte, kPasswordLength);
    SetTextOf(*this, kPasswordEdit, password);
    // The code is shown but cannot be edited, as the settings request has no place for it.
    if (SControl* edit = ControlById(kPasswordEdit)) edit->Enable(0);
    for (int k = 0; k < kSelectorCount; ++k) ShowSelectedText(*this, k);
    // This runs after the texts are shown, since it replaces the unused selector's text, and it
    // adds the locks of an existing room.
    EnableBattleFormRows(mode, 1);
    return 1;
}

int JFieldScene::OnControl17743() {
    char name[kRoomNameLimit + 1];
    if (!ReadRoomName(*this, name)) return 1;
    if (!HasOwnSlot(*this)) return 1;
    MSG_ApplySettings msg{};
    msg.dwRoomSlot = RoomAndSlot(*this);
    window_requests::PutText(msg.szName, name);
    msg.byTime = static_cast<uint8_t>(ChosenOf(*this, kTimeSelector));
    msg.byMap = static_cast<uint8_t>(ChosenOf(*this, kMapSelector));
    msg.byGoal = static_cast<uint8_t>(ChosenOf(*this, kGoalSelector));
    msg.byExtra = static_cast<uint8_t>(ChosenOf(*this, kExtraSelector));
    msg.byOption = static_cast<uint8_t>(Checked(*this, kOptionBoxes + 0));
    SendTypedRecord(msg, kMsgApplySettings);
    return 1;
}

// ---- the room view ----

void JFieldScene::RefreshBattleRoom() {
    // Lists 0..3 belong to the first team and 4..7 to the second. All are emptied before the slots
    // are dealt out again.
    SListBox* columns[kGridRows] = {};
    for (int i = 0; i < kGridRows; ++i) {
        columns[i] = ListById(*this, kFirstGridList + i);
        if (columns[i] != nullptr) columns[i]->Clear();
    }
    uint8_t* header = Header(*this);
    const int mode = m_nBattleRoomKind;
    const int side = BattleRoomSideSize(mode, header[kRoomTeamSizeByte]);
    SetPictureFrame(*this, kRoomPicture, ModeRow(mode).nField36[0] - kLowestMapId);

    char name[kRoomNameBytes + 1] = {};
    std::memcpy(name, header, kRoomNameBytes);
    char text[kStrDefLength * 2];
    // The stored number counts from 0: byte 4 shows as " 5." before the name.
    std::snprintf(text, sizeof text, "%2d.%s", header[kRoomNumberByte] + 1, name);
    SetTextOf(*this, kRoomTitle, text);

    const int master = header[kRoomMasterByte];
    const bool spectators = OptionC(*this);
    const auto* slots = reinterpret_cast<const BattleMemberEntry*>(m_BattleRoom.Slots);
    // The first pair counts the places listed for each team, the second only the occupied places
    // that belong to the battle.
    int listed[2] = {}, counted[2] = {};
    for (int i = 0; i < kSlots; ++i) {
        uint32_t colour = kSlotColour;
        if (i == master) {
            colour = kMasterColour;
            // The refresh itself writes the room state here: the master counts as ready whatever
            // the record said, and this is done before the slot's row is made.
            m_BattleRoom.Slots[i][kSlotReadyByte] = 1;
        }
        const int team = i / kBattleTeamSlots;
        // Places up to the team size are battle places. With a side of 8, the first eight slots of
        // each team qualify; the rest are skipped, or listed as spectator rows when option C is
        // on.
        const bool within = listed[team] < side;
        if (!within && !spectators) continue;
        ++listed[team];
        if (within && m_BattleRoom.Slots[i][0] != 0) ++counted[team];
        // With two teams of 24 in the 48 slots, slot 31 is place 7 of team 1 and goes to list 4 +
        // 7 / 6 = 5.
        SListBox* list = columns[team * 4 + (i % kBattleTeamSlots) / kGridColumns];
        if (list != nullptr) list->AddItem(new SListBoxBFMemberItem(slots, i, colour, within ? 0 : 1));
    }
    if (SControl* mark = ControlById(kStartedMark)) mark->Show(m_BattleRoom.nInRoomValue >= 2 ? 1 : 0);

    // The summary texts below read the selectors' chosen rows, so the choices must be set from the
    // header first. They are the same lists the form uses.
    Choose(SelectorList(*this, kMapSelector), header[kRoomMapByte]);
    Choose(SelectorList(*this, kSizeSelector), header[kRoomTeamSizeByte]);
    Choose(SelectorList(*this, kTimeSelector), header[kRoomTimeByte]);
    Choose(SelectorList(*this, kGoalSelector), header[kRoomGoalByte]);
    Choose(SelectorList(*this, kExtraSelector), header[kRoomExtraByte]);
    for (int k = 0; k < kSummaryCount; ++k) {
        const int selector = kMapSelector + k;
        // A team battle has no goal, so that summary text is not written here.
        if (mode == kTeamBattleMode && selector == kGoalSelector) continue;
        const int format =
            mode == kTeamBattleMode && selector == kExtraSelector ? kTeamExtraText : kFirstSummaryText + k;
        FormatTableText(text, sizeof text, StrDef(format), ChosenText(*this, selector));
        SetTextOf(*this, kSummaryTexts + k, text);
    }
    SetTextOf(*this, kOptionLine,
              mode == kTeamBattleMode ? StrDef(OptionA(*this) ? kOptionOnText : kOptionOffText) : "");

    for (int t = 0; t < 2; ++t) {
        // A team with three of eight places taken ends in "(3/8)"; spectators are in neither
        // number.
        std::snprintf(text, sizeof text, "%s (%d/%d)", StrDef(kTeamNames[t]), counted[t], side);
        SetTextOf(*this, kTeamCounts[t], text);
    }
    // Without a valid own slot the player is not taken for the master, and so gets the ready
    // button.
    const bool isMaster = HasOwnSlot(*this) && m_BattleRoom.nOwnSlot == master;
    if (isMaster) {
        Hide(*this, kReadyButton);
        Show(*this, kStartButton);
        Show(*this, kSettingsButton);
    } else {
        Show(*this, kReadyButton);
        Hide(*this, kStartButton);
        Hide(*this, kSettingsButton);
    }
    Hide(*this, kEntryMenu);
    if (SControl* mark = ControlById(kSpectatorMark)) mark->Show(spectators ? 1 : 0);
}

int JFieldScene::OnControl17772() {
    if (!HasOwnSlot(*this)) return 1;
    const int state = m_BattleRoom.nInRoomValue;
    if (state == 2 || (state == 3 && g_nServerGroup == kTeamBattleGroup)) {
        SendRoomWord(*this, kMsgStartBattle);
        return 1;
    }
    const bool ready = m_BattleRoom.Slots[m_BattleRoom.nOwnSlot][kSlotReadyByte] != 0;
    if (state == 3 && !ready) {
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kNotReadyText), 0, 0, kNotReadyMs);
        AddSystemRow(StrDef(kNotReadyText));
    }
    MSG_BattleRoomReadyRequest msg{};
    msg.dwRoomSlot = RoomAndSlot(*this);
    msg.nReady = ready ? 0 : 1;
    SendTypedRecord(msg, kMsgBattleRoomReady);
    return 1;
}

int JFieldScene::OnControl17773() {
    // Without an own slot nothing is sent, because the word could not be built.
    if (HasOwnSlot(*this)) SendRoomWord(*this, kMsgStartBattle);
    return 1;
}

int JFieldScene::OnControl17774() {
    if (HasOwnSlot(*this)) SendRoomWord(*this, kMsgLeaveRoom);
    return 1;
}

int JFieldScene::OnControl17805() {
    SendHeaderOnly(kMsgBattleRoomFull);
    return 1;
}

int JFieldScene::OnControl17739(int nControlId) {
    auto* edit = dynamic_cast<SEditableText*>(ControlById(nControlId));
    if (edit == nullptr || !HasOwnSlot(*this) || edit->GetText()[0] == '\0') return 1;
    char line[kChatLimit + 1];
    CopyChatText(line, edit->GetText(), kChatLimit);
    MSG_BattleRoomChat msg{};
    static_assert(sizeof(msg.szText) > kChatLimit);
    msg.dwRoomSlot = RoomAndSlot(*this);
    window_requests::PutText(msg.szName, OwnName());
    std::memcpy(msg.szText, line, strnlen(line, kChatLimit));
    SendTypedRecord(msg, kMsgBattleRoomChat);
    for (int id : kChatEdits) SetTextOf(*this, id, "");
    return 1;
}
