/*
 * Gives tests known fonts in two ways: by finding an installed family's file and linking it into a
 * folder, or by switching the global text state to one monospaced font for an object's lifetime.
 */
#include "support/text_fonts.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/text/gdi_text.h"
#include "render/text_measure.h"

namespace test_support {

std::filesystem::path SystemFontFile(std::string_view family) {
    std::string face(family);
    HFONT font =
        platform::text::CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, face.c_str());
    platform::text::FontDescription description;
    bool described = font && platform::text::DescribeFont(font, description);
    if (font) platform::text::DeleteObject(font);
    // The family found must equal the one asked for, so a substituted font gives an empty path, as
    // does a private font file.
    if (!described || description.family != family || description.private_file) return {};
    return description.file;
}

bool PlaceSystemFont(const std::filesystem::path& folder, std::string_view relative,
                     std::string_view family) {
    std::filesystem::path source = SystemFontFile(family);
    if (source.empty()) return false;
    std::filesystem::path target = folder / std::filesystem::path(std::string(relative));
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // An existing target makes the link fail, and the function then returns false.
    std::filesystem::create_symlink(source, target, ec);
    return !ec;
}

// previous_ must be initialised before surfaces_, so the declaration order of the two members
// matters.
FixedAdvanceFont::FixedAdvanceFont() : previous_(g_pTextSurfaces) {
    // The member's constructor made itself the surfaces; the previous ones come back at the end.
    ResetTextStyleTable();
    std::snprintf(g_szFontFace[0], sizeof(g_szFontFace[0]), "%s", "DejaVu Sans Mono");
    g_nFontHeight[0] = 12;
    surfaces_.Restore(0);
    // Measured last, once style 0 has its face and height.
    advance = GetTextWidth("M", 0);
}

FixedAdvanceFont::~FixedAdvanceFont() {
    surfaces_.Release();
    ResetTextStyleTable();
    g_pTextSurfaces = previous_;
}

}  // namespace test_support
