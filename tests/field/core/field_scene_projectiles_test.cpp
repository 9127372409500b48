// The projectile table and the scene's positioned effects: free entries, the flight a dead character
// sends, the travelling effects of a flight at a character or at a ground point, and an effect
// definition started at one place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect/jeffect_contain.h"
#include "world_effects_fixture.h"

namespace field_core_test {
namespace {

// Kept apart from 6166 and 6167, the skills that QueueDeathFlight picks by itself.
constexpr int kFlightSkill = 300;
constexpr int kFlightEffect = 50;

// Puts an attacker at the origin and a target at (30, 40), which are exactly 50 units apart. The
// skill names the effect definition to start in nField356 and gives the speed in nFireTime. Tests
// define the effect's parts, launch an entry, and then look at the effects that were not live
// before.
class ProjectileTest : public WorldEffectsTest {
protected:
    void SetUp() override {
        WorldEffectsTest::SetUp();
        attacker = Add(30, 0, 0);
        // An unusual angle, so a flight's yaw can be traced back to the attacker.
        attacker->m_fFacing = 0.5f;
        target = Add(31, 30, 40);
        Skill(kFlightSkill).nField356 = kFlightEffect;
        Skill(kFlightSkill).nFireTime = 20;
    }
    // An entry of the flight skill from the attacker at the target, started by the table's own rule.
    int Fly(DWORD start) {
        // The slot is used unchecked, so a caller must leave at least one entry free.
        const int slot = world->FindFreeProjectileSlot();
        ProjectileEntry& entry = world->m_Projectiles[slot];
        // Clears what an earlier flight left in the entry before the fields are filled.
        entry = {};
        entry.pAttacker = attacker;
        entry.pTarget = target;
        entry.nSkill = kFlightSkill;
        // A start time other than zero is also what marks the entry as taken, so passing 0 would
        // leave it free.
        entry.dwStartTime = start;
        world->StartProjectileEffects(target, slot, start);
        return slot;
    }
    JHuman* attacker = nullptr;
    JHuman* target = nullptr;
};

TEST_F(ProjectileTest, AFullTableTakesNoFlight) {
    for (int i = 0; i < kProjectileCount; ++i) {
        // The search returns the lowest free index: with entries 0 to i - 1 taken it must answer
        // i.
        ASSERT_EQ(world->FindFreeProjectileSlot(), i);
        world->m_Projectiles[i].dwStartTime = 1;
    }
    EXPECT_EQ(world->FindFreeProjectileSlot(), -1);
    Skill(6166).nField356 = kFlightEffect;
    Define(kFlightEffect, {{'P', 1, 15, 24}});
    // Bit 0 selects skill 6166, which has an effect defined, so only the full table can keep the
    // flight from starting.
    attacker->m_byAttackFlags = 1;
    const int live = LiveCount();
    world->QueueDeathFlight(attacker, 31, 0);
    EXPECT_EQ(LiveCount(), live);
    // Freeing one entry in the middle is enough for it to be found again.
    world->m_Projectiles[57].dwStartTime = 0;
    EXPECT_EQ(world->FindFreeProjectileSlot(), 57);
}

TEST_F(ProjectileTest, ADeadCharactersFlightTakesItsSkillByTheKindBitsAndLastsAtLeastItsShortest) {
    // Both flights fly at skill 6166's speed: 10 ms per 10 units.
    Skill(6166).nFireTime = 10;
    // Would stand out if it were used: 1000 units would then take 100000 ms and not 1000.
    Skill(6167).nFireTime = 1000;
    Skill(6166).nField356 = kFlightEffect;
    Define(kFlightEffect, {{'P', 1, 15, 24}});
    struct Case {
        const char* name;
        uint8_t bits;
        float distance;
        int skill;
        // At 10 ms per 10 units a distance of 2 takes 2 ms. Skill 6166 keeps that, and has its 300
        // ms only close by, while 6167 raises it to 400. At 1000 units 6167 takes the plain 1000
        // ms.
        DWORD travel;
    } cases[] = {
        {"6166 close by", 1, 1.0f, 6166, 300}, {"6166 from 1.5 on", 1, 2.0f, 6166, 2},
        {"6167 anywhere", 2, 2.0f, 6167, 400}, {"6167 far", 2, 1000.0f, 6167, 1000},
        {"bit 0 wins", 3, 1.0f, 6166, 300},
    };
    for (const Case& c : cases) {
        // Frees entry 0 again; otherwise the next flight would land in entry 1 and the checks
        // would read the old one.
        world->m_Projectiles[0] = {};
        target->m_fX = c.distance;
        target->m_fZ = 0;
        attacker->m_byAttackFlags = c.bits;
        world->QueueDeathFlight(attacker, 31, 0);
        const ProjectileEntry& entry = world->m_Projectiles[0];
        EXPECT_EQ(entry.nSkill, c.skill) << c.name;
        EXPECT_EQ(entry.dwTravelTime, c.travel) << c.name;
        EXPECT_EQ(entry.dwStartTime, now) << c.name;
        EXPECT_EQ(entry.pAttacker, attacker) << c.name;
        EXPECT_EQ(entry.pTarget, target) << c.name;
    }
    // Without a kind bit, or at an id not in view, nothing flies.
    world->m_Projectiles[0] = {};
    // Bit 2 is neither of the two kind bits.
    attacker->m_byAttackFlags = 4;
    world->QueueDeathFlight(attacker, 31, 0);
    attacker->m_byAttackFlags = 1;
    world->QueueDeathFlight(attacker, 999, 0);
    // Entry 0 is the first free one, so a start time of zero shows that neither call took it.
    EXPECT_EQ(world->m_Projectiles[0].dwStartTime, 0u);
}

TEST_F(ProjectileTest, ADeadCharacterSendsItsFlightOnceHalfASecondHasPassed) {
    Skill(6167).nFireTime = 10;
    GiveModel(*attacker, 3, 7, {1});
    // Exactly 500 ms ago, which is the last moment at which the flight is still held back.
    attacker->m_dwDeathTime = now - 500;
    // While the flight is pending, this field holds the id of the character it is sent at.
    attacker->m_wDisplayValue = 31;
    attacker->m_byAttackFlags = 2;
    attacker->Update(now);
    EXPECT_EQ(world->m_Projectiles[0].dwStartTime, 0u) << "500 ms are not past yet";
    attacker->Update(Advance(1));
    EXPECT_EQ(world->m_Projectiles[0].nSkill, 6167);
    EXPECT_EQ(world->m_Projectiles[0].pTarget, target);
    // The id and the bits are cleared with the launch, so a later update has nothing left to send.
    EXPECT_EQ(attacker->m_wDisplayValue, 0);
    EXPECT_EQ(attacker->m_byAttackFlags, 0);
}

TEST_F(ProjectileTest, AFlightTravelsFromTheAttackerToTheTargetForItsTime) {
    // A particle leaving the attacker, one waiting at the target, a following billboard on it.
    Tables().BillEffect[2].nAttachMode = 4;
    // Each part gives its kind, its record and two attach points. Point 15 puts the particle at
    // the attacker, point 19 at the target.
    Define(kFlightEffect, {{'P', 1, 15, 24}, {'P', 1, 19, 24}, {'B', 2, 15, 24}, {'B', 1, 15, 24}});
    const std::vector<bool> before = Live();
    // Starts 50 ms ahead, so that the given start time can be told from the present one.
    const int slot = Fly(now + 50);
    EXPECT_EQ(world->m_Projectiles[slot].dwStartTime, now + 50);
    const std::vector<JEffect*> started = Started(before);
    ASSERT_EQ(started.size(), 4u);
    // 50 units at 20 ms per 10: 100 ms, raised to 200.
    const JEffect* flying = nullptr;
    const JEffect* waiting = nullptr;
    // The two particles are told apart by whether they travel, so the test does not depend on the
    // order in which they were started.
    for (const JEffect* e : started) {
        if (e->m_sKind == kEffectKindParticle && e->m_bTravelling) flying = e;
        if (e->m_sKind == kEffectKindParticle && !e->m_bTravelling) waiting = e;
    }
    ASSERT_NE(flying, nullptr);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(flying->m_dwLife, 200u);
    EXPECT_EQ(flying->m_dwPeriod, 200u);
    EXPECT_FLOAT_EQ(flying->m_vStartPos.x, 0);
    EXPECT_FLOAT_EQ(flying->m_vEndPos.x, 30);
    EXPECT_FLOAT_EQ(flying->m_vEndPos.z, 40);
    EXPECT_FLOAT_EQ(flying->m_fYaw, 0.5f) << "the attacker's facing";
    EXPECT_EQ(flying->m_nAttachPoint, 15);
    EXPECT_EQ(flying->m_dwStartTime, now + 50);
    // Set because the start lies ahead of the current time.
    EXPECT_EQ(flying->m_bDelayedStart, 1);
    EXPECT_FLOAT_EQ(waiting->m_vStartPos.x, 30) << "point 19 waits at the target";
    EXPECT_EQ(waiting->m_dwLife, 0u) << "the record's own life";
    // Only the billboard whose record follows its owner is on the target.
    int on_target = 0;
    // A negative handle marks an empty place in the list of attach point 15.
    for (int16_t handle : target->m_EffectHandles[15]) on_target += handle >= 0 ? 1 : 0;
    EXPECT_EQ(on_target, 1);

    // The flight time itself for travel kind 4.
    Skill(kFlightSkill).nField336 = 4;
    Skill(kFlightSkill).nFireTime = 650;
    Define(kFlightEffect, {{'P', 1, 15, 24}});
    const std::vector<bool> second = Live();
    Fly(now);
    ASSERT_EQ(Started(second).size(), 1u);
    EXPECT_EQ(Started(second)[0]->m_dwLife, 650u);
}

// Follows the number 24 through its three meanings. As a first point with another second point it
// is a placeholder, replaced by the second point when the target is mounted. With 24 as second
// point too, it closes the list. As second point of an ordinary part it has no effect.
TEST_F(ProjectileTest, PointTwentyFourTakesTheSecondPointOnAMountOrEndsTheParts) {
    // Puts the target on a mount; the -1 further down takes it off again.
    target->m_sSecondSkinType = 40;
    Define(kFlightEffect, {{'C', 1, 24, 3}, {'P', 1, 24, 24}, {'P', 1, 15, 24}});
    const std::vector<bool> before = Live();
    Fly(now);
    const std::vector<JEffect*> started = Started(before);
    ASSERT_EQ(started.size(), 1u) << "24 with 24 ends the list";
    const auto* contain = static_cast<const JEffectContain*>(started[0]);
    EXPECT_EQ(contain->m_nAttachPoint, 3);
    // The handle is stored under the replaced point, 3, and in the second table, not in the
    // character's own.
    EXPECT_EQ(target->m_SecondEffectHandles[3][0], contain->m_nPoolIndex) << "on the mount's table";
    EXPECT_EQ(contain->m_dwCycleLength, contain->m_dwPeriod);
    EXPECT_EQ(contain->m_dwPeriod, 200u);

    // On foot the placeholder stays.
    target->m_sSecondSkinType = -1;
    const std::vector<bool> again = Live();
    Fly(now);
    // Still one effect: the closing entry ends the list on foot as well.
    ASSERT_EQ(Started(again).size(), 1u);
    EXPECT_EQ(Started(again)[0]->m_nAttachPoint, 24);
}

TEST_F(ProjectileTest, MissingPartsCharactersOrPoolEntriesStartNothingFurther) {
    Define(kFlightEffect, {{'P', 1, 15, 24}, {'B', 1, 15, 24}});
    const int live = LiveCount();
    ProjectileEntry& entry = world->m_Projectiles[0];
    // The entry has an attacker but no target of its own. Each of the four calls then also varies
    // the target or slot that is passed in.
    entry = {attacker, nullptr, 0, 0, kFlightSkill, 0, 0, 0};
    world->StartProjectileEffects(target, 0, now);
    world->StartProjectileEffects(nullptr, 0, now);
    world->StartProjectileEffects(target, 100, now);
    world->StartProjectileEffects(target, -1, now);
    // An effect number that starts nothing, here and in PlayEffectAt.
    Skill(kFlightSkill).nField356 = 2560;
    Fly(now);
    EXPECT_EQ(LiveCount(), live);
    // No free particle: the billboard after it is not started either.
    Skill(kFlightSkill).nField356 = kFlightEffect;
    // Uses up the particle entries, so the first part of the definition fails before the
    // billboard's turn comes.
    FillGroup(kEffectGroupParticle);
    const int full = LiveCount();
    Fly(now);
    EXPECT_EQ(LiveCount(), full);
}

// Flights at a point on the ground take their end height from the ground, but only within 10 units
// of the attacker; at 11 units they stay at the attacker's height. Target type 23 gives the
// particle the flight time, any other type keeps the record's life.
TEST_F(ProjectileTest, AGroundFlightKeepsNearTheAttackersHeightAndItsTimeForTargetType23) {
    // Far from the 200 ms flight time, so the checked life shows which of the two was used.
    Tables().PartEffect[1].dwLife = 777;
    Define(kFlightEffect, {{'P', 1, 15, 24}, {'T', 1, 15, 24}, {'B', 1, 19, 24}});
    struct Case {
        const char* name;
        int target_type;
        float ground;
        float height;
        DWORD life;
    } cases[] = {
        {"11 units above", 23, 11.0f, 0.0f, 200},
        {"10 units above", 23, 10.0f, 10.0f, 200},
        {"another target type", 0, 0.0f, 0.0f, 777},
    };
    for (const Case& c : cases) {
        Skill(kFlightSkill).nTargetType = c.target_type;
        world->ground = c.ground;
        ProjectileEntry& entry = world->m_Projectiles[0];
        // No target, just the point (30, 40), again 50 units away: 100 ms of flight, raised to
        // 200.
        entry = {attacker, nullptr, 30, 40, kFlightSkill, 0, 0, 0};
        attacker->m_byPriority = 6;
        const std::vector<bool> before = Live();
        // The priority passed is 0, and the checks expect 6: an attacker's own priority comes
        // before the argument.
        world->StartPointProjectileEffects(0, now + 10, 0);
        const std::vector<JEffect*> started = Started(before);
        ASSERT_EQ(started.size(), 2u) << c.name << ": the tail is skipped";
        for (const JEffect* e : started) {
            EXPECT_FLOAT_EQ(e->m_vEndPos.y, c.height) << c.name;
            EXPECT_EQ(e->m_cPriority, 6) << c.name << ": the attacker's priority";
            EXPECT_EQ(e->m_dwStartTime, now + 10) << c.name;
            if (e->m_sKind == kEffectKindParticle) {
                EXPECT_EQ(e->m_dwLife, c.life) << c.name;
                EXPECT_EQ(e->m_bTravelling, 1) << c.name;
                // The yaw points from the attacker to the ground point, about 0.64 radians, and
                // ignores the facing of 0.5.
                EXPECT_NEAR(e->m_fYaw, std::atan2(30.0f, 40.0f), 1e-6f) << c.name;
            } else {
                EXPECT_EQ(e->m_bTravelling, 0) << c.name << ": the billboard waits at the point";
                EXPECT_FLOAT_EQ(e->m_vStartPos.x, 30) << c.name;
            }
        }
        // The entry was filled with a start time of 0; the call itself stamps it.
        EXPECT_EQ(entry.dwStartTime, now + 10) << c.name;
    }
    // Without an attacker the effects stand at the point with the given priority.
    world->ground = 3;
    world->m_Projectiles[1] = {nullptr, nullptr, 12, 14, kFlightSkill, 0, 0, 0};
    const std::vector<bool> before = Live();
    world->StartPointProjectileEffects(1, now, 4);
    const std::vector<JEffect*> started = Started(before);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FLOAT_EQ(started[0]->m_vStartPos.x, 12);
    // With no attacker to compare with, the ground height is used as it is.
    EXPECT_FLOAT_EQ(started[0]->m_vStartPos.y, 3);
    EXPECT_EQ(started[0]->m_fYaw, 0.0f);
    EXPECT_EQ(started[0]->m_cPriority, 4);
}

TEST_F(ProjectileTest, AnEffectIsStartedAtAPlaceNowOrLater) {
    Define(60, {{'P', 1, 15, 24}, {'C', 1, 19, 24}, {'T', 1, 15, 24}});
    struct Case {
        uint32_t effect;
        DWORD start;
        size_t count;
        // A start of 0 means now. The last two effect numbers start nothing, so their zero here is
        // never compared.
        DWORD starts_at;
    } cases[] = {{60, 0, 2, now}, {60, now + 900, 2, now + 900}, {2560, 0, 0, 0}, {0xFFFFFFFF, 0, 0, 0}};
    for (const Case& c : cases) {
        const std::vector<bool> before = Live();
        world->PlayEffectAt({c.effect, 5, 6, 7, 1.25f, 0, 3, 9, c.start});
        const std::vector<JEffect*> started = Started(before);
        // Two of the three parts start: the tail is left out, as it is for a ground flight.
        ASSERT_EQ(started.size(), c.count) << c.effect;
        for (const JEffect* e : started) {
            EXPECT_EQ(e->m_dwStartTime, c.starts_at);
            EXPECT_EQ(e->m_cOwnerTag, 9);
            EXPECT_EQ(e->m_cPriority, 3);
            EXPECT_FLOAT_EQ(e->m_fYaw, 1.25f);
            EXPECT_FLOAT_EQ(e->m_vPosition.z, 7);
            // Even without a flight the particle counts as travelling, while the contain effect
            // stands still.
            EXPECT_EQ(e->m_bTravelling, e->m_sKind == kEffectKindContain ? 0 : 1);
            if (e->m_sKind == kEffectKindContain) {
                EXPECT_EQ(e->m_nAttachPoint, 19);
            }
        }
    }
}

}  // namespace
}  // namespace field_core_test
