// Characters entering and leaving view end to end: the client in the world scene on its real window
// and render device, over flat zones around the own character, connected over real loopback TCP to
// the scripted server. The server spawns the own character, a player and a monster, then removes
// the player with a fade; both stood in slots with their names and equipment, and the player's slot
// frees once 3000 ms of frames have passed.
#include <gmock/gmock.h>

#include <cstring>

#include "data/zone_checksum.h"
#include "field/core/field_window_fixture.h"
#include "frame/cpsock.h"
#include "frame/veyl_app.h"
#include "platform/net/winsock.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers/world_message_writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace field_messages_test {
namespace {

class SpawnLoopback : public field_core_test::FieldWindowTest {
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
    }
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        FieldWindowTest::TearDown();
    }
    // The world scene with its real characters' array.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        return new JFieldScene;
    }
    JHuman* Find(int id) { return World().FindHumanById(id); }

    test_support::ScriptedPeer peer;
    int open_before = 0;
};

TEST_F(SpawnLoopback, ServerSpawnsTwoCharactersAndRemovesOneWithAFade) {
    OwnCharacterId = 7;
    Record().sSavedX = 384;
    Record().sSavedZ = 384;
    std::strcpy(Record().szName, "Wren");
    ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
    ASSERT_TRUE(peer.Accept()) << peer.last_error;
    ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    JFieldScene& world = Enter();
    ASSERT_NE(world.m_pGround[1][1], nullptr) << "the zones around the own character are loaded";

    test_support::SpawnFields own;
    own.id = 7;
    own.time = 2000000;
    own.name = "Wren";
    own.x = own.z = 384;
    own.items[0] = 11;
    test_support::SpawnFields player;
    player.id = 30;
    player.name = "Ash";
    player.x = 390;
    player.z = 380;
    player.items = {11, 0, 1201, 1202, 0, 0, 1206, 0, 0, 0};
    test_support::SpawnFields monster;
    monster.id = 3000;
    monster.name = "12";
    monster.x = 420;
    monster.z = 400;
    monster.items[0] = 11;
    monster.level = 8;
    for (const test_support::SpawnFields* fields : {&own, &player, &monster}) {
        ASSERT_TRUE(peer.SendFrame(0x3049, test_support::SpawnObjectBody(*fields), {.sender_id = fields->id}))
            << peer.last_error;
    }
    ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return Find(3000) != nullptr; }));

    JHuman* ash = Find(30);
    ASSERT_NE(ash, nullptr);
    EXPECT_STREQ(ash->m_NameLabel.GetText(), "Ash");
    EXPECT_EQ(ash->m_sEquip[2], 1201);
    EXPECT_EQ(ash->m_sEquip[6], 1206);
    EXPECT_FLOAT_EQ(ash->m_fX, 390);
    JHuman* beast = Find(3000);
    EXPECT_EQ(beast->m_sMobNumber, 12);
    EXPECT_EQ(beast->m_cLevel, 8);
    EXPECT_NE(ash, beast);
    EXPECT_EQ(Record().nMaxHP, 100) << "the own spawn brought the real hit points";

    ASSERT_TRUE(peer.SendFrame(0x1001, test_support::RemoveObjectBody(30, 1)));
    ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return ash->m_bDeadFade != 0; }));
    Frame(0);
    Frame(1500);
    EXPECT_EQ(Find(30), ash) << "still fading";
    Frame(1500);
    Frame(100);
    EXPECT_EQ(Find(30), nullptr) << "the slot is free after the fade";
    EXPECT_EQ(Find(3000), beast);
    EXPECT_TRUE(peer.catalogue_flags.empty());
}

}  // namespace
}  // namespace field_messages_test
