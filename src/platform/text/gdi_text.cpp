/*
 * Imitates the GDI calls for drawing text into 32-bit bitmaps in memory. CreateFontA resolves a
 * face name to a file and opens it at a computed pixel size; SelectObject ties that font and a
 * bitmap to a DC; TextOutA and GetTextExtentPoint32A then turn bytes into code points and walk the
 * font's cached glyphs. Handles are plain pointers, checked against tables of live objects and DCs
 * before use. One mutex guards the tables, the FreeType faces and the glyph caches; the public
 * functions take it and the helpers don't, and as it is not recursive, a helper must not call a
 * public function.
 */
#include "platform/text/gdi_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/text/font_faces.h"

namespace {

// Base of what SelectObject accepts. The virtual destructor lets DeleteObject delete through this
// type and gives Find the runtime type it needs. select_count is the number of DCs holding the
// object, and deletion is refused while it is above zero.
struct GdiObject {
    virtual ~GdiObject() = default;
    int select_count = 0;
};

// A rasterised character in whole pixels. left runs rightwards from the pen and top upwards from
// the baseline to the first row, so with the baseline at 20 and top 12 the first row is 8.
// coverage holds width x rows bytes, 0 for untouched and 255 for full.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
};

// A face opened at one size, with the metrics GDI would report for it.
struct SizedFace {
    FT_Face face = nullptr;
    bool synthetic_bold = false;
    // Closes the face it owns. A copy would close it a second time, so a SizedFace stays inside
    // its font or behind a unique_ptr.
    ~SizedFace() {
        if (face) FT_Done_Face(face);
    }
};

}  // namespace

// Size and quality are fixed once CreateFontA returns, which is why glyphs can be cached by code
// point alone. The fallback faces are opened only when the first character missing from the
// primary face turns up.
struct HFONT__ : GdiObject {
    platform::text::detail::FaceFile file;
    SizedFace primary;
    std::vector<std::unique_ptr<SizedFace>> fallbacks;
    bool fallbacks_opened = false;
    int requested_weight = 400;
    int pixel_size = 0;
    int x_pixel_size = 0;
    int ascent = 0;
    int descent = 0;
    bool mono = false;
    bool prefer_bitmaps = false;
    std::unordered_map<char32_t, Glyph> glyphs;
};

// The pixels are stored in the caller's row order, with top_down telling which end is first. The
// vector must not be resized after creation, because CreateDIBSection hands out a pointer to its
// data.
struct HBITMAP__ : GdiObject {
    int width = 0;
    int height = 0;
    bool top_down = true;
    std::vector<uint32_t> pixels;
};

// The font and bitmap are borrowed, not owned. Each selection is counted in the object's
// select_count, which keeps DeleteObject from freeing it under the DC.
struct HDC__ {
    HFONT__* font = nullptr;
    HBITMAP__* bitmap = nullptr;
    COLORREF text_colour = 0x000000;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = OPAQUE;
};

namespace platform::text {
namespace {

using detail::FaceLock;

constexpr int kMaxBitmapSide = 16384;
constexpr int kMaxPixelSize = 1024;
constexpr size_t kMaxCachedGlyphs = 4096;

// Keyed by the handle's address, so an unknown handle is turned away without being read through.
std::unordered_map<void*, GdiObject*>& Objects() {
    static std::unordered_map<void*, GdiObject*> objects;
    return objects;
}

std::unordered_set<HDC__*>& Dcs() {
    static std::unordered_set<HDC__*> dcs;
    return dcs;
}

template <typename T>
T* Find(HGDIOBJ handle) {
    auto it = Objects().find(handle);
    // The cast gives null for a live object of another type, which lets SelectObject try a font
    // first and then a bitmap.
    return it == Objects().end() ? nullptr : dynamic_cast<T*>(it->second);
}

HDC__* FindDc(HDC dc) {
    return dc && Dcs().count(dc) ? dc : nullptr;
}

// Windows ascent and descent in font units: the OS/2 table's, else the horizontal header's.
void DesignExtents(FT_Face face, long& ascent, long& descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Both metrics come from the same table, never one from each, so that their sum is a cell
    // height the font really describes.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        // FreeType gives the descender as a negative number below the baseline, while the descent
        // here is a positive distance.
        descent = -face->descender;
    }
    // CreateFontA divides by this sum, so it must not be zero. With 1000 units per em the
    // substitute is 800 above and 200 below.
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM * 4 / 5;
        descent = face->units_per_EM - ascent;
    }
}

// Opens the face for good at the given size. On failure the pointer is set to null so that the
// SizedFace destructor has nothing to close.
bool OpenSized(const detail::FaceFile& file, int x_pixel_size, int pixel_size, SizedFace& out) {
    FT_Library library = detail::Library();
    if (!library || FT_New_Face(library, file.path.c_str(), file.index, &out.face) != 0) {
        out.face = nullptr;
        return false;
    }
    if (FT_IS_SCALABLE(out.face)) {
        FT_Set_Pixel_Sizes(out.face, static_cast<FT_UInt>(x_pixel_size), static_cast<FT_UInt>(pixel_size));
    } else if (out.face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < out.face->num_fixed_sizes; ++i) {
            // A bitmap-only face cannot be scaled, so the strike nearest in height is used. On a
            // tie the earlier one stays: for 14 pixels with strikes of 12 and 16, listed in that
            // order, it is 12.
            if (std::abs(out.face->available_sizes[i].height - pixel_size) <
                std::abs(out.face->available_sizes[best].height - pixel_size))
                best = i;
        }
        FT_Select_Size(out.face, best);
    }
    return true;
}

void OpenFallbacks(HFONT__& font) {
    if (font.fallbacks_opened) return;
    // Set before the attempt, so a fallback that fails to open is not tried again for each missing
    // character.
    font.fallbacks_opened = true;
    for (const auto& file : detail::FallbackFaces()) {
        // The primary face has already been searched when this runs, so opening the same file and
        // index again would gain nothing.
        if (file.path == font.file.path && file.index == font.file.index) continue;
        auto sized = std::make_unique<SizedFace>();
        if (!OpenSized(file, font.x_pixel_size, font.pixel_size, *sized)) continue;
        // Boldness is decided for each fallback by its own weight, since a bold primary face says
        // nothing about the fallback.
        sized->synthetic_bold = font.requested_weight >= FW_SEMIBOLD && detail::FaceWeight(sized->face) < 600;
        font.fallbacks.push_back(std::move(sized));
    }
}

void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            uint8_t value = 0;
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    // Eight pixels to a byte, leftmost in the highest bit: x = 10 tests 0x20 in
                    // byte 1.
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY:
                    // Stretches the bitmap's own grey range to 0..255; with 256 greys the value is
                    // unchanged. The check keeps the divisor above zero.
                    value = bitmap.num_grays > 1 ? static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1))
                                                 : 0;
                    break;
                case FT_PIXEL_MODE_BGRA:
                    // Of a colour glyph only the alpha is kept, so it is drawn as a silhouette in
                    // the text colour.
                    value = row[x * 4 + 3];
                    break;
                default:
                    break;
            }
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = value;
        }
    }
}

// A bitmap glyph made bold the way GDI does it: drawn twice, one pixel apart.
void EmboldenCoverage(Glyph& glyph) {
    if (glyph.width == 0) return;
    int width = glyph.width + 1;
    std::vector<uint8_t> wide(static_cast<size_t>(width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t a = x < glyph.width ? glyph.coverage[static_cast<size_t>(y) * glyph.width + x] : 0;
            uint8_t b = x > 0 ? glyph.coverage[static_cast<size_t>(y) * glyph.width + x - 1] : 0;
            // Each pixel is the stronger of itself and its left neighbour, so a row of 0 255 0
            // becomes 0 255 255 0. The row is one wider to hold the shifted last column.
            wide[static_cast<size_t>(y) * width + x] = std::max(a, b);
        }
    }
    glyph.width = width;
    glyph.coverage = std::move(wide);
}

// Returns the cached glyph or rasterises it now. The reference lasts until a later call empties a
// full cache, so a caller must be done with one glyph before asking for the next.
const Glyph& GlyphOf(HFONT__& font, char32_t code_point) {
    auto cached = font.glyphs.find(code_point);
    if (cached != font.glyphs.end()) return cached->second;
    if (font.glyphs.size() >= kMaxCachedGlyphs) font.glyphs.clear();
    // The empty entry is stored before any loading, so a glyph that fails to load stays in the
    // cache with no pixels and no advance and isn't tried again.
    Glyph& glyph = font.glyphs[code_point];

    SizedFace* sized = &font.primary;
    FT_UInt index = FT_Get_Char_Index(sized->face, code_point);
    // Control characters don't search the fallbacks. If no fallback has the character either,
    // index stays 0 and the primary face's missing-glyph shape is used.
    if (index == 0 && code_point >= 0x20) {
        OpenFallbacks(font);
        for (auto& fallback : font.fallbacks) {
            FT_UInt fallback_index = FT_Get_Char_Index(fallback->face, code_point);
            if (fallback_index != 0) {
                sized = fallback.get();
                index = fallback_index;
                break;
            }
        }
    }
    FT_Int32 flags = FT_LOAD_DEFAULT | (font.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    // Mono text also has prefer_bitmaps set, so only the antialiased and ClearType qualities skip
    // embedded bitmaps.
    if (!font.prefer_bitmaps) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(sized->face, index, flags) != 0) return glyph;
    FT_GlyphSlot slot = sized->face->glyph;
    FT_Pos advance = slot->advance.x;
    bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (sized->synthetic_bold) {
        // Outlines have to be thickened before rendering, by 64 units of 1/64 pixel, and sideways
        // only. Bitmap glyphs get the same pixel from EmboldenCoverage after the copy, and in both
        // cases the advance grows by one pixel.
        if (outline) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        advance += 64;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, font.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        // Even when rendering fails the advance is kept, so the following text stays in place. The
        // advance is in 1/64 pixel and is rounded to the nearest: 610 is about 9.5 and gives 10.
        glyph.advance = static_cast<int>((advance + 32) >> 6);
        return glyph;
    }
    CopyBitmap(slot->bitmap, glyph);
    if (sized->synthetic_bold && !outline) EmboldenCoverage(glyph);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    return glyph;
}

std::u32string CodePoints(const char* text, int length) {
    return ToCodePoints(std::string_view(text, static_cast<size_t>(length)), ActiveCodePage());
}

// Sums the same rounded advances by which TextOutA moves its pen, so the measured width and the
// drawn width agree.
long Extent(HFONT__& font, const std::u32string& code_points) {
    long width = 0;
    for (char32_t cp : code_points) width += GlyphOf(font, cp).advance;
    return width;
}

uint32_t Blend(uint32_t dst, COLORREF colour, unsigned coverage) {
    // DIB pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
    unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    unsigned dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
    auto mix = [coverage](unsigned d, unsigned s) {
        // Adding 127 rounds to the nearest value. Black at coverage 128 over white gives (255 *
        // 127 + 127) / 255 = 127.
        return (d * (255 - coverage) + s * coverage + 127) / 255;
    };
    return (mix(dr, r) << 16) | (mix(dg, g) << 8) | mix(db, b);
}

uint32_t Pixel(COLORREF colour) {
    // Swaps red and blue and clears the top byte: the COLORREF 0x0000FF, pure red, becomes the
    // pixel 0xFF0000.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t* Row(HBITMAP__& bitmap, int y) {
    // Callers count y from the top. In a bottom-up bitmap of height 10, y = 0 is stored row 9. No
    // range check is made, so y must already be clipped.
    int row = bitmap.top_down ? y : bitmap.height - 1 - y;
    return bitmap.pixels.data() + static_cast<size_t>(row) * bitmap.width;
}

}  // namespace

int AddFontResourceA(std::string_view game_path) {
    std::lock_guard lock(FaceLock());
    return detail::AddPrivateFontFile(game_path);
}

BOOL RemoveFontResourceA(std::string_view game_path) {
    std::lock_guard lock(FaceLock());
    return detail::RemovePrivateFontFile(game_path) ? TRUE : FALSE;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, const char* face) {
    std::string family =
        face ? ToUtf8(std::string_view(face, strnlen(face, 256)), ActiveCodePage()) : std::string();
    std::lock_guard lock(FaceLock());
    auto font = std::make_unique<HFONT__>();
    if (!detail::ResolveFace(family, weight, font->file)) return nullptr;
    font->requested_weight = weight;
    font->mono = quality == NONANTIALIASED_QUALITY;
    font->prefer_bitmaps = quality != ANTIALIASED_QUALITY && quality != CLEARTYPE_QUALITY;

    // Size from the design extents, then open at that size.
    FT_Face probe = nullptr;
    // The face is opened twice: the pixel size depends on the design metrics, which can only be
    // read from an open face.
    FT_Library library = detail::Library();
    if (!library || FT_New_Face(library, font->file.path.c_str(), font->file.index, &probe) != 0)
        return nullptr;
    long design_ascent = 0, design_descent = 0;
    DesignExtents(probe, design_ascent, design_descent);
    const long units = std::max<long>(probe->units_per_EM, 1);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(probe, FT_SFNT_OS2));
    // The table belongs to the probe face, so the number is copied out before that face is closed.
    long average_width = (os2 && os2->version != 0xFFFF) ? os2->xAvgCharWidth : 0;
    bool scalable = FT_IS_SCALABLE(probe);
    FT_Done_Face(probe);

    long cell = height > 0 ? height : (height == 0 ? 16 : 0);
    long pixel_size = height < 0
                          ? -static_cast<long>(height)
                          : std::lround(static_cast<double>(cell) * units / (design_ascent + design_descent));
    font->pixel_size = static_cast<int>(std::clamp<long>(pixel_size, 1, kMaxPixelSize));
    font->x_pixel_size = font->pixel_size;
    if (width > 0 && average_width > 0) {
        font->x_pixel_size = static_cast<int>(std::clamp<long>(
            std::lround(static_cast<double>(width) * units / average_width), 1, kMaxPixelSize));
    }
    if (!OpenSized(font->file, font->x_pixel_size, font->pixel_size, font->primary)) return nullptr;
    if (scalable) {
        font->ascent =
            static_cast<int>(std::lround(static_cast<double>(design_ascent) * font->pixel_size / units));
        font->descent =
            static_cast<int>(std::lround(static_cast<double>(design_descent) * font->pixel_size / units));
    } else {
        // A bitmap strike has its own size, which may differ from the requested one, so its
        // metrics are used, converted from 1/64 pixel.
        font->ascent = static_cast<int>(font->primary.face->size->metrics.ascender >> 6);
        font->descent = static_cast<int>(-font->primary.face->size->metrics.descender >> 6);
    }
    font->primary.synthetic_bold = weight >= FW_SEMIBOLD && detail::FaceWeight(font->primary.face) < 600;

    // Ownership passes to the table only after the last step that can fail. Until then an early
    // return frees the font and its open face.
    HFONT handle = font.release();
    Objects()[handle] = handle;
    return handle;
}

HDC CreateCompatibleDC(HDC) {
    std::lock_guard lock(FaceLock());
    HDC dc = new HDC__();
    Dcs().insert(dc);
    return dc;
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live) return FALSE;
    // Gives back both selections, so that the font and bitmap can be deleted once the DC is gone.
    if (live->font) --live->font->select_count;
    if (live->bitmap) --live->bitmap->select_count;
    Dcs().erase(live);
    delete live;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
    // Cleared before the checks, so the caller sees a null pointer whenever the call is refused.
    if (bits) *bits = nullptr;
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biPlanes != 1 || usage != DIB_RGB_COLORS)
        return nullptr;
    const long width = info->bmiHeader.biWidth;
    const long height = std::labs(static_cast<long>(info->bmiHeader.biHeight));
    // The limit on both sides also bounds the allocation below.
    if (width <= 0 || width > kMaxBitmapSide || height == 0 || height > kMaxBitmapSide) return nullptr;
    auto bitmap = std::make_unique<HBITMAP__>();
    bitmap->width = static_cast<int>(width);
    bitmap->height = static_cast<int>(height);
    bitmap->top_down = info->bmiHeader.biHeight < 0;
    bitmap->pixels.assign(static_cast<size_t>(width) * height, 0);
    // The caller draws straight into this memory, and the pointer is good until the bitmap is
    // deleted.
    if (bits) *bits = bitmap->pixels.data();
    std::lock_guard lock(FaceLock());
    HBITMAP handle = bitmap.release();
    Objects()[handle] = handle;
    return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live) return nullptr;
    if (auto* font = Find<HFONT__>(object)) {
        HFONT__* previous = live->font;
        // Counting down before up leaves the count unchanged when the same font is selected again.
        if (previous) --previous->select_count;
        ++font->select_count;
        live->font = font;
        return previous;
    }
    if (auto* bitmap = Find<HBITMAP__>(object)) {
        // Must come before the next check, which would otherwise refuse the bitmap because of its
        // selection in this very DC.
        if (bitmap == live->bitmap) return bitmap;
        if (bitmap->select_count > 0) return nullptr;  // a bitmap lives in one DC at a time
        HBITMAP__* previous = live->bitmap;
        if (previous) --previous->select_count;
        ++bitmap->select_count;
        live->bitmap = bitmap;
        return previous;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::lock_guard lock(FaceLock());
    auto it = Objects().find(object);
    if (it == Objects().end() || it->second->select_count > 0) return FALSE;
    // Deleting a font closes its FreeType faces, which has to happen under the lock.
    delete it->second;
    Objects().erase(it);
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live) return CLR_INVALID;
    // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, so a returned
    // colour can't be mistaken for a failure.
    return std::exchange(live->text_colour, colour & 0xFFFFFF);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live) return CLR_INVALID;
    return std::exchange(live->bk_colour, colour & 0xFFFFFF);
}

int SetBkMode(HDC dc, int mode) {
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(live->bk_mode, mode);
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
    if (!size || length < 0 || (!text && length > 0)) return FALSE;
    // Conversion touches no shared font state, so it runs before the lock is taken. A null text is
    // accepted when the length is 0.
    std::u32string code_points = length > 0 ? CodePoints(text, length) : std::u32string();
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live || !live->font) return FALSE;
    size->cx = static_cast<LONG>(Extent(*live->font, code_points));
    // The height doesn't depend on the text, so an empty string still measures one full cell.
    size->cy = live->font->ascent + live->font->descent;
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
    if (length < 0 || (!text && length > 0)) return FALSE;
    std::u32string code_points = length > 0 ? CodePoints(text, length) : std::u32string();
    std::lock_guard lock(FaceLock());
    HDC__* live = FindDc(dc);
    if (!live || !live->font) return FALSE;
    HFONT__& font = *live->font;
    HBITMAP__* bitmap = live->bitmap;
    // Without a bitmap there is nothing to draw on, and the call still counts as a success.
    if (!bitmap) return TRUE;

    const long cell_height = font.ascent + font.descent;
    if (live->bk_mode == OPAQUE) {
        const long extent = Extent(font, code_points);
        const uint32_t fill = Pixel(live->bk_colour);
        // Clips the cell to the bitmap before the loops: y = -3 with a cell of 16 fills rows 0 to
        // 12. A cell wholly outside leaves an empty range.
        long top = std::max<long>(y, 0),
             bottom = std::min<long>(static_cast<long>(y) + cell_height, bitmap->height);
        long left = std::max<long>(x, 0),
             right = std::min<long>(static_cast<long>(x) + extent, bitmap->width);
        for (long row = top; row < bottom; ++row) {
            uint32_t* pixels = Row(*bitmap, static_cast<int>(row));
            for (long col = left; col < right; ++col) pixels[col] = fill;
        }
    }
    long pen = x;
    // y is the top of the cell, while glyphs are placed from the baseline, one ascent lower.
    const long baseline = static_cast<long>(y) + font.ascent;
    for (char32_t cp : code_points) {
        const Glyph& glyph = GlyphOf(font, cp);
        const long origin_x = pen + glyph.left;
        const long origin_y = baseline - glyph.top;
        for (int gy = 0; gy < glyph.rows; ++gy) {
            long row = origin_y + gy;
            // Glyph pixels are clipped one by one, since a glyph may reach beyond its cell and the
            // background's clipping doesn't cover it.
            if (row < 0 || row >= bitmap->height) continue;
            uint32_t* pixels = Row(*bitmap, static_cast<int>(row));
            for (int gx = 0; gx < glyph.width; ++gx) {
                long col = origin_x + gx;
                if (col < 0 || col >= bitmap->width) continue;
                uint8_t coverage = glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx];
                // Blending starts from the pixel as it stands, so soft edges mix with the
                // background and with neighbouring glyphs that overlap.
                if (coverage) pixels[col] = Blend(pixels[col], live->text_colour, coverage);
            }
        }
        pen += glyph.advance;
    }
    return TRUE;
}

// Copies the values out under the lock, so the description stays valid after the font is deleted.
bool DescribeFont(HFONT font, FontDescription& out) {
    std::lock_guard lock(FaceLock());
    auto* live = Find<HFONT__>(font);
    if (!live) return false;
    out.file = live->file.path;
    out.face_index = live->file.index;
    out.family = live->file.family;
    out.private_file = live->file.private_file;
    out.pixel_size = live->pixel_size;
    out.ascent = live->ascent;
    out.descent = live->descent;
    out.synthetic_bold = live->primary.synthetic_bold;
    return true;
}

}  // namespace platform::text
