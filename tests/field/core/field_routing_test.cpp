// The road of a control's report through the in-game scene, and the steering by keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/startup_records.h"
#include "environment/jcamera.h"
#include "field_input_fixture.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "support/packet_sink.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"

namespace field_core_test {
namespace {

// Each row sends one report and names the last call it must cause. Handlers that serve a range get
// an index counted from the range's first id: 29589 is slot list 1 because the range starts at
// 29588, and 26660 is button 35 counted from 26625. A report without a case of its own, such as
// 18408 with event 1 or the negative pair at the end, reaches DispatchEventMore with its numbers
// unchanged.
TEST_F(InputTest, EachReportReachesItsHandlerWithItsArguments) {
    // Two id ranges can share one handler with different bases: 9992 is tab 4 counted from 9988,
    // while 10075 is tab 7 counted from 10068. Some ids break the run and need rows of their own:
    // 10793 gives alliance position 1 although 10791 gives 3, and 8302 gives chat mode 9 although
    // 8301 gives 6.
    struct Case {
        int id;
        int event;
        // The text holds the handler's name and its arguments as recorded. Where several ids share
        // a handler that takes the id itself, as with 11844 to 11846, the id appears in place of
        // an index.
        const char* call;
        // Seven is an answer the road does not give by itself, so it shows that the handler's
        // return value was passed on. Rows with 1 and a handler's name, such as 28805 or 25376,
        // are calls whose own answer is dropped.
        int result;  // 7: the handler's own answer; 1: the road's
    } cases[] = {
        {8195, 0, "SendChat(0)", 7},
        {8195, 9, "ParseChatPrefix()", 7},
        {8195, 1, "OnChatChannelKey()", 7},
        {8195, 4, "DispatchEventMore(8195,4)", 1},
        {18408, 0, "ShowWindowA()", 7},
        {18408, 1, "DispatchEventMore(18408,1)", 1},
        {17243, 3, "OnSellAmountEntered()", 7},
        {4100, 2, "OnMainMenu(4100,2)", 7},
        {20736, 0, "OnMainMenu(20736,0)", 7},
        {1, 0, "OnMessageBoxOk()", 1},
        {1, 2, "OnMessageBoxCancel()", 7},
        {1, 1, "OnMessageBoxThirdButton()", 7},
        {1, 5, "DispatchEventMore(1,5)", 1},
        {8324, 0, "OnAmountDialogOk()", 7},
        {8324, 3, "DispatchEventMore(8324,3)", 1},
        {8325, 3, "OnAmountDialogOk()", 7},
        {29589, 7, "OnInventorySlotClick(1,7)", 7},
        {29595, 2, "SelectPageOf4B(2)", 7},
        {15146, 0, "OnShopBuyButton(15146)", 7},
        {29640, 0, "AskUseItemOnStoredPran(29640)", 7},
        {15139, 0, "ClickPranEquipmentPlace(3)", 7},
        {15144, 5, "OnPranBagSlotClick(1,5)", 7},
        {14853, 0, "OnStoredPranSlotClick(1)", 7},
        {12295, 4, "OnQuestListClick(1,4,1)", 7},
        {12308, 0, "SelectQuestTab(1)", 7},
        {8710, 0, "OnEquipmentSlot(4)", 7},
        {9222, 3, "OnBankSlotClick(2,3)", 7},
        {10070, 0, "SelectTabOf9(2)", 7},
        {10077, 3, "OnSkillListClick(1,3)", 7},
        {10524, 0, "SelectTabOf8(2)", 7},
        {11845, 0, "SetMinimapScale(11845)", 7},
        {8287, 0, "ToggleChatFilter(2)", 7},
        {8297, 0, "SetChatMode(2)", 7},
        {8302, 0, "SetChatMode(9)", 1},
        {8318, 0, "StepWindowSize(-1)", 7},
        {26630, 0, "UseActionButton(5)", 7},
        {12807, 0, "ToggleOptionsWindow()", 7},
        {19920, 0, "ShowQuestOnMap(0,0)", 7},
        {25378, 0, "RequestToggleCharacterState(-1,1)", 7},
        {25376, 0, "ToggleHudButton8242()", 1},
        {28805, 0, "OnNumberButton(28805)", 1},
        {28814, 0, "CloseNumberWindow()", 1},
        {10790, 6, "OnAlliancePosition(2,6)", 7},
        {10793, 0, "OnAlliancePosition(1,0)", 7},
        {10777, 3, "OnGuildMemberRow(3)", 7},
        {10931, 0, "ToggleGuildRight(2)", 7},
        {10852, 0, "AnswerAllianceRequest(10852)", 7},
        {12546, 0, "RunPlayerMenuOption(12546)", 7},
        {12804, 0, "AskBackToCharacterSelect()", 7},
        {12806, 0, "AskQuitGame()", 7},
        // The rest of the scene's own cases, each range at its ends.
        {4097, 0, "OnMainMenu(4097,0)", 7},
        {8191, 0, "OnMainMenu(8191,0)", 7},
        {18640, 1, "OnMainMenu(18640,1)", 7},
        {4096, 0, "DispatchEventMore(4096,0)", 1},
        {29588, 2, "OnInventorySlotClick(0,2)", 7},
        {29591, 2, "OnInventorySlotClick(3,2)", 7},
        {29596, 0, "OnShopBuyButton(29596)", 7},
        {29599, 4, "OnShopSlotClick(4)", 7},
        {29639, 0, "AskUseItemOnStoredPran(29639)", 7},
        {17442, 3, "AskPremiumStorageItem(3)", 7},
        {17492, 2, "AskPremiumGift(2)", 7},
        {15136, 0, "TogglePranPanel15185()", 7},
        {15137, 0, "ClickPranEquipmentPlace(1)", 7},
        {15141, 0, "ClickPranEquipmentPlace(5)", 7},
        {15143, 4, "OnPranBagSlotClick(0,4)", 7},
        {15145, 1, "SelectPageOf2(1)", 7},
        {15186, 3, "OnPranSkillListClick(15186,3)", 7},
        {15188, 3, "OnPranSkillListClick(15188,3)", 7},
        {11960, 6, "OnTradeSlotClick(6)", 7},
        {14852, 0, "OnStoredPranSlotClick(0)", 7},
        {14858, 0, "AskRenameStoredPran(14858)", 7},
        {14861, 0, "ShowNotSupportedYet(14861)", 7},
        {12049, 0, "OnNpcChoice(12049)", 7},
        {12054, 0, "OnNpcChoice(12054)", 7},
        {12055, 0, "OnNpcTalkButton(12055)", 7},
        {12056, 0, "OnNpcTalkButton(12056)", 7},
        {12294, 2, "OnQuestListClick(0,2,1)", 7},
        {12302, 0, "OnQuestAbandonButton()", 7},
        {12303, 0, "ShowQuestRewardChoice()", 7},
        {12307, 0, "SelectQuestTab(0)", 7},
        {12375, 4, "OnRewardChoiceIcon(4)", 7},
        {12562, 0, "CloseItemPopup()", 7},
        {12802, 0, "CloseLeaveMenu()", 7},
        {12805, 0, "AskBackToServerSelect()", 7},
        {8708, 0, "OnEquipmentSlot(2)", 7},
        {8721, 0, "OnEquipmentSlot(15)", 7},
        {9220, 1, "OnBankSlotClick(0,1)", 7},
        {9225, 1, "SelectPageOf4A(1)", 7},
        {9988, 0, "SelectTabOf9(0)", 7},
        {9992, 0, "SelectTabOf9(4)", 7},
        {10075, 0, "SelectTabOf9(7)", 7},
        {9993, 2, "OnSkillListClick(0,2)", 7},
        {9997, 2, "OnSkillListClick(4,2)", 7},
        {10083, 1, "OnSkillListClick(7,1)", 7},
        {10248, 0, "SelectTabOf8(0)", 7},
        {10251, 0, "SelectTabOf8(3)", 7},
        {10528, 0, "SelectTabOf8(6)", 7},
        {10252, 0, "ShowMoneyConfirm()", 7},
        {10529, 0, "ShowMoneyConfirm()", 7},
        {11780, 0, "StepMinimapZoom(11780)", 7},
        {11781, 0, "StepMinimapZoom(11781)", 7},
        {11788, 0, "ToggleQuestInfoFromMap()", 7},
        {11789, 0, "OnControl11789()", 7},
        {11790, 0, "ToggleWindow11790()", 7},
        {11841, 0, "SelectPageOf3(11841)", 7},
        {11843, 0, "SelectPageOf3(11843)", 7},
        {11844, 0, "SetMinimapScale(11844)", 7},
        {11846, 0, "SetMinimapScale(11846)", 7},
        {26625, 0, "UseActionButton(0)", 7},
        {26660, 0, "UseActionButton(35)", 7},
        {8285, 0, "ToggleChatFilter(0)", 7},
        {8291, 0, "ToggleChatFilter(6)", 7},
        {8293, 0, "OpenChatModeMenu()", 7},
        {8295, 0, "SetChatMode(0)", 7},
        {8301, 0, "SetChatMode(6)", 7},
        {8317, 0, "StepWindowSize(1)", 7},
        {8330, 0, "StepChatLines(8330)", 7},
        {8333, 0, "StepPanelSize(8333)", 7},
        {8336, 0, "ShowCountText()", 7},
        {8518, 0, "TalkToOwnPran()", 7},
        {25364, 5, "OnQuickBarSlotClick(5)", 7},
        {28802, 0, "OnNumberButton(28802)", 1},
        {28811, 0, "OnNumberButton(28811)", 1},
        // The community window.
        {10768, 0, "ToggleGuildInfoPage()", 7},
        {10770, 0, "ToggleGuildRightsEditor()", 7},
        {10788, 1, "OnAlliancePosition(0,1)", 7},
        {10791, 1, "OnAlliancePosition(3,1)", 7},
        {10792, 0, "AskLeaveAllianceFromGuildPage()", 7},
        {10794, 0, "OpenAllianceAnswer()", 7},
        {10795, 0, "ShowAllianceNotice()", 7},
        {10802, 0, "TransferAllianceLead()", 7},
        {10803, 0, "AskExpelAlly()", 7},
        {10804, 0, "AskLeaveAlliance()", 7},
        {10809, 0, "AskAnswerGuildRequest()", 7},
        {10813, 0, "WhisperGuildMember()", 7},
        {10814, 0, "AskExpelGuildMember()", 7},
        {10815, 0, "AskLeaveGuild()", 7},
        {10816, 0, "ShowGuildRankChoices()", 7},
        {10817, 0, "AskHandOverGuild()", 7},
        {10818, 0, "OpenGuildHomepage()", 7},
        {10819, 0, "EditGuildHomepage()", 7},
        {10822, 0, "EditGuildNotice(10822)", 7},
        {10824, 0, "EditGuildNotice(10824)", 7},
        {10836, 9, "OnGuildStorageSlot(9)", 7},
        {10851, 0, "AnswerAllianceRequest(10851)", 7},
        {10869, 0, "AskSetGuildRank(0)", 7},
        {10872, 0, "AskSetGuildRank(3)", 7},
        {10917, 0, "SelectGuildRightsTab(0)", 7},
        {10920, 0, "SelectGuildRightsTab(3)", 7},
        {10926, 0, "AskClearGuildRights()", 7},
        {10929, 0, "ToggleGuildRight(0)", 7},
        {10936, 0, "ToggleGuildRight(7)", 7},
        {10955, 0, "AskSaveGuildRights()", 7},
        {10964, 0, "OnTypedConfirmationOk()", 7},
        // The service menu entries without a running event.
        {10845, 0, "RunPlayerMenuOption(10845)", 7},
        {12554, 0, "RunPlayerMenuOption(12554)", 7},
        {14163, 0, "RunPlayerMenuOption(14163)", 7},
        {16066, 0, "RunPlayerMenuOption(16066)", 7},
        {16070, 0, "RunPlayerMenuOption(16070)", 7},
        {99999, 0, "DispatchEventMore(99999,0)", 1},
        {-5, -9, "DispatchEventMore(-5,-9)", 1},
    };
    for (const Case& c : cases) {
        // Without this a report that reached nothing would be compared with the call of the row
        // before.
        input->calls.clear();
        EXPECT_EQ(input->OnControlEvent(c.id, c.event), c.result) << c.id << "/" << c.event;
        // Last() looks at the final call alone, because the early dispatcher is offered the report
        // first and leaves its own entry in the list.
        EXPECT_EQ(input->Last(), c.call) << c.id << "/" << c.event;
    }
}

// The order is message boxes, auto hunting, the early dispatcher and then the scene's own cases.
// Each step below lets the report get one stage further and checks that the later stages saw
// nothing.
TEST_F(InputTest, TheStagesAreOfferedInOrderAndTheFirstTakerEndsTheRoad) {
    auto* boxes = new RecordingMsgBox;
    input->m_pMsgBox = boxes;
    // The scene's own object is deleted before its pointer is overwritten, since nothing else
    // would release it. The replacement is left with the scene, unlike the message boxes, which
    // the test takes back at its end.
    delete input->m_pAutoHunting;
    auto* hunting = new RecordingHunting(input);
    input->m_pAutoHunting = hunting;
    // Each recorder takes exactly the id set here and lets others pass, so 18041 stops at the
    // boxes and 24959 goes through them to the hunting.
    boxes->takes = 18041;
    hunting->takes = 24959;
    EXPECT_EQ(input->OnControlEvent(18041, 0), 1);
    EXPECT_TRUE(hunting->offered.empty());
    EXPECT_EQ(input->OnControlEvent(24959, 2), 1);
    EXPECT_EQ(boxes->offered.back(), "MsgBox(24959,2)");
    // An empty list proves that neither report got as far as the early dispatcher, whose offers
    // are recorded here as well.
    EXPECT_TRUE(input->calls.empty());
    // With a nonzero answer the early dispatcher becomes the taker. Its offer is then the one call
    // recorded, and neither an own case nor DispatchEventMore follows.
    input->early_answer = 1;
    EXPECT_EQ(input->OnControlEvent(9219, 0), 1);
    EXPECT_EQ(input->calls, std::vector<std::string>({"DispatchEventEarly(9219)"}));
    // The pointer is cleared before the delete so that the scene is not left holding a freed
    // object.
    input->m_pMsgBox = nullptr;
    delete boxes;
}

TEST_F(InputTest, DuringAServerMoveOnlyTheChatTabAndTheEarlyDispatcherAct) {
    g_bMovingServer = 1;
    // The chat tab is the exception: its handler runs and its 7 comes back even with the move flag
    // set.
    EXPECT_EQ(input->OnControlEvent(8195, 1), 7);
    EXPECT_EQ(input->Last(), "OnChatChannelKey()");
    input->calls.clear();
    // Outside a move these two reports reach the inventory and the message box handlers. Here the
    // road answers 1 right after the early dispatcher's offer, so one entry per report is all that
    // is recorded.
    EXPECT_EQ(input->OnControlEvent(29589, 0), 1);
    EXPECT_EQ(input->OnControlEvent(1, 0), 1);
    EXPECT_EQ(input->calls, std::vector<std::string>({"DispatchEventEarly(29589)", "DispatchEventEarly(1)"}));
    // Input is dropped too.
    input->calls.clear();
    // Commands and key releases are answered with 1, as if handled, but unlike the reports above
    // they leave no call at all.
    EXPECT_EQ(input->OnCommand(32773), 1);
    EXPECT_EQ(Release('W'), 1);
    EXPECT_TRUE(input->calls.empty());
}

TEST_F(InputTest, TheQuickItemLockAndTheHuntingToggles) {
    auto* lock = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 8268);
    // The scene reaches this button through its own pointer as well as by id, so the test has to
    // set both.
    input->m_pBuffButton8268 = lock;
    EXPECT_EQ(input->OnControlEvent(8268, 0), 1);
    EXPECT_EQ(lock->m_bSelected, 1);
    input->calls.clear();
    // The two ids are the ends of the action button range, so the lock is shown to cover the range
    // at both limits.
    EXPECT_EQ(input->OnControlEvent(26625, 0), 1);
    EXPECT_EQ(input->OnControlEvent(26660, 0), 1);
    EXPECT_EQ(input->calls.size(), 2u);  // the early dispatcher's offers only
    // The same report toggles: a second press releases the lock, and button 35 works again with
    // its handler's own answer.
    input->OnControlEvent(8268, 0);
    EXPECT_EQ(input->OnControlEvent(26660, 0), 7);
    EXPECT_EQ(input->Last(), "UseActionButton(35)");

    auto* check = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 25379);
    // The attack button is also handed to the scene as a pointer, while the check button is known
    // just by its id in the container.
    auto* attack = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 25377);
    input->m_pAutoAttackButton = attack;
    delete input->m_pAutoHunting;
    input->m_pAutoHunting = new RecordingHunting(input);
    // While hunting runs, all four toggles are swallowed with 1. The four recorded calls are the
    // early dispatcher's offers, one for each id, and both buttons stay unselected.
    input->m_pAutoHunting->m_bRunning = 1;
    input->calls.clear();
    for (int id : {25376, 25377, 25378, 25379}) EXPECT_EQ(input->OnControlEvent(id, 0), 1) << id;
    EXPECT_EQ(input->calls.size(), 4u);
    EXPECT_EQ(check->m_bSelected, 0);
    EXPECT_EQ(attack->m_bSelected, 0);
    // Once hunting has stopped the same reports act again. The attack toggle changes two things
    // together, the button's look and the scene's m_bAutoAttackOn flag.
    input->m_pAutoHunting->m_bRunning = 0;
    input->OnControlEvent(25379, 0);
    EXPECT_EQ(check->m_bSelected, 1);
    input->OnControlEvent(25377, 0);
    EXPECT_EQ(attack->m_bSelected, 1);
    EXPECT_EQ(input->m_bAutoAttackOn, 1);
}

// An entry of -1 is an empty place. Report 28812 clears the last filled entry and 28813 confirms,
// which takes all four entries.
TEST_F(InputTest, TheFourEntryWindowClearsFromTheBackAndConfirmsOnlyWhenFull) {
    auto* boxes = new RecordingMsgBox;
    input->m_pMsgBox = boxes;
    int32_t* entries = input->m_nFourSlotEntries;
    // Three of the four entries are filled and the last is left as the fixture made it. The first
    // clearing hits index 2, so index 3 counts as empty.
    entries[0] = 5;
    entries[1] = 6;
    entries[2] = 7;
    input->OnControlEvent(28813, 0);
    EXPECT_TRUE(boxes->offered.size() == 1u);  // offered the report, no request opened
    input->OnControlEvent(28812, 0);
    EXPECT_EQ(entries[2], -1);
    EXPECT_EQ(entries[1], 6);
    EXPECT_EQ(input->Last(), "RefreshNumberDigits()");
    // Three more presses follow for the two entries left: they clear 6, then 5, and the last finds
    // the window empty. That one must leave entry 0 at -1 and not step below the array.
    input->OnControlEvent(28812, 0);
    input->OnControlEvent(28812, 0);
    input->OnControlEvent(28812, 0);
    EXPECT_EQ(entries[0], -1);
    EXPECT_EQ(input->Last(), "RefreshNumberDigits()");
    input->m_pMsgBox = nullptr;
    delete boxes;
}

TEST_F(InputTest, ServiceEntriesAreRefusedWhileTheirEventRuns) {
    // The two modes and the room decide together, and not alike for every id. For 12552 in room 4,
    // modes -1 and -1 give T1150, mode1099 at 2 gives T1011, and modes 5 and 3 let the handler
    // run. Entry 10845 runs even with both modes at 1.
    struct Case {
        int id;
        int8_t mode1099;
        int8_t mode10AA;
        int16_t room;
        const char* notice;  // null: the handler runs
    } cases[] = {
        {25104, -1, 0, 0, "T1011"},  {25104, -1, -1, 0, nullptr}, {12561, -1, 3, 0, "T1011"},
        {12552, -1, -1, 4, "T1150"}, {12552, 2, -1, 4, "T1011"},  {12552, 5, 1, 4, "T1011"},
        {12552, 5, 3, 4, nullptr},   {12549, 0, -1, 4, "T1011"},  {12546, -1, 2, 0, "T1011"},
        {12546, 4, -1, 0, nullptr},  {24750, 3, -1, 0, "T1011"},  {14169, -1, -1, 0, nullptr},
        {10845, 1, 1, 0, nullptr},
    };
    // The information entries need this switch; it is set before the loop so that a refusal there
    // comes from the event modes and the room, not from the edition.
    EditionSwitches[16] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        input->m_cEventMode1099 = c.mode1099;
        input->m_cEventMode10AA = c.mode10AA;
        g_nBattleRoom = c.room;
        // Several rows expect the same T1011, so the old notice has to go or a row that showed
        // nothing would still pass.
        ForgetNotice();
        input->calls.clear();
        // A refusal is answered by the road with 1, while a permitted entry returns the handler's
        // own 7.
        EXPECT_EQ(input->OnControlEvent(c.id, 0), c.notice != nullptr ? 1 : 7);
        if (c.notice != nullptr) {
            EXPECT_EQ(Notice(), c.notice);
            EXPECT_FALSE(input->Called(Call("RunPlayerMenuOption", {c.id})));
        } else {
            EXPECT_EQ(input->Last(), Call("RunPlayerMenuOption", {c.id}));
        }
    }
    // Without the edition's switch the player's information entries do nothing.
    EditionSwitches[16] = 0;
    input->calls.clear();
    EXPECT_EQ(input->OnControlEvent(24751, 0), 1);
    // The single call is the early dispatcher's offer: with the switch off, entry 24751 is
    // answered without running the menu option or showing a notice.
    EXPECT_EQ(input->calls.size(), 1u);
}

TEST_F(InputTest, ChangingChannelIsRefusedInEventsBattlesAndForeignNationsElseItOpensTheList) {
    // One team event alone does not refuse the change; both modes have to be on, as in the first
    // row with 1 and 0. Likewise mode1094 refuses at 8 but not at 6. A row without a notice
    // expects the channel list to open.
    struct Case {
        const char* what;
        int8_t mode1099, mode10AA, mode1094;
        int16_t room;
        int nation;
        DWORD busy;
        const char* notice;
    } cases[] = {
        {"both team events", 1, 0, -2, 0, 1, 0, "T1011"}, {"timed map event", -1, -1, 8, 0, 1, 0, "T1011"},
        {"battle room", -1, -1, -2, 3, 1, 0, "T1011"},    {"other nation", -1, -1, -2, 0, 2, 0, "T1146"},
        {"busy", -1, -1, -2, 0, 1, 1, "T2038"},           {"one team event only", 1, -1, 6, 0, 1, 0, nullptr},
    };
    // The current channel belongs to nation 1, so a character of nation 1 is at home and one of
    // nation 2 gets T1146.
    g_ServerTable[0][0].nNation = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->m_cEventMode1099 = c.mode1099;
        input->m_cEventMode10AA = c.mode10AA;
        input->m_cEventMode1094 = c.mode1094;
        g_nBattleRoom = c.room;
        Record().cNation = static_cast<int8_t>(c.nation);
        input->m_dwActionBusyTime = c.busy;
        ForgetNotice();
        input->calls.clear();
        const int result = input->OnControlEvent(12803, 0);
        if (c.notice != nullptr) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(Notice(), c.notice);
            EXPECT_FALSE(input->Called("ToggleChannelList(99)"));
        } else {
            EXPECT_EQ(result, 7);
            EXPECT_EQ(input->Last(), "ToggleChannelList(99)");
            // Opening the list also records why it was opened: purpose 2 here, and 19 when the
            // land kind is 4 as below. The choice made later in the list depends on this field
            // being set first.
            EXPECT_EQ(input->m_nMovePurpose, 2);
        }
    }
    // The steps from here on rely on the last row of the table being the permitted one, since its
    // modes, room, nation and busy time are still in force. A refused row added after it would
    // make them fail.
    input->m_wLandKind = 4;
    input->OnControlEvent(12803, 0);
    EXPECT_EQ(input->m_nMovePurpose, 19);
    // The special channel lets every nation change channel.
    Record().cNation = 2;
    // Nation 2 was refused with T1146 in channel 0; in channel 17 the same character gets the
    // list.
    CurrentChannelIndex = 17;
    input->calls.clear();
    input->OnControlEvent(12803, 0);
    EXPECT_EQ(input->Last(), "ToggleChannelList(99)");
    CurrentChannelIndex = 0;
    g_ServerTable[0][0].nNation = 0;
    // Logging out while busy is refused too.
    input->m_dwActionBusyTime = now;
    ForgetNotice();
    EXPECT_EQ(input->OnControlEvent(12805, 0), 1);
    EXPECT_EQ(Notice(), "T2038");
}

TEST_F(InputTest, TheWarInformationWindowAsksTheServerUnlessInWarMode) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    SPanel* window = Panel(22864, false);
    // War mode is tried first, while the window is still hidden and no packet has been sent, so an
    // unchanged window and an empty drain prove that the report did nothing although it was
    // answered.
    input->m_bWarMode = 1;
    EXPECT_EQ(input->OnControlEvent(24626, 0), 1);
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_TRUE(sink.Drain().empty());
    input->m_bWarMode = 0;
    EXPECT_EQ(input->OnControlEvent(24626, 0), 1);
    EXPECT_EQ(window->m_bVisible, 1);
    // Showing the window is not enough: it also has to become the container's active window. The
    // request that goes with it is a bare header of 12 bytes.
    EXPECT_EQ(input->m_pControlContainer->m_pActiveWindow, window);
    const auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x308B);
    EXPECT_EQ(sent[0].size, 12);
    input->OnControlEvent(22867, 0);
    EXPECT_EQ(window->m_bVisible, 0);
}

TEST_F(InputTest, TheRegionPickerWalksToTheMarkAndEndsAutoRun) {
    auto* navigator = new RecordingNavigator;
    delete input->m_pRouteNavigator;
    input->m_pRouteNavigator = navigator;
    input->m_bAutoRun = 1;
    // The fractions show that the start point is cut to whole units and not rounded: 100.7 becomes
    // 100 and 200.2 becomes 200 in the recorded route, followed by the mark at 300 and 400.
    own->m_fX = 100.7f;
    own->m_fZ = 200.2f;
    input->m_fNaviMarkX = 300;
    input->m_fNaviMarkZ = 400;
    EXPECT_EQ(input->OnControlEvent(25504, 0), 1);
    EXPECT_EQ(input->m_bAutoRun, 0);
    ASSERT_EQ(navigator->routes.size(), 1u);
    EXPECT_EQ(navigator->routes[0], std::vector<float>({1, 100, 200, 300, 400}));
}

// ---- keyboard steering ----

class SteeringTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        camera = app.m_pObjectManager->GetCamera();
        // With a yaw of 0 the camera looks along +X, which is why the tests expect a forward step
        // to raise X and leave Z alone. The distance of 5 lies above the closest range that
        // steering enforces.
        camera->m_fYaw = 0;
        camera->m_fDistance = 5;
        own->m_fX = own->m_fZ = 100;
        // The scene manager's fade has run its course.
        if (SPanel* fade = app.m_pObjectManager->m_pFadePanel) fade->Show(0);
    }
    JCamera* camera = nullptr;
};

TEST_F(SteeringTest, KeysWaitHalfASecondAfterAnAttack) {
    Hold('W');
    // The wait counts from the last attack: after 499 ms the held key is ignored, after 500 ms it
    // moves the character. The key stays down throughout, so no new press is needed.
    input->m_dwLastAttackTime = now;
    Advance(499);
    EXPECT_EQ(input->UpdateKeyboardSteering(now), 0);
    EXPECT_EQ(input->m_nKeyMoving, 0);
    Advance(1);
    input->UpdateKeyboardSteering(now);
    EXPECT_EQ(input->m_nKeyMoving, 1);
    EXPECT_EQ(input->m_wPathMoving, 1);
    EXPECT_EQ(input->m_dwKeyMoveTime, now);
    // The goal lies ahead of the character along the camera's direction.
    EXPECT_GT(input->m_fMoveGoalX, own->m_fX);
    EXPECT_FLOAT_EQ(input->m_fMoveGoalZ, own->m_fZ);
}

TEST_F(SteeringTest, OnAVehicleTheKeysMoveTheDeckGoal) {
    own->m_cVehicleKey = 3;
    input->m_fDeckPosX = 2;
    input->m_fDeckPosZ = 5;
    // The world goal is put on the character's own place, so that any write to it by the steering
    // would show in the last two checks.
    input->m_fMoveGoalX = input->m_fMoveGoalZ = 100;
    Hold('W');
    input->UpdateKeyboardSteering(now);
    EXPECT_EQ(input->m_wPathMoving, 1);
    // The next point ahead on the deck, relative to the vehicle; the world goal stays.
    EXPECT_GT(input->m_fDeckGoal[0], 2);
    EXPECT_FLOAT_EQ(input->m_fDeckGoal[2], 5);
    EXPECT_FLOAT_EQ(input->m_fMoveGoalX, 100);
    EXPECT_FLOAT_EQ(input->m_fMoveGoalZ, 100);
    own->m_cVehicleKey = 0;
}

// The angle is measured from the camera's direction, with Q positive and E negative. The lean is
// the sideways part divided by 2.7: Q alone gives half pi over 2.7, about 0.58. Walking backward
// the sideways part is taken from pi, so S with Q gives three quarters of pi and a lean to the
// other side.
TEST_F(SteeringTest, TheHeldKeysGiveTheDirection) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool moving;
        float angle;
        float lean_to;
    } cases[] = {
        {"backward", {'S'}, true, kPi, 0},
        {"forward", {'W'}, true, 0, 0},
        {"side-step", {'Q'}, true, kPi / 2, kPi / 2 / 2.7f},
        {"forward and side-step", {'W', 'E'}, true, -kPi / 4, -kPi / 4 / 2.7f},
        {"backward and side-step", {'S', 'Q'}, true, kPi - kPi / 4, -kPi / 4 / 2.7f},
        {"both side-steps", {'Q', 'E'}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four keys are released first, because a key still held from the row before would mix
        // into this direction. Q and E together cancel out but still count as moving, with angle
        // 0.
        for (int key : {'W', 'S', 'Q', 'E'}) Hold(key, false);
        for (int key : c.keys) Hold(key);
        Advance(100);
        input->UpdateKeyboardSteering(now);
        EXPECT_EQ(input->m_nKeyMoving, c.moving ? 1 : 0);
        EXPECT_NEAR(input->m_fKeyMoveAngle, c.angle, 1e-5);
        EXPECT_NEAR(input->m_fLeanTo, c.lean_to, 1e-5);
    }
}

TEST_F(SteeringTest, ATextFieldStopsTheKeysUnlessAutoRunIsOn) {
    auto* edit =
        AddControl(new SEditableText(-1, nullptr, 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 1, 0, 0, 0), 8195);
    // With the focus in a text field the letters belong to the text, so a held W must not start a
    // move.
    input->m_pControlContainer->SetFocus(edit);
    Hold('W');
    input->UpdateKeyboardSteering(now);
    EXPECT_EQ(input->m_nKeyMoving, 0);
    EXPECT_EQ(input->m_wPathMoving, 0);
    // Auto run overrides the text field, and m_bTypingRun records that the character is running
    // while the player types.
    input->m_bAutoRun = 1;
    input->UpdateKeyboardSteering(now);
    EXPECT_EQ(input->m_bTypingRun, 1);
    EXPECT_EQ(input->m_nKeyMoving, 1);
}

TEST_F(SteeringTest, TheLeanReachesItsTargetIn300Ms) {
    Hold('Q');
    // The first update sets the target and starts the lean from 0. The two that follow fall at 150
    // and 300 ms, halfway and at the end, which fixes the change as linear at those points.
    input->UpdateKeyboardSteering(now);
    const float target = kPi / 2 / 2.7f;
    EXPECT_FLOAT_EQ(own->m_fLean, 0);
    Advance(150);
    input->UpdateKeyboardSteering(now);
    EXPECT_NEAR(own->m_fLean, target / 2, 1e-4);
    Advance(150);
    input->UpdateKeyboardSteering(now);
    EXPECT_FLOAT_EQ(own->m_fLean, target);
    EXPECT_EQ(own->m_bKeySteered, 1);
}

// The answer is 1 when a turn key is the only thing held and 0 otherwise. The facing follows the
// camera: a quarter turn less the yaw, here 1.5708 - 0.5 = 1.0708.
TEST_F(SteeringTest, ATurnKeyAloneOnlyTurnsTheCharacterAndTheCameraKeepsItsDistance) {
    camera->m_fYaw = 0.5f;
    // A distance of 1.0 is below the minimum of 1.7 on foot, so the steering pushes the camera
    // out. Riding doubles the minimum to 3.4, and 50 is pulled back to g_fCameraMaxDistance.
    camera->m_fDistance = 1.0f;
    Hold('A');
    EXPECT_EQ(input->UpdateKeyboardSteering(now), 1);
    EXPECT_NEAR(own->m_fFacing, kPi / 2 - 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(camera->m_fDistance, 1.7f);
    // Riding: a mount item in row 9 and a riding index.
    own->m_sEquip[9] = 900;
    own->m_sMountIndex = 2;
    input->UpdateKeyboardSteering(now);
    EXPECT_FLOAT_EQ(camera->m_fDistance, 3.4f);
    camera->m_fDistance = 50;
    input->UpdateKeyboardSteering(now);
    EXPECT_FLOAT_EQ(camera->m_fDistance, g_fCameraMaxDistance);
    // Moving too, the turn is part of the move: no turning-only answer.
    Hold('W');
    EXPECT_EQ(input->UpdateKeyboardSteering(now), 0);
}

TEST_F(SteeringTest, WorldInputIsBlockedByBoxesWindowsMotionsAndBuffs) {
    // One cause is set per row and zero means absent, so the first row is the control case that
    // must not block.
    struct Case {
        const char* what;
        int window;
        int motion;
        int ability;
    } cases[] = {
        {"nothing", 0, 0, 0},          {"trade", 9729, 0, 0},      {"exchange", 9841, 0, 0},
        {"window 18065", 18065, 0, 0}, {"knocked down", 0, 27, 0}, {"held", 0, 0, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buff list, like the motion, belongs to the character and outlasts a row, so it is
        // cleared each time; the window is hidden at the end of the loop for the same reason.
        std::memset(Record().sBuff1, 0, sizeof(Record().sBuff1));
        SPanel* window = c.window != 0 ? Panel(c.window, true) : nullptr;
        own->m_nMotion = c.motion;
        if (c.ability != 0) {
            // Ability 73 has to come through a buff: skill 900 is given the ability with value 1,
            // and the character then carries 900 in its first buff place.
            Skill(900).nBuffAbility[0] = c.ability;
            Skill(900).nBuffValue[0] = 1;
            Record().sBuff1[0] = 900;
        }
        EXPECT_EQ(input->IsWorldInputBlocked(now), c.window != 0 || c.motion != 0 || c.ability != 0 ? 1 : 0);
        if (window != nullptr) window->Show(0);
    }
    // The scene's message box.
    own->m_nMotion = 0;
    std::memset(Record().sBuff1, 0, sizeof(Record().sBuff1));
    input->m_pMessageBox->Show(1);
    EXPECT_EQ(input->IsWorldInputBlocked(now), 1);
    input->m_pMessageBox->Show(0);
    // The camera following someone else.
    camera->m_pTarget = Human(88);
    EXPECT_EQ(input->IsWorldInputBlocked(now), 1);
    camera->m_pTarget = nullptr;
}

}  // namespace
}  // namespace field_core_test
