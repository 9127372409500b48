// Gauges: SProgressBar fills from the left or the bottom by value / max (health, mana, experience
// bars); SProgressBar2 is a panel with a caption and a clockwise shade over a fraction of it, the
// cool-down shade of skill and item cells.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/spanel.h"

class JFont;

class SProgressBar : public SPanel {
public:
    // The panel (in the background colour) shows frame 1 of the image, the fill frame 0; an image id
    // below -2 names the image by its absolute value.
    SProgressBar(int nImage, int nValue, int nMax, int16_t x, int16_t y, int16_t w, int16_t h,
                 uint32_t dwFillColor, uint32_t dwBackgroundColor, int bHorizontal);
    // Gives the shared image frame back its height and source row.
    ~SProgressBar() override;

    // Keeps the value within 0..max and max at least 1, and sizes the fill.
    void Refresh() override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    // A negative value is stored as 0.
    virtual void SetValue(int nValue);
    virtual void SetMax(int nMax);
    virtual int GetValue() { return m_nValue; }
    virtual int GetMax() { return m_nMax; }

    int32_t m_bHorizontal;
    // 32-bit, so that a gauge over a span beyond 32767 (the war time's 18 hours in seconds) fills
    // in proportion rather than clamping.
    int32_t m_nValue;
    int32_t m_nMax;
    int16_t m_sFillWidth = 0;
    int16_t m_sFillHeight = 0;
    UISprite m_FillSprite;
    // Frame 0's height and source row as they were at construction (a vertical fill shows the bottom
    // part of the frame by changing them while it draws).
    int32_t m_nFrameHeight = 0;
    int32_t m_nFrameY = 0;

private:
    // Frame 0 of the image, or null when the image has none.
    TextureSetFrame* FillFrame() const;
    int m_nFrameImage;
};

class SProgressBar2 : public SPanel {
public:
    SProgressBar2(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor);
    // A cell shade: no image.
    SProgressBar2(int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor);
    ~SProgressBar2() override;

    // The record carries the fraction; nothing is drawn without an image and with a clear colour.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    // The caption, rendered in white.
    void SetText(const char* szText);

    // The part of the panel the shade covers, 0 to 1, from 12 o'clock clockwise; the owner writes it.
    float m_fFraction = 0;
    JFont* m_pFont;
};
