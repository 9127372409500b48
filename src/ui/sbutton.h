// The push button: a panel with a caption, five looks (normal, hovered, pressed, selected,
// disabled), an optional three-slice look for images of 15 frames, an optional hover text and a
// click sound. It reports clicks through its listener, at most one every 600 ms.
#pragma once

#include <cstdint>

#include "ui/spanel.h"

class JFont;
class SText;

// Button events.
inline constexpr int kButtonLeftClick = 0;
inline constexpr int kButtonRightClick = 1;
inline constexpr int kButtonMouseMove = 2;
inline constexpr int kButtonPressed = 3;

class SButton : public SPanel {
public:
    // A caption of exactly "_" shows a space. With bCaptionAsBalloon the caption becomes a hover
    // balloon instead; a hover text of its own fixes the button's look.
    SButton(int bTakesInput, int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor,
            int nClickSound, const char* szCaption, uint32_t dwCaptionColor, int bCaptionAsBalloon,
            const char* szHoverText);
    ~SButton() override;

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // Picks the frames of the record and the caps, and the colours, by the button's state.
    void Refresh() override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    void SetColor(uint32_t dwColor) override;
    virtual void SetSelected(int bSelected) { m_bSelected = bSelected; }
    // A non-zero caption colour also becomes the caption's colour.
    virtual void SetEnabled(uint8_t bEnabled, uint32_t dwCaptionColor);

    // The caption (rendered again in its colour), or the balloon's text.
    void SetText(const char* szText);
    void SetTextColor(uint32_t dwColor);
    void SetBalloonText(const char* szText);

    int16_t m_sMiddleWidth = 0;
    uint8_t m_bPressed = 0;
    uint8_t m_bReportsPress = 0;
    int32_t m_bReportsMoves = 0;
    int32_t m_bSelected = 0;
    int32_t m_bFixedLook = 0;
    int32_t m_bGreyCaption = 0;
    SText* m_pBalloonText = nullptr;
    int32_t m_nClickSound;
    SPanel* m_pLeftCap = nullptr;
    SPanel* m_pRightCap = nullptr;
    uint32_t m_dwBaseColor;
    uint32_t m_dwLastClickTime = 0;
    int32_t m_bTakesInput;
    // Renders the caption; owned (none when the caption is a balloon).
    JFont* m_pFont = nullptr;

private:
    int Release(int nEvent, bool bSound);
    void UpdateBalloon(bool bHovered);
};
