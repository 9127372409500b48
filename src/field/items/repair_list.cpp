// Repairing worn items: the repair window collects up to ten damaged items of the equipment and
// the bag and repairs them with one request; a repair item used from the bag repairs one chosen
// item. Both ask in the message box (purpose 29605) with the cost, which grows with the
// character's penalty band. Auto-hunting asks the same rule whether the money suffices. Beside it
// the sale list of the personal shop window 9809: ten bag items, each with a price.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/item_cells.h"
#include "field/windows/control_events.h"
#include "render/colours.h"
#include "ui/item_rows.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// Also the loop bound for m_RepairItems, m_RepairSlots and m_RepairContainers, which are parallel
// arrays: index k describes the same listed item in all three.
constexpr int kRepairRows = 10;
constexpr int kRepairWindowKind = 14;
constexpr int kPurposeRepair = 29605;
constexpr int kRepairWindow = 29600;
constexpr int kRepairCostText = 29603;
constexpr int kRepairGrid = 29604;
// EquipIcon adds a place that counts from 1, so place 1 is control 8707 and place 14 is control
// 8720.
constexpr int kFirstEquipGrid = 8707;
constexpr int kEquipGrids = 14;
constexpr int kEquipSlots = 16;
constexpr int kBagSlots = 80;
constexpr int kGridColumns = 5;
// Zero cannot mean "no container" because container 0 is the equipment, so cleared rows are filled
// with 0xFF instead.
constexpr uint8_t kNoContainer = 0xFF;
constexpr uint8_t kUnmarked = 0;
constexpr uint8_t kInUseMark = 2;
constexpr int kWeaponClass = 64;
constexpr uint32_t kNameColour = 0xFFFFFFAA;
constexpr uint32_t kCostColour = 0xFFABB8E9;
constexpr int kSaleEntries = kRequest3019Entries;
// Offsets inside a sale entry count from this start: the price lies at +0, the bag slot at +8 and
// the item copy at +12.
constexpr int kSaleEntriesAt = kRequest3019EntryOffset - 8;
constexpr int kSaleGrid = 9812;
constexpr int kSaleIconStyle = 13;
constexpr int64_t kSalePriceLimit = 100000000;

// The entries are written with raw memcpy calls that check no bounds, so the build has to prove
// that the last entry still ends inside the request.
static_assert(kSaleEntriesAt + kSaleEntries * kRequest3019EntrySize <= kRequest3019Size);

ObjectManagerState& Manager() {
    return *g_pObjectManager;
}

// Prints the plain digits first and lets FormatThousands group them. If that fails, the ungrouped
// digits are written, so the caller still gets a readable number.
void Grouped(int64_t llValue, char* szOut, int nSize) {
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%" PRId64, llValue);
    if (!FormatThousands(digits, szOut, nSize))
        std::snprintf(szOut, static_cast<size_t>(nSize), "%s", digits);
}

// The slot a container names, or null outside it.
ItemInstance* SlotOf(S& s, int nContainer, int nSlot) {
    // The bounds differ by container: 16 equipment slots, 80 bag slots. Callers lean on the null
    // result, for example when the pending tool slot is -1.
    if (nContainer == 0 && nSlot >= 0 && nSlot < kEquipSlots) return &s.OwnRecord().Equip[nSlot];
    if (nContainer == 1 && nSlot >= 0 && nSlot < kBagSlots) return &s.OwnRecord().Bag[nSlot];
    return nullptr;
}

// Both casts yield null for a missing control or one of another type, so callers must test the
// result before setting a mark.
SListBoxIconItem* EquipIcon(S& s, int nPlace) {
    auto* grid = dynamic_cast<SGridBox*>(s.ControlById(kFirstEquipGrid - 1 + nPlace));
    return grid != nullptr ? dynamic_cast<SListBoxIconItem*>(grid->GetIconAt(0, 0)) : nullptr;
}

// The penalty band's multiplier of a repair: band 2 doubles, 3 triples, 4 five times.
int64_t BandMultiplier(int nPenaltyCount) {
    switch (BASE_GetBand(nPenaltyCount)) {
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 5;
        default:
            return 1;
    }
}

// The repair window's own multiplier, read from the character's band byte and the count.
int64_t WindowMultiplier(int nBand, int nCount) {
    // Band and count must agree, otherwise the factor stays 1. Band 3 with count 6 gives 3, but
    // band 3 with count 5 gives 1. BandMultiplier, by contrast, derives the band from the count
    // alone.
    if (nBand == 2 && nCount >= 4 && nCount <= 5) return 2;
    if (nBand == 3 && nCount >= 6 && nCount <= 7) return 3;
    if (nBand == 4 && nCount > 7) return 5;
    return 1;
}

uint8_t* SaleEntryAt(S& s, int nEntry) {
    return s.m_Request3019 + kSaleEntriesAt + nEntry * kRequest3019EntrySize;
}
// Copies the two bytes out because the entry sits in a byte buffer with no promised alignment. A
// value of -1 marks a free entry; nEntry is not checked here.
int16_t SaleSlot(S& s, int nEntry) {
    int16_t slot = -1;
    std::memcpy(&slot, SaleEntryAt(s, nEntry) + 8, sizeof(slot));
    return slot;
}

}  // namespace

void JFieldSceneAB::AddItemToRepairList(int nContainer, int nSlot) {
    const ItemInstance* item = SlotOf(*this, nContainer, nSlot);
    if (item == nullptr || g_pObjectManager == nullptr) return;
    if (item->byDurability >= item->byMaxDurability) {
        ShowNoticeText(928);
        return;
    }
    ObjectManagerState& manager = Manager();
    for (int k = 0; k < kRepairRows; ++k) {
        if (manager.m_RepairItems[k].wItemId != 0) continue;
        manager.m_RepairItems[k] = *item;
        manager.m_RepairSlots[k] = static_cast<uint8_t>(nSlot);
        manager.m_RepairContainers[k] = static_cast<uint8_t>(nContainer);
        if (nContainer == 1) {
            RefreshInventorySlot(nSlot, kInUseMark);
        } else if (SListBoxIconItem* icon = EquipIcon(*this, nSlot)) {
            icon->m_byMark = kInUseMark;
        }
        break;
    }
    RefreshRepairCost();
}

// Returns 0 when the repair may go on, 1 when the item cannot be repaired, 2 to 4 when the repair
// tool does not fit it, and 5 when a check-only call finds too little money. Check-only calls skip
// the tool rules and open no message box.
int JFieldSceneAB::AskRepairItem(int nContainer, int nSlot, int bCheckOnly) {
    const ItemInstance* item = SlotOf(*this, nContainer, nSlot);
    if (item == nullptr) {
        ShowNoticeText(928);
        return 1;
    }
    // Packs container and slot into one number: equipment slots keep 0 to 15 and bag slots follow
    // from 16, so bag slot 3 becomes 19.
    m_nPendingRepairTarget = nContainer == 0 ? nSlot : kEquipSlots + nSlot;
    int64_t cost = BASE_CalcRepairCost(item);
    const ItemRecord* target = game_tables::FindItem(item->wItemId);
    // The null test must stay first because the later conditions read the record. Item ids 100 to
    // 116 are refused whatever their durability.
    if (target == nullptr || item->byDurability >= item->byMaxDurability || target->sKind == 9 ||
        target->byNoRefine != 0 || (item->wItemId >= 100 && item->wItemId <= 116)) {
        ShowNoticeText(928);
        return 1;
    }
    // With no pending tool the lookup yields null and the kind stays 0, so none of the tool rules
    // below apply.
    const ItemInstance* tool = SlotOf(*this, 1, m_nPendingRepairSlot);
    const ItemRecord* toolRecord = tool != nullptr ? game_tables::FindItem(tool->wItemId) : nullptr;
    const int toolKind = toolRecord != nullptr ? toolRecord->sKind : 0;
    if (bCheckOnly == 0) {
        int refusal = 0;
        const bool weapon = target->nSlotMask == kWeaponClass;
        const bool sameSeries = toolRecord != nullptr && toolRecord->cSecondGrade == target->cSecondGrade;
        // Kind 708 accepts only targets whose slot mask is exactly 64, kind 709 only the others,
        // and both need the same cSecondGrade. The class is tested before the grade, so 708 on a
        // non-weapon returns 2 even if the grades differ too.
        if (toolKind == 708) {
            refusal = !weapon ? 2 : !sameSeries ? 3 : 0;
        } else if (toolKind == 709) {
            refusal = weapon ? 4 : !sameSeries ? 3 : 0;
        }
        // The pending tool slot is reset as well, so the refused tool does not stay selected for a
        // later target.
        if (refusal != 0) {
            ShowNoticeText(928);
            m_nPendingRepairSlot = -1;
            return refusal;
        }
    }
    // Example: a base cost of 300 becomes 1500 in band 4.
    cost *= BandMultiplier(OwnRecord().sBandCount);
    const int64_t money = OwnRecord().llMoney;
    if (bCheckOnly != 0) {
        if (money < cost) {
            ShowNoticeText(913);
            return 5;
        }
        return 0;
    }
    char line[kStrDefLength * 2];
    // For tool kinds 707 to 709 the box shows a blank line in place of the cost.
    if (toolKind >= 707 && toolKind <= 709) {
        std::snprintf(line, sizeof(line), " ");
    } else {
        char grouped[48];
        Grouped(cost, grouped, sizeof(grouped));
        std::snprintf(line, sizeof(line), "%s : %s", StrDef(369), grouped);
    }
    // Too little money does not stop the question here; the shortage is only recorded in this flag
    // and the box opens anyway.
    m_bRepairRestricted = money < cost ? 1 : 0;
    char name[kStrDefLength];
    GetItemDisplayName(item->wItemId, name, sizeof(name));
    OpenMessageBox(*this, kPurposeRepair, StrDef(929), name, kNameColour, line, kCostColour);
    // The single-item and list questions share one purpose number, so m_nMessageBoxValue2 tells
    // them apart: 1 here, 0 in AskRepairList.
    if (m_pMessageBox != nullptr) {
        m_pMessageBox->m_nValue = 0;
        m_nMessageBoxValue2 = 1;
    }
    DropHeldIcon();
    return 0;
}

void JFieldSceneAB::ClearRepairList() {
    if (g_pObjectManager == nullptr) return;
    ObjectManagerState& manager = Manager();
    std::memset(manager.m_RepairItems, 0, sizeof(manager.m_RepairItems));
    std::memset(manager.m_RepairSlots, 0, sizeof(manager.m_RepairSlots));
    std::memset(manager.m_RepairContainers, kNoContainer, sizeof(manager.m_RepairContainers));
}

// A purpose of -1 hides the visible box whatever it asks; another value hides it only if the box
// was opened for that purpose.
void JFieldSceneAB::HideConfirmPanel(int nPurpose) {
    if (m_pMessageBox == nullptr || m_pMessageBox->m_bVisible == 0) return;
    if (nPurpose == -1 || MessageBoxPurpose() == nPurpose) m_pMessageBox->Show(0);
}

namespace {

// The repair window closed by the player or by the server: its open flag always; the rest only
// while it is shown (false when it was not).
bool HideRepairWindow(S& s) {
    // Cleared before the visibility test, so the mode ends even when the function returns false.
    s.m_bRepairMode = 0;
    SControl* window = s.m_pRepairWnd != nullptr ? s.m_pRepairWnd : s.ControlById(kRepairWindow);
    if (window == nullptr || window->m_bVisible == 0) return false;
    window->Show(0);
    // The marks go together with the list: items left marked after ClearRepairList would look in
    // use although no row refers to them.
    s.ClearInventoryMarks(-1);
    for (int place = 1; place <= kEquipGrids; ++place) {
        if (SListBoxIconItem* icon = EquipIcon(s, place)) icon->m_byMark = kUnmarked;
    }
    s.ClearRepairList();
    SetTextOf(s, kRepairCostText, "0");
    item_cells::ClearGrid(s.ControlById(kRepairGrid));
    s.m_fRepairValue = 0;
    s.HideConfirmPanel(kPurposeRepair);
    return true;
}

}  // namespace

// The close notice is sent only if the window was really shown, so a repeated call sends nothing.
void JFieldSceneAB::CloseRepairWindow() {
    if (!HideRepairWindow(*this)) return;
    SendCloseNotice(kRepairWindowKind);
    ClearFocus(*this);
    DropHeldIcon();
    g_bTooltipShown = 0;
}

// Does the same cleanup as CloseRepairWindow but sends no close notice; the result tells whether
// the window was shown.
bool JFieldScene::CloseRepairSetByServer() {
    return HideRepairWindow(*this);
}

int JFieldSceneAB::RefreshRepairCost() {
    if (g_pObjectManager == nullptr) return 1;
    SControl* grid = ControlById(kRepairGrid);
    item_cells::ClearGrid(grid);
    ObjectManagerState& manager = Manager();
    int64_t sum = 0;
    for (int k = 0; k < kRepairRows; ++k) {
        const ItemInstance& item = manager.m_RepairItems[k];
        if (item.wItemId == 0) continue;
        item_cells::PutItemCell(grid, k % kGridColumns, k / kGridColumns, manager.m_RepairItems, k, 0);
        sum += BASE_CalcRepairCost(&item);
    }
    const int band = m_pMyHuman != nullptr ? m_pMyHuman->m_byBand : 0;
    char cost[48];
    Grouped(sum * WindowMultiplier(band, OwnRecord().sBandCount), cost, sizeof(cost));
    SetTextOf(*this, kRepairCostText, cost);
    return 1;
}

// Takes the cost from the text control rather than computing it, so it shows what
// RefreshRepairCost wrote last.
int JFieldSceneAB::AskRepairList() {
    if (g_pObjectManager == nullptr) return 1;
    bool any = false;
    for (const ItemInstance& item : Manager().m_RepairItems) any = any || item.wItemId != 0;
    if (!any) {
        ShowNoticeText(366);
        return 1;
    }
    OpenMessageBox(*this, kPurposeRepair, StrDef(367), StrDef(369), kNameColour,
                   TextOf(*this, kRepairCostText), kCostColour);
    if (m_pMessageBox != nullptr) {
        m_pMessageBox->m_nValue = 0;
        m_nMessageBoxValue2 = 0;
    }
    return 1;
}

// ---- the sale list of window 9809 ----

int JFieldSceneAB::AddItemToSaleList(int nBagSlot) {
    if (nBagSlot < 0 || nBagSlot >= kBagSlots) return 1;
    int entry = -1;
    for (int k = 0; k < kSaleEntries && entry < 0; ++k) {
        if (SaleSlot(*this, k) == -1) entry = k;
    }
    if (entry < 0) {
        ShowNoticeText(54);
        return 1;
    }
    const ItemInstance& item = OwnRecord().Bag[nBagSlot];
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    // A count is taken from the item only if its record allows stacking; otherwise, or with a
    // stored count of 0, it reads as 1.
    const int count = record != nullptr && record->sStackKind >= 1 && item.wCount >= 1 ? item.wCount : 1;
    char name[kStrDefLength];
    GetItemDisplayName(item.wItemId, name, sizeof(name));
    char line[kStrDefLength * 2];
    FormatTableText(line, sizeof(line), StrDef(826), static_cast<const char*>(name), count);
    OpenAmountDialog(9812, 51, 0, 9, 0);
    m_AmountDialog.nArg1 = nBagSlot;
    m_AmountDialog.nArg2 = entry;
    SetTextOf(*this, 8323, line);
    return 1;
}

void JFieldSceneAB::FillSaleListEntry(int nEntry, int nBagSlot, int64_t llPrice) {
    if (nEntry < 0 || nEntry >= kSaleEntries || nBagSlot < 0 || nBagSlot >= kBagSlots) return;
    // Prices from 1 to 100000000 are accepted, both ends included; anything else leaves the entry
    // as it was.
    if (llPrice < 1 || llPrice > kSalePriceLimit) return;
    uint8_t* entry = SaleEntryAt(*this, nEntry);
    const auto slot = static_cast<int16_t>(nBagSlot);
    std::memcpy(entry, &llPrice, sizeof(llPrice));
    std::memcpy(entry + 8, &slot, sizeof(slot));
    // The entry holds a copy of the item as it is now, while the grid below is drawn from the live
    // bag slots.
    std::memcpy(entry + 12, &OwnRecord().Bag[nBagSlot], sizeof(ItemInstance));
    SControl* grid = ControlById(kSaleGrid);
    item_cells::ClearGrid(grid);
    for (int k = 0; k < kSaleEntries; ++k) {
        const int16_t bagSlot = SaleSlot(*this, k);
        // Entries with slot -1 are skipped but keep their cell, so the others do not move up.
        if (bagSlot < 0 || bagSlot >= kBagSlots) continue;
        item_cells::PutItemCell(grid, k % kGridColumns, k / kGridColumns, OwnRecord().Bag, bagSlot,
                                kSaleIconStyle);
    }
}
