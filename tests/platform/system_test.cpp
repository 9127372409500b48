/*
 * Checks the random sequence, its scripted replacement, the millisecond tick under a fake clock
 * and the machine queries.
 */
#include "platform/system/system.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

TEST(Rand, FollowsTheMsvcSequence) {
    platform::SRand(1);
    EXPECT_EQ(platform::Rand(), 41);
    EXPECT_EQ(platform::Rand(), 18467);
    EXPECT_EQ(platform::Rand(), 6334);
    platform::SRand(1);
    EXPECT_EQ(platform::Rand(), 41);
}

TEST(Rand, CanBeScripted) {
    test_support::ScriptedRand scripted({7, 255});
    EXPECT_EQ(platform::Rand(), 7);
    EXPECT_EQ(platform::Rand(), 255);
    // The last scripted value repeats once the list is used up.
    EXPECT_EQ(platform::Rand(), 255);
}

TEST(Tick, FakeClockDrivesTheTickAndWraps) {
    test_support::FakeClock clock(0xFFFFFFF0u);
    uint32_t before = platform::GetTickMs();
    clock.Advance(0x20);
    // The advance crosses the 32-bit limit, and unsigned subtraction still gives 0x20 across the
    // wrap.
    EXPECT_EQ(platform::GetTickMs() - before, 0x20u);
}

TEST(Machine, ReportsMemoryAndProcessors) {
    EXPECT_GT(platform::GetTotalPhysicalMemoryKB(), 0u);
    EXPECT_GE(platform::GetProcessorCount(), 1);
}
