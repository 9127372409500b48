// Starts a program and waits for it, for end-to-end tests of the real executables.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// What a child gets besides its arguments: entries added to the environment it inherits
// ("NAME=value"), names taken out of it, and a file that receives its standard error.
struct ChildSetup {
    std::vector<std::string> env;
    std::vector<std::string> unset;
    std::filesystem::path stderr_file;
};

class ChildProcess {
public:
    // Starts `program` with `args` in `folder`; `env` entries ("NAME=value") are added, each in
    // place of an inherited one of its name. Its standard input is /dev/null.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, const std::vector<std::string>& env = {});
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, const ChildSetup& setup);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit code once the process has ended within `limit`; empty while it still runs.
    std::optional<int> WaitFor(std::chrono::milliseconds limit);
    void Terminate();  // SIGTERM
    void Kill();       // SIGKILL

private:
    int pid_ = -1;
    std::optional<int> exit_code_;
};

// Runs a program to its end (killed after `limit`) and returns its exit code, or -1.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder,
               std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace test_support
