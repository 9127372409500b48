// Pending hits: when a record lands, in which order, what it starts and what text it shows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "human_fixture.h"
#include "platform/system/system.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "world/mesh_manager.h"

namespace human_test {
namespace {

// Places hit records on one character and calls ApplyPendingHits at chosen times, then looks at
// the points, motion, effect ids, floating texts and sounds that follow. A record is one index
// across several parallel arrays, and it lands once its frame count times frame_ms has passed
// since its hit time. Tests set m_nHPCopy before applying, and fill the fields that Hit leaves
// alone after calling it. The floating texts go to a manager the fixture lends to the scene and
// takes back at the end.
class HumanHits : public HumanWorld {
protected:
    HumanHits() {
        Build(human, 3, 2);
        scene.m_pFloatingTexts = new JFont3Manager;
        // One frame lasts the model's frame time multiplied by its ticks per key, so this can be
        // read only after Build has made the model.
        frame_ms = static_cast<DWORD>(human.m_pSkinModel->m_wFrameTime) *
                   static_cast<DWORD>(human.m_pSkinModel->m_cTicksPerKey);
    }
    ~HumanHits() override {
        delete scene.m_pFloatingTexts;
        scene.m_pFloatingTexts = nullptr;
    }
    // Record i lands `frame` frames after now.
    void Hit(int i, int frame, int damage, uint8_t flags = 0, int attacker = 9) {
        human.m_dwHitTime[i] = Now();
        human.m_sHitFrame[i] = static_cast<int16_t>(frame);
        human.m_nHitDamage[i] = damage;
        human.m_byHitFlags[i] = flags;
        // The attacker sits in the top byte and the kind in the lowest: the defaults give
        // 0x09000005, attacker 9 with kind 5.
        human.m_dwHitKinds[i] = static_cast<uint32_t>(attacker) << 24 | 5;
    }
    // The floating texts started: their colour, doubled duration and style.
    struct Text {
        DWORD colour;
        DWORD duration;
        DWORD style;
    };
    // Copies the active texts in slot order, so the tests can compare them by position; the 128 is
    // the number of slots walked.
    std::vector<Text> Texts() const {
        std::vector<Text> out;
        for (int i = 0; i < 128; ++i) {
            const JFont3& text = scene.m_pFloatingTexts->m_pFonts[i];
            if (!text.bActive) continue;
            out.push_back({text.dwGlyphColor, text.dwDuration, text.nKind});
        }
        return out;
    }

    Human human;
    DWORD frame_ms = 0;
};

TEST_F(HumanHits, ARecordWaitsForItsFrameAcrossFrames) {
    // With a frame time of 0 the unsigned 5 * frame_ms - 1 below would wrap to a huge advance.
    ASSERT_GT(frame_ms, 0u);
    human.m_nHPCopy = 70;
    Hit(0, 5, 30);
    const DWORD start = Now();
    Advance(5 * frame_ms - 1);
    human.ApplyPendingHits(Now());
    EXPECT_EQ(human.m_nHP, 100);
    EXPECT_EQ(human.m_dwHitTime[0], start) << "still waiting";
    Advance(1);
    human.ApplyPendingHits(Now());
    EXPECT_EQ(human.m_nHP, 70);
    EXPECT_EQ(human.m_dwHitTime[0], 0u) << "done";
    EXPECT_EQ(human.m_dwLastActionTime, Now());
}

TEST_F(HumanHits, RecordsApplyInIndexOrder) {
    human.m_nHPCopy = 90;
    // The records are filled in the order 3, 1, 2, so the expected 110 before 120 can come only
    // from the index. Record 2 waits for frame 50 and does not hold back record 3.
    Hit(3, 0, 5);
    human.m_byHitFlags2[3] = 120;
    Hit(1, 0, 5);
    human.m_byHitFlags2[1] = 110;
    Hit(2, 50, 5);
    human.m_byHitFlags2[2] = 130;
    human.ApplyPendingHits(Now());
    EXPECT_EQ(human.started, (std::vector<int>{110, 120})) << "record 2 has not landed";
}

TEST_F(HumanHits, ImmunityShowsOnlyForTheFirstRecord) {
    human.m_nHPCopy = 100;
    Hit(0, 0, 0, 0x04);
    Hit(1, 0, 0, 0x04);
    human.ApplyPendingHits(Now());
    const std::vector<Text> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour, 0xAAAA66u);
}

TEST_F(HumanHits, AHealShowsAGreenNumberFor800Ms) {
    human.m_nHPCopy = 100;
    Hit(0, 0, -25);
    human.ApplyPendingHits(Now());
    const std::vector<Text> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].style, 0u) << "another character's heal";
    EXPECT_EQ(texts[0].colour, 0x44FF44u);
    EXPECT_EQ(texts[0].duration, 1600u) << "shown for 800 ms, fading for as long";
}

TEST_F(HumanHits, AMissStartsNoHitEffect) {
    human.m_nHPCopy = 100;
    Hit(0, 0, 0, 0x08);
    Hit(1, 0, 0, 0x40);
    human.ApplyPendingHits(Now());
    EXPECT_TRUE(human.started.empty());
    const std::vector<Text> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, 0xFFAA66u);
    EXPECT_EQ(texts[1].colour, 0xAAAA66u);
    // Records 0 and 1 are done by now, so the 17 in the started list comes from this record alone.
    Hit(2, 0, 12, 0x01);
    human.ApplyPendingHits(Now());
    EXPECT_EQ(human.started, (std::vector<int>{17})) << "criticals use 17";
}

TEST_F(HumanHits, ThePlayerSparkTakesThirtyPercentOfTheGameRandom) {
    // Find a seed whose first draw is below 30 and one whose first is not.
    uint32_t seeds[2] = {0, 0};
    // Zero in seeds means not found yet, which is why the search starts at seed 1. It ends as soon
    // as both kinds have been seen.
    for (uint32_t seed = 1; seeds[0] == 0 || seeds[1] == 0; ++seed) {
        platform::SRand(seed);
        seeds[platform::Rand() % 100 < 30 ? 0 : 1] = seed;
    }
    for (int below : {1, 0}) {
        SCOPED_TRACE(below);
        human.started.clear();
        human.m_nHPCopy = 80;
        Hit(0, 0, 20, 0, 1);
        // Seeded directly before the call, so that the first draw made while applying the hit is
        // the one the search looked at.
        platform::SRand(seeds[below ? 0 : 1]);
        human.ApplyPendingHits(Now());
        // 16 and 1646 start in both rounds; 1648 joins them only when the draw is below 30.
        std::vector<int> expected{16, 1646};
        if (below) expected.push_back(1648);
        EXPECT_EQ(human.started, expected);
    }
}

TEST_F(HumanHits, TheDeadAreKnockedDown) {
    human.m_nHPCopy = 0;
    human.m_sHitReaction = 27;
    Hit(0, 0, 100);
    human.ApplyPendingHits(Now());
    EXPECT_EQ(human.m_nHP, 0);
    EXPECT_EQ(human.m_nMotion, 30) << "a reaction of the dead becomes 30";
}

TEST_F(HumanHits, HitEffectsAndSoundsComeFromTheClassMonsterAndSkillTables) {
    EffectManager effects;
    EffectTables& tables = *effects.m_pTables;
    // The kind less 5 picks the impact from the second list: kind 6 gives entry 1, 612, and kind 8
    // gives entry 3, 614.
    tables.Swing[1] = {{601, 602, 603, 604}, {611, 612, 613, 614}, 620, 621, 0};
    tables.Swing[3].nAttackEffect[0] = 630;
    tables.MobEffect[7].Ani2Effect1 = 640;
    tables.MobEffect[7].Ani2Effect2 = 641;
    SkillRecord* skill = game_tables::FindSkillForCooldown(300);
    ASSERT_NE(skill, nullptr);
    // The record belongs to the shared skill table, so it is copied here and put back at the end
    // for the tests that follow.
    const SkillRecord saved = *skill;
    skill->nField360 = 650;
    skill->nField380 = 41;
    MeshManager store(nullptr);
    ListMotions();
    // Sound set 2: kinds 5 and 6.
    store.m_sDamageSound[2 * 3 + 0] = 22;
    store.m_sDamageSound[2 * 3 + 1] = 21;
    const int spark = g_bHitSpark;
    // The spark effects are switched off because they would add ids to the exact lists below, one
    // of them depending on a random draw.
    g_bHitSpark = 0;

    struct Case {
        const char* what;
        uint32_t attacker, kind, hit_class;
        int16_t row, skill_id;
        uint8_t flags;
        std::vector<int> effects;
        std::set<std::string> sounds;
    };
    const Case cases[] = {
        {"a class hit: the class's effect, its impact and the set's weapon sound",
         1,
         6,
         0,
         0,
         0,
         0,
         {620, 612},
         {"Sound\\weapon6.wav"}},
        {"the fourth attack motion has its own hit effect and no weapon sound",
         1,
         8,
         0,
         0,
         0,
         0,
         {621, 614},
         {}},
        {"a monster's hit takes its row's effect where the attack hits", 120, 6, 0, 7, 0, 0, {641}, {}},
        {"a skill's hit effect and sound win", 1, 6, 0, 0, 300, 0, {650}, {"Sound\\skill.wav"}},
        {"an effect-only record starts the attack effect, the third class's third variant",
         3,
         5,
         0,
         0,
         0,
         0xFF,
         {632},
         {"Sound\\weapon5.wav"}},
        {"an effect-only monster record starts the row's effect on the attacker",
         120,
         6,
         0,
         7,
         0,
         0xFE,
         {640},
         {"Sound\\weapon6.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case keeps the sounds of the case before out of the played set.
        RecordedSound recorded({{21, "Sound\\weapon6.wav", 10.0f},
                                {22, "Sound\\weapon5.wav", 10.0f},
                                {41, "Sound\\skill.wav", 10.0f}});
        human.started.clear();
        human.m_nHPCopy = 90;
        Hit(0, 0, 10, c.flags);
        // From the top byte down: attacker, sound set 2, hit class, kind. Attacker 1 with kind 6
        // gives 0x01020006. This replaces the value Hit stored, so it has to come after that call.
        human.m_dwHitKinds[0] = c.attacker << 24 | 2u << 16 | c.hit_class << 8 | c.kind;
        human.m_sHitEffect[0] = c.row;
        human.m_sHitSkill[0] = c.skill_id;
        human.ApplyPendingHits(Now());
        EXPECT_EQ(human.started, c.effects);
        std::set<std::string> played;
        for (const auto& channel : recorded.backend.channels)
            if (channel.serial > 0 && channel.sample != nullptr) played.insert(channel.sample->name);
        EXPECT_EQ(played, c.sounds);
    }
    g_bHitSpark = spark;
    *skill = saved;
}

}  // namespace
}  // namespace human_test
