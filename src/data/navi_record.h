// A record of the navigation table (UI/Navi.bin, 100 records of 76 bytes, read whole into g_Navi):
// the quest it guides to, the NPC that completes it and the quest's area.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kNaviRecordCount = 100;
// The NPC positions hold indices 0..2047; a larger index names none.
inline constexpr int kNaviLastNpc = 2047;

#pragma pack(push, 1)
struct NaviRecord {
    int16_t sQuestId;  // 0 = no record
    int16_t sNpc;
    int16_t sX1, sZ1, sX2, sZ2;
    char szText[64];
};
#pragma pack(pop)
static_assert(sizeof(NaviRecord) == 76);
static_assert(offsetof(NaviRecord, sNpc) == 2);
static_assert(offsetof(NaviRecord, sX1) == 4);
static_assert(offsetof(NaviRecord, sZ2) == 10);
static_assert(offsetof(NaviRecord, szText) == 12);

// A copy of record n of the loaded table; zeros for n outside 0..99.
NaviRecord BASE_GetNaviRecord(int n);
