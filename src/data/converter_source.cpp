#include "data/converter_source.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/framework_utils.h"
#include "data/item_record.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"

namespace converter_source {

void Box(const std::string& text, const std::string& caption) {
    platform::MessageBoxA(nullptr, text, caption, MB_OK);
}

std::string Format(const char* format, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// A null path skips the open and leaves file_ null, so IsOpen is false and Next returns false at
// once.
SourceLines::SourceLines(const char* game_path, const char* mode, size_t bound)
    : file_(game_path != nullptr ? platform::fs::OpenFile(game_path, mode) : nullptr),
      // fgets needs room for one character and the terminator to make progress.
      buffer_(bound < 2 ? 2 : bound) {}

bool SourceLines::Next(std::string& line) {
    // Cleared first, so a failed read leaves the caller an empty string and not the previous line.
    line.clear();
    if (file_ == nullptr ||
        std::fgets(buffer_.data(), static_cast<int>(buffer_.size()), file_.get()) == nullptr)
        return false;
    // With a bound of 8, a line of 10 characters arrives as a piece of 7 and then one of 3.
    line = buffer_.data();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> columns;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Blanks at the end of a line leave start equal to i, so they add no empty column: " 12  7
        // " gives "12" and "7".
        if (i > start) columns.push_back(line.substr(start, i - start));
    }
    return columns;
}

bool ParseNumber(const std::string& token, bool hex, int64_t& value) {
    const char* text = token.c_str();
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, hex ? 16 : 10);
    // The joint range lets both -1 and 4294967295 pass; stored in 4 bytes they give the same bits.
    // Text after the digits is ignored, so "12abc" reads as 12.
    if (end == text || errno != 0 || parsed < INT32_MIN || parsed > UINT32_MAX) return false;
    value = parsed;
    return true;
}

void Put(uint8_t* record, size_t offset, int width, int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    // Shifting the unsigned copy keeps negative values well defined. Width 2 stores 0x1234 as 34
    // 12; width must not exceed 8.
    for (int i = 0; i < width; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

bool StoreFields(uint8_t* record, std::span<const Field> fields, const std::vector<std::string>& columns) {
    bool ok = true;
    for (const Field& field : fields) {
        int64_t value = 0;
        if (field.column > columns.size() || !ParseNumber(columns[field.column - 1], field.hex, value)) {
            // A bad column leaves its bytes as they were while the other fields are still stored,
            // so a false result can come with a partly filled record.
            ok = false;
            continue;
        }
        Put(record, field.offset, field.width, value);
    }
    return ok;
}

uint32_t FindEffect(const std::string& name, bool& found, bool first) {
    found = false;
    uint32_t ability = 0;
    // A name this long could not sit in an entry together with its terminator.
    if (name.size() >= sizeof(ItemEffectEntry::szName)) return 0;
    for (const ItemEffectEntry& entry : g_ItemEffect) {
        // Unnamed entries are passed over, so an empty name finds nothing.
        if (entry.szName[0] == 0) continue;
        if (std::strncmp(entry.szName, name.c_str(), sizeof(entry.szName)) == 0) {
            ability = entry.dwAbility;
            found = true;
            // Without first the scan runs on, and a later entry of the same name replaces the
            // ability found before.
            if (first) break;
        }
    }
    return ability;
}

void CopyText(char* dest, size_t capacity, const std::string& text) {
    CopyTextBounded(dest, text.c_str(), static_cast<int>(capacity));
}

int LastColumn(std::span<const Field> fields) {
    int last = 0;
    for (const Field& field : fields) last = std::max(last, static_cast<int>(field.column));
    return last;
}

}  // namespace converter_source
