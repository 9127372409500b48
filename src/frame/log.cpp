#include "frame/log.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fs/append_file.h"

namespace {

// Closed before the first open, after CloseLog and when opening failed.
platform::fs::AppendFile& LogFile() {
    static platform::fs::AppendFile file;
    return file;
}

// A line that would take the held text past this many bytes is dropped whole, not cut.
constexpr size_t kHeldLogLimit = 4096;

std::string& HeldLines() {
    static std::string lines;
    return lines;
}

}  // namespace

bool OpenLog(const char* file_name) {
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
    if (LogFile().IsOpen()) {
        WriteLog("%s", buffer);
    } else if (HeldLines().size() + std::strlen(buffer) <= kHeldLogLimit) {
        HeldLines() += buffer;
    }
}

void CloseLog() {
    if (!LogFile().IsOpen()) return;
    LogFile().Commit();
    LogFile().Close();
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
