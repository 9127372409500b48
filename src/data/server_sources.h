// Line and number reading shared by the readers of the server-side tables (server_tables.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "data/converter_source.h"

namespace server_sources {

// A source opened as text; lines are read with a bound, a longer line in pieces of bound - 1 bytes.
class Source : public converter_source::SourceLines {
public:
    Source(const char* game_path, size_t bound) : SourceLines(game_path, "r", bound) {}
};

inline bool InRange(int64_t v, int64_t low, int64_t high) {
    return v >= low && v <= high;
}

// Reads up to `count` signed decimal numbers (each within 32 bits) from the line, its commas taken
// as blanks; stops at the first text that is not such a number. Returns how many were read and,
// when `end` is given, the position after the last one.
int ReadNumbers(std::string_view line, int64_t* out, int count, size_t* end = nullptr);
// The next blank- or comma-separated token at or after `position`, moving `position` past it.
std::string Token(std::string_view line, size_t& position);
// "%d,%d,%I64d,%u": level, a value, the 64-bit experience and an unsigned value.
bool ReadExpRow(std::string_view line, int64_t& level, int64_t& value, int64_t& exp, uint32_t& extra);

}  // namespace server_sources
