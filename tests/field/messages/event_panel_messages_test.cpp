// The zone event's panel and rounds: the gauge and its icon, the score notices, the burst's
// offsets, the announcements and their times, the round texts and the event music, the event
// objects, the panel modes and the reward slot.
#include <gmock/gmock.h>

#include "base/fmod_manager.h"
#include "data/item_record.h"
#include "event_fixture.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

constexpr uint16_t kGauge = 0x1064;
constexpr uint16_t kRoundStart = 0x1065;
constexpr uint16_t kScoreValue = 0x1068;
constexpr uint16_t kRoundTimer = 0x1073;
constexpr uint16_t kObjects = 0x1074;
constexpr uint16_t kBurst = 0x1079;
constexpr uint16_t kAnnounce = 0x107B;
constexpr uint16_t kRewardSlot = 0x3098;
constexpr uint16_t kEventEnd = 0x1077;

class EventPanelTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // The tests read these ids back: 20769 carries the gauge's icon, 20770 its fill and 20771
        // its text, while 20774 is the announcement panel with its two lines in 20775 and 20776.
        Panel(20768, true);
        Panel(20769);
        fill = AddControl(new SProgressBar2(0, 0, 0, 10, 10, 0xFFFFFFFF), 20770);
        for (int id : {20771, 20772, 20773}) AddText(id);
        announce = Panel(20774);
        AddText(20775);
        AddText(20776);
    }
    // Lays out a round message behind the 12-byte header: seconds at 12, value at 16, round at 17,
    // total at 18. The timer test adds the byte at 20 itself.
    std::vector<uint8_t> Round(uint16_t type, int32_t seconds, uint8_t value, uint8_t round, int16_t total) {
        return At(At(At(Msg(type, {seconds}), 16, value), 17, round), 18, total);
    }

    SProgressBar2* fill = nullptr;
    SPanel* announce = nullptr;
};

TEST_F(EventPanelTest, TheGaugeShowsItsPercentageAndIconFrame) {
    // The fill is the part still missing, 1 - value / 100, so 99 gives 0.01; the icon changes at
    // 50 and at 100. A value of -1 gives a whole fill and no text.
    const struct {
        int32_t value;
        int frame;
        const char* text;
        float fill;
    } cases[] = {{100, 2, "100%", 0.0f},
                 {99, 1, "99%", 0.01f},
                 {50, 1, "50%", 0.5f},
                 {49, 0, "49%", 0.51f},
                 {-1, 0, "", 1.0f}};
    for (const auto& c : cases) {
        Deliver(Msg(kGauge, {c.value}));
        EXPECT_EQ(Frame(20769), c.frame) << c.value;
        EXPECT_EQ(TextOf(20771), c.text) << c.value;
        EXPECT_NEAR(fill->m_fFraction, c.fill, 1e-5) << c.value;
    }
    // 'd' is character code 100, so the stored percentage already stands at 100 when the 40
    // arrives.
    world->m_cEventPercent = 'd';
    Deliver(Msg(kGauge, {40}));
    EXPECT_EQ(TextOf(20771), "") << "a finished event shows no percentage";
}

TEST_F(EventPanelTest, ScoreValuesOfFiveGiveANoticeAndAFallBlinksTheFill) {
    std::snprintf(StrDefTable[1622], kStrDefLength, "score %%d");
    SetGameTime(20000);
    Deliver(Msg(kScoreValue, {24}));
    EXPECT_THAT(Notice(), testing::Not(testing::HasSubstr("score")));
    Deliver(Msg(kScoreValue, {25}));
    EXPECT_EQ(Notice(), "score 25");
    EXPECT_FLOAT_EQ(fill->m_fFraction, 0.25f);
    EXPECT_EQ(world->m_dwEventBlinkEnd, 0u) << "only while the event flag is set";
    world->m_sZoneEventFlag = 1;
    // From 25 down to 0 is a fall: the blink runs 1000 ms from the clock's 20000, and the text is
    // T1766. The 10 after it is a rise and gives T1768.
    Deliver(Msg(kScoreValue, {0}));
    EXPECT_EQ(world->m_dwEventBlinkEnd, 21000u);
    EXPECT_EQ(TextOf(20775), "T1766");
    EXPECT_EQ(announce->GetSprite()->dwColor, 0xFF73FF42u);
    Deliver(Msg(kScoreValue, {10}));
    EXPECT_EQ(TextOf(20775), "T1768");
    EXPECT_EQ(world->m_dwBannerStart, 20000u);
}

TEST_F(EventPanelTest, TheBurstSpreadsFourEffectsByItsStrength) {
    const struct {
        int32_t strength;
        int d;
    } cases[] = {{1, 15}, {4, 10}, {9, 10}, {-20, 50}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        event->placed.clear();
        Deliver(Msg(kBurst, {c.strength}));
        ASSERT_EQ(event->placed.size(), 5u) << c.strength;
        EXPECT_EQ(event->placed[0], (PlacedEffect{575, 300, 300}));
        const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (int q = 0; q < 4; ++q) {
            // Multiplying by the quadrant's sign turns each offset positive, so one range serves
            // all four.
            const double dx = (event->placed[q + 1].x - 300.0) * signs[q][0];
            const double dz = (event->placed[q + 1].z - 300.0) * signs[q][1];
            if (c.d == 0) {
                EXPECT_GT(dx, 1.0e8) << "the most negative strength still places its effects";
                continue;
            }
            // An offset lies between d - h and 2d - h - 1, where h is half of d rounded down: for
            // strength 1, d is 15 and h is 7, giving 8 to 22.
            const int h = c.d / 2;
            for (double v : {dx, dz}) {
                EXPECT_GE(v, c.d - h) << c.strength;
                EXPECT_LE(v, 2 * c.d - h - 1) << c.strength;
            }
        }
    }
}

TEST_F(EventPanelTest, AnnouncementsByKindAndTheirTimes) {
    SetGameTime(40000);
    const struct {
        int32_t kind, sub;
        const char *first, *second;
        uint32_t colour;
        DWORD at;
    } cases[] = {{1, 2, "T1734", "T1735", 0xFFDB42FF, 40000}, {3, 4, "T1730", "T1731", 0xFF73FF42, 46000},
                 {4, 6, "T1739", "", 0xFFFF4742, 40000},      {4, -5, "T1736", "", 0xFFFF4742, 40000},
                 {5, 1, "T1736", "", 0xFFFF4742, 40000},      {3, 5, "T1736", "", 0xFFFF4742, 40000}};
    // The cases run in one world, so each also checks that the text before it is gone: the second
    // line T1731 of (3, 4) must be empty after (4, 6). Only (3, 4) starts its banner later, 6000
    // ms after the clock.
    for (const auto& c : cases) {
        Deliver(Msg(kAnnounce, {c.kind, c.sub}));
        EXPECT_EQ(TextOf(20775), c.first) << c.kind << "/" << c.sub;
        EXPECT_EQ(TextOf(20776), c.second) << c.kind << "/" << c.sub;
        EXPECT_EQ(announce->GetSprite()->dwColor, c.colour) << c.kind << "/" << c.sub;
        EXPECT_EQ(world->m_dwBannerStart, c.at) << c.kind << "/" << c.sub;
    }
    // Draws once to learn the number, then sets the same seed again so that the message draws it
    // too. This holds while the handler's first draw, modulo 4, chooses the text.
    platform::SRand(7);
    const int pick = platform::Rand() % 4;
    platform::SRand(7);
    Deliver(Msg(kAnnounce, {2, 0}));
    const char* kFirst[4] = {"T1759", "T1761", "T1762", "T1764"};
    EXPECT_EQ(TextOf(20775), kFirst[pick]);
}

TEST_F(EventPanelTest, RoundTextsShowTheTimeInTheLargerUnitAndTheMusicFollowsTheRound) {
    std::snprintf(StrDefTable[1223], kStrDefLength, "%%d min");
    std::snprintf(StrDefTable[1224], kStrDefLength, "%%d s");
    std::snprintf(StrDefTable[1636], kStrDefLength, "round %%d");
    sound->m_bMusicOn = 1;
    // The world's own character is new: its intro holds the music until the intro's path ends.
    EXPECT_NE(world->m_bBgmHold, 0);
    world->m_bBgmHold = 0;
    SetGameTime(100000);
    // 61 seconds are more than a minute and round up to 2 min, while the 60 below stays in
    // seconds. The countdown end is kept in seconds: 100000 / 1000 + 61 = 161.
    Deliver(Round(kRoundStart, 61, 3, 1, 8));
    EXPECT_EQ(world->m_dwBgmStartTime, 100000u) << "the event music starts";
    EXPECT_EQ(TextOf(20771), "2 min");
    EXPECT_EQ(TextOf(20772), "round 1");
    EXPECT_EQ(TextOf(20773), "0/8");
    EXPECT_EQ(TextOf(20775), "T1639");
    EXPECT_EQ(world->m_dwEventCountdownEnd, 161);
    EXPECT_EQ(world->m_nEventMusicKind, 5);
    EXPECT_EQ(Frame(20768), 3);
    EXPECT_THAT(SystemRows(), testing::ElementsAre("T1677", "T1621"));
    SetGameTime(110000);
    Deliver(Round(kRoundStart, 60, 3, 2, 8));
    EXPECT_EQ(TextOf(20771), "60 s");
    EXPECT_EQ(world->m_dwBgmStartTime, 100000u) << "already running: not started again";
    Deliver(Round(kRoundStart, 0, 3, 2, 8));
    EXPECT_EQ(world->m_dwEventCountdownEnd, 0) << "no time left: the last round's countdown stops";

    // Rounds 4 and 5 play music 7, rounds 1 and 2 music 6; ending on round 1 shows that the music
    // also goes back.
    const struct {
        uint8_t round;
        int music;
    } timers[] = {{2, 6}, {4, 7}, {5, 7}, {1, 6}};
    for (const auto& t : timers) {
        Deliver(At(Round(kRoundTimer, 30, 40, t.round, 8), 20, uint8_t{0}));
        EXPECT_EQ(world->m_nEventMusicKind, t.music) << int{t.round};
    }
    EXPECT_NEAR(fill->m_fFraction, 0.4f, 1e-6);
    EXPECT_EQ(world->m_cEventStage, 1);
    Deliver(Msg(kEventEnd, {0}));
    EXPECT_EQ(world->m_nEventMusicKind, 0);
    EXPECT_EQ(world->m_dwEventCountdownEnd, 0);
    EXPECT_EQ(TextOf(20775), "T1743");
}

TEST_F(EventPanelTest, TheEventObjectsMoveOnlyWhenBothAreInView) {
    auto spawnKind = [this](uint16_t id, float x, uint8_t kind) {
        test_support::SpawnFields fields = Near(id);
        fields.x = x;
        Spawn(fields);
        Find(id)->m_cKind = kind;
    };
    spawnKind(3000, 310, 24);
    const int before = Find(3000)->m_nMotion;
    SetGameTime(9000);
    // Only one object is there for the first message: the move time is written all the same, but
    // the motion stays.
    Deliver(test_support::HeaderOnly(kObjects));
    EXPECT_EQ(world->m_ZoneEvent.dwMoveTime, 9000u);
    EXPECT_EQ(Find(3000)->m_nMotion, before) << "the second object is missing";
    spawnKind(3001, 330, 23);
    Deliver(test_support::HeaderOnly(kObjects));
    EXPECT_EQ(Find(3000)->m_nMotion, 39);
}

TEST_F(EventPanelTest, ThePanelModeWithoutAValueMeasuresTheDistanceToItsPoint) {
    // The character stands where mode 1 reports 52. Moved 100 along x at the end, it gets no such
    // value.
    own->m_fX = 842;
    own->m_fZ = 1675;
    SetGameTime(30000);
    world->SetEventPanelMode(1);
    EXPECT_EQ(world->m_nEventProximity, 52);
    EXPECT_EQ(world->m_dwEventProximityTime, 30000u);
    EXPECT_EQ(TextOf(20775), "T1661");
    EXPECT_EQ(Frame(20768), 1);
    world->m_ZoneEvent.nValue = 3;
    world->SetEventPanelMode(1);
    EXPECT_EQ(TextOf(20775), "T1663");
    EXPECT_EQ(world->m_dwBannerStart, 30000u - 1250);
    // Cleared first, since the 52 from the steps above would otherwise still be there and hide
    // that nothing was measured. nValue returns to 0 to take the path without a value again.
    world->m_nEventProximity = 0;
    world->m_ZoneEvent.nValue = 0;
    own->m_fX = 842 + 100;
    world->SetEventPanelMode(1);
    EXPECT_EQ(world->m_nEventProximity, 0) << "beyond the point's reach";
}

TEST_F(EventPanelTest, TheRewardSlotShowsOnlyAnItemOfTheTable) {
    SPanel* panel = Panel(25472);
    auto* list = AddControl(new SListBox(-1, 128, 5, 0, 0, 330, 100, 0, 6, 0, 0, 0, -1, -1), 25474);
    Item(4001);
    SetGameTime(1000);
    // The values start at byte 12, so the patch at 16 replaces the second one with the item. The
    // -9 is the seconds: counted as 0, it puts the end at the clock's 1000.
    Deliver(At(Msg(kRewardSlot, {0, 0, -9, 3}), 16, int16_t{4001}));
    EXPECT_TRUE(panel->m_bVisible);
    EXPECT_EQ(list->m_sCount, 1);
    EXPECT_EQ(world->m_dwRewardEnd, 1000u) << "negative seconds count as none";
    Deliver(At(Msg(kRewardSlot, {0, 0, 5, 3}), 16, int16_t{26000}));
    EXPECT_FALSE(panel->m_bVisible);
    // The item is the one accepted above, so the 1 in the first value is what keeps the panel
    // hidden.
    Deliver(At(Msg(kRewardSlot, {1, 0, 5, 3}), 16, int16_t{4001}));
    EXPECT_FALSE(panel->m_bVisible) << "a flagged slot is ignored";
}

}  // namespace
}  // namespace field_messages_test
