// A cast on a monster end to end: the client in the world scene on its real window and render
// device, over flat zones around the own character, with a head-up display and the cast bar,
// connected over real loopback TCP to the scripted server. The server spawns the own character and
// a monster, echoes the own spell start, sends the action result delayed by 300 ms and the
// monster's new hit points: the cast bar's caption and the cooldown group are set, the result is
// offered to the delayed queue, the monster's hit points fall and the loss floats over it.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>

#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/zone_checksum.h"
#include "field/core/field_window_fixture.h"
#include "field/messages/movement_messages.h"
#include "field/messages/spell_messages.h"
#include "frame/cpsock.h"
#include "frame/veyl_app.h"
#include "platform/net/winsock.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "support/loopback.h"
#include "support/object_update_writers.h"
#include "support/scripted_peer.h"
#include "support/spawn_writers.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace field_messages_test {
namespace {

using K = test_support::FieldControlKind;

constexpr uint16_t kOwn = 7;
constexpr uint16_t kMonster = 3000;
constexpr int kSkillId = 977;  // group 1

// The real world scene; what it offers its delayed queue is noted on the way.
class NotingWorld : public JFieldScene {
public:
    int QueueActionResult(char* pMsg) override {
        uint32_t delay = 0;
        std::memcpy(&delay, pMsg + 24, sizeof(delay));
        offered_delays.push_back(delay);
        return JFieldScene::QueueActionResult(pMsg);
    }
    std::vector<uint32_t> offered_delays;
};

class ObjectUpdateLoopback : public field_core_test::FieldWindowTest {
protected:
    void SetUp() override {
        FieldWindowTest::SetUp();
        open_before = platform::net::OpenSocketCount();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
        for (int z = 0; z <= 2; ++z) {
            for (int x = 0; x <= 2; ++x)
                ASSERT_TRUE(
                    test_support::WriteFlatZone(folder.Path(), 0, x, z, [](float, float) { return 0.0f; }));
        }
        ASSERT_TRUE(Write("Env/ZoneConnect01.bin",
                          test_support::ZoneConnectFile(test_support::LinkedBlock(0, 0, 2, 2))));
        ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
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
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        FieldWindowTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        return new NotingWorld;
    }
    JHuman* Find(int id) { return World().FindHumanById(id); }

    test_support::ScriptedPeer peer;
    int open_before = 0;
};

TEST_F(ObjectUpdateLoopback, CastOnAMonsterSetsTheCastBarAndTheMonstersPointsFall) {
    OwnCharacterId = kOwn;
    Record().sSavedX = 384;
    Record().sSavedZ = 384;
    std::strcpy(Record().szName, "Wren");
    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    // Built ahead of time, as before the enter-world request: the interface is built then.
    ASSERT_EQ(app.m_pObjectManager->PreloadScene(kSceneField), 1);
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 1);
    auto& world = dynamic_cast<NotingWorld&>(World());
    ASSERT_NE(world.m_pFloatingTexts, nullptr);
    auto* caption = dynamic_cast<SText*>(world.ControlById(8580));
    ASSERT_NE(caption, nullptr);

    test_support::SpawnFields own;
    own.id = kOwn;
    own.time = 2000000;
    own.name = "Wren";
    own.x = own.z = 384;
    own.items[0] = 11;
    test_support::SpawnFields monster;
    monster.id = kMonster;
    monster.name = "12";
    monster.x = 390;
    monster.z = 400;
    monster.items[0] = 11;
    for (const test_support::SpawnFields* fields : {&own, &monster}) {
        ASSERT_TRUE(peer.SendFrame(0x3049, test_support::SpawnObjectBody(*fields),
                                   {.time_stamp = own.time, .sender_id = fields->id}))
            << peer.last_error;
    }
    ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return Find(kMonster) != nullptr; }));
    JHuman* beast = Find(kMonster);
    Frame(0);

    ASSERT_TRUE(peer.SendFrame(kMsgSpellStart, test_support::SpellStartBody(kSkillId, kMonster, 390, 400),
                               {.sender_id = kOwn}));
    const test_support::ActionFields result{
        .skill = kSkillId, .delay_ms = 300, .actor = kOwn, .target = kMonster, .damage = 40, .target_hp = 60};
    ASSERT_TRUE(peer.SendFrame(0x1002, test_support::ObjectActionShortBody(result), {.sender_id = kOwn}));
    ASSERT_TRUE(peer.SendFrame(kMsgObjectHpMp, test_support::ObjectHpMpBody(100, 60, 100, 100, 1),
                               {.sender_id = kMonster}));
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
    Frame(300);
    EXPECT_TRUE(peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace field_messages_test
