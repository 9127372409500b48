#include "ui/stext.h"

#include <algorithm>
#include <cstring>

#include "base/game_clock.h"
#include "base/options.h"
#include "data/item_record.h"
#include "data/text_rules.h"
#include "ui/scontrol_container.h"
#include "ui/world_controls.h"

float g_fTickerOffset = 0;
uint32_t g_dwTickerStepTime = 0;

namespace {

constexpr uint32_t kBoxSpriteType = 6;
constexpr uint32_t kBalloonTextColor = 0xFFFFFFFF;
constexpr uint32_t kBalloonBackground = 0x55333333;
constexpr int kBalloonHeight = 25;
// Brightness above this darkens texts by (brightness - 40) per colour channel.
constexpr int kBrightLimit = 58;
constexpr int kBrightBase = 40;
constexpr uint32_t kTickerStepMs = 33;
constexpr float kTickerStep = 0.25f;
constexpr int kNoItemIconFrame = 575;
// A text line is this high; texts are centred on it.
constexpr int kTextLineHeight = 16;

// Alpha is kept and each colour channel stops at 0 instead of wrapping. With amount 20, 0xFF1080FF
// becomes 0xFF006CEB: 16 drops to 0, 128 to 108 and 255 to 235.
uint32_t Darkened(uint32_t argb, int amount) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int channel = static_cast<int>((argb >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::max(0, channel - amount)) << shift;
    }
    return out;
}

}  // namespace

TextStyle TextStyleOf(int nStyle) {
    switch (nStyle) {
        case 0:
        case 1:
        case 2:
        case 3:
            return {nStyle, -1};
        case 4:
            return {0, 2};
        case 5:
            return {2, 2};
        case 7:
            return {1, -1};
        case 9:
            return {0, 3};
        case 10:
            return {2, 3};
        case 11:
            return {0, 1};
        case 12:
            return {2, 1};
        case 13:
            return {0, 4};
        case 14:
            return {2, 4};
        case 15:
            return {0, 5};
        case 16:
            return {2, 5};
        // Styles 6 and 8 land here too: SetStyle still remembers the number, but the draw type and
        // font stay as they were.
        default:
            return {-1, -1};
    }
}

int CopyControlText(char* szOut, const char* szText, int nLimit) {
    if (szText == nullptr) {
        szOut[0] = '\0';
        return 0;
    }
    // Looking one byte past the limit is enough to tell a text that fits from one that must be
    // cut, without scanning a long string to its end. With limit 255, a 300-byte text gives 256
    // and is cut, while one of exactly 255 is copied whole.
    int length = static_cast<int>(strnlen(szText, static_cast<size_t>(nLimit) + 1));
    if (length > nLimit) {
        length = nLimit;
        // Never half a double-byte character (nor, in edition 7, a base without its marks).
        while (length > 0 && !IsCharBoundary(szText, length)) --length;
    }
    std::memcpy(szOut, szText, static_cast<size_t>(length));
    szOut[length] = '\0';
    return length;
}

SText::SText(int nImage, const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
             uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment)
    : SControl(x, y, w, h), m_byAlignment(byAlignment), m_bHasBackground(bHasBackground) {
    m_nKind = kControlKindText;
    m_TextSprite.Init(kSpriteTextPlain, nImage, 0, 0, w, h, dwColor);
    m_TextSprite.pFont = &m_Font;
    m_BackgroundSprite.Init(kBoxSpriteType, nImage, 0, 0, w, h, dwBackgroundColor);
    m_Font.dwTextColor = dwColor;
    // Colour and style are set before the text is stored, because StoreText renders at once with
    // whatever the label holds.
    SetStyle(nStyle);
    if (szText != nullptr && szText[0] != '\0') StoreText(szText);
}

SText::~SText() {
    // The layers were given the addresses of these two member records, so they must be taken out
    // before the memory goes.
    RemoveFromCurrentLayers(m_BackgroundSprite);
    RemoveFromCurrentLayers(m_TextSprite);
    DeleteAndNull(&m_pBalloon);
}

void SText::StoreText(const char* szText) {
    CopyControlText(m_TextSprite.szCaption, szText, kControlTextLimit);
    // A text the label refuses (too long to render) leaves its previous rendering in place.
    m_Font.SetText(m_TextSprite.szCaption, m_TextSprite.dwColor);
}

void SText::SetText(const char* szText) {
    StoreText(szText != nullptr ? szText : "");
}

void SText::SetColor(uint32_t dwColor) {
    // The darkening starts with a jump: brightness 58 changes nothing, 59 takes 19 off each
    // channel. The darkened value is what gets stored, so a later StoreText renders with it and
    // does not darken again.
    if (g_Options.Bright > kBrightLimit) dwColor = Darkened(dwColor, g_Options.Bright - kBrightBase);
    m_TextSprite.dwColor = dwColor;
    m_Font.dwTextColor = dwColor;
}

void SText::SetStyle(int nStyle) {
    m_byStyle = static_cast<uint8_t>(nStyle);
    const TextStyle style = TextStyleOf(nStyle);
    if (style.nDrawType >= 0) m_TextSprite.nType = static_cast<uint32_t>(style.nDrawType);
    // The new font index is only noted here; nothing is rendered until the next SetText.
    if (style.nFontIndex >= 0) m_Font.nTextStyle = static_cast<int16_t>(style.nFontIndex);
    // A plain box behind the text.
    if (nStyle == 7) m_BackgroundSprite.nImageSet = -2;
}

int SText::OnMouse(int32_t, int32_t, int32_t x, int32_t y) {
    m_bHover = Contains(x, y);
    if (m_pBalloon != nullptr) {
        // An empty balloon stays hidden even while the cursor is over the text.
        if (!m_bHover)
            m_pBalloon->Show(0);
        else if (!m_pBalloon->m_bVisible && m_pBalloon->GetText()[0] != '\0')
            m_pBalloon->Show(1);
    }
    return kMouseNotTaken;
}

void SText::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nForceBackground) {
    SetStyle(m_byStyle);
    const float left = fParentX + static_cast<float>(m_sX);
    const float top = fParentY + static_cast<float>(m_sY);
    // List rows pass their selected state as the force flag, so a selected row gets its box even
    // without a background of its own.
    if (m_bHasBackground == 1 || nForceBackground == 1) {
        m_BackgroundSprite.fX = left;
        m_BackgroundSprite.fY = top;
        m_BackgroundSprite.fWidth = m_sW;
        m_BackgroundSprite.fHeight = m_sH;
        AddSpriteToLayer(pLayers, &m_BackgroundSprite, nLayer);
    }

    const float text_y = TextY(top);
    m_TextSprite.fX = TextX(left);
    m_TextSprite.fY = text_y;
    m_TextSprite.fWidth = m_sW;
    m_TextSprite.fHeight = m_sH;
    m_TextSprite.sOwnerId = static_cast<int16_t>(m_nId);

    if (m_byAlignment == kAlignTicker) {
        // One offset and one step time serve every ticker text.
        const uint32_t now = GameTime();
        // The unsigned difference stays right when the clock wraps. At most one step is taken per
        // call, so a slow frame is not caught up. For a text 16 high the offset needs 64 steps of
        // 0.25, at least 64 x 34 ms, before it starts over.
        if (now - g_dwTickerStepTime > kTickerStepMs) {
            g_dwTickerStepTime = now;
            g_fTickerOffset += kTickerStep;
            if (g_fTickerOffset >= static_cast<float>(m_sH)) {
                g_fTickerOffset = 0;
                if (IWorldControls* world = CurrentWorldControls()) world->ScrollTicker();
            }
        }
        m_TextSprite.fY = text_y - g_fTickerOffset;
    }
    if (m_fScale > 1.0f) m_Font.fTextScale = m_fScale;
    // A text colour with zero alpha leaves the text out, but the box above has already been added.
    if ((m_Font.dwTextColor >> 24) != 0) AddSpriteToLayer(pLayers, &m_TextSprite, nLayer);

    if (m_pBalloon != nullptr && m_pBalloon->m_bVisible)
        DrawBalloon(*m_pBalloon, pLayers, left, top, m_sH, nForceBackground);
}

float SText::TextX(float left) const {
    const int text_width = m_Font.nLineWidth[0];
    switch (m_byAlignment) {
        case kAlignLeft:
            return left + 8;
        case kAlignLeftNarrow:
            return left + 2;
        case kAlignRight:
            // The margin is 4 pixels, or 8 with a background: width 100 and text width 30 give
            // left + 66 or left + 62.
            return left + static_cast<float>(m_sW - text_width - 4 - 4 * m_bHasBackground);
        case kAlignCentre:
        case kAlignTicker:
            return left + static_cast<float>((m_sW - text_width) / 2);
        default:
            // Strip rows of a list place the text themselves.
            return m_TextSprite.fX;
    }
}

float SText::TextY(float top) const {
    // A height of 20 gives top + 4, and 25 gives top + 6 because the half is cut to a whole
    // number.
    return top + static_cast<float>((m_sH - kTextLineHeight) / 2 + 2);
}

void DrawBalloon(SText& balloon, UISpriteLayer* pLayers, float left, float top, int h, int nFlag) {
    const int screen = BackBufferWidth();
    float x = left + 10;
    // On a 1024-pixel screen, a 200-wide balloon for a control at 800 would start at 810 and end
    // at 1010, past 974, so it moves to 804.
    if (static_cast<float>(balloon.m_sW) + x > static_cast<float>(screen - 50))
        x = static_cast<float>(screen - balloon.m_sW - 20);
    const float y = top + static_cast<float>((h - 14) / 2);
    balloon.Draw(pLayers, x, y, kBalloonLayer, nFlag);
}

void SText::CreateBalloon(int16_t x) {
    DeleteAndNull(&m_pBalloon);
    // The 10 subtracted here cancels the 10 that DrawBalloon adds: with x = 30 the balloon stores
    // 20 and is drawn at left + 30, unless the screen edge moves it.
    m_pBalloon = new SText(-1, "", kBalloonTextColor, ToControlCoord(x - 10), 0, 50, kBalloonHeight, 1,
                           kBalloonBackground, 1, kAlignLeft);
    m_bHasBalloon = 1;
    m_pBalloon->Show(0);
    m_pBalloon->SetUserFlag(1);
}

void SText::SetBalloonText(const char* szText) {
    if (m_pBalloon == nullptr) return;
    m_pBalloon->SetText(szText);
    // The text must be set first, since the width comes from its rendering. The extra 16 leaves 8
    // pixels on either side, matching the left alignment's inset.
    m_pBalloon->SetSize(ToControlCoord(m_pBalloon->GetTextWidth() + 16), kBalloonHeight);
}

void SText::SetBackgroundColor(uint32_t dwColor) {
    if (m_bHasBackground) m_BackgroundSprite.dwColor = dwColor;
}

void SText::SetBackgroundImage(int nImage) {
    if (!m_bHasBackground) return;
    m_BackgroundSprite.nImageSet = nImage;
    m_BackgroundSprite.nFrame = 0;
}

void SText::SetBackgroundItemIcon(int nItemId) {
    // The range check keeps a bad id from indexing the item table. Unlike the two setters above,
    // this works without a background flag, which picture rows need because they add the
    // background record themselves.
    const bool known = nItemId >= 0 && nItemId < kItemRecordCount;
    m_BackgroundSprite.nFrame = known ? g_ItemList[nItemId].sIcon : kNoItemIconFrame;
}
