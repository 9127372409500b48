/*
 * Turns the remembered account name and domain row into text and reads them back from raw bytes,
 * skipping blanks around the name and leaving the struct's defaults for whatever is missing.
 */
#include "scene/login_saved_account.h"

#include <cctype>
#include <cstring>

namespace {

bool IsBlank(uint8_t c) {
    return std::isspace(c) != 0;
}

}  // namespace

std::string FormatSavedAccount(const char* szAccount, int nDomainRow) {
    std::string text = szAccount != nullptr ? szAccount : "";
    if (nDomainRow >= 0) text += "\n" + std::to_string(nDomainRow);
    return text;
}

SavedAccount ParseSavedAccount(std::span<const uint8_t> bytes) {
    SavedAccount saved;
    size_t at = 0;
    while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    int length = 0;
    while (at < bytes.size() && !IsBlank(bytes[at]) && bytes[at] != 0) {
        if (length < kSavedAccountWordLimit) saved.szAccount[length++] = static_cast<char>(bytes[at]);
        ++at;
    }
    while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    bool negative = false;
    if (at < bytes.size() && (bytes[at] == '-' || bytes[at] == '+')) negative = bytes[at++] == '-';
    int64_t value = 0;
    int digits = 0;
    // Stopping once the value reaches 1000 keeps long numbers from overflowing: "12345" ends at
    // 1234, which the check below refuses, so the row stays -1.
    while (at < bytes.size() && std::isdigit(bytes[at]) && value < 1000) {
        value = value * 10 + (bytes[at++] - '0');
        ++digits;
    }
    if (digits > 0 && !negative && value < 1000) saved.nDomainRow = static_cast<int>(value);
    return saved;
}
