// The interface's cursor object of a scene: it follows the mouse and carries the icon of whatever
// the player is dragging (a grid cell, an item or skill row, a list row's icon), drawn above
// everything. The picture itself is transparent: the visible pointer is the window's own cursor.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/spanel.h"
#include "ui/stext.h"

class SListBoxItem;

// Cursor modes: 2 while an icon is dragged with it.
inline constexpr int kCursorNormal = 0;
inline constexpr int kCursorDragging = 2;

// What is dragged (the cursor's drag kind); an icon row drags with its container code instead.
inline constexpr int32_t kDragNothing = -1;
inline constexpr int32_t kDragSlotRow = 4;
inline constexpr int32_t kDragGridCell = 19;
inline constexpr int32_t kDragRowIcon = 27;

class SCursor : public SPanel {
public:
    // Becomes the process-wide cursor (the cursor of the newest container).
    SCursor(int nImage, int16_t x, int16_t y, int16_t w, int16_t h);
    ~SCursor() override;

    // Follows moves; the container hands it every mouse message with the screen position.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    // Lives in screen coordinates: the parent's origin is ignored. A dragged icon is drawn centred on
    // the cursor, ahead of the cursor's own record.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    virtual void SetCursorPos(int16_t x, int16_t y) {
        m_sX = x;
        m_sY = y;
    }

    // The scene manager sets the mode when it switches scenes.
    void SetMode(int nMode) { m_nMode = nMode; }

    // Drags start from a row; none stops dragging. The rows' slot values and icons are read through
    // GetRowDragSource (ui/list_rows.h).
    void SetDragRowIcon(SListBoxItem* pRow);
    void SetDragGridCell(SListBoxItem* pCell, int nCell);
    // -1 when it stopped dragging, 1 when a drag started.
    int SetDragIcon(SListBoxItem* pIconRow);
    void SetDragSlotIcon(SListBoxItem* pRow);
    // Starts a drag of that kind: the icon record is copied (none keeps the last one), the text
    // kept for the owners.
    void StartDrag(int32_t nKind, int32_t nSlot, const UISprite* pIcon, const char* szText);
    void StopDragging();

    int32_t m_nMode = kCursorNormal;
    int32_t m_nDragKind = kDragNothing;
    int32_t m_nDragSlot = 0;
    int32_t m_nDragId = 0;
    int16_t m_sDragFromSet = 0;
    int16_t m_sDragCell = -1;
    // The dragged source's text, for the windows that take the drop; never drawn.
    SText m_DragText;
    UISprite m_IconSprite;
};

// The process-wide cursor: the cursor of the newest scene's container; only that container
// dispatches the mouse.
extern SCursor* g_pCursor;
