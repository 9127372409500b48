/*
 * Starts a child with posix_spawn in a given folder and environment, then polls for its end up to
 * a limit. The process id stays -1 when the start fails, which makes waiting and signalling do
 * nothing, and the exit code is stored the first time it is seen. RunProgram wraps one start and
 * one wait, leaving the destructor to end a child that overran.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <thread>

extern char** environ;

namespace test_support {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder, const std::vector<std::string>& env)
    : ChildProcess(program, args, folder, ChildSetup{env, {}, {}}) {}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder, const ChildSetup& setup) {
    std::vector<std::string> argv_text;
    argv_text.push_back(program);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only after argv_text is complete, since a later push_back could move
    // the strings and leave argv pointing at freed memory.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A given entry replaces the inherited one of its name (the first of a name is the one read).
    auto named = [&setup](std::string_view name) {
        for (const std::string& e : setup.env)
            if (std::string_view(e).substr(0, e.find('=')) == name) return true;
        for (const std::string& u : setup.unset)
            if (u == name) return true;
        return false;
    };
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (!named(entry.substr(0, entry.find('=')))) env_text.emplace_back(entry);
    }
    env_text.insert(env_text.end(), setup.env.begin(), setup.env.end());
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in this order in the child, so a relative stderr_file is resolved inside
    // folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A program under test never reads the terminal the tests were started from.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!setup.stderr_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, setup.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exit_code_) {
        Kill();
        // Waiting after the kill reaps the child, so no zombie stays behind.
        WaitFor(std::chrono::seconds(10));
    }
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so later calls answer from the stored code.
    if (exit_code_ || pid_ <= 0) return exit_code_;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // A death by signal is reported as 128 plus its number, as shells do: SIGKILL, 9,
            // gives 137.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_code_;
        }
        // The status is polled before the deadline is checked, so even a zero limit notices a
        // child that has already ended.
        if (r < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::Terminate() {
    if (pid_ > 0 && !exit_code_) kill(pid_, SIGTERM);
}

void ChildProcess::Kill() {
    if (pid_ > 0 && !exit_code_) kill(pid_, SIGKILL);
}

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, std::chrono::milliseconds limit) {
    ChildProcess child(program, args, folder);
    if (!child.Started()) return -1;
    auto code = child.WaitFor(limit);
    return code ? *code : -1;
}

}  // namespace test_support
