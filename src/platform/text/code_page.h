// Text is kept as bytes in the edition's code page. This module knows which code page an edition
// uses, which bytes lead a double-byte character, and converts at the program's edges (glyphs, IME
// results, clipboard, message boxes, window title).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::text {

// Windows code page numbers: 1252 Western, 949 Korean, 932 Japanese, 936 Simplified Chinese,
// 950 Traditional Chinese, 1251 Cyrillic, 874 Thai, 1254 Turkish.
int CodePageForEdition(int edition);

// The code page of the running edition; 1252 until the game sets it.
int ActiveCodePage();
void SetActiveCodePage(int code_page);

bool IsDoubleByteCodePage(int code_page);
// True when `byte` starts a two-byte character in `code_page`.
bool IsLeadByte(int code_page, uint8_t byte);

// Conversions; characters that cannot be converted become '?'. Invalid input never stops the
// conversion.
std::string ToUtf8(std::string_view bytes, int code_page);
std::string FromUtf8(std::string_view utf8, int code_page);
inline std::string ToUtf8(std::string_view bytes) {
    return ToUtf8(bytes, ActiveCodePage());
}
inline std::string FromUtf8(std::string_view utf8) {
    return FromUtf8(utf8, ActiveCodePage());
}

// UTF-32 code points of a code-page string (for the glyph rasteriser).
std::u32string ToCodePoints(std::string_view bytes, int code_page);

}  // namespace platform::text
