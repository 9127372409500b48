// A temporary program folder for a target: made once, with the given subfolders, and removed when
// the process ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/fs/path_resolver.h"

namespace fuzz_support {

inline std::filesystem::path MakeProgramFolder(std::initializer_list<const char*> subfolders) {
    static std::string folder;
    std::string pattern = (std::filesystem::temp_directory_path() / "veyl-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    platform::fs::SetProgramFolder(folder);
    for (const char* sub : subfolders)
        std::filesystem::create_directories(std::filesystem::path(folder) / sub);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}

}  // namespace fuzz_support
