// The rules over typed and received texts, in every edition: the first byte picks the edition and
// the size of the caller's buffer, the rest is the text.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"

namespace {

std::vector<uint8_t> Seed(uint8_t selector, const std::string& text) {
    std::vector<uint8_t> seed{selector};
    seed.insert(seed.end(), text.begin(), text.end());
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Seed(0x10, "Player darn rmt"),   Seed(0x11, "\xB0\xA1\xB0\xA1 bad"),
        Seed(0x22, "\x98\x80\x81\x5F_"), Seed(0x06, "a_b,c@d"),
        Seed(0x07, "\xA1\xE8\xA1"),      Seed(0x39, std::string(200, 'a') + "ab"),
    };
}

void PrepareLists() {
    static bool ready = [] {
        const char* bans[] = {"bad", "\xB0\xA1", "ab"};
        for (size_t i = 0; i < 3; ++i) std::strcpy(g_szBanWord[i], bans[i]);
        g_nBanWordCount = 3;
        const char* curses[][2] = {{"darn", "****"}, {"ab", "abab"}, {"ba", "ab"}, {"\xA1\xB0", "*"}};
        for (size_t i = 0; i < 4; ++i) {
            std::strcpy(g_CurseWord[i].szWord, curses[i][0]);
            std::strcpy(g_CurseWord[i].szReplacement, curses[i][1]);
        }
        return true;
    }();
    (void)ready;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    PrepareLists();
    g_nEdition = data[0] % 12;
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(g_nEdition));
    const int buffer_size = 4 + (data[0] >> 4) * 8;  // 4..124: the caller's buffer
    // The text exactly as long as the input, in a buffer of its own size, so that a read past the
    // terminator is caught.
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);
    const size_t length = std::strlen(text.data());

    BASE_IsValidText(text.data(), data[0] & 1);
    BASE_ContainsBanWord(text.data(), data[0] & 1);
    ContainsCurseWord(text.data());
    BASE_CheckKoreanName(text.data());
    for (int pos = 0; pos <= static_cast<int>(length) + 1; ++pos) IsCharBoundary(text.data(), pos);

    std::vector<char> buffer(static_cast<size_t>(buffer_size), 0);
    std::memcpy(buffer.data(), text.data(), std::min(buffer.size() - 1, length));
    ReplaceCurseWords(buffer.data(), buffer_size);
    BASE_CheckCharName(buffer.data(), buffer_size);

    std::vector<char> copy = text;
    BASE_SpaceToUnderscore(copy.data());
    BASE_UnderscoreToSpace(copy.data());
    BASE_AtSignToComma(copy.data());
    BASE_CommasToSpaces(copy.data(), data[0] % 3);
    BASE_CharToSpace(copy.data(), static_cast<char>(data[0]));
    BASE_ParseBinaryText(copy.data());
    if (copy.size() >= 15) BASE_CheckShortName(copy.data());
    return 0;
}
