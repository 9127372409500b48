// The sale market window (18945): its two tabs, the registration of a bag item with its price,
// duration and fee, the cancel and buy confirmations, the own listings request and the close.
// The search filters and the search request are in sale_market_search.cpp.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/message_types.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/trade_entries.h"
#include "field/core/field_scene_ab.h"
#include "field/items/item_requests.h"
#include "field/items/item_windows.h"
#include "field/items/market_windows.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_sending.h"
#include "field/messages/service_window_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kMarketWindow = 18945;
constexpr int kBagWindow = 29585;
constexpr int kFirstTab = 18948;
constexpr int kRegisterGrid = 19031;
constexpr int kPriceField = 19035;
constexpr int kDurationCaption = 19037;
constexpr int kDurationPanel = 19038;
constexpr int kFeeLabel = 19042;
constexpr int kFeeRateLabel = 19044;
constexpr int kResultList = 19017;
constexpr int kOwnList = 19048;
constexpr int kBagStyle = 1;
constexpr int kOwnSaleCount = 12;
constexpr int kHoursText = 80;
// Indexed by the row of the duration list. The chosen value is sent as one byte, so a new duration
// must not exceed 255.
constexpr int kDurations[5] = {6, 12, 24, 48, 72};
constexpr int kWornClassLimit = 128;
// Damaged items with a slot mask up to this value cannot be listed; above it durability is not
// checked.
constexpr int kLowestPrice = 100;
// The price is sent as a 32-bit number, so this limit also keeps the cast in SendSaleRegister from
// losing digits.
constexpr int kHighestPrice = 999999999;
constexpr uint32_t kPriceColour = 0xFFABB8E9;
constexpr int kMarketKind = 26;

// Views the shop's stored records as SaleEntry values without copying, so writes through the
// pointer change the object manager's data. Without a manager it is null, and callers must test
// for that.
SaleEntry* PageEntries() {
    return g_pObjectManager != nullptr
               ? reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.SaleRecords)
               : nullptr;
}
SaleEntry* OwnEntries() {
    return g_pObjectManager != nullptr ? reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.Block)
                                       : nullptr;
}

SCursor* Cursor(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}

// Drop paths that refuse an item call this too, so the icon does not stay on the cursor.
void EndDrag(S& s) {
    if (SCursor* cursor = Cursor(s)) cursor->StopDragging();
}

// The typed price: the digits of the field, 0 when empty or unreadable.
int64_t TypedPrice(S& s) {
    int64_t price = 0;
    // Unreadable text and an empty field both give 0, which AskRegisterSale later refuses as below
    // the lowest price.
    if (!ReadDecimal(TextOf(s, kPriceField), &price)) return 0;
    return price;
}

// "price text 853" with the price grouped.
void PriceLine(int64_t llPrice, char* szOut, size_t nSize) {
    char grouped[40];
    FormatGroupedNumber(grouped, sizeof(grouped), llPrice);
    std::snprintf(szOut, nSize, "%s %s", grouped, StrDef(853));
}

// Keeps the chosen index with the open question, since the list selection may change before the
// answer.
void KeepRow(S& s, int nRow) {
    if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = nRow;
}

// Returns the index stored in the row, not its position in the list. It is -1 when the list is
// missing, nothing is selected or the row is of another type.
int SelectedIndex(S& s, int nListId) {
    SListBox* list = ListById(s, nListId);
    if (list == nullptr) return -1;
    const auto* row = dynamic_cast<const SListBoxSaleItem*>(SelectedRow(s, nListId));
    return row != nullptr ? row->m_sRowIndex : -1;
}

}  // namespace

namespace market_windows {

// The base is a thousandth of the price, at least 1, multiplied by the hours and divided by 3;
// away from home six hours are added. A price of 50000 for 24 hours costs 50 * 24 / 3 = 400 at
// home and 50 * 30 / 3 = 500 elsewhere. The division by 3 comes last so that less is lost to
// rounding.
int64_t SaleFee(int64_t llPrice, int nHours, bool bAtHome) {
    const int64_t factor = bAtHome ? nHours : nHours + 6;
    const int64_t base = llPrice / 1000 > 1 ? llPrice / 1000 : 1;
    return base * factor / 3;
}

// Centres bag and window as one block. On a 1024 wide screen with a 200 wide bag and a 400 wide
// window, the bag starts at 212 and the window at 412. Without a bag its width counts as 0 and the
// window is centred alone.
void PlaceBagOnLeft(S& s, SControl* pWindow) {
    if (pWindow == nullptr) return;
    SControl* bag = s.m_pInventoryWnd != nullptr ? s.m_pInventoryWnd : s.ControlById(kBagWindow);
    const int bagWidth = bag != nullptr ? bag->m_sW : 0;
    const int x = (BackBufferWidth() - bagWidth - pWindow->m_sW) / 2;
    const int y = (BackBufferHeight() - pWindow->m_sH) / 2;
    if (bag != nullptr) {
        bag->Show(1);
        field_ui::Place(bag, x, y);
    }
    field_ui::Place(pWindow, x + bagWidth, y);
}

}  // namespace market_windows

int JFieldSceneAB::SelectSaleMarketTab(int nTab) {
    if (nTab < 0 || nTab > 1) return 1;
    for (int k = 0; k < 2; ++k) {
        SetTabButtonLook(m_pShopTabs[k], 0);
        field_ui::Hide(m_pShopPages[k]);
    }
    SetTabButtonLook(m_pShopTabs[nTab], 1);
    field_ui::Show(m_pShopPages[nTab], 1);
    SetTextOf(*this, kPriceField, "");
    SetTextOf(*this, kFeeLabel, "");
    if (nTab == 1) {
        if (SaleEntry* entries = PageEntries()) std::memset(entries, 0, sizeof(SaleEntry) * kSaleEntryCount);
        std::memset(m_SaleEntryItems, 0, sizeof(m_SaleEntryItems));
        market_windows::PlaceBagOnLeft(*this, ControlById(kMarketWindow));
        SendHeaderOnly(kMsgSaleList);
        std::memset(m_sSaleSuggestIds, 0, sizeof(m_sSaleSuggestIds));
    }
    return 1;
}

// Checks the dragged item step by step and, if it passes, makes it the one item to be registered.
// A click with nothing on the cursor takes the current registration back instead.
int JFieldSceneAB::OnSaleRegistrationDrop(int) {
    SCursor* cursor = Cursor(*this);
    if (cursor == nullptr || cursor->m_nDragKind == kDragNothing) {
        ClearSaleRegistration();
        return 1;
    }
    if (cursor->m_nDragKind != kContainerBag) {
        EndDrag(*this);
        return 1;
    }
    // Other grid events leave the drag running; only releasing the left button counts as a drop.
    if (item_windows::GridAction(*this, kRegisterGrid) != kGridLeftUp) return 1;
    const int slot = cursor->m_nDragSlot;
    // The four page items follow the bag's 80 slots; only bag slots can be listed.
    if (slot < 0 || slot >= item_windows::kBagSlots) {
        EndDrag(*this);
        return 1;
    }
    const ItemInstance& item = OwnRecord().Bag[slot];
    const ItemRecord* record = item_windows::RecordOf(item);
    if (record == nullptr) {
        EndDrag(*this);
        return 1;
    }
    // The first group of refusals depends on the item's record alone; the second, further down, on
    // its wear and on the player's listings. Within a group the first match decides which notice
    // is shown.
    int refusal = 0;
    if (record->byField393 != 0)
        refusal = 854;
    else if (record->nBuyPrice <= 0)
        refusal = 1493;
    else if (record->byNoRefine != 0)
        refusal = 1492;
    if (refusal != 0) {
        ShowNoticeText(refusal);
        EndDrag(*this);
        return 1;
    }
    ClearInventoryHighlight();
    int listings = 0;
    // An item id of 0 marks a free listing place. If the entries are not available, the count
    // stays 0.
    if (const SaleEntry* own = OwnEntries()) {
        for (int k = 0; k < kOwnSaleCount; ++k) listings += own[k].Item.wItemId != 0 ? 1 : 0;
    }
    if (item.byDurability < item.byMaxDurability && record->nSlotMask <= kWornClassLimit)
        refusal = 898;
    else if (listings >= kOwnSaleCount)
        refusal = 858;
    if (refusal != 0) {
        ShowNoticeText(refusal);
        EndDrag(*this);
        return 1;
    }
    SControl* grid = ControlById(kRegisterGrid);
    item_cells::ClearGrid(grid);
    // The slot identifies the item for the later request, while the copy only feeds the register
    // grid. AskRegisterSale reads the name from the bag again.
    m_nSaleRegSlot = slot;
    m_SaleRegItem = item;
    RefreshInventorySlot(slot, kMarkCyan);
    item_cells::PutItemCell(grid, 0, 0, &m_SaleRegItem, 0, kBagStyle);
    SetTextOf(*this, kPriceField, "");
    FocusId(*this, kPriceField);
    SetTextOf(*this, kFeeLabel, "");
    EndDrag(*this);
    // The price field was just emptied, so this shows the minimum fee for the chosen duration
    // until a price is typed.
    RefreshSaleFee();
    return 1;
}

int JFieldSceneAB::RefreshSaleFee() {
    // Also called while the interface is built, before any character is chosen.
    if (g_pObjectManager == nullptr) return 1;
    const int64_t price = TypedPrice(*this);
    const int hours = m_nSaleDuration;
    // The character's nation decides whether the market is at home; a second nation value the
    // server might name is not kept, so the nation byte alone decides.
    const bool home = CurrentServerNation() == static_cast<uint8_t>(OwnRecord().cNation);
    // The percentages follow from SaleFee: a third of the hours per thousand is hours * 0.1 / 3
    // percent. For 24 hours that is 0.8% at home and, with the six extra hours, 1.0% elsewhere. If
    // one formula changes, the other must change with it.
    char text[kStrDefLength + 32];
    if (home)
        std::snprintf(text, sizeof(text), "%s: %1.1f%%", StrDef(899), hours * 0.1 / 3);
    else
        std::snprintf(text, sizeof(text), "%s: %1.1f%%", StrDef(900), (hours * 0.1 + 0.6) / 3);
    SetTextOf(*this, kFeeRateLabel, text);
    char fee[40];
    FormatGroupedNumber(fee, sizeof(fee), market_windows::SaleFee(price, hours, home));
    SetTextOf(*this, kFeeLabel, fee);
    return 1;
}

// The panel closes even for an invalid row, but the duration then stays as it was. Row 3 selects
// 48 hours.
int JFieldSceneAB::SelectSaleDuration(int nRow) {
    field_ui::Hide(ControlById(kDurationPanel));
    if (nRow < 0 || nRow >= 5) return 1;
    m_nSaleDuration = kDurations[nRow];
    char text[kStrDefLength + 16];
    std::snprintf(text, sizeof(text), "%d %s", m_nSaleDuration, StrDef(kHoursText));
    SetTextOf(*this, kDurationCaption, text);
    // The fee depends on the duration, so both fee texts must be rebuilt after a change.
    RefreshSaleFee();
    return 1;
}

int JFieldSceneAB::ToggleSaleDurationList() {
    ToggleShown(*this, kDurationPanel);
    return 1;
}

// Tests slot, price and fee in this order and then only opens the question. SendSaleRegister reads
// price, slot and duration afresh, so they must stay unchanged until it runs.
int JFieldSceneAB::AskRegisterSale() {
    const int slot = m_nSaleRegSlot;
    if (slot < 0 || slot >= item_windows::kBagSlots) {
        ShowNoticeText(1247);
        return 1;
    }
    const int64_t price = TypedPrice(*this);
    if (price < kLowestPrice || price > kHighestPrice) {
        char highest[40];
        // The notice names the upper bound as one above the limit, 1000000000, whereas the check
        // itself accepts up to 999999999.
        FormatGroupedNumber(highest, sizeof(highest), int64_t{kHighestPrice} + 1);
        char notice[kStrDefLength + 64];
        FormatTableText(notice, sizeof(notice), StrDef(1455), "100", highest);
        ShowNoticeLine(*this, notice);
        return 1;
    }
    const bool home = CurrentServerNation() == static_cast<uint8_t>(OwnRecord().cNation);
    const int64_t fee = market_windows::SaleFee(price, m_nSaleDuration, home);
    // A fee equal to the player's money is still accepted.
    if (fee > OwnRecord().llMoney) {
        char notice[kStrDefLength + 32];
        // The cast loses nothing: the largest fee, for the highest price over 72 hours away from
        // home, is 999999 * 78 / 3 = 25999974.
        FormatTableText(notice, sizeof(notice), StrDef(172), static_cast<int>(fee));
        ShowNoticeLine(*this, notice);
        return 1;
    }
    ClearFocus(*this);
    char name[kStrDefLength];
    item_windows::ItemName(OwnRecord().Bag[slot].wItemId, name, sizeof(name));
    char line[kStrDefLength + 48];
    PriceLine(price, line, sizeof(line));
    OpenMessageBox(*this, 19045, StrDef(852), name, 0xFFFFFFFF, line, kPriceColour);
    return 1;
}

void JFieldSceneAB::SendSaleRegister() {
    const int64_t price = TypedPrice(*this);
    MSG_SaleRegister msg{};
    msg.nPrice = static_cast<int32_t>(price);
    msg.sBagSlot = static_cast<int16_t>(m_nSaleRegSlot);
    msg.byDuration = static_cast<uint8_t>(m_nSaleDuration);
    SendTypedRecord(msg, kMsgSaleSlotClosed);
}

void JFieldSceneAB::ClearSaleRegistration() {
    // Mark and focus are touched only if an item was registered; the rest runs regardless, so
    // calling this with nothing registered does no harm.
    if (m_nSaleRegSlot >= 0) {
        RefreshInventorySlot(m_nSaleRegSlot, 0);
        ClearFocus(*this);
    }
    m_nSaleRegSlot = -1;
    item_cells::ClearGrid(ControlById(kRegisterGrid));
    std::memset(m_sSaleSuggestIds, 0, sizeof(m_sSaleSuggestIds));
}

// Works on the index stored in the selected row and checks it against the twelve own places before
// reading the entry.
int JFieldSceneAB::AskCancelOwnSale() {
    const int index = SelectedIndex(*this, kOwnList);
    const SaleEntry* own = OwnEntries();
    if (index < 0 || index >= kOwnSaleCount || own == nullptr) return 1;
    char name[kStrDefLength];
    item_windows::ItemName(own[index].Item.wItemId, name, sizeof(name));
    OpenMessageBox(*this, 19046, StrDef(856), name);
    KeepRow(*this, index);
    return 1;
}

int JFieldSceneAB::AskBuySaleEntry() {
    const int index = SelectedIndex(*this, kResultList);
    const SaleEntry* page = PageEntries();
    if (index < 0 || index >= kSaleEntryCount || page == nullptr) return 1;
    const SaleEntry& entry = page[index];
    // An entry may have been wiped since its row was built, so the item id is checked before a
    // question about it opens.
    if (!item_cells::IsItem(entry.Item.wItemId)) return 1;
    // Exactly enough money passes; the comparison refuses only a higher price.
    if (entry.nPrice > OwnRecord().llMoney) {
        ShowNoticeText(913);
        return 1;
    }
    char name[kStrDefLength];
    item_windows::ItemName(entry.Item.wItemId, name, sizeof(name));
    char line[kStrDefLength + 48];
    PriceLine(entry.nPrice, line, sizeof(line));
    OpenMessageBox(*this, 19016, StrDef(33), name, 0xFFFFFFFF, line, kPriceColour);
    KeepRow(*this, index);
    return 1;
}

void JFieldSceneAB::SendSaleEntryRequest(int nType, int nIndex) {
    const bool own = nType == 0x3F10;
    const SaleEntry* entries = own ? OwnEntries() : PageEntries();
    const int count = own ? kOwnSaleCount : kSaleEntryCount;
    if (entries == nullptr || nIndex < 0 || nIndex >= count) return;
    MSG_SaleEntryRequest msg{};
    msg.nField0 = entries[nIndex].nField0;
    msg.nEndTime = entries[nIndex].nEndTime;
    msg.byIndex = static_cast<uint8_t>(nIndex);
    SendTypedRecord(msg, static_cast<uint16_t>(nType));
}

int JFieldSceneAB::CloseSaleMarket() {
    SControl* window = ControlById(kMarketWindow);
    if (window == nullptr || window->m_bVisible == 0) return 0;
    window->Show(0);
    SendCloseNotice(kMarketKind);
    ClearFocus(*this);
    return 1;
}
