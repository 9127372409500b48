// Battlefield, position, status, siege, easing, dungeon, extraction, prison and arena tables.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kBattlefieldCount = 4;
inline constexpr int kPositionCount = 100;
inline constexpr int kStatusPointCount = 2001;
inline constexpr int kStatCount = 6;
inline constexpr int kSiege01Count = 26;
inline constexpr int kSiege02Count = 20;
inline constexpr int kEasingCount = 105;
inline constexpr int kEasingSteps = 20;
inline constexpr int kDungeonCount = 56;
inline constexpr int kDungeonLevels = 4;
inline constexpr int kExtractEventRows = 20;
inline constexpr int kPrisonRewardCount = 20;

// UI/BF.bin: record n for battlefield n (0 to 3), twenty-five 32-bit values.
struct BattlefieldRecord {
    int32_t nNumber;       // the battlefield's number
    int32_t nFixed[4];     // 4, 12, 24, 48 for battlefield 1; 12, 24, 36, 48 for the others
    int32_t nField20[4];   // the values at 20 to 32
    int32_t nField36[11];  // the values at 36 + 4k
    int32_t nField80[5];   // the values at 80 to 96
};
static_assert(sizeof(BattlefieldRecord) == 100);
static_assert(offsetof(BattlefieldRecord, nFixed) == 4);
static_assert(offsetof(BattlefieldRecord, nField20) == 20);
static_assert(offsetof(BattlefieldRecord, nField36) == 36);
static_assert(offsetof(BattlefieldRecord, nField80) == 80);

// UI\SPosition.bin and UI\BPosition.bin, in source order.
struct PositionRecord {
    int32_t nField0;    //
    int16_t sField4;    //
    int16_t sField6;    //
    int16_t sHigh;      // the source's first number divided by 100
    int16_t sLow;       // that number modulo 100
    uint8_t byField12;  //
    uint8_t Unnamed13[3];
    char szFirstName[64];   // the text before its first comma
    char szSecondName[64];  // the text after it
};
static_assert(sizeof(PositionRecord) == 144);
static_assert(offsetof(PositionRecord, sField4) == 4);
static_assert(offsetof(PositionRecord, sField6) == 6);
static_assert(offsetof(PositionRecord, sHigh) == 8);
static_assert(offsetof(PositionRecord, sLow) == 10);
static_assert(offsetof(PositionRecord, byField12) == 12);
static_assert(offsetof(PositionRecord, szFirstName) == 16);
static_assert(offsetof(PositionRecord, szSecondName) == 80);

struct StatusPointRow {  // by level
    int32_t nValue[25];
};
static_assert(sizeof(StatusPointRow) == 100);

struct StatRow {  // by class
    int16_t sValue[4];
    int32_t nValue;
};
static_assert(sizeof(StatRow) == 12);
static_assert(offsetof(StatRow, nValue) == 8);

// UI/Siege01.bin: record n for source row n (0 to 25).
struct Siege01Record {
    int16_t sField0;
    uint8_t Unnamed2[2];
    int32_t nFirst[6];  // at 4 + 4k
    uint8_t Unnamed28[4];
    int64_t llFirst[6];   // at 32 + 8k, widened with the sign
    int32_t nSecond[6];   // at 80 + 4k
    int64_t llSecond[6];  // at 104 + 8k, widened
};
static_assert(sizeof(Siege01Record) == 152);
static_assert(offsetof(Siege01Record, nFirst) == 4);
static_assert(offsetof(Siege01Record, Unnamed28) == 28);
static_assert(offsetof(Siege01Record, llFirst) == 32);
static_assert(offsetof(Siege01Record, nSecond) == 80);
static_assert(offsetof(Siege01Record, llSecond) == 104);

// UI/Siege02.bin: record n for source row n (0 to 19).
struct Siege02Record {
    int16_t sField0;
    uint8_t byField2;
    uint8_t byField3;
    uint8_t Unnamed4[4];
    int64_t llField8;    // widened with the sign
    int16_t sItem[12];   // at 16 + 2k
    uint8_t byItem[12];  // at 40 + k
    char szText[132];    // plain text, at most 126 characters
};
static_assert(sizeof(Siege02Record) == 184);
static_assert(offsetof(Siege02Record, byField3) == 3);
static_assert(offsetof(Siege02Record, llField8) == 8);
static_assert(offsetof(Siege02Record, sItem) == 16);
static_assert(offsetof(Siege02Record, byItem) == 40);
static_assert(offsetof(Siege02Record, szText) == 52);

// UI/Easing.bin: row n - 1 for item level n (1 to 105), twenty steps.
struct EasingRow {
    int16_t sStep[kEasingSteps];  // at 2j
    int32_t nStep[kEasingSteps];  // at 40 + 4j: read by item level and refine step
};
static_assert(sizeof(EasingRow) == 120);
static_assert(offsetof(EasingRow, nStep) == 40);

// UI/Dun.bin: by dungeon (1 to 55) and level (0 to 3).
struct DungeonRecord {
    int16_t sField0;
    int16_t sField2;
    int16_t sField4;
    int16_t sField6;
    int16_t sField8;
    uint8_t Unnamed10[2];
    int32_t nField12;
    int16_t sField16;
    uint8_t byField18;
    uint8_t byField19;
    uint8_t byField20;
    uint8_t byField21;
    int16_t sField22;
    int16_t sField24;
    uint8_t Unnamed26[2];
    int32_t nField28;
    int32_t nField32;
    int32_t nField36;
};
static_assert(sizeof(DungeonRecord) == 40);
static_assert(offsetof(DungeonRecord, sField8) == 8);
static_assert(offsetof(DungeonRecord, nField12) == 12);
static_assert(offsetof(DungeonRecord, sField16) == 16);
static_assert(offsetof(DungeonRecord, byField18) == 18);
static_assert(offsetof(DungeonRecord, byField21) == 21);
static_assert(offsetof(DungeonRecord, sField22) == 22);
static_assert(offsetof(DungeonRecord, sField24) == 24);
static_assert(offsetof(DungeonRecord, nField28) == 28);
static_assert(offsetof(DungeonRecord, nField36) == 36);

// UI/ExtractEvent.bin: 20 weapon rows, then 20 armour rows.
struct ExtractEventRow {
    int32_t nKey;        // compared with the item's level
    int32_t nValue[12];  // at 4 to 48
};
static_assert(sizeof(ExtractEventRow) == 52);
static_assert(offsetof(ExtractEventRow, nValue) == 4);

// UI/PRR.bin: entry n (0 to 19).
struct PrisonRewardEntry {
    int16_t sItemId;     // 0 to 25999
    int16_t sCount;      // at most the item's largest stack
    int16_t sChance[4];  // in each of four draws, in thousandths
};
static_assert(sizeof(PrisonRewardEntry) == 12);
static_assert(offsetof(PrisonRewardEntry, sCount) == 2);
static_assert(offsetof(PrisonRewardEntry, sChance) == 4);

extern BattlefieldRecord g_Battlefield[kBattlefieldCount];
extern PositionRecord g_StartPosition[kPositionCount];
extern PositionRecord g_BattlePosition[kPositionCount];
extern StatusPointRow g_StatusPoint[kStatusPointCount];
extern StatRow g_Stat[kStatCount];
extern Siege01Record g_Siege01[kSiege01Count];
extern Siege02Record g_Siege02[kSiege02Count];
extern EasingRow g_Easing[kEasingCount];
extern DungeonRecord g_Dungeon[kDungeonCount][kDungeonLevels];
extern ExtractEventRow g_ExtractEvent[2 * kExtractEventRows];
extern PrisonRewardEntry g_PrisonReward[kPrisonRewardCount];
extern uint8_t g_ArenaCharInfo[1296];

namespace game_tables {

// Records by their index; null outside the table.
const BattlefieldRecord* FindBattlefield(int number);           // 0 to 3
const PositionRecord* FindStartPosition(int index);             // 0 to 99
const PositionRecord* FindBattlePosition(int index);            // 0 to 99
const StatusPointRow* FindStatusPoint(int level);               // 0 to 2000
const StatRow* FindStat(int index);                             // 0 to 5
const Siege01Record* FindSiege01(int index);                    // 0 to 25
const Siege02Record* FindSiege02(int index);                    // 0 to 19
const EasingRow* FindEasing(int item_level);                    // 1 to 105
const DungeonRecord* FindDungeon(int dungeon, int level);       // 1 to 55, 0 to 3
const ExtractEventRow* FindExtractEvent(bool armour, int row);  // 0 to 19 of either list
const PrisonRewardEntry* FindPrisonReward(int entry);           // 0 to 19

}  // namespace game_tables
