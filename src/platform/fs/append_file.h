// An unbuffered file opened for appending: each Write is one system write and Commit puts what was
// written on disk, so a log kept with it survives a crash of the program.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::fs {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens a game path for appending in byte mode, creating the file when missing. An open file
    // is closed first. False when the path is refused or the file cannot be opened for writing.
    bool Open(std::string_view game_path);
    bool IsOpen() const { return fd_ >= 0; }
    // One write of `count` bytes: the number written (a short write is possible), -1 on error or
    // when the file is not open.
    long Write(const void* bytes, size_t count);
    // 0 when everything written is on disk, -1 otherwise.
    int Commit();
    void Close();

private:
    int fd_ = -1;
};

}  // namespace platform::fs
