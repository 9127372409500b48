// The party-matching list message's records: a room of the room list and a member of a room. The
// party-matching handlers keep them; the matching rows show them.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct PartyMatchRoom {
    char szTitle[16];
    int16_t sRoom;
    uint8_t Unused18[2];
    uint8_t byCategory;  // 0..2
    uint8_t byEntry;     // 0..16
    uint8_t byLevelBand;
    uint8_t byMembers;
};

struct PartyMatchMember {
    char szName[16];
    int16_t sLevel;  // level minus one
    int8_t cClass;
    uint8_t Unused19;
};
#pragma pack(pop)
static_assert(sizeof(PartyMatchRoom) == 24);
static_assert(offsetof(PartyMatchRoom, sRoom) == 16);
static_assert(offsetof(PartyMatchRoom, byCategory) == 20);
static_assert(offsetof(PartyMatchRoom, byEntry) == 21);
static_assert(offsetof(PartyMatchRoom, byLevelBand) == 22);
static_assert(offsetof(PartyMatchRoom, byMembers) == 23);
static_assert(sizeof(PartyMatchMember) == 20);
static_assert(offsetof(PartyMatchMember, sLevel) == 16);
static_assert(offsetof(PartyMatchMember, cClass) == 18);
