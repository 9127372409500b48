// The B layer's small windows: the text list sized to its widest line, the item kinds it takes
// from the bag, the party-match selection requests as the scripted server reads them, the try of
// the board roulette, and the frame's event work (the score texts, the match notice and the event
// objects' move).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "base/options.h"
#include "control_events_fixture.h"
#include "data/strdef_table.h"
#include "data/text_loaders.h"
#include "field/ui/interface_steps.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "support/fakes.h"
#include "support/packet_sink.h"
#include "support/text_fonts.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jskin_mesh.h"

namespace control_events_test {
namespace {

// Checks the event windows by calling the scene's methods directly and reading back controls,
// scene fields, notices and, in this first fixture, the packets a scripted peer received. Four
// fixtures share the base world: each runs the base SetUp first, then hangs its own controls into
// the scene's pointers, and a fixture's own TearDown undoes its additions before the base takes
// the world down. Some tests also change globals such as the line table, the options or a shared
// texture, and put them back themselves. Expected texts such as T1925 are the string table's entry
// number after a T.
class EventPanelsTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world->m_pWnd24665 = window = Window(24665, false);
        world->m_pWnd24665Controls[0] = title = Text(24669);
        world->m_pWnd24665Controls[1] = confirm = Button(24666);
        world->m_pWnd24665Controls[2] = close = Button(24667);
        world->m_pWnd24665Controls[3] = list = List(24668);
        // Made after the base SetUp because it needs `app`, and dropped in TearDown before the
        // base one for the same reason.
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        // The table points into this fixture's vectors, so the globals must let go of it before
        // the fixture is destroyed.
        g_pNMGroups = nullptr;
        g_nNMGroupCount = 0;
        // Null when SetUp stopped before the peer was made; TearDown runs even then.
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ControlEventTest::TearDown();
    }
    // Group lines of nine 332-byte fields; a line of `nSize` bytes stores only that many.
    void Groups(std::vector<std::vector<std::string>> groups, int nSize = 9 * 332) {
        // A second call frees the first table's text, so pointers taken from the old groups are
        // dead from here on; the globals are set anew at the end.
        storage.clear();
        lines.clear();
        nm.clear();
        for (const auto& group : groups) {
            std::vector<char*> pointers;
            for (const std::string& line : group) {
                // The extra byte stays zero and ends a line that fills its whole size.
                storage.push_back(std::make_unique<char[]>(nSize + 1));
                std::memset(storage.back().get(), 0, nSize + 1);
                // Copies no more than the line can store: with nSize 6, "longer line" keeps
                // "longer". Shorter lines are padded by the zeros set above.
                std::memcpy(storage.back().get(), line.data(), std::min<size_t>(line.size(), nSize));
                pointers.push_back(storage.back().get());
            }
            lines.push_back(pointers);
        }
        // Addresses into `lines` are taken only once all groups are in it, so that no later growth
        // can disturb them.
        for (size_t g = 0; g < groups.size(); ++g)
            nm.push_back(
                {static_cast<int16_t>(lines[g].size()), static_cast<int16_t>(nSize), lines[g].data()});
        g_pNMGroups = nm.data();
        g_nNMGroupCount = static_cast<int16_t>(nm.size());
    }
    std::vector<int32_t> Ints(const test_support::PeerFrame& frame) {
        // Skips the 12-byte header and reads whole 32-bit values; a frame of 24 bytes gives (24 -
        // 12) / 4 = 3. The frame must hold at least the header, as the subtraction is unsigned.
        std::vector<int32_t> values((frame.plain.size() - 12) / 4);
        std::memcpy(values.data(), frame.plain.data() + 12, values.size() * 4);
        return values;
    }

    SPanel* window = nullptr;
    SText* title = nullptr;
    SButton* confirm = nullptr;
    SButton* close = nullptr;
    SListBox* list = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
    // Owns the text. `lines` holds pointers into it and `nm` points at the arrays in `lines`, so
    // the three must be rebuilt together.
    std::vector<std::unique_ptr<char[]>> storage;
    std::vector<std::vector<char*>> lines;
    std::vector<NMGroup> nm;
};

TEST_F(EventPanelsTest, TheTextListTakesItsWidestLineAndAnEmptyRowLeavesTheMargin) {
    // Each character is equally wide in this font, so expected widths can be counted in
    // characters.
    test_support::FixedAdvanceFont font;
    const int w = font.advance;
    // The second field of a line follows its first: "ab" + "cdef" measures six characters.
    std::string fields(332 + 4, '\0');
    std::memcpy(fields.data(), "ab", 2);
    std::memcpy(fields.data() + 332, "cdef", 4);
    // The lines are std::string, so the zeros inside `fields` count towards its length and all 336
    // bytes are copied; that puts "cdef" at offset 332, where the second field starts.
    Groups({{"xyz", fields}, {}, {"a"}});
    world->LayoutListText(0, 17);
    ASSERT_EQ(list->m_sCount, 2);
    EXPECT_EQ(std::string(list->GetItem(1)->GetText()), "abcdef");
    // "abcdef" with six characters wins over "xyz" with three.
    EXPECT_EQ(list->m_sW, 6 * w);
    EXPECT_EQ(list->m_sH, 408);
    // The window adds a margin of 36 to the list's width, and the title takes the window's full
    // width.
    EXPECT_EQ(window->m_sW, 6 * w + 36);
    EXPECT_EQ(window->m_sH, 490);
    EXPECT_EQ(title->m_sW, 6 * w + 36);
    EXPECT_EQ(std::string(title->GetText()), "T1925");
    // The buttons are placed from the middle of the window, one starting 70 to its left and the
    // other 7 to its right, so they follow any width.
    EXPECT_EQ(confirm->m_sX, window->m_sW / 2 - 70);
    EXPECT_EQ(confirm->m_sY, 454);
    EXPECT_EQ(close->m_sX, window->m_sW / 2 + 7);
    EXPECT_NE(window->m_bVisible, 0);
    // Both arguments are remembered, the group and the slot the window was opened for.
    EXPECT_EQ(world->m_nItemDialogGroup, 0);
    EXPECT_EQ(world->m_nItemDialogSlot, 17);

    // A group without lines and a group past the table show an empty list 36 wide.
    for (int row : {1, 9}) {
        // Row 1 exists but is empty, row 9 lies past the three groups. Both measure 0, which
        // leaves the margin alone: 0 + 36.
        world->LayoutListText(row, 3);
        EXPECT_EQ(list->m_sCount, 0) << row;
        EXPECT_EQ(window->m_sW, 36) << row;
    }
    // A line stored shorter than its fields ends where it is stored.
    Groups({{"", "", "longer line"}}, 6);
    world->LayoutListText(0, 0);
    ASSERT_EQ(list->m_sCount, 3);
    EXPECT_EQ(std::string(list->GetItem(2)->GetText()), "longer");
    // A negative row only empties the list.
    window->Show(0);
    // The window was hidden first, so a call that opened it would be noticed.
    world->LayoutListText(-1, 0);
    EXPECT_EQ(list->m_sCount, 0);
    EXPECT_EQ(window->m_bVisible, 0);
}

TEST_F(EventPanelsTest, ItemKindsOpenTheirWindowsAndSendTheirRequests) {
    Groups({{"one"}, {"first", "second"}});
    // The field counts groups from 1: the value 2 opens group 1, the one with two lines.
    Item(40, 17).nField444 = 2;
    Item(41, 70);
    Item(42, 519);
    Item(43, 12);
    EXPECT_EQ(world->UseItemKind(40, 6, 1), 1);
    EXPECT_EQ(list->m_sCount, 2);
    EXPECT_EQ(world->m_nItemDialogGroup, 1);
    EXPECT_EQ(world->m_nItemDialogSlot, 6);

    // The request's byte 16 is expected to be 0 while this option is 0. The option is global, so
    // it is set to 1 right after the call.
    g_Options.Pran = 0;
    EXPECT_EQ(world->UseItemKind(41, 7, 1), 1);
    g_Options.Pran = 1;
    const auto sent = sink->Drain();
    // This is the first drain of the test, so a single frame also shows that opening the text list
    // for item 40 sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3F33);
    ASSERT_EQ(sent[0].plain.size(), 24u);
    EXPECT_EQ(Ints(sent[0])[0], 7);
    EXPECT_EQ(sent[0].plain[16], 0);
    EXPECT_EQ(world->m_nPranDisplayItemSlot, 7);

    world->m_pMountChangeWnd = Window(19488, true);
    // The result tells three cases apart: 1 for a use carried out, -1 for one refused with a
    // notice, as here while the mount window is open, and 0 for an item or slot this method does
    // not take.
    EXPECT_EQ(world->UseItemKind(42, 8, 1), -1);
    EXPECT_EQ(Notice(), "T1610");
    EXPECT_EQ(world->m_wServiceItemSlot, -1);

    EXPECT_EQ(world->UseItemKind(43, 8, 1), 0) << "another kind";
    // Item 41 worked from slot 7 above, so only the slot can be the reason for the 0.
    EXPECT_EQ(world->UseItemKind(41, 80, 1), 0) << "a slot outside the bag";
    EXPECT_TRUE(sink->Drain(20).empty());
}

TEST_F(EventPanelsTest, TheSearchWaitsForAllThreeSelections) {
    world->m_cPmPage = 2;
    world->m_nPmChoice[0] = 1;
    world->m_nPmChoice[1] = 4;
    // -1 stands for a selection not made yet; one of them is enough to hold the search back.
    world->m_nPmChoice[2] = -1;
    world->SendSelection();
    EXPECT_TRUE(sink->Drain(20).empty());
    world->m_nPmChoice[2] = 3;
    world->SendSelection();
    world->SendEventConfirm();
    const auto sent = sink->Drain();
    ASSERT_EQ(sent.size(), 2u);
    // The page is 2 and the choices are 1, 4 and 3, yet the body holds no 1: the first choice goes
    // out raised by one, while the other two go out as stored.
    EXPECT_EQ(sent[0].type, 0x308D);
    EXPECT_EQ(std::vector<uint8_t>(sent[0].plain.begin() + 12, sent[0].plain.end()),
              (std::vector<uint8_t>{2, 2, 4, 3}));
    EXPECT_EQ(sent[1].type, 0x3090);
    EXPECT_EQ(std::vector<uint8_t>(sent[1].plain.begin() + 12, sent[1].plain.end()),
              (std::vector<uint8_t>{2, 4, 3, 0}));
}

// ---- the board roulette's try ----

class EventPanelTooltipTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        // Fills the global tooltip, so TearDown has to release it while the world still exists.
        field_ui::CreateTooltipPanels(world, nullptr);
        hud = Window(8192);
        bar = Window(12033, false);
        world->m_pWnd20801 = panel = Window(20801);
        for (int text = 1746; text <= 1753; ++text)
            std::snprintf(StrDefTable[text], kStrDefLength, "T%d", text);
        // Overwrites the plain text the loop has just stored. The doubled percent signs leave "%d
        // %d" in the table, a pattern that the tooltip fills with hours and minutes.
        std::snprintf(StrDefTable[1751], kStrDefLength, "T1751 %%d %%d");
    }
    void TearDown() override {
        field_ui::ReleaseTooltipPanels(world);
        ControlEventTest::TearDown();
    }
    // A line object can outlive the tooltip that used it, so only visible ones count as shown.
    std::vector<std::string> ShownLines() {
        std::vector<std::string> shown;
        for (int k = 0; k < 8; ++k)
            if (g_Tooltip.pLines[k] != nullptr && g_Tooltip.pLines[k]->m_bVisible != 0)
                shown.push_back(g_Tooltip.pLines[k]->GetText());
        return shown;
    }
    SPanel* hud = nullptr;
    SPanel* bar = nullptr;
    SPanel* panel = nullptr;
};

TEST_F(EventPanelTooltipTest, TheTooltipTellsARunningRoundOrTheTimeLeft) {
    struct Case {
        int8_t stage;
        int64_t left;  // seconds from now to the stored time
        std::vector<std::string> lines;
        int height;
    };
    // 7260 seconds are 2 hours and 1 minute, hence "T1751 2 1". A time that is due or past shows
    // the other three texts, and a running round hides the time left altogether.
    const Case cases[] = {
        {1, 7260, {"T1753"}, 0},  // two lines: below the panel's own smallest height
        {0, 7260, {"T1749", "T1750", "T1751 2 1"}, 4 * 14 + 29},
        {0, 0, {"T1746", "T1747", "T1748"}, 4 * 14 + 29},
        {0, -5000, {"T1746", "T1747", "T1748"}, 4 * 14 + 29},
    };
    for (const Case& c : cases) {
        world->m_cEventStage = c.stage;
        // The stored time is in whole seconds while GameTime counts milliseconds. The sum is made
        // in 64 bits so that a negative `left` does not turn into a huge unsigned number.
        world->m_dwEventCountdownEnd = static_cast<int32_t>(static_cast<int64_t>(GameTime() / 1000) + c.left);
        EXPECT_EQ(world->HitTestPanels(10, 10), 1);
        EXPECT_EQ(ShownLines(), c.lines) << int(c.stage) << " " << c.left;
        ASSERT_NE(g_Tooltip.pPanel, nullptr);
        EXPECT_GE(g_Tooltip.pPanel->m_sW, 230);
        // A height of 0 in the table means that the exact height is not checked for that case.
        if (c.height != 0) {
            EXPECT_EQ(g_Tooltip.pPanel->m_sH, c.height);
        }
    }
}

TEST_F(EventPanelTooltipTest, NoTooltipOutsideThePanelOrWithTheBarShownOrTheHudHidden) {
    EXPECT_EQ(world->HitTestPanels(45, 10), 0) << "right of the panel";
    // Each obstacle is taken away before the next is set, so every 0 has a single cause.
    bar->Show(1);
    EXPECT_EQ(world->HitTestPanels(10, 10), 0) << "letterbox bar shown";
    bar->Show(0);
    hud->Show(0);
    EXPECT_EQ(world->HitTestPanels(10, 10), 0) << "HUD hidden";
    hud->Show(1);
    panel->Show(0);
    EXPECT_EQ(world->HitTestPanels(10, 10), 0) << "panel hidden";
}

class BoardTryTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        world->m_pBoardStrip = strip = List(19712);
        for (int r = 0; r < 8; ++r)
            strip->AddItem(
                new SListBoxImageItem(static_cast<int16_t>(100 + r), "", 0, 0, 0, 28, 28, 0, 0, 1, 0));
        // Row r holds item 100 + r. With row 1 at the top, the row that counts is row 3, two below
        // it, and its item 103 is the expected one set further down.
        strip->SetTopIndex(1);
        world->m_pBoardControls[1] = digits = Window(19746);
        world->m_pBoardControls[2] = result = Window(19747, false);
        world->m_pBoardControls[3] = tries = Text(19753);
        for (int k = 0; k < 5; ++k) world->m_pBoardButtons[k] = panels[k] = Window(19720 + k, false);
        for (int k = 0; k < 3; ++k) world->m_pBoardButtons2[k] = buttons[k] = Button(19725 + k);
        world->m_BoardState[JFieldSceneAB::kBoardExpectedRow] = 103;
        // The count of tries starts at 0, and the tests follow it from there.
        world->m_BoardState2[JFieldSceneAB::kBoardTries] = 0;
    }
    std::string Caption(int k) const { return world->m_szBoardCaptions[k]; }

    SListBox* strip = nullptr;
    SPanel* digits = nullptr;
    SPanel* result = nullptr;
    SText* tries = nullptr;
    SPanel* panels[5] = {};
    SButton* buttons[3] = {};
};

TEST_F(BoardTryTest, ThreeMissesEndTheTriesAndAFourthResultDoesNothing) {
    test_support::ScriptedRand rand({1});
    // The first two misses offer another try. The third shows T1585 instead, empties the third
    // caption and hides panel 2.
    for (int n = 1; n <= 3; ++n) {
        world->OnBoardTryResult();
        EXPECT_EQ(world->m_BoardState2[JFieldSceneAB::kBoardTries], n);
        EXPECT_EQ(Caption(0), "T1579");
        EXPECT_EQ(Caption(1), n < 3 ? "T1580" : "T1585");
        EXPECT_EQ(Caption(2), n < 3 ? "T1581" : "");
        EXPECT_EQ(digits->m_bVisible, 0);
        EXPECT_NE(result->m_bVisible, 0);
        EXPECT_EQ(panels[2]->m_bVisible, n < 3 ? 1 : 0);
        EXPECT_NE(panels[3]->m_bVisible, 0);
    }
    EXPECT_EQ(panels[3]->m_sX, 74);
    EXPECT_EQ(panels[3]->m_sY, 113);
    // A marker text: it survives only if the fourth call leaves the captions alone.
    std::strcpy(world->m_szBoardCaptions[0], "kept");
    world->OnBoardTryResult();
    EXPECT_EQ(world->m_BoardState2[JFieldSceneAB::kBoardTries], 3);
    EXPECT_EQ(Caption(0), "kept");
}

TEST_F(BoardTryTest, TheStoredFramesGoToTheSecondRowOfFramesAndTheFirstRowTakesFrameThree) {
    // The panels' image has frames to choose from.
    ASSERT_NE(g_pTextureManager, nullptr);
    // The texture set belongs to the global manager. It gets ten frames so that the numbers 3, 6,
    // 7 and 9 used here are all in range, and it is emptied again at the end.
    TextureSet* image = g_pTextureManager->GetTextureSet(0);
    image->nFrameCount = 10;
    image->pFrames = std::make_unique<TextureSetFrame[]>(10);
    SPanel* frames[2][4] = {};
    const int ids[2][4] = {{19741, 19743, 19748, 19750}, {19742, 19744, 19749, 19751}};
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 4; ++i) {
            world->m_pBoardFrames[k][i] = frames[k][i] = Window(ids[k][i]);
            // Starts at 9, a frame that no check expects, so an untouched control cannot pass.
            frames[k][i]->SetFrame(9);
        }
    }
    world->m_BoardState[JFieldSceneAB::kBoardStoredFrameA] = 6;
    world->m_BoardState[JFieldSceneAB::kBoardStoredFrameB] = 7;
    world->OnBoardTryResult();
    EXPECT_EQ(frames[1][0]->m_Sprite.nFrame, 6) << "19742";
    EXPECT_EQ(frames[1][1]->m_Sprite.nFrame, 7) << "19744";
    EXPECT_EQ(frames[0][0]->m_Sprite.nFrame, 3) << "19741";
    EXPECT_EQ(frames[0][1]->m_Sprite.nFrame, 3) << "19743";
    // An alpha byte of 0 makes the control fully transparent.
    EXPECT_EQ(frames[0][2]->m_Sprite.dwColor, 0x00FFFFFFu) << "19748";
    EXPECT_EQ(frames[1][2]->m_Sprite.dwColor, 0x00FFFFFFu) << "19749";
    // -1 marks the stored frame as used up.
    EXPECT_EQ(world->m_BoardState[JFieldSceneAB::kBoardStoredFrameA], -1);
    image->nFrameCount = 0;
    image->pFrames.reset();
}

TEST_F(BoardTryTest, AStripStoppedElsewhereDoesNothingAndAHitOrAnEndShowsItsResult) {
    // The strip still stands on 103, so the try neither counts nor shows a result.
    world->m_BoardState[JFieldSceneAB::kBoardExpectedRow] = 104;
    world->OnBoardTryResult();
    EXPECT_EQ(result->m_bVisible, 0);
    EXPECT_EQ(world->m_BoardState2[JFieldSceneAB::kBoardTries], 0);

    world->m_BoardState[JFieldSceneAB::kBoardExpectedRow] = 103;
    world->m_BoardState[JFieldSceneAB::kBoardOutcome] = 1;
    world->OnBoardTryResult();
    for (SButton* button : buttons) EXPECT_EQ(button->m_bEnabled, 0);
    EXPECT_EQ(Caption(0), "T1584");
    EXPECT_EQ(Caption(1), "T1585");
    EXPECT_NE(panels[3]->m_bVisible, 0);

    // This outcome has to come last: it clears the item of row 3 to -1, after which the strip no
    // longer shows 103. The buttons were disabled by outcome 1, so finding them enabled proves
    // that this call did it.
    world->m_BoardState[JFieldSceneAB::kBoardOutcome] = 2;
    world->OnBoardTryResult();
    EXPECT_EQ(dynamic_cast<SListBoxImageItem*>(strip->GetItem(3))->m_sItemId, -1);
    EXPECT_EQ(Caption(0), "T1582");
    EXPECT_EQ(Caption(1), "T1583");
    EXPECT_NE(panels[1]->m_bVisible, 0);
    for (SButton* button : buttons) EXPECT_NE(button->m_bEnabled, 0);
}

// ---- the frame's event work ----

class EventFrameTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        for (int k = 0; k < 4; ++k) world->m_pWnd24737Controls[k] = scores[k] = Text(24738 + k);
        // The first two pairs belong to one match and the last two to the other. A negative number
        // and the largest 32-bit value check that the texts are signed and not cut.
        const int32_t pairs[4][2] = {{1, 2}, {3, -4}, {5, 6}, {7, 2147483647}};
        std::memcpy(world->m_nScorePairs, pairs, sizeof(pairs));
        // The event objects live in a real container, found by their keys.
        kept = world->m_pHumanContainer;
        world->m_pHumanContainer = objects = new JHumanContainer;
    }
    void TearDown() override {
        // Only the container made here is deleted; the world gets its own back before the base
        // TearDown works with it.
        delete objects;
        world->m_pHumanContainer = kept;
        ControlEventTest::TearDown();
    }
    std::vector<std::string> Scores() {
        std::vector<std::string> texts;
        for (SText* text : scores) texts.push_back(text->GetText());
        return texts;
    }
    // A live character of that key at (x, z) with a model, so that its effects start.
    JHuman* Object(int nSlot, int nKey, float x, float z) {
        // Writes straight into a slot of the container. Skin type 0 makes the slot a live
        // character, and -1 later takes it out of the search.
        JHuman& human = objects->m_pHumans[static_cast<size_t>(nSlot)];
        human.m_sSkinType = 0;
        human.m_cKind = static_cast<uint8_t>(nKey);
        human.m_fX = x;
        human.m_fZ = z;
        human.m_pSkinModel = new JSkinMesh(nullptr, 0, 4, 0, 0, 0);
        // The model has no file behind it, so it is marked as loaded by hand.
        human.m_pSkinModel->m_bLoading = 0;
        return &human;
    }

    SText* scores[4] = {};
    JHumanContainer* kept = nullptr;
    JHumanContainer* objects = nullptr;
};

TEST_F(EventFrameTest, EachMatchShowsItsTwoScorePairsAndTheNoticeComesOnceAfterFiveSeconds) {
    const DWORD t = GameTime();
    world->ShowEventScores1099(t);
    EXPECT_EQ(Scores(), (std::vector<std::string>{"1", "2", "3", "-4"}));
    // Exactly 5000 ms are not enough, as the call with t shows; t + 1 makes 5001 and brings the
    // notice.
    world->m_dwMatchNoticeTime = t - 5000;
    world->ShowEventScores10AA(t);
    EXPECT_EQ(Scores(), (std::vector<std::string>{"5", "6", "7", "2147483647"}));
    EXPECT_EQ(Notice(), blank) << "not yet: five seconds are not past";
    EXPECT_EQ(world->m_dwMatchNoticeTime, t - 5000);

    const int rows = system_list->m_sCount;
    world->ShowEventScores10AA(t + 1);
    EXPECT_EQ(Notice(), "T2117");
    ASSERT_EQ(system_list->m_sCount, rows + 1);
    EXPECT_EQ(LastRow(), "T2117");
    EXPECT_EQ(system_list->GetItem(rows)->m_Font.dwTextColor, 0xFFFFFF00u);
    // The time is set to 0 when the notice is given, which is why the call a minute later stays
    // silent.
    EXPECT_EQ(world->m_dwMatchNoticeTime, 0u);
    ForgetNotice();
    world->ShowEventScores10AA(t + 60000);
    EXPECT_EQ(Notice(), blank) << "once";
    EXPECT_EQ(system_list->m_sCount, rows + 1);

    // A missing text is passed over; the others are written.
    world->m_pWnd24737Controls[1] = nullptr;
    scores[1]->SetText("kept");
    world->ShowEventScores1099(t);
    EXPECT_EQ(Scores(), (std::vector<std::string>{"1", "kept", "3", "-4"}));
}

TEST_F(EventFrameTest, ThreeSecondsAfterTheirMoveTheFirstObjectWalksToTheSecondAndBothShowTheirEffects) {
    // Key 24 is the object that walks and key 23 the one it walks to; the slots 3 and 7 play no
    // part in finding them.
    JHuman* first = Object(3, 24, 100, 100);
    JHuman* second = Object(7, 23, 130, 140);
    first->AddEffect(1522);
    const DWORD t = GameTime();
    world->m_ZoneEvent.dwMoveTime = t;
    world->UpdateEventEffects(t + 2999);
    EXPECT_EQ(world->m_ZoneEvent.dwMoveTime, t);
    EXPECT_EQ(first->FindEffect(1532), -1);
    EXPECT_GE(first->FindEffect(1522), 0);

    world->UpdateEventEffects(t + 3000);
    EXPECT_EQ(world->m_ZoneEvent.dwMoveTime, 0u);
    EXPECT_FLOAT_EQ(first->m_fPathTargetX, 130);
    EXPECT_FLOAT_EQ(first->m_fPathTargetZ, 100) << "only across, at its own depth";
    // The angle is measured from the z axis, with the x distance first: 130 - 100 = 30 and 140 -
    // 100 = 40. It points at the second object although the path goes along x only.
    EXPECT_NEAR(first->m_fTargetAngle, std::atan2(30.0f, 40.0f), 1e-5) << "facing the second";
    EXPECT_GE(first->FindEffect(1532), 0);
    EXPECT_GE(first->FindEffect(1525), 0);
    EXPECT_EQ(first->FindEffect(1522), -1);
    EXPECT_GE(second->FindEffect(1526), 0);
    EXPECT_EQ(second->FindEffect(1532), -1);

    // Without the second object nothing happens and the move keeps waiting.
    JHuman* lone = Object(9, 24, 100, 100);
    // Both earlier objects leave the search, so that key 24 now finds `lone` and key 23 finds
    // nothing.
    first->m_sSkinType = -1;
    second->m_sSkinType = -1;
    // Set again because the move carried out above cleared it.
    world->m_ZoneEvent.dwMoveTime = t;
    world->UpdateEventEffects(t + 9000);
    EXPECT_EQ(world->m_ZoneEvent.dwMoveTime, t);
    EXPECT_EQ(lone->FindEffect(1532), -1);
    EXPECT_FLOAT_EQ(lone->m_fPathTargetX, 0);
    // Not announced: nothing either.
    world->m_ZoneEvent.dwMoveTime = 0;
    // Now there is a second object and 9000 ms are past, so only the move time of 0 can hold the
    // walk back; 0 means no move is announced and not a move long overdue.
    Object(11, 23, 150, 100);
    world->UpdateEventEffects(t + 9000);
    EXPECT_EQ(lone->FindEffect(1532), -1);
}

}  // namespace
}  // namespace control_events_test
