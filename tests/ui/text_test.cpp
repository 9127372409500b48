// Text controls: the colour mark-up and its highlight form, the cut of long texts at a character
// start, where a text is placed by its alignment, the brightness option, the ticker and balloons.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/item_record.h"
#include "platform/text/code_page.h"
#include "ui/smulticolor_text.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;
using Runs = std::vector<std::pair<std::string, uint32_t>>;

// Copies only the first m_sRunCount entries of m_Runs, so one comparison of the result checks the
// number, order, captions and colours of the runs, and slots beyond the count play no part.
Runs RunsOf(const SMulitColorText& text) {
    Runs out;
    for (int i = 0; i < text.m_sRunCount; ++i)
        out.emplace_back(text.m_Runs[i].szCaption, text.m_Runs[i].dwColor);
    return out;
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST(ColorMarkup, OnlyTaggedRunsShowInTheirTagsColours) {
    struct Case {
        std::string text;
        Runs expected;
    };
    // A run needs its opening tag and the closing tag of the same name: "<W>a" and "<G>a</Y>" give
    // none, and an unclosed tag at the end leaves the earlier runs standing. Untagged text such as
    // " is plain " makes no run. A text holds at most nine runs, so the tenth "<G>x</G>" is
    // dropped.
    const Case cases[] = {
        {"<GR>a</GR>", {{"a", 0xFF908F87}}},
        {"<W>a", {}},
        {"<Y>gold</Y> is plain <W>white</W>", {{"gold", 0xFFFFFFAA}, {"white", 0xFFFFFFFF}}},
        {"<LY>a</LY><O>b</O><C>c</C>", {{"a", 0xFFDED9BE}, {"b", 0xFFFFAA00}, {"c", 0xFFAAFFFF}}},
        {"<G>a</Y>", {}},
        {"<R>a</R><B>b", {{"a", 0xFFFF8888}}},
        {Repeat("<G>x</G>", 10), Runs(9, {"x", 0xFFAAFFAA})},
    };
    for (const Case& c : cases) {
        SMulitColorText text(c.text.c_str(), 0, 0, 100, 20, 0, 0);
        EXPECT_EQ(RunsOf(text), c.expected) << c.text;
    }
}

TEST(ColorMarkup, TheFirstTagInTheTextWins) {
    // Both outputs start at -1 so that the zeros after the null text prove the function wrote them
    // even though it found nothing.
    int index = -1, length = -1;
    EXPECT_EQ(FindFirstColorTag(nullptr, &index, &length), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(length, 0);
    const char* text = "ab<LY>c<W>";
    EXPECT_EQ(FindFirstColorTag(text, &index, &length), text + 2);
    // Index 5 and length 4 belong to "<LY>" at offset 2; the later "<W>" does not count.
    EXPECT_EQ(index, 5);
    EXPECT_EQ(length, 4);
}

TEST(ColorMarkup, TheHighlightFormShowsTheRestInWhite) {
    constexpr uint32_t kRed = 0x80FF0000;
    // White takes its alpha from the highlight colour, here 0x80, so both parts of the text are
    // equally transparent.
    constexpr uint32_t kWhite = 0x80FFFFFF;
    struct Case {
        const char* text;
        Runs expected;
    };
    // A missing tag stretches the highlight: without "<C>" it begins at the start of the text,
    // without "</C>" it runs to the end. The two ends differ when nothing is left over: a closing
    // tag at the very end still leaves an empty white run, while an opening tag at the very start
    // makes no empty run before it.
    const Case cases[] = {
        {"ab<C>cd</C>ef", {{"ab", kWhite}, {"cd", kRed}, {"ef", kWhite}}},
        {"", {}},
        {"plain", {{"plain", kWhite}}},
        {"ab</C>cd", {{"ab", kRed}, {"cd", kWhite}}},
        {"<C>cd</C>", {{"cd", kRed}, {"", kWhite}}},
        {"<C>cd", {{"cd", kRed}}},
        {"ab<C>cd", {{"ab", kWhite}, {"cd", kRed}}},
        // A closing tag before the opening one marks nothing.
        {"a</C>b<C>c", {{"a</C>b<C>c", kWhite}}},
    };
    for (const Case& c : cases) {
        SMulitColorText text(nullptr, 0, 0, 100, 20, 0, 0);
        text.SetTextWithHighlight(c.text, kRed);
        EXPECT_EQ(RunsOf(text), c.expected) << c.text;
    }
}

TEST(ColorMarkup, PlainTextIsAppendedWithinTheBuffer) {
    SMulitColorText text("<G>ab</G>x<Y>cd</Y>", 0, 0, 100, 20, 0, 0);
    // The buffer must already hold a terminated string, as the runs are added behind it, and the
    // size counts the whole buffer. "x", "ab" and "cd" with the terminator fill all 6 bytes; with
    // 4 bytes there is room for "xab" only. The untagged x between the tags is left out.
    char out[6] = "x";
    text.GetPlainText(out, sizeof(out));
    EXPECT_STREQ(out, "xabcd");
    char small[4] = "x";
    text.GetPlainText(small, sizeof(small));
    EXPECT_STREQ(small, "xab");
}

TEST(ColorMarkup, RunsStandSideBySideByTheAlignment) {
    SMulitColorText text("<G>a</G><Y>b</Y>", 10, 20, 100, 20, 0, kAlignRight);
    // The widths are set by hand so that the positions do not depend on a font. Together they are
    // 30, which puts the first run at 5 + 10 + 100 - 30 - 2 = 83 and the second, one run width
    // further, at 93.
    text.m_Labels[0].nLineWidth[0] = 10;
    text.m_Labels[1].nLineWidth[0] = 20;
    UISpriteLayer layers[kUILayerCount];
    text.Draw(layers, 5, 7, 3, 0);
    EXPECT_EQ(text.m_Runs[0].fX, 5 + 10 + 100 - 30 - 2);
    EXPECT_EQ(text.m_Runs[1].fX, text.m_Runs[0].fX + 10);
    EXPECT_EQ(text.m_Runs[1].fY, 7 + 20 + 2 + 2);
    EXPECT_EQ(layers[3].pHead, &text.m_Runs[0]);
    EXPECT_EQ(layers[3].pTail, &text.m_Runs[1]);
    // Draw linked the first run to the second. No layer pass empties the list here, so the test
    // takes the link out itself.
    text.m_Runs[0].pNext = nullptr;

    SMulitColorText empty("", 0, 0, 10, 10, 0, 0);
    UISpriteLayer none[kUILayerCount];
    empty.Draw(none, 0, 0, 3, 0);
    EXPECT_EQ(none[3].pHead, nullptr);
}

// These tests change the edition, the options and the ticker state, which the fixture resets
// around each test. The active code page and the item table are not among them, so a test that
// changes those must restore them itself.
class Text : public UiFixture {};

TEST_F(Text, LongTextsAreCutAtACharacterStart) {
    SText text(-1, nullptr, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    text.SetText(std::string(255, 'a').c_str());
    EXPECT_EQ(std::strlen(text.GetText()), 255u);
    text.SetText(std::string(256, 'a').c_str());
    EXPECT_EQ(std::strlen(text.GetText()), 255u);
    text.SetText(nullptr);
    EXPECT_STREQ(text.GetText(), "");

    // A double-byte character across the limit goes whole.
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);
    // 2 + 127 * 2 = 256 bytes, one too many. The last character starts at byte 254 and would be
    // split at 255, so it is dropped whole. With a single "a" in front, 1 + 127 * 2 = 255 fits
    // exactly and only the 128th character goes.
    text.SetText(("ab" + Repeat("\xB0\xA1", 127)).c_str());
    EXPECT_EQ(std::strlen(text.GetText()), 254u);
    text.SetText(("a" + Repeat("\xB0\xA1", 128)).c_str());
    EXPECT_EQ(std::strlen(text.GetText()), 255u);
    platform::text::SetActiveCodePage(1252);
}

TEST_F(Text, TheAlignmentPlacesTheText) {
    struct Case {
        uint8_t alignment;
        uint8_t background;
        int16_t height;
        float x, y;
    };
    // At (10, 20) in a parent at (5, 7), 100 wide, the text 40 pixels wide.
    const Case cases[] = {
        {kAlignLeft, 0, 20, 23, 31},  {kAlignLeftNarrow, 0, 20, 17, 31}, {kAlignRight, 0, 20, 71, 31},
        {kAlignRight, 1, 20, 67, 31}, {kAlignCentre, 0, 20, 45, 31},     {kAlignLeft, 0, 15, 23, 29},
    };
    for (const Case& c : cases) {
        SText text(-1, "text", 0xFFFFFFFF, 10, 20, 100, c.height, c.background, 0xFF000000, 0, c.alignment);
        text.m_Font.nLineWidth[0] = 40;
        UISpriteLayer layers[kUILayerCount];
        text.Draw(layers, 5, 7, 4, 0);
        EXPECT_EQ(text.m_TextSprite.fX, c.x) << int(c.alignment) << " background " << int(c.background);
        EXPECT_EQ(text.m_TextSprite.fY, c.y) << "height " << c.height;
        EXPECT_EQ(layers[4].pTail, &text.m_TextSprite);
        // The background has to enter the list before the text, so it is the head whenever there
        // is one.
        EXPECT_EQ(layers[4].pHead, c.background ? &text.m_BackgroundSprite : &text.m_TextSprite);
        text.m_BackgroundSprite.pNext = nullptr;
    }
}

TEST_F(Text, AnInvisibleColourDrawsOnlyTheBackground) {
    // The alpha of 0 keeps the text out of the layer. The control has no background of its own;
    // the last argument of Draw forces one.
    SText text(-1, "text", 0x00FFFFFF, 0, 0, 100, 20, 0, 0xFF000000, 0, 0);
    UISpriteLayer layers[kUILayerCount];
    text.Draw(layers, 0, 0, 4, 1);
    EXPECT_EQ(layers[4].pHead, &text.m_BackgroundSprite) << "the forced background";
    EXPECT_EQ(layers[4].pTail, &text.m_BackgroundSprite);
}

TEST_F(Text, BrightnessAboveItsLimitDarkensTheColour) {
    SText text(-1, "text", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0);
    struct Case {
        int bright;
        uint32_t colour, expected;
    };
    // At 70 each colour channel loses 30 and stops at 0, while alpha stays: in 0x8010FF20, 0x10
    // becomes 0, 0xFF becomes 0xE1 and 0x20 becomes 0x02.
    for (const Case& c : {Case{70, 0xFFFFFFFF, 0xFFE1E1E1}, Case{58, 0xFFFFFFFF, 0xFFFFFFFF},
                          Case{70, 0x8010FF20, 0x8000E102}}) {
        // The option must be set before SetColor, which stores the colour already darkened in both
        // the sprite and the font.
        g_Options.Bright = c.bright;
        text.SetColor(c.colour);
        EXPECT_EQ(text.m_TextSprite.dwColor, c.expected) << c.bright;
        EXPECT_EQ(text.m_Font.dwTextColor, c.expected);
    }
}

TEST_F(Text, StylesSetTheDrawTypeAndTheFont) {
    SText text(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 1, 0, 0, 0);
    struct Case {
        int style;
        uint32_t type;
        int16_t font;
    };
    for (const Case& c : {Case{3, 3, 0}, Case{5, 2, 2}, Case{16, 2, 5}, Case{6, 2, 5}, Case{11, 0, 1}}) {
        text.SetStyle(c.style);
        EXPECT_EQ(text.m_TextSprite.nType, c.type) << c.style;
        EXPECT_EQ(text.m_Font.nTextStyle, c.font) << c.style;
    }
    text.SetStyle(7);
    EXPECT_EQ(text.m_BackgroundSprite.nImageSet, -2);
}

TEST_F(Text, BalloonsKeepTwentyPixelsFromTheRightEdge) {
    SText text(-1, "text", 0xFFFFFFFF, 1000, 0, 20, 20, 0, 0, 0, 0);
    text.CreateBalloon(10);
    text.SetBalloonText("hint");
    text.m_pBalloon->SetSize(60, 25);
    EXPECT_EQ(text.m_pBalloon->m_bVisible, 0);
    text.OnMouse(kMouseMove, 0, 1005, 5);
    ASSERT_EQ(text.m_pBalloon->m_bVisible, 1);
    UISpriteLayer layers[kUILayerCount];
    // Draw is what places the balloon, so it has to follow the mouse move that shows it. The
    // balloon is 60 wide, which puts its left edge at 944 although the text starts at 1000.
    text.Draw(layers, 0, 0, 4, 0);
    EXPECT_EQ(text.m_pBalloon->m_BackgroundSprite.fX + text.m_pBalloon->m_sW, 1024 - 20);
    EXPECT_EQ(text.m_pBalloon->m_BackgroundSprite.nLayer, kBalloonLayer);
    text.OnMouse(kMouseMove, 0, 0, 0);
    EXPECT_EQ(text.m_pBalloon->m_bVisible, 0);
}

TEST_F(Text, TickerTextsScrollTogetherAndAskTheWorldForTheNextLine) {
    SText ticker(-1, "news", 0xFFFFFFFF, 0, 0, 100, 1, 0, 0, 0, kAlignTicker);
    UISpriteLayer layers[kUILayerCount];
    // The game clock is far past the step time of 0 the fixture sets, so the first draw steps at
    // once.
    ticker.Draw(layers, 0, 0, 4, 0);  // the first step
    EXPECT_EQ(g_fTickerOffset, 0.25f);
    Tick(20);
    ticker.Draw(layers, 0, 0, 4, 0);
    EXPECT_EQ(g_fTickerOffset, 0.25f) << "no step within 33 ms";
    // Each wait of 34 ms allows one more step of 0.25. The fourth step in all reaches 1, the
    // height of this ticker, where the offset returns to 0 and the scene is asked once for the
    // next line.
    for (int i = 0; i < 3; ++i) {
        Tick(34);
        ticker.Draw(layers, 0, 0, 4, 0);
    }
    EXPECT_EQ(g_fTickerOffset, 0.0f);
    EXPECT_THAT(trace, ElementsAre("ScrollTickerText"));
}

TEST_F(Text, TheBackgroundCanShowAnItemIcon) {
    SText text(-1, "", 0xFFFFFFFF, 0, 0, 32, 32, 1, 0xFFFFFFFF, 0, 0);
    g_ItemList[5].sIcon = 33;
    // Item numbers just outside the table, -1 and kItemRecordCount, fall back to frame 575 instead
    // of reading a record.
    for (auto [item, frame] : {std::pair{5, 33}, {-1, 575}, {kItemRecordCount, 575}}) {
        text.SetBackgroundItemIcon(item);
        EXPECT_EQ(text.m_BackgroundSprite.nFrame, frame) << item;
    }
    g_ItemList[5].sIcon = 0;
}

}  // namespace
}  // namespace ui_test
