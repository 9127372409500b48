// The war server's messages: the war mode (ignored while a zone event runs, only stored off the war
// server), its duration and the standing request at its end, the countdowns, the gauges, the
// standing with the war rate from the war table, and the gauge pairs.
#include <gmock/gmock.h>

#include <array>

#include "battle_fixture.h"
#include "frame/object_manager.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace wt = test_support::war_type;

// Puts the client on the war server and builds the controls that the handlers fill: the status
// window, the info window, three timers and one row for each of five nations. The tests then
// compare texts, manager counts and sent requests.
class WarTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Channel 15 counts as the war server. Tests that need to be elsewhere switch to 3 or 0.
        CurrentChannelIndex = 15;
        // The doubled percent sign leaves "%s" in the table, where the handler inserts the
        // duration, as in "Left 59 T79".
        std::snprintf(StrDefTable[1899], kStrDefLength, "Left %%s");
        for (int id : {24629, 24630, 19427}) AddText(id);
        world->m_pWarStatusWnd = AddControl(NewPanel(), 24576);
        world->m_pWarInfoWnd = AddControl(NewPanel(), 22864);
        for (int i = 0; i < 3; ++i) world->m_pWarTimerText[i] = AddText(24640 + i);
        for (int t = 0; t < 5; ++t) {
            world->m_pWarStatusRows[t][1] = AddControl(NewPanel(), 24608 + t);
            world->m_pWarStatusRows[t][2] = AddText(24613 + t);
            world->m_pWarStatusRows[t][3] = AddText(24618 + t);
            world->m_pWarInfoRows[t][0] = AddText(22901 + t);
            world->m_pWarInfoRows[t][1] = AddControl(NewPanel(), 22896 + t);
        }
    }
    // The seconds come first and the mode second; mode 0 is the war's end and 1 a running war.
    static std::vector<uint8_t> Mode(int32_t seconds, int32_t mode) {
        return ts::Int32Message(wt::kWarMode, {seconds, mode});
    }
    std::string Timer(int i) { return world->m_pWarTimerText[i]->GetText(); }
};

TEST_F(WarTest, TheWarModeIsIgnoredAtAnotherSizeOrDuringAZoneEventAndOnlyStoredOffTheWarServer) {
    // 7 is neither of the modes sent, so finding it unchanged proves that the messages were
    // ignored. Each event field is tested alone, with -1 meaning that no event runs.
    world->m_bWarMode = 7;
    Deliver(ts::Resized(Mode(100, 1), 24));
    world->m_cEventMode1099 = 0;
    Deliver(Mode(100, 1));
    world->m_cEventMode1099 = -1;
    world->m_cEventMode10AA = 2;
    Deliver(Mode(100, 1));
    EXPECT_EQ(world->m_bWarMode, 7);

    world->m_cEventMode10AA = -1;
    CurrentChannelIndex = 3;
    Deliver(Mode(100, 0));
    EXPECT_EQ(world->m_bWarMode, 0);
    EXPECT_EQ(TextOf(24629), "");
    EXPECT_TRUE(SentOf(wt::kWarStanding).empty());
}

TEST_F(WarTest, TheWarsEndAsksForTheStandingAndARunningWarResetsTheCountdowns) {
    // 3599 / 60 drops the rest and gives 59 minutes. The request that follows is 12 bytes long, a
    // header without a body.
    Deliver(Mode(3599, 0));
    EXPECT_EQ(TextOf(24629), "T1898");
    EXPECT_EQ(TextOf(24630), "Left 59 T79");
    EXPECT_EQ(TextOf(19427), "T1902");
    const auto standing = SentOf(wt::kWarStanding);
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0].size(), 12u);
    EXPECT_FALSE(IsShown(24576));
    EXPECT_EQ(world->m_dwWarTimeTick, GameTime());

    // A count other than 0 makes the reset by the running war visible. Count 3 holds the war's own
    // duration, apart from the three countdowns.
    Manager().m_nWarCounts[1] = 40;
    Deliver(Mode(90000, 1));
    EXPECT_EQ(world->m_bWarMode, 1);
    EXPECT_TRUE(IsShown(24576));
    EXPECT_EQ(TextOf(24629), "T1897");
    EXPECT_EQ(TextOf(24630), "Left ") << "a day or more has no duration";
    EXPECT_EQ(TextOf(19427), "T1903");
    EXPECT_EQ(Manager().m_nWarCounts[3], 90000);
    EXPECT_EQ(Manager().m_nWarCounts[1], 0);
    EXPECT_EQ(Timer(1), "T1896");
    EXPECT_TRUE(SentOf(wt::kWarStanding).empty());
}

TEST_F(WarTest, CountdownsShowSecondsOrMinutesBelowAnHourAndTheIdleTextAtZero) {
    // 60 is the first value shown in minutes and 59 the last in seconds. The countdown of 0 gets
    // the idle text, and its tick is not started.
    Deliver(ts::Int32Message(wt::kWarCountdowns, {60, 0, 59}));
    EXPECT_EQ(Timer(0), "1 T79");
    EXPECT_EQ(Timer(1), "T1896");
    EXPECT_EQ(Timer(2), "59 T78");
    EXPECT_EQ(world->m_dwWarTimerTick[0], GameTime());
    EXPECT_EQ(world->m_dwWarTimerTick[1], 0u);
    // 3600 is past the minutes and gives an empty text, while -5 is shown as idle. The counts keep
    // the values as sent, even the negative one.
    Deliver(ts::Int32Message(wt::kWarCountdowns, {3600, -5, 1}));
    EXPECT_EQ(Timer(0), "");
    EXPECT_EQ(Timer(1), "T1896");
    EXPECT_THAT(Manager().m_nWarCounts, testing::ElementsAre(3600, -5, 1, 0));
    Deliver(ts::Resized(ts::Int32Message(wt::kWarCountdowns, {7, 7, 7}), 20));
    EXPECT_EQ(Manager().m_nWarCounts[0], 3600);
}

TEST_F(WarTest, GaugesAndGaugePairsFillTheirTextsAndAMaximumOfZeroShowsNothing) {
    std::snprintf(StrDefTable[963], kStrDefLength, "%%d pts");
    std::snprintf(StrDefTable[1964], kStrDefLength, "%%d of %%d");
    Deliver(ts::WarNationBytesMessage(wt::kWarGauges, {10, 20, 30, 40, 255}));
    EXPECT_EQ(TextOf(24613), "10 pts");
    EXPECT_EQ(TextOf(24617), "255 pts");

    EditionSwitches[9] = 1;
    // Five values come first, then their five maxima: 5 of 10 is 50%, -3 of 4 is -75%, 2 of 2 is
    // 100%. For 0 of 0 and 7 of -1 the result is 0%, so nothing is divided by zero.
    Deliver(ts::Int32Message(wt::kWarGaugePairs, {5, 0, 7, -3, 2, 10, 0, -1, 4, 2}));
    EXPECT_EQ(TextOf(24613), "50%");
    EXPECT_EQ(TextOf(24614), "0%");
    EXPECT_EQ(TextOf(24615), "0%") << "a negative maximum";
    EXPECT_EQ(TextOf(24616), "-75%");
    EXPECT_EQ(TextOf(24617), "100%");
    EXPECT_EQ(TextOf(24619), "0 of 0");
    EXPECT_EQ(world->m_pWarStatusRows[1][1]->m_sW, 0);
    EXPECT_EQ(world->m_pWarStatusRows[1][1]->m_sH, 6);

    CurrentChannelIndex = 0;
    Deliver(ts::WarNationBytesMessage(wt::kWarGauges, {1, 1, 1, 1, 1}));
    EXPECT_EQ(TextOf(24613), "50%") << "off the war server";
}

TEST_F(WarTest, TheStandingShowsTheNationsAndTakesTheWarRateOfTheHigherGrade) {
    std::snprintf(StrDefTable[1888], kStrDefLength, "own %%d");
    std::snprintf(StrDefTable[1901], kStrDefLength, "other %%d");
    Record().cNation = 3;
    g_sAlliedNation = 5;
    // The war table's second row: the 16-bit values for grades 3, 2, 1 and 0.
    const uint8_t rates[] = {0x37, 0x12, 0x21, 0, 0x42, 0, 0x50, 0};
    // The index is 3 minus the grade, and the low byte is kept: grade 3 reads the bytes 0x37, 0x12
    // and gives 0x37.
    std::memcpy(g_BK + 24 + 16, rates, sizeof(rates));
    // The bytes are the grades of nations 1 to 5. Own nation 3 has grade 2 and ally 5 has grade 3,
    // so the ally's counts. Texts show 68 minus the grade, with the own nation in the first row
    // and the others after it in order.
    Deliver(ts::WarNationBytesMessage(wt::kWarStanding, {1, 0, 2, 0, 3}));
    EXPECT_EQ(Manager().m_byWarRate, 0x37) << "the ally's grade 3: index 0";
    EXPECT_EQ(TextOf(22901), "own 66");
    EXPECT_EQ(TextOf(22902), "other 67");
    EXPECT_EQ(TextOf(22905), "other 65");
    EXPECT_EQ(world->m_byWarStanding[0], 2);
    EXPECT_EQ(world->m_byWarStanding[1], 3);

    g_sAlliedNation = 0;
    Deliver(ts::WarNationBytesMessage(wt::kWarStanding, {0, 0, 1, 0, 0}));
    EXPECT_EQ(Manager().m_byWarRate, 0x42) << "grade 1: index 2";
    // For these grades 3 minus the grade would be negative, an index before the table, so the
    // previous rate 0x42 has to stay.
    for (uint8_t grade : {uint8_t{4}, uint8_t{255}}) {
        Deliver(ts::WarNationBytesMessage(wt::kWarStanding, {0, 0, grade, 0, 0}));
        EXPECT_EQ(Manager().m_byWarRate, 0x42) << "no rate past the table: " << int{grade};
    }
    // The -187 is left over from the last grade sent, 68 - 255. With nation 0 the row is not
    // written again.
    Record().cNation = 0;
    Deliver(ts::WarNationBytesMessage(wt::kWarStanding, {0, 0, 0, 0, 0}));
    EXPECT_EQ(TextOf(22901), "own -187") << "a nation outside the five shows nothing new";
}

}  // namespace
}  // namespace field_messages_test
