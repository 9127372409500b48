#include "render/text_boundary.h"

#include <cstring>

#include "frame/edition.h"
#include "platform/text/code_page.h"

namespace {

// The next character's start, as the system's CharNextA walks: a lead byte takes its trail byte
// along unless the trail is the terminator; the terminator does not move.
const char* CharNext(const char* p) {
    if (*p == '\0') return p;
    if (platform::text::IsLeadByte(platform::text::ActiveCodePage(), static_cast<uint8_t>(*p)) && p[1] != '\0')
        return p + 2;
    return p + 1;
}

// The start of the character before `p`, found by walking from the text's start.
const char* CharPrev(const char* start, const char* p) {
    if (p <= start) return start;
    for (;;) {
        const char* next = CharNext(start);
        if (next >= p || next == start) return start;
        start = next;
    }
}

}  // namespace

int IsCharBoundary(const char* text, int position) {
    if (text == nullptr || position < 0) return 1;
    if (static_cast<size_t>(position) > std::strlen(text)) return 1;
    const char* at = text + position;
    if (g_nEdition == 7 && IsThaiCombiningMark(static_cast<uint8_t>(*at))) return 0;
    const char* next = CharNext(at);
    const char* prev = CharPrev(text, next);
    if (next == at + 1 && next - prev == 2) return 0;
    if (next == at + 2 && next - prev == 1) return 0;
    return 1;
}

int IsSafeCutAt(const char* text, int n) {
    if (text == nullptr) return 1;
    for (int i = 0; text[i] != '\0';) {
        if (static_cast<uint8_t>(text[i]) & 0x80) {
            if (i == n) return 0;
            if (i == n + 1) return 1;
            if (text[i + 1] == '\0') break;
            i += 2;
        } else {
            if (i >= n) return 1;
            ++i;
        }
    }
    return 1;
}

int IsSingleByteAt(const char* text, int n) {
    if (text == nullptr || n < 0 || static_cast<size_t>(n) > std::strlen(text)) return 1;
    return CharNext(text + n) - (text + n) <= 1 ? 1 : 0;
}

int IsThaiCombiningMark(uint8_t byte) {
    return byte == 0xD1 || (byte >= 0xD3 && byte <= 0xDA) || (byte >= 0xE7 && byte <= 0xEE);
}
