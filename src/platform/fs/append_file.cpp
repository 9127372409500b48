/*
 * Keeps one POSIX descriptor for appending, where fd_ is -1 while nothing is open, and each method
 * tests that first.
 */
#include "platform/fs/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/path_resolver.h"

namespace platform::fs {

AppendFile::~AppendFile() {
    Close();
}

bool AppendFile::Open(std::string_view game_path) {
    Close();
    auto path = Resolve(game_path);
    if (!path) return false;
    int fd;
    do {
        // O_APPEND moves to the current end of the file at each write, even if another writer has
        // made it longer.
        fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    fd_ = fd;
    return fd_ >= 0;
}

long AppendFile::Write(const void* bytes, size_t count) {
    if (fd_ < 0) return -1;
    ssize_t written;
    do {
        // Repeated only when a signal interrupted the call before any byte was written; a short
        // count goes back to the caller.
        written = ::write(fd_, bytes, count);
    } while (written < 0 && errno == EINTR);
    return static_cast<long>(written);
}

int AppendFile::Commit() {
    if (fd_ < 0) return -1;
    return ::fsync(fd_) == 0 ? 0 : -1;
}

void AppendFile::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform::fs
