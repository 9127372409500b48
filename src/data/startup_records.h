// The server list `SL.bin` and the settings block `UI/TCC.bin`, read by the program entry.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kServerGroupCount = 7;
inline constexpr int kServerChannelCount = 32;

// Entry (group, channel) of the server list; an unused entry is all zero.
struct ServerEntry {
    char szAddress[32];  // dotted IPv4 text
    uint8_t IP[4];       // the same address, first number first
    char szName[24];
    int32_t nCurrent;
    int32_t nNation;
    int32_t nChannel;
};
static_assert(sizeof(ServerEntry) == 72);
static_assert(offsetof(ServerEntry, IP) == 32);
static_assert(offsetof(ServerEntry, szName) == 36);
static_assert(offsetof(ServerEntry, nCurrent) == 60);
static_assert(offsetof(ServerEntry, nNation) == 64);
static_assert(offsetof(ServerEntry, nChannel) == 68);

extern ServerEntry g_ServerTable[kServerGroupCount][kServerChannelCount];

struct TCCSettings {
    int64_t llTier3ExpStep;    // the third class tier's experience is shown modulo this
    uint8_t byButtonValue[2];  // written through texts 2325 and 2326
    uint8_t byUnread10;
    uint8_t byTitlePointsPerSlot;
    uint8_t byTier3Mark;
    uint8_t byUnread13[3];
};
static_assert(sizeof(TCCSettings) == 16);
static_assert(offsetof(TCCSettings, byTitlePointsPerSlot) == 11);
static_assert(offsetof(TCCSettings, byTier3Mark) == 12);

extern TCCSettings g_TCC;
