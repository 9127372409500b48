// The road of a control's report through the world scene's stages: the message box's buttons, the
// server-move stop, the rows of every stage with their argument forms, what each stage answers and
// where a pair falls through, and that no two rows of one stage take the same pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_events_fixture.h"
#include "field/windows/control_events.h"
#include "ui/tooltip_panels.h"

namespace control_events_test {
namespace {

using control_events::Codes;
using control_events::RowKey;

TEST_F(ControlEventTest, TheMessageBoxButtonsAndAnUnknownCodeThatEndsTheChain) {
    struct Case {
        int code;
        const char* call;
        int result;
    } cases[] = {
        {0, "OnMessageBoxOk()", 1}, {1, "OnMessageBoxThirdButton()", 7}, {2, "OnMessageBoxCancel()", 7}};
    for (const Case& c : cases) {
        world->calls.clear();
        EXPECT_EQ(Report(1, c.code), c.result) << c.code;
        EXPECT_EQ(world->calls, std::vector<std::string>{c.call}) << c.code;
    }
    world->calls.clear();
    EXPECT_EQ(Report(1, 5), 1);
    EXPECT_EQ(world->calls, (std::vector<std::string>{"DispatchEventMore(1,5)", "DispatchEvent2(1,5)",
                                                      "DispatchEvent3(1,5)", "DispatchEvent4(1,5)",
                                                      "DispatchEvent5(1,5)"}));
}

TEST_F(ControlEventTest, DuringAServerMoveOnlyTheBoxesHuntingChatTabAndCloseButtonsAct) {
    auto* boxes = new field_core_test::RecordingMsgBox;
    world->m_pMsgBox = boxes;
    delete world->m_pAutoHunting;
    auto* hunting = new field_core_test::RecordingHunting(world);
    world->m_pAutoHunting = hunting;
    SPanel* window = Window(9217);
    world->m_pWnd9217 = window;
    g_bMovingServer = 1;
    EXPECT_EQ(Report(4146, 0), 1);
    EXPECT_TRUE(world->calls.empty()) << "the main menu does not open";
    EXPECT_EQ(boxes->offered, std::vector<std::string>{"MsgBox(4146,0)"});
    EXPECT_EQ(hunting->offered, std::vector<std::string>{"Hunting(4146,0)"});
    EXPECT_EQ(Report(8195, 1), 7);
    EXPECT_EQ(world->Last(), "OnChatChannelKey()");
    EXPECT_EQ(Report(9219, 3), 1);
    EXPECT_EQ(window->m_bVisible, 0) << "a close button closes whatever the event code";
    world->m_pMsgBox = nullptr;
    delete boxes;
}

TEST_F(ControlEventTest, EachRowReachesItsHandlerWithItsArguments) {
    world->m_nPuzzleCouponCounts[3] = 42;
    world->m_nProcessMode = 11;
    struct Case {
        int id;
        int code;
        const char* call;
    } cases[] = {
        {10022, 5, "SelectSpecialSkillPage(2)"},
        {17739, 0, "OnControl17739(17739)"},
        {17771, 0, "OnControl17739(17771)"},
        {17755, 3, "OnRoomGridCell(4,3)"},
        {29035, 2, "OnSynthesisSlot(5,2)"},
        {0x1000013, 0, "SelectTabOf6(3)"},
        {8224, 7, "OnChatRowClick(7)"},
        {11271, 4, "OnGroupMemberRow(2,4)"},
        {11288, 0, "OnPartyButton11287(-1)"},
        {13167, 6, "SelectCraftEntry(1,6)"},
        {26425, 0, "ChooseTypeChangeGroup(2)"},
        {13112, 0, "OnSocketSlotDrop(13112)"},
        {11092, 0, "SelectTerritoryTab(2)"},
        {15656, 0, "SendChoice(5)"},
        {18060, 3, "SelectKeyBindingRow(3)"},
        {18246, 0, "AddSkillPoint(18246)"},
        {19653, 0, "OnMapMonsterSearch()"},
        {19653, 2, "UpdateMapSearchSuggestions()"},
        {29117, 0, "OpenPuzzleCouponExchange(3,42)"},
        {22440, 0, "RefreshTitleList(5,0,0)"},
    };
    for (const Case& c : cases) {
        world->calls.clear();
        EXPECT_EQ(Report(c.id, c.code), 1) << c.id << "/" << c.code;
        EXPECT_TRUE(world->Called(c.call)) << c.id << "/" << c.code << ": " << world->Last();
    }
    // Another code of a control whose row takes only one goes on down the chain.
    world->calls.clear();
    Report(17739, 1);
    EXPECT_FALSE(world->Called("OnControl17739(17739)"));
    EXPECT_TRUE(world->Called("DispatchEvent5(17739,1)"));
    // The item-process slot goes elsewhere in another mode.
    world->m_nProcessMode = 0;
    Report(13111, 0);
    EXPECT_EQ(world->Last(), "PlaceOptionTransferItem(13111)");
}

TEST_F(ControlEventTest, TheHotKeyBarsFollowTheBattleMode) {
    struct Case {
        int battle;
        int id;
        const char* call;
    } cases[] = {
        {1, 8334, "OnBattleHotKeyBarSlot(0,6)"},  {0, 8334, "OnHotKeyBarSlotClick(0,6)"},
        {1, 18789, "OnBattleHotKeyBarSlot(2,6)"}, {0, 18789, "OnHotKeyBarSlotClick(2,6)"},
        {1, 26452, "OnBattleHotKeyBarSlot(3,6)"}, {0, 26452, "OnHotKeyBarSlot(3,6)"},
    };
    for (const Case& c : cases) {
        g_pEventTranslator->m_bBattleHotKeyMode = c.battle;
        world->calls.clear();
        EXPECT_EQ(world->DispatchEventMore(c.id, 6), 7) << c.id;
        EXPECT_EQ(world->Last(), c.call);
    }
    g_pEventTranslator->m_bBattleHotKeyMode = 0;
}

TEST_F(ControlEventTest, EachStageAnswersAsItsRowSaysAndFallsThroughToTheNext) {
    // A handler's own answer, a fixed 1, and the fall-through of an id no row takes.
    world->answer = 0;
    EXPECT_EQ(world->DispatchEvent2(8224, 1), 0);
    EXPECT_EQ(world->DispatchEvent4(18060, 1), 1);
    world->calls.clear();
    EXPECT_EQ(world->DispatchEvent2(99999, 0), 1);
    EXPECT_EQ(world->calls, (std::vector<std::string>{"DispatchEvent2(99999,0)", "DispatchEvent3(99999,0)",
                                                      "DispatchEvent4(99999,0)", "DispatchEvent5(99999,0)"}));

    // Most close buttons answer 0 and the pair still travels to the end; some end the road.
    SPanel* amount = Window(8321);
    world->calls.clear();
    EXPECT_EQ(world->DispatchEventEarly(8326), 0);
    EXPECT_EQ(amount->m_bVisible, 0);
    EXPECT_EQ(Report(8326, 0), 1);
    EXPECT_TRUE(world->Called("DispatchEvent5(8326,0)"));
    Window(8449);
    Window(29621);
    world->calls.clear();
    EXPECT_EQ(Report(8451, 0), 1);
    EXPECT_TRUE(world->calls.empty()) << "8451 ends the road in the early stage";
    EXPECT_EQ(world->ControlById(29621)->m_bVisible, 0);

    // A right click closes as a left click does.
    SPanel* trade = Window(9809);
    world->m_pWnd9809 = trade;
    SPanel* bag = Window(29585);
    int source = 0;
    TooltipSource = &source;
    EXPECT_EQ(Report(9811, 3), 1);
    EXPECT_EQ(trade->m_bVisible, 0);
    EXPECT_EQ(bag->m_bVisible, 0);
    EXPECT_EQ(TooltipSource, nullptr);
}

TEST_F(ControlEventTest, ASortKeyMakesItsColumnCurrentAndFlipsOnlyThatColumn) {
    List(19017);
    const int32_t before = g_nSortDirection[5];
    const int32_t other = g_nSortDirection[6];
    Report(18962, 0);
    EXPECT_EQ(g_nSortColumn, 5);
    EXPECT_EQ(g_nSortDirection[5], -before);
    Report(18962, 0);
    EXPECT_EQ(g_nSortDirection[5], before);
    Report(10773, 0);
    EXPECT_EQ(g_nSortColumn, 1);
    EXPECT_EQ(g_nSortDirection[6], other);
    g_nSortColumn = 1;
    g_nSortDirection[1] = 1;
}

// Two rows of one stage never take the same pair: which row acts would otherwise depend on the
// order of the table.
TEST(ControlEventTables, NoTwoRowsOfOneStageTakeTheSamePair) {
    for (int stage = 0; stage <= 5; ++stage) {
        const std::vector<RowKey> rows = control_events::StageKeys(stage);
        EXPECT_FALSE(rows.empty()) << stage;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_LE(rows[i].nFirst, rows[i].nLast) << stage << ": " << rows[i].nFirst;
            for (size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(control_events::Overlap(rows[i], rows[j]))
                    << "stage " << stage << ": " << rows[i].nFirst << " and " << rows[j].nFirst;
        }
    }
    EXPECT_TRUE(control_events::StageKeys(6).empty());
}

TEST(ControlEventTables, RowsOverlapWhenSomePairMeetsBoth) {
    struct Case {
        RowKey a;
        RowKey b;
        bool overlap;
    } cases[] = {
        {{10, 10, Codes::kAny, 0}, {10, 10, Codes::kOnly, 4}, true},
        {{10, 10, Codes::kOnly, 0}, {10, 10, Codes::kOther, 0}, false},
        {{10, 10, Codes::kOnly, 0}, {10, 10, Codes::kOther, 3}, true},
        {{10, 10, Codes::kOnly, 0}, {10, 10, Codes::kOnly, 1}, false},
        {{10, 10, Codes::kOther, 0}, {10, 10, Codes::kOther, 1}, true},
        {{5, 20, Codes::kAny, 0}, {20, 30, Codes::kAny, 0}, true},
        {{5, 19, Codes::kAny, 0}, {20, 30, Codes::kAny, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control_events::Overlap(c.a, c.b), c.overlap) << c.a.nFirst << " " << c.b.nFirst;
        EXPECT_EQ(control_events::Overlap(c.b, c.a), c.overlap) << c.b.nFirst << " " << c.a.nFirst;
    }
}

}  // namespace
}  // namespace control_events_test
