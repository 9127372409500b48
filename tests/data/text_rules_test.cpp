#include "data/text_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/text_tables.h"
#include "platform/text/code_page.h"

namespace {

// Edition and code page as a test sets them; empty word lists; all restored afterwards.
class TextRulesTest : public ::testing::Test {
protected:
    TextRulesTest() { Clear(); }
    ~TextRulesTest() override {
        Clear();
        UseEdition(0);
    }

    // The curse list has no counter to reset: unused entries are simply empty words, so zeroing
    // the table empties it.
    static void Clear() {
        std::memset(g_szBanWord, 0, sizeof(g_szBanWord));
        std::memset(g_CurseWord, 0, sizeof(g_CurseWord));
        g_nBanWordCount = 0;
    }
    // The edition and the code page are separate globals that have to change together. Otherwise
    // an edition's rules would run with the lead bytes of another one.
    static void UseEdition(int edition) {
        g_nEdition = edition;
        platform::text::SetActiveCodePage(platform::text::CodePageForEdition(edition));
    }
    // The count is passed separately so that a test can store a word beyond it. A word of 47 bytes
    // or more is copied without a terminator and relies on the zeros left by Clear.
    static void BanWords(const std::vector<std::string>& words, int count) {
        for (size_t i = 0; i < words.size(); ++i) std::strncpy(g_szBanWord[i], words[i].c_str(), 47);
        g_nBanWordCount = count;
    }
    static void CurseWords(const std::vector<std::pair<std::string, std::string>>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            std::strncpy(g_CurseWord[i].szWord, entries[i].first.c_str(), 47);
            std::strncpy(g_CurseWord[i].szReplacement, entries[i].second.c_str(), 47);
        }
    }
    // The buffer is never smaller than the size passed on, so a fault in the size handling is not
    // hidden by a short allocation. The result is copied into the returned string before the
    // buffer is freed.
    static std::string Replaced(std::string text, int size = 128) {
        std::vector<char> buffer(static_cast<size_t>(std::max<int>(size, static_cast<int>(text.size()) + 1)));
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        return ReplaceCurseWords(buffer.data(), size);
    }
};

TEST_F(TextRulesTest, AllowedCharactersPerEdition) {
    // The double-byte rows for edition 2 come in pairs around a limit: 0x98 0x80 is refused and
    // 0x98 0x90 allowed, 0xEA 0xB0 refused and 0xEA 0xAF allowed. The byte 0xE9 passes in edition
    // 8 but not in edition 0.
    const struct {
        int edition;
        const char* text;
        int blank_allowed;
        int valid;
    } cases[] = {
        {0, "", 0, 1},
        {0, "Name_1!", 1, 1},
        {0, "a b", 1, 0},  // no blank in editions 0 and 9,
                           // whatever the flag
        {9, "a b", 1, 0},
        {0, "caf\xE9", 0, 0},
        {8, "caf\xE9", 0, 1},
        {8, "a b", 1, 1},
        {8, "a b", 0, 0},
        {8, "a\tb", 1, 0},
        {8, "100%", 1, 0},
        {8, "it's", 1, 0},
        {8, "a:b", 1, 0},
        {8, "a\x7F", 1, 0},
        {1, "\xB0\xA1", 0, 1},
        {1, "\xA4\xA1", 0, 1},
        {1, "\xC9\xA1", 0, 0},
        {1, "\xB0%", 0, 1},   // the trail byte goes unchecked
        {1, "ab\xB0", 0, 1},  // a lead byte at the end takes no terminator with it
        {2, "\x98\x80", 0, 0},
        {2, "\x98\x90", 0, 1},
        {2, "\xEA\xB0", 0, 0},
        {2, "\xEA\xAF", 0, 1},
        {2, "\xFC\x50", 0, 0},
        {2, "\xFC", 0, 1},
        {2, "\x98\x25", 0, 0},  // the second byte is then a
                                // character of its own: '%'
        {2, "\x83\xE0", 0, 1},  // 0x83 is not among the tested first bytes
    };
    for (const auto& c : cases) {
        UseEdition(c.edition);
        EXPECT_EQ(BASE_IsValidText(c.text, c.blank_allowed), c.valid) << c.edition << " \"" << c.text << "\"";
    }
    // Null is refused, unlike the empty text, which is valid.
    EXPECT_EQ(BASE_IsValidText(nullptr, 1), 0);
}

TEST_F(TextRulesTest, BanWords) {
    // Matching ignores the case of the text, so "SoBAD" contains "bad". With 251 letters in front,
    // the word ends exactly at byte 254 and is found; with 252 its last letter falls outside. In
    // edition 1 a match is dropped when the byte before it could be a lead byte, even for 0xB0
    // 0xB1 "ab", where that byte really is a trail byte. Edition 6 finds the word behind 0xE9.
    const struct {
        int edition;
        std::vector<std::string> words;
        int count;
        std::string text;
        int blank_allowed;
        int refused;
    } cases[] = {
        {0, {"bad"}, 1, "SoBAD", 0, 1},
        {0, {"bad"}, 1, "good", 0, 0},
        {0, {"bad"}, 1, "good one", 0, 1},      // fails the character check first
        {0, {"bad", "evil"}, 1, "evil", 0, 0},  // beyond the count
        {0, {"", "bad"}, 2, "good", 0, 0},      // an empty entry matches nothing
        {0, {"bad"}, 1, std::string(251, 'a') + "bad", 0, 1},
        {0, {"bad"}, 1, std::string(252, 'a') + "bad", 0, 0},  // past the 254 bytes looked at
        {1, {"ab"}, 1, "xab", 0, 1},
        {1,
         {"ab"},
         1,
         "\xB0"
         "ab",
         0,
         0},  // 'a' is the trail byte of the character before
        {1,
         {"ab"},
         1,
         "\xB0\xB1"
         "ab",
         0,
         0},                                             // the byte before the match could lead
        {1, {"\xB1\xA1"}, 1, "\xB0\xB1\xB1\xA1", 0, 1},  // unless the word itself starts with one
        {1,
         {"\xB0"
          "a"},
         1,
         "\xB0"
         "A",
         0,
         0},  // a trail byte is not lower-cased
        {6,
         {"ab"},
         1,
         "\xE9"
         "ab",
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " \"" << c.text << "\"");
        Clear();
        UseEdition(c.edition);
        BanWords(c.words, c.count);
        EXPECT_EQ(BASE_ContainsBanWord(c.text.c_str(), c.blank_allowed), c.refused);
    }
    // Here 1 means refused, so null passes, while BASE_IsValidText turns it down.
    EXPECT_EQ(BASE_ContainsBanWord(nullptr, 1), 0);
}

TEST_F(TextRulesTest, CurseTest) {
    UseEdition(0);
    CurseWords({{"darn", "****"}, {"", "x"}});
    EXPECT_EQ(ContainsCurseWord("oh darn"), 1);
    // Unlike the ban list, this test respects case. The empty second word must not match either,
    // or every text would be reported.
    EXPECT_EQ(ContainsCurseWord("oh DARN"), 0);
    EXPECT_EQ(ContainsCurseWord(nullptr), 0);

    Clear();
    UseEdition(1);
    CurseWords({{"\xB1\xA1", "*"}, {"zz", "*"}});
    // In 0xB0 0xB1 0xA1 0xA2 the word is found at byte 1, but the three high bytes counted from
    // there show that it straddles two characters.
    const struct {
        const char* text;
        int found;
    } cases[] = {
        {"\xB1\xA1", 1},           {"x\xB1\xA1", 1},
        {"\xB0\xB1\xA1\xA2", 0},    // three high bytes from the match: it began on a trail byte
        {"\xB0\xB1\xA1\xC0zz", 0},  // and that ends the test before the next word
        {"\xB0\xB1\xA1zz", 1},     {"zz", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ContainsCurseWord(c.text), c.found) << c.text;
}

TEST_F(TextRulesTest, CurseReplacement) {
    UseEdition(8);
    CurseWords({{"ab", "x"}, {"cd", "a"}, {"darn", "****"}});
    EXPECT_EQ(Replaced("oh darn it"), "oh **** it");
    // Percent signs come through untouched, so the text is never used as a format string.
    EXPECT_EQ(Replaced("100% darn %s"), "100% **** %s");
    // "cd" becomes "a", which gives "aab". That now contains the first word, "ab", and ends as
    // "ax".
    EXPECT_EQ(Replaced("acdb"), "ax");  // the search starts again from the first word
    EXPECT_EQ(ReplaceCurseWords(nullptr, 128), nullptr);

    Clear();
    UseEdition(1);
    CurseWords({{"\xA1\xB0", "*"}});
    // The text is 0xB0 0xA1 twice. The word matches at byte 1, which is a trail byte, so nothing
    // is replaced.
    EXPECT_EQ(Replaced("\xB0\xA1\xB0\xA1"), "\xB0\xA1\xB0\xA1");  // inside a double-byte character
    EXPECT_EQ(Replaced("a\xA1\xB0"), "a*");
}

TEST_F(TextRulesTest, CurseReplacementStaysInsideTheBuffer) {
    UseEdition(8);
    CurseWords({{"darn", "a much longer replacement text"}});
    char buffer[32];
    std::memset(buffer, 'Z', sizeof(buffer));
    std::strcpy(buffer, "oh darn");
    // Size 16 leaves 15 characters: "oh " takes 3 and the replacement is cut to its first 12.
    EXPECT_STREQ(ReplaceCurseWords(buffer, 16), "oh a much longe");
    for (size_t i = 16; i < sizeof(buffer); ++i) ASSERT_EQ(buffer[i], 'Z') << i;

    std::string long_text(120, 'q');
    // Size 128 leaves 127 bytes: 120 stay in front, so 7 characters of the replacement fit.
    EXPECT_EQ(Replaced(long_text + "darn"), long_text + "a much ");  // cut to 127 bytes
}

TEST_F(TextRulesTest, CurseReplacementEndsWhenWordsFeedThemselves) {
    UseEdition(8);
    // The replacement contains the word itself, so the text grows by 2 on each turn until the
    // buffer is full. The call still has to return after that, although "ab" can still be found.
    CurseWords({{"ab", "abab"}});
    std::string grown = Replaced("ab");
    EXPECT_EQ(grown.size(), 127u);
    EXPECT_EQ(grown.substr(0, 6), "ababab");

    Clear();
    // These two words turn into each other without growing, so a full buffer cannot end the loop
    // and the number of turns has to be bounded. Which word is left depends on that bound, so both
    // are accepted.
    CurseWords({{"ab", "ba"}, {"ba", "ab"}});
    std::string turned = Replaced("ab");
    EXPECT_TRUE(turned == "ab" || turned == "ba") << turned;
}

TEST_F(TextRulesTest, CurseReplacementPreparationPerEdition) {
    UseEdition(9);
    // In edition 9 the tilde, the byte 0x80 and the tab each become a blank before any word is
    // searched.
    EXPECT_EQ(Replaced("a~b\x80\t"), "a b  ");
    UseEdition(0);
    // The curse list is empty here, so the masking of "rmt" belongs to the rule itself, and
    // edition 8 does without it.
    EXPECT_EQ(Replaced("sell rmt now"), "sell *** now");
    UseEdition(8);
    EXPECT_EQ(Replaced("sell rmt now"), "sell rmt now");
}

TEST_F(TextRulesTest, CharacterNames) {
    // A leading digit is refused in editions 0, 5 and 11, while later digits pass. Edition 5 takes
    // Latin or Cyrillic letters but not both in one name: 0xC8 0xE2 with "1" passes, with "a" it
    // does not. Editions 9 and 10 refuse the double-byte name that edition 0 accepts.
    const struct {
        int edition;
        const char* name;
        int size;
        int allowed;
    } cases[] = {
        {0, "Abc", 3, 0},
        {11, "Abc", 3, 0},
        {0, "1abc", 16, 0},
        {5, "1abc", 16, 0},
        {11, "1abc", 16, 0},
        {0, "ab c", 16, 0},
        {11, "ab c", 16, 0},
        {0, "Abc12", 16, 1},
        {0, "Ab_c", 16, 0},
        {0,
         "\xB0\xA1"
         "ab",
         16, 1},
        {11, "Ab_c!", 16, 1},
        {11, "\xFE!", 16, 1},
        {9,
         "\xB0\xA1"
         "ab",
         16, 0},
        {9, "abc1", 16, 1},
        {10,
         "\xB0\xA1"
         "ab",
         16, 0},
        {5, "Ivan2", 16, 1},
        {5, "\xC8\xE2\xE0\xED", 16, 1},
        {5,
         "\xC8\xE2"
         "1",
         16, 1},
        {5,
         "\xC8\xE2"
         "a",
         16, 0},
        {5, "Iv\xE0", 16, 0},
    };
    for (const auto& c : cases) {
        UseEdition(c.edition);
        char buffer[32] = {};
        // The check may shorten the name in place, so it gets a writable copy instead of the
        // literal.
        std::strcpy(buffer, c.name);
        EXPECT_EQ(BASE_CheckCharName(buffer, c.size), c.allowed) << c.edition << " \"" << c.name << "\"";
    }
    EXPECT_EQ(BASE_CheckCharName(nullptr, 16), 0);
}

TEST_F(TextRulesTest, CharacterNameIsCutToItsBuffer) {
    // The array has no terminator. Given size 6, the check ends the name at index 4, which leaves
    // two bytes of the size unused, and then judges only "abcd".
    char cut[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(BASE_CheckCharName(cut, 6), 1);
    EXPECT_STREQ(cut, "abcd");

    // A lead byte just before the terminator: what lies past the terminator is not looked at.
    char lead_at_end[8] = {'a', 'b', '\xB0', 0, '!', '!', 'x', 'x'};
    EXPECT_EQ(BASE_CheckCharName(lead_at_end, 8), 1);
}

TEST_F(TextRulesTest, KoreanNames) {
    UseEdition(0);
    // The rule applies to edition 1; under edition 0 even punctuation passes.
    EXPECT_EQ(BASE_CheckKoreanName("!?"), 1);
    UseEdition(1);
    // Length is counted in bytes: 2 and 60 pass, 1 and 61 do not. The first two rows are the first
    // and last double-byte syllables of the accepted range, and Latin letters and digits may be
    // mixed in.
    const struct {
        std::string name;
        int allowed;
    } cases[] = {
        {"\xB0\xA1", 1},  // U+AC00
        {"\xC8\xFE", 1},  // U+D79D
        {"\xB0\xA1"
         "ab1",
         1},
        {"a", 0},
        {std::string(60, 'a'), 1},
        {std::string(61, 'a'), 0},
        {"\xA1\xA1", 0},  // a double-byte blank
        {"\xCA\xA1", 0},  // a Hanja character
        {"ab!", 0},
        {"ab\xB0", 0},  // a lead byte without its trail
    };
    for (const auto& c : cases) EXPECT_EQ(BASE_CheckKoreanName(c.name.c_str()), c.allowed) << c.name;
    EXPECT_EQ(BASE_CheckKoreanName(nullptr), 0);
}

TEST_F(TextRulesTest, CharacterClasses) {
    for (char c : std::string("#$%&()*+,-<=>?[]{|}~")) EXPECT_EQ(IsAllowedSymbol(c), 0) << c;
    for (char c : std::string("!\"'./:;@\\^_`aZ0 ")) EXPECT_EQ(IsAllowedSymbol(c), 1) << c;
    // Bytes above 0x7F are not symbols, so parts of double-byte characters pass.
    EXPECT_EQ(IsAllowedSymbol(0xB0), 1);
    for (int c : {'a', 'z', 'A', 'Z'}) EXPECT_EQ(IsAsciiLetter(c), 1) << c;
    // The four signs are the direct neighbours of the two letter ranges. 0xC1 is 'A' with the high
    // bit set, and -63 is the same byte read from a signed char.
    for (int c : {int{'@'}, int{'['}, int{'`'}, int{'{'}, int{'0'}, 0xC1, -63})
        EXPECT_EQ(IsAsciiLetter(c), 0) << c;
    for (int c : {'0', '9'}) EXPECT_EQ(IsAsciiDigit(c), 1) << c;
    for (int c : {'/', ':', 'a'}) EXPECT_EQ(IsAsciiDigit(c), 0) << c;
}

TEST_F(TextRulesTest, Conversions) {
    const struct {
        int edition;
        // The converters share one signature and work in place, so a row can name the function it
        // tests.
        void (*convert)(char*);
        const char* text;
        const char* result;
    } cases[] = {
        {2, BASE_UnderscoreToSpace, "a_b\x81\x5F", "a b\x81\x5F"},  // the trail byte 0x5F stays
        {6, BASE_UnderscoreToSpace, "a_b\x81\x5F", "a b\x81 "},
        {2, BASE_SpaceToUnderscore, "a b \x81\x40", "a_b_\x81\x40"},
        {0, BASE_SpaceToUnderscore, "a b c", "a_b_c"},
        {0, BASE_AtSignToComma, "a@b@c", "a,b,c"},
        {1, BASE_AtSignToComma, "a@b", "a@b"},
        {4, BASE_AtSignToComma, "a@b", "a@b"},
        {5, BASE_AtSignToComma, "a@b", "a,b"},
    };
    for (const auto& c : cases) {
        UseEdition(c.edition);
        char buffer[32] = {};
        std::strcpy(buffer, c.text);
        c.convert(buffer);
        EXPECT_STREQ(buffer, c.result) << c.edition << " \"" << c.text << "\"";
    }
    UseEdition(0);
    // A positive count limits how many commas are converted, from the left; 0 and negative counts
    // convert all of them.
    for (auto [count, result] : {std::pair{2, "a b c,d"}, {0, "a b c d"}, {-1, "a b c d"}}) {
        char buffer[] = "a,b,c,d";
        BASE_CommasToSpaces(buffer, count);
        EXPECT_STREQ(buffer, result) << count;
    }
    char dashes[] = "x-y-z";
    BASE_CharToSpace(dashes, '-');
    EXPECT_STREQ(dashes, "x y z");
    BASE_UnderscoreToSpace(nullptr);
}

TEST_F(TextRulesTest, NameColourByLevelDifference) {
    // The colour changes between -7 and -6, -4 and -3, 3 and 4, and 6 and 7, so the rows sit on
    // both sides of every step.
    const struct {
        int difference;
        uint32_t colour;
    } cases[] = {
        {-100, 0xFFAAAAAA}, {-7, 0xFFAAAAAA}, {-6, 0xFF77A6F6}, {-4, 0xFF77A6F6}, {-3, 0xFFFFF600},
        {0, 0xFFFFF600},    {3, 0xFFFFF600},  {4, 0xFFFF7200},  {6, 0xFFFF7200},  {7, 0xFFBB33BB},
    };
    for (const auto& c : cases) EXPECT_EQ(GetLevelDiffColour(c.difference), c.colour) << c.difference;
}

TEST_F(TextRulesTest, CharacterBoundaries) {
    UseEdition(1);
    const char* text =
        "a\xB0\xA1"
        "b";
    // Position 2 is the trail byte of 0xB0 0xA1 and so the only one that is no boundary. Position
    // 4 is the terminator and 5 lies past it; both count as boundaries.
    const int expected[] = {1, 1, 0, 1, 1, 1};
    for (int pos = 0; pos < 6; ++pos) EXPECT_EQ(IsCharBoundary(text, pos), expected[pos]) << pos;
    EXPECT_EQ(IsCharBoundary(nullptr, 3), 1);

    UseEdition(7);
    // In the Thai edition a combining mark belongs to the consonant before it: 0xE8 follows 0xA1,
    // so the text may not be split at 1 but may at 2.
    EXPECT_EQ(IsCharBoundary("\xA1\xE8\xA1", 1), 0);
    EXPECT_EQ(IsCharBoundary("\xA1\xE8\xA1", 2), 1);
    // 0xD2 lies between the marks 0xD1 and 0xD3 without being one, so a single range test would be
    // wrong.
    EXPECT_EQ(IsThaiCombiningMark(0xD2), 0);
    for (uint8_t mark : {0xD1, 0xD3, 0xDA, 0xE7, 0xEE}) EXPECT_EQ(IsThaiCombiningMark(mark), 1) << int(mark);
}

TEST_F(TextRulesTest, UncalledRules) {
    char long_name[] = "abcdefghijklmnopq";
    // The result tells whether the name was cut: 17 letters become 14 and give 1, while a short
    // name stays as it is and gives 0.
    EXPECT_EQ(BASE_CheckShortName(long_name), 1);
    EXPECT_STREQ(long_name, "abcdefghijklmn");
    char short_name[16] = "abc";
    EXPECT_EQ(BASE_CheckShortName(short_name), 0);

    const struct {
        const char* text;
        int value;
    } numbers[] = {{"101", 5}, {"1x1", 5}, {"", 0}, {"0001", 1}, {"11111111111111111111111111111111", -1}};
    for (const auto& c : numbers) EXPECT_EQ(BASE_ParseBinaryText(c.text), c.value) << c.text;
    EXPECT_EQ(BASE_ParseBinaryText(nullptr), 0);
}

}  // namespace
