// One of the world scene's 33 tracked quests, as the navigation and title rows read it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kTrackedQuestCount = 33;

#pragma pack(push, 1)
struct TrackedQuestEntry {
    int16_t sQuestId;
    uint8_t Unused2[26];
    uint8_t byState;
    uint8_t Unused29[15];
};
#pragma pack(pop)
static_assert(sizeof(TrackedQuestEntry) == 44);
static_assert(offsetof(TrackedQuestEntry, byState) == 28);
