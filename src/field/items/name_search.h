// The item-name search of the trade windows' suggestion lists: both texts lower-cased (ASCII
// letters at character starts only, nothing in edition 2), then the typed text looked for byte by
// byte in edition 6 and character by character elsewhere, so a hit always starts a character.
// Both run in one pass over the name and allocate nothing: they run for every name of a table on
// every keystroke.
#pragma once

#include <cstddef>
#include <cstdint>

namespace name_search {

// The text (at most nMax bytes, or up to its terminator) lower-cased into szOut (always
// terminated); returns the length written.
size_t Lowered(const char* szText, size_t nMax, char* szOut, size_t nSize);
// Whether the lower-cased typed text can start anywhere in the name, its ASCII letters taken in
// either case: false means FindHit on the lower-cased name finds nothing. A byte-wise scan, so a
// walk over a whole table lowers and searches only the names that pass it.
bool MayHold(const char* szName, size_t nLength, const char* szTyped, size_t nTypedLength);
// What a text standing before a name (a nation name and its blank) adds to MayHold: whether the
// typed text can lie wholly in it, and bit m (1..63) when its last m bytes can begin the typed
// text, so that a hit may run on into the name.
struct HeadHits {
    bool bWhole = false;
    uint64_t qwRunOn = 0;
};
HeadHits HeadMayHold(const char* szHead, size_t nHead, const char* szTyped, size_t nTypedLength);
// MayHold for the head's text followed by the name.
bool MayHoldAfter(const HeadHits& head, const char* szName, size_t nLength, const char* szTyped,
                  size_t nTypedLength);
// Where the lower-cased typed text starts in the lower-cased name, -1 when it does not (or when the
// typed text is empty).
int FindHit(const char* szName, const char* szTyped, size_t nTypedLength);
// The row text "before<C>typed</C>after": the name before the hit at nAt, the text as typed and
// the name after the nTypedLength bytes of the hit.
void MarkHit(const char* szName, int nAt, const char* szTyped, size_t nTypedLength, char* szOut,
             size_t nSize);

}  // namespace name_search
