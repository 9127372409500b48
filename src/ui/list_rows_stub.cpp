// Stub: the row classes that answer these (hot-key, mount hot-key and icon rows; auction, sale and
// premium rows) come with the item and shop rows. Until then no cell has a cool-down shade, no row
// can be dragged or carries a mark, and those sort comparisons find the rows equal. (The guild and
// battlefield result comparisons stand with their rows.)
#include "ui/list_rows.h"

bool GetCellCooldownKey(SListBoxItem*, CellCooldownKey*) {
    return false;
}

bool GetRowDragSource(SListBoxItem*, RowDragSource*) {
    return false;
}

int GetIconRowMark(SListBoxItem*) {
    return 0;
}

void SetIconRowMark(SListBoxItem*, int) {}

int CompareAuctionRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}

int ComparePremiumRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}
