#include "frame/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/fs/path_resolver.h"

namespace {

// -1 when opening failed, 0 after closing (and before the first open).
int g_log_handle = 0;

}  // namespace

bool OpenLog(const char* file_name) {
    auto path = platform::fs::Resolve(file_name ? file_name : "");
    g_log_handle = path ? ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (g_log_handle < 0) {
        g_log_handle = -1;
        return false;
    }
    static const char kBanner[] =
        "--------------------------------------------------------------------------\r\n"
        ">>> Logging System turn on.\r\n";
    ssize_t ignored = ::write(g_log_handle, kBanner, sizeof(kBanner) - 1);
    (void)ignored;
    ::fsync(g_log_handle);
    return true;
}

int WriteLog(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (g_log_handle <= 0) return -1;
    if (n < 0) return -1;
    size_t length = std::strlen(buffer);
    ssize_t written = ::write(g_log_handle, buffer, length);
    if (written == static_cast<ssize_t>(length)) return ::fsync(g_log_handle);
    return static_cast<int>(written);
}

void CloseLog() {
    if (g_log_handle > 0) {
        ::fsync(g_log_handle);
        ::close(g_log_handle);
    }
    g_log_handle = 0;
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
