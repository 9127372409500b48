#include "ui/sbutton.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "render/colours.h"
#include "render/jfont.h"
#include "render/texture_set.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"

namespace {

// Images of 15 frames draw as three slices: frames 0-4 the middle, 5-9 the left cap, 10-14 the
// right cap, each in the five looks.
constexpr int kThreeSliceFrames = 15;
constexpr int kLeftCapFrame = 5;
constexpr int kRightCapFrame = 10;
constexpr int kThreeSliceMinWidth = 30;
// Images drawn with linear filtering as captioned buttons.
constexpr int kSmoothImageFirst = 443;
constexpr int kSmoothImageLast = 456;
constexpr uint32_t kCaptionSpriteType = 13;
constexpr uint32_t kSmoothCaptionSpriteType = 14;
constexpr uint32_t kGreyCaption = 0xFF929292;
constexpr uint32_t kBalloonBackground = 0x55333333;
constexpr uint32_t kHoverTextBackground = 0xAAFFFFFF;
constexpr int kHoverTextImage = 209;
constexpr int kBalloonHeight = 25;
// A click is reported at most once in this many tenths of a second (compared in whole tenths).
constexpr int64_t kClickIntervalTenths = 5;
constexpr uint32_t kDisabledAlpha = 0x55000000;

// The values are frame offsets within each group of five, so their order must match the order of
// the frames in the images.
enum Look { kNormal, kHovered, kPressed, kDisabled, kSelected };

// The 16 extra pixels are room around the text. This has to run again whenever the text changes.
void SizeToText(SText* balloon) {
    balloon->SetSize(ToControlCoord(balloon->GetTextWidth() + 16), kBalloonHeight);
}

// The balloon starts hidden, and UpdateBalloon shows it on hover. The width passed in is only a
// starting value, since SizeToText replaces it with one measured from the text.
SText* MakeBalloon(int image, const char* text, int16_t x, int16_t y, int16_t w, uint32_t background) {
    auto* balloon = new SText(image, text, kWhite, x, y, w, kBalloonHeight, 1, background, 1, kAlignLeft);
    SizeToText(balloon);
    balloon->Show(0);
    balloon->SetUserFlag(1);
    return balloon;
}

}  // namespace

SButton::SButton(int bTakesInput, int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor,
                 int nClickSound, const char* szCaption, uint32_t dwCaptionColor, int bCaptionAsBalloon,
                 const char* szHoverText)
    : SPanel(nImage, x, y, w, h, dwColor, kPanelSpriteType, 1, 0),
      m_nClickSound(nClickSound),
      m_dwBaseColor(dwColor),
      m_bTakesInput(bTakesInput) {
    m_nKind = kControlKindButton;
    if (szCaption == nullptr) szCaption = "";
    if (std::strcmp(szCaption, "_") == 0) szCaption = " ";

    // In this mode no font is made, so m_pFont stays null and every later use of it has to test
    // for that.
    if (bCaptionAsBalloon == 1) {
        const int length = static_cast<int>(strnlen(szCaption, kControlTextLimit));
        m_pBalloonText = MakeBalloon(-1, szCaption, ToControlCoord(w - 10), 0, ToControlCoord(8 * length + 4),
                                     kBalloonBackground);
    } else {
        m_pFont = new JFont;
        m_Sprite.pFont = m_pFont;
        CopyControlText(m_Sprite.szCaption, szCaption, kControlTextLimit);
        m_pFont->SetText(m_Sprite.szCaption, dwCaptionColor);
        m_pFont->dwTextColor = dwCaptionColor;
        m_Sprite.nType = nImage >= kSmoothImageFirst && nImage <= kSmoothImageLast ? kSmoothCaptionSpriteType
                                                                                   : kCaptionSpriteType;
    }

    int width = w;
    // An exact count of 15 ensures that frames 5 and 10 exist before their widths are read. The
    // middle takes what the caps leave: a width of 100 with caps of 8 and 8 gives 84.
    if (ImageFrameCount(nImage) == kThreeSliceFrames) {
        width = std::max<int>(w, kThreeSliceMinWidth);
        const int left = ImageFrame(nImage, kLeftCapFrame)->nWidth;
        const int right = ImageFrame(nImage, kRightCapFrame)->nWidth;
        m_pLeftCap = new SPanel(nImage, 0, 0, ToControlCoord(left), h, kWhite, kPanelSpriteType, 0, 0);
        m_pRightCap = new SPanel(nImage, 0, 0, ToControlCoord(right), h, kWhite, kPanelSpriteType, 0, 0);
        m_sMiddleWidth = ToControlCoord(width - left - right);
    }

    if (szHoverText != nullptr && szHoverText[0] != '\0') {
        // A hover text of its own replaces a caption balloon.
        DeleteAndNull(&m_pBalloonText);
        m_pBalloonText = MakeBalloon(kHoverTextImage, szHoverText, ToControlCoord(width - 11), -5,
                                     ToControlCoord(width), kHoverTextBackground);
        // From here on Refresh returns at once, so hovering, pressing, selecting or disabling no
        // longer changes the frame or the colour.
        m_bFixedLook = 1;
    }
    SButton::Refresh();
}

SButton::~SButton() {
    DeleteAndNull(&m_pBalloonText);
    DeleteAndNull(&m_pLeftCap);
    DeleteAndNull(&m_pRightCap);
    // The record must not keep pointing at the caption's label once it is gone.
    m_Sprite.pFont = nullptr;
    delete m_pFont;
    m_pFont = nullptr;
}

// The tests run from strongest to weakest: disabled hides selected, and selected hides pressed and
// hovered. The pressed look also needs the hover, so dragging off a held button drops it.
void SButton::Refresh() {
    if (m_bFixedLook) return;
    Look look = kNormal;
    if (!m_bEnabled)
        look = kDisabled;
    else if (m_bSelected)
        look = kSelected;
    else if (m_bHover && m_bPressed == 1)
        look = kPressed;
    else if (m_bHover)
        look = kHovered;

    // The look indexes all three slices alike: hovered (1) shows frames 1, 6 and 11, and selected
    // (4) shows 4, 9 and 14.
    m_Sprite.nFrame = look;
    if (m_pLeftCap != nullptr) m_pLeftCap->m_Sprite.nFrame = kLeftCapFrame + look;
    if (m_pRightCap != nullptr) m_pRightCap->m_Sprite.nFrame = kRightCapFrame + look;

    uint32_t colour = 0;
    bool recolour = false;
    // Only the alpha is replaced, so a base colour of 0xFFFFFFFF becomes 0x55FFFFFF. Hovered,
    // pressed and selected set no colour and keep the one last stored.
    if (look == kDisabled && m_Sprite.nImageSet < kFirstImageSet) {
        colour = (m_dwBaseColor & 0x00FFFFFF) | kDisabledAlpha;
        recolour = true;
    } else if (look == kNormal) {
        colour = m_dwBaseColor;
        recolour = true;
    }
    if (recolour) {
        m_Sprite.dwColor = colour;
        if (m_pLeftCap != nullptr) m_pLeftCap->m_Sprite.dwColor = colour;
        if (m_pRightCap != nullptr) m_pRightCap->m_Sprite.dwColor = colour;
    }
    // The caption is grey at rest and white while hovered, pressed or selected. Disabled leaves
    // the colour alone, so one given to SetEnabled stays.
    if (m_bGreyCaption && m_pFont != nullptr && look != kDisabled)
        m_pFont->dwTextColor = look == kNormal ? kGreyCaption : kWhite;
}

void SButton::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    // A colour with zero alpha hides the whole button, its caps and balloon included. The test
    // comes before Refresh, which could store another colour.
    if ((m_Sprite.dwColor >> 24) == 0) return;
    Refresh();
    const float left = fParentX + static_cast<float>(m_sX);
    const float top = fParentY + static_cast<float>(m_sY);
    if (m_pLeftCap != nullptr && m_pRightCap != nullptr) {
        m_pLeftCap->Draw(pLayers, left, top, nLayer, nFlag);
        // The caps have position (0, 0), so their place comes wholly from the arguments: with a
        // left cap of 8 and a middle of 84, the right cap starts 92 pixels in.
        m_pRightCap->Draw(pLayers, left + static_cast<float>(m_pLeftCap->m_sW + m_sMiddleWidth), top, nLayer,
                          nFlag);
        m_Sprite.fX = left + static_cast<float>(m_pLeftCap->m_sW);
        m_Sprite.fY = top;
        m_Sprite.fWidth = m_sMiddleWidth;
        m_Sprite.fHeight = m_sH;
        AddSpriteToLayer(pLayers, &m_Sprite, nLayer);
    } else {
        SPanel::Draw(pLayers, fParentX, fParentY, nLayer, nFlag);
    }

    if (m_pBalloonText != nullptr && m_pBalloonText->m_bVisible)
        DrawBalloon(*m_pBalloonText, pLayers, left, top, m_sH, nFlag);
}

void SButton::UpdateBalloon(bool bHovered) {
    if (m_pBalloonText == nullptr) return;
    const char* text = m_pBalloonText->GetText();
    // A single space counts as blank because the constructor turns the caption "_" into one.
    const bool blank = text[0] == '\0' || std::strcmp(text, " ") == 0;
    m_pBalloonText->Show(bHovered && !blank ? 1 : 0);
}

// A click needs the button enabled, hovered, pressed earlier and given a listener. Otherwise the
// press is dropped and the message goes on to other controls.
int SButton::Release(int nEvent, bool bSound) {
    if (m_bVisible != 1) return kMouseTaken;
    if (m_bEnabled && m_bHover && m_bPressed && m_pListener != nullptr) {
        const DWORD now = GameTime();
        // Compared in whole tenths of a second, as the click interval always was.
        const int64_t tenths =
            static_cast<int64_t>(now / 100) - static_cast<int64_t>(m_dwLastClickTime / 100);
        // The difference must reach 6 tenths. Clicks at 1099 and 1600 ms compare as 10 and 16 and
        // pass, while 1000 and 1599 compare as 10 and 15 and do not. The absolute value also lets
        // clicks through after the clock falls back to a small number.
        if (std::llabs(tenths) > kClickIntervalTenths) {
            Refresh();
            m_dwLastClickTime = now;
            m_bPressed = 0;
            if (bSound && m_nClickSound > 0 && g_pFModManager != nullptr) {
                g_pFModManager->PlaySound(m_nClickSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                          kFlatSoundCoordinate, 1.0f, 0, -1, 0);
            }
            // The report comes last, with the time stored and the press cleared, so no member is
            // touched after the listener has run.
            Report(nEvent);
        }
        // A release inside the interval reports nothing and leaves the button pressed.
        return kMouseTaken;
    }
    m_bPressed = 0;
    Refresh();
    return kMouseNotTaken;
}

int SButton::OnMouse(int32_t nMessage, int32_t wParam, int32_t mx, int32_t my) {
    if (!m_bTakesInput || !m_bInteractive) return kMouseNotTaken;
    // This must come first: the base handler, the balloon, Refresh and Release all read the hover
    // flag.
    m_bHover = Contains(mx, my);
    if (m_bHover) SControl::OnMouse(nMessage, wParam, mx, my);
    UpdateBalloon(m_bHover);
    switch (nMessage) {
        case kMouseMove:
            // With this switch on, each move is reported, whether or not the cursor is over the
            // button.
            if (m_bReportsMoves == 1) Report(kButtonMouseMove);
            Refresh();
            // A move is never taken, so other controls can still see it and update their own
            // hover.
            return kMouseNotTaken;
        case kLeftButtonDown:
        case kRightButtonDown:
            // A hidden button still swallows its clicks.
            if (m_bVisible != 1) return kMouseTaken;
            if (!m_bHover) {
                Refresh();
                return kMouseNotTaken;
            }
            // Release needs this flag, so a button held down elsewhere and let go here makes no
            // click.
            m_bPressed = 1;
            m_bFocused = 1;
            Refresh();
            if (nMessage == kLeftButtonDown && m_bReportsPress) Report(kButtonPressed);
            return kMouseTaken;
        case kLeftButtonUp:
            return Release(kButtonLeftClick, true);
        case kRightButtonUp:
            return Release(kButtonRightClick, false);
        default:
            return kMouseNotTaken;
    }
}

void SButton::SetColor(uint32_t dwColor) {
    // Refresh returns to the base colour in the normal look, so changing only the sprite's colour
    // would not last.
    m_dwBaseColor = dwColor;
    m_Sprite.dwColor = dwColor;
    if (m_pLeftCap != nullptr) m_pLeftCap->SetColor(dwColor);
    if (m_pRightCap != nullptr) m_pRightCap->SetColor(dwColor);
}

void SButton::SetEnabled(uint8_t bEnabled, uint32_t dwCaptionColor) {
    m_bEnabled = bEnabled;
    // Zero means that the caption keeps its colour. The frame follows at the next Refresh.
    if (dwCaptionColor != 0) SetTextColor(dwCaptionColor);
}

void SButton::SetText(const char* szText) {
    if (szText == nullptr) szText = "";
    if (m_pFont != nullptr) {
        CopyControlText(m_Sprite.szCaption, szText, kControlTextLimit);
        m_pFont->SetText(m_Sprite.szCaption, m_pFont->dwTextColor);
    }
    // The balloon gets the same text, so on a button that has both, this replaces the hover text
    // as well.
    SetBalloonText(szText);
}

void SButton::SetTextColor(uint32_t dwColor) {
    if (m_pFont != nullptr) m_pFont->dwTextColor = dwColor;
}

void SButton::SetBalloonText(const char* szText) {
    if (m_pBalloonText == nullptr) return;
    m_pBalloonText->SetText(szText);
    SizeToText(m_pBalloonText);
}
