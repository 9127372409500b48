#include "render/jfont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/edition.h"
#include "platform/text/code_page.h"
#include "render/text_measure.h"
#include "render/text_styles.h"
#include "support/temp_folder.h"

namespace {

std::vector<size_t> LineLengths(const JFont& font) {
    std::vector<size_t> lengths;
    for (int i = 0; i < font.nLineCount; ++i) lengths.push_back(std::strlen(font.szLine[i]));
    return lengths;
}

TEST(JFontLines, TextsAreCutIntoLinesByMode) {
    const std::string dbcs_at_28 = std::string(28, 'a') + "\xC7\xD1" + std::string(10, 'b');
    struct Case {
        int mode;
        std::string text;
        std::vector<size_t> lengths;
    } cases[] = {
        {0, std::string(119, 'x'), {81, 38}},
        {1, std::string(80, 'x'), {80}},
        {1, std::string(81, 'x'), {81, 0}},
        {2, std::string(28, 'x'), {28}},
        {2, std::string(57, 'x'), {29, 28}},
        {2, std::string(58, 'x'), {29, 29, 0}},
        {2, std::string(119, 'x'), {29, 29, 61}},
        {2, dbcs_at_28, {28, 12}},  // the double-byte character moves to the second line
        {2, std::string(29, 'x') + dbcs_at_28, {29, 28, 12}},
        {1, std::string(80, 'a') + "\xC7\xD1", {80, 2}},
        {0, "", {0}},
    };
    for (const auto& c : cases) {
        JFont font;
        font.nLineMode = static_cast<int16_t>(c.mode);
        std::snprintf(font.szText, sizeof(font.szText), "%s", c.text.c_str());
        font.SplitLines();
        EXPECT_EQ(LineLengths(font), c.lengths) << "mode " << c.mode << ": " << c.text;
        std::string joined;
        for (int i = 0; i < font.nLineCount; ++i) joined += font.szLine[i];
        EXPECT_EQ(joined, c.text);
    }
}

TEST(JFontLines, WithoutARenderDeviceNothingIsRendered) {
    JFont font;
    EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 0);
    EXPECT_EQ(font.Draw(10, 10, 0), 0);
    font.nTextStyle = 7;  // a style outside the table is left alone
    EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 1);
}

class JFontSurface : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextStyleTable();
        surfaces_.Restore(0);
        width_ = TextSurfaceWidth(0);
        height_ = TextSurfaceHeight(0);
        texels_.assign(static_cast<size_t>(width_) * height_, 0xABCD);
    }

    void Render(JFont& font, const std::string& text) {
        std::snprintf(font.szText, sizeof(font.szText), "%s", text.c_str());
        font.SplitLines();
        ASSERT_EQ(font.RenderLines(), 1);
        Copy(font);
    }
    void Copy(const JFont& font) {
        font.CopySurfaceToTexels(reinterpret_cast<uint8_t*>(texels_.data()), width_ * 2, width_, height_);
    }
    uint16_t Texel(int x, int y) const { return texels_[static_cast<size_t>(y) * width_ + x]; }
    uint32_t& Pixel(int x, int y) { return surfaces_.m_pTextBits[0][static_cast<size_t>(y) * width_ + x]; }

    test_support::TempProgramFolder folder_;
    TextStyleSurfaces surfaces_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> texels_;
};

TEST_F(JFontSurface, TexelsCarryTheCoverageUpToEachLinesWidth) {
    // Leftovers of an earlier, wider text on the shared surface.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Pixel(x, y) = 0x00FFFFFF;
    JFont font;
    font.nLineMode = 2;
    Render(font, std::string(29, 'W') + "Second line");
    ASSERT_EQ(font.nLineCount, 2);
    const int h = g_nFontHeight[0];
    for (int line = 0; line < 2; ++line) {
        EXPECT_GT(font.nLineWidth[line], 0);
        EXPECT_EQ(font.nLineWidth[line], GetTextWidth(font.szLine[line], 0));
    }
    bool lit = false;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int line = y / (h + 1);
            const uint16_t t = Texel(x, y);
            if (line >= 2 || x > font.nLineWidth[line]) {
                ASSERT_EQ(t, 0) << x << "," << y;
                continue;
            }
            const uint32_t a = (Pixel(x, y) >> 4) & 0xF;
            ASSERT_EQ(t, a ? ((a << 12) | 0x0FFF) : 0) << x << "," << y;
            lit |= a != 0;
        }
    }
    EXPECT_TRUE(lit);
}

TEST_F(JFontSurface, CoverageMapsToAlphaNibbles) {
    JFont font;
    Render(font, "x");
    struct Case {
        uint32_t pixel;
        uint16_t texel;
    } cases[] = {{0x00F0F0F0, 0xFFFF}, {0x00FFFFFF, 0xFFFF}, {0x001F1F1F, 0x1FFF}, {0x000F0F0F, 0}, {0, 0}};
    for (const auto& c : cases) {
        Pixel(0, 0) = c.pixel;
        Copy(font);
        EXPECT_EQ(Texel(0, 0), c.texel) << std::hex << c.pixel;
    }
}

TEST_F(JFontSurface, AShorterTextLeavesNoTraceOfTheLongerOne) {
    JFont font;
    font.nLineMode = 2;
    Render(font, std::string(70, 'M'));
    ASSERT_EQ(font.nLineCount, 3);
    const int h = g_nFontHeight[0];
    auto rows_lit = [&](int first, int last) {
        for (int y = first; y <= last && y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (Texel(x, y) != 0) return true;
        return false;
    };
    EXPECT_TRUE(rows_lit(2 * (h + 1), 3 * (h + 1) - 1));
    Render(font, std::string(40, 'i'));
    ASSERT_EQ(font.nLineCount, 2);
    EXPECT_FALSE(rows_lit(2 * (h + 1), height_ - 1));
    EXPECT_TRUE(rows_lit(0, h - 1));
    // The second line is shorter than before: nothing of the old 'M's right of it.
    for (int y = h + 1; y < 2 * (h + 1); ++y)
        for (int x = font.nLineWidth[1] + 1; x < width_; ++x) ASSERT_EQ(Texel(x, y), 0);
}

class JFontQuads : public ::testing::Test {
protected:
    void SetUp() override { ResetTextStyleTable(); }
    void TearDown() override { g_nEdition = 0; }
};

TEST_F(JFontQuads, OutlineAndShadowStylesAddQuadsAroundEachLine) {
    JFont font;
    font.nLineCount = 2;
    font.nLineWidth[0] = 50;
    font.nLineWidth[1] = 30;
    font.nLineMode = 1;
    font.dwTextColor = 0xFF102030;
    font.dwOutlineColor = 0x12ABCDEF;
    const int h = g_nFontHeight[0];
    struct Offset {
        float dx, dy;
        DWORD colour;
    };
    const DWORD full = 0xFFABCDEF, half = 0x7FABCDEF, text = 0xFF102030;
    const std::vector<Offset> plain = {{0, 0, text}};
    const std::vector<Offset> shadow = {{1, 1, full}, {0, 0, text}};
    const std::vector<Offset> outline = {
        {-1, 0, half}, {1, 0, half}, {0, -1, half}, {0, 1, half}, {0, 0, text}};
    const std::vector<Offset> both = {{-1, 0, half}, {1, 0, half}, {0, -1, half},
                                      {0, 1, half},  {2, 2, half}, {0, 0, text}};
    struct Case {
        int style;
        const std::vector<Offset>* offsets;
    } cases[] = {{0, &plain}, {1, &shadow}, {11, &shadow}, {2, &outline}, {12, &outline},
                 {3, &both},  {13, &both},  {5, &plain},   {-4, &plain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        LabelQuad quads[kLabelMaxQuads];
        const int count = font.BuildQuads(100, 200, c.style, quads);
        ASSERT_EQ(count, 2 * static_cast<int>(c.offsets->size()));
        for (int i = 0; i < count; ++i) {
            const int line = i / static_cast<int>(c.offsets->size());
            const Offset& o = (*c.offsets)[i % c.offsets->size()];
            const LabelQuad& q = quads[i];
            // Edition 0 draws a pixel higher; stacked lines are a font height apart.
            EXPECT_EQ(q.x, 100 + o.dx);
            EXPECT_EQ(q.y, 199 + h * line + o.dy);
            EXPECT_EQ(q.colour, o.colour);
            EXPECT_EQ(q.sx, 0);
            EXPECT_EQ(q.sy, (h + 1) * line);
            EXPECT_EQ(q.sw, font.nLineWidth[line]);
            EXPECT_EQ(q.sh, h);
            EXPECT_EQ(q.kx, 1.0f);
            EXPECT_FALSE(q.large);
        }
    }
}

TEST_F(JFontQuads, OneRowModeSetsLinesSideBySideAtTheirScale) {
    JFont font;
    font.nLineCount = 3;
    font.nLineWidth[0] = 40;
    font.nLineWidth[1] = 20;
    font.nLineWidth[2] = 10;
    font.fTextScale = 1.5f;
    font.nTextStyle = 6;
    font.cEffect = 4;
    const int h = g_nFontHeight[6];
    const struct {
        int edition;
        float y;
    } editions[] = {{0, 9}, {3, 9}, {4, 9}, {8, 9}, {1, 11}, {2, 11}, {7, 11}};
    for (const auto& e : editions) {
        g_nEdition = e.edition;
        LabelQuad quads[kLabelMaxQuads];
        ASSERT_EQ(font.BuildQuads(5, 10, 0, quads), 3);
        const float xs[3] = {5, 5 + 60, 5 + 60 + 30};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(quads[i].x, xs[i]);
            EXPECT_EQ(quads[i].y, e.y) << e.edition;
            EXPECT_EQ(quads[i].sy, (h + 1) * i);
            EXPECT_EQ(quads[i].kx, 1.5f);
            EXPECT_EQ(quads[i].ky, 1.5f);
            EXPECT_EQ(quads[i].effect, 4);
            EXPECT_TRUE(quads[i].large);
        }
    }
}

TEST(JFontBlankImage, IsTheFilesBodyWithTheImageSignature) {
    test_support::TempProgramFolder folder;
    FreeLabelBlankImage();
    EXPECT_FALSE(LoadLabelBlankImage());
    folder.WriteText("UI/blank.jit", std::string("2JIT") + "body");
    ASSERT_TRUE(LoadLabelBlankImage());
    const std::vector<uint8_t>* image = LabelBlankImage();
    ASSERT_NE(image, nullptr);
    const std::string expected = std::string("body") + "TRUEVISION-XFILE." + std::string(1, '\0');
    EXPECT_EQ(std::string(image->begin(), image->end()), expected);
    {
        JFont font;  // any label's end frees the shared copy
    }
    EXPECT_EQ(LabelBlankImage(), nullptr);
    folder.WriteText("UI/blank.jit", "2JI");
    EXPECT_FALSE(LoadLabelBlankImage());
}

}  // namespace
