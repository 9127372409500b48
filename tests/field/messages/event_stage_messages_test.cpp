// The staged zone event: stages and their counter, the delayed announcement, the entry period,
// the ground markers and their sweep, the step track, and the round window.
#include <gmock/gmock.h>

#include "base/login_state.h"
#include "data/startup_records.h"
#include "event_fixture.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Feeds hand-built messages to the world of the event fixture and reads back the fields, texts,
// placed effects and recorded calls they leave behind. The fixture's SetUp plants the panels and
// the stage tables that the handlers read, and tests that need a further window or table add it
// themselves. Within a test the messages build on each other, so the order of the deliveries
// matters. Two units of time meet here: the game clock and the banner and marker times run in
// milliseconds, while the ends of stages, entry and rounds are kept in whole seconds.
constexpr uint16_t kStage = 0x1094;
constexpr uint16_t kStageOpened = 0x3093;
constexpr uint16_t kCounter = 0x1097;
constexpr uint16_t kMarker = 0x1096;
constexpr uint16_t kSweep = 0x1093;
constexpr uint16_t kTrackStart = 0x1080;
constexpr uint16_t kTrackStep = 0x1081;
constexpr uint16_t kTrackReset = 0x1082;
constexpr uint16_t kRoundReset = 0x10A6;
constexpr uint16_t kRoundValue = 0x10A7;
constexpr uint16_t kRound = 0x10A8;
constexpr uint16_t kRoundCleared = 0x10A9;

class EventStageTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        world->m_pIndexWnd24949 = Panel(24949);
        // The ids skip 24953, so a control's index is not its id less 24950: index 3 is 24954, and
        // the two description texts 24955 and 24956 sit at 4 and 5.
        const int ids[6] = {24950, 24951, 24952, 24954, 24955, 24956};
        for (int k = 0; k < 6; ++k) world->m_pIndexWnd24949Controls[k] = AddText(ids[k]);
        world->m_pEventNoticePanel = Panel(20774);
        for (int k = 0; k < 2; ++k) world->m_pEventNoticeLines[k] = AddText(20775 + k);
        // A record holds a colour, a delay in seconds, its stage and two lines. The record of
        // stage 3 stands first, so stage 1 has to be searched for and is found at index 1. The
        // names belong to stages 0 to 4.
        WriteStageTables({{0xFF112233, 4, 3, "three", "later"}, {0xFF445566, 7, 1, "first", "words"}},
                         {"Gather", "Hold", "Run", "Defend", "Last"});
    }
    std::vector<uint8_t> Stage(int32_t stage, int32_t counter, int32_t seconds) {
        return Msg(kStage, {stage, counter, seconds});
    }
};

TEST_F(EventStageTest, StagesOutsideTheRangeChangeNothing) {
    // The accepted stages run from -2 to 6, and 7 and -3 lie just outside. INT32_MIN has a low
    // byte of zero, so a range check made after narrowing to a byte would take it for stage 0.
    for (int32_t stage : {7, -3, INT32_MIN}) Deliver(Stage(stage, 30, 100));
    EXPECT_EQ(world->m_cEventMode1094, -2);
    EXPECT_EQ(world->m_dwEventStageEnd, 0u);
    // The header takes 12 bytes and each value 4, so 20 bytes end right where the seconds would
    // start. The stage itself is valid here; only the length can turn the message away.
    Deliver(test_support::Resized(Stage(1, 30, 100), 20));
    EXPECT_EQ(world->m_cEventMode1094, -2) << "a message without its seconds";
}

TEST_F(EventStageTest, ACountedStageShowsWhatIsLeftAndItsAnnouncementLater) {
    SetGameTime(50000);
    Deliver(Stage(1, 30, 120));
    EXPECT_EQ(world->m_cEventMode1094, 1);
    // The clock stands at 50 s and the stage lasts 120 s, which gives 170.
    EXPECT_EQ(world->m_dwEventStageEnd, 170u);
    EXPECT_EQ(TextOf(24950), "Hold");
    EXPECT_EQ(TextOf(24952), "<R>000</R><W> / 030</W>");
    EXPECT_EQ(TextOf(24955), "Hold-a");
    EXPECT_EQ(TextOf(24956), "Hold-b");
    EXPECT_TRUE(world->m_pIndexWnd24949->m_bVisible);
    // The stage's first record (index 1) is announced 7 s from now.
    EXPECT_EQ(world->m_cEventStep, 2);
    // Unlike the stage's end this is in milliseconds: 50000 plus the record's 7 s.
    EXPECT_EQ(world->m_dwBannerStart, 57000u);
    EXPECT_EQ(world->m_wEventStageSeconds, 120);
    EXPECT_EQ(TextOf(20775), "first");
    EXPECT_EQ(TextOf(20776), "words");
    EXPECT_EQ(static_cast<SPanel*>(world->m_pEventNoticePanel)->GetSprite()->dwColor, 0xFF445566u);

    // The counter message carries a 16-bit number of what is done, and the text shows the rest: 30
    // - 12 = 18, padded to three digits.
    Deliver(At(test_support::HeaderOnly(kCounter), 12, uint16_t{12}));
    EXPECT_EQ(TextOf(24952), "<R>018</R><W> / 030</W>");
}

TEST_F(EventStageTest, StagesWithoutSettingsShowEmptyTextsAndStageFourGivesItsNotice) {
    // Stage 6 is in range but has neither a name nor a record, so the mode changes while the texts
    // come out empty.
    Deliver(Stage(6, 0, 10));
    EXPECT_EQ(world->m_cEventMode1094, 6);
    EXPECT_EQ(TextOf(24955), "");
    EXPECT_EQ(TextOf(24956), "");
    EXPECT_EQ(world->m_cEventStep, 0) << "no record of stage 6";
    // In stage 4 the counter picks the notice instead of giving a total: 1 brings T2000 and 0
    // brings T2001, and the text stays the bare name without a fraction.
    Deliver(Stage(4, 1, 10));
    EXPECT_EQ(Notice(), "T2000");
    EXPECT_EQ(TextOf(24952), "<R>Last</R>");
    Deliver(Stage(4, 0, 10));
    // The exact match also shows that stage 6 wrote no system row of its own.
    EXPECT_THAT(SystemRows(), ElementsAre("T2000", "T2001"));
}

TEST_F(EventStageTest, TheStartClosesTheFriendWindowAndGivesTheOwnCharacterItsFriendlyMark) {
    SControl* friends = Panel(14081, true);
    // The friend window is made the active one so that hiding it must also clear the container's
    // pointer; otherwise a hidden window would stay active.
    world->m_pControlContainer->m_pActiveWindow = friends;
    own->m_HpBar.dwColor = 0xAAFF2200;
    Deliver(Stage(0, 0, 100));
    EXPECT_FALSE(friends->m_bVisible);
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, nullptr);
    EXPECT_EQ(own->m_HpBar.dwColor, 0x8800AA00u);
    EXPECT_EQ(TextOf(24952), "<R>Gather</R>");
}

TEST_F(EventStageTest, TheEndHidesTheStageAndTheEntryPeriodOpensAfterIt) {
    world->m_pWnd24945 = Panel(24945, true);
    world->m_pWnd24945Controls[0] = AddText(24946);
    WriteLevelTable({{1, 9, 60, "Low"}, {10, 99, 90, "High"}});
    // A running stage comes first, so that the end has a mode, an end time and a visible window to
    // take back.
    Deliver(Stage(2, 0, 100));
    Deliver(Stage(-2, 0, 100));
    EXPECT_EQ(world->m_cEventMode1094, -2);
    EXPECT_EQ(world->m_dwEventStageEnd, 0u);
    EXPECT_FALSE(world->m_pIndexWnd24949->m_bVisible);
    EXPECT_FALSE(world->m_pWnd24945->m_bVisible);

    // A leftover marker is planted by hand; any end time other than 0 marks a slot as taken, even
    // one long past.
    world->m_EventMarkers[3].nEndTime = 99;
    // The record's level counts from zero, so 9 means level 10, the lowest level of the second
    // row. That is why the table index below is 1 and not 0.
    Record().sLevel = 9;  // level 10
    SetGameTime(200000);
    Deliver(Msg(kStageOpened, {100}));
    EXPECT_EQ(world->m_cEventMode1094, -1);
    EXPECT_EQ(world->m_wEventGaugeTable, 1);
    EXPECT_EQ(world->m_dwEventStageEnd, 270u);
    EXPECT_EQ(TextOf(24946), "<G>High</G>");
    EXPECT_TRUE(world->m_pWnd24945->m_bVisible);
    EXPECT_EQ(world->m_EventMarkers[3].nEndTime, 0) << "the markers go after an ended stage";

    // Level 121 lies above both rows. The end time drops from 270 to 0, yet the mode set by hand
    // stays, so a failed lookup does not open the entry period.
    Record().sLevel = 120;
    world->m_cEventMode1094 = 3;
    Deliver(Msg(kStageOpened, {100}));
    EXPECT_EQ(world->m_dwEventStageEnd, 0u) << "no row for the level";
    EXPECT_EQ(world->m_cEventMode1094, 3);
}

TEST_F(EventStageTest, TheEndRedrawsWhatTheServersOwnerShows) {
    g_nServerGroup = 0;
    CurrentChannelIndex = 0;
    g_ServerTable[0][0].nNation = 2;
    struct Case {
        int own, ally;
        const char* call;  // nullptr: neither
    };
    // The owner is nation 2. An own nation of 2 matches it directly, an own nation of 1 matches
    // only through ally 2, and with ally 3 nothing matches and neither redraw may happen.
    const Case cases[] = {{2, 0, "RefreshSlotList25(0)"}, {1, 2, "LayoutBuffIcons()"}, {1, 3, nullptr}};
    for (const Case& c : cases) {
        Record().cNation = static_cast<int8_t>(c.own);
        g_sAlliedNation = static_cast<int16_t>(c.ally);
        // The recorded calls pile up over deliveries, so without this a call of the case before
        // would satisfy or spoil the next one.
        event->calls.clear();
        Deliver(Stage(-2, 0, 100));
        if (c.call != nullptr)
            EXPECT_THAT(event->calls, Contains(c.call)) << c.own << " " << c.ally;
        else
            EXPECT_THAT(event->calls,
                        Not(Contains(testing::AnyOf("RefreshSlotList25(0)", "LayoutBuffIcons()"))));
    }
    // These are globals and outlive the fixture, so the owner and the ally are cleared for the
    // tests that follow.
    std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
    g_sAlliedNation = 0;
}

TEST_F(EventStageTest, MarkersTakeFreeSlotsFiveSecondsShortOfTheirTable) {
    WriteMarkerTable({{4, 30}, {2, 5}});
    SetGameTime(10000);
    // Marker types count from one: type 1 reads the first row {4, 30}. Zero, a negative type and
    // 351 must leave all slots free.
    for (int32_t type : {0, 351, -7}) Deliver(Msg(kMarker, {type, 0, 0}));
    for (const auto& marker : world->m_EventMarkers) EXPECT_EQ(marker.nEndTime, 0);
    // The position is read as two 16-bit numbers at offsets 16 and 20, so a negative coordinate
    // has to keep its sign.
    Deliver(At(At(Msg(kMarker, {1}), 16, int16_t{-40}), 20, int16_t{50}));
    const auto& first = world->m_EventMarkers[0];
    EXPECT_EQ(first.nEndTime, 10000 + 30000 - 5000);
    EXPECT_EQ(first.sKind, 4);
    EXPECT_EQ(first.sX, -40);
    EXPECT_EQ(first.sZ, 50);
    // Five seconds in the table: already expired when placed, yet it holds its slot.
    Deliver(Msg(kMarker, {2, 0, 0}));
    EXPECT_EQ(world->m_EventMarkers[1].nEndTime, 10000);
    // Slots 0 and 1 are taken, and these 18 markers fill 2 to 19. The next one finds no place,
    // although slot 1 has already run out; its x of 777 would give it away.
    for (int k = 2; k < 20; ++k) Deliver(Msg(kMarker, {1, k, k}));
    Deliver(At(Msg(kMarker, {2}), 16, int16_t{777}));
    for (const auto& marker : world->m_EventMarkers) EXPECT_NE(marker.sX, 777) << "a 21st marker";
}

TEST_F(EventStageTest, TheSweepPlaysWhereNoMarkerSquareHolds) {
    // Own character at (300, 300); a square of half side 10 around (306, 306) holds the centre and
    // the points at +6 on both axes; an expired marker still covers (282, 282).
    world->m_EventMarkers[0] = {static_cast<int32_t>(GameTime() + 100000), 10, 306, 306, 0};
    // An end time of 1 is long past but not 0, so the slot still counts. Its half side of 2 is
    // enough to cover the single grid point at offset (-18, -18).
    world->m_EventMarkers[1] = {1, 2, 282, 282, 0};
    Deliver(test_support::HeaderOnly(kSweep));
    std::vector<std::pair<int, int>> points;
    for (const PlacedEffect& e : event->placed) {
        EXPECT_EQ(e.effect, 575u);
        // The character's position is taken off, which leaves offsets on a grid with steps of 12.
        points.push_back({static_cast<int>(e.x) - 300, static_cast<int>(e.z) - 300});
    }
    std::vector<std::pair<int, int>> expected;
    for (int dx : {-18, -6, 6, 18})
        for (int dz : {-18, -6, 6, 18}) {
            // The square reaches from 296 to 316, or -4 to 16 as offsets. On each axis only 6
            // falls inside, so just (6, 6) drops out. No grid offset lies on an edge, so which
            // edge belongs to the square is not decided here.
            const bool inSquare = dx >= -4 && dx < 16 && dz >= -4 && dz < 16;
            const bool inExpired = dx == -18 && dz == -18;
            if (!inSquare && !inExpired) expected.push_back({dx, dz});
        }
    // Comparing whole vectors checks the order as well as the set: 16 points less the two covered
    // ones leave 14.
    EXPECT_EQ(points, expected) << "x outer, z inner; nothing at the covered centre";
}

TEST_F(EventStageTest, TheStepTrackFillsSixteenIconsAtMostAndMovesItsMarker) {
    Spawn(Near(40));
    SetGameTime(7000);
    // The message gives the gain and the character's id. The gain is kept as 20, but there are
    // only 16 icons to fill.
    Deliver(Msg(kTrackStart, {20, 40}));
    EXPECT_EQ(world->m_wStageGain, 20);
    EXPECT_EQ(world->m_dwStageResultTime, 7000u);
    for (const auto& icon : world->m_StepTrackIcons) EXPECT_EQ(icon.sImage, 2540);
    EXPECT_EQ(world->m_StepTrackIcons[15].byIndex, 15);
    EXPECT_EQ(world->m_StepTrackIcons[15].bySize, 80);
    // A negative gain shows five icons of the other image whatever its size, and clears the
    // remaining ones that the gain of 20 had filled.
    Deliver(Msg(kTrackStart, {-1, 40}));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(world->m_StepTrackIcons[k].sImage, k < 5 ? 2541 : 0);
    // Zeroed by hand so that a new stamp would show; character 41 was never spawned.
    world->m_dwStageResultTime = 0;
    Deliver(Msg(kTrackStart, {3, 41}));
    EXPECT_EQ(world->m_dwStageResultTime, 0u) << "a character out of view";

    world->m_pWnd22048 = Panel(22048);
    world->m_pWnd22048Controls[0] = AddText(22049);
    world->m_pWnd22048Controls[1] = Panel(22050);
    // The doubled percent sign survives as a single one, because the table entry is itself a
    // format that takes the step.
    std::snprintf(StrDefTable[1880], kStrDefLength, "step %%d");
    const struct {
        int16_t step;
        int x;
        const char* caption;
    } steps[] = {
        {26, 584, "T1881"}, {0, 64, "T1879"}, {5, 164, "step 5"}, {-1, 164, "step 5"}, {27, 164, "step 5"}};
    // The marker stands at 64 + 20 * step: 164 for step 5 and 584 for step 26. The first and last
    // steps have captions of their own. Step 5 comes before -1 and 27, so that its position and
    // caption must still stand after both are refused.
    for (const auto& s : steps) {
        Deliver(At(test_support::HeaderOnly(kTrackStep), 12, s.step));
        EXPECT_EQ(world->m_pWnd22048Controls[1]->m_sX, s.x) << s.step;
        EXPECT_EQ(TextOf(22049), s.caption) << s.step;
    }
    EXPECT_EQ(world->m_wStage, 5);
    Deliver(test_support::HeaderOnly(kTrackReset));
    EXPECT_EQ(world->m_wStage, 0);
    EXPECT_EQ(world->m_pWnd22048Controls[1]->m_sX, 64);
    EXPECT_TRUE(world->m_pWnd22048->m_bVisible);
}

TEST_F(EventStageTest, TheRoundWindowCountsRoundsFromOne) {
    world->m_pIndexWnd26369 = Panel(26369);
    for (int k = 0; k < 3; ++k) world->m_pIndexWnd26369Controls[k] = AddText(26370 + k);
    std::snprintf(StrDefTable[2058], kStrDefLength, "value %%d");
    std::snprintf(StrDefTable[2059], kStrDefLength, "round %%d");
    SetGameTime(30000);
    Deliver(test_support::HeaderOnly(kRoundReset));
    EXPECT_EQ(TextOf(26370), "value 0");
    EXPECT_EQ(TextOf(26372), "round 1");
    Deliver(Msg(kRoundValue, {17}));
    Deliver(Msg(kRound, {2, 40}));
    EXPECT_EQ(TextOf(26370), "value 17");
    EXPECT_EQ(TextOf(26372), "round 3");
    // The clock's 30 s plus the 40 s of the message. The round is sent counting from zero, so 2 is
    // shown as 3.
    EXPECT_EQ(world->m_dwIndexEnd, 70u);
    // The shown round is the sent one plus one, which would overflow for INT32_MAX, so the text
    // has to stay as it was.
    Deliver(Msg(kRound, {INT32_MAX, 0}));
    EXPECT_EQ(TextOf(26372), "round 3") << "no round after the last";
    Deliver(test_support::HeaderOnly(kRoundCleared));
    EXPECT_EQ(world->m_dwIndexEnd, 0u);
    EXPECT_FALSE(world->m_pIndexWnd26369->m_bVisible);
}

}  // namespace
}  // namespace field_messages_test
