// One running client per user: a lock on a file named after the client's window title, in the
// user's runtime folder. The lock goes with the process, so a crashed client never blocks the next.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock named `name` afterwards: it held it already or has just
    // taken it. False when another holder has it. A lock file that cannot be opened at all counts
    // as free (nothing shows another client), and so does a name that is not a plain file name.
    bool Acquire(std::string_view name);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Where lock files go: $XDG_RUNTIME_DIR, else the system's temporary folder with the user id in
// the file name. Tests set a folder of their own; an empty path restores the default.
void SetInstanceLockFolder(const std::filesystem::path& folder);
std::filesystem::path InstanceLockPath(std::string_view name);

// The process's own lock (see InstanceLock::Acquire), kept until ReleaseSingleInstance or exit.
bool HoldSingleInstance(std::string_view name);
void ReleaseSingleInstance();

}  // namespace platform
