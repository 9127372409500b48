// Battlefield, position, status, siege, easing, dungeon, extraction, prison and arena tables.
#pragma once

#include <cstdint>

struct BattlefieldRecord {
    int32_t nValue[25];
};
static_assert(sizeof(BattlefieldRecord) == 100);

struct PositionRecord {  // UI\SPosition.bin and UI\BPosition.bin
    uint8_t Data[144];
};
static_assert(sizeof(PositionRecord) == 144);

struct StatusPointRow {  // by level
    int32_t nValue[25];
};
static_assert(sizeof(StatusPointRow) == 100);

struct StatRow {  // by class
    int16_t sValue[4];
    int32_t nValue;
};
static_assert(sizeof(StatRow) == 12);

struct Siege01Record {
    uint8_t Data[152];
};
static_assert(sizeof(Siege01Record) == 152);

struct Siege02Record {
    uint8_t Data[184];
};
static_assert(sizeof(Siege02Record) == 184);

struct EasingRow {
    uint8_t Data[120];
};
static_assert(sizeof(EasingRow) == 120);

struct DungeonRecord {  // by dungeon and level
    uint8_t Data[40];
};
static_assert(sizeof(DungeonRecord) == 40);

struct ExtractEventRow {  // 20 weapon rows, then 20 armour rows
    uint8_t Data[52];
};
static_assert(sizeof(ExtractEventRow) == 52);

struct PrisonRewardEntry {
    uint8_t Data[12];
};
static_assert(sizeof(PrisonRewardEntry) == 12);

extern BattlefieldRecord g_Battlefield[4];
extern PositionRecord g_StartPosition[100];
extern PositionRecord g_BattlePosition[100];
extern StatusPointRow g_StatusPoint[2001];
extern StatRow g_Stat[6];
extern Siege01Record g_Siege01[26];
extern Siege02Record g_Siege02[20];
extern EasingRow g_Easing[105];
extern DungeonRecord g_Dungeon[56][4];
extern ExtractEventRow g_ExtractEvent[40];
extern PrisonRewardEntry g_PrisonReward[20];
extern uint8_t g_ArenaCharInfo[1296];
