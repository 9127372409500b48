// The premium shop window (17409): its category tabs and the sub-tabs of category 5, the page
// buttons, the purchase confirmation with its repeat guard, the charge page, the premium storage's
// take-out and gift confirmations, and the item-code window (17936) that sends a typed code; its
// page, the goods of a category tab or of a name search, sorted and shown eight to a page in two
// columns, the premium storage grids, the name suggestions of the search field and the window
// toggle.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/game_clock.h"
#include "base/message_types.h"
#include "base/options.h"
#include "data/inventory.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/name_search.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/window/message_box.h"
#include "render/colours.h"
#include "scene/cmsgbox.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kTabCount = 7;
// Two button sets choose the same categories: ids 20488 to 20494 for tabs 0 to 6, and 17412 to
// 17417 for tabs 0 to 5. The second set has no button for the search category.
constexpr int kFirstTab = 20488;
constexpr int kFirstOtherLayoutTab = 17412;
constexpr int kOtherLayoutTabs = 6;
constexpr int kFirstSubTab = 17478;
constexpr int kSubTabCount = 4;
constexpr int kSubTabCategory = 5;
constexpr uint32_t kGreyText = 0xFF666666;
constexpr int kLeftList = 17427;
constexpr int kRightList = 17428;
// Compared with differences of GameTime(); used for purchase clicks and for sending item codes.
constexpr DWORD kRepeatGuard = 1000;
constexpr uint32_t kWarningColour = 0xFFFFAA66;
constexpr int kStorageEntries = kPremiumListEntries;
constexpr int kRightPress = 3;
constexpr int kItemCodeWindow = 17936;
constexpr int kItemCodeLength = 16;
constexpr int kItemCodeDescription = 17952;
constexpr int kRequestKind = 17427;
constexpr int kGiftKind = 17492;
constexpr int kChargePromptWindow = 17473;

// The page the shop shows and its page count, in the shop's two page values.
int& Page(S& s) {
    // Returned by reference, so assigning to Page(s) or stepping it changes the scene's value
    // directly.
    return s.m_nCashShopValues[0];
}
int& PageCount(S& s) {
    return s.m_nCashShopValues[1];
}

// A missing button reads as an empty caption, so the heading can be built without further null
// tests.
const char* CaptionOf(const SButton* pButton) {
    return pButton != nullptr ? pButton->m_Sprite.szCaption : "";
}

// ":: tab ::", or ":: tab sub-tab ::" while the sub-tab row is meant to show.
void SetHeading(S& s, bool bWithSubTab) {
    const int tab = s.m_nCashShopTab;
    const SButton* button = tab >= 0 && tab < kTabCount ? s.m_pCashShopTabs[tab] : nullptr;
    const int sub = s.m_nCashShopSubTab;
    const SButton* subButton = sub >= 0 && sub < kSubTabCount ? s.m_pCashShopSubTabs[sub] : nullptr;
    // Room for two full captions plus the colons and spaces around them.
    char text[sizeof(SButton::m_Sprite.szCaption) * 2 + 16];
    if (bWithSubTab)
        std::snprintf(text, sizeof(text), ":: %s %s ::", CaptionOf(button), CaptionOf(subButton));
    else
        std::snprintf(text, sizeof(text), ":: %s ::", CaptionOf(button));
    field_ui::SetText(s.m_pCashShopControls[1], text);
}

SCursor* Cursor(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}
bool NothingDragged(S& s) {
    const SCursor* cursor = Cursor(s);
    // With no cursor there can be no drag, so that case counts as nothing dragged.
    return cursor == nullptr || cursor->m_nDragKind == kDragNothing;
}

// The name of a premium record, terminated within its field.
void NameOf(const PremiumItemRecord& record, char (&szOut)[sizeof(PremiumItemRecord::szName) + 1]) {
    // The name may fill its field with no terminator, which is why the output is one byte longer
    // than the field.
    std::memcpy(szOut, record.szName, sizeof(record.szName));
    szOut[sizeof(record.szName)] = '\0';
}

// The high and low halves of byFlags are separate: 0x13 is a special kind and also asks for
// warnings, 0x10 is special without them.
bool SpecialKind(const PremiumItemRecord& record) {
    return (record.byFlags >> 4) == 1;
}
bool AsksWarnings(const PremiumItemRecord& record) {
    return (record.byFlags & 0x0F) != 0;
}

// Call it after OpenMessageBox: the first value goes on the box, the second in the scene. With no
// box neither is stored.
void Keep(S& s, int nA, int nB) {
    if (s.m_pMessageBox == nullptr) return;
    s.m_pMessageBox->m_nValue = nA;
    s.m_nMessageBoxValue2 = nB;
}

// The premium storage entry: its item id and its flag byte.
int StoredId(int nCell) {
    return g_pObjectManager != nullptr
               ? static_cast<int>(g_pObjectManager->m_PremiumShopList[nCell][0] & 0xFFFF)
               : 0;
}
int StoredFlag(int nCell) {
    return g_pObjectManager != nullptr
               ? static_cast<int>((g_pObjectManager->m_PremiumShopList[nCell][0] >> 16) & 0xFF)
               : 0;
}

// The request boxes are used in place of the scene message box while pop-up messages are on.
bool RequestBoxesOn() {
    return g_Options.PopupMsg != 0;
}

// ---- the shop's page ----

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
constexpr int kStorageSlots = 24;
constexpr int kStorageColumns = 4;
constexpr uint32_t kHitColour = 0xFFFFAA00;
constexpr int kHintText = 1745;

// Offer group g (1..63) is enabled by bit g mod 8 of byte g / 8 of the mask; group 0 always is,
// and a group outside 0..63 never.
bool GroupEnabled(int nGroup) {
    if (nGroup == 0) return true;
    if (nGroup < 0 || nGroup > 63) return false;
    uint8_t mask[8];
    // The mask is the eight bytes starting at g_nPremiumValues[1], copied out so that it can be
    // read byte by byte. Group 10 is bit 2 of byte 1.
    std::memcpy(mask, &g_nPremiumValues[1], sizeof(mask));
    return ((mask[nGroup / 8] >> (nGroup % 8)) & 1) != 0;
}

// The goods ids the category (or the search) walks.
void RangeOf(S& s, bool bAll, int* pFirst, int* pLast) {
    const int category = s.m_nCashShopTab;
    // A search ignores the chosen tab and walks the whole table, as the search category does.
    if (bAll || category == kSearchCategory) {
        *pFirst = 0;
        *pLast = kPremiumItemCount - 1;
        return;
    }
    if (category == kSubTabCategory) {
        static constexpr int kSubRanges[4][2] = {{5001, 5099}, {5100, 5598}, {5600, 5798}, {5800, 5999}};
        // Clamped because the sub-tab indexes the table of four ranges directly.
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

// Switches both goods columns together; they are off while the suggestions are up and on again
// once those close.
void SetMouse(S& s, bool bReacts) {
    for (int id : {kLeftColumn, kRightColumn}) {
        if (SControl* column = s.ControlById(id)) column->Enable(bReacts ? 1 : 0);
    }
}

// Redraws one slot in both grids that show the storage. An id outside the goods table leaves the
// place empty.
void PlaceStorageCell(S& s, int nSlot) {
    const int id = StoredId(nSlot);
    for (int gridId : kGrids) {
        auto* grid = dynamic_cast<SGridBox*>(s.ControlById(gridId));
        if (grid == nullptr) continue;
        // Four columns, so slot 6 lands in column 2, row 1.
        const int column = nSlot % kStorageColumns;
        const int row = nSlot / kStorageColumns;
        // The removed icon is handed back to this code to free; deleting null is harmless when the
        // place was empty.
        delete grid->RemoveIconAt(column, row);
        if (id >= 1 && id < kPremiumItemCount) {
            auto* cell = new SListBoxPremiumItem(id, nSlot);
            // A return of 0 means the grid did not take the cell, so it is still ours and would
            // leak without the delete.
            if (grid->AddIconAt(cell, column, row) == 0) delete cell;
        }
    }
}

}  // namespace

// Turns a button id into a category, lights its tab in both layouts, returns to the first page and
// rebuilds the goods. Buttons 20490 and 17414 both choose tab 2.
int JFieldSceneAB::SelectCashShopTab(int nControlId) {
    int tab = -1;
    if (nControlId >= kFirstTab && nControlId < kFirstTab + kTabCount) tab = nControlId - kFirstTab;
    if (nControlId >= kFirstOtherLayoutTab && nControlId < kFirstOtherLayoutTab + kOtherLayoutTabs)
        tab = nControlId - kFirstOtherLayoutTab;
    if (tab < 0) return 1;
    // All tabs are put out first, so the previous choice need not be known.
    for (int k = 0; k < kTabCount; ++k) {
        SetTabButtonLook(m_pCashShopTabs[k], 0);
        if (k < kOtherLayoutTabs) SetTabButtonLook(ButtonById(*this, kFirstOtherLayoutTab + k), 0);
    }
    SetTabButtonLook(m_pCashShopTabs[tab], 1);
    if (tab < kOtherLayoutTabs) SetTabButtonLook(ButtonById(*this, kFirstOtherLayoutTab + tab), 1);
    m_nCashShopTab = tab;
    // The new category may have fewer pages, so the old page number must not carry over into the
    // refresh.
    Page(*this) = 0;
    const bool sub = tab == kSubTabCategory;
    // SetHeading reads m_nCashShopTab, so it has to run after the tab was stored.
    SetHeading(*this, sub);
    if (m_pCashShopSubWnd != nullptr) m_pCashShopSubWnd->Show(sub ? 1 : 0);
    RefreshPremiumShopPage();
    return 1;
}

int JFieldSceneAB::SelectCashShopSubTab(int nControlId) {
    const int sub = nControlId - kFirstSubTab;
    if (sub < 0 || sub >= kSubTabCount) return 1;
    for (int k = 0; k < kSubTabCount; ++k) {
        SButton* button = m_pCashShopSubTabs[k];
        if (button == nullptr) continue;
        // Only the text colour tells the chosen sub-tab apart; the button's own colour is white
        // for all of them.
        button->SetTextColor(k == sub ? kWhite : kGreyText);
        button->SetColor(kWhite);
    }
    m_nCashShopSubTab = sub;
    Page(*this) = 0;
    SetHeading(*this, true);
    if (m_pCashShopSubWnd != nullptr) m_pCashShopSubWnd->Show(1);
    RefreshPremiumShopPage();
    return 1;
}

// 17429 and 17430 step by one page, 20487's neighbours 20495 and 20496 jump to the first and last.
// The count is the one left by the last refresh.
int JFieldSceneAB::StepCashShopPage(int nControlId) {
    int& page = Page(*this);
    const int count = PageCount(*this);
    switch (nControlId) {
        case 17429:
            if (page > 0) --page;
            break;
        case 17430:
            // With no goods count is 0, so page 0 is not below -1 and stays where it is; the
            // last-page button relies on the same test.
            if (page < count - 1) ++page;
            break;
        case 20495:
            if (page > 0) page = 0;
            break;
        case 20496:
            if (page < count - 1) page = count - 1;
            break;
        default:
            return 1;
    }
    RefreshPremiumShopPage();
    return 1;
}

// Checks run from the click to the price: repeat guard, row, goods record, balance. Only then does
// one of the two kinds of question open, and nothing is bought here.
int JFieldSceneAB::AskCashShopPurchase(int nControlId, int nRow, int) {
    const DWORD now = GameTime();
    // Zero means no click yet. The unsigned difference stays right even when the clock wraps
    // round.
    if (m_dwCashShopClickTime != 0 && now - m_dwCashShopClickTime < kRepeatGuard) return 1;
    // Clears the other column's selection so that the two lists do not both show a chosen row.
    if (SListBox* other = ListById(*this, nControlId == kLeftList ? kRightList : kLeftList))
        other->SetSelection(-1);
    SListBox* list = ListById(*this, nControlId);
    if (list == nullptr || list->m_nButtonState != kListLeftDown || nRow < 0 || nRow >= list->m_sCount)
        return 1;
    const auto* row = dynamic_cast<const SListBoxPremiumItem*>(list->GetItem(nRow));
    if (row == nullptr) return 1;
    const PremiumItemRecord* record = game_tables::FindPremiumItem(row->m_nEntry);
    if (record == nullptr) return 1;
    const int item = row->m_nEntry;
    // The guard starts once a real goods record was found, so presses on empty places do not delay
    // the next click.
    m_dwCashShopClickTime = field_rules::RunningTime(now);
    // The discounted price serves both the balance test and the text of the question, so the two
    // agree.
    const int price = BASE_ApplyDiscount(record->nPrice, record->sDiscount);
    // The balance is the premium points the server last reported (shown in 17446).
    if (m_nCounterValue < price) {
        OpenMessageBox(*this, 17447, StrDef(930), StrDef(940));
        return 1;
    }
    // A non-zero byField2 forces the request box even when the option is off. This path returns
    // before Keep, as OpenRequest is given the item itself.
    if (RequestBoxesOn() || record->byField2 != 0) {
        // An open box of the kind is given the focus again rather than a second one.
        OpenRequest(*this, kRequestKind, item, 0);
        return 1;
    }
    char name[sizeof(PremiumItemRecord::szName) + 1];
    NameOf(*record, name);
    char grouped[32];
    FormatGroupedNumber(grouped, sizeof(grouped), price);
    char line[kStrDefLength + 48];
    std::snprintf(line, sizeof(line), "%s %s", grouped, StrDef(931));
    if (SpecialKind(*record))
        OpenMessageBox(*this, 17427, StrDef(33), name, kWhite, line, kWhite, StrDef(1699), kWarningColour);
    else
        OpenMessageBox(*this, 17427, StrDef(33), name, kWhite, line, kWhite);
    // The goods id stays with the box for the answer; the second value is reset to 0.
    Keep(*this, item, 0);
    return 1;
}

// Edition 1 takes the whole address from the settings, edition 4 joins text 935 and a configured
// query with a question mark, and other editions use text 935 alone.
int JFieldSceneAB::OpenChargePage() {
    const int edition = g_nEdition;
    if (edition == 1) {
        platform::OpenUrl(DeploySettings().GetText("web.charge_page.1"));
    } else if (edition == 4) {
        const std::string query = DeploySettings().GetText("web.charge_query.4");
        char address[512];
        // An address longer than the buffer is cut at 511 characters, never written past its end.
        std::snprintf(address, sizeof(address), "%s?%s", StrDef(935), query.c_str());
        platform::OpenUrl(address);
    } else {
        char address[kStrDefLength + 1] = {};
        CopyTextBounded(address, StrDef(935), sizeof(address));
        platform::OpenUrl(address);
    }
    Hide(*this, kChargePromptWindow);
    return 1;
}

int JFieldSceneB::AskPremiumStorageItem(int nCell) {
    if (nCell < 0 || nCell >= kStorageEntries) return 1;
    const auto* grid = dynamic_cast<const SGridBox*>(ControlById(17442));
    if (grid == nullptr || grid->m_nLastAction != kRightPress || !NothingDragged(*this)) return 1;
    const int id = StoredId(nCell);
    if (id < 0 || id >= kPremiumItemCount) return 1;
    const PremiumItemRecord& record = g_PremiumItem[id];
    char name[sizeof(PremiumItemRecord::szName) + 1];
    NameOf(record, name);
    if (RequestBoxesOn()) {
        if (StoredFlag(nCell) == 0 && !SpecialKind(record) && AsksWarnings(record))
            OpenMessageBox(*this, 17442, StrDef(932), name, kWhite, StrDef(1820), kWarningColour,
                           StrDef(1821), kWarningColour);
        else
            OpenMessageBox(*this, 17442, StrDef(932), name);
    } else if (AsksWarnings(record)) {
        OpenMessageBox(*this, 17442, StrDef(932), name, kWhite, StrDef(1700), kWarningColour);
    } else {
        OpenMessageBox(*this, 17442, StrDef(932), name);
    }
    Keep(*this, nCell, 0);
    return 1;
}

int JFieldSceneB::AskPremiumGift(int nCell) {
    if (nCell < 0 || nCell >= kStorageEntries) return 1;
    if (m_pPremiumWnd17489 == nullptr || m_pPremiumWnd17489->m_bVisible == 0) return 1;
    const int id = StoredId(nCell);
    const PremiumItemRecord* record = game_tables::FindPremiumItem(id);
    if (record == nullptr) return 1;
    char name[sizeof(PremiumItemRecord::szName) + 1];
    NameOf(*record, name);
    char chosen[sizeof(m_szNameField) + 1] = {};
    std::memcpy(chosen, m_szNameField, sizeof(m_szNameField));
    if (!RequestBoxesOn() || StoredFlag(nCell) != 0 || SpecialKind(*record)) {
        OpenMessageBox(*this, kGiftKind, StrDef(1004), name, kWhite, chosen, kWhite);
        Keep(*this, m_nChosenPlayer, nCell);
        return 1;
    }
    if (m_pMsgBox == nullptr) return 1;
    CopyTextBounded(m_RequestInputs.szName, chosen, sizeof(m_RequestInputs.szName));
    m_pMsgBox->ShowInfo(kGiftKind, id, m_nChosenPlayer, nCell);
    return 1;
}

int JFieldSceneAB::OpenItemCodeWindow() {
    // The prompt text and the list selection are reset even if the window itself is missing.
    field_ui::SetText(m_pCodeControls[0], StrDef(995));
    if (m_pCodeList != nullptr) m_pCodeList->SetSelection(0);
    if (m_pCodeWnd == nullptr) return 1;
    m_pCodeWnd->Show(1);
    Focus(*this, m_pCodeWnd);
    return 1;
}

int JFieldSceneAB::SelectItemCodeType(int, int nRow) {
    SListBox* list = m_pCodeList;
    if (list == nullptr || list->m_nButtonState != kListLeftDown) return 1;
    const auto* row = dynamic_cast<const SListBoxCountItem*>(list->GetItem(nRow));
    if (row == nullptr) return 1;
    field_ui::SetText(m_pCodeControls[0], StrDef(995));
    // The number is taken from the row, not from its position; SendItemCode later puts it in the
    // request.
    m_nItemCodeType = row->m_nCount;
    for (const CodeKind& kind : m_CodeKinds) {
        // The first kind with this number and a non-empty word gives the description. If there is
        // none, the old description stays.
        if (kind.nNumber != row->m_nCount || kind.szWord[0] == '\0') continue;
        char description[sizeof(kind.szWord) + 1] = {};
        std::memcpy(description, kind.szWord, sizeof(kind.szWord));
        SetTextOf(*this, kItemCodeDescription, description);
        break;
    }
    // The list closes after a choice, whether or not a description was found.
    list->Show(0);
    return 1;
}

int JFieldSceneAB::SendItemCode(int) {
    const DWORD now = GameTime();
    if (m_dwItemUseTime != 0 && now - m_dwItemUseTime < kRepeatGuard) return 1;
    char code[4 * 8 + 1] = {};
    for (SControl* edit : m_pCodeEdits) {
        const char* part = field_ui::TextOf(edit);
        if (part != nullptr) std::strncat(code, part, 8);
    }
    if (std::strlen(code) != kItemCodeLength) {
        ShowNoticeText(996);
        return 1;
    }
    if (BASE_FindEmptyInvenSlot(&OwnRecord()) < 0) {
        ShowNoticeText(998);
        return 1;
    }
    MSG_ItemCode msg{};
    msg.sType = static_cast<int16_t>(m_nItemCodeType);
    window_requests::PutText(msg.szCode, code);
    SendTypedRecord(msg, kMsgItemCode);
    Hide(*this, kItemCodeWindow);
    ClearFocus(*this);
    m_dwItemUseTime = field_rules::RunningTime(now);
    for (SControl* edit : m_pCodeEdits) {
        field_ui::SetText(edit, "");
    }
    return 1;
}

// Collects the goods of the category or search, sorts them and fills the two columns with one
// page. Changing the tab, sub-tab or page ends here, so m_nCashShopTab and Page must be set
// beforehand.
int JFieldSceneAB::RefreshPremiumShopPage() {
    g_nPremiumValues[0] = 1;
    const int category = m_nCashShopTab;
    if (category < 0 || category >= kCategories) return 1;
    std::fill(std::begin(m_nPremiumResultIds), std::end(m_nPremiumResultIds), 0);
    const bool searching = m_bPremiumSearchMode != 0;
    char typed[sizeof(m_szPremiumSearchText)];
    const size_t length =
        name_search::Lowered(m_szPremiumSearchText, sizeof(m_szPremiumSearchText) - 1, typed, sizeof(typed));
    // An empty search switches search mode off and leaves the columns as they are; the next
    // refresh shows the category again.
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
        // The search tab without a search lists kind 1 and, because g_nPremiumValues[0] was set to
        // 1 above, kinds 5 to 8 as well.
        if (category == kSearchCategory && !searching) {
            const int kind = record.byField5;
            if (kind != 1 && !(g_nPremiumValues[0] == 1 && kind >= 5 && kind <= 8)) continue;
        }
        if (record.szName[0] == '\0' || record.byField6 == 0) continue;
        NameOf(record, name);
        name_search::Lowered(name, sizeof(name), lowered, sizeof(lowered));
        // Both texts are lowered first, so the match ignores case. Text left over outside search
        // mode may give a hit too, but it filters nothing then.
        const bool hit = length > 0 && name_search::FindHit(lowered, typed, length) >= 0;
        // Counted before the group test, so a search whose matches all lie in disabled groups can
        // be told from one without matches.
        named += hit ? 1 : 0;
        // The byte is read as signed: 200 becomes -56, which GroupEnabled rejects as out of range.
        if (!GroupEnabled(static_cast<int8_t>(record.byField372))) continue;
        if (searching && !hit) continue;
        // The result list holds its 1000 ids; the search over all goods may find more.
        if (collected < kPremiumResultCount) m_nPremiumResultIds[collected++] = id;
    }
    if (searching && collected == 0) {
        if (named == 0)
            OpenMessageBox(*this, 0, StrDef(1614));
        else
            OpenMessageBox(*this, 0, StrDef(1612), StrDef(1613));
        // A failed search has not touched the columns, so the former text is put back to match the
        // goods still shown.
        std::memcpy(m_szPremiumSearchText, m_szPremiumLastSearch, sizeof(m_szPremiumSearchText));
        return 1;
    }
    SListBox* columns[2] = {Column(*this, kLeftColumn), Column(*this, kRightColumn)};
    for (SListBox* column : columns) {
        if (column != nullptr) column->Clear();
    }
    // Remembered once the result is accepted; this is the text a later failed search returns to.
    std::memcpy(m_szPremiumLastSearch, m_szPremiumSearchText, sizeof(m_szPremiumLastSearch));
    // Sorts just the collected ids; the zeros behind them would otherwise move to the front of the
    // pages.
    std::sort(m_nPremiumResultIds, m_nPremiumResultIds + collected,
              [](int a, int b) { return CompareCashShopRows(&a, &b) < 0; });
    const int page = Page(*this);
    // Page 1 covers results 8 to 15. Even positions go left and odd ones right, so the order reads
    // across the rows, four to a column.
    for (int i = page * kPerPage; i >= 0 && i < page * kPerPage + kPerPage && i < collected; ++i) {
        const int id = m_nPremiumResultIds[i];
        if (g_PremiumItem[id].szName[0] == '\0') break;
        if (SListBox* column = columns[i % 2]) column->AddItem(new SListBoxPremiumItem(id, 0));
    }
    // Rounded up: 17 goods make 3 pages, 16 make 2.
    PageCount(*this) = collected / kPerPage + (collected % kPerPage != 0 ? 1 : 0);
    char text[32];
    // The page is stored from 0 and shown from 1. An empty category reads "1 / 1" although its
    // stored count is 0.
    std::snprintf(text, sizeof(text), "%d / %d", page + 1, PageCount(*this) == 0 ? 1 : PageCount(*this));
    SetTextOf(*this, kPageLabel, text);
    // The rows have just been replaced, so the tooltip flag is dropped with them.
    g_bTooltipShown = 0;
    return 1;
}

void JFieldSceneB::RefreshPremiumStorage(int nSlot) {
    if (nSlot >= 0 && nSlot < kStorageSlots) {
        PlaceStorageCell(*this, nSlot);
        return;
    }
    for (int gridId : kGrids) {
        if (auto* grid = dynamic_cast<SGridBox*>(ControlById(gridId))) grid->Clear();
    }
    for (int slot = 0; slot < kStorageSlots; ++slot) {
        if (StoredId(slot) >= 1 && StoredId(slot) < kPremiumItemCount) PlaceStorageCell(*this, slot);
    }
}

// Rebuilds up to ten suggestions from the text in the search field. While there is text the goods
// columns are disabled; an emptied field hides the panel and enables them again.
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
    // Stops at the tenth match, so the suggestions are the matching goods with the lowest ids, not
    // the closest matches.
    for (int id = 0; id < kPremiumItemCount && rows < kSuggestionRows; ++id) {
        const PremiumItemRecord& record = g_PremiumItem[id];
        // Stricter than the page itself: goods with a price of 0 are not suggested.
        if (record.szName[0] == '\0' || record.nPrice == 0 || record.byField6 == 0) continue;
        // The cheap test first: most goods cannot hold the typed text at all.
        if (!name_search::MayHold(record.szName, strnlen(record.szName, sizeof(record.szName)), typed,
                                  length))
            continue;
        NameOf(record, name);
        name_search::Lowered(name, sizeof(name), lowered, sizeof(lowered));
        const int at = name_search::FindHit(lowered, typed, length);
        if (at < 0) continue;
        // The position found in the lowered copy is applied to the original name, so the row keeps
        // its capitals.
        name_search::MarkHit(name, at, field, length, row, sizeof(row));
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(rows)) : nullptr)
            item->SetTextWithHighlight(row, kHitColour);
        // The id is stored even if the list row is missing, keeping the position in this table
        // equal to the row number.
        m_sPremiumSuggestIds[rows++] = static_cast<int16_t>(id);
    }
    // Rows left from a longer list are blanked and their ids set to 0, which PickPremiumSuggestion
    // refuses.
    for (int k = rows; k < kSuggestionRows; ++k) {
        if (auto* item = list != nullptr ? dynamic_cast<SListBoxColorItem*>(list->GetItem(k)) : nullptr)
            item->SetTextWithHighlight(" ", kHitColour);
        m_sPremiumSuggestIds[k] = 0;
    }
    Show(*this, kSuggestionPanel);
    return 1;
}

int JFieldSceneAB::PickPremiumSuggestion(int nRow) {
    if (nRow < 0 || nRow >= kSuggestionRows) return 1;
    const int id = m_sPremiumSuggestIds[nRow];
    if (id < 1 || id >= kPremiumItemCount) return 1;
    char name[sizeof(PremiumItemRecord::szName) + 1];
    NameOf(g_PremiumItem[id], name);
    // Puts the whole name in the field but does not start the search; the focus returns there for
    // the player to go on.
    SetTextOf(*this, kSearchField, name);
    Hide(*this, kSuggestionPanel);
    SetMouse(*this, true);
    FocusId(*this, kSearchField);
    m_dwPremiumPickTime = GameTime();
    return 1;
}

// Opens or closes the window, unless the shop is blocked, which gives a notice, or the feature is
// off, which does nothing.
int JFieldSceneAB::TogglePremiumShop() {
    if (m_bShopBlocked != 0) {
        ShowNoticeText(1011);
        return 1;
    }
    if (m_bPremiumFeature == 0) return 1;
    SControl* window = ControlById(kWindow);
    if (window == nullptr) return 1;
    window->Show(window->m_bVisible != 0 ? 0 : 1);
    // Read again after Show, so from here on m_bVisible is the new state.
    if (window->m_bVisible != 0) {
        Focus(*this, window);
    } else {
        // The active window is cleared only if it is this one, so closing the shop does not take
        // that place from another window.
        if (m_pControlContainer != nullptr && m_pControlContainer->m_pActiveWindow == window)
            m_pControlContainer->m_pActiveWindow = nullptr;
        ClearFocus(*this);
        // The suggestion panel is hidden by its own id, so it does not stay behind when the shop
        // closes.
        Hide(*this, kSuggestionPanel);
    }
    m_bPremiumHintShown = 1;
    // The hint replaces whatever was typed, on opening and closing alike.
    SetTextOf(*this, kSearchField, StrDef(kHintText));
    // Sent on opening only, and not in edition 1.
    if (window->m_bVisible != 0 && g_nEdition != 1) SendRequest200A();
    return 1;
}
