// What the item-processing window, the option-change panels, the type-change window and the
// item-work windows share: the bag item a drag carries, a grid's last mouse report, a work copy
// shown in a grid and the scene message box's item lines.
#pragma once

#include <cstdint>

#include "data/item_ids.h"
#include "data/item_instance.h"

class JFieldSceneAB;
class SControl;
class SListBoxIconItem;
struct ItemRecord;

namespace item_windows {

inline constexpr int kBagSlots = 80;
inline constexpr uint32_t kItemLineColour = 0xFFFFFF88;

// The bag item of a slot 0..79 with an id the tables hold; null for anything else.
const ItemInstance* BagItem(JFieldSceneAB& s, int nSlot);
// The record of a work copy or bag item with an id 1..25999; null otherwise.
const ItemRecord* RecordOf(const ItemInstance& item);
// The bag slot (0..79) the cursor drags, -1 when it drags nothing from the bag.
int DraggedBagSlot(JFieldSceneAB& s);
// The last mouse report of a grid control, 0 for a missing control or one that is no grid.
int GridAction(JFieldSceneAB& s, int nGridId);
// The grid emptied and, for an item, given its icon in the first cell in the container style; the
// cell, or null when none was made.
SListBoxIconItem* ShowInGrid(SControl* pGrid, const ItemInstance& item, int nStyle,
                             uint32_t dwColour = 0xFFFFFFFF);
// The first bag slot holding that item id, -1 none.
int FindBagSlot(JFieldSceneAB& s, int nItemId);
// The refine level in the high four bits of byte 16, the reductions in the low four.
int RefineLevel(const ItemInstance& item);
int Reductions(const ItemInstance& item);
// Byte n (0..19) of an item instance.
uint8_t ByteAt(const ItemInstance& item, int n);
// The display name of an item id.
void ItemName(int nItemId, char* szOut, int nSize);
// The option text of an option id with a stored value: the id's description format filled with
// twice the value; empty for an id outside the 512 descriptions.
void OptionDescText(int nOptionId, int nValue, char* szOut, int nSize);

}  // namespace item_windows
