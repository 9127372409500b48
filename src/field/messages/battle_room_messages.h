// The battle-room messages: the lobby (room list, joined, created, one slot, slot cleared, room
// information, own slot, the battle timer and member values) and the room and battle itself (full
// room, slot move, ready flag, master change, room chat, leaving, battle start, team list and the
// result). The handlers are in battle_room_messages.cpp; the arena messages that share the room
// state are in arena_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

inline constexpr int kBattleSlots = 48;
inline constexpr int kBattleTeamSlots = 24;
inline constexpr int kBattleSlotSize = 20;
inline constexpr int kBattleResultSize = 24;
inline constexpr int kBattleRoomHeaderSize = 48;
// The bytes of a slot record and of the room header that the messages name.
inline constexpr int kSlotNumberByte = 16;
inline constexpr int kSlotReadyByte = 19;
inline constexpr int kRoomNumberByte = 34;
inline constexpr int kRoomModeByte = 35;
inline constexpr int kRoomGoalByte = 37;
inline constexpr int kRoomTeamSizeByte = 38;
// The team battle: its own result form and member values.
inline constexpr int kTeamBattleMode = 2;
inline constexpr int kBattleResultSizeTeam = 1168;
inline constexpr int kBattleResultSizeOther = 1172;

#pragma pack(push, 1)
struct MSG_BattleRoomFull {
    MSG_Header Header;
    uint8_t Room[kBattleRoomHeaderSize];
    int32_t nRoomValue;
    uint8_t Slots[kBattleSlots][kBattleSlotSize];
    int32_t nMasterSlot;
};

struct MSG_BattleRoomCreated {
    MSG_Header Header;
    uint8_t Room[kBattleRoomHeaderSize];
    int32_t nRoomValue;
    uint8_t Slots[kBattleSlots][kBattleSlotSize];
    uint8_t byOwnSlot;
    uint8_t byInRoomValue;
};

// The joined room with the own slot's record, whose last four bytes start with its index.
struct MSG_BattleRoomJoined {
    MSG_Header Header;
    uint8_t Room[kBattleRoomHeaderSize];
    int32_t nRoomValue;
    uint8_t OwnSlot[kBattleSlotSize];
};

struct MSG_BattleRoomList {
    MSG_Header Header;
    uint8_t Rooms[10][44];
    int32_t nPage;
};

// One slot's record; its last four bytes start with its index.
struct MSG_BattleRoomSlot {
    MSG_Header Header;
    uint8_t Slot[kBattleSlotSize];
};

struct MSG_BattleRoomInfo {
    MSG_Header Header;
    char szName[32];
    uint8_t Unused44[2];
    uint8_t bySetting[5];  // to header bytes 36, 39, 37, 47 and 48
};

struct MSG_BattleRoomSlotMove {
    MSG_Header Header;
    uint8_t Unused12[2];
    uint8_t byFrom;
    uint8_t byTo;
};

// The packed room-and-slot word: room number in bits 0..5, slot number in bits 6..11.
struct MSG_BattleRoomReady {
    MSG_Header Header;
    uint32_t dwRoomSlot;
    uint8_t byReady;
};

struct MSG_BattleRoomChat {
    MSG_Header Header;
    uint32_t dwRoomSlot;
    char szName[16];
    char szText[128];
};

struct MSG_BattleStart {
    MSG_Header Header;
    int16_t sFaction;  // 1 or 2
};

struct MSG_BattleTeams {
    MSG_Header Header;
    struct Entry {
        int16_t sId;
        uint8_t Unused2;
        uint8_t bOccupied;
        uint8_t Unused4[2];
    } Entries[kBattleSlots];
};

struct MSG_BattleResult {
    MSG_Header Header;
    uint8_t Entries[kBattleSlots][kBattleResultSize];
    uint8_t byTeamKind;  // the team battle's result kind; not read in other modes
    uint8_t byTeamForm;
    uint8_t byKind;
    uint8_t Unused1167;
    int16_t sSecondFigure;
    int16_t sFirstFigure;
};

struct MSG_BattleMemberValue {
    MSG_Header Header;
    uint16_t wId;
    uint16_t wValue;  // the team battle reads its low byte
};

struct MSG_BattleRoomValue {
    MSG_Header Header;
    int32_t nValue;
};
#pragma pack(pop)

static_assert(sizeof(MSG_BattleRoomFull) == 1028);
static_assert(offsetof(MSG_BattleRoomFull, nRoomValue) == 60);
static_assert(offsetof(MSG_BattleRoomFull, Slots) == 64);
static_assert(offsetof(MSG_BattleRoomFull, nMasterSlot) == 1024);
static_assert(offsetof(MSG_BattleRoomCreated, byOwnSlot) == 1024);
static_assert(offsetof(MSG_BattleRoomCreated, byInRoomValue) == 1025);
static_assert(sizeof(MSG_BattleRoomJoined) == 84);
static_assert(offsetof(MSG_BattleRoomJoined, OwnSlot) == 64);
static_assert(offsetof(MSG_BattleRoomList, nPage) == 452);
static_assert(sizeof(MSG_BattleRoomSlot) == 32);
static_assert(offsetof(MSG_BattleRoomInfo, bySetting) == 46);
static_assert(sizeof(MSG_BattleRoomInfo) == 51);
static_assert(offsetof(MSG_BattleRoomSlotMove, byFrom) == 14);
static_assert(sizeof(MSG_BattleRoomReady) == 17);
static_assert(sizeof(MSG_BattleRoomChat) == 160);
static_assert(offsetof(MSG_BattleRoomChat, szText) == 32);
static_assert(sizeof(MSG_BattleTeams) == 300);
static_assert(offsetof(MSG_BattleResult, byTeamKind) == 1164);
static_assert(offsetof(MSG_BattleResult, byKind) == 1166);
static_assert(offsetof(MSG_BattleResult, sSecondFigure) == 1168);
static_assert(sizeof(MSG_BattleResult) == 1172);
static_assert(sizeof(MSG_BattleMemberValue) == 16);

// How many slots of each side fight in a room of this battle mode and team-size index: 3, 6 or 8
// in the team battle on server group 6 (0 for another index), else (index + 1) x 6; slot i fights
// while (i mod 24) is below it.
int BattleSideSize(int nMode, int nTeamSizeIndex, int nServerGroup);

class JFieldScene;

// The battle-room window's views: the four tab panels hidden but the one of `nTab` (0 lobby, 1
// form, 2 room, 3 results), which becomes the current tab; the window shown and made active.
void ShowBattleRoomTab(JFieldScene& scene, int nTab);
void ActivateBattleRoomWindow(JFieldScene& scene);
// The two team lines of the result view: "%s (%d/%d)" of the team names with the two figures of
// each side in the team battle, else "%s (%d)" with the first.
void SetBattleTeamLines(JFieldScene& scene, bool bTeamBattle, const int (&nFirst)[2],
                        const int (&nSecond)[2]);
// The running Pran interaction that a room or a result ends (kind 6).
void LeaveBattlePranInteraction(JFieldScene& scene);
