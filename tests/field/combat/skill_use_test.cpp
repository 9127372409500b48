// Skill use: the cooldown groups and their lengths, and the spell-start request with its spacing,
// its refusals and where it is aimed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "combat_fixture.h"
#include "data/map_attribute.h"
#include "data/skill_record.h"
#include "environment/jdecal.h"
#include "field/core/field_scene_ab.h"

namespace field_combat_test {
namespace {

// Sent() is filtered by these type values. In the checks below a spell start is 28 bytes and a
// cancel 16, and in both the skill id is the 32-bit value at byte 12.
constexpr uint16_t kSpellStart = 0x3020;
constexpr uint16_t kCancelBuff = 0x3029;

// The table fits (id - 1) / 16, taken modulo 60: 977 gives 976 / 16 = 61 and so group 1, 961 gives
// 60 and so group 0. Id 689 gives 43, past the last group, and yields -1, as does a negative id,
// while 0 still falls in group 0. 7259 and 6169 would come out as 33 and 25 but are mapped to
// group 5.
TEST_F(CombatTest, SkillsShareTheGroupOfTheirSixteenIdsAndTwoSkillsUseGroupFive) {
    const struct {
        int skill, group;
    } cases[] = {{17, 1}, {977, 1}, {961, 0}, {16, 0}, {689, -1}, {7259, 5}, {6169, 5}, {-3, -1}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(JFieldSceneAB::CooldownGroupOf(c.skill), c.group) << c.skill;

    // A skill past group 42 has no timer: nothing to wait for, and nothing is sent.
    EXPECT_EQ(scene->UseSkillIfReady(689), 1);
    // The two queries disagree for a skill without a timer: UseSkillIfReady answers 1 because
    // there is nothing to wait for, while IsSkillGroupReady answers 0. One can't stand in for the
    // other.
    EXPECT_EQ(scene->IsSkillGroupReady(689), 0);
    // The bars' shade of 7259 is that of its plain group 33, not of group 5.
    g_pObjectManager->m_SkillCooldowns.Groups[33].fFraction = 0.5f;
    // A shade fraction above zero is enough for a refusal, even though no group timer was started
    // here.
    EXPECT_EQ(scene->UseSkillIfReady(7259), 0);
    g_pObjectManager->m_SkillCooldowns.Groups[33].fFraction = 0;
    EXPECT_TRUE(Sent(kSpellStart).empty());
}

// The order in which the limits apply shows in the numbers. 300 ms is raised to 1000, and 80 % off
// 10000 is held at 70 %, which leaves 3000. Skill 970 falls in group 0 (969 / 16 = 60, modulo 60),
// so its 5000 is ignored and 400 is used.
TEST_F(CombatTest, AGroupLastsItsShortenedCooldownButAtLeastASecondAndGroupZero400Ms) {
    Skill(41).nBuffAbility[0] = 48;  // a buff that shortens cooldowns by its value in percent
    Skill(41).nBuffValue[0] = 80;
    const struct {
        const char* name;
        int skill, cooldown;
        bool reduced, unreduced_flag;
        DWORD length;
    } cases[] = {
        {"short", 17, 300, false, false, 1000},
        {"group 0", 970, 5000, false, false, 400},
        {"reduced by 70 % at most", 17, 10000, true, false, 3000},
        {"a skill that is never shortened", 17, 10000, true, true, 10000},
    };
    for (const auto& c : cases) {
        Skill(c.skill).nCooldown = c.cooldown;
        // Effect ability 181 with value 1 exempts a skill from shortening. Both fields are written
        // in each round because skill 17 serves several cases and would otherwise carry the
        // setting over.
        Skill(c.skill).nEffectAbility[0] = c.unreduced_flag ? 181 : 0;
        Skill(c.skill).nEffectValue[0] = c.unreduced_flag ? 1 : 0;
        // Skill 41 in the first buff slot is what makes the shortening active; an id of 0 leaves
        // the slot empty.
        Record().sBuff1[0] = c.reduced ? 41 : 0;
        const int group = JFieldSceneAB::CooldownGroupOf(c.skill);
        // A group that is still running refuses a start, so both ends of its timer are zeroed
        // before the case begins.
        scene->m_dwGroupStart[group] = scene->m_dwGroupEnd[group] = 0;
        ASSERT_EQ(scene->StartSkillCooldown(c.skill), 1) << c.name;
        EXPECT_EQ(scene->m_dwGroupStart[group], now) << c.name;
        EXPECT_EQ(scene->m_dwGroupEnd[group] - now, c.length) << c.name;
        // A running group refuses another start, with the cooldown notice in the system list.
        EXPECT_EQ(scene->StartSkillCooldown(c.skill), 0) << c.name;
        // The clock has not moved since the start, so the group is still running and must not
        // count as ready.
        EXPECT_EQ(scene->IsSkillGroupReady(c.skill), 0) << c.name;
        scene->m_dwGroupStart[group] = scene->m_dwGroupEnd[group] = 0;
    }
}

// The spacing is 500 ms from the last accepted request: 499 ms later is refused, one more
// millisecond is enough. The accepted target ids end at 10239, so 10240 and -1 are refused.
TEST_F(CombatTest, SpellStartsGoOutHalfASecondApartAndNeverToAnIdPastTheCharacters) {
    Skill(1000).nTargetType = 1;
    ASSERT_EQ(scene->SendSpell(1000, kOwnId, 101.5f, 99.25f), 1);
    EXPECT_EQ(scene->m_dwLastSpellTime, now);
    EXPECT_EQ(scene->m_wLastSentSkill, 1000);
    // An accepted request holds back world clicks as well; they are still blocked 499 ms later.
    EXPECT_TRUE(scene->WorldClickBlocked(now + 499));
    Advance(499);
    EXPECT_EQ(scene->SendSpell(1000, kOwnId, 0, 0), 0);
    Advance(1);
    EXPECT_EQ(scene->SendSpell(1000, kOwnId, 1, 2), 1);
    Advance(500);
    // The spacing has already run out here, so only the target id can cause the refusal. A refused
    // request does not restart the spacing either, since the one for 10239 goes out at the same
    // moment.
    EXPECT_EQ(scene->SendSpell(1000, 10240, 1, 2), 0);
    EXPECT_EQ(scene->SendSpell(1000, -1, 1, 2), 0);
    EXPECT_EQ(scene->SendSpell(1000, 10239, 1, 2), 1);

    const auto sent = Sent();
    // Six calls were made and three refused, so the log holds the first request, the one after 500
    // ms and the one to 10239.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, kSpellStart);
    EXPECT_EQ(sent[0].size, 28);
    EXPECT_EQ(sent[0].sender_id, kOwnId);
    // The body is the skill id at byte 12, the target id at 16 and the aim as two floats, x at 20
    // and z at 24, which fills the 28 bytes.
    EXPECT_EQ(At<int32_t>(sent[0], 12), 1000);
    EXPECT_EQ(At<int32_t>(sent[0], 16), kOwnId);
    EXPECT_EQ(At<float>(sent[0], 20), 101.5f);
    EXPECT_EQ(At<float>(sent[0], 24), 99.25f);
    EXPECT_EQ(At<int32_t>(sent[2], 16), 10239);
}

// Different bits count at the two ends: 0x04 in the caster's own cell and 0x10 in the cell aimed
// at. The third case sets 0x01 and 0x20 to show that other bits don't stop a hostile skill, the
// fourth sets both deciding bits for a skill that isn't hostile.
TEST_F(CombatTest, HostileSkillsAreSilentFromOrIntoProtectedGround) {
    // With the window's origin at zero, world coordinates index the attribute grid directly.
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    Skill(1000).nField216 = 1;  // hostile
    Skill(1001).nField216 = 0;
    const struct {
        const char* name;
        int skill;
        uint16_t own_cell, aim_cell;
        int sent;
    } cases[] = {
        {"own cell bit 2", 1000, 0x04, 0, 0},
        {"aim cell bit 4", 1000, 0, 0x10, 0},
        {"other bits", 1000, 0x01, 0x20, 1},
        {"beneficial skill", 1001, 0x04, 0x10, 1},
    };
    for (const auto& c : cases) {
        WindowAttributeGrid[100 * kWindowSize + 100] = c.own_cell;
        // The grid is stored row by row with z as the row. The aim of 110.5 / 120.5 drops its
        // fractions and lands in column 110 of row 120.
        WindowAttributeGrid[120 * kWindowSize + 110] = c.aim_cell;
        EXPECT_EQ(scene->SendSpell(c.skill, kOwnId, 110.5f, 120.5f), c.sent) << c.name;
        EXPECT_EQ(Sent(kSpellStart).size(), static_cast<size_t>(c.sent)) << c.name;
        // The refusal shows the player no notice; only the return value of 0 tells the caller.
        EXPECT_EQ(Notice(), blank) << c.name;
        // Without this wait the 500 ms spacing could refuse the next case and hide what the cell
        // bits do.
        Advance(500);
    }
    // The grid is global, so the bits set here are wiped before another test reads it.
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
}

// SendSpell returns 0 for the riding skill although a message did go out: the 0 means that no
// spell was started, not that nothing was sent.
TEST_F(CombatTest, TheRidingSkillWhileRidingOnlyDismounts) {
    Skill(1100).nBuffAbility[0] = 262;
    Skill(1100).nBuffValue[0] = 1;
    // The riding state is put together from a buff slot holding the skill, an item in equipment
    // slot 9 and a mount index of 0.
    Record().sBuff1[3] = 1100;
    own->m_sEquip[9] = 1;
    own->m_sMountIndex = 0;
    EXPECT_EQ(scene->SendSpell(1100, kOwnId, 1, 1), 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kCancelBuff);
    EXPECT_EQ(sent[0].size, 16);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 1100);

    // Any other skill drops the riding buff first and then starts.
    EXPECT_EQ(scene->SendSpell(1000, kOwnId, 1, 1), 1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, kCancelBuff);
    EXPECT_EQ(sent[1].type, kSpellStart);
}

// When the heal is redirected, the aim moves along with the target id: nation 2 yields the
// caster's id and x 100, whereas nations 1 and 0 keep player 7 and x 130.
TEST_F(CombatTest, AHealAimedAtAPlayerOfAForeignNationLandsOnTheCaster) {
    Skill(1000).nTargetType = 20;
    HostileHuman* player = Human(7);
    player->m_fX = 130;
    player->m_fZ = 140;
    own->m_fX = 100;
    own->m_fZ = 90;
    const struct {
        int nation, target;
        float x;
    } cases[] = {{2, kOwnId, 100}, {1, 7, 130}, {0, 7, 130}};
    for (const auto& c : cases) {
        player->m_cNation = static_cast<uint8_t>(c.nation);
        scene->m_pSelectedTarget = player;
        ASSERT_EQ(scene->SendSpell(1000, 7, player->m_fX, player->m_fZ), 1) << c.nation;
        const auto sent = Sent(kSpellStart);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(At<int32_t>(sent[0], 16), c.target) << c.nation;
        EXPECT_EQ(At<float>(sent[0], 20), c.x) << c.nation;
        // The spacing has to run out before the next nation is tried, or the ASSERT on SendSpell
        // would end the test.
        Advance(500);
    }
}

TEST_F(CombatTest, AGroundAreaSkillTurnsTheCursorIntoItsAdditiveSpinningMark) {
    Skill(1000).nTargetType = 11;
    Skill(1000).nAreaRadius = 3;
    Skill(1000).nGroundEffect = 42;
    if (scene->m_pAreaDecal == nullptr) scene->m_pAreaDecal = new JDecal;
    // The spin is zeroed first so that the 7 read at the end can only come from BeginSkillCast.
    scene->m_pAreaDecal->m_sSpin = 0;
    EXPECT_NE(scene->BeginSkillCast(1000), 0);
    EXPECT_EQ(scene->m_bGroundTargetMode, 1);
    const JDecal& cursor = *scene->m_pAreaDecal;
    EXPECT_EQ(cursor.m_nTexture, 42);
    // The decal's size is a diameter, twice the skill's area radius of 3.
    EXPECT_FLOAT_EQ(cursor.m_fSize, 6.0f);
    EXPECT_EQ(cursor.m_sKind, 1);
    EXPECT_EQ(cursor.m_dwColour, 0xFFFFFFFFu);
    EXPECT_EQ(cursor.m_sSpin, 7);
}

}  // namespace
}  // namespace field_combat_test
