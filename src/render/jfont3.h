// JFont3: floating combat text. A short string (damage, experience, a miss or critical mark) drawn
// from the glyph frames of interface image 181, rising over a character, growing or shrinking and
// fading by the game time. The objects live in the pool of JFont3Manager.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

struct IDirect3DTexture9;

inline constexpr int kJFont3MaxGlyphs = 11;
inline constexpr int kJFont3GlyphSet = 181;

// Glyph frames of image 181 past the digits 0..9.
inline constexpr int kGlyphMarkM = 10;
inline constexpr int kGlyphMarkC = 11;
inline constexpr int kGlyphMarkB = 12;
inline constexpr int kGlyphMarkD = 13;
inline constexpr int kGlyphMarkX = 14;
inline constexpr int kGlyphMarkI = 15;
inline constexpr int kGlyphMarkP = 16;

// Motion kinds the client starts.
inline constexpr DWORD kJFont3KindMark = 1;
inline constexpr DWORD kJFont3KindNumber = 130;

// The direction choice (0..3) of the last text that rose at an angle; 0 at start.
extern int g_nJFont3LastRise;

struct JFont3Glyph {
    int32_t nX;  // computed by nothing: the glyphs advance by their drawn widths
    int32_t nY;
    int32_t nFrame;  // -1: none
};

// One glyph quad as RenderDevice::DrawCentredQuad takes it.
struct JFont3Quad {
    float sx, sy, sw, sh;  // source rectangle
    float cx, cy;          // centre
    float fw, fh;          // width and height factors
    IDirect3DTexture9* texture;
    DWORD colour;
    float size;
};

class JFont3 {
public:
    JFont3();
    virtual ~JFont3() = default;
    // Draws the glyphs while 0 < progress < 1.
    virtual void Draw();
    // Moves the progress on by the game time, sets the size, frees the slot once progress reaches 3.
    virtual void Update();

    // Starts the text at (x, y) (60 pixels below where it shows) after `delay` ms, visible for
    // twice `duration`. `tag` is kept and `unused` is not read.
    void Start(const char* text, int x, int y, DWORD colour, float scale, DWORD delay, int tag,
               DWORD duration, int unused, DWORD kind);
    // Turns the text into glyph frames: a leading mark letter shows its mark only; 'X' is a mark
    // followed by digits; anything else shows its digits.
    void SetGlyphs(const char* text);
    // The quads Draw issues with the current state and interface scale `fUIScaleX`; returns their
    // number (at most 11).
    int BuildGlyphQuads(float fUIScaleX, JFont3Quad* pQuads) const;
    // The colour Draw uses at the current progress: the glyph colour's RGB, the alpha fading in
    // the second half.
    DWORD CurrentColour() const;

    int32_t nGlyphCount = 0;
    JFont3Glyph aGlyphs[kJFont3MaxGlyphs];
    DWORD nKind = 0;
    int32_t nTextureSet = kJFont3GlyphSet;
    int32_t nAnchorX = -10000;
    int32_t nAnchorY = -10000;
    DWORD dwStartTime = 0;
    DWORD dwDuration = 0;
    float fGlyphScale = 0;
    float fProgress = 0;
    DWORD dwGlyphColor = 0;
    uint8_t bActive = 0;
    float fDriftX = 0;
    float fDriftY = 0;
    float fDriftSpeed = 0;
    float fSize = 0;
    int32_t nTag = 0;
};
