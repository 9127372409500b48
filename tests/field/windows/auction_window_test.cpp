// The auction window: the filter lists a category offers, the level lists' limits, the search and
// its refusals, the registration slot's checks and the registration request read by the scripted
// peer with the price its confirmation showed.
#include <gtest/gtest.h>

#include <string>

#include "data/exp_tables.h"
#include "data/item_record.h"
#include "message_box_purposes_fixture.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"

namespace control_events_test {
namespace {

// Supplies the lists, captions, price edit and grid that the filter, search and registration code
// works on, over the scene PurposeTest builds. Tests act through Choose and DropBagSlot, which
// call the scene's handlers directly, then read back captions, rows, notices and the request that
// went out.
class AuctionWindowTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        // The position here is the index the scene uses: 17189 (category) is list 0, 17194 list 1,
        // 17199 list 2, and 17209 and 17210 are the minimum and maximum level lists 3 and 4.
        // Rows(k) and RowText(k, row) rely on this order.
        const int lists[8] = {17189, 17194, 17199, 17209, 17210, 17221, 17247, 17256};
        for (int k = 0; k < 8; ++k) s->m_pAuctionLists[k] = List(lists[k]);
        s->m_pAuctionLists[1]->m_nCapacity = s->m_pAuctionLists[2]->m_nCapacity = 20;
        // Caption() casts statically to SText, so it may be given only these indices; entry 13 is
        // a grid and is read through GetIconAt.
        for (int k : {1, 3, 5, 7, 8, 15}) s->m_pAuctionControls[k] = Text(20000 + k);
        s->m_pAuctionControls[13] = Grid(17239);
        price = Edit(17243);
        Text(17245);
        usable = Button(17217);
        // MaxLevel is a global that one test sets to 95, so it is put back in TearDown.
        saved_cap = MaxLevel;
    }
    void TearDown() override {
        MaxLevel = saved_cap;
        PurposeTest::TearDown();
    }
    std::string Caption(int k) { return static_cast<SText*>(s->m_pAuctionControls[k])->GetText(); }
    int Rows(int k) { return s->m_pAuctionLists[k]->m_sCount; }
    std::string RowText(int k, int row) { return s->m_pAuctionLists[k]->GetItem(row)->GetText(); }
    // Takes a control id, not an index, and calls the filter handler without going through
    // OnControlEvent; the button state is set first because the handler is to see a press.
    void Choose(int nList, int nRow) {
        SListBox* list = dynamic_cast<SListBox*>(s->ControlById(nList));
        list->m_nButtonState = 1;
        s->OnAuctionFilterList(nList, nRow);
    }
    SCursor& Cursor() { return *s->m_pControlContainer->m_pCursor; }
    // Plays a drag from the bag by filling in the cursor. An accepted drop resets the drag kind,
    // so each drop has to set both fields again.
    void DropBagSlot(int slot) {
        Cursor().m_nDragKind = kContainerBag;
        Cursor().m_nDragSlot = slot;
        s->OnAuctionRegisterSlot(0);
    }

    SEditableText* price = nullptr;
    SButton* usable = nullptr;
    int saved_cap = 0;
};

TEST_F(AuctionWindowTest, TheFilterListsFollowTheCategory) {
    Choose(17189, 1);
    ASSERT_EQ(Rows(1), 6);
    EXPECT_EQ(RowText(1, 0), "T20");
    ASSERT_EQ(Rows(2), 5);
    EXPECT_EQ(RowText(2, 4), "T151");
    Choose(17199, 3);
    EXPECT_EQ(Caption(5), "T156");
    // The class picked under category 1 does not survive the change: its caption goes back to T276
    // and its list shrinks to one row.
    Choose(17189, 0);
    EXPECT_EQ(s->m_nAuctionSubCategory, 0);
    EXPECT_EQ(Caption(5), "T276");
    EXPECT_EQ(Rows(2), 1);

    Choose(17189, 3);
    EXPECT_EQ(Rows(2), 5) << "texts 840 to 844";
    // The class list depends on the sub-category too: category 3 alone offers five rows, with its
    // row 3 picked only one.
    Choose(17194, 3);
    ASSERT_EQ(Rows(2), 1);
    EXPECT_EQ(RowText(2, 0), "T276");
    EXPECT_EQ(Caption(3), "T344");
    Choose(17189, 6);
    EXPECT_EQ(s->m_nAuctionClass, 0);
    EXPECT_EQ(Rows(1), 1);
    // A press outside the rows of a list leaves the filter as it was.
    Choose(17189, 7);
    EXPECT_EQ(s->m_nAuctionCategory, 6);
}

// Row n stands for level n * 10, except row 0, which is level 1, and the row the cap falls in.
// With a cap of 95, row 9 gives 95 instead of 90, and row 10 would be past it.
TEST_F(AuctionWindowTest, TheLevelsStayWithinTheCapAndInOrder) {
    MaxLevel = 95;
    s->m_nAuctionLevels[0] = 1;
    s->m_nAuctionLevels[1] = 95;
    Choose(17210, 9);
    EXPECT_EQ(s->m_nAuctionLevels[1], 95) << "the row of the cap stands for the cap";
    Choose(17210, 10);
    EXPECT_EQ(s->m_nAuctionLevels[1], 95) << "rows above the cap are ignored";
    Choose(17209, 5);
    EXPECT_EQ(s->m_nAuctionLevels[0], 50);
    Choose(17210, 3);
    EXPECT_EQ(s->m_nAuctionLevels[1], 50) << "a maximum below the minimum becomes the minimum";
    EXPECT_EQ(Caption(8), "50");
    Choose(17209, 0);
    EXPECT_EQ(s->m_nAuctionLevels[0], 1);
    // Row 8 is level 80, above the maximum of 50, so the minimum just picked is cut to 50 and the
    // maximum stays.
    Choose(17209, 8);
    EXPECT_EQ(s->m_nAuctionLevels[0], 50);
}

TEST_F(AuctionWindowTest, TheSearchSendsTheFilterUnlessItIsRefused) {
    s->SendAuctionSearch();
    EXPECT_TRUE(Sent().empty()) << "a level list is open";
    // The level lists are open from SetUp on, which is what held back the first search without a
    // message.
    s->m_pAuctionLists[3]->Show(0);
    s->m_pAuctionLists[4]->Show(0);
    s->m_nAuctionCategory = 1;
    s->m_nAuctionSubCategory = 4;
    s->m_nAuctionClass = 2;
    s->SendAuctionSearch();
    EXPECT_EQ(Notice(), "T1249");
    // From here the choice passes the T1249 check, and the selected button brings in the
    // comparison with the character.
    s->m_nAuctionSubCategory = 2;
    usable->m_bSelected = 1;
    // The tens digit of cClass is the family: 31 gives 3 and is refused, 21 gives 2 and matches.
    // Level 40 lies within 30 to 60, so the levels cannot cause the refusal.
    Record().cClass = 31;
    Record().sLevel = 40;
    s->m_nAuctionLevels[0] = 30;
    s->m_nAuctionLevels[1] = 60;
    ForgetNotice();
    s->SendAuctionSearch();
    EXPECT_EQ(Notice(), "T1367") << "family 3 is not class 2";
    EXPECT_TRUE(Sent().empty());
    Record().cClass = 21;
    s->m_nAuctionPage = 2;
    s->SendAuctionSearch();
    ExpectOne(0x2446, Body(20)
                          .At<uint8_t>(12, 1)
                          .At<uint8_t>(13, 2)
                          .At<uint8_t>(14, 2)
                          .At<uint8_t>(15, 30)
                          .At<uint8_t>(16, 60)
                          .At<uint8_t>(17, 1)
                          .At<int16_t>(18, 2));
}

TEST_F(AuctionWindowTest, TheRegistrationSlotTakesOnlyItemsThatMayBeListed) {
    // Items 71 and 72 are equally worn, 3 of 9, and differ only in the slot mask, so wear is a
    // reason to refuse 71 but not 72.
    Item(70, 5).byField393 = 1;
    Item(71, 5).nSlotMask = 128;
    Item(72, 5).nSlotMask = 256;
    Record().Bag[1].wItemId = 70;
    Record().Bag[2].wItemId = 71;
    Record().Bag[2].byDurability = 3;
    Record().Bag[2].byMaxDurability = 9;
    Record().Bag[3].wItemId = 72;
    Record().Bag[3].byDurability = 3;
    Record().Bag[3].byMaxDurability = 9;
    DropBagSlot(1);
    EXPECT_EQ(Notice(), "T854");
    DropBagSlot(2);
    EXPECT_EQ(Notice(), "T898") << "a worn item";
    for (auto& entry : s->m_AuctionArea.Entries) entry.Item.wItemId = 9;
    DropBagSlot(3);
    EXPECT_EQ(Notice(), "T858") << "twelve listings";
    EXPECT_EQ(s->m_nAuctionItemSlot, -1);
    // An entry counts as a listing while its item id is not zero; clearing one of the twelve lets
    // the same drop through.
    s->m_AuctionArea.Entries[4].Item.wItemId = 0;
    DropBagSlot(3);
    EXPECT_EQ(s->m_nAuctionItemSlot, 3);
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);

    // The price must be a positive decimal; the confirmation's price is the one sent.
    for (const char* typed : {"0", "abc", "-4", "99999999999999999999"}) {
        // Without this a T851 left by the previous text would satisfy the check. The last text is
        // too large for 64 bits and gets the same refusal.
        ForgetNotice();
        price->SetText(typed);
        s->AskAuctionRegister();
        EXPECT_EQ(Notice(), "T851") << typed;
    }
    price->SetText("1500");
    s->m_nAuctionDuration = 12;
    s->AskAuctionRegister();
    EXPECT_EQ(s->MessageBoxPurpose(), 17253);
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "1,500 T853");
    price->SetText("9");
    s->OnMessageBoxOk();
    ExpectOne(0x2442, Body(32).At<int64_t>(16, 1500).At<int16_t>(24, 12).At<int16_t>(26, 3));

    // Nothing dragged empties the slot.
    s->OnAuctionRegisterSlot(0);
    EXPECT_EQ(s->m_nAuctionItemSlot, -1);
    ForgetNotice();
    s->AskAuctionRegister();
    EXPECT_EQ(Notice(), "T1247");

    // A page item (bag slot 81) is registered as a bag item; its cell names that slot.
    Record().BagPage[1].wItemId = 72;
    // Page slots follow the 80 bag slots, so BagPage[1] is slot 80 + 1.
    DropBagSlot(81);
    ASSERT_EQ(s->m_nAuctionItemSlot, 81);
    const auto* cell =
        dynamic_cast<SListBoxIconItem*>(static_cast<SGridBox*>(s->m_pAuctionControls[13])->GetIconAt(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_sSlotIndex, 81);
    EXPECT_EQ(cell->m_sItemId, 72);
    price->SetText("40");
    s->AskAuctionRegister();
    EXPECT_EQ(s->MessageBoxPurpose(), 17253);
    s->OnMessageBoxOk();
    ExpectOne(0x2442, Body(32).At<int64_t>(16, 40).At<int16_t>(24, 12).At<int16_t>(26, 81));
}

// The limit is 2,000,000,000 and may be reached: 1,999,999,000 + 1,001 is one too many and opens
// no confirmation, while + 1,000 lands exactly on it.
TEST_F(AuctionWindowTest, CollectingMoneyKeepsTheOwnMoneyWithinTheLimit) {
    Record().llMoney = 1999999000;
    s->m_llAuctionMoney = 1001;
    s->AskAuctionCollectMoney();
    EXPECT_NE(s->MessageBoxPurpose(), 17269);
    s->m_llAuctionMoney = 1000;
    s->AskAuctionCollectMoney();
    EXPECT_EQ(s->MessageBoxPurpose(), 17269);
}

}  // namespace
}  // namespace control_events_test
