// GDI text in place of the system's: fonts chosen by face name, weight and height, memory DCs,
// 32-bit DIB sections, TextOutA and GetTextExtentPoint32A, all rasterised by FreeType. Texts arrive
// as bytes of the active code page and are converted only here, where glyphs are looked up.
//
// A face name is looked up first among the private font files added with AddFontResourceA, then
// through fontconfig; a name neither knows falls back to "Noto Sans CJK JP" (Latin and CJK glyphs,
// Debian's fonts-noto-cjk), then to "DejaVu Sans" (fonts-dejavu-core), then to whatever fontconfig
// offers. Characters the chosen face lacks are taken from the first fallback face that has them.
//
// Cell heights follow GDI's rule for a positive height: the face's Windows ascent plus descent
// scaled to the height, at a whole pixel size, so the measured cell height may differ by a pixel.
// Weights of 600 and more on a face that is not bold are emboldened by one pixel.
// Qualities: NONANTIALIASED_QUALITY draws two-level glyphs; ANTIALIASED_QUALITY and
// CLEARTYPE_QUALITY draw grey levels from the outlines; the other qualities (default, draft,
// proof) draw grey levels too but prefer bitmaps a face carries for the size.
// Italic, underline, strike-out, escapement and orientation are not drawn (nothing asks for them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;
using COLORREF = DWORD;

struct SIZE {
    LONG cx;
    LONG cy;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: rows run top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFO) == 44);

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

namespace platform::text {

// Private font files, named by game path (below the program folder). Returns the number of faces
// the file adds, 0 when it cannot be read as a font. Adding a file again counts it again;
// RemoveFontResourceA takes one count away and forgets the faces at the last one.
int AddFontResourceA(std::string_view game_path);
BOOL RemoveFontResourceA(std::string_view game_path);

// `height` > 0: cell height, < 0: character (em) height, 0: a cell of 16 pixels. `width` > 0: the
// average character width (the glyphs are stretched to it), 0: the face's own proportions.
// `face` is in the active code page. Null when no font can be found at all.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, const char* face);

// A memory DC: white background, black text, opaque background mode, no bitmap and no font
// selected until SelectObject. `dc` is not read.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// 32-bit BI_RGB DIB sections only (others give null); zero-filled; `bits` receives the pixels
// (0x00RRGGBB each, rows of 4 x width bytes). Sides of more than 16384 pixels are refused.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);

// Selects a font or a bitmap; returns the one it replaces (null when there was none) or null
// when the DC or the object is not live, or the bitmap is selected into another DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE for an object that is not live or is still selected into a DC.
BOOL DeleteObject(HGDIOBJ object);

COLORREF SetTextColor(HDC dc, COLORREF colour);  // returns the previous colour or CLR_INVALID
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);  // returns the previous mode, 0 on failure

// Draws `length` bytes with the cell's top-left corner at (x, y) into the selected bitmap, clipped
// to it; in OPAQUE mode the cell behind the text (its measured extent) is filled first. FALSE when
// the DC is not live or has no font.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
// Width (the sum of the characters' advances) and cell height of `length` bytes. FALSE when the DC
// is not live, has no font, or the arguments are null or negative.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);

// What a font was resolved to, for the log and for tests.
struct FontDescription {
    std::string file;
    int face_index = 0;
    std::string family;  // UTF-8
    bool private_file = false;
    int pixel_size = 0;  // em height in pixels
    int ascent = 0;
    int descent = 0;
    bool synthetic_bold = false;
};
bool DescribeFont(HFONT font, FontDescription& out);

}  // namespace platform::text
