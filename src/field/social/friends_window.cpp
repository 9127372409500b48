// The friends window: the friend list with its online and offline headings and the count, the six
// private chat rooms with their tab buttons, the room line and the room's closing, and the block
// list file ("UI\BlockList2.bin": the account id, then the 64 names and the 64 time stamps).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "data/object_manager_state.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/friend_messages.h"
#include "field/messages/message_sending.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "ui/stext.h"

using namespace control_events;

namespace {

// Rebuilds the friend list from m_Friends and moves between that list and the private rooms. The
// rooms hang on m_sCurrentChatRoom: OnFriendListButton sets it, SendChatRoomLine and CloseChatRoom
// act on it, and it is -1 while no room is chosen. The list switch and the removal question change
// no friend entry themselves; the switch redraws the rows, and the question leaves the slot in the
// message box.
constexpr const char* kBlockListFile = "UI\\BlockList2.bin";

using S = JFieldSceneAB;

constexpr int kFriendList = 14129;
constexpr int kOfflineSwitch = 14102;
constexpr int kCountText = 14098;
constexpr int kRoomInput = 14084;
constexpr int kListPageButton = 14145;
// The headings are passed in place of a slot to the same row type; being negative, they cannot be
// mistaken for an entry's index.
constexpr int kOnlineHeading = -1;
constexpr int kOfflineHeading = -2;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr size_t kRoomLineBytes = 127;

bool InUse(const FriendEntry& entry) {
    // An id of zero or below marks a free entry, so the array may have gaps and has to be scanned
    // to its end.
    return entry.nId > 0;
}

// Row `index` of the list showing `slot`: the row there is reused, or a new one appended.
void PutRow(SListBox& list, int nIndex, const FriendEntry* pEntries, int nSlot, int nCount) {
    // Callers must go through the indexes in ascending order without gaps, because a missing row
    // is appended at the end of the list and not placed at nIndex.
    if (auto* row = dynamic_cast<SListBoxBuddyItem*>(list.GetItem(nIndex))) {
        row->SetBuddy(pEntries, nSlot, nCount);
        return;
    }
    list.AddItem(new SListBoxBuddyItem(pEntries, nSlot, nCount));
}

// Hides all six room lists and releases their tabs. It leaves m_sCurrentChatRoom alone, so the
// callers set that themselves.
void ReleaseRooms(S& s) {
    for (int room = 0; room < kChatRoomCount; ++room) {
        Hide(s, kChatRoomListFirst + room);
        if (SButton* tab = ButtonById(s, kChatRoomTabFirst + room)) tab->SetSelected(0);
    }
}

// The line cut to the field's 127 bytes, never inside a double-byte character.
void CutRoomLine(char* szLine) {
    size_t length = std::strlen(szLine);
    if (length <= kRoomLineBytes) return;
    // Steps back from byte 127 until a character starts there: if byte 127 is the second half of a
    // double-byte character, the line ends at 126.
    size_t cut = kRoomLineBytes;
    while (cut > 0 && !IsCharBoundary(szLine, static_cast<int>(cut))) --cut;
    szLine[cut] = '\0';
}

}  // namespace

// Writes the rows over the old ones from the top: online heading, online friends, offline heading,
// then the offline friends if the switch is on. With 3 online and 2 offline that is rows 0 to 6,
// or 0 to 4 with the switch off.
void JFieldSceneAB::RefreshFriendList() {
    m_dwFriendRefreshTime = 0;
    auto* list = dynamic_cast<SListBox*>(ControlById(kFriendList));
    if (list == nullptr) return;
    const SButton* offlineSwitch = ButtonById(*this, kOfflineSwitch);
    const bool showOffline = offlineSwitch != nullptr && offlineSwitch->m_bSelected != 0;

    // Counted before any row is written, because the heading above the friends already carries the
    // number.
    int online = 0;
    for (const FriendEntry& entry : m_Friends) online += InUse(entry) && (entry.byState & kFriendOnline) != 0;
    int index = 0;
    PutRow(*list, index++, m_Friends, kOnlineHeading, online);
    for (int slot = 0; slot < kFriendEntryCount; ++slot) {
        const FriendEntry& entry = m_Friends[slot];
        if (InUse(entry) && (entry.byState & kFriendOnline) != 0)
            PutRow(*list, index++, m_Friends, slot, online);
    }
    int offline = 0;
    for (const FriendEntry& entry : m_Friends)
        offline += InUse(entry) && (entry.byState & kFriendOnline) == 0;
    PutRow(*list, index++, m_Friends, kOfflineHeading, offline);
    if (showOffline) {
        for (int slot = 0; slot < kFriendEntryCount; ++slot) {
            const FriendEntry& entry = m_Friends[slot];
            if (InUse(entry) && (entry.byState & kFriendOnline) == 0)
                PutRow(*list, index++, m_Friends, slot, offline);
        }
    }
    list->SetTopIndex(0);
    // The two headings are not in this number. Rows left from a longer list are then removed from
    // the end: with 5 friends shown, everything past 7 rows goes.
    const int rows = online + (showOffline ? offline : 0);
    while (list->m_sCount > rows + 2) list->RemoveItem(list->m_sCount - 1);
    m_byFriendRowCount = static_cast<uint8_t>(rows);

    char count[kStrDefLength + 32];
    // The total includes the offline friends even while their rows are hidden.
    std::snprintf(count, sizeof(count), "[%s] (%d/50)", StrDef(98), online + offline);
    SetTextOf(*this, kCountText, count);
}

// Some event modes block the window: m_cEventMode1099 silently, m_cEventMode10AA with a notice.
// These tests come before the toggle, so they also keep an open window from being closed here.
int JFieldSceneAB::ToggleFriendWindow() {
    SControl* window = ControlById(kFriendWindow);
    if (window == nullptr || m_cEventMode1099 >= 0) return 1;
    if (m_cEventMode10AA >= 0) {
        ShowNoticeText(1011);
        return 1;
    }
    const int zone = m_cEventMode1094;
    // Values 0 to 5 and 7 to 9 block the window; 6, negative values and those from 10 up let it
    // through.
    if ((zone >= 0 && zone <= 5) || (zone >= 7 && zone <= 9)) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    if (m_pControlContainer == nullptr) return 1;
    // Read after the toggle, so it tells the new state. Opening marks the messenger event as seen;
    // closing gives up the active window just if this window holds it, so another window's focus
    // is kept.
    if (window->m_bVisible != 0) {
        m_dwMessengerTime = 0;
        m_pControlContainer->m_pActiveWindow = window;
    } else if (m_pControlContainer->m_pActiveWindow == window) {
        m_pControlContainer->m_pActiveWindow = nullptr;
    }
    return 1;
}

// Finds the friend by the id stored in the room and opens that room. When no friend has the id,
// the loop ends without showing a room.
int JFieldSceneAB::OnFriendListButton(int nRoom) {
    if (!ValidChatRoom(nRoom)) return 1;
    if (SButton* page = ButtonById(*this, kListPageButton)) page->SetSelected(0);
    ReleaseRooms(*this);
    const int32_t friendId = m_ChatRooms[nRoom].nRoomId;
    for (const FriendEntry& entry : m_Friends) {
        // The test for 0 is needed because free entries can also hold id 0 and would otherwise
        // match a closed room.
        if (friendId == 0 || entry.nId != friendId) continue;
        Show(*this, kChatRoomListFirst + nRoom);
        Show(*this, kChatRoomTabFirst + nRoom);
        if (SButton* tab = ButtonById(*this, kChatRoomTabFirst + nRoom)) tab->SetSelected(1);
        char name[17];
        CopyField(name, sizeof(name), entry.szName, sizeof(entry.szName));
        char title[kStrDefLength + 32];
        FormatTableText(title, sizeof(title), StrDef(737), name);
        SetTextOf(*this, kChatRoomHostText, title);
        Hide(*this, kFriendRoomPanel);
        Show(*this, kFriendRoomPanel2);
        m_sCurrentChatRoom = static_cast<int16_t>(nRoom);
        // Opening the room counts as seeing its last line, so the unseen mark is cleared.
        m_ChatRooms[nRoom].dwUnseenTime = 0;
        FocusId(*this, kRoomInput);
        break;
    }
    return 1;
}

int JFieldSceneAB::SendChatRoomLine(int nEventCode) {
    const int room = m_sCurrentChatRoom;
    const char* input = TextOf(*this, kRoomInput);
    if (nEventCode != 0 || input[0] == '\0' || !ValidChatRoom(room)) return 1;
    MSG_ChatRoomLine msg{};
    CopyField(msg.szName, sizeof(msg.szName), OwnRecord().szName, sizeof(OwnRecord().szName));
    std::snprintf(msg.szText, sizeof(msg.szText), "%s", input);
    CutRoomLine(msg.szText);
    msg.cRoom = static_cast<int8_t>(room);
    SendTypedRecord(msg, kMsgChatLine);
    SetTextOf(*this, kRoomInput, "");
    return 1;
}

int JFieldSceneAB::CloseChatRoom() {
    ClearFocus(*this);
    const int room = m_sCurrentChatRoom;
    if (!ValidChatRoom(room)) return 1;
    ForgetChatRoom(*this, room);
    Show(*this, kFriendRoomPanel);
    Hide(*this, kFriendRoomPanel2);
    MSG_ChatRoomClosed msg{};
    msg.nRoom = room;
    SendTypedRecord(msg, kMsgChatRoomClosed);
    m_sCurrentChatRoom = -1;
    return 1;
}

// Goes back to the friend list without telling the server; the entries in m_ChatRooms stay, so the
// rooms can be opened again by their tabs.
int JFieldSceneAB::OnFriendButton14145() {
    m_sCurrentChatRoom = -1;
    ClearFocus(*this);
    ReleaseRooms(*this);
    Show(*this, kFriendRoomPanel);
    Hide(*this, kFriendRoomPanel2);
    if (SButton* page = ButtonById(*this, kListPageButton)) page->SetSelected(1);
    return 1;
}

int JFieldSceneAB::AskRemoveFriend() {
    // The slot comes from an earlier choice in the list and may be unset, so it is checked before
    // it indexes m_Friends.
    const int slot = m_nKeptFriendEntry;
    if (slot < 0 || slot >= kFriendEntryCount) return 1;
    char name[17];
    CopyField(name, sizeof(name), m_Friends[slot].szName, sizeof(m_Friends[slot].szName));
    OpenMessageBox(*this, 14165, StrDef(93), name, kSecondLine);
    // Set after the box is opened, because the value belongs to that box: it carries the slot to
    // the code that handles the confirmation.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = slot;
    return 1;
}

int JFieldSceneAB::ToggleOfflineFriends() {
    if (SButton* offline = ButtonById(*this, kOfflineSwitch))
        offline->SetSelected(offline->m_bSelected != 0 ? 0 : 1);
    // Must follow the change of the switch, since the refresh reads the switch to decide whether
    // offline rows are shown.
    RefreshFriendList();
    return 1;
}

// Returns 1 when the file was written and 0 when it was not. The account id starts at byte 0, the
// names take bytes 32 to 1055 and the time stamps 1056 to 1311.
int JFieldSceneAB::SaveBlockList() {
    uint8_t buffer[kBlockListFileSize] = {};
    std::memcpy(buffer, LoginAccountName, sizeof(LoginAccountName));
    if (g_pObjectManager != nullptr) {
        // These asserts tie the fixed sizes and offsets below to the arrays; changing either array
        // would otherwise shift the file layout unnoticed.
        static_assert(sizeof(g_pObjectManager->m_szNameSlot) == 1024);
        static_assert(sizeof(g_pObjectManager->m_nNameSlotTime) == 256);
        std::memcpy(buffer + 32, g_pObjectManager->m_szNameSlot, 1024);
        std::memcpy(buffer + 1056, g_pObjectManager->m_nNameSlotTime, 256);
    }
    // Written beside the old list and put in its place: a kill or a full disk keeps the old one.
    if (!platform::fs::WriteFileReplacing(kBlockListFile, buffer)) {
        WriteLog("%s could not be written; the list kept there is unchanged\r\n", kBlockListFile);
        return 0;
    }
    return 1;
}
