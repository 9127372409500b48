// The NPC table of the developer text readers: record n for NPC number n (0..2047). The quest
// text reader adds the quests each NPC gives; nothing else in the client reads it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kNpcRecordCount = 2048;
inline constexpr int kNpcQuestCount = 48;

struct NpcMenuEntry {
    char szCaption[64];
    int32_t nKind;  // 0 = free
};
static_assert(sizeof(NpcMenuEntry) == 68);

struct NpcRecord {
    int16_t sNpcId;  // 0..4095, 0 = no NPC in this record
    int16_t sX;
    int16_t sZ;
    int16_t sAngle;   // degrees
    int16_t sSpeech;  // dialogue record number
    uint8_t Reserved10[6];
    int16_t sSound[4];
    char szTitle[32];
    NpcMenuEntry Menu[6];
    int16_t sQuest[kNpcQuestCount];  // quest numbers the NPC gives, 0 = free
    uint8_t Reserved560[32];
    uint8_t byRebirth;
    uint8_t byZone;
    uint8_t byNation;
    uint8_t byLevel;
};
static_assert(sizeof(NpcRecord) == 596);
static_assert(offsetof(NpcRecord, sSound) == 16);
static_assert(offsetof(NpcRecord, szTitle) == 24);
static_assert(offsetof(NpcRecord, Menu) == 56);
static_assert(offsetof(NpcRecord, sQuest) == 464);
static_assert(offsetof(NpcRecord, byRebirth) == 592);
static_assert(offsetof(NpcRecord, byLevel) == 595);

extern NpcRecord g_NpcTable[kNpcRecordCount];
