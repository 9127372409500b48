// The converters of the battle, class, siege, easing and dungeon tables and of the item sets.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/battle_tables.h"
#include "data/converter_source.h"
#include "data/item_record.h"
#include "data/set_item_record.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/table_tools.h"
#include "data/text_rules.h"

using namespace converter_source;
using table_io::BytesOf;

namespace {

// Turns rows of CSV sources into fixed-layout records through lists of fields, where a field gives
// a byte offset, a width and a source column counted from 1. Apart from the item sets, a converter
// fills a zeroed work table, copies it over its global once the source has passed, and then writes
// the global's bytes to a .bin file. A rejected source therefore leaves the global as it was,
// while a failed write does not. The simpler tables share ForEachRow; positions, extraction
// events, prison rewards and item sets run their own loops. The prison rewards need g_ItemList to
// be loaded first.
enum class Comments : uint8_t { kNone, kSlash };

// Describes one CSV source to ForEachRow. The bound goes to SourceLines; headings and max_lines
// steer the row loop.
struct Source {
    const char* path;
    size_t bound;
    int headings;
    Comments comments = Comments::kNone;
    int max_lines = 0;  // rows after the headings; 0 for no bound
};

// What a row does to the conversion.
enum class Row : uint8_t { kNext, kFail };

// Reads the rows of an open source after its headings, commas turned into blanks. Returns false
// when a row failed the conversion.
bool ForEachRow(SourceLines& lines, const Source& source,
                const std::function<Row(int row, const std::vector<std::string>&)>& row_fn) {
    // The row number given to row_fn counts lines after the headings, starting at 1. Skipped
    // comment lines and blank lines count too, so the number in a trace can be found again in the
    // source.
    std::string line;
    for (int i = 0; i < source.headings; ++i) lines.Next(line);
    int count = 0;
    while (lines.Next(line)) {
        // The bound is on lines, not on stored records: with max_lines 52, blank lines among the
        // first 52 use up places. Reaching it is a normal end and still returns true.
        if (source.max_lines > 0 && count >= source.max_lines) break;
        ++count;
        if (source.comments == Comments::kSlash && (line.empty() || line[0] == '/')) continue;
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        // Callbacks and KeyIn read columns[0] without a check, so a row without values must not
        // get past this point.
        if (columns.empty()) continue;
        if (row_fn(count, columns) == Row::kFail) return false;
    }
    return true;
}

// The key in column 1 when it is a number within low..high.
bool KeyIn(const std::vector<std::string>& columns, int64_t low, int64_t high, int64_t& key) {
    // The caller must pass at least one column. On false, key may hold a number outside the range
    // and must not be used as an index.
    return ParseNumber(columns[0], false, key) && key >= low && key <= high;
}

// Stores the table's memory image as it stands, so the layout of T is the file format: moving or
// resizing a field changes the file. T has to be the array or record itself, because sizeof(T) of
// a pointer would cover only the pointer.
template <typename T>
bool WritePlain(const char* path, const T& table) {
    return table_tools::WriteWhole(path, std::span(reinterpret_cast<const uint8_t*>(&table), sizeof(T)));
}

// Like WritePlain, but scrambles the bytes with the table key first. The scrambling works on a
// copy, so the global passed in stays readable for the running program. Without a valid key no
// file is written and the result is false.
template <typename T>
bool WriteTableKeyed(const char* path, const T& table) {
    const KeyText key = TableKey();
    if (!key.Valid()) return false;
    std::vector<uint8_t> stored(reinterpret_cast<const uint8_t*>(&table),
                                reinterpret_cast<const uint8_t*>(&table) + sizeof(T));
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    return table_tools::WriteWhole(path, stored);
}

// Lets fields be stored by byte offset instead of by member name, which is why the offsets in the
// field lists must match the record layouts.
uint8_t* Bytes(void* record) {
    return static_cast<uint8_t*>(record);
}

void TraceRow(const char* source, int row) {
    DebugTrace("%s : row %d skipped\r\n", source, row);
}

}  // namespace

// Fills the status point table by the row's own number in column 1, counted from 0, so the order
// of rows in the source does not matter and a later row with the same number writes over the
// earlier one.
int BASE_InitStatusPoint() {
    const Source source{"UI/StatusPoint.csv", 8192, 2, Comments::kNone, kStatusPointCount};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) return 0;
    static StatusPointRow table[kStatusPointCount];
    // The table is static and keeps the rows of an earlier call, so it is cleared here; otherwise
    // a row gone from the source would survive a second conversion.
    std::memset(table, 0, sizeof(table));
    std::vector<Field> fields;
    // 25 four-byte numbers lie side by side: k = 0 takes column 2 to offset 0 and k = 24 takes
    // column 26 to offset 96. Column 1 is the key and is not stored.
    for (int k = 0; k < 25; ++k)
        fields.push_back({static_cast<uint16_t>(4 * k), 4, static_cast<uint8_t>(2 + k)});
    const bool ok = ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t key = 0;
        // A first column that is no number is passed over, while a number outside the table fails
        // the whole conversion.
        if (!ParseNumber(columns[0], false, key)) return Row::kNext;
        // A row number past the table ends the conversion; a negative one would index before it.
        if (key < 0 || key >= kStatusPointCount) return Row::kFail;
        if (!StoreFields(Bytes(&table[key]), fields, columns)) TraceRow(source.path, row);
        return Row::kNext;
    });
    // Leaves before the copy, so g_StatusPoint keeps its former rows when a row number was out of
    // range.
    if (!ok) return 0;
    std::memcpy(g_StatusPoint, table, sizeof(table));
    return WritePlain("UI/StatusPoint.bin", g_StatusPoint) ? 1 : 0;
}

// Converts the first siege table, keyed 0 to kSiege01Count - 1 by column 1. A row with another key
// is traced and passed over. As the callback never returns kFail, the result of ForEachRow needs
// no test.
int BASE_InitSiege01() {
    const Source source{"UI/Siege01.csv", 4096, 1, Comments::kNone, 52};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) {
        Box("Can't open Siege01.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields{{0, 2, 2}};
    // The record holds two halves, each with six 4-byte and six 8-byte numbers, whose columns
    // alternate in the source. For k = 0, columns 3 and 4 go to offsets 4 and 32, and columns 15
    // and 16 to 80 and 104; for k = 5, columns 13 and 14 go to 24 and 72, and columns 25 and 26 to
    // 100 and 144.
    for (int k = 0; k < 6; ++k) {
        fields.push_back({static_cast<uint16_t>(4 + 4 * k), 4, static_cast<uint8_t>(3 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(32 + 8 * k), 8, static_cast<uint8_t>(4 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(80 + 4 * k), 4, static_cast<uint8_t>(15 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(104 + 8 * k), 8, static_cast<uint8_t>(16 + 2 * k)});
    }
    Siege01Record table[kSiege01Count] = {};
    ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t key = 0;
        if (!KeyIn(columns, 0, kSiege01Count - 1, key)) {
            TraceRow(source.path, row);
            return Row::kNext;
        }
        // A false result is only traced. The row does not stop the conversion and its record stays
        // in the table.
        if (!StoreFields(Bytes(&table[key]), fields, columns)) TraceRow(source.path, row);
        return Row::kNext;
    });
    std::memcpy(g_Siege01, table, sizeof(table));
    return WriteTableKeyed("UI/Siege01.bin", g_Siege01) ? 1 : 0;
}

// Converts the second siege table, keyed from 0 like the first, with a text in column 31 that the
// field list cannot carry and that is copied separately.
int BASE_InitSiege02() {
    const Source source{"UI/Siege02.csv", 4096, 1, Comments::kNone, 52};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) {
        Box("Can't open Siege02.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields{{0, 2, 2}, {2, 1, 3}, {3, 1, 5}, {8, 8, 6}};
    // Twelve pairs fill offsets 16 to 39 with 2-byte numbers and 40 to 51 with single bytes. The
    // last pair, k = 11, takes column 29 to offset 38 and column 30 to offset 51, right before the
    // text at 52.
    for (int k = 0; k < 12; ++k) {
        fields.push_back({static_cast<uint16_t>(16 + 2 * k), 2, static_cast<uint8_t>(7 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(40 + k), 1, static_cast<uint8_t>(8 + 2 * k)});
    }
    constexpr size_t kTextOffset = 52;
    constexpr size_t kTextLimit = 126;
    Siege02Record table[kSiege02Count] = {};
    ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t key = 0;
        if (!KeyIn(columns, 0, kSiege02Count - 1, key)) {
            TraceRow(source.path, row);
            return Row::kNext;
        }
        uint8_t* record = Bytes(&table[key]);
        if (!StoreFields(record, fields, columns)) TraceRow(source.path, row);
        // The text is optional: a row with 30 columns or fewer keeps an empty text, since the
        // table starts zeroed.
        if (columns.size() >= 31) {
            char* text = reinterpret_cast<char*>(record + kTextOffset);
            CopyText(text, kTextLimit + 1, columns[30]);
            // Rows are split at blanks, so the source has to write a blank inside the text as '_'.
            // It is turned back only here, after the split; a real blank in the source would end
            // the column early.
            BASE_UnderscoreToSpace(text);
        }
        return Row::kNext;
    });
    std::memcpy(g_Siege02, table, sizeof(table));
    return WriteTableKeyed("UI/Siege02.bin", g_Siege02) ? 1 : 0;
}

// Converts the easing rows, keyed from 1 in the source but stored from 0.
int BASE_InitEasing() {
    const Source source{"UI/Easing01.csv", 4096, 2, Comments::kNone, 210};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) {
        Box("Can't open Easing01.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields;
    // Steps come as pairs of columns: j = 0 reads 2 and 3, j = 1 reads 4 and 5. The 2-byte halves
    // grow from offset 0 and the 4-byte halves from offset 40, so more than 20 steps would make
    // them overlap.
    for (int j = 0; j < kEasingSteps; ++j) {
        fields.push_back({static_cast<uint16_t>(2 * j), 2, static_cast<uint8_t>(2 + 2 * j)});
        fields.push_back({static_cast<uint16_t>(40 + 4 * j), 4, static_cast<uint8_t>(3 + 2 * j)});
    }
    EasingRow table[kEasingCount] = {};
    ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t key = 0;
        if (!KeyIn(columns, 1, kEasingCount, key)) {
            TraceRow(source.path, row);
            return Row::kNext;
        }
        // Key 1 fills row 0 and key kEasingCount the last row. KeyIn has already refused key 0,
        // which would index before the table.
        if (!StoreFields(Bytes(&table[key - 1]), fields, columns)) TraceRow(source.path, row);
        return Row::kNext;
    });
    std::memcpy(g_Easing, table, sizeof(table));
    return WriteTableKeyed("UI/Easing.bin", g_Easing) ? 1 : 0;
}

// Converts the dungeon table, addressed by two keys: the dungeon in column 1, from 1, and the
// level in column 2, from 0. Dungeon 0 therefore stays zeroed. The source has no bound on its
// lines.
int BASE_InitDungeon() {
    const Source source{"UI/Dungeon.csv", 1024, 1};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) {
        Box("Can't read Dungeon.csv !!", "Error");
        return 0;
    }
    // The order follows the record's offsets, not the columns. Columns 4 to 7, for example, land
    // in single bytes at 21, 18, 19 and 20, behind values taken from later columns.
    static constexpr Field kFields[] = {
        {0, 2, 3},  {2, 2, 8},  {4, 2, 9},  {6, 2, 10},  {8, 2, 11},  {12, 4, 12}, {16, 2, 13}, {18, 1, 5},
        {19, 1, 6}, {20, 1, 7}, {21, 1, 4}, {22, 2, 14}, {24, 2, 15}, {28, 4, 16}, {32, 4, 17}, {36, 4, 18},
    };
    DungeonRecord table[kDungeonCount][kDungeonLevels] = {};
    ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t dungeon = 0;
        int64_t level = 0;
        // The size test comes first because columns[1] is read further on. Rows with a missing or
        // out-of-range key, headings included, are passed over without a trace.
        if (columns.size() < 2 || !KeyIn(columns, 1, kDungeonCount - 1, dungeon) ||
            !ParseNumber(columns[1], false, level) || level < 0 || level >= kDungeonLevels)
            return Row::kNext;
        if (!StoreFields(Bytes(&table[dungeon][level]), kFields, columns)) TraceRow(source.path, row);
        return Row::kNext;
    });
    std::memcpy(g_Dungeon, table, sizeof(table));
    return WritePlain("UI/Dun.bin", g_Dungeon) ? 1 : 0;
}

// Converts the battlefield settings, where part of each filled record comes from constants in the
// code instead of from the source.
int BASE_InitBF() {
    const Source source{"UI/BFSetting.csv", 8192, 1, Comments::kNone, kBattlefieldCount};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) return 0;
    // Column 1 serves twice: as the index of the record and as its first stored number. Offsets 4
    // to 19 have no field here, because the fixed numbers below fill them.
    std::vector<Field> fields{{0, 4, 1}};
    for (int k = 0; k < 4; ++k)
        fields.push_back({static_cast<uint16_t>(20 + 4 * k), 4, static_cast<uint8_t>(13 + k)});
    for (int k = 0; k <= 10; ++k)
        fields.push_back({static_cast<uint16_t>(36 + 4 * k), 4, static_cast<uint8_t>(2 + k)});
    for (int k = 0; k < 5; ++k)
        fields.push_back({static_cast<uint16_t>(80 + 4 * k), 4, static_cast<uint8_t>(17 + k)});
    BattlefieldRecord table[kBattlefieldCount] = {};
    ForEachRow(lines, source, [&](int row, const auto& columns) {
        int64_t key = 0;
        if (!KeyIn(columns, 0, kBattlefieldCount - 1, key)) {
            TraceRow(source.path, row);
            return Row::kNext;
        }
        uint8_t* record = Bytes(&table[key]);
        if (!StoreFields(record, fields, columns)) TraceRow(source.path, row);
        static constexpr int32_t kFirst[4] = {4, 12, 24, 48};
        static constexpr int32_t kOthers[4] = {12, 24, 36, 48};
        // Record 1 gets 4, 12, 24, 48 at offsets 4, 8, 12 and 16; the other filled records get 12,
        // 24, 36, 48. An index without a row in the source does not get these numbers and stays
        // zero.
        const int32_t* fixed = key == 1 ? kFirst : kOthers;
        for (int k = 0; k < 4; ++k) Put(record, 4 + 4 * static_cast<size_t>(k), 4, fixed[k]);
        return Row::kNext;
    });
    std::memcpy(g_Battlefield, table, sizeof(table));
    return WritePlain("UI/BF.bin", g_Battlefield) ? 1 : 0;
}

// --- Positions, extraction events and the prison reward box ---

namespace {

// "%d,%d,%d,%d,%d,%d,%s": six numbers, then a text holding two names split at its first comma.
int ConvertPositions(const char* source_path, const char* output, const char* line_error,
                     PositionRecord (&global)[kPositionCount]) {
    // The line is cut by hand at its commas instead of through Columns, so blanks inside the two
    // names need no '_' in the source.
    SourceLines lines(source_path, "r", 1024);
    if (!lines.IsOpen()) return 0;
    constexpr size_t kNameLimit = 62;
    PositionRecord table[kPositionCount] = {};
    std::string line;
    lines.Next(line);
    int count = 0;
    // The count is tested before reading, and it grows only with stored rows. Rows skipped for bad
    // numbers take no record, and lines after the table is full are ignored.
    while (count < kPositionCount && lines.Next(line)) {
        int64_t v[6] = {};
        size_t start = 0;
        bool ok = true;
        for (int k = 0; k < 6 && ok; ++k) {
            const size_t comma = line.find(',', start);
            ok = comma != std::string::npos && ParseNumber(line.substr(start, comma - start), false, v[k]);
            // Moves to the character behind the comma just found. After the sixth number, start
            // points at the text; after a failure it no longer matters, as the row is dropped.
            start = ok ? comma + 1 : start;
        }
        if (!ok) {
            TraceRow(source_path, count + 1);
            continue;
        }
        const std::string text = line.substr(start);
        const size_t split = text.find(',');
        // A row with good numbers but only one name is treated more strictly than one with bad
        // numbers: it ends the conversion with a message, and the global stays untouched.
        if (split == std::string::npos) {
            Box(Format(line_error, count + 1, 0), "Line Error");
            return 0;
        }
        PositionRecord& record = table[count++];
        record.nField0 = static_cast<int32_t>(v[1]);
        record.sField4 = static_cast<int16_t>(v[2]);
        record.sField6 = static_cast<int16_t>(v[4]);
        // The first number packs two values as hundreds and remainder: 1234 gives sHigh 12 and
        // sLow 34.
        record.sHigh = static_cast<int16_t>(v[0] / 100);
        record.sLow = static_cast<int16_t>(v[0] % 100);
        record.byField12 = static_cast<uint8_t>(v[5]);
        CopyText(record.szFirstName, kNameLimit + 1, text.substr(0, split));
        // The split is at the first comma, so further commas stay in the second name.
        CopyText(record.szSecondName, sizeof(record.szSecondName), text.substr(split + 1));
    }
    std::memcpy(global, table, sizeof(table));
    return WritePlain(output, global) ? 1 : 0;
}

// Rows of one extraction source into `rows`; false when the source is missing or a check fails.
bool ReadExtractSource(const char* path, const char* name, ExtractEventRow* rows) {
    // The caller must supply room for kExtractEventRows rows, already zeroed. Rows are packed in
    // source order, and column 1 is stored but does not choose the place.
    SourceLines lines(path, "r", 4096);
    if (!lines.IsOpen()) return false;
    // Column 1 goes to offset 0 and columns 3 to 14 to offsets 4 to 48. Column 2 is not stored,
    // and column 15 holds the check value.
    std::vector<Field> fields{{0, 4, 1}};
    for (int k = 0; k < 12; ++k)
        fields.push_back({static_cast<uint16_t>(4 + 4 * k), 4, static_cast<uint8_t>(3 + k)});
    int count = 0;
    std::string line;
    while (count < kExtractEventRows && lines.Next(line)) {
        // The split works on a copy so that the message below can show the line with its commas as
        // it stands in the source.
        std::string row = line;
        BASE_CommasToSpaces(row.data(), 0);
        const auto columns = Columns(row);
        int64_t key = 0;
        // Rows without a positive number in front, such as headings and blank lines, are passed
        // over before the check value is demanded of them.
        if (columns.empty() || !ParseNumber(columns[0], false, key) || key <= 0) continue;
        int64_t check = 0;
        if (columns.size() < 15 || !ParseNumber(columns[14], false, check) ||
            check != table_converters::kCheckValue) {
            Box(line, std::string(name) + " : CheckValue is wrong");
            return false;
        }
        StoreFields(reinterpret_cast<uint8_t*>(&rows[count++]), fields, columns);
    }
    return true;
}

}  // namespace

int BASE_InitBattlePosition() {
    return ConvertPositions("UI\\BattlePosition.csv", "UI\\BPosition.bin", "BattlePosition Line : %d",
                            g_BattlePosition);
}

int BASE_InitStartPosition() {
    return ConvertPositions("UI\\StartPosition.csv", "UI\\SPosition.bin", "StartPosition Line : %d",
                            g_StartPosition);
}

// Joins two sources in one table: weapon rows fill the first kExtractEventRows places and armor
// rows start right behind them, however few weapon rows there are. If either source fails, neither
// half reaches the global or the file.
int BASE_InitDisassembleEventItem() {
    ExtractEventRow table[2 * kExtractEventRows] = {};
    if (!ReadExtractSource("UI/ExtractWeaponEvent.csv", "ExtractWeaponEvent.csv", table) ||
        !ReadExtractSource("UI/ExtractArmorEvent.csv", "ExtractArmorEvent.csv", table + kExtractEventRows))
        return 0;
    std::memcpy(g_ExtractEvent, table, sizeof(table));
    return WritePlain("UI/ExtractEvent.bin", g_ExtractEvent) ? 1 : 0;
}

// Converts the prison reward box: an index, an item, a count and four chances per row. An
// out-of-range index or item, or a count above the item's stack, stops the conversion, while a row
// lacking seven numbers is passed over.
int BASE_InitPrisonRandReward() {
    SourceLines lines("UI/PrisonRandReward.csv", "r", 4096);
    if (!lines.IsOpen()) return 0;
    const char* caption = "PrisonRandReward.csv";
    PrisonRewardEntry table[kPrisonRewardCount] = {};
    std::string line;
    while (lines.Next(line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '/') continue;
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        int64_t v[7] = {};
        bool ok = columns.size() >= 7;
        for (int k = 0; k < 7 && ok; ++k) ok = ParseNumber(columns[k], false, v[k]);
        if (!ok) continue;
        if (v[0] < 0 || v[0] >= kPrisonRewardCount) {
            Box("Index Over!", "PrisonRandBoxReward.csv");
            return 0;
        }
        // Must stand before the stack test, which uses this number as an index into g_ItemList.
        if (v[1] < 0 || v[1] >= kItemRecordCount) {
            Box("Item Index Over!", caption);
            return 0;
        }
        if (v[2] > g_ItemList[v[1]].sMaxStack) {
            Box(Format("Item Max Number Over! %d", static_cast<int>(v[1]), 0), caption);
            return 0;
        }
        // A repeated index overwrites the earlier entry, and the totals below see just the last
        // one.
        PrisonRewardEntry& entry = table[v[0]];
        entry.sItemId = static_cast<int16_t>(v[1]);
        entry.sCount = static_cast<int16_t>(v[2]);
        for (int k = 0; k < 4; ++k) entry.sChance[k] = static_cast<int16_t>(v[3 + k]);
    }
    // Each of the four chance columns has to add up to exactly 1000 over the whole table; entries
    // without a row add 0. Chances of 500, 300 and 200 pass, while 500, 300 and 199 stop the
    // conversion.
    for (int k = 0; k < 4; ++k) {
        int32_t total = 0;
        for (const PrisonRewardEntry& entry : table) total += entry.sChance[k];
        if (total != 1000) {
            Box(Format("Sum of PrisonRandBox reward probability is not 1000 (Rate%d)", k + 1, 0), caption);
            return 0;
        }
    }
    std::memcpy(g_PrisonReward, table, sizeof(table));
    return WritePlain("UI/PRR.bin", g_PrisonReward) ? 1 : 0;
}

// --- Item sets ---

int BASE_InitSetItem() {
    const Source source{"UI/SetItem.csv", 4096, 2, Comments::kSlash, 2048};
    SourceLines lines(source.path, "r", source.bound);
    if (!lines.IsOpen()) {
        Box("Can't open SetItem.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields{{128, 2, 2}, {130, 2, 47}};
    // Pieces take columns 5 on and offsets 132 on. The next group begins at column 17 and offset
    // 156, which leaves room for 12 pieces.
    for (int i = 0; i < kSetPieceCount; ++i)
        fields.push_back({static_cast<uint16_t>(132 + 2 * i), 2, static_cast<uint8_t>(5 + i)});
    // A tier spans five columns, but its values are spread over five arrays 12 bytes apart, room
    // for six tiers. Tier 0 reads columns 17, 18, 19 and 21, tier 1 reads 22, 23, 24 and 26. The
    // column left out, 20 + 5t, needs a lookup and is stored further down at 192 + 2t.
    for (int t = 0; t < kSetTierCount; ++t) {
        fields.push_back({static_cast<uint16_t>(156 + 2 * t), 2, static_cast<uint8_t>(17 + 5 * t)});
        fields.push_back({static_cast<uint16_t>(168 + 2 * t), 2, static_cast<uint8_t>(18 + 5 * t)});
        fields.push_back({static_cast<uint16_t>(180 + 2 * t), 2, static_cast<uint8_t>(19 + 5 * t)});
        fields.push_back({static_cast<uint16_t>(204 + 2 * t), 2, static_cast<uint8_t>(21 + 5 * t)});
    }
    constexpr size_t kNameLimit = 62;
    // The sets are built directly in the global, so the old ones are gone from here on. When the
    // source cannot be opened, the return above has already kept them.
    std::memset(g_SetItem, 0, sizeof(g_SetItem));
    std::string line;
    for (int i = 0; i < source.headings; ++i) lines.Next(line);
    int count = 0;
    while (lines.Next(line) && count < source.max_lines) {
        ++count;
        if (line.empty() || line[0] == '/') continue;
        // The names may hold blanks: they travel as '_' and come back as blanks.
        BASE_SpaceToUnderscore(line.data());
        // Has to follow the line above. The other way round, the blanks made from commas would
        // become '_' as well and the row would no longer split into columns.
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        int64_t id = 0;
        // Ids start at 1, so record 0 stays cleared. The test for empty columns guards the read of
        // column 1 inside KeyIn.
        if (columns.empty() || !KeyIn(columns, 1, kSetItemCount - 1, id)) continue;
        SetItemRecord& record = g_SetItem[id];
        if (!StoreFields(Bytes(&record), fields, columns)) TraceRow(source.path, count);
        char* names[2] = {record.szName, record.szSecondName};
        // The columns are swapped against the record: szName comes from column 4 and szSecondName
        // from column 3.
        const size_t name_columns[2] = {4, 3};
        for (int k = 0; k < 2; ++k) {
            if (columns.size() < name_columns[k]) continue;
            const std::string& name = columns[name_columns[k] - 1];
            // A name over 62 characters is reported, yet the row is kept and the name is copied
            // within the bound.
            if (name.size() > kNameLimit) Box("[Name] too long in SetItem.csv", name);
            CopyText(names[k], kNameLimit + 1, name);
            BASE_UnderscoreToSpace(names[k]);
        }
        for (int t = 0; t < kSetTierCount; ++t) {
            const size_t column = 20 + 5 * static_cast<size_t>(t);
            if (columns.size() < column) continue;
            bool found = false;
            // The column names an effect, so FindEffect turns it into the number that is stored;
            // this is why the field list could not cover it.
            Put(Bytes(&record), 192 + 2 * static_cast<size_t>(t), 2,
                FindEffect(columns[column - 1], found, true));
        }
    }
    // Writing the file is left to BASE_WriteSetItem, which has to run after g_SetItem is complete.
    return BASE_WriteSetItem();
}
