// The event and battle item panels: the event trade reward check with the bag room a reward needs,
// the battle item column's layout, the answer panel's end and the small checks beside them.
#include <gtest/gtest.h>

#include <cstring>

#include "base/login_state.h"
#include "data/crafting_records.h"
#include "field/items/item_fixture.h"
#include "ui/spanel.h"

namespace item_test {
namespace {

constexpr int kReward = 400;
constexpr int kFiller = 401;

class EventPanelTest : public ItemTest {
protected:
    void TearDown() override {
        std::memset(g_EventTradeReward, 0, sizeof(g_EventTradeReward));
        ItemTest::TearDown();
    }
    static void Reward(int nGroup, int nIndex, int16_t sRequired, int16_t sItem, int16_t sCount) {
        uint8_t* entry = g_EventTradeReward[nGroup * 8 + nIndex].Data;
        std::memcpy(entry, &sRequired, 2);
        std::memcpy(entry + 2, &sItem, 2);
        std::memcpy(entry + 4, &sCount, 2);
    }
    void SetColumn(std::initializer_list<int16_t> ids) {
        std::memset(s->m_SlotListBlocks, 0, sizeof(s->m_SlotListBlocks));
        s->m_sSlotListValue = 0;
        int k = 0;
        for (int16_t id : ids) std::memcpy(&s->m_SlotListBlocks[0][0] + 2 * k++, &id, 2);
    }
};

TEST_F(EventPanelTest, ARewardNeedsItsValueTheEarlierClaimAndBagRoom) {
    ItemRecord& reward = Item(kReward, 60);
    reward.sStackKind = 1;
    reward.sMaxStack = 10;
    Item(kFiller, 60);
    for (int slot = 1; slot < 80; ++slot) Bag(slot, kFiller);
    Bag(0, kReward).wCount = 10;
    Reward(1, 0, 50, kReward, 1);
    Reward(1, 1, 60, kReward, 1);
    s->m_nEventTradeValues[1] = 100;

    EXPECT_EQ(s->FindBagSlotFor(kReward, 1), 80);
    EXPECT_EQ(s->CheckEventTradeReward(1, 0), 3) << "a full stack and no free slot";
    Record().Bag[0].wCount = 9;
    EXPECT_EQ(s->CheckEventTradeReward(1, 0), 0) << "the first reward needs no earlier claim";
    EXPECT_EQ(s->CheckEventTradeReward(1, 1), 2);
    s->m_bEventTradeClaimed[1][0] = 1;
    EXPECT_EQ(s->CheckEventTradeReward(1, 1), 0);
    s->m_nEventTradeValues[1] = 59;
    EXPECT_EQ(s->CheckEventTradeReward(1, 1), 1);
    EXPECT_EQ(s->CheckEventTradeReward(2, 0), 4);
    EXPECT_EQ(s->CheckEventTradeReward(-1, 0), 4);

    // A closed bag page takes nothing; an item that does not stack takes an empty slot.
    Bag(45, 0);
    Record().BagPage[2].wItemId = 0;
    EXPECT_EQ(s->FindBagSlotFor(kFiller, 1), 80);
    Record().BagPage[2].wItemId = 1;
    EXPECT_EQ(s->FindBagSlotFor(kFiller, 1), 45);
}

TEST_F(EventPanelTest, TheBattleColumnLaysItsEntriesOutTwoToARow) {
    s->m_pBuffWnd2 = Window(10576, false);
    for (int k = 0; k < 25; ++k) s->m_pBuffSlots2[k] = Window(10577 + k, false);
    for (int id : {10602, 10603, 10604}) Window(id, false);
    for (int id : {100, 101, 102, 103}) Item(id, 1).sIcon = static_cast<int16_t>(id - 90);
    SetColumn({100, 0, 101, 102});
    s->RefreshSlotList25(0);
    const int expected[3][3] = {{0, 0, 20}, {2, 20, 20}, {3, 0, 40}};
    for (const auto& e : expected) {
        SControl* icon = s->m_pBuffSlots2[e[0]];
        EXPECT_NE(icon->m_bVisible, 0);
        EXPECT_EQ(icon->m_sX, e[1]);
        EXPECT_EQ(icon->m_sY, e[2]);
    }
    EXPECT_EQ(s->m_pBuffSlots2[1]->m_bVisible, 0);
    EXPECT_EQ(static_cast<SPanel*>(s->m_pBuffSlots2[2])->m_Sprite.nFrame, 11);
    EXPECT_NE(s->m_pBuffWnd2->m_bVisible, 0);
    EXPECT_EQ(s->ControlById(10604)->m_bVisible, 0);

    // In mode 1 an entry the frame shows leaves the column for its last place.
    Item(6455, 1);
    SetColumn({100, 6455, 101});
    s->RefreshSlotList25(1);
    EXPECT_EQ(s->m_sSkillPanelIds[1], 101);
    EXPECT_EQ(s->m_sSkillPanelIds[2], -1);
    EXPECT_EQ(s->m_sSkillPanelIds[24], 6455);
    EXPECT_EQ(s->m_pBuffSlots2[24]->m_bVisible, 0);
    EXPECT_EQ(s->ControlById(10602)->m_sY, 60);
    EXPECT_NE(s->ControlById(10603)->m_bVisible, 0);

    // Observing hides the column.
    g_bObserverMode = 1;
    s->RefreshSlotList25(0);
    EXPECT_EQ(s->m_pBuffWnd2->m_bVisible, 0);
    g_bObserverMode = 0;
}

// The column stays up while a battle runs; a battle room, a running event and the war channel after
// its zone check took the column away keep it hidden.
TEST_F(EventPanelTest, TheColumnHidesInABattleRoomAnEventAndTheEmptiedWarZone) {
    s->m_pBuffWnd2 = Window(10576, false);
    for (int k = 0; k < 25; ++k) s->m_pBuffSlots2[k] = Window(10577 + k, false);
    Item(100, 1);
    SetColumn({100});
    struct Case {
        const char* what;
        int16_t room;
        int32_t battle;
        int8_t eventA;
        int channel;
        int32_t flagB;
        int32_t pending;
        bool shown;
    } cases[] = {
        {"nothing hides it", 0, 0, -1, 0, 0, -1, true},
        {"a battle running", 0, 1, -1, 0, 0, -1, true},
        {"inside a battle room", 3, 0, -1, 0, 0, -1, false},
        {"an event of phase 7", 0, 0, 7, 0, 0, -1, false},
        {"the war channel with both flags down", 0, 0, -1, 15, 0, -1, false},
        {"the war channel with flag B up", 0, 0, -1, 15, 1, -1, true},
        {"the war channel before its zone check ran", 0, 0, -1, 15, 0, 0, true},
        {"another channel with both flags down", 0, 0, -1, 14, 0, -1, true},
    };
    for (const Case& c : cases) {
        g_nBattleRoom = c.room;
        g_bBattleRunning = c.battle;
        s->m_cEventMode1094 = c.eventA;
        CurrentChannelIndex = c.channel;
        s->m_bZoneFlagA = 0;
        s->m_bZoneFlagB = c.flagB;
        s->m_nZoneChangePending = c.pending;
        s->RefreshSlotList25(0);
        EXPECT_EQ(s->m_pBuffWnd2->m_bVisible != 0, c.shown) << c.what;
    }
    g_nBattleRoom = 0;
    g_bBattleRunning = 0;
    CurrentChannelIndex = 0;
}

TEST_F(EventPanelTest, SmallChecks) {
    Record().byTitleList[10] = 42;
    EXPECT_EQ(s->IsInCharacterList11(42), 1);
    EXPECT_EQ(s->IsInCharacterList11(43), 0);

    s->ConfirmWindow26548();
    EXPECT_NE(box->m_nPurpose, 26562) << "only while window 26548 is shown";
    Window(26548);
    s->ConfirmWindow26548();
    EXPECT_EQ(box->m_nPurpose, 26562);

    // Without an answer panel a pending entry is cancelled with the panel's button hidden.
    s->m_pEntryPanel = Window(26432);
    s->m_bEntryWait = 1;
    s->FinishAnswerPanel("no");
    EXPECT_EQ(s->m_bEntryWait, 0);
    EXPECT_EQ(s->m_pEntryPanel->m_bVisible, 0);
}

}  // namespace
}  // namespace item_test
