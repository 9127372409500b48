// The battle-room windows' records: a room of the room list, a member slot of a room (slots 0..23
// are side A), a member of a running battle's party and a line of the result table. The battle
// windows keep them; the battlefield rows show them.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BattleRoomEntry {
    char szTitle[34];
    uint8_t byNumber;  // shown plus one
    uint8_t byKind;
    uint8_t bySize;  // the size code; see the room row's side size
    uint8_t bySideA;
    uint8_t bySideB;
    uint8_t byState;
    uint8_t bLocked;
    uint8_t bOption1;
    uint8_t bOption2;
    uint8_t Unused43;
};

struct BattleMemberEntry {
    char szName[17];  // empty: a free slot
    int8_t cClass;
    uint8_t bySlot;  // shown plus one
    uint8_t bySide;
};

struct BattlePartyMember {
    int32_t nId;
    char szName[260];
    uint8_t byLevel;  // level minus one
    int8_t cClass;
    uint8_t byStatus;  // the character's battle status byte
    uint8_t Unused267;
    int32_t nHP;
    int32_t nHPMax;
    int32_t nMP;
    int32_t nMPMax;
    uint8_t byNumber;
    uint8_t Unused285[3];
};

struct BattleResultEntry {
    char szName[16];
    int16_t sKind;  // 1..5
    int16_t sScore1;
    int16_t sScore2;
    uint8_t byLevel;  // level minus one
    uint8_t Unused23;
};
#pragma pack(pop)
static_assert(sizeof(BattleRoomEntry) == 44);
static_assert(offsetof(BattleRoomEntry, byNumber) == 34);
static_assert(offsetof(BattleRoomEntry, byKind) == 35);
static_assert(offsetof(BattleRoomEntry, bySize) == 36);
static_assert(offsetof(BattleRoomEntry, bySideA) == 37);
static_assert(offsetof(BattleRoomEntry, bySideB) == 38);
static_assert(offsetof(BattleRoomEntry, byState) == 39);
static_assert(offsetof(BattleRoomEntry, bLocked) == 40);
static_assert(offsetof(BattleRoomEntry, bOption1) == 41);
static_assert(offsetof(BattleRoomEntry, bOption2) == 42);
static_assert(sizeof(BattleMemberEntry) == 20);
static_assert(offsetof(BattleMemberEntry, cClass) == 17);
static_assert(offsetof(BattleMemberEntry, bySlot) == 18);
static_assert(offsetof(BattleMemberEntry, bySide) == 19);
static_assert(sizeof(BattlePartyMember) == 288);
static_assert(offsetof(BattlePartyMember, szName) == 4);
static_assert(offsetof(BattlePartyMember, byLevel) == 264);
static_assert(offsetof(BattlePartyMember, cClass) == 265);
static_assert(offsetof(BattlePartyMember, nHP) == 268);
static_assert(offsetof(BattlePartyMember, nHPMax) == 272);
static_assert(offsetof(BattlePartyMember, nMP) == 276);
static_assert(offsetof(BattlePartyMember, nMPMax) == 280);
static_assert(offsetof(BattlePartyMember, byNumber) == 284);
static_assert(sizeof(BattleResultEntry) == 24);
static_assert(offsetof(BattleResultEntry, sKind) == 16);
static_assert(offsetof(BattleResultEntry, sScore1) == 18);
static_assert(offsetof(BattleResultEntry, sScore2) == 20);
static_assert(offsetof(BattleResultEntry, byLevel) == 22);
