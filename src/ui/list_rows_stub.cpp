// Stub: the row classes that answer these (hot-key, mount hot-key and icon rows; guild, battlefield
// result, auction, sale and premium rows) come with the list rows. Until then no cell has a
// cool-down shade, no row can be dragged or carries a mark, and every sort comparison finds the
// rows equal.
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

int CompareGuildRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}

int CompareBattleResultRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}

int CompareAuctionRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}

int ComparePremiumRows(const SListBoxItem*, const SListBoxItem*) {
    return 0;
}
