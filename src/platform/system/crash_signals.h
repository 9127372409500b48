// The process's last word on a fatal signal: a handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT that runs on a reserved stack, so it still runs when the thread's own stack is used up.
// The signal is described with the exception codes the crash-report service knows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr uint32_t kExceptionInPageError = 0xC0000006;
inline constexpr uint32_t kExceptionDatatypeMisalignment = 0x80000002;
inline constexpr uint32_t kExceptionIllegalInstruction = 0xC000001D;
inline constexpr uint32_t kExceptionPrivInstruction = 0xC0000096;
inline constexpr uint32_t kExceptionFltDivideByZero = 0xC000008E;
inline constexpr uint32_t kExceptionFltInexactResult = 0xC000008F;
inline constexpr uint32_t kExceptionFltInvalidOperation = 0xC0000090;
inline constexpr uint32_t kExceptionFltOverflow = 0xC0000091;
inline constexpr uint32_t kExceptionFltUnderflow = 0xC0000093;
inline constexpr uint32_t kExceptionIntDivideByZero = 0xC0000094;
inline constexpr uint32_t kExceptionIntOverflow = 0xC0000095;
inline constexpr uint32_t kExceptionStackOverflow = 0xC00000FD;
// What abort() raises on the original system.
inline constexpr uint32_t kExceptionFatalAppExit = 0x40000015;

// The size of the reserved stack the handler runs on.
inline constexpr size_t kCrashStackSize = 128 * 1024;

struct CrashContext {
    int signal_number = 0;
    uint32_t exception_code = 0;
    uintptr_t fault_address = 0;  // the address the access failed at (memory faults)
    uintptr_t instruction_pointer = 0;
    uintptr_t frame_pointer = 0;
    uintptr_t stack_pointer = 0;
};

// The exception code of a signal with its si_code; a memory fault within 64 KiB of the stack
// pointer counts as a stack overflow.
uint32_t ExceptionCodeForSignal(int signal_number, int signal_code, uintptr_t fault_address,
                                uintptr_t stack_pointer);

// Called on the reserved stack of the thread that installed it; when it returns, the signal's
// default action ends the process. It should call only async-signal-safe operations where it can.
using CrashHandler = void (*)(const CrashContext& context);

// Installs the handler for the five signals (replacing an earlier one) and gives the calling thread
// the reserved stack. False when the system refuses.
bool InstallCrashHandler(CrashHandler handler);
// Restores the actions found at installation.
void RemoveCrashHandler();

// The context of the function that calls it: a point in its code and its frame, so a stack walk
// from there starts with the caller.
CrashContext CaptureCallerContext();

// Copies up to `size` bytes at `address` into `out` without ever faulting: an unreadable page ends
// the copy. Returns the bytes copied. Async-signal-safe.
size_t ReadMemoryNoFault(uintptr_t address, void* out, size_t size);

// Async-signal-safe file output for crash reports: create or truncate a file by its native path
// (-1 on failure), write all bytes (false on failure), close.
int CreateCrashFile(const char* native_path);
bool WriteCrashFile(int fd, const void* data, size_t size);
void CloseCrashFile(int fd);

}  // namespace platform
