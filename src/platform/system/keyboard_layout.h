// The active keyboard layout's name as Windows spells it: eight upper-case hexadecimal digits whose
// last four are the language id ("00000412" Korean, "00000409" US English). Linux has no such
// name, so it is derived from the user's locale (LC_ALL, else LC_CTYPE, else LANG).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string GetKeyboardLayoutName();

// The name for a locale such as "ko_KR.UTF-8"; US English for "C", "POSIX", an empty or an
// unknown locale.
std::string KeyboardLayoutNameForLocale(std::string_view locale);

}  // namespace platform
