// The premium shop's page (window 17409): the goods of a category tab or of a name search, sorted
// and shown eight to a page in two columns, the premium storage grids, the name suggestions of the
// search field and the window toggle. The tabs, sorting, paging and buying are the shop window's
// own handlers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/premium_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/items/name_search.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "frame/edition.h"
#include "frame/game_clock.h"
#include "frame/object_manager.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

// The ids from here to the two grids name controls that this page looks up by number. A lookup may
// yield null, which is why the columns, grids and suggestion rows below are tested before use.
constexpr int kWindow = 17409;
constexpr int kLeftColumn = 17427;
constexpr int kRightColumn = 17428;
constexpr int kPageLabel = 17431;
constexpr int kSearchField = 20484;
constexpr int kSuggestionPanel = 20485;
constexpr int kSuggestionList = 20486;
constexpr int kGrids[2] = {17442, 17492};
constexpr int kSuggestionRows = 10;
constexpr int kPerPage = 8;
constexpr int kCategories = 7;
constexpr int kSearchCategory = 6;
constexpr int kSubTabCategory = 5;
constexpr int kStorageSlots = 24;
constexpr int kStorageColumns = 4;
constexpr uint32_t kHitColour = 0xFFFFAA00;
constexpr int kHintText = 1745;

// The page index counts from 0, while the label shows it plus one.
int& Page(S& s) {
    return s.m_nCashShopValues[0];
}
int& PageCount(S& s) {
    return s.m_nCashShopValues[1];
}

// The goods' name, terminated within its field.
void NameOf(const PremiumItemRecord& record, char (&szOut)[sizeof(PremiumItemRecord::szName) + 1]) {
    // The name may fill its whole field without a terminator, so the output is one byte longer and
    // the last byte is set by hand.
    std::memcpy(szOut, record.szName, sizeof(record.szName));
    szOut[sizeof(record.szName)] = '\0';
}

// Offer group g (1..63) is enabled by bit g mod 8 of byte g / 8 of the mask; group 0 always is,
// and a group outside 0..63 never.
bool GroupEnabled(int nGroup) {
    // Group 10, for example, is bit 2 of byte 1. The range test must come before the mask is read,
    // since a group of 64 or more would index past its eight bytes.
    if (nGroup == 0) return true;
    if (nGroup < 0 || nGroup > 63) return false;
    uint8_t mask[8];
    std::memcpy(mask, &g_nPremiumValues[1], sizeof(mask));
    return ((mask[nGroup / 8] >> (nGroup % 8)) & 1) != 0;
}

// The goods ids the category (or the search) walks.
void RangeOf(S& s, bool bAll, int* pFirst, int* pLast) {
    // An id is also the index into g_PremiumItem, and both ends are inclusive. Category 2 walks
    // 2001..2999, for example. A search ignores the chosen tab and walks the whole table, as
    // category 6 does.
    const int category = s.m_nCashShopTab;
    if (bAll || category == kSearchCategory) {
        *pFirst = 0;
        *pLast = kPremiumItemCount - 1;
        return;
    }
    if (category == kSubTabCategory) {
        // Category 5 is split among four sub tabs with uneven ranges, so they are listed instead
        // of computed. The clamp keeps a sub tab outside 0..3 from indexing past the table.
        static constexpr int kSubRanges[4][2] = {{5001, 5099}, {5100, 5598}, {5600, 5798}, {5800, 5999}};
        const int sub = std::clamp(s.m_nCashShopSubTab, 0, 3);
        *pFirst = kSubRanges[sub][0];
        *pLast = kSubRanges[sub][1];
        return;
    }
    *pFirst = category * 1000 + 1;
    *pLast = category * 1000 + 999;
}

SListBox* Column(S& s, int nId) {
    return ListById(s, nId);
}

// Turns both goods columns on or off together. They are off while the suggestion panel is open and
// come back when it closes through an emptied field or a pick.
void SetMouse(S& s, bool bReacts) {
    for (int id : {kLeftColumn, kRightColumn}) {
        if (SControl* column = s.ControlById(id)) column->Enable(bReacts ? 1 : 0);
    }
}

// The id is the low 16 bits of the slot's first value, and 0 when there is no object manager.
// nSlot is not checked here, so callers must pass 0..23.
int StoredId(int nSlot) {
    return g_pObjectManager != nullptr
               ? static_cast<int>(g_pObjectManager->m_PremiumShopList[nSlot][0] & 0xFFFF)
               : 0;
}

// Both grids mirror the same storage, so a slot is redrawn in each. Slot 13 lands in column 1, row
// 3. The old icon is removed and deleted first, so calling this again for a slot replaces its
// cell, and a slot whose id has become 0 ends up empty.
void PlaceStorageCell(S& s, int nSlot) {
    const int id = StoredId(nSlot);
    for (int gridId : kGrids) {
        auto* grid = dynamic_cast<SGridBox*>(s.ControlById(gridId));
        if (grid == nullptr) continue;
        const int column = nSlot % kStorageColumns;
        const int row = nSlot / kStorageColumns;
        delete grid->RemoveIconAt(column, row);
        if (id >= 1 && id < kPremiumItemCount) {
            auto* cell = new SListBoxPremiumItem(id, nSlot);
            // A result of 0 means the grid did not take the cell, so it still belongs to this
            // function and is deleted here.
            if (grid->AddIconAt(cell, column, row) == 0) delete cell;
        }
    }
}

}  // namespace

// Rebuilds the page in stages: collect the matching ids, sort them, then fill the columns from the
// slice the current page covers. The page index is read and not clamped, so one past the end gives
// empty columns; whoever changes the tab or the search has to set a fitting page.
int JFieldSceneAB::RefreshPremiumShopPage() {
    g_nPremiumValues[0] = 1;
    const int category = m_nCashShopTab;
    if (category < 0 || category >= kCategories) return 1;
    std::fill(std::begin(m_nPremiumResultIds), std::end(m_nPremiumResultIds), 0);
    const bool searching = m_bPremiumSearchMode != 0;
    char typed[sizeof(m_szPremiumSearchText)];
    const size_t length =
        name_search::Lowered(m_szPremiumSearchText, sizeof(m_szPremiumSearchText) - 1, typed, sizeof(typed));
    // An empty search ends search mode and returns before the columns are touched, so the rows on
    // screen stay. A further call then builds the plain category page.
    if (searching && length == 0) {
        m_bPremiumSearchMode = 0;
        return 1;
    }
    int first = 0, last = 0;
    RangeOf(*this, searching, &first, &last);
    int collected = 0;
    int named = 0;
    char name[sizeof(PremiumItemRecord::szName) + 1];
    char lowered[sizeof(name)];
    for (int id = first; id <= last; ++id) {
        const PremiumItemRecord& record = g_PremiumItem[id];
        // Category 6 walks the whole table, so without a search it is narrowed by kind: 1 and 5 to
        // 8 pass. The kind test is skipped during a search.
        if (category == kSearchCategory && !searching) {
            const int kind = record.byField5;
            if (kind != 1 && !(g_nPremiumValues[0] == 1 && kind >= 5 && kind <= 8)) continue;
        }
        if (record.szName[0] == '\0' || record.byField6 == 0) continue;
        NameOf(record, name);
        name_search::Lowered(name, sizeof(name), lowered, sizeof(lowered));
        // Both sides were lowered the same way, so letter case does not matter. Hits are counted
        // before the group test below, which lets the messages tell "no such name" from "found,
        // but its group is not enabled".
        const bool hit = length > 0 && name_search::FindHit(lowered, typed, length) >= 0;
        named += hit ? 1 : 0;
        if (!GroupEnabled(static_cast<int8_t>(record.byField372))) continue;
        if (searching && !hit) continue;
        // The result list holds its 1000 ids; the search over all goods may find more.
        if (collected < kPremiumResultCount) m_nPremiumResultIds[collected++] = id;
    }
    // Nothing to show: text 1614 if no name matched, texts 1612 and 1613 if names matched but
    // their offer groups are all disabled. The columns are not cleared yet at this point, so the
    // earlier rows remain visible.
    if (searching && collected == 0) {
        if (named == 0)
            OpenMessageBox(*this, 0, StrDef(1614));
        else
            OpenMessageBox(*this, 0, StrDef(1612), StrDef(1613));
        // Puts back the search text of the last page built, so that a failed search does not
        // replace the one the shown page came from.
        std::memcpy(m_szPremiumSearchText, m_szPremiumLastSearch, sizeof(m_szPremiumSearchText));
        return 1;
    }
    SListBox* columns[2] = {Column(*this, kLeftColumn), Column(*this, kRightColumn)};
    for (SListBox* column : columns) {
        if (column != nullptr) column->Clear();
    }
    // Saved only after the failure return above, since a failed search restores its text from this
    // copy.
    std::memcpy(m_szPremiumLastSearch, m_szPremiumSearchText, sizeof(m_szPremiumLastSearch));
    // Only the collected part is sorted; the zeros behind it stay at the end. The comparison takes
    // pointers to two ids and returns a signed order, which the lambda turns into the "less than"
    // std::sort needs.
    std::sort(m_nPremiumResultIds, m_nPremiumResultIds + collected,
              [](int a, int b) { return CompareCashShopRows(&a, &b) < 0; });
    const int page = Page(*this);
    // Page 2 covers places 16 to 23. Even places go to the left column and odd ones to the right,
    // so the order reads across and then down. The test for i >= 0 keeps a negative page from
    // indexing before the list.
    for (int i = page * kPerPage; i >= 0 && i < page * kPerPage + kPerPage && i < collected; ++i) {
        const int id = m_nPremiumResultIds[i];
        if (g_PremiumItem[id].szName[0] == '\0') break;
        if (SListBox* column = columns[i % 2]) column->AddItem(new SListBoxPremiumItem(id, 0));
    }
    // A started page counts as a whole one: 17 goods give 2 + 1 = 3 pages. No goods give 0, which
    // the label shows as 1.
    PageCount(*this) = collected / kPerPage + (collected % kPerPage != 0 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof(text), "%d / %d", page + 1, PageCount(*this) == 0 ? 1 : PageCount(*this));
    SetTextOf(*this, kPageLabel, text);
    g_bTooltipShown = 0;
    return 1;
}

// A slot in 0..23 redraws that cell alone; any other value, such as -1, rebuilds both grids.
void JFieldSceneAB::RefreshPremiumStorage(int nSlot) {
    if (nSlot >= 0 && nSlot < kStorageSlots) {
        PlaceStorageCell(*this, nSlot);
        return;
    }
    for (int gridId : kGrids) {
        if (auto* grid = dynamic_cast<SGridBox*>(ControlById(gridId))) grid->Clear();
    }
    for (int slot = 0; slot < kStorageSlots; ++slot) {
        // The grids were just cleared, so slots without a valid id need no work.
        if (StoredId(slot) >= 1 && StoredId(slot) < kPremiumItemCount) PlaceStorageCell(*this, slot);
    }
}

// Fills up to ten suggestion rows with the goods whose names hold the typed text, lowest ids
// first, and keeps each row's id so PickPremiumSuggestion can find the goods again. An empty field
// closes the panel and gives the columns back.
int JFieldSceneAB::UpdatePremiumSuggestions() {
    const char* field = TextOf(*this, kSearchField);
    if (field[0] == '\0') {
        Hide(*this, kSuggestionPanel);
        SetMouse(*this, true);
        return 1;
    }
    SetMouse(*this, false);
    char typed[kControlTextLimit + 1];
    const size_t length = name_search::Lowered(field, kControlTextLimit, typed, sizeof(typed));
    SListBox* list = ListById(*this, kSuggestionList);
    char name[sizeof(PremiumItemRecord::szName) + 1];
    char lowered[sizeof(name)];
    char row[3 * sizeof(name) + kControlTextLimit];
    int rows = 0;
    for (int id = 0; id < kPremiumItemCount && rows < kSuggestionRows; ++id) {
        const PremiumItemRecord& record = g_PremiumItem[id];
        if (record.szName[0] == '\0' || record.nPrice == 0 || record.byField6 == 0) continue;
        // The cheap test first: most goods cannot hold the typed text at all.
        if (!name_search::MayHold(record.szName, strnlen(record.szName, sizeof(record.szName)), typed,
                                  length))
            continue;
        NameOf(record, name);
        name_search::Lowered(name, sizeof(name), lowered, sizeof(lowered));
        const int at = name_search::FindHit(lowered, typed, length);
        if (at < 0) continue;
        // The hit is found in the lowered name but marked in the name as written, so the row keeps
        // its own capitals.
        name_search::MarkHit(name, at, field, length, row, sizeof(row));
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(row, kHitColour);
        // The id is stored at the same index as the row just written; the two must advance
        // together or a pick would choose other goods.
        m_sPremiumSuggestIds[rows++] = static_cast<int16_t>(id);
    }
    // Rows left from a longer earlier list are blanked and their ids set to 0, which a pick
    // refuses.
    for (int k = rows; k < kSuggestionRows; ++k) {
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(k)) : nullptr)
            item->SetTextWithHighlight(" ", kHitColour);
        m_sPremiumSuggestIds[k] = 0;
    }
    Show(*this, kSuggestionPanel);
    return 1;
}

// Copies the picked name into the search field and closes the panel; it does not start the search
// itself. The id test turns away blanked rows.
int JFieldSceneAB::PickPremiumSuggestion(int nRow) {
    if (nRow < 0 || nRow >= kSuggestionRows) return 1;
    const int id = m_sPremiumSuggestIds[nRow];
    if (id < 1 || id >= kPremiumItemCount) return 1;
    char name[sizeof(PremiumItemRecord::szName) + 1];
    NameOf(g_PremiumItem[id], name);
    SetTextOf(*this, kSearchField, name);
    Hide(*this, kSuggestionPanel);
    SetMouse(*this, true);
    FocusId(*this, kSearchField);
    m_dwPremiumPickTime = GameTime();
    return 1;
}

int JFieldSceneAB::TogglePremiumShop() {
    if (m_bShopBlocked != 0) {
        ShowNoticeText(1011);
        return 1;
    }
    if (m_bPremiumFeature == 0) return 1;
    SControl* window = ControlById(kWindow);
    if (window == nullptr) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    if (window->m_bVisible != 0) {
        Focus(*this, window);
    } else {
        // A hidden window must not remain the active one, so the container's pointer is cleared if
        // it still names this window.
        if (m_pControlContainer != nullptr && m_pControlContainer->m_pActiveWindow == window)
            m_pControlContainer->m_pActiveWindow = nullptr;
        ClearFocus(*this);
        Hide(*this, kSuggestionPanel);
    }
    // The hint returns on opening and on closing alike, so text typed earlier does not survive a
    // toggle.
    m_bPremiumHintShown = 1;
    SetTextOf(*this, kSearchField, StrDef(kHintText));
    // The visible flag is read again after the toggle, so the request goes out on opening and not
    // on closing, and not at all in edition 1.
    if (window->m_bVisible != 0 && g_nEdition != 1) SendRequest200A();
    return 1;
}
