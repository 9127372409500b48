// Requests that more than one layer sends (the scene layer's request boxes and the in-game windows,
// items and combat code), one packed record per message type, with the offsets the server reads
// asserted. Every record is zeroed before it is filled (`MSG_X msg{};`) and goes out through the
// checked send (base/outgoing_messages.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/msg_header.h"

#pragma pack(push, 1)

// A request of one plain 32-bit value, and one of two.
struct MSG_OneValue {
    MSG_Header Header;
    int32_t nValue;
};

struct MSG_TwoValues {
    MSG_Header Header;
    int32_t nValue[2];
};

// The consent asked for by the server, given (the answer is always 1 outside edition 1's box).
struct MSG_ConsentAnswer {
    MSG_Header Header;
    int32_t nAnswer;
};

struct MSG_UseItem {
    MSG_Header Header;
    int32_t nFrom;   // the use mode
    int32_t nSlot;   // a bag slot 0..79 (mode 10: the list entry)
    int32_t nValue;  // the entry or value chosen for the item; the repair target in mode 9
};

// A choice of the NPC dialogue: the NPC, the kind of choice and its value.
struct MSG_NpcChoiceRequest {
    MSG_Header Header;
    int32_t nNpcId;
    int32_t nKind;
    int32_t nValue;
};

// The sender id is the own character's.
struct MSG_CancelBuff {
    MSG_Header Header;
    int32_t nBuffIndex;  // the own buff slot to drop
};

// The fire request of a cast or basic attack; the sender is the own id (the Pran's: own + 10240).
// The server's own 0x30C0 (MSG_Cast) fills up to eight target ids from +12.
struct MSG_CastRequest {
    MSG_Header Header;
    uint16_t wTargetId;
    uint8_t Unused14[14];
    int16_t sMotion;
    int16_t sSkillId;  // 0: the basic attack
    float fFromX;      // where the server last heard the caster
    float fFromZ;
    float fAimX;  // the lunge point, the skill's point or the ground point
    float fAimZ;
};

// A room joined: its number and, from a code box, the four characters typed (no terminator).
struct MSG_JoinRoom {
    MSG_Header Header;
    int32_t nRoom;
    char szCode[4];
    uint8_t Unused20[4];
};

// An answer with a name: the answer, the box's value and the name field.
struct MSG_NamedAnswer {
    MSG_Header Header;
    int16_t sAnswer;
    int16_t sValue;
    char szName[16];
};

// The answer of a combination item (0x3F2F five, 0x3F33 ten): its sub-kind and bag slot. The grids
// and lists send it (sub-kind 5) for the item of a row, with the row's container and a value; the
// Pran display sends 0x3F33 with its own sub-kind and the Pran option in the slot byte.
struct MSG_CombineAnswer {
    MSG_Header Header;
    int32_t nSubKind;
    uint8_t bySlot;
    uint8_t Unused17;
    int16_t sSource;
    int32_t nValue;
};
#pragma pack(pop)

static_assert(sizeof(MSG_OneValue) == 16);
static_assert(sizeof(MSG_TwoValues) == 20);
static_assert(sizeof(MSG_ConsentAnswer) == 16);
static_assert(offsetof(MSG_ConsentAnswer, nAnswer) == 12);
static_assert(sizeof(MSG_UseItem) == 24);
static_assert(offsetof(MSG_UseItem, nFrom) == 12);
static_assert(offsetof(MSG_UseItem, nSlot) == 16);
static_assert(offsetof(MSG_UseItem, nValue) == 20);
static_assert(sizeof(MSG_NpcChoiceRequest) == 24);
static_assert(offsetof(MSG_NpcChoiceRequest, nNpcId) == 12);
static_assert(offsetof(MSG_NpcChoiceRequest, nKind) == 16);
static_assert(offsetof(MSG_NpcChoiceRequest, nValue) == 20);
static_assert(sizeof(MSG_CancelBuff) == 16);
static_assert(offsetof(MSG_CancelBuff, nBuffIndex) == 12);
static_assert(sizeof(MSG_CastRequest) == 48);
static_assert(offsetof(MSG_CastRequest, wTargetId) == 12);
static_assert(offsetof(MSG_CastRequest, sMotion) == 28);
static_assert(offsetof(MSG_CastRequest, sSkillId) == 30);
static_assert(offsetof(MSG_CastRequest, fFromX) == 32);
static_assert(offsetof(MSG_CastRequest, fAimX) == 40);
static_assert(offsetof(MSG_CastRequest, fAimZ) == 44);
static_assert(sizeof(MSG_JoinRoom) == 24);
static_assert(offsetof(MSG_JoinRoom, nRoom) == 12);
static_assert(offsetof(MSG_JoinRoom, szCode) == 16);
static_assert(sizeof(MSG_NamedAnswer) == 32);
static_assert(offsetof(MSG_NamedAnswer, sAnswer) == 12);
static_assert(offsetof(MSG_NamedAnswer, sValue) == 14);
static_assert(offsetof(MSG_NamedAnswer, szName) == 16);
static_assert(sizeof(MSG_CombineAnswer) == 24);
static_assert(offsetof(MSG_CombineAnswer, nSubKind) == 12);
static_assert(offsetof(MSG_CombineAnswer, bySlot) == 16);
static_assert(offsetof(MSG_CombineAnswer, sSource) == 18);
static_assert(offsetof(MSG_CombineAnswer, nValue) == 20);
