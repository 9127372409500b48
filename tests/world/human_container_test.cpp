// The character container: slot choice and eviction, removal, the loading thread's halves, the
// overlay distance rules, radar pings, label clicks, monster colours and damage.
#include <gtest/gtest.h>

#include <memory>

#include "effect/effect_manager.h"
#include "field/core/field_scene.h"
#include "frame/login_state.h"
#include "frame/options.h"
#include "render/mesh_manager.h"
#include "support/temp_folder.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace world_test {
namespace {

class World : public JFieldScene {
public:
    void RequestNpcAction(JHuman* pHuman) override { requests.push_back(pHuman->m_nId); }
    std::vector<int> requests;
};

class Characters : public testing::Test {
protected:
    void SetUp() override {
        g_nCharacterSlots = 6;
        OwnCharacterId = 1;
        world = std::make_unique<World>();
        g_pCurrentScene.store(world.get());
        c = world->m_pHumanContainer;
    }
    void TearDown() override {
        g_pCurrentScene.store(nullptr);
        world.reset();
        g_nCharacterSlots = 210;
        OwnCharacterId = 0;
    }
    JHuman& Place(int index, int id, float x, float z, int priority = 0) {
        JHuman& h = *c->GetHuman(index);
        h.m_nId = id;
        h.m_sSkinType = 0;
        h.m_fX = x;
        h.m_fZ = z;
        h.SetPriority(static_cast<uint8_t>(priority));
        return h;
    }

    test_support::TempProgramFolder folder;
    std::unique_ptr<World> world;
    JHumanContainer* c = nullptr;
};

TEST_F(Characters, FindFreeSlotEvictsByLevelDistanceAndKind) {
    EXPECT_EQ(c->FindFreeSlot(0, 0), 0) << "all free";

    // Full, everyone within 20 units at priority 0: the lowest index goes at level 1.
    for (int i = 0; i < 6; ++i) Place(i, 3000 + i, 5, 5);
    EXPECT_EQ(c->FindFreeSlot(0, 0), 0);
    EXPECT_EQ(c->GetHuman(0)->m_nId, -1) << "the slot handed out was emptied";

    // Priority 3 everywhere but the own character (4): a player 25 units away is spared, a monster
    // at the same distance is not.
    Place(0, 1, 0, 0, 4);
    for (int i = 1; i < 6; ++i) Place(i, 10 + i, 25, 0, 3);
    Place(4, 2500, 25, 0, 3);
    EXPECT_EQ(c->FindFreeSlot(0, 0), 4);

    // Only the own character and id-0 slots: nothing may go.
    Place(0, 1, 0, 0, 4);
    for (int i = 1; i < 6; ++i) Place(i, 0, 0, 0, 0);
    EXPECT_EQ(c->FindFreeSlot(0, 0), -1);
}

TEST_F(Characters, FindFreeSlotHandsOutTheSlotItEmptiesWhenIdsRepeat) {
    for (int i = 0; i < 6; ++i) Place(i, 3000, 100, 100);  // one id in every slot
    const int slot = c->FindFreeSlot(0, 0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(c->GetHuman(slot)->m_sSkinType, -1) << "never an occupied slot";
}

TEST_F(Characters, LookUpsAndRemoval) {
    JHuman& announced = *c->GetHuman(2);
    announced.m_nId = 4000;
    announced.m_sSkinType = -2;
    announced.m_cLoadState = 2;
    EXPECT_EQ(c->FindIndexById(4000), 2) << "an announced slot is found";
    Place(3, 2100, 0, 0).m_sSubType = 7;
    EXPECT_EQ(c->FindIndexByNpcKey(7), 3);
    c->GetHuman(3)->m_sEquip[6] = 1505;
    EXPECT_EQ(c->FindIndexByPair(0, 1505), 3);

    JHuman& selected = Place(1, 50, 0, 0);
    selected.m_sShadowIndex = 3;
    world->m_pSelectedTarget = &selected;
    c->Remove(1, 0);
    EXPECT_EQ(world->m_pSelectedTarget, nullptr);
    EXPECT_EQ(selected.m_nId, -1);
    EXPECT_EQ(selected.m_sSkinType, -1);
    EXPECT_EQ(selected.m_RadarMark.nFrame, 1);
    c->RemoveById(12345, 0);  // nobody: nothing
    c->Clear();
    EXPECT_EQ(c->FindIndexById(4000), -1);
}

TEST_F(Characters, LoadPendingHalfVisitsEvenThenOddSlots) {
    for (int i = 0; i < 6; ++i) {
        JHuman& h = *c->GetHuman(i);
        h.m_nId = 100 + i;
        h.m_sSkinType = -2;
        h.m_cLoadState = 2;
    }
    c->LoadPendingHalf();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetHuman(i)->m_cLoadState, i % 2 == 1 ? 1 : 2) << i;
    c->LoadPendingHalf();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetHuman(i)->m_cLoadState, 1) << i;
    EXPECT_EQ(c->GetHuman(0)->m_sSkinType, 0);
    c->FrameMove();
    EXPECT_EQ(c->GetHuman(0)->m_cLoadState, 0) << "the main thread activates a built model";
}

TEST_F(Characters, MonsterColoursFollowTheLevelDifference) {
    // Without a scene manager the own level reads 0.
    struct Case {
        int level;
        uint32_t colour;
    } cases[] = {{3, 0xfffff600}, {6, 0xffff7200}, {7, 0xffbb33bb}};
    for (const Case& k : cases) {
        JHuman& monster = Place(2, 3000, 0, 0);
        monster.m_cLevel = static_cast<uint8_t>(k.level);
        c->UpdateMonsterColours();
        EXPECT_EQ(monster.m_NameLabel.m_TextSprite.dwColor, k.colour) << k.level;
    }
}

TEST_F(Characters, DamageAllPlayersStopsAtZeroAndSparesTheOwnCharacterAndMonsters) {
    JHuman& player = Place(1, 30, 0, 0);
    player.m_nHP = 30;
    JHuman& own = Place(0, 1, 0, 0);
    own.m_nHP = 30;
    JHuman& monster = Place(2, 3000, 0, 0);
    monster.m_nHP = 30;
    c->DamageAllPlayers(50);
    EXPECT_EQ(player.m_nHP, 0);
    EXPECT_EQ(own.m_nHP, 30);
    EXPECT_EQ(monster.m_nHP, 30);
}

TEST_F(Characters, PickByLabelOnlyTakesLeftClicksOnClickableLabels) {
    JHuman& player = Place(1, 30, 0, 0);
    player.m_bVisible = 1;
    player.m_sSubType = 3;
    UISprite& box = player.m_GuildLabel.m_BackgroundSprite;
    box.fX = 10;
    box.fY = 10;
    box.fWidth = 50;
    box.fHeight = 12;
    EXPECT_EQ(c->PickByLabel(516, 0, 20, 15), 0);
    EXPECT_EQ(c->PickByLabel(513, 0, 70, 15), 0);
    EXPECT_EQ(c->PickByLabel(513, 0, 20, 15), 1);
    EXPECT_EQ(c->PickByLabel(515, 0, 20, 15), 1);
    EXPECT_EQ(world->requests, std::vector<int>{30}) << "only the button's down asks the server";
}

}  // namespace
}  // namespace world_test
