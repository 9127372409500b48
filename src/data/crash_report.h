// The crash filter and the crash logger. Nothing installs them at start-up; once installed, a fatal
// signal reports the crash to the edition's crash-report service or into "Error.log", and the
// logger writes stack traces through the symbol services of platform/system/stack_trace.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system/crash_signals.h"

// The account id of the current login (16 characters), kept by the login for the crash report.
inline constexpr int kLoginAccountIdLength = 16;
extern char LoginAccountId[kLoginAccountIdLength + 1];

inline constexpr const char* kCrashBuildTime = "14:42:59";
inline constexpr int kCrashVersion = 308;
inline constexpr const char* kCrashLogTime = "Thu Mar 15 13:58:36 2018";
inline constexpr const char* kCrashReportObject = "crash/crash.asp";
inline constexpr const char* kCrashLogFile = "Error.log";
inline constexpr int kCrashFormStackWords = 16;
inline constexpr int kCrashLogStackWords = 128;
inline constexpr int64_t kExceptionTraceLimit = 1048576;

// The process-wide state of the logger.
struct CrashLoggerState {
    int bFilterInstalled = 0;
    int bInitialized = 0;
    int nMode = 0;   // 0 plain text, 1 detailed text, 2 XML
    int nLevel = 0;  // 0..3
    std::string strExceptionLog = "\\exceptions.log";
    std::string strLeakLog;
    unsigned long nCounter = 0;
    int bSymbolsReady = 0;
};
extern CrashLoggerState g_CrashLogger;

// What a crash report shows of the crashing context, read without faulting (unreadable words are
// 0). `saved_frame` is the word at the frame pointer, `call` the word after it.
struct CrashSnapshot {
    uint32_t code = 0;
    uintptr_t address = 0;
    uintptr_t frame_pointer = 0;
    uintptr_t saved_frame = 0;
    uintptr_t call = 0;
    uint32_t stack[kCrashLogStackWords] = {};
};
CrashSnapshot TakeCrashSnapshot(const platform::CrashContext& context);

// The text of "Error.log" (CR LF line ends) into `out`; returns its length, 0 when it does not fit.
// Async-signal-safe.
size_t FormatErrorLog(const CrashSnapshot& snapshot, char* out, size_t size);
// The body of the crash-report POST into `out` (no terminator); returns its length, 0 when it does
// not fit. The account id and character name are form-encoded. Async-signal-safe.
size_t FormatCrashForm(const CrashSnapshot& snapshot, const char* account_id, const char* char_name,
                       char* out, size_t size);

// The crash-report port of an edition (8090 or 8091), 0 when the edition writes "Error.log".
int CrashReportPort(int edition);
// The host: the deployment setting "web.crash_host.N", or in edition 3 the web host of server
// group 0 while that group is the current one. Empty when none is set.
std::string CrashReportHost(int edition);

// The filter: 1 (the process ends after the report).
int CrashFilter(const platform::CrashContext* pException);
// Writes or sends the report and returns `nResult`. It runs inside the signal handler, so it only
// does async-signal-safe work: the report's destinations are prepared when the filter is installed
// (the path of "Error.log", the report host looked up), the report is formatted into fixed buffers
// and written or sent with plain system calls. It does not put a full-screen display mode back:
// that needs the window system, which is not safe to call there.
int SendCrashReport(const platform::CrashContext* pException, int nResult, const char* szLogName);

// 0 on success, 1 when the symbol services are missing, 2 when the logger was initialised already.
int InstallCrashLogger(int nMode, int bInstallFilter, int nLevel);
int InitCrashLoggerNamed(int nMode, const char* szLeakLog, int nLevel);
int InstallCrashFilterOnly(int nMode);
int RemoveCrashLogger();

// Stack trace writers. A null context is the caller's own stack; the thread is the calling one.
void WriteExceptionTrace(void* hThread, const platform::CrashContext* pContext, const char* szFileName);
void WriteStackTraceTo(void* hThread, const platform::CrashContext* pContext, FILE* pFile);

std::string XmlEscape(const char* szText);
void WriteDateTime(FILE* pFile, bool bXml);
