// The window timers on a scripted clock: a roulette, the guild list, the war banner, the cast bar,
// the 180-second countdown and the refine and service reels.
#include <algorithm>
#include <cstring>

#include "data/refining_records.h"
#include "frame/veyl_app.h"
#include "hud_fixture.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box_item.h"

namespace hud_test {
namespace {

// Drives UpdateWindowTimers with times the tests choose, so that a timer's edge can be hit to the
// millisecond. A test puts a start or end time into the scene's fields, calls the routine with
// rising times and then reads back fields, control texts and the log of calls in s->calls. The
// reel tests use a second fixture that adds a window's controls, two bag items and a cost entry,
// and a helper that runs a whole spin.
class WindowTimersTest : public HudTest {
protected:
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(s->calls.begin(), s->calls.end(), call));
    }
};

TEST_F(WindowTimersTest, ARouletteWithoutTickWidthCountsDownWithoutScrollingAndEndsOnce) {
    SListBox* strip = List(19712);
    for (int k = 0; k < 12; ++k) strip->AddItem(new SListBoxItem("x", 0xFFFFFFFF, 0, 0, 28, 28, 0, 0, 0, 0));
    s->m_pBoardStrip = strip;
    s->m_BoardRoulette.dwStart = 1000;
    s->m_BoardRoulette.nTickWidth = 0;
    s->m_BoardRoulette.nSecondsLeft = 2;
    // The clock runs to 6000, well past the two seconds the roulette has, so a second BoardTry()
    // would be counted as well.
    for (DWORD t = 1000; t <= 6000; t += 20) s->UpdateWindowTimers(t);
    EXPECT_EQ(strip->m_nTopIndex, 0);
    EXPECT_EQ(s->m_BoardRoulette.nSecondsLeft, 0);
    EXPECT_EQ(Count("BoardTry()"), 1);
    EXPECT_EQ(s->m_BoardRoulette.dwStart, 0u);
}

TEST_F(WindowTimersTest, ARandomBoardTurnsItsStripAndShowsTheTryWhenItsSecondsRunOut) {
    SListBox* strip = List(19712);
    for (int k = 0; k < 12; ++k) strip->AddItem(new SListBoxItem("x", 0xFFFFFFFF, 0, 0, 28, 28, 0, 0, 0, 0));
    s->m_pBoardStrip = strip;
    char msg[24] = {};
    // The packet carries its size at offset 0 and its type at offset 6; the rest of the 24 bytes
    // stays zero.
    const uint16_t size = sizeof(msg), type = 0x1060;
    std::memcpy(msg, &size, 2);
    std::memcpy(msg + 6, &type, 2);
    s->OnPacketRandomBoard(msg);
    // The handler stamps the start itself, so the times below are counted from that stamp and not
    // from a fixed number.
    const DWORD start = s->m_BoardRoulette.dwStart;
    ASSERT_NE(start, 0u);
    // One row a tick, a tick every 80 ms.
    for (DWORD t = start; t <= start + 100; t += 10) s->UpdateWindowTimers(t);
    // Ticks fall at start and at start + 80, and the next is due at start + 160, so the calls up
    // to start + 100 move the strip two rows.
    EXPECT_EQ(strip->m_nTopIndex, 2);
    for (DWORD t = start + 110; t <= start + 5000; t += 10) s->UpdateWindowTimers(t);
    EXPECT_EQ(Count("BoardTry()"), 0);
    // The try must be absent up to 5000 ms after the start and come once by 8000 ms.
    for (DWORD t = start + 5010; t <= start + 8000; t += 10) s->UpdateWindowTimers(t);
    EXPECT_EQ(Count("BoardTry()"), 1);
}

TEST_F(WindowTimersTest, ARouletteTicksOncePerWindowAndWrapsBeforeTheLastFiveRows) {
    SListBox* strip = List(26552);
    for (int k = 0; k < 8; ++k) strip->AddItem(new SListBoxItem("x", 0xFFFFFFFF, 0, 0, 28, 28, 0, 0, 0, 0));
    s->m_pWnd26548Strip = strip;
    s->m_ItemRoulette.dwStart = 1000;
    s->m_ItemRoulette.nTickWidth = 40;
    s->m_ItemRoulette.nSecondsLeft = 5;
    std::vector<int> tops;
    // The times from 1000 to 1380 cover five 80 ms windows, beginning at 1000, 1080, 1160, 1240
    // and 1320. A top is recorded when it differs from the one before, so the calls inside a
    // window that do not tick add nothing.
    for (DWORD t = 1000; t < 1400; t += 20) {
        s->UpdateWindowTimers(t);
        if (tops.empty() || tops.back() != strip->m_nTopIndex) tops.push_back(strip->m_nTopIndex);
    }
    // One tick per 80 ms window; rows 8 - 5 = 3 wrap the top back to 0.
    EXPECT_EQ(tops, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(s->m_ItemRoulette.nStep, 3 + 5);
}

TEST_F(WindowTimersTest, TheGuildListIsRebuiltOnce5000MsAfterItsMessage) {
    s->m_dwGuildListTimer = 1000;
    // 5999 is 4999 ms after the message and still too early; 6000 is due. The call at 6100 shows
    // that the timer does not fire again.
    s->UpdateWindowTimers(5999);
    EXPECT_EQ(Count("GuildList()"), 0);
    s->UpdateWindowTimers(6000);
    s->UpdateWindowTimers(6100);
    EXPECT_EQ(Count("GuildList()"), 1);
}

TEST_F(WindowTimersTest, TheWarBannerShowsOnlyInTheLast120Seconds) {
    // The doubled percent sign leaves "%d" in the table, where the timer routine finds it as the
    // format for the seconds.
    std::snprintf(StrDefTable[331], kStrDefLength, "war ends in %%d");
    const struct {
        DWORD left;
        // The cases sit on whole-second edges: 120999 ms count as 120 s and show, 121000 as 121 s
        // and do not; 1000 ms is the last second shown, and 999 rounds down to 0.
        bool shown;
    } cases[] = {{121000, false}, {120999, true}, {1000, true}, {999, false}, {0, false}};
    for (const auto& c : cases) {
        // Cleared before each case, so a pointer found afterwards was set by this call.
        g_pBannerText = nullptr;
        s->m_dwNationWarEnd = 500000;
        s->UpdateWindowTimers(500000 - c.left);
        EXPECT_EQ(g_pBannerText != nullptr, c.shown) << c.left;
        if (c.shown) {
            EXPECT_EQ(g_dwBannerTime, 500000 - c.left - 5000);
        }
    }
    // The text is left from the case with 1000 ms to go; the two cases after it show no banner and
    // do not rewrite it.
    EXPECT_STREQ(s->m_szWarBannerText, "war ends in 1");
    g_pBannerText = nullptr;
    g_dwBannerTime = 0;
}

TEST_F(WindowTimersTest, TheCastBarFillsWithTheCast) {
    SPanel* panel = Panel(8578);
    panel->Show(0);
    s->m_pSpellBarControls[0] = panel;
    s->m_pSpellBarControls[1] = Panel(8579, 0, 18);
    s->m_pSpellBarControls[2] = Text(8581);
    Skill(1000).nCastTime = 2000;
    s->m_nCastingSkill = 1000;
    s->m_dwCastStartTime = 1000;
    // 1000 of the 2000 ms have passed, so the bar is half of its full 210 pixels: 105.
    s->UpdateWindowTimers(2000);
    EXPECT_EQ(panel->m_bVisible, 1);
    EXPECT_EQ(s->m_pSpellBarControls[1]->m_sW, 105);
    EXPECT_EQ(TextOf(s->m_pSpellBarControls[2]), " 1.0T78");

    s->m_dwCastStartTime = 0;
    s->m_dwCastCaptionTime = 3000;
    // With no cast running, the caption time keeps the panel up for 2000 ms: at 5000 it still
    // stands, 5001 clears the time, and the call after that hides the panel.
    s->UpdateWindowTimers(5000);
    EXPECT_EQ(s->m_pSpellBarControls[1]->m_sW, 0);
    EXPECT_EQ(panel->m_bVisible, 1);
    s->UpdateWindowTimers(5001);
    EXPECT_EQ(s->m_dwCastCaptionTime, 0u);
    s->UpdateWindowTimers(5002);
    EXPECT_EQ(panel->m_bVisible, 0);
}

TEST_F(WindowTimersTest, The180SecondCountdownShowsMinutesThenSecondsAndEndsWithoutResult) {
    s->m_pWnd18645 = Panel(18645);
    s->m_pWnd18645Controls[1] = Text(18648);
    s->m_pWnd18645Controls[2] = Panel(18649, 210, 18);
    // The end is kept in seconds while the clock runs in milliseconds: 1000 s is 1000000 ms, so at
    // 910000 there are 90 s left. That is half of 180, hence a bar of 105 out of 210 pixels, and
    // one whole minute in the text.
    s->m_dwCountdown180End = 1000;
    s->m_byCountdown180State = 1;
    s->UpdateWindowTimers(910000);  // 90 s left
    EXPECT_EQ(TextOf(s->m_pWnd18645Controls[1]), "1T79");
    EXPECT_EQ(s->m_pWnd18645Controls[2]->m_sW, 105);
    s->UpdateWindowTimers(970000);
    EXPECT_EQ(TextOf(s->m_pWnd18645Controls[1]), "30T78");
    s->UpdateWindowTimers(1000000);  // the end
    EXPECT_EQ(s->m_dwCountdown180End, 0u);
    EXPECT_EQ(s->m_byBattleCountdownResult, 255);
    EXPECT_EQ(s->m_pWnd18645->m_bVisible, 0);
    EXPECT_EQ(s->m_byCountdown180State, 0);
}

// Sets up the refine window for a spin: its controls, a sword in bag slot 4, a material in slot 5
// and the one cost entry the sword leads to.
class ReelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        const int ids[11] = {29005, 29006, 29007, 29009, 29010, 29011, 29012, 29015, 29016, 29021, 29022};
        for (int k = 0; k < 11; ++k) {
            // Controls 7 and 8 are the texts that Cost() and Name() read; 3 to 6 must be grids,
            // and the others are plain panels.
            if (k == 7 || k == 8)
                s->m_pItemWnd28999Controls[k] = Text(ids[k]);
            else if (k >= 3 && k <= 6)
                s->m_pItemWnd28999Controls[k] = AddControl(new SGridBox(1, 1, 0, 0, 40, 40), ids[k]);
            else
                s->m_pItemWnd28999Controls[k] = Panel(ids[k]);
        }
        std::snprintf(StrDefTable[933], kStrDefLength, " x%%d");
        ItemRecord& stone = Item(20447, 1);
        std::snprintf(stone.szName, sizeof(stone.szName), "Stone");
        ItemRecord& sword = Item(1100, 1);
        sword.nLevel = 2;
        sword.nField444 = 3;
        sword.cSecondGrade = 2;
        // The table holds 14 entries for each grade, both counted from 1: grade 2 with nField444
        // at 3 gives index 1 * 14 + 2 = 16.
        g_StoneReinforce[(2 - 1) * 14 + 3 - 1].dwMoney = 4500;
        Record().Bag[4].wItemId = 1100;
        Record().Bag[4].wCount = 1;
        Record().Bag[5].wItemId = 600;
        Record().Bag[5].wCount = 3;
    }
    void TearDown() override {
        // The cost table is process-wide, so the entry would otherwise reach later tests.
        std::memset(g_StoneReinforce, 0, sizeof(g_StoneReinforce));
        HudTest::TearDown();
    }
    // Spins the reels to their stops with the result code.
    void Spin(int result) {
        // The slots hold bag positions, 4 for the sword and 5 for the material, with -1 for an
        // empty one. They are filled anew here because a spin may empty them.
        int32_t* slots = s->m_nItemWnd28999Slots;
        slots[0] = 4;
        slots[1] = 5;
        slots[2] = -1;
        s->m_nRefineResult = result;
        for (int i = 0; i < 3; ++i) s->m_nRefineReelStops[i] = 500 + 200 * i;
        s->m_dwItemWnd28999ResultTime = 1000;
        ForgetNotice();
        for (DWORD t = 1000; t <= 2000; t += 50) s->UpdateWindowTimers(t);
    }
    std::string Cost() { return TextOf(s->m_pItemWnd28999Controls[7]); }
    std::string Name() { return TextOf(s->m_pItemWnd28999Controls[8]); }
};

TEST_F(ReelTest, TheReelsStopInTurnAndTheResultDecidesTheSlots) {
    const struct {
        int result;
        const char* notice;
        bool kept;
    } cases[] = {{0, "T2295", false}, {1, "T2294", true}, {7, "T2293", true}};
    // Result 0 empties the slots and blanks both texts; 1 and 7 keep the items and work out cost
    // and name again.
    for (const auto& c : cases) {
        Spin(c.result);
        EXPECT_EQ(s->m_dwItemWnd28999ResultTime, 0u) << c.result;
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(s->m_nItemWnd28999Slots[0], c.kept ? 4 : -1) << c.result;
        EXPECT_EQ(Cost(), c.kept ? "4500" : " ");
        EXPECT_EQ(Name(), c.kept ? "Stone x1" : " ");
    }
}

TEST_F(ReelTest, AnUpgradeAtTheTopOrAMaterialGoneEmptiesTheSlots) {
    // Result 7 keeps the slots at value 3, as the test above shows; at 14 there is no further
    // step, so they are emptied.
    g_ItemList[1100].nField444 = 14;
    Spin(7);
    EXPECT_EQ(s->m_nItemWnd28999Slots[0], -1);
    // Back to 3, so that the missing material in bag slot 5 is the one reason left for the second
    // emptying.
    g_ItemList[1100].nField444 = 3;
    Record().Bag[5].wItemId = 0;
    Spin(1);
    EXPECT_EQ(s->m_nItemWnd28999Slots[0], -1);
}

TEST_F(ReelTest, ACostOutsideTheTableLeavesTheTextBlank) {
    g_ItemList[1100].nLevel = 9;  // grade 9: no entry
    static_cast<SText*>(s->m_pItemWnd28999Controls[7])->SetText(" ");
    Spin(1);
    EXPECT_EQ(Cost(), " ");
    // A cost that cannot be looked up does not empty the slots; the sword stays in place.
    EXPECT_EQ(s->m_nItemWnd28999Slots[0], 4);
}

TEST_F(WindowTimersTest, TheServiceReelsResetTheWindowOnceAllStand) {
    for (int k = 0; k < 3; ++k) s->m_pItemProcessTriple[k] = Panel(13070 + k);
    // The stops differ, 100, 200 and 300, so the reels come to rest one after another and the
    // reset has to wait for the third.
    for (int i = 0; i < 3; ++i) s->m_nServiceReelStops[i] = 100 * (i + 1);
    s->m_dwServiceReelStart = 1000;
    for (DWORD t = 1000; t <= 1500; t += 50) s->UpdateWindowTimers(t);
    EXPECT_EQ(Count("ResetServiceWindow()"), 1);
    EXPECT_EQ(s->m_dwServiceReelStart, 0u);
    // The last reel stands exactly on its stop, with no overshoot from the 50 ms steps.
    EXPECT_FLOAT_EQ(static_cast<SPanel*>(s->m_pItemProcessTriple[2])->m_Sprite.fSrcOffsetY, 300.0f);
}

}  // namespace
}  // namespace hud_test
