#include "data/table_converters.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/log.h"
#include "data/battle_tables.h"
#include "data/converter_source.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/table_file.h"
#include "data/table_keys.h"
#include "data/table_scramble.h"
#include "data/table_tools.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"

using table_converters::kCheckValue;
using table_io::BytesOf;
using namespace converter_source;

namespace {

// The version text of a version line, or false when the line is not one.
bool IsVersionLine(const std::string& line) {
    // The first letter alone decides. Data rows begin with a digit, so they can't be mistaken for
    // a version line.
    return !line.empty() && (line[0] == 'V' || line[0] == 'v');
}

// Takes the line by value because the commas are replaced in place. "V,1.02" gives "1.02"; a line
// without a second column gives an empty text, which TakeVersionLine accepts as an all-zero
// version.
std::string VersionText(std::string line) {
    BASE_CommasToSpaces(line.data(), 0);
    auto columns = Columns(line);
    return columns.size() >= 2 ? columns[1] : std::string();
}

// Header, records scrambled with `key` and the checksum of the plain records, written whole.
bool WriteRecordFile(const std::string& name, const char (&version)[12], std::span<const uint8_t> plain,
                     size_t record_size, size_t first_offset, const KeyText& key) {
    // Checked before the output is opened, so a missing key leaves an existing file as it was.
    if (!key.Valid()) {
        DebugTrace("Can't write %s : key not set\r\n", name.c_str());
        return false;
    }
    table_tools::AtomicFile file(name);
    if (!file.IsOpen()) return false;
    // Scrambling works in place and `plain` views the live global table, so it is done on a copy.
    // The checksum below is taken from `plain`, not from `stored`.
    std::vector<uint8_t> stored(plain.begin(), plain.end());
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    const uint32_t checksum = table_scramble::RecordChecksum(plain, record_size, first_offset);
    // The order is the file's layout: 12 version bytes, the scrambled records, then the 4-byte
    // checksum. Only the records are scrambled.
    file.Write(std::span(reinterpret_cast<const uint8_t*>(version), sizeof(version)));
    file.Write(stored);
    file.Write(std::span(reinterpret_cast<const uint8_t*>(&checksum), sizeof(checksum)));
    return file.Commit();
}

// --- Item list ---

constexpr Field kItemFields[] = {
    {256, 2, 5},  {258, 2, 7},  {260, 4, 8},  {264, 4, 9},  {268, 4, 15}, {272, 4, 16}, {276, 4, 17},
    {280, 4, 34}, {284, 4, 18}, {288, 4, 19}, {292, 4, 20}, {296, 4, 21}, {300, 2, 22}, {302, 2, 24},
    {304, 2, 25}, {306, 2, 27}, {308, 2, 29}, {310, 2, 31}, {312, 2, 26}, {314, 2, 28}, {316, 2, 30},
    {318, 2, 32}, {320, 2, 33}, {322, 2, 6},  {324, 4, 36}, {328, 1, 10}, {329, 1, 64}, {330, 2, 37},
    {332, 4, 39}, {336, 4, 11}, {340, 1, 13}, {341, 1, 12}, {342, 1, 14}, {343, 1, 92}, {344, 2, 40},
    {346, 2, 41}, {348, 2, 42}, {350, 2, 43}, {352, 4, 50}, {356, 2, 44}, {358, 2, 45}, {360, 2, 72},
    {362, 2, 46}, {364, 2, 73}, {366, 2, 47}, {368, 2, 48}, {370, 2, 49}, {372, 2, 51}, {374, 2, 52},
    {376, 2, 53}, {378, 2, 54}, {380, 2, 55}, {382, 2, 56}, {384, 2, 57}, {386, 2, 58}, {388, 2, 59},
    {390, 1, 35}, {391, 1, 23}, {392, 1, 61}, {393, 1, 65}, {394, 2, 66}, {396, 2, 67}, {398, 2, 68},
    {400, 2, 69}, {402, 2, 70}, {406, 2, 71}, {408, 1, 74}, {409, 1, 75}, {410, 1, 76}, {424, 1, 62},
    {425, 1, 63}, {426, 1, 60}, {427, 1, 38}, {428, 4, 83}, {432, 4, 84}, {436, 4, 85}, {440, 2, 86},
    {442, 2, 87}, {444, 4, 88}, {448, 4, 89}, {452, 4, 91}, {456, 4, 90}, {460, 1, 93}, {461, 1, 94},
    {463, 1, 95},
};

// Exclusive: ids 1 to 25999 are taken, and entry 0 gets no row.
constexpr int kItemIdLimit = 26000;
// The name and description limits count bytes without the closing zero, so the copies below pass
// the limit plus one.
constexpr size_t kItemNameLimit = 62;
constexpr size_t kItemDescLimit = 126;
// One less than the 12-byte version field, so its last byte stays zero. A text of 11 characters
// fits and one of 12 is refused.
constexpr size_t kVersionLimit = 11;

// Tells the caller how to go on: parse the line as a row, skip to the next line, or give up the
// conversion.
enum class VersionLine { kNone, kTaken, kTooLong };

// A version line of a list source sets `version` (cleared first); one past the limit is refused
// with a box under `caption`.
VersionLine TakeVersionLine(const std::string& line, char (&version)[12], const char* caption) {
    if (!IsVersionLine(line)) return VersionLine::kNone;
    const std::string text = VersionText(line);
    // The size is tested before `version` is touched, and the copy below relies on it to stay
    // inside the 12 bytes. Clearing first means a shorter second version line leaves no tail of an
    // earlier one.
    if (text.size() > kVersionLimit) {
        Box(line, caption);
        return VersionLine::kTooLong;
    }
    std::memset(version, 0, sizeof(version));
    std::memcpy(version, text.data(), text.size());
    return VersionLine::kTaken;
}

// '_' back to blanks and, outside editions 1 to 4, '@' to commas.
void RestoreText(char* text, bool at_sign) {
    // Undoes the swap made to keep a text in one column. An underscore typed in the source becomes
    // a blank as well.
    BASE_UnderscoreToSpace(text);
    if (at_sign) BASE_AtSignToComma(text);
}

}  // namespace

// g_ItemList is not cleared first: ids missing from the source keep what the table held and are
// written out with the rest. Rows go into the table as they are read, so a strict run that stops
// halfway has already changed it, though no file is written.
int BASE_InitItemList(int strict) {
    char source_name[64];
    std::snprintf(source_name, sizeof(source_name), "./Itemlist%d.csv", g_nEdition);
    SourceLines source(source_name, "rb", 1024);
    if (!source.IsOpen()) return 0;

    char version[12] = {};
    int faults = 0;
    std::string line;
    while (source.Next(line)) {
        const VersionLine version_line =
            TakeVersionLine(line, version, "ItemList : VERSIONCHECK_LENGTH is wrong");
        if (version_line == VersionLine::kTooLong) return 0;
        if (version_line == VersionLine::kTaken) continue;
        // Passes over headings and blank lines. The cast is needed because isdigit is undefined
        // for negative char values.
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        std::string row = line;
        // One pass changes each character at most once, so a comma that became a blank is not
        // turned into an underscore. "12,Red Potion,5" becomes "12 Red_Potion 5", three columns.
        for (char& c : row) {
            if (c == ' ')
                c = '_';
            else if (c == ',')
                c = ' ';
        }
        const auto columns = Columns(row);
        int64_t id = 0;
        // A row whose id is no number or lies outside 1 to 25999 is skipped without counting as a
        // fault, in strict mode too.
        if (columns.empty() || !ParseNumber(columns[0], false, id) || id < 1 || id >= kItemIdLimit) continue;

        // A row cut short or with a column that is no number has no valid check value either.
        int64_t check = 0;
        const bool complete = columns.size() >= table_converters::kItemColumns &&
                              ParseNumber(columns[table_converters::kItemColumns - 1], false, check);
        // The row is built in a zeroed local record, so bytes no field covers are zero and a
        // rejected row leaves the table's entry alone. The field offsets are byte positions in
        // ItemRecord, so a change to its layout must be matched in kItemFields and in the offsets
        // written out below.
        ItemRecord fresh{};
        uint8_t* record = reinterpret_cast<uint8_t*>(&fresh);
        const bool numbers = complete && StoreFields(record, kItemFields, columns);
        if (!numbers || check != kCheckValue) {
            if (strict) {
                Box(line, "ItemList : iCheckValue is wrong");
                return 0;
            }
            ++faults;
            // The texts and effects below index `columns` up to 81, which only a complete row is
            // sure to have.
            if (!complete) continue;  // nothing of the row can be placed
        }
        const std::string& name = columns[2];
        const std::string& desc = columns[3];
        // In lenient mode a name that is too long is counted and then cut to the limit by the copy
        // below. One row can add several faults.
        if (name.size() > kItemNameLimit) {
            if (strict) {
                Box(name, Format("IDX:%d [Name] is too long, Length is %d bytes", static_cast<int>(id),
                                 static_cast<int>(name.size())));
                return 0;
            }
            ++faults;
        }
        if (desc.size() > kItemDescLimit) {
            if (strict) {
                Box(desc, Format("IDX:%d [Desc] is too long, Length is %d bytes", static_cast<int>(id),
                                 static_cast<int>(desc.size())));
                return 0;
            }
            ++faults;
        }
        CopyText(fresh.szName, kItemNameLimit + 1, name);
        CopyText(fresh.szSecondName, sizeof(fresh.szSecondName), columns[1]);
        CopyText(fresh.szDescription, kItemDescLimit + 1, desc);
        const bool at_sign = g_nEdition < 1 || g_nEdition > 4;
        RestoreText(fresh.szName, at_sign);
        RestoreText(fresh.szSecondName, at_sign);
        RestoreText(fresh.szDescription, at_sign);
        // Three pairs of effect name and value. For k = 1 the name is columns[78] and the value
        // columns[79]; they go to offsets 414 and 420. The ids thus fill 412 to 417 and the values
        // 418 to 423.
        for (int k = 0; k < 3; ++k) {
            bool found = false;
            const uint32_t ability = FindEffect(columns[76 + 2 * k], found);
            if (!found) continue;  // the value goes only with a known effect
            int64_t value = 0;
            ParseNumber(columns[77 + 2 * k], false, value);
            Put(record, 412 + 2 * static_cast<size_t>(k), 2, ability);
            Put(record, 418 + 2 * static_cast<size_t>(k), 2, value);
        }
        // The whole record is replaced, so the last row of a repeated id stands.
        g_ItemList[id] = fresh;
    }
    // Edition 2 overrides two fields of item 8403, which otherwise come from source columns 5 and
    // 65. It has to follow the row loop, or a row for that item would undo it, and precede the
    // writing so that the file gets it.
    if (g_nEdition == 2) {
        uint8_t* record = reinterpret_cast<uint8_t*>(&g_ItemList[8403]);
        Put(record, 256, 2, 0);
        record[393] = 1;
    }
    // Set only once all rows are read. A source without a version line leaves the version all
    // zero.
    std::memcpy(g_szItemListVersion, version, sizeof(version));

    char output[64];
    std::snprintf(output, sizeof(output), "ItemList%d.bin", g_nEdition);
    if (!WriteRecordFile(output, version, BytesOf(g_ItemList), sizeof(ItemRecord), 192, ItemTableKey()))
        return 0;
    return faults == 0 ? 1 : 0;
}

// --- Skill list ---

namespace {

// Each entry gives offset, size in bytes and source column counted from 1: {156, 4, 11} stores
// columns[10] in the four bytes at 156. Columns 7, 8 and 85 are texts, and the ones missing
// between 37 and 56 are effect names listed in kSkillAbilities; the converter places both itself.
constexpr Field kSkillFields[] = {
    {0, 4, 2},    {4, 4, 3},    {8, 4, 4},    {12, 4, 5},   {16, 4, 6},   {148, 4, 9},  {152, 4, 10},
    {156, 4, 11}, {160, 4, 13}, {164, 4, 14}, {168, 4, 15}, {172, 4, 16}, {176, 4, 17}, {180, 4, 18},
    {184, 4, 19}, {188, 4, 20}, {192, 4, 21}, {196, 4, 22}, {200, 4, 23}, {204, 4, 24}, {208, 4, 25},
    {212, 4, 26}, {216, 4, 27}, {220, 4, 28}, {224, 4, 29}, {228, 4, 35}, {232, 4, 36}, {248, 4, 38},
    {252, 4, 40}, {256, 4, 42}, {276, 4, 44}, {280, 4, 46}, {284, 4, 48}, {288, 4, 50}, {292, 4, 51},
    {308, 4, 53}, {312, 4, 55}, {316, 4, 57}, {320, 4, 58}, {324, 4, 59}, {328, 4, 60}, {332, 4, 61},
    {336, 4, 65}, {340, 4, 62}, {344, 4, 63}, {348, 4, 64}, {352, 4, 66}, {356, 4, 67}, {360, 4, 68},
    {364, 4, 69}, {368, 4, 70}, {372, 4, 76}, {376, 4, 77}, {380, 4, 78}, {384, 4, 71}, {388, 4, 72},
    {392, 4, 73}, {396, 4, 74}, {400, 4, 75}, {404, 4, 79}, {408, 4, 80}, {412, 4, 81}, {416, 4, 82, true},
    {420, 4, 83}, {424, 4, 84}, {684, 4, 34}, {688, 4, 30}, {692, 4, 31}, {696, 4, 32}, {700, 4, 33},
    {704, 4, 12}, {708, 4, 86}, {712, 4, 87}, {716, 4, 88},
};

// The ability ids given by effect name: offset and column.
constexpr Field kSkillAbilities[] = {
    {236, 4, 37}, {240, 4, 39}, {244, 4, 41}, {260, 4, 43}, {264, 4, 45},
    {268, 4, 47}, {272, 4, 49}, {296, 4, 52}, {300, 4, 54}, {304, 4, 56},
};

// Exclusive: ids 1 to 11999 are taken.
constexpr int kSkillIdLimit = 12000;
constexpr size_t kSkillNameLimit = 62;
constexpr size_t kSkillDescLimit = 255;
constexpr int kCheckedSkill = 2913;
constexpr int32_t kCheckedSkillClass = 31;

}  // namespace

// Follows the same path as BASE_InitItemList, and g_SkillData likewise keeps the ids the source
// leaves out. The texts are judged differently: a description that is too long ends the run in
// either mode, and a bad name only shows a box.
int BASE_InitSkillData(int strict) {
    char source_name[64];
    std::snprintf(source_name, sizeof(source_name), "./Skilldata%d.csv", g_nEdition);
    SourceLines source(source_name, "r", 1024);
    if (!source.IsOpen()) return 0;

    char version[12] = {};
    int faults = 0;
    std::string line;
    while (source.Next(line)) {
        const VersionLine version_line =
            TakeVersionLine(line, version, "SkillData : VERSIONCHECK_LENGTH is wrongg");
        if (version_line == VersionLine::kTooLong) return 0;
        if (version_line == VersionLine::kTaken) continue;
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        std::string row = line;
        // Must come before the commas are replaced; the other way round the new separators would
        // turn into underscores and the row would be a single column.
        BASE_SpaceToUnderscore(row.data());
        // Only the separators become blanks, so the last column may hold commas.
        BASE_CommasToSpaces(row.data(), table_converters::kSkillColumns - 1);
        const auto columns = Columns(row);
        int64_t id = 0;
        if (columns.empty() || !ParseNumber(columns[0], false, id) || id < 1 || id >= kSkillIdLimit) continue;

        int64_t check = 0;
        const bool complete = columns.size() >= table_converters::kSkillColumns &&
                              ParseNumber(columns[table_converters::kSkillColumns - 1], false, check);
        SkillRecord fresh{};
        uint8_t* record = reinterpret_cast<uint8_t*>(&fresh);
        const bool numbers = complete && StoreFields(record, kSkillFields, columns);
        if (!numbers || check != kCheckValue) {
            if (strict) {
                Box(line, "SkillData : iCheckValue is wrong");
                return 0;
            }
            ++faults;
            // Without all 89 columns the fixed indexes below, up to columns[84], could run past
            // the end.
            if (!complete) continue;
        }
        const std::string& desc = columns[84];
        if (desc.size() > kSkillDescLimit) {
            Box(Format("IDX %d Desc : %d", static_cast<int>(id), static_cast<int>(desc.size())), "SkillData");
            return 0;
        }
        // columns[6] goes to szFirstName and columns[7] to szName. An empty or overlong name is
        // reported but not counted as a fault: the row is still stored, with the name cut to 62
        // bytes.
        for (int k = 0; k < 2; ++k) {
            const std::string& name = columns[6 + k];
            if (name.empty() || name.size() > kSkillNameLimit) Box("[Name] too long or short", line);
            char* dest = k == 0 ? fresh.szFirstName : fresh.szName;
            CopyText(dest, kSkillNameLimit + 1, name);
            BASE_UnderscoreToSpace(dest);
        }
        CopyText(fresh.szDescription, sizeof(fresh.szDescription), desc);
        RestoreText(fresh.szDescription, g_nEdition < 1 || g_nEdition > 4);
        // Unlike the item list, `found` is not looked at: whatever FindEffect returns is stored.
        for (const Field& field : kSkillAbilities) {
            bool found = false;
            Put(record, field.offset, 4, FindEffect(columns[field.column - 1], found));
        }
        g_SkillData[id] = fresh;
    }
    std::memcpy(g_szSkillDataVersion, version, sizeof(version));

    char output[64];
    std::snprintf(output, sizeof(output), "SkillData%d.bin", g_nEdition);
    if (!WriteRecordFile(output, version, BytesOf(g_SkillData), sizeof(SkillRecord), 72, TableKey()))
        return 0;
    // Reads back the field that kSkillFields fills from column 11. The file is already written
    // here, so a result of 0 from this test does not mean the output is missing. When the source
    // has no row 2913, the value is the one the table held before.
    int32_t skill_class = 0;
    std::memcpy(&skill_class, reinterpret_cast<const uint8_t*>(&g_SkillData[kCheckedSkill]) + 156,
                sizeof(skill_class));
    return faults == 0 && skill_class == kCheckedSkillClass ? 1 : 0;
}

// --- Text tables ---

namespace {

// Rows "number name" into g_szMonsterName, written to `output` with each byte plus its position.
int ConvertMonsterNames(SourceLines& source, const char* output) {
    // The clearing drops names from earlier runs, and the test for an empty name below depends on
    // it: without it, old names would win over the source.
    std::memset(g_szMonsterName, 0, sizeof(g_szMonsterName));
    std::string line;
    while (source.Next(line)) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        // The line is split as it stands, so a name must be written with underscores: "12
        // Red_Wolf" gives "Red Wolf", but "12 Red Wolf" gives only "Red".
        const auto columns = Columns(line);
        int64_t number = 0;
        if (columns.size() < 2 || !ParseNumber(columns[0], false, number)) continue;
        if (number < 1 || number >= kMonsterNameCount) continue;
        char* name = g_szMonsterName[number];
        if (name[0] != 0) continue;  // the first row of a number wins
        CopyText(name, sizeof(g_szMonsterName[0]), columns[1]);
        BASE_UnderscoreToSpace(name);
    }
    // The positions are added to a copy, which leaves g_szMonsterName readable.
    std::vector<uint8_t> stored(BytesOf(g_szMonsterName).begin(), BytesOf(g_szMonsterName).end());
    table_scramble::ScramblePosition(stored);
    return table_tools::WriteWhole(output, stored) ? 1 : 0;
}

}  // namespace

int BASE_InitMobName() {
    SourceLines primary("UI/MobName.txt", "r", 1024);
    // The fallback lies above the program folder, which the path resolver never leaves, so it
    // opens only when a caller's folder layout brings it inside.
    SourceLines fallback("../../MobName.txt", "r", 1024);
    // Both sources are tried above, and the fallback counts only when the primary did not open.
    SourceLines& source = primary.IsOpen() ? primary : fallback;
    if (!source.IsOpen()) return 0;
    return ConvertMonsterNames(source, "UI/MN.bin");
}

// Fills the same g_szMonsterName as BASE_InitMobName, so whichever runs last decides the names in
// memory. Only the output file differs.
int BASE_InitRealMobName(const char* source_name) {
    if (source_name == nullptr) return 0;
    SourceLines source(source_name, "r", 1024);
    if (!source.IsOpen()) return 0;
    return ConvertMonsterNames(source, "MN.bin");
}

int BASE_InitBanWord(const char* source_name) {
    if (source_name == nullptr) return 0;
    const KeyText key = TableKey();
    SourceLines source(source_name, "r", 1024);
    // Source and key are both checked before the table is cleared, so either failure keeps the
    // current words.
    if (!source.IsOpen() || !key.Valid()) return 0;
    std::memset(g_szBanWord, 0, sizeof(g_szBanWord));
    int32_t count = 0;
    std::string line;
    while (source.Next(line)) {
        // Room for 22 characters and the closing zero; the rest of a longer line is dropped.
        char text[23] = {};
        CopyText(text, sizeof(text), line);
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Makes a phrase one column, undone after the split: "Bad Word" becomes "bad_word", is
        // taken as columns[0] and is stored as "bad word".
        BASE_SpaceToUnderscore(text);
        const auto columns = Columns(text);
        // The first line without any text ends the list; lines after it are not read.
        if (columns.empty()) break;
        // `count` stays below kWordListCount because the loop is left before it could reach it.
        char* word = g_szBanWord[count];
        CopyText(word, sizeof(g_szBanWord[0]), columns[0]);
        BASE_UnderscoreToSpace(word);
        // A full list keeps its last entry out of the count, as the list has always been counted.
        if (count + 1 == kWordListCount) break;
        ++count;
    }
    g_nBanWordCount = count;
    table_tools::AtomicFile file("UI/BW.bin");
    if (!file.IsOpen()) return 0;
    std::vector<uint8_t> stored(BytesOf(g_szBanWord).begin(), BytesOf(g_szBanWord).end());
    table_scramble::ScrambleKeyed(stored, key.Bytes());
    // Only the words are scrambled; the count follows them as four plain bytes.
    file.Write(stored);
    file.Write(std::span(reinterpret_cast<const uint8_t*>(&g_nBanWordCount), sizeof(g_nBanWordCount)));
    return file.Commit() ? 1 : 0;
}

// --- Progression ---

int BASE_InitStat() {
    SourceLines source("UI/Stat.csv", "r", 1024);
    if (!source.IsOpen()) {
        Box("Can't read Stat.csv !!", "Error");
        return 0;
    }
    std::string line;
    // Drops the two lines above the data. The results need no check: if the source ends here, the
    // loop below places no row.
    source.Next(line);
    source.Next(line);
    // Rows gather in a zeroed local table, so g_Stat changes in one step and rows the source lacks
    // become zero.
    StatRow table[kStatCount] = {};
    int row = 0;
    while (row < kStatCount && source.Next(line)) {
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        int64_t v[5] = {};
        if (columns.size() < 6) continue;  // a blank or short row places nothing
        bool ok = true;
        // Takes columns 2 to 6; the first column is required but not used. After the first bad
        // number the rest are not parsed and the row is dropped.
        for (int k = 0; k < 5; ++k) ok = ok && ParseNumber(columns[1 + k], false, v[k]);
        if (!ok) continue;
        // The first four values are stored in 16 bits, so the source must keep them within -32768
        // to 32767. The fifth has 32 bits.
        for (int k = 0; k < 4; ++k) table[row].sValue[k] = static_cast<int16_t>(v[k]);
        table[row].nValue = static_cast<int32_t>(v[4]);
        // Moves on only when a row was placed, so an entry's index comes from its order among the
        // good rows, not from the number in its first column. A dropped row leaves no gap.
        ++row;
    }
    std::memcpy(g_Stat, table, sizeof(table));
    // Written as it is in memory, without scrambling, so no copy is needed.
    return table_tools::WriteWhole("UI/Stat.bin", BytesOf(g_Stat)) ? 1 : 0;
}
