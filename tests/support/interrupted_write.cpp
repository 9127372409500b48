/*
 * Runs a writer in a forked child under a file size limit and reports how the child ended. The
 * parent's own limits and signal handling stay untouched.
 */
#include "support/interrupted_write.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace test_support {

StoppedWrite RunStoppedWrite(WriteStop stop, uint64_t limit, const std::function<bool()>& write) {
    const pid_t child = fork();
    if (child == 0) {
        // Keeps the fatal signal from leaving a core file.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(SIGXFSZ, stop == WriteStop::kKilled ? SIG_DFL : SIG_IGN);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(99);
        // _exit skips the exit handlers and stdio buffers inherited from the parent.
        _exit(write() ? 1 : 0);
    }
    StoppedWrite result;
    if (child < 0) return result;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

}  // namespace test_support
