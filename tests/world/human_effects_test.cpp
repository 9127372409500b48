// The effects on a character: the handle tables by attachment point, the effect slots over time
// and across a model rebuild, and the complete equipment set.
#include <gtest/gtest.h>

#include <algorithm>

#include "human_fixture.h"

namespace human_test {
namespace {

// A test fixture with one character that records the effects it starts, stops and removes in place
// of using a pool. Tests fill its handle tables and effect slots, move the fake clock, call the
// slot update or the rebuild by hand, and compare the recorded lists with the tables. The
// equipment set test uses the same character but reads only its equipment.
class HumanEffects : public HumanWorld {
protected:
    HumanEffects() { Build(human, 3); }
    // Gives a pointer into the character's own slot array, or null when no slot holds the effect,
    // so a kept pointer shows later changes to that slot.
    const HumanEffectSlot* SlotOf(int effect) const {
        for (const HumanEffectSlot& slot : human.m_EffectSlots)
            if (slot.nEffectId == effect) return &slot;
        return nullptr;
    }
    Human human;
};

TEST_F(HumanEffects, AFullPointEvictsItsFirstHandleThatIsNotAGlow) {
    // The loop below files handle 100 + i in entry i, so these two glows sit in entries 0 and 1,
    // and the handle evicted first is 102.
    human.m_sWeaponGlow[0] = 100;
    human.m_sWeaponGlow[5] = 101;
    for (int i = 0; i < kHumanEffectHandles; ++i)
        ASSERT_EQ(human.AttachEffectHandle(4, static_cast<int16_t>(100 + i), 0), i);
    EXPECT_EQ(human.AttachEffectHandle(4, 500, 0), 2) << "entries 0 and 1 hold glows";
    EXPECT_EQ(human.m_EffectHandles[4][2], 500);
    EXPECT_EQ(human.stopped, std::vector<int>{102});

    std::fill(std::begin(human.m_sWeaponGlow), std::end(human.m_sWeaponGlow), 200);
    for (int16_t& handle : human.m_SecondEffectHandles[9]) handle = 200;
    EXPECT_EQ(human.AttachEffectHandle(9, 501, 1), -1) << "a row of glows records nothing";
    EXPECT_EQ(human.m_SecondEffectHandles[9][0], 200);
}

TEST_F(HumanEffects, HandlesGoNowhereOutsideThePointsOrWhileLoading) {
    // Valid points end at 23, since 24 is the value for no attachment.
    EXPECT_EQ(human.AttachEffectHandle(24, 7, 0), -1);
    EXPECT_EQ(human.AttachEffectHandle(-1, 7, 0), -1);
    // An unarmed skin 51 files points 7 and 6 under 13 and 14.
    human.m_sSkinType = 51;
    EXPECT_EQ(human.AttachEffectHandle(7, 8, 0), 0);
    EXPECT_EQ(human.m_EffectHandles[13][0], 8);
    EXPECT_EQ(human.AttachEffectHandle(6, 9, 0), 0);
    EXPECT_EQ(human.m_EffectHandles[14][0], 9);
    human.m_cLoadState = kModelLoaded;
    EXPECT_EQ(human.AttachEffectHandle(3, 10, 0), -1);
}

TEST_F(HumanEffects, FindEffectKnowsOnlyDefinitionIds) {
    // 2559 is the highest id accepted; 2560 and 0 are not looked up as definitions.
    human.AddEffect(2559);
    EXPECT_GE(human.FindEffect(2559), 0);
    EXPECT_EQ(human.FindEffect(2560), -1);
    EXPECT_EQ(human.FindEffect(0), -1);
    human.m_pSkinModel->m_bLoading = 1;
    EXPECT_EQ(human.FindEffect(2559), -1) << "the model is loading";
}

TEST_F(HumanEffects, ADelayedSlotStartsItsPartsOnceAfterTheDelay) {
    human.AddEffect(300, 0, 500);
    const HumanEffectSlot* slot = SlotOf(300);
    ASSERT_NE(slot, nullptr);
    // A wait of exactly 500 ms is not enough; the parts start once more than the delay has passed.
    Advance(500);
    human.UpdateEffectSlots(Now());
    EXPECT_TRUE(human.slot_starts.empty());
    Advance(1);
    human.UpdateEffectSlots(Now());
    EXPECT_EQ(human.slot_starts, std::vector<int>{300});
    // The delay is set to 0 when the parts start, which keeps later updates from starting them
    // again.
    EXPECT_EQ(slot->nDelay, 0);
    Advance(1000);
    human.UpdateEffectSlots(Now());
    EXPECT_EQ(human.slot_starts.size(), 1u) << "once";
}

TEST_F(HumanEffects, ARestoredSlotEndsWhenItWouldHave) {
    human.AddEffect(400, 3000, 0);
    human.AddEffect(401, 500, 0);
    human.AddEffect(402, 0, 0);
    Advance(1000);
    human.ReapplyEffectSlots(Now());
    EXPECT_EQ(SlotOf(401), nullptr) << "its time had run out";
    ASSERT_NE(SlotOf(400), nullptr);
    // Of its 3000 ms, 1000 have passed, so the slot restarts with 2000 and still ends at the same
    // moment.
    EXPECT_EQ(SlotOf(400)->nDuration, 2000);
    ASSERT_NE(SlotOf(402), nullptr) << "slots without duration stay";
    Advance(2000);
    human.UpdateEffectSlots(Now());
    EXPECT_NE(SlotOf(400), nullptr);
    // At exactly 3000 ms the slot is still there; it ends one millisecond later.
    Advance(1);
    human.UpdateEffectSlots(Now());
    EXPECT_EQ(SlotOf(400), nullptr);
    EXPECT_EQ(std::count(human.removed.begin(), human.removed.end(), 400), 1);
}

TEST_F(HumanEffects, RemovingAnEffectFreesItsSlotOnly) {
    human.AddEffect(500);
    human.AddEffect(501);
    // An id within the range that was never started must not disturb the slots in use.
    human.RemoveEffect(777);
    EXPECT_NE(SlotOf(500), nullptr);
    EXPECT_NE(SlotOf(501), nullptr);
    human.RemoveEffect(500);
    EXPECT_EQ(SlotOf(500), nullptr);
    EXPECT_NE(SlotOf(501), nullptr);
    // An id beyond the definitions is turned away before any part is asked to stop, so nothing is
    // recorded.
    human.RemoveEffect(3000);
    EXPECT_EQ(std::count(human.removed.begin(), human.removed.end(), 3000), 0);
}

TEST_F(HumanEffects, ResetStopsEveryHandleAndClearsTheBuffs) {
    human.AttachEffectHandle(2, 11, 0);
    human.AttachEffectHandle(2, 12, 1);
    human.m_Buffs[3] = 44;
    human.m_sWeaponGlow[1] = 30;
    human.AddEffect(600);
    human.ResetEffects();
    // The handle of the first table is stopped before that of the second.
    EXPECT_EQ(human.stopped, (std::vector<int>{11, 12}));
    EXPECT_EQ(human.m_EffectHandles[2][0], -1);
    EXPECT_EQ(human.m_SecondEffectHandles[2][0], -1);
    EXPECT_EQ(human.m_Buffs[3], 0);
    EXPECT_EQ(human.m_sWeaponGlow[1], -1);
    EXPECT_EQ(SlotOf(600), nullptr);
}

TEST_F(HumanEffects, ACompleteSetNeedsEveryPieceInRowsTwoToNine) {
    SetItemRecord& set = Set(12);
    set.sPieceCount = 3;
    set.sPiece[0] = 2001;
    set.sPiece[1] = 2002;
    set.sPiece[2] = 2003;
    set.sCompleteEffect = 8;
    // Rows 2 and 9 are the two ends of the range that counts. The third piece lies just outside it
    // until row 5 receives it too.
    human.m_sEquip[2] = 2001;
    human.m_sEquip[9] = 2002;
    human.m_sEquip[1] = 2003;
    EXPECT_EQ(human.FindCompleteSet(), -1) << "row 1 does not count";
    human.m_sEquip[5] = 2003;
    // The record's value 8 is returned as 7, one lower, while -1 means that no set is complete.
    EXPECT_EQ(human.FindCompleteSet(), 7);
    // The appearance item takes the place of piece 2001 in row 2, so the set lacks a piece
    // although the item is still worn.
    human.m_sAppearanceItem = 2500;
    EXPECT_EQ(human.FindCompleteSet(), -1) << "row 2 shows the appearance item";
}

}  // namespace
}  // namespace human_test
