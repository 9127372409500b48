// The base of every list row: a text whose background lights up while the row is selected. A plain
// SListBoxItem is itself a text row; the row classes of the windows derive from it. Rows belong to
// the list box or grid box that holds them, never to the control tree.
#pragma once

#include <cstdint>

#include "ui/stext.h"

// The colour of a selected row's background.
inline constexpr uint32_t kRowBackgroundColor = 0x88444444;
// Row cell states of a grid box: drawn plainly, selected, unselected.
inline constexpr int kCellPlain = 0;
inline constexpr int kCellSelected = 1;
inline constexpr int kCellUnselected = 2;

class SListBoxItem : public SText {
public:
    SListBoxItem(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w, int16_t h,
                 uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle, uint8_t byAlignment);

    // Only the hover rule; rows never take the mouse themselves.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // bSelected 1 lights the background (a highlightable row not in style 3).
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int bSelected) override;
    // The grid box's draw of a cell: state 1 is the selected cell.
    virtual void DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nState);

    // The row classes' own value (a slot, an index, a flag).
    int32_t m_nValue = 0;

protected:
    void SetLit(bool bLit);
};
