/*
 * Maps game paths, with either slash and any letter case, onto real files below one program
 * folder, and does the basic file operations on them. Resolve splits a path and matches it part by
 * part, asking FindInDir for the real spelling where the exact one is absent. The file operations
 * start from Resolve, so a path it refuses makes them fail. The folder and the cached directory
 * listings are shared by the whole process and guarded by one mutex.
 */
#include "platform/fs/path_resolver.h"

#include <sys/stat.h>

#include <cctype>
#include <mutex>
#include <unordered_map>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

// One directory's names as last read; mtime is the directory's modification time at that reading
// and decides whether they still hold.
struct DirListing {
    struct timespec mtime {};
    std::unordered_map<std::string, std::string> by_lower;  // lower-case name -> real name
};

struct State {
    std::mutex mutex;
    stdfs::path folder;
    bool folder_set = false;
    std::unordered_map<std::string, DirListing> listings;
};

// The state is built on first use, which the language makes safe across threads and independent of
// the order of static initialisation.
State& GetState() {
    static State state;
    return state;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Finds the real spelling of `name` inside directory `dir`. Caller holds the mutex.
std::optional<std::string> FindInDir(State& state, const stdfs::path& dir, const std::string& name) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    auto& listing = state.listings[dir.string()];
    // Adding, removing or renaming an entry changes the directory's own time, so an equal time
    // lets the cached names stand. An empty listing is read again on every call.
    if (listing.by_lower.empty() || !SameTime(listing.mtime, st.st_mtim)) {
        listing.by_lower.clear();
        listing.mtime = st.st_mtim;
        std::error_code ec;
        for (auto it = stdfs::directory_iterator(dir, ec); !ec && it != stdfs::directory_iterator();
             it.increment(ec)) {
            std::string real = it->path().filename().string();
            // emplace keeps the first entry for a key: with both Map.dat and map.dat present, the
            // one the iterator gives first wins, and that order is unspecified.
            listing.by_lower.emplace(ToLower(real), real);
        }
    }
    auto found = listing.by_lower.find(ToLower(name));
    if (found == listing.by_lower.end()) return std::nullopt;
    return found->second;
}

}  // namespace

const stdfs::path& ProgramFolder() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // The working directory is taken once; a later change of it does not move the program folder.
    if (!state.folder_set) {
        std::error_code ec;
        state.folder = stdfs::current_path(ec);
        state.folder_set = true;
    }
    return state.folder;
}

void SetProgramFolder(const stdfs::path& folder) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
    state.folder_set = true;
    state.listings.clear();
}

std::optional<stdfs::path> Resolve(std::string_view game_path) {
    if (game_path.empty()) return std::nullopt;
    if (game_path[0] == '/' || game_path[0] == '\\') return std::nullopt;
    // Refuses drive paths such as "C:\x", as the line above refuses rooted ones; only paths
    // relative to the program folder go on.
    if (game_path.size() >= 2 && game_path[1] == ':') return std::nullopt;

    std::vector<std::string> parts;
    std::string current;
    for (char c : game_path) {
        if (c == '\0') return std::nullopt;
        if (c == '/' || c == '\\') {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before the next part.
            // Empty parts are dropped, which makes "a//b" equal to "a/b".
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    if (parts.empty()) return std::nullopt;

    // ProgramFolder locks the same mutex, which is not recursive, so it has to be called before
    // the lock below is taken.
    const stdfs::path& folder = ProgramFolder();
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    stdfs::path result = folder;
    bool matching = true;
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == "..") return std::nullopt;
        if (matching) {
            std::error_code ec;
            // An exact match comes first, so it wins over names that differ in case and needs no
            // listing.
            if (stdfs::exists(result / part, ec)) {
                result /= part;
                continue;
            }
            // For "UI\YPoint.dat" with ui/ypoint.dat on disk, the first pass appends "ui" and the
            // second, looking inside it, "ypoint.dat".
            if (auto real = FindInDir(state, result, part)) {
                result /= *real;
                continue;
            }
            // Nothing can be matched below a missing part, so the rest is appended as spelled. The
            // path still comes back, which lets callers create new files and directories.
            matching = false;
        }
        result /= part;
    }
    return result;
}

bool Exists(std::string_view game_path) {
    auto path = Resolve(game_path);
    std::error_code ec;
    return path && stdfs::exists(*path, ec);
}

FILE* OpenFile(std::string_view game_path, const char* mode) {
    auto path = Resolve(game_path);
    if (!path) return nullptr;
    std::error_code ec;
    // On Linux fopen can open a directory for reading, so directories are turned away here.
    if (stdfs::is_directory(*path, ec)) return nullptr;
    return std::fopen(path->c_str(), mode);
}

bool ReadFile(std::string_view game_path, std::vector<uint8_t>& out, size_t max_bytes) {
    out.clear();
    FILE* f = OpenFile(game_path, "rb");
    if (!f) return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        // The size is checked before the buffer grows, so a file above max_bytes costs no memory.
        if (size >= 0 && static_cast<uint64_t>(size) <= max_bytes && std::fseek(f, 0, SEEK_SET) == 0) {
            out.resize(static_cast<size_t>(size));
            ok = size == 0 || std::fread(out.data(), 1, out.size(), f) == out.size();
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

bool WriteFile(std::string_view game_path, std::span<const uint8_t> bytes) {
    FILE* f = OpenFile(game_path, "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a failed write; it also flushes the buffer,
    // so a full disk may show only here.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool RemoveFile(std::string_view game_path) {
    auto path = Resolve(game_path);
    std::error_code ec;
    // Directories are left alone, even empty ones, which remove would otherwise delete.
    return path && stdfs::is_regular_file(*path, ec) && stdfs::remove(*path, ec);
}

bool RenameFile(std::string_view from, std::string_view to) {
    auto a = Resolve(from);
    auto b = Resolve(to);
    if (!a || !b) return false;
    std::error_code ec;
    stdfs::rename(*a, *b, ec);
    return !ec;
}

bool CreateDirectory(std::string_view game_path) {
    auto path = Resolve(game_path);
    if (!path) return false;
    std::error_code ec;
    stdfs::create_directories(*path, ec);
    // create_directories returns false for a directory that already exists, so the result is taken
    // from the disk instead.
    return stdfs::is_directory(*path, ec);
}

int64_t FileSize(std::string_view game_path) {
    auto path = Resolve(game_path);
    if (!path) return -1;
    std::error_code ec;
    if (!stdfs::is_regular_file(*path, ec)) return -1;
    auto size = stdfs::file_size(*path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

void ClearCache() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Needed after changes that come too close together for the directory's time stamp to tell
    // apart.
    state.listings.clear();
}

}  // namespace platform::fs
