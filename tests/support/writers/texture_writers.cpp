#include "support/writers/texture_writers.h"

#include <algorithm>
#include <cmath>

#include "support/writers.h"
#include "support/writers/paint.h"

namespace test_support {

namespace {

constexpr size_t kTgaSignatureBytes = 18;
// With the status byte and the 32-bit use time that follow, the name makes a record of 255 + 1 + 4
// = 260 bytes.
constexpr size_t kNameBytes = 255;

// Packs a colour into 5, 6 and 5 bits by dropping the low bits of each channel; alpha is ignored.
// White gives 31 << 11 | 63 << 5 | 31 = 0xFFFF, and a channel value below 8 (below 4 for green) is
// lost.
uint16_t To565(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

std::vector<uint8_t> MakeJitTga(const ArgbPixels& image, int depth, uint8_t tag1) {
    std::vector<uint8_t> tga = MakeTga(image, depth, false, false, true);
    // The size test keeps the erase from starting before the first byte when the TGA came back
    // short or empty.
    if (tga.size() >= kTgaSignatureBytes) tga.erase(tga.end() - kTgaSignatureBytes, tga.end());
    ByteWriter w;
    w.U8('J');
    w.U8(tag1);
    w.U8('2');
    w.U8(0);
    w.Bytes(tga);
    return w.Data();
}

// The picture's size follows the four tag bytes, so the blocks begin at byte 12. Nothing compares
// the blocks with width and height, which lets a test write a body that is too short or too long.
std::vector<uint8_t> MakeJitDxt(char version, char fourcc_last, uint32_t width, uint32_t height,
                                const std::vector<uint8_t>& blocks, uint8_t tag1) {
    ByteWriter w;
    w.U8('J');
    w.U8(tag1);
    w.U8(static_cast<uint8_t>(version));
    w.U8(static_cast<uint8_t>(fourcc_last));
    w.U32(width);
    w.U32(height);
    w.Bytes(blocks);
    return w.Data();
}

std::vector<uint8_t> SolidDxtBlocks(char fourcc_last, uint32_t width, uint32_t height, uint32_t argb) {
    // Sizes round up to whole 4 x 4 blocks: 5 x 5 takes 2 * 2 = 4 blocks, and a width or height of
    // 0 takes none and gives an empty result.
    const uint32_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
    const uint16_t c = To565(argb);
    const uint8_t alpha = static_cast<uint8_t>(argb >> 24);
    ByteWriter w;
    for (uint32_t i = 0; i < blocks; ++i) {
        // DXT5 alpha: both end values are the wanted alpha, and the six zero bytes are indices
        // that pick the first one for each of the 16 pixels.
        if (fourcc_last == '5') {
            w.U8(alpha);
            w.U8(alpha);
            w.Zeros(6);
        } else if (fourcc_last != '1') {
            // DXT3 keeps four bits of alpha a pixel, two pixels to a byte, so the upper nibble is
            // doubled: alpha 0xC7 becomes 0xCC. Any letter other than '1' and '5' gets this form.
            const uint8_t nibbles = static_cast<uint8_t>((alpha >> 4) | (alpha & 0xF0));
            for (int k = 0; k < 8; ++k) w.U8(nibbles);
        }
        // color0 > color1 keeps DXT1 in its four-colour mode; every index picks color0.
        w.U16(c);
        // For black, c is 0 as well and the two colours are equal, but index 0 still means color0,
        // so the block stays black and opaque.
        w.U16(0);
        w.U32(0);
    }
    return w.Data();
}

// The file's length depends on `count` alone: 256 records are 66560 bytes. Names past `count` are
// dropped, and records without a name get an empty one, so a texture's number is its position in
// the list.
std::vector<uint8_t> TextureNameList(const std::vector<std::string>& names, size_t count) {
    ByteWriter w;
    for (size_t i = 0; i < count; ++i) {
        w.FixedText(i < names.size() ? names[i] : std::string(), kNameBytes);
        w.U8(0);
        w.U32(0);
    }
    return w.Data();
}

std::vector<uint8_t> TextureSetFile(const std::vector<TextureSetRecordSpec>& records) {
    ByteWriter w;
    for (const TextureSetRecordSpec& r : records) {
        w.I32(r.image);
        // INT32_MIN stands for "not set", so 0 and other negative counts can still be written on
        // purpose. The frames that follow are written in full whatever the count says.
        w.I32(r.count_override != INT32_MIN ? r.count_override : static_cast<int32_t>(r.frames.size()));
        for (const TextureSetFrameSpec& f : r.frames) {
            // Seven 32-bit values in this order make a frame of 28 bytes, so a record with one
            // frame takes 4 + 4 + 28 = 36.
            for (int32_t v : {f.texture, f.src_x, f.src_y, f.width, f.height, f.offset_x, f.offset_y})
                w.I32(v);
        }
    }
    return w.Data();
}

// ---- the client's texture files ----

namespace {

// Slots in the UI name list. WriteClientTextures puts a file name in each of them, and the frames
// of ImageTable refer to textures by the same numbers.
constexpr int kSheetTexture = 1;
constexpr int kGlyphTexture = 2;
constexpr int kNoMinimapTexture = 5;
constexpr int kLoadingTexture = 36;
constexpr int kLogoTexture = 37;

// 5 x 7 glyphs of floating combat text: the digits, then the marks M, C, B, D, X, I, P.
constexpr const char* kGlyphRows[17][7] = {
    {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
    {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
    {"01110", "10001", "00001", "00010", "00100", "01000", "11111"},
    {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
    {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
    {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
    {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
    {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
    {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
    {"01110", "10001", "10001", "01111", "00001", "00010", "01100"},
    {"10001", "11011", "10101", "10101", "10001", "10001", "10001"},
    {"01110", "10001", "10000", "10000", "10000", "10001", "01110"},
    {"11110", "10001", "10001", "11110", "10001", "10001", "11110"},
    {"11100", "10010", "10001", "10001", "10001", "10010", "11100"},
    {"10001", "10001", "01010", "00100", "01010", "10001", "10001"},
    {"01110", "00100", "00100", "00100", "00100", "00100", "01110"},
    {"11110", "10001", "10001", "11110", "10000", "10000", "10000"},
};
// Each glyph is drawn twice its size in a cell with a one-pixel dark outline.
constexpr int kGlyphCellW = 12;
constexpr int kGlyphCellH = 16;
// 16 cells of 12 pixels fill 192 of the sheet's 256 columns; the seventeenth glyph starts the
// second row.
constexpr int kGlyphsPerRow = 16;

// Blends the four channels one by one, so alpha is mixed too; t = 0 gives a and t = 1 gives b. The
// 0.5 rounds: 0x20 towards 0x10 at t = 0.5 is 24.5, cut to 24. t must stay within 0 to 1, or a
// channel could leave its 8 bits and spoil its neighbours.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

bool GlyphInk(int glyph, int x, int y) {
    // (x, y) in cell pixels; the 10 x 14 glyph sits at (1, 1).
    int gx = (x - 1) / 2, gy = (y - 1) / 2;
    // Testing x and y as well as gx and gy matters because integer division rounds towards zero: x
    // = 0 gives gx = 0 and would repeat column 0 in the margin. On the other side x = 10 is still
    // column 4 and x = 11 is already outside. Coordinates one step beyond the cell are valid
    // arguments and hold no ink.
    if (x < 1 || y < 1 || gx >= 5 || gy >= 7) return false;
    return kGlyphRows[glyph][gy][gx] == '1';
}

ArgbPixels GlyphSheet() {
    return MakePixels(256, 32, [](uint32_t x, uint32_t y) -> uint32_t {
        const int glyph =
            static_cast<int>(y / kGlyphCellH) * kGlyphsPerRow + static_cast<int>(x / kGlyphCellW);
        // Without the first test, column 192 would count as glyph 16 and draw the last mark again
        // at the end of the first row. The second keeps the index inside the 17 glyphs of the
        // table.
        if (x >= kGlyphCellW * kGlyphsPerRow || glyph >= 17) return 0;
        const int cx = static_cast<int>(x % kGlyphCellW), cy = static_cast<int>(y % kGlyphCellH);
        if (GlyphInk(glyph, cx, cy)) return 0xFFFFFFFF;
        // Reached only by pixels without ink of their own, so the outline never covers a stroke.
        // The neighbours are looked up in the same glyph, so nothing leaks in from the next cell.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (GlyphInk(glyph, cx + dx, cy + dy)) return 0xFF202020;
        return 0;
    });
}

// The interface sheet: a white square (0, 0, 64, 64), a panel (64, 0, 128, 64), a round mask
// (192, 0, 64, 64), two buttons (0, 64, 96, 24) and (96, 64, 96, 24), a bar frame and a bar fill
// (0, 96, 128, 30) and (128, 96, 128, 30).
ArgbPixels InterfaceSheet() {
    // The tests run from the top band down and rely on the returns before them: the panel test
    // need not ask for x >= 64, for instance. What no test claims, such as rows 88 to 95, is
    // transparent.
    return MakePixels(256, 128, [](uint32_t x, uint32_t y) -> uint32_t {
        if (y < 64 && x < 64) return 0xFFFFFFFF;
        if (y < 64 && x < 192) {
            const bool border = x == 64 || x == 191 || y == 0 || y == 63;
            // Dividing by 63, the last row, lets the gradient reach its end colour exactly there.
            return border ? 0xFFB0C0E0 : Mix(0xE0203050, 0xE0101828, static_cast<float>(y) / 63.0f);
        }
        if (y < 64) {
            // The middle of columns 192 to 255 is 223.5 and of rows 0 to 63 is 31.5; a radius of
            // 31 keeps the disc inside its square.
            const float dx = static_cast<float>(x) - 223.5f, dy = static_cast<float>(y) - 31.5f;
            return dx * dx + dy * dy <= 31.0f * 31.0f ? 0xFFFFFFFF : 0;
        }
        if (y < 88 && x < 192) {
            const bool hover = x >= 96;
            // The remainder by 96 draws both buttons with one rule: columns 95 and 96 are the
            // right edge of the first and the left edge of the second.
            const bool border = x % 96 == 0 || x % 96 == 95 || y == 64 || y == 87;
            return border
                       ? 0xFF000000
                       : Mix(hover ? 0xFF6080C0 : 0xFF405070, 0xFF202838, static_cast<float>(y - 64) / 23.0f);
        }
        if (y >= 96 && y < 126)
            return x < 128 ? (y == 96 || y == 125 || x == 0 || x == 127 ? 0xFFC0C0C0 : 0xFF181818)
                           : Mix(0xFF40C060, 0xFF207030, static_cast<float>(y - 96) / 29.0f);
        return 0;
    });
}

// A loading background as DXT1 blocks, one colour per block: a vertical dusk gradient.
std::vector<uint8_t> LoadingBlocks(uint32_t size) {
    ByteWriter w;
    for (uint32_t by = 0; by < size / 4; ++by) {
        for (uint32_t bx = 0; bx < size / 4; ++bx) {
            // The gradient goes by block row: 256 pixels give 64 rows, with t from 0/63 to 63/63.
            // `size` must be a multiple of 4 and at least 8, since 4 would make the divisor 0.
            const float t = static_cast<float>(by) / static_cast<float>(size / 4 - 1);
            const uint32_t c = Mix(0xFF283C78, 0xFFC87850, t);
            const uint16_t c565 = static_cast<uint16_t>((((c >> 16) & 0xFF) >> 3) << 11 |
                                                        (((c >> 8) & 0xFF) >> 2) << 5 | ((c & 0xFF) >> 3));
            w.U16(c565);
            // color1 and the indices are 0, so the 16 pixels of the block show color0.
            w.U16(0);
            w.U32(0);
        }
    }
    return w.Data();
}

ArgbPixels Logo() {
    return MakePixels(128, 128, [](uint32_t x, uint32_t y) -> uint32_t {
        const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Three zones by distance from the centre: a gradient up to 50, a plain rim up to 60, and
        // transparent corners.
        if (r > 60.0f) return 0;
        return r > 50.0f ? 0xFFE0C060 : Mix(0xFF3050A0, 0xFF101830, r / 50.0f);
    });
}

// A square of the colour whose alpha is opaque between the inner and outer radius (fractions of the
// half side) and fades to nothing beyond: the ring and the round shadows.
ArgbPixels Round(uint32_t side, float inner, float outer, uint32_t rgb) {
    return MakePixels(side, side, [=](uint32_t x, uint32_t y) -> uint32_t {
        const float h = static_cast<float>(side) / 2;
        // Measures from the pixel's centre in half sides: for side 32, column 0 lies at (0.5 - 16)
        // / 16 = -0.97.
        const float dx = (static_cast<float>(x) + 0.5f - h) / h, dy = (static_cast<float>(y) + 0.5f - h) / h;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Alpha falls from 1 at the inner radius to 0.5 at the outer one and is 0 elsewhere, so
        // the outer edge is a step. For 0.7 and 1.0, r = 0.85 gives 0.75, stored as 191. `outer`
        // must be greater than `inner`.
        const float a = r < inner || r > outer ? 0.0f : 1.0f - (r - inner) / (outer - inner) * 0.5f;
        // `rgb` must have a zero top byte, since its bits are joined to the alpha.
        return (static_cast<uint32_t>(a * 255.0f) << 24) | rgb;
    });
}

// A soft spot of light: full at the centre, fading to nothing at the edge of the circle, so that
// a quad drawn with it reads as a glow rather than a square.
ArgbPixels Glow(uint32_t side, uint32_t rgb) {
    return MakePixels(side, side, [=](uint32_t x, uint32_t y) -> uint32_t {
        const float h = static_cast<float>(side) / 2;
        const float dx = (static_cast<float>(x) + 0.5f - h) / h, dy = (static_cast<float>(y) + 0.5f - h) / h;
        const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        // The colour fades with the alpha, so that an added (not blended) quad fades out too.
        const auto channel = [fall](uint32_t value) {
            return static_cast<uint32_t>(fall * static_cast<float>(value));
        };
        return (static_cast<uint32_t>(fall * fall * 255.0f) << 24) | (channel((rgb >> 16) & 0xFF) << 16) |
               (channel((rgb >> 8) & 0xFF) << 8) | channel(rgb & 0xFF);
    });
}

ArgbPixels Solid(uint32_t width, uint32_t height, uint32_t argb) {
    return MakePixels(width, height, [=](uint32_t, uint32_t) { return argb; });
}

std::vector<TextureSetRecordSpec> ImageTable() {
    std::vector<TextureSetRecordSpec> records;
    // The loading screen: three backgrounds, the bar's frame and fill, the corner picture.
    records.push_back({4,
                       {{kLoadingTexture, 0, 0, 256, 256, 0, 0},
                        {kLoadingTexture, 0, 0, 256, 256, 0, 0},
                        {kLoadingTexture, 0, 0, 256, 256, 0, 0},
                        {kSheetTexture, 0, 96, 128, 30, 0, 0},
                        {kSheetTexture, 128, 96, 128, 30, 0, 0},
                        {kLogoTexture, 0, 0, 128, 128, 0, 0}}});
    records.push_back({5, {{kSheetTexture, 0, 0, 64, 64, 0, 0}}});
    records.push_back({6, {{kSheetTexture, 64, 0, 128, 64, 0, 0}}});
    records.push_back({7, {{kSheetTexture, 0, 64, 96, 24, 0, 0}, {kSheetTexture, 96, 64, 96, 24, 0, 0}}});
    records.push_back({8, {{kSheetTexture, 192, 0, 64, 64, 0, 0}}});
    std::vector<TextureSetFrameSpec> glyphs;
    for (int g = 0; g < 17; ++g) {
        // Glyph 16 lands at (0, 16), the cell where GlyphSheet paints it; both sides use the same
        // constants.
        glyphs.push_back({kGlyphTexture, (g % kGlyphsPerRow) * kGlyphCellW, (g / kGlyphsPerRow) * kGlyphCellH,
                          kGlyphCellW, kGlyphCellH, 0, 0});
    }
    records.push_back({181, glyphs});
    records.push_back({314,
                       {{kLogoTexture, 0, 0, 128, 128, 0, 0},
                        {kLogoTexture, 0, 0, 128, 128, 0, 0},
                        {kLogoTexture, 0, 0, 128, 128, 0, 0},
                        {kLogoTexture, 0, 0, 128, 128, 0, 0}}});
    // The scene switch's fade panel.
    records.push_back({411, {{kSheetTexture, 0, 0, 64, 64, 0, 0}}});
    return records;
}

}  // namespace

bool WriteClientTextures(const std::filesystem::path& folder) {
    std::vector<std::string> ui(256);
    ui[kSheetTexture] = "UI\\Interface.jit";
    ui[kGlyphTexture] = "UI\\Digits.jit";
    ui[kNoMinimapTexture] = "UI\\NoMinimap.jit";
    ui[kLoadingTexture] = "UI\\Loading.jit";
    ui[kLogoTexture] = "UI\\Logo.jit";
    std::vector<std::string> effects = {"Effect\\Spark.jit"}, small_effects = {"Effect\\SSpark.jit"};
    // The target ring (5) and the shadows' mask (9) and plain shadow (10).
    effects.resize(11);
    effects[5] = "Effect\\Ring.jit";
    effects[9] = "Effect\\ShadowMask.jit";
    effects[10] = "Effect\\Shadow.jit";
    std::vector<std::string> models = {"Texture\\ch0101.jit"};

    const auto loading = LoadingBlocks(256);
    return WriteFileBytes(folder, "UI/UITextureList.bin", TextureNameList(ui, 256)) &&
           WriteFileBytes(folder, "Effect/EffectTextureList.bin", TextureNameList(effects, 2048)) &&
           WriteFileBytes(folder, "Effect/EffectSTextureList.bin", TextureNameList(small_effects, 2048)) &&
           WriteFileBytes(folder, "Texture/MeshTextureList.bin", TextureNameList(models, 5800)) &&
           WriteFileBytes(folder, "UI/TextureSet.bin", TextureSetFile(ImageTable())) &&
           WriteFileBytes(folder, "UI/Interface.jit", MakeJitTga(InterfaceSheet(), 32)) &&
           WriteFileBytes(folder, "UI/Digits.jit", MakeJitTga(GlyphSheet(), 32)) &&
           // In the zones' minimap format: the minimap copies both into one picture.
           WriteFileBytes(folder, "UI/NoMinimap.jit",
                          MakeJitDxt('3', '1', 256, 256, paint::Dxt1Blocks(Solid(256, 256, 0xFF404040)))) &&
           WriteFileBytes(folder, "UI/Loading.jit", MakeJitDxt('3', '1', 256, 256, loading)) &&
           WriteFileBytes(folder, "UI/Logo.jit", MakeJitTga(Logo(), 32)) &&
           WriteFileBytes(folder, "UI/blank.jit", MakeJitTga(Solid(8, 8, 0), 32)) &&
           WriteFileBytes(folder, "Effect/Spark.jit", MakeJitTga(Glow(32, 0x00FFE080), 32)) &&
           WriteFileBytes(folder, "Effect/SSpark.jit", MakeJitTga(Glow(16, 0x00FFE080), 32)) &&
           WriteFileBytes(folder, "Effect/Ring.jit", MakeJitTga(Round(32, 0.7f, 1.0f, 0x00FFFFFF), 32)) &&
           WriteFileBytes(folder, "Effect/ShadowMask.jit",
                          MakeJitTga(Round(32, 0.0f, 1.0f, 0x00FFFFFF), 32)) &&
           WriteFileBytes(folder, "Effect/Shadow.jit", MakeJitTga(Round(32, 0.0f, 1.0f, 0x00000000), 32)) &&
           WriteFileBytes(folder, "Texture/ch0101.jit", MakeJitTga(Solid(32, 32, 0xFFC09070), 24)) &&
           WriteFileBytes(folder, "Env/Blank.jit", MakeJitTga(Solid(4, 4, 0xFF808080), 24));
}

}  // namespace test_support
