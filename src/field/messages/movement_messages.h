// The messages that keep a character in view up to date once it has entered: where it walks to or
// is placed, its state byte, its stance, its hit points and mana, the result of an item it used and
// its nation and guild label; and two that touch only the own character: a mount skill's remaining
// cooldown and its state icon. The handlers are in movement_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// Flags of the move message.
inline constexpr uint8_t kMovePlaced = 0x01;
inline constexpr uint8_t kMovePartyMark = 0x02;
inline constexpr uint8_t kMoveRun = 0x04;

#pragma pack(push, 1)
// The header's sender id is the character's id.
struct MSG_ObjectMove {
    MSG_Header Header;
    float fX;
    float fZ;
    uint8_t Unused20[4];
    int16_t sHeading;  // degrees
    uint8_t byFlags;   // kMovePlaced, kMovePartyMark, kMoveRun
    int8_t cSpeed;
    int8_t cMoveKind;   // 0 or less: derived from the speed and flags
    uint8_t byVehicle;  // the vehicle's index, 0 none
    uint8_t Unused30[2];
};

// The sender id is the character's; the client sends the same form to change its own state.
struct MSG_ObjectMode {
    MSG_Header Header;
    int8_t cState;
    uint8_t Unused13[3];
};

struct MSG_ObjectStance {
    MSG_Header Header;
    uint32_t dwId;
    int32_t nStance;
};

// The sender id is the character's.
struct MSG_ObjectHpMp {
    MSG_Header Header;
    int32_t nMaxHP;
    int32_t nHP;
    int32_t nMaxMP;
    int32_t nMP;
    int32_t nMode;  // 0 no floating numbers, 1 numbers, 2 numbers and the heal effect
};

struct MSG_ItemUseEffect {
    MSG_Header Header;
    uint32_t dwId;
    int32_t nValue;
};

struct MSG_ObjectGuildName {
    MSG_Header Header;
    uint32_t dwId;
    int16_t sNation;
    int16_t sGuild;
    int16_t sGuild2;
    uint8_t Unused22[2];
    char szGuildName[32];  // as long as the spawn's: 30 characters count
};

struct MSG_SpecialCooldown {
    MSG_Header Header;
    uint32_t dwRemaining;  // milliseconds
    uint8_t byEntry;       // mount skill 0 or 1
    uint8_t Unused17[3];
};

struct MSG_StateIcon {
    MSG_Header Header;
    uint8_t byValue;
    uint8_t Unused13[3];
};
#pragma pack(pop)

static_assert(sizeof(MSG_ObjectMove) == 32);
static_assert(offsetof(MSG_ObjectMove, fX) == 12);
static_assert(offsetof(MSG_ObjectMove, fZ) == 16);
static_assert(offsetof(MSG_ObjectMove, sHeading) == 24);
static_assert(offsetof(MSG_ObjectMove, byFlags) == 26);
static_assert(offsetof(MSG_ObjectMove, cSpeed) == 27);
static_assert(offsetof(MSG_ObjectMove, cMoveKind) == 28);
static_assert(offsetof(MSG_ObjectMove, byVehicle) == 29);
static_assert(sizeof(MSG_ObjectMode) == 16);
static_assert(offsetof(MSG_ObjectMode, cState) == 12);
static_assert(sizeof(MSG_ObjectStance) == 20);
static_assert(offsetof(MSG_ObjectStance, nStance) == 16);
static_assert(sizeof(MSG_ObjectHpMp) == 32);
static_assert(offsetof(MSG_ObjectHpMp, nMaxHP) == 12);
static_assert(offsetof(MSG_ObjectHpMp, nHP) == 16);
static_assert(offsetof(MSG_ObjectHpMp, nMaxMP) == 20);
static_assert(offsetof(MSG_ObjectHpMp, nMP) == 24);
static_assert(offsetof(MSG_ObjectHpMp, nMode) == 28);
static_assert(sizeof(MSG_ItemUseEffect) == 20);
static_assert(offsetof(MSG_ItemUseEffect, nValue) == 16);
static_assert(sizeof(MSG_ObjectGuildName) == 56);
static_assert(offsetof(MSG_ObjectGuildName, sNation) == 16);
static_assert(offsetof(MSG_ObjectGuildName, sGuild) == 18);
static_assert(offsetof(MSG_ObjectGuildName, sGuild2) == 20);
static_assert(offsetof(MSG_ObjectGuildName, szGuildName) == 24);
static_assert(sizeof(MSG_SpecialCooldown) == 20);
static_assert(offsetof(MSG_SpecialCooldown, byEntry) == 16);
static_assert(sizeof(MSG_StateIcon) == 16);
static_assert(offsetof(MSG_StateIcon, byValue) == 12);

// The move kind a walk order takes: the kind byte when above 0; else 25 for a run, 4 above speed
// 25 and 3 up to it.
int ObjectMoveKind(const MSG_ObjectMove& msg);
// The speed a walk order keeps: 21 to 25 become 20.
int ObjectMoveSpeed(const MSG_ObjectMove& msg);
