// Shared set-up of the table reader fuzz targets: the scratch program folder with the table
// folders, the sample key texts, and message boxes that answer at once.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/deploy_settings.h"
#include "fuzz_folder.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_box.h"
#include "support/writers/table_writers.h"

namespace fuzz_support {

class SilentMessageBox : public platform::MessageBoxHandler {
public:
    int Show(HWND, std::string_view, std::string_view, UINT) override { return IDOK; }
};

inline void PrepareTableFolder() {
    static bool ready = [] {
        ScratchFolder();
        for (const char* dir : {"UI", "Env", "Effect"}) platform::fs::CreateDirectory(dir);
        test_support::UseSampleKeys();
        static SilentMessageBox box;
        platform::SetMessageBoxHandler(&box);
        return true;
    }();
    (void)ready;
}

inline void WriteInput(const std::string& game_path, std::span<const uint8_t> bytes) {
    platform::fs::WriteFile(game_path, bytes);
}

// Seeds: a selector byte followed by the file's bytes.
inline std::vector<uint8_t> Seed(uint8_t selector, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> seed{selector};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}

}  // namespace fuzz_support
