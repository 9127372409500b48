/*
 * Replaces files through a temporary one named with ".replacing" beside the target, which is
 * renamed over it once complete. CopyFileOver works on resolved paths, while WriteFileReplacing
 * uses the game path functions of the resolver.
 */
#include "platform/fs/file_replace.h"

#include <filesystem>
#include <string>

#include "platform/fs/path_resolver.h"

namespace platform::fs {

namespace stdfs = std::filesystem;

bool MakeWritable(std::string_view game_path) {
    auto path = Resolve(game_path);
    std::error_code ec;
    if (!path || !stdfs::is_regular_file(*path, ec)) return false;
    // perm_options::add leaves the other permission bits as they are.
    stdfs::permissions(*path, stdfs::perms::owner_write, stdfs::perm_options::add, ec);
    return !ec;
}

bool CopyFileOver(std::string_view from, std::string_view to) {
    auto source = Resolve(from);
    auto target = Resolve(to);
    std::error_code ec;
    if (!source || !target || !stdfs::is_regular_file(*source, ec)) return false;
    if (stdfs::is_directory(*target, ec)) return false;
    stdfs::path temporary = *target;
    // Staying in the target's directory keeps both names on one file system, which rename needs to
    // swap them in one step.
    temporary += ".replacing";
    stdfs::remove(temporary, ec);
    if (!stdfs::copy_file(*source, temporary, stdfs::copy_options::overwrite_existing, ec) || ec) {
        stdfs::remove(temporary, ec);
        return false;
    }
    stdfs::rename(temporary, *target, ec);
    if (ec) {
        std::error_code ignored;
        stdfs::remove(temporary, ignored);
        return false;
    }
    // The cached listings may still lack the new name, so they are dropped.
    ClearCache();
    return true;
}

bool WriteFileReplacing(std::string_view game_path, std::span<const uint8_t> bytes) {
    const std::string temporary = std::string(game_path) + ".replacing";
    // The rename runs only after the write and its close have succeeded, so a partial file does
    // not reach the target.
    if (WriteFile(temporary, bytes) && RenameFile(temporary, game_path)) {
        ClearCache();
        return true;
    }
    RemoveFile(temporary);
    return false;
}

}  // namespace platform::fs
