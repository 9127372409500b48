// The records the friend, guild, party and relic windows keep: a friend of the friend list, a
// member of a chat room, a member of the guild's member list with the guild's block and ranks, the
// own special skills and slots, the party table of the party window
// (four groups and the marks of members out of view) with the party member table beside it, and a
// relic of the relic window. The social subsystem fills them; the social rows show them.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kFriendEntryCount = 50;
inline constexpr int kChatRoomCount = 6;
inline constexpr int kChatRoomMembers = 12;
inline constexpr int kPartyGroupMembers = 6;
// Group 0 is the own party, groups 1 to 3 the parties allied with it.
inline constexpr int kPartyGroups = 4;
inline constexpr int kGuildMemberCount = 128;
inline constexpr int kGuildRankCount = 4;
// Grades below this are the guild's; the highest of them is the guild master's.
inline constexpr int kGuildGradeCount = 6;
inline constexpr int kGuildMasterGrade = 4;
// Special skills: 32 skills of eight levels, ids 7296 + 8k .. 7303 + 8k, and six running slots.
inline constexpr int kFirstSpecialSkill = 7296;
inline constexpr int kLastSpecialSkill = 7551;
inline constexpr int kSpecialLevels = 8;
inline constexpr int kSpecialSlotCount = 6;

// Friend state flags.
inline constexpr uint8_t kFriendOnline = 0x01;
inline constexpr uint8_t kFriendListed = 0x02;

#pragma pack(push, 1)
// The friend row shows the details; the server sends them and the client only copies them.
struct FriendEntry {
    char szName[16];  // 14 characters count
    int32_t nId;      // above 0: a used entry
    uint8_t byState;  // bit 0 online, bits 1..7 a status value
    int8_t cChannel;
    uint16_t wDetail;
    int8_t cClass;
    int8_t cRegion;   // 1..64
    uint8_t byLevel;  // level minus one
    uint8_t byDetail27;
};

// One member place of a chat room; id 0 is a free place.
struct ChatRoomMember {
    int32_t nId;
    char szName[16];
};

// A place of the guild member list: free while its id is below 1.
struct GuildMemberEntry {
    int32_t nId;  // a character number (the own record's first field names the own member)
    char szName[16];
    int32_t nContribution;  // the member's points
    int8_t cRank;           // grade: 0..5 known, 4 the guild master
    int8_t cClass;
    int8_t cLevel;         // level minus one
    int8_t cOnline;        // above 0: online
    int32_t nLogoutValue;  // what the server sent when the member went offline
    uint8_t Details[32];   // further values the member rows show
};

// One of the guild's four ranks: the value, its index (0..3) and a name of at most 18 characters.
struct GuildRank {
    int16_t sValue;
    int16_t sIndex;
    char szName[20];
};

// The own guild as the guild information message and its updates describe it (the guild texts 1-3
// are the scene's guild notice lines; the learned special skills its guild flags).
struct GuildBlock {
    uint16_t wGuildId;
    uint8_t byValue;
    char szName[19];
    char szText4[39];
    uint16_t wValues[2];  // the second is the one the guild value message changes
    int32_t nPoints;
    uint8_t byLevel;
    uint8_t byFlags[3];
    uint8_t bySettings[5];
    int64_t llFunds;
    char szNotice[132];
};

// A running special skill: its id (0 free) and when it ends, in wall-clock seconds.
struct SpecialSlot {
    int16_t sSkillId;
    int64_t llExpiry;
};

// The own special skills' figures besides the learned set.
struct SpecialState {
    SpecialSlot Slots[kSpecialSlotCount];
    uint8_t byPoints;
    uint8_t byMode;
    int32_t nTotal;
};

struct PartyGroupRecord {
    char szNames[kPartyGroupMembers][16];
    int16_t sIds[kPartyGroupMembers];
    int8_t cClass[kPartyGroupMembers];
    uint8_t byLevel[kPartyGroupMembers];  // level minus one
    int32_t nHP[kPartyGroupMembers];
    int32_t nHPMax[kPartyGroupMembers];
    int32_t nMP[kPartyGroupMembers];
    int32_t nMPMax[kPartyGroupMembers];
    int16_t sLeaderId;
    uint8_t byShareMode;   // experience distribution, 1 or 2
    uint8_t byLootMode;    // item distribution, 1 to 4
    uint8_t byGroupIndex;  // 0 to 3: which group of the table the server meant
    uint8_t byLeaderFlag;  // non-zero: this party leads the alliance
    uint8_t Unused222[2];
    int16_t sFaction[kPartyGroupMembers];  // 0 none, 1..1000 side one, 1001..2000 side two
};

// The party table as the server's group messages fill it, with a mark per member place while that
// member is out of view (1 marked), and the label of the last party invitation.
struct PartyTable {
    PartyGroupRecord Groups[kPartyGroups];
    int16_t sOutOfView[kPartyGroups][kPartyGroupMembers];
    char szInvitation[16];
};

// The party member table: per member place its id and its place in the world, kept for the world
// map's markers (the party member value message and the characters in view write the place).
struct PartyValueEntry {
    int32_t nId;
    float fX;
    float fZ;
};

struct RelicRecord {
    int16_t sItemId;
    uint8_t bHasRelic;
    uint8_t bActive;
    int32_t nValue;
};
#pragma pack(pop)
static_assert(sizeof(FriendEntry) == 28);
static_assert(offsetof(FriendEntry, nId) == 16);
static_assert(offsetof(FriendEntry, byState) == 20);
static_assert(offsetof(FriendEntry, cChannel) == 21);
static_assert(offsetof(FriendEntry, wDetail) == 22);
static_assert(offsetof(FriendEntry, cClass) == 24);
static_assert(offsetof(FriendEntry, cRegion) == 25);
static_assert(offsetof(FriendEntry, byLevel) == 26);
static_assert(offsetof(FriendEntry, byDetail27) == 27);
static_assert(sizeof(ChatRoomMember) == 20);
static_assert(offsetof(ChatRoomMember, szName) == 4);
static_assert(sizeof(GuildMemberEntry) == 64);
static_assert(offsetof(GuildMemberEntry, szName) == 4);
static_assert(sizeof(GuildRank) == 24);
static_assert(offsetof(GuildMemberEntry, nLogoutValue) == 28);
static_assert(offsetof(GuildMemberEntry, nContribution) == 20);
static_assert(offsetof(GuildMemberEntry, cRank) == 24);
static_assert(offsetof(GuildMemberEntry, cClass) == 25);
static_assert(offsetof(GuildMemberEntry, cLevel) == 26);
static_assert(offsetof(GuildMemberEntry, cOnline) == 27);
// The scene keeps four party groups of this size.
static_assert(sizeof(PartyGroupRecord) == 236);
static_assert(offsetof(PartyGroupRecord, sIds) == 96);
static_assert(offsetof(PartyGroupRecord, cClass) == 108);
static_assert(offsetof(PartyGroupRecord, byLevel) == 114);
static_assert(offsetof(PartyGroupRecord, nHP) == 120);
static_assert(offsetof(PartyGroupRecord, nHPMax) == 144);
static_assert(offsetof(PartyGroupRecord, nMP) == 168);
static_assert(offsetof(PartyGroupRecord, nMPMax) == 192);
static_assert(offsetof(PartyGroupRecord, sLeaderId) == 216);
static_assert(offsetof(PartyGroupRecord, byShareMode) == 218);
static_assert(offsetof(PartyGroupRecord, byLootMode) == 219);
static_assert(offsetof(PartyGroupRecord, byGroupIndex) == 220);
static_assert(offsetof(PartyGroupRecord, byLeaderFlag) == 221);
static_assert(offsetof(PartyGroupRecord, sFaction) == 224);
static_assert(sizeof(PartyTable) == 4 * 236 + 48 + 16);
static_assert(offsetof(PartyTable, sOutOfView) == 944);
static_assert(sizeof(PartyValueEntry) == 12);
static_assert(sizeof(RelicRecord) == 8);
static_assert(offsetof(RelicRecord, bHasRelic) == 2);
static_assert(offsetof(RelicRecord, bActive) == 3);
static_assert(offsetof(RelicRecord, nValue) == 4);
