#include "platform/text/code_page.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(CodePage, EditionsMapToTheirCodePages) {
    const int expected[12] = {1252, 949, 932, 936, 950, 1251, 1252, 874, 1252, 936, 1252, 1254};
    for (int edition = 0; edition < 12; ++edition) EXPECT_EQ(CodePageForEdition(edition), expected[edition]);
}

TEST(CodePage, LeadBytes) {
    EXPECT_TRUE(IsLeadByte(949, 0xC7));
    EXPECT_FALSE(IsLeadByte(949, 0x41));
    EXPECT_TRUE(IsLeadByte(932, 0x82));
    EXPECT_FALSE(IsLeadByte(932, 0xA0));  // half-width katakana is one byte
    EXPECT_FALSE(IsLeadByte(1252, 0xC7));
}

TEST(CodePage, ConvertsBothWays) {
    EXPECT_EQ(FromUtf8("\xED\x95\x9C", 949), "\xC7\xD1");  // the Hangul syllable HAN
    EXPECT_EQ(ToUtf8("\xC7\xD1", 949), "\xED\x95\x9C");
    EXPECT_EQ(ToCodePoints("A\xC7\xD1", 949), std::u32string(U"A\uD55C"));
    // A lone lead byte at the end is replaced, not read past.
    EXPECT_EQ(ToUtf8("A\xC7", 949), "A?");
}
