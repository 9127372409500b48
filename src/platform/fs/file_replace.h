// Replacing one program file by a waiting copy, as the launcher and updater update themselves.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::fs {

// Gives the owner write permission on an existing file (the counterpart of clearing a read-only
// attribute). False when the file is missing or the change fails.
bool MakeWritable(std::string_view game_path);

// Copies `from` over `to` (both game paths): the bytes and permission bits go to a temporary file
// beside `to`, which then takes its place in one step, so `to` is either the old file or the full
// copy, never a part. False, with `to` unchanged, when anything fails.
bool CopyFileOver(std::string_view from, std::string_view to);

// Writes `bytes` as the whole of a game path: they go to "<path>.replacing" beside it, which then
// takes its place in one step, so the file is either the old one or the new one, never a part.
// False, with the file unchanged and no temporary left, when anything fails.
bool WriteFileReplacing(std::string_view game_path, std::span<const uint8_t> bytes);

}  // namespace platform::fs
