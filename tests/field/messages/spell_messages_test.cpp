// Spell starts (the own one with its cooldown group and cast bar, the Pran's, any caster's motions,
// effects and sounds, the item use's local start), cancels and the cooldowns the server sets.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "field/messages/spell_messages.h"
#include "object_update_fixture.h"
#include "platform/system/system.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/sprogress_bar.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kSkill = 961;  // group 0
constexpr int kCastEffect = 40;
constexpr int kSelfEffect = 41;

// Fixture with one skill whose cast motion, follow-up motion and two effects all have different
// numbers, so a check tells which field of the record was used. The own character is spawned near
// and the caption control exists before a start arrives. Tests send the server's messages with
// Start and call the handler directly with StartLocally, then read the world, the characters and
// the recorded update calls.
class SpellTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        SkillRecord& skill = Skill(kSkill);
        skill.nLevel = 3;
        std::snprintf(skill.szName, sizeof skill.szName, "Flare");
        // With 200 the cast effect's slot lasts 5 * 200 = 1000, which the local start test reads
        // back.
        skill.nCastTime = 200;
        skill.nField332 = 12;  // cast motion
        skill.nField340 = 13;  // follow-up motion
        skill.nField352 = kCastEffect;
        skill.nField368 = kSelfEffect;
        SpawnNear(kOwnId);
        caption = AddControl(NewText(), 8580);
    }
    void TearDown() override {
        // The sound test installs a source that refers to a vector local to its body. That vector
        // is gone by now, so the source has to go too.
        platform::SetRandSource({});
        UpdateTest::TearDown();
    }
    void Start(uint16_t caster, uint16_t skill, float x = 310, float z = 300) {
        Deliver(test_support::SpellStartMessage({.caster = caster, .skill = skill, .x = x, .z = z}));
    }
    // The item use's start: a record of type 0 handed to the handler itself.
    void StartLocally(uint16_t skill) {
        // Only the bytes at offset 6 differ from a server start. The vector owns the record and
        // has to live until the handler returns, as the handler gets a bare pointer into it.
        std::vector<uint8_t> record = test_support::Patched(
            test_support::SpellStartMessage(
                {.caster = kOwnId, .skill = skill, .target = kOwnId, .x = 300, .z = 300}),
            6, kLocalSpellStart);
        world->OnPacketSpellStart(reinterpret_cast<char*>(record.data()));
    }
    SText* caption = nullptr;
};

// A refused start must leave no half-made cast: the group's end lies 5000 ms ahead, so the casting
// skill, start time, caption, motion and effects all keep their earlier values and only a notice
// appears.
TEST_F(SpellTest, OwnStartWhileItsGroupRunsChangesNothingAtAll) {
    world->m_dwGroupStart[0] = GameTime();
    world->m_dwGroupEnd[0] = GameTime() + 5000;
    own->SetMotion(0);
    Start(kOwnId, kSkill);
    EXPECT_EQ(world->m_nCastingSkill, 0);
    EXPECT_EQ(world->m_dwCastStartTime, 0u);
    EXPECT_STREQ(caption->GetText(), "");
    EXPECT_EQ(own->m_nMotion, 0);
    EXPECT_FALSE(HasEffect(*own, kCastEffect));
    EXPECT_EQ(Notice(), "T286");
}

TEST_F(SpellTest, OwnStartAcceptedBecomesTheCastTheBarFollows) {
    // The bar starts at 70 and auto attack at 1, so the zeros expected below can only come from
    // the start itself.
    auto* bar = AddControl(new SProgressBar(0, 70, 100, 0, 0, 100, 10, 0xFFFFFFFF, 0xFF000000, 1), 8579);
    bar->SetMax(100);
    bar->SetValue(70);
    world->m_bAutoAttack = 1;
    // The start time is compared exactly, which needs the game clock to stand still while the
    // message is delivered.
    const DWORD now = GameTime();
    Start(kOwnId, kSkill, 320.5f, 300);
    EXPECT_EQ(world->m_nCastingSkill, kSkill);
    EXPECT_EQ(world->m_dwCastStartTime, now);
    EXPECT_FLOAT_EQ(world->m_fCastPoint[0], 320.5f);
    EXPECT_EQ(world->m_byCastStage, 0);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(world->m_bAutoAttack, 0);
    EXPECT_STREQ(caption->GetText(), "T1704.3 Flare");
    EXPECT_NE(world->m_dwGroupStart[0], 0u) << "the group runs";
    EXPECT_EQ(own->m_nMotion, 12);
    // The cast motion plays at once, while the follow-up motion only waits in the pending field.
    EXPECT_EQ(own->m_cPendingMotion, 13);
    EXPECT_TRUE(HasEffect(*own, kCastEffect));
    EXPECT_FALSE(HasEffect(*own, kSelfEffect)) << "only a local start";
    EXPECT_NEAR(own->m_fFacing, 3.1415927f / 2, 1e-5f) << "turned toward the point";
    EXPECT_EQ(update->stops, 0);
}

TEST_F(SpellTest, OwnStartStopsAMovingCharacter) {
    // Each of these three motions counts as moving and has to cause one stop.
    for (const int motion : {3, 4, 25}) {
        // An accepted start sets its group running. Without this reset the next start would be
        // refused and no stop would be counted.
        std::memset(world->m_dwGroupStart, 0, sizeof(world->m_dwGroupStart));
        own->SetMotion(motion);
        Start(kOwnId, kSkill);
    }
    EXPECT_EQ(update->stops, 3);
    std::memset(world->m_dwGroupStart, 0, sizeof(world->m_dwGroupStart));
    own->SetMotion(0);
    // The character stands in motion 0 here, so the fourth stop comes from the path flag alone.
    world->m_wPathMoving = 1;
    Start(kOwnId, kSkill);
    EXPECT_EQ(update->stops, 4);
}

// The same skill as in a server start, but the local record also sets the cast stage to 1, notes
// time and skill, and adds the self effect.
TEST_F(SpellTest, LocalStartMarksTheCastAndStartsTheSelfEffect) {
    const DWORD now = GameTime();
    StartLocally(kSkill);
    EXPECT_EQ(world->m_byCastStage, 1);
    EXPECT_EQ(world->m_dwLastSpellTime, now);
    EXPECT_EQ(world->m_wLocalCastSkill, kSkill);
    EXPECT_TRUE(HasEffect(*own, kSelfEffect));
    const HumanEffectSlot* slot = nullptr;
    for (const HumanEffectSlot& s : own->m_EffectSlots)
        if (s.nEffectId == kCastEffect) slot = &s;
    // An assertion that ends the test, since the next line reads through the pointer.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->nDuration, 1000) << "five times the cast time";
}

TEST_F(SpellTest, OtherCastersAndThePranKeepTheirOwnParts) {
    JHuman* other = SpawnNear(30);
    Start(30, kSkill, 310, 400);
    EXPECT_EQ(other->m_nMotion, 12);
    EXPECT_TRUE(HasEffect(*other, kCastEffect));
    EXPECT_EQ(world->m_nCastingSkill, 0) << "the own cast is untouched";

    // The Pran's caster id is the owner's id plus kFirstPranId. Its cast goes into fields of its
    // own, and the point (1, 2) puts z at index 1.
    Start(kOwnId + kFirstPranId, kSkill, 1, 2);
    EXPECT_EQ(world->m_nPranCastSkill, kSkill);
    EXPECT_FLOAT_EQ(world->m_fPranCastPoint[1], 2);
    EXPECT_EQ(world->m_dwPranCastStartTime, GameTime());

    Start(3000, kSkill);  // not in view: nothing further
    EXPECT_EQ(world->m_nCastingSkill, 0);
}

TEST_F(SpellTest, StartsOutsideTheirRangesAreIgnored) {
    JHuman* other = SpawnNear(30);
    // Skill 800 has a valid cast motion but a follow-up motion of 72. The whole start has to be
    // dropped, not just the follow-up, or motion 12 would show below.
    Skill(800).nField340 = 72;
    Skill(800).nField332 = 12;
    for (const uint16_t skill : {0, 12000, 65535, 800}) Start(30, skill);
    Start(0, kSkill);
    // One bad coordinate is enough: first x is not a number, then z is infinite, each beside a
    // usable partner.
    Start(30, kSkill, std::nanf(""), 300);
    Start(30, kSkill, 300, INFINITY);
    EXPECT_EQ(other->m_nMotion, 0);
    EXPECT_FALSE(HasEffect(*other, kCastEffect));
}

TEST_F(SpellTest, CastEffectModesAndHiddenEffects) {
    JHuman* other = SpawnNear(30);
    // The modes without an effect come first, because an effect once started would still be on the
    // character and spoil their checks.
    for (const int mode : {5, 6}) {
        Skill(kSkill).nField336 = mode;
        Start(30, kSkill);
        EXPECT_FALSE(HasEffect(*other, kCastEffect)) << mode;
    }
    Skill(kSkill).nField336 = 4;
    Start(30, kSkill);
    EXPECT_TRUE(HasEffect(*other, kCastEffect));
}

TEST_F(SpellTest, AttachedPartsAndTheTwoHandedWeapon) {
    JHuman* other = SpawnNear(30);
    // The value 2 in the right hand stands for the two-handed weapon. The skill's parts motion
    // decides whether that weapon is shown: 9 shows it, and 0 hides it again and sends no further
    // motion to the parts.
    other->m_cWeaponAxis[kRightHand] = 2;
    Skill(kSkill).nField404 = 9;
    Start(30, kSkill);
    EXPECT_THAT(update->parts_motions, ElementsAre(9));
    EXPECT_EQ(other->m_bSkillWeaponShown, 1);
    Skill(kSkill).nField404 = 0;
    Start(30, kSkill);
    EXPECT_EQ(other->m_bSkillWeaponShown, 0);
    EXPECT_EQ(update->parts_motions.size(), 1u);
}

TEST_F(SpellTest, CastSoundsTheirVolumesAndTheSecondChoice) {
    // Locals are destroyed in reverse order, so the sound manager goes before the backend declared
    // here.
    test_support::RecordingSoundBackend backend;
    ASSERT_TRUE(Write("Sound/soundlist.bin", test_support::SoundListFile({{7, "Sound\\cast.wav"}})));
    ASSERT_TRUE(Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({})));
    FModLink link;
    link.now = [] { return GameTime(); };
    link.sound_volume = [] { return 100; };
    FModManager sound(nullptr, link);
    ASSERT_EQ(sound.LoadSoundLists(), 1);
    JHuman* other = SpawnNear(30);
    Skill(kSkill).nField372 = 7;
    Skill(kSkill).nField396 = 1;  // the choice k = 2
    std::vector<int> draws;
    // Hands out the listed draws in order, then 0 for good, so the starts after the table need no
    // list of their own.
    platform::SetRandSource([&draws] {
        const int v = draws.empty() ? 0 : draws.front();
        if (!draws.empty()) draws.erase(draws.begin());
        return v;
    });
    // The volumes of the sounds the start played.
    auto played = [&backend](const std::function<void()>& start) {
        std::vector<int> volumes;
        // Sounds left from the previous start are finished first, so the channels still playing
        // afterwards belong to this start.
        backend.FinishAll();
        start();
        for (const auto& channel : backend.channels)
            if (channel.playing) volumes.push_back(channel.volume);
        return volumes;
    };
    // Edition 0 takes one draw: with k = 2 the even draws 2 and 6 give two sounds and the odd draw
    // 1 gives one. Edition 2 takes two draws, the second of which sets k. The own character plays
    // at 255, the other caster at 178.
    const struct {
        int edition;
        uint16_t caster;
        std::vector<int> rand;
        std::vector<int> volumes;
    } cases[] = {
        {0, kOwnId, {2}, {255, 255}}, {0, 30, {6}, {178, 178}},
        {0, 30, {1}, {178}},          {2, 30, {0, 1}, {178, 178}},  // the second draw: k = 1 + 1
        {2, 30, {2, 3}, {178}},                                     // k = 0 + 1
    };
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        // Needed for the own caster, whose start would be refused while group 0 runs.
        std::memset(world->m_dwGroupStart, 0, sizeof(world->m_dwGroupStart));
        draws = c.rand;
        Tick(1000);
        EXPECT_EQ(played([&] { Start(c.caster, kSkill); }), c.volumes) << c.edition << " " << c.caster;
        // A draw left over would mean the edition took fewer than expected, which would shift
        // later results.
        EXPECT_THAT(draws, IsEmpty()) << "every draw taken";
    }
    other->m_bHidden = 1;
    Tick(1000);
    EXPECT_THAT(played([&] { Start(30, kSkill); }), IsEmpty()) << "a hidden caster is silent";
    other->m_bHidden = 0;
    other->m_cKind = 1;
    // With a single sound the list has one volume. It is 255 although the caster is not the own
    // character.
    Skill(kSkill).nField384 = 1;  // one sound only
    Tick(1000);
    EXPECT_THAT(played([&] { Start(30, kSkill); }), ElementsAre(255)) << "kind 1 plays at full volume";
}

// ---- cancel ----

TEST_F(SpellTest, CancelRemovesTheCastEffectAndEndsItsMotion) {
    JHuman* other = SpawnNear(30);
    Start(30, kSkill);
    // The follow-up motion belongs to the skill as much as the cast motion, so a cancel has to end
    // it as well.
    other->SetMotion(13);
    Deliver(test_support::SpellCancelMessage(30, kSkill));
    EXPECT_FALSE(HasEffect(*other, kCastEffect));
    EXPECT_THAT(other->m_nMotion, testing::AnyOf(0, 2)) << "the stand (armed so soon after an action)";

    other->SetMotion(5);
    Start(30, kSkill);
    // The start has just put the caster into motion 12, so the unrelated motion is set again
    // before the cancel.
    other->SetMotion(5);
    Deliver(test_support::SpellCancelMessage(30, kSkill));
    EXPECT_EQ(other->m_nMotion, 5) << "another motion plays on";
    // A skill out of range and a caster that was never spawned. The handler only has to return
    // from both.
    Deliver(test_support::SpellCancelMessage(30, 12000));
    Deliver(test_support::SpellCancelMessage(31, kSkill));
}

// ---- cooldowns the server sets ----

TEST_F(SpellTest, ServerCooldownStartsTheGroupAndChangesTheSkillsLength) {
    // Put on by hand, so that its absence below shows the cooldown message removing it.
    own->AddEffect(kCastEffect);
    const DWORD now = GameTime();
    // The 7 is the running time in seconds, giving an end 7000 ms from now. The 20 replaces the
    // cooldown length in the skill's record.
    Deliver(test_support::SkillCooldownMessage(kSkill, 7, 20));
    EXPECT_EQ(world->m_dwGroupStart[0], now);
    EXPECT_EQ(world->m_dwGroupEnd[0], now + 7000);
    EXPECT_EQ(Skill(kSkill).nCooldown, 20);
    EXPECT_FALSE(HasEffect(*own, kCastEffect));

    std::memset(world->m_dwGroupStart, 0, sizeof(world->m_dwGroupStart));
    for (const int skill : {689, 0, -1, 12000}) {
        // Reset each round to a value other than the 20 sent, so a write to this record would
        // show.
        Skill(689).nCooldown = 5;
        Deliver(test_support::SkillCooldownMessage(skill, 7, 20));
        EXPECT_THAT(world->m_dwGroupStart, testing::Each(0u)) << skill;
        EXPECT_EQ(Skill(689).nCooldown, 5) << skill;
    }
}

TEST_F(SpellTest, ServerCooldownEndingAtTimeZeroIsKeptRunning) {
    const DWORD now = GameTime();
    // The end is now + seconds * 1000, which is exactly 0 here. It has to be stored as 1 instead.
    const int seconds = -static_cast<int>(now / 1000);
    // The division above drops a remainder, so the sum reaches 0 only if the clock stands on a
    // whole second.
    ASSERT_EQ(now % 1000, 0u);
    Deliver(test_support::SkillCooldownMessage(kSkill, seconds, 20));
    EXPECT_EQ(world->m_dwGroupEnd[0], 1u);
    Deliver(test_support::SkillCooldownMessage(kSkill, INT32_MAX, 20));
    // The product is taken in 64 bits and then cut to 32. INT32_MAX * 1000 is 1000 short of a
    // multiple of 2^32, so the end wraps to now - 1000.
    EXPECT_EQ(world->m_dwGroupEnd[0], now + static_cast<DWORD>(int64_t{INT32_MAX} * 1000));
}

TEST_F(SpellTest, PranSkillCooldownsTakeTheSlotOfThePransClass) {
    PranRecord& pran = app.m_pObjectManager->m_PranRecord;
    const DWORD now = GameTime();
    // A slot of -1 means nothing is written. Skill 5765 takes slot 0 for class 60 but none for
    // class 90, so the skill's number alone does not settle the slot.
    const struct {
        int pran_class;
        int skill;
        int slot;
    } cases[] = {{60, 5765, 0}, {61, 5858, 9}, {70, 5875, 1}, {80, 5955, -1}, {90, 5765, -1}, {60, 5861, -1}};
    for (const auto& c : cases) {
        std::memset(world->m_dwPranSkillStart, 0, sizeof(world->m_dwPranSkillStart));
        pran.cClass = static_cast<int8_t>(c.pran_class);
        Deliver(test_support::SkillCooldownMessage(c.skill, 3, 20));
        // All ten slots are compared, so a start written to a wrong slot fails as well as a
        // missing one.
        for (int slot = 0; slot < 10; ++slot)
            EXPECT_EQ(world->m_dwPranSkillStart[slot], slot == c.slot ? now : 0u)
                << c.pran_class << " " << c.skill;
        // Keeps the slot -1 from being used as an index.
        if (c.slot >= 0) {
            EXPECT_EQ(world->m_dwPranSkillEnd[c.slot], now + 3000);
        }
    }
    EXPECT_THAT(world->m_dwGroupStart, testing::Each(0u)) << "Pran skills have no group";
}

}  // namespace
}  // namespace field_messages_test
