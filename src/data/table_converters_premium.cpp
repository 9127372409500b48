// The converters of the premium shop, the titles and the relic tables.
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/converter_source.h"
#include "data/premium_record.h"
#include "data/relic_records.h"
#include "data/table_converters.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/table_tools.h"
#include "data/text_rules.h"
#include "data/title_records.h"

using namespace converter_source;
using table_io::BytesOf;

namespace {

// Converts the premium shop, title and relic sources into records, puts them in their globals and
// writes them as .bin files. Rows with free text pass through TextColumns, which protects blanks
// during the split, and RestoreText, which brings them and the commas back after copying. Premium
// records are scrambled and followed by a checksum, while titles and relics are stored as plain
// bytes. The tables are built aside, so a rejected source leaves the globals untouched.
bool BeginsWithDigit(const std::string& line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

// A free-text row: blanks kept inside their column as '_', the first `separators` commas split.
std::vector<std::string> TextColumns(std::string line, int separators) {
    // Must run before the commas are replaced, so that the only blanks left to split at are those
    // made from commas.
    BASE_SpaceToUnderscore(line.data());
    BASE_CommasToSpaces(line.data(), separators);
    return Columns(line);
}

// Undoes the spelling the sources use for text: '_' stands for a blank and '@' for a comma. It
// belongs after the split, since a real comma would have opened a new column. An underscore or at
// sign meant literally cannot be kept.
void RestoreText(char* text) {
    BASE_UnderscoreToSpace(text);
    BASE_AtSignToComma(text);
}

// Reads a column counted from 1. A column the row does not have gives 0, so a caller that must
// tell a missing column from a zero has to test the size itself.
int64_t NumberAt(const std::vector<std::string>& columns, int column) {
    int64_t value = 0;
    if (column >= 1 && static_cast<size_t>(column) <= columns.size())
        ParseNumber(columns[column - 1], false, value);
    return value;
}

// --- Premium ---

constexpr int kPremiumColumns = 33;
constexpr size_t kPremiumNameLimit = 62;
constexpr size_t kPremiumDescLimit = 254;
constexpr size_t kPremiumChecksumFrom = 320;

// Lists the numeric columns only. The name in 4, the description in 28, the two flag halves in 31
// and 32 and the check value in 33 are handled by BASE_InitPremium.
std::vector<Field> PremiumFields() {
    std::vector<Field> fields{{0, 2, 3},   {2, 1, 30},  {4, 1, 2},   {5, 1, 9},    {6, 1, 11},  {7, 1, 5},
                              {328, 4, 6}, {332, 2, 7}, {334, 2, 8}, {368, 4, 29}, {372, 1, 10}};
    // Contents come as pairs: k = 0 puts column 12 at offset 336 and column 13 at 352. Eight pairs
    // reach column 27 and offset 367, just before the field at 368.
    for (int k = 0; k < kPremiumContentCount; ++k) {
        fields.push_back({static_cast<uint16_t>(336 + 2 * k), 2, static_cast<uint8_t>(12 + 2 * k)});
        fields.push_back({static_cast<uint16_t>(352 + 2 * k), 2, static_cast<uint8_t>(13 + 2 * k)});
    }
    return fields;
}

}  // namespace

// Converts the premium shop into records placed by the entry number in column 1, which runs from
// 1. With report at 0 it fails without showing message boxes.
int BASE_InitPremium(int report) {
    SourceLines lines("UI/Premium.csv", "r", 2048);
    if (!lines.IsOpen()) {
        if (report) Box("Not Open Premium.csv", "Error");
        return 0;
    }
    const KeyText key = ItemTableKey();
    // Tested before the source is read, so without a key neither the global nor the file changes.
    if (!key.Valid()) return 0;
    const std::vector<Field> fields = PremiumFields();
    std::vector<PremiumItemRecord> table(kPremiumItemCount);
    std::string line;
    lines.Next(line);
    for (int count = 0; count < 2 * kPremiumItemCount && lines.Next(line); ++count) {
        if (line.empty() || line[0] == '/') continue;
        const auto columns = TextColumns(line, kPremiumColumns - 1);
        int64_t entry = 0;
        if (columns.empty() || !ParseNumber(columns[0], false, entry) || entry < 1 ||
            entry >= kPremiumItemCount)
            continue;
        int64_t check = 0;
        // The check value sits in the last column, so a row with too few columns is caught here.
        // One bad row rejects the whole source.
        if (columns.size() < kPremiumColumns || !ParseNumber(columns[kPremiumColumns - 1], false, check) ||
            check != table_converters::kCheckValue) {
            if (report) Box(Format("Index : %d", static_cast<int>(entry), 0), "Premium Check Error");
            return 0;
        }
        PremiumItemRecord& record = table[entry];
        // Comes after the check value test, so even a repeated entry must be well formed.
        if (game_tables::PremiumItemFilled(record)) continue;  // the first row of an entry wins
        PremiumItemRecord fresh{};
        auto* bytes = reinterpret_cast<uint8_t*>(&fresh);
        if (!StoreFields(bytes, fields, columns))
            DebugTrace("Premium.csv : entry %d has a column without a number\r\n", static_cast<int>(entry));
        // Packs two 4-bit numbers in one byte, column 31 in the upper half and column 32 in the
        // lower: 3 and 5 give 0x35. Larger numbers lose their upper bits, so 18 counts as 2.
        fresh.byFlags =
            static_cast<uint8_t>(((NumberAt(columns, 31) & 0x0F) << 4) | (NumberAt(columns, 32) & 0x0F));
        CopyText(fresh.szName, kPremiumNameLimit + 1, columns[3]);
        CopyText(fresh.szDescription, kPremiumDescLimit + 1, columns[27]);
        RestoreText(fresh.szName);
        RestoreText(fresh.szDescription);
        record = fresh;
    }

    const auto plain =
        std::span(reinterpret_cast<const uint8_t*>(table.data()), table.size() * sizeof(PremiumItemRecord));
    // A scrambled copy goes to the file, while the plain records are still needed for the checksum
    // and for the global.
    std::vector<uint8_t> stored(plain.begin(), plain.end());
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    // Taken over the plain records and appended unscrambled, so it matches the file's records only
    // after their scrambling has been undone.
    const uint32_t checksum =
        table_scramble::RecordChecksum(plain, sizeof(PremiumItemRecord), kPremiumChecksumFrom);
    table_tools::AtomicFile file("UI/PI.bin");
    bool written = file.IsOpen();
    if (written) {
        file.Write(stored);
        file.Write(std::span(reinterpret_cast<const uint8_t*>(&checksum), sizeof(checksum)));
        written = file.Commit();
    }
    // Copies sizeof(g_PremiumItem) bytes, so the table must hold at least as many records as the
    // global. It runs even when the file could not be written; the new records are then in use
    // although the result is 0.
    std::memcpy(g_PremiumItem, table.data(), sizeof(g_PremiumItem));
    if (!written) {
        if (report) Box("Can't write UI/PI.bin", "Error");
        return 0;
    }
    return 1;
}

// --- Titles ---

namespace {

constexpr int kTitleColumns = 19;
// The check value is not in the last title column: the name stands before it in 13, and the
// numbers and texts from 15 on follow it.
constexpr int kTitleCheckColumn = 14;
constexpr int64_t kQualifyTypeLimit = 26;
constexpr size_t kTitleNameBound = 32;

// Columns 8, 10 and 12 hold the numbers that belong to the ability names in 7, 9 and 11; the names
// need a lookup and are stored separately.
constexpr Field kTitleFields[] = {
    {0, 1, 17},  {1, 1, 3},  {2, 2, 4},  {10, 2, 8},        {12, 2, 10},
    {14, 2, 12}, {48, 1, 5}, {49, 1, 6}, {52, 4, 15, true},
};

// A level or title text is written only from a column that is neither empty nor begins with '0'.
bool HoldsText(const std::vector<std::string>& columns, int column) {
    // The size is tested first because rows may end before the text columns. The column counts
    // from 1.
    return static_cast<size_t>(column) <= columns.size() && !columns[column - 1].empty() &&
           columns[column - 1][0] != '0';
}

}  // namespace

// Converts the titles into three blocks: a record and a text for every level, and one text per
// title. A row that starts with a digit must pass the range and check tests, or the whole source
// is refused.
int BASE_InitTitle() {
    SourceLines lines("UI/Title.csv", "r", 4096);
    if (!lines.IsOpen()) {
        Box("Can Not open Title.csv", "Error");
        return 0;
    }
    // The order of these members is the order of the blocks in Title.bin, because the struct is
    // written in one piece.
    struct Blocks {
        TitleLevelRecord level[kTitleCount][kTitleLevelCount];
        char level_text[kTitleCount][kTitleLevelCount][64];
        char title_text[kTitleCount][128];
    };
    // Pins the size of the file. A changed count, record size or padding stops the build here
    // instead of silently changing the format.
    static_assert(sizeof(Blocks) == 155648);
    // About 152 KB, so it is kept on the heap rather than on the stack.
    auto blocks = std::make_unique<Blocks>();
    std::memset(blocks.get(), 0, sizeof(Blocks));
    std::string line;
    lines.Next(line);
    while (lines.Next(line)) {
        // Drops headings, comments and blank lines, so the strict range test below sees data rows
        // only.
        if (!BeginsWithDigit(line)) continue;
        const auto columns = TextColumns(line, kTitleColumns - 1);
        const int64_t index = NumberAt(columns, 1);
        const int64_t level = NumberAt(columns, 2);
        // Titles count from 1 and levels from 0. NumberAt gives 0 for a missing column, so a row
        // without an index fails here.
        if (index < 1 || index >= kTitleCount || level < 0 || level >= kTitleLevelCount) {
            char text[4200];
            std::snprintf(text, sizeof(text), "Index(%d) or Level(%d) Fail! : %s", static_cast<int>(index),
                          static_cast<int>(level), line.c_str());
            Box(text, "Title.csv");
            return 0;
        }
        const int64_t qualify = NumberAt(columns, 3);
        if (qualify < 0 || qualify > kQualifyTypeLimit) {
            Box("QualifyType Fail!", "Title.csv");
            return 0;
        }
        int64_t check = 0;
        // Having at least 14 columns also makes the direct reads of the ability and name columns
        // below valid.
        if (columns.size() < kTitleCheckColumn ||
            !ParseNumber(columns[kTitleCheckColumn - 1], false, check) ||
            check != table_converters::kCheckValue) {
            Box("CheckValue Fail!", "Title.csv");
            return 0;
        }
        TitleLevelRecord fresh{};
        auto* record = reinterpret_cast<uint8_t*>(&fresh);
        if (!StoreFields(record, kTitleFields, columns))
            DebugTrace("Title.csv : title %d has a column without a number\r\n", static_cast<int>(index));
        for (int i = 0; i < kTitleAbilityCount; ++i) {
            bool found = false;
            // The ability is given by name, and FindEffect supplies its number: i = 0 looks up
            // column 7, i = 1 column 9.
            fresh.sAbility[i] =
                static_cast<int16_t>(FindEffect(columns[6 + 2 * static_cast<size_t>(i)], found, true));
        }
        if (columns.size() >= 13) {
            // Copied with the field's whole bound: a 32-character name fills it without a NUL.
            std::strncpy(fresh.szName, columns[12].c_str(), kTitleNameBound);
            // A full 32-character name has no NUL inside the field, so its length is searched
            // within the bound. The replacements then run on a std::string, which is always
            // terminated.
            const void* end = std::memchr(fresh.szName, 0, kTitleNameBound);
            std::string name(fresh.szName,
                             end ? static_cast<const char*>(end) - fresh.szName : kTitleNameBound);
            BASE_UnderscoreToSpace(name.data());
            BASE_AtSignToComma(name.data());
            // Writes back the same number of bytes, at most 32. The rest of the field is already
            // zero from strncpy.
            std::memcpy(fresh.szName, name.data(), name.size());
        }
        // Unlike the premium entries, a repeated title and level takes the place of the earlier
        // record.
        blocks->level[index][level] = fresh;
        if (HoldsText(columns, 18)) {
            char* text = blocks->level_text[index][level];
            CopyText(text, sizeof(blocks->level_text[0][0]), columns[17]);
            RestoreText(text);
        }
        if (HoldsText(columns, 19)) {
            // Kept per title, not per level: the last row of a title that has a text in column 19
            // decides it.
            char* text = blocks->title_text[index];
            CopyText(text, sizeof(blocks->title_text[0]), columns[18]);
            RestoreText(text);
        }
    }
    std::memcpy(g_TitleLevel, blocks->level, sizeof(g_TitleLevel));
    std::memcpy(g_szTitleLevelText, blocks->level_text, sizeof(g_szTitleLevelText));
    std::memcpy(g_szTitleText, blocks->title_text, sizeof(g_szTitleText));
    return table_tools::WriteWhole("UI/Title.bin",
                                   std::span(reinterpret_cast<const uint8_t*>(blocks.get()), sizeof(Blocks)))
               ? 1
               : 0;
}

// --- Relics ---

int BASE_InitReliqueUpgrade() {
    SourceLines lines("UI/ReliqueUpgrade.csv", "r", 1024);
    if (!lines.IsOpen()) return 0;
    std::vector<Field> fields{{0, 4, 22}, {4, 2, 1}, {48, 8, 23}};
    // Materials come as pairs: i = 0 puts column 2 at offset 6 and column 3 at 26. Ten pairs reach
    // column 21, and columns 22 and 23 hold the numbers for offsets 0 and 48.
    for (int i = 0; i < kRelicMaterialCount; ++i) {
        fields.push_back({static_cast<uint16_t>(6 + 2 * i), 2, static_cast<uint8_t>(2 + 2 * i)});
        fields.push_back({static_cast<uint16_t>(26 + 2 * i), 2, static_cast<uint8_t>(3 + 2 * i)});
    }
    RelicUpgradeRow table[kRelicUpgradeCount] = {};
    std::string line;
    lines.Next(line);
    // Every line takes the next row, so a line without values leaves its row empty.
    for (int row = 0; row < kRelicUpgradeCount && lines.Next(line); ++row) {
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        if (columns.empty()) continue;
        if (!StoreFields(reinterpret_cast<uint8_t*>(&table[row]), fields, columns))
            DebugTrace("ReliqueUpgrade.csv : row %d has a column without a number\r\n", row);
    }
    std::memcpy(g_RelicUpgrade, table, sizeof(table));
    return table_tools::WriteWhole("UI/RU.bin", BytesOf(g_RelicUpgrade)) ? 1 : 0;
}

// Converts the relic safetime values, with one record per ability. Column 1 names the ability, and
// columns 2 to 7 hold three pairs of a kind and a value.
int BASE_InitReliqueSafetimeValue() {
    SourceLines lines("UI/ReliqueSafetimeValue.csv", "r", 4096);
    if (!lines.IsOpen()) return 0;
    SafetimeValueRecord table[kSafetimeValueCount] = {};
    std::string line;
    while (lines.Next(line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '/') continue;
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        if (columns.size() < 7) continue;
        bool found = false;
        const uint32_t ability = FindEffect(columns[0], found, true);
        // The number found by name is used as an index into the table, so it is checked before
        // anything else uses it.
        if (ability >= kSafetimeValueCount) continue;  // such an ability has no record
        int64_t v[6] = {};
        for (int k = 0; k < 6; ++k) v[k] = NumberAt(columns, 2 + k);
        // The first kind may be 0 only for abilities 0, 1 and 2. For the others, a missing or zero
        // kind rejects the source.
        if (v[0] < 1 && ability > 2) {
            char text[64];
            std::snprintf(text, sizeof(text), "Error Type (%d)", static_cast<int>(ability));
            Box(text, "Error");
            return 0;
        }
        // The second and third kinds, v[2] and v[4], must be at least 1 for every ability, with no
        // exception for the first three.
        if (v[2] < 1 || v[4] < 1) {
            char text[96];
            std::snprintf(text, sizeof(text), "Error Type0 (%d),Type1 (%d),Type2 (%d)",
                          static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[4]));
            Box(text, "Error");
            return 0;
        }
        SafetimeValueRecord& record = table[ability];
        // A first kind of 0 does not mark the record as taken, so for abilities 0 to 2 a later row
        // can still replace such a row.
        if (record.byKind[0] != 0) continue;  // the first row of a record wins
        for (int k = 0; k < 3; ++k) {
            // Splits the pairs into two arrays: 1, 10, 2, 20, 3, 30 gives the kinds 1, 2, 3 and
            // the values 10, 20, 30.
            record.byKind[k] = static_cast<uint8_t>(v[2 * k]);
            record.sValue[k] = static_cast<int16_t>(v[2 * k + 1]);
        }
    }
    std::memcpy(g_SafetimeValue, table, sizeof(table));
    return table_tools::WriteWhole("UI/RSV.bin", BytesOf(g_SafetimeValue)) ? 1 : 0;
}
