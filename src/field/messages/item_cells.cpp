/*
 * Swaps single cells of an item grid so that a window mirrors its container. Both put functions
 * first empty the cell, then build an icon row and hand it to the grid, so a slot without an item
 * or a refused row leaves the cell empty. A control that is null or no grid ends the work early
 * with null.
 */
#include "field/messages/item_cells.h"

#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"

namespace item_cells {

namespace {

constexpr int16_t kCellFrameSize = 44;
// What a placeholder row is made from: no item, so the row shows its frame and mark only.
const ItemInstance kNoItem = {};

// The grid's cell emptied (the icon deleted); the grid, or null.
SGridBox* EmptyCell(SControl* pGrid, int nColumn, int nRow) {
    auto* grid = dynamic_cast<SGridBox*>(pGrid);
    if (grid == nullptr) return nullptr;
    // The removed icon no longer belongs to the grid, so it is deleted here and the grid's count
    // is lowered by hand.
    if (SListBoxItem* old = grid->RemoveIconAt(nColumn, nRow)) {
        delete old;
        --grid->m_nIconCount;
    }
    return grid;
}

SListBoxIconItem* Place(SGridBox* pGrid, SListBoxIconItem* pCell, int nColumn, int nRow) {
    // A result of 0 means the grid did not take the row; it is freed here, so the caller never
    // holds a dead pointer.
    if (pGrid->AddIconAt(pCell, nColumn, nRow) != 0) return pCell;
    delete pCell;
    return nullptr;
}

}  // namespace

bool IsItem(int nItemId) {
    return nItemId >= 1 && nItemId <= 25999;
}

SListBoxIconItem* PutItemCell(SControl* pGrid, int nColumn, int nRow, const ItemInstance* pSlots, int nSlot,
                              int nStyle) {
    SGridBox* grid = EmptyCell(pGrid, nColumn, nRow);
    if (grid == nullptr || pSlots == nullptr || nSlot < 0 || !IsItem(pSlots[nSlot].wItemId)) return nullptr;
    return Place(
        grid,
        new SListBoxIconItem(pSlots, nSlot, nStyle, kWhite, kWhite, 0, 0, kCellFrameSize, kCellFrameSize, -1),
        nColumn, nRow);
}

SListBoxIconItem* PutPlaceholderCell(SControl* pGrid, int nColumn, int nRow, int nStyle, uint8_t byMark) {
    SGridBox* grid = EmptyCell(pGrid, nColumn, nRow);
    if (grid == nullptr) return nullptr;
    auto* cell =
        new SListBoxIconItem(&kNoItem, 0, nStyle, kWhite, kWhite, 0, 0, kCellFrameSize, kCellFrameSize, -1);
    cell->m_byMark = byMark;
    return Place(grid, cell, nColumn, nRow);
}

void ClearGrid(SControl* pGrid) {
    if (auto* grid = dynamic_cast<SGridBox*>(pGrid)) grid->Clear();
}

}  // namespace item_cells
