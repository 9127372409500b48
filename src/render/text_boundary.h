// The double-byte-safe cut tests of every text path: texts are bytes of the edition's code page,
// and a cut never falls inside a two-byte character (nor, in edition 7, before a Thai combining
// mark).
#pragma once

#include <cstdint>

// 1 when a character may start at `position` of `text`: 0 inside a double-byte character of the
// active code page and, in edition 7, on a Thai combining mark. A null text, and a position
// outside the text, give 1.
int IsCharBoundary(const char* text, int position);

// 0 when a double-byte character starts exactly at index `n` (so a cut after n + 1 bytes would
// split it), else 1. Every byte with its high bit set counts as the lead of a two-byte character.
int IsSafeCutAt(const char* text, int n);

// 1 when the character at index `n` is one byte long (a null text gives 1).
int IsSingleByteAt(const char* text, int n);

// 1 for the Thai combining marks of code page 874: 0xD1, 0xD3..0xDA and 0xE7..0xEE.
int IsThaiCombiningMark(uint8_t byte);
