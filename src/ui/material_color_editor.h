// The developer's colour picker for materials: the colour as red, green and blue (0 to 255) or as
// hue, luminance and saturation (0 to 240), edited on a hue and saturation spectrum, on six
// gradient bars or by typing, and kept in "./MaterialEditorSample.ini". It stands outside the
// game's control tree: its dialog procedure takes the window messages of the dialog, its edit
// fields hold their texts, and it paints onto the canvas it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

inline constexpr int kHlsScale = 240;
inline constexpr int kChannelScale = 255;

struct HlsColor {
    int nHue;
    int nLuminance;
    int nSaturation;
};
// The standard HLS model at 240 for hue, luminance and saturation and 255 for a channel, in its
// integer arithmetic: a grey has saturation 0 and hue 160.
HlsColor RgbToHls(int r, int g, int b);
void HlsToRgb(const HlsColor& hls, int* pR, int* pG, int* pB);

struct EditorRect {
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
    int Width() const { return nRight - nLeft; }
    int Height() const { return nBottom - nTop; }
    bool Contains(int x, int y) const { return x >= nLeft && y >= nTop && x < nRight && y < nBottom; }
};

// A picture of 0x00RRGGBB pixels, rows top to bottom.
struct EditorBitmap {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> Pixels;
};

// Where the editor paints (the dialog's drawing surface).
class EditorCanvas {
public:
    virtual ~EditorCanvas() = default;
    virtual void StretchBitmap(const EditorBitmap& bitmap, const EditorRect& rect) = 0;
    virtual void FrameRect(const EditorRect& rect, uint32_t dwRgb) = 0;
    virtual void FillRect(const EditorRect& rect, uint32_t dwRgb) = 0;
    virtual void Line(int x0, int y0, int x1, int y1, uint32_t dwRgb) = 0;
};

// The dialog's controls.
inline constexpr int kEditorSpectrum = 1594;
inline constexpr int kEditorRedBar = 1582;
inline constexpr int kEditorGreenBar = 1585;
inline constexpr int kEditorBlueBar = 1583;
inline constexpr int kEditorHueBar = 1586;
inline constexpr int kEditorSaturationBar = 1601;
inline constexpr int kEditorLuminanceBar = 1584;
inline constexpr int kEditorRedEdit = 1588;
inline constexpr int kEditorGreenEdit = 1589;
inline constexpr int kEditorBlueEdit = 1590;
inline constexpr int kEditorHueEdit = 1593;
inline constexpr int kEditorSaturationEdit = 1595;
inline constexpr int kEditorLuminanceEdit = 1600;
inline constexpr int kEditorSavedSwatch = 1602;
inline constexpr int kEditorCurrentSwatch = 1587;
inline constexpr int kEditorSavedHex = 1597;
inline constexpr int kEditorCurrentHex = 1598;
inline constexpr int kEditorSave = 1607;
inline constexpr int kEditorLoad = 1608;
inline constexpr int kEditorOk = 1609;

inline constexpr const char* kMaterialEditorFile = "./MaterialEditorSample.ini";

class MaterialColorEditor {
public:
    // What the mouse is dragging.
    enum DragMode {
        kDragNone,
        kDragRed,
        kDragBlue,
        kDragGreen,
        kDragHue,
        kDragSaturation,
        kDragLuminance,
        kDragSpectrum
    };

    // The starting colour (0xAARRGGBB) is both the current and the saved colour.
    explicit MaterialColorEditor(uint32_t dwColor);
    virtual ~MaterialColorEditor();

    // Creates the dialog on first use, shows it, reads the saved colour from the settings file and
    // repaints. 1.
    int Open(HWND hOwner);
    void Hide();
    // The dialog procedure: paint (15), initialisation (272), commands (273: 1, 2 and OK hide, SAVE,
    // LOAD, or an edit field's id to apply its text) and the left button (513, 512, 514: x and y in
    // lParam). 1 when the message was handled.
    LRESULT DialogProc(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Paints every part onto the canvas.
    void Paint(EditorCanvas& canvas) const;

    // What the player typed into an edit field (applied by its command).
    void SetEditText(int nControl, const std::string& text);
    const std::string& EditText(int nControl) const;
    // Where the static controls stand in the dialog (the spectrum bitmap takes the spectrum's size).
    const EditorRect& ControlRect(int nControl) const;
    void SetControlRect(int nControl, const EditorRect& rect);

    uint32_t CurrentColor() const;
    uint32_t SavedColor() const;

    HWND m_hOwner = nullptr;
    HWND m_hDialog = nullptr;
    bool m_bShown = false;
    // Set as the dialog's canvas; the paint message paints onto it.
    EditorCanvas* m_pCanvas = nullptr;
    EditorBitmap m_RedBar, m_GreenBar, m_BlueBar, m_LuminanceBar, m_SaturationBar, m_HueBar, m_Spectrum;
    int m_nDragMode = kDragNone;
    int m_nMarkerX = 0;
    int m_nMarkerY = 0;
    int m_nHue = 0;
    int m_nSaturation = 0;
    int m_nLuminance = 0;
    int m_nRed, m_nGreen, m_nBlue;
    uint8_t m_byAlpha;
    int m_nSavedRed, m_nSavedGreen, m_nSavedBlue;
    uint8_t m_bySavedAlpha;
    int m_nPaintCount = 0;

private:
    struct Field {
        int nControl;
        std::string text;
    };
    struct StaticControl {
        int nControl;
        EditorRect rect;
    };

    void Initialise();
    void Repaint();
    // From the channels: hue, saturation, luminance and the marker.
    void ChannelsChanged();
    // From hue, luminance and saturation: the channels and the marker.
    void HlsChanged();
    // The bars rebuilt, the window repainted, the numbers and the hexadecimal field rewritten.
    void AfterChange();
    void ApplyEdit(int nControl);
    void ReadSavedColor();
    void Save();
    void DragTo(int x, int y);
    void BuildBars();
    void BuildSpectrum();
    std::string* FieldText(int nControl);

    std::vector<Field> m_Fields;
    std::vector<StaticControl> m_Statics;
};
