// The one-line text control: a caption, a value, a label in a window. Its embedded label renders
// the text into a texture whenever the text changes; each frame only places the text record, an
// optional background box and an optional hover balloon.
#pragma once

#include <cstdint>

#include "render/jfont.h"
#include "render/ui_sprite.h"
#include "ui/scontrol.h"

// Text alignment codes.
inline constexpr uint8_t kAlignLeft = 0;
inline constexpr uint8_t kAlignCentre = 1;
inline constexpr uint8_t kAlignRight = 2;
inline constexpr uint8_t kAlignLeftNarrow = 3;
inline constexpr uint8_t kAlignTicker = 5;

// Control texts keep at most this many bytes.
inline constexpr int kControlTextLimit = 255;

class SText : public SControl {
public:
    SText(int nImage, const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
          uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);
    // Takes both records out of the current scene's layers and deletes the balloon.
    ~SText() override;

    // Shows or hides the balloon as the cursor comes and goes; never takes the message.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
              int nForceBackground) override;
    // Cut to 255 bytes (at a character start), copied and rendered; null sets the empty text.
    virtual void SetText(const char* szText);
    // Darkened by the brightness option above 58.
    virtual void SetColor(uint32_t dwColor);
    virtual const char* GetText() { return m_TextSprite.szCaption; }
    virtual void SetStyle(int nStyle);

    void CreateBalloon(int16_t x);
    void SetBalloonText(const char* szText);
    void SetBackgroundColor(uint32_t dwColor);
    void SetBackgroundImage(int nImage);
    // The background frame becomes the item's icon (575 for item -1 or an id with no record).
    void SetBackgroundItemIcon(int nItemId);
    // The pixel width of the label's first line.
    int GetTextWidth() const { return m_Font.nLineWidth[0]; }

    // The small fields first: every mouse message and draw reads them, the records less often.
    uint8_t m_byAlignment;
    uint8_t m_byStyle = 0;
    uint8_t m_bHasBackground;
    uint8_t m_bHighlightable = 1;
    float m_fScale = 1.0f;
    int32_t m_bHasBalloon = 0;
    SText* m_pBalloon = nullptr;
    JFont m_Font;
    // The text: its caption buffer is the control's text, drawn by the embedded label.
    UISprite m_TextSprite;
    UISprite m_BackgroundSprite;

protected:
    // Copies the text (cut) into the buffer and renders it in the text colour.
    void StoreText(const char* szText);
    // Where the text stands in a box whose top left is (left, top): x by the alignment, y centred on
    // the text line.
    float TextX(float left) const;
    float TextY(float top) const;
};

// The label and draw type a text style gives; false for a style that changes neither. The draw
// type is the label's effect (0 plain, 1 shadow, 2 outline, 3 outline and shadow).
struct TextStyle {
    int nDrawType;   // -1: unchanged
    int nFontIndex;  // -1: unchanged
};
TextStyle TextStyleOf(int nStyle);

// Draws a hover balloon at layer 218 beside a control whose screen rectangle starts at (left, top)
// and is `h` high: 10 pixels in, or moved left to end 20 pixels before the screen's right edge
// when it would come within 50 of it.
void DrawBalloon(SText& balloon, UISpriteLayer* pLayers, float left, float top, int h, int nFlag);

// Copies at most `nLimit` bytes of the text into `szOut` (size nLimit + 1), cutting only at a
// character start; returns the length copied. A null text copies nothing.
int CopyControlText(char* szOut, const char* szText, int nLimit);

// The shared ticker offset (pixels) and the game time of its last step.
extern float g_fTickerOffset;
extern uint32_t g_dwTickerStepTime;
