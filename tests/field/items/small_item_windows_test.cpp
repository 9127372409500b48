// Small item windows: the ranking's previous month across the new year, the number window emptied
// on closing, the service window's draw refused with a full bag, and the periodic query repeated
// and given up ten seconds after its start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/strdef_table.h"
#include "item_window_fixture.h"
#include "platform/system/system.h"
#include "ui/spanel.h"

namespace item_test {
namespace {

class SmallItemWindowsTest : public ItemWindowTest {};

TEST_F(SmallItemWindowsTest, ARankingInJanuaryNamesDecember) {
    // The table rows are format strings themselves; the doubled percent sign leaves a single one
    // in the row for the window to fill in.
    std::snprintf(StrDefTable[1084], kStrDefLength, "month %%d");
    std::snprintf(StrDefTable[1083], kStrDefLength, "%%s in %%d");
    SText* period = Text(18177);
    SText* own = Text(18179);
    SListBox* list = List(18070);
    std::snprintf(s->m_RankingLists[0].szNames[0], 16, "Ann");
    s->m_RankingLists[0].nValues[0] = 40;
    // One full day into January in UTC, so it is January in any time zone. The month before is
    // then 12 and not 0.
    platform::SetWallClockSource([] { return int64_t{1767312000}; });  // 2026-01-02 UTC
    s->RefreshRankingList();
    EXPECT_EQ(std::string(period->GetText()), "month 12");
    // Just the end of the line is compared, the part that carries the month.
    EXPECT_EQ(std::string(own->GetText()).substr(std::string(own->GetText()).size() - 5), "in 12");
    EXPECT_EQ(list->m_sCount, 1) << "rows without a name are left out";
}

TEST_F(SmallItemWindowsTest, ClosingTheNumberWindowEmptiesAllFourDigits) {
    SPanel* window = Window(28800);
    SPanel* displays[4];
    for (int k = 0; k < 4; ++k) s->m_pPinDisplays[k] = displays[k] = Window(28828 + k, false);
    // Three of four digits, so one display is still hidden when the window closes, and closing has
    // to cope with a partly filled row.
    for (int digit : {7, 3, 9}) s->EnterNumberDigit(digit);
    EXPECT_NE(displays[2]->m_bVisible, 0);
    EXPECT_EQ(displays[3]->m_bVisible, 0);
    s->CloseNumberWindow();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s->m_nFourSlotEntries[k], -1);
        EXPECT_EQ(displays[k]->m_bVisible, 0);
    }
    EXPECT_EQ(window->m_bVisible, 0);
    EXPECT_EQ(s->m_sWindow28800Slot, -1);
}

TEST_F(SmallItemWindowsTest, TheServiceDrawWithAFullBagSendsNothing) {
    s->m_pBoardWnd = Window(19713);
    // Fills all 80 bag slots. Later the last one alone is emptied, which shows that a single free
    // slot is enough and that the search reaches slot 79.
    for (int slot = 0; slot < 80; ++slot) Bag(slot, 8262);
    s->OnServiceButton(3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(s->m_pBoardWnd->m_bVisible, 0);
    Bag(79, 0);
    s->OnServiceButton(3);
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x2023);
}

TEST_F(SmallItemWindowsTest, ThePeriodicQueryRepeatsEveryThreeSecondsUntilAGapOfTenSeconds) {
    s->StartPeriodicQuery();
    EXPECT_EQ(Sent().size(), 1u);
    s->StartPeriodicQuery();
    EXPECT_TRUE(Sent().empty()) << "one query at a time";
    int sent = 0;
    // Forty frames of 500 ms make 20 seconds, which hold six periods of three seconds; a seventh
    // would end at 21. The query is still alive after that, so the ten seconds are not counted
    // from StartPeriodicQuery.
    for (int step = 0; step < 40; ++step) {
        s->UpdatePeriodicRequest(Advance(500));
        sent += static_cast<int>(Sent().size());
    }
    EXPECT_EQ(sent, 6) << "every three seconds while the frames come";
    EXPECT_NE(s->m_nPeriodicRequest, 0);
    // One frame after a gap of just over ten seconds ends the query instead of sending it again.
    s->UpdatePeriodicRequest(Advance(10001));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->m_nPeriodicRequest, 0);
}

}  // namespace
}  // namespace item_test
