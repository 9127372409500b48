// The short handlers of the in-game windows: the NPC request from a name label, the confirmations
// that show an input's or a panel's text, the block-list entry, following the chosen character, the
// friend window's member menu and its chat rooms, the party frames' member menu, the two toggle
// buttons of the head-up display, a click on a chat row, the two-row notice split, the territory
// upgrade's cost question, the main menu's query and the map opened from the minimap.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "base/edition.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/messages/friend_messages.h"
#include "field/social/territory_costs.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/follow_target.h"
#include "field/windows/window_requests.h"
#include "navigation/auto_hunting.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
// Compared with the character's NPC index; characters with another value send no request from
// their label.
constexpr int kNpcLabelKind = 3;
// The windows an NPC opens; while one shows, another NPC's label asks nothing.
constexpr int kNpcServiceWindows[] = {29597, 9217, 13057, 29600, 10241, 9985};
constexpr int kNameInput = 18408;
constexpr int kBlockWindow = 18823;
constexpr int kBlockList = 18826;
constexpr int kBlockInput = 18827;
constexpr uint32_t kBlockRowColour = 0xFF535353;
constexpr int kPlayerMenu = 12545;
constexpr int kFriendList = 14129;
constexpr int kFriendMenu = 14161;
constexpr int kInviteList = 14117;
constexpr int kInvitePanel = 14119;
constexpr int kRoomButtonFirst = 14091;
// Twelve ids of four bytes after the first 16 bytes fill the 64-byte invitation exactly, so
// raising this needs a larger request.
constexpr int kMaxInvites = 12;
constexpr int kGroupMenu = 11282;
constexpr int kMenuStep = 16;
constexpr int kMenuOffset = 2;
constexpr int kInvitePanelWindow = 13393;
constexpr int kChatList = 8224;
// One less than the 16-byte whisper field, which keeps a byte for the terminator.
constexpr int kWhisperNameBytes = 15;
constexpr uint32_t kDisabledCaption = 0xFFAAAAAA;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr uint32_t kCostLine = 0xFFABB8E9;
constexpr int kTerritories = 5;
constexpr int kFacilities = 6;
// Facilities at levels 0, 1 and 2 can be raised, so the highest cost looked up is that of level 3.
constexpr int kLastUpgradableLevel = 2;
constexpr int kFirstSpecialRegion = 100;

// Both ends belong to the range, which is why callers pass a count less one.
bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The menu's shown entries one under another, 16 pixels apart.
template <size_t N>
void StackShown(SControl* const (&entries)[N]) {
    // Hidden entries take no space: with only the second and fourth shown, they land at 0 and 16.
    // Visibility must therefore be settled before this runs.
    int y = 0;
    for (SControl* entry : entries) {
        if (!field_ui::Shown(entry)) continue;
        entry->SetPosition(entry->m_sX, static_cast<int16_t>(y));
        y += kMenuStep;
    }
}

void PlaceAtCursor(S& s, int nId) {
    if (SControl* menu = s.ControlById(nId))
        menu->SetPosition(static_cast<int16_t>(s.m_nCursorX + kMenuOffset),
                          static_cast<int16_t>(s.m_nCursorY + kMenuOffset));
}

// The name copied into the 16-byte whisper field, cut at a character start.
void SetWhisperName(S& s, const char* szName, size_t nBytes) {
    // A name may fill its field without a terminator, so the length search stops at the field's
    // size.
    const size_t length = strnlen(szName, nBytes);
    size_t take = std::min(length, sizeof(s.m_szNameField) - 1);
    // The source ends within its field, so the boundary test reads no further than it.
    char source[sizeof(s.m_szNameField) + 1] = {};
    // Up to 16 bytes are copied although at most 15 are kept, so the byte after the cut is there
    // for the boundary test. A 16-byte name starts with a cut at 15 and moves back if that would
    // split a character.
    std::memcpy(source, szName, std::min(length, sizeof(source) - 1));
    while (take > 0 && !IsCharBoundary(source, static_cast<int>(take))) --take;
    // Clearing the whole field leaves nothing of a longer earlier name. The new name is already in
    // the local copy, so clearing cannot destroy it.
    std::memset(s.m_szNameField, 0, sizeof(s.m_szNameField));
    std::memcpy(s.m_szNameField, source, take);
}

// The friend entry a row of the friend list shows (-1 for a heading or no row).
int FriendEntryOfRow(S& s, int nRow) {
    SListBox* list = ListById(s, kFriendList);
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount) return -1;
    const auto* row = dynamic_cast<const SListBoxBuddyItem*>(list->GetItem(nRow));
    if (row == nullptr || !InRange(row->m_nIndex, 0, kFriendEntryCount - 1)) return -1;
    return row->m_nIndex;
}

// The friend menu prepared for entry m: what may be asked of that friend.
void PrepareFriendMenu(S& s, int m) {
    const FriendEntry& entry = s.m_Friends[m];
    SControl* const(&e)[8] = s.m_pFriendControls2;
    // Two menu entries and the chosen id depend on the friend being on the same channel. Elsewhere
    // the id becomes 0, so an earlier choice cannot be acted on by mistake.
    const bool here = entry.cChannel == CurrentChannelIndex;
    field_ui::Show(e[1], here ? 1 : 0);
    field_ui::Show(e[2], here ? 1 : 0);
    s.m_nChosenPlayer = here ? entry.wDetail : 0;
    SetWhisperName(s, entry.szName, sizeof(entry.szName));
    // Shown by the online bit alone, whatever the channel.
    field_ui::Show(e[0], (entry.byState & kFriendOnline) != 0 ? 1 : 0);
    field_ui::Show(e[4], 0);
    field_ui::Show(e[5], 0);
    field_ui::Show(e[6], 1);
    field_ui::Show(e[7], EditionSwitches[16] != 0 ? 1 : 0);
    // Comes last because the positions follow from what was shown above. Entry 3 is not set here
    // and keeps its earlier visibility.
    StackShown(e);
}

// Opens the chat room with entry m's friend, or selects the room that already holds it.
void OpenChatRoomWith(S& s, int m) {
    const FriendEntry& entry = s.m_Friends[m];
    const uint8_t both = kFriendOnline | kFriendListed;
    if (entry.nId != 0 && (entry.byState & both) != both) {
        if (SListBox* list = ListById(s, kFriendList)) list->m_nSelection = -1;
        return;
    }
    for (int room = 0; room < kChatRoomCount; ++room) {
        if (SButton* button = ButtonById(s, kRoomButtonFirst + room)) {
            button->SetSelected(0);
            button->Show(0);
        }
    }
    for (int room = 0; room < kChatRoomCount; ++room) {
        if (entry.nId != 0 && s.m_ChatRooms[room].nRoomId == entry.nId) {
            s.OnFriendListButton(room);
            return;
        }
    }
    for (int room = 0; room < kChatRoomCount; ++room) {
        if (s.m_ChatRooms[room].nRoomId != 0) continue;
        MSG_ChatRoomOpened msg{};
        msg.nRoomId = entry.nId;
        msg.nRoom = room;
        SendTypedRecord(msg, kMsgChatRoomOpened);
        return;
    }
}

}  // namespace

void JFieldSceneAB::RequestNpcAction(JHuman* pHuman) {
    if (pHuman == nullptr || pHuman->m_sNpcIndex != kNpcLabelKind) return;
    for (int id : kNpcServiceWindows) {
        if (IsControlShown(id)) return;
    }
    window_requests::SendValue(kMsgNpcActionRequest, pHuman->m_nId);
}

int JFieldSceneAB::ShowWindowA() {
    OpenMessageBox(*this, 18409, StrDef(1185), TextOf(*this, kNameInput), kSecondLine);
    return 1;
}

// Puts the typed name on the block list. Own names and duplicates get a notice, while very short
// names and a full list end quietly. The input is emptied only on success, so a refused name stays
// for correction.
int JFieldSceneAB::AddBlockListName() {
    const char* input = TextOf(*this, kBlockInput);
    size_t length = strnlen(input, kNameSlotLength);
    // An empty input and a single byte are both too short.
    if (length <= 1) return 1;
    // A name longer than the slot keeps what fits, never half a character.
    if (length > kNameSlotLength - 1) length = kNameSlotLength - 1;
    while (length > 0 && !IsCharBoundary(input, static_cast<int>(length))) --length;
    // The zero fill terminates the name, since at most one byte less than the slot is copied.
    char name[kNameSlotLength] = {};
    std::memcpy(name, input, length);
    if (std::strncmp(name, OwnRecord().szName, kNameSlotLength) == 0) {
        ShowNoticeText(1385);
        return 1;
    }
    if (g_pObjectManager == nullptr) return 1;
    if (g_pObjectManager->FindNameSlot(name) >= 0) {
        ShowNoticeText(1415);
        AddSystemRow(StrDef(1415));
        return 1;
    }
    const int slot = g_pObjectManager->AddNameSlot(name);
    // Every slot taken: nothing was added, so nothing says it was.
    if (slot < 0) return 1;
    if (IsControlShown(kBlockWindow)) {
        // The row refers to the name by its slot number. It is added only while the window shows.
        if (SListBox* list = ListById(*this, kBlockList))
            list->AddItem(new SListBoxBlockListItem(slot, 0, -5, 206, 20, 0, kBlockRowColour, 0, kAlignLeft));
    }
    SetTextOf(*this, kBlockInput, "");
    // Saving follows the new slot, so the stored list includes it.
    SaveBlockList();
    ShowNoticeText(1416);
    AddSystemRow(StrDef(1416));
    return 1;
}

int JFieldSceneB::CloseItemPopup() {
    Hide(*this, kPlayerMenu);
    if (m_pFollowTarget == nullptr) return 1;
    JHuman* followed = m_pSelectedTarget;
    if (followed == nullptr) followed = FindHumanById(m_nChosenPlayer);
    if (followed == nullptr) return 1;
    StopSkillCast(1);
    m_pFollowTarget->Set(followed, 1, 1.0f, 3.0f);
    return 1;
}

// Any action on a friend's row prepares the menu, which also sets the chosen player and the
// whisper name. The right button then shows it, and a double click opens a chat room.
int JFieldSceneAB::OnChatRoomMember(int nRow) {
    const int m = FriendEntryOfRow(*this, nRow);
    if (m < 0) return 1;
    PrepareFriendMenu(*this, m);
    const int action = LastListAction(*this, kFriendList);
    if (action == kListRightUp || action == kListRightDown) {
        PlaceAtCursor(*this, kFriendMenu);
        Show(*this, kFriendMenu);
        // The menu keeps the friend entry rather than the row, so it does not depend on the list's
        // order.
        m_sPopup14161Entry = static_cast<int16_t>(m);
        return 1;
    }
    if (action == kListDoubleClick) OpenChatRoomWith(*this, m);
    return 1;
}

int JFieldSceneAB::ToggleInviteCheck(int nRow) {
    if (LastListAction(*this, kInviteList) != kListLeftUp) return 1;
    SListBox* list = ListById(*this, kInviteList);
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount || nRow >= kFriendEntryCount) return 1;
    // The row number serves directly as the friend entry that the invitation later reads, so the
    // invite list must show entries in table order.
    m_bInviteChecks[nRow] = m_bInviteChecks[nRow] != 0 ? 0 : 1;
    return 1;
}

int JFieldSceneAB::SendChatRoomInvite() {
    MSG_ChatRoomInvite msg{};
    static_assert(std::size(msg.nFriendIds) == kMaxInvites);
    msg.nRoom = m_sCurrentChatRoom;
    int count = 0;
    for (int m = 0; m < kFriendEntryCount && count < kMaxInvites; ++m) {
        if (m_bInviteChecks[m] == 0) continue;
        msg.nFriendIds[count] = m_Friends[m].nId;
        ++count;
    }
    SendTypedRecord(msg, kMsgChatRoomInvite);
    std::memset(m_bInviteChecks, 0, sizeof(m_bInviteChecks));
    Hide(*this, kInvitePanel);
    return 1;
}

// A click on a party frame's row selects that member as the target, and the right button also
// builds the menu for it. Its entries depend on the list, on who leads and on whether other groups
// have members.
int JFieldSceneAB::OnGroupMemberRow(int nList, int nRow) {
    if (!InRange(nList, 0, kPartyGroups - 1)) return 1;
    const int action = LastListAction(*this, 11269 + nList);
    if (!InRange(nRow, 0, kPartyGroupMembers - 1)) {
        Hide(*this, kGroupMenu);
        return 1;
    }
    // Selection comes before the button test, so a left click targets the member too.
    SelectPartyMemberTarget(nList, nRow);
    m_nMenuGroupList = nList;
    if (action != kListRightUp && action != kListRightDown) {
        Hide(*this, kGroupMenu);
        return 1;
    }
    const PartyGroupRecord& group = m_PartyTable.Groups[nList];
    // The frame lists the own character first: the row names its member's place.
    SListBox* frame = ListById(*this, 11269 + nList);
    auto* row = frame != nullptr ? dynamic_cast<SListBoxPartyItem*>(frame->GetItem(nRow)) : nullptr;
    const int place = row != nullptr ? row->m_sMember : -1;
    const int16_t id = InRange(place, 0, kPartyGroupMembers - 1) ? group.sIds[place] : 0;
    // An empty place has no one to act on, so a menu still open from another row is hidden.
    if (id == 0) {
        Hide(*this, kGroupMenu);
        return 1;
    }
    m_nChosenPlayer = id;
    SetWhisperName(*this, group.szNames[place], sizeof(group.szNames[place]));

    const PartyGroupRecord& own = m_PartyTable.Groups[0];
    // The test for 0 keeps an unset own id from matching an unset leader id.
    const bool lead = OwnCharacterId != 0 && own.sLeaderId == OwnCharacterId;
    // One member in any group besides the first is enough to count as allied.
    bool allied = false;
    for (int g = 1; g < kPartyGroups; ++g)
        for (int16_t member : m_PartyTable.Groups[g].sIds) allied = allied || member > 0;
    const bool edit = own.byLeaderFlag != 0;
    const bool self = id == OwnCharacterId;
    const bool leaderRow = nList > 0 && group.sLeaderId != 0 && id == group.sLeaderId;
    // Managing the alliance takes all three: another group, leading the own one, and its flag.
    const bool manage = allied && lead && edit;

    bool shown[8] = {};
    shown[0] = nList == 0;
    shown[1] = nList == 0 && lead;
    shown[2] = nList == 0 && lead && !self;
    shown[3] = nList == 0 && lead && !self;
    // Entry 4 has two separate cases: without the right to manage it appears in the own group, and
    // with it only on the leader of another group.
    if (allied && !(lead && edit)) shown[4] = nList == 0;
    if (manage) shown[4] = leaderRow;
    shown[5] = manage && !leaderRow;
    shown[6] = manage && !(nList == 0 && self);
    // A managing leader who opens the menu on another group's leader gets entries 4, 6 and 7,
    // which are stacked at 0, 16 and 32.
    shown[7] = manage && leaderRow;
    SControl* entries[8] = {};
    for (int k = 0; k < 8; ++k) {
        // Control 0 of the window is not one of the eight entries, hence the shift by one.
        entries[k] = m_pWnd11282Controls[k + 1];
        field_ui::Show(entries[k], shown[k] ? 1 : 0);
    }
    StackShown(entries);
    PlaceAtCursor(*this, kGroupMenu);
    Show(*this, kGroupMenu);
    return 1;
}

// Adds up the cost of the planned facilities in the chosen territory and asks for confirmation
// with the total. Nothing is upgraded here.
int JFieldSceneAB::AskTerritoryUpgrade() {
    const int row = m_nTerritoryRow;
    if (!InRange(row, 0, kTerritories - 1)) return 1;
    int64_t sum = 0;
    for (int c = 0; c < kFacilities; ++c) {
        if (m_bTerritoryPlan[c] == 0) continue;
        // Each facility has eight bytes, of which the first is the level: territory 1, facility 2
        // is found at byte 64. Reading it as signed makes 255 a -1, which the range test skips.
        const int level = static_cast<int8_t>(m_TerritoryUpgrades[8 * (row * kFacilities + c)]);
        if (!InRange(level, 0, kLastUpgradableLevel)) continue;
        // The table's costs come from a file: a sum past the 64-bit range stays at its limit.
        const int64_t cost = TerritoryUpgradeRecord(row, c, level + 1).llCost;
        if (__builtin_add_overflow(sum, cost, &sum))
            sum = cost > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // No planned facility, or none that can still be raised, leaves 0 and gives a notice instead
    // of a question.
    if (sum == 0) {
        ShowNoticeText(374);
        return 1;
    }
    char number[32];
    FormatGroupedNumber(number, sizeof(number), sum);
    char line[sizeof(number) + kStrDefLength + 2];
    std::snprintf(line, sizeof(line), "%s %s", number, StrDef(853));
    OpenMessageBox(*this, 11118, StrDef(372), StrDef(373), 0xFFFFFFFF, line, kCostLine);
    return 1;
}

// Turns a chat invitation into a question box. The whisper name is overwritten with the inviter's
// name from the invitation, and that field supplies the text shown.
int JFieldSceneAB::AskPanelTextA() {
    Hide(*this, kInvitePanelWindow);
    if (SButton* button = ButtonById(*this, 14336)) field_ui::Disable(button, kDisabledCaption);
    SetWhisperName(*this, reinterpret_cast<const char*>(m_ChatInvitation + 16), 16);
    int16_t value = 0;
    // Copying the two bytes avoids reading a number through a byte pointer that may not be
    // aligned.
    std::memcpy(&value, m_ChatInvitation + 12, sizeof(value));
    OpenMessageBox(*this, 12402, StrDef(736), m_szNameField, kSecondLine);
    // Set after opening, as the value belongs on the new box; there may be none.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = value;
    return 1;
}

int JFieldSceneAB::AskPanelTextB() {
    Hide(*this, kInvitePanelWindow);
    if (SButton* button = ButtonById(*this, 11281)) field_ui::Disable(button, kDisabledCaption);
    // The extra zero byte ends the text even when the invitation fills its field.
    char label[sizeof(m_PartyTable.szInvitation) + 1] = {};
    std::memcpy(label, m_PartyTable.szInvitation, sizeof(m_PartyTable.szInvitation));
    OpenMessageBox(*this, 11281, StrDef(88), label, kSecondLine);
    return 1;
}

// The button's state is whether an attack, once ordered, goes on by itself; it orders no attack.
void JFieldSceneAB::SetAutoAttackButton(int bOn) {
    field_ui::SetSelected(m_pAutoAttackButton, bOn);
    // Any nonzero value is stored as 1.
    m_bAutoAttackOn = bOn != 0 ? 1 : 0;
}

void JFieldSceneAB::ToggleHudButton8242() {
    // The button does nothing while automatic hunting runs.
    if (m_pAutoHunting != nullptr && m_pAutoHunting->m_bRunning != 0) return;
    if (m_pAutoRunButton == nullptr) return;
    m_pAutoRunButton->SetSelected(m_pAutoRunButton->m_bSelected != 0 ? 0 : 1);
    // The flag is read back from the button, so the two agree after the toggle. Only switching off
    // updates the follow step.
    m_bAutoRun = m_pAutoRunButton->m_bSelected != 0 ? 1 : 0;
    if (m_bAutoRun == 0) UpdateFollowStep();
}

// Takes the name out of a chat row and opens the player menu for it. From a text such as "[Area]
// Anna: hi" it takes "Anna"; a row without a closing bracket or name opens no menu.
int JFieldSceneAB::OnChatRowClick(int nRow) {
    SListBox* list = ListById(*this, kChatList);
    if (list == nullptr || nRow < 0 || nRow >= list->m_sCount) return 1;
    SListBoxItem* row = list->GetItem(nRow);
    if (row == nullptr || row->m_nKind != kControlKindChatRow) return 1;
    if (!IsControlShown(8196)) OnEnterKey();
    const char* text = row->GetText();
    if (text == nullptr) return 1;
    const char* bracket = std::strchr(text, ']');
    if (bracket == nullptr) return 1;
    const char* name = bracket + 1;
    if (*name == ' ') ++name;
    size_t length = 0;
    while (name[length] != '\0' && name[length] != ':' && length < kWhisperNameBytes) ++length;
    if (length == 0) return 1;
    // The length found is passed as the limit, so the rest of the message is not copied.
    SetWhisperName(*this, name, length);
    OpenPlayerContextMenu(m_nCursorX, m_nCursorY, nullptr, m_szNameField);
    return 1;
}

int JFieldSceneB::ToggleQuestInfoFromMap() {
    // Special areas (region ids of 100 and more) keep the map shut.
    if (BASE_GetRegionAt(m_nOwnCellX, m_nOwnCellZ) >= kFirstSpecialRegion) return 0;
    return ToggleMapWindow();
}

int JFieldSceneAB::ShowMenuMessage4132() {
    OpenMessageBox(*this, 4132, StrDef(1184));
    return 1;
}

// Splits a text near its middle, at a space if one is close. The search goes forward first, then
// back, each over a quarter of the length: 40 bytes start at 22 and try 22 to 31, then 22 down to
// 13.
int JFieldSceneAB::SplitTextTwoLines(const char* szText, char* szFirst, size_t nFirst, char* szSecond,
                                     size_t nSecond) {
    const int n = static_cast<int>(strnlen(szText, 4096));
    int m = n / 2 + 2;
    // Texts of up to four bytes reach the end here, so they go whole into the first line and the
    // second is empty.
    if (m > n) m = n;
    const int reach = n / 4;
    int cut = m;
    bool found = false;
    for (int i = m; i < n && i < m + reach; ++i) {
        if (szText[i] == ' ') {
            cut = i;
            found = true;
            break;
        }
    }
    if (!found) {
        for (int i = m; i > 0 && i > m - reach; --i) {
            if (i < n && szText[i] == ' ') {
                cut = i;
                break;
            }
        }
    }
    // Without a space the cut stays at the starting point, and steps back one byte if it falls
    // inside a character.
    if (cut > 0 && cut < n && !IsCharBoundary(szText, cut)) --cut;
    std::snprintf(szFirst, nFirst, "%.*s", cut, szText);
    // A space at the cut is kept as the first byte of the second line.
    std::snprintf(szSecond, nSecond, "%s", szText + cut);
    return 2;
}
