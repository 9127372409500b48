#include "render/text_measure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/code_page.h"
#include "render/text_boundary.h"
#include "render/text_styles.h"
#include "support/temp_folder.h"

namespace {

class TextMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextStyleTable();
        surfaces_.Restore(0);
    }
    void TearDown() override { platform::text::SetActiveCodePage(1252); }

    test_support::TempProgramFolder folder_;
    TextStyleSurfaces surfaces_;
};

TEST_F(TextMeasure, WidthsComeFromTheStylesSurfaces) {
    EXPECT_EQ(GetTextWidth("", 0), 0);
    EXPECT_EQ(GetTextWidth(nullptr, 0), 0);
    EXPECT_EQ(GetTextWidth("abc", 7), 0);
    EXPECT_EQ(GetTextWidth("abc", -1), 0);
    for (int style = 0; style < kTextStyleCount; ++style) {
        SIZE size{};
        ASSERT_TRUE(platform::text::GetTextExtentPoint32A(surfaces_.m_hTextDC[style], "Width", 5, &size));
        EXPECT_EQ(GetTextWidth("Width", style), size.cx) << style;
        EXPECT_GT(size.cx, 0);
    }
    // Larger styles measure wider.
    EXPECT_GT(GetTextWidth("Width", 6), GetTextWidth("Width", 3));
}

// Checks the rule of a split: the lines put together are the text, every line but the last has
// reached the limit with its last character and not before, and no line starts inside a character.
void ExpectSplitRule(const TextLines& lines, const std::string& text, int limit, int style) {
    std::string joined;
    size_t offset = 0;
    for (int i = 0; i < lines.GetCount(); ++i) {
        std::string line = lines.GetLine(i);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(IsCharBoundary(text.c_str(), static_cast<int>(offset)), 1) << "line " << i;
        if (i + 1 < lines.GetCount()) {
            EXPECT_GE(GetTextWidth(line.c_str(), style), limit) << "line " << i;
            // One byte shorter, at a boundary, it was still below the limit.
            for (size_t cut = line.size() - 1; cut > 0; --cut) {
                if (!IsCharBoundary(text.c_str(), static_cast<int>(offset + cut))) continue;
                EXPECT_LT(GetTextWidth(line.substr(0, cut).c_str(), style), limit) << "line " << i;
                break;
            }
        }
        joined += line;
        offset += line.size();
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextMeasure, SplitsAtTheWidthWithoutCuttingCharacters) {
    platform::text::SetActiveCodePage(949);
    // Latin words and Hangul syllables mixed, so cuts meet double-byte characters.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "word \xC7\xD1\xB1\xB9 ";
    TextLines lines;
    for (int limit : {1, 30, 61, 150}) {
        for (int style : {0, 4}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + " style " + std::to_string(style));
            int count = lines.Split(text.c_str(), limit, style);
            EXPECT_EQ(count, lines.GetCount());
            EXPECT_GT(count, 1);
            ExpectSplitRule(lines, text, limit, style);
        }
    }
    // A limit of one pixel: one character a line, a double-byte one whole.
    ASSERT_EQ(lines.Split("a\xC7\xD1"
                          "b",
                          1, 0),
              3);
    EXPECT_STREQ(lines.GetLine(0), "a");
    EXPECT_STREQ(lines.GetLine(1), "\xC7\xD1");
    EXPECT_STREQ(lines.GetLine(2), "b");
}

TEST_F(TextMeasure, SplitEdges) {
    TextLines lines;
    const char* text = "short text";
    struct Case {
        int width, style, count;
    } cases[] = {
        {GetTextWidth(text, 0) + 1, 0, 1},  // the whole text is below the limit
        {-1, 0, 1},                         // a negative width is a huge unsigned one
        {10, 7, 0},                         // a style above 6 gives no lines
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines.Split(text, c.width, c.style), c.count) << c.width << " " << c.style;
        if (c.count == 1) {
            EXPECT_STREQ(lines.GetLine(0), text);
        }
        EXPECT_EQ(lines.GetLine(c.count), nullptr);
        EXPECT_EQ(lines.GetLine(-1), nullptr);
    }
    EXPECT_EQ(lines.Split("", 10, 0), 0);
    EXPECT_EQ(lines.Split(nullptr, 10, 0), 0);
    lines.Split(text, 1, 0);
    lines.Clear();
    EXPECT_EQ(lines.GetCount(), 0);
}

std::string Normalise(const char* text, size_t size = 256) {
    std::vector<char> out(size, '#');
    EXPECT_EQ(NormaliseColourTags(text, out.data(), size), 1);
    EXPECT_LT(std::strlen(out.data()), size);
    return out.data();
}

TEST_F(TextMeasure, ColourTagsEncloseEveryRun) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc<G>x</G>def", "<W>abc</W><G>x</G><W>def</W>"},
        {"<G>x</G>def", "<G>x</G><W>def</W>"},
        {"<W>abc<G>x</G>", "<W>abc</W><G>x</G><W>"},
        {"hello", "<W>hello</W>"},
        {"", "<W>"},  // it ends in '>', so no closing tag is added
        {"<LY>a</LY><GR>b</GR>", "<LY>a</LY><GR>b</GR>"},
        // Unbalanced and reversed tags are left as they are, and never loop.
        {"<G>abc", "<G>abc</W>"},
        {"</G>x<G>", "</G>x<G>"},
        {"a<G>b", "<W>a<G>b</W>"},
        {"<G><G><G><G><G><G>", "<G><G><G><G><G><G>"},
        // Only the runs the four passes reach are enclosed.
        {"a<G>1</G>b<Y>2</Y>c<B>3</B>d<R>4</R>e<O>5</O>f",
         "<W>a</W><G>1</G><W>b</W><Y>2</Y><W>c</W><B>3</B><W>d<R>4</R>e<O>5</O>f</W>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalise(c.text), c.expected) << c.text;
}

TEST_F(TextMeasure, ColourTagResultsFitTheirBuffers) {
    char out[16];
    EXPECT_EQ(NormaliseColourTags(nullptr, out, sizeof(out)), 0);
    EXPECT_EQ(NormaliseColourTags("a", nullptr, 16), 0);
    EXPECT_EQ(NormaliseColourTags("a", out, 0), 0);

    // Growing past 255 bytes cuts the result there.
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "ab<G>cd</G>";
    EXPECT_EQ(Normalise(long_text.c_str(), 1024).size(), 255u);
    EXPECT_EQ(Normalise(std::string(1000, 'x').c_str()).size(), 255u);

    // A small output takes what fits, never half a double-byte character.
    EXPECT_EQ(Normalise("hello", 6), "<W>he");
    platform::text::SetActiveCodePage(949);
    EXPECT_EQ(Normalise("a\xC7\xD1\xC7\xD1", 7), "<W>a\xC7\xD1");
    EXPECT_EQ(Normalise("a\xC7\xD1\xC7\xD1", 8), "<W>a\xC7\xD1");
}

}  // namespace
