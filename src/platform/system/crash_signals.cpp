/*
 * Turns fatal signals into a crash description, passes it to one registered handler and then lets
 * the default action end the process. InstallCrashHandler sets the alternate stack and the signal
 * actions; OnCrashSignal collects registers and fault address, derives the exception code and
 * calls the handler. The memory and file helpers below use plain system calls, so a handler can
 * use them while the process is in a broken state.
 */
#include "platform/system/crash_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
constexpr uintptr_t kStackOverflowReach = 64 * 1024;

alignas(16) char g_crash_stack[kCrashStackSize];
std::atomic<CrashHandler> g_handler{nullptr};
// Entry i holds the earlier action of kCrashSignals[i]; it is filled on the first successful
// installation and put back on removal.
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

// Fills only the three register fields. With a null context or on another architecture they stay
// 0, which ExceptionCodeForSignal takes as an unknown stack pointer.
void ReadRegisters(const void* raw_context, CrashContext& context) {
    if (raw_context == nullptr) return;
    const auto* uc = static_cast<const ucontext_t*>(raw_context);
#if defined(__x86_64__)
    context.instruction_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    context.frame_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
    context.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
    context.instruction_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
    context.frame_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EBP]);
    context.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
    context.instruction_pointer = static_cast<uintptr_t>(uc->uc_mcontext.pc);
    // Register x29 is the frame pointer in the AArch64 calling convention.
    context.frame_pointer = static_cast<uintptr_t>(uc->uc_mcontext.regs[29]);
    context.stack_pointer = static_cast<uintptr_t>(uc->uc_mcontext.sp);
#else
    (void)uc;
#endif
}

void OnCrashSignal(int signal_number, siginfo_t* info, void* raw_context) {
    // The calls below may change errno, and it is restored at the end in case the interrupted code
    // continues.
    int saved_errno = errno;
    CrashContext context;
    context.signal_number = signal_number;
    ReadRegisters(raw_context, context);
    // A signal sent by a process carries its sender where a fault carries its address.
    if (info != nullptr && info->si_code > 0 && signal_number != SIGABRT) {
        context.fault_address = reinterpret_cast<uintptr_t>(info->si_addr);
    }
    context.exception_code = ExceptionCodeForSignal(signal_number, info != nullptr ? info->si_code : 0,
                                                    context.fault_address, context.stack_pointer);
    CrashHandler handler = g_handler.load();
    if (handler != nullptr) handler(context);

    // The report is written; the system's own handling ends the process. A fault re-runs the
    // failing instruction, a raised signal stays pending until this handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // The default action is restored only after the handler has run. Without this the repeated
    // fault would enter OnCrashSignal again without end.
    sigaction(signal_number, &fallback, nullptr);
    // A code of 0 or less marks a signal sent by software, as abort() does; no failing instruction
    // would repeat it, so it is raised again here.
    if (info == nullptr || info->si_code <= 0) raise(signal_number);
    errno = saved_errno;
}

}  // namespace

uint32_t ExceptionCodeForSignal(int signal_number, int signal_code, uintptr_t fault_address,
                                uintptr_t stack_pointer) {
    switch (signal_number) {
        case SIGSEGV: {
            // The larger value minus the smaller keeps the unsigned difference from wrapping. With
            // the stack pointer at 0x7FFF0000, a fault at 0x7FFEFFF8 is 8 bytes away and counts as
            // stack overflow, while one at 0x10 is far off and stays an access violation. A zero
            // on either side means null or unknown and is not compared.
            uintptr_t distance =
                fault_address > stack_pointer ? fault_address - stack_pointer : stack_pointer - fault_address;
            if (fault_address != 0 && stack_pointer != 0 && distance <= kStackOverflowReach) {
                return kExceptionStackOverflow;
            }
            return kExceptionAccessViolation;
        }
        case SIGBUS:
            return signal_code == BUS_ADRALN ? kExceptionDatatypeMisalignment : kExceptionInPageError;
        case SIGFPE:
            switch (signal_code) {
                case FPE_INTOVF:
                    return kExceptionIntOverflow;
                case FPE_FLTDIV:
                    return kExceptionFltDivideByZero;
                case FPE_FLTOVF:
                    return kExceptionFltOverflow;
                case FPE_FLTUND:
                    return kExceptionFltUnderflow;
                case FPE_FLTRES:
                    return kExceptionFltInexactResult;
                case FPE_FLTINV:
                    return kExceptionFltInvalidOperation;
                default:
                    // Integer division by zero lands here, as does a SIGFPE sent by software,
                    // whose code names no arithmetic error.
                    return kExceptionIntDivideByZero;
            }
        case SIGILL:
            return signal_code == ILL_PRVOPC || signal_code == ILL_PRVREG ? kExceptionPrivInstruction
                                                                          : kExceptionIllegalInstruction;
        case SIGABRT:
            return kExceptionFatalAppExit;
        default:
            return 0;
    }
}

// An alternate stack belongs to one thread, so only the calling thread gets it, while the signal
// actions hold for the whole process; other threads without such a stack run the handler on their
// own.
bool InstallCrashHandler(CrashHandler handler) {
    stack_t reserved{};
    reserved.ss_sp = g_crash_stack;
    reserved.ss_size = sizeof(g_crash_stack);
    reserved.ss_flags = 0;
    if (sigaltstack(&reserved, nullptr) != 0) return false;

    // Stored before the actions are set, so a signal that arrives right after finds its handler.
    g_handler.store(handler);
    // A later call changes only the stack and the handler. Registering again would save
    // OnCrashSignal itself in g_previous, and removal could no longer restore the original
    // actions.
    if (g_installed) return true;
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        if (sigaction(kCrashSignals[i], &action, &g_previous[i]) != 0) {
            // All or nothing: if the third signal is refused, the first two get their earlier
            // actions back.
            for (size_t j = 0; j < i; ++j) sigaction(kCrashSignals[j], &g_previous[j], nullptr);
            g_handler.store(nullptr);
            return false;
        }
    }
    g_installed = true;
    return true;
}

// Does nothing unless an installation succeeded, since g_previous would hold no saved actions. The
// thread keeps the alternate stack, which is static memory and stays valid.
void RemoveCrashHandler() {
    if (!g_installed) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kCrashSignals[i], &g_previous[i], nullptr);
    g_handler.store(nullptr);
    g_installed = false;
}

// Must not be inlined: the return address has to lie in the caller, and the frame has to be this
// function's own. The first word of that frame is read as the caller's saved frame pointer; if it
// cannot be read, frame_pointer stays 0.
__attribute__((noinline)) CrashContext CaptureCallerContext() {
    CrashContext context;
    context.instruction_pointer = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    uintptr_t own_frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t caller_frame = 0;
    if (ReadMemoryNoFault(own_frame, &caller_frame, sizeof(caller_frame)) == sizeof(caller_frame)) {
        context.frame_pointer = caller_frame;
    }
    context.stack_pointer = own_frame;
    return context;
}

size_t ReadMemoryNoFault(uintptr_t address, void* out, size_t size) {
    if (out == nullptr || size == 0 || address == 0) return 0;
    const uintptr_t page = 4096;  // the smallest page size; larger pages split evenly
    auto* target = static_cast<char*>(out);
    size_t copied = 0;
    int pipe_fds[2] = {-1, -1};
    // Page by page, so a readable start is kept when a later page is not mapped. The kernel copies
    // for us and reports an unreadable page instead of faulting.
    while (copied < size) {
        uintptr_t from = address + copied;
        if (from < address) break;  // wrapped around the address space
        // Each chunk ends at a page boundary. Reading 0x40 bytes from 0x1FF0 takes 0x10 up to
        // 0x2000, then the other 0x30, so a bad second page still leaves the first 0x10.
        size_t chunk = static_cast<size_t>(page - from % page);
        if (chunk > size - copied) chunk = size - copied;
        iovec local{target + copied, chunk};
        iovec remote{reinterpret_cast<void*>(from), chunk};
        long n = syscall(SYS_process_vm_readv, static_cast<long>(getpid()), &local, 1L, &remote, 1L, 0L);
        if (n < 0 && (errno == ENOSYS || errno == EPERM)) {
            // Where the call is not allowed, a pipe does the same: writing from an unreadable
            // address fails with EFAULT.
            if (pipe_fds[0] < 0 && syscall(SYS_pipe2, pipe_fds, O_CLOEXEC) != 0) break;
            // A chunk is at most 4096 bytes, which an empty pipe can hold, and it is read back at
            // once, so the write does not block. The pipe is made at the first need and reused for
            // later chunks.
            n = syscall(SYS_write, pipe_fds[1], reinterpret_cast<const void*>(from), chunk);
            if (n > 0) n = syscall(SYS_read, pipe_fds[0], target + copied, static_cast<size_t>(n));
        }
        if (n <= 0) break;
        copied += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < chunk) break;
    }
    if (pipe_fds[0] >= 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    }
    return copied;
}

int CreateCrashFile(const char* native_path) {
    // The -1 for a null or empty path can go straight to CloseCrashFile, which ignores it.
    if (native_path == nullptr || native_path[0] == '\0') return -1;
    return open(native_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// A write may take only part of the data, so the loop moves on by what was accepted. An
// interrupted write is retried; a result of 0 counts as failure, so the loop cannot spin. A size
// of 0 succeeds without writing.
bool WriteCrashFile(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void CloseCrashFile(int fd) {
    if (fd >= 0) close(fd);
}

}  // namespace platform
