// A cast on a monster end to end: the client in the world scene on its real window and render
// device, over flat zones around the own character, with a head-up display and the cast bar,
// connected over real loopback TCP to the scripted server. The server spawns the own character and
// a monster, echoes the own spell start, sends the action result delayed by 300 ms and the
// monster's new hit points: the cast bar's caption and the cooldown group are set, the result is
// offered to the delayed queue, the monster's hit points fall and the loss floats over it, and the
// result is applied in the first frame 300 ms on.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field/messages/movement_messages.h"
#include "field/messages/spell_messages.h"
#include "loopback_world_fixture.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

using K = test_support::FieldControlKind;

constexpr uint16_t kMonster = 3000;
constexpr int kSkillId = 977;  // group 1

// The real world scene; what it offers its delayed queue, and when it applies a result, are noted
// on the way.
class NotingWorld : public JFieldScene {
public:
    int QueueActionResult(char* pMsg) override {
        uint32_t delay = 0;
        std::memcpy(&delay, pMsg + 24, sizeof(delay));
        offered_delays.push_back(delay);
        return JFieldScene::QueueActionResult(pMsg);
    }
    void ApplyActionResult(char* pMsg, int nDelayed) override {
        applied.push_back({GameTime(), nDelayed});
        JFieldScene::ApplyActionResult(pMsg, nDelayed);
    }
    struct Applied {
        DWORD time;
        int delayed;
    };
    std::vector<uint32_t> offered_delays;
    std::vector<Applied> applied;
};

class ObjectUpdateLoopback : public LoopbackWorld {
protected:
    void SetUp() override {
        LoopbackWorld::SetUp();
        std::vector<test_support::FieldLayoutEntry> layout = test_support::SampleHudManifest();
        layout.push_back({8577, 0, K::kPanel, {0, 0, 200, 40}, 0xC0202830, 5});
        layout.push_back({8579, 8577, K::kPanel, {4, 20, 190, 10}, 0xFF2060C0, 5});
        layout.push_back({8580, 8577, K::kText, {4, 2, 190, 16}});
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(layout));
        WriteBytes("UI/FieldSceneB0.bin", {});
        std::snprintf(StrDefTable[1704], kStrDefLength, "Skill");
        SkillRecord& skill = g_SkillData[kSkillId];
        skill.nLevel = 3;
        std::snprintf(skill.szName, sizeof skill.szName, "Flare");
        skill.nCooldown = 4000;
    }
    void TearDown() override {
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        LoopbackWorld::TearDown();
    }
    JFieldScene* NewWorld() override { return new NotingWorld; }
};

TEST_F(ObjectUpdateLoopback, CastOnAMonsterSetsTheCastBarAndTheMonstersPointsFall) {
    Connect();
    // Built ahead of time, as before the enter-world request: the interface is built then.
    ASSERT_EQ(app.m_pObjectManager->PreloadScene(kSceneField), 1);
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 1);
    auto& world = dynamic_cast<NotingWorld&>(World());
    ASSERT_NE(world.m_pFloatingTexts, nullptr);
    auto* caption = dynamic_cast<SText*>(world.ControlById(8580));
    ASSERT_NE(caption, nullptr);

    const test_support::SpawnFields own = OwnSpawn();
    test_support::SpawnFields monster;
    monster.id = kMonster;
    monster.name = "12";
    monster.x = 390;
    monster.z = 400;
    monster.items[0] = 11;
    SpawnAll({&own, &monster});
    JHuman* beast = Find(kMonster);
    Frame(0);

    namespace ts = test_support;
    ASSERT_TRUE(peer.SendMessage(
        ts::SpellStartMessage({.caster = kOwn, .skill = kSkillId, .target = kMonster, .x = 390, .z = 400})));
    ts::ObjectActionFields result{.sender = kOwn, .skill = kSkillId, .delay = 300};
    result.entries[0].id = kOwn;
    result.entries[1] = {.id = kMonster, .damage = 40, .hp_after = 60};
    ASSERT_TRUE(peer.SendMessage(ts::ObjectActionShortMessage(result)));
    ASSERT_TRUE(peer.SendMessage(ts::HpMpMessage({.id = kMonster, .hp = 60, .display_mode = 1})));
    ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return beast->m_nHP == 60; }));

    EXPECT_STREQ(caption->GetText(), "Skill.3 Flare");
    EXPECT_EQ(world.m_nCastingSkill, kSkillId);
    EXPECT_NE(world.m_dwGroupStart[1], 0u);
    EXPECT_EQ(world.m_dwGroupEnd[1] - world.m_dwGroupStart[1], 4000u);
    EXPECT_THAT(world.offered_delays, testing::ElementsAre(300u));
    int floating = 0;
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        const JFont3& text = world.m_pFloatingTexts->m_pFonts[i];
        if (text.bActive != 0 && text.dwGlyphColor == 0xFFFFFFFF) ++floating;
    }
    EXPECT_EQ(floating, 1) << "the monster's loss floats over it";

    // Frames of 16 ms: the result waits for the first one at 300 ms or later.
    const DWORD queued = GameTime();
    for (int frame = 0; frame < 40 && world.applied.empty(); ++frame) Frame(16);
    ASSERT_EQ(world.applied.size(), 1u);
    EXPECT_EQ(world.applied[0].delayed, 1);
    EXPECT_GE(world.applied[0].time - queued, 300u);
    EXPECT_LT(world.applied[0].time - queued, 316u);
    EXPECT_TRUE(peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace field_messages_test
