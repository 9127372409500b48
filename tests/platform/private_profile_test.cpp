// The sectioned profile files: what a key reads (names without regard to case, blanks and quotes
// dropped, comments and other sections skipped) and how a write changes only the key's line.
#include "platform/system/private_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

TEST(PrivateProfile, AKeyIsFoundInItsOwnSection) {
    const std::string text =
        "; the editor's colour\r\n[other]\r\nr=1\r\n[ Color ]\r\n  R = 12 "
        "\r\n;g=3\r\ng=\"40\"\r\nr=99\r\nb\r\n"
        "[color]\r\nb=7\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // null: absent
    } cases[] = {
        {"color", "r", "12"},     // the first line of the first section of that name
        {"COLOR", "G", "40"},     // quotes dropped, the comment skipped
        {"color", "b", nullptr},  // a line without '=' is no entry; a second section is not read
        {"other", "r", "1"},     {"missing", "r", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> value = platform::FindProfileValue(text, c.section, c.key);
        if (c.value == nullptr)
            EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
        else
            EXPECT_EQ(value.value_or("?"), c.value) << c.section << "/" << c.key;
    }
}

TEST(PrivateProfile, AWriteReplacesTheKeyOrAddsItToItsSection) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[color]\r\nr=5\r\n"},
        {"[color]\r\nr=1\r\ng=2\r\n", "[color]\r\nr=5\r\ng=2\r\n"},
        {"[color]\ng=2\n\n[x]\ny=1\n", "[color]\ng=2\nr=5\r\n\n[x]\ny=1\n"},
        {"[x]\ny=1", "[x]\ny=1\r\n[color]\r\nr=5\r\n"},
        {"[Color]\r\n R = 1 \r\n", "[Color]\r\nr=5\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SetProfileValue(c.before, "color", "r", "5"), c.after) << c.before;
}

TEST(PrivateProfile, TheFileCallsReadAndWriteThroughTheProgramFolder) {
    test_support::TempProgramFolder folder;
    char out[8];
    EXPECT_EQ(platform::GetPrivateProfileStringA("color", "r", "none", out, sizeof(out), "./a.ini"), 4u);
    EXPECT_STREQ(out, "none") << "no file: the default";
    ASSERT_EQ(platform::WritePrivateProfileStringA("color", "r", "255", "./a.ini"), 1);
    ASSERT_EQ(platform::WritePrivateProfileStringA("color", "g", "0123456789", "./a.ini"), 1);
    EXPECT_EQ(folder.ReadText("a.ini"), "[color]\r\nr=255\r\ng=0123456789\r\n");
    EXPECT_EQ(platform::GetPrivateProfileStringA("color", "r", "", out, sizeof(out), "./a.ini"), 3u);
    EXPECT_STREQ(out, "255");
    EXPECT_EQ(platform::GetPrivateProfileStringA("color", "g", "", out, sizeof(out), "./a.ini"), 7u);
    EXPECT_STREQ(out, "0123456") << "cut to the buffer";

    EXPECT_EQ(platform::WritePrivateProfileStringA("color", "b", "1\r\n[x]", "./a.ini"), 0)
        << "a line break would write another entry";
    EXPECT_EQ(platform::WritePrivateProfileStringA("color", "b", "1", "../outside.ini"), 0);
    folder.WriteText("big.ini", std::string(platform::kMaxProfileBytes + 1, 'x'));
    EXPECT_EQ(platform::WritePrivateProfileStringA("color", "b", "1", "big.ini"), 0) << "not rewritten";
    EXPECT_EQ(platform::GetPrivateProfileStringA("color", "b", "d", out, sizeof(out), "big.ini"), 1u);
}

}  // namespace
