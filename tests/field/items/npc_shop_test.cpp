// The NPC shop's purchase: the largest amount by points, tokens or money, the goods bought one at a
// time in the message box, the clicks that do nothing, and the repair-all quote's band multiplier.
#include <gtest/gtest.h>

#include "data/item_values.h"
#include "data/text_format.h"
#include "item_window_fixture.h"
#include "ui/scursor.h"

namespace item_test {
namespace {

// Fills rows of the NPC's goods and starts purchases from them with BeginShopPurchase, which ends
// in the amount dialog, the message box, a notice or nothing. Goods that stack go to the dialog
// with the largest amount the buyer can pay for; a stack limit of one goes to the box. Both carry
// the same purpose, 0x3013, and the row. The last test checks the repair quote instead, which uses
// the same box.
class NpcShopTest : public ItemWindowTest {
protected:
    // A good bought in amounts in shop row nRow.
    ItemRecord& Good(int nRow, int nId, int nStack) {
        ItemRecord& item = Item(nId, 1);
        item.sStackKind = 1;
        item.sMaxStack = static_cast<int16_t>(nStack);
        s->m_NpcItemList[nRow].wItemId = static_cast<uint16_t>(nId);
        return item;
    }
};

// 95 points at 10 each pay for 9, and the 7 pieces of item 4204 at 2 each pay for 3. The smaller
// figure wins, well under the stack of 50.
TEST_F(NpcShopTest, PointsAndTokensAllowTheSmallerFigureCappedByTheStack) {
    ItemRecord& good = Good(0, 30, 50);
    good.nPointPrice = 10;
    good.nSecondPointPrice = 2;
    Record().nPoint1 = 95;
    Usable(4204, 1);
    Bag(0, 4204).wCount = 7;
    EXPECT_EQ(s->BeginShopPurchase(0), 1);
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 0x3013);
    EXPECT_EQ(s->m_AmountDialog.nArg1, 0);
    EXPECT_EQ(s->m_AmountDialog.nMaximum, 3);
    EXPECT_EQ(std::string(caption->GetText()), "T34");
}

TEST_F(NpcShopTest, MoneyGoodsAreCappedByTheMoneyAndRefusedBelowOne) {
    Good(1, 31, 20).nBuyPrice = 300;
    Record().llMoney = 1000;
    s->BeginShopPurchase(1);
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(s->m_AmountDialog.nMaximum, 3) << "1000 / 300";
    // Closed here so that the dialog being shut further down proves the refusal.
    s->CloseAmountDialog();

    // 1000 / 5000 is 0 in whole numbers, so not even one can be bought.
    g_ItemList[31].nBuyPrice = 5000;
    s->BeginShopPurchase(1);
    EXPECT_EQ(Notice(), "T1377");
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Sent().empty());
}

// The points would pay for 20, but the box asks for one; it holds the row as its value and the
// amount as its second value.
TEST_F(NpcShopTest, AStackLimitOfOneAsksInTheBoxForOneEvenWithPointPrices) {
    Good(2, 32, 1).nPointPrice = 5;
    Record().nPoint1 = 100;
    s->BeginShopPurchase(2);
    EXPECT_FALSE(DialogOpen());
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(s->MessageBoxPurpose(), 0x3013);
    EXPECT_EQ(box->m_nValue, 2);
    EXPECT_EQ(s->m_nMessageBoxValue2, 1);
}

TEST_F(NpcShopTest, ARowPastTheShopOrAClickWhileDraggingDoesNothing) {
    // A valid good stands in row 0, so in the second call only the drag can stop the purchase.
    Good(0, 30, 1);
    s->BeginShopPurchase(40);
    Drag(1, 3);
    s->BeginShopPurchase(0);
    EXPECT_FALSE(BoxOpen());
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Dragging()) << "the drag goes on";
}

TEST_F(NpcShopTest, TheRepairAllQuoteInBandFourIsFiveTimesTheSum) {
    Item(40, 3).nBuyPrice = 9000;
    ItemInstance& worn = Record().Equip[3];
    worn = {};
    worn.wItemId = 40;
    worn.byDurability = 10;
    worn.byMaxDurability = 100;
    const int base = BASE_CalcRepairCost(&worn);
    // With a base of 0 the fivefold sum would be 0 too, and the comparison would prove nothing.
    ASSERT_GT(base, 0);
    // A count of 8 already falls in band four, whose multiplier is 5.
    Record().sBandCount = 8;
    s->ShowRepairAllQuote();
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(s->MessageBoxPurpose(), 29605);
    EXPECT_EQ(box->m_nValue, 1) << "the repair-all request kind";
    char digits[32], grouped[48];
    std::snprintf(digits, sizeof(digits), "%d", base * 5);
    ASSERT_TRUE(FormatThousands(digits, grouped, sizeof(grouped)));
    EXPECT_EQ(std::string(box->m_pLines[2]->GetText()), grouped);
}

}  // namespace
}  // namespace item_test
