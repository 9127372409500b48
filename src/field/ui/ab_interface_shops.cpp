// The AB layer's trade windows, with the most pre-filled lists of the layer: the auction window
// (durations, categories, level ranges), the personal shop with its sale, duration and search
// windows, the mailbox, window 18800 and the cash shop with its tabs and search box.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/edition.h"
#include "data/exp_tables.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/ab_interface_steps.h"
#include "render/colours.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/social_rows.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace field_ui::ab {
namespace {

constexpr uint32_t kChoiceColour = 0xFFF0F0F0;
constexpr uint8_t kChoiceBox = 210;
constexpr int kChoiceStyle = 3;
constexpr uint8_t kChoiceAlignment = 1;
// String id of the text put with a number of hours, both in list rows and in the chosen duration.
constexpr int kHoursText = 80;
// Row i draws record i, so this number must not exceed the number of sale records in the shop
// data.
constexpr int kSaleRows = 40;
constexpr int kMailRows = 8;
constexpr uint32_t kUnselectedCaption = 0xFF666666;
constexpr uint32_t kTitleColour = 0xFF8AA6DE;

// A choice row of the trade windows' drop-down lists.
void AddChoiceRow(SControl* pList, const char* szText, int nWidth = 110) {
    AddTextRow(pList, szText, kChoiceColour, nWidth, 16, kChoiceBox, kChoiceStyle, kChoiceAlignment);
}

void AddHoursRows(SControl* pList, std::initializer_list<int> hours) {
    // Room for a full table string plus the number in front of or behind it.
    char text[kStrDefLength + 16];
    for (int h : hours) {
        FormatNumberAndText(text, sizeof(text), h, kHoursText);
        AddChoiceRow(pList, text);
    }
}

// A trade window hidden and centred, its tabs bound with the unselected look and its pages bound
// and hidden.
template <size_t N>
void TabbedWindowStart(JFieldSceneAB& w, const Binder& b, const Screen& screen, SControl* pWindow,
                       SButton* (&pTabs)[N], int nFirstTab, SControl* (&pPages)[N], int nFirstPage) {
    // N is deduced from both arrays, so a window needs as many pages as tabs, and page k belongs
    // to tab k. On return no tab is marked and no page is visible; the caller marks tab 0 and
    // shows its page once its lists are filled.
    Hide(pWindow);
    Centre(pWindow, screen);
    b.BindRange(pTabs, nFirstTab);
    b.BindRange(pPages, nFirstPage);
    for (size_t k = 0; k < N; ++k) {
        w.SetTabButtonLook(pTabs[k], 0);
        Hide(pPages[k]);
    }
}

// Lists are filled before the first tab is selected, and each stored start value is set to match
// the text shown for it: levels 1 to the cap, and 24 hours. A change to one needs the same change
// to the other.
void AuctionWindow(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pAuctionWnd, 17153);
    if (window == nullptr) return;
    TabbedWindowStart(w, b, screen, window, w.m_pAuctionTabs, 17156, w.m_pAuctionPages, 17159);
    SListBox** lists = w.m_pAuctionLists;
    SControl** c = w.m_pAuctionControls;
    b.BindIds(w.m_pAuctionLists, {17189, 17194, 17199, 17209, 17210, 17221, 17247, 17256});
    b.BindIds(w.m_pAuctionControls,
              {17163, 17186, 17188, 17191, 17193, 17196, 17198, 17203, 17204, 17207, 17208, 17217,
               17222, 17239, 17243, 17245, 17246, 17250, 17252, 17257, 17266, 17268, 17271, 17273});
    Hide(c[16]);
    SetHoverSelection(lists[6]);
    AddHoursRows(lists[6], {4, 12, 24});

    const int cap = MaxLevel;
    w.m_nAuctionLevels[0] = 1;
    w.m_nAuctionLevels[1] = cap;
    SetHoverSelection(lists[0]);
    // Seven rows from consecutive string ids. The first, 827, is also shown as the current choice.
    for (int text = 827; text <= 833; ++text) AddChoiceRow(lists[0], StrDef(text));
    SetText(c[1], StrDef(827));
    SetHoverSelection(lists[1]);
    SetHoverSelection(lists[2]);
    w.BuildAuctionList();
    // The last multiple of 10 below the cap gives way to the cap itself.
    const int steps = cap / 10;
    // With a cap of 75 steps is 7 here, where the personal shop rounds up to 8; with a cap of 80
    // both use 8.
    FillLevelList(lists[3], c[9], steps, 45, 16, cap);
    if (lists[4] != nullptr) {
        // The returned text is copied to a local buffer, with one byte more than the limit for the
        // terminator, and then shown as the upper level.
        char last[kControlTextLimit + 1];
        CopyControlText(last, FillLevelList(lists[4], c[10], steps, 45, 16, cap), kControlTextLimit);
        SetText(c[8], last);
    }

    w.SelectAuctionWindowTab(0);
    // Control 17246 was hidden at the start and is hidden again here, so it ends up hidden
    // whatever the tab selection did to it.
    Hide(c[16]);
    // 24 is the last of the hours offered above. The caption is formatted the same way as the
    // rows, so both read alike.
    w.m_nAuctionDuration = 24;
    char text[kStrDefLength + 16];
    FormatNumberAndText(text, sizeof(text), 24, kHoursText);
    SetText(c[15], text);
    // Needed because TabbedWindowStart left every tab plain and every page hidden.
    w.SetTabButtonLook(w.m_pAuctionTabs[0], 1);
    Show(w.m_pAuctionPages[0], 1);

    SetEditReports(c[14], kReportEdits);
    SetRowTooltips(lists[5]);
    SetRowTooltips(lists[7]);
    w.m_nAuctionSelection = -1;
}

// The records are cleared in place, so sale rows that hold a pointer to them keep pointing at the
// same memory. The scene's own record is cleared even without an object manager.
void ClearPersonalShopRecords(JFieldSceneAB& w) {
    if (g_pObjectManager != nullptr)
        std::memset(&g_pObjectManager->m_PersonalShop, 0, sizeof(g_pObjectManager->m_PersonalShop));
    std::memset(w.m_ShopRecord, 0, sizeof(w.m_ShopRecord));
}

void ShopCategoryLists(JFieldSceneAB& w) {
    SListBox** lists = w.m_pShopLists;
    SControl** c = w.m_pShopControls;
    SetHoverSelection(lists[0]);
    // The rows take the width of control 18980, or 0 when it is missing.
    const int width = c[1] != nullptr ? c[1]->m_sW : 0;
    // A name may fill its table entry with no terminator, so the print is limited to the entry's
    // size and the buffer has one byte more.
    char name[sizeof(g_szSaleTypeName[0]) + 1];
    for (const auto& type : g_szSaleTypeName) {
        std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(type)), type);
        // Unused entries get no row, so a row's position can differ from the type's index in the
        // table.
        if (name[0] != '\0') AddChoiceRow(lists[0], name, width);
    }
    std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(sizeof(g_szSaleTypeName[0])),
                  g_szSaleTypeName[0]);
    SetText(c[0], name);
    SetHoverSelection(lists[1]);
    SetHoverSelection(lists[2]);
    w.RefreshSaleCategoryLists();
}

void ShopLevelAndCountLists(JFieldSceneAB& w) {
    SListBox** lists = w.m_pShopLists;
    SControl** c = w.m_pShopControls;
    // The count below is rounded up: a cap of 75 gives 7 + 1 = 8 steps, while 80 gives 8 with
    // nothing added.
    const int cap = MaxLevel;
    // A cap that is not a multiple of 10 keeps every multiple below it.
    const int steps = cap / 10 + (cap % 10 != 0 ? 1 : 0);
    if (lists[3] != nullptr) {
        FillLevelList(lists[3], c[8], steps, 35, 16, cap);
        // Shows the same lower level that PersonalShop stores as the first of its four values.
        SetText(c[6], "1");
    }
    if (lists[4] != nullptr) {
        char last[kControlTextLimit + 1];
        CopyControlText(last, FillLevelList(lists[4], c[9], steps, 35, 16, cap), kControlTextLimit);
        SetText(c[7], last);
    }
    char text[16];
    // Lists 5 and 6 offer the numbers 0 to 15, the same range PersonalShop stores as its third and
    // fourth values. Each list has a control with the id just before its own, 19006 or 19011,
    // which is made 5 higher than the list.
    for (int k = 5; k < 7; ++k) {
        SListBox* list = lists[k];
        if (list == nullptr) continue;
        SetHoverSelection(list);
        SetListRows(list, 16, 16);
        Resize(list, 35, 272);
        Resize(c[k == 5 ? 11 : 13], 35, 277);
        for (int n = 0; n < 16; ++n) {
            std::snprintf(text, sizeof(text), "%d", n);
            AddTextRow(list, text, kWhite, 35, 16);
        }
    }
}

void ShopSaleLists(JFieldSceneAB& w, const Binder& b) {
    SListBox** sales = w.m_pShopSaleLists;
    SControl** c2 = w.m_pShopControls2;
    b.BindIds(w.m_pShopSaleLists, {19017, 19048});
    b.BindIds(w.m_pShopControls2, {19031, 19035, 19037, 19042, 19044, 18955, 19018, 19049});
    SetEditReports(c2[1], kReportEdits);
    SetEditDigitsOnly(c2[1]);
    for (SListBox* list : w.m_pShopSaleLists) SetRowTooltips(list);
    if (SListBox* list = sales[0]) {
        // Sale row i draws sale record i of the shop records (nothing while it is empty).
        const auto* records =
            g_pObjectManager != nullptr
                ? reinterpret_cast<const SaleEntry*>(g_pObjectManager->m_PersonalShop.SaleRecords)
                : nullptr;
        // All 40 rows are made once. Each keeps the record array and its index, so it draws
        // whatever the record holds at the time and no row has to be added for a new sale.
        for (int i = 0; i < kSaleRows; ++i) {
            auto* row = new SListBoxSaleItem(records, "", i);
            // Keeps the record number with the row, so it can still be told once sorting has moved
            // the row.
            row->m_nValue = i;
            list->AddItem(row);
        }
        // The list and its scroll bar keep separate positions, so both are set back to the top.
        list->SetTopIndex(0);
        if (list->m_pScrollBar != nullptr) list->m_pScrollBar->SetPosition(0);
    }
    for (SListBox* list : w.m_pShopSaleLists) {
        if (list != nullptr) list->m_bySortMode = kSortAuction;
    }
}

// Records are cleared first, then the parts are bound, the lists filled and the first tab shown.
// The stored filter values must agree with the texts the list helpers put on show. The duration
// and search windows are set up last, each only if it exists.
void PersonalShop(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pShopWnd, 18945);
    if (window == nullptr) return;
    ClearPersonalShopRecords(w);
    TabbedWindowStart(w, b, screen, window, w.m_pShopTabs, 18948, w.m_pShopPages, 18951);
    SControl** c = w.m_pShopControls;
    b.BindIds(w.m_pShopControls, {18978, 18980, 18983, 18985, 18988, 18990, 18995, 18996, 18999, 19000, 19004,
                                  19006, 19009, 19011, 19015, 19016});
    // Lowest and highest level, then lowest and highest number from the 0 to 15 lists. The copy
    // needs m_nShopValues to hold at least four 32-bit values.
    const int32_t values[4] = {1, MaxLevel, 0, 15};
    std::memcpy(w.m_nShopValues, values, sizeof(values));
    b.BindIds(w.m_pShopLists, {18981, 18986, 18991, 19001, 19002, 19007, 19012});
    SetListRows(w.m_pShopLists[0], 17, 17);
    // In these editions three of the texts get a balloon, all with the width of the first.
    // Controls that are not an SText are passed over.
    if (g_nEdition == 6 || g_nEdition == 1) {
        const int width = c[0] != nullptr ? c[0]->m_sW : 0;
        for (int k : {0, 2, 4}) {
            if (auto* text = dynamic_cast<SText*>(c[k])) text->CreateBalloon(ToControlCoord(width));
        }
    }
    ShopCategoryLists(w);
    ShopLevelAndCountLists(w);
    w.CloseSaleFilterLists(0);
    w.SetTabButtonLook(w.m_pShopTabs[0], 1);
    Show(w.m_pShopPages[0], 1);
    ShopSaleLists(w, b);

    if (SControl* durations = b.Bind(w.m_pShopDurationWnd, 19038)) {
        SListBox* list = b.Bind(w.m_pShopDurationList, 19039);
        SetHoverSelection(list);
        AddHoursRows(list, {6, 12, 24, 48, 72});
        // Row 2 counted from 0 is 24 hours, so the rows must be added before this call and their
        // order kept.
        w.SelectSaleDuration(2);
        Hide(durations);
    }
    w.m_nShopSelection = -1;

    if (b.Bind(w.m_pShopSearchWnd, 19073) != nullptr) {
        w.m_nShopSearchRows = 0;
        SControl** search = w.m_pShopSearchControls;
        b.BindIds(w.m_pShopSearchControls, {19075, 19076, 19077});
        AddMarkupRows(search[2], 10);
        SetEditReports(search[0], kReportEditsAndComposition);
        Hide(search[1]);
    }
}

// The rows are made before the page is refreshed, so the refresh finds them in the list. The
// window is hidden last.
void Mailbox(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pMailWnd, 17297);
    if (window == nullptr) return;
    Centre(window, screen);
    SControl** c = w.m_pMailControls;
    b.BindRange(w.m_pMailTabs, 17299);
    SListBox* list = b.Bind(w.m_pMailList, 17303);
    SetHoverSelection(list);
    b.BindIds(w.m_pMailControls,
              {17301, 17308, 17310, 17311, 17313, 17317, 17319, 17320, 17321, 17325, 17327, 17328,
               17345, 17350, 17352, 17354, 17355, 17356, 17358, 17359, 17360, 17362, 17363});
    Hide(c[22]);
    SetEditImeOpen(c[5]);
    SetEditImeOpen(c[6]);
    // Entry 7, id 17320, is a list whose own edit box takes the setting, so it has to be reached
    // through the list type.
    if (auto* receivers = dynamic_cast<SListBox*>(c[7])) SetEditImeOpen(receivers->m_pEditBox);
    w.SetTabButtonLook(w.m_pMailTabs[0], 1);
    w.SetTabButtonLook(w.m_pMailTabs[1], 0);
    if (list != nullptr) {
        // The number of rows is fixed at one page and does not depend on how many mails there are.
        for (int k = 0; k < kMailRows; ++k) list->AddItem(new SListBoxMailItem);
    }
    w.RefreshMailPage();
    SetEditDigitsOnly(c[9]);
    Hide(c[4]);
    Hide(c[12]);
    Hide(window);
}

// Writes the current tab's caption between colons, so "Hats" becomes ":: Hats ::". It reads the
// tab number, the tabs and control 1, which must all be set before.
void CashShopTitle(JFieldSceneAB& w) {
    auto* title = dynamic_cast<SText*>(w.m_pCashShopControls[1]);
    if (title == nullptr) return;
    const SButton* tab = w.m_pCashShopTabs[w.m_nCashShopTab];
    // sizeof takes the array's size from its type without reading through tab, which may be null.
    // The 8 extra bytes hold the six added characters and the terminator.
    char text[sizeof(tab->m_Sprite.szCaption) + 8];
    std::snprintf(text, sizeof(text), ":: %s ::", tab != nullptr ? tab->m_Sprite.szCaption : "");
    title->SetText(text);
}

void CashShopSearch(JFieldSceneAB& w, const Binder& b) {
    SControl** c = w.m_pCashShopControls;
    b.BindRange(w.m_pCashShopPageButtons, 20480);
    for (SButton* button : w.m_pCashShopPageButtons) Hide(button);
    c[10] = b.Find(20484);
    Hide(c[11] = b.Find(20485));
    SControl* box = c[10];
    // Without the search box the rest is skipped, and entries 12 and 13 are not set here.
    if (box == nullptr) return;
    c[12] = b.Find(20486);
    c[13] = b.Find(20487);
    SetEditReports(box, kReportEditsAndComposition);
    Hide(c[11]);
    SetText(box, StrDef(1745));
    AddMarkupRows(c[12], 10);
    w.m_bPremiumSearchMode = 0;
    // The box's own focus flag and the container's focus are set together so that they agree.
    box->SetFocused(1);
    if (w.m_pControlContainer != nullptr) w.m_pControlContainer->SetFocus(box);
}

// The control array is filled out of order because some steps need single entries early, and
// CashShopSearch fills entries 10 to 13 in between. Places, sizes and images are set afterwards in
// code and replace those of the loaded layout.
void CashShop(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    SControl* window = b.Bind(w.m_pCashShopWnd, 17409);
    if (window == nullptr) return;
    b.BindRange(w.m_pCashShopTabs, 20488);
    for (SButton* tab : w.m_pCashShopTabs) w.SetTabButtonLook(tab, 0);
    // Must be set before the title is written, because the title shows the caption of this tab.
    w.m_nCashShopTab = g_nEdition == 2 ? 3 : 0;
    w.SetTabButtonLook(w.m_pCashShopTabs[w.m_nCashShopTab], 1);
    w.m_nCashShopValues[0] = w.m_nCashShopValues[1] = 0;
    SControl** c = w.m_pCashShopControls;
    // Looked up ahead of the others, as CashShopTitle writes to it.
    c[1] = b.Find(17425);
    CashShopTitle(w);
    for (int k = 2; k < 5; ++k) c[k] = b.Find(17424 + k);
    for (int k = 3; k < 5; ++k) {
        SetRowTooltips(c[k]);
        SetHoverSelection(c[k]);
    }
    c[7] = b.Find(17431);
    c[8] = b.Find(17442);
    c[9] = b.Find(17446);
    Hide(window);
    Centre(window, screen);
    w.m_nCashShopValues[2] = 0;
    CashShopSearch(w, b);
    c[5] = b.Find(17429);
    c[6] = b.Find(17430);
    c[14] = b.Find(20495);
    c[15] = b.Find(20496);
    Hide(c[2]);
    Hide(c[0] = b.Find(17418));

    // The two lists stand side by side with four rows each: the first covers x 8 to 238 and the
    // second starts at 242, a gap of 4.
    for (int k = 3; k < 5; ++k) {
        SetListRows(c[k], 4, 4);
        Place(c[k], k == 3 ? 8 : 242, 29);
        Resize(c[k], 230, 367);
    }
    if (auto* title = dynamic_cast<SText*>(c[1])) {
        // At y -22 and 23 high, all but one pixel of the title lies above y 0.
        Place(title, 0, -22);
        title->m_bHasBackground = 1;
        title->SetBackgroundColor(kWhite);
        title->SetBackgroundImage(374);
        Resize(title, 684, 23);
        title->SetColor(kTitleColour);
    }
    // CashShopSearch hid these buttons, so this has to come after it for them to end up visible.
    for (SButton* button : w.m_pCashShopPageButtons) {
        Show(button, 1);
        if (button != nullptr) button->m_bGreyCaption = 1;
    }
    // Each entry gives x, y and image. Both arrows fall within the width of control 7 below, which
    // spans x 181 to 304.
    static constexpr int kArrows[2][3] = {{205, 404, 377}, {267, 404, 378}};
    for (int k = 0; k < 2; ++k) {
        SControl* arrow = c[5 + k];
        if (arrow == nullptr) continue;
        Place(arrow, kArrows[k][0], kArrows[k][1]);
        SetImage(arrow, kArrows[k][2]);
        Resize(arrow, 13, 13);
    }
    Resize(c[7], 123, 19);
    Place(c[7], 181, 400);

    SControl* sub = b.Bind(w.m_pCashShopSubWnd, 17477);
    b.BindRange(w.m_pCashShopSubTabs, 17478);
    // Every sub-tab gets the grey caption first; the chosen one turns white at the end.
    for (SButton* tab : w.m_pCashShopSubTabs) {
        if (tab == nullptr) continue;
        tab->SetTextColor(kUnselectedCaption);
        tab->SetColor(kWhite);
    }
    Hide(sub);
    // Five editions start on sub-tab 1, all others on sub-tab 2.
    const bool first =
        g_nEdition == 2 || g_nEdition == 7 || g_nEdition == 9 || g_nEdition == 10 || g_nEdition == 11;
    w.m_nCashShopSubTab = first ? 1 : 2;
    if (SButton* tab = w.m_pCashShopSubTabs[w.m_nCashShopSubTab]) {
        tab->SetTextColor(kWhite);
        tab->SetColor(kWhite);
    }
}

}  // namespace

// The trade windows are built one after another, and a missing one does not stop the next.
void BuildTradeWindows(JFieldSceneAB& w, const Binder& b, const Screen& screen) {
    AuctionWindow(w, b, screen);
    PersonalShop(w, b, screen);
    // Set before Mailbox, so the values are in place when it refreshes its page and also hold when
    // the mail window is missing.
    w.m_nMailSelection = -1;
    w.m_byMailValue = 255;
    Mailbox(w, b, screen);
    if (SControl* window = b.Bind(w.m_pWnd18800, 18800)) {
        Hide(window);
        b.BindIds(w.m_pWnd18800Controls, {18802, 18803});
        w.m_wLetterItemSlot = -1;
        w.m_byLetterItemVariant = 0;
    }
    CashShop(w, b, screen);
}

}  // namespace field_ui::ab
