/*
 * Parses key=value text and reads it back as plain text or as hex bytes.
 */
#include "platform/system/settings_file.h"

#include <gtest/gtest.h>

TEST(SettingsFile, ParsesKeysValuesCommentsAndHex) {
    platform::SettingsFile s;
    // The repeated key keeps its last value, with surrounding blanks dropped.
    s.Parse("# comment\n key = value with blanks \r\nno equals sign\nhex = 0a FF 10\nkey=second\n=x\n");
    ASSERT_NE(s.Get("key"), nullptr);
    EXPECT_EQ(*s.Get("key"), "second");
    EXPECT_EQ(s.Get("missing"), nullptr);
    EXPECT_EQ(s.GetText("missing", "fallback"), "fallback");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(s.GetHex("hex", bytes, 3));
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x0A, 0xFF, 0x10}));
    // The count must be met: three bytes are stored, four are asked for.
    EXPECT_FALSE(s.GetHex("hex", bytes, 4));
    s.Set("odd", "abc");
    // Three digits leave half a byte over.
    EXPECT_FALSE(s.GetHex("odd", bytes));
    s.Set("bad", "zz");
    EXPECT_FALSE(s.GetHex("bad", bytes));
}
