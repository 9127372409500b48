// The auction window (17153): its three tabs and the drop-down panels of the filters and the
// duration, the filter lists and what their choices depend on, the search and its pages, buying,
// withdrawing and collecting with their confirmations, the registration slot and the registration
// request 0x2442, the player's own auctions (list 17256, six a page) with the collect grid and the
// labels, and the window as the server opens it. Its messages and the periodic claim of expired
// auctions are in the auction messages.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "field/core/field_scene_b.h"
#include "field/items/market_windows.h"
#include "field/messages/item_cells.h"
#include "field/ui/ab_interface_steps.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/tooltip_panels.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kCategories = 7;
constexpr int kClasses = 6;
constexpr int kSubCategories = 5;
constexpr int kOnlyText = 276;
constexpr uint32_t kRowColour = 0xFFF0F0F0;
constexpr uint32_t kPriceColour = 0xFFABB8E9;
constexpr int kCategoryList = 17189;
constexpr int kClassList = 17194;
constexpr int kSubList = 17199;
constexpr int kLowLevelList = 17209;
constexpr int kHighLevelList = 17210;
constexpr int kResultList = 17221;
constexpr int kOwnList = 17256;
constexpr int kUsableOnly = 17217;
constexpr int kCollectGrid = 17266;
constexpr int kRegisterSlot = 17239;
constexpr int kPriceInput = 17243;
constexpr int kFeeText = 17245;
constexpr int64_t kMoneyLimit = 2000000000;
constexpr int kListingLimit = 12;
constexpr int kWornKindLimit = 128;
// Offered durations by list row; the chosen value itself goes into the registration request.
constexpr int kDurations[3] = {4, 12, 24};
constexpr int kHoursText = 80;
constexpr int kBagStyle = 1;

constexpr int kAuctionWindow = 17153;
constexpr int kTabs = 3;
constexpr int kFilters = 5;
// Runs parallel to kFilterPanels: the button at an index opens the panel at the same index, so
// both arrays must be changed together.
constexpr int kFilterButtons[kFilters] = {17187, 17192, 17197, 17205, 17206};
constexpr int kFilterPanels[kFilters] = {17188, 17193, 17198, 17207, 17208};
constexpr int kCheckBox = 17217;
constexpr int kDurationPanel = 17246;
constexpr int kPageLabel = 17257;
constexpr int kBalanceLabel = 17268;
constexpr int kRowsPerPage = 6;
// States held in the lower half of an entry's first field. RefreshAuctionList puts the first kind
// into the list and the second into the collect grid.
constexpr int16_t kOnAuction = 1;
constexpr int16_t kToCollect = 2;

// The caption controls of the window (indexes into its control table).
constexpr int kCategoryCaption = 1;  // 17186
constexpr int kClassCaption = 3;     // 17191
constexpr int kSubCaption = 5;       // 17196
constexpr int kLowCaption = 7;       // 17203
constexpr int kHighCaption = 8;      // 17204
constexpr int kDurationCaption = 15;

// The texts of one filter list for a category: a first and last text, or the one text 276.
struct TextRange {
    // The last text is included, so a range with equal ends gives one row.
    int nFirst;
    int nLast;
};
constexpr TextRange kOnly = {kOnlyText, kOnlyText};
// Indexed by category. The lists differ in length, from six rows for {20, 25} to a single row for
// category 6, so a class chosen under one category may have no row in another.
constexpr TextRange kFirstLists[kCategories] = {{20, 25},   {20, 25},   {834, 838}, {341, 344},
                                                {377, 380}, {845, 850}, kOnly};

// Replaces the rows of the list; a list that does not exist is skipped.
void Fill(SListBox* pList, TextRange range) {
    if (pList == nullptr) return;
    pList->Clear();
    for (int text = range.nFirst; text <= range.nLast; ++text)
        field_ui::ab::AddTextRow(pList, StrDef(text), kRowColour, 110, 16);
}
// 153 to 156, then 151.
void FillSecondOfCategory1(SListBox* pList) {
    if (pList == nullptr) return;
    // Fill clears the list, so the extra row has to be added afterwards. It becomes row 4, the
    // subcategory that SendAuctionSearch treats specially for category 1.
    Fill(pList, {153, 156});
    field_ui::ab::AddTextRow(pList, StrDef(151), kRowColour, 110, 16);
}

// Gives null for an absent list, a row out of range or an absent item, so callers can leave a
// caption unchanged instead of showing an invalid text.
const char* RowText(SListBox* pList, int nRow) {
    if (pList == nullptr || nRow < 0 || nRow >= pList->m_sCount) return nullptr;
    SListBoxItem* row = pList->GetItem(nRow);
    return row != nullptr ? row->GetText() : nullptr;
}

SCursor* Cursor(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}

void ItemName(int nItemId, char (&szOut)[kStrDefLength]) {
    GetItemDisplayName(nItemId, szOut, sizeof(szOut));
}

// "price text 853" with the price grouped.
void PriceLine(int64_t llPrice, char* szOut, size_t nSize) {
    char grouped[40];
    FormatGroupedNumber(grouped, sizeof(grouped), llPrice);
    std::snprintf(szOut, nSize, "%s %s", grouped, StrDef(853));
}

// The auction row selected in a list, with its entry; null for none.
const AuctionEntry* SelectedEntry(S& s, int nListId, const SListBoxAuctionItem** pRow) {
    // The cast turns rows of another kind into null. *pRow is set on success alone, and the
    // returned pointer refers to the entry array the row was built on, not to a copy.
    const auto* row = dynamic_cast<const SListBoxAuctionItem*>(SelectedRow(s, nListId));
    if (row == nullptr || row->m_pEntries == nullptr || row->m_sRowIndex < 0) return nullptr;
    *pRow = row;
    return &row->m_pEntries[row->m_sRowIndex];
}

// An entry's display index, the upper half of its first field.
int EntryIndex(const AuctionEntry& entry) {
    // Shifted as unsigned and then narrowed to a signed 16-bit value. A first field of 0x00050001
    // gives index 5 here and state 1 in StateOf.
    return static_cast<int16_t>(static_cast<uint32_t>(entry.nField0) >> 16);
}

bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

int16_t StateOf(const AuctionEntry& entry) {
    // Copies the first two bytes of the field, which are its lower half on the little-endian
    // machines this runs on.
    int16_t state;
    std::memcpy(&state, &entry.nField0, sizeof(state));
    return state;
}

// The second tab is not offered in these editions.
bool SecondTabRefused() {
    return (g_nEdition >= 0 && g_nEdition <= 4) || g_nEdition == 8;
}

}  // namespace

namespace market_windows {

// Counts entries that have the on-auction state and also hold a valid item; the state alone does
// not make an entry count.
int AuctionsOnSale(const AuctionEntry* pEntries, int nCount) {
    int count = 0;
    for (int k = 0; k < nCount; ++k)
        count += StateOf(pEntries[k]) == kOnAuction && item_cells::IsItem(pEntries[k].Item.wItemId) ? 1 : 0;
    return count;
}

}  // namespace market_windows

// Rebuilds the class and subcategory lists for the chosen category and updates their captions. The
// class must be settled before the second list is filled, because category 3 offers a different
// second list when the class is 3.
void JFieldSceneAB::BuildAuctionList() {
    const int category = m_nAuctionCategory;
    if (category < 0 || category >= kCategories) return;
    SListBox* first = m_pAuctionLists[1];
    SListBox* second = m_pAuctionLists[2];
    Fill(first, kFirstLists[category]);
    // Category 6 has a single class row, so an earlier choice is reset to that row.
    if (category == 6) m_nAuctionClass = 0;
    bool onlyOne = true;
    if (category == 1) {
        FillSecondOfCategory1(second);
        onlyOne = false;
    } else if (category == 3 && m_nAuctionClass != 3) {
        Fill(second, {840, 844});
        onlyOne = false;
    } else {
        Fill(second, kOnly);
    }
    if (const char* text = RowText(first, m_nAuctionClass))
        field_ui::SetText(m_pAuctionControls[kClassCaption], text);
    // With a single subcategory row the stored choice goes back to 0, so that a search does not
    // carry an index left over from another category.
    if (onlyOne) {
        m_nAuctionSubCategory = 0;
        field_ui::SetText(m_pAuctionControls[kSubCaption], StrDef(kOnlyText));
    } else if (const char* text = RowText(second, m_nAuctionSubCategory)) {
        field_ui::SetText(m_pAuctionControls[kSubCaption], text);
    }
}

// Stores the chosen row for the list that was clicked, then closes that list and rebuilds the
// dependent ones. A row out of range, or an id that is none of the five lists, returns early and
// leaves the list as it was.
int JFieldSceneAB::OnAuctionFilterList(int nControlId, int nRow) {
    SListBox* list = ListById(*this, nControlId);
    if (list == nullptr) return 1;
    const int action = list->m_nButtonState;
    if (action != kListLeftDown && action != kListLeftUp) return 1;
    if (nControlId == kCategoryList) {
        if (nRow < 0 || nRow >= kCategories) return 1;
        m_nAuctionCategory = nRow;
        if (const char* text = RowText(list, nRow))
            field_ui::SetText(m_pAuctionControls[kCategoryCaption], text);
    } else if (nControlId == kClassList) {
        if (nRow < 0 || nRow >= kClasses) return 1;
        m_nAuctionClass = nRow;
    } else if (nControlId == kSubList) {
        if (nRow < 0 || nRow >= kSubCategories) return 1;
        m_nAuctionSubCategory = nRow;
    } else if (nControlId == kLowLevelList || nControlId == kHighLevelList) {
        const int cap = MaxLevel;
        if (nRow < 0 || nRow > cap / 10) return 1;
        // The first row means level 1, the last the level cap, and those between ten times their
        // number. With a cap of 65, row 0 gives 1, row 3 gives 30 and row 6 gives 65.
        const int level = nRow == 0 ? 1 : nRow == cap / 10 ? cap : nRow * 10;
        int& low = m_nAuctionLevels[0];
        int& high = m_nAuctionLevels[1];
        // Keeps the low level from passing the high one by clamping to it: with a high level of
        // 30, choosing 50 as the low one stores 30. The caption below shows the stored level, not
        // the clicked row.
        if (nControlId == kLowLevelList)
            low = level > high ? high : level;
        else
            high = level < low ? low : level;
        char text[16];
        std::snprintf(text, sizeof(text), "%d", nControlId == kLowLevelList ? low : high);
        field_ui::SetText(m_pAuctionControls[nControlId == kLowLevelList ? kLowCaption : kHighCaption], text);
    } else {
        return 1;
    }
    list->Show(0);
    // Needed after a category or class change, since the choices offered in the other lists depend
    // on both.
    BuildAuctionList();
    return 1;
}

// Stores the hours, not the row: row 1 stores 12. SendAuctionRegister later reads that value.
int JFieldSceneAB::OnAuctionDurationList(int nRow) {
    SListBox* list = m_pAuctionLists[6];
    if (list == nullptr || nRow < 0 || nRow >= 3) return 1;
    m_nAuctionDuration = kDurations[nRow];
    char text[kStrDefLength + 16];
    field_ui::ab::FormatNumberAndText(text, sizeof(text), m_nAuctionDuration, kHoursText);
    field_ui::SetText(m_pAuctionControls[kDurationCaption], text);
    list->Show(0);
    return 1;
}

int JFieldSceneAB::SendAuctionSearch() {
    if (Shown(m_pAuctionLists[3]) || Shown(m_pAuctionLists[4])) return 1;
    if (m_nAuctionCategory == 1 && m_nAuctionSubCategory == 4 && m_nAuctionClass != 1) {
        ShowNoticeText(1249);
        return 1;
    }
    const int usable = Checked(*this, kUsableOnly);
    if (usable != 0) {
        const CharacterRecord& own = OwnRecord();
        if (own.sLevel + 1 < m_nAuctionLevels[0] || own.cClass / 10 != m_nAuctionClass) {
            ShowNoticeText(1367);
            return 1;
        }
    }
    MSG_AuctionSearchRequest msg{};
    msg.byCategory = static_cast<uint8_t>(m_nAuctionCategory);
    msg.byClass = static_cast<uint8_t>(m_nAuctionClass);
    msg.bySubCategory = static_cast<uint8_t>(m_nAuctionSubCategory);
    msg.byLevelLow = static_cast<uint8_t>(m_nAuctionLevels[0]);
    msg.byLevelHigh = static_cast<uint8_t>(m_nAuctionLevels[1]);
    msg.byUsable = static_cast<uint8_t>(usable);
    msg.sPage = static_cast<int16_t>(m_nAuctionPage);
    SendTypedRecord(msg, kMsgAuctionSearchRequest);
    g_bTooltipShown = 0;
    return 1;
}

// Checks the money before asking; holding exactly the price is enough.
int JFieldSceneAB::AskAuctionBuy() {
    const SListBoxAuctionItem* row = nullptr;
    const AuctionEntry* entry = SelectedEntry(*this, kResultList, &row);
    if (entry == nullptr || !item_cells::IsItem(entry->Item.wItemId)) return 1;
    if (OwnRecord().llMoney < entry->llPrice) {
        ShowNoticeText(913);
        return 1;
    }
    char name[kStrDefLength];
    ItemName(entry->Item.wItemId, name);
    char line[kStrDefLength + 48];
    PriceLine(entry->llPrice, line, sizeof(line));
    OpenMessageBox(*this, 17220, StrDef(33), name, 0xFFFFFFFF, line, kPriceColour);
    // Keeps the entry's whole first field, so state and index together, whereas withdrawing keeps
    // a row index.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = entry->nField0;
    return 1;
}

// Notice 901 comes before any check, so it appears even when no auction is selected.
int JFieldSceneAB::AskAuctionWithdraw() {
    ShowNoticeText(901);
    const SListBoxAuctionItem* row = nullptr;
    const AuctionEntry* entry = SelectedEntry(*this, kOwnList, &row);
    if (entry == nullptr || !item_cells::IsItem(entry->Item.wItemId)) return 1;
    char name[kStrDefLength];
    ItemName(entry->Item.wItemId, name);
    char line[kStrDefLength + 48];
    PriceLine(entry->llPrice, line, sizeof(line));
    OpenMessageBox(*this, 17254, StrDef(856), name, 0xFFFFFFFF, line, kPriceColour);
    // The row index is the position in the full entry array, as RefreshAuctionList builds the rows
    // with it, so it stays right on the second page too.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = row->m_sRowIndex;
    return 1;
}

// Asks only when the grid's last action was 1 and nothing is being dragged.
int JFieldSceneAB::AskAuctionCollectItem(int nCell) {
    const auto* grid = dynamic_cast<const SGridBox*>(ControlById(kCollectGrid));
    const SCursor* cursor = Cursor(*this);
    if (grid == nullptr || grid->m_nLastAction != 1 ||
        (cursor != nullptr && cursor->m_nDragKind != kDragNothing))
        return 1;
    if (nCell < 0 || nCell >= kAuctionEntries) return 1;
    const AuctionEntry& entry = m_AuctionSecondEntries[nCell];
    if (!item_cells::IsItem(entry.Item.wItemId)) return 1;
    char name[kStrDefLength];
    ItemName(entry.Item.wItemId, name);
    OpenMessageBox(*this, 17266, StrDef(857), name);
    // The index comes from the entry itself, which need not be equal to the cell number.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = EntryIndex(entry);
    return 1;
}

int JFieldSceneAB::AskAuctionCollectMoney() {
    const int64_t waiting = m_llAuctionMoney;
    if (waiting <= 0) return 1;
    int64_t sum = 0;
    // Asks nothing if collecting would overflow or take the player above 2000000000. Holding
    // 1999999000 with 1500 waiting would give 2000000500, so the function returns silently.
    if (__builtin_add_overflow(waiting, OwnRecord().llMoney, &sum) || sum > kMoneyLimit) return 1;
    OpenMessageBox(*this, 17269, StrDef(855));
    return 1;
}

// A click with an empty cursor takes the item out of the slot; with a dragged bag item it tries to
// put that item in. Once something was dragged, the drag ends whether the item was accepted or
// refused.
int JFieldSceneAB::OnAuctionRegisterSlot(int) {
    SCursor* cursor = Cursor(*this);
    if (cursor == nullptr) return 1;
    SControl* grid = ControlById(kRegisterSlot);
    if (cursor->m_nDragKind == kDragNothing) {
        if (m_nAuctionItemSlot >= 0) RefreshInventorySlot(m_nAuctionItemSlot, 0);
        item_cells::ClearGrid(grid);
        ClearFocus(*this);
        m_nAuctionItemSlot = -1;
        return 1;
    }
    const int slot = cursor->m_nDragSlot;
    // Any bag slot, the page items (80-83) too.
    const ItemInstance* dropped = cursor->m_nDragKind == kContainerBag ? BagSlot(OwnRecord(), slot) : nullptr;
    if (dropped != nullptr) {
        const ItemInstance& item = *dropped;
        const ItemRecord* record = game_tables::FindItem(item.wItemId);
        // Counts entries with a valid item whatever their state, so auctions waiting to be
        // collected also use up the limit of 12.
        int listings = 0;
        for (const AuctionEntry& entry : m_AuctionArea.Entries)
            listings += item_cells::IsItem(entry.Item.wItemId);
        if (record != nullptr && record->byField393 != 0) {
            ShowNoticeText(854);
        } else if (record != nullptr) {
            ClearInventoryHighlight();
            // A worn item is refused only if its slot mask is at most 128; wear on other items
            // does not matter here.
            if (item.byDurability < item.byMaxDurability && record->nSlotMask <= kWornKindLimit) {
                ShowNoticeText(898);
            } else if (listings >= kListingLimit) {
                ShowNoticeText(858);
            } else {
                // The earlier item's bag slot loses its mark before m_nAuctionItemSlot is
                // overwritten, since afterwards its number would be lost.
                if (m_nAuctionItemSlot >= 0) RefreshInventorySlot(m_nAuctionItemSlot, 0);
                item_cells::ClearGrid(grid);
                // A page item's cell names its bag slot as the extension grid's cells do.
                const bool page_item = slot >= kBagSlotCount;
                // The array index and the shown slot differ for page items: slot 81 is read from
                // BagPage[1], while its cell is given 81 as its slot number.
                if (SListBoxIconItem* cell =
                        item_cells::PutItemCell(grid, 0, 0, page_item ? OwnRecord().BagPage : OwnRecord().Bag,
                                                page_item ? slot - kBagSlotCount : slot, kBagStyle))
                    cell->m_sSlotIndex = static_cast<int16_t>(slot);
                RefreshInventorySlot(slot, kMarkCyan);
                m_nAuctionItemSlot = slot;
                // The price and fee belonged to the previous item, so both are cleared and the
                // focus moves to the price.
                SetTextOf(*this, kPriceInput, "");
                FocusId(*this, kPriceInput);
                SetTextOf(*this, kFeeText, "");
            }
        }
    }
    cursor->StopDragging();
    return 1;
}

int JFieldSceneAB::AskAuctionRegister() {
    const ItemInstance* item = BagSlot(OwnRecord(), m_nAuctionItemSlot);
    if (item == nullptr || !item_cells::IsItem(item->wItemId)) {
        ShowNoticeText(1247);
        return 1;
    }
    int64_t price = 0;
    if (!ReadDecimal(TextOf(*this, kPriceInput), &price) || price <= 0) {
        ShowNoticeText(851);
        return 1;
    }
    // The price is kept in the scene, not in the box, where SendAuctionRegister picks it up; text
    // typed later does not alter it.
    m_llAuctionRegisterPrice = price;
    char name[kStrDefLength];
    ItemName(item->wItemId, name);
    char line[kStrDefLength + 48];
    PriceLine(price, line, sizeof(line));
    OpenMessageBox(*this, 17253, StrDef(852), name, 0xFFFFFFFF, line, kPriceColour);
    ClearFocus(*this);
    return 1;
}

void JFieldSceneAB::SendAuctionRegister() {
    MSG_AuctionRegister msg{};
    msg.llPrice = m_llAuctionRegisterPrice;
    msg.sDuration = static_cast<int16_t>(m_nAuctionDuration);
    msg.sItemSlot = static_cast<int16_t>(m_nAuctionItemSlot);
    SendTypedRecord(msg, kMsgAuctionRegister);
}

int JFieldSceneAB::SelectAuctionWindowTab(int nTab) {
    if (nTab < 0 || nTab >= kTabs) return 1;
    // Tested before any tab is changed, so a refusal leaves the current tab and page as they were.
    if (nTab == 1 && SecondTabRefused()) {
        ShowNoticeText(1506);
        ShowNoticeText(1507);
        return 1;
    }
    // All tabs and pages are switched off first and the chosen one on afterwards, which leaves
    // exactly one page shown.
    for (int k = 0; k < kTabs; ++k) {
        SetTabButtonLook(m_pAuctionTabs[k], 0);
        field_ui::Hide(m_pAuctionPages[k]);
    }
    SetTabButtonLook(m_pAuctionTabs[nTab], 1);
    field_ui::Show(m_pAuctionPages[nTab], 1);
    if (nTab == 1) market_windows::PlaceBagOnLeft(*this, ControlById(kAuctionWindow));
    return 1;
}

namespace {

void CloseAuctionFilterLists(JFieldSceneAB& scene, int nButtonId) {
    for (int k = 0; k < kFilters; ++k) {
        if (kFilterButtons[k] != nButtonId) Hide(scene, kFilterPanels[k]);
    }
}

}  // namespace

int JFieldSceneAB::ToggleAuctionFilterList(int nButtonId) {
    CloseAuctionFilterLists(*this, nButtonId);
    for (int k = 0; k < kFilters; ++k) {
        if (kFilterButtons[k] == nButtonId) ToggleShown(*this, kFilterPanels[k]);
    }
    return 1;
}

int JFieldSceneAB::ToggleAuctionCheck() {
    ToggleChecked(*this, kCheckBox);
    return 1;
}

int JFieldSceneAB::ToggleAuctionDurationList() {
    ToggleShown(*this, kDurationPanel);
    return 1;
}

int JFieldSceneAB::RefreshAuctionList(int) {
    // Two pages of six rows cover the twelve listings allowed. Any page number other than 1 shows
    // the first page.
    const int page = m_nAuctionListPage == 1 ? 1 : 0;
    if (SListBox* list = ListById(*this, kOwnList)) {
        list->Clear();
        int taken = 0;
        for (int k = 0; k < kAuctionEntries; ++k) {
            const AuctionEntry& entry = m_AuctionArea.Entries[k];
            if (StateOf(entry) != kOnAuction || !item_cells::IsItem(entry.Item.wItemId)) continue;
            // The page is found from the number of matching entries so far, not from the array
            // position. The seventh match has taken at 6, and 6 / 6 puts it on the second page, so
            // matches that are not shown must be counted as well.
            if (taken / kRowsPerPage == page)
                list->AddItem(new SListBoxAuctionItem(m_AuctionArea.Entries, nullptr, k));
            ++taken;
        }
    }
    SControl* grid = ControlById(kCollectGrid);
    item_cells::ClearGrid(grid);
    const auto* cells = dynamic_cast<SGridBox*>(grid);
    // Falls back to one column so the division and remainder below cannot be by zero.
    const int columns = cells != nullptr && cells->m_nColumns > 0 ? cells->m_nColumns : 1;
    int cell = 0;
    for (const AuctionEntry& entry : m_AuctionArea.Entries) {
        if (StateOf(entry) != kToCollect || !item_cells::IsItem(entry.Item.wItemId)) continue;
        // Cells fill row by row without gaps: with five columns, cell 7 goes to column 2 of row 1.
        item_cells::PutItemCell(grid, cell % columns, cell / columns, &entry.Item, 0, kBagStyle);
        ++cell;
    }
    char text[40];
    FormatGroupedNumber(text, sizeof(text), m_AuctionArea.llProceeds);
    SetTextOf(*this, kBalanceLabel, text);
    std::snprintf(text, sizeof(text), "%d", page + 1);
    SetTextOf(*this, kPageLabel, text);
    return 1;
}

void JFieldSceneB::OpenAuctionWindow() {
    SControl* window = ControlById(kAuctionWindow);
    if (window == nullptr) return;
    window->Show(1);
    RefreshAuctionList(0);
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = window;
}
