// "ID.dat", the remembered account of the login form: the account name, and the chosen domain row
// on a second line when the form has a domain list. It never holds the password.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The file is read up to this many bytes; a longer one is read as cut there.
inline constexpr size_t kSavedAccountFileLimit = 4096;
inline constexpr int kSavedAccountWordLimit = 255;

struct SavedAccount {
    char szAccount[kSavedAccountWordLimit + 1] = {};
    // -1 when the file names none or a number that is not a row.
    int nDomainRow = -1;
};

// The file's text: the account, then "\n" and the row when `nDomainRow` is 0 or more.
std::string FormatSavedAccount(const char* szAccount, int nDomainRow);
// The first word (cut to 255 bytes) and the number after it.
SavedAccount ParseSavedAccount(std::span<const uint8_t> bytes);
