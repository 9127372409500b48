// Floating combat text: glyphs from the text, motion kinds, timing and fading, the pool.
#include "render/jfont3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/timer_manager.h"
#include "render/jfont3_manager.h"
#include "render/texture_manager.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/temp_folder.h"
#include "support/writers/texture_writers.h"

namespace {

// Both the slot of the texture name and the texture number in the glyph frames use this index, so
// they must agree.
constexpr int kGlyphTexture = 7;

// A store holding image 181: 17 glyph frames of UI texture 7, frame n at (20n, 0), 10 + n wide,
// 12 high, offset (1, 2).
class JFont3Test : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("UI/glyphs.jit", test_support::MakeJitTga(test_support::MakePixels(
                                           4, 4, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; })));
        std::snprintf(store_->m_UITextureName[kGlyphTexture].szName, 255, "UI\\glyphs.jit");
        TextureSet& set = store_->m_TextureSets[kJFont3GlyphSet];
        set.nFrameCount = 17;
        set.pFrames = std::make_unique<TextureSetFrame[]>(17);
        for (int n = 0; n < 17; ++n) set.pFrames[n] = {kGlyphTexture, 20 * n, 0, 10 + n, 12, 1, 2};
        // Start takes its start time from this clock, so the step times in the tests are offsets
        // from 10000.
        At(10000);
    }
    void TearDown() override {
        // The store was built on the device, so it must be gone before the device is released.
        store_.reset();
        device_->Release();
    }
    void At(int ms) { clock_.SetServerTime(ms); }

    static std::vector<int> Frames(const JFont3& text) {
        std::vector<int> frames;
        for (int i = 0; i < text.nGlyphCount; ++i) frames.push_back(text.aGlyphs[i].nFrame);
        return frames;
    }

    test_support::TempProgramFolder folder_;
    test_support::FakeClock ticks_;
    TimerManager clock_;
    IDirect3DDevice9* device_ = test_support::MakeRecordingDevice();
    std::unique_ptr<TextureManager> store_ = std::make_unique<TextureManager>(device_);
};

TEST_F(JFont3Test, TextsBecomeMarksAndDigitFrames) {
    struct Case {
        const char* text;
        DWORD kind;
        // A -1 is a glyph slot that draws no frame, which keeps the positions of the characters
        // that follow. The long text shows the limit: 15 digits go in and 11 glyphs come out.
        std::vector<int> frames;
    } cases[] = {
        {"X1500", 130, {14, 1, 5, 0, 0}},
        {"M", 130, {10}},
        {"M123", 130, {10, -1, -1, -1}},  // a mark shows alone
        {"G 150", 130, {-1, -1, 1, 5, 0}},
        {"B", 130, {12}},
        {"I", 130, {15}},
        {"D", 130, {13}},
        {"P", 1, {16}},
        {"P12", 129, {-1, 1, 2}},
        {"123456789012345", 130, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
        {"", 130, {}},
        {"7", 0x80000000u, {}},  // a kind negative as a signed number makes no glyphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JFont3 text;
        text.Start(c.text, 100, 200, 0xFFFFFFFF, 1.0f, 0, 0, 800, 0, c.kind);
        EXPECT_EQ(Frames(text), c.frames);
    }
    // Without a texture store there are no frames to look up, so a text gets no glyphs. TearDown
    // resets the pointer again, which does nothing on an empty one.
    store_.reset();
    JFont3 without_store;
    without_store.Start("123", 0, 0, 0, 1.0f, 0, 0, 800, 0, 130);
    EXPECT_EQ(without_store.nGlyphCount, 0);
}

TEST_F(JFont3Test, MarksShrinkAndDriftAsTheirKindSays) {
    struct Case {
        const char* text;
        DWORD kind;
        float scale, drift_x, drift_y;
        // The anchor is 60 above the given y, and kinds 129 and 130 lift it by another 50: from
        // 200 they reach 90, while kind 7 stays at 140. Kind 130 draws marks at 0.8 but leaves
        // digits at full size.
        int anchor_y;
    } cases[] = {
        {"C", 129, 1.0f, -45, -40, 200 - 60 - 50}, {"C", 130, 0.8f, -45, -40, 200 - 60 - 50},
        {"D", 130, 0.8f, -55, -40, 200 - 60 - 50}, {"12", 130, 1.0f, 0, 0, 200 - 60 - 50},
        {"12", 7, 1.0f, 0, 0, 200 - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " kind " << c.kind);
        JFont3 text;
        text.Start(c.text, 100, 200, 0xFFFFFFFF, 1.0f, 0, 0, 800, 0, c.kind);
        EXPECT_FLOAT_EQ(text.fGlyphScale, c.scale);
        EXPECT_EQ(text.fDriftX, c.drift_x);
        EXPECT_EQ(text.fDriftY, c.drift_y);
        EXPECT_EQ(text.nAnchorY, c.anchor_y);
        EXPECT_EQ(text.fDriftSpeed, 0.0f);
    }
}

TEST_F(JFont3Test, TextsRisingAtAnAngleNeverTakeTheSameDirectionTwice) {
    // The last direction is shared by all texts, so it must be set to a known value for the script
    // to give the expected choices.
    g_nJFont3LastRise = 0;
    // Each Start uses one value. A 0 after direction 0 becomes 2 and a 1 after direction 1 becomes
    // 3, so a repeat moves two directions on. The final 6 lands on 2.
    test_support::ScriptedRand rand({0, 0, 1, 1, 6});
    struct Expected {
        int choice;  // angle 80 + 5 x choice degrees
        // At 80 degrees the rise is 147.7, so y becomes 940 - 147.7 = 792.3, cut to 792, which is
        // 148 above 940. At 85 and 95 degrees 149.4 turns into 150 in the same way.
        int rise;    // truncate(150 x sin(angle)) rounded away from the anchor
    } expected[] = {{2, 150}, {0, 148}, {1, 150}, {3, 150}, {2, 150}};
    for (const Expected& e : expected) {
        JFont3 text;
        text.Start("P", 0, 1000, 0xFFFFFF00, 1.5f, 0, 0, 1000, 0, kJFont3KindMark);
        EXPECT_EQ(g_nJFont3LastRise, e.choice);
        EXPECT_EQ(1000 - 60 - text.nAnchorY, e.rise);
        EXPECT_EQ(text.fDriftSpeed, 10.0f);
    }
}

TEST_F(JFont3Test, TimingSizeAndFadeFollowTheProgress) {
    JFont3Manager pool;
    JFont3* text = pool.Alloc();
    ASSERT_NE(text, nullptr);
    // The delay is 1100 ms and the duration 800. Progress runs from 0 to 1 over twice the
    // duration, so 400 ms after the delay gives 400 / 1600 = 0.25.
    text->Start("25", 100, 300, 0xFF5555FF, 1.0f, 1100, 0, 800, 0, kJFont3KindNumber);
    struct Step {
        int at;  // ms after Start
        float progress;
        bool shown;
        DWORD alpha;
        // A text stays active until progress 3, long after it stopped showing at 1: 4799 ms after
        // the delay it still holds its slot, at 4800 it gives it up.
        bool active;
    } steps[] = {
        {1099, 0.0f, false, 0xFF, true},  // waiting for its delay
        {1100, 0.0f, false, 0xFF, true},      {1100 + 400, 0.25f, true, 0xFF, true},
        {1100 + 800, 0.5f, true, 0xFF, true}, {1100 + 1200, 0.75f, true, 63, true},
        {1100 + 1600, 1.0f, false, 0, true},  {1100 + 4799, 4799.0f / 1600, false, 0, true},
        {1100 + 4800, 3.0f, false, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        At(10000 + s.at);
        pool.UpdateAll();
        EXPECT_FLOAT_EQ(text->fProgress, s.progress);
        EXPECT_EQ(text->bActive != 0, s.active);
        if (s.shown) {
            // Only the top byte changes with the fade, and the colour below it stays as passed to
            // Start. At 0.75 the alpha is 255 x 0.25 = 63.75, cut to 63.
            EXPECT_EQ(text->CurrentColour(), (s.alpha << 24) | 0x5555FF);
            EXPECT_FLOAT_EQ(text->fSize, std::sin(s.progress * 1.57079632679f));
        }
    }
    // Angled kinds start 30 % larger and shrink.
    At(10000);
    JFont3 mark;
    mark.Start("P", 0, 0, 0xFFFFFF00, 1.5f, 0, 0, 1000, 0, kJFont3KindMark);
    At(10000 + 500);
    mark.Update();
    // Progress is 500 / 2000 = 0.25. The cosine makes marks start large and shrink, where numbers
    // grow along a sine.
    EXPECT_FLOAT_EQ(mark.fSize, std::cos(0.25f * 1.57079632679f) * 1.2f * 1.3f);
}

TEST_F(JFont3Test, GlyphQuadsAdvanceByFourFifthsOfTheirDrawnWidth) {
    JFont3 text;
    text.Start("X15", 100, 300, 0xFFFFAA99, 1.0f, 0, 0, 1000, 0, kJFont3KindNumber);
    At(10000 + 1000);  // t = 0.5
    text.Update();
    JFont3Quad quads[kJFont3MaxGlyphs];
    ASSERT_EQ(text.BuildGlyphQuads(1.25f, quads), 3);
    const float size = std::sin(0.5f * 1.57079632679f);
    // A frame n is 10 + n wide in the fixture, so these follow from the frame numbers.
    const float widths[] = {24, 11, 15};  // frames 14, 1, 5
    float advance = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The advance is added before the glyph is placed, so even the first glyph sits its own
        // step to the right of the anchor.
        advance += 1.25f * widths[i] * size * 0.8f;
        EXPECT_FLOAT_EQ(quads[i].sw, widths[i]);
        EXPECT_FLOAT_EQ(quads[i].sx, i == 0 ? 280.0f : (i == 1 ? 20.0f : 100.0f));
        EXPECT_FLOAT_EQ(quads[i].cx, 1 + advance + 100);
        // The cosine term falls from 70 to 0 as progress goes to 1, which moves the text upwards.
        // The 2 is the frame's vertical offset.
        EXPECT_FLOAT_EQ(quads[i].cy, 70.0f * std::cos(0.5f * 1.57079632679f) + 2 + (300 - 60 - 50));
        EXPECT_FLOAT_EQ(quads[i].size, size * 1.25f);
        EXPECT_EQ(quads[i].colour, 0xFFFFAA99u);
        EXPECT_NE(quads[i].texture, nullptr);
    }

    // A 'C' mark slides right as it shows; glyphs without a loadable texture take no room.
    At(10000);
    JFont3 crit;
    crit.Start("C", 100, 300, 0xFFFFFFFF, 1.0f, 0, 0, 1000, 0, kJFont3KindNumber);
    At(11000);
    crit.Update();
    ASSERT_EQ(crit.BuildGlyphQuads(1.0f, quads), 1);
    // The mark is frame 11, 21 wide, and drifts by -45. The last term is the slide: progress 0.5 x
    // 21 x 0.2 = 2.1.
    EXPECT_FLOAT_EQ(quads[0].cx, 1 + 21 * crit.fSize * 0.8f + 100 - 45 + 0.5f * 21 * 0.2f);
    // Spoiling the name is not enough while the texture is loaded. It is released and its slot
    // cleared too, so the next lookup has to load it by a name that has no file.
    store_->m_UITextureName[kGlyphTexture].szName[0] = 'Z';
    store_->m_pUITexture[kGlyphTexture]->Release();
    store_->m_pUITexture[kGlyphTexture] = nullptr;
    EXPECT_EQ(text.BuildGlyphQuads(1.0f, quads), 0);
}

TEST_F(JFont3Test, ThePoolHands128TextsAndRefusesThe129th) {
    JFont3Manager pool;
    std::vector<JFont3*> taken;
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        JFont3* text = pool.Alloc();
        ASSERT_NE(text, nullptr);
        text->Start("1", 0, 0, 0xFFFFFFFF, 1.0f, 0, 0, 800, 0, kJFont3KindNumber);
        taken.push_back(text);
    }
    EXPECT_EQ(pool.Alloc(), nullptr);
    // The 40th frees its slot when its time is over; the next Alloc gets that slot.
    taken[40]->dwStartTime = 0;
    At(10000 + 4799);
    taken[41]->Update();
    // Being out of time does not free a slot by itself. Number 40 has not been updated yet, so the
    // pool is still full until the Update below clears it.
    EXPECT_EQ(pool.Alloc(), nullptr);
    taken[40]->Update();
    EXPECT_EQ(pool.Alloc(), taken[40]);
}

}  // namespace
