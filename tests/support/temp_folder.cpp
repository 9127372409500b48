/*
 * The constructor makes a uniquely named folder and points the working directory and the program
 * folder at it; the destructor moves both away before deleting it. Both settings belong to the
 * whole process, so folders whose lifetimes overlap must be destroyed in reverse order of
 * creation.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "platform/fs/path_resolver.h"
#include "support/writers.h"

namespace test_support {

TempProgramFolder::TempProgramFolder() {
    // mkdtemp replaces the XXXXXX in the string's own buffer, which is why pattern holds the
    // finished path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "veyl-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (made == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern;
    std::error_code ec;
    previous_cwd_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(path_, ec);
    platform::fs::SetProgramFolder(path_);
}

TempProgramFolder::~TempProgramFolder() {
    // The error code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    if (!previous_cwd_.empty()) std::filesystem::current_path(previous_cwd_, ec);
    platform::fs::SetProgramFolder(previous_cwd_);
    std::filesystem::remove_all(path_, ec);
}

void TempProgramFolder::Write(std::string_view relative, std::span<const uint8_t> bytes) const {
    if (!WriteFileBytes(path_, relative, bytes)) ADD_FAILURE() << "cannot write " << relative;
}

void TempProgramFolder::WriteText(std::string_view relative, std::string_view text) const {
    if (!WriteFileText(path_, relative, text)) ADD_FAILURE() << "cannot write " << relative;
}

bool TempProgramFolder::Exists(std::string_view relative) const {
    return std::filesystem::exists(path_ / std::filesystem::path(std::string(relative)));
}

std::string TempProgramFolder::ReadText(std::string_view relative) const {
    std::ifstream in(path_ / std::filesystem::path(std::string(relative)), std::ios::binary);
    std::stringstream s;
    // A missing file reads as an empty string, just like an empty one; Exists tells them apart.
    s << in.rdbuf();
    return s.str();
}

}  // namespace test_support
