/*
 * Cuts numbers and words out of one line for the table loaders. A position runs through both
 * ReadNumbers and Token, so a loader can read leading numbers and go on with a name; this works
 * because WithBlanks swaps characters one for one and keeps the indices of the original line.
 */
#include "data/server_sources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/fs/path_resolver.h"

namespace server_sources {

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// One number of the line at `position` in a copy whose commas are blanks.
bool ReadOne(const std::string& text, size_t& position, long long low, long long high, long long& out,
             bool is_unsigned = false) {
    // position and out change only on success, so the caller can go on at the text that was
    // refused.
    size_t p = position;
    while (p < text.size() && IsSeparator(text[p])) ++p;
    if (p >= text.size()) return false;
    const char* start = text.c_str() + p;
    char* stop = nullptr;
    errno = 0;
    long long v = 0;
    if (is_unsigned) {
        if (*start == '-') return false;
        const unsigned long long u = std::strtoull(start, &stop, 10);
        if (u > static_cast<unsigned long long>(high)) return false;
        v = static_cast<long long>(u);
    } else {
        v = std::strtoll(start, &stop, 10);
    }
    // The ERANGE test is needed for the 64-bit experience, where an overflowing number comes back
    // as a limit that is itself in range.
    if (stop == start || errno == ERANGE || v < low || v > high) return false;
    out = v;
    position = static_cast<size_t>(stop - text.c_str());
    return true;
}

std::string WithBlanks(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == ',' || c == '\t') c = ' ';
    return text;
}

}  // namespace

// The line "5, 7,x" with a count of 3 stores 5 and 7, returns 2 and sets end to 4, just after the
// 7; out[2] is left as it was.
int ReadNumbers(std::string_view line, int64_t* out, int count, size_t* end) {
    const std::string text = WithBlanks(line);
    size_t position = 0;
    int read = 0;
    for (; read < count; ++read) {
        long long v = 0;
        if (!ReadOne(text, position, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     v))
            break;
        out[read] = v;
    }
    if (end != nullptr) *end = position;
    return read;
}

std::string Token(std::string_view line, size_t& position) {
    size_t p = position;
    while (p < line.size() && IsSeparator(line[p])) ++p;
    const size_t start = p;
    while (p < line.size() && !IsSeparator(line[p])) ++p;
    position = p;
    return std::string(line.substr(start, p - start));
}

// Outputs are assigned after the four reads, so a refused row leaves the caller's values alone.
bool ReadExpRow(std::string_view line, int64_t& level, int64_t& value, int64_t& exp, uint32_t& extra) {
    const std::string text = WithBlanks(line);
    size_t position = 0;
    long long v[4] = {};
    constexpr long long kMin32 = std::numeric_limits<int32_t>::min(),
                        kMax32 = std::numeric_limits<int32_t>::max();
    if (!ReadOne(text, position, kMin32, kMax32, v[0]) || !ReadOne(text, position, kMin32, kMax32, v[1]) ||
        !ReadOne(text, position, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(),
                 v[2]) ||
        !ReadOne(text, position, 0, std::numeric_limits<uint32_t>::max(), v[3], true))
        return false;
    level = v[0];
    value = v[1];
    exp = v[2];
    extra = static_cast<uint32_t>(v[3]);
    return true;
}

}  // namespace server_sources
