// Every data path of the game goes through here. Game paths are relative to the program folder,
// written with either separator and in any letter case ("UI\HotKey.bin" finds "ui/hotkey.BIN").
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// The program folder; the working directory unless a test sets another.
const std::filesystem::path& ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// Real path of a game path below the program folder. Existing components are matched without
// regard to case; missing ones keep the spelling given (so a file can be created). Refuses (empty)
// absolute paths, drive letters and any ".." component: nothing resolves outside the folder.
std::optional<std::filesystem::path> Resolve(std::string_view game_path);

bool Exists(std::string_view game_path);

// fopen-shaped open of a game path; modes as fopen. Directories named by a write mode are not
// created. Returns null when the path is refused or the open fails.
FILE* OpenFile(std::string_view game_path, const char* mode);

// Whole-file helpers. ReadFile refuses files larger than max_bytes.
bool ReadFile(std::string_view game_path, std::vector<uint8_t>& out, size_t max_bytes = SIZE_MAX);
bool WriteFile(std::string_view game_path, std::span<const uint8_t> bytes);
bool RemoveFile(std::string_view game_path);
bool RenameFile(std::string_view from, std::string_view to);
bool CreateDirectory(std::string_view game_path);
// Size in bytes, or -1 when the file does not exist.
int64_t FileSize(std::string_view game_path);

// Forget cached directory listings (they are also refreshed when a directory changes).
void ClearCache();

}  // namespace platform::fs
