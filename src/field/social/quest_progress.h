// One of the own character's 33 running quests, as the server reports it and the scene keeps it:
// the whole quest progress message (its header included), 44 bytes. The quest table of the scene
// (m_QuestLog) and the quest log file hold these records as they stand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/msg_header.h"

inline constexpr int kQuestObjectiveCount = 5;

#pragma pack(push, 1)
struct QuestProgress {
    MSG_Header Header;
    int16_t sQuestId;  // 1..7167, 0 = empty slot
    uint8_t byKind[kQuestObjectiveCount];
    uint8_t byCount[kQuestObjectiveCount];
    uint8_t byRequired[kQuestObjectiveCount];
    uint8_t Unused29;
    // A monster id, an item id, or for the timed kind a duration in seconds; below 1 none.
    int16_t sTarget[kQuestObjectiveCount];
    uint8_t byDone;  // 1 when every objective is complete
    uint8_t Unused41[3];
};
#pragma pack(pop)
static_assert(sizeof(QuestProgress) == 44);
static_assert(offsetof(QuestProgress, sQuestId) == 12);
static_assert(offsetof(QuestProgress, byKind) == 14);
static_assert(offsetof(QuestProgress, byCount) == 19);
static_assert(offsetof(QuestProgress, byRequired) == 24);
static_assert(offsetof(QuestProgress, sTarget) == 30);
static_assert(offsetof(QuestProgress, byDone) == 40);
