// The sectioned "key=value" files of the Windows profile calls: "[section]" lines open a section,
// section and key names match without regard to letter case, blanks around names and values are
// dropped, a value between double quotes loses them, and lines starting with ';' are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

namespace platform {

// Profile files larger than this are not read (nor rewritten).
inline constexpr size_t kMaxProfileBytes = size_t{1} << 20;

// The value of the first line naming the key in the first section of that name; none when absent.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);
// The text with the key's line set to the value: the first line naming it is replaced, else the
// key is added after the last line of the section, else the section is appended with it.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// The value (or the default when absent) cut to size - 1 bytes and terminated; its length.
DWORD GetPrivateProfileStringA(const char* szSection, const char* szKey, const char* szDefault, char* szOut,
                               DWORD nSize, const char* szFileName);
// Writes the key's value into the file (a game path), creating it; 0 when it cannot be written or
// a name or the value holds a line break.
BOOL WritePrivateProfileStringA(const char* szSection, const char* szKey, const char* szValue,
                                const char* szFileName);

}  // namespace platform
