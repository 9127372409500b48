// Fonts for text tests: the system's font files found through the text module, and private font
// files placed in a test's program folder without copying megabytes.
#pragma once

#include <filesystem>
#include <string_view>

#include "render/text_styles.h"

namespace test_support {

// The file of the system face whose family is exactly `family`; empty when it is not installed.
std::filesystem::path SystemFontFile(std::string_view family);

// Makes `relative` (below `folder`) a link to the system face's file. False when it is missing.
bool PlaceSystemFont(const std::filesystem::path& folder, std::string_view relative, std::string_view family);

// While alive, texts are measured in text style 0 of the system's monospace face on surfaces of
// its own, so that every single-byte character is `advance` pixels wide and a test can state
// widths in characters. The style table is put back afterwards.
class FixedAdvanceFont {
public:
    FixedAdvanceFont();
    ~FixedAdvanceFont();
    FixedAdvanceFont(const FixedAdvanceFont&) = delete;
    FixedAdvanceFont& operator=(const FixedAdvanceFont&) = delete;

    int advance = 0;

private:
    TextStyleSurfaces* previous_ = nullptr;
    TextStyleSurfaces surfaces_;
};

}  // namespace test_support
