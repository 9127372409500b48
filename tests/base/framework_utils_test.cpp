// The framework utilities: the frame timer on an injected counter and on the tick, bounded text
// copies and conversions, and the Win32-error rule.
#include <gtest/gtest.h>

#include <cstring>

#include "base/framework_utils.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "support/fakes.h"

namespace {

// A counter of 1000 counts a second the test moves by hand.
class CounterClock {
public:
    CounterClock() {
        platform::SetPerformanceCounterSource([this] { return now; }, 1000);
        ResetFrameTimerState();
    }
    ~CounterClock() {
        platform::SetPerformanceCounterSource(nullptr, 0);
        ResetFrameTimerState();
    }
    void Advance(double seconds) { now += static_cast<int64_t>(seconds * 1000.0); }
    int64_t now = 5000;
};

TEST(FrameTimer, StopAndAdvanceFreezeTheApplicationTime) {
    CounterClock clock;
    FrameTimer(kTimerReset);
    clock.Advance(1.5);
    FrameTimer(kTimerStop);
    FrameTimer(kTimerAdvance);
    FrameTimer(kTimerAdvance);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 1.7, 1e-6);
    clock.Advance(4.0);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 1.7, 1e-6) << "unchanged while stopped";
    // A second stop changes nothing.
    FrameTimer(kTimerStop);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 1.7, 1e-6);
    // The absolute time always reads the clock.
    EXPECT_NEAR(FrameTimer(kTimerAbsoluteTime), 10.5, 1e-6);
}

TEST(FrameTimer, StartDoesNotCountTheStoppedInterval) {
    CounterClock clock;
    FrameTimer(kTimerReset);
    clock.Advance(2.0);
    FrameTimer(kTimerStop);
    clock.Advance(3.0);
    FrameTimer(kTimerStart);
    clock.Advance(0.25);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 2.25, 1e-6);
}

TEST(FrameTimer, ElapsedTimeIsTheTimeSinceTheLastQuery) {
    CounterClock clock;
    FrameTimer(kTimerReset);
    clock.Advance(0.5);
    EXPECT_NEAR(FrameTimer(kTimerElapsedTime), 0.5, 1e-6);
    clock.Advance(0.125);
    EXPECT_NEAR(FrameTimer(kTimerElapsedTime), 0.125, 1e-6);
    EXPECT_EQ(FrameTimer(kTimerElapsedTime), 0.0f);
    EXPECT_EQ(FrameTimer(7), -1.0f);
}

TEST(FrameTimer, AdvanceOnARunningTimerChangesNothing) {
    CounterClock clock;
    FrameTimer(kTimerReset);
    clock.Advance(1.0);
    FrameTimer(kTimerAdvance);
    clock.Advance(1.0);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 2.0, 1e-6);
}

TEST(FrameTimer, WithoutACounterItRunsOnTheTick) {
    platform::SetPerformanceCounterSource([] { return int64_t{0}; }, 0);
    ResetFrameTimerState();
    test_support::FakeClock clock(20000);
    FrameTimer(kTimerReset);
    clock.Advance(1500);
    FrameTimer(kTimerStop);
    FrameTimer(kTimerAdvance);
    clock.Advance(900);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 1.6, 1e-4);
    FrameTimer(kTimerStart);
    clock.Advance(100);
    EXPECT_NEAR(FrameTimer(kTimerApplicationTime), 1.7, 1e-4);
    EXPECT_NEAR(FrameTimer(kTimerAbsoluteTime), 22.5, 1e-4);
    platform::SetPerformanceCounterSource(nullptr, 0);
    ResetFrameTimerState();
}

TEST(FrameworkText, BoundedCopyAlwaysTerminates) {
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(CopyTextBounded(out, "abc", 8), S_OK);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(CopyTextBounded(out, "abcdefghij", 8), S_OK);
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_EQ(CopyTextBounded(out, "abc", 1), S_OK);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CopyTextBounded(out, "abc", 0), E_INVALIDARG);
    EXPECT_EQ(CopyTextBounded(nullptr, "abc", 8), E_INVALIDARG);
    EXPECT_EQ(CopyTextBounded(out, nullptr, 8), E_INVALIDARG);
}

TEST(FrameworkText, BoundedAppendKeepsDoubleByteCharactersWhole) {
    platform::text::SetActiveCodePage(949);
    struct Case {
        const char* source;
        int count;
        const char* result;
    };
    const Case cases[] = {
        {"ab\xB0\xA1z", 3, "xab"},          // the third byte would split the character
        {"ab\xB0\xA1z", 4, "xab\xB0\xA1"},  // room for it whole
        {"ab", 10, "xab"},
        {"ab", 0, "x"},
    };
    for (const Case& c : cases) {
        char out[16] = "x";
        AppendTextBounded(out, c.source, c.count);
        EXPECT_STREQ(out, c.result) << c.count;
    }
    platform::text::SetActiveCodePage(1252);
}

TEST(FrameworkText, ConversionsToWideAndBack) {
    platform::text::SetActiveCodePage(1252);
    wchar_t wide[8];
    EXPECT_EQ(ConvertTextToWide(wide, "caf\xE9", 8), S_OK);
    EXPECT_EQ(std::wstring(wide), L"caf\u00E9");
    char text[8];
    EXPECT_EQ(ConvertWideToText(text, wide, 8), S_OK);
    EXPECT_STREQ(text, "caf\xE9");
    EXPECT_EQ(ConvertTextToWide(wide, "abcdefghij", 8), E_FAIL);
    EXPECT_EQ(std::wstring(wide), L"abcdefg");
    EXPECT_EQ(ConvertWideToText(text, L"abcdefghij", 4), E_FAIL);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(ConvertTextToWide(wide, "a", 0), E_INVALIDARG);
    EXPECT_EQ(ConvertWideToText(nullptr, L"a", 4), E_INVALIDARG);
}

TEST(FrameworkText, Win32ErrorsAsResultCodes) {
    EXPECT_EQ(Win32ErrorToResult(0), 0);
    EXPECT_EQ(Win32ErrorToResult(-5), -5);
    EXPECT_EQ(Win32ErrorToResult(2), static_cast<HRESULT>(0x80070002u));
    EXPECT_EQ(Win32ErrorToResult(0x12345), static_cast<HRESULT>(0x80072345u));
}

TEST(FrameworkRelease, ReleaseHelpersForgetTheObject) {
    struct Counted {
        int releases = 0;
        void Release() { ++releases; }
    };
    Counted counted;
    Counted* pointer = &counted;
    SafeRelease(pointer);
    SafeRelease(pointer);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(counted.releases, 1);
    auto* owned = new int(5);
    SafeDelete(owned);
    EXPECT_EQ(owned, nullptr);
}

}  // namespace
