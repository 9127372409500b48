// The dungeon entry times (the time zone is pinned to UTC): the 06:00 reopening of the daily
// entries, the week of the weekly entries in the four-row editions, the notice naming the first
// daily entry that went away, and the editions without entry windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/edition.h"
#include "data/strdef_table.h"
#include "message_box_purposes_fixture.h"
#include "platform/system/system.h"
#include "ui/text_rows.h"

namespace dungeon_times {
// Writes entry stamps into the scene's raw stamp bytes, refreshes the dungeon lists and compares
// the rows as text. ReopeningTime is declared here by hand so that it can be tested directly. The
// clock returns the fixture's now, noon on 10 March 2026, so the hours left in the rows are fixed
// numbers. Stamps stay set within a test, and a later refresh shows earlier ones too.
int64_t ReopeningTime(int64_t llStamp);
}

namespace control_events_test {
namespace {

// A tm counts years from 1900 and months from 0. timegm reads it as UTC whatever the time zone is.
int64_t Utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

class DungeonTimesTest : public PurposeTest {
protected:
    // tzset makes the changed TZ variable take effect before a date is printed.
    void SetUp() override {
        PurposeTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        time_list = List(16900);
        Text(16901);
        s->m_pWnd25857 = Window(25857, false);
        s->m_pControl25859 = weekly = List(25859);
        s->m_pWnd29632 = Window(29632, false);
        s->m_pControl29634 = daily = List(29634);
        for (int k = 0; k < 38; ++k) std::snprintf(s->m_szDungeonNames[k], 64, "D%d", k);
        // The doubled percent sign leaves "gone %s" in the table, a format that still has its
        // place for the name.
        std::snprintf(StrDefTable[2346], kStrDefLength, "gone %%s");
        platform::SetWallClockSource([this] { return now; });
    }
    // The clock source holds this fixture's pointer, so it is taken out before the fixture goes
    // away.
    void TearDown() override {
        platform::SetWallClockSource({});
        PurposeTest::TearDown();
    }
    // Stamps are 32-bit values from byte 12 on: entry 2 starts at byte 20.
    void SetStamp(int k, int32_t stamp) { std::memcpy(s->m_DungeonStamps + 12 + 4 * k, &stamp, 4); }
    std::string RowOf(SListBox* list, int row) { return list->GetItem(row)->GetText(); }

    SListBox* time_list = nullptr;
    SListBox* weekly = nullptr;
    SListBox* daily = nullptr;
    int64_t now = Utc(2026, 3, 10, 12, 0);
};

TEST_F(DungeonTimesTest, DailyEntriesReopenAtTheFirstSixOClockAfterTheirStamp) {
    EXPECT_EQ(dungeon_times::ReopeningTime(Utc(2026, 3, 10, 5, 59)), Utc(2026, 3, 10, 6, 0));
    // A stamp at exactly 06:00 waits for the next day's 06:00.
    EXPECT_EQ(dungeon_times::ReopeningTime(Utc(2026, 3, 10, 6, 0)), Utc(2026, 3, 11, 6, 0));
    EXPECT_EQ(dungeon_times::ReopeningTime(Utc(2026, 12, 31, 23, 0)), Utc(2027, 1, 1, 6, 0));
    g_nEdition = 8;
    // Edition 8 keeps its dates four hours behind UTC: 09:59 UTC is 05:59 there.
    EXPECT_EQ(dungeon_times::ReopeningTime(Utc(2026, 3, 10, 9, 59)), Utc(2026, 3, 10, 10, 0));
}

TEST_F(DungeonTimesTest, FourRowEditionsShowTheWeeklyEndAWeekLessAMinuteLater) {
    g_nEdition = 5;
    SetStamp(31, static_cast<int32_t>(Utc(2026, 3, 10, 12, 0)));
    s->RefreshDungeonTimeList();
    ASSERT_EQ(time_list->m_sCount, 4);
    // The end is seven days less a minute away, 167 hours and 59 minutes, shown as 167 whole
    // hours.
    EXPECT_EQ(RowOf(time_list, 0), "<R>D31</R><W> - T739(167T80)</W>");
    EXPECT_EQ(RowOf(time_list, 1), "[T766: 2026/03/10 12:00]");
    EXPECT_EQ(RowOf(time_list, 2), "[T781: 2026/03/17 11:59]");
    g_nEdition = 3;
    SetStamp(2, static_cast<int32_t>(Utc(2026, 3, 10, 8, 0)));
    s->RefreshDungeonTimeList();
    // Entry 31 is still stamped, so two entries of three rows each are listed. Row 4 is its second
    // row, and its end date is now the bare stamp.
    ASSERT_EQ(time_list->m_sCount, 6) << "three rows an entry";
    // The 08:00 stamp reopens at 06:00 the next day, 18 hours after noon.
    EXPECT_EQ(RowOf(time_list, 0), "<R>D2</R><W> - T739(18T80)</W>");
    EXPECT_EQ(RowOf(time_list, 4), "[T781: 2026/03/10 12:00]");
}

TEST_F(DungeonTimesTest, AVanishedDailyEntryIsNamedOnlyTheFirstInTheOldOrder) {
    for (int k : {1, 4, 7}) SetStamp(k, static_cast<int32_t>(now - 3600));
    s->RefreshDungeonDailyList();
    ASSERT_EQ(daily->m_sCount, 3);
    EXPECT_EQ(RowOf(daily, 0), "D1 - T739(18T80)");
    // The row item carries the entry number, here 4 in row 1.
    EXPECT_EQ(dynamic_cast<SListBoxCountItem*>(daily->GetItem(1))->m_nCount, 4);
    SetStamp(1, 0);
    // A negative stamp removes an entry just as 0 does. Entries 1 and 7 both vanish, but the
    // notice names D1 alone.
    SetStamp(7, -5);
    ForgetNotice();
    s->RefreshDungeonDailyList();
    EXPECT_EQ(daily->m_sCount, 1);
    EXPECT_EQ(Notice(), "gone D1");
}

TEST_F(DungeonTimesTest, EditionSevenLeavesTheEntryWindowsEmpty) {
    g_nEdition = 7;
    SetStamp(3, static_cast<int32_t>(now));
    SetStamp(33, static_cast<int32_t>(now));
    s->RefreshDungeonDailyList();
    s->RefreshDungeonWeeklyList();
    EXPECT_EQ(daily->m_sCount, 0);
    EXPECT_EQ(weekly->m_sCount, 0);
    s->RefreshDungeonTimeList();
    // The time list still shows both entries, at four rows each.
    EXPECT_EQ(time_list->m_sCount, 8);
    g_nEdition = 0;
    s->ToggleDungeonWeeklyWindow();
    EXPECT_TRUE(s->IsControlShown(25857));
    // Of the two stamps, only entry 33 belongs to the weekly list.
    ASSERT_EQ(weekly->m_sCount, 1) << "shown, the list is rebuilt";
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, s->m_pWnd25857);
    s->ToggleDungeonWeeklyWindow();
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, nullptr);
}

}  // namespace
}  // namespace control_events_test
