// The client's log ("VeylClient.log") opened in the current program folder while alive, for tests
// of what a failing step says there.
#pragma once

#include <string>

namespace test_support {

class LogCapture {
public:
    // Starts from an empty log file.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // What was written after the banner of the last opening.
    std::string Lines() const;
};

}  // namespace test_support
