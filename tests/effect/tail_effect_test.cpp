// The trailing ribbon: what Start builds, the trail behind a moving owner (sampling, history, fades),
// the key colours, view distance and life, and the draw recipe on the recording device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tail_fixture.h"

namespace effect_test {
namespace {

using test_support::TwoKeyTail;

// Ribbons are checked in the buffers Start leaves, in their state after FrameMove or a direct call
// to BuildSegment4 or UpdateTrailFade, and in the calls Render records. The direct calls let a
// test choose the elapsed time and the last position itself instead of reaching them over many
// frames. A mode 0 trail needs two frames before it reacts to its owner, since the first only
// records the position. The recorder is cleared before a Render whose calls are read, so that
// earlier states and draws do not answer for it.
TEST_F(Tails, StartBuildsTheIndexListAndTheRibbonsKeyZerosShapeAsks) {
    JEffectTail* e = StartTail(TwoKeyTail(1, 3));
    ASSERT_NE(e, nullptr);
    // Two triangles join each section to the next: 0, 1, 3 and 0, 3, 2 for the first gap, then the
    // same pattern raised by 2. Three points thus give 12 indices.
    EXPECT_THAT(e->m_Indices, testing::ElementsAre(0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4));
    ASSERT_EQ(e->m_MainVertices.size(), 6u);
    // Vertex 2 belongs to section 1 of sections 0 to 2, so u is 1 / 2.
    EXPECT_EQ(e->m_MainVertices[2].u, 0.5f);
    EXPECT_EQ(e->m_MainVertices[4].v, 1.0f) << "the bottom vertex";
    EXPECT_EQ(e->m_MainVertices[5].v, 0.0f) << "the top vertex";
    EXPECT_EQ(e->m_MainVertices[5].dwColor, 0xFFFFFFFFu);

    struct Case {
        int8_t shape;
        bool main, cross;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true},
                         Case{3, true, false}, Case{9, true, false}, Case{-1, false, false}}) {
        TailEffectRecord r = TwoKeyTail(1, 4);
        // Only key zero's shape is changed, as that is the one Start goes by. Shape -1 still
        // starts, with neither ribbon.
        r.cShape[0] = c.shape;
        JEffectTail* t = StartTail(r);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(!t->m_MainVertices.empty(), c.main) << int{c.shape};
        EXPECT_EQ(!t->m_CrossVertices.empty(), c.cross) << int{c.shape};
    }
    // A ribbon needs at least two sections. 0x10001 is far too many, yet reads as 1 in its low 16
    // bits.
    for (int32_t points : {0, 1, -4, 0x10001}) {
        int32_t handle = -1;
        Record() = TwoKeyTail(1, points);
        // Taken by hand because StartTail returns null on a refusal and would hide the object
        // whose m_bFree is checked.
        auto* refused = Take<JEffectTail>(kEffectGroupTail, &handle);
        EXPECT_EQ(refused->Start(handle, kTailRecord, 0, 0, 5, 0, 0, nullptr, nullptr, 0), 0) << points;
        EXPECT_TRUE(refused->m_bFree);
    }
    EXPECT_EQ(e->Start(1, 100, 0, 0, 0, 0, 0, nullptr, nullptr, 0), 0) << "record 100";
}

TEST_F(Tails, ModesTwoAndThreeNeedTheOwnersModel) {
    Owner(3, 0, 1, 5);
    EXPECT_EQ(StartTail(TwoKeyTail(2, 4), {0, 0, 5}, 3), nullptr);
    EXPECT_EQ(StartTail(TwoKeyTail(3, 4), {0, 0, 5}, -1), nullptr);
    // The same slot now gets a model with bones. The ribbon holds the owner's own model pointer,
    // not a copy.
    JHuman& owner = Owner(3, 0, 1, 5, {{0, 1, 5}, {1, 1, 5}});
    JEffectTail* e = StartTail(TwoKeyTail(3, 4), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_pBoneModel, owner.m_pSkinModel);
}

TEST_F(Tails, TheTrailSamplesOnlyWhenTheSamplingPeriodWraps) {
    JHuman& owner = Owner(3, 0, 1, 5);
    JEffectTail* e = StartTail(TwoKeyTail(0, 8), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    struct Case {
        uint32_t last, e;
        bool sampled;
    };
    // p = 100: a sample when e < 45 after the last moving frame's e > 55.
    for (const Case c : {Case{60, 40, true}, Case{56, 0, true}, Case{55, 0, false}, Case{90, 45, false},
                         Case{90, 44, true}, Case{30, 10, false}}) {
        // The history is emptied for each case, so its size afterwards is 1 for a sample and 0 for
        // none. The pairs 55 then 0 and 90 then 45 sit exactly on the two limits, which are both
        // exclusive.
        e->m_vecPoints.clear();
        e->m_dwLastElapsed = c.last;
        e->BuildSegment4(owner, 1, c.e, 100, 0, 0, 0);
        EXPECT_EQ(e->m_vecPoints.size(), c.sampled ? 1u : 0u) << c.last << " then " << c.e;
    }
}

TEST_F(Tails, TheHistoryKeepsTheNewestNMinusOnePoints) {
    JHuman& owner = Owner(3, 0, 1, 5);
    JEffectTail* e = StartTail(TwoKeyTail(0, 4), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 5; ++i) {
        owner.m_fX = static_cast<float>(i);
        // A last elapsed time of 90 followed by 0 is a wrap of the period of 100, so each pass of
        // the loop records one sample.
        e->m_dwLastElapsed = 90;
        e->BuildSegment4(owner, 0.5f, 0, 100, 0, 0, 0);
    }
    // Four points leave room for three samples: of x = 0 to 4 the values 2, 3 and 4 stay, oldest
    // at the front.
    ASSERT_EQ(e->m_vecPoints.size(), 3u);
    EXPECT_EQ(e->m_vecPoints.front().x, 2.0f) << "the two oldest dropped";
    // The newest sample is section 1, the oldest section 3; the raised edge is the width above.
    EXPECT_TRUE(Near(MainAt(e, 2), {4, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 6), {2, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 7), {2, 1.5f, 5}));
}

TEST_F(Tails, TheFirstFrameRecordsTheOwnerAndUntilFullTheTrailLiesAtItsFeet) {
    JHuman& owner = Owner(3, 0, 1, 5);
    JEffectTail* e = StartTail(TwoKeyTail(0, 4), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Move(e, kStart + 50), 1);
    EXPECT_TRUE(Near(e->m_vLastOwnerPos, {0, 1, 5}));
    EXPECT_EQ(e->m_dwMoveStart, 0u) << "the first frame only records";
    owner.m_fX = 1;
    Move(e, kStart + 70);
    EXPECT_NE(e->m_dwMoveStart, 0u);
    recorder->ClearCalls();
    render->ResetStateCache();
    EXPECT_EQ(e->Render(), 1);
    // The history is not full after two frames, so every section sits at the owner's present
    // position instead of being spread along its path.
    for (const EffectQuadVertex& v : e->m_MainVertices) EXPECT_TRUE(Near(At(v), {1, 1, 5}));
}

TEST_F(Tails, AnOwnerOnGroundOfHeightZeroAlwaysMoves) {
    for (float height : {1.0f, 0.0f}) {
        Owner(3, 0, height, 5);
        JEffectTail* e = StartTail(TwoKeyTail(0, 4), {0, 0, 5}, 3);
        ASSERT_NE(e, nullptr);
        const DWORD start = Now();
        Move(e, start + 50);
        // The owner stands still between the two frames, so the height alone decides which start
        // time is set: the still one at height 1, the moving one at height 0.
        Move(e, start + 70);
        EXPECT_EQ(e->m_dwStillStart != 0, height != 0) << height;
        EXPECT_EQ(e->m_dwMoveStart != 0, height == 0) << height;
    }
}

TEST_F(Tails, TheTrailFadesOutWhileTheOwnerStandsAndInWhileItMoves) {
    JHuman& owner = Owner(3, 0, 1, 5);
    JEffectTail* e = StartTail(TwoKeyTail(0, 4), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    // The key's alpha is the level the trail fades in to and the trail's alpha is the present
    // level; both start at 0.8.
    e->m_fKeyAlpha = 0.8f;
    e->m_fTrailAlpha = 0.8f;
    e->m_vLastOwnerPos = {0, 1, 5};
    e->UpdateTrailFade(owner, 1000, 400);
    EXPECT_EQ(e->m_dwFadeEnd, 1400u);
    // The fade out ends at 1000 + 400 = 1400. At 1200 there are 200 of 400 ms left, so alpha is
    // 0.8 x 0.5 = 0.4.
    e->UpdateTrailFade(owner, 1200, 400);
    EXPECT_FLOAT_EQ(e->m_fTrailAlpha, 0.4f) << "half way out";
    e->UpdateTrailFade(owner, 1401, 400);
    EXPECT_EQ(e->m_fTrailAlpha, 0.0f);
    EXPECT_EQ(e->m_dwFadeEnd, 0u);

    // The owner stays at x = 2 against a recorded x of 0, and the fade in runs on over the next
    // three calls without a further step.
    owner.m_fX = 2;
    e->UpdateTrailFade(owner, 2000, 400);
    e->UpdateTrailFade(owner, 2200, 400);
    EXPECT_FLOAT_EQ(e->m_fTrailAlpha, 0.4f) << "half way in";
    e->UpdateTrailFade(owner, 2401, 400);
    EXPECT_FLOAT_EQ(e->m_fTrailAlpha, 0.8f);
    // A fade time of 0 fades at once instead of dividing by it.
    e->UpdateTrailFade(owner, 3000, 0);
    EXPECT_FLOAT_EQ(e->m_fTrailAlpha, 0.8f);
    owner.m_fX = 0;
    e->m_vLastOwnerPos = {0, 1, 5};
    e->m_dwFadeEnd = 0;
    // Standing again with a fade time of 0, the trail drops to zero in this one call.
    e->UpdateTrailFade(owner, 3100, 0);
    EXPECT_EQ(e->m_fTrailAlpha, 0.0f);
}

TEST_F(Tails, KeysColourTheRibbonsAndWithoutTwoKeysTheyStayWhite) {
    for (int keys : {0, 1, 2, 40}) {
        TailEffectRecord r = TwoKeyTail(1, 3);
        r.nKeyCount = keys;
        // Equal colours in both keys make the expected value independent of the time between them.
        // A count of 40 goes beyond the two keys filled here and must still give their colour.
        r.dwKeyColour[0] = r.dwKeyColour[1] = 0x80FF0000;
        JEffectTail* e = StartTail(r);
        ASSERT_NE(e, nullptr);
        Move(e, Now() + 500);
        const uint32_t expected = keys >= 2 ? 0x80FF0000u : 0xFFFFFFFFu;
        for (const EffectQuadVertex& v : e->m_MainVertices) EXPECT_EQ(v.dwColor, expected) << keys;
        e->Stop();
    }
}

TEST_F(Tails, BeyondTheViewDistanceTheRibbonCollapsesAndIsNotDrawn) {
    TailEffectRecord r = TwoKeyTail(1, 3);
    r.fViewDistance = 10;
    for (int k = 0; k < 2; ++k) r.fEndOffsetX[k] = 2;
    JEffectTail* e = StartTail(r, {0, 0, 8});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Move(e, kStart + 500), 1);
    // The end section straddles the position plus the offset, across the beam.
    EXPECT_TRUE(Near(MainAt(e, 4), {2, -0.5f, 8}));
    // The ribbon at z = 8 was 8 units from the eye, within 10; from z = -5 it is 13 away.
    LookFrom({0, 0, -5}, {0, 0, 1});
    EXPECT_EQ(Move(e, kStart + 520), 0);
    for (const EffectQuadVertex& v : e->m_MainVertices) EXPECT_TRUE(Near(At(v), {0, 0, 0}));
    recorder->ClearCalls();
    EXPECT_EQ(e->Render(), 0);
    EXPECT_TRUE(Calls({Op::kDraw}).empty());
}

TEST_F(Tails, TheLifeEndsInTheFirstFrameThatReachesIt) {
    JEffectTail* e = StartTail(TwoKeyTail(1, 3), {0, 0, 5}, -1, nullptr, nullptr, 300);
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 299);
    EXPECT_FALSE(e->m_bFree);
    // Reaching the life of 300 ms is enough to end it; the time need not pass it.
    Move(e, kStart + 300);
    EXPECT_TRUE(e->m_bFree);
    EXPECT_TRUE(e->m_MainVertices.empty());
    EXPECT_EQ(e->m_sTexture, -1);
}

TEST_F(Tails, AStoppedTailLeavesNoHandleWithItsOwner) {
    JHuman& owner = Owner(3, 0, 1, 5);
    JEffectTail* e = StartTail(TwoKeyTail(0, 4), {0, 0, 5}, 3, nullptr, nullptr, 300);
    ASSERT_NE(e, nullptr);
    e->m_nAttachPoint = 4;
    // The owner stores the pool index as its handle. Left behind, it would point at a pool entry
    // that is free for another effect.
    owner.AttachEffectHandle(4, static_cast<int16_t>(e->m_nPoolIndex), 0);
    Move(e, kStart + 400);
    EXPECT_TRUE(e->m_bFree);
    for (int16_t handle : owner.m_EffectHandles[4]) EXPECT_EQ(handle, kNoHandle);
}

TEST_F(Tails, TheTrailDrawsWithItsFadeAsTextureFactorAndPutsCullingBack) {
    Owner(3, 0, 1, 5);
    TailEffectRecord r = TwoKeyTail(0, 4);
    r.cBlend = 1;
    JEffectTail* e = StartTail(r, {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 50);
    // Set after Move, because the frame step is what computes the fade.
    e->m_fTrailAlpha = 0.25f;
    recorder->ClearCalls();
    render->ResetStateCache();
    ASSERT_EQ(e->Render(), 1);
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0x3FFFFFFFu) << "int(0.25 x 255) << 24 | 0xFFFFFF";
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    // RenderState answers with the last value recorded, so this sees the state Render leaves
    // behind, not the one it draws with.
    EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 0u);
    const std::vector<Call> draws = Calls({Op::kDraw});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].draw->indexed);
    // Four points make three gaps of two triangles each.
    EXPECT_EQ(draws[0].draw->primitive_count, 6u);
    EXPECT_EQ(draws[0].draw->stride, 24u);
    EXPECT_EQ(draws[0].draw->fvf, kEffectQuadFvf);

    // Modes 1 and 2 draw the cross ribbon after the main one.
    TailEffectRecord both = TwoKeyTail(1, 4);
    both.cShape[0] = 2;
    JEffectTail* beam = StartTail(both);
    ASSERT_NE(beam, nullptr);
    Move(beam, kStart + 500);
    recorder->ClearCalls();
    ASSERT_EQ(beam->Render(), 1);
    EXPECT_EQ(Calls({Op::kDraw}).size(), 2u);
    // 0xDEADBEEF is what RenderState returns when no call set the state since the recorder was
    // cleared.
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0xDEADBEEFu) << "only the trail sets a texture factor";
}

}  // namespace
}  // namespace effect_test
