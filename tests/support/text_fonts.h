// Fonts for text tests: the system's font files found through the text module, and private font
// files placed in a test's program folder without copying megabytes.
#pragma once

#include <filesystem>
#include <string_view>

namespace test_support {

// The file of the system face whose family is exactly `family`; empty when it is not installed.
std::filesystem::path SystemFontFile(std::string_view family);

// Makes `relative` (below `folder`) a link to the system face's file. False when it is missing.
bool PlaceSystemFont(const std::filesystem::path& folder, std::string_view relative, std::string_view family);

}  // namespace test_support
