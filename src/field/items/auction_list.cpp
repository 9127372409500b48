// The auction window's frame: its three tabs, the drop-down panels of the filters and the duration,
// and the player's own auctions (list 17256, six a page) with the collect grid and the labels. The
// periodic claim of expired auctions is in the auction messages.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/items/market_windows.h"
#include "field/items/trade_entries.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "frame/edition.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kWindow = 17153;
constexpr int kTabs = 3;
constexpr int kFilters = 5;
// Buttons and panels are paired by index: button 17197 at index 2 belongs to panel 17198. A new
// filter needs an entry in both arrays and a higher kFilters.
constexpr int kFilterButtons[kFilters] = {17187, 17192, 17197, 17205, 17206};
constexpr int kFilterPanels[kFilters] = {17188, 17193, 17198, 17207, 17208};
constexpr int kCheckBox = 17217;
constexpr int kDurationPanel = 17246;
constexpr int kOwnList = 17256;
constexpr int kPageLabel = 17257;
constexpr int kCollectGrid = 17266;
constexpr int kBalanceLabel = 17268;
constexpr int kRowsPerPage = 6;
constexpr int16_t kOnAuction = 1;
constexpr int16_t kToCollect = 2;
constexpr int kBagStyle = 1;

// Takes only the first two bytes of nField0 as a signed value, so the bytes after them do not
// disturb the comparisons with kOnAuction and kToCollect.
int16_t StateOf(const AuctionEntry& entry) {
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

// An entry counts only when its state is on sale and its item id is a real one, the same test
// RefreshAuctionList uses for its rows.
int AuctionsOnSale(const AuctionEntry* pEntries, int nCount) {
    int count = 0;
    for (int k = 0; k < nCount; ++k)
        count += StateOf(pEntries[k]) == kOnAuction && item_cells::IsItem(pEntries[k].Item.wItemId) ? 1 : 0;
    return count;
}

}  // namespace market_windows

int JFieldSceneAB::SelectAuctionWindowTab(int nTab) {
    if (nTab < 0 || nTab >= kTabs) return 1;
    // A refused second tab returns before anything is hidden, so the tab chosen before stays on
    // show.
    if (nTab == 1 && SecondTabRefused()) {
        ShowNoticeText(1506);
        ShowNoticeText(1507);
        return 1;
    }
    // All three tabs are reset first, which leaves one page shown whichever was open before.
    for (int k = 0; k < kTabs; ++k) {
        SetTabButtonLook(m_pAuctionTabs[k], 0);
        field_ui::Hide(m_pAuctionPages[k]);
    }
    SetTabButtonLook(m_pAuctionTabs[nTab], 1);
    field_ui::Show(m_pAuctionPages[nTab], 1);
    if (nTab == 1) market_windows::PlaceBagOnLeft(*this, ControlById(kWindow));
    return 1;
}

// An id that is none of the five buttons closes all the panels.
void JFieldSceneAB::CloseAuctionFilterLists(int nButtonId) {
    for (int k = 0; k < kFilters; ++k) {
        if (kFilterButtons[k] != nButtonId) Hide(*this, kFilterPanels[k]);
    }
}

int JFieldSceneAB::ToggleAuctionFilterList(int nButtonId) {
    // The button's own panel is spared here, so the toggle below still sees whether it was open
    // and can close it.
    CloseAuctionFilterLists(nButtonId);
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
    const int page = m_nAuctionListPage == 1 ? 1 : 0;
    if (SListBox* list = ListById(*this, kOwnList)) {
        list->Clear();
        int taken = 0;
        // Entries on sale may have gaps between them, so taken counts the matching ones and not
        // the index. With eight on sale, page 0 gets numbers 0 to 5 and page 1 gets 6 and 7. The
        // row is given the table index k, not its place on the page.
        for (int k = 0; k < kAuctionEntries; ++k) {
            const AuctionEntry& entry = m_AuctionArea.Entries[k];
            if (StateOf(entry) != kOnAuction || !item_cells::IsItem(entry.Item.wItemId)) continue;
            if (taken / kRowsPerPage == page)
                list->AddItem(new SListBoxAuctionItem(m_AuctionArea.Entries, nullptr, k));
            ++taken;
        }
    }
    SControl* grid = ControlById(kCollectGrid);
    item_cells::ClearGrid(grid);
    const auto* cells = dynamic_cast<SGridBox*>(grid);
    // A missing grid counts as one column, which keeps the division and remainder below from
    // dividing by zero.
    const int columns = cells != nullptr && cells->m_nColumns > 0 ? cells->m_nColumns : 1;
    int cell = 0;
    for (const AuctionEntry& entry : m_AuctionArea.Entries) {
        if (StateOf(entry) != kToCollect || !item_cells::IsItem(entry.Item.wItemId)) continue;
        // Cells fill row by row without gaps: with 4 columns, cell 5 lands in column 1 of row 1.
        item_cells::PutItemCell(grid, cell % columns, cell / columns, &entry.Item, 0, kBagStyle);
        ++cell;
    }
    char text[40];
    FormatGroupedNumber(text, sizeof(text), m_AuctionArea.llProceeds);
    SetTextOf(*this, kBalanceLabel, text);
    // Pages are 0 and 1 inside and shown as 1 and 2.
    std::snprintf(text, sizeof(text), "%d", page + 1);
    SetTextOf(*this, kPageLabel, text);
    return 1;
}
