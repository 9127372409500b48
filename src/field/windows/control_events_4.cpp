// The fourth stage of the world scene's control events: quit and the web pages, the nation and
// alliance window, the hot-key settings window, the mailbox, the item-code and stat-point panels,
// the relic lists, the skill-reset window, the appearance preview, the Pran's grooming, the guild
// name and block list, the sale market's pages and rows, and the event code boxes. Every other pair
// goes on to the fifth stage; the answer is then 1.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/framework_utils.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_use_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
using R = Row<S>;
constexpr int kTextHomePageBox = 364;
constexpr int kTextHomePage = 1081;
constexpr int kTextBadStatAmount = 351;
constexpr int kTextSkillsUnchanged = 1234;
constexpr int kTextItemWorn = 1212;
constexpr int kTextSameGuildName = 1385;
constexpr int kTextNoMailMoney = 1484;
constexpr int kTextMailMoneyTooMuch = 1494;
constexpr int kTextMailMoneyTitle = 1483;
constexpr int kTextMoneyUnit = 853;
constexpr int kTextBlockedName = 97;
constexpr int kPurposeUnblock = 14167;
constexpr int kHotKeyCaptions = 95;
constexpr int kNoHotKeyRow = 255;
constexpr int kMailEntries = 32;
constexpr int kSalePageEntries = 40;
constexpr int kNationRows = 5;
constexpr int kCountChoices = 5;
constexpr int64_t kMoneyLimit = 2000000000;
constexpr uint32_t kNameColour = 0xFFFFFF88;
constexpr uint32_t kMoneyColour = 0xFFAAFFAA;
constexpr const char* kHotKeyFile = "UI\\HotKey.bin";

// The close guard and the leave countdown are dropped first, so the close that follows is not
// turned into the quit question again.
void Quit(S& s, int, int) {
    g_bConfirmClose = 0;
    s.m_dwExitCountdownStart = 0;
    // The close is posted, not carried out on the spot, so this event handler can return before
    // the window handles it.
    platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
}

// Texts of the edition's table that hold web addresses open in the system browser.
void OpenTextAddress(int nText) {
    char address[256] = {};
    CopyTextBounded(address, StrDef(nText), sizeof(address));
    platform::OpenUrl(address);
}

void OpenHomePage(S& s, int, int) {
    const int edition = g_nEdition;
    // In these six editions the button shows a text box with purpose 0 and opens no browser. The
    // others open the address held in the text table.
    if (edition == 4 || edition == 5 || edition == 7 || edition == 9 || edition == 10 || edition == 11) {
        OpenMessageBox(s, 0, StrDef(kTextHomePageBox));
        return;
    }
    OpenTextAddress(kTextHomePage);
}

void ShowAndFocus(S& s, int nId) {
    Show(s, nId);
    FocusId(s, nId);
}

// The nation list's row: one of the five names of the current server group.
void PickNation(S& s, int, int nRow) {
    // A row outside 0 to 4 leaves the earlier choice and its caption as they were, but the list
    // below is still hidden.
    if (nRow >= 0 && nRow < kNationRows) {
        s.m_byWnd11135Value = static_cast<uint8_t>(nRow);
        const int group = g_nServerGroup;
        // The names lie in one flat table, five to a server group. Group 2 with row 3 gives index
        // 13. The check against kNationNameCount keeps a high group number from reading past the
        // table; the row is then stored without a new caption.
        if (group >= 0 && group * kNationRows + nRow < kNationNameCount) {
            // One byte longer than a table entry and zero-filled, so a name that uses its whole
            // entry is still terminated.
            char name[sizeof(g_szNationName[0]) + 1] = {};
            std::memcpy(name, g_szNationName[group * kNationRows + nRow], sizeof(g_szNationName[0]));
            SetTextOf(s, 11143, name);
        }
    }
    Hide(s, 11142);
}

// Takes one of two ways. With a positive m_sCountChoice it opens window 18297, whose buttons 18299
// and 18300 go on through AskCountChoice. Otherwise it reads the row selected in the nation list
// and opens request 11145 for it.
void AskNationMove(S& s, int, int) {
    if (s.m_sCountChoice > 0) {
        SControl* window = s.ControlById(18297);
        if (window == nullptr) return;
        const field_ui::Screen screen = field_ui::CurrentScreen();
        // Vertically the window is centred, while horizontally its right edge lands on the middle
        // of the screen. On a screen 1024 wide, a window 300 wide starts at 212 and ends at 512.
        field_ui::Place(window, screen.W / 2 - window->m_sW, (screen.H - window->m_sH) / 2);
        window->Show(1);
        Focus(s, window);
        return;
    }
    const SListBox* list = ListById(s, 11142);
    // A missing list counts as no selection, and the range check that follows then ends the
    // handler.
    const int row = list != nullptr ? list->m_nSelection : -1;
    if (row < 0 || row >= kNationRows) return;
    const int nation = s.OwnRecord().cNation;
    // The record counts nations from 1 while the rows count from 0, hence the + 1. A member of
    // nation 3 who picks row 2 has picked the own nation and gets no request. A nation of 0 opens
    // none either.
    if (nation > 0 && nation != row + 1) OpenRequest(s, 11145, row, -1);
}

void ToggleNationOption(S& s, int nId, int) {
    // While m_bWnd11152Option is 0 the check boxes do nothing, so neither the mask nor the ticks
    // move.
    if (s.m_bWnd11152Option == 0) return;
    // The exclusive-or flips one bit and the next call flips the tick of the same box. The two
    // must always change together, or the window would show something other than what is sent. For
    // 11160 the shift is 2, so the value flipped is 4.
    s.m_nWnd11152Mask ^= 1 << (nId - 11158);
    ToggleChecked(s, nId);
}

void SendNationOptions(S& s, int, int) {
    Hide(s, 11152);
    MSG_NationOptions msg{};
    msg.nMask = s.m_nWnd11152Mask;
    SendTypedRecord(msg, kMsgSwitches);
}

// ---- the hot-key settings window: edits change the bindings at once; close and cancel put back
// what the window found when it opened ----

void ForgetHotKeySelection(S& s) {
    // Target and source are cleared as a pair, so a half-finished choice of rows does not live on
    // after the bindings were saved or reset.
    s.m_RequestInputs.nHotKeyTarget = kNoHotKeyRow;
    s.m_RequestInputs.nHotKeySource = kNoHotKeyRow;
}

void RewriteHotKeyCaptions(S& s) {
    for (int n = 0; n < kHotKeyCaptions; ++n) s.UpdateHotKeyCaption(n);
}

void OpenHotKeySettings(S& s, int, int) {
    s.OpenHotKeySettings();
}

// Runs for both 18053 and 18064, so the two controls undo the edits in the same way.
void RestoreHotKeys(S& s, int, int) {
    s.CancelHotKeySettings();
}

// The edits are already in force at this point. Saving writes them to the file, hides the window
// and drops the row choice. Without a translator nothing is written, yet the window still closes.
void SaveHotKeys(S& s, int, int) {
    if (g_pEventTranslator != nullptr) g_pEventTranslator->SaveHotKeys(kHotKeyFile);
    Hide(s, 18048);
    ForgetHotKeySelection(s);
}

// The order matters: the defaults go into the translator first, then the captions are rewritten,
// and then the current key page is selected again. Rewriting earlier would show the old keys. The
// handler itself does not call SaveHotKeys; that is left to button 18062.
void DefaultHotKeys(S& s, int, int) {
    if (g_pEventTranslator != nullptr) g_pEventTranslator->SetDefaultHotKeys();
    RewriteHotKeyCaptions(s);
    s.SelectHotKeyPreset(s.m_RequestInputs.nKeyPage);
    ForgetHotKeySelection(s);
}

// ---- the mailbox ----

// The position (0..31) of the mail the reading window shows, 32 when the list does not hold it.
int OpenMailPosition(S& s) {
    for (int i = 0; i < kMailEntries; ++i) {
        int32_t keys[2] = {};
        // The first eight bytes of a mail entry are its id in two halves. They are copied out,
        // which avoids reading the entry through a pointer of another type. Both halves must equal
        // the open mail's id.
        std::memcpy(keys, s.m_Mails[i], sizeof(keys));
        if (keys[0] == s.m_nReadMailId[0] && keys[1] == s.m_nReadMailId[1]) return i;
    }
    return kMailEntries;
}

// Used by both 17311 and 17360. The position is looked up by id at the moment of the press, so it
// follows the open mail even when the list has been refilled since the mail was opened.
void DeleteOpenMail(S& s, int, int) {
    s.SendMailDelete(OpenMailPosition(s));
}

// The refresh asks the server at most once a second.
void RefreshMailbox(S& s, int, int) {
    const DWORD now = GameTime();
    // A stored time of 0 means no refresh has been made yet, so the first press passes. The
    // unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 it is
    // 512, and the press is still refused.
    if (s.m_dwMailRefreshTime != 0 && now - s.m_dwMailRefreshTime < 1000) return;
    s.OpenMailbox();
    s.m_dwMailRefreshTime = now;
}

void FocusMailBody(S& s, int, int) {
    // The mail body is a list box with an edit box inside it. The focus goes to the inner edit box
    // because that is the part that takes typing.
    if (SListBox* body = ListById(s, 17320)) Focus(s, body->m_pEditBox);
}

// The money of the open mail as its text shows it, digit groups and all.
bool ReadShownMoney(const char* szText, int64_t* pValue) {
    char digits[32] = {};
    size_t n = 0;
    for (const char* c = szText; *c != '\0'; ++c) {
        // Commas are dropped before the number is read, so "1,234,567" is parsed as "1234567".
        if (*c == ',') continue;
        // One byte is kept for the terminator. Up to 31 characters fit, and a 32nd makes the read
        // fail instead of being cut off, which would give a smaller amount.
        if (n + 1 >= sizeof(digits)) return false;
        digits[n++] = *c;
    }
    return ReadDecimal(digits, pValue);
}

// Checks the amount shown for the open mail and then opens the question with purpose 17359. No
// money is moved here.
void AskTakeMailMoney(S& s, int, int) {
    const char* text = TextOf(s, 17358);
    int64_t amount = 0;
    // The tests run from left to right, so amount is looked at only after it was read. An empty
    // text, a plain zero, an unreadable number and a negative one all end in the same notice.
    if (text[0] == '\0' || std::strcmp(text, "0") == 0 || !ReadShownMoney(text, &amount) || amount <= 0) {
        s.ShowNoticeText(kTextNoMailMoney);
        return;
    }
    int64_t sum = 0;
    // The overflow test comes first because sum is meaningless when the addition wraps. Reaching
    // the limit exactly is allowed: 1,999,999,000 held and 1,000 in the mail pass, while 1,001 are
    // refused.
    if (__builtin_add_overflow(amount, s.OwnRecord().llMoney, &sum) || sum > kMoneyLimit) {
        s.ShowNoticeText(kTextMailMoneyTooMuch);
        return;
    }
    char line[kStrDefLength + 40] = {};
    // The box repeats the text as the mail window shows it, with its commas, followed by the money
    // unit.
    std::snprintf(line, sizeof(line), "%s %s", text, StrDef(kTextMoneyUnit));
    OpenMessageBox(s, 17359, StrDef(kTextMailMoneyTitle), line, kMoneyColour);
}

// ---- the stat-point panel ----

int ConfirmStatPointPanel(S& s, int, int) {
    // In stage 1 a choice is already waiting to be confirmed, so the press sends it. In other
    // stages the press is about the amount typed in 17966.
    if (s.m_nStatPointStage == 1) return s.SendPendingConfirm();
    int64_t count = 0;
    // The amount must lie between 1 and the free points. With 5 points free, 0 and 6 both lead to
    // the notice. The comparison is made in 64 bits, so the cast that follows cannot cut off a
    // large typed number.
    if (ReadDecimal(TextOf(s, 17966), &count) && count > 0 && count <= s.OwnRecord().sFreeStatPoints) {
        // The amount has to be stored before ConfirmStatPoints runs, since that call gets no
        // argument.
        s.m_nStatPointAmount = static_cast<int32_t>(count);
        FocusId(s, 17958);
        return s.ConfirmStatPoints();
    }
    s.ShowNoticeText(kTextBadStatAmount);
    return 1;
}

// Fills the amount field with the whole number of free points. It is the same field
// ConfirmStatPointPanel reads, so pressing this and then confirming spends them all at once.
void WriteFreeStatPoints(S& s, int, int) {
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%d", s.OwnRecord().sFreeStatPoints);
    SetTextOf(s, 17966, text);
}

// A drop-down list opens; the relic window's material list also takes its window slot.
void ShowDropList(S& s, int nListId, int nSlot) {
    SControl* list = s.ControlById(nListId);
    if (list == nullptr) return;
    list->Show(1);
    // A slot of -1 means the list is shown without being registered. Of the callers in the table,
    // list 17975 passes a real slot, 27.
    if (nSlot >= 0) field_ui::RegisterSlot(s.m_pControlContainer, list, nSlot, true);
}

void RequestRelic(S& s, int, int) {
    if (s.m_sRelicChoice == -1) return;
    MSG_RelicRequest msg{};
    msg.nRelicValue = s.m_nRelicRequestValue;
    msg.nEntry = s.m_sRelicChoice;
    SendTypedRecord(msg, kMsgRelicRequest);
    s.CloseWindow17990();
}

void ShowRankingPeriods(S& s, int, int) {
    SControl* ranking = s.ControlById(18065);
    SControl* periods = s.ControlById(18078);
    if (ranking == nullptr || periods == nullptr) return;
    periods->Show(1);
    // The period list sits to the right of the ranking window with a gap of 10 and the same top
    // edge. A ranking window at 100 with a width of 400 puts it at 510.
    field_ui::Place(periods, ranking->m_sX + ranking->m_sW + 10, ranking->m_sY);
}

// ---- the skill-reset window works on a copy of the learned skills ----

void CopySkillResetBlock(S& s, int, int) {
    // The request's text buffer serves as the working copy here and holds raw skill bits, not a
    // string. The assert keeps both blocks the same size, because the copy below and the
    // comparison in AskSkillReset run over the full buffer.
    static_assert(sizeof(s.m_RequestInputs.szText) == sizeof(CharacterRecord::LearnedSkillBits));
    std::memcpy(s.m_RequestInputs.szText, s.OwnRecord().LearnedSkillBits, sizeof(s.m_RequestInputs.szText));
    s.RefreshSkillResetWindow();
}

void AskSkillReset(S& s, int nRequest) {
    // The working copy is compared by content with the learned skills. Changes that cancel each
    // other out therefore count as no change, and no request is opened.
    if (std::memcmp(s.m_RequestInputs.szText, s.OwnRecord().LearnedSkillBits,
                    sizeof(s.m_RequestInputs.szText)) == 0) {
        s.ShowNoticeText(kTextSkillsUnchanged);
        return;
    }
    OpenRequest(s, nRequest, -1, -1);
}

// Finishes what AskNationMove began with window 18297. The count of 1 to 5 becomes a row of 0 to
// 4, so a count of 3 asks for row 2. The flag is 0 for button 18299 and 1 for 18300. A count out
// of range leaves the window open.
void AskCountChoice(S& s, int nRequest, int nFlag) {
    const int count = s.m_sCountChoice;
    if (count < 1 || count > kCountChoices) return;
    OpenRequest(s, nRequest, count - 1, nFlag);
    Hide(s, 18297);
}

void AskWearPreviewItem(S& s, int, int) {
    const int slot = s.m_nPreviewBagSlot;
    if (slot < 0 || slot >= kBagSlotCount) return;
    const CharacterRecord& record = s.OwnRecord();
    const ItemInstance& item = record.Bag[slot];
    for (const ItemInstance& worn : record.Equip) {
        // Both the item id and the identifier must match, so a second piece of the same kind can
        // still be worn. The test for id 0 is needed because an empty bag slot would otherwise
        // match an empty equipment slot and be reported as worn.
        if (item.wItemId != 0 && worn.wItemId == item.wItemId && worn.dwIdentifier == item.dwIdentifier) {
            s.ShowNoticeText(kTextItemWorn);
            return;
        }
    }
    // Slot and item id are kept in the request inputs as well as passed to OpenRequest, and both
    // are written before the request opens.
    s.m_RequestInputs.sValues[0] = static_cast<int16_t>(slot);
    s.m_RequestInputs.sValues[1] = static_cast<int16_t>(item.wItemId);
    OpenRequest(s, 18354, slot, item.wItemId);
}

// With no control container or no cursor there is nothing that could be dragged, so the answer is
// true.
bool NothingDragged(S& s) {
    const SCursor* cursor = s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
    return cursor == nullptr || cursor->m_nDragKind == kDragNothing;
}

// The mount skills are used by a right click on the mount window's grid or by its buttons.
int UseMountSkillIfFree(S& s, int nId, int nIndex) {
    SControl* control = s.ControlById(nId);
    // The kind is checked before the cast, which would be invalid for a button. A grid goes on
    // only after a right button release. Buttons 18637 and 18638 are of another kind and pass
    // straight through.
    if (control != nullptr && control->m_nKind == kControlKindGridBox &&
        static_cast<SGridBox*>(control)->m_nLastAction != kGridRightUp)
        return 1;
    // With something on the cursor, the press is answered with 1 and no skill is used.
    if (!NothingDragged(s)) return 1;
    // The index is the event code when the grid 18619 calls, and 0 or 1 when one of the two
    // buttons does.
    return s.UseMountSkill(nIndex);
}

void AskRevival(S& s, int, int nCode) {
    if (s.m_pMsgBox == nullptr) return;
    int box = -1;
    // Edition switch 13 decides between a request that asks for a code and a plain one with two
    // buttons. The row admits event code 4 alone, so that is the value nCode has here.
    if (EditionSwitches[13] != 0)
        box = s.m_pMsgBox->ShowCodeRequest(24736, nCode, 0, 0, kLayoutTwoButtons);
    else
        box = s.m_pMsgBox->ShowRequest(18645, 0, 0, kLayoutTwoButtons);
    // The box number starts at -1 and is used as an index, so it is checked at both ends before
    // the focus moves.
    if (box >= 0 && box < kRequestBoxCount) Focus(s, s.m_pMsgBox->m_pBox[box]);
}

void AskStageEntryCode(S& s, int, int nCode) {
    if (s.m_pMsgBox == nullptr) return;
    const int box = s.m_pMsgBox->ShowCodeRequest(24945, nCode, 0, 0, kLayoutTwoButtons);
    if (box >= 0 && box < kRequestBoxCount) Focus(s, s.m_pMsgBox->m_pBox[box]);
}

// ---- the Pran's colour ----

void GroomPran(S& s, int, int) {
    // The interaction mode is set back to 0 before the item is used. The item's bag slot comes
    // from the message box's second value, and the chosen colour travels with the use request.
    s.SetPranInteractionMode(0);
    SendUseItem(kUseFromBag, s.m_nMessageBoxValue2, s.m_byPranColour);
}

void ApplyPranColour(S& s, int, int) {
    const uint8_t colour = s.m_byPranColour;
    // The colour byte holds two choices. The high four bits are the row in list 18741; the low
    // four bits are the row in 18739 counted from the far end. For 0x3A the rows are 3 and 15 - 10
    // = 5.
    if (SListBox* brightness = ListById(s, 18741)) brightness->SetSelection(colour >> 4);
    if (SListBox* hue = ListById(s, 18739)) hue->SetSelection(15 - (colour & 0x0F));
    if (s.m_pOwnPran != nullptr) s.m_pOwnPran->SetTint(colour);
}

// ---- the guild name and the block list ----

void CloseGuildNameWindow(S& s, int, int) {
    Hide(s, 18800);
    ClearFocus(s);
    // Clearing the slot and variant ends the link to the item that opened the window. Both the
    // close button and SendGuildName come through here.
    s.m_wLetterItemSlot = -1;
    s.m_byLetterItemVariant = 0;
}

void SendGuildName(S& s, int, int) {
    char name[16] = {};
    CopyTextBounded(name, TextOf(s, 18803), sizeof(name));
    // The own guild's name is the one the guild information gave (empty without a guild).
    char own[sizeof(s.m_GuildBlock.szName) + 1] = {};
    std::memcpy(own, s.m_GuildBlock.szName, sizeof(s.m_GuildBlock.szName));
    if (std::strcmp(name, own) == 0) {
        s.ShowNoticeText(kTextSameGuildName);
        return;
    }
    MSG_GuildName msg{};
    msg.nTarget = s.m_wLetterItemSlot;
    std::memcpy(msg.szName, name, sizeof(msg.szName));
    SendTypedRecord(msg, kMsgGuildName);
    CloseGuildNameWindow(s, 0, 0);
}

void AskAboutBlockedName(S& s, int, int nRow) {
    SListBox* list = ListById(s, 18826);
    // Other mouse actions on the list are ignored; the question opens when the left button is
    // released over a valid row.
    if (list == nullptr || list->m_nButtonState != kListLeftUp || nRow < 0 || nRow >= kListRowLimit) return;
    // The cast gives null for a row of another type, and such a row is ignored like a missing one.
    const auto* row = dynamic_cast<SListBoxBlockListItem*>(list->GetItem(nRow));
    if (row == nullptr || row->m_sIndex < 0 || row->m_sIndex >= kNameSlotCount || g_pObjectManager == nullptr)
        return;
    char name[kNameSlotLength + 1] = {};
    std::memcpy(name, g_pObjectManager->m_szNameSlot[row->m_sIndex], kNameSlotLength);
    OpenMessageBox(s, kPurposeUnblock, StrDef(kTextBlockedName), name, kNameColour);
    // The box carries the index into the name slots and not the row number. The two can differ,
    // and the slot index still names the right person if the list is redrawn before the answer.
    if (s.m_pMessageBox != nullptr) s.m_pMessageBox->m_nValue = row->m_sIndex;
}

// ---- the sale market: 40 entries a page ----

int SearchSaleMarket(S& s, int, int) {
    // A new search starts at page 0, because the page reached in the last result may not exist in
    // the new one.
    s.m_nSalePage = 0;
    // With an empty name field the ids left by an earlier suggestion are wiped, so they do not
    // stay behind in the next search.
    if (TextOf(s, 19075)[0] == '\0') std::memset(s.m_sSaleSuggestIds, 0, sizeof(s.m_sSaleSuggestIds));
    Hide(s, 19076);
    return s.SendSaleSearch();
}

int StepSalePageBack(S& s, int, int) {
    // Pages count from 0, so there is nothing before page 0 and no request is sent.
    if (s.m_nSalePage <= 0) return 1;
    --s.m_nSalePage;
    Hide(s, 19076);
    return s.SendSaleSearch();
}

int StepSalePageOn(S& s, int, int) {
    // Rounds the page count up: 81 entries give (81 + 39) / 40 = 3 pages, the last being page 2.
    // No entries give 0 pages, and the test below then stops at once. The sum is widened first so
    // that adding 39 cannot overflow.
    const int64_t pages = (static_cast<int64_t>(s.m_nSaleTotal) + kSalePageEntries - 1) / kSalePageEntries;
    if (s.m_nSalePage >= pages - 1) return 1;
    // The page is moved before the search is sent, because SendSaleSearch takes no argument.
    ++s.m_nSalePage;
    Hide(s, 19076);
    return s.SendSaleSearch();
}

// A right press on a result row uses its item; a double click buys or cancels as the button does.
void UseSaleRow(S& s, int nListId, int nRow, int16_t sSource, int (S::*pOnDoubleClick)()) {
    // Shared by the result list 19017 and the own sales list 19048. They differ in the source
    // number, 13 or 14, and in the member function called on a double click, whose answer is
    // dropped here.
    const int action = LastListAction(s, nListId);
    if (action == kListRightDown) {
        // The row indexes an array with one page of entries, so it is checked before the item is
        // read. The double click gets no row.
        if (nRow >= 0 && nRow < kSalePageEntries)
            SendItemRowRequest(s.m_SaleEntryItems[nRow], nRow, sSource, 0);
    } else if (action == kListDoubleClick) {
        (s.*pOnDoubleClick)();
    } else {
        FocusId(s, 18945);
    }
}

// The player menu for the current target, beside the target frame.
void OpenTargetMenu(S& s, int, int) {
    SControl* frame = s.ControlById(8545);
    if (frame == nullptr) return;
    // The absolute position is asked for because the frame's own coordinates may be relative to a
    // parent. Adding the width puts the menu at the frame's right edge.
    int x = 0, y = 0;
    frame->GetAbsolutePosition(&x, &y);
    s.OpenPlayerContextMenu(x + frame->m_sW, y, s.m_pSelectedTarget, nullptr);
}

// Each row ties a control id, or an inclusive range of ids, to a handler called with the scene,
// the id and the event code. Handlers of R::Own rows return the answer themselves, while those of
// R::One rows return nothing. The OnCode and OnOtherCode forms split one id by its event code.
// Range handlers often subtract the first id to get an index, so moving a range means changing
// that number too.
constexpr R kRows[] = {
    R::One(120, Quit),
    R::One(8545, OpenTargetMenu),
    R::One(10766, OpenHomePage),
    R::One(11053, [](S& s, int, int) { ShowAndFocus(s, 11152); }),
    R::One(11135, [](S& s, int, int) { Hide(s, 11142); }),
    R::One(11142, PickNation),
    R::One(11144,
           [](S& s, int, int code) {
               // The event code gives the wanted state: 0 hides the nation list and other values
               // show it.
               if (SControl* list = s.ControlById(11142)) list->Show(code != 0 ? 1 : 0);
           }),
    R::One(11145, AskNationMove),
    R::One(11158, 11160, ToggleNationOption),
    R::One(11164, SendNationOptions),
    R::One(11165, [](S& s, int, int) { HideAndClearFocus(s, 11152); }),
    R::One(12309, [](S&, int, int) { OpenTextAddress(1795); }),
    R::One(12809, OpenHotKeySettings),
    R::One(15147, [](S& s, int, int) { s.SetPranInteractionMode(1); }),
    R::One(15148, [](S& s, int, int) { s.SetPranInteractionMode(0); }),
    R::One(17299, [](S& s, int id, int) { s.OnMailboxTabs(id); }),
    R::One(17300, [](S& s, int id, int) { s.OnMailboxTabs(id); }),
    R::One(17303,
           [](S& s, int, int code) {
               // For this list the event code is the row, and the kind of click has to be asked
               // from the list itself. A single click opens no mail.
               if (LastListAction(s, 17303) == kListDoubleClick) s.OpenMailRow(code);
           }),
    R::One(17306, [](S& s, int id, int) { s.StepMailPage(id); }),
    R::One(17307, [](S& s, int id, int) { s.StepMailPage(id); }),
    R::One(17311, DeleteOpenMail),
    R::One(17312, RefreshMailbox),
    R::OneOnCode(17317, 0, [](S& s, int, int) { FocusId(s, 17319); }),
    R::OneOnCode(17317, 1, [](S& s, int, int) { FocusId(s, 17319); }),
    R::OneOnCode(17319, 0, FocusMailBody),
    R::OneOnCode(17319, 1, FocusMailBody),
    R::One(17321, [](S& s, int, int code) { s.OnMailAttachCell(code); }),
    R::One(17328, [](S& s, int, int) { s.AskSendMail(); }),
    R::One(17329, [](S& s, int id, int) { s.OnMailboxTabs(id); }),
    R::One(17330, 17338, [](S&, int, int) {}),
    R::One(17356, [](S& s, int, int code) { s.AskTakeMailItem(code); }),
    R::One(17359, AskTakeMailMoney),
    R::One(17360, DeleteOpenMail),
    R::One(17362, [](S& s, int, int) { OpenMessageBox(s, 17362, StrDef(1458)); }),
    R::One(17833, [](S& s, int id, int) { s.SendSlotSelection(id); }),
    R::One(17834, [](S& s, int id, int) { s.SendSlotSelection(id); }),
    R::One(17940, [](S& s, int, int) { ToggleShown(s, 17942); }),
    R::One(17942, [](S& s, int id, int code) { s.SelectItemCodeType(id, code); }),
    R::Own(17950, [](S& s, int id, int) { return s.SendItemCode(id); }),
    R::Own(17953, 17957, [](S& s, int id, int) { return s.ChooseStatPoint(id); }),
    R::Own(17963, ConfirmStatPointPanel),
    R::One(17968, WriteFreeStatPoints),
    R::One(17972, [](S& s, int, int) { ShowDropList(s, 17975, 27); }),
    R::Own(17975, [](S& s, int id, int code) { return s.OnList17975(id, code); }),
    R::One(17977, [](S& s, int, int) { ShowDropList(s, 17980, -1); }),
    R::Own(17980, [](S& s, int id, int code) { return s.OnList17980(id, code); }),
    R::One(17985, [](S& s, int, int) { ShowDropList(s, 18022, -1); }),
    R::Own(17993, [](S& s, int, int) { return s.DropOnPriceSlot(); }),
    R::One(17998, RequestRelic),
    R::Own(18007, 18011, [](S& s, int id, int) { return s.RequestRelicSlot(id); }),
    R::Own(18012, 18016, [](S& s, int id, int) { return s.ShowRelicMaterials(id); }),
    R::Own(18017, 18021, [](S& s, int id, int) { return s.SelectRelicMaterialSlot(id); }),
    R::One(18031, [](S& s, int id, int code) { s.AskRelicMaterialAmount(id, code); }),
    R::One(18053, RestoreHotKeys),
    R::One(18054, 18058, [](S& s, int id, int) { s.SelectHotKeyPreset(id - 18054); }),
    R::One(18060, [](S& s, int, int code) { s.SelectKeyBindingRow(code); }),
    R::One(18062, SaveHotKeys),
    R::One(18063, DefaultHotKeys),
    R::One(18064, RestoreHotKeys),
    R::One(18074, ShowRankingPeriods),
    R::Own(18196, [](S& s, int id, int code) { return s.OnRequestListRow(id, code); }),
    R::Own(18197, [](S& s, int id, int) { return s.FocusRequestRow(id); }),
    R::One(18215, CopySkillResetBlock),
    R::One(18216, [](S& s, int, int) { AskSkillReset(s, 18216); }),
    R::One(18217, 18246, [](S& s, int id, int) { s.AddSkillPoint(id); }),
    R::One(18256, 18285, [](S& s, int id, int) { s.RemoveSkillPoint(id); }),
    R::One(18299, [](S& s, int, int) { AskCountChoice(s, 18299, 0); }),
    R::One(18300, [](S& s, int, int) { AskCountChoice(s, 18300, 1); }),
    R::One(18354, AskWearPreviewItem),
    R::Own(18370, [](S& s, int, int) { return s.StepHairStyle(-1); }),
    R::Own(18371, [](S& s, int, int) { return s.StepHairStyle(1); }),
    R::Own(18372, [](S& s, int, int) { return s.StepHairColour(-1); }),
    R::Own(18373, [](S& s, int, int) { return s.StepHairColour(1); }),
    R::Own(18374, [](S& s, int, int) { return s.StepFace(-1); }),
    R::Own(18375, [](S& s, int, int) { return s.StepFace(1); }),
    R::Own(18409, [](S& s, int, int) { return s.ShowWindowA(); }),
    R::Own(18619, [](S& s, int id, int code) { return UseMountSkillIfFree(s, id, code); }),
    R::Own(18637, 18638, [](S& s, int id, int) { return UseMountSkillIfFree(s, id, id - 18637); }),
    R::OneOnCode(18645, 4, AskRevival),
    R::One(18690, 18693, [](S&, int id, int) { g_nViewMode = id - 18690; }),
    R::One(18724, GroomPran),
    R::One(18725, ApplyPranColour),
    R::One(18726, [](S& s, int, int) { s.SetPranInteractionMode(0); }),
    R::Own(18739, [](S& s, int id, int code) { return s.SetPreviewTint(id, code); }),
    R::Own(18741, [](S& s, int id, int code) { return s.SetPreviewTint(id, code); }),
    R::One(18804, SendGuildName),
    R::One(18805, CloseGuildNameWindow),
    R::One(18826, AskAboutBlockedName),
    R::Own(18828, [](S& s, int, int) { return s.AddBlockListName(); }),
    R::Own(18948, 18949, [](S& s, int id, int) { return s.SelectSaleMarketTab(id - 18948); }),
    R::One(18962, 18966, [](S& s, int id, int) { SortListByColumn(s, 19017, id - 18957); }),
    R::Own(18979, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(18981, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(18984, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(18986, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(18989, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(18991, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(18997, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(18998, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(19001, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(19002, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(19005, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(19007, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(19010, [](S& s, int id, int) { return s.ToggleSaleFilterList(id); }),
    R::Own(19012, [](S& s, int id, int code) { return s.OnSaleFilterChosen(id, code); }),
    R::Own(19015, SearchSaleMarket),
    R::Own(19016, [](S& s, int, int) { return s.AskBuySaleEntry(); }),
    R::One(19017, [](S& s, int, int code) { UseSaleRow(s, 19017, code, 13, &S::AskBuySaleEntry); }),
    R::Own(19019, StepSalePageBack),
    R::OwnOnCode(19020, 0, StepSalePageOn),
    R::OwnOnOtherCode(19020, 0, StepSalePageOn),
    R::One(19025, 19029, [](S& s, int id, int) { SortListByColumn(s, 19048, id - 19020); }),
    R::Own(19031, [](S& s, int, int code) { return s.OnSaleRegistrationDrop(code); }),
    R::One(19035, [](S& s, int, int) { s.RefreshSaleFee(); }),
    R::Own(19039, [](S& s, int, int code) { return s.SelectSaleDuration(code); }),
    R::Own(19040, [](S& s, int, int) { return s.ToggleSaleDurationList(); }),
    R::Own(19045, [](S& s, int, int) { return s.AskRegisterSale(); }),
    R::Own(19046, [](S& s, int, int) { return s.AskCancelOwnSale(); }),
    R::One(19048, [](S& s, int, int code) { UseSaleRow(s, 19048, code, 14, &S::AskCancelOwnSale); }),
    R::One(19075, [](S& s, int, int) { s.UpdateSaleNameSuggestions(); }),
    R::One(19077, [](S& s, int, int code) { s.PickSaleNameSuggestion(code); }),
    R::One(19234, CopySkillResetBlock),
    R::One(19235, [](S& s, int, int) { AskSkillReset(s, 19235); }),
    R::One(19236, 19277, [](S& s, int id, int) { s.AddSkillPoint(id); }),
    R::One(19278, 19319, [](S& s, int id, int) { s.RemoveSkillPoint(id); }),
    R::OneOnCode(19653, 0, [](S& s, int, int) { s.OnMapMonsterSearch(); }),
    R::OneOnOtherCode(19653, 0, [](S& s, int, int) { s.UpdateMapSearchSuggestions(); }),
    R::One(19655, [](S& s, int, int code) { s.OnMapSearchSuggestion(code); }),
    R::One(19656, [](S& s, int, int) { s.OnMapMonsterSearch(); }),
    R::One(19720, 19724, [](S& s, int id, int) { s.OnServiceButton(id - 19720); }),
    R::One(19725, 19727, [](S& s, int id, int) { s.OnServiceTab(id - 19725); }),
    R::One(19922, [](S& s, int, int code) { s.PickQuestInfoRow(0, code, 1); }),
    R::One(20193, 20197, [](S& s, int id, int) { s.OnMapLocationButton(id - 20193); }),
    R::One(20228, [](S& s, int, int) { s.SetPranInteractionMode(0); }),
    R::One(20233, 20239, [](S& s, int id, int) { s.SelectPranTouchTool(id - 20233); }),
    R::Own(21782, 21785, [](S& s, int id, int code) { return s.OnObserverListRow(id, code); }),
    R::OneOnCode(24945, 4, AskStageEntryCode),
};

}  // namespace

// A matching row supplies the answer. Without one the pair is handed to DispatchEvent5, whose own
// answer is not passed on.
int JFieldSceneAB::DispatchEvent4(int nControlId, int nEventCode) {
    int result = 0;
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    DispatchEvent5(nControlId, nEventCode);
    return 1;
}

// The keys are taken from the same table that dispatches, so a new or removed row shows up here
// without further work.
std::vector<RowKey> control_events::Stage4Keys() {
    return KeysOf(kRows);
}
