/*
 * Takes an exclusive flock on a file whose path is built from a name, and keeps the descriptor
 * open while the lock is held. HoldSingleInstance and ReleaseSingleInstance drive one process-wide
 * InstanceLock under a mutex; a second mutex guards the folder setting. The file stays on disk
 * after a release, since the lock counts and not the file's existence.
 */
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex g_mutex;
std::filesystem::path g_folder;

// A slash could lead out of the lock folder, and a zero byte would cut the path short in open.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\0') return false;
    }
    return true;
}

}  // namespace

void SetInstanceLockFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    g_folder = folder;
}

std::filesystem::path InstanceLockPath(std::string_view name) {
    std::filesystem::path folder;
    {
        std::lock_guard lock(g_mutex);
        folder = g_folder;
    }
    std::string file(name);
    if (folder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && runtime[0] == '/') {
            folder = runtime;
        } else {
            // A shared folder: the user id keeps one user's lock from blocking another's client.
            folder = "/tmp";
            // Name "game" and user id 1000 give /tmp/game-1000.lock.
            file += "-" + std::to_string(::getuid());
        }
    }
    return folder / (file + ".lock");
}

InstanceLock::~InstanceLock() {
    Release();
}

bool InstanceLock::Acquire(std::string_view name) {
    // A lock already held is kept, whatever name is passed now.
    if (fd_ >= 0) return true;
    if (!IsPlainName(name)) return true;
    std::filesystem::path path = InstanceLockPath(name);
    int fd;
    do {
        // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock
        // with it.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return true;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

namespace {

std::mutex g_process_mutex;

InstanceLock& ProcessLock() {
    static InstanceLock lock;
    return lock;
}

}  // namespace

bool HoldSingleInstance(std::string_view name) {
    std::lock_guard lock(g_process_mutex);
    return ProcessLock().Acquire(name);
}

void ReleaseSingleInstance() {
    std::lock_guard lock(g_process_mutex);
    ProcessLock().Release();
}

}  // namespace platform
