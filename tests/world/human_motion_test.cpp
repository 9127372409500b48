// Motions: which requests are taken, what they become, and what follows when one ends.
#include <gtest/gtest.h>

#include "human_fixture.h"

namespace human_test {
namespace {

class HumanMotion : public HumanWorld {
protected:
    HumanMotion() {
        Build(human, 3);
        model = human.m_pSkinModel;
    }
    // Lets the playing animation run past `frames` of its `count` frames.
    void PlayFrames(int count, int frames) {
        model->m_wMotionFrames = static_cast<uint16_t>(count);
        const DWORD frame =
            static_cast<DWORD>(model->m_wFrameTime) * static_cast<DWORD>(model->m_cTicksPerKey);
        Advance(frame * static_cast<DWORD>(frames) + 1);
    }

    Human human;
    JSkinMesh* model = nullptr;
};

TEST_F(HumanMotion, RefusedRequestsLeaveTheMotion) {
    human.SetMotion(3, 1);
    ASSERT_EQ(human.m_nMotion, 3);
    human.SetMotion(72);
    human.SetMotion(-1);
    EXPECT_EQ(human.m_nMotion, 3) << "outside the 72 motions";
    human.m_byControl = 1;
    human.SetMotion(4);
    EXPECT_EQ(human.m_nMotion, 3) << "the lock bit";
    human.m_byControl = 0;
    human.m_bHitMotionLock = 1;
    human.SetMotion(27);
    EXPECT_EQ(human.m_nMotion, 3);
    human.m_bHitMotionLock = 0;
    human.m_byMoveMode = 21;
    human.SetMotion(4);
    EXPECT_EQ(human.m_nMotion, 3) << "seated: only 0, 32 and 33";
    human.m_byMoveMode = 0;
    human.m_cVariant = -1;
    human.SetMotion(4);
    EXPECT_EQ(human.m_nMotion, 3);
}

TEST_F(HumanMotion, TransformedCharactersPlayTheirOneMotion) {
    human.m_bTransformed = 1;
    for (int motion : {21, 22, 44, 58, 71, 26, 29, 23}) {
        SCOPED_TRACE(motion);
        human.SetMotion(3);
        human.SetMotion(motion);
        EXPECT_EQ(human.m_nMotion, 35);
    }
    human.SetMotion(5);
    EXPECT_EQ(human.m_nMotion, 5) << "attacks stay";
}

TEST_F(HumanMotion, RidersRefuseEmotes) {
    Mount(2, 9001, 120);
    human.SetMount(0, 9001);
    ASSERT_GE(human.m_sSecondSkinType, 0);
    human.SetMotion(3, 1);
    for (int motion : {39, 43, 59, 71}) {
        human.SetMotion(motion);
        EXPECT_EQ(human.m_nMotion, 3) << motion;
    }
    human.SetMotion(44);
    EXPECT_EQ(human.m_nMotion, 44);
}

TEST_F(HumanMotion, RunningFollowsTheWalkingSpeedAndSurvivesSpeedZero) {
    Item(300).sBaseAbility46 = 60;
    human.m_sEquip[0] = 300;
    human.m_byWalkSpeed = 30;
    human.SetMotion(4, 1);
    EXPECT_EQ(model->m_wFrameTime, 14) << "60 / 30 x 7";
    human.SetMotion(3, 1);
    human.m_byWalkSpeed = 0;
    human.SetMotion(4, 1);
    EXPECT_EQ(human.m_nMotion, 4);
    EXPECT_EQ(model->m_wFrameTime, 7) << "speed 0 leaves the factor at 1";
}

TEST_F(HumanMotion, TheOwnCharacterStandsArmedForFiveSecondsAfterAnAction) {
    scene.m_pMyHuman = &human;
    human.m_dwLastActionTime = Now();
    Advance(5000);
    human.SetMotion(0, 1);
    EXPECT_EQ(human.m_nMotion, 2);
    Advance(1);
    human.SetMotion(2, 1);
    EXPECT_EQ(human.m_nMotion, 0);
    human.SetMotion(6);
    EXPECT_EQ(human.m_dwLastActionTime, Now()) << "an attack is an action";
    human.SetMotion(0, 1);
    EXPECT_EQ(human.m_nMotion, 2);
}

TEST_F(HumanMotion, HitReactionsOfTheDeadEndInFalling) {
    for (int motion : {26, 27, 28}) {
        SCOPED_TRACE(motion);
        human.m_nHP = 100;
        human.SetMotion(3, 1);
        human.m_nHP = 0;
        human.SetMotion(motion);
        ASSERT_EQ(human.m_nMotion, motion);
        PlayFrames(10, 8);
        human.UpdateMotionEnd(1.0f);
        EXPECT_EQ(human.m_nMotion, motion) << "before the last frame";
        PlayFrames(10, 1);
        human.UpdateMotionEnd(1.0f);
        EXPECT_EQ(human.m_nMotion, 30);
        human.SetMotion(0);
        EXPECT_EQ(human.m_nMotion, 30) << "the dead leave 30 only for 31";
        PlayFrames(10, 8);
        human.UpdateMotionEnd(1.0f);
        EXPECT_EQ(human.m_nMotion, 31);
    }
    human.m_nHP = 50;
    human.SetMotion(3, 1);
    human.SetMotion(27);
    PlayFrames(10, 9);
    human.UpdateMotionEnd(1.0f);
    EXPECT_EQ(human.m_nMotion, 0) << "the living return to idle";
}

TEST_F(HumanMotion, BasicAttacksLeadToTheirFollowUps) {
    struct Case {
        int skin, attack, follow;
    };
    for (const Case& c : {Case{0, 5, 13}, Case{0, 8, 16}, Case{1, 7, 15}, Case{1, 8, 2}, Case{2, 6, 14},
                          Case{2, 7, 2}, Case{4, 5, 13}, Case{4, 6, 2}, Case{10, 5, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.skin << " " << c.attack);
        human.m_sSkinType = static_cast<int16_t>(c.skin);
        human.SetMotion(3, 1);
        human.SetMotion(c.attack);
        PlayFrames(10, 8);
        human.UpdateMotionEnd(1.0f);
        EXPECT_EQ(human.m_nMotion, c.attack) << "the follow-up waits for n - 1 frames";
        PlayFrames(10, 1);
        human.UpdateMotionEnd(1.0f);
        EXPECT_EQ(human.m_nMotion, c.follow);
    }
}

TEST_F(HumanMotion, AJumpInTheAirIsKeptUnlessAsked) {
    human.SetMotion(25);
    human.m_fHeightOffset = 0.5f;
    human.SetMotion(3);
    EXPECT_EQ(human.m_nMotion, 25);
    human.SetMotion(3, 1, 1, 1);
    EXPECT_EQ(human.m_nMotion, 3);
}

TEST_F(HumanMotion, IdleCharactersPlayTheVariantStaggeredById) {
    // Id 5: stagger 0, so the variant plays when the idle time mod 15000 is below 1000.
    human.m_dwLastActionTime = Now();
    human.SetMotion(0, 1);
    Advance(10500 + 15000 - 10500 % 15000);
    PlayFrames(4, 2);
    human.UpdateMotionEnd(1.0f);
    EXPECT_EQ(human.m_nMotion, 1);
    PlayFrames(4, 2);
    human.UpdateMotionEnd(1.0f);
    EXPECT_EQ(human.m_nMotion, 0) << "after one cycle it returns to 0";
}

TEST_F(HumanMotion, AMonsterStartsFadingWhenItDies) {
    human.m_nId = 3000;
    human.m_nHP = 0;
    human.SetMotion(31);
    EXPECT_EQ(human.m_bDeadFade, 1);
    EXPECT_EQ(human.m_dwRemoveFadeStart, Now());
    EXPECT_EQ(human.m_dwRemoveFadeDuration, 10000u);
}

TEST_F(HumanMotion, MotionLengthsComeFromTheTableAndNeedAModel) {
    EXPECT_EQ(human.GetMotionLength(72), 0);
    EXPECT_EQ(human.GetMotionLength(3), 0) << "no table loaded";
    JHuman empty;
    empty.m_sSkinType = 3;
    EXPECT_EQ(empty.GetMotionLength(3), 0);
}

}  // namespace
}  // namespace human_test
