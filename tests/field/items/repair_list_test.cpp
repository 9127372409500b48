// Repair: a whole item refused on both paths, the list's ten entries, the penalty band's
// multiplier of a single repair and of the auto-hunting check, the window's own total, and the
// close that empties the list and tells the server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/item_values.h"
#include "frame/object_manager.h"
#include "item_window_fixture.h"
#include "ui/sgrid_box.h"

namespace item_test {
namespace {

// Wears out bag items of a chosen price and follows them through the repair of a single item, the
// repair list and, at the end, the sale list that shares this fixture. A repair is first checked
// and priced, then asked in a message box, and the request goes out when the box's purpose runs.
// The list lives in the object manager as parallel arrays of items, containers and slots, ten
// entries long. Money, item data and the band values together decide what a test sees.
class RepairListTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        s->m_pRepairWnd = Window(29600);
        cost = Text(29603);
        grid = Grid(29604);
        Record().llMoney = 1000000;
    }
    // A worn bag item whose repair costs nPrice / 15 (nothing left of its durability).
    ItemInstance& Worn(int nSlot, int nId, int nPrice) {
        Usable(nId, 3).nBuyPrice = nPrice;
        ItemInstance& item = Bag(nSlot, nId);
        item.byMaxDurability = 100;
        return item;
    }
    int Entries() {
        int n = 0;
        for (const ItemInstance& item : app.m_pObjectManager->m_RepairItems) n += item.wItemId != 0 ? 1 : 0;
        return n;
    }

    SText* cost = nullptr;
    SGridBox* grid = nullptr;
};

TEST_F(RepairListTest, AnItemAtFullDurabilityIsRefusedOnBothPaths) {
    // Worn() leaves the durability at 0 of 100; raising it to the maximum makes the item whole,
    // and there is nothing to repair.
    ItemInstance& whole = Worn(0, 40, 15000);
    whole.byDurability = 100;
    s->AddItemToRepairList(1, 0);
    EXPECT_EQ(Notice(), "T928");
    EXPECT_EQ(Entries(), 0);
    ForgetNotice();
    EXPECT_EQ(s->AskRepairItem(1, 0, 0), 1);
    EXPECT_EQ(Notice(), "T928");
    EXPECT_FALSE(BoxOpen());
}

TEST_F(RepairListTest, TheListHoldsTenAndTheWindowTotalUsesItsOwnMultiplier) {
    Worn(0, 40, 15000);
    Worn(1, 41, 37500);
    // 15000 / 15 + 37500 / 15 = 1000 + 2500. The window then shows three times that, 10,500.
    ASSERT_EQ(BASE_CalcRepairCost(&Record().Bag[0]) + BASE_CalcRepairCost(&Record().Bag[1]), 3500);
    own->m_byBand = 3;
    Record().sBandCount = 6;
    s->AddItemToRepairList(1, 0);
    s->AddItemToRepairList(1, 1);
    EXPECT_EQ(std::string(cost->GetText()), "10,500");
    // The second entry keeps where its item came from: container 1, the bag, and slot 1.
    EXPECT_EQ(app.m_pObjectManager->m_RepairContainers[1], 1);
    EXPECT_EQ(app.m_pObjectManager->m_RepairSlots[1], 1);

    for (int slot = 2; slot < 12; ++slot) Worn(slot, 42, 15000);
    // Two entries are in already, so slots 2 to 9 fill the list and slots 10 and 11 are turned
    // away. Entry k thus holds bag slot k, which the checks on the frame rely on.
    for (int slot = 2; slot < 12; ++slot) s->AddItemToRepairList(1, slot);
    EXPECT_EQ(Entries(), 10) << "the eleventh is not added";
    EXPECT_EQ(grid->m_nIconCount, 10);

    s->AskRepairList();
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(s->MessageBoxPurpose(), 29605);
    EXPECT_EQ(s->m_nMessageBoxValue2, 0);
    box->Show(0);
    // Runs the purpose directly, as accepting the box would, with the two values stored by the
    // question.
    s->RunMessageBoxPurpose(29605, box->m_nValue, s->m_nMessageBoxValue2);
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3040);
    // The frame has ten bag slots from offset 16 and ten containers from offset 26, one byte each.
    EXPECT_EQ(sent[0].plain.at(16 + 9), 9) << "the tenth entry's bag slot";
    EXPECT_EQ(sent[0].plain.at(26 + 9), 1) << "from the bag";
}

TEST_F(RepairListTest, BandFourRepairsCostFiveTimesAndTheHuntingCheckOpensNoBox) {
    Worn(0, 40, 15000);
    Record().sBandCount = 8;
    Record().llMoney = 4999;
    // The cost is 1000 * 5 = 5000. With 4999 the check returns 5 and a notice; with exactly 5000
    // it returns 0. The last argument 1 selects the check without a box, 0 the question to the
    // player.
    EXPECT_EQ(s->AskRepairItem(1, 0, 1), 5);
    EXPECT_EQ(Notice(), "T913");
    EXPECT_FALSE(BoxOpen());
    Record().llMoney = 5000;
    EXPECT_EQ(s->AskRepairItem(1, 0, 1), 0);

    EXPECT_EQ(s->AskRepairItem(1, 0, 0), 0);
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(std::string(box->m_pLines[2]->GetText()), "T369 : 5,000");
    EXPECT_EQ(s->m_nPendingRepairTarget, 16);
    EXPECT_EQ(s->m_bRepairRestricted, 0);
}

TEST_F(RepairListTest, ClosingEmptiesTheListAndSendsKind14) {
    Worn(0, 40, 15000);
    s->AddItemToRepairList(1, 0);
    Sent();
    s->CloseRepairWindow();
    EXPECT_EQ(Entries(), 0);
    // A free entry has container 0xFF, so closing must reset the containers along with the items.
    EXPECT_EQ(app.m_pObjectManager->m_RepairContainers[0], 0xFF);
    EXPECT_EQ(std::string(cost->GetText()), "0");
    EXPECT_EQ(grid->m_nIconCount, 0);
    ExpectOne(0x3048, control_events_test::Body(16).At<int32_t>(12, 14));
    s->CloseRepairWindow();
    EXPECT_TRUE(Sent().empty()) << "a hidden window sends nothing";
}

}  // namespace
}  // namespace item_test

namespace item_test {
namespace {

TEST_F(RepairListTest, TheSaleListTakesTenPricedItemsAndRefusesAZeroPrice) {
    for (int slot = 0; slot < 11; ++slot) Usable(60 + slot, 3), Bag(slot, 60 + slot);
    // The setup window opens with ten free entries.
    for (int k = 0; k < kRequest3019Entries; ++k) {
        const int16_t free = -1;
        std::memcpy(s->m_Request3019 + kRequest3019EntryOffset + k * kRequest3019EntrySize, &free,
                    sizeof(free));
    }
    s->AddItemToSaleList(4);
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 9812);
    // A zero price is not taken and the dialog stays open, so it is closed by hand before the
    // entry is looked at.
    Confirm("0");
    EXPECT_TRUE(DialogOpen());
    s->CloseAmountDialog();
    int16_t slot = 0;
    std::memcpy(&slot, s->m_Request3019 + kRequest3019EntryOffset, sizeof(slot));
    EXPECT_EQ(slot, -1) << "a zero price leaves the entry free";

    // Slot 4 can be added again here because the refused price left nothing in the list. The ten
    // slots fill entries 0 to 9 in order.
    for (int k = 0; k < 10; ++k) {
        s->AddItemToSaleList(k);
        Confirm("1500");
    }
    int64_t price = 0;
    // The entry offset points at the slot field, and the 8-byte price lies directly before it,
    // hence the - 8.
    std::memcpy(&price, s->m_Request3019 + kRequest3019EntryOffset - 8 + 9 * kRequest3019EntrySize,
                sizeof(price));
    EXPECT_EQ(price, 1500);
    std::memcpy(&slot, s->m_Request3019 + kRequest3019EntryOffset + 9 * kRequest3019EntrySize, sizeof(slot));
    EXPECT_EQ(slot, 9);
    // With ten entries taken, the eleventh item is refused before any price is asked.
    s->AddItemToSaleList(10);
    EXPECT_EQ(Notice(), "T54");
    EXPECT_FALSE(DialogOpen());
}

}  // namespace
}  // namespace item_test
