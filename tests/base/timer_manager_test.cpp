#include "base/timer_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/fakes.h"

using test_support::FakeClock;

TEST(TimerManager, TimeMovesOnlyWhenUpdatedSoReadsInOneFrameAgree) {
    FakeClock clock(5000);
    TimerManager timer;
    EXPECT_EQ(g_pTimerManager, &timer);
    EXPECT_EQ(timer.GetTime(), 0);
    timer.Update();
    // Before any server time the clock counts the system's milliseconds.
    EXPECT_EQ(timer.GetTime(), 5000);
    clock.Advance(7);
    EXPECT_EQ(timer.GetTime(), 5000);
    EXPECT_EQ(timer.GetTime(), 5000);
    timer.Update();
    EXPECT_EQ(timer.GetTime(), 5007);
    EXPECT_EQ(g_nCurrentTime.load(), 5007);
}

TEST(TimerManager, ServerTimeBecomesTheBase) {
    FakeClock clock(123456);
    TimerManager timer;
    EXPECT_EQ(timer.SetServerTime(90000000), 90000000);
    EXPECT_EQ(timer.GetTime(), 90000000);
    EXPECT_EQ(g_nCurrentTime.load(), 90000000);
    clock.Advance(250);
    timer.Update();
    EXPECT_EQ(timer.GetTime(), 90000250);
}

TEST(TimerManager, ArithmeticWrapsWithTheTickAndTheTime) {
    struct Case {
        uint32_t base_tick;
        int server_time;
        uint32_t advance;
        int expected;
    } const cases[] = {
        {0xFFFFFF00u, 1000, 0x200, 1000 + 0x200},  // the tick counter wraps in between
        {0xFFFFFFFFu, -50, 100, 50},
        {100, INT_MAX, 1, INT_MIN},  // the time itself wraps, as 32-bit arithmetic does
    };
    for (const Case& c : cases) {
        FakeClock clock(c.base_tick);
        TimerManager timer;
        timer.SetServerTime(c.server_time);
        clock.Advance(c.advance);
        timer.Update();
        EXPECT_EQ(timer.GetTime(), c.expected) << c.base_tick << " + " << c.advance;
    }
}

TEST(TimerManager, SpeedIsStoredButNeverChangesTheTime) {
    FakeClock clock(1000);
    TimerManager timer;
    for (float bad : {0.0f, -2.0f}) {
        timer.SetSpeed(bad);
        EXPECT_EQ(timer.m_fSpeed, 1.0f) << bad;
    }
    timer.SetSpeed(2.5f);
    EXPECT_EQ(timer.m_fSpeed, 2.5f);
    timer.SetServerTime(0);
    clock.Advance(100);
    timer.Update();
    EXPECT_EQ(timer.GetTime(), 100);
}

TEST(TimerManager, TheGlobalPointerGoesWithTheClock) {
    {
        TimerManager timer;
        EXPECT_EQ(g_pTimerManager, &timer);
    }
    EXPECT_EQ(g_pTimerManager, nullptr);
}
