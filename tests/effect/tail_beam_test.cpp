// Beams of the trailing ribbon: the rebuild rates, the alternation of the strips, pinned ends and
// jitter, the bone ends, and the four curve shapes.
#include <gtest/gtest.h>

#include "tail_fixture.h"

namespace effect_test {
namespace {

using test_support::TwoKeyTail;

// Ribbons stretched from an owner to a target, or between two bones, are started from hand-filled
// records, stepped with Move at chosen times and judged by the vertices left in them. The fixture
// keeps both characters so that a test can shift the target between calls. Main vertices come in
// pairs, one pair per section with the bottom at the even index and the top at the odd one, so N
// points end in vertices 2N - 2 and 2N - 1. A vertex still at (0, 0, 0) shows that nothing has
// been built yet.
class Beams : public Tails {
protected:
    // An owner at (0, 1, 5) and a target at (4, 1, 5), slots 3 and 4.
    void SetUp() override {
        Tails::SetUp();
        owner = &Owner(3, 0, 1, 5, {{0, 1, 5}, {4, 1, 5}});
        target = &Owner(4, 4, 1, 5);
    }
    JEffectTail* StartBeam(const TailEffectRecord& r) { return StartTail(r, {0, 0, 5}, 3, target); }
    // Both keys get the same rate and amplitude, so these settings do not depend on how far the
    // keys have run.
    static TailEffectRecord Beam(int16_t mode, int points, uint32_t rate, float amplitude = 0) {
        TailEffectRecord r = TwoKeyTail(mode, points);
        for (int k = 0; k < 2; ++k) {
            r.dwRate[k] = rate;
            r.fAmplitudeX[k] = r.fAmplitudeY[k] = r.fAmplitudeZ[k] = amplitude;
        }
        return r;
    }
    JHuman* owner = nullptr;
    JHuman* target = nullptr;
};

TEST_F(Beams, WithARateOfTwoEveryOtherCallBuildsAndAFreshObjectSkipsItsFirst) {
    JEffectTail* e = StartBeam(Beam(1, 4, 2));
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 100);
    EXPECT_TRUE(Near(MainAt(e, 0), {0, 0, 0})) << "the first call only arms the switch";
    Move(e, kStart + 120);
    EXPECT_TRUE(Near(MainAt(e, 0), {0, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 6), {4, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 7), {4, 2, 5})) << "upright: the top one width above";
    // Shifting the target tells a skipped call from a build: x stays 4 after the next Move and
    // becomes 6 after the one that follows.
    target->m_fX = 6;
    Move(e, kStart + 140);
    EXPECT_TRUE(Near(MainAt(e, 6), {4, 1, 5})) << "skipped";
    Move(e, kStart + 160);
    EXPECT_TRUE(Near(MainAt(e, 6), {6, 1, 5}));
}

TEST_F(Beams, ModesOneAndFourRebuildOnlyAtTheirRates) {
    struct Case {
        int16_t mode;
        uint32_t rate;
        DWORD now;
        bool built;
    };
    // kStart + 100 is even and leaves 2 by 3; kStart + 101 is odd and a multiple of 3.
    DWORD base = kStart;
    for (const Case c :
         {Case{4, 0, kStart + 100, false}, Case{4, 5, kStart + 100, false}, Case{1, 9, kStart + 100, false},
          Case{4, 1, kStart + 100, true}, Case{1, 1, kStart + 100, true}, Case{4, 3, kStart + 100, true},
          Case{4, 3, kStart + 101, false}, Case{1, 4, kStart + 101, true}, Case{1, 4, kStart + 100, false}}) {
        // Each case starts 600 ms after the last: the parity and the remainder by 3 stay.
        base += 600;
        SetTime(base);
        JEffectTail* e = StartBeam(Beam(c.mode, 4, c.rate));
        ASSERT_NE(e, nullptr);
        // Raised by hand so that the skipped first call of a fresh object cannot pass for a rate
        // that refuses to build.
        e->m_bMainSkip = 1;
        Move(e, base + (c.now - kStart));
        EXPECT_EQ(!Near(MainAt(e, 0), {0, 0, 0}), c.built) << c.mode << " rate " << c.rate << " at " << c.now;
        e->Stop();
    }
}

TEST_F(Beams, ModeFourWithoutTargetAimsAtTheOrigin) {
    JEffectTail* e = StartTail(Beam(4, 4, 1, 2.0f), {0, 0, 5}, 3);
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 100);
    EXPECT_TRUE(Near(MainAt(e, 0), {0, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 6), {0, 0, 0}));
    // Inner sections lie at m / N of the way, not m / (N - 1). With 4 points section 1 is at 1/4,
    // so y is 1 - 0.25 and z is 5 - 1.25; the last section then jumps onto the end.
    EXPECT_TRUE(Near(MainAt(e, 2), {0, 0.75f, 3.75f}))
        << "a quarter of the way, mode 4 forcing the jitter off";
}

TEST_F(Beams, TheEndsArePinnedAndSmallAmplitudesAddNoJitter) {
    JEffectTail* e = StartBeam(Beam(1, 8, 1, 1.0f));
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 100);
    EXPECT_TRUE(Near(MainAt(e, 0), {0, 1, 5}));
    EXPECT_TRUE(Near(MainAt(e, 14), {4, 1, 5}));
    bool jittered = false;
    // The pinned sections 0 and 7 are left out, and one section off the straight line is enough to
    // prove jitter.
    for (int m = 1; m < 7; ++m) jittered |= !Near(MainAt(e, 2 * m), {0.5f * static_cast<float>(m), 1, 5});
    EXPECT_TRUE(jittered);

    JEffectTail* calm = StartBeam(Beam(1, 8, 1, 0.05f));
    ASSERT_NE(calm, nullptr);
    Move(calm, kStart + 120);
    for (int m = 0; m < 7; ++m)
        EXPECT_TRUE(Near(MainAt(calm, 2 * m), {0.5f * static_cast<float>(m), 1, 5})) << m;
}

TEST_F(Beams, BoneBeamsJoinTheBonesAndAMissingBoneUsesTheEffectsPosition) {
    TailEffectRecord r = Beam(2, 4, 1);
    r.cShape[0] = r.cShape[1] = 1;
    JEffectTail* e = StartBeam(r);
    ASSERT_NE(e, nullptr);
    Move(e, kStart + 100);
    ASSERT_FALSE(e->m_CrossVertices.empty());
    // The cross strip straddles each end across the beam (the beam along x turns to z).
    const auto& cross = e->m_CrossVertices;
    EXPECT_TRUE(Near(At(cross[0]), {0, 1, 5.5f}));
    EXPECT_TRUE(Near(At(cross[7]), {4, 1, 4.5f}));

    // The owner's model has two bones, so index 7 finds none.
    r.nStartBone[0] = r.nStartBone[1] = 7;
    JEffectTail* far = StartBeam(r);
    ASSERT_NE(far, nullptr);
    Move(far, kStart + 120);
    // From the effect's own position (0, 0, 5) toward the end bone.
    const float r17 = std::sqrt(17.0f);
    // The beam runs along (4, 1, 0), whose length is sqrt(17). The offset (0, -0.5, 2) / sqrt(17)
    // is 0.5 long, half the width.
    EXPECT_TRUE(Near(At(far->m_CrossVertices[0]), {0, -0.5f / r17, 5 + 2.0f / r17}));
}

TEST_F(Beams, CurveShapesFollowTheirFormulas) {
    // Multiples of 6 keep the B-spline's sixths whole: at t = 0 shape 5 gives (P0 + 4 P1 + P2) / 6
    // = (1, 4, 1).
    const D3DVECTOR P[4] = {{6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {6, 6, 6}};
    struct Case {
        int shape;
        float t;
        D3DVECTOR expected;
    };
    // Shape 6 runs from P1 to P2 and shape 7 from P0 to P3. Shape 8 runs from P0 to P1 with P2 and
    // P3 as tangents, so its middle x is 3 + (0 - 6) / 8 = 2.25. Shape 4 is no curve and answers
    // P0.
    for (const Case c :
         {Case{5, 0, {1, 4, 1}}, Case{5, 0.5f, {0.25f, 3, 3}}, Case{5, 1, {1, 2, 5}}, Case{6, 0, {0, 6, 0}},
          Case{6, 0.5f, {-0.75f, 3, 3}}, Case{6, 1, {0, 0, 6}}, Case{7, 0, {6, 0, 0}},
          Case{7, 0.5f, {1.5f, 3, 3}}, Case{7, 1, {6, 6, 6}}, Case{8, 0, {6, 0, 0}},
          Case{8, 0.5f, {2.25f, 2.25f, 0}}, Case{8, 1, {0, 6, 0}}, Case{4, 0.5f, {6, 0, 0}}})
        EXPECT_TRUE(Near(JEffectTail::CurvePoint(c.shape, c.t, P), c.expected)) << c.shape << " at " << c.t;
}

TEST_F(Beams, TheBSplinePinsBothEndsAndTheHermiteOnlyItsLastTopVertex) {
    for (int8_t shape : {5, 8}) {
        TailEffectRecord r = Beam(3, 6, 1000);
        for (int k = 0; k < 2; ++k) {
            r.cShape[k] = shape;
            r.cStep[k] = 10;
        }
        JEffectTail* e = StartBeam(r);
        ASSERT_NE(e, nullptr);
        const DWORD start = Now();
        Move(e, start + 100);
        Move(e, start + 300);
        EXPECT_TRUE(Near(MainAt(e, 11), {4, 2, 5})) << int{shape};
        // Comparing with shape == 5 also demands that the Hermite misses these three points, not
        // merely that the B-spline meets them.
        EXPECT_EQ(Near(MainAt(e, 10), {4, 1, 5}), shape == 5) << int{shape};
        EXPECT_EQ(Near(MainAt(e, 0), {0, 1, 5}), shape == 5) << int{shape};
        EXPECT_EQ(Near(MainAt(e, 1), {0, 2, 5}), shape == 5) << int{shape};
        e->Stop();
    }
}

TEST_F(Beams, TheCurveWaveTurnsOverAtEachWrapOfItsRate) {
    TailEffectRecord r = Beam(3, 6, 1000);
    for (int k = 0; k < 2; ++k) {
        r.cShape[k] = 7;
        r.cStep[k] = 10;
    }
    JEffectTail* e = StartBeam(r);
    ASSERT_NE(e, nullptr);
    e->m_bMainSkip = 1;
    e->m_fLastPhase = 0.9f;
    SetTime(10100);
    Move(e, 10100);
    EXPECT_EQ(e->m_bCurveSign, 1) << "phase 0.1 after 0.9";
    e->m_bMainSkip = 1;
    // Phase 0.5 after 0.1 is no wrap, so the sign must stay.
    Move(e, 10500);
    EXPECT_EQ(e->m_bCurveSign, 1);
}

}  // namespace
}  // namespace effect_test
