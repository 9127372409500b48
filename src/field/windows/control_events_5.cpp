// The fifth and last stage of the world scene's control events: the premium shop's sort keys,
// search and categories, the title list, the account web pages, the exchange event window and the
// puzzle window with its exchange counter. Every pair ends here with the answer 1 unless its row
// says otherwise.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/embedded_browser.h"
#include "base/framework_utils.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/server_tables.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/ui_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
using R = Row<S>;
constexpr int kSortButtons = 4;
constexpr int kTextLevelTooLow = 2024;
constexpr int kPuzzleCoupons = 24;
constexpr int kPuzzleGoodsRecords = 400;
constexpr int kPuzzleGoodsSize = 16;
constexpr int kPuzzleCouponSize = 100;
constexpr int kPuzzleCouponName = 36;
constexpr int kPuzzleNameLength = 64;
constexpr int kModeMakeCoupons = 1;
constexpr int kModeRegisterPieces = 0;
constexpr int kAddressSize = 2048;
constexpr uint32_t kTitleColour = 0xFFE4A380;

// ---- the premium shop ----

void MarkSortButtons(S& s, int nCurrent) {
    // Selects one button and releases the others. A value of -1 matches none and releases all
    // four.
    for (int k = 0; k < kSortButtons; ++k) {
        if (SButton* button = ButtonById(s, 20480 + k)) button->SetSelected(k == nCurrent ? 1 : 0);
    }
}

// The sort buttons: each press of one flips the direction of its order.
void SelectCashShopSortKey(S& s, int nId, int) {
    g_nCashShopSortKey = nId - 20480;
    // Outside search mode, choosing key 0 also drops leftover search text before the page is built
    // again.
    if (g_nCashShopSortKey == 0 && s.m_bPremiumSearchMode == 0) s.m_szPremiumSearchText[0] = '\0';
    MarkSortButtons(s, g_nCashShopSortKey);
    // There is one direction flag for the four keys together, so going from one button to another
    // flips it as well.
    g_bCashShopSortFlag = g_bCashShopSortFlag != 0 ? 0 : 1;
    // The refresh comes last because it takes no argument and has to find the new key and
    // direction already set.
    s.RefreshPremiumShopPage();
}

// SearchCashShop does nothing while the search mode is set, so this must run before a new search
// can start from the box.
void ClearCashShopSearch(S& s) {
    s.m_bPremiumSearchMode = 0;
    s.m_szPremiumSearchText[0] = '\0';
}

// The search box's first event takes its hint text away.
void ClearCashShopHint(S& s) {
    // The flag makes this happen once. Later events must not empty the box again, or they would
    // wipe what the player typed.
    if (s.m_bPremiumHintShown == 0) return;
    s.m_bPremiumHintShown = 0;
    SetTextOf(s, 20484, "");
}

// The search button looks for the typed text, never for the hint, from the first page.
void SearchCashShop(S& s, int, int) {
    const char* typed = TextOf(s, 20484);
    // Three cases end here: nothing typed, the hint still in the box, or a search already active.
    if (typed[0] == '\0' || s.m_bPremiumHintShown != 0 || s.m_bPremiumSearchMode != 0) return;
    s.m_nCashShopValues[0] = 0;
    s.m_bPremiumSearchMode = 1;
    Hide(s, 17477);
    // The text is copied before the box is emptied on the next line, since typed was read from
    // that same box.
    CopyTextBounded(s.m_szPremiumSearchText, typed, sizeof(s.m_szPremiumSearchText));
    SetTextOf(s, 20484, "");
    s.RefreshPremiumShopPage();
}

// Leaves the search, goes back to sort key 0 and releases the sort buttons before the tab is
// chosen. The direction flag keeps its last value.
int SelectCashShopCategory(S& s, int nId, int) {
    Hide(s, 17477);
    ClearCashShopSearch(s);
    g_nCashShopSortKey = 0;
    MarkSortButtons(s, -1);
    return s.SelectCashShopTab(nId);
}

// ---- titles ----

void AskFeaturedTitle(S& s, int, int) {
    // Without the own character in the scene there is no title to ask about, so no box opens.
    if (s.m_pMyHuman == nullptr) return;
    char line[kStrDefLength] = {};
    FormatTableText(line, sizeof(line), StrDef(2324), static_cast<int>(s.OwnRecord().byActiveTitle));
    OpenMessageBox(s, 29628, StrDef(1877), StrDef(1878), 0xFFFFFFFF, line, kTitleColour);
}

// ---- web pages with the account: the address never carries the account's password ----

void OpenAccountPage(S& s, int nAddressText, int nCaptionText, bool bWithSlot) {
    // Characters below level 1 get a notice, and the web window stays closed.
    if (s.OwnRecord().sLevel < 1) {
        s.ShowNoticeText(kTextLevelTooLow);
        return;
    }
    char address[kAddressSize] = {};
    const int server = CurrentChannelIndex;
    // The two address texts expect different arguments. The first takes 3, the server, the account
    // name, an empty text and the character slot; the second starts with the server and ends with
    // the scene's page text. The flag must therefore fit the text number given, as in the rows
    // 25088 and 25089.
    if (bWithSlot)
        FormatTableText(address, sizeof(address), StrDef(nAddressText), 3, server, LoginAccountName, "",
                        static_cast<int>(g_nSelectedSlot));
    else
        FormatTableText(address, sizeof(address), StrDef(nAddressText), server, LoginAccountName, "",
                        s.m_szWebPageText);
    SetTextOf(s, 17474, StrDef(nCaptionText));
    Show(s, 17473);
    // The browser may be missing. In that case the window with its caption is shown, but no page
    // is loaded.
    if (g_pApp != nullptr && g_pApp->m_pBrowser != nullptr)
        g_pApp->m_pBrowser->ShowWebPage(address, nullptr, 1);
}

// ---- the exchange event window ----

void OpenExchangeRequest(S& s, int, int) {
    const SControl* rewards = s.ControlById(28706);
    // The argument is 1 when control 28706 exists and is hidden. If it is visible or missing, the
    // argument is 0.
    s.OnWindow28704Button(rewards != nullptr && rewards->m_bVisible == 0 ? 1 : 0);
}

// A slot of the exchange event window: the item work decides whether the request may go out.
int AskExchangeSlot(S& s, int nRow, int nSlot) {
    switch (s.CheckEventTradeReward(nRow, nSlot)) {
        case 0: {
            MSG_ExchangeSlot msg{};
            msg.nKind = 2;
            msg.nRow = nRow;
            msg.nSlot = nSlot;
            SendTypedRecord(msg, kMsgEventEntryFlags);
            return 1;
        }
        case 1:
            s.ShowNoticeText(nRow == 0 ? 2239 : 2240);
            return 0;
        case 2:
            s.ShowNoticeText(2241);
            return 0;
        case 3:
            s.ShowNoticeText(173);
            return 0;
        default:
            return 1;
    }
}

// ---- the puzzle: goods bought with coupons, and the exchange dialog's counter ----

int32_t ReadInt32(const uint8_t* pBytes) {
    int32_t value = 0;
    // The tables are plain bytes, so the number is copied out instead of being read through an int
    // pointer, which would need correct alignment.
    std::memcpy(&value, pBytes, sizeof(value));
    return value;
}

// A 64-byte name of a puzzle table, terminated.
void TableName(const uint8_t* pName, char (&szOut)[kPuzzleNameLength + 1]) {
    // The parameter is a reference to an array of 65 characters, so a smaller buffer does not
    // compile and the terminator has its place.
    std::memcpy(szOut, pName, kPuzzleNameLength);
    szOut[kPuzzleNameLength] = '\0';
}

int AskPuzzleGoods(S& s, int, int) {
    const SListBox* list = ListById(s, 29523);
    // The selection must be a row that exists now; with -1 or a number past the end, nothing is
    // asked.
    if (list == nullptr || list->m_nSelection < 0 || list->m_nSelection >= list->m_sCount) return 0;
    const int row = list->m_nSelection;
    if (row >= kListRowLimit) return 0;
    // The list shows a selection of the goods, so the row is first turned into a record number.
    // Record 3 then starts at byte 48 of the shop table.
    const int record = s.m_nPuzzleGoodsRecords[row];
    if (record < 0 || record >= kPuzzleGoodsRecords) return 0;
    const uint8_t* goods = g_PuzzleShop + record * kPuzzleGoodsSize;
    const int32_t key = ReadInt32(goods);
    const int32_t item = ReadInt32(goods + 4);
    const int32_t coupon = ReadInt32(goods + 8);
    const int32_t price = ReadInt32(goods + 12);
    // The coupon number is used with - 1 as an index below. A 0 or a number above 24 would read
    // outside the counts and the names.
    if (coupon < 1 || coupon > kPuzzleCoupons) return 0;
    char line[kStrDefLength] = {};
    // Too few coupons lead to a box with purpose 0 that names the coupon needed. Having exactly
    // the price is enough to go on.
    if (s.m_nPuzzleCouponCounts[coupon - 1] < price) {
        char name[kPuzzleNameLength + 1];
        TableName(g_PuzzleCoupon + (coupon - 1) * kPuzzleCouponSize + kPuzzleCouponName, name);
        FormatTableText(line, sizeof(line), StrDef(2314), name);
        OpenMessageBox(s, 0, line);
        if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = key;
        return 1;
    }
    int first = record;
    // Finds the lowest record that sells the same item. If records 12 and 40 both hold it, the box
    // carries 12 for either. The search cannot fail, because the chosen record matches itself.
    for (int i = 0; i < kPuzzleGoodsRecords; ++i) {
        if (ReadInt32(g_PuzzleShop + i * kPuzzleGoodsSize + 4) == item) {
            first = i;
            break;
        }
    }
    const ItemRecord* goods_item = game_tables::FindItem(item);
    // An item missing from the item table gives an empty name, so the question still opens.
    FormatTableText(line, sizeof(line), StrDef(2313), goods_item != nullptr ? goods_item->szName : "");
    OpenMessageBox(s, 29524, line);
    if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = first;
    return 1;
}

void SendPuzzleExchange(S& s, int, int) {
    if (s.m_nPuzzleExchangeAmount > 0) {
        int sub_kind = 0;
        if (s.m_nPuzzleExchangeMode == kModeMakeCoupons) sub_kind = 5;
        if (s.m_nPuzzleExchangeMode == kModeRegisterPieces) sub_kind = 3;
        if (sub_kind != 0) {
            MSG_PuzzleExchange msg{};
            msg.nSubKind = sub_kind;
            msg.nKey = s.m_nPuzzleExchangeTarget;
            msg.nCount = s.m_nPuzzleExchangeAmount;
            SendTypedRecord(msg, kMsgPuzzle);
        }
    }
    s.OnControl29529();
}

void CancelPuzzleExchange(S& s, int, int) {
    // The amount is cleared as well as the window hidden. SendPuzzleExchange sends nothing for 0,
    // so a cancelled amount cannot go out later.
    s.m_nPuzzleExchangeAmount = 0;
    Hide(s, 29525);
    ClearFocus(s);
}

// The counter stays within 0 and the maximum (a step past either end is no overflow).
void SetPuzzleAmount(S& s, int64_t llAmount) {
    // The upper limit is applied before the lower one, so a negative maximum still ends at 0. The
    // argument is 64 bits wide because the buttons add or subtract 1 before this check.
    if (llAmount > s.m_nPuzzleExchangeMax) llAmount = s.m_nPuzzleExchangeMax;
    if (llAmount < 0) llAmount = 0;
    s.m_nPuzzleExchangeAmount = static_cast<int32_t>(llAmount);
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%d", s.m_nPuzzleExchangeAmount);
    SetTextOf(s, 29527, text);
}

// The row forms work as in the fourth stage. Several ranges turn the id into an index or a tab
// number: 22436 to 22443 give title tabs 1 to 8, and 28774 to 28787 are two rows of seven exchange
// slots.
constexpr R kRows[] = {
    R::One(20480, 20483, SelectCashShopSortKey),
    R::OneOnCode(20484, 0,
                 [](S& s, int, int) {
                     // The order lets the search start: the hint goes first and the old search
                     // mode is dropped, as either would make SearchCashShop return early. If the
                     // hint was still there, the box is now empty and no search follows.
                     ClearCashShopHint(s);
                     ClearCashShopSearch(s);
                     SearchCashShop(s, 0, 0);
                 }),
    R::OneOnOtherCode(20484, 0,
                      [](S& s, int, int) {
                          // On the first other event the hint is removed before suggestions are
                          // made, so they are never based on the hint text.
                          ClearCashShopHint(s);
                          ClearCashShopSearch(s);
                          s.UpdatePremiumSuggestions();
                      }),
    R::One(20486, [](S& s, int, int code) { s.PickPremiumSuggestion(code); }),
    R::One(20487, SearchCashShop),
    R::Own(20488, 20494, SelectCashShopCategory),
    R::One(21843, [](S& s, int, int) { s.CloseAllWindows(); }),
    R::One(21861, [](S& s, int, int) { s.OpenWorkWindow21873(); }),
    R::One(21878, [](S& s, int, int) { s.AskJoin(); }),
    R::One(21879, [](S& s, int, int) { Hide(s, 21873); }),
    R::One(22436, 22443, [](S& s, int id, int) { s.RefreshTitleList(id - 22435, 0, 0); }),
    R::One(22451, [](S& s, int, int) { s.RefreshTitleList(s.m_cTitleTab, 0, 0); }),
    R::One(22452, [](S& s, int, int) { s.RefreshTitleList(s.m_cTitleTab, s.m_cTitlePage - 1, 0); }),
    R::One(22453, [](S& s, int, int) { s.RefreshTitleList(s.m_cTitleTab, s.m_cTitlePage + 1, 0); }),
    R::One(22454, [](S& s, int, int) { s.RefreshTitleList(s.m_cTitleTab, -2, 0); }),
    R::One(22456, AskFeaturedTitle),
    R::One(24953, [](S& s, int, int) { ToggleShown(s, 24954); }),
    R::One(25088, [](S& s, int, int) { OpenAccountPage(s, 2009, 2011, true); }),
    R::One(25089, [](S& s, int, int) { OpenAccountPage(s, 2010, 2012, false); }),
    R::One(28705, OpenExchangeRequest),
    R::Own(28774, 28780, [](S& s, int id, int) { return AskExchangeSlot(s, 0, id - 28774); }),
    R::Own(28781, 28787, [](S& s, int id, int) { return AskExchangeSlot(s, 1, id - 28781); }),
    R::One(28788, [](S& s, int, int) { s.OnWindow28704Button(0); }),
    R::One(29055, [](S& s, int, int) { s.TogglePuzzleWindow(); }),
    R::One(29059, [](S& s, int id, int) { s.SelectPuzzleTab(id - 29059); }),
    R::One(29060, [](S& s, int id, int) { s.SelectPuzzleTab(id - 29059); }),
    R::One(29061, [](S& s, int, int) { s.ClosePuzzleWindow(); }),
    R::One(29062, [](S& s, int, int code) { s.ScrollPuzzleBoard(code); }),
    R::One(29114, 29137,
           [](S& s, int id, int) {
               // Ids 29114 to 29137 become the indexes 0 to 23, and the current count of that
               // coupon is passed along with the index.
               s.OpenPuzzleCouponExchange(id - 29114, s.m_nPuzzleCouponCounts[id - 29114]);
           }),
    R::One(29440, [](S& s, int, int code) { s.ScrollPuzzleTree(code); }),
    R::One(29441, 29450, [](S& s, int id, int) { s.TogglePuzzleCategory(id - 29441); }),
    R::One(29466, 29514, [](S& s, int id, int) { s.ShowPuzzleGoods(id - 29466); }),
    R::Own(29523, AskPuzzleGoods),
    R::One(29529, SendPuzzleExchange),
    R::One(29530, CancelPuzzleExchange),
    R::One(29531, [](S& s, int, int) { SetPuzzleAmount(s, int64_t{s.m_nPuzzleExchangeAmount} + 1); }),
    R::One(29532, [](S& s, int, int) { SetPuzzleAmount(s, int64_t{s.m_nPuzzleExchangeAmount} - 1); }),
    R::One(29533, [](S& s, int, int) { SetPuzzleAmount(s, s.m_nPuzzleExchangeMax); }),
    R::One(29623, [](S& s, int id, int) { s.OnTitlePointsButton(id); }),
    R::One(29624, [](S& s, int id, int) { s.OnTitlePointsButton(id); }),
    R::One(29625, [](S& s, int id, int) { s.OnTitlePointsButton(id); }),
};

}  // namespace

// A pair without a row is not an error here; it gets the answer 1.
int JFieldSceneAB::DispatchEvent5(int nControlId, int nEventCode) {
    int result = 0;
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    return 1;
}

std::vector<RowKey> control_events::Stage5Keys() {
    return KeysOf(kRows);
}
