// The amount dialog's confirmation by purpose: the limits of counts, money and prices, the
// refusals that keep the dialog open, and the requests read on loopback by the scripted server;
// the maximum button, the auction fee preview and the openers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"

namespace control_events_test {
namespace {

// Each shop row hits a different limit. Row 0 costs 100 points and 350 are held, so 350 / 100
// gives 3. Row 1 takes two of item 32 for each piece and the bag holds 7, so 7 / 2 gives 3. Row 2
// is held by its stack size of 20, or by the dialog's maximum when that is lower.
TEST_F(PurposeTest, AShopPurchaseIsLimitedByPointsExchangeItemsOrTheMaximum) {
    s->m_nTalkNpcId = 1500;
    Item(30, 1).nPointPrice = 100;
    Item(31, 1).sTradeItem = 32;
    g_ItemList[31].sTradeCount = 2;
    Item(32, 1).sStackKind = 1;
    Item(33, 1).sMaxStack = 20;
    s->shop[0] = 30;
    s->shop[1] = 31;
    s->shop[2] = 33;
    Record().nPoint1 = 350;
    Record().BagPage[0].wItemId = 1;
    Record().Bag[0].wItemId = 32;
    Record().Bag[0].wCount = 7;
    struct Case {
        int row;
        const char* typed;
        int maximum;
        const char* refusal;  // empty: sent
    };
    const Case cases[] = {
        {0, "4", 0, "at most 3"},   {0, "3", 0, ""},
        {1, "4", 0, "at most 3"},   {1, "3", 0, ""},
        {2, "21", 0, "at most 20"}, {2, "6", 5, "at most 5"},
        {2, "0", 5, "at most 5"},   {2, "x", 5, "at most 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.typed);
        // Clears the last notice so that an old refusal cannot satisfy the next case.
        ForgetNotice();
        Enter(12307, c.typed, c.row, 0, c.maximum);
        if (c.refusal[0] != '\0') {
            EXPECT_EQ(Notice(), c.refusal);
            EXPECT_TRUE(DialogOpen());
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_FALSE(DialogOpen());
            int32_t count = 0;
            std::sscanf(c.typed, "%d", &count);
            // The request carries the NPC, the shop row and the count, in that order after the
            // header.
            ExpectOne(0x3013, Body(24).At<int32_t>(12, 1500).At<int32_t>(16, c.row).At<int32_t>(20, count));
        }
    }
    // Without enough exchange items nothing is bought.
    Record().Bag[0].wCount = 1;
    std::snprintf(StrDefTable[1360], kStrDefLength, "need %%s");
    std::snprintf(g_ItemList[32].szName, sizeof(g_ItemList[32].szName), "Shell");
    Enter(12307, "1", 1);
    EXPECT_EQ(Notice(), "need Shell");
    EXPECT_TRUE(Sent().empty());
    // The first edition confirms in the message box instead.
    g_nEdition = 1;
    Enter(8220, "2", 2, 0, 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->MessageBoxPurpose(), 12307);
    // The box keeps the shop row in its own value and the count in the scene's second value; here
    // both happen to be 2.
    EXPECT_EQ(box->m_nValue, 2);
    EXPECT_EQ(s->m_nMessageBoxValue2, 2);
}

TEST_F(PurposeTest, MoneyMovesWithinWhatIsHeldAndRefusesTheRest) {
    g_pObjectManager->m_llStorageMoney = 300;
    s->m_llGuildFunds = 50;
    // Covers zero, text, a number beyond 64 bits, one more than the 1000 held, and a negative
    // amount. Each must be refused, since the sign of the sent amount tells a deposit from a
    // withdrawal.
    for (const char* typed : {"0", "abc", "12345678901234567890", "1001", "-3"}) {
        SCOPED_TRACE(typed);
        ForgetNotice();
        Enter(29592, typed);
        EXPECT_EQ(Notice(), "held 1000");
        EXPECT_TRUE(DialogOpen());
    }
    EXPECT_TRUE(Sent().empty());
    const struct {
        int purpose, arg1;
        const char* typed;
        int32_t account;
        // Deposits are positive and withdrawals negative. The account is 2 for the storage and 3
        // for the guild funds; for a deposit the first argument picks between them. Each row uses
        // an amount the source can just cover or less, such as all 300 of the storage.
        int64_t amount;
    } cases[] = {{29592, 0, "1000", 2, 1000},
                 {29592, 1, "5", 3, 5},
                 {9226, 0, "300", 2, -300},
                 {10820, 0, "50", 3, -50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purpose);
        Enter(c.purpose, c.typed, c.arg1);
        ExpectOne(0x3C59, Body(24).At<int32_t>(12, c.account).At<int64_t>(16, c.amount));
        EXPECT_FALSE(DialogOpen());
        // A finished dialog also forgets its purpose, so a later confirmation has nothing left to
        // act on.
        EXPECT_EQ(s->m_AmountDialog.nPurpose, 0);
    }
    ForgetNotice();
    // A withdrawal is measured against the storage's 300, not the 1000 the player carries.
    Enter(9226, "301");
    EXPECT_EQ(Notice(), "held 300");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, ASplitLeavesAtLeastOneInTheStack) {
    Record().Bag[4].wItemId = 32;
    Record().Bag[4].wCount = 5;
    Record().Bag[5].wItemId = 32;
    Record().Bag[5].wCount = 1;
    ForgetNotice();
    // The limit is the stack less one: a stack of 1 allows 0, and the stack of 5 below refuses 5
    // but lets 2 go.
    Enter(12339, "1", 5, 1);
    EXPECT_EQ(Notice(), "at most 0");
    Enter(12339, "5", 4, 1);
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(Sent().empty());
    Enter(12339, "2", 4, 1);
    ExpectOne(0x3033, Body(24).At<int32_t>(12, 4).At<int32_t>(16, 2).At<int32_t>(20, 1));
    g_pObjectManager->m_PranRecord.BagPage[1].wCount = 3;
    // In container 6, slot 41 stands for the second bag page entry, whose count of 3 allows a
    // split of 2.
    Enter(12339, "2", 41, 6);
    ExpectOne(0x3033, Body(24).At<int32_t>(12, 41).At<int32_t>(16, 2).At<int32_t>(20, 6));
    // A slot outside its container closes the dialog without a request.
    for (const auto& [slot, container] : {std::pair{80, 1}, std::pair{42, 6}, std::pair{2, 3}}) {
        Enter(12339, "1", slot, container);
        EXPECT_FALSE(DialogOpen());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, TextPurposesSendTheInputCutToTheirField) {
    std::memcpy(s->m_GuildNotices[0], "first", 5);
    std::memcpy(s->m_GuildNotices[2], "third", 5);
    Enter(10823, "second");
    // The typed text replaces the middle notice; the first and third are sent along from the
    // scene's copies, because the request carries all three, 36 bytes apart.
    ExpectOne(0x3C20, Body(124).Text(12, "first").Text(48, "second").Text(84, "third"));
    // The input takes more than the request's field holds.
    s->OpenAmountDialog(12402, 94, 95, 32, 0);
    input->SetText("ABCDEFGHIJKLMNOPQRST");
    s->OnAmountDialogOk();
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3072);
    EXPECT_EQ(sent[0].sender_id, 0);
    // The answer's closing 16-bit zero lies over the text's last two bytes.
    EXPECT_EQ(sent[0].Body(), Body(32).Text(16, "ABCDEFGHIJKLMN").Bytes());
    Enter(12353, "yes");
    ExpectOne(0x3041, Body(48).Text(24, "yes"));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(PurposeTest, ATextThatFillsItsFieldGoesOutWithoutATerminatorAndNoFurther) {
    struct Case {
        int purpose, arg;
        const char* typed;
        uint16_t type;
        Body body;
    };
    const Case cases[] = {
        {10819, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs", 0x3C21,
         Body(56).Text(12, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn")},
        {10768, 3, "ABCDEFGHIJKLMNOPQRSTUVWXY", 0x3C12,
         Body(36).At<int32_t>(12, 3).Text(16, "ABCDEFGHIJKLMNOPQRST")},
        {10768, 4, "note", 0x3C12, Body(36).At<int32_t>(12, 4).Text(16, "note")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s->OpenAmountDialog(c.purpose, 1, 2, 64, 0);
        s->m_AmountDialog.nArg1 = c.arg;
        input->SetText(c.typed);
        s->OnAmountDialogOk();
        ExpectOne(c.type, c.body);
    }
}

TEST_F(PurposeTest, TheMaximumButtonAndTheFeePreviewWriteTheirNumbers) {
    // The last argument is the maximum that the button copies into the input.
    s->OpenAmountDialog(12307, 1, 2, 9, 12);
    EXPECT_EQ(s->ShowCountText(), 1);
    EXPECT_STREQ(input->GetText(), "12");
    SEditableText* price = Edit(17243);
    SText* fee = Text(17245);
    Record().Bag[2].wItemId = 30;
    s->m_nAuctionItemSlot = 2;
    // The numbers fit a twentieth of the price, cut to a whole number and raised to at least 1: 19
    // gives 1, 40 gives 2, and an empty price still shows 1.
    for (const auto& [typed, shown] : {std::pair{"19", "1"}, std::pair{"40", "2"}, std::pair{"", "1"}}) {
        price->SetText(typed);
        s->OnSellAmountEntered();
        EXPECT_STREQ(fee->GetText(), shown) << typed;
    }
}

TEST_F(PurposeTest, TheDepositOpensOnlyBesideTheStorageOrTheUnlockedGuildFunds) {
    s->OpenDepositDialog();
    EXPECT_FALSE(DialogOpen());
    s->m_pGuildFundsPanel = Window(10800);
    s->m_bGuildFundsLocked = 1;
    // The panel being shown is not enough while the funds are locked.
    s->OpenDepositDialog();
    EXPECT_FALSE(DialogOpen());
    s->m_bGuildFundsLocked = 0;
    s->OpenDepositDialog();
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(s->m_AmountDialog.nArg1, 1);
    s->m_pWnd9217 = Window(9217);
    // With both windows shown the storage wins: the first argument goes from 1 to 0, which sends
    // the money to account 2 instead of 3.
    s->OpenDepositDialog();
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 29592);
    EXPECT_EQ(s->m_AmountDialog.nArg1, 0);
}

TEST_F(PurposeTest, TradeMoneyGoesOutWithTheWholeOfferUnconfirmed) {
    // A marker byte inside the offer shows that the rest of it is sent along, and the set flag at
    // 232 shows that changing the money withdraws an earlier confirmation.
    g_PendingTrade[12] = 0x55;
    g_PendingTrade[232] = 1;
    Enter(9743, "1001");
    EXPECT_EQ(Notice(), "held 1000");
    EXPECT_TRUE(Sent().empty());
    SText* money = Text(9735);
    Body offer(240);
    // Built before the money is entered: bytes 12 to 239 copied as they are, with the expected
    // amount at 224 and the cleared flag laid over them.
    offer.Bytes(12, g_PendingTrade + 12, 228).At<int64_t>(224, 600).At<uint8_t>(232, 0);
    Enter(9743, "600");
    ExpectOne(0x3017, offer);
    EXPECT_EQ(g_PendingTrade[232], 0);
    EXPECT_STREQ(money->GetText(), "600");
    EXPECT_FALSE(DialogOpen());
    g_PendingTrade[12] = 0;
}

TEST_F(PurposeTest, AShopEntryPriceIsAtMostAHundredMillionAndAboveNothing) {
    Record().Bag[3].wItemId = 30;
    Record().Bag[3].wCount = 4;
    const struct {
        const char* typed;
        const char* refusal;
    } refusals[] = {{"100000001", "held 100000000"}, {"0", "held 999999999"}, {"x", "held 999999999"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        ForgetNotice();
        Enter(9812, r.typed, 3, 2);
        EXPECT_EQ(Notice(), r.refusal);
        EXPECT_TRUE(DialogOpen());
    }
    // A slot or an entry outside its range changes nothing and keeps the dialog as it is.
    Enter(9812, "5", 80, 2);
    Enter(9812, "5", 3, 10);
    EXPECT_TRUE(DialogOpen());
    Enter(9812, "100000000", 3, 2);
    EXPECT_FALSE(DialogOpen());
    // The entry's price stands just before its bag slot.
    const uint8_t* entry = s->m_Request3019 + kRequest3019EntryOffset - 8 + 2 * kRequest3019EntrySize;
    int64_t price = 0;
    int16_t slot = 0;
    ItemInstance item{};
    std::memcpy(&price, entry, sizeof(price));
    std::memcpy(&slot, entry + 8, sizeof(slot));
    std::memcpy(&item, entry + 12, sizeof(item));
    EXPECT_EQ(price, 100000000);
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(item.wItemId, 30);
    EXPECT_EQ(item.wCount, 4);
    // The price is only written into the request being prepared; nothing goes out yet.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, ACraftingCountWithinTheMostStartsTheCraft) {
    Enter(13182, "6", 0, 0, 5);
    EXPECT_EQ(Notice(), "at most 5");
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(s->calls.empty());
    Enter(13182, "5", 0, 0, 5);
    // A count equal to the maximum passes and is handed on as the craft's argument.
    EXPECT_EQ(s->calls, std::vector<std::string>{Call("StartCraftItem", {5})});
    EXPECT_FALSE(DialogOpen());
}

TEST_F(PurposeTest, ARelicTakeOutAsksAboutTheStoredItem) {
    std::snprintf(StrDefTable[1420], kStrDefLength, "how many");
    std::snprintf(Item(40, 1).szName, sizeof(g_ItemList[40].szName), "Amber");
    std::snprintf(Item(41, 1).szName, sizeof(g_ItemList[41].szName), "Shop row");
    g_pObjectManager->m_RelicStore[3].wItemId = 40;
    g_pObjectManager->m_RelicStore[3].wCount = 9;
    // A decoy at the same index: if the name were looked up in the shop, the box would read "Shop
    // row".
    s->shop[3] = 41;
    for (const char* typed : {"0", "x"}) {
        ForgetNotice();
        Enter(18031, typed, 3);
        EXPECT_EQ(Notice(), "how many") << typed;
        EXPECT_TRUE(DialogOpen());
    }
    Enter(18031, "2", 3);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(s->MessageBoxPurpose(), 18031);
    EXPECT_STREQ(box->m_pLines[1]->GetText(), "Amber(2)");
    // The box holds the store slot and the scene's second value the count; OnMessageBoxOk builds
    // the request from these two after the dialog has closed.
    EXPECT_EQ(box->m_nValue, 3);
    EXPECT_EQ(s->m_nMessageBoxValue2, 2);
    EXPECT_TRUE(Sent().empty());
    s->OnMessageBoxOk();
    ExpectOne(0x2463, Body(20).At<int32_t>(12, 3).At<int32_t>(16, 2));
}

TEST_F(PurposeTest, ANameMustPassTheNameRulesBeforeItIsSent) {
    std::snprintf(StrDefTable[18], kStrDefLength, "bad name");
    std::snprintf(StrDefTable[1698], kStrDefLength, "bad for edition");
    const struct {
        int edition;
        const char* typed;
        const char* refusal;
    } refusals[] = {{0, "9lives", "bad name"},
                    {0, "a b", "bad name"},
                    {0, "x-y", "bad name"},
                    {1, "A", "bad for edition"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        g_nEdition = r.edition;
        ForgetNotice();
        Enter(14858, r.typed, 5);
        EXPECT_EQ(Notice(), r.refusal);
        EXPECT_TRUE(DialogOpen());
    }
    EXPECT_TRUE(Sent().empty());
    // The last refusal left edition 1 set, so it is put back before the accepted name.
    g_nEdition = 0;
    Enter(14858, "Rex", 5);
    ExpectOne(0x2F02, Body(36).At<int32_t>(12, 5).Text(16, "Rex"));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(PurposeTest, AnIndexedTextGoesOutWithTheIndexTheAskingBoxKept) {
    std::snprintf(StrDefTable[711], kStrDefLength, "caption");
    // Without a second value the box answers at once; with one it asks for the text first.
    Ask(4142, 7, 0);
    s->OnMessageBoxOk();
    ExpectOne(0x3045, Body(32).At<int32_t>(12, 7));
    Ask(4142, 7, 1);
    s->OnMessageBoxOk();
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(s->m_AmountDialog.nPurpose, 15921);
    EXPECT_STREQ(dynamic_cast<SText*>(s->m_pAmountControls[0])->GetText(), "caption");
    EXPECT_TRUE(Sent().empty());
    input->SetText("ABCDEFGHIJKLMNOPQRS");
    s->OnAmountDialogOk();
    // The field holds 16 bytes, so 16 of the 19 letters go out and fill it to the end, with no
    // closing zero. The index 7 has survived the change from message box to dialog.
    ExpectOne(0x3045, Body(32).At<int32_t>(12, 7).Text(16, "ABCDEFGHIJKLMNOP"));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(PurposeTest, TheSkillResetIsConfirmedWithItsCostByLevel) {
    std::snprintf(StrDefTable[148], kStrDefLength, "reset?");
    std::snprintf(StrDefTable[908], kStrDefLength, "cost");
    std::snprintf(StrDefTable[853], kStrDefLength, "gold");
    s->m_nTalkNpcId = 1500;
    Record().sLevel = 9;
    EXPECT_EQ(s->ShowMoneyConfirm(), 1);
    EXPECT_EQ(s->MessageBoxPurpose(), 10252);
    EXPECT_STREQ(box->m_pLines[0]->GetText(), "reset?");
    // The line is put together from two table texts and the cost for level 9, written with a
    // thousands separator.
    EXPECT_STREQ(box->m_pLines[1]->GetText(), "cost : 5,000 gold");
    EXPECT_EQ(box->m_nValue, 1500);
    EXPECT_TRUE(Sent().empty());
    s->OnMessageBoxOk();
    // Only the NPC id is sent; the cost shown in the box is not part of the request.
    ExpectOne(0x302A, Body(16).At<int32_t>(12, 1500));
    // In service mode 14 no money is asked, whatever the guild flags hold.
    Ask(0);
    s->m_nServiceMode = 14;
    for (uint8_t flag : {0, 1}) {
        s->m_GuildFlags[5] = flag;
        s->ShowMoneyConfirm();
        EXPECT_EQ(s->MessageBoxPurpose(), 0);
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace control_events_test
