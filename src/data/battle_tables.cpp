#include <cstring>
#include <string_view>

#include "base/log.h"
#include "data/battle_tables.h"
#include "data/relic_records.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_readers.h"
#include "data/title_records.h"

using table_io::Clear;
using table_io::ReadKeyedTable;
using table_io::ReadTable;

BattlefieldRecord g_Battlefield[kBattlefieldCount];
PositionRecord g_StartPosition[kPositionCount];
PositionRecord g_BattlePosition[kPositionCount];
StatusPointRow g_StatusPoint[kStatusPointCount];
StatRow g_Stat[kStatCount];
Siege01Record g_Siege01[kSiege01Count];
Siege02Record g_Siege02[kSiege02Count];
EasingRow g_Easing[kEasingCount];
DungeonRecord g_Dungeon[kDungeonCount][kDungeonLevels];
// Both lists share one array: weapon rows at 0 to 19, armour rows at 20 to 39.
ExtractEventRow g_ExtractEvent[2 * kExtractEventRows];
PrisonRewardEntry g_PrisonReward[kPrisonRewardCount];
uint8_t g_ArenaCharInfo[1296];
RelicUpgradeRow g_RelicUpgrade[kRelicUpgradeCount];
SafetimeValueRecord g_SafetimeValue[kSafetimeValueCount];
ReliqueIconRow g_ReliqueIcon[128];
TitleLevelRecord g_TitleLevel[kTitleCount][kTitleLevelCount];
// Indexed by title and level exactly like g_TitleLevel, so one pair of indices finds both a record
// and its text.
char g_szTitleLevelText[kTitleCount][kTitleLevelCount][64];
char g_szTitleText[kTitleCount][128];

namespace {

// Passes the result through unchanged, so a loader can wrap its read in one expression; only a
// result of 0 writes the trace.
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

// A failure shows only in the result; no trace is written.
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
    // Rows the read does not reach are then zero instead of keeping entries of an earlier load.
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
    // The three blocks are listed in file order: level records, level texts, title texts. Changing
    // the order or a size would shift what lands in the later arrays.
    int result = table_io::ReadBlocks("UI/Title.bin",
                                      {{g_TitleLevel, sizeof(g_TitleLevel)},
                                       {g_szTitleLevelText, sizeof(g_szTitleLevelText)},
                                       {g_szTitleText, sizeof(g_szTitleText)}},
                                      Clear::kNo);
    // The widths 64 and 128 must match the last dimension of each array. This runs even after a
    // failed read, because the text lookups hand these buffers out as C strings.
    table_io::TerminateTexts(table_io::BytesOf(g_szTitleLevelText), 64);
    table_io::TerminateTexts(table_io::BytesOf(g_szTitleText), 128);
    return Traced(result, "Title Fail\r\n");
}

int BASE_InitArenaCharInfo() {
    return Traced(ReadTable("UI\\ACInfo.bin", g_ArenaCharInfo, Clear::kYes),
                  "BASE_InitArenaCharInfo Fail\r\n");
}

namespace game_tables {

const BattlefieldRecord* FindBattlefield(int number) {
    return table_io::RowAt(g_Battlefield, number);
}

const PositionRecord* FindStartPosition(int index) {
    return table_io::RowAt(g_StartPosition, index);
}

const PositionRecord* FindBattlePosition(int index) {
    return table_io::RowAt(g_BattlePosition, index);
}

const StatusPointRow* FindStatusPoint(int level) {
    return table_io::RowAt(g_StatusPoint, level);
}

const StatRow* FindStat(int index) {
    return table_io::RowAt(g_Stat, index);
}

const Siege01Record* FindSiege01(int index) {
    return table_io::RowAt(g_Siege01, index);
}

const Siege02Record* FindSiege02(int index) {
    return table_io::RowAt(g_Siege02, index);
}

const EasingRow* FindEasing(int item_level) {
    // Level 1 is row 0 and level 105 is row 104. Testing before the subtraction also keeps the
    // smallest int from overflowing.
    if (item_level < 1) return nullptr;
    return table_io::RowAt(g_Easing, item_level - 1);
}

const DungeonRecord* FindDungeon(int dungeon, int level) {
    if (dungeon < 1) return nullptr;  // row 0 is never filled
    auto* levels = table_io::RowAt(g_Dungeon, dungeon);
    // The level is checked against its own dungeon's four entries, so level 4 of dungeon 1 gives
    // null, not level 0 of dungeon 2.
    return levels != nullptr ? table_io::RowAt(*levels, level) : nullptr;
}

const ExtractEventRow* FindExtractEvent(bool armour, int row) {
    // Checked against one list, not the whole array: weapon row 20 would otherwise return the
    // first armour row. Armour row 3 is entry 23.
    if (row < 0 || row >= kExtractEventRows) return nullptr;
    return &g_ExtractEvent[(armour ? kExtractEventRows : 0) + row];
}

const PrisonRewardEntry* FindPrisonReward(int entry) {
    return table_io::RowAt(g_PrisonReward, entry);
}

const RelicUpgradeRow* FindRelicUpgradeRow(int row) {
    return table_io::RowAt(g_RelicUpgrade, row);
}

int FindRuRowById(int relic_id) {
    // Ids are 16-bit on the wire and in the table: compared as such.
    const auto id = static_cast<int16_t>(relic_id);
    // The first match wins if an id occurs twice; rows from kRelicUpgradeSearchCount on are not
    // searched.
    for (int i = 0; i < kRelicUpgradeSearchCount; ++i)
        if (g_RelicUpgrade[i].sRelicId == id) return i;
    return -1;
}

const SafetimeValueRecord* FindSafetimeValue(int ability) {
    return table_io::RowAt(g_SafetimeValue, ability);
}

const TitleLevelRecord* FindTitleLevel(int title, int level) {
    // Title id 0 means no title, so it is refused although the array has a row 0.
    if (title < 1) return nullptr;
    auto* levels = table_io::RowAt(g_TitleLevel, title);
    return levels != nullptr ? table_io::RowAt(*levels, level) : nullptr;
}

const char* FindTitleLevelText(int title, int level) {
    if (title < 1) return nullptr;
    auto* levels = table_io::RowAt(g_szTitleLevelText, title);
    if (levels == nullptr) return nullptr;
    auto* text = table_io::RowAt(*levels, level);
    // A title and level in range without a text give an empty string; null means an index out of
    // range.
    return text != nullptr ? *text : nullptr;
}

const char* FindTitleText(int title) {
    if (title < 1) return nullptr;
    auto* text = table_io::RowAt(g_szTitleText, title);
    return text != nullptr ? *text : nullptr;
}

// The length is bounded by the field, so a name filling it without a terminator is still read
// correctly. The view points into the record and must not outlive it.
std::string_view TitleName(const TitleLevelRecord& level) {
    return {level.szName, strnlen(level.szName, sizeof(level.szName))};
}

}  // namespace game_tables
