// The scene message box's buttons: the request each purpose sends (read on loopback by the
// scripted server), the guards that send nothing, and the purposes that keep or change the scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "field/windows/control_events.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"

namespace control_events_test {
namespace {

// Presses the three buttons of the scene's message box and compares the requests that leave with
// expected bodies. A test fills the scene fields a purpose reads, opens the box with Ask, calls
// the button's handler and checks the frames through ExpectOne or Sent. The box keeps its purpose
// and values after a press, so several tests change one field and press again without a new Ask.
// Body offsets count from the start of the frame, so the request's own fields begin at 12.
TEST_F(PurposeTest, TheThirdButtonAsksWithTheFirstValueAndTheAlternativeChoice) {
    // A first value of 0 names nothing to ask about: the handler returns 0 and sends nothing.
    Ask(12385, 0);
    EXPECT_EQ(s->OnMessageBoxThirdButton(), 0);
    EXPECT_TRUE(Sent().empty());
    Ask(12385, 5);
    s->m_bTitleChoiceCaption = 1;
    EXPECT_EQ(s->OnMessageBoxThirdButton(), 1);
    ExpectOne(0x30A6, Body(20).At<int32_t>(12, 5).At<int32_t>(16, 0));
    // The sent choice is the reverse of the flag: 1 went out as 0 above, and 0 goes out as 1.
    s->m_bTitleChoiceCaption = 0;
    EXPECT_EQ(s->OnMessageBoxThirdButton(), 1);
    ExpectOne(0x30A6, Body(20).At<int32_t>(12, 5).At<int32_t>(16, 1));
}

TEST_F(PurposeTest, RowsSendTheirRequestWithTheBoxAndSceneValues) {
    // The ids all differ, so a request that took its value from the wrong field would show in the
    // body.
    g_sPendingPranId = 321;
    s->m_nChosenPlayer = 77;
    s->m_nTalkNpcId = 1500;
    std::snprintf(s->m_szNameField, sizeof(s->m_szNameField), "Ana");
    struct Case {
        int purpose, a, b;
        uint16_t type;
        Body body;
    };
    // The order of the fields depends on the purpose: 10244 sends the box value and then the NPC,
    // 12308 the NPC and then the box value.
    const Case cases[] = {
        {9738, 0, 0, 0x3016, Body(20).At<int32_t>(12, 321).At<int32_t>(16, 1)},
        {10244, 40, 0, 0x301C, Body(20).At<int32_t>(12, 40).At<int32_t>(16, 1500)},
        {11286, 0, 0, 0x304B, Body(16).At<int32_t>(12, 77)},
        {12308, 3, 0, 0x3014, Body(20).At<int32_t>(12, 1500).At<int32_t>(16, 3)},
        {12348, 0, 0, 0x303C, Body(16).At<int32_t>(12, 1)},
        {12402, 9, 0, 0x2473, Body(32).At<int16_t>(12, 1).At<int16_t>(14, 9).Text(16, "Ana")},
        {17818, 0, 0, 0x3054, Body(12)},
        {18031, 4, 6, 0x2463, Body(20).At<int32_t>(12, 4).At<int32_t>(16, 6)},
        {29588, 2, 9, 0x302C, Body(20).At<int32_t>(12, 2).At<int32_t>(16, 9)},
        {29638, 2, 9, 0x301D, Body(24).At<int32_t>(12, 2).At<int32_t>(16, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        Ask(c.purpose, c.a, c.b);
        s->OnMessageBoxOk();
        ExpectOne(c.type, c.body);
    }
    EXPECT_STREQ(s->m_szNameField, "") << "12402 empties the name field";
    // The colour window's choice 7 counts from 5 as the second kind.
    s->m_nColourChoices[0] = 7;
    // 7 - 5 = 2 and the kind is 2 as well, so offsets 16 and 20 both hold 2; the box's value 3
    // goes last.
    Ask(15756, 3);
    s->OnMessageBoxOk();
    ExpectOne(0x3C2B, Body(28).At<int32_t>(12, 1).At<int32_t>(16, 2).At<int32_t>(20, 2).At<int32_t>(24, 3));
    // The room code: six bits of the room value, six of the selected entry's above them.
    s->m_nRoomValue = 0x41;
    // 0x41 keeps 0x01 and 0x47 keeps 0x07 in their low six bits, so the code is 1 + 7 * 64 = 449.
    s->m_nSelectedRoomEntryValue = 0x47;
    Ask(17751, 8);
    s->OnMessageBoxOk();
    ExpectOne(0x2012, Body(20).At<int32_t>(12, 0x01 | (0x07 << 6)).At<int32_t>(16, 8));
    // A purpose without a row, and information boxes, send nothing.
    for (int purpose : {0, 1, 12804 + 100}) {
        Ask(purpose, 1, 1);
        s->OnMessageBoxOk();
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, NamesKeysAndSelectionBytesGoOutAtTheirOffsets) {
    // A name that fills its 16 bytes goes out whole, with nothing after it.
    std::memcpy(s->m_szNameField, "ABCDEFGHIJKLMNOP", sizeof(s->m_szNameField));
    Ask(25104);
    s->m_nChosenPlayer = 0;
    s->OnMessageBoxOk();
    ExpectOne(0x3095, Body(32).Text(16, "ABCDEFGHIJKLMNOP"));
    std::snprintf(s->m_szNameField, sizeof(s->m_szNameField), "Bo");
    Ask(17492, 5, -2);
    s->OnMessageBoxOk();
    ExpectOne(0x3056, Body(32).At<int16_t>(12, 5).At<int16_t>(14, -2).Text(16, "Bo"));
    s->m_nPendingMailKeys[0] = 11;
    s->m_nPendingMailKeys[1] = 22;
    Ask(17356, 3);
    s->OnMessageBoxOk();
    ExpectOne(0x3F1A, Body(32).At<int32_t>(16, 11).At<int32_t>(20, 22).At<uint8_t>(24, 3));
    const uint8_t selection[4] = {1, 2, 3, 4};
    std::memcpy(s->m_SelectionBytes, selection, sizeof(selection));
    Record().sGuildId = 0x0203;
    Ask(10955);
    s->OnMessageBoxOk();
    ExpectOne(0x3C22, Body(20).Bytes(12, selection, 4).At<int16_t>(16, 0x0203));
    // The verification text is cut to its ten bytes.
    Edit(18408)->SetText("ABCDEFGHIJKL");
    Ask(18409);
    s->OnMessageBoxOk();
    ExpectOne(0x305A, Body(28).Text(12, "ABCDEFGHIJ"));
}

TEST_F(PurposeTest, TheSecondButtonSendsTheRefusalsOfItsPurposesOnly) {
    g_sPendingPranId = 321;
    Ask(9738);
    EXPECT_EQ(s->OnMessageBoxCancel(), 1);
    // The same request as for OK, with 0 in place of 1 as the answer.
    ExpectOne(0x3016, Body(20).At<int32_t>(12, 321).At<int32_t>(16, 0));
    EXPECT_EQ(g_sPendingPranId, 0);
    for (int purpose : {11281, 12348, 25105}) {
        SCOPED_TRACE(purpose);
        Ask(purpose);
        s->OnMessageBoxCancel();
        EXPECT_EQ(Sent().size(), 1u);
    }
    // The second value decides here: with 0 the refusal sends a notice, with 1, as in the loop
    // below, it sends nothing.
    Ask(29605, 1, 0);
    s->OnMessageBoxCancel();
    EXPECT_EQ(Sent().size(), 1u) << "the repair window's close notice";
    for (int purpose : {29605, 12307, 17818}) {
        Ask(purpose, 1, 1);
        s->OnMessageBoxCancel();
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, TheKeptPromptGoesBackWithTheOwnIdAndAnswerAndIsForgottenEitherWay) {
    uint8_t prompt[48];
    // Each byte is different, so a part copied from the wrong offset cannot match.
    for (int i = 0; i < 48; ++i) prompt[i] = static_cast<uint8_t>(i + 1);
    std::memcpy(s->m_KeptPrompt, prompt, sizeof(prompt));
    s->m_bPromptKept = 1;
    Ask(12353);
    s->OnMessageBoxOk();
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3041);
    Body expected(48);
    // The reply repeats the prompt from byte 12 on, then the answer 2 replaces the four bytes at
    // 12.
    expected.Bytes(12, prompt + 12, 36).At<int32_t>(12, 2);
    EXPECT_EQ(sent[0].Body(), expected.Bytes());
    EXPECT_EQ(sent[0].sender_id, 5);
    EXPECT_EQ(s->m_bPromptKept, 0);
    // The first answer cleared the prompt, so it is filled again for the second button, which
    // forgets it without a reply.
    std::memcpy(s->m_KeptPrompt, prompt, sizeof(prompt));
    s->m_bPromptKept = 1;
    s->OnMessageBoxCancel();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->m_bPromptKept, 0);
    // Byte 20 held 21, so the kept bytes are wiped along with the flag.
    EXPECT_EQ(s->m_KeptPrompt[20], 0);
}

TEST_F(PurposeTest, AShopPurchaseInTheFirstEditionAsksAgainAboveAMillion) {
    // 1000 pieces at 1000 cost exactly 1,000,000, the highest cost that edition 1 sends without a
    // second question.
    Item(30, 1).nBuyPrice = 1000;
    s->shop[2] = 30;
    s->m_nTalkNpcId = 1500;
    const Body purchase = Body(24).At<int32_t>(12, 1500).At<int32_t>(16, 2).At<int32_t>(20, 1000);
    Ask(12307, 2, 1000);
    s->OnMessageBoxOk();
    ExpectOne(0x3013, purchase);  // edition 0 sends at once
    g_nEdition = 1;
    s->OnMessageBoxOk();
    ExpectOne(0x3013, purchase);  // exactly a million
    // 1001 * 1000 = 1,001,000 is over the limit, so OK turns the box into a second question with
    // purpose 7.
    Item(30, 1).nBuyPrice = 1001;
    Ask(12307, 2, 1000);
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->MessageBoxPurpose(), 7);
    EXPECT_STREQ(box->m_pLines[0]->GetText(), "T1809");
    // This OK answers the second question. Row 2 and the count 1000 have to survive the change of
    // purpose, or the request would name another purchase.
    s->OnMessageBoxOk();
    ExpectOne(0x3013, Body(24).At<int32_t>(12, 1500).At<int32_t>(16, 2).At<int32_t>(20, 1000));
    // A cost that does not fit 32 bits still asks.
    Item(30, 1).nBuyPrice = 2000000000;
    // 2,000,000,000 * 3 = 6,000,000,000, beyond the 4,294,967,295 that an unsigned 32-bit value
    // can hold.
    Ask(12307, 2, 3);
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->MessageBoxPurpose(), 7);
}

TEST_F(PurposeTest, BagItemUseChecksTheSlotTheMoneyAndTheWait) {
    // The money held is 1000, so 1001 is one more than can be paid.
    Item(40, 705).nField444 = 1001;
    Item(41, 1).nField448 = 1;
    Item(42, 1);
    Record().Bag[3].wItemId = 40;
    Record().Bag[4].wItemId = 41;
    Record().Bag[5].wItemId = 42;
    // Slot 80 is turned away without a request; slot 3 then fails on the money and leaves the
    // notice checked below.
    Ask(12317, 1, 80);
    s->OnMessageBoxOk();
    Ask(12317, 1, 3);
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), "T1377");
    Ask(12317, 1, 4);
    s->OnMessageBoxOk();
    // An item with a wait starts a timed action instead of sending. The override only records it,
    // so the single frame expected after the next press belongs to slot 5.
    EXPECT_EQ(s->calls.back(), Call("StartTimedAction", {12317, 3000, 1, 4}));
    Ask(12317, 1, 5);
    s->OnMessageBoxOk();
    ExpectOne(0x301D, Body(24).At<int32_t>(12, 1).At<int32_t>(16, 5));
}

TEST_F(PurposeTest, RepairSendsTheRecordOrThePendingItemAndClearsTheFocus) {
    // With the second value at 0 the record itself is repaired: first the request, then the notice
    // that the window closed.
    Ask(29605, 4, 0);
    s->OnMessageBoxOk();
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 0x3040);
    EXPECT_EQ(sent[0].size, 36);
    EXPECT_EQ(sent[1].type, 0x3048);
    EXPECT_EQ(sent[1].Body(), Body(16).At<int32_t>(12, 15).Bytes());
    // B set without a pending slot: only the focus goes.
    control_events::Focus(*s, input);
    // The focus is set beforehand, so the null check shows that this press removed it even though
    // nothing was sent.
    Ask(29605, 4, 1);
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->m_pControlContainer->m_pFocus, nullptr);
    // Items 50 and 51 are set up alike but for the second argument: the one with 9 is refused with
    // T928, the one with 3 is sent.
    Item(50, 9);
    Item(51, 3);
    Record().Bag[6].wItemId = 50;
    Record().Bag[7].wItemId = 51;
    s->m_nPendingRepairSlot = 6;
    s->m_nPendingRepairTarget = 2;
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), "T928");
    s->m_nPendingRepairSlot = 7;
    s->m_nPendingRepairTarget = 2;
    s->OnMessageBoxOk();
    ExpectOne(0x301D, Body(24).At<int32_t>(12, 9).At<int32_t>(16, 7).At<int32_t>(20, 2));
    // The slot is spent once the request is out; another OK would meet the case without a pending
    // slot and send nothing.
    EXPECT_EQ(s->m_nPendingRepairSlot, -1);
}

TEST_F(PurposeTest, TheLeavePurposesStartTheCountdownInTheirMode) {
    // The modes do not rise with the purposes, so each pair is written out.
    const struct { int purpose, mode; } cases[] = {{12804, 1}, {12805, 0}, {12806, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purpose);
        // Reset in each round, so a nonzero start shows that this press began the countdown.
        s->m_dwExitCountdownStart = 0;
        Ask(c.purpose);
        s->OnMessageBoxOk();
        EXPECT_EQ(s->m_nExitKind, c.mode);
        EXPECT_NE(s->m_dwExitCountdownStart, 0u);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, TheLaterRowsSendWhatTheirWindowsKept) {
    // Another player's priced offer: the seller and the 32-byte entry as the offer showed it.
    s->m_nWnd9841Value = 300;
    s->m_llOfferPrices[2] = 5000;
    s->m_sOfferSlots[2] = 7;
    s->m_OfferItems[2].wItemId = 30;
    s->m_OfferItems[2].wCount = 2;
    // Copied before the press, so the expected entry does not depend on what the handler does to
    // the scene's offer.
    const ItemInstance offered = s->m_OfferItems[2];
    s->m_nRoomValue = 0x41;
    s->m_nSelectedRoomEntryValue = 0x47;
    SaleEntry sale{};
    sale.nField0 = 11;
    sale.nEndTime = 22;
    // Index 39 here and 11 in the block below are the highest these lists accept; the guards
    // further down try 40 and 12.
    std::memcpy(g_pObjectManager->m_PersonalShop.SaleRecords[39], &sale, sizeof(sale));
    // Only nField0 changes, so both sale requests expect the end time 22 and differ in 11 and 33.
    sale.nField0 = 33;
    std::memcpy(g_pObjectManager->m_PersonalShop.Block + 11 * sizeof(SaleEntry), &sale, sizeof(sale));
    const int32_t reel[3] = {4, 5, 6};
    std::memcpy(s->m_nItemWnd28999Slots, reel, sizeof(reel));
    for (int i = 0; i < 6; ++i) s->m_nItemWnd29024Slots[i] = i + 1;
    s->m_nSiegeProductionMode = 1;
    s->m_nSiegeProductionRow = 3;
    s->m_nColourChoices[1] = 8;
    s->m_nAuctionCategory = 2;
    s->m_nAuctionLevels[0] = 10;
    s->m_nAuctionLevels[1] = 20;
    s->m_nAuctionSubCategory = 3;
    s->m_nAuctionPage = 4;
    s->m_nTeleportRow = 2;
    Record().BagPage[0].wItemId = 1;
    struct Case {
        int purpose, a, b;
        uint16_t type;
        Body body;
    };
    // In the first row the offer's entry covers bytes 24 to 55: eight for the price, the bag slot
    // at 32 and the item from 36. The auction row packs its category, levels and subcategory into
    // single bytes.
    const Case cases[] = {
        {9844, 2, 0, 0x301B,
         Body(56).At<int32_t>(12, 300).At<int32_t>(16, 2).At<int64_t>(24, 5000).At<int16_t>(32, 7).Bytes(
             36, &offered, sizeof(offered))},
        {15825, 0, 0, 0x3C2B,
         Body(28).At<int32_t>(12, 4).At<int32_t>(16, 8).At<int32_t>(20, 1).At<int32_t>(24, 13)},
        {16390, 0, 0, 0x304A, Body(24).At<int32_t>(12, 2)},
        {17220, 77, 0, 0x2445,
         Body(24)
             .At<int16_t>(12, 77)
             .At<uint8_t>(14, 2)
             .At<uint8_t>(15, 10)
             .At<uint8_t>(16, 20)
             .At<uint8_t>(17, 3)
             .At<int16_t>(18, 4)},
        {17755, 8, 0, 0x2015, Body(16).At<int32_t>(12, 0x01 | (0x07 << 6))},
        {19016, 39, 0, 0x3F0C, Body(32).At<int32_t>(16, 11).At<int32_t>(20, 22).At<uint8_t>(24, 39)},
        {19046, 11, 0, 0x3F10, Body(32).At<int32_t>(16, 33).At<int32_t>(20, 22).At<uint8_t>(24, 11)},
        {19736, 0, 0, 0x2022, Body(16).At<int32_t>(12, 3)},
        {29021, 0, 0, 0x302D,
         Body(28).At<int32_t>(12, 23).At<int32_t>(16, 4).At<int32_t>(20, 5).At<int32_t>(24, 6)},
        {29049, 0, 0, 0x30A4,
         Body(36)
             .At<int32_t>(12, 1)
             .At<int32_t>(16, 2)
             .At<int32_t>(20, 3)
             .At<int32_t>(24, 4)
             .At<int32_t>(28, 5)
             .At<int32_t>(32, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        Ask(c.purpose, c.a, c.b);
        s->OnMessageBoxOk();
        ExpectOne(c.type, c.body);
    }
    // Values outside what they index send nothing: the seller, the offer entry, the sale lists,
    // the guild member and the block list.
    const struct {
        // Purposes that send a request with good values, here with an index outside its list.
        // Nothing is drained until the end of the test, so the last check covers these presses and
        // the two refusals after them.
        int purpose, a, b;
    } guards[] = {{9844, 10, 0}, {19016, 40, 0}, {19046, 12, 0}, {10868, 1, 128}, {14167, 64, 0}};
    for (const auto& g : guards) {
        Ask(g.purpose, g.a, g.b);
        s->OnMessageBoxOk();
    }
    // Offer 2 was sent in the table above; without a seller the same press sends nothing.
    s->m_nWnd9841Value = 0;
    Ask(9844, 2);
    s->OnMessageBoxOk();
    // A saved place is refused while the region belongs to no one's nation, and the list closes.
    s->m_sLandNumber = 5;
    Window(16385);
    Ask(16390);
    s->OnMessageBoxOk();
    EXPECT_EQ(Notice(), "T1011");
    EXPECT_FALSE(s->IsControlShown(16385));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PurposeTest, TheBoardPrizeWaitsForAFreeBagPlace) {
    SMessageBox* second = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 5);
    s->m_pMessageBox2 = second;
    SPanel* board = Window(19713);
    s->m_pPendingBoardWindow = board;
    // Every place in the bag is taken, so there is no room for a prize.
    for (ItemInstance& item : Record().Bag) {
        item.wItemId = 30;
        item.wCount = 1;
    }
    Item(30, 1);
    s->m_nPendingBoardChoice = 1;
    Ask(19736);
    s->OnMessageBoxOk();
    EXPECT_TRUE(Sent().empty());
    // The refusal appears in the second box, and the choice is kept: the later OK sends 1 though
    // the test does not set it again.
    EXPECT_NE(second->m_bVisible, 0);
    EXPECT_EQ(s->m_pControlContainer->m_pFocus, board);
    // The second button declines the prize only while the event waits for it.
    s->m_cEventMode1099 = 1;
    Ask(19752);
    s->OnMessageBoxCancel();
    EXPECT_TRUE(Sent().empty());
    for (ItemInstance& item : Record().Bag) item = {};
    Record().BagPage[0].wItemId = 1;
    Ask(19736);
    s->OnMessageBoxOk();
    ExpectOne(0x2022, Body(16).At<int32_t>(12, 1));
    // The choice is given up once sent, so the same prize is not asked for twice.
    EXPECT_EQ(s->m_nPendingBoardChoice, -1);
    // The same purpose and button as before, but now two frames leave: the refusal, then the close
    // notice for window kind 33, and the board is hidden.
    Ask(19752);
    s->OnMessageBoxCancel();
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 0x2023);
    EXPECT_EQ(sent[1].type, 0x3048);
    EXPECT_EQ(sent[1].Body(), Body(16).At<int32_t>(12, 33).Bytes());
    EXPECT_EQ(board->m_bVisible, 0);
}

TEST_F(PurposeTest, TheHairChangeIsPaidFromTheMoneyHeldAndRunsAsATimedAction) {
    // The price is one more than the 1000 held, so the change is refused before any action starts.
    Item(60, 1).nBuyPrice = 1001;
    Ask(14942, 60);
    s->OnMessageBoxOk();
    EXPECT_EQ(Notice(), "T913");
    EXPECT_TRUE(s->calls.empty());
    // A price equal to the money held is enough. The box still holds purpose 14942 and item 60, so
    // pressing OK again will do.
    g_ItemList[60].nBuyPrice = 1000;
    s->OnMessageBoxOk();
    ASSERT_FALSE(s->calls.empty());
    EXPECT_EQ(s->calls.back(), Call("StartTimedAction", {14942, 10000, 60, 0}));
    EXPECT_EQ(s->m_nCameraPathEndAction, 3);
    // The press only starts the action, which the scene records here; no request leaves at this
    // point.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace control_events_test
