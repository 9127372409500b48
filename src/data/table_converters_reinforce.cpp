// The converters of the refining, stone and over-core tables, and the routines kept beside the
// converters that nothing calls.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/converter_source.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/refining_records.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/table_tools.h"
#include "data/text_rules.h"
#include "platform/fs/path_resolver.h"

using namespace converter_source;
using table_io::BytesOf;

uint16_t g_IconItemList[kIconItemListCount];

namespace {

// Takes the line by value because the commas are overwritten in its own buffer; the caller's
// string stays as it was read.
std::vector<std::string> RowColumns(std::string line) {
    BASE_CommasToSpaces(line.data(), 0);
    return Columns(line);
}

// Checks the key before anything else, so without a valid TableKey no file is written. The
// scrambling runs on a copy because the callers pass their live global tables, which must stay
// readable in memory.
bool WriteTableKeyed(const char* path, std::span<const uint8_t> plain) {
    const KeyText key = TableKey();
    if (!key.Valid()) return false;
    std::vector<uint8_t> stored(plain.begin(), plain.end());
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    return table_tools::WriteWhole(path, stored);
}

// Rows keyed by their row number in column 1 within low..high, after one heading line and up to
// `max_lines` lines; each row's fields go into record (number - low + base).
bool ReadRowTable(SourceLines& lines, int max_lines, int64_t low, int64_t high, std::span<uint8_t> table,
                  size_t record_size, int64_t first_index, const std::vector<Field>& fields,
                  const char* name) {
    // The first line is read only to step over the heading; its text is overwritten by the first
    // row.
    std::string line;
    lines.Next(line);
    // Skipped lines use up max_lines as well. The callers pass twice their row count, which leaves
    // room for blank or out-of-range lines among the rows.
    for (int count = 0; count < max_lines && lines.Next(line); ++count) {
        const auto columns = RowColumns(line);
        int64_t number = 0;
        if (columns.empty() || !ParseNumber(columns[0], false, number) || number < low || number > high)
            continue;
        // With low 1 and first_index 1, row 5 goes to record 5 and record 0 stays unused; with
        // first_index 0 it goes to record 4. The index is not compared with the span, so the
        // caller's table must hold at least high - low + first_index + 1 records. A repeated
        // number is stored over the earlier row.
        const size_t index = static_cast<size_t>(number - low + first_index);
        // A bad column is only traced: the row is not retried and the conversion goes on with the
        // next line.
        if (!StoreFields(table.data() + index * record_size, fields, columns))
            DebugTrace("%s : row %d has a column without a number\r\n", name, static_cast<int>(number));
    }
    return true;
}

}  // namespace

// Fills a local table first and copies it to g_Reinforce2 after the read, so a source that does
// not open leaves the global as it was. The copy comes before the write: a return of 0 from a
// failed write still leaves the new rows in memory.
int BASE_InitReinforce2() {
    SourceLines lines("UI/Reinforce02.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can't open Reinforce02.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields;
    // Each level takes two neighbouring columns that land in two separate arrays: level 0 reads
    // columns 2 and 3 into offsets 0 and 64, level 1 reads columns 4 and 5 into offsets 4 and 68.
    // The first array has room for 16 values before it would run into the second.
    for (int k = 0; k < kMaxRefineLevel; ++k) {
        fields.push_back({static_cast<uint16_t>(4 * k), 4, static_cast<uint8_t>(2 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(64 + 4 * k), 4, static_cast<uint8_t>(3 + 2 * k)});
    }
    std::vector<Reinforce2Row> table(kReinforce2RowCount);
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(table.data()), table.size() * sizeof(Reinforce2Row));
    // Row numbers start at 1 and keep their own index, so the highest accepted number is one less
    // than the row count and record 0 is not filled.
    ReadRowTable(lines, 2 * kReinforce2RowCount, 1, kReinforce2RowCount - 1, bytes, sizeof(Reinforce2Row), 1,
                 fields, "Reinforce02.csv");
    std::memcpy(g_Reinforce2, table.data(), sizeof(g_Reinforce2));
    return WriteTableKeyed("UI/Reinforce2.bin", BytesOf(g_Reinforce2)) ? 1 : 0;
}

// Works in the same steps as BASE_InitReinforce2, with a different record layout and its own pair
// of files.
int BASE_InitReinforce3() {
    SourceLines lines("UI/Reinforce03.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can't open Reinforce03.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields;
    // Twelve column pairs starting at columns 6 and 7: k = 0 fills offsets 12 and 76, k = 11 reads
    // columns 28 and 29 into offsets 56 and 120. Columns 2 to 5 and the bytes between the two
    // arrays are not touched by these fields.
    for (int k = 0; k < 12; ++k) {
        fields.push_back({static_cast<uint16_t>(12 + 4 * k), 4, static_cast<uint8_t>(6 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(76 + 4 * k), 4, static_cast<uint8_t>(7 + 2 * k)});
    }
    std::vector<Reinforce3Row> table(kReinforce3RowCount);
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(table.data()), table.size() * sizeof(Reinforce3Row));
    ReadRowTable(lines, 2 * kReinforce3RowCount, 1, kReinforce3RowCount - 1, bytes, sizeof(Reinforce3Row), 1,
                 fields, "Reinforce03.csv");
    std::memcpy(g_Reinforce3, table.data(), sizeof(g_Reinforce3));
    return WriteTableKeyed("UI/Reinforce3.bin", BytesOf(g_Reinforce3)) ? 1 : 0;
}

// Converts the armour and weapon sources as one pair: both must open before either is read, and
// both halves are read before g_ReinforceAW changes. The output files are written one after the
// other, so a failure on the second leaves the first already written.
int BASE_InitReinforceAW() {
    SourceLines armour("UI/ReinforceA01.csv", "r", 4096);
    SourceLines weapon("UI/ReinforceW01.csv", "r", 4096);
    if (!armour.IsOpen() || !weapon.IsOpen()) {
        Box("Can't open ReinforceA01.csv or ReinforceW01.csv", "Warning");
        return 0;
    }
    // Two 4-byte fields from columns 2 and 3, then fifteen 2-byte fields from columns 4 to 18 at
    // offsets 8 to 36.
    std::vector<Field> fields{{0, 4, 2}, {4, 4, 3}};
    for (int j = 0; j < 15; ++j)
        fields.push_back({static_cast<uint16_t>(8 + 2 * j), 2, static_cast<uint8_t>(4 + j)});
    ReinforceRow table[2][kReinforceRowCount] = {};
    SourceLines* sources[2] = {&armour, &weapon};
    for (int half = 0; half < 2; ++half) {
        std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(table[half]), sizeof(table[half]));
        // Unlike the two tables above, first_index is 0 here: row 1 goes to record 0 and the row
        // count itself is a valid row number.
        ReadRowTable(*sources[half], 2 * kReinforceRowCount, 1, kReinforceRowCount, bytes,
                     sizeof(ReinforceRow), 0, fields, half == 0 ? "ReinforceA01.csv" : "ReinforceW01.csv");
    }
    std::memcpy(g_ReinforceAW, table, sizeof(table));
    // Each file is scrambled from its own first byte.
    if (!WriteTableKeyed("UI/ReinforceA01.bin", BytesOf(g_ReinforceAW[0]))) return 0;
    return WriteTableKeyed("UI/ReinforceW01.bin", BytesOf(g_ReinforceAW[1])) ? 1 : 0;
}

// --- Stones ---

namespace {

// Both limits are inclusive: a value equal to the limit is accepted.
constexpr int64_t kStoneMoneyLimit = 2000000000;
constexpr int64_t kStoneRateLimit = 10000;
// The sKind an item record must have before its id may enter the stone list.
constexpr int kStoneKind = 8;

// Rows of a stone source: '/' lines are comments and there is no heading.
template <typename RowFn>
bool ForEachStoneRow(SourceLines& lines, RowFn&& row_fn) {
    std::string line;
    while (lines.Next(line)) {
        // Only a '/' in the very first position marks a comment; a line with a space before it is
        // handed on as a row.
        if (!line.empty() && line[0] == '/') continue;
        const auto columns = RowColumns(line);
        if (columns.empty()) continue;
        // The first row refused by row_fn ends the read, and the false result tells the converter
        // to drop its whole local table.
        if (!row_fn(columns)) return false;
    }
    return true;
}

// Gives back exactly `count` values, so callers can index without checking the row's width.
// Missing columns stay 0 and extra ones are ignored: a row "3 2" read with count 4 gives 3, 2, 0,
// 0, which the rate check of BASE_InitStoneReinforce then refuses.
std::vector<int64_t> Numbers(const std::vector<std::string>& columns, size_t count) {
    std::vector<int64_t> values(count, 0);
    for (size_t i = 0; i < count && i < columns.size(); ++i) ParseNumber(columns[i], false, values[i]);
    return values;
}

}  // namespace

// All or nothing: one row out of range shows a box and returns 0 with g_StoneReinforce and the
// output file untouched. Grade and level pairs that no row names stay zero. The file is written
// plain, without the key used for the refining tables.
int BASE_InitStoneReinforce() {
    constexpr const char* kSource = "UI/StoneReinforce.csv";
    SourceLines lines(kSource, "r", 4096);
    if (!lines.IsOpen()) return 0;
    StoneReinforceEntry table[kStoneGradeCount * kStoneReinforceLevels] = {};
    const bool ok = ForEachStoneRow(lines, [&](const std::vector<std::string>& columns) {
        const auto v = Numbers(columns, 4);
        // Read as unsigned, so a small negative amount becomes a huge one and fails the limit: -1
        // turns into 4294967295.
        const int64_t money = static_cast<uint32_t>(v[3]);
        const char* error = nullptr;
        if (v[0] < 1 || v[0] > kStoneGradeCount || v[1] < 1 || v[1] > kStoneReinforceLevels)
            error = "Grade Range Error";
        else if (v[2] < 1 || v[2] > kStoneRateLimit)
            error = "Success Rate Range Error";
        else if (money > kStoneMoneyLimit)
            error = "RequiredMoney Range Error";
        if (error != nullptr) {
            char text[160];
            std::snprintf(text, sizeof(text), "%s\r\nGrade:%d, Level:%d, Rate:%d, Money:%d", error,
                          static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3]));
            Box(text, kSource);
            return false;
        }
        // Grades and levels count from 1 in the source and from 0 in the flat table, one run of
        // levels per grade. Grade 2, level 3 is entry kStoneReinforceLevels + 2. The range checks
        // above keep this index inside the table.
        StoneReinforceEntry& entry = table[(v[0] - 1) * kStoneReinforceLevels + (v[1] - 1)];
        entry.nRate = static_cast<int32_t>(v[2]);
        entry.dwMoney = static_cast<uint32_t>(money);
        return true;
    });
    if (!ok) return 0;
    std::memcpy(g_StoneReinforce, table, sizeof(table));
    return table_tools::WriteWhole("UI/StoneReinforce.bin", BytesOf(g_StoneReinforce)) ? 1 : 0;
}

// Follows the same all-or-nothing path as BASE_InitStoneReinforce, with one entry per grade.
int BASE_InitStoneSynthesize() {
    constexpr const char* kSource = "UI/StoneSynthesize.csv";
    SourceLines lines(kSource, "r", 4096);
    if (!lines.IsOpen()) return 0;
    StoneSynthesizeEntry table[kStoneSynthesizeGrades] = {};
    const bool ok = ForEachStoneRow(lines, [&](const std::vector<std::string>& columns) {
        const auto v = Numbers(columns, 6);
        const int64_t money = static_cast<uint32_t>(v[5]);
        const char* error = nullptr;
        // The first message covers the grade, the limit level and the money alike. The second
        // check weighs the three rates together: 1000, 200 and 100 give 1000 + 1000 + 1500 = 3500
        // and pass, while 4000, 600 and 300 give 11500 and are refused.
        if (v[0] < 1 || v[0] > kStoneSynthesizeGrades || v[4] < 1 || v[4] > kMaxRefineLevel ||
            money > kStoneMoneyLimit)
            error = "Grade Range Error";
        else if (v[1] + 5 * v[2] + 15 * v[3] > kStoneRateLimit)
            error = "SumRate Range Error";
        if (error != nullptr) {
            char text[200];
            std::snprintf(text, sizeof(text),
                          "%s\r\nGrade:%d, BaseRate:%d, CountRate:%d, LevelRate:%d, LimitLv:%d, Money:%d",
                          error, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]));
            Box(text, kSource);
            return false;
        }
        StoneSynthesizeEntry& entry = table[v[0] - 1];
        entry.sBaseRate = static_cast<int16_t>(v[1]);
        entry.sCountRate = static_cast<int16_t>(v[2]);
        entry.sLevelRate = static_cast<int16_t>(v[3]);
        entry.sLimitLevel = static_cast<int16_t>(v[4]);
        entry.dwMoney = static_cast<uint32_t>(money);
        return true;
    });
    if (!ok) return 0;
    std::memcpy(g_StoneSynthesize, table, sizeof(table));
    return table_tools::WriteWhole("UI/StoneSynthesize.bin", BytesOf(g_StoneSynthesize)) ? 1 : 0;
}

// Checks ids against g_ItemList, so the item table must be loaded before this runs. The result is
// kept only in g_StoneList; no file is written here.
int BASE_InitStoneList() {
    constexpr const char* kSource = "StoneList.csv";
    SourceLines lines(kSource, "r", 4096);
    if (!lines.IsOpen()) return 0;
    int16_t table[kStoneGradeCount][kStoneListLevels][kStoneListItems] = {};
    // Counts over the whole source, not per row: once one id has been stored, later rows without
    // any id are accepted.
    int registered = 0;
    const bool ok = ForEachStoneRow(lines, [&](const std::vector<std::string>& columns) {
        const auto v = Numbers(columns, 2 + kStoneListItems);
        // Returns false so that a check can show its message and refuse the row in one statement.
        // The text reads v[10], which needs kStoneListItems to be at least 9.
        auto fail = [&](const char* error) {
            char text[256];
            std::snprintf(text, sizeof(text), "%s\r\nGrade:%d, Level:%d, [%d, %d, %d, %d, %d, %d, %d, %d %d]",
                          error, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]),
                          static_cast<int>(v[6]), static_cast<int>(v[7]), static_cast<int>(v[8]),
                          static_cast<int>(v[9]), static_cast<int>(v[10]));
            Box(text, kSource);
            return false;
        };
        if (v[0] < 1 || v[0] > kStoneGradeCount) return fail("Grade Range Error");
        if (v[1] < 1 || v[1] > kStoneListLevels) return fail("Level Range Error");
        int16_t* ids = table[v[0] - 1][v[1] - 1];
        for (int i = 0; i < kStoneListItems; ++i) {
            const int64_t id = v[2 + static_cast<size_t>(i)];
            // An id outside the item table, including the 0 of a missing column, leaves its slot 0
            // and does not fail the row. The test also has to come before g_ItemList is indexed.
            if (id < 1 || id >= kItemRecordCount) continue;
            if (g_ItemList[id].sKind != kStoneKind) return fail("ItemType Error");
            ids[i] = static_cast<int16_t>(id);
            ++registered;
        }
        if (registered == 0) return fail("The item is not registered");
        return true;
    });
    if (!ok) return 0;
    std::memcpy(g_StoneList, table, sizeof(table));
    return 1;
}

// --- Over-core groups ---

namespace {

constexpr int64_t kOverCoreSettingLimit = 1999999999;
constexpr int64_t kOverCoreRateLimit = 100;

}  // namespace

// Expects a heading, one settings row, a second heading and then the item and group pairs. The
// globals are set only after the last pair has been read, so a refused source changes nothing.
int BASE_InitOverCore() {
    SourceLines lines("UI/OverCore.csv", "r", 4096);
    if (!lines.IsOpen()) return 0;
    std::string line;
    lines.Next(line);
    if (!lines.Next(line)) return 0;
    const auto settings = Numbers(RowColumns(line), 5);
    // Settings 3 and 4 are each added to setting 2 on their own, not all three together: 60, 40,
    // 40 passes, 60, 41, 0 does not. These bounds also keep all three within the single bytes they
    // are stored in.
    const bool settings_ok = settings[0] >= 0 && settings[0] <= kOverCoreSettingLimit && settings[1] >= 0 &&
                             settings[1] <= kOverCoreSettingLimit && settings[2] >= 1 &&
                             settings[2] <= kOverCoreRateLimit && settings[3] >= 0 && settings[4] >= 0 &&
                             settings[2] + settings[3] <= kOverCoreRateLimit &&
                             settings[2] + settings[4] <= kOverCoreRateLimit;
    if (!settings_ok) {
        DebugTrace("OverCore.csv : settings out of range\r\n");
        return 0;
    }
    lines.Next(line);
    OverCoreEntry table[kOverCoreCount] = {};
    int count = 0;
    while (lines.Next(line)) {
        const auto columns = RowColumns(line);
        if (columns.empty()) continue;
        const auto pair = Numbers(columns, 2);
        // A skipped pair takes no slot, so the stored pairs stay packed from entry 0; the number
        // traced is the count stored so far.
        if (pair[0] < 1 || pair[0] >= kItemRecordCount || pair[1] < 1 || pair[1] >= kItemRecordCount) {
            DebugTrace("OverCore.csv : pair %d skipped\r\n", count);
            continue;
        }
        // Tested after the range check, so only a valid pair beyond the last slot fails the
        // conversion; bad rows after a full table are just skipped.
        if (count == kOverCoreCount) {
            Box("Max Index Over : OverCore.csv", "Error");
            return 0;
        }
        table[count].sItemId = static_cast<int16_t>(pair[0]);
        table[count].sGroup = static_cast<int16_t>(pair[1]);
        ++count;
    }
    g_nOverCoreValue[0] = static_cast<int32_t>(settings[0]);
    g_nOverCoreValue[1] = static_cast<int32_t>(settings[1]);
    for (int k = 0; k < 3; ++k)
        g_OverCoreByte[k] = static_cast<uint8_t>(settings[2 + static_cast<size_t>(k)]);
    std::memcpy(g_OverCore, table, sizeof(table));
    table_tools::AtomicFile file("UI/OverCore.bin");
    if (!file.IsOpen()) return 0;
    // The three parts follow each other with no header or gap, so a reader must take them in this
    // order and with these sizes.
    file.Write(std::span(reinterpret_cast<const uint8_t*>(g_nOverCoreValue), sizeof(g_nOverCoreValue)));
    file.Write(std::span(g_OverCoreByte, sizeof(g_OverCoreByte)));
    file.Write(BytesOf(g_OverCore));
    return file.Commit() ? 1 : 0;
}

// --- Kept routines ---

int BASE_InitReserved1() {
    return 1;
}

int BASE_InitReserved2() {
    return 1;
}

// Reads no source: it only zeroes the table and reports success, as the two routines after it do
// for theirs.
int BASE_InitConvertCore() {
    std::memset(g_ConvertCore, 0, sizeof(g_ConvertCore));
    return 1;
}

int BASE_InitIconItemList() {
    std::memset(g_IconItemList, 0, sizeof(g_IconItemList));
    return 1;
}

int BASE_InitMapAttWindow() {
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
    return 1;
}

// Takes the path of the program and makes its folder the program folder: "C:/game/client.exe"
// gives "C:/game". The setting is changed only if that folder exists.
int BASE_SetWorkingFolder(const char* program_path) {
    if (program_path == nullptr || program_path[0] == 0) return 0;
    const std::string path(program_path);
    // Both separators end the folder here; a path without one is tried whole.
    const size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? path : path.substr(0, cut);
    // With an error code the directory test reports a failure as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return 0;
    platform::fs::SetProgramFolder(folder);
    return 1;
}
