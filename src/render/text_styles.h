// The seven text styles: the process-wide style table (face, weight, height per style, surface
// sizes) read from "font.ini" and the screen size, the private font file, and the GDI text
// surfaces that labels are rendered into and texts are measured with. The render device owns one
// TextStyleSurfaces and calls these steps from its constructor, Create, restore, release and
// Release.
#pragma once

#include <cstdint>

#include "platform/text/gdi_text.h"

inline constexpr int kTextStyleCount = 7;
inline constexpr int kLargeTextStyle = 6;

extern char g_szFontFace[kTextStyleCount][256];
extern int g_nFontWeight[kTextStyleCount];
extern int g_nFontHeight[kTextStyleCount];
extern int g_nLargeFontBase;
extern int g_nTextSurfaceWidth;
extern int g_nTextSurfaceHeight;
extern int g_nLargeSurfaceWidth;
extern int g_nLargeSurfaceHeight;
extern float g_fUIScaleX;
extern float g_fUIScaleY;
// Game path of the private font file; empty when there is none.
extern char g_szFontFile[256];

// Puts every value of the table back to its start value (a new device starts from these).
void ResetTextStyleTable();

// The constructor's step: the interface scale from the screen size, the large font's base size
// (style 6's height) and, above 64 pixels, the large surface's height.
void ApplyScreenSizeToTextStyles(int screen_width, int screen_height);

// Create's step: surface widths by edition and screen width, then, when "font.ini" can be opened,
// the private font file (added as a font resource), faces, weights and heights of styles 0 to 5
// and the screen-height rules of styles 2 and 5; style 6 takes style 2's face and weight.
// A line that is too long, missing or unreadable leaves the value it would set.
void ReadFontIni(int screen_width, int screen_height, int edition);

// Release's step: removes the private font file's font resource, when one was added.
void RemovePrivateFontFile();

// GDI quality of a style's fonts: antialiased, proof quality from style 3 on in edition 1.
DWORD TextStyleQuality(int style, int edition);

// The text surface sizes of a style.
int TextSurfaceWidth(int style);
int TextSurfaceHeight(int style);

// One GDI text surface per style: a memory DC with a 32-bit top-down DIB section (white text on
// black) and the style's font selected.
struct TextStyleSurfaces {
    HFONT m_hTextGdiFont[kTextStyleCount] = {};
    HDC m_hTextDC[kTextStyleCount] = {};
    HBITMAP m_hTextBitmap[kTextStyleCount] = {};
    BITMAPINFO m_TextBitmapInfo[kTextStyleCount] = {};
    uint32_t* m_pTextBits[kTextStyleCount] = {};

    // Makes itself the process-wide surfaces (g_pTextSurfaces) while it lives.
    TextStyleSurfaces();
    ~TextStyleSurfaces();
    TextStyleSurfaces(const TextStyleSurfaces&) = delete;
    TextStyleSurfaces& operator=(const TextStyleSurfaces&) = delete;

    // The restore step: builds each style's surface that does not exist; a style whose measured
    // cell height differs from its table height takes the measured one.
    void Restore(int edition);
    // The release step: deletes every surface, its DC and its font.
    void Release();
};

// The surfaces labels render into and texts are measured with; null while no device has them.
extern TextStyleSurfaces* g_pTextSurfaces;
