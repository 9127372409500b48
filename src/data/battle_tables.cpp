#include <cstring>

#include "data/battle_tables.h"
#include "data/relic_records.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_readers.h"
#include "data/title_records.h"
#include "frame/log.h"

using table_io::Clear;
using table_io::ReadKeyedTable;
using table_io::ReadTable;

BattlefieldRecord g_Battlefield[4];
PositionRecord g_StartPosition[100];
PositionRecord g_BattlePosition[100];
StatusPointRow g_StatusPoint[2001];
StatRow g_Stat[6];
Siege01Record g_Siege01[26];
Siege02Record g_Siege02[20];
EasingRow g_Easing[105];
DungeonRecord g_Dungeon[56][4];
ExtractEventRow g_ExtractEvent[40];
PrisonRewardEntry g_PrisonReward[20];
uint8_t g_ArenaCharInfo[1296];
RelicUpgradeRow g_RelicUpgrade[384];
SafetimeValueRecord g_SafetimeValue[516];
ReliqueIconRow g_ReliqueIcon[128];
TitleLevelRecord g_TitleLevel[256][4];
char g_szTitleLevelText[256][4][64];
char g_szTitleText[256][128];

namespace {

int Traced(int result, const char* trace) {
    if (!result) DebugTrace("%s", trace);
    return result;
}

}  // namespace

int BASE_LoadBF() {
    return Traced(ReadTable("UI\\BF.bin", g_Battlefield, Clear::kNo), "Can't read BF.bin\r\n");
}

int BASE_LoadSPosition() {
    return Traced(ReadTable("UI\\SPosition.bin", g_StartPosition, Clear::kYes),
                  "Can't read SPosition.bin\r\n");
}

int BASE_LoadBPosition() {
    return Traced(ReadTable("UI\\BPosition.bin", g_BattlePosition, Clear::kYes),
                  "Can't read BPosition.bin\r\n");
}

int BASE_LoadEasing() {
    return Traced(ReadKeyedTable("UI\\Easing.bin", g_Easing, TableKey(), Clear::kNo),
                  "Can't read Easing.bin\r\n");
}

int BASE_LoadSiege01() {
    return ReadKeyedTable("UI\\Siege01.bin", g_Siege01, TableKey(), Clear::kNo);
}

int BASE_LoadSiege02() {
    return Traced(ReadKeyedTable("UI\\Siege02.bin", g_Siege02, TableKey(), Clear::kNo),
                  "Can't read Siege02.bin\r\n");
}

int BASE_LoadDun() {
    return Traced(ReadTable("UI\\Dun.bin", g_Dungeon, Clear::kYes), "Can't read Dun.bin\r\n");
}

int BASE_LoadExtractEvent() {
    return Traced(ReadTable("UI\\ExtractEvent.bin", g_ExtractEvent, Clear::kYes),
                  "Can't read ExtractEvent.bin\r\n");
}

int BASE_LoadPRR() {
    // Cleared only once the file has opened: a missing file leaves the table as it was.
    table_io::TableFile file("UI/PRR.bin");
    if (!file.IsOpen()) return 0;
    std::memset(g_PrisonReward, 0, sizeof(g_PrisonReward));
    file.Read(g_PrisonReward, sizeof(g_PrisonReward));
    return 1;
}

int BASE_LoadRU() {
    return Traced(ReadTable("UI\\RU.bin", g_RelicUpgrade, Clear::kYes), "Can't read RU.bin\r\n");
}

int BASE_LoadRSV() {
    return Traced(ReadTable("UI/RSV.bin", g_SafetimeValue, Clear::kNo), "SafetimeValue Fail\r\n");
}

int BASE_LoadReliqueIcon() {
    return Traced(ReadTable("UI/ReliqueIcon.bin", g_ReliqueIcon, Clear::kNo),
                  "Can't read UI/ReliqueIcon.bin\r\n");
}

int BASE_LoadTitle() {
    int result = table_io::ReadBlocks("UI/Title.bin",
                                      {{g_TitleLevel, sizeof(g_TitleLevel)},
                                       {g_szTitleLevelText, sizeof(g_szTitleLevelText)},
                                       {g_szTitleText, sizeof(g_szTitleText)}},
                                      Clear::kNo);
    table_io::TerminateTexts(table_io::BytesOf(g_szTitleLevelText), 64);
    table_io::TerminateTexts(table_io::BytesOf(g_szTitleText), 128);
    return Traced(result, "Title Fail\r\n");
}

int BASE_InitArenaCharInfo() {
    return Traced(ReadTable("UI\\ACInfo.bin", g_ArenaCharInfo, Clear::kYes),
                  "BASE_InitArenaCharInfo Fail\r\n");
}
