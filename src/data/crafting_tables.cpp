#include "data/crafting_records.h"
#include "data/refining_records.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_readers.h"
#include "frame/log.h"

using table_io::Clear;
using table_io::ReadKeyedTable;
using table_io::ReadTable;

MakeItemRecord g_MakeItems[26000];
RecipeRecord g_Recipe[3000];
RecipeRateRecord g_RecipeRate[350];
GearCoreRecord g_GearCore[1000];
ConvertCoreRecord g_ConvertCore[31];
int32_t g_nOverCoreValue[2];
uint8_t g_OverCoreByte[3];
OverCoreEntry g_OverCore[93];
DevirGuardUpgradeRecord g_DevirGuardUpgrade[120];
EventTradeRecord g_EventTradeReward[16];
EventTradeRecord g_EventTrade[16];
ReinforceRow g_ReinforceAW[2][105];
Reinforce2Row g_Reinforce2[2880];
Reinforce3Row g_Reinforce3[451];
StoneReinforceEntry g_StoneReinforce[56];
StoneSynthesizeEntry g_StoneSynthesize[3];

namespace {

int Traced(int result, const char* trace) {
    if (!result) DebugTrace("%s", trace);
    return result;
}

}  // namespace

int BASE_LoadMakeItems() {
    return Traced(ReadKeyedTable("UI\\MakeItems.bin", g_MakeItems, TableKey(), Clear::kNo),
                  "Can't read MakeItems.bin\r\n");
}

int BASE_LoadRecipeRate() {
    return ReadKeyedTable("UI\\RecipeRate.bin", g_RecipeRate, TableKey(), Clear::kNo);
}

int BASE_LoadRecipe() {
    // Each file is descrambled from its own first byte.
    int result = ReadKeyedTable("UI\\Recipe.bin", g_Recipe, TableKey(), Clear::kNo) && BASE_LoadRecipeRate();
    return Traced(result, "Can't read Recipe.bin\r\n");
}

int BASE_LoadReinforceAW() {
    static constexpr const char* kFiles[2] = {"UI\\ReinforceA01.bin", "UI\\ReinforceW01.bin"};
    for (int i = 0; i < 2; ++i) {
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
    if (!ReadTable("UI\\StoneReinforce.bin", g_StoneReinforce, Clear::kNo)) {
        DebugTrace("StoneReinforce Fail\r\n");
        return 0;
    }
    return Traced(ReadTable("UI\\StoneSynthesize.bin", g_StoneSynthesize, Clear::kNo),
                  "StoneSynthesize Fail\r\n");
}

int BASE_LoadEventTrade() {
    if (!ReadTable("UI\\EventTradeReward.bin", g_EventTradeReward, Clear::kNo)) {
        DebugTrace("EventTradeReward Fail\r\n");
        return 0;
    }
    return Traced(ReadTable("UI\\EventTrade.bin", g_EventTrade, Clear::kNo), "EventTrade Fail\r\n");
}

int BASE_LoadDU() {
    return Traced(ReadTable("UI\\DU.bin", g_DevirGuardUpgrade, Clear::kNo), "Can't read DU.bin\r\n");
}
