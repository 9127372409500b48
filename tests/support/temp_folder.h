// A fresh temporary folder that becomes the program folder while alive and is removed afterwards.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace test_support {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder ('/' separators), creating parent folders.
    void Write(std::string_view relative, std::span<const uint8_t> bytes) const;
    void WriteText(std::string_view relative, std::string_view text) const;
    bool Exists(std::string_view relative) const;
    std::string ReadText(std::string_view relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_cwd_;
};

}  // namespace test_support
