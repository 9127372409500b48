#include "render/text_boundary.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/edition.h"
#include "platform/text/code_page.h"

namespace {

class TextBoundary : public ::testing::Test {
protected:
    void TearDown() override {
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
    }
};

TEST_F(TextBoundary, DoubleByteCharactersAreNeverEnteredInTheirCodePage) {
    platform::text::SetActiveCodePage(949);
    // "a", HAN (C7 D1), "b", two syllables whose trail bytes are lead-capable (B0 A1 B0 A1).
    const std::string text = "a\xC7\xD1" "b\xB0\xA1\xB0\xA1";
    const int expected[] = {1, 1, 0, 1, 1, 0, 1, 0, 1};
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        EXPECT_EQ(IsCharBoundary(text.c_str(), i), expected[i]) << i;
    }
    // A lone lead byte at the end is a character of its own.
    EXPECT_EQ(IsCharBoundary("ab\xC7", 2), 1);
    EXPECT_EQ(IsCharBoundary("ab\xC7", 3), 1);
    EXPECT_EQ(IsSingleByteAt("a\xC7\xD1", 1), 0);
    EXPECT_EQ(IsSingleByteAt("a\xC7\xD1", 0), 1);

    // The same bytes in a single-byte code page are all boundaries.
    platform::text::SetActiveCodePage(1252);
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) EXPECT_EQ(IsCharBoundary(text.c_str(), i), 1) << i;
}

TEST_F(TextBoundary, ThaiCombiningMarksAreNoBoundaryInEditionSeven) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        bool mark = b == 0xD1 || (b >= 0xD3 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE);
        EXPECT_EQ(IsThaiCombiningMark(static_cast<uint8_t>(b)), mark ? 1 : 0) << b;
    }
    const char* text = "\xA1\xE8\xA2";
    EXPECT_EQ(IsCharBoundary(text, 1), 1);  // other editions do not look at marks
    g_nEdition = 7;
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(7));
    EXPECT_EQ(IsCharBoundary(text, 1), 0);
    EXPECT_EQ(IsCharBoundary(text, 2), 1);
}

TEST_F(TextBoundary, NullTextsAndOutsidePositionsAreBoundaries) {
    EXPECT_EQ(IsCharBoundary(nullptr, 3), 1);
    EXPECT_EQ(IsCharBoundary("abc", -1), 1);
    EXPECT_EQ(IsCharBoundary("abc", 10), 1);
    EXPECT_EQ(IsSafeCutAt(nullptr, 0), 1);
    EXPECT_EQ(IsSingleByteAt(nullptr, 0), 1);
}

TEST_F(TextBoundary, SafeCutsWalkHighBitBytesAsPairs) {
    struct Case {
        const char* text;
        int n;
        int expected;
    } cases[] = {
        {"ab\xC7\xD1", 2, 0},  // a two-byte character starts at 2
        {"ab\xC7\xD1", 1, 1},
        {"ab\xC7\xD1", 3, 1},  // 3 is its trail byte; the character started before
        {"\xC7\xD1" "c", 2, 1},
        {"\xC7\xD1\xC7\xD1", 1, 1},
        {"\xC7\xD1\xC7\xD1", 2, 0},
        {"abc", 1, 1},
        {"", 0, 1},
        {"a\xC7", 1, 0},   // a lead byte at the end still starts a character there
        {"a\xC7", 5, 1},   // and the walk stops at the end instead of stepping past it
        // Every high-bit byte leads a pair, whatever the code page: 0xE9 takes 't' along, so the
        // second 0xE9 starts a character.
        {"\xE9t\xE9", 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeCutAt(c.text, c.n), c.expected) << c.n << " in " << c.text;
}

}  // namespace
