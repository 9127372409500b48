// What the item grids' click handlers share: the cursor that carries a dragged icon, the grid cells
// and their last action, the dragged item as a drop reads it, the drop turned into a move, and the
// split, target-item and exchange steps that more than one grid takes. Private to the grid files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/item_instance.h"
#include "field/items/item_slots.h"

class JFieldSceneAB;
class SCursor;
class SGridBox;
class SListBoxIconItem;
struct ItemRecord;

namespace item_moves {

const ItemRecord* RecordOf(const ItemInstance* pItem);
int KindOf(const ItemInstance* pItem);

template <typename T>
T FieldAt(const ItemInstance& item, size_t nOffset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + nOffset, sizeof(value));
    return value;
}

SCursor* CursorOf(JFieldSceneAB& s);
bool Dragging(const SCursor* pCursor);
SGridBox* GridOf(JFieldSceneAB& s, int nId);
int LastAction(JFieldSceneAB& s, int nGridId);
SListBoxIconItem* IconOf(JFieldSceneAB& s, int nGridId, int nCell);
// An icon a window has taken (offered in a trade, chosen as material).
bool Locked(const SListBoxIconItem* pIcon);
bool Modifier(int nModifier);
// The slot an item reference names; null for a container or slot outside the tables.
ItemInstance* Resolve(JFieldSceneAB& s, ItemSlotRef ref);
// The dragged item as a drop reads it: the container's own slots only (equipment also when it may
// be touched now); null for any other drag.
ItemInstance* DraggedItem(JFieldSceneAB& s, const SCursor& cursor);
// An item that may not leave the bag.
bool StaysInBag(const ItemInstance* pItem);
// A move between the bag and the description window's cells, with its sender id.
void SendExchange(int nDest, int nSource, int nDestSlot, int nSourceSlot, int nSender);
// A drop of another container's item onto the slot, after the shared refusals; the drag ends.
void DropItemMove(JFieldSceneAB& s, SCursor& cursor, ItemSlotRef dest);
// The amount dialog of a split: at most the count less one, and less than the largest stack.
void AskSplit(JFieldSceneAB& s, const ItemInstance& item, int nSlot, int nContainer, bool bHasRoom);
// The kind-203 item that waits for its target is applied to the item in the container's slot.
void ApplyTargetItem(JFieldSceneAB& s, const ItemInstance& item, int nContainer, int nSlot);

}  // namespace item_moves
