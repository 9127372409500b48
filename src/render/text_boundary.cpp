/*
 * Tells whether a byte index may be cut or holds a one-byte character. One test walks from the
 * start of the text, the other looks at a single byte through the active code page.
 */
#include "render/text_boundary.h"

#include <cstdint>
#include <cstring>

#include "platform/text/code_page.h"

int IsSafeCutAt(const char* text, int n) {
    if (text == nullptr) return 1;
    for (int i = 0; text[i] != '\0';) {
        if (static_cast<uint8_t>(text[i]) & 0x80) {
            if (i == n) return 0;
            // The walk jumped over n, so n is a trail byte.
            if (i == n + 1) return 1;
            // A lead byte at the end has no trail byte to skip.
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
    if (text == nullptr || n < 0 || static_cast<size_t>(n) >= std::strlen(text)) return 1;
    const auto lead = static_cast<uint8_t>(text[n]);
    return platform::text::IsLeadByte(platform::text::ActiveCodePage(), lead) && text[n + 1] != '\0' ? 0 : 1;
}
