// The cast timer on a fake clock (a cast, a repeating cast, an item cast, the delayed effects) and
// the basic attack: its rhythm against cooldown group 0, its combo by model type and its request.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat_fixture.h"
#include "data/skill_record.h"
#include "field/core/field_scene_ab.h"

namespace field_combat_test {
namespace {

// Drives the cast timer and the basic attack at chosen times and reads the requests they send. The
// cast tests put the scene in the state after a spell start with EchoCast, then call UpdateCasting
// with explicit times on both sides of a limit. The attack tests move the clock with Advance and
// must call UpdateHudClock before the next attack, since that is what ends cooldown group 0. Sent
// hands out a request once, so an empty result means nothing new since the last look.
constexpr uint16_t kCast = 0x30C0;
constexpr uint16_t kUseSkillItem = 0x201B;

// The echo of a spell start as the spell-start handler leaves it.
void EchoCast(JFieldSceneAB& scene, int skill, DWORD now, int stage = 0) {
    scene.m_nCastingSkill = skill;
    // Both times start equal, so the total cast time and the first interval of a repeating cast
    // run from the same moment.
    scene.m_dwCastStartTime = now;
    scene.m_dwLastSpellTime = now;
    scene.m_byCastStage = static_cast<uint8_t>(stage);
    scene.m_fCastPoint[0] = 120;
    scene.m_fCastPoint[1] = 130;
    scene.m_SpellRequest.nTargetId = 3000;
}

// The cast time must be exceeded, not just reached: 1500 ms sends nothing and 1501 ms sends the
// request.
TEST_F(CombatTest, ACastFiresOnTheFirstFrameAfterItsCastTime) {
    Skill(1000).nCastTime = 1500;
    Skill(1000).nField344 = 31;  // the skill's motion
    scene->m_fServerPosX = 101;
    scene->m_fServerPosZ = 102;
    EchoCast(*scene, 1000, now);
    scene->UpdateCasting(now + 1500);
    EXPECT_TRUE(Sent(kCast).empty());
    scene->UpdateCasting(now + 1501);
    const auto sent = Sent(kCast);
    ASSERT_EQ(sent.size(), 1u);
    // The request holds the target at 12, motion at 28, skill at 30, the server position at 32 and
    // 36 and the cast point at 40 and 44, which ends at byte 48. The values all differ, so swapped
    // fields would show.
    EXPECT_EQ(sent[0].size, 48);
    EXPECT_EQ(At<uint16_t>(sent[0], 12), 3000);
    EXPECT_EQ(At<int16_t>(sent[0], 28), 31);
    EXPECT_EQ(At<int16_t>(sent[0], 30), 1000);
    EXPECT_EQ(At<float>(sent[0], 32), 101.0f);
    EXPECT_EQ(At<float>(sent[0], 36), 102.0f);
    EXPECT_EQ(At<float>(sent[0], 40), 120.0f);
    EXPECT_EQ(At<float>(sent[0], 44), 130.0f);
    // The cast is over: nothing fires again and new skills may start.
    EXPECT_EQ(scene->m_dwCastStartTime, 0u);
    scene->UpdateCasting(now + 3000);
    EXPECT_TRUE(Sent(kCast).empty());
}

TEST_F(CombatTest, ARepeatingCastFiresEveryIntervalUntilItsTotalTime) {
    Skill(1000).nKind = 4;
    Skill(1000).nFireTime = 500;
    Skill(1000).nCastTime = 2000;
    EchoCast(*scene, 1000, now);
    const DWORD start = now;
    std::vector<DWORD> fired;
    // With frames 100 ms apart, a limit of more than 500 ms is met after 600. A fourth fire would
    // be due at 2400, but the frame at 2100 has already ended the cast.
    for (DWORD t = start + 100; t <= start + 2600; t += 100) {
        scene->UpdateCasting(t);
        if (!Sent(kCast).empty()) fired.push_back(t - start);
    }
    // More than 500 ms after the echo, then more than 500 ms after each fire; the first frame more
    // than 2000 ms after the spell start ends the cast.
    EXPECT_EQ(fired, (std::vector<DWORD>{600, 1200, 1800}));
    EXPECT_EQ(scene->m_dwCastStartTime, 0u);
}

// Stage 1 with an item slot makes the end of the cast send the item use first. The slot then
// becomes -1, and the cast goes on to the skill's own request.
TEST_F(CombatTest, AnItemCastSendsItsItemUseThenTheSkillsFireOnTheNextFrame) {
    Skill(1000).nCastTime = 800;
    EchoCast(*scene, 1000, now, 1);
    scene->m_nCastItemSlot = 17;
    scene->UpdateCasting(now + 801);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kUseSkillItem);
    EXPECT_EQ(sent[0].size, 16);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 17);
    EXPECT_EQ(scene->m_nCastItemSlot, -1);
    // Only 19 ms later: the skill's request does not wait for a second cast time.
    scene->UpdateCasting(now + 820);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kCast);
}

TEST_F(CombatTest, ADelayedEffectPlaysOnceAfterItsDurationAndItsSlotIsFreed2000MsLater) {
    ProjectileEntry& slot = scene->m_Projectiles[7];
    // The effect starts now and lasts 300 ms. After it plays, the skill number is -1 but the start
    // time stays, which keeps the slot taken until more than 300 + 2000 ms have passed.
    slot = ProjectileEntry{own, nullptr, 110, 120, 1000, 0, now, 300};
    scene->UpdateCasting(now + 300);
    EXPECT_EQ(slot.nSkill, 1000);
    scene->UpdateCasting(now + 301);
    EXPECT_EQ(slot.nSkill, -1);
    scene->UpdateCasting(now + 2300);
    EXPECT_EQ(slot.dwStartTime, now);
    scene->UpdateCasting(now + 2301);
    EXPECT_EQ(slot.dwStartTime, 0u);
    EXPECT_EQ(slot.pAttacker, nullptr);
}

TEST_F(CombatTest, BasicAttacksKeepTheirRhythmAndWaitForGroupZero) {
    HostileHuman* monster = Human(3000);
    monster->m_fX = 101;
    for (const int model : {0, 2}) {
        own->m_sSkinType = static_cast<int16_t>(model);
        const DWORD rhythm = model == 2 ? 500 : 400;
        // The second model must not inherit the cooldown or the combo step of the first, or its
        // first attack would be held back or would not use motion 5.
        scene->m_dwGroupStart[0] = scene->m_dwGroupEnd[0] = 0;
        scene->m_nLastAttackMotion = -1;
        scene->UseSkillOnTarget(3000);
        auto sent = Sent(kCast);
        ASSERT_EQ(sent.size(), 1u) << model;
        EXPECT_EQ(At<uint16_t>(sent[0], 12), 3000);
        EXPECT_EQ(At<int16_t>(sent[0], 28), 5);
        EXPECT_EQ(At<int16_t>(sent[0], 30), 0);
        const DWORD first = now;
        // One ms short of the rhythm. For model 2 that is 499 ms, when group 0 has already ended
        // at 400, so the rhythm alone holds the attack back.
        Advance(rhythm - 1);
        scene->UpdateHudClock(now);  // the clock ends group 0 after 400 ms
        scene->UseSkillOnTarget(3000);
        EXPECT_TRUE(Sent(kCast).empty()) << model;
        Advance(2);
        scene->UpdateHudClock(now);
        scene->UseSkillOnTarget(3000);
        sent = Sent(kCast);
        ASSERT_EQ(sent.size(), 1u) << model;
        EXPECT_EQ(At<int16_t>(sent[0], 28), 6);
        EXPECT_EQ(scene->m_dwLastAttackTime, now);
        EXPECT_GT(now, first);
        Advance(1000);
        scene->UpdateHudClock(now);
    }
    // Without the target in view nothing goes out.
    scene->UseSkillOnTarget(3999);
    EXPECT_TRUE(Sent(kCast).empty());
}

// The flag is cleared both when the attack goes out and when it is refused, so it is set again
// before the second try.
TEST_F(CombatTest, TheApproachAttacksOnceInReachAndBowsWithoutAmmunitionAreToldSo) {
    HostileHuman* monster = Human(3000);
    monster->m_fX = 101;
    monster->m_nHP = monster->m_nHPMax = 100;
    Item(kWeapon, 1).sRange = 2;
    scene->SelectTarget(monster);
    scene->m_bAutoAttack = 1;
    scene->UpdateAutoAttack(now);
    auto sent = Sent(kCast);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<uint16_t>(sent[0], 12), 3000);
    EXPECT_EQ(scene->m_bAutoAttack, 0);

    // Lets the first attack's rhythm and cooldown run out, so that the missing ammunition is what
    // stops the second.
    Advance(1000);
    scene->UpdateHudClock(now);
    Record().cClass = 20;
    scene->m_bAutoAttack = 1;
    scene->UpdateAutoAttack(now);
    EXPECT_TRUE(Sent(kCast).empty());
    EXPECT_EQ(Notice(), "T271");
    EXPECT_EQ(scene->m_bAutoAttack, 0);
}

// The combo returns to 5 after four motions for models 0 and 7, after three for model 2 and after
// two for model 4.
TEST_F(CombatTest, TheComboStepsThroughMotionsFiveToEightByModelType) {
    const struct {
        int model;
        std::vector<int> motions;
    } cases[] = {
        {0, {5, 6, 7, 8, 5, 6}},
        {2, {5, 6, 7, 5, 6}},
        {4, {5, 6, 5, 6}},
        {7, {5, 6, 7, 8, 5}},
    };
    for (const auto& c : cases) {
        own->m_sSkinType = static_cast<int16_t>(c.model);
        // -1 stands for no earlier attack, which makes the combo begin at 5.
        scene->m_nLastAttackMotion = -1;
        std::vector<int> motions;
        for (size_t i = 0; i < c.motions.size(); ++i) {
            const int m = scene->NextAttackMotion();
            // The next motion follows from the stored one, so the test has to store it as an
            // attack would.
            scene->m_nLastAttackMotion = m;
            motions.push_back(m);
        }
        EXPECT_EQ(motions, c.motions) << "model " << c.model;
    }
}

}  // namespace
}  // namespace field_combat_test
