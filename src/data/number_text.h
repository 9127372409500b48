// Reading decimal numbers from source lines the way the table tools scan "%d", without the
// undefined result of a number that does not fit.
#pragma once

#include <cstdint>

namespace number_text {

// Skips white space, then reads a decimal number with an optional sign, moving `text` past it.
// False, with `text` unchanged, when no number stands there or it does not fit in 32 bits.
bool ReadInt(const char*& text, int32_t& value);
// Reads up to `count` numbers one after the other; returns how many were read before the first
// that is missing or does not fit.
int ReadInts(const char* text, int32_t* values, int count);

}  // namespace number_text
