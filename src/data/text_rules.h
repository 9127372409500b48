// The rules over texts that players type or receive: the ban-word and curse-word tests, the curse
// replacement, the character-name rules of each edition, the character-class tests of the login
// inputs, the blank and underscore conversions, and the colour of a name by level difference.
//
// Texts are bytes in the edition's code page (platform/text/code_page.h, the active code page).
// Edition 6 works byte by byte; the others are double-byte aware: a search or conversion looks
// only at character starts, so the trail byte of a double-byte character is never taken for the
// single-byte character of the same value. Every rule accepts a null text and answers 0.
#pragma once

#include <cstdint>

// 1 for the Thai combining marks 0xD1, 0xD3..0xDA and 0xE7..0xEE.
int IsThaiCombiningMark(uint8_t byte);
// 1 when a character may start at `position` of `text`: 0 inside a double-byte character of the
// active code page and, in edition 7, on a Thai combining mark. A null text gives 1, and so do the
// position of the terminator and any position past it.
int IsCharBoundary(const char* text, int position);

// 1 when the text must be refused: it fails BASE_IsValidText or holds a word of the ban-word list
// (compared with the text lower-cased in its ASCII letters, first 254 bytes).
int BASE_ContainsBanWord(const char* text, int blank_allowed);
// 1 when every character of the text is allowed in the edition; an empty text is valid. A blank
// is allowed only when `blank_allowed` is 1, and never in editions 0 and 9.
int BASE_IsValidText(const char* text, int blank_allowed);

// 1 when a word of the curse list occurs in the text (byte-wise, case kept).
int ContainsCurseWord(const char* text);
// Replaces every curse word found at a character start by its replacement, in place, and returns
// the text (null for a null text). The text is rebuilt in 128 bytes and written back cut to
// `size` - 1 bytes and terminated. Editions 0 and 2 first mask trade words; edition 9 first turns
// every byte outside 32..125 into a blank. A list whose replacements feed each other stops after a
// bounded number of replacements instead of running without end.
char* ReplaceCurseWords(char* text, int size);

// The character-name rules. `size` is the name buffer's size: a name holds at most size - 2 bytes
// (the two bytes at size - 2 are set to 0), and a size below 4 refuses every name.
int BASE_CheckCharName(char* name, int size);
// Edition 1's rule (other editions give 1): 2 to 60 bytes of Hangul syllables, ASCII letters and
// digits.
int BASE_CheckKoreanName(const char* name);

int IsAsciiLetter(int c);
int IsAsciiDigit(int c);
// 0 for the symbols # $ % & ( ) * + , - < = > ? [ ] { | } ~, else 1.
int IsAllowedSymbol(int c);

// In-place conversions (byte-wise in edition 6, double-byte aware otherwise).
void BASE_SpaceToUnderscore(char* text);
void BASE_UnderscoreToSpace(char* text);
// Editions 1 to 4 leave the text unchanged.
void BASE_AtSignToComma(char* text);
// At most `count` commas when `count` is 1 or more, else all.
void BASE_CommasToSpaces(char* text, int count);

// The colour of another character's name by its level minus the own level.
uint32_t GetLevelDiffColour(int level_difference);

// Rules nothing in the client calls.
//
// Sets byte 14 of the text to 0 (the buffer must hold 15 bytes) and answers 1 when 4 or more
// bytes remain.
int BASE_CheckShortName(char* text);
// The text as a base-2 number, the last character of weight 1; any character but '1' is a 0 bit.
int BASE_ParseBinaryText(const char* text);
// Turns every `c` into a blank.
void BASE_CharToSpace(char* text, char c);
