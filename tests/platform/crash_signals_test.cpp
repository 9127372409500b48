/*
 * Runs combinations of signal number, signal code, fault address and stack pointer through
 * ExceptionCodeForSignal and compares the exception code that comes back.
 */
#include "platform/system/crash_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(CrashSignalsTest, ExceptionCodesOfSignals) {
    // The stack pointer for all the rows. An unmapped address up to 64 KiB below it, that distance
    // included, counts as a stack overflow; one byte further down is a plain access violation.
    const uintptr_t sp = 0x7fff0000;
    const struct {
        int signal_number;
        int signal_code;
        uintptr_t fault;
        // SIGFPE sent with SI_TKILL names no arithmetic fault and falls back to integer division
        // by zero. SIGTERM has no exception code and gives 0.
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

}  // namespace
