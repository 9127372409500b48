// JFont: one piece of interface text. It keeps its text and colours, renders the text (only when
// it changes) through its text style's GDI surface into a 16-bit texture of its own, and draws
// that texture as one quad per line, with optional shadow and outline quads.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

struct IDirect3DTexture9;

// One quad of a label's texture, with the arguments of the render device's text-surface quad.
struct LabelQuad {
    float sx, sy, sw, sh;  // source rectangle in texels
    float x, y;            // screen position
    DWORD colour;
    float kx, ky;  // scale
    int effect;
    bool large;  // the large text style's surface size
};

inline constexpr int kLabelTextLimit = 119;
inline constexpr int kLabelMaxLines = 3;
inline constexpr int kLabelLineChars = 83;
// Most quads one Draw issues: five outline and shadow quads and the text quad on each line.
inline constexpr int kLabelMaxQuads = kLabelMaxLines * 6;

class JFont {
public:
    JFont();
    virtual ~JFont();
    JFont(const JFont&) = delete;
    JFont& operator=(const JFont&) = delete;

    // Renders `text` in `colour`: 1 when the label is up to date (also when nothing was to be
    // done), 0 on failure (no render device, a text over 119 bytes, a failed measurement, no blank
    // image, no texture).
    int SetText(const char* text, DWORD colour);
    // Draws at (x, y) with style 0 (plain), 1 or 11 (shadow), 2 or 12 (outline), 3 or 13 (outline
    // and shadow); other styles draw plain. 1 when something was drawn.
    int Draw(int x, int y, int style);
    const char* GetText() const { return szText; }

    // Steps of SetText and Draw, each usable on its own.
    // Cuts szText into szLine and sets nLineCount (29 bytes a line in mode 2, else 81).
    void SplitLines();
    // Draws the lines on the style's surface and measures them into nLineWidth. 0 when a
    // measurement fails; 1 otherwise (also when the style has no surface, which changes nothing).
    int RenderLines();
    // Fills an A4R4G4B4 level of width x height texels (`pitch` bytes a row) from the style's
    // surface: cleared (as far as an earlier text may have written), then each line's rows up to
    // its measured width with the coverage as alpha.
    void CopySurfaceToTexels(uint8_t* bits, int pitch, int width, int height) const;
    // The quads Draw issues for (x, y, style), in order; returns their number.
    int BuildQuads(int x, int y, int style, LabelQuad* quads) const;

    DWORD dwOutlineColor = 0xFF000000;
    DWORD dwTextColor = 0xFFFFFFFF;
    int16_t nLineMode = 0;
    float fTextScale = 1.0f;
    int16_t nLineCount = 0;
    int16_t nTextStyle = 0;
    int16_t nLineWidth[kLabelMaxLines] = {};
    uint8_t bDrawing = 0;
    uint8_t bRendering = 0;
    int8_t cEffect = 0;
    char szText[256] = {};
    char szLine[kLabelMaxLines][kLabelLineChars] = {};
    IDirect3DTexture9* pTexture = nullptr;
    // The rows and columns from the texture's corner that may still hold an earlier text's texels
    // (-1: not known, as for a new texture, which is cleared whole).
    mutable int16_t nDirtyRows = -1;
    mutable int16_t nDirtyColumns = -1;
};

// The shared blank image labels create their textures from: "UI\blank.jit" after its 4-byte
// tag, followed by the TGA footer signature. Loaded on the first need; false when the file is
// missing. Any label's destruction frees it.
bool LoadLabelBlankImage();
const std::vector<uint8_t>* LabelBlankImage();
void FreeLabelBlankImage();
