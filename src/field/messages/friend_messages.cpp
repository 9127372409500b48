// The friend list and the chat rooms from the server: each handler copies its message into the
// scene's friend and room state and refreshes what the friend window shows of it; lines said in a
// room go to the room's own list, cut into rows of a fixed byte width.
#include "field/messages/friend_messages.h"

#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene.h"
#include "field/messages/chat_messages.h"
#include "field/messages/message_reading.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace {

// Applies friend, chat room and messenger messages to m_Friends and m_ChatRooms and to the
// controls that show them. Handlers that carry data check its size, copy it into the scene or a
// local struct, and test a room number or friend id before using it. The small helpers pass over
// missing controls, so the state is kept even without a window. A room is opened, gains and loses
// members, and ends in ForgetChatRoom. m_sCurrentChatRoom is the room in view, or -1, and news for
// another room stamps dwUnseenTime.
constexpr int kMessengerSound = 113;
constexpr uint32_t kOwnNameColour = 0xFFFFFFAA;
constexpr uint32_t kNameColour = 0xFFFFFFFF;
constexpr uint32_t kRoomTextColour = 0xFFF0F0F0;
constexpr uint32_t kMemberColour = 0xFFF0F0F0;
constexpr uint32_t kMemberLineColour = 0xFFDED9BE;
constexpr uint32_t kEnabledCaption = 0xFFFFFFFF;
constexpr uint32_t kDisabledCaption = 0xFFAAAAAA;
constexpr int kJoinedText = 712;
constexpr int kLeftText = 713;
constexpr int kInvitationText = 736;
constexpr int kHostText = 737;
constexpr int kFriendLoginText = 1423;
constexpr int kFriendLogoutText = 1424;
constexpr int kMemberRowHeight = 17;
constexpr int kMemberPanelMargin = 10;
constexpr int16_t kRowHeight = 16;
constexpr int16_t kRowIconWidth = 30;
constexpr uint32_t kRowBackground = 0xFF535353;

// The rooms' lists have consecutive control ids, so nRoom must already have passed ValidChatRoom;
// a number out of range would address some other control. The result is null when the control is
// missing or is not a list box.
SListBox* RoomList(JFieldSceneAB& scene, int nRoom) {
    return dynamic_cast<SListBox*>(scene.ControlById(kChatRoomListFirst + nRoom));
}

SButton* ButtonById(JFieldSceneAB& scene, int nId) {
    return dynamic_cast<SButton*>(scene.ControlById(nId));
}

// Callers pass lookup results straight in, so null is an ordinary argument and is ignored.
void Show(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}

// The cast yields null both for a missing control and for one that is not an SText, and either is
// passed over.
void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

void EnableButton(JFieldSceneAB& scene, int nId, bool bEnabled, uint32_t dwCaption) {
    if (SButton* button = ButtonById(scene, nId)) button->SetEnabled(bEnabled ? 1 : 0, dwCaption);
}

void PlayMessengerSound() {
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kMessengerSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

// A 16-byte name as a terminated text of at most 14 bytes, never ending inside a character.
void CopyName(char (&szOut)[kChatNameSize + 1], const char* szField) {
    // The buffer is one byte longer than the field, so a name filling its 16 bytes still gets a
    // terminator before it is cut to the limit.
    CopyField(szOut, sizeof(szOut), szField, kChatNameSize);
    CutChatText(szOut, kChatNameLimit);
}

// A table text used as a format with a friend's name, as a notice.
void NoticeWithName(JFieldSceneAB& scene, int nText, const FriendEntry& entry) {
    if (scene.m_pNoticePanel == nullptr) return;
    char name[kChatNameSize + 1];
    CopyName(name, entry.szName);
    // The 32 extra bytes leave room for the name, which is at most 14 bytes long, on top of the
    // table text.
    char text[kStrDefLength + 32];
    FormatTableText(text, sizeof(text), StrDef(nText), name);
    scene.m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
}

// A used entry (id 1 or more) of that id; null for an id below 1 or one not listed.
FriendEntry* FindFriend(JFieldSceneAB& scene, int32_t nId) {
    if (nId < 1) return nullptr;
    for (FriendEntry& entry : scene.m_Friends) {
        if (entry.nId == nId) return &entry;
    }
    return nullptr;
}

// The member list shows the room's used places; the first of them is the host.
void RebuildMemberList(JFieldSceneAB& scene, int nRoom) {
    // Without the list control the loop still runs, because the host text and the panel height
    // depend on the members as well.
    auto* list = dynamic_cast<SListBox*>(scene.ControlById(kChatRoomMemberList));
    if (list != nullptr) list->Clear();
    int rows = 0;
    for (const ChatRoomMember& member : scene.m_ChatRooms[nRoom].Members) {
        if (member.nId == 0) continue;
        char name[sizeof(member.szName) + 1];
        CopyField(name, sizeof(name), member.szName, sizeof(member.szName));
        if (list != nullptr) list->AddItem(new SListBoxItem(name, kMemberColour, 0, 0, 0, 0, 0, 0, 0, 0));
        // True for the first used place only. A room with no used place never gets here, so the
        // old host text stays.
        if (rows++ == 0) {
            char host[kStrDefLength + 32];
            FormatTableText(host, sizeof(host), StrDef(kHostText), name);
            SetText(scene.ControlById(kChatRoomHostText), host);
        }
    }
    // The height follows the number of rows: three members give 17 * 3 + 10 = 61, an empty room
    // 10.
    if (SControl* panel = scene.ControlById(kChatRoomMemberPanel))
        panel->SetSize(panel->m_sW, static_cast<int16_t>(kMemberRowHeight * rows + kMemberPanelMargin));
}

// A member's arrival or departure as a line of the room.
void AddMemberLine(JFieldSceneAB& scene, int nRoom, int nText, const char* szName) {
    SListBox* list = RoomList(scene, nRoom);
    if (list == nullptr) return;
    char line[kStrDefLength + 32];
    FormatTableText(line, sizeof(line), StrDef(nText), szName);
    list->AddItem(new SListBoxItem(line, kMemberLineColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

void AddRoomRow(SListBox* pList, const char* szNamePart, uint32_t dwNameColour, const char* szText) {
    pList->AddItem(new SListBoxChatItem(szNamePart, dwNameColour, szText, kRoomTextColour, 0, 0,
                                        kRowIconWidth, kRowHeight, 0, 0, kRowBackground, 0, 0));
}

// Where a row of n bytes ends: after n, or after n + 1 when byte n is the second of a character.
int RowCut(const char* szText, int n) {
    // The result can lie one byte past n, so AddRoomLine keeps one byte back when it works out n.
    return IsCharBoundary(szText, n) ? n : n + 1;
}

// A room line in one to three rows of at most the width in bytes (name part and text); later rows
// carry the name part invisible so that their text lines up behind it.
void AddRoomLine(SListBox* pList, const char* szNamePart, uint32_t dwNameColour, const char* szText) {
    // Lengths here are bytes, not characters, and the name part counts against the width in each
    // row, visible or not.
    const int width = g_nEdition == 4 ? kChatRoomLineWidthWide : kChatRoomLineWidth;
    const int name = static_cast<int>(std::strlen(szNamePart));
    if (name + static_cast<int>(std::strlen(szText)) <= width) {
        AddRoomRow(pList, szNamePart, dwNameColour, szText);
        return;
    }
    // Clears the alpha byte and keeps the colour: 0xFFFFFFAA becomes 0x00FFFFAA.
    const uint32_t hidden = dwNameColour & 0x00FFFFFF;
    // The 1 is the byte RowCut may add. For example, with a width of 60 and a 10-byte name part, n
    // is 49; if byte 49 is the second half of a character, the cut moves to 50 and the row is
    // exactly 60 bytes. The name part must be shorter than the width for n to stay usable.
    const int n = width - name - 1;
    char row[kChatRoomLineWidthWide + 2];
    // The text is longer than width - name here and the cut is at most that, so at least one byte
    // is left for the next row.
    int cut = RowCut(szText, n);
    CopyField(row, sizeof(row), szText, static_cast<size_t>(cut));
    AddRoomRow(pList, szNamePart, dwNameColour, row);
    const char* rest = szText + cut;
    if (name + static_cast<int>(std::strlen(rest)) <= width) {
        AddRoomRow(pList, szNamePart, hidden, rest);
        return;
    }
    // The second row is cut by the same rule, counted from the start of the rest. The third row
    // then takes whatever remains without measuring it.
    cut = RowCut(rest, n);
    CopyField(row, sizeof(row), rest, static_cast<size_t>(cut));
    AddRoomRow(pList, szNamePart, hidden, row);
    AddRoomRow(pList, szNamePart, hidden, rest + cut);
}

// Copies the details of a login or detail message into the entry.
void ApplyFriendState(FriendEntry& entry, const MSG_FriendState& msg) {
    // The detail bytes come as region, level, byDetail27, class, an order different from the one
    // in OnPacketFriendAdded, so the two copies cannot share code as they stand. The id and the
    // name are left alone.
    entry.wDetail = msg.wDetail;
    entry.byState = msg.byState;
    entry.cChannel = msg.cChannel;
    entry.byDetail27 = msg.byDetails[2];
    entry.cClass = static_cast<int8_t>(msg.byDetails[3]);
    entry.cRegion = static_cast<int8_t>(msg.byDetails[0]);
    entry.byLevel = msg.byDetails[1];
}

}  // namespace

// Room numbers come from the server and index m_ChatRooms, so the room handlers call this before
// they touch the array or the rooms' controls.
bool ValidChatRoom(int nRoom) {
    return nRoom >= 0 && nRoom < kChatRoomCount;
}

// Empties the room's list, tab and state in one go. The caller must have checked nRoom, since it
// indexes the array without a test. m_sCurrentChatRoom is not changed here.
void ForgetChatRoom(JFieldSceneAB& scene, int nRoom) {
    if (SListBox* list = RoomList(scene, nRoom)) {
        list->Clear();
        list->Show(0);
    }
    if (SButton* tab = ButtonById(scene, kChatRoomTabFirst + nRoom)) {
        tab->SetEnabled(0, 0);
        tab->SetText(" ");
    }
    // Resets the whole room at once, including the member places and the unseen time, so a room
    // opened later under this number does not inherit them.
    scene.m_ChatRooms[nRoom] = {};
}

// What the messenger does when something came: with pop-ups on it shows its window at once,
// otherwise the minimap's request button blinks for the player to look later.
void MessengerStep(JFieldSceneAB& scene) {
    if (g_Options.PopupMsg == 0) {
        scene.MarkRequestWaiting();
        return;
    }
    PlayMessengerSound();
    SControl* window = scene.ControlById(kMessengerWindow);
    Show(window, true);
    if (window != nullptr && scene.m_pControlContainer != nullptr)
        scene.m_pControlContainer->m_pActiveWindow = window;
}

// ---- chat rooms ----

void JFieldScene::OnPacketChatLine(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, offsetof(MSG_ChatRoomLine, cRoom) + 1)) return;
    MSG_ChatRoomLine msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // The messenger wakes up before the room is looked at: even a line for no room is heard.
    if (!IsControlShown(kFriendWindow)) {
        // The toggle is reached only while the window is not shown, so here it opens the window.
        // The active window is cleared afterwards, so the opened window does not become the active
        // one.
        if (g_Options.PopupMsg != 0) {
            ToggleFriendWindow();
            if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
        } else {
            m_dwMessengerTime = GameTime();
        }
        PlayMessengerSound();
    }
    const int room = msg.cRoom;
    if (!ValidChatRoom(room)) return;
    char sender[kChatNameSize + 1];
    CopyName(sender, msg.szName);
    // Ends the text within its field before the word filter and the length counts run over it. Two
    // zero bytes are written, so the last two bytes of the field never carry text.
    msg.szText[sizeof(msg.szText) - 2] = msg.szText[sizeof(msg.szText) - 1] = '\0';
    ReplaceCurseWords(msg.szText, sizeof(msg.szText));

    char own[sizeof(OwnRecord().szName) + 1];
    CopyField(own, sizeof(own), OwnRecord().szName, sizeof(OwnRecord().szName));
    char namePart[sizeof(sender) + 2];
    // The buffer fits a sender of 16 bytes, the two characters added here and the terminator.
    std::snprintf(namePart, sizeof(namePart), "%s> ", sender);
    // The own lines are recognised by comparing names, since the sender's name is what the line is
    // shown under.
    if (SListBox* list = RoomList(*this, room))
        AddRoomLine(list, namePart, std::strcmp(sender, own) == 0 ? kOwnNameColour : kNameColour, msg.szText);

    // With pop-ups on and no room in view, a line for room 0 goes through the friend list button.
    // Otherwise a line for a room not in view stamps its unseen time, and one for the current room
    // needs neither.
    if (g_Options.PopupMsg != 0 && m_sCurrentChatRoom == -1 && room == 0) {
        OnFriendListButton(0);
    } else if (m_sCurrentChatRoom != room) {
        m_ChatRooms[room].dwUnseenTime = GameTime();
    }
}

void JFieldScene::OnPacketChatRoomOpened(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ChatRoomOpened))) return;
    MSG_ChatRoomOpened msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    const int room = msg.nRoom;
    if (!ValidChatRoom(room)) return;
    ChatRoom& state = m_ChatRooms[room];
    state.nRoomId = msg.nRoomId;
    EnableButton(*this, kChatRoomTabFirst + room, true, 0);
    // Counting starts again at 0; the member messages that follow raise it.
    state.sMemberCount = 0;
    // The room id is also looked up as a friend's id, and a match gives the host's name. If the
    // host is not a listed friend, the text waits for RebuildMemberList to set it.
    if (const FriendEntry* host = FindFriend(*this, msg.nRoomId)) {
        char name[kChatNameSize + 1];
        CopyName(name, host->szName);
        char text[kStrDefLength + 32];
        FormatTableText(text, sizeof(text), StrDef(kHostText), name);
        SetText(ControlById(kChatRoomHostText), text);
    }
    // The new room comes into view only when no other room is current and the friend window is
    // shown. With the window hidden or another room current, it is marked unseen instead.
    if (m_sCurrentChatRoom == -1 && IsControlShown(kFriendWindow)) {
        m_sCurrentChatRoom = static_cast<int16_t>(room);
        Show(RoomList(*this, room), true);
        OnFriendListButton(room);
    } else if (m_sCurrentChatRoom != room) {
        state.dwUnseenTime = GameTime();
    }
}

void JFieldScene::OnPacketChatRoomClosed(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_IdValue))) return;
    MSG_IdValue msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    const int room = msg.nValue;
    // Remembered before the room is forgotten, because the focus and the panels change only when
    // the closed room was the one in view.
    const bool current = room == m_sCurrentChatRoom;
    if (current && m_pControlContainer != nullptr) m_pControlContainer->SetFocus(nullptr);
    if (!ValidChatRoom(room)) return;
    ForgetChatRoom(*this, room);
    if (current) {
        // Swaps the two panels back only after the state is gone. Closing a room in the background
        // leaves the visible panels alone.
        Show(ControlById(kFriendRoomPanel), true);
        Show(ControlById(kFriendRoomPanel2), false);
    }
}

void JFieldScene::OnPacketChatRoomMemberJoined(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ChatRoomMemberJoined))) return;
    MSG_ChatRoomMemberJoined msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    const int room = msg.cRoom;
    if (!ValidChatRoom(room)) return;
    ChatRoom& state = m_ChatRooms[room];
    // Stops at the largest 16-bit value, since one more would not fit. The count rises even when
    // the loop below finds no free place, so it can exceed the number of listed members.
    if (state.sMemberCount < INT16_MAX) ++state.sMemberCount;
    char name[kChatNameSize + 1];
    CopyName(name, msg.szName);
    for (ChatRoomMember& member : state.Members) {
        if (member.nId >= 1) continue;
        member.nId = msg.nMemberId;
        // The field is zeroed first, so no bytes of an earlier, longer name remain behind the new
        // one.
        std::memset(member.szName, 0, sizeof(member.szName));
        std::memcpy(member.szName, name, std::strlen(name));
        break;
    }
    AddMemberLine(*this, room, kJoinedText, name);
    RebuildMemberList(*this, room);
}

void JFieldScene::OnPacketChatRoomMemberLeft(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_ChatRoomMemberLeft))) return;
    MSG_ChatRoomMemberLeft msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    const int room = msg.nRoom;
    if (!ValidChatRoom(room)) return;
    ChatRoom& state = m_ChatRooms[room];
    // Never goes below 0, even if more departures than arrivals are reported.
    if (state.sMemberCount > 0) --state.sMemberCount;
    char name[sizeof(ChatRoomMember::szName) + 1] = {};
    for (ChatRoomMember& member : state.Members) {
        if (member.nId != msg.nMemberId) continue;
        // The name has to be taken before the place is reset on the next line, because the message
        // identifies the member by id only. For an unknown id it stays empty and the line is still
        // added.
        CopyField(name, sizeof(name), member.szName, sizeof(member.szName));
        member = ChatRoomMember{};
        break;
    }
    AddMemberLine(*this, room, kLeftText, name);
    // Places are not moved up, so after the first member leaves, the next used place supplies the
    // host text.
    RebuildMemberList(*this, room);
}

// ---- the messenger ----

void JFieldScene::OnPacketChatInvitation(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(m_ChatInvitation))) return;
    // The message is kept whole and undecoded, and a later invitation replaces it.
    std::memcpy(m_ChatInvitation, pMsg, sizeof(m_ChatInvitation));
    EnableButton(*this, kInvitationButton, true, kEnabledCaption);
    ShowNoticeText(kInvitationText);
    MessengerStep(*this);
}

void JFieldScene::OnPacketMessengerNotes(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_MessengerNotes))) return;
    MSG_MessengerNotes msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    for (int i = 0; i < kMessengerNoteCount; ++i) {
        // Limits each note to 18 bytes, so the tests and the text call below stop inside the
        // field.
        msg.szNotes[i][18] = '\0';
        SControl* text = ControlById(kNotesTextFirst + i);
        // Hidden first and shown again only with new text, so an empty note does not leave an
        // older one on screen.
        Show(text, false);
        if (msg.szNotes[i][0] == '\0') continue;
        SetText(text, msg.szNotes[i]);
        Show(text, true);
    }
    EnableButton(*this, kNotesButton, true, kEnabledCaption);
    MessengerStep(*this);
}

// Only the button is turned off. The note texts keep what the last message wrote.
void JFieldScene::OnPacketMessengerNotesGone(char*) {
    EnableButton(*this, kNotesButton, false, kDisabledCaption);
}

// ---- the friend list ----

void JFieldScene::OnPacketFriendAdded(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_FriendAdded))) return;
    MSG_FriendAdded msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // An id below 1 would make a used entry look free.
    if (msg.nId < 1) return;
    // The first entry with id 0 is free and takes the friend. If there is none, the message has no
    // effect and the list is not refreshed.
    for (FriendEntry& entry : m_Friends) {
        if (entry.nId != 0) continue;
        char name[kChatNameSize + 1];
        CopyName(name, msg.szName);
        std::memset(entry.szName, 0, sizeof(entry.szName));
        std::memcpy(entry.szName, name, std::strlen(name));
        entry.nId = msg.nId;
        entry.byState = msg.byState;
        entry.cChannel = msg.cChannel;
        entry.wDetail = msg.wDetail;
        // The detail bytes are ordered class, region, level, byDetail27 in this message, unlike
        // the one ApplyFriendState reads.
        entry.cClass = static_cast<int8_t>(msg.byDetails[0]);
        entry.cRegion = static_cast<int8_t>(msg.byDetails[1]);
        entry.byLevel = msg.byDetails[2];
        entry.byDetail27 = msg.byDetails[3];
        RefreshFriendList();
        return;
    }
}

void JFieldScene::OnPacketFriendRemoved(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_IdValue))) return;
    MSG_IdValue msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // Resetting the entry drops the name and details together with the id. The list is refreshed
    // below even when the id was not found.
    if (FriendEntry* entry = FindFriend(*this, msg.nValue)) *entry = FriendEntry{};
    RefreshFriendList();
}

void JFieldScene::OnPacketFriendLogin(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_FriendState))) return;
    MSG_FriendState msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (FriendEntry* entry = FindFriend(*this, msg.nId)) {
        // The message's state replaces the old one as a whole, so the online flag is whatever
        // byState brings. The option governs only the notice, not the update.
        ApplyFriendState(*entry, msg);
        if (g_Options.Friend != 0) NoticeWithName(*this, kFriendLoginText, *entry);
    }
    RefreshFriendList();
}

void JFieldScene::OnPacketFriendLogout(char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_IdValue))) return;
    MSG_IdValue msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (FriendEntry* entry = FindFriend(*this, msg.nValue)) {
        // Clears the online flag and leaves the other state bits, the level and the channel as
        // last reported. The cast brings the inverted flag back from int to a byte.
        entry->byState &= static_cast<uint8_t>(~kFriendOnline);
        if (g_Options.Friend != 0) NoticeWithName(*this, kFriendLogoutText, *entry);
    }
    RefreshFriendList();
}

void JFieldScene::OnPacketFriendInfo(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_FriendState))) return;
    MSG_FriendState msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    if (FriendEntry* entry = FindFriend(*this, msg.nId)) ApplyFriendState(*entry, msg);
    // Restarts the refresh time instead of rebuilding the list at once, and does so even for an id
    // that is not listed.
    m_dwFriendRefreshTime = GameTime();
}
