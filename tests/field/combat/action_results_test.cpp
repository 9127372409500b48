// Action results played on the characters in view: the short form, the knock values, the shown
// hit points of delayed results, a missing caster, a hit on the own character (the broken cast,
// the closed pop-ups), the ground effects, and records of bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "combat_fixture.h"
#include "data/skill_record.h"
#include "field/core/field_scene.h"
#include "frame/veyl_app.h"
#include "platform/system/system.h"
#include "support/writers/world_message_writers.h"
#include "ui/sprogress_bar.h"

namespace field_combat_test {
namespace {

namespace ts = test_support;

// Builds action-result messages, passes them to the scene's ApplyActionResult and checks what they
// leave on the characters and the scene. A test starts from the record made by Hit, changes the
// fields in question and sends it with Apply, in the full or the short form. Caster and target
// live as long as the test, so a case run in a loop inherits what the one before it left unless
// the test sets it back. Skill data is edited in place and must be set before Apply.
constexpr int kCasterId = 3001;
constexpr int kTargetId = 7;
constexpr int kSkill = 2000;

class ActionResultTest : public CombatTest {
protected:
    // The server position starts at -1 so that a test can tell an untouched push point from a
    // cleared one, which is 0, and from a stored one such as 120.
    void SetUp() override {
        CombatTest::SetUp();
        caster = Human(kCasterId);
        target = Human(kTargetId);
        caster->m_sSkinType = target->m_sSkinType = 0;
        target->m_nHPCopy = target->m_nHP = 100;
        for (JHuman* human : {static_cast<JHuman*>(caster), static_cast<JHuman*>(target)})
            human->m_fServerX = human->m_fServerZ = -1;
    }
    // Entry 0 is the caster and entry 1 the character struck. Stagger and points keep their
    // defaults, so a test that wants a push must set both. The id is cut to 16 bits.
    ts::ObjectActionFields Hit(int id, int damage, int hp_after) {
        ts::ObjectActionFields f{.sender = kCasterId, .skill = kSkill};
        f.entries[0] = {.id = kCasterId, .motion = 5};
        f.entries[1] = {
            .id = static_cast<uint16_t>(id), .motion = 26, .damage = damage, .hp_after = hp_after};
        return f;
    }
    void Apply(const ts::ObjectActionFields& f, int mode, bool short_form = false) {
        const std::vector<uint8_t> bytes =
            short_form ? ts::ObjectActionShortMessage(f) : ts::ObjectActionMessage(f);
        // As the road hands a message on: a zeroed copy of its size.
        std::vector<char> copy(kMessageCopySize, 0);
        // The message must fit in kMessageCopySize. The bytes after it stay zero, so a read past
        // its end finds empty data.
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        scene->ApplyActionResult(copy.data(), mode);
    }
    // Puts ability 81 in the skill's first ability slot. It stays there for later messages, so a
    // loop has to set it again for its next case.
    void EffectValue81(int value) {
        Skill(kSkill).nEffectAbility[0] = 81;
        Skill(kSkill).nEffectValue[0] = value;
    }

    HostileHuman* caster = nullptr;
    HostileHuman* target = nullptr;
};

TEST_F(ActionResultTest, TheShortFormIsTheFullRecordWithOneTarget) {
    HostileHuman* second = Human(8);
    second->m_nHPCopy = second->m_nHP = 100;
    // Entry 2 is filled although the short form is sent first: the second character keeping its
    // 100 points shows that the entry was not carried.
    ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
    f.entries[1].x = 120;
    f.entries[1].z = 130;
    f.stagger = 2;
    f.entries[2] = {.id = 8, .motion = 26, .damage = 10, .hp_after = 90};
    Apply(f, 0, true);
    EXPECT_EQ(second->m_nHPCopy, 100) << "the short form carries one target";
    const int hp = target->m_nHPCopy, knock = target->m_nKnockValue, reaction = target->m_sHitReaction;
    const float push = target->m_fServerX;
    // The short form has already lowered the points to 90. Without this reset the comparison would
    // pass even if the full form changed nothing.
    target->m_nHPCopy = 100;
    f.entries[2] = {};
    Apply(f, 0);
    EXPECT_EQ(target->m_nHPCopy, hp);
    EXPECT_EQ(target->m_nKnockValue, knock);
    EXPECT_EQ(target->m_sHitReaction, reaction);
    EXPECT_EQ(target->m_fServerX, push);
    EXPECT_EQ(hp, 90);
    EXPECT_EQ(knock, 100);
    EXPECT_EQ(push, 120.0f);
    EXPECT_EQ(target->m_wLastAttackerId, kCasterId);
}

// Strength counts 50 a step: 3 gives 150, and 255 gives 12750, which no longer fits in a byte. At
// strength 1 effect 81 decides: none gives 0, a value of 12 gives 60 and 13 gives 50, so the
// result does not simply grow with the value.
TEST_F(ActionResultTest, TheKnockValueComesFromTheStrengthOrTheSkillsEffect81) {
    struct Case {
        uint8_t strength;
        int effect81;
        int knock;
    } cases[] = {{3, 0, 150}, {255, 0, 12750}, {1, 13, 50}, {1, 12, 60}, {1, 0, 0}};
    for (const Case& c : cases) {
        EffectValue81(c.effect81);
        ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
        f.stagger = c.strength;
        f.entries[1].x = 120;
        f.entries[1].z = 130;
        Apply(f, 0);
        EXPECT_EQ(target->m_nKnockValue, c.knock) << int{c.strength} << " " << c.effect81;
        EXPECT_EQ(target->m_fServerX, 120.0f);
        EXPECT_EQ(target->m_sHitReaction, 26);
    }
    // Without strength the push point is cleared; bad points push nowhere.
    ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
    // The loop left 120 as the push point. A result without strength must overwrite it with 0
    // rather than keep the old point or take the new x.
    f.entries[1].x = 120;
    Apply(f, 0);
    EXPECT_EQ(target->m_fServerX, 0.0f);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 5000.0f, -3.0f}) {
        f.stagger = 3;
        f.entries[1].x = bad;
        // z is a good value here, yet it is dropped along with the bad x: the point is taken as a
        // whole or not at all.
        f.entries[1].z = 130;
        Apply(f, 0);
        EXPECT_EQ(target->m_fServerX, 0.0f) << bad;
        EXPECT_EQ(target->m_fServerZ, 0.0f) << bad;
    }
}

// The shown points start at 50 in each case. In mode 1 a result of 80 would raise them and is
// ignored, 30 without damage is ignored too, 30 with damage is taken, and 0 is taken even without
// damage. In mode 0 the 80 is taken at once.
TEST_F(ActionResultTest, ADelayedResultNeverRaisesShownPointsButZeroAlwaysHolds) {
    struct Case {
        int mode;
        int damage, hp_after;
        int shown;
    } cases[] = {{1, 10, 80, 50}, {1, 0, 30, 50}, {1, 10, 30, 30}, {1, 0, 0, 0}, {0, 0, 80, 80}};
    for (const Case& c : cases) {
        target->m_nHPCopy = 50;
        Apply(Hit(kTargetId, c.damage, c.hp_after), c.mode);
        EXPECT_EQ(target->m_nHPCopy, c.shown) << c.mode << " " << c.damage << " " << c.hp_after;
    }
    // A monster already at 0 keeps its points; a negative value leaves them, 29 marks the reaction.
    HostileHuman* monster = Human(3002);
    monster->m_nHP = monster->m_nHPCopy = 0;
    Apply(Hit(3002, 10, 40), 0);
    EXPECT_EQ(monster->m_nHPCopy, 0);
    // The target still shows 80 from the last case above, so -1 must leave exactly that number.
    ts::ObjectActionFields f = Hit(kTargetId, 10, -1);
    f.entries[1].motion = 29;
    Apply(f, 0);
    EXPECT_EQ(target->m_nHPCopy, 80);
    EXPECT_EQ(target->m_bSpecialReaction, 1);
    EXPECT_EQ(target->m_dwSpecialReactionTime, now);
}

TEST_F(ActionResultTest, APranCasterOutOfViewHasItsOwnerAsTheEffectsOrigin) {
    Skill(kSkill).nTargetType = 10;
    ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
    // The id is 10247 and no character has been made under it. Less 10240 it is 7, the target,
    // which therefore becomes attacker and target of the same effect.
    f.entries[0].id = kTargetId + 10240;
    Apply(f, 0);
    const ProjectileEntry* slot = nullptr;
    for (const ProjectileEntry& entry : scene->m_Projectiles) {
        // A start time of 0 marks a free slot, so the search finds the entry that the result
        // filled.
        if (entry.dwStartTime != 0) slot = &entry;
    }
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->pAttacker, target);
    EXPECT_EQ(slot->pTarget, target);
    EXPECT_EQ(slot->nSkill, kSkill);
}

TEST_F(ActionResultTest, GroundKindsPlaceTheirEffectAtTheActionPoint) {
    for (int kind : {5, 11, 14, 10}) {
        // The slots are emptied so that the effect of each kind lands in slot 0, the one read
        // below.
        for (ProjectileEntry& entry : scene->m_Projectiles) entry = ProjectileEntry{};
        Skill(kSkill).nTargetType = kind;
        ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
        f.x = 140;
        f.z = 150;
        Apply(f, 0);
        const ProjectileEntry& slot = scene->m_Projectiles[0];
        ASSERT_NE(slot.dwStartTime, 0u) << kind;
        // Kinds 5, 11 and 14 aim at the point alone and hold no target. Kind 10 keeps its target
        // but takes the point as well.
        EXPECT_EQ(slot.pTarget, kind == 10 ? target : nullptr) << kind;
        EXPECT_EQ(slot.fTargetX, 140.0f) << kind;
        EXPECT_EQ(slot.pAttacker, caster) << kind;
    }
}

// The own character's hit: the Pran interaction and the dungeon window it closes.
class HitScene : public JFieldScene {
public:
    // Only records the requested mode and does not call the base, so g_nPranInteractionMode keeps
    // the value the test gave it.
    int SetPranInteractionMode(int bOn) override {
        pran_modes.push_back(bOn);
        return 1;
    }
    int CloseDungeonEntryWindow() override {
        ++dungeon_closes;
        return 1;
    }
    std::vector<int> pran_modes;
    int dungeon_closes = 0;
};

// The hit without damage comes first. The close count of 1 at the end covers both hits, so the
// window was closed once, not twice.
TEST_F(ActionResultTest, AnOwnHitWithDamageLeavesThePranModeAndClosesTheDungeonWindow) {
    HitScene* hit = ReplaceScene(new HitScene);
    g_nPranInteractionMode = 1;
    Apply(Hit(kOwnId, 0, 90), 0);
    EXPECT_TRUE(hit->pran_modes.empty()) << "no damage";
    Apply(Hit(kOwnId, 10, 90), 0);
    EXPECT_EQ(hit->pran_modes, std::vector<int>{0});
    EXPECT_EQ(hit->dungeon_closes, 1);
    // The mode is a global and outlives the scene, so it is put back for the tests that follow.
    g_nPranInteractionMode = 0;
}

TEST_F(ActionResultTest, AHitBreaksTheCastOnlyAboveTheCastProtectionRollAndAFullBar) {
    auto* bar = AddControl(new SProgressBar(0, 0, 200, 0, 0, 100, 8, 0, 0, 1), 8579);
    // The seeds whose first roll is above and at most 75 (the protection is 0 here).
    uint32_t above = 0, below = 0;
    // Zero means not found yet, which is why the seeds start at 1. The loop ends once there is a
    // seed for each side of the limit.
    for (uint32_t seed = 1; above == 0 || below == 0; ++seed) {
        platform::SRand(seed);
        (platform::Rand() % 100 > 75 ? above : below) = seed;
    }
    // The first case meets both conditions. The second fails only on the roll and the third only
    // on the bar, where 105 is still too little and 106 is enough.
    struct Case {
        uint32_t seed;
        int bar;
        bool breaks;
    } cases[] = {{above, 106, true}, {below, 106, false}, {above, 105, false}};
    for (const Case& c : cases) {
        bar->SetValue(c.bar);
        // A broken cast sets the start time to 0, so it is started anew for each case.
        scene->m_dwCastStartTime = now;
        scene->m_nCastingSkill = 0;
        ForgetNotice();
        // The seeds were chosen by their first roll, so nothing may draw from the generator
        // between this line and the hit.
        platform::SRand(c.seed);
        Apply(Hit(kOwnId, 10, 90), 0);
        EXPECT_EQ(Notice() == "T285", c.breaks) << c.bar;
        EXPECT_EQ(scene->m_dwCastStartTime == 0, c.breaks) << c.bar;
    }
}

// Speed is ten per point, and 214748365 is the smallest value whose tenfold passes the int32 limit
// of 2147483647. A wrapped product would be negative and show up as a negative duration.
TEST_F(ActionResultTest, TheLargestKnockBackValueLungesAtTheLargestSpeed) {
    for (int value : {std::numeric_limits<int32_t>::max(), 214748365, 1}) {
        EffectValue81(value);
        ts::ObjectActionFields f = Hit(kTargetId, 10, 90);
        f.entries[0].x = 140;
        f.entries[0].z = 100;
        caster->m_fX = caster->m_fZ = 100;
        Apply(f, 0);
        EXPECT_EQ(caster->m_fPathTargetX, 140.0f) << value;
        EXPECT_TRUE(std::isfinite(caster->m_fMoveDuration)) << value;
        EXPECT_GE(caster->m_fMoveDuration, 0.0f) << value;
        if (value == 1) {
            // From x 100 to 140 is 40 units, so at speed 10 the duration is 40 * 10000 / 10 =
            // 40000.
            EXPECT_NEAR(caster->m_fMoveDuration, 40.0f * 10000.0f / 10.0f, 1.0f) << "ten per point";
        } else {
            EXPECT_LT(caster->m_fMoveDuration, 1.0f) << value;
        }
    }
}

// Skill numbers, ids, damage and points at or past their limits go through in both forms. Running
// to the end is the main check; the last line adds that no NaN or infinity reached a position.
TEST_F(ActionResultTest, RecordsOfBadValuesTouchNothingOutOfRange) {
    for (int16_t skill : {int16_t{-1}, int16_t{0}, int16_t{12000}, int16_t{32767}}) {
        for (int kind : {19, 22, 23, 25, 26, 1}) {
            Skill(kSkill).nTargetType = kind;
            Skill(kSkill).nField356 = kind == 19 ? 9000 : -5;
            for (uint16_t id : {uint16_t{0}, uint16_t{4000}, uint16_t{kOwnId + 10240}, uint16_t{65535}}) {
                ts::ObjectActionFields f = Hit(kTargetId, std::numeric_limits<int32_t>::max(), 90);
                f.skill = skill;
                f.stagger = 255;
                f.x = std::numeric_limits<float>::quiet_NaN();
                f.z = -std::numeric_limits<float>::infinity();
                f.entries[0].id = id;
                f.entries[0].x = 1e30f;
                f.entries[2] = {.id = id, .damage = -5, .damage2 = std::numeric_limits<int32_t>::max()};
                f.entries[3] = {.id = kOwnId, .damage = std::numeric_limits<int32_t>::min(), .damage2 = -1};
                Apply(f, 1);
                // The short form carries one target, so entries 2 and 3 are tested by the full
                // form alone.
                Apply(f, 0, true);
            }
        }
    }
    EXPECT_TRUE(std::isfinite(caster->m_fX) && std::isfinite(own->m_fX));
}

}  // namespace
}  // namespace field_combat_test
