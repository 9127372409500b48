#include "field/items/name_search.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "data/text_rules.h"
#include "platform/text/code_page.h"

namespace name_search {
namespace {

// The code page whose lead bytes start double-byte characters; 0 when the search is byte-wise.
int SteppingCodePage() {
    // Width treats 0 as one byte per character, which a single-byte code page gets as well.
    if (g_nEdition == 6) return 0;
    const int codePage = platform::text::CodePageForEdition(g_nEdition);
    return platform::text::IsDoubleByteCodePage(codePage) ? codePage : 0;
}

size_t Width(int nCodePage, const char* p) {
    // A lead byte right before the terminator counts as one byte; stepping two would jump over the
    // end of the text.
    return nCodePage != 0 && platform::text::IsLeadByte(nCodePage, static_cast<uint8_t>(p[0])) && p[1] != '\0'
               ? 2
               : 1;
}

// Lowering changes only 'A' to 'Z', so a byte of the lowered name is the name's byte or that byte
// lowered.
bool SameLowered(unsigned char name, unsigned char typed) {
    return name == typed || (name >= 'A' && name <= 'Z' && name - 'A' + 'a' == typed);
}

}  // namespace

size_t Lowered(const char* szText, size_t nMax, char* szOut, size_t nSize) {
    if (nSize == 0) return 0;
    size_t length = 0;
    // The test on length + 1 keeps one byte free for the terminator.
    while (length < nMax && length + 1 < nSize && szText[length] != '\0') {
        szOut[length] = szText[length];
        ++length;
    }
    szOut[length] = '\0';
    if (g_nEdition == 2) return length;
    const int codePage = SteppingCodePage();
    for (size_t at = 0; at < length;) {
        const auto c = static_cast<unsigned char>(szOut[at]);
        if (c >= 'A' && c <= 'Z') szOut[at] = static_cast<char>(c - 'A' + 'a');
        // Stepping by whole characters leaves second bytes alone: one that falls in 'A'..'Z'
        // belongs to its character and must not be lowered.
        at += Width(codePage, szOut + at);
    }
    return length;
}

bool MayHold(const char* szName, size_t nLength, const char* szTyped, size_t nTypedLength) {
    if (nTypedLength == 0 || nTypedLength > nLength) return false;
    const auto first = static_cast<unsigned char>(szTyped[0]);
    const bool letter = first >= 'a' && first <= 'z';
    const auto upper = static_cast<unsigned char>(letter ? first - 'a' + 'A' : first);
    // One past the last place a hit can start: 10 name bytes and 3 typed bytes allow starts 0..7,
    // so end is szName + 8. This also keeps the comparison below inside the name.
    const char* end = szName + (nLength - nTypedLength + 1);
    // The next place of either case of the first byte, found by memchr, which runs far faster than
    // a loop over every byte.
    auto next = [end](const char* from, unsigned char c) {
        return from < end ? static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from)))
                          : nullptr;
    };
    const char* lower_at = next(szName, first);
    const char* upper_at = letter ? next(szName, upper) : nullptr;
    while (lower_at != nullptr || upper_at != nullptr) {
        // The nearer candidate is tried first and only its own search moves on, so neither case is
        // looked for twice over the same bytes.
        const bool take_lower = upper_at == nullptr || (lower_at != nullptr && lower_at < upper_at);
        const char* at = take_lower ? lower_at : upper_at;
        size_t k = 1;
        while (k < nTypedLength &&
               SameLowered(static_cast<unsigned char>(at[k]), static_cast<unsigned char>(szTyped[k])))
            ++k;
        if (k == nTypedLength) return true;
        if (take_lower)
            lower_at = next(at + 1, first);
        else
            upper_at = next(at + 1, upper);
    }
    return false;
}

HeadHits HeadMayHold(const char* szHead, size_t nHead, const char* szTyped, size_t nTypedLength) {
    HeadHits hits;
    hits.bWhole = MayHold(szHead, nHead, szTyped, nTypedLength);
    // Stops short of the full typed length, which bWhole already covers, and below 64 to fit the
    // bit mask. With head "Rome " and typed "e sw", the last two bytes "e " match, so bit 2 is
    // set.
    for (size_t m = 1; m < nTypedLength && m <= nHead && m < 64; ++m) {
        size_t k = 0;
        while (k < m && SameLowered(static_cast<unsigned char>(szHead[nHead - m + k]),
                                    static_cast<unsigned char>(szTyped[k])))
            ++k;
        if (k == m) hits.qwRunOn |= uint64_t{1} << m;
    }
    return hits;
}

bool MayHoldAfter(const HeadHits& head, const char* szName, size_t nLength, const char* szTyped,
                  size_t nTypedLength) {
    if (head.bWhole) return true;
    for (size_t m = 1; m < nTypedLength && m < 64; ++m) {
        // Skips lengths the head cannot supply and those whose remainder is longer than the name.
        // After "Rome " with bit 2 set, the name "Sword" only has to begin with "sw".
        if ((head.qwRunOn & (uint64_t{1} << m)) == 0 || nTypedLength - m > nLength) continue;
        size_t k = 0;
        while (m + k < nTypedLength &&
               SameLowered(static_cast<unsigned char>(szName[k]), static_cast<unsigned char>(szTyped[m + k])))
            ++k;
        if (m + k == nTypedLength) return true;
    }
    return MayHold(szName, nLength, szTyped, nTypedLength);
}

int FindHit(const char* szName, const char* szTyped, size_t nTypedLength) {
    if (nTypedLength == 0) return -1;
    const int codePage = SteppingCodePage();
    for (size_t at = 0; szName[at] != '\0'; at += Width(codePage, szName + at)) {
        // strncmp stops at the name's terminator, so a hit cut off by the end of the name is
        // neither found nor read past.
        if (szName[at] != szTyped[0] || std::strncmp(szName + at, szTyped, nTypedLength) != 0) continue;
        // A Thai combining mark never starts a hit.
        if (g_nEdition == 7 && IsThaiCombiningMark(static_cast<uint8_t>(szName[at])) != 0) continue;
        return static_cast<int>(at);
    }
    return -1;
}

void MarkHit(const char* szName, int nAt, const char* szTyped, size_t nTypedLength, char* szOut,
             size_t nSize) {
    // nAt must be a position FindHit returned, not -1, since the tail starts right behind the hit.
    // "Iron Sword" with "sw" at 5 gives "Iron <C>sw</C>ord"; a result too long for nSize is cut
    // but still terminated.
    std::snprintf(szOut, nSize, "%.*s<C>%.*s</C>%s", nAt, szName, static_cast<int>(nTypedLength), szTyped,
                  szName + nAt + nTypedLength);
}

}  // namespace name_search
