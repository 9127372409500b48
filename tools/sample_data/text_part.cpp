// The text styles of the sample folder: "font.ini" naming the private font file and each style's
// face, weight and height, and the private font file itself: an open-licence face with Latin and
// CJK glyphs (Noto Sans CJK, SIL Open Font License 1.1, which allows it to be copied and
// redistributed unmodified with software), copied from the system's fonts together with its
// licence text.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/text/gdi_text.h"
#include "sample_data.h"
#include "support/writers.h"

namespace {

constexpr const char* kFamily = "Noto Sans CJK JP";
constexpr const char* kLicenceSource = "/usr/share/doc/fonts-noto-cjk/copyright";

std::filesystem::path SystemFontFile() {
    HFONT font =
        platform::text::CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, kFamily);
    platform::text::FontDescription description;
    bool found = font && platform::text::DescribeFont(font, description) && description.family == kFamily &&
                 !description.private_file;
    if (font) platform::text::DeleteObject(font);
    return found ? std::filesystem::path(description.file) : std::filesystem::path();
}

bool WriteTextStyles(const std::filesystem::path& folder) {
    std::filesystem::path source = SystemFontFile();
    if (source.empty()) {
        std::fprintf(stderr, "the font family \"%s\" is not installed (Debian package fonts-noto-cjk)\n",
                     kFamily);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder / "UI", ec);
    std::filesystem::copy_file(source, folder / "UI" / "2002L_joy.TTF",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return false;
    if (std::filesystem::exists(kLicenceSource)) {
        std::filesystem::copy_file(kLicenceSource, folder / "UI" / "2002L_joy-LICENCE.txt",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    } else {
        test_support::WriteFileText(
            folder, "UI/2002L_joy-LICENCE.txt",
            "UI/2002L_joy.TTF is Noto Sans CJK, licensed under the SIL Open Font License, "
            "Version 1.1; the font file carries its copyright and licence notices.\n");
    }

    // Font file, then a face line and a "weight,height" line for each of the styles 0 to 5.
    const int heights[6] = {14, 18, 14, 11, 20, 24};
    std::string ini = "2002L_joy.TTF\r\n";
    for (int height : heights) ini += std::string(kFamily) + "\r\n500," + std::to_string(height) + "\r\n";
    return test_support::WriteFileText(folder, "font.ini", ini);
}

VEYL_SAMPLE_DATA_PART("text", 10, WriteTextStyles);

}  // namespace
