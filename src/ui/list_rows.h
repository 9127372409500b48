// What the grid box, the cursor and the list box's sort read of the row classes the windows fill
// them with: a hot-key or mount cell's cool-down key, a row's drag source (its slot, id, container
// and icon record), and each sort mode's comparison of two rows. Each row class answers from its own
// fields.
#pragma once

#include <cstdint>

#include "render/ui_sprite.h"

class SListBoxItem;

// The fields of a grid cell that pick its cool-down shade.
struct CellCooldownKey {
    int32_t nKind = -1;       // the row's kind: 21 icon row, 23 hot-key cell, 34 mount hot-key cell
    uint32_t dwSlotKind = 0;  // hot-key cells: 1 bag item or special entry, 2 skill, 6 item
    uint32_t dwId = 0;        // hot-key cells: bag slot, special entry, skill id or item id
    int16_t sMode = 0;        // hot-key cells: 0 hot-key bar, 1 Pran quick bar
    int16_t sFromSet = 0;     // hot-key cells: made by the small constructor
    int32_t nItemId = 0;      // icon rows
};
// False for a cell without a cool-down shade.
bool GetCellCooldownKey(SListBoxItem* pCell, CellCooldownKey* pKey);

struct RowDragSource {
    int32_t nSlot = 0;                // the slot value, slot word or slot index
    int32_t nId = 0;                  // grid cells: the id of the content
    int16_t sFromSet = 0;             // grid cells: the mode value
    int32_t nContainer = -1;          // icon rows: the container code
    const UISprite* pIcon = nullptr;  // the icon panel's record, when the row has one
};
// False for a row that cannot be dragged.
bool GetRowDragSource(SListBoxItem* pRow, RowDragSource* pSource);

// The signed mark byte of an icon row (0 none); 0 for any other row.
int GetIconRowMark(SListBoxItem* pRow);
// Sets an icon row's mark byte; nothing for any other row.
void SetIconRowMark(SListBoxItem* pRow, int nMark);

// The sort modes' comparisons (negative: a before b): guild members, battlefield results, auction
// and sale rows, premium shop rows. They read the shared sort column and its direction.
int CompareGuildRows(const SListBoxItem* a, const SListBoxItem* b);
int CompareBattleResultRows(const SListBoxItem* a, const SListBoxItem* b);
int CompareAuctionRows(const SListBoxItem* a, const SListBoxItem* b);
int ComparePremiumRows(const SListBoxItem* a, const SListBoxItem* b);
