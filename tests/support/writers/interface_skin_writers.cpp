/*
 * Paints one sheet of interface artwork and registers its parts in a sample folder. Sheet() draws
 * each part at a fixed rectangle and Records() lists the rectangles that cut the images out again,
 * so the two must change together. All painting goes through Paint(), which takes the shape from a
 * distance function and the colour from a callback. WriteInterfaceSkin() then patches the texture
 * list, extends the texture set and writes the sheet, and so needs a folder that already has a
 * texture list.
 */
#include "support/writers/interface_skin_writers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "support/writers.h"
#include "support/writers/paint.h"
#include "support/writers/texture_writers.h"

namespace test_support {
namespace {

using paint::Mix;
using paint::Shade;
using paint::WithAlpha;

constexpr uint32_t kSheetWidth = 512;
constexpr uint32_t kSheetHeight = 512;

struct Box {
    int x, y, w, h;
};

// How far (x, y) lies inside the rounded rectangle (negative outside), in pixels.
float Inside(const Box& b, float radius, float x, float y) {
    // Works from the box's centre: px and py are distances past the inner rectangle that the
    // corner circles are centred on. In a 48 x 48 box of radius 8 the centre gives px = py = -16
    // and a depth of 24. The first pixel's centre (0.5, 0.5) gives 7.5 for both, so about 10.6
    // from the corner's centre and a depth near -2.6, outside.
    const float hx = b.w * 0.5f, hy = b.h * 0.5f;
    const float px = std::fabs(x - (b.x + hx)) - (hx - radius);
    const float py = std::fabs(y - (b.y + hy)) - (hy - radius);
    const float outside =
        std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
    return radius - outside;
}

// Paints the box: `colour` (fx, fy across the box 0..1, d the depth inside the edge in pixels)
// over what is there, the edge smoothed over a pixel.
void Paint(ArgbPixels& sheet, const Box& b, float radius,
           const std::function<uint32_t(float fx, float fy, float d)>& colour) {
    // There is no clipping here: the box has to lie inside the sheet, or the write below leaves
    // the pixel array.
    for (int y = b.y; y < b.y + b.h; ++y) {
        for (int x = b.x; x < b.x + b.w; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            const float d = Inside(b, radius, cx, cy);
            // Pixels outside the rounded corners keep what the sheet had there.
            if (d <= 0) continue;
            uint32_t c = colour((cx - b.x) / b.w, (cy - b.y) / b.h, d);
            // A pixel on a straight edge has its centre 0.5 deep and so keeps half its alpha: 0xFF
            // becomes 0x80. From a depth of 1 the colour's own alpha stands.
            const float cover = std::min(d, 1.0f);
            c = WithAlpha(c, static_cast<uint8_t>(std::lround(static_cast<float>(c >> 24) * cover)));
            uint32_t& at = sheet.pixels[static_cast<size_t>(y) * sheet.width + x];
            // The pixel is replaced, not blended, so a callback that returns a transparent colour
            // clears it.
            at = c;
        }
    }
}

// A framed surface: a dark outline, a gold line, then the fill.
uint32_t Framed(float d, uint32_t fill, uint32_t line = kSkinFrameColour) {
    // Along a straight edge the depths are 0.5, 1.5, 2.5 and so on, which gives one outline pixel,
    // two of the line, one of its darker shade and then the fill. The border is thus 4 pixels wide
    // and must fit within the fixed corner pieces of a cut frame.
    if (d < 1.0f) return 0xFF0C0A08;
    if (d < 2.6f) return line;
    if (d < 3.6f) return Shade(line, 0.45f);
    return fill;
}

// `state` indexes both colour tables and must be 0 to 4. State 2 differs from the others twice:
// its inner rim is dark instead of lightened, and its gradient runs the other way, so the press
// shows without a change of shape.
uint32_t ButtonFill(int state, float fy, float d) {
    static constexpr uint32_t kTop[5] = {0xFF8A6A3A, 0xFFB08A4C, 0xFF4A3620, 0xFF5A5A5A, 0xFFC89A40};
    static constexpr uint32_t kBottom[5] = {0xFF4A3418, 0xFF6A4C24, 0xFF7A5A30, 0xFF3A3A3A, 0xFF7A5A20};
    if (d < 1.0f) return 0xFF100C08;
    if (d < 2.0f) return state == 2 ? 0xFF2A2018 : Mix(kTop[state], 0xFFFFFFFF, 0.25f);
    return Mix(kTop[state], kBottom[state], state == 2 ? 1.0f - fy : fy);
}

// The states stand below each other from the top of the sheet. With a height of 24, state 2 starts
// at y = 48, the same step Records() uses for its frames.
void PaintButtons(ArgbPixels& sheet, int x0, int w, int h, float radius) {
    for (int state = 0; state < 5; ++state) {
        Paint(sheet, {x0, h * state, w, h}, radius,
              [state](float, float fy, float d) { return ButtonFill(state, fy, d); });
    }
}

// A gauge's fill: the colour brightening to a highlight a third of the way down.
void PaintFill(ArgbPixels& sheet, const Box& b, uint32_t colour) {
    // The tiny radius keeps the corners square. `lift` is 1 at a third of the height, about 0.54
    // at the top and about 0.06 at the bottom.
    Paint(sheet, b, 0.01f, [colour](float, float fy, float) {
        const float lift = 1.0f - std::fabs(fy - 0.33f) * 1.4f;
        return Mix(Shade(colour, 0.6f), Mix(colour, 0xFFFFFFFF, 0.35f), lift);
    });
}

struct Record {
    int image;
    std::vector<Box> frames;
};

std::vector<Record> Records() {
    // The window: a 48 x 48 frame cut into corners of 16.
    const Box window{0, 0, 48, 48};
    // Cuts a square frame into nine c x c pieces, in the order a frame panel expects them. For the
    // window with c = 16 the right and bottom pieces start at 32; for the tooltip, 24 wide with c
    // = 8, they start 16 in. The middle pieces are also c x c, so the frame must be three pieces
    // wide and high to be covered completely.
    const auto cut = [](const Box& w, int c) {
        const int x = w.x, y = w.y, r = w.x + w.w - c, b = w.y + w.h - c;
        // Centre, top-left, top-right, bottom-left, bottom-right, left, right, top, bottom.
        return std::vector<Box>{{x + c, y + c, c, c}, {x, y, c, c},     {r, y, c, c},
                                {x, b, c, c},         {r, b, c, c},     {x, y + c, c, c},
                                {r, y + c, c, c},     {x + c, y, c, c}, {x + c, b, c, c}};
    };
    std::vector<Box> buttons, small;
    for (int state = 0; state < 5; ++state) {
        buttons.push_back({48, 24 * state, 96, 24});
        small.push_back({144, 24 * state, 24, 24});
    }
    // Several images may share a rectangle: the two button images use the same frames, and the
    // three gauges and the trough use the same backing.
    return {{kSkinWindowImage, cut(window, 16)},
            {kSkinButtonImage, buttons},
            {kMessageBoxButtonImage, buttons},
            {kSkinSmallButtonImage, small},
            {kSkinFieldImage, {{168, 0, 128, 22}}},
            {kSkinBarImage, {{296, 0, 64, 66}}},
            {kSkinPlateImage, {{360, 0, 152, 48}}},
            {kSkinHpImage, {{0, 128, 128, 12}, {0, 154, 132, 16}}},
            {kSkinMpImage, {{0, 140, 128, 8}, {0, 154, 132, 16}}},
            {kSkinExpImage, {{0, 148, 128, 6}, {0, 154, 132, 16}}},
            {kSkinCellImage, {{168, 24, 40, 40}}},
            {kSkinSlotImage, {{208, 24, 40, 40}}},
            {kHotKeySlotImage, {{208, 24, 40, 40}}},
            {kSkinListImage, {{248, 24, 40, 40}}},
            {kSkinMapFrameImage, {{384, 48, 128, 128}}},
            {kSkinMapMaskImage, {{256, 64, 112, 112}}},
            {kSkinTroughImage, {{0, 154, 132, 16}}},
            {kMessageBoxImage, {{0, 256, 286, 180}}},
            {kTooltipImage, cut({288, 256, 24, 24}, 8)},
            {kHoverTextImage, {{288, 288, 64, 20}}},
            {kScrollThumbImage, {{352, 256, 12, 32}}}};
}

// The sheet starts fully transparent, so whatever no box covers stays invisible.
ArgbPixels Sheet() {
    ArgbPixels sheet{kSheetWidth, kSheetHeight, std::vector<uint32_t>(kSheetWidth * kSheetHeight, 0)};
    // The window frame and the tooltip's.
    Paint(sheet, {0, 0, 48, 48}, 8, [](float, float, float d) { return Framed(d, 0xE8141C28); });
    Paint(sheet, {288, 256, 24, 24}, 4,
          [](float, float, float d) { return d < 1.5f ? 0xFFB09050 : 0xF0101018u; });
    PaintButtons(sheet, 48, 96, 24, 5);
    PaintButtons(sheet, 144, 24, 24, 4);
    // The edit field: sunk, dark, a thin light line at the bottom.
    Paint(sheet, {168, 0, 128, 22}, 3, [](float, float fy, float d) {
        // The rim is dark in the upper half and light in the lower half, which makes the field
        // look pressed in.
        if (d < 1.0f) return fy > 0.5f ? 0xFF8A7A5Au : 0xFF060606u;
        return Mix(0xFF05070Au, 0xFF1A2030u, fy);
    });
    // The screen's top and bottom bars: dark with a gold line near either edge.
    Paint(sheet, {296, 0, 64, 66}, 0.01f, [](float, float fy, float) {
        // Turns the fraction back into pixels of the 66-pixel bar, so both lines lie 2.5 pixels
        // from their edge.
        const float y = fy * 66.0f;
        if (std::fabs(y - 2.5f) < 1.0f || std::fabs(y - 63.5f) < 1.0f) return kSkinFrameColour;
        return Mix(0xF0181C24u, 0xF00A0C10u, std::fabs(fy - 0.5f) * 2.0f);
    });
    // The title plate.
    Paint(sheet, {360, 0, 152, 48}, 10,
          [](float, float fy, float d) { return Framed(d, Mix(0xF0302418u, 0xF0140E08u, fy)); });
    PaintFill(sheet, {0, 128, 128, 12}, kSkinHpColour);
    PaintFill(sheet, {0, 140, 128, 8}, 0xFF2850D0);
    PaintFill(sheet, {0, 148, 128, 6}, 0xFFD0B030);
    Paint(sheet, {0, 154, 132, 16}, 3,
          [](float, float, float d) { return d < 1.0f ? 0xFF8A7A5Au : 0xFF0A0808u; });
    // Cells: a bevelled well; quick slots bluer.
    for (const std::pair<int, uint32_t>& cell : {std::pair{168, 0xFF3A3020u}, std::pair{208, 0xFF202C40u}}) {
        const uint32_t tint = cell.second;
        Paint(sheet, {cell.first, 24, 40, 40}, 4, [tint](float fx, float fy, float d) {
            if (d < 1.0f) return 0xFF000000u;
            // fx + fy below 1 is the half towards the top left; darkening it and lightening the
            // other half makes the cell look sunk.
            if (d < 2.5f) return fx + fy < 1.0f ? Shade(tint, 0.5f) : Shade(tint, 2.2f);
            return Mix(Shade(tint, 0.6f), tint, fy);
        });
    }
    Paint(sheet, {248, 24, 40, 40}, 3,
          [](float, float, float d) { return d < 1.0f ? 0x80605030u : 0xA0080A0Eu; });
    // The minimap's ring: gold, open in the middle.
    Paint(sheet, {384, 48, 128, 128}, 64, [](float, float, float d) {
        // The radius is half the box, so the shape is a circle, and d counts inward from its rim.
        // Everything deeper than 6 pixels is written as transparent, which leaves the middle open.
        if (d > 6.0f) return 0x00000000u;
        return d < 1.2f ? 0xFF0C0A08u : d < 4.5f ? kSkinFrameColour : 0xFF3A2C18u;
    });
    // The minimap's mask: opaque inside a circle, its edge smoothed.
    Paint(sheet, {256, 64, 112, 112}, 56, [](float, float, float) { return 0xFFFFFFFFu; });
    // The message box: a framed panel with a title strip.
    Paint(sheet, {0, 256, 286, 180}, 10, [](float, float fy, float d) {
        const float y = fy * 180.0f;
        uint32_t fill = Mix(0xF0202838u, 0xF00C1018u, fy);
        // Pixel centres 30.5 and 31.5 meet this test, so the strip is closed by a line two pixels
        // high.
        if (y > 30 && y < 32) fill = Shade(kSkinFrameColour, 0.7f);
        return Framed(d, fill);
    });
    Paint(sheet, {288, 288, 64, 20}, 4,
          [](float, float, float d) { return d < 1.0f ? 0xFFB09050u : 0xE0101010u; });
    Paint(sheet, {352, 256, 12, 32}, 4,
          [](float fx, float, float) { return Mix(0xFFB09050u, 0xFF604820u, fx); });
    return sheet;
}

}  // namespace

bool WriteInterfaceSkin(const std::filesystem::path& folder) {
    // The interface texture list names the sheet as texture 3.
    std::vector<uint8_t> list = ReadFileBytes(folder / "UI/UITextureList.bin");
    constexpr size_t kRecord = 260;
    const std::string name = "UI\\Skin.jit";
    const size_t at = static_cast<size_t>(kSkinTexture) * kRecord;
    // Texture 3 occupies bytes 780 to 1039. A shorter list fails here, before anything is written.
    if (at + kRecord > list.size()) return false;
    // Clearing 255 bytes removes the old name and ends the new one with zeros; the record's last 5
    // bytes keep their values.
    std::memset(&list[at], 0, 255);
    std::memcpy(&list[at], name.data(), name.size());

    std::vector<TextureSetRecordSpec> records;
    for (const Record& r : Records()) {
        TextureSetRecordSpec spec{r.image, {}};
        for (const Box& b : r.frames) spec.frames.push_back({kSkinTexture, b.x, b.y, b.w, b.h, 0, 0});
        records.push_back(spec);
    }
    std::vector<uint8_t> set = ReadFileBytes(folder / "UI/TextureSet.bin");
    const std::vector<uint8_t> added = TextureSetFile(records);
    // The records are appended to what the set holds, so a second call on the same folder adds
    // them again.
    set.insert(set.end(), added.begin(), added.end());
    // The writes stop at the first failure, and files written before it stay changed.
    return WriteFileBytes(folder, "UI/UITextureList.bin", list) &&
           WriteFileBytes(folder, "UI/TextureSet.bin", set) &&
           WriteFileBytes(folder, "UI/Skin.jit", MakeJitTga(Sheet(), 32));
}

}  // namespace test_support
