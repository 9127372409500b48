// The character object: its defaults, the identity tests and what it frees.
#include <gtest/gtest.h>

#include "human_fixture.h"

namespace human_test {
namespace {

using HumanObject = HumanWorld;

TEST_F(HumanObject, ANewCharacterHasItsDefaults) {
    JHuman human(-1);
    EXPECT_EQ(human.m_nType, kCharacterType);
    EXPECT_EQ(human.m_sSkinType, -1) << "a free entry";
    EXPECT_EQ(human.m_fMoveDuration, 1000.0f);
    EXPECT_EQ(human.m_sAttackSpeed, 10);
    EXPECT_EQ(human.m_bShown.load(), 1);
    EXPECT_EQ(human.m_nHP, 100);
    EXPECT_EQ(human.m_nMPMax, 100);
    EXPECT_EQ(human.m_fServerX, -1.0f);
    EXPECT_EQ(human.m_fLastPlacedZ, -1000.0f);
    EXPECT_EQ(human.m_sSecondSkinType, -1);
    EXPECT_EQ(human.m_sMountIndex, -1);
    EXPECT_EQ(human.m_sShadowIndex, -1);
    EXPECT_EQ(human.m_byShape[0], 7) << "the neutral size";
    EXPECT_EQ(human.m_byShape[1], 0x77);
    EXPECT_EQ(human.m_byTint, 0x77);
    EXPECT_EQ(human.m_HpBar.dwColor, 0xAAFF2200u);
    // All weapon glow entries start at -1, and so do the two effect handle tables below. Those use
    // ASSERT_EQ, so the first wrong handle ends the test instead of filling the log with one
    // failure per entry.
    for (int16_t glow : human.m_sWeaponGlow) EXPECT_EQ(glow, -1);
    for (const auto& row : human.m_EffectHandles)
        for (int16_t handle : row) ASSERT_EQ(handle, -1);
    for (const auto& row : human.m_SecondEffectHandles)
        for (int16_t handle : row) ASSERT_EQ(handle, -1);
    EXPECT_EQ(human.m_pSkinModel, nullptr);
    EXPECT_EQ(human.MsgProc(1, nullptr), 0);
}

TEST_F(HumanObject, IdRangesTellPlayersMonstersAndPrans) {
    struct Case {
        int id;
        int player, monster, pran;
    };
    // The ids sit on both sides of each border: 2047 is still a player and 2048 is not, 10239 is
    // no Pran and 10240 is one. A Pran also counts as a monster or NPC, so the last case expects 1
    // from both tests.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{2047, 1, 0, 0}, Case{2048, 0, 1, 0}, Case{10239, 0, 1, 0},
                          Case{10240, 0, 1, 1}}) {
        SCOPED_TRACE(c.id);
        JHuman human;
        human.m_nId = c.id;
        EXPECT_EQ(human.IsPlayer(), c.player);
        EXPECT_EQ(human.IsMonsterOrNpc(), c.monster);
        EXPECT_EQ(human.IsPran(), c.pran);
    }
}

TEST_F(HumanObject, AStoredNameColourOfZeroReadsAsWhite) {
    JHuman human;
    EXPECT_EQ(human.GetBaseNameColour(), 0xFFFFFFFFu);
    human.m_dwNameColour = 0xFF102030;
    EXPECT_EQ(human.GetBaseNameColour(), 0xFF102030u);
}

TEST_F(HumanObject, TeamPransCountOnlyInTheWorldScene) {
    JHuman own;
    own.m_nId = 7;
    scene.m_pMyHuman = &own;
    scene.team = {9};
    JHuman pran;
    // A Pran's id is its owner's id plus kFirstPranId. Owner 7 is the own character, 9 is in the
    // scene's team and 11 is neither.
    pran.m_nId = 7 + kFirstPranId;
    EXPECT_EQ(pran.IsOwnOrTeamPran(), 1) << "the own Pran";
    pran.m_nId = 9 + kFirstPranId;
    EXPECT_EQ(pran.IsOwnOrTeamPran(), 1) << "a team member's Pran";
    pran.m_nId = 11 + kFirstPranId;
    EXPECT_EQ(pran.IsOwnOrTeamPran(), 0);
    // Back to the team member's Pran, which counted above, so the 0 below can only come from the
    // changed scene id.
    pran.m_nId = 9 + kFirstPranId;
    scene.m_nSceneID = kSceneField + 1;
    EXPECT_EQ(pran.IsOwnOrTeamPran(), 0) << "outside the world scene";
    scene.m_nSceneID = kSceneField;
}

TEST_F(HumanObject, UnarmedSkin51NeedsNoWeaponOrItem1505) {
    JHuman human;
    EXPECT_EQ(human.IsUnarmedSkin51(51), 1);
    human.m_sEquip[6] = 1505;
    EXPECT_EQ(human.IsUnarmedSkin51(51), 1);
    EXPECT_EQ(human.IsUnarmedSkin51(0x10000 | 51), 1) << "only the low 16 bits";
    // 0x8033 is 51 with bit 15 set. Slot 6 still holds 1505, which passed just before, so the skin
    // number alone causes the 0.
    EXPECT_EQ(human.IsUnarmedSkin51(0x8033), 0) << "sign bit set";
    EXPECT_EQ(human.IsUnarmedSkin51(52), 0);
    human.m_sEquip[6] = 1200;
    EXPECT_EQ(human.IsUnarmedSkin51(51), 0);
}

TEST_F(HumanObject, DestructionFreesEveryModel) {
    // Under the address sanitizer a model left behind is reported as a leak.
    auto* human = new JHuman;
    Build(*human, 3);
    human->SetAttachedModel(2);
    // The character takes over this model: the test deletes only the character, whose destructor
    // has to free the model too.
    human->m_pFifthModel = new JSkinMesh(nullptr, 0, 8, 0, 0, 0);
    ASSERT_NE(human->m_pAttachedModel, nullptr);
    delete human;
}

}  // namespace
}  // namespace human_test
