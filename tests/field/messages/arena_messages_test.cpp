// The arena messages: the countdown (its title from the schedule or the table, the minute notice,
// one request box), the battle status, the members' sides, the room list cleared and the
// battle progress.
#include <gmock/gmock.h>

#include "battle_fixture.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace wt = test_support::war_type;
using testing::ElementsAre;
using testing::IsEmpty;

class ArenaTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        countdown = AddControl(NewPanel(), 18645);
        Show(countdown, false);
        AddText(18647);
        // The doubled percent signs leave "%s in %d" in the table, which the notice fills with the
        // title and the minutes.
        std::snprintf(StrDefTable[1235], kStrDefLength, "%%s in %%d");
        std::snprintf(StrDefTable[1214], kStrDefLength, "<G>Duel</G>");
    }
    void TearDown() override {
        // The edition is global and one test sets it to 2; put back so the tests after it run with
        // 0.
        g_nEdition = 0;
        BattleTest::TearDown();
    }
    static std::vector<uint8_t> Countdown(int32_t seconds, int32_t schedule) {
        return ts::Int32Message(wt::kArenaCountdown, {seconds, schedule});
    }
    // A schedule row is 34 bytes. The name is copied without a terminator and cut at 34, so a
    // longer one can't run into the next row.
    void Schedule(int index, const std::string& name) {
        std::memcpy(g_EGBSchedule + 34 * index, name.data(), std::min<size_t>(name.size(), 34));
    }

    SPanel* countdown = nullptr;
};

TEST_F(ArenaTest, ACountdownOfAMinuteOrMoreIsAnnouncedInMinutes) {
    Schedule(2, "Storm cup");
    SetGameTime(10000);
    Deliver(Countdown(59, 2));
    EXPECT_THAT(SystemRows(), IsEmpty());
    // The end is kept in whole seconds: 10000 ms of game time are 10, plus 59 makes 69. At 59
    // seconds no notice is due yet.
    EXPECT_EQ(world->m_dwArenaCountdownEnd, 69u);
    EXPECT_EQ(world->m_byArenaSchedule, 2);
    EXPECT_EQ(TextOf(18647), "<G>Storm cup</G>");
    EXPECT_TRUE(IsShown(18645));
    EXPECT_EQ(world->m_byArenaCountdownState, 1);

    // 120 / 60 gives the 2 in the notice. The window is already up from the first message, and the
    // notice comes all the same.
    Deliver(Countdown(120, 2));
    EXPECT_EQ(Notice(), "Storm cup in 2");
    EXPECT_THAT(SystemRows(), ElementsAre("Storm cup in 2"));
    EXPECT_EQ(SystemRowColour(0), 0xFFAAAAAAu);
}

TEST_F(ArenaTest, AnIndexWithoutAnEntryTakesATableTitleAndTheNoticeLeavesItsMarkUpOut) {
    const struct {
        int32_t schedule;
        // The results fit a remainder by four, with negative numbers going to 0: 5 gives 1, 14
        // gives 2 and 0x7FFFFFFF gives 3. The title is then row 1213 plus that index.
        uint8_t index;
    } cases[] = {{5, 1}, {-1, 0}, {14, 2}, {-7, 0}, {0x7FFFFFFF, 3}};
    for (const auto& c : cases) {
        // Hidden first, so each case opens the window anew and sets its title.
        Show(countdown, false);
        Deliver(Countdown(60, c.schedule));
        EXPECT_EQ(world->m_byArenaSchedule, c.index) << c.schedule;
        EXPECT_EQ(TextOf(18647), StrDef(1213 + c.index)) << c.schedule;
    }
    Show(countdown, false);
    Deliver(Countdown(60, 1));
    EXPECT_EQ(TextOf(18647), "<G>Duel</G>");
    EXPECT_EQ(Notice(), "Duel in 1");
}

TEST_F(ArenaTest, TheWindowWaitsWhileShownOrInABattleAndTheRequestBoxOpensOnce) {
    Schedule(0, "Cup");
    // A faction other than 0 counts as being in a battle: the window stays hidden, though the
    // request state still goes to 1.
    g_sOwnFaction = 1;
    Deliver(Countdown(30, 0));
    EXPECT_FALSE(IsShown(18645));
    EXPECT_EQ(world->m_byArenaCountdownState, 1);
    g_sOwnFaction = 0;
    world->m_byArenaCountdownState = 3;
    Deliver(Countdown(30, 0));
    EXPECT_EQ(world->m_byArenaCountdownState, 3) << "no second box";
    EXPECT_TRUE(IsShown(18645));

    // In edition 2 at this position the message is ignored: the end stays at the 30 seconds of the
    // countdown before, not 600.
    g_nEdition = 2;
    own->m_fX = 300;
    own->m_fZ = 100;
    Deliver(Countdown(600, 0));
    EXPECT_EQ(world->m_dwArenaCountdownEnd, GameTime() / 1000 + 30) << "the quiet zone of edition 2";
}

TEST_F(ArenaTest, TheStatusNeedsItsSizeAndEndsTheCountdownsBox) {
    SetGameTime(1000);
    // A message cut to 20 bytes must change nothing, so the end is still 0.
    Deliver(ts::Resized(ts::BattleStatusMessage({1, 2, 3, 4}, 9), 20));
    EXPECT_EQ(world->m_dwBattleStatusEnd, 0u);
    Deliver(ts::BattleStatusMessage({1, 2, 3, 4}, 9));
    EXPECT_THAT(world->m_wBattleStatus, ElementsAre(1, 2, 3, 4));
    // In milliseconds, unlike the countdown's end: 1000 + 9 * 1000.
    EXPECT_EQ(world->m_dwBattleStatusEnd, 10000u);
    EXPECT_EQ(world->m_byArenaCountdownState, 3);
}

TEST_F(ArenaTest, OnlyMembersInViewTakeTheirSide) {
    // Neither 999 nor 0 belongs to a character in view, so both are left out of the map as well.
    Deliver(ts::BattleMembersMessage({{kOwnId, 1}, {999, 2}, {0, 2}}));
    EXPECT_THAT(world->m_BattleSides, ElementsAre(std::pair<const uint16_t, uint8_t>{kOwnId, 1}));
    EXPECT_EQ(own->m_sTeam, 1);
}

TEST_F(ArenaTest, TheListClearedEmptiesTheLobbyAndTheProgressFillsTheResultView) {
    world->m_BattleRoom.nPage = 3;
    world->m_BattleRoom.Rooms[2].szTitle[0] = 'x';
    Deliver(ts::HeaderOnly(wt::kBattleRoomListClear));
    EXPECT_EQ(world->m_BattleRoom.nPage, 0);
    EXPECT_EQ(world->m_BattleRoom.Rooms[2].szTitle[0], 0);
    EXPECT_THAT(battle->TakeCalls(), ElementsAre("RefreshBattleRoomPage()"));

    for (int id : {17665, 17666, 17697, 17745, 17777}) AddControl(NewPanel(), id);
    for (int id : {17779, 17780, 17801}) AddText(id);
    world->m_nBattleRoomKind = 2;
    // The table has 48 rows of 24 bytes. Slots 0 and 1 count for the first side and slot 30 for
    // the second.
    std::vector<uint8_t> table(1152, 0);
    for (int slot : {0, 1, 30}) {
        table[static_cast<size_t>(24 * slot + 17)] = slot == 1 ? 0 : 2;
        table[static_cast<size_t>(24 * slot + 18)] = 5;
    }
    Deliver(ts::WithHead(wt::kBattleProgress, 0, 0, table));
    // One of the two rows has a byte 17 other than 0, and their bytes 18 add up to 5 + 5 = 10. The
    // second side has one row, hence 1/5.
    EXPECT_EQ(TextOf(17779), "T1093 (1/10)");
    EXPECT_EQ(TextOf(17780), "T1094 (1/5)");
    EXPECT_EQ(TextOf(17801), " ");
    EXPECT_TRUE(IsShown(17777));
    EXPECT_EQ(world->m_BattleRoom.nTab, 3);
    EXPECT_EQ(g_bBattle, 1);
    EXPECT_THAT(battle->TakeCalls(),
                ElementsAre("FillBattleResultList(0, 0)", "FillBattleResultList(0, 1)", "StopSkillCast(0)"));

    // With room kind 1 the same table gives other texts: the numbers are now the third and fourth
    // values of the battle status, 6 and 7.
    world->m_nBattleRoomKind = 1;
    Deliver(ts::BattleStatusMessage({0, 0, 6, 7}, 1));
    Deliver(ts::WithHead(wt::kBattleProgress, 0, 0, table));
    EXPECT_EQ(TextOf(17779), "T1093 (6)");
    EXPECT_EQ(TextOf(17780), "T1094 (7)");
}

}  // namespace
}  // namespace field_messages_test
