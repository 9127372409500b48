/*
 * Holds the table of text styles (face, weight, height and surface size) and builds from it one
 * GDI device context, bitmap and font per style. The table is filled in steps: ResetTextStyleTable
 * restores the defaults, ApplyScreenSizeToTextStyles scales the large style, and ReadFontIni
 * applies font.ini and the screen rules. TextStyleSurfaces::Restore then reads the table, so table
 * changes must come before it. Existing surfaces keep their old settings until Release.
 */
#include "render/text_styles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fs/path_resolver.h"

char g_szFontFace[kTextStyleCount][256] = {"2002L_joy", "2002L_joy", "2002L_joy", "2002L_joy",
                                           "2002L_joy", "2002L_joy", "2002L_joy"};
int g_nFontWeight[kTextStyleCount] = {500, 500, 500, 500, 500, 500, 500};
int g_nFontHeight[kTextStyleCount] = {14, 18, 14, 11, 20, 24, 40};
int g_nLargeFontBase = 40;
int g_nTextSurfaceWidth = 512;
int g_nTextSurfaceHeight = 64;
int g_nLargeSurfaceWidth = 2048;
int g_nLargeSurfaceHeight = 64;
float g_fUIScaleX = 1.0f;
float g_fUIScaleY = 1.0f;
char g_szFontFile[256] = "UI\\2002L_joy.TTF";

TextStyleSurfaces* g_pTextSurfaces = nullptr;

namespace {

constexpr const char* kDefaultFace = "2002L_joy";
constexpr const char* kDefaultFontFile = "UI\\2002L_joy.TTF";
constexpr int kDefaultHeights[kTextStyleCount] = {14, 18, 14, 11, 20, 24, 40};
constexpr int kFontIniLines = 13;
constexpr size_t kLineLimit = 255;
// Heights beyond the tallest text surface only make glyphs nobody sees.
constexpr int kMaxFileHeight = 128;

// One line of the file without its line end. `too_long` tells that it had more than 255
// characters (the rest is skipped, so the next line is the file's next line). False at the end.
bool ReadLine(std::FILE* file, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        // Set even for a lone line end, so an empty line is told apart from the end of the file.
        any = true;
        if (c == '\n') break;
        if (line.size() < kLineLimit) {
            line += static_cast<char>(c);
        } else {
            too_long = true;
        }
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// A decimal int with optional blanks and sign; false when there is none or it is out of range.
bool ParseInt(const char*& p, int& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || value < -1000000 || value > 1000000) return false;
    out = static_cast<int>(value);
    p = end;
    return true;
}

// "weight,height" of a style's line.
void ApplyWeightAndHeight(int style, const std::string& line) {
    const char* p = line.c_str();
    int weight = 0;
    if (!ParseInt(p, weight)) return;  // nothing read: weight and height stay
    // A weight outside 0 to 1000 is ignored, but the height after it is still read.
    if (weight >= 0 && weight <= 1000) g_nFontWeight[style] = weight;
    int height = 0;
    // "700,16" sets weight 700 and height 16. "700" alone has no comma, so the height falls back
    // to 12 for styles 0 to 3 and 20 for the others.
    bool has_height = *p == ',' && (++p, ParseInt(p, height));
    if (!has_height || height == 0 || height < -kMaxFileHeight || height > kMaxFileHeight) {
        height = style <= 3 ? 12 : 20;
    }
    g_nFontHeight[style] = height;
}

void ApplyFontFileLine(const std::string& line, bool too_long) {
    // Cleared first, so each early return leaves no file name and RemovePrivateFontFile then does
    // nothing.
    g_szFontFile[0] = '\0';
    if (too_long || line.empty()) return;
    std::string path = "UI\\" + line;
    if (path.size() > kLineLimit) return;  // does not fit the path buffer
    std::FILE* probe = platform::fs::OpenFile(path, "rb");
    if (!probe) return;
    std::fclose(probe);
    // The call returns the number of fonts added; the name is kept for later removal when at least
    // one was.
    if (platform::text::AddFontResourceA(path) > 0)
        std::snprintf(g_szFontFile, sizeof(g_szFontFile), "%s", path.c_str());
}

// A negative height is the character height rather than the cell's, as GDI reads it, and 0 is
// GDI's own default. A step that enlarges the text therefore moves the height away from zero on
// either side: -2 made two pixels larger is -4, never 0 (the default size) or +1.
int Enlarged(int height, int step) {
    return height < 0 ? height - step : height + step;
}

// The conditions overlap and run from small to large screens, so later matches build on or replace
// earlier ones. For style 2 at height 1024, edition 2 adds 2 three times (14 becomes 20), while
// other editions take the fixed 20, and edition 4 ends at 22.
void ApplyScreenRules(int screen_height, int edition) {
    int h = g_nFontHeight[2];
    if (edition == 2) {
        if (screen_height >= 600) h = Enlarged(h, 2);
        if (screen_height >= 768) h = Enlarged(h, 2);
        if (screen_height >= 1024) h = Enlarged(h, 2);
        if (screen_height >= 1200) h = Enlarged(h, 2);
    } else {
        if (screen_height >= 600) h = 14;
        if (screen_height >= 768) h = 18;
        if (screen_height >= 1024) h = 20;
        if (screen_height >= 1200) h = 23;
        if (edition == 4) h = Enlarged(h, 2);
    }
    if (screen_height >= 1024) g_nTextSurfaceWidth = 1024;
    g_nFontHeight[2] = h;

    h = g_nFontHeight[5];
    if (screen_height == 600) h = 18;
    if (screen_height >= 768) h = 20;
    if (screen_height >= 1024) {
        h = 24;
        g_nTextSurfaceWidth = 1024;
    }
    if (edition == 4) h = Enlarged(h, 4);
    // Comes after the edition 4 enlargement and replaces it: edition 4 gets 28 at height 1024 but
    // 34, not 38, at 1200.
    if (screen_height >= 1200) h = edition == 4 ? 34 : 26;
    g_nFontHeight[5] = h;
}

}  // namespace

void ResetTextStyleTable() {
    for (int i = 0; i < kTextStyleCount; ++i) {
        std::snprintf(g_szFontFace[i], sizeof(g_szFontFace[i]), "%s", kDefaultFace);
        g_nFontWeight[i] = 500;
        g_nFontHeight[i] = kDefaultHeights[i];
    }
    g_nLargeFontBase = 40;
    g_nTextSurfaceWidth = 512;
    g_nTextSurfaceHeight = 64;
    g_nLargeSurfaceWidth = 2048;
    g_nLargeSurfaceHeight = 64;
    g_fUIScaleX = 1.0f;
    g_fUIScaleY = 1.0f;
    std::snprintf(g_szFontFile, sizeof(g_szFontFile), "%s", kDefaultFontFile);
}

// Scales are relative to 800 by 600. A width of 1600 gives scale 2 and a large font of 80, which
// needs the 128-pixel surface; a width of 1280 gives 64 and does not change the surface height.
// The height is raised here but not lowered, which is left to ResetTextStyleTable.
void ApplyScreenSizeToTextStyles(int screen_width, int screen_height) {
    g_fUIScaleX = static_cast<float>(screen_width) / 800.0f;
    g_fUIScaleY = static_cast<float>(screen_height) / 600.0f;
    g_nLargeFontBase = static_cast<int>(40.0f * g_fUIScaleX);
    g_nFontHeight[kLargeTextStyle] = g_nLargeFontBase;
    if (g_nLargeFontBase > 64) g_nLargeSurfaceHeight = 128;
}

void ReadFontIni(int screen_width, int screen_height, int edition) {
    if (edition == 0 || edition == 2 || edition == 3) g_nTextSurfaceWidth = 1024;
    if (screen_width <= 1024) g_nLargeSurfaceWidth = 1024;

    // Without font.ini the screen rules are skipped too, and the heights already in the table
    // stay.
    if (std::FILE* file = platform::fs::OpenFile("font.ini", "r")) {
        std::string line;
        bool too_long = false;
        for (int number = 1; number <= kFontIniLines && ReadLine(file, line, too_long); ++number) {
            if (number == 1) {
                ApplyFontFileLine(line, too_long);
            } else if (too_long) {
                // The line still counts, so later lines keep their style and their face or weight
                // role.
                continue;
            } else if (number % 2 == 0) {
                // An empty face line keeps the style's current face.
                if (!line.empty()) std::snprintf(g_szFontFace[number / 2 - 1], 256, "%s", line.c_str());
            } else {
                ApplyWeightAndHeight((number - 3) / 2, line);
            }
        }
        std::fclose(file);
        ApplyScreenRules(screen_height, edition);
    }

    // The large style takes its face and weight from style 2, after the file has been applied. Its
    // height is not copied.
    std::memcpy(g_szFontFace[kLargeTextStyle], g_szFontFace[2], sizeof(g_szFontFace[2]));
    g_nFontWeight[kLargeTextStyle] = g_nFontWeight[2];
}

// Clearing the name afterwards makes a second call do nothing.
void RemovePrivateFontFile() {
    if (g_szFontFile[0] == '\0') return;
    platform::text::RemoveFontResourceA(g_szFontFile);
    g_szFontFile[0] = '\0';
}

DWORD TextStyleQuality(int style, int edition) {
    return (edition == 1 && style >= 3) ? PROOF_QUALITY : ANTIALIASED_QUALITY;
}

int TextSurfaceWidth(int style) {
    if (style < 0 || style >= kTextStyleCount) return 0;
    return style == kLargeTextStyle ? g_nLargeSurfaceWidth : g_nTextSurfaceWidth;
}

int TextSurfaceHeight(int style) {
    if (style < 0 || style >= kTextStyleCount) return 0;
    return style == kLargeTextStyle ? g_nLargeSurfaceHeight : g_nTextSurfaceHeight;
}

TextStyleSurfaces::TextStyleSurfaces() {
    g_pTextSurfaces = this;
}

TextStyleSurfaces::~TextStyleSurfaces() {
    Release();
    // A newer object may have taken over the global pointer; it must not be cleared then.
    if (g_pTextSurfaces == this) g_pTextSurfaces = nullptr;
}

// Creates the surfaces that do not exist yet, so it can be called again after a partial failure.
// To apply a changed table to existing ones, call Release first.
void TextStyleSurfaces::Restore(int edition) {
    using namespace platform::text;
    for (int i = 0; i < kTextStyleCount; ++i) {
        if (m_hTextBitmap[i]) continue;
        BITMAPINFO& info = m_TextBitmapInfo[i];
        info = BITMAPINFO{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = TextSurfaceWidth(i);
        // A negative height makes the bitmap top-down, so the first row in memory is the top row
        // of the text.
        info.bmiHeader.biHeight = -TextSurfaceHeight(i);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) {
            // Without its surface the style draws nothing; nothing is left half made.
            DeleteDC(dc);
            continue;
        }
        HFONT font =
            CreateFontA(g_nFontHeight[i], 0, 0, 0, g_nFontWeight[i], 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                        CLIP_DEFAULT_PRECIS, TextStyleQuality(i, edition), VARIABLE_PITCH, g_szFontFace[i]);
        SelectObject(dc, bitmap);
        if (font) SelectObject(dc, font);
        SIZE size{};
        // The table then holds the measured line height instead of the requested one. A later
        // Restore starts from this value unless the table is set again.
        if (GetTextExtentPoint32A(dc, " ", 1, &size) && size.cy != g_nFontHeight[i])
            g_nFontHeight[i] = size.cy;
        // White on black makes the brightness of a pixel the coverage of the glyph.
        SetTextColor(dc, 0xFFFFFF);
        SetBkColor(dc, 0x000000);
        m_hTextDC[i] = dc;
        m_hTextBitmap[i] = bitmap;
        m_hTextGdiFont[i] = font;
        // The pixels belong to the bitmap, so this pointer is valid until Release deletes it.
        m_pTextBits[i] = static_cast<uint32_t*>(bits);
    }
}

void TextStyleSurfaces::Release() {
    using namespace platform::text;
    for (int i = 0; i < kTextStyleCount; ++i) {
        // The bitmap handle marks a complete style, as Restore stores the handles after creation
        // has succeeded. Clearing it lets Restore build the style again.
        if (!m_hTextBitmap[i]) continue;
        // The DC goes first so that the bitmap and the font are no longer selected when deleted.
        DeleteDC(m_hTextDC[i]);
        DeleteObject(m_hTextBitmap[i]);
        if (m_hTextGdiFont[i]) DeleteObject(m_hTextGdiFont[i]);
        m_hTextDC[i] = nullptr;
        m_hTextBitmap[i] = nullptr;
        m_hTextGdiFont[i] = nullptr;
        m_pTextBits[i] = nullptr;
    }
}
