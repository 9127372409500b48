// The scratch program folder of the targets whose readers take a file. It is made in memory
// (/dev/shm) where the system offers that, so a long run does not write to disk for every input,
// else in the temporary folder; it becomes the program folder and is removed at exit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/fs/path_resolver.h"

namespace fuzz_support {

inline const std::filesystem::path& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::filesystem::path* folder = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK | X_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "veyl-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        platform::fs::SetProgramFolder(pattern);
        auto* made = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// The scratch folder with the given subfolders made in it.
inline const std::filesystem::path& MakeProgramFolder(std::initializer_list<const char*> subfolders) {
    const std::filesystem::path& folder = ScratchFolder();
    for (const char* sub : subfolders) std::filesystem::create_directories(folder / sub);
    return folder;
}

}  // namespace fuzz_support
