#include "render/text_boundary.h"

#include <gtest/gtest.h>

#include <string>

#include "base/edition.h"
#include "platform/text/code_page.h"

namespace {

class TextBoundary : public ::testing::Test {
protected:
    void TearDown() override {
        g_nEdition = 0;
        platform::text::SetActiveCodePage(1252);
    }
};

TEST_F(TextBoundary, SingleByteCharactersFollowTheCodePage) {
    platform::text::SetActiveCodePage(949);
    EXPECT_EQ(IsSingleByteAt("a\xC7\xD1", 0), 1);
    EXPECT_EQ(IsSingleByteAt("a\xC7\xD1", 1), 0);
    EXPECT_EQ(IsSingleByteAt("a\xC7", 1), 1);  // a lead byte at the end stands alone
    EXPECT_EQ(IsSingleByteAt("a", 5), 1);
    EXPECT_EQ(IsSingleByteAt(nullptr, 0), 1);
    EXPECT_EQ(IsSafeCutAt(nullptr, 0), 1);
    platform::text::SetActiveCodePage(1252);
    EXPECT_EQ(IsSingleByteAt("a\xC7\xD1", 1), 1);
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
        {"\xC7\xD1"
         "c",
         2, 1},
        {"\xC7\xD1\xC7\xD1", 1, 1},
        {"\xC7\xD1\xC7\xD1", 2, 0},
        {"abc", 1, 1},
        {"", 0, 1},
        {"a\xC7", 1, 0},  // a lead byte at the end still starts a character there
        {"a\xC7", 5, 1},  // and the walk stops at the end instead of stepping past it
        // Every high-bit byte leads a pair, whatever the code page: 0xE9 takes 't' along, so the
        // second 0xE9 starts a character.
        {"\xE9t\xE9", 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeCutAt(c.text, c.n), c.expected) << c.n << " in " << c.text;
}

}  // namespace
