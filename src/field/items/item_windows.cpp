// The small pieces the item windows share (see item_windows.h).
#include "field/items/item_windows.h"

#include <cstring>
#include <string>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/item_cells.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"

namespace item_windows {

namespace {
constexpr int kBagContainer = 1;
constexpr int kOptionTexts = 512;
}  // namespace

// The range test stands before the bag is indexed. The result points into the own record's bag,
// not at a copy, so a caller that must keep the item copies it, as the item-work drop does.
const ItemInstance* BagItem(JFieldSceneAB& s, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlots) return nullptr;
    const ItemInstance& item = s.OwnRecord().Bag[nSlot];
    return item_cells::IsItem(item.wItemId) ? &item : nullptr;
}

const ItemRecord* RecordOf(const ItemInstance& item) {
    return item_cells::IsItem(item.wItemId) ? game_tables::FindItem(item.wItemId) : nullptr;
}

int DraggedBagSlot(JFieldSceneAB& s) {
    const SCursor* cursor = s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
    // Slot numbers mean bag slots only while the drag comes from container 1, so the drag kind is
    // tested before the slot is used.
    if (cursor == nullptr || cursor->m_nDragKind != kBagContainer) return -1;
    if (cursor->m_nDragSlot < 0 || cursor->m_nDragSlot >= kBagSlots) return -1;
    return cursor->m_nDragSlot;
}

int GridAction(JFieldSceneAB& s, int nGridId) {
    // The cast yields null both for a missing control and for one of another type, so both end in
    // 0.
    const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(nGridId));
    return grid != nullptr ? grid->m_nLastAction : 0;
}

SListBoxIconItem* ShowInGrid(SControl* pGrid, const ItemInstance& item, int nStyle, uint32_t dwColour) {
    // Emptying the grid first keeps the new icon from joining that of the item shown before.
    item_cells::ClearGrid(pGrid);
    SListBoxIconItem* icon = item_cells::PutItemCell(pGrid, 0, 0, &item, 0, nStyle);
    if (icon != nullptr) icon->SetColor(dwColour);
    return icon;
}

// Ids are compared without the IsItem test, so the caller passes a real item id: 0 would match a
// slot whose id is 0.
int FindBagSlot(JFieldSceneAB& s, int nItemId) {
    for (int slot = 0; slot < kBagSlots; ++slot)
        if (s.OwnRecord().Bag[slot].wItemId == nItemId) return slot;
    return -1;
}

int RefineLevel(const ItemInstance& item) {
    // A byRefine of 0x73 gives level 7 here and 3 in Reductions.
    return item.byRefine >> 4;
}

int Reductions(const ItemInstance& item) {
    return item.byRefine & 0x0F;
}

uint8_t ByteAt(const ItemInstance& item, int n) {
    if (n < 0 || n >= static_cast<int>(sizeof(ItemInstance))) return 0;
    return reinterpret_cast<const uint8_t*>(&item)[n];
}

void ItemName(int nItemId, char* szOut, int nSize) {
    if (nSize < 1) return;
    // Terminated up front, so the buffer is a valid string even if the lookup writes nothing.
    szOut[0] = '\0';
    GetItemDisplayName(nItemId, szOut, nSize);
}

void OptionDescText(int nOptionId, int nValue, char* szOut, int nSize) {
    if (nSize < 1) return;
    szOut[0] = '\0';
    if (nOptionId < 0 || nOptionId >= kOptionTexts) return;
    const char* format = g_szEffectDesc[nOptionId];
    // The length is bounded by the table entry's size, so an entry filled to its last byte is not
    // read on into the next; the copy supplies the terminator that c_str() needs. A stored value
    // of 15 is printed as 30.
    const std::string text(format, strnlen(format, sizeof(g_szEffectDesc[nOptionId])));
    FormatTableText(szOut, static_cast<size_t>(nSize), text.c_str(), nValue * 2);
}

}  // namespace item_windows
