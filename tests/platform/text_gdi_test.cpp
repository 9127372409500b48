/*
 * Tests the GDI-style text calls by measuring strings and by reading the pixels drawn into 32-bit
 * DIB sections. Most tests build a Surface, which ties a DC, a bitmap and a font together, and
 * compare the sizes from Extent or the pixels with what the requested font should give. The active
 * code page and the added font files outlive a single call, so the fixture resets the first after
 * each test, and the tests that add fonts remove them again. The last test works on bare handles
 * to show which orders of selecting and deleting are accepted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/text/gdi_text.h"
#include "support/temp_folder.h"
#include "support/text_fonts.h"

using namespace platform::text;

namespace {

// The caller owns the returned font: a Surface deletes the one it is given, other callers have to
// call DeleteObject themselves.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, DWORD quality = ANTIALIASED_QUALITY) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       quality, VARIABLE_PITCH, face);
}

SIZE Extent(HDC dc, const std::string& text) {
    // Starts at -1 so that a call which fails without writing the size cannot pass for an empty
    // string's width of 0.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size)) << text;
    return size;
}

// A memory DC with a 32-bit DIB and a font selected, white on black, as the text styles use it.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    // Takes ownership of the font, so one font must not be handed to two surfaces.
    Surface(HFONT f, int w, int h, bool top_down = true) : font(f), width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height stores the rows top down, so bits[0] is the top left pixel. A positive
        // one puts the bottom row first in memory.
        info.bmiHeader.biHeight = top_down ? -h : h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        bits = static_cast<uint32_t*>(pixels);
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
        SetTextColor(dc, 0xFFFFFF);
        SetBkColor(dc, 0);
    }
    ~Surface() {
        // The DC goes first because a bitmap that is still selected into a DC cannot be deleted,
        // as HandlesFollowTheirLifetimes checks.
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    // Here y counts rows in memory, so on a bottom-up surface y 0 is the lowest row of the
    // picture. Rows of 32-bit pixels need no padding, which makes the stride equal to the width.
    uint32_t At(int x, int y) const { return bits[y * width + x]; }
    void Draw(int x, int y, const std::string& text) const {
        EXPECT_TRUE(TextOutA(dc, x, y, text.data(), static_cast<int>(text.size())));
    }
    // Counts nonzero pixels, which equals the ink of the text only while the surface started out
    // black.
    int LitPixels() const {
        int lit = 0;
        for (int i = 0; i < width * height; ++i) lit += bits[i] != 0;
        return lit;
    }
};

class TextGdi : public ::testing::Test {
protected:
    // The code page is set without any handle and would carry over to the next test. TearDown also
    // runs after an ASSERT has ended the test body early.
    void TearDown() override { SetActiveCodePage(1252); }
};

TEST_F(TextGdi, CellHeightFollowsTheRequestedHeightAndWidthsAddUp) {
    for (int height : {11, 14, 18, 24, 40}) {
        Surface s(MakeFont("DejaVu Sans", height), 512, 64);
        FontDescription d;
        ASSERT_TRUE(DescribeFont(s.font, d));
        SIZE whole = Extent(s.dc, "Hello, world");
        // A whole pixel size makes the cell at most a pixel off the request.
        EXPECT_NEAR(whole.cy, height, 1) << height;
        EXPECT_EQ(whole.cy, d.ascent + d.descent);
        // The two parts join to the whole string, so the sum holds only if nothing, such as
        // kerning, changes an advance across the split.
        EXPECT_EQ(whole.cx, Extent(s.dc, "Hello,").cx + Extent(s.dc, " world").cx) << height;
        EXPECT_EQ(Extent(s.dc, "").cx, 0);
        // An empty string has no width but still the full line height.
        EXPECT_EQ(Extent(s.dc, "").cy, whole.cy);
    }
}

TEST_F(TextGdi, MeasuringRefusesBadArguments) {
    Surface s(MakeFont("DejaVu Sans", 14), 64, 16);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc, "a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc, "a", 1, nullptr));
    HDC bare = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(GetTextExtentPoint32A(bare, "a", 1, &size));  // no font selected
    EXPECT_FALSE(TextOutA(bare, 0, 0, "a", 1));
    DeleteDC(bare);
    EXPECT_FALSE(GetTextExtentPoint32A(bare, "a", 1, &size));  // deleted
}

TEST_F(TextGdi, OpaqueTextFillsItsCellAndLeavesTheRestOfTheSurface) {
    Surface s(MakeFont("DejaVu Sans", 14), 128, 32);
    // This colour is neither the text's white nor its black background, so an untouched pixel can
    // be told from one filled with background.
    for (int i = 0; i < s.width * s.height; ++i) s.bits[i] = 0x00123456;
    // The trailing space has no ink, so its part of the cell shows that the background fill
    // follows the advances and not just the glyph shapes.
    SIZE extent = Extent(s.dc, "Hi ");
    s.Draw(0, 4, "Hi ");
    bool any_white = false;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = s.At(x, y);
            bool in_cell = x < extent.cx && y >= 4 && y < 4 + extent.cy;
            if (!in_cell) {
                EXPECT_EQ(p, 0x00123456u) << x << "," << y;
                continue;
            }
            // White on black: every channel carries the coverage.
            uint32_t b = p & 0xFF;
            EXPECT_EQ(p, (b << 16) | (b << 8) | b) << x << "," << y;
            // Antialiased strokes need not reach 0xFF, so a coverage of 0xC0 or more counts as
            // white.
            any_white |= b >= 0xC0;
        }
    }
    EXPECT_TRUE(any_white);
}

TEST_F(TextGdi, DrawingIsClippedToTheBitmap) {
    Surface s(MakeFont("DejaVu Sans", 24), 16, 8);
    // The first string starts left of and above the 16 by 8 bitmap, the second runs over the right
    // and bottom edges, and the third lies wholly outside. Without clipping, these writes would
    // land outside the pixel memory.
    s.Draw(-5, -10, "WWWW");
    s.Draw(10, 4, "WWWW");
    s.Draw(1000000, 1000000, "W");
    EXPECT_GT(s.LitPixels(), 0);
}

TEST_F(TextGdi, BottomUpBitmapsStoreRowsReversed) {
    Surface top(MakeFont("DejaVu Sans", 14), 40, 20, true);
    Surface bottom(MakeFont("DejaVu Sans", 14), 40, 20, false);
    top.Draw(2, 2, "Ag");
    bottom.Draw(2, 2, "Ag");
    ASSERT_GT(top.LitPixels(), 0);
    // Picture row y lies in memory row 19 - y of the bottom-up bitmap, so the text's first row, 2,
    // is found in row 17.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(top.At(x, y), bottom.At(x, 19 - y));
}

TEST_F(TextGdi, QualityChoosesTwoLevelOrGreyGlyphs) {
    struct Case {
        DWORD quality;
        bool grey_expected;
    } cases[] = {{NONANTIALIASED_QUALITY, false}, {ANTIALIASED_QUALITY, true}};
    for (const auto& c : cases) {
        Surface s(MakeFont("DejaVu Sans", 18, FW_NORMAL, c.quality), 128, 24);
        s.Draw(0, 0, "Round shapes @8");
        bool grey = false;
        for (int i = 0; i < s.width * s.height; ++i) {
            uint32_t b = s.bits[i] & 0xFF;
            // Any level strictly between 0 and 0xFF is grey. Looking at blue alone is enough,
            // since white on black gives the three channels the same value.
            grey |= b != 0 && b != 0xFF;
        }
        EXPECT_EQ(grey, c.grey_expected) << c.quality;
        EXPECT_GT(s.LitPixels(), 0);
    }
}

TEST_F(TextGdi, TextIsConvertedFromTheActiveCodePageForGlyphs) {
    // Two Hangul syllables in code page 949 are two full-width glyphs of one advance each.
    SetActiveCodePage(949);
    Surface s(MakeFont("Noto Sans CJK JP", 18), 128, 24);
    SIZE han = Extent(s.dc, "\xC7\xD1");
    SIZE two = Extent(s.dc, "\xC7\xD1\xB0\xA1");
    EXPECT_GT(han.cx, 0);
    EXPECT_EQ(two.cx, 2 * han.cx);
    s.Draw(0, 0, "\xC7\xD1");
    EXPECT_GT(s.LitPixels(), 0);
    // The same bytes in code page 1252 are two Latin letters, measured differently.
    SetActiveCodePage(1252);
    EXPECT_NE(Extent(s.dc, "\xC7\xD1").cx, han.cx);
}

TEST_F(TextGdi, UnknownFacesFallBackToTheDocumentedFace) {
    HFONT font = MakeFont("No Such Face Anywhere", 14);
    // An unknown face is no error at creation; the substitution shows only in the description.
    ASSERT_NE(font, nullptr);
    FontDescription d;
    ASSERT_TRUE(DescribeFont(font, d));
    EXPECT_EQ(d.family, "Noto Sans CJK JP");
    DeleteObject(font);
}

TEST_F(TextGdi, PrivateFontFilesComeBeforeTheSystemsFaces) {
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(test_support::PlaceSystemFont(folder.Path(), "UI/Private.TTF", "DejaVu Sans Mono"));
    folder.WriteText("UI/garbage.ttf", "not a font");

    // A missing file, a file that is no font and a path that starts by climbing out of the folder
    // each add 0 fonts. Removing a file that was never added fails too.
    EXPECT_EQ(AddFontResourceA("UI\\Missing.TTF"), 0);
    EXPECT_EQ(AddFontResourceA("UI\\garbage.ttf"), 0);
    EXPECT_EQ(AddFontResourceA("..\\UI\\Private.TTF"), 0);
    EXPECT_FALSE(RemoveFontResourceA("UI\\Missing.TTF"));

    // Makes a new font on each call, so the answer follows the files added at that moment and not
    // an earlier choice.
    auto private_file = [] {
        HFONT font = MakeFont("dejavu sans mono", 14);  // face names match in any letter case
        FontDescription d;
        EXPECT_TRUE(DescribeFont(font, d));
        DeleteObject(font);
        return d.private_file;
    };
    // With no private file added yet, the installed face of the same name answers.
    EXPECT_FALSE(private_file());
    // Paths match in any letter case and with either slash, so this is the file placed as
    // UI/Private.TTF.
    EXPECT_EQ(AddFontResourceA("ui/private.ttf"), 1);
    EXPECT_EQ(AddFontResourceA("UI\\Private.TTF"), 1);  // counted twice
    EXPECT_TRUE(private_file());
    // Adds and removes are counted per file: after two adds, the first remove leaves the private
    // face in use and the second one ends it.
    EXPECT_TRUE(RemoveFontResourceA("UI\\Private.TTF"));
    EXPECT_TRUE(private_file());
    EXPECT_TRUE(RemoveFontResourceA("UI\\Private.TTF"));
    EXPECT_FALSE(private_file());
}

TEST_F(TextGdi, HeavyWeightsOnARegularFaceAreEmboldened) {
    test_support::TempProgramFolder folder;
    ASSERT_TRUE(test_support::PlaceSystemFont(folder.Path(), "UI/Regular.TTF", "DejaVu Sans Mono"));
    // Only the regular file is added. It comes before the system's faces, so the bold request
    // below meets a face without a bold version and has to be thickened.
    ASSERT_EQ(AddFontResourceA("UI\\Regular.TTF"), 1);
    Surface normal(MakeFont("DejaVu Sans Mono", 16, FW_NORMAL), 64, 20);
    Surface bold(MakeFont("DejaVu Sans Mono", 16, FW_BOLD), 64, 20);
    FontDescription d;
    ASSERT_TRUE(DescribeFont(bold.font, d));
    EXPECT_TRUE(d.private_file);
    EXPECT_TRUE(d.synthetic_bold);
    // One pixel more per character, and more ink.
    EXPECT_EQ(Extent(bold.dc, "abc").cx, Extent(normal.dc, "abc").cx + 3);
    normal.Draw(0, 0, "abc");
    bold.Draw(0, 0, "abc");
    EXPECT_GT(bold.LitPixels(), normal.LitPixels());
    RemoveFontResourceA("UI\\Regular.TTF");
}

TEST_F(TextGdi, HandlesFollowTheirLifetimes) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(a, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    // A new DC has no earlier bitmap to return, so null goes with success here, while on the next
    // line it means refusal. The refused DeleteObject that follows shows that the bitmap really is
    // selected.
    EXPECT_EQ(SelectObject(a, bitmap), nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);  // already in a
    EXPECT_FALSE(DeleteObject(bitmap));           // still selected
    EXPECT_TRUE(DeleteDC(a));
    // Deleting the DC let go of the bitmap, so the call that was refused above now succeeds, and a
    // repeat on the dead handle fails.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(a));
    EXPECT_EQ(SetTextColor(a, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(b));

    // Only 32-bit BI_RGB sections of a sane size are made.
    struct Bad {
        LONG width, height;
        WORD bits;
        DWORD compression;
    } bad[] = {
        {8, 8, 24, BI_RGB}, {8, 8, 32, 3}, {0, 8, 32, BI_RGB}, {8, 0, 32, BI_RGB}, {20000, 8, 32, BI_RGB}};
    for (const auto& c : bad) {
        info.bmiHeader = {
            sizeof(BITMAPINFOHEADER), c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
        // Points at something first, so that the null check below proves that a refused call
        // clears the output pointer.
        bits = &info;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

}  // namespace
