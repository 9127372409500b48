#include "platform/system/crash_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

TEST(CrashSignalsTest, ExceptionCodesOfSignals) {
    const uintptr_t sp = 0x7fff0000;
    const struct {
        int signal_number;
        int signal_code;
        uintptr_t fault;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, platform::kExceptionAccessViolation},
        {SIGSEGV, SEGV_ACCERR, 0x1234, platform::kExceptionAccessViolation},
        {SIGSEGV, SEGV_MAPERR, sp - 8, platform::kExceptionStackOverflow},
        {SIGSEGV, SEGV_MAPERR, sp - 64 * 1024, platform::kExceptionStackOverflow},
        {SIGSEGV, SEGV_MAPERR, sp - 64 * 1024 - 1, platform::kExceptionAccessViolation},
        {SIGBUS, BUS_ADRALN, 0x1001, platform::kExceptionDatatypeMisalignment},
        {SIGBUS, BUS_ADRERR, 0x1000, platform::kExceptionInPageError},
        {SIGFPE, FPE_INTDIV, 0, platform::kExceptionIntDivideByZero},
        {SIGFPE, FPE_INTOVF, 0, platform::kExceptionIntOverflow},
        {SIGFPE, FPE_FLTDIV, 0, platform::kExceptionFltDivideByZero},
        {SIGFPE, FPE_FLTINV, 0, platform::kExceptionFltInvalidOperation},
        {SIGFPE, SI_TKILL, 0, platform::kExceptionIntDivideByZero},
        {SIGILL, ILL_ILLOPC, 0, platform::kExceptionIllegalInstruction},
        {SIGILL, ILL_PRVOPC, 0, platform::kExceptionPrivInstruction},
        {SIGABRT, SI_TKILL, 0, platform::kExceptionFatalAppExit},
        {SIGTERM, SI_USER, 0, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ExceptionCodeForSignal(c.signal_number, c.signal_code, c.fault, sp), c.expected)
            << c.signal_number << "/" << c.signal_code << " at " << c.fault;
    }
}

// The follow-up runs on its own thread while the caller waits; one that does not come back in time
// is left behind, so the waiting side (a crash handler) always goes on to end the process.
TEST(CrashSignalsTest, TheFollowUpRunsOnItsThreadWithinItsTimeLimit) {
    static std::atomic<int> runs{0};
    static std::atomic<bool> hold{false};
    static std::atomic<bool> held{false};
    static std::thread::id ran_on;
    ASSERT_TRUE(platform::SetCrashFollowUp(
        [] {
            ran_on = std::this_thread::get_id();
            ++runs;
            while (hold.load()) held.store(true);
        },
        200));
    platform::RunCrashFollowUp();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_NE(ran_on, std::this_thread::get_id());

    hold.store(true);
    auto start = std::chrono::steady_clock::now();
    platform::RunCrashFollowUp();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(held.load());
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::seconds(5));
    hold.store(false);

    // Once let go it serves the next call.
    platform::RunCrashFollowUp();
    for (int i = 0; i < 2000 && runs.load() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(runs.load(), 3);
    ASSERT_TRUE(platform::SetCrashFollowUp(nullptr, 0));
    platform::RunCrashFollowUp();
    EXPECT_EQ(runs.load(), 3);
}

}  // namespace
