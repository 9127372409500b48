#include "data/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[256];
    // With no zero byte in the buffer beforehand, the terminator that strlen finds has to come
    // from the formatter.
    std::memset(buffer, 'x', sizeof(buffer));
    // The length equals strlen only while the result fits in 255 bytes, so longer texts need a
    // direct call, as in the test of cut results.
    int length = FormatTableText(buffer, sizeof(buffer), format, args...);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer))) << format;
    return buffer;
}

struct Case {
    const char* format;
    std::string got;
    const char* expected;
};

TEST(TextFormat, ConversionsThatFitTheirArgumentsAreFormatted) {
    // Needs more than 32 bits: keeping only the low half would print -539222987.
    const int64_t big = 12345678901;
    // The %hd row keeps the low 16 bits: 70000 - 65536 = 4464.
    const Case cases[] = {
        {"Level %d", Format("Level %d", 5), "Level 5"},
        {"%s : %s %s", Format("%s : %s %s", "Cost", "1,200", "Gold"), "Cost : 1,200 Gold"},
        {"%I64d", Format("%I64d", big), "12345678901"},
        {"%lld", Format("%lld", int64_t{-5}), "-5"},
        {"%ld of an int", Format("%ld", 7), "7"},
        {"%ld of an int64", Format("%ld", big), "12345678901"},
        {"%5.1f%%", Format("%5.1f%%", 12.34), " 12.3%"},
        {"%-4d|", Format("%-4d|", 7), "7   |"},
        {"%*d", Format("%*d", 3, 7), "  7"},
        {"%*d| of -3", Format("%*d|", -3, 7), "7  |"},
        {"%.*s", Format("%.*s", 2, "abc"), "ab"},
        {"%u", Format("%u", 4294967295u), "4294967295"},
        {"%x of -1", Format("%x", -1), "ffffffff"},
        {"%08X", Format("%08X", 0xBEEFu), "0000BEEF"},
        {"%c", Format("[%c]", 'A'), "[A]"},
        {"%hd", Format("%hd", 70000), "4464"},
        {"%%d", Format("%%d"), "%d"},
        {"extra arguments", Format("Hello", 5, "x"), "Hello"},
        {"%s of null", Format("%s", static_cast<const char*>(nullptr)), "(null)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.format;
}

// Whatever does not fit is shown as the text itself, never formatted with the wrong argument.
TEST(TextFormat, ConversionsThatDoNotFitShowTheTextAsItStands) {
    const int64_t big = 12345678901;
    const Case cases[] = {
        {"text for a number", Format("%s", 5), "%s"},
        {"number for a text", Format("%d", "five"), "%d"},
        {"too few arguments", Format("%d and %d", 1), "%d and %d"},
        {"no arguments", Format("100% sure"), "100% sure"},
        {"writes back", Format("%n", 1), "%n"},
        {"64 bits for %d", Format("%d", big), "%d"},
        {"32 bits for %I64d", Format("%I64d", 5), "%I64d"},
        {"double for %d", Format("%d", 1.5), "%d"},
        {"int for %f", Format("%f", 1), "%f"},
        {"trailing %", Format("50%", 1), "50%"},
        {"positional", Format("%1$d", 1), "%1$d"},
        {"huge width", Format("%99999d", 1), "%99999d"},
        {"huge star width", Format("%*d", 100000, 1), "%*d"},
        {"wide text", Format("%ls", "a"), "%ls"},
        {"long double", Format("%Lf", 1.0), "%Lf"},
        {"unknown letter", Format("%y", 1), "%y"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.format;
}

TEST(TextFormat, TheResultIsCutToTheBufferAndAlwaysTerminated) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // The return value is the uncut length: "Level 12345 of many" has 19 characters, of which 7
    // and the terminator fit.
    EXPECT_EQ(FormatTableText(buffer, sizeof(buffer), "Level %d of %s", 12345, "many"), 19);
    EXPECT_STREQ(buffer, "Level 1");

    std::memset(buffer, 'x', sizeof(buffer));
    // The mismatched format is shown as text and cut like any other: 6 characters long, 3 kept,
    // and byte 4 lies outside the given size.
    EXPECT_EQ(FormatTableText(buffer, 4, "%s%s%s", 1), 6);
    EXPECT_STREQ(buffer, "%s%");
    EXPECT_EQ(buffer[4], 'x');

    std::memset(buffer, 'x', sizeof(buffer));
    // A size of 0 leaves no room even for the terminator, so the length is counted and nothing is
    // written.
    EXPECT_EQ(FormatTableText(buffer, 0, "%d", 123), 3);
    EXPECT_EQ(buffer[0], 'x');

    EXPECT_EQ(FormatTableText(buffer, sizeof(buffer), nullptr, 1), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(TextFormat, SixtyFourBitNumbers) {
    char buffer[32];
    // 19 digits and the sign. The positive counterpart of this value does not fit in int64_t, so
    // plain negation would overflow.
    EXPECT_EQ(FormatInt64(buffer, sizeof(buffer), INT64_MIN), 20);
    EXPECT_STREQ(buffer, "-9223372036854775808");
    EXPECT_EQ(FormatInt64(buffer, 4, 123456), 6);
    EXPECT_STREQ(buffer, "123");
}

TEST(FormatThousands, GroupsFromTheRight) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1000", "1,000"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"-1234", "-1,234"},
        {"-123456", "-,123,456"},  // every character counts as a digit
    };
    for (const auto& [digits, grouped] : cases) {
        char out[32];
        EXPECT_EQ(FormatThousands(digits, out, sizeof(out)), 1) << digits;
        EXPECT_STREQ(out, grouped);
    }
    char exact[10];
    EXPECT_EQ(FormatThousands("1234567", exact, sizeof(exact)), 1);
    EXPECT_STREQ(exact, "1,234,567");
    char small[9] = "unused";
    EXPECT_EQ(FormatThousands("1234567", small, sizeof(small)), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(FormatThousands(nullptr, small, sizeof(small)), 0);
    EXPECT_EQ(FormatThousands("1", nullptr, 4), 0);
}

}  // namespace
