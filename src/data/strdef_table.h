// The edition's text table: 3096 texts of 128 bytes, NUL-terminated, in the edition's code page.
#pragma once

inline constexpr int kStrDefCount = 3096;
inline constexpr int kStrDefLength = 128;

extern char StrDefTable[kStrDefCount][kStrDefLength];

// Text n; an empty text for numbers outside 0..3095 (and for every text while the table is unread).
const char* StrDef(int n);
