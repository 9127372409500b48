// The server's confirmations of the hot-key slots, the Pran's learned skill ranks, the party groups
// with their members' states and places, the party's target marks and party invitations. The
// handlers are in hotkey_party_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/social_records.h"
#include "field/combat/combat_requests.h"

// Slots 0..23 are kept in the own character record, 24..31 in the character's skill hot-key set.
inline constexpr int kHotKeySlotCount = 32;
inline constexpr int kRecordHotKeySlots = 24;
// The hot-key kind that addresses the Pran's three-slot bar instead.
inline constexpr int32_t kHotKeyKindPran = 3;
inline constexpr int kPranQuickSlots = 3;

#pragma pack(push, 1)
// The Pran's learned skill ranks (its record's 13 bytes of skill bits).
struct MSG_PranSkillValues {
    MSG_Header Header;
    uint8_t byLearnedSkills[13];
    uint8_t Unused25[3];
};

struct MSG_PartyMemberState {
    MSG_Header Header;
    int16_t sId;
    int8_t cClass;
    uint8_t byLevel;
    int32_t nHP;
    int32_t nHPMax;
};

// A member's place in the world.
struct MSG_PartyMemberValue {
    MSG_Header Header;
    int32_t nId;
    float fX;
    float fZ;
};

// One whole group; its byte 220 (message offset 232) names the group.
struct MSG_PartyGroup {
    MSG_Header Header;
    PartyGroupRecord Group;
};

struct MSG_PartyInvite {
    MSG_Header Header;
    int32_t nInviterId;
    char szLabel[16];  // only in the 32-byte form
};
#pragma pack(pop)

static_assert(offsetof(MSG_PranSkillValues, byLearnedSkills) == 12);
static_assert(sizeof(MSG_PartyMemberState) == 24);
static_assert(offsetof(MSG_PartyMemberState, cClass) == 14);
static_assert(offsetof(MSG_PartyMemberState, byLevel) == 15);
static_assert(offsetof(MSG_PartyMemberState, nHP) == 16);
static_assert(offsetof(MSG_PartyMemberState, nHPMax) == 20);
static_assert(sizeof(MSG_PartyMemberValue) == 24);
static_assert(offsetof(MSG_PartyMemberValue, fX) == 16);
static_assert(offsetof(MSG_PartyMemberValue, fZ) == 20);
static_assert(sizeof(MSG_PartyGroup) == 248);
static_assert(offsetof(MSG_PartyGroup, Group) + offsetof(PartyGroupRecord, byGroupIndex) == 232);
static_assert(sizeof(MSG_PartyInvite) == 32);
static_assert(offsetof(MSG_PartyInvite, szLabel) == 16);

// The party label of a faction value: text 1998 (1..1000) or 1999 (1001..2000, counted from 1001)
// while the first zone event runs, else 2115 or 2116; false (the label stays) for a value outside
// 1..2000 and in edition 6. At most 15 characters.
bool PartyFactionLabel(int nFaction, bool bFirstEvent, char* szOut, size_t nSize);
