// The requests the social windows send: the alliance list, the party settings, the chat rooms, the
// NPC dialogue prompts (the choice itself is in base/shared_requests.h), help topics, titles, territories,
// dungeon entry and quests. Each record is the whole message; the sender fills its header through
// SendTypedRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/msg_header.h"
#include "base/shared_requests.h"

#pragma pack(push, 1)
// An alliance member guild (0x2415 the request about it, 0x2417 its expulsion).
struct MSG_AllianceGuild {
    MSG_Header Header;
    int32_t nGuildId;
};

// A party member removed (the own id: leaving the party).
struct MSG_PartyMemberRemove {
    MSG_Header Header;
    int32_t nMemberId;
};

// The party's sharing modes, each the list row + 1 (0: none chosen).
struct MSG_PartyGroup {
    MSG_Header Header;
    int32_t nExpMode;
    int32_t nItemMode;
};

// A chat room closed by the own character.
struct MSG_ChatRoomClosed {
    MSG_Header Header;
    int32_t nRoom;
};

// The name typed into the confirm prompt.
struct MSG_ConfirmPrompt {
    MSG_Header Header;
    uint8_t Unused12[12];
    char szName[20];  // not terminated when it fills the field
    uint8_t Unused44[4];
};

// The own character's object mode as the help topics switch it.
struct MSG_ObjectModeRequest {
    MSG_Header Header;
    int32_t nMode;
};

// The puzzle board asked for (its value is always 1).
struct MSG_PuzzleOpen {
    MSG_Header Header;
    int32_t nValue;
};

// A title-points action.
struct MSG_TitlePoints {
    MSG_Header Header;
    int32_t nAction;
};

// The territory's upgrade plan: the territory row and one bit per planned column.
struct MSG_UpgradePlan {
    MSG_Header Header;
    uint8_t byRow;
    uint8_t byColumns;
    uint8_t Unused14[2];
};

// The dungeon entry answer: the chosen tab, or the negative choice itself.
struct MSG_MatchingState {
    MSG_Header Header;
    int32_t nValue;
};

// A quest dropped from the quest log.
struct MSG_QuestRemoved {
    MSG_Header Header;
    int32_t nQuestId;
};

// The move to another server: the zone (or the server row) and the purpose.
struct MSG_GiveMoveServer {
    MSG_Header Header;
    int32_t nZone;
    int32_t nValue;
};
// A duel challenge: the chosen player, or with none chosen (0) the typed name.
struct MSG_Challenge {
    MSG_Header Header;
    int32_t nTargetId;
    char szName[16];  // ends in zeros when shorter
};
#pragma pack(pop)

static_assert(sizeof(MSG_AllianceGuild) == 16);
static_assert(offsetof(MSG_AllianceGuild, nGuildId) == 12);
static_assert(sizeof(MSG_PartyMemberRemove) == 16);
static_assert(offsetof(MSG_PartyMemberRemove, nMemberId) == 12);
static_assert(sizeof(MSG_PartyGroup) == 20);
static_assert(offsetof(MSG_PartyGroup, nExpMode) == 12);
static_assert(offsetof(MSG_PartyGroup, nItemMode) == 16);
static_assert(sizeof(MSG_ChatRoomClosed) == 16);
static_assert(offsetof(MSG_ChatRoomClosed, nRoom) == 12);
static_assert(sizeof(MSG_ConfirmPrompt) == 48);
static_assert(offsetof(MSG_ConfirmPrompt, szName) == 24);
static_assert(sizeof(MSG_ObjectModeRequest) == 16);
static_assert(offsetof(MSG_ObjectModeRequest, nMode) == 12);
static_assert(sizeof(MSG_PuzzleOpen) == 16);
static_assert(offsetof(MSG_PuzzleOpen, nValue) == 12);
static_assert(sizeof(MSG_TitlePoints) == 16);
static_assert(offsetof(MSG_TitlePoints, nAction) == 12);
static_assert(sizeof(MSG_UpgradePlan) == 16);
static_assert(offsetof(MSG_UpgradePlan, byRow) == 12);
static_assert(offsetof(MSG_UpgradePlan, byColumns) == 13);
static_assert(sizeof(MSG_MatchingState) == 16);
static_assert(offsetof(MSG_MatchingState, nValue) == 12);
static_assert(sizeof(MSG_QuestRemoved) == 16);
static_assert(offsetof(MSG_QuestRemoved, nQuestId) == 12);
static_assert(sizeof(MSG_GiveMoveServer) == 20);
static_assert(offsetof(MSG_GiveMoveServer, nZone) == 12);
static_assert(offsetof(MSG_GiveMoveServer, nValue) == 16);
static_assert(sizeof(MSG_Challenge) == 32);
static_assert(offsetof(MSG_Challenge, nTargetId) == 12);
static_assert(offsetof(MSG_Challenge, szName) == 16);
