// The lucky-draw board: the board a scripted generator builds, the running highlight with its pass
// over the marked cell, the stop request the scripted server reads, closing and reopening, the
// start button's blink and the result flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control_events_fixture.h"
#include "field/windows/control_events.h"
#include "support/fakes.h"
#include "support/packet_sink.h"

namespace control_events_test {
namespace {

// Steps the board frame by frame on a controlled clock and with scripted random numbers, so the
// marked cell, the cell kinds and the moment of each step are known in advance. SetUp fills the
// scene's control array by hand and connects a packet sink that reads the stop request. Tests open
// the board, press its buttons through Report and call Frame to let time pass. The state value
// ties them together: 1 is opened, 2 running, 3 stop requested and 4 result shown, and the board
// goes back to 0 after the stop is sent or a result is closed.
class PuzzleBoardTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        board = Window(24673, false);
        world->m_pWnd24673 = board;
        // The scene finds these controls by index, not by id, so the positions must match: 2 to 26
        // are the cells, 31 is the start button and 32 and 33 are the texts.
        SControl** parts = world->m_pWnd24673Controls;
        parts[0] = Window(24676, false);
        parts[1] = Window(24707);
        for (int c = 0; c < 25; ++c) parts[2 + c] = cells[c] = Window(24681 + c);
        parts[27] = Window(24706, false);
        parts[28] = Window(24725);
        parts[29] = bonus = Window(24729, false);
        parts[30] = effect = Window(24708, false);
        parts[31] = start = Button(24677);
        parts[32] = Text(24726);
        parts[33] = Text(24727);
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        // The sink is still null if SetUp ended before creating it.
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        // The sink was built on the app, so it goes before the base class takes its own parts
        // down.
        sink.reset();
        ControlEventTest::TearDown();
    }
    // Opens the board with every draw `nDraw`: the marked cell is nDraw and every swap exchanges a
    // cell with itself, so the cells keep their kinds in order and the visiting order is 0..24.
    void OpenPlain(int nDraw) {
        // When the script runs out its last number repeats, so a single value answers each draw.
        // The generator lives just for this call, as the later frames need no draws.
        test_support::ScriptedRand rand({nDraw});
        world->OpenPuzzleBoard(4, 1);
    }
    // The cell showing frame 1 (-1 none).
    int Lit() const {
        // Returns the lowest lit cell, which is enough because the highlight is expected on one
        // cell at a time.
        for (int c = 0; c < 25; ++c)
            if (cells[c]->m_Sprite.nFrame == 1) return c;
        return -1;
    }
    // One frame after `ms` more milliseconds.
    void Frame(uint32_t ms) { world->UpdatePuzzleBoard(Advance(ms)); }
    std::string TextOf(int nId) { return control_events::TextOf(*world, nId); }

    SPanel* board = nullptr;
    SPanel* cells[25] = {};
    SPanel* bonus = nullptr;
    SPanel* effect = nullptr;
    SButton* start = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

TEST_F(PuzzleBoardTest, AScriptedGeneratorBuildsTheMarkedCellAndFiveCellsOfEachKind) {
    // Marked cell 12; the first value swap exchanges cells 0 and 24, every later draw is 3 (cell 3
    // with itself), so the visiting order stays 0..24.
    test_support::ScriptedRand rand({12, 0, 24, 3});
    world->OpenPuzzleBoard(4, 1);
    EXPECT_EQ(world->m_byWnd24673State, 1);
    EXPECT_EQ(world->m_byPuzzleMarkedCell, 12);
    EXPECT_EQ(world->m_byPuzzleBagSlot, 4);
    EXPECT_EQ(world->m_byPuzzleItemFlag, 1);
    SControl* mark = world->m_pWnd24673Controls[1];
    // Cell 12 is in column 2, row 2, which puts the mark at 98, 93.
    EXPECT_EQ(mark->m_sX, 14 + 42 * 2);
    EXPECT_EQ(mark->m_sY, 9 + 42 * 2);
    std::map<int, int> kinds;
    for (int c = 0; c < 25; ++c) ++kinds[cells[c]->m_Sprite.nImageSet];
    // Before any swap, cells 0 to 4 have set 491, the next five 492 and so on up to 495. Swaps
    // only move the kinds around, so there must still be five of each; the one real swap gives
    // cell 0 the set 495 and cell 24 the set 491.
    EXPECT_EQ(kinds, (std::map<int, int>{{491, 5}, {492, 5}, {493, 5}, {494, 5}, {495, 5}}));
    EXPECT_EQ(cells[0]->m_Sprite.nImageSet, 495);
    EXPECT_EQ(cells[24]->m_Sprite.nImageSet, 491);
    for (int c = 0; c < 25; ++c) EXPECT_EQ(world->m_nPuzzleOrder[c], c);
    EXPECT_NE(board->m_bVisible, 0);
    EXPECT_NE(world->m_pWnd24673Controls[0]->m_bVisible, 0);
    EXPECT_EQ(TextOf(24726), "T1941");
    EXPECT_EQ(TextOf(24727), "T1942");
    // A shown board does not open again.
    test_support::ScriptedRand other({5});
    world->OpenPuzzleBoard(9, 0);
    // Slot 4 from the first opening remains, although the second call passed 9.
    EXPECT_EQ(world->m_byPuzzleBagSlot, 4);
}

TEST_F(PuzzleBoardTest, TheMarkedCellIsPassedOverOnTheFirstPassAndLitOnTheSecond) {
    OpenPlain(7);
    Report(24677, 0);
    ASSERT_EQ(world->m_byWnd24673State, 2);
    std::vector<int> lit;
    // 50 frames cover 24 steps of the first pass, 25 of the second and one more that wraps back to
    // cell 0.
    for (int i = 0; i < 50; ++i) {
        // A step needs more than 40 ms, so 41 is the shortest frame that moves the highlight each
        // time.
        Frame(41);
        lit.push_back(Lit());
    }
    std::vector<int> expected;
    for (int c = 0; c < 25; ++c)
        if (c != 7) expected.push_back(c);
    for (int c = 0; c < 25; ++c) expected.push_back(c);
    expected.push_back(0);
    EXPECT_EQ(lit, expected);
    // Frames closer than 40 ms do not step.
    Frame(40);
    EXPECT_EQ(Lit(), 0);
}

TEST_F(PuzzleBoardTest, AStopOnACellOfKind493SendsThree) {
    OpenPlain(7);
    Report(24677, 0);
    // Cell 11 is lit on the 11th frame, as cell 7 is left out of the first pass. The limit of 30
    // keeps the loop from running on if the cell is never lit.
    for (int i = 0; i < 30 && Lit() != 11; ++i) Frame(41);
    ASSERT_EQ(Lit(), 11);
    // In the plain order the set is 491 + 11 / 5 = 493, and the request carries that minus 490,
    // which is 3.
    ASSERT_EQ(cells[11]->m_Sprite.nImageSet, 493);
    Report(24728, 0);
    // The button only changes the state. The request goes out in the next frame, even one that
    // comes a millisecond later and is too early for a step.
    EXPECT_EQ(world->m_byWnd24673State, 3);
    Frame(1);
    EXPECT_EQ(world->m_byWnd24673State, 0);
    EXPECT_EQ(world->m_dwWnd24673StepTime, 0u);
    EXPECT_EQ(Lit(), -1);
    const auto sent = sink->Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x202B);
    // The 12 bytes in front are the header, and the kind is the four bytes after it.
    ASSERT_EQ(sent[0].plain.size(), 16u);
    int32_t kind = 0;
    std::memcpy(&kind, sent[0].plain.data() + 12, sizeof(kind));
    EXPECT_EQ(kind, 3);
    // A stop outside the run does nothing.
    Report(24728, 0);
    EXPECT_EQ(world->m_byWnd24673State, 0);
}

TEST_F(PuzzleBoardTest, ARunningBoardClosedKeepsItsCellsAndAShownResultMakesANewOne) {
    // This generator stays alive for the whole test, so later openings draw from it as well.
    test_support::ScriptedRand rand({12, 0, 24, 3});
    world->OpenPuzzleBoard(4, 1);
    Report(24677, 0);
    Report(24675, 0);
    EXPECT_EQ(board->m_bVisible, 0);
    // Closing a running board puts it back to 1, not 0, and that is what makes the next opening
    // reuse it.
    EXPECT_EQ(world->m_byWnd24673State, 1);
    // The 6 is a trap: if the reopening drew numbers, the marked cell would become 6. It stays
    // unused until the opening after the result, where it is the first draw and then repeats, so
    // the kinds stay in plain order.
    rand.Push(6);
    world->OpenPuzzleBoard(4, 1);
    EXPECT_EQ(world->m_byPuzzleMarkedCell, 12) << "the same board";
    EXPECT_EQ(cells[0]->m_Sprite.nImageSet, 495);

    // The state is set by hand to stand for an answered round, without a prize from the server.
    world->m_byWnd24673State = 4;
    Report(24675, 0);
    EXPECT_EQ(world->m_byWnd24673State, 0);
    world->OpenPuzzleBoard(4, 1);
    EXPECT_EQ(world->m_byPuzzleMarkedCell, 6) << "a new board";
    EXPECT_EQ(cells[0]->m_Sprite.nImageSet, 491);
}

TEST_F(PuzzleBoardTest, TheStartButtonBlinksEvery400MsAndStaysOffUnderTheCursor) {
    OpenPlain(7);
    std::vector<int> looks;
    // The look changes when more than 400 ms have passed since the last change: 400 is not enough,
    // 1 more flips it on, 300 keeps it, 101 more makes 401 and flips it off, and 401 flips it on
    // again.
    for (uint32_t ms : {400u, 1u, 300u, 101u, 401u}) {
        Frame(ms);
        looks.push_back(start->m_bSelected);
    }
    EXPECT_EQ(looks, (std::vector<int>{0, 1, 1, 0, 1}));
    start->m_bHover = 1;
    Frame(401);
    EXPECT_EQ(start->m_bSelected, 0);
    // A second frame is needed here. The first would have switched the button off even without the
    // cursor, while this one would have switched it on again.
    Frame(401);
    EXPECT_EQ(start->m_bSelected, 0);
}

TEST_F(PuzzleBoardTest, TheResultFlashShrinksOverTheBonusAndEnds) {
    bonus->SetPosition(100, 50);
    bonus->SetSize(40, 40);
    world->m_byWnd24673State = 4;
    // The step time serves as the start of the flash, which runs for one second from here.
    world->m_dwWnd24673StepTime = now;
    effect->Show(1);
    Frame(500);
    // Half way through, the size is down to 106 and the alpha is half of 255, cut to 127. The
    // centre stays on the bonus picture: 100 + 20 and 50 + 20, so the corner is at 67, 17.
    EXPECT_EQ(effect->m_sW, 106);
    EXPECT_EQ(effect->m_sH, 106);
    EXPECT_EQ(effect->m_sX + effect->m_sW / 2, 120);
    EXPECT_EQ(effect->m_sY + effect->m_sH / 2, 70);
    EXPECT_EQ(effect->m_Sprite.dwColor >> 24, 127u);
    EXPECT_FLOAT_EQ(effect->m_Sprite.fRotation, 0.75f * 3.14159265f);
    // 1001 ms in total, just past the end: the picture is hidden and the time goes back to 0.
    Frame(501);
    EXPECT_EQ(effect->m_bVisible, 0);
    EXPECT_EQ(world->m_dwWnd24673StepTime, 0u);
}

TEST_F(PuzzleBoardTest, TooltipsShowTheHelpWhileRunningAndTheItemsOfTheResult) {
    OpenPlain(7);
    board->SetPosition(100, 100);
    board->SetSize(260, 380);
    // With the plain visiting order step 12 is also cell 12, so the prize belongs in column 2, row
    // 2.
    world->m_cPuzzleStep = 12;  // the result on cell 12: column 2, row 2
    world->m_sPuzzlePrize = 30;
    world->m_sPuzzleBonus = 26000;
    world->m_byWnd24673State = 2;
    // The help area begins at x 91 within the board; the next check, one pixel to the left, is
    // already outside it.
    EXPECT_EQ(world->HitTestWindow24673(100 + 91, 100 + 300), 1) << "the help area";
    EXPECT_EQ(world->HitTestWindow24673(100 + 90, 100 + 300), 0);
    world->m_byWnd24673State = 4;
    EXPECT_EQ(world->HitTestWindow24673(100 + 14 + 84, 100 + 8 + 84), 1) << "the prize's cell";
    // The point lies in column 1, row 2, which is cell 7, the marked one, where the bonus appears.
    // An id of 26000 gives no tooltip there.
    EXPECT_EQ(world->HitTestWindow24673(100 + 16 + 42, 100 + 10 + 84), 0) << "a bonus id of 26000";
    EXPECT_EQ(world->HitTestWindow24673(100 + 2, 100 + 40), 0) << "outside the board";
    board->Show(0);
    // The same point had a tooltip before, so the hidden window alone makes the difference.
    EXPECT_EQ(world->HitTestWindow24673(100 + 14 + 84, 100 + 8 + 84), 0) << "a hidden board";
}

}  // namespace
}  // namespace control_events_test
