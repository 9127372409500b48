// The converters of the mount-change table and of the Pran draw table.
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/converter_source.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/table_converters.h"
#include "data/table_tools.h"
#include "data/text_rules.h"

using namespace converter_source;

namespace {

// Converts the mount-change source into groups of entries and the draw source into blocks of
// weighted entries. The mount table is built aside, checked row by row, copied to its global and
// written as plain bytes. The draw table is filled directly in g_PranDraw, has no file written for
// it here, and is judged at the end by the weight total of its blocks. Both refuse the source at
// the first violated rule and return 0.
constexpr int kMountChangeColumns = 34;
constexpr size_t kMountNameLimit = 62;
constexpr int kPranDrawColumns = 19;
// The sum that the weights of every draw block must reach.
constexpr int32_t kPranDrawTotal = 1000;

}  // namespace

int BASE_InitMountChange() {
    SourceLines lines("UI/MountChange.csv", "r", 4096);
    if (!lines.IsOpen()) return 0;
    MountChangeEntry table[kMountChangeGroups][kMountChangeEntries] = {};
    // Counts the entries stored so far in a group. Rows of one group may thus be scattered over
    // the source and still lie side by side in the table.
    int filled[kMountChangeGroups] = {};
    std::string line;
    while (lines.Next(line)) {
        // Blanks must be hidden as '_' before the commas become blanks, or a mount name of two
        // words would take up two columns and shift everything after it.
        BASE_SpaceToUnderscore(line.data());
        BASE_CommasToSpaces(line.data(), kMountChangeColumns - 1);
        const auto columns = Columns(line);
        int64_t group = 0;
        // Groups count from 1, and group 0 stays empty. Lines without a valid group, headings
        // among them, are skipped before the check value is looked at.
        if (columns.empty() || !ParseNumber(columns[0], false, group) || group < 1 ||
            group >= kMountChangeGroups)
            continue;
        int64_t check = 0;
        // The 34 columns are the group, the name, ten triples in 3 to 32, one number in 33 and the
        // check value in 34. This size test also covers the unchecked column reads further down.
        if (columns.size() < kMountChangeColumns ||
            !ParseNumber(columns[kMountChangeColumns - 1], false, check) ||
            check != table_converters::kCheckValue)
            return 0;
        // One row too many in a group ends the conversion instead of spilling into the next group.
        if (filled[group] == kMountChangeEntries) {
            DebugTrace("MountChange : Index is wrong - Group:%d\r\n", static_cast<int>(group));
            return 0;
        }
        MountChangeEntry& entry = table[group][filled[group]++];
        CopyText(entry.szName, kMountNameLimit + 1, columns[1]);
        BASE_UnderscoreToSpace(entry.szName);
        auto* record = reinterpret_cast<uint8_t*>(&entry);
        for (int k = 0; k < kMountChangeItems; ++k) {
            int64_t id = 0;
            int64_t first = 0;
            int64_t second = 0;
            // Counts from 1: item k = 0 reads columns 3, 4 and 5, and k = 9 reads 30, 31 and 32.
            const size_t column = 3 + 3 * static_cast<size_t>(k);
            // An invalid id leaves its slot zeroed, and later items keep their own positions
            // instead of moving up.
            if (!ParseNumber(columns[column - 1], false, id) || id < 1 || id >= kItemRecordCount) continue;
            ParseNumber(columns[column], false, first);
            ParseNumber(columns[column + 1], false, second);
            // A slot takes 4 bytes: the id in two, then one byte for each of the two numbers. Slot
            // 9 begins at offset 100 and ends right before the byte at 104.
            const size_t offset = 64 + 4 * static_cast<size_t>(k);
            Put(record, offset, 2, id);
            Put(record, offset + 2, 1, first);
            Put(record, offset + 3, 1, second);
        }
        int64_t last = 0;
        ParseNumber(columns[32], false, last);
        Put(record, 104, 1, last);
    }
    std::memcpy(g_MountChange, table, sizeof(table));
    return table_tools::WriteWhole(
               "UI/MountChange.bin",
               std::span(reinterpret_cast<const uint8_t*>(g_MountChange), sizeof(g_MountChange)))
               ? 1
               : 0;
}

int BASE_InitPranRSP02() {
    SourceLines lines("UI/pranRSP02.csv", "r", 4096);
    if (!lines.IsOpen()) {
        DebugTrace("Can Not open pranRSP02.csv");
        return 0;
    }
    // The global is cleared before any row is read, so after a later return of 0 it holds rejected
    // or partial rows, not the earlier table.
    std::memset(g_PranDraw, 0, sizeof(g_PranDraw));
    std::string line;
    lines.Next(line);
    while (lines.Next(line)) {
        BASE_CommasToSpaces(line.data(), 0);
        const auto columns = Columns(line);
        // Zeroed for every row, so columns missing at its end count as 0 in the blocks they belong
        // to.
        int64_t values[kPranDrawColumns] = {};
        if (columns.empty() || !ParseNumber(columns[0], false, values[0]) || values[0] < 0) continue;
        if (values[0] >= kPranDrawEntries) {
            Box(Format("pranRSP02.csv File Index Fail : %d", static_cast<int>(values[0]), 0), "error");
            return 0;
        }
        for (size_t c = 1; c < kPranDrawColumns && c < columns.size(); ++c)
            ParseNumber(columns[c], false, values[c]);
        // One row feeds the same entry in all blocks, three columns per block: block 0 uses values
        // 1 to 3, block 1 uses 4 to 6. With 19 columns there is room for six blocks.
        for (int b = 0; b < kPranDrawBlocks; ++b) {
            PranDrawEntry& entry = g_PranDraw[b][values[0]];
            entry.sFirst = static_cast<int16_t>(values[1 + 3 * b]);
            entry.sSecond = static_cast<int16_t>(values[2 + 3 * b]);
            entry.nWeight = static_cast<int32_t>(values[3 + 3 * b]);
        }
    }
    for (int b = 0; b < kPranDrawBlocks; ++b) {
        // Summed wide: weights from a source can add past what 32 bits hold.
        int64_t total = 0;
        for (const PranDrawEntry& entry : g_PranDraw[b]) total += entry.nWeight;
        // A block with weights 600 and 400 passes. A block without weights sums to 0 and fails as
        // well.
        if (total != kPranDrawTotal) {
            Box(Format("pranRSP01.csv %d Index Total Count : %d", b, static_cast<int>(total)), "Error");
            return 0;
        }
    }
    return 1;
}
