// The battle room the own character is in: the lobby's room list, joining and creating a room,
// its slots, settings, master and chat, leaving it; then the battle's start, the team list and
// the result in its two forms. Slot indexes from the server outside the 48 slots change nothing.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>

#include "battle_fixture.h"
#include "data/battle_tables.h"
#include "data/startup_records.h"
#include "field/messages/battle_room_messages.h"
#include "frame/object_manager.h"
#include "ui/scontrol_container.h"
#include "ui/tooltip_panels.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace wt = test_support::war_type;
using testing::ElementsAre;
using testing::IsEmpty;

// Delivers hand-built server messages to the battle-room handlers and checks the room state, the
// controls, the recorded refreshes and the client's replies. Set-up creates the panels, texts and
// lists by the ids the handlers look up. Tests then either enter a room through EnterRoom or write
// the room's fields directly before delivering. Taking the recorded calls also empties them, so an
// expectation covers only what happened since the previous take.
class BattleRoomTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        window = AddControl(NewPanel(), 17665);
        // The first four are the tab panels that ShownTab looks at; 17809 is the panel a battle
        // start shows and a full room message hides.
        for (int id : {17666, 17697, 17745, 17777, 17809}) AddControl(NewPanel(), id);
        for (int id : {17771, 17779, 17780, 17801, 17802, 17803, 17804, 17814, 17810, 17812}) AddText(id);
        chat[0] = AddList(17770);
        chat[1] = AddList(17738);
    }
    void TearDown() override {
        // The battle start test writes this record, and the base tear-down does not clear it.
        g_Battlefield[2] = BattlefieldRecord{};
        BattleTest::TearDown();
    }
    int ShownTab() {
        const int ids[] = {17666, 17697, 17745, 17777};
        int shown = -1;
        // Gives the index of the one visible tab, -1 when none is visible and -2 when several are.
        // With tabs 0 and 2 visible, shown goes from -1 to 0 and then to -2, where it stays.
        for (int t = 0; t < 4; ++t) shown = IsShown(ids[t]) ? (shown == -1 ? t : -2) : shown;
        return shown;
    }
    // Own slot `own` in a room with players in slots 0..n-1.
    void EnterRoom(int own, int n = 8) {
        std::vector<std::array<uint8_t, 20>> slots;
        for (int i = 0; i < n; ++i)
            slots.push_back(ts::BattleSlotRecord("P" + std::to_string(i), static_cast<uint8_t>(i)));
        Deliver(ts::BattleRoomFullMessage({}, slots, 0));
        // The players are called P0, P1 and so on, so no record carries the own name. The own slot
        // is written by hand, after the delivery so that the handler cannot replace it, and the
        // refreshes caused by entering are dropped.
        Room().nOwnSlot = own;
        battle->TakeCalls();
    }

    SPanel* window = nullptr;
    SListBox* chat[2] = {};
};

TEST_F(BattleRoomTest, TheFullRoomShowsTheRoomViewAndEndsAnyBattle) {
    // The flags, the faction and the panel 17809 start out set, so the checks below show that the
    // handler cleared them.
    g_bBattle = g_bBattleRunning = 1;
    g_sOwnFaction = 2;
    Show(world->ControlById(17809), true);
    ts::BattleRoomHeader header;
    header.name = "Arena";
    Deliver(ts::BattleRoomFullMessage(header, {ts::BattleSlotRecord("Ash", 0)}, 7));
    EXPECT_STREQ(reinterpret_cast<const char*>(Room().Header), "Arena");
    EXPECT_EQ(Room().Slots[0][0], 'A');
    EXPECT_EQ(Room().nMasterSlot, 7);
    EXPECT_EQ(Room().nTab, 2);
    EXPECT_EQ(ShownTab(), 2);
    EXPECT_TRUE(IsShown(17665));
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, window);
    EXPECT_FALSE(IsShown(17809));
    EXPECT_EQ(g_bBattle, 0);
    EXPECT_EQ(g_bBattleRunning, 0);
    EXPECT_EQ(g_sOwnFaction, 0);
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshBattleRoom()", "UpdateHotKeySkillStates()"));

    // This message names master 1; the 7 that remains shows it was dropped whole. The accepted
    // size is therefore 1028 bytes.
    Deliver(ts::Resized(ts::BattleRoomFullMessage({}, {}, 1), 1027));
    EXPECT_EQ(Room().nMasterSlot, 7) << "one byte short";
}

TEST_F(BattleRoomTest, TheRoomAndTheResultLookAtTheServersNation) {
    g_nServerGroup = 1;
    CurrentChannelIndex = 3;
    world->OwnRecord().cNation = 2;
    struct Case {
        int server_nation;
        int16_t allied;
        const char* call;  // null: neither
    };
    // The own nation is 2. A server nation of 2 matches it, and 3 matches only while the allied
    // nation is 3 too. In the last case both the server's and the allied nation are 0, and that
    // must not count as a match.
    for (const Case& c : {Case{2, 0, "RefreshSlotList25(0)"}, Case{3, 3, "LayoutBuffIcons()"},
                          Case{3, 0, nullptr}, Case{0, 0, nullptr}}) {
        // Group 1 and channel 3, set above, select this entry of the table.
        g_ServerTable[1][3].nNation = c.server_nation;
        g_sAlliedNation = c.allied;
        for (bool result : {false, true}) {
            battle->TakeCalls();
            if (result)
                Deliver(ts::Resized(ts::HeaderOnly(0x3052), 1172));
            else
                Deliver(ts::BattleRoomFullMessage({}, {}, 0));
            const std::vector<std::string> calls = battle->TakeCalls();
            for (const std::string name : {"RefreshSlotList25(0)", "LayoutBuffIcons()"}) {
                // The null test has to come first, because comparing a std::string with a null
                // pointer is undefined. Counting, rather than searching, also catches a refresh
                // made twice.
                const bool wanted = c.call != nullptr && name == c.call;
                EXPECT_EQ(std::count(calls.begin(), calls.end(), name), wanted ? 1 : 0)
                    << name << " for nation " << c.server_nation << (result ? " (result)" : " (room)");
            }
        }
    }
    // The server table and the channel index are not among the globals BattleTest::TearDown
    // clears, so they are put back here.
    g_ServerTable[1][3].nNation = 0;
    g_sAlliedNation = 0;
    g_nServerGroup = 0;
    CurrentChannelIndex = 0;
}

TEST_F(BattleRoomTest, SlotMovesReadyFlagsAndClearedSlotsStayWithinTheFortyEightSlots) {
    EnterRoom(5);
    // Slot 5 is the own slot, so the own index follows the move to 30. Byte 16 of the record holds
    // its slot number and has to be rewritten from 5 to 30, and the slot left behind is emptied.
    Deliver(ts::BattleRoomSlotMoveMessage(5, 30));
    EXPECT_EQ(Room().nOwnSlot, 30);
    EXPECT_EQ(Room().Slots[30][0], 'P');
    EXPECT_EQ(Room().Slots[30][16], 30);
    EXPECT_EQ(Room().Slots[5][0], 0);
    // The last valid slot is 47. The bad index is tried on either side of the move, and slot 1
    // must neither be overwritten nor emptied by it.
    for (auto [from, to] : {std::pair{48, 1}, std::pair{1, 48}, std::pair{255, 1}}) {
        Deliver(ts::BattleRoomSlotMoveMessage(static_cast<uint8_t>(from), static_cast<uint8_t>(to)));
    }
    EXPECT_EQ(Room().Slots[1][0], 'P');

    Deliver(ts::BattleRoomReadyMessage(2, 1));
    EXPECT_EQ(Room().Slots[2][19], 1);
    for (int bad : {48, 63}) Deliver(ts::BattleRoomReadyMessage(bad, 1));
    EXPECT_EQ(Room().Slots[47][19], 0);

    for (int bad : {-1, 48, 255}) Deliver(ts::Int32Message(wt::kBattleRoomSlotClear, {bad}));
    Deliver(ts::Int32Message(wt::kBattleRoomSlotClear, {2}));
    EXPECT_EQ(Room().Slots[2][0], 0);
    // Eleven messages were delivered, three of them within range, yet only two refreshes are
    // expected. A handler that refreshed after refusing an index would add lines here.
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshBattleRoom()", "RefreshBattleRoom()"));
}

TEST_F(BattleRoomTest, RoomChatColoursTheOwnLinesAndEndsUnterminatedTexts) {
    EnterRoom(3);
    Deliver(ts::BattleRoomChatMessage(3, "Ash", "hello"));
    // Name and text fill their 16 and 128 bytes with no terminator. The handler cuts them at 14
    // and 126 characters, so nothing past either field is read into the line.
    Deliver(ts::BattleRoomChatMessage(4, std::string(16, 'n'), std::string(128, 't')));
    ASSERT_EQ(chat[0]->m_sCount, 2);
    EXPECT_EQ(Rows(chat[0])[0], "Ash> hello");
    EXPECT_EQ(chat[0]->GetItem(0)->m_TextSprite.dwColor, 0xFFFFAAFFu);
    // Each line goes to both chat lists, which is why the second message is looked up in the other
    // list.
    EXPECT_EQ(Rows(chat[1])[1], std::string(14, 'n') + "> " + std::string(126, 't'));
    EXPECT_EQ(chat[1]->GetItem(1)->m_TextSprite.dwColor, 0xFFF0F0F0u);
}

TEST_F(BattleRoomTest, LeavingTheRoomAsksForTheFirstLobbyPage) {
    // No room has been entered yet, so there is no own slot and the message must not cause a page
    // request.
    Deliver(ts::HeaderOnly(wt::kBattleRoomLeft));
    EXPECT_THAT(SentOf(wt::kBattleRoomPage), IsEmpty()) << "not in a room";
    EnterRoom(5);
    Room().nInRoomValue = 2;
    chat[0]->AddItem(new SListBoxItem("x", 0, 0, 0, 0, 0, 0, 0, 0, 0));
    Deliver(ts::HeaderOnly(wt::kBattleRoomLeft));
    EXPECT_EQ(Room().nOwnSlot, -1);
    EXPECT_EQ(Room().nTab, 0);
    EXPECT_EQ(ShownTab(), 0);
    EXPECT_EQ(Room().nInRoomValue, 0);
    EXPECT_EQ(Room().Slots[0][0], 0);
    EXPECT_EQ(Room().Header[0], 0);
    EXPECT_EQ(chat[0]->m_sCount, 0);
    const auto pages = SentOf(wt::kBattleRoomPage);
    // Stops the test before pages[0] is read from an empty vector.
    ASSERT_EQ(pages.size(), 1u);
    // Twelve bytes of message head and a four-byte page number, which is 0 for the first page.
    EXPECT_EQ(pages[0].size(), 16u);
    EXPECT_EQ(ts::ReadAt<int32_t>(pages[0], 12), 0);
}

TEST_F(BattleRoomTest, TheBattleStartSetsTheSideAndInTheTeamBattleOnGroupSixSendsTwentyActions) {
    auto* marker = AddControl(NewPanel(), 17818);
    // The 3 in the index is the goal index that header byte 37 holds below, so text 17814 has to
    // read 15.
    g_Battlefield[2].nField36[6 + 3] = 15;
    world->m_nBattleRoomKind = 2;
    Room().Header[37] = 3;
    g_nServerGroup = 6;
    for (int i = 0; i < 20; ++i) Manager().m_nBattleActionIds[i] = 100 + i;
    // An entry is put in so that the start can be seen emptying the map.
    world->m_RecentlyGone[9] = 1;
    Show(window, true);
    Deliver(ts::BattleStartMessage(2));
    EXPECT_EQ(g_bBattle, 1);
    EXPECT_EQ(g_sOwnFaction, 2);
    EXPECT_EQ(own->m_sFaction, 2);
    // The marker's place depends on the side: x is 189 for side 2 here and 8 for side 1 further
    // down.
    EXPECT_EQ(marker->m_sX, 189);
    EXPECT_EQ(marker->m_sY, 19);
    EXPECT_EQ(TextOf(17814), "15");
    EXPECT_EQ(TextOf(17810), "T1093");
    EXPECT_TRUE(IsShown(17809));
    EXPECT_TRUE(world->m_RecentlyGone.empty());
    EXPECT_EQ(world->m_nBattleSideValues[0], -1);
    EXPECT_THAT(battle->TakeCalls(),
                ElementsAre("FinishAnswerPanel(T2122)", "OpenBattleRoomWindow()", "SetBattleLayout(2)"));
    const auto actions = SentOf(wt::kBattleAction);
    ASSERT_EQ(actions.size(), 20u);
    EXPECT_EQ(actions[0].size(), 16u);
    // The ids run from 100 to 119, so the last message carrying 119 shows that they go out in
    // table order.
    EXPECT_EQ(ts::ReadAt<int32_t>(actions[19], 12), 119);

    // Another group, mode or goal index: no actions; a goal outside the table is 0.
    g_nServerGroup = 1;
    Room().Header[37] = 5;
    Deliver(ts::BattleStartMessage(1));
    EXPECT_EQ(marker->m_sX, 8);
    EXPECT_EQ(TextOf(17814), "0");
    world->m_nBattleRoomKind = 9;
    g_nServerGroup = 6;
    Deliver(ts::BattleStartMessage(1));
    // Covers both starts since the last look: the first has mode 2 but group 1, the second group 6
    // but mode 9. Both conditions are needed for the actions to be sent.
    EXPECT_THAT(SentOf(wt::kBattleAction), IsEmpty());
}

TEST_F(BattleRoomTest, TheTeamListTellsFightersFromSpectatorsBySideSize) {
    Room().Header[38] = 0;  // six a side
    TooltipStale = 0;
    // The first number is the slot, the second the character's id. Each side has 24 slots, and its
    // first six fight: slots 0 and 5 are fighters (1) and 6 is a spectator (2). On the second
    // side, 24 is place 0 and fights, while 30 is place 6 and watches.
    Deliver(ts::BattleTeamsMessage({{0, 31}, {5, 32}, {6, 33}, {24, 34}, {30, 35}}));
    EXPECT_THAT(world->m_BattleRoles, ElementsAre(std::pair{31, 1}, std::pair{32, 1}, std::pair{33, 2},
                                                  std::pair{34, 1}, std::pair{35, 2}));
    EXPECT_EQ(TooltipStale, 1) << "the characters' hover texts are built again";
    // The size depends on all three arguments. With mode 2 and group 6 the form gives 6, 8 or 0;
    // in group 5 the same form 1 gives 12. Mode 1 gives 24, a whole half of the 48 slots.
    EXPECT_EQ(BattleSideSize(2, 1, 6), 6);
    EXPECT_EQ(BattleSideSize(2, 2, 6), 8);
    EXPECT_EQ(BattleSideSize(2, 3, 6), 0);
    EXPECT_EQ(BattleSideSize(2, 1, 5), 12);
    EXPECT_EQ(BattleSideSize(1, 3, 6), 24);
}

TEST_F(BattleRoomTest, AResultOfTheWrongSizeForTheModeIsIgnored) {
    ts::BattleResultFields f;
    f.kind = 2;
    // 1168 bytes is the team battle's size and 1172 that of the other modes. Each is sent here in
    // the mode that expects the other one, so neither may touch the text or the tab.
    f.size = 1168;
    Deliver(ts::BattleResultMessage(f));
    world->m_nBattleRoomKind = 2;
    f.size = 1172;
    Deliver(ts::BattleResultMessage(f));
    EXPECT_EQ(TextOf(17801), "");
    EXPECT_EQ(Room().nTab, 0);
}

TEST_F(BattleRoomTest, TheTeamBattlesResultCountsOnlyTheFightingSlotsOfEachSide) {
    // The table entries are format strings themselves, so the percent signs are doubled to survive
    // this snprintf.
    std::snprintf(StrDefTable[1790], kStrDefLength, "%%s %%d:%%d");
    std::snprintf(StrDefTable[971], kStrDefLength, "mine %%d");
    world->m_nBattleRoomKind = 2;
    g_nServerGroup = 6;
    Room().Header[38] = 1;  // six a side
    ts::BattleResultFields f;
    f.size = 1168;
    f.team_kind = 1;
    f.team_form = 1;
    // Two fighters and two spectators for each side, at the edges of the ranges: 0 and 5 fight
    // while 6 and 23 watch, then 24 and 29 fight while 30 and 47 watch.
    for (int slot : {0, 5, 6, 23, 24, 29, 30, 47})
        f.rows.push_back({slot, "P" + std::to_string(slot), 1, 1, 2, 0});
    f.rows.push_back({3, "Ash", 0, 0, 4, 77});
    Deliver(ts::BattleResultMessage(f));
    // Slots 0, 5 and Ash's 3 add up to 1 + 1 + 0 = 2 and 2 + 2 + 4 = 8. On the other side, slots
    // 24 and 29 give 2 and 4; counting the spectators would have made that 4 and 8.
    EXPECT_EQ(TextOf(17779), "T1093 (2/8)") << "Ash's b is 0";
    EXPECT_EQ(TextOf(17780), "T1094 (2/4)");
    EXPECT_EQ(TextOf(17801), "T1789 2:2");
    // The 77 is the last value of the row that carries the own character's name.
    EXPECT_EQ(TextOf(17804), "mine 77");
    EXPECT_EQ(TextOf(17802), "");
    EXPECT_EQ(Room().Results[5][0], 'P');
    EXPECT_EQ(Room().Results[6][0], 0) << "a spectator's entry is not taken";
    EXPECT_EQ(Room().nTab, 3);
    EXPECT_EQ(ShownTab(), 3);
    EXPECT_THAT(battle->TakeCalls(),
                ElementsAre("StopSkillCast(0)", "FillBattleResultList(0, 0)", "FillBattleResultList(0, 1)"));
}

TEST_F(BattleRoomTest, OtherModesNameTheOwnTeamsWinOnlyWithASlotOfItsOwn) {
    std::snprintf(StrDefTable[971], kStrDefLength, "first %%d");
    std::snprintf(StrDefTable[1008], kStrDefLength, "second %%d");
    world->m_sBattleScores[0] = 4;
    world->m_sBattleScores[1] = 9;
    const struct {
        int own_slot;
        uint8_t kind;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {30, 1, "T969", 0xFFFFFFAA}, {3, 1, "T970", 0xFFFF3333},    {3, 2, "T990", 0xFFAAFFAA},
        {-1, 0, "T970", 0xFFFF3333}, {-1, 255, "T970", 0xFFFF3333},
    };
    for (const auto& c : cases) {
        Room().nOwnSlot = c.own_slot;
        ts::BattleResultFields f;
        f.kind = c.kind;
        f.first = 11;
        f.second = -2;
        Deliver(ts::BattleResultMessage(f));
        EXPECT_EQ(TextOf(17801), c.text) << c.own_slot << " " << int{c.kind};
        EXPECT_EQ(dynamic_cast<SText*>(world->ControlById(17801))->m_TextSprite.dwColor, c.colour);
    }
    // The two scores come from the world's fields and not from the message. The values 11 and -2
    // do come from it, and the second shows that the sign is kept.
    EXPECT_EQ(TextOf(17779), "T1093 (4)");
    EXPECT_EQ(TextOf(17780), "T1094 (9)");
    EXPECT_EQ(TextOf(17802), "first 11");
    EXPECT_EQ(TextOf(17803), "second -2");
}

// ---- the lobby ----

TEST_F(BattleRoomTest, JoiningWithASlotPastTheRoomKeepsOnlyTheHeader) {
    ts::BattleRoomHeader header;
    header.name = "Hall";
    // Slot 48 is one past the last. The header is taken all the same, but there is no own slot, no
    // change of tab and no refresh.
    Deliver(ts::BattleRoomJoinedMessage(header, ts::BattleSlotRecord("Ash", 48)));
    EXPECT_STREQ(reinterpret_cast<const char*>(Room().Header), "Hall");
    EXPECT_EQ(Room().nOwnSlot, -1);
    EXPECT_EQ(Room().nTab, 0);
    EXPECT_THAT(battle->TakeCalls(), IsEmpty());

    // Set to a non-zero value so that the successful join can be seen resetting it.
    Room().nInRoomValue = 3;
    Deliver(ts::BattleRoomJoinedMessage(header, ts::BattleSlotRecord("Ash", 7)));
    EXPECT_EQ(Room().nOwnSlot, 7);
    EXPECT_EQ(Room().Slots[7][0], 'A');
    EXPECT_EQ(Room().nTab, 2);
    EXPECT_EQ(Room().nInRoomValue, 0);
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, window);
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshBattleRoom()"));
}

TEST_F(BattleRoomTest, ACreatedRoomTakesItsModeSlotsAndStateValue) {
    ts::BattleRoomHeader header;
    header.mode = 2;
    Deliver(ts::BattleRoomCreatedMessage(header, {ts::BattleSlotRecord("Ash", 0)}, 0, 1));
    EXPECT_EQ(world->m_nBattleRoomKind, 2);
    EXPECT_EQ(Room().nOwnSlot, 0);
    EXPECT_EQ(Room().nInRoomValue, 1);
    EXPECT_EQ(Room().Slots[0][0], 'A');
    EXPECT_EQ(Room().nTab, 2);
    header.mode = 1;
    // The mode is taken before the slot is checked, so it changes to 1 even though slot 200 is
    // refused and the earlier own slot stays.
    Deliver(ts::BattleRoomCreatedMessage(header, {}, 200, 1));
    EXPECT_EQ(world->m_nBattleRoomKind, 1);
    EXPECT_EQ(Room().nOwnSlot, 0) << "a slot past the room ends the handler";
}

TEST_F(BattleRoomTest, RoomInformationLandsInItsHeaderBytes) {
    Deliver(ts::BattleRoomInfoMessage(std::string(32, 'r'), {11, 12, 13, 14, 15}));
    // Reading the header as a C string also checks that a zero follows the 32 characters;
    // otherwise the string would run on and differ.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Room().Header)), std::string(32, 'r'));
    EXPECT_EQ(Room().Header[36], 11);
    // The values do not land in message order: the second goes to byte 39 and the third to byte
    // 37.
    EXPECT_EQ(Room().Header[39], 12);
    EXPECT_EQ(Room().Header[37], 13);
    EXPECT_EQ(Room().Header[47], 14);
    EXPECT_EQ(Room().nRoomValue & 0xFF, 15);
    EXPECT_EQ(Notice(), "T1010");
    EXPECT_EQ(Room().nTab, 2);
}

TEST_F(BattleRoomTest, TheOwnSlotClearsThePreviousReadyFlagAndASlotPastTheRoomLeavesNone) {
    EnterRoom(4);
    Room().Slots[4][19] = 1;
    // Slot 9 is empty in this room of eight players and is accepted all the same; only the range
    // counts.
    Deliver(ts::Int32Message(wt::kBattleRoomOwnSlot, {9}));
    EXPECT_EQ(Room().Slots[4][19], 0);
    EXPECT_EQ(Room().nOwnSlot, 9);
    // Unlike a slot move, which ignores a bad index, this message gives up the own slot.
    Deliver(ts::Int32Message(wt::kBattleRoomOwnSlot, {48}));
    EXPECT_EQ(Room().nOwnSlot, -1);
}

TEST_F(BattleRoomTest, TheBattleTimerNeedsItsSize) {
    SetGameTime(2000);
    // The whole message is 16 bytes, so 15 cuts into the number and must leave the end time at 0.
    Deliver(ts::Resized(ts::Int32Message(wt::kBattleTimer, {30}), 15));
    EXPECT_EQ(world->m_dwBattleEndTime, 0u);
    Deliver(ts::Int32Message(wt::kBattleTimer, {30}));
    // The message counts in seconds and the clock in milliseconds: 2000 + 30 * 1000 = 32000.
    EXPECT_EQ(world->m_dwBattleEndTime, 32000u);
}

TEST_F(BattleRoomTest, MemberValuesAnswerTheBoxOnlyForTheOwnFirstZero) {
    Deliver(ts::BattleMemberValueMessage(3, 4));
    EXPECT_THAT(world->m_nBattleMemberValues, ElementsAre(3, 4)) << "outside the team battle";
    world->m_nBattleRoomKind = 2;
    Deliver(ts::BattleMemberValueMessage(kOwnId, 1));
    EXPECT_EQ(own->m_nBattleMemberValue, 1);
    // The value already stored decides. This 0 finds a 1 and only replaces it; the next 0 finds a
    // 0 and answers the box.
    Deliver(ts::BattleMemberValueMessage(kOwnId, 0));
    EXPECT_THAT(battle->TakeCalls(), IsEmpty()) << "a zero after a one";
    Deliver(ts::BattleMemberValueMessage(kOwnId, 0));
    // Only the start is matched, because the box's purpose inside the brackets does not matter
    // here.
    EXPECT_THAT(battle->TakeCalls(), ElementsAre(testing::StartsWith("OnMessageBoxOk(")));
    Deliver(ts::BattleMemberValueMessage(77, 5));
    EXPECT_EQ(world->m_BattleMemberMap.count(77), 0u) << "not in view";
}

TEST_F(BattleRoomTest, TheRoomListReplacesThePageAndEmptiesTheRoom) {
    // Marked beforehand, so that the zeros checked below can only come from the handler.
    Room().Slots[3][0] = 1;
    Room().Results[3][0] = 1;
    // The rooms take the first 440 bytes, and the page number stands in the last four, at offset
    // 440.
    std::vector<uint8_t> body(444, 0);
    body[0] = 'A';
    body[440] = 2;
    Deliver(ts::WithHead(wt::kBattleRoomList, 0, 0, body));
    EXPECT_EQ(Room().nPage, 2);
    EXPECT_EQ(Room().Rooms[0].szTitle[0], 'A');
    EXPECT_EQ(Room().Slots[3][0], 0);
    EXPECT_EQ(Room().Results[3][0], 0);
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshBattleRoomPage()"));
}

}  // namespace
}  // namespace field_messages_test
