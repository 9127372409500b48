// Records of the refining tables.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kReinforce2RowCount = 2880;
inline constexpr int kReinforce3RowCount = 451;
inline constexpr int kReinforceRowCount = 105;
inline constexpr int kMaxRefineLevel = 15;
inline constexpr int kStoneGradeCount = 4;
inline constexpr int kStoneReinforceLevels = 14;
inline constexpr int kStoneSynthesizeGrades = 3;
inline constexpr int kStoneListLevels = 15;
inline constexpr int kStoneListItems = 9;

// UI\ReinforceA01.bin and UI\ReinforceW01.bin: row n - 1 for row number n (1 to 105).
struct ReinforceRow {
    int32_t nField0;
    int32_t nField4;
    int16_t sValue[15];
    int16_t sField38;  // always 0
};
static_assert(sizeof(ReinforceRow) == 40);
static_assert(offsetof(ReinforceRow, nField4) == 4);
static_assert(offsetof(ReinforceRow, sValue) == 8);
static_assert(offsetof(ReinforceRow, sField38) == 38);

// UI\Reinforce2.bin: the bonuses at refine levels 1 to 15 (index level - 1); index 15 is always 0.
struct Reinforce2Row {
    int32_t nFirst[16];   // abilities 2 and 8
    int32_t nSecond[16];  // abilities 3, 215 and 9
};
static_assert(sizeof(Reinforce2Row) == 128);
static_assert(offsetof(Reinforce2Row, nSecond) == 64);

// UI\Reinforce3.bin: the values at refine levels 4 to 15 (index level - 4).
struct Reinforce3Row {
    uint8_t Unnamed0[12];
    int32_t nFirst[12];
    uint8_t Unnamed60[16];
    int32_t nSecond[12];
    uint8_t Unnamed124[4];
};
static_assert(sizeof(Reinforce3Row) == 128);
static_assert(offsetof(Reinforce3Row, nFirst) == 12);
static_assert(offsetof(Reinforce3Row, Unnamed60) == 60);
static_assert(offsetof(Reinforce3Row, nSecond) == 76);
static_assert(offsetof(Reinforce3Row, Unnamed124) == 124);

// UI\StoneReinforce.bin: entry (grade - 1) * 14 + (level - 1).
struct StoneReinforceEntry {
    int32_t nRate;     // success rate in ten-thousandths, 1 to 10000
    uint32_t dwMoney;  // price
};
static_assert(sizeof(StoneReinforceEntry) == 8);
static_assert(offsetof(StoneReinforceEntry, dwMoney) == 4);

// UI\StoneSynthesize.bin: entry grade - 1.
struct StoneSynthesizeEntry {
    int16_t sBaseRate;
    int16_t sCountRate;   // per stone counted
    int16_t sLevelRate;   // per level
    int16_t sLimitLevel;  // 1 to 15
    uint32_t dwMoney;
};
static_assert(sizeof(StoneSynthesizeEntry) == 12);
static_assert(offsetof(StoneSynthesizeEntry, sLimitLevel) == 6);
static_assert(offsetof(StoneSynthesizeEntry, dwMoney) == 8);

// Armour rows, then weapon rows, stored one after the other.
extern ReinforceRow g_ReinforceAW[2][kReinforceRowCount];
extern Reinforce2Row g_Reinforce2[kReinforce2RowCount];
extern Reinforce3Row g_Reinforce3[kReinforce3RowCount];
extern StoneReinforceEntry g_StoneReinforce[kStoneGradeCount * kStoneReinforceLevels];
extern StoneSynthesizeEntry g_StoneSynthesize[kStoneSynthesizeGrades];
// Stones by grade and level; only the developer reader fills it, so in the client it stays empty.
extern int16_t g_StoneList[kStoneGradeCount][kStoneListLevels][kStoneListItems];

namespace game_tables {

// The armour or weapon refining row of a row number 1 to 105; null outside.
const ReinforceRow* FindReinforceRow(bool weapon, int row_number);
// Rows by their index; null outside the table.
const Reinforce2Row* FindReinforce2Row(int row);
const Reinforce3Row* FindReinforce3Row(int row);
// The first or second bonus of a refine level 1 to 15; 0 for other levels.
int32_t Reinforce2Bonus(const Reinforce2Row& row, bool second, int refine_level);
// The first or second value of a refine level 4 to 15; 0 for other levels.
int32_t Reinforce3Value(const Reinforce3Row& row, bool second, int refine_level);
// Stone terms by grade (1 to 4) and level (1 to 14), and synthesis terms by grade (1 to 3); null
// outside.
const StoneReinforceEntry* FindStoneReinforce(int grade, int level);
const StoneSynthesizeEntry* FindStoneSynthesize(int grade);
// The nine stone ids of a grade (1 to 4) and level (1 to 15); null outside.
const int16_t* FindStoneList(int grade, int level);

}  // namespace game_tables
