// The third stage of the world scene's control events: the party-match toggle, the auction window
// with its sort keys, pages and money collection, the guild member menu, the territory window, the
// option pages, the friend and chat-room windows, the premium shop's lists, the start and battle
// position lists, the item-code inputs and a few small lists. Every other pair goes on to the fourth
// stage, whose answer is given when it is 1; otherwise the answer is 1.
#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/market_windows.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/social_rows.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
using R = Row<S>;
constexpr int kTextNotHere = 2361;
constexpr int kTextNoAuctionRegister = 858;
constexpr int kTextCollectRefused = 1450;
constexpr int kSpecialServer = 17;
constexpr int kOptionPages = 4;
constexpr int kOptionSubPanels = 12;
constexpr int kOwnListingsNeeded = 7;
constexpr int64_t kMoneyLimit = 2000000000;
constexpr uint32_t kNameColour = 0xFFFFFF88;

// The guild member list's row of the member menu 10810 that just closed; null while the menu was
// not shown (the menu acts only while it is).
SListBoxItem* TakeMemberMenuRow(S& s) {
    // Null has two meanings for the caller: the menu was not shown, or it was shown and list 10777
    // has no selected row. WhisperFromMemberMenu needs to tell them apart and so tests the menu
    // itself first.
    if (!s.IsControlShown(10810)) return nullptr;
    // Hidden before the selection is read, so the menu closes even when no row is selected.
    Hide(s, 10810);
    return SelectedRow(s, 10777);
}

// Accepts a null row, since dynamic_cast turns null into null, and also gives null for a row of
// another type, a row without entries or a negative index. The result points into the entry array
// the row refers to and is no copy, so it must not be kept beyond the array's life.
const GuildMemberEntry* MemberOf(SListBoxItem* pRow) {
    auto* member = dynamic_cast<SListBoxGuildItem*>(pRow);
    if (member == nullptr || member->m_pEntries == nullptr || member->m_sIndex < 0) return nullptr;
    return &member->m_pEntries[member->m_sIndex];
}

// The member's name, cut to its 16-byte field; the row's own text for another row.
void MemberName(SListBoxItem* pRow, char (&szName)[16]) {
    constexpr size_t kEntryName = sizeof(GuildMemberEntry::szName);
    // One byte longer than the entry's name field and zeroed, so a name that fills the whole field
    // still ends in a zero after the memcpy.
    char text[kEntryName + 1] = {};
    if (const GuildMemberEntry* member = MemberOf(pRow)) {
        std::memcpy(text, member->szName, kEntryName);
    } else {
        // The row is dereferenced here, so unlike MemberOf this function must not be given null;
        // its callers return before that. A row without text gives an empty name.
        const char* name = pRow->GetText();
        CopyTextBounded(text, name != nullptr ? name : "", sizeof(text));
    }
    CopyTextBounded(szName, text, sizeof(szName));
}

void RenameFromMemberMenu(S& s, int, int) {
    SListBoxItem* row = TakeMemberMenuRow(s);
    if (row == nullptr) return;
    s.OpenTextInputBox();
    SetTextOf(s, 8324, row->GetText());
}

void InviteFromMemberMenu(S& s, int, int) {
    SListBoxItem* row = TakeMemberMenuRow(s);
    const GuildMemberEntry* member = MemberOf(row);
    if (member == nullptr || member->cOnline <= 0) return;
    MSG_PartyInvite msg{};
    MemberName(row, msg.szLabel);  // by name: the id stays 0
    SendTypedRecord(msg, kMsgPartyInvite);
}

void WhisperFromMemberMenu(S& s, int, int) {
    // Tested here as well as in TakeMemberMenuRow, because a shown menu without a selected row
    // must still open 18823, while a hidden menu must do nothing.
    if (!s.IsControlShown(10810)) return;
    SListBoxItem* row = TakeMemberMenuRow(s);
    Show(s, 18823);
    FocusId(s, 18823);
    if (row == nullptr) return;
    char name[16] = {};
    MemberName(row, name);
    SetTextOf(s, 18827, name);
    // With a name filled in, the focus moves on from 18823 to 18827; without a row it stays where
    // it was put above.
    FocusId(s, 18827);
}

void RequestCashPoints(S&, int, int) {
    MSG_CashPoints msg{};
    SendTypedRecord(msg, kMsgCashPoints);
}

int AskTerritoryUpgradeHere(S& s, int, int) {
    // On this channel the request is not made and the answer is 1; elsewhere the answer is that of
    // AskTerritoryUpgrade.
    if (CurrentChannelIndex == kSpecialServer) {
        s.ShowNoticeText(kTextNotHere);
        return 1;
    }
    return s.AskTerritoryUpgrade();
}

// The option window's four pages: one shown, its tab lit, the sub-panels closed.
void SelectOptionPage(S& s, int nId, int) {
    // All four pages are reset first, so the page that was open need not be remembered. For id
    // 11767 the page is then 2: panel 11763 is shown and tab 11767 lit.
    for (int page = 0; page < kOptionPages; ++page) {
        Hide(s, 11761 + page);
        s.SetTabButtonLook(ButtonById(s, 11765 + page), 0);
    }
    // Relies on the row's range: an id outside 11765 to 11768 would show a control that is not one
    // of the pages.
    const int page = nId - 11765;
    Show(s, 11761 + page);
    s.SetTabButtonLook(ButtonById(s, nId), 1);
    for (int panel = 0; panel < kOptionSubPanels; ++panel) Hide(s, 17604 + panel);
}

int PickChatRoomMember(S& s, int, int nCode) {
    // Row 14129 leads to the same OnChatRoomMember. Setting the list's state to a double click
    // before that call makes a pick from 14162 arrive there as a double click on the list.
    if (SListBox* list = ListById(s, 14129)) list->m_nButtonState = kListDoubleClick;
    Hide(s, 14161);
    return s.OnChatRoomMember(nCode);
}

int StepAuctionPageBack(S& s, int, int) {
    // Pages count from 0, so on the first page nothing is sent and the event still counts as
    // handled.
    if (s.m_nAuctionPage <= 0) return 1;
    --s.m_nAuctionPage;
    return s.SendAuctionSearch();
}

int StepAuctionPageOn(S& s, int, int) {
    // The flag is only read here. While it is 0, a step from page 2 stores 3 before the search
    // goes out, as SendAuctionSearch takes no page argument.
    if (s.m_bAuctionLastPage != 0) return 1;
    ++s.m_nAuctionPage;
    return s.SendAuctionSearch();
}

int AskAuctionRegisterHere(S& s, int, int) {
    // Only these two editions get the notice; the others go on to AskAuctionRegister and return
    // its answer.
    if (g_nEdition == 0 || g_nEdition == 8) {
        s.ShowNoticeText(kTextNoAuctionRegister);
        return 1;
    }
    return s.AskAuctionRegister();
}

void StepOwnListingsBack(S& s, int, int) {
    // The own listings keep their page in m_nAuctionListPage, apart from m_nAuctionPage of the
    // search, so paging one leaves the other alone.
    if (s.m_nAuctionListPage <= 0) return;
    --s.m_nAuctionListPage;
    s.RefreshAuctionList(0);
}

// The second page of the own listings opens once the first holds enough of them.
void StepOwnListingsOn(S& s, int, int) {
    // Steps forward only from page 0, which makes page 1 the last.
    if (s.m_nAuctionListPage != 0) return;
    if (market_windows::AuctionsOnSale(s.m_AuctionArea.Entries, S::kAuctionEntries) < kOwnListingsNeeded)
        return;
    s.m_nAuctionListPage = 1;
    s.RefreshAuctionList(0);
}

// The money sales brought in may be collected while the own money stays within the limit; a sum
// that overflows counts as too large.
int CollectAuctionMoney(S& s, int, int) {
    const int64_t waiting = s.m_llAuctionMoney;
    // Nothing waiting means no request and no refusal notice.
    if (waiting == 0) return 1;
    const int64_t own = s.OwnRecord().llMoney;
    int64_t sum = 0;
    // Signed overflow is undefined in C++, so a plain addition could not be tested afterwards; the
    // builtin reports it instead, and sum is used only when it did not occur.
    const bool overflow = __builtin_add_overflow(waiting, own, &sum);
    // With 500000000 waiting and 1500000000 owned the sum is exactly the limit and the request is
    // made; one more unit leads to the notice.
    if (!overflow && sum >= 0 && sum <= kMoneyLimit) return s.AskAuctionCollectMoney();
    if (!overflow && sum < 0) DebugTrace("AuctionMoney : %" PRId64 ", MyMoney : %" PRId64, waiting, own);
    s.ShowNoticeText(kTextCollectRefused);
    return 1;
}

// The code inputs hand the focus on once four characters are typed.
void FocusNextCodePart(S& s, int nId, int) {
    // The fourth character makes the length 4 and moves the focus to the next id, from 17943 to
    // 17944 and from 17945 to 17946. Shorter text leaves it in place.
    if (std::strlen(TextOf(s, nId)) > 3) FocusId(s, nId + 1);
}

// A confirmation about the selected row of a list, or a notice when none is selected.
void AskAboutSelectedRow(S& s, int nListId, int nPurpose, int nText, int nNoneText, uint32_t dwNameColour) {
    // Shared by rows 25861 and 29636, which pass their own control id as the purpose of the
    // message box. Without a selection only the notice appears and no box opens.
    SListBoxItem* row = SelectedRow(s, nListId);
    if (row == nullptr) {
        s.ShowNoticeText(nNoneText);
        return;
    }
    const char* name = row->GetText();
    OpenMessageBox(s, nPurpose, StrDef(nText), name != nullptr ? name : "", dwNameColour);
}

void ShowServiceExpiryPage(S& s, int, int) {
    Hide(s, 28945);
    Show(s, 28946);
    // The list is refreshed after its page is shown; the row for 28947 switches back without a
    // refresh.
    s.RefreshDungeonTimeList();
}

// Row 17931 has an empty handler: it does nothing itself but keeps the pair from going on to the
// fourth stage. Rows 10772 to 10776 sort list 10777 by the id's distance from 10772, so 10774
// sorts by column 2.
constexpr R kRows[] = {
    R::Own(8319, [](S& s, int, int) { return s.TogglePartyMatchWindow(); }),
    R::One(10772, 10776, [](S& s, int id, int) { SortListByColumn(s, 10777, id - 10772); }),
    R::One(10811, RenameFromMemberMenu),
    R::One(10812, InviteFromMemberMenu),
    R::One(10844, WhisperFromMemberMenu),
    R::Own(11043, [](S& s, int, int) { return s.EditTerritoryRates(); }),
    R::Own(11051, [](S& s, int, int) { return s.AskGiveUpTerritory(); }),
    R::One(11052, RequestCashPoints),
    R::Own(11070, [](S& s, int, int) { return s.OpenTerritoryTaxWindow(); }),
    R::One(11085, [](S& s, int, int) { s.SendRangeSettings(); }),
    R::One(11086, [](S& s, int, int) { HideAndClearFocus(s, 11073); }),
    R::Own(11090, 11093, [](S& s, int id, int) { return s.SelectTerritoryTab(id - 11090); }),
    R::Own(11098, 11103, [](S& s, int id, int) { return s.SelectTerritoryRow(id - 11098); }),
    R::Own(11104, 11109, [](S& s, int id, int) { return s.ToggleTerritoryUpgrade(id - 11104); }),
    R::One(11117, [](S& s, int, int) { s.ShowTerritoryOverviewPanel(); }),
    R::Own(11118, AskTerritoryUpgradeHere),
    R::One(11122, [](S& s, int, int) { s.ShowTerritoryUpgradePanel(); }),
    R::One(11765, 11768, SelectOptionPage),
    R::Own(14084, [](S& s, int, int code) { return s.SendChatRoomLine(code); }),
    R::Own(14099, [](S& s, int, int) { return s.OpenTextInputBox(); }),
    R::Own(14102, [](S& s, int, int) { return s.ToggleOfflineFriends(); }),
    R::Own(14117, [](S& s, int, int code) { return s.ToggleInviteCheck(code); }),
    R::Own(14118, [](S& s, int, int) { return s.SendChatRoomInvite(); }),
    R::Own(14119, [](S& s, int, int) { return s.HideWindow14119(); }),
    R::Own(14120, [](S& s, int, int) { return s.CloseChatRoom(); }),
    R::Own(14121, [](S& s, int, int) { return s.ToggleWindow14121(); }),
    R::Own(14129, [](S& s, int, int code) { return s.OnChatRoomMember(code); }),
    R::Own(14145, [](S& s, int, int) { return s.OnFriendButton14145(); }),
    R::Own(14146, 14151, [](S& s, int id, int) { return s.OnFriendListButton(id - 14146); }),
    R::Own(14162, PickChatRoomMember),
    R::Own(14165, [](S& s, int, int) { return s.AskRemoveFriend(); }),
    R::Own(15651, 15656, [](S& s, int id, int) { return s.SendChoice(id - 15651); }),
    R::Own(16390, [](S& s, int, int) { return s.OnTeleportSaveButton(); }),
    R::Own(16391, [](S& s, int, int) { return s.OnTeleportTravelButton(); }),
    R::Own(16644, [](S& s, int, int code) { return s.OnEmotePanel(code); }),
    R::Own(17156, 17158, [](S& s, int id, int) { return s.SelectAuctionWindowTab(id - 17156); }),
    R::Own(17187, [](S& s, int id, int) { return s.ToggleAuctionFilterList(id); }),
    R::Own(17189, [](S& s, int id, int code) { return s.OnAuctionFilterList(id, code); }),
    R::Own(17192, [](S& s, int id, int) { return s.ToggleAuctionFilterList(id); }),
    R::Own(17194, [](S& s, int id, int code) { return s.OnAuctionFilterList(id, code); }),
    R::Own(17197, [](S& s, int id, int) { return s.ToggleAuctionFilterList(id); }),
    R::Own(17199, [](S& s, int id, int code) { return s.OnAuctionFilterList(id, code); }),
    R::Own(17205, [](S& s, int id, int) { return s.ToggleAuctionFilterList(id); }),
    R::Own(17206, [](S& s, int id, int) { return s.ToggleAuctionFilterList(id); }),
    R::Own(17209, [](S& s, int id, int code) { return s.OnAuctionFilterList(id, code); }),
    R::Own(17210, [](S& s, int id, int code) { return s.OnAuctionFilterList(id, code); }),
    R::Own(17217, [](S& s, int, int) { return s.ToggleAuctionCheck(); }),
    R::Own(17219,
           [](S& s, int, int) {
               // A new search starts on the first page. The reset has to come before the call, or
               // the search would start from the page reached in the previous one.
               s.m_nAuctionPage = 0;
               return s.SendAuctionSearch();
           }),
    R::Own(17220, [](S& s, int, int) { return s.AskAuctionBuy(); }),
    R::Own(17221, [](S& s, int,
                     int) { return LastListAction(s, 17221) == kListDoubleClick ? s.AskAuctionBuy() : 1; }),
    R::Own(17223, StepAuctionPageBack),
    R::Own(17224, StepAuctionPageOn),
    R::Own(17239, [](S& s, int, int code) { return s.OnAuctionRegisterSlot(code); }),
    R::Own(17247, [](S& s, int, int code) { return s.OnAuctionDurationList(code); }),
    R::Own(17248, [](S& s, int, int) { return s.ToggleAuctionDurationList(); }),
    R::Own(17253, AskAuctionRegisterHere),
    R::Own(17254, [](S& s, int, int) { return s.AskAuctionWithdraw(); }),
    R::Own(17256,
           [](S& s, int, int) {
               // Other list actions, such as a single click, answer 1 and ask nothing.
               return LastListAction(s, 17256) == kListDoubleClick ? s.AskAuctionWithdraw() : 1;
           }),
    R::One(17258, StepOwnListingsBack),
    R::One(17259, StepOwnListingsOn),
    R::Own(17266, [](S& s, int, int code) { return s.AskAuctionCollectItem(code); }),
    R::Own(17269, CollectAuctionMoney),
    R::Own(17412, 17417, [](S& s, int id, int) { return s.SelectCashShopTab(id); }),
    R::Own(17427, [](S& s, int id, int code) { return s.AskCashShopPurchase(id, code, 0); }),
    R::Own(17428, [](S& s, int id, int code) { return s.AskCashShopPurchase(id, code, 0); }),
    R::Own(17429, [](S& s, int id, int) { return s.StepCashShopPage(id); }),
    R::Own(17430, [](S& s, int id, int) { return s.StepCashShopPage(id); }),
    R::Own(17447, [](S& s, int, int) { return s.OpenChargePage(); }),
    R::Own(17448, [](S& s, int, int) { return s.OpenItemCodeWindow(); }),
    R::Own(17478, 17481, [](S& s, int id, int) { return s.SelectCashShopSubTab(id); }),
    R::One(17925, [](S& s, int id, int) { s.ToggleStartPositionRegions(id); }),
    R::One(17927, [](S& s, int id, int code) { s.OnStartPositionList(id, code); }),
    R::One(17930, [](S& s, int id, int) { s.ToggleStartPositionRegions(id); }),
    R::One(17931, [](S&, int, int) {}),
    R::One(17932, [](S& s, int id, int code) { s.OnStartPositionList(id, code); }),
    R::One(17934, [](S& s, int, int) { s.UseStartPosition(); }),
    R::OneOnCode(17943, 11, FocusNextCodePart),
    R::OneOnCode(17944, 11, FocusNextCodePart),
    R::OneOnCode(17945, 11, FocusNextCodePart),
    R::One(19650, [](S& s, int id, int code) { s.PickGuideEntry(id, code); }),
    R::Own(20495, [](S& s, int id, int) { return s.StepCashShopPage(id); }),
    R::Own(20496, [](S& s, int id, int) { return s.StepCashShopPage(id); }),
    R::One(25861, [](S& s, int, int) { AskAboutSelectedRow(s, 25859, 25861, 2050, 2051, kNameColour); }),
    R::One(28859, [](S& s, int id, int) { s.ToggleBattlePositionRegions(id); }),
    R::One(28861, [](S& s, int id, int code) { s.OnBattlePositionList(id, code); }),
    R::One(28864, [](S& s, int id, int) { s.ToggleBattlePositionRegions(id); }),
    R::One(28866, [](S& s, int id, int code) { s.OnBattlePositionList(id, code); }),
    R::One(28868, [](S& s, int, int) { s.UseBattlePosition(); }),
    R::One(28947,
           [](S& s, int, int) {
               Show(s, 28945);
               Hide(s, 28946);
           }),
    R::One(28948, ShowServiceExpiryPage),
    R::One(29636, [](S& s, int, int) { AskAboutSelectedRow(s, 29634, 29636, 2345, 2344, 0xFFFFFFFF); }),
};

}  // namespace

// Returns a matching row's own answer, 0 included, and otherwise hands the pair to DispatchEvent4.
// When called from DispatchEvent2 the value returned here is not looked at.
int JFieldSceneAB::DispatchEvent3(int nControlId, int nEventCode) {
    int result = 0;
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    // The fourth stage's answer is not used, so a 0 from there does not get past this method.
    DispatchEvent4(nControlId, nEventCode);
    return 1;
}

// Built from the table the dispatch itself uses, so the published keys follow each change to the
// rows.
std::vector<RowKey> control_events::Stage3Keys() {
    return KeysOf(kRows);
}
