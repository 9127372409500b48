/*
 * Scans signed decimal numbers from text; ReadInts repeats ReadInt, whose cursor moves only on
 * success.
 */
#include "data/number_text.h"

#include <cctype>

namespace number_text {

bool ReadInt(const char*& text, int32_t& value) {
    if (text == nullptr) return false;
    const char* p = text;
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // One above INT32_MAX is let through so that -2147483648 can be read; 2147483648 without a
        // minus is refused after the loop. Leaving here also keeps the 64-bit sum from
        // overflowing.
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    const int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > INT32_MAX) return false;
    value = static_cast<int32_t>(signed_value);
    text = p;
    return true;
}

int ReadInts(const char* text, int32_t* values, int count) {
    int read = 0;
    while (read < count && ReadInt(text, values[read])) ++read;
    return read;
}

}  // namespace number_text
