// The converters of the making, recipe, recipe-rate and core-conversion tables.
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/converter_source.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/table_converters.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/table_tools.h"
#include "data/text_rules.h"

using namespace converter_source;

namespace {

// Converts the crafting sources into record tables, replaces the matching globals and writes them
// as .bin files. Making, recipe and rate tables go through the keyed writer, which scrambles a
// copy with the table key so that the global stays plain; gear cores are stored unscrambled.
// Making records are placed by item id, the others are packed in source order. BASE_InitRecipe
// ends by running BASE_InitRecipeRate, so its success covers both tables. A global is replaced
// only after its whole source was accepted, but before its file is written.
template <typename T>
bool WriteKeyedTable(const char* path, const T& table) {
    const KeyText key = TableKey();
    if (!key.Valid()) return false;
    std::vector<uint8_t> stored(reinterpret_cast<const uint8_t*>(&table),
                                reinterpret_cast<const uint8_t*>(&table) + sizeof(T));
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    return table_tools::WriteWhole(path, stored);
}

// Takes the line by value because the commas are replaced in place; the caller's line stays as it
// was read.
std::vector<std::string> RowColumns(std::string line) {
    BASE_CommasToSpaces(line.data(), 0);
    return Columns(line);
}

// Accepts 1 to kItemRecordCount - 1. Id 0 is refused, so a zero in the id column never counts as
// an item.
bool IsItemId(int64_t id) {
    return id >= 1 && id < kItemRecordCount;
}

}  // namespace

// Fills the record whose index is the item id in column 1, so a later row for the same item is
// stored over the earlier one. The report flag controls the message for a bad row, not the one for
// a source that cannot be opened.
int BASE_InitMakeItems(int report) {
    SourceLines lines("UI/MakeItems.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can't open MakeItems.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields{{0, 4, 2}, {4, 4, 7}, {8, 1, 6}, {9, 1, 8}, {10, 2, 3}, {12, 2, 4}, {14, 2, 5}};
    // Materials come as pairs of columns from 9 on: k = 0 puts column 9 at offset 16 and column 10
    // at offset 40. The 2-byte half has room for 12 materials before the bytes begin.
    for (int k = 0; k < kCraftMaterialCount; ++k) {
        fields.push_back({static_cast<uint16_t>(16 + 2 * k), 2, static_cast<uint8_t>(9 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(40 + k), 1, static_cast<uint8_t>(10 + 2 * k)});
    }
    static MakeItemRecord table[kMakeItemCount];
    // The static table outlives the call, so records of an earlier conversion must be cleared.
    std::memset(table, 0, sizeof(table));
    std::string line;
    lines.Next(line);
    // The bound is on lines read, blank and skipped ones included, not on records filled.
    for (int count = 0; count < 2 * kMakeItemCount && lines.Next(line); ++count) {
        const auto columns = RowColumns(line);
        int64_t id = 0;
        if (columns.empty() || !ParseNumber(columns[0], false, id) || !IsItemId(id)) continue;
        int64_t need = 0;
        // Once a row has a valid id, column 7 must hold at least 1. A missing column, a text or 0
        // there rejects the whole source, and g_MakeItems keeps its contents.
        if (columns.size() < 7 || !ParseNumber(columns[6], false, need) || need < 1) {
            if (report) Box("Can't open MakeItems.csv", "Warning");
            return 0;
        }
        // The id was checked against the item count, not against this table, so kMakeItemCount
        // must not be smaller than kItemRecordCount.
        if (!StoreFields(reinterpret_cast<uint8_t*>(&table[id]), fields, columns))
            DebugTrace("MakeItems.csv : row of item %d incomplete\r\n", static_cast<int>(id));
    }
    std::memcpy(g_MakeItems, table, sizeof(table));
    return WriteKeyedTable("UI/MakeItems.bin", g_MakeItems) ? 1 : 0;
}

// Converts the rates of the recipes. It is strict: a row with values but without a valid item id,
// or one row more than the table holds, rejects the source.
int BASE_InitRecipeRate() {
    SourceLines lines("UI/RecipeRate.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can't open RecipeRate.csv", "Warning");
        return 0;
    }
    std::string line;
    lines.Next(line);
    const auto heading = RowColumns(line);
    // The third heading tells the layouts apart. It has to read exactly "Protection", as column 3
    // is stored as a number of its own and the rates per level begin at column 4.
    if (heading.size() < 3 || heading[2] != "Protection") {
        Box("RecipeRate.csv is Old format", "Error");
        return 0;
    }
    std::vector<Field> fields{{0, 4, 1}, {4, 4, 2}, {8, 4, 3}};
    for (int r = 0; r < kRecipeRefineLevels; ++r)
        fields.push_back({static_cast<uint16_t>(12 + 2 * r), 2, static_cast<uint8_t>(4 + r)});
    RecipeRateRecord table[kRecipeRateCount] = {};
    int count = 0;
    while (lines.Next(line)) {
        const auto columns = RowColumns(line);
        if (columns.empty()) continue;  // a line without values fills no record
        int64_t id = 0;
        // The full-table test comes first and keeps the store below within bounds. It fails the
        // conversion instead of dropping the surplus rows.
        if (count == kRecipeRateCount || !ParseNumber(columns[0], false, id) || !IsItemId(id)) return 0;
        StoreFields(reinterpret_cast<uint8_t*>(&table[count++]), fields, columns);
    }
    std::memcpy(g_RecipeRate, table, sizeof(table));
    return WriteKeyedTable("UI/RecipeRate.bin", g_RecipeRate) ? 1 : 0;
}

// Converts the recipes in source order, then the recipe rates. It returns 1 only when both
// succeed.
int BASE_InitRecipe() {
    SourceLines lines("UI/Recipe.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can't open Recipe.csv", "Warning");
        return 0;
    }
    std::vector<Field> fields{{0, 4, 1},  {4, 2, 2},  {6, 2, 3},  {8, 4, 8}, {12, 1, 7},
                              {13, 1, 9}, {14, 2, 4}, {16, 2, 5}, {18, 2, 6}};
    // Material pairs begin at column 10: k = 0 takes column 10 to offset 20 and column 11 to
    // offset 44. Offsets 20 to 43 hold up to 12 of the 2-byte halves.
    for (int k = 0; k < kCraftMaterialCount; ++k) {
        fields.push_back({static_cast<uint16_t>(20 + 2 * k), 2, static_cast<uint8_t>(10 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(44 + 4 * k), 4, static_cast<uint8_t>(11 + 2 * k)});
    }
    static RecipeRecord table[kRecipeCount];
    std::memset(table, 0, sizeof(table));
    std::string line;
    lines.Next(line);
    int count = 0;
    while (lines.Next(line)) {
        // Comment lines must go before the id test, which would otherwise reject the whole source
        // because of them.
        if (!line.empty() && line[0] == '/') continue;
        const auto columns = RowColumns(line);
        if (columns.empty()) continue;
        int64_t id = 0;
        if (count == kRecipeCount || !ParseNumber(columns[0], false, id) || !IsItemId(id)) return 0;
        StoreFields(reinterpret_cast<uint8_t*>(&table[count++]), fields, columns);
    }
    std::memcpy(g_Recipe, table, sizeof(table));
    if (!WriteKeyedTable("UI/Recipe.bin", g_Recipe)) return 0;
    // By now the recipes are already in the global and on disk, and a failure of the rates does
    // not take them back.
    return BASE_InitRecipeRate();
}

// Converts the gear core table. Rows are packed in order, and column 1 is stored without being
// checked as an item id.
int BASE_InitGearCore() {
    SourceLines lines("UI/GearCore.csv", "r", 4096);
    if (!lines.IsOpen()) return 0;
    std::vector<Field> fields{{0, 1, 1}, {1, 1, 2}, {2, 2, 3}, {4, 2, 4}};
    // Eight single bytes follow the header fields: columns 5 to 12 go to offsets 6 to 13.
    for (int k = 0; k < 8; ++k)
        fields.push_back({static_cast<uint16_t>(6 + k), 1, static_cast<uint8_t>(5 + k)});
    GearCoreRecord table[kGearCoreCount] = {};
    int count = 0;
    std::string line;
    lines.Next(line);
    while (lines.Next(line)) {
        const auto columns = RowColumns(line);
        if (columns.empty()) continue;
        // Only a further row with values triggers this; blank lines after a full table do no harm.
        if (count == kGearCoreCount) {
            DebugTrace("Max Index Over : GearCore.csv");
            return 0;
        }
        StoreFields(reinterpret_cast<uint8_t*>(&table[count++]), fields, columns);
    }
    std::memcpy(g_GearCore, table, sizeof(table));
    return table_tools::WriteWhole(
               "UI/GearCore.bin", std::span(reinterpret_cast<const uint8_t*>(g_GearCore), sizeof(g_GearCore)))
               ? 1
               : 0;
}
