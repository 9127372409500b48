// Characters entering and leaving view end to end: the client in the world scene on its real window
// and render device, over flat zones around the own character, connected over real loopback TCP to
// the scripted server. The server spawns the own character, a player and a monster, then removes
// the player with a fade; both stood in slots with their names and equipment, and the player's slot
// frees once 3000 ms of frames have passed.
#include <gmock/gmock.h>

#include "loopback_world_fixture.h"

namespace field_messages_test {
namespace {

using SpawnLoopback = LoopbackWorld;

TEST_F(SpawnLoopback, ServerSpawnsTwoCharactersAndRemovesOneWithAFade) {
    Connect();
    JFieldScene& world = Enter();
    ASSERT_NE(world.m_pGround[1][1], nullptr) << "the zones around the own character are loaded";

    const test_support::SpawnFields own = OwnSpawn();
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
    SpawnAll({&own, &player, &monster});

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
