/*
 * Steps through text by walking from its beginning, because in a double-byte code page a byte seen
 * alone may be a lead or a trail byte.
 */
#include "ui/char_steps.h"

#include <cstdint>
#include <cstring>

#include "platform/text/code_page.h"

namespace {

// The check for a following byte keeps a step from jumping over the terminator.
int CharWidthAt(const char* text, int position) {
    const auto lead = static_cast<uint8_t>(text[position]);
    return platform::text::IsLeadByte(platform::text::ActiveCodePage(), lead) && text[position + 1] != '\0'
               ? 2
               : 1;
}

}  // namespace

int PrevCharStart(const char* text, int position) {
    if (text == nullptr || position <= 0) return 0;
    int start = 0;
    // With characters of widths 2 and 1, position 3 gives 2 and position 1 gives 0.
    for (int at = 0; at < position && text[at] != '\0';) {
        start = at;
        at += CharWidthAt(text, at);
    }
    return start;
}

int NextCharEnd(const char* text, int position) {
    if (text == nullptr || position < 0) return 0;
    int at = 0;
    while (at < position && text[at] != '\0') at += CharWidthAt(text, at);
    if (text[at] == '\0') return at;
    // A position inside a double-byte character has already been passed by the walk, which then
    // stands at that character's end.
    return at == position ? at + CharWidthAt(text, at) : at;
}

int SpaceNearMiddle(const char* text, int middle, int quarter) {
    if (text == nullptr || middle < 0) return -1;
    const auto near_middle = [&](int at) { return at > middle - quarter && at < middle + quarter; };
    const int length = static_cast<int>(std::strlen(text));
    if (middle > length) return -1;
    for (int at = middle; text[at] != '\0'; ++at) {
        if (text[at] != ' ') continue;
        if (near_middle(at)) return at;
        // Only the nearest space counts; if it is too far away, the search turns to the left.
        break;
    }
    for (int at = middle; at >= 1; --at) {
        if (text[at] != ' ') continue;
        if (near_middle(at)) return at;
        break;
    }
    return -1;
}
