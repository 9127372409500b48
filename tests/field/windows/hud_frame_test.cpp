// The per-frame head-up display on a scripted clock: the remaining-time text, the cooldown clock,
// the facing report, the ten-minute countdown, the hourly notices, the camera ease and the cursor.
#include <cmath>
#include <cstring>

#include "environment/jcamera.h"
#include "field/windows/hud_text.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "hud_fixture.h"
#include "ui/scontrol.h"

namespace hud_test {
namespace {

// Only seconds are rounded up: 0 ms gives 1 and 59999 ms gives 60. The larger units are cut down,
// so the largest DWORD, about 1.66 times the 2592000000 ms (30 days) of the last unit, still reads
// 1.
TEST_F(HudTest, TheRemainingTimeTextTakesTheLargestUnitAndRoundsSecondsUp) {
    const struct {
        DWORD ms;
        const char* text;
    } cases[] = {
        {0, "1T78 "},        {59999, "60T78 "},      {60000, "1T79 "},       {3600000, "1T80 "},
        {86400000, "1T81 "}, {2592000000u, "1T82 "}, {0xFFFFFFFFu, "1T82 "},
    };
    for (const auto& c : cases) {
        char text[16];
        hud_text::FormatRemaining(text, sizeof(text), c.ms);
        EXPECT_STREQ(text, c.text) << c.ms;
    }
}

// The end time itself still belongs to the cooldown: at 1000 the start is kept, and at 1001 both
// times are cleared to 0.
TEST_F(HudTest, ACooldownOfNoLengthIsKeptOnItsFirstFrameAndEndsOnTheNext) {
    s->m_dwGroupStart[7] = s->m_dwGroupEnd[7] = 1000;
    s->UpdateHudClock(1000);
    EXPECT_EQ(s->m_dwGroupStart[7], 1000u);
    s->UpdateHudClock(1001);
    EXPECT_EQ(s->m_dwGroupStart[7], 0u);
    EXPECT_EQ(s->m_dwGroupEnd[7], 0u);
}

TEST_F(HudTest, TwoStopsGiveOneFacingReport300MsAfterTheSecond) {
    own->m_fFacing = -0.5f;
    int reports = 0;
    DWORD firstAt = 0;
    for (DWORD t = 1000; t <= 2000; t += 100) {
        // The second stop overwrites the time of the first, so the wait begins again at 1200 and
        // the first stop never gets a report of its own.
        if (t == 1000 || t == 1200) s->m_dwLastStopTime = t;
        s->SendFacing(t);
        for (const auto& frame : Sent()) {
            ASSERT_EQ(frame.type, 0x3005);
            EXPECT_EQ(frame.size, 16);
            EXPECT_EQ(At<int32_t>(frame, 12), -28);  // -28.6 degrees, truncated toward zero
            if (reports++ == 0) firstAt = t;
        }
    }
    EXPECT_EQ(reports, 1);
    // At 1500 exactly 300 ms have passed, which is not yet enough; 1600 is the first 100 ms step
    // beyond it.
    EXPECT_EQ(firstAt, 1600u);
}

// Converting a NaN to an integer is undefined in C++, so the report needs a fixed value, 0.
TEST_F(HudTest, AFacingThatIsNoNumberReportsZero) {
    own->m_fFacing = std::nanf("");
    s->m_dwLastStopTime = 1;
    s->SendFacing(400);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 0);
}

// The time left of 600000 ms is cut down, not rounded up: after 539999 ms, 60001 remain and read 1
// minute; after 540001, 59999 remain and read 59 seconds. Past the end it stays at 0 instead of
// wrapping around as an unsigned difference would.
TEST_F(HudTest, TheCountdownShowsMinutesThenSecondsAndZeroOnceOver) {
    s->m_pWnd18401Controls[1] = Text(18407);
    s->m_dwCountdownStart = 5000;
    const struct {
        DWORD since;
        const char* text;
    } cases[] = {{0, "10 T79"}, {539999, "1 T79"}, {540001, "59 T78"}, {600000, "0 T78"}, {900000, "0 T78"}};
    for (const auto& c : cases) {
        s->UpdateCountdownText(5000 + c.since);
        EXPECT_EQ(TextOf(s->m_pWnd18401Controls[1]), c.text) << c.since;
    }
}

TEST_F(HudTest, TheHourlyNoticeSkipsABlankPairOnceAndShowsNothingWhenAllAreEmpty) {
    std::snprintf(StrDefTable[1160], kStrDefLength, "-");
    s->m_nHourlyNoticeIndex = 0;
    s->UpdateHourlyNotice(100);
    // The index moves on by two for each pair tried: the pair beginning at 1160 is skipped and
    // 1162 with 1163 is shown, which takes it from 0 to 4 and adds two rows.
    EXPECT_EQ(s->m_nHourlyNoticeIndex, 4);
    EXPECT_EQ(Notice(), "T1163");
    EXPECT_EQ(system_list->m_sCount, 2);
    EXPECT_EQ(LastRow(), "T1163");

    s->UpdateHourlyNotice(100 + 3600000);  // not more than an hour
    EXPECT_EQ(system_list->m_sCount, 2);

    for (int n = 1158; n <= 1179; ++n) StrDefTable[n][0] = '\0';
    ForgetNotice();
    // Two empty pairs are tried and then the search ends, so the index still moves from 4 to 8
    // while no row is added.
    s->UpdateHourlyNotice(100 + 3600001);
    EXPECT_EQ(s->m_nHourlyNoticeIndex, 8);
    EXPECT_EQ(system_list->m_sCount, 2);
    EXPECT_EQ(Notice(), blank);
}

// The saved offsets fade linearly over 1000 ms. Halfway, at 1500, half of each is left: height 10
// + 1, yaw 0.25 on top of the facing and its constant, pitch 0.2.
TEST_F(HudTest, TheCameraEasesBackOverOneSecond) {
    JCamera* camera = g_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    own->m_fHeight = 10;
    own->m_fFacing = 0.25f;
    s->m_fOwnCameraSaved[0] = 2;
    s->m_fOwnCameraSaved[1] = 0.5f;
    s->m_fOwnCameraSaved[2] = 0.4f;
    s->m_dwFocusTime = 1000;
    s->UpdateFocusTimer(1500);
    EXPECT_FLOAT_EQ(camera->m_fHeightOffset, 11.0f);
    EXPECT_FLOAT_EQ(camera->m_fYaw, 4.712389f + 0.25f + 0.25f);
    EXPECT_FLOAT_EQ(camera->m_fPitch, 0.2f);
    EXPECT_EQ(s->m_dwFocusTime, 1000u);

    own->m_sMountIndex = 2;
    s->UpdateFocusTimer(2000);
    // Nothing of the saved height is left at 2000; what remains is the own height of 10 plus 1.7
    // with the mount index set. The focus time of 0 then marks the ease as finished.
    EXPECT_FLOAT_EQ(camera->m_fHeightOffset, 11.7f);
    EXPECT_FLOAT_EQ(camera->m_fPitch, 0.0f);
    EXPECT_EQ(s->m_dwFocusTime, 0u);
}

class CursorTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        std::memcpy(saved, g_hCursors, sizeof(saved));
        for (int k = 0; k < kCursorCount; ++k) g_hCursors[k] = reinterpret_cast<HCURSOR>(0x1000 + k);
        MouseOverInterface = 0;
    }
    void TearDown() override {
        std::memcpy(g_hCursors, saved, sizeof(saved));
        MouseOverInterface = 0;
        g_bObserverMode = 0;
        HudTest::TearDown();
    }
    HCURSOR C(int k) const { return g_hCursors[k]; }
    HCURSOR saved[kCursorCount] = {};
};

TEST_F(CursorTest, TheCursorFollowsWhatLiesUnderTheMouse) {
    enum { kDefault = 0, kIdentify = 2, kNo = 3, kAttack = 4, kTalk = 5 };
    auto* npc = Human(3000);
    npc->m_sNpcIndex = 7;
    auto* foe = Human(40);
    foe->m_dwNameColour = 0xAAFF2200;
    auto* player = Human(41);
    // It has the same NPC index as npc, yet the talk cursor is not shown for it.
    auto* pran = Human(10245);
    pran->m_sNpcIndex = 7;
    // The outcome depends on the current cursor too: in observer mode foe leaves the default
    // cursor as it is but turns the talk cursor into attack, and npc turns kNo into the default
    // first, not into talk.
    const struct {
        int current;
        JHuman* under;
        bool overInterface;
        int observer;
        int expected;
    } cases[] = {
        {kAttack, npc, true, 0, kDefault},  // over a control nothing behind it counts
        {kDefault, npc, false, 0, kTalk},     {kDefault, foe, false, 0, kAttack},
        {kDefault, foe, false, 1, kDefault},  {kTalk, foe, false, 1, kAttack},
        {kAttack, player, false, 0, kAttack}, {kAttack, npc, false, 0, kTalk},
        {kTalk, pran, false, 0, kDefault},    {kTalk, nullptr, false, 0, kDefault},
        {kNo, npc, false, 0, kDefault},
    };
    for (const auto& c : cases) {
        s->m_hCursor = C(c.current);
        s->m_pPickedHuman = c.under;
        MouseOverInterface = c.overInterface ? 1 : 0;
        g_bObserverMode = c.observer;
        s->UpdateSelectionMarker();
        EXPECT_EQ(s->m_hCursor, C(c.expected)) << c.current << " over " << (c.under ? c.under->m_nId : 0);
    }
}

// The identify cursor needs the bag to be the active window as well as an item waiting; the mouse
// being over the interface does not suffice.
TEST_F(CursorTest, AnItemWaitingForIdentificationShowsTheIdentifyCursorOverTheBag) {
    SPanel* bag = Panel(29585);
    s->m_nIdentifyValues[0] = 4;
    MouseOverInterface = 1;
    s->UpdateSelectionMarker();
    EXPECT_EQ(s->m_hCursor, C(0));  // the bag is not the active window
    s->m_pControlContainer->m_pActiveWindow = bag;
    s->UpdateSelectionMarker();
    EXPECT_EQ(s->m_hCursor, C(2));
    s->m_pControlContainer->m_pActiveWindow = nullptr;
}

}  // namespace
}  // namespace hud_test
