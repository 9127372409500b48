// The routines of the shared code that the client carries but never calls: the unique-id counter,
// day numbers, random helpers, small list and number helpers, the numbered-message search, file
// stamps and the readers of three server-side sources.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "data/csv_source.h"
#include "data/number_text.h"
#include "data/shared_rules.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/window/message_box.h"

// This holds the next id to hand out: the upper five bits stay fixed while the lower 27 count.
uint32_t g_dwUniqueID = 0;
char g_szImpleMessage[kImpleMessageCount][128];
// Indexed directly by the type from the source, 1 to 10, so the reader never fills record 0.
KarenaQuestRecord g_KarenaQuest[11];
ChaosPenaltyRecord g_ChaosPenalty[9];
ChaosPenaltyNewRecord g_ChaosPenaltyNew[9];

namespace {

constexpr uint32_t kCountMask = 0x07FFFFFF;
// The limit lies below the mask's 134217727, so even a full count plus one is caught here before
// it can carry into the upper five bits.
constexpr uint32_t kCountLimit = 130000000;
constexpr int64_t kSecondsPerDay = 86400;

void Box(const char* text, const char* caption) {
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

// Lines of the server sources that begin with one of `comment` are skipped, and so are blank ones.
bool IsComment(const std::string& line, std::string_view comment) {
    return csv_source::IsBlankLine(line) || comment.find(line[0]) != std::string_view::npos;
}

}  // namespace

// Returns the value held before the step and stores the following one. With 3 stored, the call
// returns 3, stores 4 and saves, because 4 divides by 4. After 130000000 the count restarts at 1
// under the same upper bits, and that restart is saved at once.
uint32_t BASE_NewUniqueID() {
    const uint32_t previous = g_dwUniqueID;
    const uint32_t high = g_dwUniqueID & ~kCountMask;
    const uint32_t count = (g_dwUniqueID & kCountMask) + 1;
    if (count > kCountLimit) {
        g_dwUniqueID = high | 1;
        BASE_SaveUniqueID();
    } else {
        g_dwUniqueID = high | count;
        if (g_dwUniqueID % 4 == 0) BASE_SaveUniqueID();
    }
    return previous;
}

// Replaces the file with the whole counter, upper bits included, as one decimal number.
// BASE_NewUniqueID ignores the result, so ids keep advancing in memory when the file can't be
// opened.
int BASE_SaveUniqueID() {
    std::FILE* file = platform::fs::OpenFile("UniqueID.txt", "w");
    if (file == nullptr) {
        Box("UniqueID.txt File open(wt) error!", "Error");
        return 0;
    }
    std::fprintf(file, "%u\n", g_dwUniqueID);
    std::fclose(file);
    return 1;
}

int BASE_GetDayNumber() {
    return static_cast<int>(platform::GetWallClockSeconds() / kSecondsPerDay);
}

int BASE_GetSecondsOfDay() {
    return static_cast<int>(platform::GetWallClockSeconds() % kSecondsPerDay) - 3;
}

int BASE_RandomRange(int a, int b) {
    if (b < a) return a;
    // The width is taken in 64 bits because b - a + 1 can overflow an int. Both ends are included:
    // 3 and 5 give a span of 3.
    const int64_t span = int64_t{b} - a + 1;
    return static_cast<int>(a + platform::Rand() % span);
}

void BASE_ShuffleIndices(int* indices, int count) {
    if (indices == nullptr || count <= 0) return;
    // Starting from 0 to count - 1 in order and then only swapping keeps every index in the list
    // exactly once.
    for (int i = 0; i < count; ++i) indices[i] = i;
    for (int j = 0; j < count; ++j) std::swap(indices[j], indices[platform::Rand() % count]);
}

// Returns 1 as soon as the value is found and then leaves free_index untouched. Only a failed
// search writes it: the first place holding 0, or -1 when there is none. In {7, 0, 9, 0}, looking
// for 5 gives 0 and free index 1.
int BASE_FindInIntList(int value, const int* list, int count, int* free_index) {
    int first_free = -1;
    for (int i = 0; list != nullptr && i < count; ++i) {
        if (list[i] == value) return 1;
        if (list[i] == 0 && first_free < 0) first_free = i;
    }
    if (free_index != nullptr) *free_index = first_free;
    return 0;
}

// Zero counts as one digit and a negative value gives 0.
int BASE_CountDigits(int value) {
    if (value < 0) return 0;
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

int BASE_FindImpleMessage(const char* text) {
    if (text == nullptr) return 0;
    const std::string_view wanted(text);
    for (int i = 0; i < kImpleMessageCount; ++i) {
        // The length is bounded by the slot, so a text that fills all 128 bytes without a
        // terminator is still compared within its own slot.
        const std::string_view entry(g_szImpleMessage[i],
                                     strnlen(g_szImpleMessage[i], sizeof(g_szImpleMessage[i])));
        // The result is the slot number plus one, which leaves 0 free to mean not found; empty
        // slots never match, even for an empty text.
        if (!entry.empty() && entry == wanted) return i + 1;
    }
    return 0;
}

// Slots are numbered from 1. The table entry is replaced only after the file has been read, so a
// bad argument or a file that does not open leaves the old stamp in place.
int BASE_ReadFileStamp(FileStampSlot* table, int slot_count, int slot, const char* path) {
    if (table == nullptr || path == nullptr || slot < 1 || slot > slot_count) return 0;
    const std::optional<std::filesystem::path> real = platform::fs::Resolve(path);
    std::FILE* file = platform::fs::OpenFile(path, "rb");
    if (!real || file == nullptr) {
        if (file != nullptr) std::fclose(file);
        return 0;
    }
    uint64_t size = 0;
    uint32_t weighted = 0;
    uint32_t plain = 0;
    uint8_t chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) {
        for (size_t k = 0; k < got; ++k, ++size) {
            // Each byte is multiplied by its position from 0, so swapped bytes usually change this
            // sum but not the plain one. Bytes 1, 2, 3 give 0 + 2 + 6 = 8 and 6, hence the stamp
            // 0x00080006.
            weighted = (weighted + chunk[k] * static_cast<uint32_t>(size)) & 0xFFFF;
            plain = (plain + chunk[k]) & 0xFFFF;
        }
    }
    std::fclose(file);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(*real, error);
    FileStampSlot& entry = table[slot - 1];
    entry = FileStampSlot{};
    entry.dwSize = static_cast<uint32_t>(size);
    // Without a readable write time the entry keeps its default time, and the call still succeeds.
    if (!error) {
        const auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
        entry.llModified = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    }
    entry.dwStamp = weighted << 16 | plain;
    return 1;
}

int BASE_ReadKarenaQuestCsv() {
    csv_source::LineReader source("KarenaQuest.csv");
    if (!source.IsOpen()) {
        Box("Can't open KarenaQuest.csv", "Warning");
        return 0;
    }
    std::string line;
    while (source.Next(line)) {
        if (IsComment(line, " /")) continue;
        int32_t v[7] = {};
        // A short line or a type out of range ends the read with 0, but the records stored from
        // earlier lines stay.
        if (number_text::ReadInts(line.c_str(), v, 7) < 7) return 0;
        if (v[0] < 1 || v[0] > 10) {
            Box("KarenaQuest.csv nType error", "Warning");
            return 0;
        }
        std::memcpy(g_KarenaQuest[v[0]].nValue, v + 1, sizeof(g_KarenaQuest[0].nValue));
    }
    return 1;
}

int BASE_ReadChaosPenaltyCsv() {
    csv_source::LineReader source("ChaosPenalty.csv");
    if (!source.IsOpen()) return 0;
    std::string line;
    source.Next(line);  // the heading
    // Blank lines do not use up the nine rows, and a source that ends early still counts as read.
    for (int lines = 0; lines < 9 && source.Next(line);) {
        if (csv_source::IsBlankLine(line)) continue;
        ++lines;
        int32_t v[15] = {};
        if (number_text::ReadInts(line.c_str(), v, 15) < 15 || v[0] < 0 || v[0] > 8) return 0;
        ChaosPenaltyRecord& record = g_ChaosPenalty[v[0]];
        // The columns after the record number split into 3, 5 and 6 values, starting at 1, 4 and
        // 9; the middle five are narrowed to 16 bits.
        for (int k = 0; k < 3; ++k) record.nValue[k] = v[1 + k];
        for (int k = 0; k < 5; ++k) record.sValue[k] = static_cast<int16_t>(v[4 + k]);
        for (int k = 0; k < 6; ++k) record.nLast[k] = v[9 + k];
    }
    return 1;
}

int BASE_ReadChaosPenaltyNewCsv() {
    csv_source::LineReader source("ChaosPenaltyNew.csv");
    if (!source.IsOpen()) return 0;
    std::string line;
    // No heading is dropped here, so the first line that is neither blank nor a comment is already
    // data.
    for (int lines = 0; lines < 9 && source.Next(line);) {
        if (IsComment(line, "/")) continue;
        ++lines;
        int32_t v[11] = {};
        if (number_text::ReadInts(line.c_str(), v, 11) < 11 || v[0] < 0 || v[0] > 8) return 0;
        std::memcpy(g_ChaosPenaltyNew[v[0]].nValue, v + 1, sizeof(g_ChaosPenaltyNew[0].nValue));
    }
    return 1;
}
