#include "render/text_styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "base/edition.h"
#include "platform/text/code_page.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/text_fonts.h"

namespace {

class TextStyles : public ::testing::Test {
protected:
    void SetUp() override { ResetTextStyleTable(); }
    // The private font is removed here because the temporary folder is a member and goes only
    // after TearDown has returned.
    void TearDown() override {
        RemovePrivateFontFile();
        ResetTextStyleTable();
        g_nEdition = 0;
    }

    // The device's order: the screen size at construction, then "font.ini" at Create.
    void Build(int width, int height, int edition) {
        g_nEdition = edition;
        ApplyScreenSizeToTextStyles(width, height);
        ReadFontIni(width, height, edition);
    }

    // ReadFontIni is given no path, so font.ini has to be in this folder before Build runs.
    test_support::TempProgramFolder folder_;
};

// A font.ini naming a font file that is absent, with every style's face and "500,12".
std::string PlainFontIni() {
    std::string ini = "absent.ttf\n";
    // Two lines per style follow the font file's line, for styles 0 to 5. Style 6 has no lines of
    // its own: it takes its face and weight from style 2.
    for (int style = 0; style < 6; ++style) ini += "Face" + std::to_string(style) + "\n500,12\n";
    return ini;
}

// The large base height is a twentieth of the width, rounded down: 1024 gives 51, 1280 gives 64
// and 1600 gives 80. The large surface is 64 high up to a base of 64 and 128 high for the base of
// 80. In edition 2 the file's 12 becomes 16 at 768 lines, two steps of 2, and 18 at 1024 lines,
// three steps. The two rows at 1280 by 1024 in edition 4 differ in text width, 1024 with the file
// and 512 without, so reading the file affects that width too.
TEST_F(TextStyles, SizesFollowTheScreenAndTheEdition) {
    struct Case {
        int width, height, edition;
        bool ini;
        int style2, style5, text_width, large_width, large_base, large_height;
    } cases[] = {
        {1024, 768, 0, true, 18, 20, 1024, 1024, 51, 64},
        {1280, 1024, 4, true, 22, 28, 1024, 2048, 64, 64},
        {1600, 1200, 4, true, 25, 34, 1024, 2048, 80, 128},
        {1600, 1200, 1, true, 23, 26, 1024, 2048, 80, 128},
        {800, 600, 1, true, 14, 18, 512, 1024, 40, 64},
        {800, 600, 4, true, 16, 22, 512, 1024, 40, 64},
        {640, 480, 1, true, 12, 12, 512, 1024, 32, 64},  // below 600 the file's heights stand
        // Edition 2 adds 2 per step to the file's height.
        {1024, 768, 2, true, 16, 20, 1024, 1024, 51, 64},
        {1280, 1024, 2, true, 18, 24, 1024, 2048, 64, 64},
        // Without the file only the constructor's and the edition's sizes apply.
        {1024, 768, 0, false, 14, 24, 1024, 1024, 51, 64},
        {1280, 1024, 4, false, 14, 24, 512, 2048, 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " edition " +
                     std::to_string(c.edition) + (c.ini ? " with font.ini" : " without"));
        // Both the tables and the file of the previous row are cleared; otherwise a row without
        // font.ini would run on the file left by the row before.
        ResetTextStyleTable();
        std::filesystem::remove(folder_.Path() / "font.ini");
        if (c.ini) folder_.WriteText("font.ini", PlainFontIni());
        Build(c.width, c.height, c.edition);
        EXPECT_EQ(g_nFontHeight[2], c.style2);
        EXPECT_EQ(g_nFontHeight[5], c.style5);
        EXPECT_EQ(g_nTextSurfaceWidth, c.text_width);
        EXPECT_EQ(g_nLargeSurfaceWidth, c.large_width);
        EXPECT_EQ(g_nLargeFontBase, c.large_base);
        EXPECT_EQ(g_nFontHeight[6], c.large_base);
        EXPECT_EQ(g_nLargeSurfaceHeight, c.large_height);
        EXPECT_EQ(g_nTextSurfaceHeight, 64);
        EXPECT_STREQ(g_szFontFace[6], g_szFontFace[2]);
        EXPECT_EQ(g_nFontWeight[6], g_nFontWeight[2]);
    }
}

// A bad value must not put the reader out of step: each style still uses up its two lines. At 640
// by 480 in edition 0 no screen step changes a height, so the numbers below come straight from the
// parsing.
TEST_F(TextStyles, FontIniLinesSetFacesWeightsAndHeights) {
    folder_.WriteText("font.ini",
                      "absent.ttf\r\n"
                      "Face A\r\n"
                      "700,16\r\n"  // style 0
                      "\n"          // style 1 keeps its face
                      "300\n"       // style 1: weight only, the height becomes 12
                      "Face C\n"
                      "450,0\n"  // style 2: height 0 becomes 12 (then the screen rules)
                      "Face D\n"
                      "garbage\n"  // style 3 keeps weight and height
                      "Face E\n"
                      "5000,-13\n"  // style 4: weight out of range stays, a negative height is GDI's
                      "Face F\n"
                      "500,900\n");  // style 5: an absurd height becomes 20
    Build(640, 480, 0);
    EXPECT_STREQ(g_szFontFace[0], "Face A");
    EXPECT_STREQ(g_szFontFace[1], "2002L_joy");
    EXPECT_STREQ(g_szFontFace[2], "Face C");
    EXPECT_STREQ(g_szFontFace[3], "Face D");
    EXPECT_STREQ(g_szFontFace[5], "Face F");
    // Style 3 keeps the default 500 because its line holds no number, and style 4 because 5000 is
    // out of range.
    const int weights[6] = {700, 300, 450, 500, 500, 500};
    // Style 1 shows that a missing height differs from a missing line: it becomes 12, while with
    // no line at all its default of 18 would stay.
    const int heights[6] = {16, 12, 12, 11, -13, 20};
    for (int style = 0; style < 6; ++style) {
        EXPECT_EQ(g_nFontWeight[style], weights[style]) << style;
        EXPECT_EQ(g_nFontHeight[style], heights[style]) << style;
    }
    EXPECT_STREQ(g_szFontFace[6], "Face C");
    EXPECT_EQ(g_szFontFile[0], '\0');  // the named file does not exist
}

// A negative height (the character height, as GDI reads it) grows away from zero with the screen
// steps, so that no step turns it into 0 (GDI's default size) or into a tiny positive cell.
TEST_F(TextStyles, ScreenStepsEnlargeNegativeHeightsToo) {
    // Edition 2 adds 2 per screen step: one step at 600 lines, three at 1024, four at 1200. So -2
    // becomes -4 at 600 and -10 at 1200; adding upwards would turn it into 0 at the first step.
    // Style 5 ends at 18, 24 or 26 there, independent of the file heights tried. At 480 lines
    // edition 4 enlarges style 2 by 2 and style 5 by 4, so -8 gives -10 and -12.
    struct Case {
        int file_height, width, height, edition, style2, style5;
    } cases[] = {
        {-2, 800, 600, 2, -4, 18},       {-2, 1600, 1200, 2, -10, 26}, {-1, 800, 600, 2, -3, 18},
        {-6, 1280, 1024, 2, -12, 24},    {-8, 640, 480, 4, -10, -12},  {-4, 640, 480, 4, -6, -8},
        {-128, 1600, 1200, 2, -136, 26}, {12, 1280, 1024, 2, 18, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.file_height << " at " << c.height << " in edition " << c.edition);
        ResetTextStyleTable();
        std::string ini = "absent.ttf\n";
        for (int style = 0; style < 6; ++style) ini += "Face\n500," + std::to_string(c.file_height) + "\n";
        folder_.WriteText("font.ini", ini);
        Build(c.width, c.height, c.edition);
        EXPECT_EQ(g_nFontHeight[2], c.style2);
        EXPECT_EQ(g_nFontHeight[5], c.style5);
        for (int style = 0; style < kTextStyleCount; ++style) EXPECT_NE(g_nFontHeight[style], 0) << style;
    }
}

TEST_F(TextStyles, LongAndMissingLinesKeepTheirValues) {
    // Style 0 has a face of 300 characters and a weight line of 400, both too long to be taken.
    // The reader must still use up each one to its line end, or the remainder would count as the
    // next line and style 1 would miss its face.
    std::string ini =
        "absent.ttf\n" + std::string(300, 'X') + "\n" + std::string(400, '9') + "\nShort Face\n";
    folder_.WriteText("font.ini", ini);
    Build(640, 480, 0);
    EXPECT_STREQ(g_szFontFace[0], "2002L_joy");  // too long: not taken
    EXPECT_EQ(g_nFontWeight[0], 500);
    EXPECT_EQ(g_nFontHeight[0], 14);
    EXPECT_STREQ(g_szFontFace[1], "Short Face");  // the next line is still the file's next line
    EXPECT_EQ(g_nFontHeight[1], 18);              // missing lines leave the defaults
    EXPECT_EQ(g_nFontHeight[4], 20);

    // A first line too long for the path buffer names no font file.
    ResetTextStyleTable();
    // The 253 characters and the "UI\" put in front of a font file's name make 256, not counting
    // the closing zero.
    folder_.WriteText("font.ini", std::string(253, 'f') + "\n");
    Build(640, 480, 0);
    EXPECT_EQ(g_szFontFile[0], '\0');
}

TEST_F(TextStyles, ThePrivateFontFileIsAddedAndRemoved) {
    ASSERT_TRUE(test_support::PlaceSystemFont(folder_.Path(), "UI/2002L_joy.TTF", "DejaVu Sans Mono"));
    // font.ini gives the bare file name although the file lies in UI; the reader adds that folder,
    // as the stored path shows.
    folder_.WriteText("font.ini", "2002L_joy.TTF\nDejaVu Sans Mono\n500,14\n");
    Build(800, 600, 0);
    EXPECT_STREQ(g_szFontFile, "UI\\2002L_joy.TTF");

    // Builds new surfaces at every call, because the font is chosen when the surfaces are
    // restored. The check inside is EXPECT_TRUE since the fatal ASSERT macros return void and do
    // not compile in a lambda that returns a value.
    auto style0_is_private = [] {
        TextStyleSurfaces surfaces;
        surfaces.Restore(0);
        platform::text::FontDescription d;
        EXPECT_TRUE(platform::text::DescribeFont(surfaces.m_hTextGdiFont[0], d));
        return d.private_file;
    };
    EXPECT_TRUE(style0_is_private());
    RemovePrivateFontFile();
    EXPECT_EQ(g_szFontFile[0], '\0');
    EXPECT_FALSE(style0_is_private());
    RemovePrivateFontFile();  // nothing left to remove
}

TEST_F(TextStyles, SurfacesAreBuiltPerStyleAndTakeTheMeasuredHeight) {
    Build(1024, 768, 0);
    {
        // The object registers itself in g_pTextSurfaces when built and the pointer is cleared
        // when it is destroyed, hence the block of its own.
        TextStyleSurfaces surfaces;
        EXPECT_EQ(g_pTextSurfaces, &surfaces);
        surfaces.Restore(0);
        for (int style = 0; style < kTextStyleCount; ++style) {
            SCOPED_TRACE(style);
            ASSERT_NE(surfaces.m_hTextBitmap[style], nullptr);
            ASSERT_NE(surfaces.m_pTextBits[style], nullptr);
            const auto& header = surfaces.m_TextBitmapInfo[style].bmiHeader;
            EXPECT_EQ(header.biWidth, style == 6 ? g_nLargeSurfaceWidth : g_nTextSurfaceWidth);
            // A negative height makes a top-down bitmap, so the bits start with the top row.
            EXPECT_EQ(header.biHeight, -(style == 6 ? g_nLargeSurfaceHeight : g_nTextSurfaceHeight));
            EXPECT_EQ(header.biBitCount, 32);
            SIZE blank{};
            ASSERT_TRUE(platform::text::GetTextExtentPoint32A(surfaces.m_hTextDC[style], " ", 1, &blank));
            EXPECT_EQ(g_nFontHeight[style], blank.cy);
        }
        // A second restore keeps what exists; a release clears everything.
        HDC dc = surfaces.m_hTextDC[0];
        surfaces.Restore(0);
        EXPECT_EQ(surfaces.m_hTextDC[0], dc);
        surfaces.Release();
        for (int style = 0; style < kTextStyleCount; ++style) {
            EXPECT_EQ(surfaces.m_hTextDC[style], nullptr);
            EXPECT_EQ(surfaces.m_pTextBits[style], nullptr);
        }
        surfaces.Restore(0);
        EXPECT_NE(surfaces.m_hTextDC[0], nullptr);
    }
    EXPECT_EQ(g_pTextSurfaces, nullptr);
}

TEST_F(TextStyles, TheSampleFolderDrawsLatinAndHangulWithItsPrivateFont) {
    // The sample program puts font.ini and the font file into the folder, so it has to succeed
    // before Build reads them.
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder_.Path().string()}, folder_.Path()), 0);
    Build(1024, 768, 1);
    EXPECT_STREQ(g_szFontFile, "UI\\2002L_joy.TTF");
    platform::text::SetActiveCodePage(949);
    {
        TextStyleSurfaces surfaces;
        surfaces.Restore(1);
        for (int style = 0; style < kTextStyleCount; ++style) {
            platform::text::FontDescription d;
            ASSERT_TRUE(platform::text::DescribeFont(surfaces.m_hTextGdiFont[style], d));
            EXPECT_TRUE(d.private_file) << style;
            // Under code page 949 the four bytes of the second string form two characters of two
            // bytes each, which is why the code page is set before drawing.
            for (const char* text : {"Latin", "\xC7\xD1\xB1\xB9"}) {
                const int length = static_cast<int>(std::strlen(text));
                ASSERT_TRUE(platform::text::TextOutA(surfaces.m_hTextDC[style], 0, 0, text, length));
                SIZE size{};
                ASSERT_TRUE(
                    platform::text::GetTextExtentPoint32A(surfaces.m_hTextDC[style], text, length, &size));
                EXPECT_GT(size.cx, 0) << style;
            }
            int lit = 0;
            // The pixel count is taken per style because the surface of style 6 has a different
            // size from the others.
            for (int i = 0; i < TextSurfaceWidth(style) * TextSurfaceHeight(style); ++i)
                lit += surfaces.m_pTextBits[style][i] != 0;
            EXPECT_GT(lit, 0) << style;
        }
    }
    // The code page is not part of the fixture's reset, so the test itself sets 1252 again.
    platform::text::SetActiveCodePage(1252);
}

TEST_F(TextStyles, EditionOneUsesProofQualityFromStyleThree) {
    for (int style = 0; style < kTextStyleCount; ++style) {
        EXPECT_EQ(TextStyleQuality(style, 1), style >= 3 ? PROOF_QUALITY : ANTIALIASED_QUALITY) << style;
        EXPECT_EQ(TextStyleQuality(style, 0), ANTIALIASED_QUALITY) << style;
    }
}

}  // namespace
