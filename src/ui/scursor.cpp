/*
 * Keeps the state of a drag and draws the dragged icon at the mouse position. The methods that
 * start from a row read it through GetRowDragSource and hand its slot, icon and text to StartDrag,
 * or call StopDragging when the row gives no source. Draw goes by m_nMode alone to decide whether
 * the copied icon joins the layer list.
 */
#include "ui/scursor.h"

#include "ui/list_rows.h"
#include "ui/slist_box_item.h"

SCursor* g_pCursor = nullptr;

namespace {

constexpr uint32_t kCursorColor = 0x77777777;
constexpr uint32_t kDragTextColor = 0xFFFFFFFF;
constexpr uint32_t kDragTextBackground = 0x77777777;

}  // namespace

SCursor::SCursor(int nImage, int16_t x, int16_t y, int16_t w, int16_t h)
    : SPanel(nImage, x, y, w, h, kCursorColor, kPanelSpriteType, 1, 0),
      m_DragText(-1, nullptr, kDragTextColor, 0, 0, 0, 0, 0, kDragTextBackground, 1, kAlignLeft) {
    m_Sprite.nFrame = 0;
    m_Sprite.dwColor = 0;
    m_nKind = kControlKindCursor;
    g_pCursor = this;
}

SCursor::~SCursor() {
    if (g_pCursor == this) g_pCursor = nullptr;
    // The layer lists hold pointers to records, so the icon's must leave them before the member is
    // destroyed.
    RemoveFromCurrentLayers(m_IconSprite);
}

int SCursor::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    if (nMessage == kMouseMove) SetCursorPos(ToControlCoord(x), ToControlCoord(y));
    SControl::OnMouse(nMessage, wParam, x, y);
    // Reports the message as not taken whatever the base class answered, since the cursor only
    // watches the mouse.
    return kMouseNotTaken;
}

void SCursor::Draw(UISpriteLayer* pLayers, float, float, int nLayer, int) {
    SetUserFlag(1);
    m_Sprite.fX = m_sX;
    m_Sprite.fY = m_sY;
    m_Sprite.fWidth = m_sW;
    m_Sprite.fHeight = m_sH;
    m_Sprite.nLayer = nLayer;
    // Centres the icon: with the cursor at x 100, an icon 32 wide starts at 84.
    m_IconSprite.fX = static_cast<float>(m_sX) - m_IconSprite.fWidth / 2;
    m_IconSprite.fY = static_cast<float>(m_sY) - m_IconSprite.fHeight / 2;
    if (m_nMode == kCursorDragging) AddSpriteToLayer(pLayers, &m_IconSprite, nLayer);
    AddSpriteToLayer(pLayers, &m_Sprite, nLayer);
}

// Leaves m_nDragId, the icon and the text as they were; the kind and the mode tell that nothing is
// dragged.
void SCursor::StopDragging() {
    m_nDragKind = kDragNothing;
    m_sDragFromSet = 0;
    m_nDragSlot = 0;
    m_sDragCell = -1;
    m_nMode = kCursorNormal;
}

void SCursor::StartDrag(int32_t nKind, int32_t nSlot, const UISprite* pIcon, const char* szText) {
    m_nDragKind = nKind;
    m_nDragSlot = nSlot;
    if (pIcon != nullptr) {
        // A copy, linked into no layer of its source.
        RemoveFromCurrentLayers(m_IconSprite);
        m_IconSprite = *pIcon;
        m_IconSprite.pNext = nullptr;
        m_IconSprite.nLayer = -1;
    }
    m_DragText.SetText(szText);
    m_nMode = kCursorDragging;
}

void SCursor::SetDragRowIcon(SListBoxItem* pRow) {
    RowDragSource source;
    // A row without a source also ends a drag that was already under way.
    if (pRow == nullptr || !GetRowDragSource(pRow, &source)) {
        StopDragging();
        return;
    }
    StartDrag(kDragRowIcon, source.nSlot, source.pIcon, pRow->GetText());
}

void SCursor::SetDragGridCell(SListBoxItem* pCell, int nCell) {
    RowDragSource source;
    if (pCell == nullptr || !GetRowDragSource(pCell, &source)) {
        StopDragging();
        return;
    }
    // These three fields belong to the grid drag; StartDrag does not set them, so they are filled
    // in here.
    m_nDragId = source.nId;
    m_sDragFromSet = source.sFromSet;
    m_sDragCell = static_cast<int16_t>(nCell);
    StartDrag(kDragGridCell, source.nSlot, source.pIcon, pCell->GetText());
}

int SCursor::SetDragIcon(SListBoxItem* pIconRow) {
    RowDragSource source;
    if (pIconRow == nullptr || !GetRowDragSource(pIconRow, &source)) {
        StopDragging();
        return -1;
    }
    // The kind is the source's container code, not one of the fixed kinds.
    StartDrag(source.nContainer, source.nSlot, source.pIcon, pIconRow->GetText());
    return 1;
}

void SCursor::SetDragSlotIcon(SListBoxItem* pRow) {
    RowDragSource source;
    if (pRow == nullptr || !GetRowDragSource(pRow, &source)) {
        StopDragging();
        return;
    }
    StartDrag(kDragSlotRow, source.nSlot, source.pIcon, pRow->GetText());
}
