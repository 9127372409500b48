// The two developer converters of the crafting event tables.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/csv_source.h"
#include "data/item_record.h"
#include "data/number_text.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"

namespace {

// 5 x 6 x 4 records, the product of the three key ranges BASE_ConvertDevirGuardUpgrade accepts.
constexpr int kDevirGuardRecords = 120;
constexpr int kEventTradeRecords = 16;
// Must stand in the eleventh column of each guard-upgrade row, which shows that the row was read
// to its end.
constexpr int kCheckValue = -99;

// The width written is that of T, so callers name the type outright. Copying bytes avoids an
// unaligned store into the byte array.
template <typename T>
void Put(uint8_t* record, size_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof(T));
}

// Taking the array by reference keeps its length, so sizeof covers the whole table. The file
// therefore has a fixed size however many rows the source held: 120 records of 32 bytes make 3840.
template <typename Record, size_t N>
bool WriteTable(const char* path, const Record (&table)[N]) {
    return platform::fs::WriteFile(path, std::span(reinterpret_cast<const uint8_t*>(table), sizeof(table)));
}

void Box(const std::string& text, const char* caption) {
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The event sources: lines that begin with a blank or '/' are comments.
bool IsEventComment(const std::string& line) {
    // Only the first character counts; a slash further along does not make the row a comment.
    return csv_source::IsBlankLine(line) || line[0] == ' ' || line[0] == '/';
}

}  // namespace

int BASE_ConvertDevirGuardUpgrade() {
    const char* path = "./UI/DevirGuardUpgrade.csv";
    csv_source::LineReader source(path);
    if (!source.IsOpen()) {
        Box(std::string("Can't Find ") + path, "Error");
        return 0;
    }
    // Zeroed so that key combinations absent from the source are written as zero records.
    DevirGuardUpgradeRecord table[kDevirGuardRecords] = {};
    std::string line;
    source.Next(line);  // the heading
    while (source.Next(line)) {
        if (csv_source::IsBlankLine(line)) continue;
        int32_t v[11] = {};
        // A line cut short has no check value either.
        if (number_text::ReadInts(line.c_str(), v, 11) < 11 || v[10] != kCheckValue) {
            Box("CheckValue Fail!", path);
            return 0;
        }
        // These limits are what keeps the index below inside the table.
        if (!InRange(v[0], 0, 4) || !InRange(v[1], 0, 5) || !InRange(v[2], 0, 3)) {
            Box("DevirIdx or Slot or Level Fail!", path);
            return 0;
        }
        // The keys 4, 5, 3 give 96 + 20 + 3 = 119, the last record. A repeated key overwrites the
        // earlier row.
        uint8_t* record = table[v[0] * 24 + v[1] * 4 + v[2]].Data;
        // One 64-bit value at 0 and six 32-bit values at 8 to 28 fill the 32 bytes exactly.
        Put<int64_t>(record, 0, v[3]);
        for (int k = 0; k < 6; ++k) Put<int32_t>(record, 8 + 4 * static_cast<size_t>(k), v[4 + k]);
    }
    return WriteTable("UI/DU.bin", table) ? 1 : 0;
}

int BASE_ConvertEventTrade() {
    // Rewards are placed by key and may leave zero gaps, while the trades below are packed in
    // source order.
    EventTradeRecord rewards[kEventTradeRecords] = {};
    std::string line;
    {
        csv_source::LineReader source("./UI/EventTradeReward.csv");
        if (!source.IsOpen()) {
            Box("Can't open EventTradeReward.csv", "Warning");
            return 0;
        }
        while (source.Next(line)) {
            if (IsEventComment(line)) continue;
            int32_t v[5] = {};
            // A short or out-of-range row ends the conversion here, before either output file is
            // written.
            if (number_text::ReadInts(line.c_str(), v, 5) < 5) return 0;
            if (!InRange(v[0], 1, 2) || !InRange(v[1], 1, 8) || !InRange(v[3], 0, kItemRecordCount - 1))
                return 0;
            // The two keys count from 1: the pair 2, 3 goes to record 8 + 2 = 10.
            uint8_t* record = rewards[(v[0] - 1) * 8 + v[1] - 1].Data;
            Put<int16_t>(record, 0, static_cast<int16_t>(v[2]));
            Put<int16_t>(record, 2, static_cast<int16_t>(v[3]));
            Put<int16_t>(record, 4, static_cast<int16_t>(v[4]));
        }
    }
    // The reward table is written before the second source is opened, so a failure further down
    // leaves the new reward file in place.
    if (!WriteTable("UI/EventTradeReward.bin", rewards)) return 0;

    csv_source::LineReader source("./UI/EventTrade.csv");
    if (!source.IsOpen()) {
        Box("Can't open EventTrade.csv", "Warning");
        return 0;
    }
    EventTradeRecord trades[kEventTradeRecords] = {};
    int count = 0;
    while (source.Next(line)) {
        if (IsEventComment(line)) continue;
        int32_t v[4] = {};
        if (number_text::ReadInts(line.c_str(), v, 4) < 4) return 0;
        // The limits also make each value fit the 16-bit fields written below.
        if (!InRange(v[0], 1, 8) || !InRange(v[1], 0, 32000) || !InRange(v[2], 1, 2) ||
            !InRange(v[3], 1, 10000))
            return 0;
        // Tested before the record is taken, so a seventeenth valid row fails the conversion and
        // does not run past the array.
        if (count == kEventTradeRecords) return 0;
        uint8_t* record = trades[count++].Data;
        // The first and third columns count from 1 in the source and from 0 in the record.
        Put<int16_t>(record, 0, static_cast<int16_t>(v[0] - 1));
        Put<int16_t>(record, 2, static_cast<int16_t>(v[1]));
        Put<int16_t>(record, 4, static_cast<int16_t>(v[2] - 1));
        Put<int16_t>(record, 6, static_cast<int16_t>(v[3]));
    }
    return WriteTable("UI/EventTrade.bin", trades) ? 1 : 0;
}
