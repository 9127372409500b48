#include "ui/sprogress_bar.h"

#include <algorithm>
#include <cstdlib>

#include "base/options.h"
#include "render/jfont.h"
#include "render/texture_manager.h"
#include "render/texture_set.h"
#include "ui/stext.h"

namespace {

// Brightness above this darkens the fill by (brightness - 40) per colour channel.
constexpr int kBrightLimit = 58;
constexpr int kBrightBase = 40;
constexpr uint32_t kCaptionColor = 0xFFFFFFFF;
// The horizontal fill stands this far inside the gauge.
constexpr int kFillInset = 2;
// Image ids below this name their image by the absolute value.
constexpr int kNegatedImageIds = -2;

// Alpha is kept and each channel stops at 0: taking 30 from 0xFF2010C8 gives 0xFF0200AA.
uint32_t Darkened(uint32_t argb, int amount) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int channel = static_cast<int>((argb >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::max(0, channel - amount)) << shift;
    }
    return out;
}

int32_t ToValue(int value) {
    return std::max(value, 0);
}

}  // namespace

// ---- SProgressBar ----

SProgressBar::SProgressBar(int nImage, int nValue, int nMax, int16_t x, int16_t y, int16_t w, int16_t h,
                           uint32_t dwFillColor, uint32_t dwBackgroundColor, int bHorizontal)
    : SPanel(nImage, x, y, w, h, dwBackgroundColor, kPanelSpriteType, 1, 0),
      m_bHorizontal(bHorizontal),
      m_nValue(ToValue(nValue)),
      m_nMax(nMax),
      m_nFrameImage(nImage < kNegatedImageIds ? -nImage : nImage) {
    m_Sprite.nFrame = 1;
    m_FillSprite.Init(kPanelSpriteType, nImage, x, y, 0, h, dwFillColor);
    m_FillSprite.nFrame = 0;
    // Only the value 1 means horizontal; other values give a vertical gauge here, in Refresh and
    // in Draw.
    if (bHorizontal == 1) {
        m_FillSprite.fY = static_cast<float>(y + kFillInset);
        m_FillSprite.fHeight = static_cast<float>(h - 2 * kFillInset);
    }
    m_nKind = kControlKindProgressBar;
    // Brightness 58 leaves the colour alone, while 59 already takes 19 from each channel. The
    // option is read at construction only.
    if (g_Options.Bright > kBrightLimit)
        m_FillSprite.dwColor = Darkened(m_FillSprite.dwColor, g_Options.Bright - kBrightBase);
    // Saved before Draw can change them. m_nFrameY is also the base from which a vertical fill
    // computes its source row.
    if (const TextureSetFrame* frame = FillFrame()) {
        m_nFrameHeight = frame->nHeight;
        m_nFrameY = frame->nSrcY;
    }
    SProgressBar::Refresh();
}

SProgressBar::~SProgressBar() {
    if (TextureSetFrame* frame = FillFrame()) {
        frame->nHeight = m_nFrameHeight;
        frame->nSrcY = m_nFrameY;
    }
    RemoveFromCurrentLayers(m_FillSprite);
}

// Looked up at each call rather than kept, so a missing manager or an image without frames gives
// null and the callers leave the frame alone.
TextureSetFrame* SProgressBar::FillFrame() const {
    TextureSet* set =
        g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(m_nFrameImage) : nullptr;
    return set != nullptr && set->pFrames && set->nFrameCount > 0 ? &set->pFrames[0] : nullptr;
}

void SProgressBar::Refresh() {
    // The value must be cut before the maximum is raised to 1. Value 5 with maximum 0 becomes 0 of
    // 1, an empty gauge; in the other order it would become 1 of 1, a full one.
    if (m_nMax < m_nValue) m_nValue = m_nMax;
    if (m_nMax < 1) m_nMax = 1;
    // The product is 64-bit so that large values do not overflow. Value 50 of 200 in a gauge 104
    // wide fills 50 * 100 / 200 = 25 pixels.
    if (m_bHorizontal == 1)
        m_sFillWidth = ToControlCoord(static_cast<int64_t>(m_nValue) * (m_sW - 2 * kFillInset) / m_nMax);
    else
        m_sFillHeight = ToControlCoord(static_cast<int64_t>(m_nValue) * m_sH / m_nMax);
}

void SProgressBar::SetValue(int nValue) {
    m_nValue = ToValue(nValue);
    Refresh();
}

// Lowering the maximum cuts the stored value too, and raising it again does not bring the value
// back.
void SProgressBar::SetMax(int nMax) {
    m_nMax = nMax;
    Refresh();
}

void SProgressBar::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    const float left = fParentX + static_cast<float>(m_sX);
    const float top = fParentY + static_cast<float>(m_sY);
    if (m_Sprite.nImageSet >= 0 || (m_Sprite.dwColor >> 24) != 0) {
        m_Sprite.fX = left;
        m_Sprite.fY = top;
        m_Sprite.fWidth = m_sW;
        m_Sprite.fHeight = m_sH;
        AddSpriteToLayer(pLayers, &m_Sprite, nLayer);
    }
    if (m_bHorizontal == 1) {
        m_FillSprite.fX = left + kFillInset;
        m_FillSprite.fY = top + kFillInset;
        m_FillSprite.fWidth = m_sFillWidth;
        m_FillSprite.fHeight = static_cast<float>(m_sH - 2 * kFillInset);
    } else {
        // The fill shows the bottom part of its frame.
        if (TextureSetFrame* frame = FillFrame()) {
            // With height 100, fill 30 and saved row 10, the frame shows 30 rows from row 80,
            // drawn 70 pixels below the gauge's top. Starting from the saved row keeps the shift
            // from adding up between draws.
            frame->nHeight = m_sFillHeight;
            frame->nSrcY = m_sH - m_sFillHeight + m_nFrameY;
        }
        m_FillSprite.fX = left;
        m_FillSprite.fY = top + static_cast<float>(m_sH - m_sFillHeight);
        m_FillSprite.fWidth = m_sW;
        m_FillSprite.fHeight = m_sFillHeight;
    }
    AddSpriteToLayer(pLayers, &m_FillSprite, nLayer);
}

// ---- SProgressBar2 ----

SProgressBar2::SProgressBar2(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor)
    : SPanel(nImage, x, y, w, h, dwColor, kPanelSpriteType, 1, 0), m_pFont(new JFont) {
    m_Sprite.nType = kSpriteSweep;
    // The record only borrows the label; this object deletes it.
    m_Sprite.pFont = m_pFont;
    m_Sprite.szCaption[0] = '\0';
    m_nKind = kControlKindProgressBar2;
}

SProgressBar2::SProgressBar2(int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor)
    : SProgressBar2(0, x, y, w, h, dwColor) {}

SProgressBar2::~SProgressBar2() {
    // The record must not keep pointing at the caption's label once it is gone.
    m_Sprite.pFont = nullptr;
    delete m_pFont;
    m_pFont = nullptr;
}

void SProgressBar2::SetText(const char* szText) {
    CopyControlText(m_Sprite.szCaption, szText, kControlTextLimit);
    // Reads the text back from the record, so the label shows exactly what the record holds.
    m_pFont->SetText(m_Sprite.szCaption, kCaptionColor);
}

void SProgressBar2::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) {
    // Copied at each draw, so whatever the owner last wrote to m_fFraction is what the shade
    // shows.
    m_Sprite.fRotation = m_fFraction;
    SPanel::Draw(pLayers, fParentX, fParentY, nLayer, nFlag);
}
