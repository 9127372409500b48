// A grid of up to 128 icon cells (bags, equipment, hot-key bars): each cell holds a list row that
// draws itself as a cell, under a cool-down shade; the grid shows the hovered cell's tooltip and
// reports mouse actions with the cell index.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"
#include "ui/list_rows.h"
#include "ui/scontrol.h"

class SListBoxItem;
class SProgressBar2;
struct SkillCooldownDisplay;

// Cells from this index on never exist, whatever the grid's size.
inline constexpr int kGridCellLimit = 128;
inline constexpr int kDefaultCellSize = 47;

// The grid's last mouse action, which its owner reads when the grid reports.
inline constexpr int32_t kGridLeftDown = 1;
inline constexpr int32_t kGridLeftUp = 2;
inline constexpr int32_t kGridRightDown = 3;
inline constexpr int32_t kGridRightUp = 4;
inline constexpr int32_t kGridDoubleClick = 5;

class SGridBox : public SControl {
public:
    SGridBox(int nColumns, int nRows, int16_t x, int16_t y, int16_t w, int16_t h);
    // Deletes every item and shade.
    ~SGridBox() override;

    // Every message inside the grid is taken; see the file comment.
    int OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) override;
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;

    // The grid owns the items it takes. 0 (the item not taken) when every cell is filled, or for a
    // cell outside the grid or already filled.
    int AddIcon(SListBoxItem* pItem);
    int AddIconAt(SListBoxItem* pItem, int nColumn, int nRow);
    SListBoxItem* GetIconAt(int nColumn, int nRow);
    // The caller owns the item from then on; the icon count stays.
    SListBoxItem* RemoveIconAt(int nColumn, int nRow);
    void Clear();

    int32_t m_nPrevAction = 0;
    int32_t m_nLastAction = 0;
    // 1: the selected cell is drawn selected and the others unselected.
    int32_t m_bSelectionMode = 0;
    // 1: a click on an empty cell reports its index even when nothing is dragged.
    int32_t m_bKeepIndex = 0;
    int32_t m_nIconCount = 0;
    int32_t m_nColumns;
    int32_t m_nRows;
    int32_t m_nSelected = -1;
    int32_t m_nCellSize = kDefaultCellSize;
    // Drawn over the selected cell when its image id is above 0.
    UISprite m_Highlight;
    SListBoxItem* m_pCells[kGridCellLimit] = {};
    SProgressBar2* m_pShades[kGridCellLimit] = {};

private:
    // The cell of (column, row), or -1 outside the grid or from cell 128 on.
    int CellAt(int nColumn, int nRow) const;
    int UsedCells() const;
    void Fill(int nCell, SListBoxItem* pItem);
    void ShowCellTooltip(SListBoxItem* pItem);
};

// A cell's cool-down shade by its key: whether the key picks one, its fraction and (unless null) the
// remaining-time text for the shade's caption. `nCell` is the cell index, `nColumn` its column.
struct CooldownShade {
    bool bFound = false;
    float fFraction = 0;
    const char* szText = nullptr;
};
CooldownShade CellCooldown(const CellCooldownKey& key, int nCell, int nColumn,
                           const SkillCooldownDisplay& state);
