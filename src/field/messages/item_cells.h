// The item cells the item and sheet handlers and the item grids put into the grids of the windows
// that mirror a container: one cell replaced by a slot's icon (or emptied), a placeholder cell, a
// grid emptied. Each is a no-op for a missing control or one that is no grid.
#pragma once

#include <cstdint>

#include "data/item_instance.h"

class SControl;
class SListBoxIconItem;

namespace item_cells {

// An item id the tables hold: 1..25999.
bool IsItem(int nItemId);

// Cell (column, row) of the grid takes the icon of slot `nSlot` of `pSlots` in the style; a slot
// without an item leaves the cell empty. Returns the new cell, or null.
SListBoxIconItem* PutItemCell(SControl* pGrid, int nColumn, int nRow, const ItemInstance* pSlots, int nSlot,
                              int nStyle);
// Cell (column, row) of the grid takes an empty row of the style with the mark.
SListBoxIconItem* PutPlaceholderCell(SControl* pGrid, int nColumn, int nRow, int nStyle, uint8_t byMark);
void ClearGrid(SControl* pGrid);

}  // namespace item_cells
