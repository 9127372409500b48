// The grids that show item records besides the bag's (bag_window.cpp): the storage window, the
// own trade offer and the priced offers of other players.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/special_items.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_reading.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sgrid_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

constexpr int kPageSlots = 20;
constexpr int kColumns = 5;
constexpr int kFirstBagGrid = 29588;
constexpr int kBagStyle = 1;
constexpr int kStorageStyle = 2;
constexpr int kLockStyle = 31;
constexpr int kOwnOfferStyle = 13;
constexpr int kPricedOfferStyle = 14;
constexpr int kFirstStorageGrid = 9220;
constexpr int kStorageExtensionGrid = 9225;
constexpr int kStorageCountText = 9227;
constexpr int kStorageMoneyText = 9224;
constexpr int kOwnOfferGrid = 9812;
constexpr int kOfferEntries = 10;
constexpr int kPricedOfferWindow = 9825;
constexpr int kPricedOfferName = 9826;
constexpr int kPricedOfferGrid = 9828;
constexpr int kPricedOfferRest = 9831;
constexpr int kPopupWindow = 9841;
constexpr int kPopupText = 9842;
constexpr int kPopupGrid = 9844;
constexpr int kPopupName = 9847;
// The item-processing window's joining work: the first item, the joining item and the second
// item, the confirm button and the cost text.
constexpr int kJoinGrids[3] = {13127, 13128, 13129};
constexpr int kJoinButton = 13133;
constexpr int kJoinCostText = 13136;
constexpr uint16_t kJoiningItem = 4580;
// The lock picture of an empty storage extension slot.
constexpr uint16_t kLockItem = 5790;

#pragma pack(push, 1)
// One entry as it lies in the message, packed without padding: 8 bytes of price, 2 of slot, 2
// unnamed and 20 of item make 32.
struct PricedOfferEntry {
    int64_t llPrice;
    int16_t sSlot;  // the offering player's bag slot
    uint8_t Unnamed10[2];
    ItemInstance Item;
};
// ShowTradeOffer and ShowEntityPopup both read this layout: 12 bytes of header, 4 of id, 32 of
// text and ten entries of 32 bytes make 368.
struct MSG_PricedOffer {
    MSG_Header Header;
    int32_t nCharacterId;
    char szText[32];
    PricedOfferEntry Entries[kOfferEntries];
};
#pragma pack(pop)
// These checks pin the layout because messages are copied into it byte for byte; a changed member
// or packing would shift every later field.
static_assert(sizeof(PricedOfferEntry) == 32);
static_assert(offsetof(PricedOfferEntry, sSlot) == 8);
static_assert(offsetof(PricedOfferEntry, Item) == 12);
static_assert(offsetof(MSG_PricedOffer, nCharacterId) == 12);
static_assert(offsetof(MSG_PricedOffer, szText) == 16);
static_assert(offsetof(MSG_PricedOffer, Entries) == 48);
static_assert(sizeof(MSG_PricedOffer) == 368);

using item_cells::IsItem;

// The result is null both when the control is missing and when it is not a grid, so callers test
// it before use.
SGridBox* GridOf(JFieldSceneAB& scene, int nId) {
    return dynamic_cast<SGridBox*>(scene.ControlById(nId));
}

// Null also means that the slot lies outside the bag pages; UpdateInventoryCounts relies on this
// to go on to its extension slots.
SGridBox* BagPageGrid(JFieldSceneAB& scene, int nSlot) {
    if (nSlot < 0 || nSlot >= kBagSlotCount) return nullptr;
    return GridOf(scene, kFirstBagGrid + nSlot / kPageSlots);
}

// Null stands for a bad slot, a missing page grid or a cell without an item icon, so loops over
// the bag can simply skip it.
SListBoxIconItem* BagIcon(JFieldSceneAB& scene, int nSlot) {
    SGridBox* grid = BagPageGrid(scene, nSlot);
    if (grid == nullptr) return nullptr;
    return dynamic_cast<SListBoxIconItem*>(
        grid->GetIconAt(nSlot % kColumns, (nSlot % kPageSlots) / kColumns));
}

void Grouped(JFieldSceneAB& scene, int nTextId, int64_t llValue) {
    char text[40];
    FormatGroupedNumber(text, sizeof(text), llValue);
    control_events::SetTextOf(scene, nTextId, text);
}

// Ten priced entries into the offer arrays and the grid; the amount less the prices.
void ShowPricedEntries(JFieldSceneAB& scene, const MSG_PricedOffer& msg, SGridBox* pGrid, int nRestText) {
    // The grid is optional: without one the offer arrays and the remainder are still filled.
    if (pGrid != nullptr) pGrid->Clear();
    int64_t rest = scene.m_llOfferAmount;
    for (int n = 0; n < kOfferEntries; ++n) {
        const PricedOfferEntry& entry = msg.Entries[n];
        // The entry is stored before its cell is made, because the cell is built from m_OfferItems
        // and the index n. Entries that get no cell are stored too, and their prices still count:
        // an amount of 1000 with prices 300 and 200 leaves 500.
        scene.m_OfferItems[n] = entry.Item;
        scene.m_sOfferSlots[n] = entry.sSlot;
        scene.m_llOfferPrices[n] = entry.llPrice;
        // Wrapping arithmetic: a hostile price never overflows a signed sum.
        rest = static_cast<int64_t>(static_cast<uint64_t>(rest) - static_cast<uint64_t>(entry.llPrice));
        if (pGrid != nullptr && IsItem(entry.Item.wItemId) && entry.sSlot >= 0 && entry.sSlot < kBagSlotCount)
            item_cells::PutItemCell(pGrid, n % kColumns, n / kColumns, scene.m_OfferItems, n,
                                    kPricedOfferStyle);
    }
    // Text id 0 means that the window has no field for the remainder, as with the popup.
    if (nRestText != 0) Grouped(scene, nRestText, rest);
    scene.m_bOfferShown = 1;
}

}  // namespace

// ---- the storage ----

void JFieldSceneAB::RefreshStorageGrids() {
    if (g_pObjectManager == nullptr) return;
    ItemInstance* storage = g_pObjectManager->m_Storage;
    // The storage is counted from zero on each call, one for every cell that receives an icon, so
    // no earlier state is needed.
    m_nStorageItemCount = 0;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (item_cells::PutItemCell(ControlById(kFirstStorageGrid + slot / kPageSlots), slot % kColumns,
                                    (slot % kPageSlots) / kColumns, storage, slot, kStorageStyle) != nullptr)
            ++m_nStorageItemCount;
    }
    // The record is static because the lock icons keep a pointer to it after this method returns.
    static const ItemInstance kLock = {kLockItem};
    int pages = 0;
    SControl* extensions = ControlById(kStorageExtensionGrid);
    for (int page = 0; page < kBagPageCount; ++page) {
        // Extension items are kept in the same array as the stored items, one per page from
        // kStoragePageItemSlot on. Each one present adds 20 slots to the capacity shown; a missing
        // one gets a dark lock picture instead.
        const int slot = kStoragePageItemSlot + page;
        if (IsItem(storage[slot].wItemId)) {
            ++pages;
            item_cells::PutItemCell(extensions, page, 0, storage, slot, kStorageStyle);
        } else if (SListBoxIconItem* lock =
                       item_cells::PutItemCell(extensions, page, 0, &kLock, 0, kLockStyle)) {
            lock->m_byMark = kMarkDark;
            lock->m_pItem = &kLock;
        }
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", m_nStorageItemCount, kPageSlots * pages);
    control_events::SetTextOf(*this, kStorageCountText, text);
    RefreshWindow9217Money();
}

void JFieldSceneAB::RefreshWindow9217Money() {
    if (g_pObjectManager != nullptr) Grouped(*this, kStorageMoneyText, g_pObjectManager->m_llStorageMoney);
}

// ---- offers ----

// The entries are the personal shop's offer record (the setup window 9809 holds this grid).
void JFieldSceneAB::RefreshTradeOfferGrid() {
    SGridBox* grid = GridOf(*this, kOwnOfferGrid);
    if (grid == nullptr) return;
    grid->Clear();
    CharacterRecord& record = OwnRecord();
    for (int n = 0; n < kOfferEntries; ++n) {
        // An entry here begins with its slot, without the price that precedes it in
        // PricedOfferEntry. The item therefore starts at 12 - 8 = 4 bytes, and both are copied out
        // because the request is a plain byte buffer.
        const uint8_t* entry = m_Request3019 + kRequest3019EntryOffset + n * kRequest3019EntrySize;
        int16_t slot = 0;
        std::memcpy(&slot, entry, sizeof(slot));
        ItemInstance item;
        std::memcpy(&item, entry + offsetof(PricedOfferEntry, Item) - offsetof(PricedOfferEntry, sSlot),
                    sizeof(item));
        if (!IsItem(item.wItemId) || slot < 0 || slot >= kBagSlotCount) continue;
        // The entry's own item copy only decides whether the entry is used; the cell shows what
        // the bag holds in that slot now.
        item_cells::PutItemCell(grid, n % kColumns, n / kColumns, record.Bag, slot, kOwnOfferStyle);
        if (SListBoxIconItem* icon = BagIcon(*this, slot)) icon->m_byMark = kMarkRed;
    }
}

void JFieldSceneAB::ShowTradeOffer(const char* pMsg) {
    // The size is checked before the copy, so a message that is too short changes nothing.
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_PricedOffer))) return;
    MSG_PricedOffer msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    // One byte more than the field leaves room for a terminator when all 32 characters are used.
    char name[sizeof(msg.szText) + 1];
    CopyField(name, sizeof(name), msg.szText, sizeof(msg.szText));
    control_events::SetTextOf(*this, kPricedOfferName, name);
    control_events::Show(*this, kPricedOfferWindow);
    ShowPricedEntries(*this, msg, GridOf(*this, kPricedOfferGrid), kPricedOfferRest);
}

void JFieldSceneAB::ShowEntityPopup(const char* pMsg) {
    if (!field_messages::HoldsFields(pMsg, sizeof(MSG_PricedOffer))) return;
    MSG_PricedOffer msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    SGridBox* grid = GridOf(*this, kPopupGrid);
    JHuman* owner = FindHumanById(msg.nCharacterId);
    // Without the grid or the sending character nothing is shown and the offer arrays keep their
    // contents. Once filled, they are shared with ShowTradeOffer, so the later of the two offers
    // replaces the earlier one.
    if (grid == nullptr || owner == nullptr) return;
    control_events::Show(*this, kPopupWindow);
    m_nWnd9841Value = msg.nCharacterId;
    char text[sizeof(msg.szText) + 1];
    CopyField(text, sizeof(text), msg.szText, sizeof(msg.szText));
    control_events::SetTextOf(*this, kPopupText, text);
    control_events::SetTextOf(*this, kPopupName, owner->m_NameLabel.GetText());
    ShowPricedEntries(*this, msg, grid, 0);
}

// ---- the item-processing window's joining work ----

void JFieldSceneAB::ResetAmountWindow() {
    // Everything is emptied and the button hidden first, so each part below only has to show what
    // is present now. m_ProcessArea entries 6, 7 and 8 feed the three grids in order.
    for (int id : kJoinGrids) field_ui::ClearGrid(ControlById(id));
    control_events::Hide(*this, kJoinButton);
    control_events::SetTextOf(*this, kJoinCostText, " 500");
    const CharacterRecord& record = OwnRecord();
    ItemInstance& first = m_ProcessArea[6];
    if (IsItem(first.wItemId))
        item_cells::PutItemCell(ControlById(kJoinGrids[0]), 0, 0, &first, 0, kBagStyle);
    const int joining = BASE_CountItemInInven(&record, kJoiningItem);
    if (joining > 0) {
        for (int slot = 0; slot < kBagSlotCount; ++slot)
            if (record.Bag[slot].wItemId == kJoiningItem) RefreshInventorySlot(slot, kMarkCyan);
        ItemInstance& entry = m_ProcessArea[7];
        // This entry is built only for display: it is cleared so that nothing of an earlier item
        // remains, then given the bag's total.
        entry = {};
        entry.wItemId = kJoiningItem;
        // The count field has 16 bits, so 70000 is shown as 65535 instead of wrapping to 4464.
        entry.wCount = static_cast<uint16_t>(std::min(joining, 0xFFFF));
        item_cells::PutItemCell(ControlById(kJoinGrids[1]), 0, 0, &entry, 0, kBagStyle);
    }
    // After a result the window shows the processed item and takes no confirmation; before it,
    // the second item, and the button once there is one to join.
    if (m_bProcessLocked != 1) {
        ItemInstance& second = m_ProcessArea[8];
        if (IsItem(second.wItemId)) {
            item_cells::PutItemCell(ControlById(kJoinGrids[2]), 0, 0, &second, 0, kBagStyle);
            control_events::Show(*this, kJoinButton);
        }
        return;
    }
    // After a result the third grid is filled from the bag itself, through the remembered slot,
    // which may be out of range or empty by now and then leaves the grid clear.
    const int processed = m_nProcessSlot[0];
    if (processed >= 0 && processed < kBagSlotCount && IsItem(record.Bag[processed].wItemId))
        item_cells::PutItemCell(ControlById(kJoinGrids[2]), 0, 0, record.Bag, processed, kBagStyle);
}
