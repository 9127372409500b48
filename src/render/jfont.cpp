#include "render/jfont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/edition.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/text/gdi_text.h"
#include "render/label_device.h"
#include "render/text_boundary.h"
#include "render/text_styles.h"

namespace {

constexpr char kBlankImagePath[] = "UI\\blank.jit";
constexpr uint8_t kTgaSignature[18] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                       'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};
// The blank image is a small picture; anything near this size is not one.
constexpr size_t kBlankImageLimit = 64u << 20;

// Null until a load succeeds, and null again once freed.
std::unique_ptr<std::vector<uint8_t>>& BlankImage() {
    static std::unique_ptr<std::vector<uint8_t>> image;
    return image;
}

// Where a remainder of a text is cut: after `limit` bytes, or one earlier when a double-byte
// character starts at the last of them.
size_t CutPoint(const char* remainder, size_t limit) {
    return IsSafeCutAt(remainder, static_cast<int>(limit) - 1) == 0 ? limit - 1 : limit;
}

// Copies at most 82 bytes, so the terminator always fits in the line; anything longer is cut.
void CopyLine(char* line, const char* from, size_t length) {
    length = std::min<size_t>(length, kLabelLineChars - 1);
    std::memcpy(line, from, length);
    line[length] = '\0';
}

// Guards the indexing of the per-style arrays, since nTextStyle is a public field that can hold
// any value.
bool ValidStyle(int style) {
    return style >= 0 && style < kTextStyleCount;
}

}  // namespace

bool LoadLabelBlankImage() {
    auto& image = BlankImage();
    if (image) return true;
    std::vector<uint8_t> file;
    // The size check must come before the 4-byte skip below, which would otherwise start past the
    // end of a shorter file.
    if (!platform::fs::ReadFile(kBlankImagePath, file, kBlankImageLimit) || file.size() < 4) return false;
    auto loaded = std::make_unique<std::vector<uint8_t>>(file.begin() + 4, file.end());
    loaded->insert(loaded->end(), std::begin(kTgaSignature), std::end(kTgaSignature));
    // The shared pointer is set only once the image is complete, so a failed load leaves it null
    // and a later call tries again.
    image = std::move(loaded);
    return true;
}

// Null when nothing is loaded. The pointer is valid only until FreeLabelBlankImage runs, which any
// label's destruction triggers, so it should not be kept.
const std::vector<uint8_t>* LabelBlankImage() {
    return BlankImage().get();
}

void FreeLabelBlankImage() {
    BlankImage().reset();
}

JFont::JFont() = default;

JFont::~JFont() {
    // The texture goes back through the device that created it; without a device there is nothing
    // to return it to.
    if (pTexture && g_pLabelDevice) g_pLabelDevice->ReleaseLabelTexture(pTexture);
    pTexture = nullptr;
    // Other labels keep their textures; the next label that needs a new one reads the file again.
    FreeLabelBlankImage();
}

void JFont::SplitLines() {
    std::memset(szLine, 0, sizeof(szLine));
    // In mode 2, 70 bytes with no double-byte character at a cut become lines of 29, 29 and 12
    // bytes.
    const size_t limit = nLineMode == 2 ? 29 : 81;
    const size_t length = strnlen(szText, sizeof(szText) - 1);
    if (length < limit) {
        CopyLine(szLine[0], szText, length);
        nLineCount = 1;
        return;
    }
    const size_t first = CutPoint(szText, limit);
    CopyLine(szLine[0], szText, first);
    const char* rest = szText + first;
    // If the first cut moved back by one, the second line takes the extra byte: 57 bytes in mode 2
    // can split into 28 and 29.
    if (length < 2 * limit) {
        CopyLine(szLine[1], rest, length - first);
        nLineCount = 2;
        return;
    }
    const size_t second = CutPoint(rest, limit);
    CopyLine(szLine[1], rest, second);
    // The last line takes all that is left without a check against the limit; CopyLine bounds it
    // to the line buffer.
    CopyLine(szLine[2], rest + second, length - first - second);
    nLineCount = 3;
}

int JFont::RenderLines() {
    // Without a surface the earlier widths stay as they are, and the result still counts as
    // success.
    if (!ValidStyle(nTextStyle) || !g_pTextSurfaces || !g_pTextSurfaces->m_hTextBitmap[nTextStyle]) return 1;
    HDC dc = g_pTextSurfaces->m_hTextDC[nTextStyle];
    const int h = g_nFontHeight[nTextStyle];
    // Widths of lines this text doesn't have must be 0, so nothing of a longer earlier text
    // remains in them.
    std::fill(std::begin(nLineWidth), std::end(nLineWidth), 0);
    for (int i = 0; i < nLineCount && i < kLabelMaxLines; ++i) {
        // The trailing blank's opaque cell clears a little of what an earlier, longer text left.
        char drawn[84];
        std::snprintf(drawn, sizeof(drawn), "%s ", szLine[i]);
        // Rows are h + 1 pixels apart, leaving one spare row between lines. CopySurfaceToTexels
        // and BuildQuads rely on the same spacing.
        platform::text::TextOutA(dc, 0, (h + 1) * i, drawn, static_cast<int>(std::strlen(drawn)));
        SIZE size{};
        // The line is measured without the trailing blank, so the blank adds nothing to the quad's
        // width.
        if (!platform::text::GetTextExtentPoint32A(dc, szLine[i], static_cast<int>(std::strlen(szLine[i])),
                                                   &size))
            return 0;
        nLineWidth[i] = static_cast<int16_t>(std::clamp<LONG>(size.cx, 0, INT16_MAX));
    }
    return 1;
}

void JFont::CopySurfaceToTexels(uint8_t* bits, int pitch, int width, int height) const {
    if (!bits || width <= 0 || height <= 0 || pitch < width * 2) return;
    const int h = ValidStyle(nTextStyle) ? g_nFontHeight[nTextStyle] : 0;
    // The texels written below lie in the lines' rows up to the widest line: clearing what this
    // text and the one before may have written leaves the rest, already clear, alone (a label's
    // text changes often, and its texture is far larger than a short text).
    int drawn_width = 0;
    for (int i = 0; i < nLineCount && i < kLabelMaxLines; ++i)
        drawn_width = std::max<int>(drawn_width, nLineWidth[i]);
    // Two lines at a font height of 12 cover 2 * 13 = 26 rows, unless the texture is lower.
    const int written_rows = h < 1 ? 0 : std::min(height, nLineCount * (h + 1));
    const int written_columns = std::min(width, drawn_width + 1);
    // The larger of the old and new extents is cleared. If the last text covered 39 rows and this
    // one 26, all 39 are cleared, and 26 is remembered for next time.
    const int cleared_rows =
        nDirtyRows < 0 ? height : std::min(height, std::max<int>(nDirtyRows, written_rows));
    const int cleared_columns =
        nDirtyColumns < 0 ? width : std::min(width, std::max<int>(nDirtyColumns, written_columns));
    for (int r = 0; r < cleared_rows; ++r)
        std::memset(bits + static_cast<size_t>(r) * pitch, 0, static_cast<size_t>(cleared_columns) * 2);
    nDirtyRows = static_cast<int16_t>(written_rows);
    nDirtyColumns = static_cast<int16_t>(written_columns);
    if (!ValidStyle(nTextStyle) || !g_pTextSurfaces) return;
    const uint32_t* surface = g_pTextSurfaces->m_pTextBits[nTextStyle];
    if (!surface || h < 1) return;
    const int surface_width = TextSurfaceWidth(nTextStyle);
    // The smallest of text, texture and surface height bounds the loop, so neither buffer is read
    // or written past its last row.
    const int rows = std::min({nLineCount * (h + 1), height, TextSurfaceHeight(nTextStyle)});
    const int columns = std::min(width, surface_width);
    for (int r = 0; r < rows; ++r) {
        const int line = r / (h + 1);
        auto* texels = reinterpret_cast<uint16_t*>(bits + static_cast<size_t>(r) * pitch);
        const uint32_t* pixels = surface + static_cast<size_t>(r) * surface_width;
        // Only up to the line's measured width: further right the shared surface may still hold
        // what an earlier label drew there.
        const int last = std::min(columns - 1, static_cast<int>(nLineWidth[line]));
        for (int c = 0; c <= last; ++c) {
            // The top four bits of the pixel's low byte serve as coverage: 0x80 gives alpha 8 and
            // the texel 0x8FFF. The colour is plain white, so the quad's colour can tint it.
            const uint32_t a = (pixels[c] >> 4) & 0xF;
            if (a > 0) texels[c] = static_cast<uint16_t>((a << 12) | 0x0FFF);
        }
    }
}

// `quads` needs room for kLabelMaxQuads entries: styles 3 and 13 make six quads a line, 18 for
// three lines.
int JFont::BuildQuads(int x, int y, int style, LabelQuad* quads) const {
    if (!ValidStyle(nTextStyle)) return 0;
    const int edition = g_nEdition;
    y += (edition == 0 || edition == 3 || edition == 4 || edition == 8) ? -1 : 1;
    const DWORD alpha = dwTextColor >> 24;
    const DWORD outline_rgb = dwOutlineColor & 0x00FFFFFF;
    const int h = g_nFontHeight[nTextStyle];
    const bool large = nTextStyle == kLargeTextStyle;
    int count = 0;
    float row_x = static_cast<float>(x);
    for (int i = 0; i < nLineCount && i < kLabelMaxLines; ++i) {
        const float w = nLineWidth[i];
        float lx = static_cast<float>(x), ly = static_cast<float>(y), k = 1.0f;
        // Mode 0 puts the pieces side by side in one row: at x 10 and scale 0.5, a first piece 400
        // wide places the second at 210. Other modes stack the lines unscaled.
        if (nLineMode == 0) {
            lx = row_x;
            k = fTextScale;
            row_x += w * fTextScale;
        } else {
            ly = static_cast<float>(y + h * i);
        }
        auto add = [&](float qx, float qy, DWORD colour) {
            quads[count++] = LabelQuad{0.0f,   static_cast<float>((h + 1) * i),
                                       w,      static_cast<float>(h),
                                       qx,     qy,
                                       colour, k,
                                       k,      cEffect,
                                       large};
        };
        // Shadow and outline take their alpha from the text colour, so they fade along with it;
        // the alpha in dwOutlineColor is ignored.
        const DWORD shadow = outline_rgb | (alpha << 24);
        const DWORD half = outline_rgb | ((alpha / 2) << 24);
        if (style == 1 || style == 11) add(lx + 1, ly + 1, shadow);
        if (style == 2 || style == 12 || style == 3 || style == 13) {
            add(lx - 1, ly, half);
            add(lx + 1, ly, half);
            add(lx, ly - 1, half);
            add(lx, ly + 1, half);
        }
        if (style == 3 || style == 13) add(lx + 2, ly + 2, half);
        // The text quad is added last so that it is drawn over its own shadow and outline.
        add(lx, ly, dwTextColor);
    }
    return count;
}

int JFont::SetText(const char* text, DWORD colour) {
    if (LabelClientClosing() || !ValidStyle(nTextStyle)) return 1;
    if (!g_pLabelDevice) return 0;
    bRendering = 1;
    if (text == nullptr || std::strlen(text) > kLabelTextLimit) {
        // Refused: the label keeps the lines it shows.
        bRendering = 0;
        return 0;
    }
    nLineCount = 0;
    dwTextColor = colour;
    // Draw passes szText itself, and snprintf must not be given the same buffer as source and
    // destination.
    if (text != szText) std::snprintf(szText, sizeof(szText), "%s", text);
    SplitLines();
    if (!RenderLines()) return 0;
    // The texture is created once and reused for later texts; its size depends only on the text
    // style.
    if (!pTexture) {
        if (!LoadLabelBlankImage()) {
            bRendering = 0;
            return 0;
        }
        pTexture = g_pLabelDevice->CreateLabelTexture(*LabelBlankImage(), TextSurfaceWidth(nTextStyle),
                                                      TextSurfaceHeight(nTextStyle));
        // The content of a new texture is unknown, so the next copy clears it whole.
        nDirtyRows = nDirtyColumns = -1;
        if (!pTexture) {
            bRendering = 0;
            return 0;
        }
    }
    if (TextSurfaceWidth(nTextStyle) > 2048) return 1;
    uint8_t* bits = nullptr;
    int pitch = 0, width = 0, height = 0;
    if (!g_pLabelDevice->LockLabelTexture(pTexture, &bits, &pitch, &width, &height) || !bits) return 0;
    CopySurfaceToTexels(bits, pitch, width, height);
    g_pLabelDevice->UnlockLabelTexture(pTexture);
    bRendering = 0;
    // An effect that is on gets a new random value from 1 to 6 with each new text; 0 stays off.
    if (cEffect > 0) cEffect = static_cast<int8_t>(platform::Rand() % 6 + 1);
    return 1;
}

int JFont::Draw(int x, int y, int style) {
    bDrawing = 1;
    // The result is not needed here, because the check below covers a failure as well as an empty
    // text, whose first line has width 0.
    if (!pTexture) SetText(szText, dwTextColor);
    if (nLineWidth[0] < 1 || !pTexture || !g_pLabelDevice) {
        bDrawing = 0;
        return 0;
    }
    LabelQuad quads[kLabelMaxQuads];
    const int count = BuildQuads(x, y, style, quads);
    g_pLabelDevice->DrawLabelQuads(pTexture, quads, count);
    bDrawing = 0;
    return 1;
}
