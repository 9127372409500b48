// The item-name search of the trade windows' suggestion lists: both texts lower-cased (ASCII
// letters at character starts only, nothing in edition 2), then the typed text looked for byte by
// byte in edition 6 and character by character elsewhere, so a hit always starts a character.
// Both run in one pass over the name and allocate nothing: they run for every name of a table on
// every keystroke.
#pragma once

#include <cstddef>

namespace name_search {

// The text (at most nMax bytes, or up to its terminator) lower-cased into szOut (always
// terminated); returns the length written.
size_t Lowered(const char* szText, size_t nMax, char* szOut, size_t nSize);
// Where the lower-cased typed text starts in the lower-cased name, -1 when it does not (or when the
// typed text is empty).
int FindHit(const char* szName, const char* szTyped, size_t nTypedLength);
// The row text "before<C>typed</C>after": the name before the hit at nAt, the text as typed and
// the name after the nTypedLength bytes of the hit.
void MarkHit(const char* szName, int nAt, const char* szTyped, size_t nTypedLength, char* szOut,
             size_t nSize);

}  // namespace name_search
