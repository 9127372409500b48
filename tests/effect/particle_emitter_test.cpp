// The particle emitter: what starts and what does not, the order of its random draws, and the
// per-frame update of its cycle (key segments, visibility, rotation wrap, first-instant hiding).
#include <cmath>

#include "base/options.h"
#include "particle_fixture.h"

namespace particle_test {
namespace {

using Emitter = ParticleWorld;

// The count is the record's low byte read as a signed number: 0x180 gives -128, 0x1FF gives -1 and
// 0x10005 gives 5. Negative counts are refused. With the effect option at 0, 30 is cut to 10 and
// fits; at 1 it stays 30 and is refused, while 15 is accepted. Zero is valid and starts an emitter
// without particles.
TEST_F(Emitter, ParticleCountsDecideWhetherItStarts) {
    const struct {
        int32_t count;
        int effect_option;
        int expected;  // -1: not started
    } cases[] = {
        {30, 0, 10},                                 // reduced effects keep a third
        {30, 1, -1},                                 // too many for one emitter
        {15, 1, 15},     {0, 1, 0}, {0x180, 1, -1},  // the low byte read as -128
        {0x1FF, 0, -1},                              // -1
        {0x10005, 1, 5},                             // only the low byte counts
    };
    for (const auto& c : cases) {
        // The option is set before Start, which settles the particle count; m_cCount is then
        // checked straight after it.
        g_Options.Effect = c.effect_option;
        Record() = QuadRecord();
        Record().nParticleCount = c.count;
        int32_t handle = 0;
        JEffectParticle* e = Take(&handle);
        ASSERT_NE(e, nullptr);
        const int started =
            e->Start(handle, kRecord, 0, 0, 10, 0, 0, 0, 0, 0, 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, 0);
        if (c.expected < 0) {
            EXPECT_EQ(started, 0) << c.count;
            EXPECT_EQ(e->m_bFree, 1) << "the entry stays free";
        } else {
            EXPECT_EQ(started, 1) << c.count;
            EXPECT_EQ(e->m_bFree, 0);
            EXPECT_EQ(e->m_cCount, c.expected) << c.count;
            e->Stop();
        }
    }
}

TEST_F(Emitter, ARecordPastTheTableIsIgnoredAndElapsedTimeStartsItEarlier) {
    Record() = QuadRecord();
    int32_t handle = 0;
    JEffectParticle* e = Take(&handle);
    // The table size is the first index past the end, and -1 lies just before the start. Neither
    // may be read.
    for (int index : {kPartEffectCount, -1}) {
        EXPECT_EQ(e->Start(handle, index, 0, 0, 10, 0, 0, 0, 0, 0, 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, 0), 0);
        EXPECT_EQ(e->m_bFree, 1);
        EXPECT_EQ(e->m_nDefIndex, 0) << "nothing taken from it";
    }
    // FrameMove on an entry that was not started returns 1, the same result as in the frame where
    // an effect's life runs out.
    EXPECT_EQ(e->FrameMove(Now()), 1);

    // The last argument is time already passed: the start moves back to kStart - 300. At kStart +
    // 200 the emitter is 500 ms into its 1000 ms period, hence a cycle of 0.5.
    JEffectParticle* late = StartAt({0, 0, 10}, kRecord, 300);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->m_dwStartTime, kStart - 300);
    EXPECT_EQ(late->m_dwPeriod, 1000u) << "the record's period";
    EXPECT_EQ(late->m_bEndless, 1) << "life 0";
    Move(late, kStart + 200);
    EXPECT_FLOAT_EQ(late->m_fCycle, 0.5f);
}

// Rotation offsets are drawn first, axis by axis for both particles, and an axis without the flag
// uses no number. Then each particle takes three numbers for its drift and three for its motion.
// One draw more or less would shift every value after it.
TEST_F(Emitter, RandomDrawsComeInTheirOrder) {
    ParticleEffectRecord& r = Record() = QuadRecord(2);
    r.byRandomRotation[0] = 1;
    r.byRandomRotation[2] = 1;
    r.byDriftMode = 1;
    r.byDriftRangeXZ = 10;  // 1.0
    r.byDriftRangeY = 20;   // 2.0
    r.cMotionType = 1;
    r.fMotion[0] = 10;  // speed range
    r.fMotion[1] = 20;
    r.fMotion[3] = 1;                                         // tilt range 0..1
    r.fMotion[4] = 1;                                         // azimuth range 1..0
    // Must exist before StartAt, because the numbers are drawn inside Start.
    test_support::ScriptedRand rand({250, 500, 750, 100,      // rotation offsets: A for both, then C
                                     3, 7, 9, 200, 400, 600,  // particle 0: drift x y z, r1 r2 r3
                                     0, 5, 1, 999, 0, 500});  // particle 1
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    const ParticleState& p0 = e->m_Particles[0];
    const ParticleState& p1 = e->m_Particles[1];
    // An offset is the draw in thousandths of a full turn: 250 gives pi / 2 and 750 gives 1.5 pi.
    EXPECT_FLOAT_EQ(p0.fRotationOffset[0], kPi / 2);
    EXPECT_FLOAT_EQ(p1.fRotationOffset[0], kPi);
    EXPECT_FLOAT_EQ(p0.fRotationOffset[1], 0);
    EXPECT_FLOAT_EQ(p0.fRotationOffset[2], 1.5f * kPi);
    EXPECT_NEAR(p1.fRotationOffset[2], 0.2f * kPi, 1e-5);
    // Drift comes in tenths, centred on zero and multiplied by the range: 3 gives (0.3 - 0.5) *
    // 1.0 = -0.2, and for y, 7 gives (0.7 - 0.5) * 2.0 = 0.4.
    EXPECT_NEAR(p0.vDrift.x, -0.2f, 1e-6);
    EXPECT_NEAR(p0.vDrift.y, 0.4f, 1e-6);
    EXPECT_NEAR(p0.vDrift.z, 0.4f, 1e-6);
    EXPECT_NEAR(p1.vDrift.x, -0.5f, 1e-6);
    EXPECT_NEAR(p1.vDrift.y, 0, 1e-6);
    EXPECT_NEAR(p1.vDrift.z, -0.4f, 1e-6);
    // r1 picks the speed, r2 the tilt, r3 the azimuth.
    EXPECT_NEAR(p0.fTilt, 0.6f, 1e-6);
    EXPECT_NEAR(p0.fAzimuth, 0.6f, 1e-6);
    // Draws count down from the upper end of a range: 200 gives the speed 20 - 0.2 * 10 = 18, and
    // 400 gives the tilt 1 - 0.4 = 0.6. Tilt is measured from the y axis, so y takes the cosine.
    // The reversed azimuth range 1..0 gives 0 + 0.6 = 0.6.
    EXPECT_NEAR(p0.vVelocity.y, std::cos(0.6f) * 18.0f, 1e-4);
    EXPECT_NEAR(p0.vVelocity.x, std::sin(0.6f) * std::cos(0.6f) * 18.0f, 1e-4);
    EXPECT_NEAR(p1.fTilt, 1.0f, 1e-6);
    EXPECT_NEAR(p1.fAzimuth, 0.5f, 1e-6);
    EXPECT_NEAR(p1.vVelocity.y, std::cos(1.0f) * 10.01f, 1e-4);
}

TEST_F(Emitter, AnInnerKeyTimeAppliesBothSegments) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.nKeyCount = 3;
    r.fKeyTime[0][1] = 0.5f;
    r.fKeyTime[0][2] = 1.0f;
    r.dwKeyColour[0][0] = 0xFF000000;
    r.dwKeyColour[0][1] = 0x80102030;
    r.dwKeyColour[0][2] = 0x00FFFFFF;
    // A matrix placement at a point without a frame writes no position: only the drift moves it.
    r.nAttachMode = 1;
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    e->m_nAttachPoint = 23;
    e->m_Particles[0].vDrift = {1, 0, 0};
    // The expected positions add up over the two moves. At 250 ms one segment adds the drift of 1.
    // At 500 ms the cycle is exactly 0.5, which ends the first segment and begins the second, so
    // the drift is added twice more and x reaches 3.
    Move(e, kStart + 250);
    EXPECT_FLOAT_EQ(e->m_Particles[0].vPosition.x, 1) << "one segment";
    Move(e, kStart + 500);
    EXPECT_FLOAT_EQ(e->m_Particles[0].vPosition.x, 3) << "both segments: the drift twice";
    EXPECT_EQ(e->m_Particles[0].dwColour, 0x80102030u) << "the later segment's start";
}

TEST_F(Emitter, APositionNoSegmentCoversKeepsTheParticlesState) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.fKeyTime[0][0] = 0.2f;
    r.fKeyTime[0][1] = 0.4f;
    r.fWidth[0][0] = 2;
    r.fWidth[0][1] = 4;
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    // The keys cover 0.2 to 0.4 of the cycle. At 0.3 the width is halfway between 2 and 4, which
    // is 3. At 0.6 no segment applies, and width and position keep their last values.
    Move(e, kStart + 300);
    EXPECT_FLOAT_EQ(e->m_Particles[0].fWidth, 3);
    const D3DVECTOR before = e->m_Particles[0].vPosition;
    Move(e, kStart + 600);
    EXPECT_FLOAT_EQ(e->m_Particles[0].fWidth, 3);
    EXPECT_EQ(e->m_Particles[0].vPosition.z, before.z);
}

TEST_F(Emitter, TheFirstUpdateAfterAnEmissionHasNoStep) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.cMotionType = 5;
    r.fMotion[0] = r.fMotion[1] = 1;
    r.fMotion[6] = 5;  // fall
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    // An update at the start time has no time behind it, so the step and the fall stay 0. After
    // 100 ms the step is 5, which makes one step 20 ms long.
    Move(e, kStart);
    EXPECT_EQ(e->m_fFrameStep, 0);
    EXPECT_EQ(e->m_fFall, 0);
    EXPECT_FLOAT_EQ(e->m_Particles[0].vDisplacement.y, 0);
    Move(e, kStart + 100);
    EXPECT_FLOAT_EQ(e->m_fFrameStep, 5);
    EXPECT_GT(e->m_Particles[0].vDisplacement.y, 0);
}

// The hiding applies to an elapsed time of exactly 0 and is over 1 ms later. At 1000 ms the cycle
// is back at its start, but the effect stays visible.
TEST_F(Emitter, AnEffectWithALifeHidesTheFirstInstantOfItsFirstCycle) {
    Record() = QuadRecord();
    Record().dwLife = 5000;
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Move(e, kStart), 0);
    EXPECT_EQ(e->m_bVisible, 0);
    EXPECT_EQ(Move(e, kStart + 1), 1);
    EXPECT_EQ(e->m_bVisible, 1);
    EXPECT_EQ(Move(e, kStart + 1000), 1) << "later cycles start shown";
    EXPECT_EQ(Move(e, kStart + 5001), 1);
    EXPECT_EQ(e->m_bFree, 1) << "its life ran out";
}

TEST_F(Emitter, RotationAboveAFullTurnIsReducedOnceAndNegativesStay) {
    const struct {
        // 7.0 becomes 0.717, but 14.0 becomes 7.717, still more than a full turn, because 2 pi is
        // subtracted once and not until the angle fits.
        float key, expected;
    } cases[] = {{7.0f, 7.0f - 2 * kPi}, {14.0f, 14.0f - 2 * kPi}, {-1.0f, -1.0f}, {6.0f, 6.0f}};
    for (const auto& c : cases) {
        ParticleEffectRecord& r = Record() = QuadRecord();
        r.fRotationA[0][0] = r.fRotationA[0][1] = c.key;
        JEffectParticle* e = StartAt({0, 0, 10});
        ASSERT_NE(e, nullptr);
        Move(e, kStart + 100);
        EXPECT_NEAR(e->m_Particles[0].fRotation[0], c.expected, 1e-5) << c.key;
        e->Stop();
    }
}

TEST_F(Emitter, BeyondItsVisibleDistanceItIsHidden) {
    const struct {
        float distance, z;
        // A distance of 0 or below falls back to 80: z = 79 is shown and z = 81 is hidden. A
        // positive distance is used as given. Start succeeds in all five cases; the check is made
        // when the emitter moves.
        int visible;
    } cases[] = {{0, 79, 1}, {0, 81, 0}, {100, 99, 1}, {100, 101, 0}, {-5, 81, 0}};
    for (const auto& c : cases) {
        Record() = QuadRecord();
        Record().fViewDistance = c.distance;
        JEffectParticle* e = StartAt({0, 0, c.z});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Move(e, kStart + 100), c.visible) << c.distance << " " << c.z;
        EXPECT_EQ(e->m_bVisible, c.visible);
        e->Stop();
    }
}

TEST_F(Emitter, SetColourTintsTheLiveParticles) {
    Record() = QuadRecord(3);
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    // Three particles are live, at indexes 0 to 2. The slot behind them gets a marker value, which
    // shows that SetColour stops at the count and does not run over the whole array.
    e->m_Particles[3].dwColour = 7;
    e->SetColour(0x80FF3300);
    EXPECT_EQ(e->m_Particles[2].dwColour, 0x80FF3300u);
    EXPECT_EQ(e->m_Particles[3].dwColour, 7u) << "not a live particle";
    EXPECT_FLOAT_EQ(e->m_Particles[0].fColour[0], 1.0f);
    EXPECT_FLOAT_EQ(e->m_Particles[0].fColour[1], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(e->m_Particles[0].fColour[2], 0);
    EXPECT_FLOAT_EQ(e->m_Particles[0].fColour[3], 0x80 / 255.0f);
}

TEST_F(Emitter, BadRecordsStartNothingOrDrawNothingWithinBounds) {
    ParticleEffectRecord& r = Record() = QuadRecord(15);
    r.nKeyCount = 1000;  // taken as 8
    r.sFadeMode = 3;
    r.sFadePeriod = 0;  // no fade instead of a division by zero
    for (int p = 0; p < kMaxParticles; ++p) {
        // Eight keys at k / 7 fill the cycle from 0 to 1, so once the count is cut to 8 there is a
        // segment for every position, including those with NaN values.
        for (int k = 0; k < kParticleKeys; ++k) r.fKeyTime[p][k] = static_cast<float>(k) / 7;
        r.dwKeyColour[p][3] = 0xFFFFFFFF;
        r.fWidth[p][2] = std::nanf("");
    }
    r.fOffsetX[4][3] = std::nanf("");
    r.nFrameCount = 40;
    r.dwFramePeriod = 10;
    r.nFirstFrame = 3000;
    JEffectParticle* e = StartAt({0, 0, 10});
    ASSERT_NE(e, nullptr);
    // Steps of 37 ms do not divide the 1000 ms cycle evenly, so the second cycle is sampled at
    // other positions than the first. Render returns 0 while the emitter is visible, since its
    // textures are missing, and 1 while it is hidden.
    for (DWORD t = kStart; t < kStart + 2000; t += 37) {
        Move(e, t);
        EXPECT_EQ(e->Render(), e->m_bVisible ? 0 : 1) << "frames past the texture store draw nothing";
    }
    EXPECT_EQ(e->m_fFade, 0);
}

}  // namespace
}  // namespace particle_test
