// Motions: which requests are taken, what they become, and what follows when one ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/skill_record.h"
#include "human_fixture.h"
#include "world/mesh_manager.h"

namespace human_test {
namespace {

// Drives one built character through motion requests and checks which motion results. SetMotion is
// the gate: it may refuse a request, replace it, or start effects along with it. UpdateMotionEnd
// then picks the follow-up once enough frames have passed, so tests of endings ask for a motion,
// play frames and call it in that order. The recording character keeps lists of effects started,
// removed and shown, which have to be cleared between steps that compare whole lists. Several
// tests change globals or shared records and put them back themselves.
class HumanMotion : public HumanWorld {
protected:
    HumanMotion() {
        Build(human, 3);
        model = human.m_pSkinModel;
    }
    // Lets the playing animation run past `frames` of its `count` frames.
    void PlayFrames(int count, int frames) {
        // The frame count is overwritten, so the tests need no real animation. One frame lasts the
        // frame time times the ticks per key, and the extra millisecond goes past the boundary.
        // Calls add up: 8 frames and then 1 more make 9 of 10.
        model->m_wMotionFrames = static_cast<uint16_t>(count);
        const DWORD frame =
            static_cast<DWORD>(model->m_wFrameTime) * static_cast<DWORD>(model->m_cTicksPerKey);
        Advance(frame * static_cast<DWORD>(frames) + 1);
    }

    Human human;
    JSkinMesh* model = nullptr;
};

TEST_F(HumanMotion, RefusedRequestsLeaveTheMotion) {
    // The walk is the witness for the whole test. Each block sets one reason for refusal, asks for
    // another motion, expects 3 to remain, and lifts the reason before the next block.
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
        // Returning to the walk first means that the 35 below comes from this request and not from
        // the one before it.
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
    // These motions are refused while riding, yet 44, which lies between 43 and 59, is accepted
    // below, so the refused motions do not form one unbroken range.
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
    human.m_cMoveSpeed = 30;
    human.SetMotion(4, 1);
    EXPECT_EQ(model->m_wFrameTime, 14) << "60 / 30 x 7";
    human.SetMotion(3, 1);
    // The speed is the divisor of the run's frame time, so 0 needs its own path: the motion still
    // starts, with the plain frame time of 7.
    human.m_cMoveSpeed = 0;
    human.SetMotion(4, 1);
    EXPECT_EQ(human.m_nMotion, 4);
    EXPECT_EQ(model->m_wFrameTime, 7) << "speed 0 leaves the factor at 1";
}

TEST_F(HumanMotion, TheOwnCharacterStandsArmedForFiveSecondsAfterAnAction) {
    // The armed stance is tied to the scene's own character, so the test has to register it there
    // first.
    scene.m_pMyHuman = &human;
    human.m_dwLastActionTime = Now();
    Advance(5000);
    // After exactly 5000 ms a request for 0 still becomes 2. One millisecond later the rule turns
    // round, and a request for 2 becomes 0.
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
        // The character dies before the hit motion is asked for. The reaction is still played, and
        // death shows only in what follows it.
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
        // Falling hands over to 31 after 8 of 10 frames, one frame sooner than the hit reactions,
        // which were still playing at that point.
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
    // Where a class has a follow-up for an attack, it is the attack's number plus 8, as in 5 to 13
    // or 8 to 16. Attacks without one end in the armed stance 2, which is why motion 8 leads to 16
    // for class 0 and to 2 for class 1.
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
    // A height offset above 0 is what counts as being in the air, and from then on an ordinary
    // request for 3 is dropped.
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
    // 10500 % 15000 is 10500, so this advances 15000 ms in all and the idle time modulo 15000 is
    // 0. The frames played next have to keep it under 1000.
    Advance(10500 + 15000 - 10500 % 15000);
    PlayFrames(4, 2);
    human.UpdateMotionEnd(1.0f);
    EXPECT_EQ(human.m_nMotion, 1);
    PlayFrames(4, 2);
    human.UpdateMotionEnd(1.0f);
    EXPECT_EQ(human.m_nMotion, 0) << "after one cycle it returns to 0";
}

TEST_F(HumanMotion, AMonsterStartsFadingWhenItDies) {
    // The id is what makes this character a monster. Motion 31 then starts the removal fade with
    // its 10000 ms.
    human.m_nId = 3000;
    human.m_nHP = 0;
    human.SetMotion(31);
    EXPECT_EQ(human.m_bDeadFade, 1);
    EXPECT_EQ(human.m_dwRemoveFadeStart, Now());
    EXPECT_EQ(human.m_dwRemoveFadeDuration, 10000u);
}

TEST_F(HumanMotion, TheAnimationTableGivesLengthsAndAnimationsByVariant) {
    EXPECT_EQ(human.GetMotionLength(3), 0) << "no table loaded";
    // Nothing hands this manager to the character. Its existence is enough for GetMotionLength and
    // SetMotion to find the table.
    MeshManager meshes(nullptr);
    ListMotions();
    // The index is made from skin type, variant and motion. The entry's animation is what the
    // model plays, and its value is the motion length.
    AniTableEntry& walk = meshes.m_AniTable[AniTableIndex(3, 2, 3)];
    walk.wAnimation = 17;
    walk.cValue = 9;
    meshes.m_AniTable[AniTableIndex(3, 6, 3)].wAnimation = 23;
    human.m_cVariant = 2;
    EXPECT_EQ(human.GetMotionLength(3), 9);
    EXPECT_EQ(human.GetMotionLength(72), 0);
    human.SetMotion(3, 1);
    EXPECT_EQ(model->m_nMotion, 17);

    // A rider plays the mount record's rider column.
    Mount(2, 9001, 120).byRiderColumn = 6;
    human.SetMount(0, 9001);
    // Leaving the walk first makes the next call a real change of motion, so the animation is
    // looked up again with the rider's column 6 in place of variant 2.
    human.SetMotion(0, 1);
    human.SetMotion(3, 1);
    EXPECT_EQ(model->m_nMotion, 23);

    // Skin types from 100 have no table entries: they play the motion number itself.
    Human big;
    Build(big, 120);
    EXPECT_EQ(big.GetMotionLength(3), 0);
    big.SetMotion(3, 1);
    EXPECT_EQ(big.m_pSkinModel->m_nMotion, 3);
    JHuman empty;
    empty.m_sSkinType = 3;
    EXPECT_EQ(empty.GetMotionLength(3), 0) << "no model";
}

TEST_F(HumanMotion, StancesStartTheirEffectsAndRelationFrames) {
    struct Case {
        int siege, stance, effect, frame;
    };
    // The same stance gives other effects and frames in a siege zone: stance 8 starts effect 21
    // with frame 4 outside and 1386 with frame 9 inside. Stance 10 stands last because the check
    // after the loop reads the stance it leaves behind.
    for (const Case& c :
         {Case{0, 8, 21, 4}, Case{0, 9, 21, 4}, Case{0, 3, 22, 5}, Case{0, 5, 24, 3}, Case{1, 8, 1386, 9},
          Case{1, 9, 1641, 11}, Case{1, 11, 1642, 10}, Case{0, 10, 1644, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.siege << " " << c.stance);
        g_bSiegeZone = c.siege;
        human.started.clear();
        human.m_RadarMark.nFrame = 0;
        human.SetStance(c.stance);
        EXPECT_EQ(human.started, std::vector<int>{c.effect});
        EXPECT_EQ(human.m_RadarMark.nFrame, c.frame);
    }
    EXPECT_EQ(human.m_byStance, 0) << "stance 10 stores 0";
    g_bSiegeZone = 0;
    human.m_sModeCode = 4;
    human.SetStance(1);
    EXPECT_EQ(human.m_RadarMark.nFrame, 3);
}

TEST_F(HumanMotion, TheAttachedFigureFloatsAroundTheCharacter) {
    human.SetAttachedModel(1);
    ASSERT_NE(human.m_pAttachedModel, nullptr);
    EXPECT_EQ(human.started, std::vector<int>{112}) << "another character's figure";
    // With p about 2.356 the figure stands near x -0.354, z 0.707 and height 1.8 + 0.191 = 1.991.
    // It circles on p and bobs on half of p, so its height changes at half the pace.
    human.UpdateAttachedModelFloat(0);
    // Id 5: phase (1500 mod 48000) x 0.0005 x pi.
    const float p = 1500 * 0.0005f * 3.14159265f;
    EXPECT_NEAR(human.m_vAttachedOffset[0], std::cos(p) * 0.5f, 1e-5);
    EXPECT_NEAR(human.m_vAttachedOffset[2], std::sin(p), 1e-5);
    EXPECT_NEAR(human.m_vAttachedOffset[1], 2.0f * 0.9f + std::cos(p / 2) * 0.5f, 1e-5);
    g_bSelectSceneMode = 1;
    // In the select scene there is no circling. The figure stays over the character's centre at
    // about 1 + 0.038 = 1.038.
    human.UpdateAttachedModelFloat(0);
    g_bSelectSceneMode = 0;
    EXPECT_EQ(human.m_vAttachedOffset[0], 0.0f);
    EXPECT_NEAR(human.m_vAttachedOffset[1], std::cos(p / 2) * 0.1f + 1.0f, 1e-5);
    human.SetMotion(4, 1);
    EXPECT_EQ(human.m_pAttachedModel->m_nMotion, 1) << "it walks along";
    human.SetAttachedModel(0);
    EXPECT_EQ(human.m_pAttachedModel, nullptr);
}

TEST_F(HumanMotion, SeatedCharactersSwapTheirSeatEffects) {
    human.m_sSeatEffect[0] = 700;
    human.m_sSeatEffect[1] = 701;
    human.m_byMoveMode = 21;
    human.SetMotion(33);
    EXPECT_EQ(human.m_nMotion, 33);
    EXPECT_EQ(human.m_bPendingLoop, 1) << "the seat change loops";
    EXPECT_EQ(human.started, std::vector<int>{1524});
    human.started.clear();
    human.SetMotion(0);
    EXPECT_EQ(human.started, (std::vector<int>{700, 701}));
    human.started.clear();
    human.removed.clear();
    // Both seat effects are taken off before the first one is started again, so a repeated call
    // cannot leave two copies running.
    human.SetSeatEffects(1);
    EXPECT_EQ(human.started, std::vector<int>{700});
    EXPECT_EQ(human.removed, (std::vector<int>{700, 701}));
    EXPECT_EQ(human.m_bySeatState, 2);
}

TEST_F(HumanMotion, WeaponEffectsHideForEmotesAndRiding) {
    struct Case {
        int skin, motion, shown;
    };
    for (const Case& c : {Case{3, 3, 1}, Case{3, 39, 0}, Case{3, 36, 0}, Case{3, 65, 0}, Case{5, 15, 0},
                          Case{5, 3, 1}, Case{6, 61, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.skin << " " << c.motion);
        human.shown.clear();
        // The return value tells whether the motion may be played, not whether the effects are
        // visible, so it is 1 even in the cases that hide them. Only the refusal for skin 28 below
        // returns 0.
        EXPECT_EQ(human.UpdateWeaponVisibility(c.skin, c.motion), 1);
        EXPECT_EQ(human.shown, std::vector<int>{c.shown});
    }
    scene.m_bHideWeaponEffects = 1;
    human.shown.clear();
    // With the world's flag set the effects are not touched at all, which differs from hiding
    // them: an entry of 0 in the list would fail here.
    human.UpdateWeaponVisibility(3, 3);
    EXPECT_TRUE(human.shown.empty()) << "the world's hide flag";
    scene.m_bHideWeaponEffects = 0;
    // Skin 28 wearing a row 5 item of emote kind 2 refuses motion 1.
    Item(800).byMotion = 2;
    human.m_sEquip[5] = 800;
    EXPECT_EQ(human.UpdateWeaponVisibility(28, 1), 0);
    EXPECT_EQ(human.UpdateWeaponVisibility(28, 3), 1);
    Mount(2, 9001, 120);
    human.SetMount(0, 9001);
    human.shown.clear();
    human.UpdateWeaponVisibility(3, 3);
    EXPECT_EQ(human.shown, std::vector<int>{0}) << "riding";
}

TEST_F(HumanMotion, AMountsTimedEffectsArmWithTheIdleVariant) {
    MountRecord& mount = Mount(2, 9001, 120);
    mount.sTimedEffect[1] = 950;
    human.SetMount(0, 9001);
    human.SetMotion(1, 1);
    ASSERT_EQ(human.m_nMotion, 1);
    // Entering motion 1 sets a due time only for slots whose mount record names an effect. A time
    // of 0 means the slot is not armed.
    EXPECT_EQ(human.m_dwTimedEffect[0], 0u) << "not defined";
    ASSERT_NE(human.m_dwTimedEffect[1], 0u);
    human.started.clear();
    human.UpdateTimedMotionEffects(human.m_dwTimedEffect[1] - 1);
    EXPECT_TRUE(human.started.empty());
    // The effect starts at exactly its due time and the slot goes back to 0, so it plays once for
    // each arming.
    human.UpdateTimedMotionEffects(human.m_dwTimedEffect[1]);
    EXPECT_EQ(human.started, std::vector<int>{950});
    EXPECT_EQ(human.m_dwTimedEffect[1], 0u);
    human.SetMotion(2, 1);
    human.SetMotion(1, 1);
    human.SetMotion(27);
    EXPECT_EQ(human.m_dwTimedEffect[1], 0u) << "a hit clears them";
}

TEST_F(HumanMotion, SkillMotionsNeedALivingModel) {
    scene.m_pMyHuman = &human;
    human.PlaySkillMotion(0, 0, 12, 0.5f);
    EXPECT_EQ(human.m_nMotion, 0) << "motion 0 with a skill";
    human.PlaySkillMotion(45, 0, 12, 0.5f);
    EXPECT_EQ(human.m_nMotion, 45);
    EXPECT_EQ(human.m_dwLastActionTime, Now());
    EXPECT_EQ(human.IsActionMotion(), 1);
    human.m_nHP = 0;
    // A character without hit points ignores the request and keeps the motion 45 it had.
    human.PlaySkillMotion(46, 0, 12, 0.5f);
    EXPECT_EQ(human.m_nMotion, 45);
}

TEST_F(HumanMotion, ASkillMotionFacesTheAimPointAndShowsTheSkillsEffect) {
    SkillRecord* skill = game_tables::FindSkillForCooldown(301);
    ASSERT_NE(skill, nullptr);
    // The copy is needed because the shared record is emptied and refilled for this test, then
    // restored at the end.
    const SkillRecord saved = *skill;
    *skill = {};
    skill->nField336 = 6;
    skill->nField352 = 777;
    skill->nCastTime = 200;
    human.m_fX = human.m_fZ = 10;
    human.m_fAimX = 20;
    human.m_fAimZ = 10;
    // The aim point lies 10 units along +x from the character. Yaw is counted from +z toward +x,
    // so the facing becomes a quarter turn.
    human.PlaySkillMotion(45, 1, 301, 1.0f);
    EXPECT_NEAR(human.m_vAngle[1], 3.14159265f / 2, 1e-5f) << "turned toward +x";
    EXPECT_FLOAT_EQ(human.m_vAngle[0], 0.0f);
    EXPECT_EQ(human.started, std::vector<int>{777});
    const int slot = human.FindEffect(777);
    ASSERT_GE(slot, 0);
    // The cast time 200 with a time factor of 1 gives 5 x 200 = 1000.
    EXPECT_EQ(human.m_EffectSlots[slot].nDuration, 1000) << "five times the effect time";
    *skill = saved;
}

TEST_F(HumanMotion, FollowUpsDoNotKeepTheirClassBusy) {
    struct Case {
        int skin, motion, busy;
    };
    // The motions that do not count as busy are 16, 15 and 14 for classes 0, 1 and 2, the highest
    // follow-up of each in the attack table above. Class 4 gets no such exception for 13.
    for (const Case& c : {Case{0, 16, 0}, Case{1, 15, 0}, Case{1, 16, 1}, Case{2, 14, 0}, Case{2, 15, 1},
                          Case{4, 13, 1}, Case{0, 44, 1}, Case{0, 23, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.skin << " " << c.motion);
        human.m_sSkinType = static_cast<int16_t>(c.skin);
        // The motion is written directly, so SetMotion cannot refuse or replace it before the
        // check.
        human.m_nMotion = c.motion;
        EXPECT_EQ(human.IsBusyForSkill(), c.busy);
    }
}

}  // namespace
}  // namespace human_test
