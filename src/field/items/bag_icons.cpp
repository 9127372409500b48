// The icons of the own items: the fourteen equipment grids of the character window, and the bag's
// four page grids with its extension slots, counter and the quick-slot bars' item counts.
#include <cstdio>
#include <iterator>

#include "data/character_record.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"

namespace {

constexpr int kPageSlots = 20;
constexpr int kColumns = 5;
constexpr int kFirstBagGrid = 29588;
constexpr int kBagExtensionGrid = 29595;
constexpr int kBagCountText = 29594;
constexpr int kBagStyle = 1;
constexpr int kQuickSlotBars = 3;
// Grid 0 shows equipment slot 2, grid 1 slot 3 and so on; slots 0 and 1 have no grid here.
constexpr int kFirstGridSlot = 2;
constexpr int kCountedKind = 233;
// What the Pran's presence shows: the controls hidden without one, those shown with one, and the
// button that is enabled only then.
constexpr int kPranOnlyControls[] = {8513, 8517, 8518, 25360};
constexpr int kPranShownControls[] = {25360, 8517};
constexpr int kPranButton = 4099;

using item_cells::IsItem;

// Null when the control is missing or is no grid box, so callers must test the result.
SGridBox* PageGrid(JFieldSceneAB& s, int nPage) {
    return dynamic_cast<SGridBox*>(s.ControlById(kFirstBagGrid + nPage));
}

// Finds the icon from the slot number alone: slot 47 is on page 2 (47 / 20), in column 2 (47 % 5)
// and row 1 (7 / 5). Must stay in step with the cell RefreshInventoryGrid puts the item in.
SListBoxIconItem* BagIcon(JFieldSceneAB& s, int nSlot) {
    SGridBox* grid = PageGrid(s, nSlot / kPageSlots);
    if (grid == nullptr) return nullptr;
    return dynamic_cast<SListBoxIconItem*>(
        grid->GetIconAt(nSlot % kColumns, (nSlot % kPageSlots) / kColumns));
}

}  // namespace

void JFieldSceneAB::RefreshEquipmentSlots() {
    const CharacterRecord& record = OwnRecord();
    for (int grid = 0; grid < static_cast<int>(std::size(m_pCharacterSlots)); ++grid) {
        const int slot = kFirstGridSlot + grid;
        // Cleared before the item test, so a slot that lost its item also loses its icon.
        item_cells::ClearGrid(m_pCharacterSlots[grid]);
        if (IsItem(record.Equip[slot].wItemId))
            item_cells::PutItemCell(m_pCharacterSlots[grid], 0, 0, record.Equip, slot, kContainerEquipment);
    }
}

// Rebuilds the whole bag display from the own record. The counters start again from zero, so a
// repeated call gives the same result.
void JFieldSceneAB::RefreshInventoryGrid() {
    CharacterRecord& record = OwnRecord();
    for (int page = 0; page < kBagPageCount; ++page) item_cells::ClearGrid(PageGrid(*this, page));
    m_nBagItemCount = 0;
    m_byKind233Count = 0;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        SGridBox* grid = PageGrid(*this, slot / kPageSlots);
        // An item whose page grid is missing gets no icon and is left out of both counts as well.
        if (grid == nullptr || !IsItem(record.Bag[slot].wItemId)) continue;
        item_cells::PutItemCell(grid, slot % kColumns, (slot % kPageSlots) / kColumns, record.Bag, slot,
                                kContainerBag);
        ++m_nBagItemCount;
        if (field_rules::ItemKind(record.Bag[slot].wItemId) == kCountedKind) ++m_byKind233Count;
    }
    RefreshQuickSlotItemCounts(kQuickSlotBars);

    SControl* extensions = ControlById(kBagExtensionGrid);
    item_cells::ClearGrid(extensions);
    m_nOpenBagPages = 0;
    for (int page = 0; page < kBagPageCount; ++page) {
        if (!IsItem(record.BagPage[page].wItemId)) {
            item_cells::PutPlaceholderCell(extensions, page, 0, kBagStyle, kMarkDark);
            continue;
        }
        // The extension icons are numbered after the last bag slot, so their index cannot be
        // mistaken for that of an item on a page.
        if (SListBoxIconItem* icon =
                item_cells::PutItemCell(extensions, page, 0, record.BagPage, page, kBagStyle))
            icon->m_sSlotIndex = static_cast<int16_t>(kBagSlotCount + page);
        ++m_nOpenBagPages;
    }

    const bool pran = record.Equip[kEquipSlotPran].wItemId != 0;
    // The two lists differ: 25360 and 8517 come back with a Pran, while 8513 and 8518 are only
    // hidden here and not shown again.
    if (!pran) {
        for (int id : kPranOnlyControls) field_ui::Hide(ControlById(id));
    } else {
        for (int id : kPranShownControls) field_ui::Show(ControlById(id), 1);
    }
    if (SControl* button = ControlById(kPranButton)) button->Enable(pran ? 1 : 0);

    char text[32];
    // Items over the room of the opened pages: 23 items with two pages open read "23/40". Items on
    // unopened pages are counted too.
    std::snprintf(text, sizeof(text), "%d/%d", m_nBagItemCount, kPageSlots * m_nOpenBagPages);
    control_events::SetTextOf(*this, kBagCountText, text);
    RefreshMoneyLabels();
}

void JFieldSceneAB::ResetInventoryIconStates() {
    const CharacterRecord& record = OwnRecord();
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (!IsItem(record.Bag[slot].wItemId)) continue;
        SListBoxIconItem* icon = BagIcon(*this, slot);
        if (icon == nullptr) continue;
        icon->m_byMark = kMarkNone;
        icon->UpdateUsable(nullptr);
    }
    // Put back last, because the loop above has just cleared the marks of all items. A slot
    // outside the bag, or one whose item has gone, gets no mark.
    const int marked = m_nOptionChangeMarkedSlot;
    if (marked >= 0 && marked < kBagSlotCount && IsItem(record.Bag[marked].wItemId)) {
        if (SListBoxIconItem* icon = BagIcon(*this, marked)) icon->m_byMark = kMarkCyan;
    }
}
