#include "render/jfont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "frame/loading_state.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "render/label_device.h"
#include "render/text_measure.h"
#include "render/text_styles.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/image_writers.h"

namespace {

// Counts bytes, not characters, so a double-byte character adds two. Empty lines within nLineCount
// are reported as 0, which lets the cases tell a trailing empty line from no line.
std::vector<size_t> LineLengths(const JFont& font) {
    std::vector<size_t> lengths;
    for (int i = 0; i < font.nLineCount; ++i) lengths.push_back(std::strlen(font.szLine[i]));
    return lengths;
}

TEST(JFontLines, TextsAreCutIntoLinesByMode) {
    // The lead byte sits at index 28, the last place of a 29-byte line, so a plain cut would split
    // the pair. The whole character moves on instead: 28 bytes, then 2 + 10 = 12.
    const std::string dbcs_at_28 = std::string(28, 'a') + "\xC7\xD1" + std::string(10, 'b');
    // Modes 0 and 1 cut after 81 bytes, mode 2 after 29 and 58 with the rest in the third line:
    // 119 = 29 + 29 + 61. A text that ends exactly on a cut gains an empty line, as 81 bytes in
    // mode 1 give 81 and 0.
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
        // The text goes straight into the field, so SplitLines runs without SetText and needs
        // neither a device nor a surface.
        std::snprintf(font.szText, sizeof(font.szText), "%s", c.text.c_str());
        font.SplitLines();
        EXPECT_EQ(LineLengths(font), c.lengths) << "mode " << c.mode << ": " << c.text;
        // Lengths alone would not show a byte lost at one cut and repeated at another, so the
        // lines put together must give the text back.
        std::string joined;
        for (int i = 0; i < font.nLineCount; ++i) joined += font.szLine[i];
        EXPECT_EQ(joined, c.text);
    }
}

// Depends on g_pLabelDevice being null, which the TearDown of JFontDevice restores after its
// tests.
TEST(JFontLines, WithoutARenderDeviceNothingIsRendered) {
    JFont font;
    EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 0);
    EXPECT_EQ(font.Draw(10, 10, 0), 0);
    font.nTextStyle = 7;  // a style outside the table is left alone
    // The result is 1 although no device exists: a skipped label reports success, so 1 is no proof
    // that anything was rendered.
    EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 1);
}

class JFontSurface : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextStyleTable();
        // RenderLines takes no surface argument; it works on the shared surface of the label's
        // style, which has to be restored before a test renders.
        surfaces_.Restore(0);
        width_ = TextSurfaceWidth(0);
        height_ = TextSurfaceHeight(0);
        // The filler is neither 0 nor a value the copy produces, so a texel that reads 0 later was
        // really written by the copy.
        texels_.assign(static_cast<size_t>(width_) * height_, 0xABCD);
    }

    // A failed ASSERT returns from this helper, not from the calling test: the copy is skipped and
    // the test goes on with the old texels.
    void Render(JFont& font, const std::string& text) {
        std::snprintf(font.szText, sizeof(font.szText), "%s", text.c_str());
        font.SplitLines();
        ASSERT_EQ(font.RenderLines(), 1);
        Copy(font);
    }
    // Reads the surface afresh at each call, so a test can change a Pixel and copy again without
    // rendering. The pitch is in bytes, two for each texel.
    void Copy(const JFont& font) {
        font.CopySurfaceToTexels(reinterpret_cast<uint8_t*>(texels_.data()), width_ * 2, width_, height_);
    }
    uint16_t Texel(int x, int y) const { return texels_[static_cast<size_t>(y) * width_ + x]; }
    // Returns a reference into the 32-bit surface itself, so assigning to it replaces rendered
    // coverage. Rows are width_ pixels apart, as in texels_.
    uint32_t& Pixel(int x, int y) { return surfaces_.m_pTextBits[0][static_cast<size_t>(y) * width_ + x]; }

    // Members are built in this order and destroyed in reverse, so the program folder exists
    // before the surfaces and outlasts them.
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
    // In mode 2 the 29 wide letters fill the first line exactly, which makes "Second line" the
    // whole of the second one.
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
            // The column at x == nLineWidth still belongs to the copied part, so texels are
            // required to be 0 from the next column on. Rows below the second band must be 0 as
            // well, in spite of the leftovers there.
            if (line >= 2 || x > font.nLineWidth[line]) {
                ASSERT_EQ(t, 0) << x << "," << y;
                continue;
            }
            const uint32_t a = (Pixel(x, y) >> 4) & 0xF;
            // Coverage becomes the alpha nibble over white. Zero coverage gives a texel of 0, not
            // 0x0FFF, so an unlit texel can be told by comparing it with 0.
            ASSERT_EQ(t, a ? ((a << 12) | 0x0FFF) : 0) << x << "," << y;
            lit |= a != 0;
        }
    }
    // Without a lit texel the loop above would also pass on a blank surface.
    EXPECT_TRUE(lit);
}

TEST_F(JFontSurface, CoverageMapsToAlphaNibbles) {
    JFont font;
    // Rendering a letter gives the label one line of some width, so that texel (0, 0) lies inside
    // the copied part. The pixel there is then overwritten for each case.
    Render(font, "x");
    struct Case {
        // Bits 4 to 7 of the pixel decide: 0x1F >> 4 = 1 gives 0x1FFF, while 0x0F >> 4 = 0 gives
        // 0. The low four bits are dropped without rounding.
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
    // 70 letters make lines of 29, 29 and 12 bytes; the 40 that follow make 29 and 11. The third
    // band must therefore become empty and the second one narrower.
    Render(font, std::string(70, 'M'));
    ASSERT_EQ(font.nLineCount, 3);
    const int h = g_nFontHeight[0];
    // Both row bounds are inclusive, and rows past the surface's end are skipped rather than read.
    auto rows_lit = [&](int first, int last) {
        for (int y = first; y <= last && y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (Texel(x, y) != 0) return true;
        return false;
    };
    // Shows that the third band was lit before, without which finding it dark afterwards would
    // prove nothing.
    EXPECT_TRUE(rows_lit(2 * (h + 1), 3 * (h + 1) - 1));
    Render(font, std::string(40, 'i'));
    ASSERT_EQ(font.nLineCount, 2);
    EXPECT_FALSE(rows_lit(2 * (h + 1), height_ - 1));
    EXPECT_TRUE(rows_lit(0, h - 1));
    // The second line is shorter than before: nothing of the old 'M's right of it.
    for (int y = h + 1; y < 2 * (h + 1); ++y)
        for (int x = font.nLineWidth[1] + 1; x < width_; ++x) ASSERT_EQ(Texel(x, y), 0);
}

// BuildQuads works from the label's fields, the style table and g_nEdition, so these tests need no
// device, surface or rendered text.
class JFontQuads : public ::testing::Test {
protected:
    void SetUp() override { ResetTextStyleTable(); }
    // The edition shifts the drawn position, so a value left behind would move the quads that
    // later tests expect.
    void TearDown() override { g_nEdition = 0; }
};

TEST_F(JFontQuads, OutlineAndShadowStylesAddQuadsAroundEachLine) {
    JFont font;
    font.nLineCount = 2;
    font.nLineWidth[0] = 50;
    font.nLineWidth[1] = 30;
    // Mode 1 stacks the lines on screen; with the default mode, used in the next test, they stand
    // side by side.
    font.nLineMode = 1;
    font.dwTextColor = 0xFF102030;
    // The alpha of 0x12 must not reach the quads. The colour bits are kept and the alpha becomes
    // 0xFF for a shadow alone or 0x7F wherever there is an outline.
    font.dwOutlineColor = 0x12ABCDEF;
    const int h = g_nFontHeight[0];
    // The lists are in drawing order. The text comes last so that it covers the decoration where
    // they overlap.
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
    // Styles 11 to 13 give the same quads as 1 to 3, and the values 5 and -4 give the text alone.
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
            // The source step is h + 1 while the screen step above is h: the spare row that
            // separates the bands in the texture is not shown on screen.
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
    // These seven editions fall into two groups: from y = 10, one draws a pixel higher at 9 and
    // the other a pixel lower at 11. The shift is not multiplied by the text scale.
    const struct {
        int edition;
        float y;
    } editions[] = {{0, 9}, {3, 9}, {4, 9}, {8, 9}, {1, 11}, {2, 11}, {7, 11}};
    for (const auto& e : editions) {
        g_nEdition = e.edition;
        LabelQuad quads[kLabelMaxQuads];
        ASSERT_EQ(font.BuildQuads(5, 10, 0, quads), 3);
        // Each line starts where the scaled one before it ends: 40 * 1.5 = 60 and 20 * 1.5 = 30,
        // so x is 5, 65 and 95.
        const float xs[3] = {5, 5 + 60, 5 + 60 + 30};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(quads[i].x, xs[i]);
            EXPECT_EQ(quads[i].y, e.y) << e.edition;
            // Side by side on screen, the lines are still stacked in the texture, so the source
            // row goes on stepping by h + 1.
            EXPECT_EQ(quads[i].sy, (h + 1) * i);
            EXPECT_EQ(quads[i].kx, 1.5f);
            EXPECT_EQ(quads[i].ky, 1.5f);
            EXPECT_EQ(quads[i].effect, 4);
            EXPECT_TRUE(quads[i].large);
        }
    }
}

// Label textures kept as plain texel arrays; every call is counted.
class RecordingLabelDevice : public LabelDevice {
public:
    // Its address is handed out as an IDirect3DTexture9 pointer. There is no COM object behind it:
    // such a pointer may be compared or given to Find, but calling a method on it would crash.
    struct Texture {
        int width, height;
        std::vector<uint16_t> texels;
    };

    IDirect3DTexture9* CreateLabelTexture(const std::vector<uint8_t>& blank, int width, int height) override {
        // Counted before the failure check, so refused attempts are included. The same holds for
        // locks, which is why locks equal unlocks only while no lock fails.
        ++creates;
        blank_size = blank.size();
        if (fail_create) return nullptr;
        // What the blank image gives is replaced by the copy, whatever it was.
        textures.push_back(std::make_unique<Texture>(
            Texture{width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height, 0x1234)}));
        return reinterpret_cast<IDirect3DTexture9*>(textures.back().get());
    }
    bool LockLabelTexture(IDirect3DTexture9* texture, uint8_t** bits, int* pitch, int* width,
                          int* height) override {
        ++locks;
        if (fail_lock) return false;
        Texture* t = Find(texture);
        *bits = reinterpret_cast<uint8_t*>(t->texels.data());
        *pitch = t->width * 2;
        *width = t->width;
        *height = t->height;
        return true;
    }
    void UnlockLabelTexture(IDirect3DTexture9*) override { ++unlocks; }
    // Release is just noted. The texture stays in the list until the device ends, so its pointer
    // and texels remain valid for later checks.
    void ReleaseLabelTexture(IDirect3DTexture9* texture) override { released.push_back(texture); }
    void DrawLabelQuads(IDirect3DTexture9* texture, const LabelQuad* q, int count) override {
        drawn_texture = texture;
        // Copies the quads, as the array belongs to the caller; each draw replaces those of the
        // one before.
        quads.assign(q, q + count);
        ++draws;
    }

    Texture* Find(IDirect3DTexture9* texture) { return reinterpret_cast<Texture*>(texture); }
    bool Lit(IDirect3DTexture9* texture) {
        for (uint16_t t : Find(texture)->texels)
            if (t != 0) return true;
        return false;
    }

    // Held through unique_ptr so that the addresses given out as textures stay the same when the
    // vector grows.
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<IDirect3DTexture9*> released;
    std::vector<LabelQuad> quads;
    IDirect3DTexture9* drawn_texture = nullptr;
    size_t blank_size = 0;
    int creates = 0, locks = 0, unlocks = 0, draws = 0;
    bool fail_create = false, fail_lock = false;
};

class JFontDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextStyleTable();
        surfaces_.Restore(0);
        // Four bytes of tag, then the body. The recording device does not decode the image, so any
        // body will do here.
        folder_.WriteText("UI/blank.jit", "2JIT-blank-image-body");
        g_pLabelDevice = &device_;
    }
    void TearDown() override {
        g_pLabelDevice = nullptr;
        // The random source set by a test may hold a reference to a local variable of that test,
        // so it must not outlive it.
        platform::SetRandSource({});
    }

    test_support::TempProgramFolder folder_;
    TextStyleSurfaces surfaces_;
    RecordingLabelDevice device_;
};

TEST_F(JFontDevice, SettingATextRendersIntoOneTextureMadeOnce) {
    JFont font;
    ASSERT_EQ(font.SetText("First", 0xFF00FF00), 1);
    ASSERT_NE(font.pTexture, nullptr);
    EXPECT_EQ(device_.creates, 1);
    // The four tag bytes go and 18 signature bytes are added: 17 + 18 = 35.
    EXPECT_EQ(device_.blank_size, std::string("-blank-image-body").size() + 18);
    auto* texture = device_.Find(font.pTexture);
    EXPECT_EQ(texture->width, TextSurfaceWidth(0));
    EXPECT_EQ(texture->height, TextSurfaceHeight(0));
    EXPECT_TRUE(device_.Lit(font.pTexture));
    EXPECT_EQ(device_.locks, device_.unlocks);
    EXPECT_STREQ(font.GetText(), "First");
    EXPECT_EQ(font.dwTextColor, 0xFF00FF00u);
    EXPECT_EQ(font.bRendering, 0);

    IDirect3DTexture9* first = font.pTexture;
    // 119 bytes is the longest text accepted. It needs two lines, yet goes into the texture made
    // for the first text.
    ASSERT_EQ(font.SetText(std::string(119, 'w').c_str(), 0xFFFFFFFF), 1);
    EXPECT_EQ(font.pTexture, first);
    EXPECT_EQ(device_.creates, 1);
    EXPECT_EQ(font.nLineCount, 2);

    // 120 bytes are refused; the label keeps its text, lines and texels.
    const std::vector<uint16_t> before = texture->texels;
    EXPECT_EQ(font.SetText(std::string(120, 'x').c_str(), 0xFF0000FF), 0);
    EXPECT_EQ(font.nLineCount, 2);
    EXPECT_EQ(std::string(font.GetText()), std::string(119, 'w'));
    EXPECT_EQ(texture->texels, before);
    EXPECT_EQ(font.dwTextColor, 0xFFFFFFFFu);
}

TEST_F(JFontDevice, FailuresLeaveTheLabelWithoutNewContent) {
    {
        // The block ends this label before the file is removed. A label's end frees the shared
        // blank image, so the next label has to read the file again.
        JFont font;
        device_.fail_create = true;
        EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 0);
        EXPECT_EQ(font.pTexture, nullptr);
        EXPECT_EQ(font.bRendering, 0);
        device_.fail_create = false;
        device_.fail_lock = true;
        // The creation that failed before is tried again and now succeeds, so this call gets as
        // far as the lock. The texture is kept although the text failed.
        EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 0);
        EXPECT_NE(font.pTexture, nullptr);
    }
    std::filesystem::remove(folder_.Path() / "UI" / "blank.jit");
    // Clears what the path lookup may remember of the file, so that its removal takes effect.
    platform::fs::ClearCache();
    JFont font;
    EXPECT_EQ(font.SetText("text", 0xFFFFFFFF), 0);
    EXPECT_EQ(font.pTexture, nullptr);
    EXPECT_EQ(font.Draw(0, 0, 0), 0);  // measured, but there is no texture to draw
    EXPECT_EQ(device_.draws, 0);
}

TEST_F(JFontDevice, DecoratedLabelsTakeANewDecorationAtEachText) {
    int next = 0;
    platform::SetRandSource([&] { return next; });
    JFont decorated;
    decorated.cEffect = 1;
    JFont plain;
    // The new decoration is r % 6 + 1, from 1 to 6: 5 gives 6, 8 gives 3 and 32767 gives 2. It
    // cannot become 0, which marks an undecorated label and stays 0.
    for (int r : {0, 5, 8, 11, 32767}) {
        next = r;
        ASSERT_EQ(decorated.SetText("effect", 0xFFFFFFFF), 1);
        EXPECT_EQ(decorated.cEffect, r % 6 + 1);
        ASSERT_EQ(plain.SetText("plain", 0xFFFFFFFF), 1);
        EXPECT_EQ(plain.cEffect, 0);
    }
}

TEST_F(JFontDevice, DrawingRendersFirstThenIssuesTheStylesQuads) {
    JFont font;
    // Filling the fields directly leaves the label without a texture, so Draw has to render before
    // it can issue quads.
    std::snprintf(font.szText, sizeof(font.szText), "%s", "Outlined");
    font.dwTextColor = 0xFFFFFFFF;
    EXPECT_EQ(font.Draw(40, 30, 12), 1);
    ASSERT_NE(font.pTexture, nullptr);
    EXPECT_EQ(device_.drawn_texture, font.pTexture);
    // Style 12 draws four outline quads and then the text, all for a single line.
    ASSERT_EQ(device_.quads.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device_.quads[i].colour, 0x7F000000u);
    EXPECT_EQ(device_.quads[4].colour, 0xFFFFFFFFu);
    EXPECT_EQ(device_.quads[4].sw, font.nLineWidth[0]);
    EXPECT_EQ(font.bDrawing, 0);

    // An empty label draws nothing.
    JFont empty;
    ASSERT_EQ(empty.SetText("", 0xFFFFFFFF), 1);
    // An empty text is accepted by SetText, but Draw reports 0 and the device's draw count stays
    // at 1 from the label above.
    EXPECT_EQ(empty.Draw(0, 0, 0), 0);
    EXPECT_EQ(device_.draws, 1);
}

TEST_F(JFontDevice, DestroyingALabelReleasesItsTexture) {
    IDirect3DTexture9* texture = nullptr;
    {
        JFont font;
        ASSERT_EQ(font.SetText("bye", 0xFFFFFFFF), 1);
        texture = font.pTexture;
    }
    ASSERT_EQ(device_.released.size(), 1u);
    EXPECT_EQ(device_.released[0], texture);
}

// Label textures on the recording Direct3D device, made from a blank image as the client ships it.
class DeviceLabels : public DeviceLabelTextures {
public:
    using DeviceLabelTextures::DeviceLabelTextures;
    // Only drawing is replaced, so creating, locking and releasing textures go through the real
    // class.
    void DrawLabelQuads(IDirect3DTexture9*, const LabelQuad* q, int count) override {
        quads.assign(q, q + count);
    }
    std::vector<LabelQuad> quads;
};

TEST_F(JFontDevice, TexturesOnTheDeviceAreA4R4G4B4OfTheSurfaceSize) {
    // "UI\blank.jit": a tag, then a TGA without the last 18 bytes of its footer.
    auto tga = test_support::MakeTga(test_support::MakePixels(8, 8, [](uint32_t, uint32_t) { return 0u; }),
                                     32, false, false, true);
    // Loading adds these 18 bytes again, so the image that reaches the texture loader is complete.
    tga.resize(tga.size() - 18);
    tga.insert(tga.begin(), {'2', 'J', 'I', 'T'});
    folder_.Write("UI/blank.jit", tga);

    auto* device = test_support::MakeRecordingDevice();
    DeviceLabels labels(device);
    g_pLabelDevice = &labels;
    {
        JFont font;
        // 90 letters in mode 1 give lines of 81 and 9 bytes, so both bands are in use.
        font.nLineMode = 1;
        ASSERT_EQ(font.SetText(std::string(90, 'H').c_str(), 0xFFFFFFFF), 1);
        ASSERT_NE(font.pTexture, nullptr);
        D3DSURFACE_DESC desc{};
        ASSERT_TRUE(SUCCEEDED(font.pTexture->GetLevelDesc(0, &desc)));
        EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Width, static_cast<UINT>(TextSurfaceWidth(0)));
        EXPECT_EQ(desc.Height, static_cast<UINT>(TextSurfaceHeight(0)));
        EXPECT_EQ(font.pTexture->GetLevelCount(), 1u);

        // The texels match the surface's coverage under each line, and nothing else is lit.
        D3DLOCKED_RECT locked{};
        ASSERT_TRUE(SUCCEEDED(font.pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)));
        const int h = g_nFontHeight[0];
        int lit = 0;
        for (UINT y = 0; y < desc.Height; ++y) {
            // The pitch counts bytes and may exceed the width of a row, so the row is found on a
            // byte pointer before the cast to texels.
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                static_cast<size_t>(y) * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x) {
                const int line = static_cast<int>(y) / (h + 1);
                if (row[x] == 0) continue;
                ++lit;
                ASSERT_LT(line, 2);
                ASSERT_LE(static_cast<int>(x), font.nLineWidth[line]);
                ASSERT_EQ(row[x] & 0x0FFF, 0x0FFF);
            }
        }
        font.pTexture->UnlockRect(0);
        EXPECT_GT(lit, 0);
        EXPECT_EQ(font.Draw(0, 0, 3), 1);
        // Two lines with six quads each, as style 3 has four outline quads, a shadow and the text.
        EXPECT_EQ(labels.quads.size(), 12u);
    }
    // The local labels object is about to end, so the global must stop pointing at it.
    g_pLabelDevice = &device_;
    EXPECT_EQ(device->Release(), 0u);  // the label released its texture
}

TEST_F(JFontDevice, AClosingClientLeavesLabelsAlone) {
    JFont font;
    ASSERT_EQ(font.SetText("before", 0xFFFFFFFF), 1);
    g_bLoaderExitRequest = 1;
    // Reports success although the text is not taken over. An ASSERT here could leave the test
    // with the exit flag still set for those that follow.
    EXPECT_EQ(font.SetText("after", 0xFFFFFFFF), 1);
    g_bLoaderExitRequest = 0;
    EXPECT_STREQ(font.GetText(), "before");
}

TEST(JFontBlankImage, IsTheFilesBodyWithTheImageSignature) {
    test_support::TempProgramFolder folder;
    // The blank image is shared by all labels; a copy left by an earlier test would hide that the
    // file is not there yet.
    FreeLabelBlankImage();
    EXPECT_FALSE(LoadLabelBlankImage());
    folder.WriteText("UI/blank.jit", std::string("2JIT") + "body");
    ASSERT_TRUE(LoadLabelBlankImage());
    const std::vector<uint8_t>* image = LabelBlankImage();
    ASSERT_NE(image, nullptr);
    // 17 characters and a closing zero byte make up the 18 bytes. The zero is added as a counted
    // string because a literal would stop at it.
    const std::string expected = std::string("body") + "TRUEVISION-XFILE." + std::string(1, '\0');
    EXPECT_EQ(std::string(image->begin(), image->end()), expected);
    {
        // The image pointer taken above dangles once this label ends, so it must be fetched again.
        JFont font;  // any label's end frees the shared copy
    }
    EXPECT_EQ(LabelBlankImage(), nullptr);
    // Three bytes are too few for the four-byte tag, so there is no body to load.
    folder.WriteText("UI/blank.jit", "2JI");
    EXPECT_FALSE(LoadLabelBlankImage());
}

}  // namespace
