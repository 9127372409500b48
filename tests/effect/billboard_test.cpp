// Billboard effects: start, the key cycle (timing, colour, size, offset, flip-book), the view
// distance, following a composite effect, and the drawing (spin, the cinematic rule).
#include <gmock/gmock.h>

#include <cmath>

#include "keyed_effect_fixture.h"

namespace effect_test {
namespace {

using platform::gfx::rec::RenderState;
using testing::Contains;

// The table entry these tests fill and start by default. It is below 8, so a billboard of this
// record would not be drawn while g_bCinematic is set; the cinematic test therefore fills entries
// 3 and 8 itself.
constexpr int kRecord = 5;

// Tests of one billboard at a time. A test fills the record, starts a billboard on it, steps the
// clock with Frame to offsets from kStart, then reads the billboard's fields. The record has to be
// filled before the start, because Start already takes values such as the first frame and the
// random offset from it.
class Billboards : public KeyedEffects {
protected:
    // Returns a reference into the live table, so a change made after the start reaches running
    // billboards at their next update. The view distance test relies on this.
    BillEffectRecord& Record(int index = kRecord) { return Tables().BillEffect[index]; }
    // A billboard of the record started now at (x, y, z).
    JEffectBillBoard* StartAt(float x, float y, float z, int index = kRecord) {
        int32_t handle = 0;
        JEffectBillBoard* bill = TakeBillboard(&handle);
        // Start returns 1 for a record inside the table and 0 for an index outside it. A failed
        // expectation is reported here, but the test goes on with the returned billboard.
        EXPECT_EQ(bill->Start(handle, index, x, y, z, 0, 0, 1.0f, 0, 1.0f, 0), 1);
        return bill;
    }
};

TEST_F(Billboards, AnEndlessBillboardHidesTheFirstHundredthOfItsFirstCycleOnly) {
    Record() = TwoKeyBillboard(1000);
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    EXPECT_EQ(bill->m_bEndless, 1);
    const struct {
        // Milliseconds after kStart. One hundredth of the 1000 ms cycle is 10 ms, so 5 and 9 are
        // hidden and 20 is shown. 1005 is also 5 ms into a cycle, but the second one, so it stays
        // visible.
        DWORD at;
        uint8_t active;
    } cases[] = {{5, 0}, {9, 0}, {20, 1}, {999, 1}, {1005, 1}, {100000, 1}};
    for (const auto& c : cases) {
        Frame(kStart + c.at);
        EXPECT_EQ(bill->m_bVisible, c.active) << c.at;
        EXPECT_EQ(bill->m_bFree, 0) << c.at;
    }
}

TEST_F(Billboards, HalfWayBetweenTwoKeysTheColourSizeAndOffsetAreMixed) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard(1000);
    // The channels are mixed one by one and the fraction is dropped: alpha (255 + 128) / 2 = 191.5
    // gives BF, red and blue 127.5 give 7F, and green 64 / 2 = 32 gives 20.
    r.dwKeyColour[0] = 0xFF000000;
    r.dwKeyColour[1] = 0x80FF40FF;
    r.fKeyWidth[1] = 3;
    r.fKeyHeight[1] = 5;
    r.fKeyOffsetX[1] = 2;
    r.fKeyOffsetZ[1] = -4;
    JEffectBillBoard* bill = StartAt(1, 0, 10);
    Frame(kStart + 500);
    EXPECT_EQ(bill->m_Vertices[0].dwColor, 0xBF7F207Fu);
    EXPECT_EQ(bill->m_Vertices[3].dwColor, 0xBF7F207Fu);
    EXPECT_FLOAT_EQ(bill->m_fWidth, 2);
    EXPECT_FLOAT_EQ(bill->m_fHeight, 3);
    // Half of the x offset 2 is 1, added to the start x of 1. In the same way z is 10 plus half of
    // -4, which is 8.
    EXPECT_FLOAT_EQ(bill->m_matWorld._41, 2) << "position plus the mixed offset";
    EXPECT_FLOAT_EQ(bill->m_matWorld._43, 8);
}

TEST_F(Billboards, WithoutAViewDistanceItShowsWithinEightyUnits) {
    Record() = TwoKeyBillboard();
    JEffectBillBoard* near = StartAt(0, 0, 79.9f);
    JEffectBillBoard* far = StartAt(0, 0, 80.1f);
    Frame(kStart + 500);
    EXPECT_EQ(near->m_bVisible, 1);
    EXPECT_EQ(far->m_bVisible, 0);
    // The limit is read from the record at each update, not stored at the start: the billboard at
    // 80.1 appears at the next frame without being restarted.
    Record().fViewDistance = 100;
    Frame(kStart + 600);
    EXPECT_EQ(far->m_bVisible, 1);
}

TEST_F(Billboards, ColourSourcesOneAndTwoTakeTheFixedColour) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard();
    r.dwKeyColour[0] = r.dwKeyColour[1] = 0x40102030;
    r.sColourMode = 3;  // a blink that source 1 ignores
    r.sBlinkPeriod = 1000;
    r.sBlinkAlpha = 255;
    JEffectBillBoard* fixed = StartAt(0, 0, 5);
    // The fixed colour and its source are set after the start and before the first update, which
    // is where the vertex colours checked below are written.
    fixed->m_dwFixedColour = 0xFFAABBCC;
    fixed->m_byColourSource = 1;
    JEffectBillBoard* keyed_alpha = StartAt(0, 0, 5);
    keyed_alpha->m_dwFixedColour = 0xFFAABBCC;
    keyed_alpha->m_byColourSource = 2;
    Frame(kStart + 500);
    EXPECT_EQ(fixed->m_Vertices[0].dwColor, 0xFFAABBCCu);
    // Half way through the blink between 0x40 and 255.
    EXPECT_EQ(keyed_alpha->m_Vertices[0].dwColor, 0x9FAABBCCu);
}

TEST_F(Billboards, AFlipBookShowsEachFrameForItsShareOfThePeriod) {
    BillEffectRecord& r = Record();
    // The key cycle of 3000 ms is longer than the last time checked, so the return to frame 10
    // comes from the 400 ms frame period and not from a new key cycle.
    r = TwoKeyBillboard(3000);
    r.nFirstFrame = 10;
    r.nFrameCount = 4;
    r.dwFramePeriod = 400;
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    EXPECT_EQ(bill->m_sFrame, 10);
    const struct {
        DWORD at;
        // Each of the 4 frames lasts 400 / 4 = 100 ms, counted from nFirstFrame. At 399 the frame
        // is 10 + 3 = 13; 450 and 1250 both leave 50 ms after whole periods, so they show frame 10
        // again.
        int16_t frame;
    } cases[] = {{50, 10}, {150, 11}, {250, 12}, {399, 13}, {450, 10}, {1250, 10}};
    for (const auto& c : cases) {
        Frame(kStart + c.at);
        EXPECT_EQ(bill->m_sFrame, c.frame) << c.at;
    }
}

TEST_F(Billboards, KeyCountsBeyondTheArraysAndRecordsOutsideTheTableAreSafe) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard();
    r.nKeyCount = 200;
    for (float& time : r.fKeyTime) time = 0;  // no pair holds the phase within the eight keys
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    Frame(kStart + 500);
    EXPECT_EQ(bill->m_bVisible, 1);
    EXPECT_EQ(bill->m_Vertices[0].dwColor, 0u) << "no key pair: the colour is kept";

    int32_t handle = 0;
    JEffectBillBoard* none = TakeBillboard(&handle);
    // Both ends of the index range are refused: Start returns 0 and the entry stays free, so a
    // caller has to check the result before using the billboard.
    EXPECT_EQ(none->Start(handle, 1500, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0);
    EXPECT_EQ(none->Start(handle, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0);
    EXPECT_EQ(none->m_bFree, 1);
    // An index spoiled after the fact must not be used to reach the table. Update and drawing then
    // return 1, the same result as an ordinary update.
    none->m_nDefIndex = -3;
    EXPECT_EQ(none->FrameMove(kStart), 1);
    EXPECT_EQ(none->Render(), 1);
}

TEST_F(Billboards, RandomYawThenTheOffsetAreDrawnInOrder) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard();
    r.byRandomYaw = 1;
    r.byRandomOffset = 1;
    r.byOffsetRangeXZ = 20;
    r.byOffsetRangeY = 10;
    // The script must be in place before StartAt, because the draws happen during the start. 250
    // of 1000 is a quarter turn; the next three become x, y and z as (draw - 5) / 10, giving 0.4,
    // -0.5 and 0, each multiplied by its range / 10.
    test_support::ScriptedRand rand({250, 9, 0, 5});
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    EXPECT_NEAR(bill->m_fRandomYaw, 250 * 2 * 3.14159265f / 1000, 1e-5);
    EXPECT_NEAR(bill->m_vRandomOffset.x, 0.4f * 2.0f, 1e-5);
    EXPECT_NEAR(bill->m_vRandomOffset.y, -0.5f * 1.0f, 1e-5);
    EXPECT_NEAR(bill->m_vRandomOffset.z, 0.0f, 1e-5);
}

// Billboards started as children of a composite that is set up by hand and never updated, so a
// test decides alone when the composite moves or stops its children.
class CompositeChildBillboards : public Billboards {
protected:
    void SetUp() override {
        Billboards::SetUp();
        Record() = TwoKeyBillboard(1000);
        ContainEffectRecord& c = Tables().ContainEffect[3];
        c.dwPeriod = 5000;
        parent = TakeContain(&parent_handle);
        parent->m_nDefIndex = 3;
        parent->m_bFree = 0;
        // The child test clears this flag to hold the children back; with it set, updates place
        // the child as usual.
        parent->m_bChildrenLive = 1;
        parent->m_vPosition = {0, 0, 5};
    }
    // The follow mode belongs to the composite's record and the attach type to the child's start.
    // The link to the parent has to be set before Start, which copies the parent's size scale.
    JEffectBillBoard* Child(int follow, int16_t attach_type) {
        Tables().ContainEffect[3].cFollowMode = static_cast<int8_t>(follow);
        int32_t handle = 0;
        JEffectBillBoard* bill = TakeBillboard(&handle);
        bill->m_nParentIndex = parent_handle;
        bill->m_cParentSlot = 0;
        bill->m_bStartedByParent = 1;
        bill->Start(handle, kRecord, 0, 0, 5, 0, 0, 1.0f, attach_type, 1.0f, 0);
        return bill;
    }
    // The child alone: the composite stands still while the test moves it.
    void Update(JEffect* child, DWORD t) {
        SetTime(t);
        child->FrameMove(t);
    }
    int32_t parent_handle = 0;
    JEffectContain* parent = nullptr;
};

TEST_F(CompositeChildBillboards, FollowZeroJumpsAtTheWrapFollowOneEveryFrameAttachTypeTwoNever) {
    const struct {
        int follow;
        int16_t attach_type;
        float x_after_move;  // where the child is in the same cycle
        float x_after_wrap;
    } cases[] = {{0, 0, 0, 3}, {1, 0, 3, 3}, {0, 2, 0, 0}, {1, 2, 0, 0}};
    for (const auto& c : cases) {
        // The previous pass left the composite at x = 3, so position and clock go back before the
        // next child starts.
        parent->m_vPosition = {0, 0, 5};
        SetTime(kStart);
        JEffectBillBoard* bill = Child(c.follow, c.attach_type);
        Update(bill, kStart + 500);
        parent->m_vPosition = {3, 0, 5};
        // 950 lies in the same 1000 ms cycle as 500, so only a child that follows each frame has
        // moved. 1020 is in the next cycle, where follow mode 0 catches up as well.
        Update(bill, kStart + 950);
        EXPECT_FLOAT_EQ(bill->m_vPosition.x, c.x_after_move) << c.follow << " " << c.attach_type;
        Update(bill, kStart + 1020);
        EXPECT_FLOAT_EQ(bill->m_vPosition.x, c.x_after_wrap) << c.follow << " " << c.attach_type;
        bill->Stop();
    }
}

TEST_F(CompositeChildBillboards, ChildrenWaitForTheirCompositeAndCopyItsSizeScale) {
    parent->m_fSizeScale = 2.5f;
    JEffectBillBoard* bill = Child(1, 0);
    EXPECT_FLOAT_EQ(bill->m_fSizeScale, 2.5f);
    parent->m_bChildrenLive = 0;
    const float before = bill->m_fCycle;
    Update(bill, kStart + 500);
    // The child stands at z = 5, so a rebuilt matrix would hold 5 here. The phase below still
    // advances to 0.5: only the placing is held back, not the time.
    EXPECT_FLOAT_EQ(bill->m_matWorld._43, 0) << "no update while the composite's children are stopped";
    EXPECT_EQ(bill->m_fCycle, 0.5f) << before;
}

class BillboardDrawing : public Billboards {
protected:
    std::vector<Call> Draws() { return Calls({Op::kDraw}); }
};

// 250 ms of a 1000 ms spin is a quarter turn, taken backwards as 2 pi - pi / 2 = 3/2 pi. Elements
// 8 and 9 move the result so that the turn is about the texture's centre (0.5, 0.5) and not its
// corner.
TEST_F(BillboardDrawing, TheSpinTurnsTheTextureBackwardsOnceASecond) {
    Record() = TwoKeyBillboard();
    Record().sTextureSpin = 1000;
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    Frame(kStart + 250);
    render->ResetStateCache();
    recorder->ClearCalls();
    bill->Render();
    ASSERT_EQ(Draws().size(), 1u);
    // Each matching call overwrites the last, so the matrix checked is the final one set. It stays
    // empty when none was set, which the size check catches.
    std::vector<float> texture;
    for (const Call& c : Calls({Op::kSetTransform}))
        if (c.args[0] == D3DTS_TEXTURE0) texture = c.floats;
    ASSERT_EQ(texture.size(), 16u);
    // A quarter turn back: 3/2 pi.
    EXPECT_NEAR(texture[0], 0, 1e-5);   // cos
    EXPECT_NEAR(texture[1], -1, 1e-5);  // sin
    EXPECT_NEAR(texture[4], 1, 1e-5);
    EXPECT_NEAR(texture[8], 0, 1e-5);  // 0.5 - 0.5 cos + 0.5 sin
    EXPECT_NEAR(texture[9], 1, 1e-5);  // 0.5 - 0.5 sin - 0.5 cos
    EXPECT_NEAR(bill->m_fSpin, 3 * 3.14159265f / 2, 1e-4);
    EXPECT_THAT(Calls({Op::kSetTextureStageState}),
                Contains(platform::gfx::rec::StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE)));
}

TEST_F(BillboardDrawing, DefinitionsZeroToSevenAreNotDrawnInACinematicButKeepTheirTime) {
    Tables().BillEffect[3] = TwoKeyBillboard();
    Tables().BillEffect[8] = TwoKeyBillboard();
    JEffectBillBoard* low = StartAt(0, 0, 5, 3);
    JEffectBillBoard* high = StartAt(0, 0, 5, 8);
    // The flag is set before the update as well as the drawing, which shows that the update
    // ignores it: the phase reaches 0.3 while definition 3 is not drawn.
    g_bCinematic = 1;
    Frame(kStart + 300);
    EXPECT_FLOAT_EQ(low->m_fCycle, 0.3f);
    recorder->ClearCalls();
    low->Render();
    EXPECT_TRUE(Draws().empty());
    high->Render();
    EXPECT_EQ(Draws().size(), 1u);
    g_bCinematic = 0;
    recorder->ClearCalls();
    low->Render();
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(BillboardDrawing, AdditiveBlendingAndTheCommonStatesPutBack) {
    Record() = TwoKeyBillboard();
    Record().sBlend = 1;
    Record().nFirstFrame = 7;
    JEffectBillBoard* bill = StartAt(0, 0, 5);
    Frame(kStart + 300);
    render->ResetStateCache();
    recorder->ClearCalls();
    bill->Render();
    const auto states = Calls({Op::kSetRenderState});
    EXPECT_THAT(states, Contains(RenderState(D3DRS_DESTBLEND, D3DBLEND_ONE)));
    EXPECT_THAT(states, Contains(RenderState(D3DRS_CULLMODE, D3DCULL_NONE)));
    // The order matters here: the last state set must be the common blend, or whatever is drawn
    // next would still be additive.
    EXPECT_EQ(states.back(), RenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA));
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].draw->type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].draw->textures[0], textures->GetEffectTexture(7));
}

TEST_F(BillboardDrawing, APhaseOutsideTheKeysKeepsTheLastTurnInsteadOfTurningAgain) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard();
    r.nBillType = 0;
    // Phase 0.25 lies between the keys, while 0.75 to 0.77 lie after the last one. If the turn of
    // 0.4 were applied to the kept matrix again, element 0 would go from cos 0.4 to cos 0.8 and on
    // with each frame.
    r.fKeyTime[1] = 0.5f;  // the keys cover the first half of the cycle only
    r.fKeyRotation[0] = r.fKeyRotation[1] = 0.4f;
    JEffectBillBoard* bill = StartAt(3, 0, 5);
    const auto drawn_world = [&] {
        recorder->ClearCalls();
        bill->Render();
        std::vector<float> world;
        for (const Call& c : Calls({Op::kSetTransform}))
            if (c.args[0] == D3DTS_WORLD) world = c.floats;
        return world;
    };
    Frame(kStart + 250);
    const std::vector<float> keyed = drawn_world();
    ASSERT_EQ(keyed.size(), 16u);
    EXPECT_NEAR(keyed[0], std::cos(0.4f), 1e-5);
    EXPECT_NEAR(keyed[12], 3, 1e-5);
    for (DWORD at : {750u, 760u, 770u}) {
        Frame(kStart + at);
        const std::vector<float> kept = drawn_world();
        ASSERT_EQ(kept.size(), 16u);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept[i], keyed[i], 1e-5) << at << " element " << i;
    }
}

TEST_F(BillboardDrawing, ABeamJoinsItsTravelPointsRaisedByTheKeyedLift) {
    BillEffectRecord& r = Record();
    r = TwoKeyBillboard();
    r.nBillType = 3;
    r.fKeyOffsetY[0] = r.fKeyOffsetY[1] = 2;
    JEffectBillBoard* beam = StartAt(0, 0, 5);
    // The end point is set after the start and read at the update. The first strip reaches 1 above
    // and below the lifted line, y = 2 - 1 and 2 + 1; the second reaches 1 to each side of the
    // end, x = 10 - 1 and 10 + 1.
    beam->m_vEndPos = {10, 0, 5};
    Frame(kStart + 500);
    EXPECT_FLOAT_EQ(beam->m_Vertices[0].y, 1) << "start end, lift 2, less the height 1";
    EXPECT_FLOAT_EQ(beam->m_Vertices[3].y, 3);
    EXPECT_FLOAT_EQ(beam->m_Vertices[1].x, 10);
    EXPECT_FLOAT_EQ(beam->m_Vertices[5].x, 9);
    EXPECT_FLOAT_EQ(beam->m_Vertices[6].x, 11);
    recorder->ClearCalls();
    beam->Render();
    EXPECT_EQ(Draws().size(), 2u) << "the second strip";
}

}  // namespace
}  // namespace effect_test
