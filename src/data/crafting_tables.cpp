#include "base/log.h"
#include "data/crafting_records.h"
#include "data/refining_records.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_readers.h"

using table_io::Clear;
using table_io::ReadKeyedTable;
using table_io::ReadTable;

// Indexed by item id, so row 0 belongs to no item and FindMakeItem refuses it.
MakeItemRecord g_MakeItems[kMakeItemCount];
RecipeRecord g_Recipe[kRecipeCount];
RecipeRateRecord g_RecipeRate[kRecipeRateCount];
GearCoreRecord g_GearCore[kGearCoreCount];
ConvertCoreRecord g_ConvertCore[31];
int32_t g_nOverCoreValue[2];
uint8_t g_OverCoreByte[3];
OverCoreEntry g_OverCore[kOverCoreCount];
DevirGuardUpgradeRecord g_DevirGuardUpgrade[120];
EventTradeRecord g_EventTradeReward[16];
EventTradeRecord g_EventTrade[16];
// The first index is 0 for the A file and 1 for the W file; BASE_LoadReinforceAW and
// FindReinforceRow must keep the same order.
ReinforceRow g_ReinforceAW[2][kReinforceRowCount];
Reinforce2Row g_Reinforce2[kReinforce2RowCount];
Reinforce3Row g_Reinforce3[kReinforce3RowCount];
// A flat array, all levels of one grade after another; FindStoneReinforce works out the position.
StoneReinforceEntry g_StoneReinforce[kStoneGradeCount * kStoneReinforceLevels];
StoneSynthesizeEntry g_StoneSynthesize[kStoneSynthesizeGrades];
int16_t g_StoneList[kStoneGradeCount][kStoneListLevels][kStoneListItems];

namespace {

// Hands the result back unchanged so a loader can return it directly. The text goes through "%s"
// so that a percent sign in it is not read as a format.
int Traced(int result, const char* trace) {
    if (!result) DebugTrace("%s", trace);
    return result;
}

}  // namespace

int BASE_LoadMakeItems() {
    return Traced(ReadKeyedTable("UI\\MakeItems.bin", g_MakeItems, TableKey(), Clear::kNo),
                  "Can't read MakeItems.bin\r\n");
}

// Leaves no trace itself; BASE_LoadRecipe reports its failure.
int BASE_LoadRecipeRate() {
    return ReadKeyedTable("UI\\RecipeRate.bin", g_RecipeRate, TableKey(), Clear::kNo);
}

// The rate table is read only after the recipes succeed, and a failure of either gives the same
// Recipe.bin message.
int BASE_LoadRecipe() {
    // Each file is descrambled from its own first byte.
    int result = ReadKeyedTable("UI\\Recipe.bin", g_Recipe, TableKey(), Clear::kNo) && BASE_LoadRecipeRate();
    return Traced(result, "Can't read Recipe.bin\r\n");
}

int BASE_LoadReinforceAW() {
    static constexpr const char* kFiles[2] = {"UI\\ReinforceA01.bin", "UI\\ReinforceW01.bin"};
    for (int i = 0; i < 2; ++i) {
        // The first failure ends the loop: if the A file fails the W file is not tried, and if
        // only W fails the A rows stay loaded.
        if (!ReadKeyedTable(kFiles[i], g_ReinforceAW[i], TableKey(), Clear::kNo)) {
            DebugTrace("Can't read %s\r\n", kFiles[i]);
            return 0;
        }
    }
    return 1;
}

int BASE_LoadReinforce2() {
    return Traced(ReadKeyedTable("UI\\Reinforce2.bin", g_Reinforce2, TableKey(), Clear::kNo),
                  "Can't read Reinforce2.bin\r\n");
}

int BASE_LoadReinforce3() {
    return Traced(ReadKeyedTable("UI\\Reinforce3.bin", g_Reinforce3, TableKey(), Clear::kNo),
                  "Can't read Reinforce3.bin\r\n");
}

int BASE_LoadGearCore() {
    return Traced(ReadTable("UI\\GearCore.bin", g_GearCore, Clear::kNo), "GearCore Fail\r\n");
}

int BASE_LoadConvertCore() {
    return Traced(ReadTable("UI\\ConvertCore.bin", g_ConvertCore, Clear::kNo), "ConvertCore Fail\r\n");
}

int BASE_LoadOverCore() {
    // The settings are read piece by piece because they are packed in the file: 4 + 4 + 1 + 1 + 1
    // = 11 bytes, then 93 pairs of 4 bytes. A plain struct would put padding before the pairs or
    // after them.
    int result = table_io::ReadBlocks("UI\\OverCore.bin",
                                      {{&g_nOverCoreValue[0], 4},
                                       {&g_nOverCoreValue[1], 4},
                                       {&g_OverCoreByte[0], 1},
                                       {&g_OverCoreByte[1], 1},
                                       {&g_OverCoreByte[2], 1},
                                       {g_OverCore, sizeof(g_OverCore)}},
                                      Clear::kNo);
    return Traced(result, "OverCore Fail\r\n");
}

int BASE_LoadStoneTables() {
    // The second file is read only when the first succeeded, so a result of 0 can mean that just
    // one of the two tables was filled.
    if (!ReadTable("UI\\StoneReinforce.bin", g_StoneReinforce, Clear::kNo)) {
        DebugTrace("StoneReinforce Fail\r\n");
        return 0;
    }
    return Traced(ReadTable("UI\\StoneSynthesize.bin", g_StoneSynthesize, Clear::kNo),
                  "StoneSynthesize Fail\r\n");
}

int BASE_LoadEventTrade() {
    // These are the two files BASE_ConvertEventTrade writes, whose 16 records of 8 bytes match the
    // arrays here.
    if (!ReadTable("UI\\EventTradeReward.bin", g_EventTradeReward, Clear::kNo)) {
        DebugTrace("EventTradeReward Fail\r\n");
        return 0;
    }
    return Traced(ReadTable("UI\\EventTrade.bin", g_EventTrade, Clear::kNo), "EventTrade Fail\r\n");
}

int BASE_LoadDU() {
    // Reads the table BASE_ConvertDevirGuardUpgrade writes, with records in the order of its three
    // keys.
    return Traced(ReadTable("UI\\DU.bin", g_DevirGuardUpgrade, Clear::kNo), "Can't read DU.bin\r\n");
}

int BASE_FindRecipeIndex(int item_id) {
    if (item_id == 0) return -1;  // the empty rows after the last recipe hold 0
    // Walks the whole array without stopping at an empty row; of two rows with the same id the
    // first wins.
    for (int i = 0; i < kRecipeCount; ++i)
        if (g_Recipe[i].nItemId == item_id) return i;
    return -1;
}

int BASE_FindRecipeRateIndex(int key) {
    // Key 0 has no special case here and matches the first row whose id is 0. BASE_GetRecipeRate
    // refuses ids below 1 before it calls.
    for (int i = 0; i < kRecipeRateCount; ++i)
        if (g_RecipeRate[i].nItemId == key) return i;
    return -1;
}

namespace game_tables {

const MakeItemRecord* FindMakeItem(int item_id) {
    // Row 0 exists in the array, so id 0 has to be turned away here.
    if (item_id < 1) return nullptr;
    return table_io::RowAt(g_MakeItems, item_id);
}

int RecipeRate(const RecipeRateRecord& row, int refine_level) {
    // Keeps the index inside the 16 rates and turns a negative level into a rate of 0.
    if (refine_level < 0 || refine_level >= kRecipeRefineLevels) return 0;
    return row.sRate[refine_level];
}

int FindGearCoreRow(int key, int item_id, int refine_level) {
    for (int i = 0; i < kGearCoreCount; ++i) {
        const GearCoreRecord& row = g_GearCore[i];
        if (row.cKey != key || row.sItemId != item_id) continue;
        // The first row with this key and item decides, even if a later one has a lower minimum.
        // With a minimum of 7, level 5 gives -2 and level 7 gives the index.
        return refine_level < row.cMinRefine ? -2 : i;
    }
    return -1;
}

int OverCoreGroup(int item_id) {
    // The unused pairs hold id 0, so without the lower bound id 0 would return the group of an
    // empty pair.
    if (item_id < 1 || item_id >= kMakeItemCount) return -1;
    for (const OverCoreEntry& entry : g_OverCore)
        if (entry.sItemId == item_id) return entry.sGroup;
    return -1;
}

const ReinforceRow* FindReinforceRow(bool weapon, int row_number) {
    if (row_number < 1) return nullptr;
    // Row numbers count from 1, so number 1 is index 0.
    return table_io::RowAt(g_ReinforceAW[weapon ? 1 : 0], row_number - 1);
}

const Reinforce2Row* FindReinforce2Row(int row) {
    return table_io::RowAt(g_Reinforce2, row);
}

const Reinforce3Row* FindReinforce3Row(int row) {
    return table_io::RowAt(g_Reinforce3, row);
}

int32_t Reinforce2Bonus(const Reinforce2Row& row, bool second, int refine_level) {
    if (refine_level < 1 || refine_level > kMaxRefineLevel) return 0;
    // Level 1 uses the first entry; an unrefined item at level 0 has none and gets 0.
    return (second ? row.nSecond : row.nFirst)[refine_level - 1];
}

int32_t Reinforce3Value(const Reinforce3Row& row, bool second, int refine_level) {
    if (refine_level < 4 || refine_level > kMaxRefineLevel) return 0;
    // The entries begin at level 4, so level 4 reads index 0 and level 5 index 1; lower levels
    // give 0.
    return (second ? row.nSecond : row.nFirst)[refine_level - 4];
}

const StoneReinforceEntry* FindStoneReinforce(int grade, int level) {
    // Both limits matter in a flat array: a level one too high would land on the first level of
    // the next grade.
    if (grade < 1 || grade > kStoneGradeCount || level < 1 || level > kStoneReinforceLevels) return nullptr;
    return &g_StoneReinforce[(grade - 1) * kStoneReinforceLevels + (level - 1)];
}

const StoneSynthesizeEntry* FindStoneSynthesize(int grade) {
    if (grade < 1) return nullptr;
    // Grades count from 1 and rows from 0.
    return table_io::RowAt(g_StoneSynthesize, grade - 1);
}

const int16_t* FindStoneList(int grade, int level) {
    if (grade < 1 || grade > kStoneGradeCount || level < 1 || level > kStoneListLevels) return nullptr;
    // Points at the first of kStoneListItems values. The pointer does not carry that length, so
    // the caller must stop there.
    return g_StoneList[grade - 1][level - 1];
}

}  // namespace game_tables
