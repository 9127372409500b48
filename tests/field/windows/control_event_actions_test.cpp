// The stages' own actions: the money panel, the fees of the core windows, the auction money, the
// requests the rows send (read on loopback by the scripted server as the game server would), the
// puzzle counter, quit, the web pages, the hot-key settings window, and rows picked by an event
// code that lies outside their list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/embedded_browser.h"
#include "base/login_state.h"
#include "control_events_fixture.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/window/message_queue.h"
#include "support/fakes.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"

namespace control_events_test {
namespace {

using test_support::PeerFrame;

class ActionTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        // The sink connects the app to the scripted server, so it can be made only after the base
        // fixture has set the app up, and TearDown lets it go before the base takes the app down.
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        // From here on the peer compares what it receives with its catalogue of messages. TearDown
        // expects no complaints, so every test in this class also checks the form of whatever it
        // sends.
        sink->peer.CheckAgainstCatalogue();
        // Own money of 1000 is the starting point that the money panel's limits below refer to.
        Record().llMoney = 1000;
    }
    void TearDown() override {
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ControlEventTest::TearDown();
    }
    // Reading empties the sink: each call gives only what has arrived since the last one. A test
    // has to keep the result if it needs it twice.
    std::vector<PeerFrame> Sent() { return sink->Drain(); }
    // An item of the table with a type and a value field.
    int MakeItem(int nId, int nType, int nValue) {
        // The value goes into the level field, which for class 733 selects the request: 1 gives
        // 0x3F2F and 2 gives 0x3F33.
        Item(nId, nType).nLevel = nValue;
        return nId;
    }

    std::unique_ptr<test_support::PacketSink> sink;
};

// ---- the money panel ----

TEST_F(ActionTest, TheMoneyPanelRefusesWhatIsNoPositiveAmountOfTheMoneyHeld) {
    // The entry is stored as a format with a 64-bit number, and the client fills in the money
    // held, which gives "held 1000".
    std::snprintf(StrDefTable[52], kStrDefLength, "held %%I64d");
    SPanel* panel = Window(10641);
    SEditableText* input = Edit(10642);
    world->m_pAmountDlg = Window(8321);
    SEditableText* amount_field = Edit(8324);
    world->m_pAmountControls[3] = amount_field;
    // The refused inputs are zero, a negative number, text, one more than the money held, a number
    // with a letter after it, nothing, and a number too large for 64 bits.
    for (const char* typed : {"0", "-5", "abc", "1001", "12a", "", "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        ForgetNotice();
        // The limit is set to 32 before each round, so that a 9 found afterwards was written by
        // this refusal and is not left over from the round before.
        amount_field->m_sMaxLength = 32;
        panel->Show(1);
        input->SetText(typed);
        EXPECT_EQ(Report(10643, 0), 1);
        EXPECT_EQ(Notice(), "held 1000");
        EXPECT_EQ(amount_field->m_sMaxLength, 9) << "the amount input is prepared again";
        EXPECT_TRUE(Sent().empty());
    }
    // Enter in the input does the same as the button; another event of the input does nothing.
    panel->Show(1);
    input->SetText("1000");
    // Code 3 is another event of the input: it is answered with 1, but the panel stays and nothing
    // goes out. Code 0 is the one that counts as Enter.
    EXPECT_EQ(Report(10642, 3), 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(Report(10642, 0), 1);
    const std::vector<PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x2461);
    // The amount travels as a 64-bit number at offset 16 of a 24-byte message. All of the money
    // held may be sent, since 1000 of 1000 is accepted.
    EXPECT_EQ(sent[0].Body(), Body(24).At<int64_t>(16, 1000).Bytes());
    EXPECT_EQ(panel->m_bVisible, 0);
    EXPECT_STREQ(input->GetText(), "");
}

// ---- the core windows' fees ----

TEST_F(ActionTest, TheConvertedItemsFeeFollowsTheRefineLevelItComesOutWith) {
    CMSGBox& boxes = RequestBoxes();
    // The fee belongs to the refine level of the result, not to that of the base item.
    struct Case {
        int level;
        int64_t fee;
    } cases[] = {{4, 20000000}, {5, 24000000}, {6, 30000000}, {7, 60000000}, {8, 190000000}, {9, 400000000}};
    // Slot 0 of the window holds the base item's bag slot; -1 there means that it is empty.
    world->m_nConvertCoreSlots[0] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The refine level sits in the upper four bits of the byte, so level 4 is stored as 0x40
        // and level 9 as 0x90.
        world->m_ConvertCoreResult.byRefine = static_cast<uint8_t>(c.level << 4);
        // The box of the previous level is closed first; otherwise the check for no open box would
        // see it.
        boxes.CloseTopmost();
        ForgetNotice();
        // One unit too little is refused and the exact fee is enough: for level 4, 19999999 gives
        // the notice and 20000000 opens the box.
        Record().llMoney = c.fee - 1;
        Report(27029, 0);
        EXPECT_EQ(Notice(), "T2195");
        EXPECT_EQ(OpenRequestType(), -1);
        Record().llMoney = c.fee;
        Report(27029, 0);
        EXPECT_EQ(OpenRequestType(), 27029);
    }
    // Without a base item nothing is asked.
    boxes.CloseTopmost();
    world->m_nConvertCoreSlots[0] = -1;
    ForgetNotice();
    Report(27029, 0);
    EXPECT_EQ(Notice(), "T1249");
    EXPECT_EQ(OpenRequestType(), -1);
}

TEST_F(ActionTest, TheOverCoreConfirmationChecksStoneFeeAndMaterialInTurn) {
    CMSGBox& boxes = RequestBoxes();
    ASSERT_NE(world->m_pMessageBox2, nullptr);
    // The first value is the weapon's fee and the second the armour's. The rows below stand one
    // short of them, at 4999 and 2999, or exactly on them.
    g_nOverCoreValue[0] = 5000;
    g_nOverCoreValue[1] = 3000;
    const int weapon = MakeItem(1200, 1001, 0);
    const int armour = MakeItem(1201, 20, 2);
    // The three slots are the base item, the stone and the material, with -1 for an empty one. The
    // rows follow the order of the checks, so each row passes everything before the check it
    // names. A missing stone has three outcomes: a box if the stone flag is set, a notice for the
    // weapon, and for this armour neither of them and no request.
    struct Case {
        const char* what;
        int result_item;
        int slots[3];
        int stone_flag;
        int material_flag;
        int64_t money;
        const char* notice;  // null: none
        int box_text;        // the second box's text, 0 none
        int request;         // the request box opened, -1 none
    } cases[] = {
        {"no base", weapon, {-1, 1, 2}, 0, 0, 9000, "T1249", 0, -1},
        {"stone wanted", weapon, {0, -1, -1}, 1, 0, 9000, nullptr, 2224, -1},
        {"no stone for a weapon", weapon, {0, -1, -1}, 0, 0, 9000, "T2221", 0, -1},
        {"an armour that needs none", armour, {0, -1, -1}, 0, 0, 9000, nullptr, 0, -1},
        {"weapon fee short", weapon, {0, 1, -1}, 0, 0, 4999, "T2219", 0, -1},
        {"armour fee short", armour, {0, 1, -1}, 0, 0, 2999, "T2219", 0, -1},
        {"material wanted", armour, {0, 1, -1}, 0, 1, 3000, nullptr, 2223, -1},
        {"all there", weapon, {0, 1, 2}, 0, 1, 5000, nullptr, 0, 28697},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.CloseTopmost();
        // Both kinds of box and the notice are reset for each row, so that what is found
        // afterwards comes from this row alone.
        world->m_pMessageBox2->Show(0);
        ForgetNotice();
        world->m_wItemWnd28673Slot = static_cast<int16_t>(c.result_item);
        for (int i = 0; i < 3; ++i) world->m_nOverCoreSlots[i] = c.slots[i];
        world->m_bOverCoreStone = c.stone_flag;
        world->m_bOverCoreMaterial = c.material_flag;
        Record().llMoney = c.money;
        Report(28697, 0);
        // A null notice stands for the blank one, so a row without a notice also checks that none
        // was given.
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        EXPECT_EQ(world->m_pMessageBox2->m_bVisible, c.box_text != 0 ? 1 : 0);
        if (c.box_text != 0) {
            EXPECT_EQ(world->m_pMessageBox2->m_pLines[0]->GetText(), "T" + std::to_string(c.box_text));
        }
        EXPECT_EQ(OpenRequestType(), c.request);
    }
    // The material is asked for once; the next confirmation goes ahead without it.
    boxes.CloseTopmost();
    world->m_wItemWnd28673Slot = static_cast<int16_t>(weapon);
    world->m_nOverCoreSlots[2] = -1;
    world->m_bOverCoreMaterial = 1;
    Record().llMoney = 9000;
    Report(28697, 0);
    EXPECT_EQ(OpenRequestType(), -1);
    // Nothing is changed between the two reports, so it is the first one, by asking, that clears
    // the way for the second.
    Report(28697, 0);
    EXPECT_EQ(OpenRequestType(), 28697);
    // The fees are globals and go back to zero for the tests that follow.
    g_nOverCoreValue[0] = g_nOverCoreValue[1] = 0;
}

// ---- the auction money ----

TEST_F(ActionTest, AuctionMoneyIsCollectedWhileTheSumStaysWithinTheLimit) {
    // The limit is 2000000000 and may be reached: 1500000000 + 500000000 is asked for, one more is
    // refused. Negative waiting sums are refused. For the two ends of the 64-bit range the plain
    // sum would overflow, so the refusal must not depend on adding first.
    struct Case {
        int64_t waiting;
        int64_t own;
        bool asked;
    } cases[] = {
        {1500000000, 500000000, true}, {1500000000, 500000001, false}, {-10, 5, false},
        {INT64_MAX, 1, false},         {INT64_MIN, -1, false},         {1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waiting) + " + " + std::to_string(c.own));
        ForgetNotice();
        world->calls.clear();
        world->m_llAuctionMoney = c.waiting;
        Record().llMoney = c.own;
        // A 7 is the answer of the recorded call handed back by the dispatcher, and a 1 means that
        // the event was dealt with there and no call was made.
        EXPECT_EQ(world->DispatchEvent3(17269, 0), c.asked ? 7 : 1);
        EXPECT_EQ(world->Called("AskAuctionCollectMoney()"), c.asked);
        EXPECT_EQ(Notice(), c.asked ? blank : "T1450");
    }
    // Nothing waiting: nothing happens.
    world->m_llAuctionMoney = 0;
    ForgetNotice();
    world->calls.clear();
    EXPECT_EQ(world->DispatchEvent3(17269, 0), 1);
    EXPECT_EQ(Notice(), blank);
    // Exactly one call is recorded even when nothing is waiting, so the list is compared with 1
    // and not expected to be empty.
    EXPECT_TRUE(world->calls.size() == 1u);
}

TEST_F(ActionTest, AuctionPagesStopAtTheirEnds) {
    world->m_nAuctionPage = 0;
    Report(17223, 0);
    EXPECT_FALSE(world->Called("SendAuctionSearch()")) << "paging back from page 0 sends nothing";
    Report(17224, 0);
    EXPECT_EQ(world->m_nAuctionPage, 1);
    EXPECT_EQ(world->Last(), "SendAuctionSearch()");
    // Once the last page is marked, paging on neither sends a search nor counts the page up, so it
    // stays at 1.
    world->m_bAuctionLastPage = 1;
    world->calls.clear();
    Report(17224, 0);
    EXPECT_EQ(world->m_nAuctionPage, 1);
    EXPECT_FALSE(world->Called("SendAuctionSearch()"));
    // Registering is refused in editions 0 and 8.
    ForgetNotice();
    Report(17253, 0);
    EXPECT_EQ(Notice(), "T858");
    g_nEdition = 3;
    Report(17253, 0);
    EXPECT_EQ(world->Last(), "AskAuctionRegister()");
}

// ---- the requests the rows send ----

TEST_F(ActionTest, EachInlineRequestGoesOutWithItsBytes) {
    // This id goes into the head of every message, where the loop below finds it as the sender.
    OwnCharacterId = 5;
    g_sPendingPranId = 10245;
    // The two items differ only in their value, and that decides the message type: an offer or row
    // that holds the first sends 0x3F2F, one that holds the second 0x3F33.
    const int use_first = MakeItem(300, 733, 1);
    const int use_second = MakeItem(301, 733, 2);
    // Each row prepares the state its request is built from, reports one event, and names the type
    // and the body expected. In the first three, the code is the row of the list; it goes out at
    // offset 16, and the number at 18 tells the lists apart: 12 for the offer, 11 for the
    // partner's trade, 13 for the sale.
    struct Case {
        const char* what;
        std::function<void()> setup;
        int id;
        int code;
        // The expected type of the message; the loop wants exactly one message for every row.
        uint16_t type;
        std::vector<uint8_t> body;
    } cases[] = {
        {"priced offer item",
         [&] {
             Grid(9828)->m_nLastAction = 3;
             world->m_OfferItems[4].wItemId = static_cast<uint16_t>(use_first);
         },
         9828, 4, 0x3F2F,
         Body(24).At<uint8_t>(12, 5).At<uint8_t>(16, 4).At<int16_t>(18, 12).At<int32_t>(20, 5).Bytes()},
        {"partner's trade item",
         [&] {
             Grid(9732)->m_nLastAction = 3;
             world->m_PartnerTradeItems[1].wItemId = static_cast<uint16_t>(use_second);
         },
         9732, 1, 0x3F33,
         Body(24).At<uint8_t>(12, 5).At<uint8_t>(16, 1).At<int16_t>(18, 11).At<int32_t>(20, 10245).Bytes()},
        {"sale row item",
         [&] {
             List(19017)->m_nButtonState = 3;
             world->m_SaleEntryItems[39].wItemId = static_cast<uint16_t>(use_second);
         },
         19017, 39, 0x3F33, Body(24).At<uint8_t>(12, 5).At<uint8_t>(16, 39).At<int16_t>(18, 13).Bytes()},
        {"battle room lobby", [] {}, 17680, 0, 0x304F, {}},
        {"cash points", [] {}, 11052, 0, 0x3C34, Body(24).Bytes()},
        {"nation options",
         [&] {
             Window(11152);
             world->m_nWnd11152Mask = 6;
         },
         11164, 0, 0x3C33, Body(16).At<int32_t>(12, 6).Bytes()},
        {"relic request",
         [&] {
             // The two values leave in the other order than they are set here: the 77 stands at
             // offset 12 and the choice of 3 at 16.
             world->m_sRelicChoice = 3;
             world->m_nRelicRequestValue = 77;
         },
         17998, 0, 0x244E, Body(20).At<int32_t>(12, 77).At<int32_t>(16, 3).Bytes()},
        {"Pran grooming",
         [&] {
             world->m_nMessageBoxValue2 = 9;
             // The colour is a single byte in the scene but fills four bytes of the message.
             world->m_byPranColour = 0x5A;
         },
         18724, 0, 0x301D, Body(24).At<int32_t>(12, 1).At<int32_t>(16, 9).At<int32_t>(20, 0x5A).Bytes()},
        {"guild name",
         [&] {
             Window(18800);
             // The name starts at offset 16 of a 32-byte message, after the item's slot at 12,
             // which leaves 16 bytes for it.
             Edit(18803, "Newname");
             world->m_wLetterItemSlot = 42;
         },
         18804, 0, 0x201D, Body(32).At<int32_t>(12, 42).Text(16, "Newname").Bytes()},
        {"exchange slot", [&] { world->answer = 0; }, 28783, 0, 0x3F2E,
         Body(32).At<int32_t>(12, 2).At<int32_t>(24, 1).At<int32_t>(28, 2).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is put back before each setup, because the last row needs 0 to let its
        // request out, and a setup may change it only for its own row.
        world->answer = 7;
        c.setup();
        Report(c.id, c.code);
        const std::vector<PeerFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.type);
        EXPECT_EQ(sent[0].sender_id, 5);
        EXPECT_EQ(sent[0].Body(), c.body);
    }
}

TEST_F(ActionTest, TheGuildMemberMenuInvitesOnlineMembersByName) {
    GuildMemberEntry members[2] = {};
    // Exactly 16 letters are copied and no terminator. The message has 16 bytes for the name and
    // the last must be zero, so 15 letters arrive.
    std::memcpy(members[0].szName, "SixteenLettersAB", 16);
    members[0].cOnline = 1;
    std::snprintf(members[1].szName, sizeof(members[1].szName), "Away");
    SListBox* list = List(10777);
    list->AddItem(new SListBoxGuildItem(members, 0));
    list->AddItem(new SListBoxGuildItem(members, 1));
    SPanel* menu = Window(10810);
    // The invitation takes the row selected in the list. Row 0 is the online member and row 1 the
    // one marked offline.
    list->SetSelection(0);
    Report(10812, 0);
    std::vector<PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3022);
    EXPECT_EQ(sent[0].Body(), Body(32).Text(16, "SixteenLettersA").Bytes())
        << "the name stays within its field";
    EXPECT_EQ(menu->m_bVisible, 0);
    // An offline member, or the menu not shown, sends nothing.
    menu->Show(1);
    list->SetSelection(1);
    Report(10812, 0);
    // The menu is not shown again before this second report. It thus relies on the offline attempt
    // having hidden the menu, and tests the online member with the menu closed.
    list->SetSelection(0);
    Report(10812, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionTest, TheGuildNameWindowRefusesTheOwnGuildsName) {
    // The typed name equals the own guild's, which is refused before any message is built.
    std::snprintf(world->m_GuildBlock.szName, sizeof(world->m_GuildBlock.szName), "Oaks");
    SPanel* window = Window(18800);
    Edit(18803, "Oaks");
    ForgetNotice();
    Report(18804, 0);
    EXPECT_EQ(Notice(), "T1385");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(window->m_bVisible, 1) << "the window stays for another name";
}

TEST_F(ActionTest, TheExchangeSlotsAnswerBeforeTheyAsk) {
    // The scene's answer decides which notice is given. The same answer 1 has a different notice
    // for 28774 and 28781, so the control counts too. With 9 there is no notice and the event
    // returns 1. None of these answers is 0, the one that sent the request in the test above, so
    // nothing may go out.
    struct Case {
        int id;
        int answer;
        const char* notice;
        int result;
    } cases[] = {{28774, 1, "T2239", 0},
                 {28781, 1, "T2240", 0},
                 {28775, 2, "T2241", 0},
                 {28776, 3, "T173", 0},
                 {28777, 9, nullptr, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ForgetNotice();
        world->answer = c.answer;
        EXPECT_EQ(world->DispatchEvent5(c.id, 0), c.result);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
    }
    EXPECT_TRUE(Sent().empty());
}

// ---- the mailbox ----

TEST_F(ActionTest, TheMailboxRefreshesAtMostOnceASecond) {
    Report(17312, 0);
    // The time of the last refresh is all the test needs to see: it moves only when a refresh is
    // let through.
    const DWORD first = world->m_dwMailRefreshTime;
    EXPECT_NE(first, 0u);
    Advance(999);
    // At 999 ms the refresh is refused and leaves the time as it was, so a refused try does not
    // start the wait again. One more millisecond makes it 1000, and that is enough.
    Report(17312, 0);
    EXPECT_EQ(world->m_dwMailRefreshTime, first);
    Advance(1);
    Report(17312, 0);
    EXPECT_EQ(world->m_dwMailRefreshTime, now);
}

TEST_F(ActionTest, MailMoneyIsTakenOnlyWhileTheSumStaysWithinTheLimit) {
    SText* money = Text(17358);
    // The limit is 2000000000 here as well. With 1999999000 held, 1,000 just fits and 1,001 is one
    // too many.
    Record().llMoney = 1999999000;
    // The amount is read back from the text on show, so its commas have to be skipped. A number
    // too long for 64 bits counts as no amount and gets the same notice as an empty text, not the
    // one for the limit.
    struct Case {
        const char* shown;
        const char* notice;  // null: the box opens
    } cases[] = {{"", "T1484"},
                 {"0", "T1484"},
                 {"1,001", "T1494"},
                 {"99999999999999999999", "T1484"},
                 {"1,000", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ForgetNotice();
        world->m_pMessageBox->Show(0);
        money->SetText(c.shown);
        Report(17359, 0);
        EXPECT_EQ(Notice(), c.notice != nullptr ? c.notice : blank);
        EXPECT_EQ(world->m_pMessageBox->m_bVisible, c.notice == nullptr ? 1 : 0);
    }
    // This reads the box opened by the last row, so the accepted amount has to stay at the end of
    // the table.
    EXPECT_EQ(world->MessageBoxPurpose(), 17359);
    EXPECT_STREQ(world->m_pMessageBox->m_pLines[1]->GetText(), "1,000 T853");
    // The sum's limit holds for an own balance near the top of the range too.
    Record().llMoney = INT64_MAX;
    // Adding 5 to the largest 64-bit number would overflow, so the limit must be checked without
    // relying on that sum.
    money->SetText("5");
    ForgetNotice();
    Report(17359, 0);
    EXPECT_EQ(Notice(), "T1494");
}

// ---- the puzzle ----

TEST_F(ActionTest, ThePuzzleCounterStaysWithinItsRangeAndGoesOutByTheDialogsMode) {
    SText* count = Text(29527);
    // The largest count is 3: five steps up stop at 3, five steps down stop at 0, and the third
    // button jumps straight to 3.
    world->m_nPuzzleExchangeMax = 3;
    for (int i = 0; i < 5; ++i) Report(29531, 0);
    EXPECT_EQ(world->m_nPuzzleExchangeAmount, 3);
    EXPECT_STREQ(count->GetText(), "3");
    for (int i = 0; i < 5; ++i) Report(29532, 0);
    EXPECT_EQ(world->m_nPuzzleExchangeAmount, 0);
    EXPECT_STREQ(count->GetText(), "0");
    Report(29533, 0);
    EXPECT_EQ(world->m_nPuzzleExchangeAmount, 3);

    world->m_nPuzzleExchangeTarget = 17;
    // Mode 1 sends the number 5 and mode 0 the number 3; mode 2 sends nothing. The counter keeps
    // its 3 from row to row, since sending does not empty it.
    struct Case {
        int mode;
        int sub_kind;  // 0: nothing sent
    } cases[] = {{1, 5}, {0, 3}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        world->m_nPuzzleExchangeMode = c.mode;
        world->calls.clear();
        Report(29529, 0);
        EXPECT_TRUE(world->Called("OnControl29529()")) << "the counts are asked for in every case";
        const std::vector<PeerFrame> sent = Sent();
        if (c.sub_kind == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x3F34);
        // After the number for the mode come the target, 17, and the count, 3.
        EXPECT_EQ(sent[0].Body(),
                  Body(24).At<int32_t>(12, c.sub_kind).At<int32_t>(16, 17).At<int32_t>(20, 3).Bytes());
    }
    // Cancel empties the counter; OK then sends nothing.
    SPanel* dialog = Window(29525);
    Report(29530, 0);
    EXPECT_EQ(world->m_nPuzzleExchangeAmount, 0);
    EXPECT_EQ(dialog->m_bVisible, 0);
    // Mode 1 did send before, so now only the empty counter can keep the message back.
    world->m_nPuzzleExchangeMode = 1;
    Report(29529, 0);
    EXPECT_TRUE(Sent().empty());
}

// ---- quit and the web pages ----

TEST_F(ActionTest, QuitDropsTheCloseGuardAndTheCountdownAndClosesTheWindow) {
    const HWND saved = g_hWnd;
    // The close request goes to the global window handle, so it is pointed at the app's own
    // window, whose queue is read below, and put back at the end.
    g_hWnd = app.m_hWnd;
    g_bConfirmClose = 1;
    // Any value other than zero will do for a countdown that is running.
    world->m_dwExitCountdownStart = 1234;
    EXPECT_EQ(Report(120, 0), 1);
    EXPECT_EQ(g_bConfirmClose, 0);
    EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
    MSG msg{};
    // The filter lets only WM_CLOSE through, and PM_REMOVE takes it out of the queue so that it
    // does not reach a later test.
    EXPECT_TRUE(platform::PeekMessage(&msg, app.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    g_hWnd = saved;
}

// The embedded browser's library as far as the account pages use it: the pages it is asked to show.
class PageLibrary : public BrowserLibrary {
public:
    explicit PageLibrary(std::vector<std::string>* pages) : pages_(pages) {}
    // Every export is said to be there, so the browser cannot turn this library down for a lack of
    // one.
    bool HasExport(const char*) const override { return true; }
    void EmbedBrowserObject(HWND) override {}
    void UnEmbedBrowserObject(HWND) override {}
    void DisplayHTMLPage(HWND, const char* address, std::span<const uint8_t>, const char*) override {
        // Only the address is kept; nothing is loaded or shown.
        pages_->push_back(address);
    }

private:
    // Not owned: the list belongs to the test and must outlive the library.
    std::vector<std::string>* pages_;
};

TEST_F(ActionTest, TheAccountPagesCarryNoPassword) {
    std::vector<std::string> pages;
    // The opener has to be in place before LoadBrowser, so that the browser gets this library. It
    // holds the list by reference.
    SetBrowserLibraryOpener([&pages](const char*) { return std::make_unique<PageLibrary>(&pages); });
    EmbeddedBrowser browser;
    browser.LoadBrowser(app.m_hWnd, 1024, 768);
    app.m_pBrowser = &browser;
    // The doubled percent signs leave formats in the table. The client fills in the channel, the
    // account, the slot and the rest, and the place for the password must come out empty.
    std::snprintf(StrDefTable[2009], kStrDefLength,
                  "https://acc.example/a?k=%%d&s=%%d&id=%%s&pw=%%s&slot=%%d");
    std::snprintf(StrDefTable[2010], kStrDefLength, "https://acc.example/b?s=%%d&id=%%s&pw=%%s&t=%%s");
    std::snprintf(LoginAccountName, kLoginAccountNameSize, "player");
    CurrentChannelIndex = 4;
    g_nSelectedSlot = 2;
    std::snprintf(world->m_szWebPageText, sizeof(world->m_szWebPageText), "event");
    SPanel* frame = Window(17473, false);
    SText* caption = Text(17474);
    // Level 0 is refused.
    Report(25088, 0);
    EXPECT_EQ(Notice(), "T2024");
    EXPECT_TRUE(pages.empty());
    // Level 1 is the lowest that may open the pages; the same event was refused at level 0 just
    // above.
    Record().sLevel = 1;
    Report(25088, 0);
    Report(25089, 0);
    EXPECT_EQ(pages, (std::vector<std::string>{"https://acc.example/a?k=3&s=4&id=player&pw=&slot=2",
                                               "https://acc.example/b?s=4&id=player&pw=&t=event"}));
    // The frame was made hidden, so it is the page events that show it.
    EXPECT_EQ(frame->m_bVisible, 1);
    EXPECT_STREQ(caption->GetText(), "T2012");
    // The browser is local to this test and the opener refers to a local list, so both are taken
    // out before they go away.
    app.m_pBrowser = nullptr;
    SetBrowserLibraryOpener(nullptr);
}

TEST_F(ActionTest, TheHomePagesOpenInTheSystemBrowserExceptWhereTheEditionShowsABox) {
    // Addresses handed to the system browser are collected here, in the order they were opened.
    test_support::RecordingUrlOpener urls;
    std::snprintf(StrDefTable[1081], kStrDefLength, "https://home.example/");
    std::snprintf(StrDefTable[1795], kStrDefLength, "https://guide.example/");
    Report(10766, 0);
    Report(12309, 0);
    EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://home.example/", "https://guide.example/"}));
    g_nEdition = 7;
    Report(10766, 0);
    // The count is still 2: in this edition the same button shows a message box and opens no
    // address. The box has purpose 0, so no action hangs on it.
    EXPECT_EQ(urls.opened.size(), 2u);
    EXPECT_EQ(world->m_pMessageBox->m_bVisible, 1);
    EXPECT_EQ(world->MessageBoxPurpose(), 0);
}

// ---- the hot-key settings window ----

TEST_F(ActionTest, ClosingTheHotKeySettingsDropsTheEditsAndSavingKeepsThem) {
    EventTranslatorState& keys = *g_pEventTranslator;
    keys.SetDefaultHotKeys();
    const HotKeyEntry before = keys.m_HotKey[5];
    SPanel* settings = Window(18048, false);
    SPanel* system = Window(12801);
    Report(12809, 0);
    EXPECT_EQ(settings->m_bVisible, 1);
    EXPECT_EQ(system->m_bVisible, 0);
    EXPECT_EQ(world->m_RequestInputs.nHotKeyTarget, 255);
    keys.m_HotKey[5].byKey = static_cast<uint8_t>(before.byKey + 1);
    world->calls.clear();
    Report(18053, 0);
    EXPECT_EQ(keys.m_HotKey[5].byKey, before.byKey);
    EXPECT_EQ(settings->m_bVisible, 0);
    EXPECT_TRUE(world->Called("UpdateHotKeyCaption(94)"));
    EXPECT_FALSE(world->Called("UpdateHotKeyCaption(95)"));
    // Defaults then cancel: what was there before opening comes back.
    keys.m_HotKey[5].byKey = static_cast<uint8_t>(before.byKey + 2);
    Report(12809, 0);
    Report(18063, 0);
    EXPECT_EQ(keys.m_HotKey[5].byKey, before.byKey);
    keys.m_HotKey[5].byKey = static_cast<uint8_t>(before.byKey + 3);
    Report(18064, 0);
    EXPECT_EQ(keys.m_HotKey[5].byKey, before.byKey + 2);
}

// ---- rows picked by an event code outside their list ----

TEST_F(ActionTest, EventCodesOutsideTheirListDoNothing) {
    const int item = MakeItem(300, 733, 1);
    // Every offer and every sale row holds an item that can be sent, so a code that slipped
    // through to some row would show up as a message.
    for (auto& offer : world->m_OfferItems) offer.wItemId = static_cast<uint16_t>(item);
    for (auto& sale : world->m_SaleEntryItems) sale.wItemId = static_cast<uint16_t>(item);
    Grid(9828)->m_nLastAction = 3;
    List(19017)->m_nButtonState = 3;
    SListBox* blocked = List(18826);
    blocked->m_nButtonState = 2;
    blocked->AddItem(new SListBoxBlockListItem(70, 0, 0, 100, 16, 0, 0, 0, 0));
    SText* nation = Text(11143, "kept");
    // This value and the text "kept" are marks: a code outside the list that still picked a nation
    // would overwrite them.
    world->m_byWnd11135Value = 255;
    // The offers have rows 0 to 9 and the sale rows 0 to 39, so 10 and 40 are the first codes past
    // the end. The negative codes and the very large ones must be turned away before they are used
    // as an index.
    struct Case {
        int id;
        int code;
    } cases[] = {{9828, 10}, {9828, -1},  {9828, 100000}, {19017, 40},  {19017, -3},
                 {11142, 5}, {11142, -1}, {18826, -1},    {18826, 200}, {18826, 0}};
    world->m_pMessageBox->Show(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.code));
        Report(c.id, c.code);
        EXPECT_EQ(world->m_pMessageBox->m_bVisible, 0);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_STREQ(nation->GetText(), "kept");
    EXPECT_EQ(world->m_byWnd11135Value, 255);
    // The last row of each list still acts.
    Report(9828, 9);
    // Both last rows send, which shows that the silence above came from the codes and not from a
    // state in which nothing could be sent.
    Report(19017, 39);
    EXPECT_EQ(Sent().size(), 2u);
}

}  // namespace
}  // namespace control_events_test
