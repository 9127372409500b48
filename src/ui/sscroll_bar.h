// The vertical or horizontal scroll bar: two arrows, a track, a thumb and optional end caps, all
// panels under the bar. Its state is a position between 0 and a range; every change is reported to
// its listener as (bar id, position). A left press on the track makes the bar the container's
// capture, and the container then hands it the mouse (DragThumb) until the button is released.
#pragma once

#include <cstdint>

#include "ui/scontrol.h"

class SPanel;

// The standard thumb image: a 16-pixel bar with 14-pixel arrows.
inline constexpr int kStandardThumbImage = 153;
inline constexpr int32_t kScrollVertical = 0;

class SScrollBar : public SControl, public IEventListener {
public:
    // Without a cap image (below 0) the track is invisible (vertical) or a grey band (horizontal).
    SScrollBar(int nCapImage, int nPosition, int nRange, int16_t x, int16_t y, int16_t w, int16_t h,
               int nOrientation, uint32_t dwThumbColor, uint32_t dwCapColor, int nThumbImage);

    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // Clamps the position, places the thumb and reports the position.
    void Refresh() override;
    // Draws nothing itself; remembers where the bar stands on the screen.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    void SetSize(int16_t w, int16_t h) override;
    virtual void SetPosition(int nPosition);
    virtual int GetPosition() { return m_sPosition; }
    virtual void SetRange(int nRange);
    virtual int GetRange() { return m_sRange; }
    // Two steps up or down, stopping at the ends.
    virtual void ScrollUp();
    virtual void ScrollDown();

    int OnEvent(int, int) override { return 1; }

    // The thumb follows the mouse (screen coordinates) while the bar holds the capture; 1 when the
    // message moved it, 0 otherwise. Waits for the bar's first draw.
    int DragThumb(int nMessage, int wParam, int x, int y);

    int32_t m_nOrientation;
    int16_t m_sPosition;
    int16_t m_sRange;
    int16_t m_sThumbOffset = 0;
    int16_t m_sTrackLength;
    int16_t m_sThumbLength;
    int16_t m_sArrowSize;
    int16_t m_sDrawnX = 0;
    int16_t m_sDrawnY = 0;
    bool m_bDrawn = false;
    int32_t m_nThumbImage;
    SPanel* m_pTrack;
    SPanel* m_pFirstArrow;
    SPanel* m_pSecondArrow;
    SPanel* m_pFirstCap = nullptr;
    SPanel* m_pSecondCap = nullptr;
    SPanel* m_pThumb;

private:
    bool Vertical() const { return m_nOrientation == kScrollVertical; }
    // thumbOffset for the position: 0 without a range.
    void ThumbOffsetFromPosition();
    // The position for thumbOffset; false when the track is not longer than the thumb.
    bool PositionFromThumb(int* pPosition) const;
    // A left release on an arrow scrolls; anything else shows the arrow released. The point is
    // relative to the bar's corner. 1: the second arrow was released on.
    int HandleArrows(int nMessage, int x, int y);
};
