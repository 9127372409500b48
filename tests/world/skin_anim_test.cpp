// Skeletal animation: key frames and their fractions from the clock, looping and play-once motions,
// blended switches, refused switches, held one-frame motions and keys outside their arrays. The
// keys translate bone b in absolute frame f to (f, b, 0), so a pose's x is its frame.
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace world_test {
namespace {

constexpr int kStart = 100000;

class SkinAnimation : public SkinTest {
protected:
    void SetUp() override {
        StartSkins();
        // Motions: 0 ten frames, 1 one frame, 2 five frames (starting at 11), 3 twelve (at 16).
        DescribeSkinKind({.parts = 0, .frames = {10, 1, 5, 12}});
        model = std::make_unique<JSkinMesh>(&appearance, 5, 4, 0, 0, 0);
        ASSERT_EQ(model->Load(1), 0);
        model->m_nPhaseOffset = 0;
        SetTime(kStart);
    }
    float PoseAt(int ms) {
        SetTime(kStart + ms);
        model->Animate(-1);
        return model->m_Bones[0].matLocal._41;
    }
    SkinAppearance appearance{};
    std::unique_ptr<JSkinMesh> model;
};

TEST_F(SkinAnimation, ALoopingMotionInterpolatesBetweenKeysAndWraps) {
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    struct Case {
        int ms;
        float x;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{40, 0.5f}, Case{80, 1.0f}, Case{300, 3.75f}, Case{760, 4.5f},
                          Case{800 + 40, 0.5f}}) {
        EXPECT_NEAR(PoseAt(c.ms), c.x, 1e-5f) << c.ms;
        EXPECT_EQ(model->m_bFinished, 0);
    }
    EXPECT_EQ(model->m_bAnimated, 1);
}

TEST_F(SkinAnimation, APlayOnceMotionHoldsItsLastFrame) {
    ASSERT_EQ(model->SetMotion(0, 0, 0, 0), 1);
    EXPECT_NEAR(PoseAt(760), 9.0f, 1e-5f) << "the last key frame does not blend into the first";
    EXPECT_EQ(model->m_bFinished, 0);
    for (int ms : {810, 2000}) {
        EXPECT_NEAR(PoseAt(ms), 9.0f, 1e-5f) << ms;
        EXPECT_EQ(model->m_bFinished, 1);
        EXPECT_EQ(model->CurrentFrame(), 9);
    }
    // A blended switch now freezes the old motion's last tick: key frame 9.
    SetTime(kStart + 2000);
    ASSERT_EQ(model->SetMotion(3, 1, 1, 0), 1);
    EXPECT_EQ(model->m_nBlendKeyBase, 9);
    EXPECT_EQ(model->m_bFinished, 0);
}

TEST_F(SkinAnimation, ABlendedSwitchStartsFromTheFrozenKeyFrame) {
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    PoseAt(260);  // tick 13: key frame 3 and a quarter
    // Into a five-frame motion: the blend lasts fc - 1 = 4 ticks.
    ASSERT_EQ(model->SetMotion(2, 1, 1, 0), 1);
    EXPECT_EQ(model->m_nBlendKeyBase, 3);
    EXPECT_NEAR(PoseAt(260), 3.0f, 1e-5f) << "the key frame's pose, not the interpolated one";
    EXPECT_NEAR(PoseAt(260 + 40), 3.0f + (11.0f - 3.0f) * 0.5f, 1e-4f);
    EXPECT_NEAR(PoseAt(260 + 80), 12.0f, 1e-5f) << "blend over: frame 1 of motion 2";
    EXPECT_EQ(model->m_nBlendMotion, -1);

    // Into a twelve-frame motion: over the ten blend steps.
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    SetTime(kStart + 1000);
    ASSERT_EQ(model->SetMotion(0, 0, 0, 0), 1);
    PoseAt(1000 + 260);
    ASSERT_EQ(model->SetMotion(3, 1, 1, 0), 1);
    EXPECT_NEAR(PoseAt(1260 + 100), 3.0f + (17.0f - 3.0f) * 0.5f, 1e-4f) << "tick 5 of 10";
}

TEST_F(SkinAnimation, SwitchesAreRefusedOrRestartedAsAsked) {
    EXPECT_EQ(model->SetMotion(-1, 1, 0, 0), 0);
    EXPECT_EQ(model->SetMotion(4, 1, 0, 0), 0);
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    PoseAt(100);
    EXPECT_EQ(model->SetMotion(0, 1, 0, 0), 0) << "a looping motion is not restarted";
    EXPECT_EQ(model->SetMotion(0, 0, 0, 0), 1) << "play-once restarts it";
    EXPECT_EQ(model->SetMotion(0, 1, 0, 30), 0);
    EXPECT_EQ(model->m_wFrameTime, 20) << "a refused switch changes nothing";
    ASSERT_EQ(model->SetMotion(2, 1, 0, 30), 1);
    EXPECT_EQ(model->m_wFrameTime, 30);
    EXPECT_EQ(model->m_wPreviousFrameTime, 20);
}

TEST_F(SkinAnimation, AOneFrameMotionHoldsEveryLaterMotionAtItsEnd) {
    ASSERT_EQ(model->SetMotion(1, 1, 0, 0), 1);
    EXPECT_EQ(model->m_bHoldFrame, 1);
    EXPECT_NEAR(PoseAt(0), 10.0f, 1e-5f);
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    EXPECT_NEAR(PoseAt(40), 0.5f, 1e-5f) << "the first pass plays through";
    PoseAt(800);
    EXPECT_NEAR(PoseAt(840), 9.0f, 1e-5f) << "then holds the last frame";
    model->Reset(1);
    EXPECT_EQ(model->m_bHoldFrame, 0);
}

TEST_F(SkinAnimation, KeysOutsideTheArraysLeaveTheBoneAlone) {
    g_SkinKindData[5].PosKeys.resize(3 * 5);  // frames 0..4 only
    g_SkinKindData[5].RotKeys.resize(4 * 7);  // frames 0..6
    ASSERT_EQ(model->SetMotion(0, 1, 0, 0), 1);
    EXPECT_NEAR(PoseAt(40), 0.5f, 1e-5f);
    EXPECT_NEAR(PoseAt(80 * 5), 0.5f, 1e-5f) << "frame 5 has no translation key";
    EXPECT_NEAR(PoseAt(80 * 4 + 40), 0.5f, 1e-5f) << "frame 4 cannot blend into frame 5";
    EXPECT_NEAR(PoseAt(80 * 3 + 40), 3.5f, 1e-5f);
}

TEST_F(SkinAnimation, ZeroTicksPerKeyCountsAsOne) {
    JSkinMesh zero(&appearance, 5, 0, 0, 0, 0);
    ASSERT_EQ(zero.Load(1), 0);
    zero.m_nPhaseOffset = 0;
    SetTime(kStart);
    ASSERT_EQ(zero.SetMotion(0, 1, 0, 0), 1);
    SetTime(kStart + 60);
    zero.Animate(-1);
    EXPECT_NEAR(zero.m_Bones[0].matLocal._41, 3.0f, 1e-5f);
}

TEST_F(SkinAnimation, PhaseOffsetsAreWholeTenthsOfASecond) {
    for (int i = 0; i < 20; ++i) {
        JSkinMesh other(&appearance, 5, 4, 0, 0, 0);
        EXPECT_EQ(other.PhaseOffset() % 100, 0);
        EXPECT_GE(other.PhaseOffset(), 0);
        EXPECT_LE(other.PhaseOffset(), 900);
    }
}

}  // namespace
}  // namespace world_test
