// The arena messages beside the battle rooms: the battle countdown, the battle status, the members'
// sides, the room list cleared and the battle progress. The handlers are in arena_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "field/messages/battle_room_messages.h"

// The progress table's member records (24 bytes, as the result table's): the value whose members
// above 0 are counted, and the counter summed per side.
inline constexpr int kProgressValueByte = 17;
inline constexpr int kProgressCounterByte = 18;

#pragma pack(push, 1)
struct MSG_ArenaCountdown {
    MSG_Header Header;
    int32_t nSeconds;
    int32_t nSchedule;  // 0..13 names an entry of the schedule
};

struct MSG_BattleStatus {
    MSG_Header Header;
    uint16_t wValue[4];  // first, second, then the two sides' values
    uint16_t wSecondsLeft;
    uint8_t Unused22[2];
};

struct MSG_BattleMembers {
    MSG_Header Header;
    uint16_t wId[kBattleSlots];
    uint8_t bySide[kBattleSlots];
};

struct MSG_BattleProgress {
    MSG_Header Header;
    uint8_t Members[kBattleSlots][kBattleResultSize];
};
#pragma pack(pop)

static_assert(sizeof(MSG_ArenaCountdown) == 20);
static_assert(sizeof(MSG_BattleStatus) == 24);
static_assert(offsetof(MSG_BattleStatus, wSecondsLeft) == 20);
static_assert(offsetof(MSG_BattleMembers, bySide) == 108);
static_assert(sizeof(MSG_BattleMembers) == 156);
static_assert(sizeof(MSG_BattleProgress) == 1164);
