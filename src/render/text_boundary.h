// The double-byte-safe cut tests of every text path: texts are bytes of the edition's code page,
// and a cut never falls inside a two-byte character. IsCharBoundary and IsThaiCombiningMark are the
// text rules' (data/text_rules.h); the label's own cut tests are here.
#pragma once

#include "data/text_rules.h"

// 0 when a double-byte character starts exactly at index `n` (so a cut after n + 1 bytes would
// split it), else 1. Every byte with its high bit set counts as the lead of a two-byte character;
// a null text gives 1.
int IsSafeCutAt(const char* text, int n);

// 1 when the character at index `n` is one byte long (a null text, and a position outside the
// text, give 1).
int IsSingleByteAt(const char* text, int n);
