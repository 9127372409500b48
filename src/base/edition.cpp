#include "base/edition.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fs/path_resolver.h"
#include "platform/system/keyboard_layout.h"

int g_nEdition = 0;
int ChannelFullLimit = 600;
int ChannelFullLimitSpecial = 800;
int ChannelCapacity = 1200;
int ChannelEffectBase = 139;
uint8_t ServiceWindowSwitch = 1;
uint8_t EditionSwitches[kEditionSwitchCount] = {};

namespace {

struct LayoutEdition {
    const char* code;
    int edition;
};

// Compared in this order, case-sensitively: a Turkish layout name spells "041F" and so stays 0.
constexpr LayoutEdition kLayoutEditions[] = {
    {"0804", 3}, {"0404", 4}, {"0412", 1},  {"0411", 2}, {"0419", 5},  {"0416", 6},
    {"041E", 7}, {"1004", 9}, {"041f", 11}, {"0000", 8}, {"0421", 10},
};

}  // namespace

int EditionForLayoutCode(const char* four_characters) {
    if (four_characters == nullptr) return 0;
    for (const auto& row : kLayoutEditions) {
        if (std::memcmp(four_characters, row.code, 4) == 0) return row.edition;
    }
    return 0;
}

int DetectEdition() {
    char line[256] = {};
    if (std::FILE* nation = platform::fs::OpenFile("Nation.bin", "r")) {
        if (std::fgets(line, sizeof(line), nation) == nullptr) line[0] = '\0';
        std::fclose(nation);
    } else {
        std::string layout = platform::GetKeyboardLayoutName();
        std::snprintf(line, sizeof(line), "%s", layout.c_str());
    }
    // A line shorter than eight characters has no code to compare.
    if (std::strlen(line) < 8) return 0;
    return EditionForLayoutCode(line + 4);
}
