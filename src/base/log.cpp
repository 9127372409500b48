#include "base/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/fs/append_file.h"
#include "platform/fs/path_resolver.h"

namespace {

// Closed before the first open, after CloseLog and when opening failed.
platform::fs::AppendFile& LogFile() {
    static platform::fs::AppendFile file;
    return file;
}

constexpr size_t kHeldLogLimit = 4096;

std::string& HeldLines() {
    static std::string lines;
    return lines;
}

std::recursive_mutex& LogLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<bool> g_fatal_reported{false};

}  // namespace

bool OpenLog(const char* file_name) {
    std::lock_guard lock(LogLock());
    // A second open replaces the first instead of leaking its handle.
    if (!LogFile().Open(file_name ? file_name : "")) return false;
    static const char kBanner[] =
        "--------------------------------------------------------------------------\r\n"
        ">>> Logging System turn on.\r\n";
    LogFile().Write(kBanner, sizeof(kBanner) - 1);
    if (!HeldLines().empty()) {
        LogFile().Write(HeldLines().data(), HeldLines().size());
        HeldLines().clear();
    }
    LogFile().Commit();
    return true;
}

int WriteLog(const char* format, ...) {
    if (format == nullptr) return -1;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::lock_guard lock(LogLock());
    if (!LogFile().IsOpen()) return -1;
    if (n < 0) return -1;
    size_t length = std::strlen(buffer);
    long written = LogFile().Write(buffer, length);
    if (written == static_cast<long>(length)) return LogFile().Commit();
    return static_cast<int>(written);
}

void WriteLogWhenOpen(const char* format, ...) {
    if (format == nullptr) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0) return;
    std::lock_guard lock(LogLock());
    if (LogFile().IsOpen()) {
        WriteLog("%s", buffer);
    } else if (HeldLines().size() + std::strlen(buffer) <= kHeldLogLimit) {
        HeldLines() += buffer;
    }
}

void CloseLog() {
    std::lock_guard lock(LogLock());
    if (!LogFile().IsOpen()) return;
    LogFile().Commit();
    LogFile().Close();
}

void ReportFatal(const char* format, ...) {
    if (format == nullptr) return;
    char buffer[1022];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0) return;
    g_fatal_reported.store(true);
    std::fprintf(stderr, "VeylClient: %s\n", buffer);
    // Not held for a later opening: a failure before the log opens ends the process.
    WriteLog("%s\r\n", buffer);
}

const char* FileFailureWords(const char* game_path) {
    return game_path != nullptr && platform::fs::Exists(game_path) ? "its content was refused" : "missing";
}

bool FatalReported() {
    return g_fatal_reported.load();
}

int FailureExitCode(int exit_code) {
    return exit_code == 0 && g_fatal_reported.load() ? 1 : exit_code;
}

void ClearFatalReport() {
    g_fatal_reported.store(false);
}

void LogMessageBox(std::string_view caption, std::string_view text) {
    // One line per box: its own line breaks become blanks.
    std::string line(text.substr(0, 900));
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    WriteLog("Message box \"%.*s\": %s\r\n", static_cast<int>(std::min<size_t>(caption.size(), 64)),
             caption.data(), line.c_str());
}

void DebugTrace(const char*, ...) {}
void TraceNoOp2(const char*) {}
void ReportError(unsigned code) {
    DebugTrace("Error : 0x%x\r\n", code);
}
void ReportRaisedError(unsigned code) {
    DebugTrace("Error Raised.. Code is 0x%x.\r\n", code);
}
void ReportSystemError(unsigned code, unsigned detail) {
    DebugTrace("System Error : 0x%x( 0x%x )\r\n", code, detail);
}
