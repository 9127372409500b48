// Cursor files: the readers on good and hostile files, loading through the program folder, and
// the stepping of animated cursors.
#include <gtest/gtest.h>

#include "platform/window/cursor.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/writers/cursor_writer.h"

using test_support::AniSpec;
using test_support::CursorBitmap;

namespace {

// A 3 x 2 cursor: top row red, green, blue; bottom row white, black, and one masked pixel.
CursorBitmap Sample(int bits) {
    CursorBitmap b;
    b.width = 3;
    b.height = 2;
    b.hotspot_x = 1;
    b.hotspot_y = 1;
    b.bits = bits;
    // One entry per pixel, top row first. The last two pixels are both black, so only the mask
    // tells the opaque one (0xFF000000) from the transparent one (0).
    b.mask = {0, 0, 0, 0, 0, 1};
    const uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x000000};
    if (bits <= 8) {
        b.palette.assign(colours, colours + 5);
        b.pixels = {0, 1, 2, 3, 4, 4};
        // With two palette entries the red, green and blue pixels all become white, which is why
        // the 1-bit case expects its own pixel list.
        if (bits == 1) {  // two colours only: black and white
            b.palette = {0x000000, 0xFFFFFF};
            b.pixels = {1, 1, 1, 1, 0, 0};
        }
    } else {
        // These colours have a zero top byte. At 32 bits that means no pixel carries alpha, and
        // the reader is expected to take opacity from the mask instead.
        b.pixels.assign(colours, colours + 6);
    }
    return b;
}

TEST(CursorFile, BitmapCursorsAtEveryDepth) {
    for (int bits : {1, 4, 8, 24, 32}) {
        std::optional<platform::CursorFrame> f =
            platform::ReadCurFile(test_support::WriteCurFile(Sample(bits)));
        ASSERT_TRUE(f) << bits;
        EXPECT_EQ(f->width, 3);
        EXPECT_EQ(f->height, 2);
        EXPECT_EQ(f->hotspot_x, 1);
        EXPECT_EQ(f->hotspot_y, 1);
        // Pixels come back as 0xAARRGGBB with the top row first, whatever depth they were stored
        // in.
        std::vector<uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0};
        if (bits == 1) expected = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0};
        EXPECT_EQ(f->pixels, expected) << bits;
    }
}

TEST(CursorFile, AlphaAndPngImages) {
    // A 32-bit image with alpha keeps it and ignores the mask.
    CursorBitmap alpha = Sample(32);
    // The mask from Sample still marks the last pixel, yet 0xFFABCDEF must survive; the third
    // pixel stays 0 though the mask leaves it opaque.
    alpha.pixels = {0x80102030, 0xFF000000, 0, 0x01FFFFFF, 0x7F7F7F7F, 0xFFABCDEF};
    std::optional<platform::CursorFrame> f = platform::ReadCurFile(test_support::WriteCurFile(alpha));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pixels, alpha.pixels);

    CursorBitmap png = alpha;
    png.png = true;
    png.hotspot_x = 2;
    f = platform::ReadCurFile(test_support::WriteCurFile(png));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pixels, alpha.pixels);
    EXPECT_EQ(f->hotspot_x, 2);
}

TEST(CursorFile, HostileCursorsAreRefused) {
    const std::vector<uint8_t> good = test_support::WriteCurFile(Sample(8));
    // Overwrites bytes of a fresh copy of the good file, so each patched case differs from a
    // readable cursor in one field. Values are little-endian. In the file header the type is at 2
    // and the image count at 4; in the entry the image size is at 14 and its offset at 18.
    auto patched = [&good](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        for (size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
        return f;
    };
    // 6 header bytes and a 16-byte entry. Within the image, width is at 4, height at 8, depth at
    // 14, compression at 16 and the palette count at 32. A cursor's height covers picture and mask
    // together, so a stored 1 halves to 0 rows. The palette case asks for 257 colours where 8 bits
    // allow 256.
    constexpr size_t dib = 22;  // the image after the header and one entry
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", {0, 0, 2, 0, 1, 0}},
        {"entry cut short", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"image cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"no images", patched(4, {0, 0})},
        {"wrong type", patched(2, {3, 0})},
        {"more entries than the file", patched(4, {0xFF, 0xFF})},
        {"image offset past the end", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"image size past the end", patched(14, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"absurd width", patched(dib + 4, {0x00, 0x00, 0x01, 0x00})},
        {"negative width", patched(dib + 4, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"zero height", patched(dib + 8, {1, 0, 0, 0})},
        {"top-down bitmap", patched(dib + 8, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"absurd height", patched(dib + 8, {0x00, 0x00, 0x00, 0x10})},
        {"odd depth", patched(dib + 14, {7, 0})},
        {"compressed", patched(dib + 16, {1, 0, 0, 0})},
        {"palette larger than the depth", patched(dib + 32, {0x01, 0x01, 0, 0})},
        {"header size past the image", patched(dib, {0xFF, 0xFF, 0, 0})},
    };
    for (const Case& c : cases) EXPECT_FALSE(platform::ReadCurFile(c.file)) << c.name;

    // A short palette is allowed: indices past it are black, never read from beyond it.
    std::vector<uint8_t> short_palette = patched(dib + 32, {2, 0, 0, 0});
    // Keeps the 40-byte image header and two 4-byte colours, and cuts out entries 2 to 255 so that
    // the pixels follow the shortened palette directly.
    short_palette.erase(short_palette.begin() + dib + 40 + 8, short_palette.begin() + dib + 40 + 256 * 4);
    uint32_t image_size = static_cast<uint32_t>(short_palette.size() - dib);
    // The entry's image size must shrink with the file, since a size reaching past the end is
    // refused.
    for (int i = 0; i < 4; ++i) short_palette[14 + i] = static_cast<uint8_t>(image_size >> (8 * i));
    std::optional<platform::CursorFrame> f = platform::ReadCurFile(short_palette);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(f->pixels[2], 0xFF000000u);  // index 2 is past the two-colour palette
}

// Three complete cursor files of one solid colour each, so a pixel's colour tells which frame it
// came from: 0 red, 1 green, 2 blue.
AniSpec ThreeFrames() {
    AniSpec spec;
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        CursorBitmap b;
        b.width = b.height = 2;
        b.pixels.assign(4, colour);
        spec.frames.push_back(test_support::WriteCurFile(b));
    }
    return spec;
}

TEST(CursorFile, AnimatedCursorsWithRatesAndSequence) {
    AniSpec spec = ThreeFrames();
    // With no rate list each step lasts the display rate, and with no sequence the steps run
    // through the frames in order.
    spec.display_rate = 6;
    std::optional<platform::CursorImage> plain = platform::ReadAniFile(test_support::WriteAniFile(spec));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frames.size(), 3u);
    EXPECT_EQ(plain->step_frames, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(plain->step_jiffies, (std::vector<uint32_t>{6, 6, 6}));
    EXPECT_EQ(plain->frames[2].pixels[0], 0xFF0000FFu);

    // The sequence sets the number of steps, here four over three frames. Rates belong to steps,
    // not frames, so frame 0 is shown for 2 jiffies and then for 3.
    spec.sequence = {2, 0, 0, 1};
    spec.rates = {1, 2, 3, 4};
    std::optional<platform::CursorImage> sequenced = platform::ReadAniFile(test_support::WriteAniFile(spec));
    ASSERT_TRUE(sequenced);
    EXPECT_EQ(sequenced->step_frames, (std::vector<uint32_t>{2, 0, 0, 1}));
    EXPECT_EQ(sequenced->step_jiffies, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(platform::ReadCursorFile(test_support::WriteAniFile(spec)));
}

TEST(CursorFile, HostileAnimationsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    // Applies one change to a fresh good specification, so each case built with it is refused for
    // that change alone. The parameter is auto because every lambda has its own type.
    auto with = [](auto change) {
        AniSpec spec = ThreeFrames();
        change(spec);
        return test_support::WriteAniFile(spec);
    };
    std::vector<uint8_t> good = with([](AniSpec&) {});
    std::vector<uint8_t> chunk_past_end = good;
    // The 12-byte RIFF header and the 4-byte chunk name come before the size. Setting its two low
    // bytes makes the chunk claim at least 65535 bytes.
    chunk_past_end[16] = 0xFF;  // the "anih" chunk's size
    chunk_past_end[17] = 0xFF;
    const Case cases[] = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"cut in the frames", std::vector<uint8_t>(good.begin(), good.end() - 10)},
        {"chunk past the end", chunk_past_end},
        {"more frames than icons", with([](AniSpec& s) { s.frame_count = 4; })},
        {"absurd frame count", with([](AniSpec& s) { s.frame_count = 0x7FFFFFFF; })},
        {"no frames", with([](AniSpec& s) { s.frame_count = 0; })},
        {"absurd step count", with([](AniSpec& s) { s.step_count = 0x7FFFFFFF; })},
        {"more steps than frames, unsequenced", with([](AniSpec& s) { s.step_count = 4; })},
        {"sequence names a missing frame", with([](AniSpec& s) {
             // Three frames have indices 0 to 2, so 3 names none.
             s.sequence = {0, 3};
         })},
        {"sequence shorter than the steps", with([](AniSpec& s) {
             s.sequence = {0, 1};
             s.step_count = 3;
         })},
        {"sequenced without a sequence", with([](AniSpec& s) { s.flags = 3; })},
        {"rates shorter than the steps", with([](AniSpec& s) {
             s.rates = {1, 2};
             s.step_count = 3;
         })},
        {"raw bitmap frames", with([](AniSpec& s) { s.flags = 0; })},
        {"a broken frame", with([](AniSpec& s) { s.frames[1].resize(10); })},
    };
    // A single unreadable frame is enough to refuse the whole animation; the reader does not
    // return the frames that were good.
    for (const Case& c : cases) EXPECT_FALSE(platform::ReadAniFile(c.file)) << c.name;
}

TEST(Cursor, LoadsThroughTheProgramFolderAndStepsAnimations) {
    test_support::TempProgramFolder folder;
    test_support::FakeClock clock(1000);
    AniSpec spec = ThreeFrames();
    spec.sequence = {0, 1, 2, 1};
    spec.rates = {6, 12, 6, 6};  // 100 ms, 200 ms, 100 ms, 100 ms
    folder.Write("UI/Loading.ani", test_support::WriteAniFile(spec));
    folder.Write("UI/Default.cur", test_support::WriteCurFile(Sample(4)));
    folder.Write("UI/Broken.cur", std::vector<uint8_t>{0, 0, 2, 0});

    // A missing file and a damaged one both give a null handle.
    EXPECT_EQ(platform::LoadCursorFromFileA("UI\\Missing.cur"), nullptr);
    EXPECT_EQ(platform::LoadCursorFromFileA("UI\\Broken.cur"), nullptr);
    // Neither the backslash nor the different case keeps the file UI/Default.cur from being found.
    HCURSOR arrow = platform::LoadCursorFromFileA("ui\\default.CUR");
    HCURSOR loading = platform::LoadCursorFromFileA("UI\\Loading.ani");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(platform::GetCursorImage(loading), nullptr);
    EXPECT_EQ(platform::GetCursorImage(loading)->frames.size(), 3u);

    // The animation starts at the fake clock's tick, 1000, which is why the steps below add their
    // offsets to 1000.
    platform::SetCursor(loading);
    EXPECT_EQ(platform::GetCursor(), loading);
    struct Step {
        uint32_t at_ms;
        int frame;
    };
    // Sequence 0, 1, 2, 1 over 500 ms, then again.
    const Step steps[] = {{0, 0},   {99, 0},  {100, 1}, {299, 1}, {300, 2},
                          {400, 1}, {500, 0}, {650, 1}, {1899, 2}};
    // A step begins exactly on its boundary: 299 is still frame 1 and 300 is frame 2. Later rounds
    // wrap at 500 ms, so 1899 is 399 ms into the fourth round, in the step that runs from 300 to
    // 400, frame 2.
    for (const Step& s : steps) {
        platform::StepCursorAnimation(1000 + s.at_ms);
        EXPECT_EQ(platform::GetShownCursorFrame(), s.frame) << s.at_ms;
    }
    // Setting the shown cursor again (as every mouse move does) keeps its animation going.
    clock.SetTick(1000 + 100);
    EXPECT_EQ(platform::SetCursor(loading), loading);
    // 150 ms after the first start falls in frame 1. Had the second SetCursor restarted the
    // animation at 1100, only 50 ms would have passed and frame 0 would show.
    platform::StepCursorAnimation(1000 + 150);
    EXPECT_EQ(platform::GetShownCursorFrame(), 1);

    // SetCursor returns the cursor shown before. A still cursor stays on frame 0 however late the
    // time.
    EXPECT_EQ(platform::SetCursor(arrow), loading);
    platform::StepCursorAnimation(5000);
    EXPECT_EQ(platform::GetShownCursorFrame(), 0);
    EXPECT_TRUE(platform::DestroyCursor(arrow));  // the shown one: taken off first
    EXPECT_EQ(platform::GetCursor(), nullptr);
    // -1 means that no cursor is shown, as distinct from frame 0.
    EXPECT_EQ(platform::GetShownCursorFrame(), -1);
    EXPECT_TRUE(platform::DestroyCursor(loading));
    // The handle went with the first call, so destroying it again reports failure.
    EXPECT_FALSE(platform::DestroyCursor(loading));
}

}  // namespace
