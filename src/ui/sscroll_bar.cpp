/*
 * Keeps a scroll position and the pixel offset of its thumb in step, on a bar built from child
 * panels. Setters and arrow steps change the position, derive the offset from it and call Refresh.
 * A press or drag on the track goes the other way: the cursor gives the offset, the offset gives
 * the position, and Refresh follows. Refresh limits the position, places the thumb and reports the
 * result. Draw queues nothing itself but records where the bar stands on the screen, which
 * DragThumb needs before it accepts input.
 */
#include "ui/sscroll_bar.h"

#include <algorithm>

#include "render/texture_set.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"

namespace {

constexpr int kStandardArrowSize = 14;
constexpr int16_t kStandardThumbWidth = 16;
constexpr uint32_t kHorizontalTrackColor = 0x77777777;
constexpr int kCapEndSize = 14;
constexpr int kReleasedFrame = 0;
constexpr int kPressedFrame = 1;

// The parts are not interactive and have no flags; the bar does its own hit tests on them.
SPanel* MakePart(int image, int x, int y, int w, int h, uint32_t colour, int frame) {
    auto* part = new SPanel(image, ToControlCoord(x), ToControlCoord(y), ToControlCoord(w), ToControlCoord(h),
                            colour, kPanelSpriteType, 0, 0);
    // Written directly rather than through SetFrame, which would leave the frame unchanged when
    // the image has no frames.
    part->m_Sprite.nFrame = frame;
    return part;
}

bool LeftButtonHeld(int wParam) {
    return (wParam & 1) != 0;
}

}  // namespace

SScrollBar::SScrollBar(int nCapImage, int nPosition, int nRange, int16_t x, int16_t y, int16_t w, int16_t h,
                       int nOrientation, uint32_t dwThumbColor, uint32_t dwCapColor, int nThumbImage)
    : SControl(x, y, w, h),
      m_nOrientation(nOrientation),
      m_sPosition(ToControlCoord(nPosition)),
      m_sRange(ToControlCoord(nRange)),
      m_nThumbImage(nThumbImage) {
    m_nKind = kControlKindScrollBar;
    int arrow = kStandardArrowSize;
    int thumb_length = kStandardArrowSize;
    if (nThumbImage == kStandardThumbImage) {
        m_pThumb = MakePart(nThumbImage, -1, 0, kStandardThumbWidth, thumb_length, dwThumbColor, 0);
    } else {
        // A thumb image without a frame keeps the standard sizes.
        if (const TextureSetFrame* frame = ImageFrame(nThumbImage, 0)) {
            // The thumb image sizes the arrows as well: a 20 by 30 frame gives arrows of 20 and a
            // thumb 30 long. The cap keeps twice the arrow size within 16 bits.
            arrow = std::clamp(frame->nWidth, 0, INT16_MAX / 4);
            thumb_length = std::clamp(frame->nHeight, 0, INT16_MAX / 4);
        }
        m_pThumb = MakePart(nThumbImage, arrow / 2, 0, arrow, thumb_length, dwThumbColor, 0);
    }
    m_sArrowSize = static_cast<int16_t>(arrow);
    m_sThumbLength = static_cast<int16_t>(thumb_length);

    // A negative cap image gives a bar without caps; the child loop below and SetSize test those
    // pointers for null.
    const bool capped = nCapImage >= 0;
    if (Vertical()) {
        m_pFirstArrow = MakePart(0, 1, 1, arrow, arrow, 0, kReleasedFrame);
        m_pSecondArrow = MakePart(0, 1, h - arrow + 2, arrow, arrow, 0, kReleasedFrame);
        if (capped) {
            m_pFirstCap = MakePart(nCapImage, 0, 0, w, arrow, dwCapColor, 1);
            m_pSecondCap = MakePart(nCapImage, 0, h - arrow, w, arrow, dwCapColor, 2);
            m_pTrack = MakePart(nCapImage, 0, arrow, w, h - 2 * arrow, dwCapColor, 0);
        } else {
            m_pTrack = MakePart(0, 0, 0, w, h, 0, 0);
            m_pThumb->m_Sprite.nFrame = 1;
        }
        // A bar 128 high with arrows of 14 has a track of 100, on which a thumb of 14 can travel
        // 86 pixels.
        m_sTrackLength = ToControlCoord(h - 2 * arrow);
    } else {
        m_pFirstArrow = MakePart(0, 0, 0, arrow, arrow, 0, kReleasedFrame);
        m_pSecondArrow = MakePart(0, w - arrow, 0, arrow, arrow, 0, kReleasedFrame);
        if (capped) {
            m_pFirstCap = MakePart(nCapImage, 0, 0, arrow, h, dwCapColor, 1);
            m_pSecondCap = MakePart(nCapImage, w - arrow, 0, arrow, h, dwCapColor, 2);
            m_pTrack = MakePart(nCapImage, arrow, 0, w - 2 * arrow, arrow, dwCapColor, 0);
        } else {
            m_pTrack = MakePart(0, 0, 0, w, h, kHorizontalTrackColor, 0);
        }
        m_sTrackLength = ToControlCoord(w - 2 * arrow);
    }
    for (SPanel* part : {m_pFirstArrow, m_pSecondArrow, m_pThumb, m_pFirstCap, m_pSecondCap, m_pTrack}) {
        if (part != nullptr) AddChild(part);
    }
    // Needs the track and thumb lengths set above. Refresh does not derive the offset for a custom
    // thumb image, so it has to be ready first.
    ThumbOffsetFromPosition();
    SScrollBar::Refresh();
}

// With track 100, thumb 14 and position 5 of 20, the offset is 86 * 5 / 20 = 21, rounded down. An
// empty range puts the thumb at the start.
void SScrollBar::ThumbOffsetFromPosition() {
    m_sThumbOffset =
        m_sRange < 1
            ? 0
            : ToControlCoord(static_cast<int64_t>(m_sTrackLength - m_sThumbLength) * m_sPosition / m_sRange);
}

// The inverse of ThumbOffsetFromPosition: with 86 pixels of travel and range 20, offset 43 gives
// position 10. Both directions round down, so position 5 gives offset 21, which reads back as 4.
bool SScrollBar::PositionFromThumb(int* pPosition) const {
    const int span = m_sTrackLength - m_sThumbLength;
    // A thumb as long as its track has no travel, and dividing by it would fail; the output is
    // left unwritten.
    if (span <= 0) return false;
    *pPosition = static_cast<int>(static_cast<int64_t>(m_sThumbOffset) * m_sRange / span);
    return true;
}

void SScrollBar::Refresh() {
    // The limit of 0 is applied last, so a negative range gives position 0.
    m_sPosition = std::max<int16_t>(std::min(m_sPosition, m_sRange), 0);
    if (m_nThumbImage == kStandardThumbImage) {
        // With the standard thumb, an empty range neither moves the thumb nor reports.
        if (m_sRange < 1) return;
        // The standard thumb snaps to the place of the whole position, while a custom thumb keeps
        // the offset the cursor gave it.
        ThumbOffsetFromPosition();
        if (Vertical())
            m_pThumb->SetPosition(-1, ToControlCoord(m_sThumbOffset + m_sArrowSize));
        else
            m_pThumb->SetPosition(ToControlCoord(m_sThumbOffset + m_sArrowSize), 0);
    } else {
        if (m_sRange < 1) m_sThumbOffset = 0;
        if (Vertical())
            m_pThumb->SetPosition(ToControlCoord(m_sArrowSize / 2),
                                  ToControlCoord(m_sThumbOffset + m_sThumbLength / 2));
        else
            m_pThumb->SetPosition(ToControlCoord(m_sThumbOffset + m_sArrowSize), 0);
    }
    Report(m_sPosition);
}

void SScrollBar::SetPosition(int nPosition) {
    m_sPosition = ToControlCoord(nPosition);
    ThumbOffsetFromPosition();
    Refresh();
}

void SScrollBar::SetRange(int nRange) {
    m_sRange = ToControlCoord(nRange);
    ThumbOffsetFromPosition();
    Refresh();
}

// Steps by 2 and stops exactly at 0: 5, 3, 1, 0.
void SScrollBar::ScrollUp() {
    m_pFirstArrow->m_Sprite.nFrame = kPressedFrame;
    if (m_sPosition > 2)
        m_sPosition = static_cast<int16_t>(m_sPosition - 2);
    else if (m_sPosition > 0)
        m_sPosition = 0;
    ThumbOffsetFromPosition();
    Refresh();
}

// Steps by 2 and stops exactly at the range: with range 10, 7 goes to 9 and then to 10.
void SScrollBar::ScrollDown() {
    m_pSecondArrow->m_Sprite.nFrame = kPressedFrame;
    if (m_sPosition < m_sRange - 2)
        m_sPosition = static_cast<int16_t>(m_sPosition + 2);
    else if (m_sPosition < m_sRange)
        m_sPosition = m_sRange;
    ThumbOffsetFromPosition();
    Refresh();
}

void SScrollBar::SetSize(int16_t w, int16_t h) {
    m_sW = w;
    m_sH = h;
    if (Vertical()) {
        m_pSecondArrow->SetPosition(0, ToControlCoord(h - m_sArrowSize + 2));
        if (m_pSecondCap != nullptr) m_pSecondCap->SetPosition(0, ToControlCoord(h - kCapEndSize));
        // Both conversions between position and offset divide up this length, so it has to follow
        // the bar's size.
        m_sTrackLength = ToControlCoord(h - 2 * m_sArrowSize);
        m_pTrack->SetSize(w, m_sTrackLength);
    } else {
        m_pSecondArrow->SetPosition(ToControlCoord(w - m_sArrowSize + 2), 0);
        if (m_pSecondCap != nullptr) m_pSecondCap->SetPosition(ToControlCoord(w - kCapEndSize), 0);
        m_sTrackLength = ToControlCoord(w - 2 * m_sArrowSize);
        m_pTrack->SetSize(m_sTrackLength, h);
    }
}

void SScrollBar::Draw(UISpriteLayer*, float fParentX, float fParentY, int, int) {
    // DragThumb measures the cursor from this place, which includes the parent's offset, whereas
    // OnMouse measures from m_sX and m_sY.
    m_sDrawnX = ToControlCoord(static_cast<int64_t>(fParentX) + m_sX);
    m_sDrawnY = ToControlCoord(static_cast<int64_t>(fParentY) + m_sY);
    m_bDrawn = true;
}

// ---- the mouse ----

int SScrollBar::HandleArrows(int nMessage, int x, int y) {
    // The coordinates are relative to the bar, as the arrows are its children. A release over an
    // arrow scrolls; other messages over it, even a plain move, put the released picture back.
    if (m_pFirstArrow->Contains(x, y)) {
        if (nMessage == kLeftButtonUp)
            ScrollUp();
        else
            m_pFirstArrow->m_Sprite.nFrame = kReleasedFrame;
    }
    if (m_pSecondArrow->Contains(x, y)) {
        if (nMessage == kLeftButtonUp) {
            ScrollDown();
            // Only a step down answers 1. After a step up the caller goes on, and its own message
            // tests then turn the release away.
            return 1;
        }
        m_pSecondArrow->m_Sprite.nFrame = kReleasedFrame;
    }
    return 0;
}

int SScrollBar::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (!m_bInteractive) return kMouseNotTaken;
    SControlContainer* container = CurrentContainer();
    // While another control holds the capture, the bar stays out of the way entirely.
    if (container != nullptr && container->m_pCapture != nullptr && container->m_pCapture != this)
        return kMouseNotTaken;
    if (nMessage == kLeftButtonUp && container != nullptr && container->m_pActiveWindow == this)
        container->m_pActiveWindow = nullptr;
    // The answer is not used: a release that scrolled still counts as not taken.
    HandleArrows(nMessage, x - m_sX, y - m_sY);

    // The track: the band of the arrows' size along the bar's far edge, between the arrows.
    const int arrow = m_sArrowSize;
    // A vertical bar at (300, 100), 16 wide and 128 high with arrows of 14, takes x from 302 to
    // 315 and y from 114 to 213.
    const bool on_track =
        Vertical()
            ? x >= m_sX + m_sW - arrow && x < m_sX + m_sW && y >= m_sY + arrow && y < m_sY + m_sH - arrow
            : x >= m_sX + arrow && x < m_sX + m_sW - arrow && y >= m_sY && y < m_sY + arrow;
    if (!on_track) return kMouseNotTaken;
    if (nMessage == kLeftButtonDown) {
        // An existing capture is left as it is. While one is held, SPanel starts no drag and
        // reports no click.
        if (container != nullptr && container->m_pCapture == nullptr) container->m_pCapture = this;
    } else if (nMessage != kMouseMove || !LeftButtonHeld(wParam)) {
        return kMouseNotTaken;
    }
    // The thumb's start goes to the cursor: in that example y = 164 gives offset 50, which is
    // position 11 of 20 with 86 pixels of travel.
    m_sThumbOffset = ToControlCoord(Vertical() ? y - m_sY - arrow : x - m_sX - arrow);
    int position = 0;
    // Near the track's end the offset can exceed the thumb's travel: offset 99 would give 23 of
    // 20, so the position is left unchanged.
    if (PositionFromThumb(&position) && position >= 0 && position <= m_sRange) {
        m_sPosition = static_cast<int16_t>(position);
        Refresh();
    }
    return kMouseTaken;
}

// Takes the same input as OnMouse but looks only at the distance along the bar, so a drag goes on
// when the cursor strays sideways. It answers 0 until the bar has been drawn once.
int SScrollBar::DragThumb(int nMessage, int wParam, int x, int y) {
    if (!m_bInteractive || !m_bDrawn) return 0;
    if (HandleArrows(nMessage, x - m_sDrawnX, y - m_sDrawnY) == 1) return 0;
    if (nMessage != kLeftButtonDown && !(nMessage == kMouseMove && LeftButtonHeld(wParam))) return 0;
    const int distance = Vertical() ? y - m_sDrawnY : x - m_sDrawnX;
    // Limited before the conversion, so a cursor beyond the end gives the full range: distance 130
    // less arrow 14 is 116, cut to 86, which is position 20 of 20. The inner max keeps the bounds
    // in order when the thumb is longer than the track.
    m_sThumbOffset =
        ToControlCoord(std::clamp(distance - m_sArrowSize, 0, std::max(0, m_sTrackLength - m_sThumbLength)));
    int position = 0;
    if (PositionFromThumb(&position) && position >= 0 && position <= m_sRange) {
        m_sPosition = static_cast<int16_t>(position);
        Refresh();
    }
    return 1;
}
