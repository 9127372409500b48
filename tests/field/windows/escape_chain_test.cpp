// The escape key: one press undoes the first thing of a fixed order, whatever was opened last; the
// entries that continue close more than one window; with nothing open the system window opens and
// the next press closes it; a stopped leave countdown makes a later close of the window ask again.
#include <gmock/gmock.h>

#include "field/core/field_scene_globals.h"
#include "frame/veyl_app.h"
#include "menu_escape_fixture.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"

namespace field_windows_test {
namespace {

using EscapeChainTest = MenuEscapeTest;

// Opens windows by id, sends escape presses and checks what each press closed. A press walks a
// fixed order: some steps end the walk, others let it go on to later ones. The tests after this
// first one cover what comes before the windows, such as a held item, a running countdown or a
// cut-scene, and what a close leaves behind: cleared slots, a changed step or a notice to the
// server. An open quest window, 12289, often serves as the witness that a press stopped early.
TEST_F(EscapeChainTest, OnePressClosesTheFirstOpenWindowOfTheOrder) {
    struct Case {
        const char* name;
        std::vector<int> open;
        std::vector<int> closed_by_first;  // the rest stay open
        std::vector<int> closed_by_second;
    };
    // Each case lists the windows in the order they are opened, which is on purpose not the order
    // in which they close: 12289 is opened before 8449, yet 8449 goes first.
    const Case cases[] = {
        {"the Pran window's side window first", {15105, 25409}, {25409}, {15105}},
        {"the order is fixed, not the order of opening", {12289, 8449}, {8449}, {12289}},
        {"the system window before the Pran window", {15105, 12801}, {12801}, {15105}},
        {"window 28800 lets the walk go on to the bag", {28800, 29585}, {28800, 29585}, {}},
        {"window 19361", {19361}, {19361}, {}},
        {"the first of a group", {16129, 12369}, {16129}, {12369}},
    };
    // The bag is given to the world as a pointer too, since its id alone may not be enough for the
    // scene to find it.
    world->m_pInventoryWnd = Window(29585);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : c.open) Window(id, 10, 10, true);
        auto shown = [&](int id) { return world->IsControlShown(id); };
        EXPECT_EQ(Escape(), 1);
        for (int id : c.open) {
            const bool closed =
                std::find(c.closed_by_first.begin(), c.closed_by_first.end(), id) != c.closed_by_first.end();
            EXPECT_EQ(shown(id), !closed) << id << " after the first press";
        }
        // The system window may be open only if the case itself opened it.
        EXPECT_FALSE(shown(12801) && std::find(c.open.begin(), c.open.end(), 12801) == c.open.end())
            << "no system window while something was closed";
        if (!c.closed_by_second.empty()) {
            Escape();
            for (int id : c.closed_by_second) EXPECT_FALSE(shown(id)) << id << " after the second press";
        }
        // Calling Window without the last argument hides the window again, so that it cannot take
        // a press in the next case.
        for (int id : c.open) Window(id);
    }
}

TEST_F(EscapeChainTest, APanelWhoseOwnTimedActionRunsIsPassedBy) {
    SPanel* panel = Window(26501, 10, 10, true);
    world->m_pOptionChangePanel1 = panel;
    SPanel* quests = Window(12289, 10, 10, true);
    world->m_dwTimedActionStart = 100;
    // 26525 is the timed action that belongs to this panel. While it runs, the walk skips the
    // panel and closes the quest window instead.
    world->m_nTimedActionType = 26525;
    Escape();
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(quests->m_bVisible, 0) << "the next entry that holds";
    // The action still runs but is now a different one, so the panel no longer counts as busy.
    world->m_nTimedActionType = 13182;
    Escape();
    EXPECT_EQ(panel->m_bVisible, 0) << "another timed action does not keep it";
}

TEST_F(EscapeChainTest, WithNothingOpenTheSystemWindowOpensAndTheNextPressClosesIt) {
    SPanel* system = Window(12801);
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(system->m_bVisible, 1);
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(system->m_bVisible, 0);

    // A start time other than 0 marks a pending request. The press then returns 0 and opens
    // nothing.
    world->m_dwProcessStart = 50;
    EXPECT_EQ(Escape(), 0) << "not while an item-service request is pending";
    EXPECT_EQ(system->m_bVisible, 0);
}

TEST_F(EscapeChainTest, ThePuzzleBoardClosesFirstAndLeavesItsStepBehind) {
    SPanel* board = Window(24673, 10, 10, true);
    SPanel* quests = Window(12289, 10, 10, true);
    // The step left behind depends on the step before: 2 becomes 1, 3 becomes 0. The board is
    // shown again in each round because the press before closed it.
    for (auto [before, after] : {std::pair{2, 1}, std::pair{3, 0}}) {
        board->Show(1);
        world->m_byWnd24673State = static_cast<uint8_t>(before);
        EXPECT_EQ(Escape(), 1);
        EXPECT_EQ(board->m_bVisible, 0);
        EXPECT_EQ(world->m_byWnd24673State, after) << "from " << before;
        EXPECT_EQ(quests->m_bVisible, 1) << "the press ends with the board";
    }
}

TEST_F(EscapeChainTest, AHeldItemIsDroppedBeforeAnyWindowCloses) {
    SPanel* quests = Window(12289, 10, 10, true);
    SCursor* cursor = world->m_pControlContainer->m_pCursor;
    ASSERT_NE(cursor, nullptr);
    // A drag kind and slot make the cursor hold an item. The press is used up by dropping it, so
    // the quest window stays open.
    cursor->m_nDragKind = 1;
    cursor->m_nDragSlot = 3;
    Escape();
    EXPECT_EQ(cursor->m_nDragKind, kDragNothing);
    EXPECT_EQ(quests->m_bVisible, 1);
}

TEST_F(EscapeChainTest, TheItemSlotWindowsTellTheServerTheyClosed) {
    SPanel* upgrade = Window(28999, 10, 10, true);
    world->m_nItemWnd28999Slots[0] = 4;
    // A nonzero result time means that the window still waits for its answer: it stays open and
    // sends no notice.
    world->m_dwItemWnd28999ResultTime = 77;
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(upgrade->m_bVisible, 1) << "its request is pending";
    EXPECT_TRUE(CloseNotices().empty());

    world->m_dwItemWnd28999ResultTime = 0;
    Escape();
    EXPECT_EQ(upgrade->m_bVisible, 0);
    // -1 marks an empty slot. The 4 put in before makes the clearing visible.
    EXPECT_EQ(world->m_nItemWnd28999Slots[0], -1);
    // Notice 40 goes with window 28999 and 42 with 29024. Reading the notices takes them out, so
    // the later check sees 42 alone.
    EXPECT_EQ(CloseNotices(), std::vector<int32_t>{40});

    SPanel* combine = Window(29024, 10, 10, true);
    world->m_nItemWnd29024Slots[5] = 9;
    world->m_nHighlightFilter[3] = 1;
    Escape();
    EXPECT_EQ(combine->m_bVisible, 0);
    EXPECT_EQ(world->m_nItemWnd29024Slots[5], -1);
    // Closing this window also switches off the highlight set above, which would otherwise outlast
    // it.
    EXPECT_EQ(world->m_nHighlightFilter[3], 0);
    EXPECT_EQ(CloseNotices(), std::vector<int32_t>{42});
}

TEST_F(EscapeChainTest, EscapeStopsALeaveCountdownAndALaterCloseAsksThroughTheCountdown) {
    SPanel* quests = Window(12289, 10, 10, true);
    world->m_dwExitCountdownStart = 1234;
    world->m_nExitKind = 0;
    // Cleared first, so that the 1 below must come from stopping the countdown.
    g_bConfirmClose = 0;
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(world->m_dwExitCountdownStart, 0u);
    EXPECT_EQ(g_bConfirmClose, 1);
    EXPECT_EQ(LastNotice(), "T886");
    EXPECT_EQ(quests->m_bVisible, 1) << "the press ends with the countdown";

    // The player closes the window: the quit countdown starts instead of the program ending.
    EXPECT_EQ(VeylApp::WndProc(app.m_hWnd, WM_CLOSE, 0, 0), 0);
    // The flag serves for one close: the message uses it up, and the countdown starts with exit
    // kind 2.
    EXPECT_EQ(g_bConfirmClose, 0);
    EXPECT_NE(world->m_dwExitCountdownStart, 0u);
    EXPECT_EQ(world->m_nExitKind, 2);
    EXPECT_EQ(world->MessageBoxPurpose(), 12806);

    world->m_dwExitCountdownStart = 99;
    world->m_bLeaveInProgress = 1;
    Escape();
    EXPECT_EQ(world->m_dwExitCountdownStart, 99u) << "a leave in progress is not stopped";
    // The press left this countdown running, so the test ends it by hand.
    world->m_dwExitCountdownStart = 0;
}

TEST_F(EscapeChainTest, InABattleRoomEscapeAsksToLeaveAndAnswersItsOwnQuestion) {
    SMessageBox* box = world->m_pMessageBox;
    ASSERT_NE(box, nullptr);
    // The box starts hidden, so that the first press has to open the question and the second has
    // to close it.
    box->Show(0);
    world->m_bBattleRoomFlag = 1;
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(box->m_bVisible, 1);
    EXPECT_EQ(world->MessageBoxPurpose(), 17805);
    EXPECT_EQ(Escape(), 1);
    EXPECT_EQ(box->m_bVisible, 0);
    world->m_bBattleRoomFlag = 0;
}

TEST_F(EscapeChainTest, ThePranModesAndTheWaitingCutSceneEndBeforeTheWindows) {
    SPanel* quests = Window(12289, 10, 10, true);
    g_nPranInteractionMode = 2;
    Escape();
    EXPECT_THAT(W().calls, testing::Contains("SetPranInteractionMode 0"));
    EXPECT_EQ(CloseNotices(), std::vector<int32_t>{12});
    EXPECT_EQ(quests->m_bVisible, 1);
    // The mode is a global and is put back by hand, or the next presses would still be spent on
    // it.
    g_nPranInteractionMode = 0;

    ObjectManager* manager = app.m_pObjectManager;
    // Together these values describe a cut-scene that waits: both times are set and the step is 0.
    manager->m_dwEventStepStart = 10;
    manager->m_dwEventWaitUntil = 20;
    manager->m_cEventStep = 0;
    manager->m_bEventObject = 1;
    Escape();
    EXPECT_EQ(SentTypes(), std::vector<uint16_t>{0x305C});
    EXPECT_EQ(manager->m_bEventObject, 0);
    manager->m_bEventObject = 0;
    // The first press sent the packet and cleared the flag. This one sends nothing more, yet is
    // still used up before the windows.
    Escape();
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(quests->m_bVisible, 1) << "the waiting cut-scene takes every press";
    // With both times at 0 and the step at -1 no cut-scene is waiting, and the next press reaches
    // the quest window.
    manager->m_dwEventStepStart = manager->m_dwEventWaitUntil = 0;
    manager->m_cEventStep = -1;
    Escape();
    EXPECT_EQ(quests->m_bVisible, 0);
}

}  // namespace
}  // namespace field_windows_test
