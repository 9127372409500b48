/*
 * Maps a POSIX locale string to a Windows language id and prints it as eight hexadecimal digits.
 * The locale is cut into language and territory, which are matched against a table from top to
 * bottom, and the first fitting row wins. The environment lookup only chooses which string goes
 * through that mapping.
 */
#include "platform/system/keyboard_layout.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

struct LocaleLanguage {
    const char* language;
    const char* territory;  // empty: any territory without a row of its own
    unsigned language_id;
};

// Rows with a territory come before the language's catch-all row.
constexpr LocaleLanguage kLanguages[] = {
    {"ko", "", 0x0412},   {"ja", "", 0x0411},   {"ru", "", 0x0419},   {"th", "", 0x041E},
    {"tr", "", 0x041F},   {"id", "", 0x0421},   {"pt", "BR", 0x0416}, {"pt", "", 0x0816},
    {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04}, {"zh", "MO", 0x1404}, {"zh", "SG", 0x1004},
    {"zh", "", 0x0804},   {"en", "GB", 0x0809}, {"en", "", 0x0409},   {"de", "", 0x0407},
    {"fr", "", 0x040C},   {"es", "", 0x0C0A},   {"it", "", 0x0410},   {"pl", "", 0x0415},
    {"vi", "", 0x042A},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string KeyboardLayoutNameForLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    size_t end = locale.find_first_of(".@");
    // "ko_KR.UTF-8" leaves "ko_KR", then "ko" and "KR". Without a separator the search gives npos,
    // and substr keeps the whole text.
    std::string_view name = locale.substr(0, end);
    size_t bar = name.find('_');
    std::string_view language = name.substr(0, bar);
    std::string_view territory = bar == std::string_view::npos ? std::string_view{} : name.substr(bar + 1);
    unsigned id = 0x0409;
    for (const auto& row : kLanguages) {
        if (!EqualsIgnoringCase(language, row.language)) continue;
        // pt_BR takes the BR row, 0416; pt_PT fails it and falls to the catch-all, 0816.
        if (row.territory[0] != '\0' && !EqualsIgnoringCase(territory, row.territory)) continue;
        id = row.language_id;
        break;
    }
    // Eight digits and the terminator.
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", id);
    return text;
}

std::string GetKeyboardLayoutName() {
    // The first variable that is set and not empty decides, even if its locale is unknown:
    // LC_ALL=C gives US English whatever LANG holds.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return KeyboardLayoutNameForLocale(value);
    }
    return KeyboardLayoutNameForLocale("");
}

}  // namespace platform
