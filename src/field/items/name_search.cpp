#include "field/items/name_search.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/text_rules.h"
#include "frame/edition.h"
#include "platform/text/code_page.h"

namespace name_search {
namespace {

// The code page whose lead bytes start double-byte characters; 0 when the search is byte-wise.
int SteppingCodePage() {
    if (g_nEdition == 6) return 0;
    const int codePage = platform::text::CodePageForEdition(g_nEdition);
    return platform::text::IsDoubleByteCodePage(codePage) ? codePage : 0;
}

size_t Width(int nCodePage, const char* p) {
    return nCodePage != 0 && platform::text::IsLeadByte(nCodePage, static_cast<uint8_t>(p[0])) && p[1] != '\0'
               ? 2
               : 1;
}

}  // namespace

size_t Lowered(const char* szText, size_t nMax, char* szOut, size_t nSize) {
    if (nSize == 0) return 0;
    size_t length = 0;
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
        at += Width(codePage, szOut + at);
    }
    return length;
}

int FindHit(const char* szName, const char* szTyped, size_t nTypedLength) {
    if (nTypedLength == 0) return -1;
    const int codePage = SteppingCodePage();
    for (size_t at = 0; szName[at] != '\0'; at += Width(codePage, szName + at)) {
        if (szName[at] != szTyped[0] || std::strncmp(szName + at, szTyped, nTypedLength) != 0) continue;
        // A Thai combining mark never starts a hit.
        if (g_nEdition == 7 && IsThaiCombiningMark(static_cast<uint8_t>(szName[at])) != 0) continue;
        return static_cast<int>(at);
    }
    return -1;
}

void MarkHit(const char* szName, int nAt, const char* szTyped, size_t nTypedLength, char* szOut,
             size_t nSize) {
    std::snprintf(szOut, nSize, "%.*s<C>%.*s</C>%s", nAt, szName, static_cast<int>(nTypedLength), szTyped,
                  szName + nAt + nTypedLength);
}

}  // namespace name_search
