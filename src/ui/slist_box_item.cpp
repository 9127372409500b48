/*
 * Draws list rows and switches their lit look. SetLit is the one place here that sets the
 * background flag and the style together; Draw and DrawCell call it before SText paints, so a lit
 * row stays lit until a later draw unlights it.
 */
#include "ui/slist_box_item.h"

namespace {

constexpr int kLitStyle = 7;
constexpr int kPlainStyle = 1;
// Rows of this style keep their look whatever the selection.
constexpr int kFixedStyle = 3;

}  // namespace

SListBoxItem::SListBoxItem(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
                           uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                           uint8_t byAlignment)
    : SText(0, szText, dwColor, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment) {
    m_nKind = kControlKindListRow;
    m_BackgroundSprite.dwColor = kRowBackgroundColor;
}

// The base call still runs for its hover handling, but its result is dropped, so the message stays
// free for the holder of the row.
int SListBoxItem::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    SControl::OnMouse(nMessage, wParam, x, y);
    return kMouseNotTaken;
}

void SListBoxItem::SetLit(bool bLit) {
    m_bHasBackground = bLit ? 1 : 0;
    SetStyle(bLit ? kLitStyle : kPlainStyle);
}

void SListBoxItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) {
    if (m_byStyle != kFixedStyle && m_bHighlightable) SetLit(bSelected == 1);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

// Unlike Draw, this checks neither the style nor the highlightable flag; states 0 and 2 both come
// out unlit.
void SListBoxItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState) {
    SetLit(nState == kCellSelected);
    SText::Draw(pLayers, fParentX, fParentY, nLayer, nState);
}
