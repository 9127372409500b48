// A file writer stopped part way: run in a child process whose file size limit lies below what
// it writes, so the kernel either kills it there (as a kill between two writes would) or fails the
// write (as a full disk would).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

enum class WriteStop {
    kKilled,  // the writer dies at the limit (SIGXFSZ)
    kFailed,  // the write past the limit fails (EFBIG) and the writer goes on
};

struct StoppedWrite {
    bool killed = false;  // the child died of the limit's signal
    int exit_code = -1;   // else what `write` returned (1 for true)
};

// Runs `write` in a forked child that may write at most `limit` bytes to any one file.
StoppedWrite RunStoppedWrite(WriteStop stop, uint64_t limit, const std::function<bool()>& write);

}  // namespace test_support
