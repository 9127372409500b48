#include "data/text_rules.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/edition.h"
#include "base/shared_operations.h"
#include "data/text_tables.h"
#include "platform/text/code_page.h"

namespace {

// Replacements per call; a list whose replacement holds its own word (or two entries that turn
// into each other) would otherwise never end. Every list that ends does so well within this.
constexpr int kMaxCurseReplacements = 128;

// In this edition every byte counts as a character of its own. IsCharBoundary does not ask this
// and stays double-byte aware.
bool ByteWise() {
    return g_nEdition == 6;
}

bool IsLead(uint8_t byte) {
    return platform::text::IsLeadByte(platform::text::ActiveCodePage(), byte);
}

// The width of the character at `p`: 2 for a lead byte followed by a byte other than the
// terminator (never in byte-wise editions), else 1.
size_t CharWidth(const uint8_t* p, bool byte_wise) {
    return !byte_wise && IsLead(p[0]) && p[1] != 0 ? 2 : 1;
}

// The first occurrence of `word` in `text` at or after byte `from`, or npos. The double-byte
// aware search looks only at character starts.
size_t FindWord(const char* text, const char* word, size_t from, bool byte_wise) {
    const size_t word_length = std::strlen(word);
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    // The walk begins at 0 even for a later `from`, because lead and trail bytes can be told apart
    // only by counting from the start of the text.
    size_t pos = 0;
    while (true) {
        // Tested before the terminator check, so an empty word would match at any position; the
        // caller must skip those.
        if (pos >= from && std::strncmp(text + pos, word, word_length) == 0) return pos;
        if (s[pos] == 0) return std::string_view::npos;
        pos += CharWidth(s + pos, byte_wise);
    }
}

// Turns every single-byte character `from` into `to`.
void ReplaceChars(char* text, char from, char to, int limit, bool byte_wise) {
    if (text == nullptr) return;
    auto* s = reinterpret_cast<uint8_t*>(text);
    int done = 0;
    for (size_t pos = 0; s[pos] != 0;) {
        size_t width = CharWidth(s + pos, byte_wise);
        // A two-byte character is passed over whole. In code pages whose trail bytes reach into
        // ASCII, a trail byte equal to `from` would otherwise be changed and the character ruined.
        if (width == 1 && text[pos] == from) {
            text[pos] = to;
            // A limit of 0 or less means no limit.
            if (limit > 0 && ++done >= limit) return;
        }
        pos += width;
    }
}

// Both ends are included. A negative int passed in becomes a huge unsigned value and falls
// outside.
bool InRange(unsigned v, unsigned low, unsigned high) {
    return v >= low && v <= high;
}

// Double-byte values edition 2 refuses (unassigned or vendor areas of its code page).
bool RefusedInEdition2(unsigned value) {
    static constexpr unsigned kRanges[][2] = {{0x83E0, 0x83FF}, {0x84C0, 0x86FF}, {0x87A0, 0x888F},
                                              {0x9880, 0x988F}, {0xEAB0, 0xECFF}, {0xEF40, 0xF9FF},
                                              {0xFC50, 0xFFFF}};
    for (const auto& range : kRanges)
        if (InRange(value, range[0], range[1])) return true;
    return false;
}

}  // namespace

// 0xD2 lies between the two first groups and does not count. IsCharBoundary uses this to keep a
// mark together with the character before it.
int IsThaiCombiningMark(uint8_t byte) {
    return byte == 0xD1 || InRange(byte, 0xD3, 0xDA) || InRange(byte, 0xE7, 0xEE) ? 1 : 0;
}

int IsCharBoundary(const char* text, int position) {
    // Null, a negative position and, below, one past the end all count as boundaries.
    if (text == nullptr || position < 0) return 1;
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    size_t pos = 0;
    while (pos < static_cast<size_t>(position)) {
        if (s[pos] == 0) return 1;
        pos += CharWidth(s + pos, false);
    }
    // The walk overshoots when `position` is a trail byte: with a double-byte character at 0 and
    // position 1 it steps from 0 to 2, and the answer is 0.
    if (pos != static_cast<size_t>(position)) return 0;
    if (g_nEdition == 7 && IsThaiCombiningMark(s[pos])) return 0;
    return 1;
}

int BASE_IsValidText(const char* text, int blank_allowed) {
    if (text == nullptr) return 0;
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; s[i] != 0; ++i) {
        uint8_t b = s[i];
        // In these two editions a blank is refused even when `blank_allowed` is 1, as 0x20 lies
        // below the range.
        if ((g_nEdition == 0 || g_nEdition == 9) && !InRange(b, 0x21, 0x7E)) return 0;
        if (b < 0x80) {
            if (b < (blank_allowed == 1 ? 0x20 : 0x21)) return 0;
            // These are refused in every edition, also where the range test above has let them
            // through.
            if (b == 0x7F || b == '%' || b == '\'' || b == ':') return 0;
        } else if (g_nEdition == 1) {
            if (!InRange(b, 0xB0, 0xC8) && b != 0xA4) return 0;
            // The trail byte goes with it unchecked; a lead byte at the end has none.
            if (s[i + 1] != 0) ++i;
        } else if (g_nEdition == 2) {
            if ((b & 0x90) == 0x90 || (b & 0xE0) == 0xE0) {
                if (RefusedInEdition2(b * 256u + s[i + 1])) return 0;
            }
        }
    }
    return 1;
}

int BASE_ContainsBanWord(const char* text, int blank_allowed) {
    if (text == nullptr) return 0;
    // A text that fails the character rules is reported as if it held a banned word, so 1 does not
    // prove a match.
    if (!BASE_IsValidText(text, blank_allowed)) return 1;
    const bool byte_wise = ByteWise();
    char buffer[256] = {};
    // At most 254 bytes are copied into a zeroed buffer, which leaves a terminator in place.
    // Anything beyond them is not searched.
    std::strncpy(buffer, text, 254);
    auto* s = reinterpret_cast<uint8_t*>(buffer);
    for (size_t pos = 0; s[pos] != 0;) {
        size_t width = CharWidth(s + pos, byte_wise);
        // Only single-byte letters are lowered, since a trail byte can have the value of a
        // capital. The list words are not lowered, so one containing such a capital finds nothing.
        if (width == 1 && InRange(s[pos], 'A', 'Z')) s[pos] = static_cast<uint8_t>(s[pos] - 'A' + 'a');
        pos += width;
    }
    for (int n = 0; n < g_nBanWordCount && n < kWordListCount; ++n) {
        const char* word = g_szBanWord[n];
        // An empty entry would match every text.
        if (word[0] == 0) continue;
        const bool word_leads = IsLead(static_cast<uint8_t>(word[0]));
        for (size_t at = FindWord(buffer, word, 0, byte_wise); at != std::string_view::npos;
             at = FindWord(buffer, word, at + 1, byte_wise)) {
            // A match right after a byte in the lead range is passed over unless the word itself
            // starts with a lead byte; the search then goes on one byte later.
            if (at == 0 || !IsLead(s[at - 1]) || word_leads) return 1;
        }
    }
    return 0;
}

int ContainsCurseWord(const char* text) {
    if (text == nullptr) return 0;
    for (const CurseEntry& entry : g_CurseWord) {
        // strstr finds an empty word in any text, so an unused entry would report every text.
        if (entry.szWord[0] == 0) continue;
        const char* match = std::strstr(text, entry.szWord);
        if (match == nullptr) continue;
        if (g_nEdition != 1 || static_cast<uint8_t>(match[0]) < 0x80) return 1;
        // A run of high bytes of odd length means the match began on a trail byte.
        size_t run = 0;
        while (static_cast<uint8_t>(match[run]) >= 0x80) ++run;
        // Counts from the match to the first byte below 0x80. Characters of two high bytes give an
        // even run from a true start, say 4, and an odd one, say 3, from the middle of a
        // character.
        return run % 2 == 0 ? 1 : 0;
    }
    return 0;
}

char* ReplaceCurseWords(char* text, int size) {
    if (text == nullptr) return nullptr;
    if (size < 1) return text;
    if (g_nEdition == 0 || g_nEdition == 2) MaskTradeWords(text);
    if (g_nEdition == 9) {
        // Keeps bytes 32 to 125, so '~' (126) turns into a space as well.
        for (char* p = text; *p != 0; ++p)
            if (!InRange(static_cast<uint8_t>(*p), 32, 125)) *p = ' ';
    }
    // Each round makes one replacement and starts again at the first entry, so a word formed by an
    // earlier replacement is found too.
    for (int round = 0; round < kMaxCurseReplacements; ++round) {
        bool replaced = false;
        for (const CurseEntry& entry : g_CurseWord) {
            if (entry.szWord[0] == 0) continue;
            const char* match = std::strstr(text, entry.szWord);
            if (match == nullptr) continue;
            const size_t at = static_cast<size_t>(match - text);
            // Only the first occurrence of a word is looked at. If it begins inside a character,
            // the next entry is tried.
            if (!IsCharBoundary(text, static_cast<int>(at))) continue;
            // Copied, never formatted: a '%' of the text stays as it is.
            std::string rebuilt(text, at);
            rebuilt += entry.szReplacement;
            rebuilt += match + std::strlen(entry.szWord);
            // Once something is replaced the text is cut to 127 bytes even in a larger buffer, and
            // to size - 1 in a smaller one: with size 64 and 70 rebuilt bytes, 63 are kept.
            // `match` points into `text`, so the copy must be complete before this writes back.
            const size_t keep = std::min({rebuilt.size(), size_t{127}, static_cast<size_t>(size) - 1});
            std::memcpy(text, rebuilt.data(), keep);
            text[keep] = 0;
            replaced = true;
            break;
        }
        if (!replaced) break;
    }
    return text;
}

int BASE_CheckCharName(char* name, int size) {
    if (name == nullptr || size < 4) return 0;
    // The buffer must really hold `size` bytes, as its last two are overwritten. A longer name is
    // cut here, so this check can change the text it judges.
    name[size - 2] = 0;
    name[size - 1] = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(name);
    if (IsAsciiDigit(s[0])) return 0;
    if (std::strchr(name, ' ') != nullptr) return 0;
    // Edition 11 skips this check and keeps only the digit and blank rules above.
    if (g_nEdition != 11) {
        for (size_t i = 0; s[i] != 0; ++i) {
            if (s[i] >= 0x80) {
                // A lead byte takes the next byte with it, but never the terminator.
                if (s[i + 1] != 0) ++i;
            } else if (!IsAsciiLetter(s[i]) && !IsAsciiDigit(s[i])) {
                return 0;
            }
        }
    }
    switch (g_nEdition) {
        case 5: {
            // The first byte settles the script: after a letter only letters and digits may
            // follow, after anything else no ASCII letter may, though digits still can.
            const bool latin = IsAsciiLetter(s[0]);
            for (size_t i = 1; s[i] != 0; ++i) {
                if (latin && !IsAsciiLetter(s[i]) && !IsAsciiDigit(s[i])) return 0;
                if (!latin && IsAsciiLetter(s[i])) return 0;
            }
            break;
        }
        // The general loop has already refused other ASCII characters, so this pass is there to
        // refuse high bytes.
        case 9:
            for (size_t i = 0; s[i] != 0; ++i)
                if (!IsAsciiLetter(s[i]) && !IsAsciiDigit(s[i])) return 0;
            break;
        case 10:
            for (size_t i = 0; s[i] != 0; ++i)
                if (s[i] >= 0x80) return 0;
            break;
        default:
            break;
    }
    return 1;
}

int BASE_CheckKoreanName(const char* name) {
    if (name == nullptr) return 0;
    // The rule belongs to edition 1 alone; in the others any name that is not null passes.
    if (g_nEdition != 1) return 1;
    const size_t length = std::strlen(name);
    // Lengths are in bytes, so 60 allows 30 double-byte characters.
    if (length < 2 || length > 60) return 0;
    const int code_page = platform::text::ActiveCodePage();
    const auto* s = reinterpret_cast<const uint8_t*>(name);
    for (size_t i = 0; i < length;) {
        if (platform::text::IsLeadByte(code_page, s[i]) && s[i + 1] != 0) {
            std::u32string character = platform::text::ToCodePoints(std::string_view(name + i, 2), code_page);
            // Only complete Hangul syllables, U+AC00 to U+D7A3, pass. A single consonant or vowel
            // letter such as U+3131 is refused, and so is a pair that does not convert to exactly
            // one code point.
            if (character.size() != 1 || !InRange(character[0], 0xAC00, 0xD7A3)) return 0;
            i += 2;
        } else {
            if (!IsAsciiLetter(s[i]) && !IsAsciiDigit(s[i])) return 0;
            i += 1;
        }
    }
    return 1;
}

int IsAsciiLetter(int c) {
    return InRange(static_cast<unsigned>(c), 'A', 'Z') || InRange(static_cast<unsigned>(c), 'a', 'z') ? 1 : 0;
}

int IsAsciiDigit(int c) {
    return InRange(static_cast<unsigned>(c), '0', '9') ? 1 : 0;
}

int IsAllowedSymbol(int c) {
    static constexpr std::string_view kRefused = "#$%&()*+,-<=>?[]{|}~";
    // Zero, negative values and bytes above 0x7F are no ASCII symbols and count as allowed.
    if (c <= 0 || c > 0x7F) return 1;
    return kRefused.find(static_cast<char>(c)) == std::string_view::npos ? 1 : 0;
}

void BASE_SpaceToUnderscore(char* text) {
    ReplaceChars(text, ' ', '_', 0, ByteWise());
}

void BASE_UnderscoreToSpace(char* text) {
    ReplaceChars(text, '_', ' ', 0, ByteWise());
}

void BASE_AtSignToComma(char* text) {
    if (g_nEdition >= 1 && g_nEdition <= 4) return;
    ReplaceChars(text, '@', ',', 0, ByteWise());
}

// "a,b,c" with a count of 1 becomes "a b,c"; a count of 0 or less replaces every comma.
void BASE_CommasToSpaces(char* text, int count) {
    ReplaceChars(text, ',', ' ', count, ByteWise());
}

// The tests run upwards, so each needs only its upper end: below -6, -6 to -4, -3 to 3, 4 to 6,
// and 7 or more.
uint32_t GetLevelDiffColour(int level_difference) {
    if (level_difference < -6) return 0xFFAAAAAA;
    if (level_difference <= -4) return 0xFF77A6F6;
    if (level_difference <= 3) return 0xFFFFF600;
    if (level_difference <= 6) return 0xFFFF7200;
    return 0xFFBB33BB;
}

int BASE_CheckShortName(char* text) {
    if (text == nullptr) return 0;
    // Cuts the caller's text to 14 bytes before measuring, so the buffer must have at least 15.
    // The minimum of 4 is in bytes too, which two double-byte characters meet.
    text[14] = 0;
    return std::strlen(text) >= 4 ? 1 : 0;
}

int BASE_ParseBinaryText(const char* text) {
    if (text == nullptr) return 0;
    uint32_t value = 0;
    // "101" goes through 1 and 2 to 5. Any character other than '1' counts as a 0 digit, and past
    // 32 digits the earliest ones fall out at the top; unsigned arithmetic keeps that well
    // defined.
    for (const char* p = text; *p != 0; ++p) value = value * 2 + (*p == '1' ? 1 : 0);
    return static_cast<int>(value);
}

void BASE_CharToSpace(char* text, char c) {
    ReplaceChars(text, c, ' ', 0, ByteWise());
}
