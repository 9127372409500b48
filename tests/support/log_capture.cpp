#include "support/log_capture.h"

#include <vector>

#include "base/log.h"
#include "frame/veyl_app.h"
#include "platform/fs/path_resolver.h"

namespace test_support {

LogCapture::LogCapture() {
    platform::fs::RemoveFile(kVeylLogFile);
    OpenLog(kVeylLogFile);
}

LogCapture::~LogCapture() {
    CloseLog();
}

std::string LogCapture::Lines() const {
    std::vector<uint8_t> bytes;
    platform::fs::ReadFile(kVeylLogFile, bytes);
    std::string text(bytes.begin(), bytes.end());
    const std::string banner_end = ">>> Logging System turn on.\r\n";
    // Searching from the end finds the latest opening; without a banner the whole text is
    // returned.
    size_t at = text.rfind(banner_end);
    return at == std::string::npos ? text : text.substr(at + banner_end.size());
}

}  // namespace test_support
