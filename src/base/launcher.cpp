#include "base/launcher.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/crypt_helper.h"
#include "base/edition.h"
#include "base/log.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"

char LauncherAccountId[kLauncherAccountIdSize];
char LauncherPassword[kLauncherPasswordSize];
char LauncherExtra[kLauncherExtraSize];
char LauncherMode[kLauncherModeSize];
char LauncherUserId[kLauncherUserIdSize];
char LauncherSecondaryId[kLauncherUserIdSize];

namespace {

constexpr size_t kCommandLineCopy = 4095;

template <size_t N>
void CopyField(char (&field)[N], std::string_view text) {
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t n = 0;
    while (n < text.size()) {
        while (n < text.size() && IsBlank(text[n])) ++n;
        size_t start = n;
        while (n < text.size() && !IsBlank(text[n])) ++n;
        if (n > start) words.push_back(text.substr(start, n - start));
    }
    return words;
}

// The decimal number at the start of `text` as the C library reads one (leading blanks, a sign),
// held within the int range whatever the number of digits.
int LeadingNumber(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && IsBlank(text[n])) ++n;
    bool negative = false;
    if (n < text.size() && (text[n] == '+' || text[n] == '-')) negative = text[n++] == '-';
    long long value = 0;
    for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n) {
        if (value < 1000000000000LL) value = value * 10 + (text[n] - '0');
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL) return -2147483647;
    return static_cast<int>(value);
}

void ClearFields() {
    std::memset(LauncherAccountId, 0, sizeof(LauncherAccountId));
    std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
    std::memset(LauncherExtra, 0, sizeof(LauncherExtra));
    std::memset(LauncherMode, 0, sizeof(LauncherMode));
    std::memset(LauncherUserId, 0, sizeof(LauncherUserId));
}

void ParseFourWords(std::string_view line) {
    auto words = Words(line);
    struct Target {
        char* field;
        size_t size;
    };
    const Target targets[] = {{LauncherAccountId, sizeof(LauncherAccountId)},
                              {LauncherPassword, sizeof(LauncherPassword)},
                              {LauncherExtra, sizeof(LauncherExtra)},
                              {LauncherMode, sizeof(LauncherMode)}};
    for (size_t n = 0; n < 4 && n < words.size(); ++n) {
        // A word that does not fit ends the reading: it and the words after it stay empty.
        if (words[n].size() >= targets[n].size) return;
        std::memcpy(targets[n].field, words[n].data(), words[n].size());
        targets[n].field[words[n].size()] = '\0';
    }
}

void ParseEnciphered(std::string_view line) {
    if (line.empty()) return;
    std::string copy(line.substr(0, kCommandLineCopy));
    size_t slash = copy.find('/', 1);
    if (slash == std::string::npos) return;
    int number = LeadingNumber(std::string_view(copy).substr(slash + 1));
    if (number < 1 || number > kPassPhraseCount) return;
    std::string hex = copy.substr(1, slash - 1);
    CryptHelper helper;
    auto plain = helper.DecryptHex(hex.c_str(), number);
    if (!plain) {
        DebugTrace("ParseLauncherArgs: the hand-off does not decrypt");
        return;
    }
    if (g_nEdition == 2) {
        auto words = Words(*plain);
        if (!words.empty()) CopyField(LauncherAccountId, words[0]);
        if (words.size() > 1) CopyField(LauncherPassword, words[1]);
        return;
    }
    size_t split = plain->find('/');
    if (split == std::string::npos) {
        CopyField(LauncherAccountId, *plain);
        return;
    }
    CopyField(LauncherAccountId, std::string_view(*plain).substr(0, split));
    CopyField(LauncherPassword, std::string_view(*plain).substr(split + 1));
}

}  // namespace

void ReplaceLauncherFiles() {
    struct Pair {
        const char* waiting;
        const char* target;
        bool wait_first;
    };
    static const Pair kPairs[] = {{"VEYLLauncher.bin", "VEYLLauncher.exe", true},
                                  {"VeylUpdater.bin", "VeylUpdater.exe", true},
                                  {"Setting.bin", "Setting.txt", false}};
    for (const Pair& pair : kPairs) {
        if (!platform::fs::Exists(pair.waiting)) continue;
        // The launcher or updater that started us may still be closing its program file.
        if (pair.wait_first) platform::SleepMs(500);
        if (platform::fs::Exists(pair.target)) platform::fs::MakeWritable(pair.target);
        if (platform::fs::CopyFileOver(pair.waiting, pair.target)) {
            platform::fs::RemoveFile(pair.waiting);
        } else {
            DebugTrace("ReplaceLauncherFiles: %s stays", pair.waiting);
        }
    }
}

void ParseLauncherArgs(const char* command_line) {
    ClearFields();
    std::string_view line = command_line != nullptr ? std::string_view(command_line) : std::string_view();
    switch (g_nEdition) {
        case 0:
            return;
        case 4: {
            auto words = Words(line);
            if (words.size() > 1) CopyField(LauncherUserId, words[1]);
            if (words.size() > 2) CopyField(LauncherPassword, words[2]);
            return;
        }
        case 5:
            ParseFourWords(line);
            return;
        case 6: {
            auto words = Words(line);
            if (!words.empty()) {
                CopyField(LauncherUserId, words[0]);
                CopyField(LauncherAccountId, LauncherUserId);
            }
            if (words.size() > 1) CopyField(LauncherPassword, words[1]);
            return;
        }
        default:
            ParseEnciphered(line);
            return;
    }
}
