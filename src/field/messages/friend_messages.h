// The friend list and the chat rooms as the server keeps them: a line said in a room, a room opened
// or closed, members joining and leaving, the chat invitation, the messenger notes, and friends
// added, removed, logging in and out and changing their details. The handlers are in
// friend_messages.cpp; the state they keep is the scene's (the friend window reads it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// The friend window and what it holds: the room panels, the member list with its panel and the
// host's name, a room's line list and tab button (room k at the first id + k).
inline constexpr int kFriendWindow = 14081;
inline constexpr int kFriendRoomPanel = 14097;
inline constexpr int kFriendRoomPanel2 = 14113;
inline constexpr int kChatRoomHostText = 14114;
inline constexpr int kChatRoomMemberPanel = 14122;
inline constexpr int kChatRoomMemberList = 14123;
inline constexpr int kChatRoomListFirst = 14130;
inline constexpr int kChatRoomTabFirst = 14146;
// The messenger: the invitation and notes buttons, the notice window and the notes' four texts.
inline constexpr int kInvitationButton = 14336;
inline constexpr int kNotesButton = 10794;
inline constexpr int kMessengerWindow = 13393;
inline constexpr int kNotesTextFirst = 10858;
inline constexpr int kMessengerNoteCount = 4;
// A room's line fits this many bytes of name part and text; edition 4 fits more.
inline constexpr int kChatRoomLineWidth = 40;
inline constexpr int kChatRoomLineWidthWide = 48;

#pragma pack(push, 1)
struct MSG_ChatRoomLine {
    MSG_Header Header;
    char szName[16];
    char szText[128];
    int8_t cRoom;  // 0..5
    uint8_t Unused157[3];
};

struct MSG_ChatRoomOpened {
    MSG_Header Header;
    int32_t nRoomId;
    int32_t nRoom;
};

// 0x3C30 (a room), 0x3C74 and 0x1871 (a friend id).
struct MSG_IdValue {
    MSG_Header Header;
    int32_t nValue;
};

struct MSG_ChatRoomMemberJoined {
    MSG_Header Header;
    int8_t cRoom;
    uint8_t Unused13[3];
    int32_t nMemberId;
    char szName[16];
};

struct MSG_ChatRoomMemberLeft {
    MSG_Header Header;
    int32_t nRoom;
    int32_t nMemberId;
};

struct MSG_MessengerNotes {
    MSG_Header Header;
    char szNotes[kMessengerNoteCount][20];
};

struct MSG_FriendAdded {
    MSG_Header Header;
    char szName[16];
    int32_t nId;
    uint8_t byState;
    int8_t cChannel;
    uint16_t wDetail;
    uint8_t byDetails[4];
};

// 0x186F and 0x1875: the details arrive in an order of their own.
struct MSG_FriendState {
    MSG_Header Header;
    int32_t nId;
    uint16_t wDetail;
    uint8_t byState;
    int8_t cChannel;
    uint8_t byDetails[4];  // the entry's second, third, fourth and first detail byte
};
#pragma pack(pop)

static_assert(sizeof(MSG_ChatRoomLine) == 160);
static_assert(offsetof(MSG_ChatRoomLine, szText) == 28);
static_assert(offsetof(MSG_ChatRoomLine, cRoom) == 156);
static_assert(sizeof(MSG_ChatRoomOpened) == 20);
static_assert(offsetof(MSG_ChatRoomOpened, nRoom) == 16);
static_assert(sizeof(MSG_IdValue) == 16);
static_assert(sizeof(MSG_ChatRoomMemberJoined) == 36);
static_assert(offsetof(MSG_ChatRoomMemberJoined, nMemberId) == 16);
static_assert(offsetof(MSG_ChatRoomMemberJoined, szName) == 20);
static_assert(sizeof(MSG_ChatRoomMemberLeft) == 20);
static_assert(sizeof(MSG_MessengerNotes) == 92);
static_assert(offsetof(MSG_MessengerNotes, szNotes) == 12);
static_assert(sizeof(MSG_FriendAdded) == 40);
static_assert(offsetof(MSG_FriendAdded, nId) == 28);
static_assert(offsetof(MSG_FriendAdded, byState) == 32);
static_assert(offsetof(MSG_FriendAdded, byDetails) == 36);
static_assert(sizeof(MSG_FriendState) == 24);
static_assert(offsetof(MSG_FriendState, wDetail) == 16);
static_assert(offsetof(MSG_FriendState, byState) == 18);
static_assert(offsetof(MSG_FriendState, byDetails) == 20);

class JFieldSceneAB;
// What the messenger does when something came, a friend's line or a player's request: with
// pop-ups on it plays its sound and shows its window at once, otherwise the minimap's request
// button blinks for the player to look later.
void MessengerStep(JFieldSceneAB& scene);
// A room number of the six rooms.
bool ValidChatRoom(int nRoom);
// A room left or closed: its line list emptied and hidden, its tab disabled and blank, its record
// cleared. The room must be valid.
void ForgetChatRoom(JFieldSceneAB& scene, int nRoom);
