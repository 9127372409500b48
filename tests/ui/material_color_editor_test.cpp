// The material colour editor without its window: the 240-scale HLS model, typed values and their
// clamps, dragging over the bars and the spectrum, what a paint draws, and the saved colour kept
// in "./MaterialEditorSample.ini".
#include "ui/material_color_editor.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;

// Records what a paint asks for, one line a call.
class RecordingCanvas : public EditorCanvas {
public:
    // Records the size and the target of the bitmap but not its pixels; tests that care about
    // pixels read the editor's own bitmaps.
    void StretchBitmap(const EditorBitmap& bitmap, const EditorRect& rect) override {
        calls.push_back("bitmap " + std::to_string(bitmap.nWidth) + "x" + std::to_string(bitmap.nHeight) +
                        " " + Rect(rect));
    }
    void FrameRect(const EditorRect& rect, uint32_t dwRgb) override {
        calls.push_back("frame " + Rect(rect) + Hex(dwRgb));
    }
    void FillRect(const EditorRect& rect, uint32_t dwRgb) override {
        calls.push_back("fill " + Rect(rect) + Hex(dwRgb));
    }
    void Line(int x0, int y0, int x1, int y1, uint32_t dwRgb) override {
        calls.push_back("line " + std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) +
                        "," + std::to_string(y1) + Hex(dwRgb));
    }
    // Static, so that a test can build its expected line with the same edge order and separators
    // as the recorder.
    static std::string Rect(const EditorRect& r) {
        return std::to_string(r.nLeft) + "," + std::to_string(r.nTop) + "," + std::to_string(r.nRight) + "," +
               std::to_string(r.nBottom);
    }
    // Begins with a space so it can be appended directly. The width of 6 pads but does not cut: a
    // colour passed with an alpha byte would show as eight digits and fail the comparison.
    static std::string Hex(uint32_t rgb) {
        char text[16];
        std::snprintf(text, sizeof(text), " %06X", rgb);
        return text;
    }
    std::vector<std::string> calls;
};

// Packs a point the way a mouse message carries it, in two 16-bit halves. A point left of the
// window wraps: -40 becomes 0xFFD8, and the editor gets -40 back only if it reads the half as
// signed.
LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class ColorEditor : public ::testing::Test {
protected:
    // Stands in for a user typing. The text must be in the field before the command is sent,
    // because the message names the control and carries no text.
    void Type(MaterialColorEditor& editor, int control, const char* text) {
        editor.SetEditText(control, text);
        editor.DialogProc(WM_COMMAND, static_cast<WPARAM>(control), 0);
    }
    // A new folder for each test, since the framework builds a new fixture each time. A colour
    // saved by one test is thus not read by the Open of the next.
    test_support::TempProgramFolder folder;
};

// Hue runs round a scale of 240, which puts red at 0, green at 80 and blue at 160. White, black
// and grey have no hue of their own and are given 160 with saturation 0. Grey 128 loses one step
// on the way: it becomes luminance 120, and 120 x 255 / 240 = 127.5 is cut to 127.
TEST(ColorModel, PrimariesWhiteBlackAndGreyRoundTrip) {
    struct Case {
        int r, g, b;
        int h, l, s;
    } cases[] = {
        {255, 0, 0, 0, 120, 240},     {0, 255, 0, 80, 120, 240}, {0, 0, 255, 160, 120, 240},
        {255, 255, 255, 160, 240, 0}, {0, 0, 0, 160, 0, 0},      {128, 128, 128, 160, 120, 0},
    };
    for (const Case& c : cases) {
        const HlsColor hls = RgbToHls(c.r, c.g, c.b);
        EXPECT_EQ(hls.nHue, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.nLuminance, c.l);
        EXPECT_EQ(hls.nSaturation, c.s);
        int r = -1, g = -1, b = -1;
        HlsToRgb(hls, &r, &g, &b);
        EXPECT_EQ(r, c.r == 128 ? 127 : c.r) << "grey comes back at the model's 120 of 240";
        EXPECT_EQ(g, c.g == 128 ? 127 : c.g);
        EXPECT_EQ(b, c.b == 128 ? 127 : c.b);
    }
    int r = 0, g = 0, b = 0;
    // Luminance at its end of 240 is white whatever the hue and saturation, so 255 shows that the
    // values were cut to the scale.
    HlsToRgb({999, 999, 999}, &r, &g, &b);
    EXPECT_EQ(r, 255) << "values past the scale are taken at its end";
}

// The cases form a chain on one editor: each expected colour builds on the one before, so their
// order matters. Red 0, then green 0, then blue 0 lead to black; luminance 240 turns that white.
// The final hue of 0 gives pure red only because the green typed before it left full saturation
// and middle luminance. A fraction is cut and not rounded, and the alpha of 0xFF survives every
// edit.
TEST_F(ColorEditor, TypedValuesAreClampedAndRewrittenWithTheOtherFields) {
    MaterialColorEditor editor(0xFF102030);
    ASSERT_EQ(editor.Open(nullptr), 1);
    EXPECT_EQ(editor.EditText(kEditorCurrentHex), "102030");
    struct Case {
        int control;
        const char* typed;
        const char* shown;
        uint32_t colour;
    } cases[] = {
        {kEditorRedEdit, "300", "255", 0xFFFF2030},
        {kEditorRedEdit, "254", "254", 0xFFFE2030},
        {kEditorRedEdit, "0.9", "0", 0xFF002030},
        {kEditorGreenEdit, "-7", "0", 0xFF000030},
        {kEditorBlueEdit, "blue", "0", 0xFF000000},
        {kEditorLuminanceEdit, "250", "240", 0xFFFFFFFF},  // the HLS values end at 240
        {kEditorCurrentHex, "00ff00", "00FF00", 0xFF00FF00},
        {kEditorHueEdit, "0", "0", 0xFFFF0000},
    };
    for (const Case& c : cases) {
        Type(editor, c.control, c.typed);
        EXPECT_EQ(editor.EditText(c.control), c.shown) << c.typed;
        EXPECT_EQ(editor.CurrentColor(), c.colour) << c.typed;
    }
    EXPECT_EQ(editor.EditText(kEditorRedEdit), "255");
    EXPECT_EQ(editor.EditText(kEditorSaturationEdit), "240");
    EXPECT_EQ(editor.EditText(kEditorCurrentHex), "FF0000");
    EXPECT_EQ(editor.SavedColor(), 0xFF102030u) << "typing changes the current colour only";
}

// Follows the colour through the file: Save copies the current colour to the saved one and writes
// it in decimal (0x33 = 51, 0x66 = 102, 0x99 = 153), Load makes the saved colour current, and Open
// reads the file into the saved colour alone.
TEST_F(ColorEditor, SaveThenLoadGivesTheSavedColourAndOpeningReadsIt) {
    MaterialColorEditor editor(0xFF000000);
    editor.Open(nullptr);
    Type(editor, kEditorCurrentHex, "336699");
    editor.DialogProc(WM_COMMAND, kEditorSave, 0);
    EXPECT_EQ(folder.ReadText("MaterialEditorSample.ini"), "[color]\r\nr=51\r\ng=102\r\nb=153\r\n");
    EXPECT_EQ(editor.EditText(kEditorSavedHex), "336699");
    Type(editor, kEditorCurrentHex, "FFFFFF");
    editor.DialogProc(WM_COMMAND, kEditorLoad, 0);
    EXPECT_EQ(editor.CurrentColor(), 0xFF336699u);
    EXPECT_EQ(editor.EditText(kEditorBlueEdit), "153");

    // The file holds no alpha, so the saved colour takes its alpha from the one given to the
    // constructor: 0x80 stays in front of 336699.
    MaterialColorEditor reopened(0x80000000);
    reopened.Open(nullptr);
    EXPECT_EQ(reopened.SavedColor(), 0x80336699u);
    EXPECT_EQ(reopened.EditText(kEditorSavedHex), "336699");
    EXPECT_EQ(reopened.CurrentColor(), 0x80000000u) << "only LOAD makes it current";

    // Each channel falls back on its own. The missing b and the unreadable g keep 03 and 02 from
    // the constructor's colour, while r is read and clamped. Bare line feeds are accepted as well
    // as the pairs that Save writes.
    folder.WriteText("MaterialEditorSample.ini", "[color]\nr=999\ng=abc\n");
    MaterialColorEditor odd(0xFF010203);
    odd.Open(nullptr);
    EXPECT_EQ(odd.SavedColor(), 0xFFFF0203u) << "999 is cut to 255; a text that is no number is passed over";
    odd.DialogProc(WM_COMMAND, kEditorOk, 0);
    EXPECT_FALSE(odd.m_bShown);
}

// The press picks the drag mode by the picture it hits; from then on moves go by that mode and not
// by what lies under the pointer. That is why positions beyond a bar still set its value, held to
// the ends of the range.
TEST_F(ColorEditor, DraggingSetsTheValueUnderThePointer) {
    MaterialColorEditor editor(0xFF808080);
    editor.Open(nullptr);
    const EditorRect hue = editor.ControlRect(kEditorHueBar);
    const EditorRect red = editor.ControlRect(kEditorRedBar);
    EXPECT_EQ(editor.DialogProc(WM_LBUTTONDOWN, 1, At(hue.nLeft + 10, hue.nTop + 2)), 1);
    EXPECT_EQ(editor.m_nDragMode, MaterialColorEditor::kDragHue);
    // The bar is shared out among the 241 values from 0 to 240. At the right edge the same formula
    // gives 241, which has to be cut to 240.
    EXPECT_EQ(editor.m_nHue, 10 * 241 / hue.Width());
    editor.DialogProc(WM_MOUSEMOVE, 1, At(hue.nRight, hue.nTop));
    EXPECT_EQ(editor.m_nHue, 240) << "the right edge";
    editor.DialogProc(WM_MOUSEMOVE, 1, At(hue.nLeft - 50, hue.nTop));
    EXPECT_EQ(editor.m_nHue, 0);
    editor.DialogProc(WM_LBUTTONUP, 0, At(0, 0));
    // The message still reports the left button as held, so it is the cleared drag mode that stops
    // the change.
    editor.DialogProc(WM_MOUSEMOVE, 1, At(hue.nRight, hue.nTop));
    EXPECT_EQ(editor.m_nHue, 0) << "the drag ended";

    editor.DialogProc(WM_LBUTTONDOWN, 1, At(red.nRight - 1, red.nTop));
    editor.DialogProc(WM_MOUSEMOVE, 1, At(red.nRight + 40, red.nTop));
    EXPECT_EQ(editor.m_nRed, 255) << "colour bars end at 255";
    EXPECT_EQ(editor.EditText(kEditorRedEdit), "255");
    editor.DialogProc(WM_LBUTTONUP, 0, At(0, 0));

    // Across the spectrum runs the hue, from 0 to 240; down it runs the saturation, from 240 to 0.
    // The marker is kept relative to the spectrum's corner, so its last position is the size less
    // one.
    const EditorRect spectrum = editor.ControlRect(kEditorSpectrum);
    editor.DialogProc(WM_LBUTTONDOWN, 1, At(spectrum.nLeft, spectrum.nTop));
    EXPECT_EQ(editor.m_nDragMode, MaterialColorEditor::kDragSpectrum);
    EXPECT_EQ(editor.m_nHue, 0);
    EXPECT_EQ(editor.m_nSaturation, 240);
    editor.DialogProc(WM_MOUSEMOVE, 1, At(spectrum.nRight + 30, spectrum.nBottom + 30));
    EXPECT_EQ(editor.m_nMarkerX, spectrum.Width() - 1) << "the marker stays on the spectrum";
    EXPECT_EQ(editor.m_nMarkerY, spectrum.Height() - 1);
    EXPECT_EQ(editor.m_nHue, 240);
    EXPECT_EQ(editor.m_nSaturation, 0);
    EXPECT_EQ(editor.DialogProc(WM_LBUTTONDOWN, 1, At(0, 0)), 0) << "outside every picture";
}

TEST_F(ColorEditor, APaintDrawsTheSpectrumTheBarsAndTheSwatches) {
    MaterialColorEditor editor(0xFFFF0000);
    RecordingCanvas canvas;
    // The canvas and the small spectrum are set before Open, so that the first paint already uses
    // them. The right and bottom edges are exclusive: 21 - 10 gives 11 pixels each way.
    editor.m_pCanvas = &canvas;
    editor.SetControlRect(kEditorSpectrum, {10, 10, 21, 21});
    editor.Open(nullptr);
    editor.DialogProc(WM_COMMAND, kEditorSave, 0);
    // Drops the paints made by Open and Save, so that the positions counted below start with the
    // paint caused by typing.
    canvas.calls.clear();
    Type(editor, kEditorCurrentHex, "0000FF");
    EXPECT_EQ(editor.m_Spectrum.nWidth, 11);
    EXPECT_EQ(editor.m_Spectrum.Pixels.front(), 0xFF0000u) << "hue 0 at full saturation";
    EXPECT_EQ(editor.m_Spectrum.Pixels.back(), 0x7F7F7Fu) << "saturation 0 at the bottom: grey";
    // Each colour bar shows the current colour with one channel replaced by the position along the
    // bar: blue with red at 255 is FF00FF.
    EXPECT_EQ(editor.m_RedBar.Pixels[255], 0xFF00FFu);
    const std::vector<std::string> head(canvas.calls.begin(), canvas.calls.begin() + 6);
    // Blue: hue 160, so the marker stands at 160 x 10 / 240 = 6 across and at the top.
    EXPECT_THAT(head,
                ElementsAre("bitmap 11x11 10,10,21,21", "frame 10,10,21,21 808080", "line 6,10-14,10 000000",
                            "line 18,10-26,10 000000", "line 16,0-16,8 000000", "line 16,12-16,20 000000"));
    // The bar's slider is a white strip reaching 2 to each side of value x width / 255. Blue is
    // 255, so it is centred on the right edge and half of it lies outside the bar.
    const EditorRect blue = editor.ControlRect(kEditorBlueBar);
    const int at = blue.nLeft + 255 * blue.Width() / 255;
    EXPECT_THAT(canvas.calls,
                ::testing::Contains(
                    "fill " + RecordingCanvas::Rect({at - 2, blue.nTop, at + 2, blue.nBottom}) + " FFFFFF"));
    // The two swatches are painted last, the saved colour before the current one.
    EXPECT_EQ(canvas.calls[canvas.calls.size() - 2], "fill 12,150,72,170 FF0000") << "the saved colour";
    EXPECT_EQ(canvas.calls.back(), "fill 80,150,140,170 0000FF");
}

}  // namespace
