// The late dispatcher of the world scene's control events: the hot-key bars, the special skill
// window, the money panel, the battle-room window, the item-slot windows and their confirmations,
// the choice and progress panels and the puzzle board. Every other pair goes on to the second stage;
// whatever happens, the answer is 1.
#include <cstdint>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/items/core_windows.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "scene/cmsgbox.h"
#include "scene/event_translator_state.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

using namespace control_events;

namespace {

using S = JFieldScene;
using R = Row<S>;
constexpr int kTextMoneyHeld = 52;
constexpr int kTextNoBaseItem = 1249;
constexpr int kTextNoRequestRight = 1393;
constexpr int kTextFeeShort = 2195;
constexpr int kTextOverCoreFeeShort = 2219;
constexpr int kTextReelItemsMissing = 2307;
constexpr int kTextSynthesisItemsMissing = 2308;
constexpr int kOfferItems = 10;
constexpr int kBoardRunning = 2;
constexpr int kBoardStopAsked = 3;
constexpr uint32_t kNameColour = 0xFFFFFF88;
constexpr uint32_t kWarningColour = 0xFFE10505;
constexpr int kOptionButtons = 0x1000040;

bool BattleHotKeyMode() {
    // Without an event translator the bars behave as in normal mode.
    return g_pEventTranslator != nullptr && g_pEventTranslator->m_bBattleHotKeyMode != 0;
}

// The event code of a bar is the slot number. Battle mode is asked first and takes over all four
// bars; outside it, bar 3 has its own handler and bars 0 to 2 share the click handler.
int OnHotKeyBar(S& s, int nBar, int nSlot) {
    if (BattleHotKeyMode()) return s.OnBattleHotKeyBarSlot(nBar, nSlot);
    return nBar == 3 ? s.OnHotKeyBarSlot(nBar, nSlot) : s.OnHotKeyBarSlotClick(nBar, nSlot);
}

// A right click on a cell of the priced offer uses that item.
void UseOfferItem(S& s, int, int nCell) {
    SControl* grid = s.ControlById(9828);
    if (grid == nullptr || grid->m_nKind != kControlKindGridBox) return;
    // The event itself does not say which button was used, so the grid's last action is read. A
    // left click does nothing here, but its row still answers 1.
    if (static_cast<SGridBox*>(grid)->m_nLastAction != kGridRightDown) return;
    if (nCell < 0 || nCell >= kOfferItems) return;
    // The result is ignored: an item of another kind or level simply sends nothing.
    SendItemRowRequest(s.m_OfferItems[nCell], nCell, 12, OwnCharacterId);
}

void OpenMoneyPanel(S& s, int, int) {
    SControl* panel = s.ControlById(10641);
    if (panel != nullptr) panel->Show(1);
    SetTextOf(s, 10642, "");
    // The panel is focused first and the input field after it, so the field ends up with the focus
    // and the player can type at once.
    Focus(s, panel);
    FocusId(s, 10642);
}

void CloseMoneyPanel(S& s) {
    Hide(s, 10641);
    SetTextOf(s, 10642, "");
    ClearFocus(s);
}

// The money panel hands an amount of the own money over; an amount that is no number, not positive
// or more than the money held is refused.
void ConfirmMoneyAmount(S& s, int, int) {
    const int64_t money = s.OwnRecord().llMoney;
    int64_t amount = 0;
    if (!ReadDecimal(TextOf(s, 10642), &amount) || amount <= 0 || amount > money) {
        char text[kStrDefLength] = {};
        FormatTableText(text, sizeof(text), StrDef(kTextMoneyHeld), money);
        ShowNoticeLine(s, text);
        s.LayoutAmountDialog(9, nullptr, 0, 0);
    } else {
        MSG_MoneyAmount msg{};
        msg.llAmount = amount;
        SendTypedRecord(msg, kMsgMoneyAmount);
    }
    CloseMoneyPanel(s);
}

void AskSpecialRequest(S& s, int, int) {
    // The own request flag is the right to ask. Without it no box opens, and the same text is
    // shown both as a notice and as a system row.
    if (s.m_bOwnRequestFlag != 0) {
        OpenRequest(s, 10750, -1, -1);
        return;
    }
    s.ShowNoticeText(kTextNoRequestRight);
    s.AddSystemRow(StrDef(kTextNoRequestRight));
}

void OpenBattleRoomLobby(S& s, int, int) {
    SendHeaderOnly(kMsgBattleRoomWindow);
    s.OpenBattleRoomWindow();
}

void TogglePasswordCheck(S& s, int, int) {
    // This is the state after the toggle. A missing check box also gives 0, so the input is then
    // emptied and disabled.
    const int checked = ToggleChecked(s, 17703);
    SControl* input = s.ControlById(17705);
    if (input == nullptr) return;
    if (checked == 0) {
        // Emptied as the option goes off, so no password stays behind in a field that can no
        // longer be edited.
        SetTextOf(s, 17705, "");
        input->Enable(0);
    } else {
        input->Enable(1);
        Focus(s, input);
    }
}

void FoldOrStepRoomWindow(S& s, int, int) {
    // Only the folded state is handled here. That branch clears the flag at its end, so the next
    // press goes to OnControl17805 unless something sets the flag again.
    if (s.m_bBattleRoomFolded == 0) {
        s.OnControl17805();
        return;
    }
    Hide(s, 17665);
    Show(s, 17809);
    Hide(s, 17816);
    Hide(s, 17817);
    s.m_bBattleRoomFolded = 0;
}

void ConfirmGearCore(S& s, int, int) {
    // A negative slot is empty. Slot 0 holds the base item, and without it there is nothing to ask
    // about.
    if (s.m_nGearCoreSlots[0] < 0) {
        s.ShowNoticeText(kTextNoBaseItem);
        return;
    }
    OpenRequest(s, 20798, -1, -1);
}

void CloseSlotWindow(S& s, int nWindowId) {
    Hide(s, nWindowId);
    s.ClearInventoryMarks(-1);
}

void StartBoard(S& s, int, int) {
    Hide(s, 24676);
    s.m_byWnd24673State = kBoardRunning;
    if (SControl* highlight = s.ControlById(24725)) highlight->SetSize(43, 43);
    // Stamped as the run begins, so the time to the first step counts from now and not from an
    // earlier game.
    s.m_dwWnd24673StepTime = GameTime();
}

void ConfirmConvertCore(S& s, int, int) {
    if (s.m_nConvertCoreSlots[0] < 0) {
        s.ShowNoticeText(kTextNoBaseItem);
        return;
    }
    // The level is in the high four bits of byRefine and the fee is looked up three levels above
    // it: 0x50 gives 5, so the fee for 8. Money equal to the fee is enough.
    if (s.OwnRecord().llMoney < core_windows::ConvertCoreFee((s.m_ConvertCoreResult.byRefine >> 4) + 3)) {
        s.ShowNoticeText(kTextFeeShort);
        return;
    }
    OpenRequest(s, 27029, -1, -1);
}

void CloseOverCore(S& s, int, int) {
    Hide(s, 28673);
    // Both values are reset so that the next opening does not see the last result. ConfirmOverCore
    // hands this member to FindItem, so it holds an item id despite its name.
    s.m_wItemWnd28673Slot = -1;
    s.m_wItemWnd28673Value = 0;
    s.ClearInventoryMarks(-1);
    s.SendCloseNotice(38);
}

// The checks run in a fixed order: base item, stone, money, then the optional material. The
// request box opens only when each has passed, and the first one that fails decides which message
// the player sees.
void ConfirmOverCore(S& s, int, int) {
    int32_t* slots = s.m_nOverCoreSlots;
    if (slots[0] < 0) {
        s.ShowNoticeText(kTextNoBaseItem);
        return;
    }
    const ItemRecord* result = game_tables::FindItem(s.m_wItemWnd28673Slot);
    // A result with no record counts as no weapon, which also decides which fee applies below.
    const bool weapon = result != nullptr && result->sKind >= 1000;
    if (slots[1] < 0) {
        if (s.m_bOverCoreStone != 0) {
            ShowSecondMessageBox(s, 2224, 0);
            return;
        }
        // An item that needs no stone of this kind goes through without asking.
        const int value = result != nullptr ? result->nLevel : 0;
        if ((weapon && value == 1) || (!weapon && value == 2)) return;
        s.ShowNoticeText(weapon ? 2221 : 2222);
        return;
    }
    // Entry 0 is the fee for weapons, entry 1 the fee for everything else.
    if (s.OwnRecord().llMoney < g_nOverCoreValue[weapon ? 0 : 1]) {
        s.ShowNoticeText(kTextOverCoreFeeShort);
        return;
    }
    // An empty material slot is questioned once. The flag is cleared with the question, so the
    // next confirmation passes this test and goes on; the box carries 28697, the id of the confirm
    // button, as its purpose.
    if (s.m_bOverCoreMaterial != 0 && slots[2] < 0) {
        ShowSecondMessageBox(s, 2223, 28697);
        s.m_bOverCoreMaterial = 0;
        return;
    }
    // Slot 2 may still be negative here, when the player goes on without the material.
    OpenRequest(s, 28697, slots[1], slots[2]);
}

// Shared by the two combine windows, which pass their own mode, countdown and member functions.
// Mode 0 confirms, mode 1 only hides the window and mode 2 calls the third function; nothing
// happens while a countdown runs.
void ConfirmCombineWindow(S& s, int nMode, int nCountdown, int nWindowId, int (S::*pConfirm)(),
                          int (S::*pThird)()) {
    if (nCountdown > 0) return;
    // nMode is a copy, so a confirmation that changes the window's mode cannot make one of the
    // lines below run as well.
    if (nMode == 0) (s.*pConfirm)();
    if (nMode == 1) Hide(s, nWindowId);
    if (nMode == 2) (s.*pThird)();
}

void CloseCombineWindow(S& s, int nMode, int nCountdown, int nWindowId) {
    if (nCountdown > 0) return;
    Hide(s, nWindowId);
    // In mode 1 the inventory marks are left as they are.
    if (nMode != 1) s.ClearInventoryMarks(-1);
}

// The name of the bag item in a slot, empty for none.
const char* BagItemName(S& s, int nSlot) {
    // The slot is checked before it indexes the bag, so an empty slot of -1 can be passed straight
    // in. An id without a record gives "" too.
    if (nSlot < 0 || nSlot >= kBagSlotCount) return "";
    const ItemRecord* item = game_tables::FindItem(s.OwnRecord().Bag[nSlot].wItemId);
    return item != nullptr ? item->szName : "";
}

void ConfirmReel(S& s, int, int) {
    const int32_t* slots = s.m_nItemWnd28999Slots;
    // A result time other than 0 means that a result is still pending; until it is 0 again,
    // neither this button nor CloseReel does anything.
    if (s.m_dwItemWnd28999ResultTime != 0) return;
    // Slots 0 and 1 must be filled. The window has a third slot, which is not tested here.
    if (slots[0] < 0 || slots[1] == -1) {
        s.ShowNoticeText(kTextReelItemsMissing);
        return;
    }
    // The question carries the confirm button's own id as its purpose and names the item of slot
    // 0.
    OpenMessageBox(s, 29021, StrDef(2301), StrDef(2302), kWarningColour, BagItemName(s, slots[0]),
                   kNameColour);
}

void CloseReel(S& s, int, int) {
    if (s.m_dwItemWnd28999ResultTime != 0) return;
    Hide(s, 28999);
    // The slots are emptied along with the marks and the highlight, so the bag shows no item as
    // still in use by a closed window.
    for (int32_t& slot : s.m_nItemWnd28999Slots) slot = -1;
    s.ClearInventoryMarks(-1);
    s.ClearInventoryHighlight();
    s.SendCloseNotice(40);
}

void ConfirmSynthesis(S& s, int, int) {
    const int32_t* slots = s.m_nItemWnd29024Slots;
    // Only the first and the last of the six slots are required; slots 1 to 4 may be empty.
    if (slots[0] < 0 || slots[5] < 0) {
        s.ShowNoticeText(kTextSynthesisItemsMissing);
        return;
    }
    OpenMessageBox(s, 29049, StrDef(2303), BagItemName(s, slots[0]), 0xFFFFFFFF);
}

// No pending result holds this window open, unlike the reel window: it closes at any time.
void CloseSynthesis(S& s, int, int) {
    Hide(s, 29024);
    for (int32_t& slot : s.m_nItemWnd29024Slots) slot = -1;
    s.ClearInventoryHighlight();
    s.ClearInventoryMarks(-1);
    s.SendCloseNotice(42);
}

void ToggleRoomOption(S& s, int nId, int) {
    // The low four bits are the option's number, so 0x1000041 and 0x1000051 both toggle button
    // 0x1000041. That lets the two id ranges of the table share this handler.
    ToggleChecked(s, kOptionButtons + (nId & 0xF));
}

void AnswerChoice(S& s, int, int) {
    // The choice is sent while the window is still up; only then is the window hidden, its closing
    // reported and the progress asked for.
    s.SendChoice();
    s.HideChoiceWindow();
    s.SendChoiceWindowClosed();
    s.RequestProgress(0);
}

void AnswerChoice28872(S& s, int, int) {
    // Differs from AnswerChoice only in this first step; the rest must stay in the same order.
    s.OnControl28872();
    s.HideChoiceWindow();
    s.SendChoiceWindowClosed();
    s.RequestProgress(0);
}

// A row with two ids covers the whole range, and its handler often subtracts the first id to get
// an index: 29011 - 29009 is slot 2. Controls 10642, 17739 and 17771 have two rows each, one for
// code 0 and one for every other code. The second row of 10642 does nothing, so those events stop
// here, while those of 17739 and 17771 are sent on to DispatchEvent2 by the row itself.
constexpr R kRows[] = {
    R::Own(8334, [](S& s, int, int code) { return OnHotKeyBar(s, 0, code); }),
    R::Own(8335, [](S& s, int, int code) { return OnHotKeyBar(s, 1, code); }),
    R::One(9828, UseOfferItem),
    R::One(10019, [](S& s, int, int) { s.ToggleSpecialSkillWindow(); }),
    R::Own(10020, 10023, [](S& s, int id, int) { return s.SelectSpecialSkillPage(id - 10020); }),
    R::Own(10024, 10027, [](S& s, int id, int code) { return s.OnSpecialSkillRow(id - 10024, code); }),
    R::One(10032, OpenMoneyPanel),
    R::OneOnCode(10642, 0, ConfirmMoneyAmount),
    R::OneOnOtherCode(10642, 0, [](S&, int, int) {}),
    R::One(10643, ConfirmMoneyAmount),
    R::One(10644, [](S& s, int, int) { CloseMoneyPanel(s); }),
    R::Own(10689, 10694, [](S& s, int id, int) { return s.OnSpecialSlotRow(id - 10689); }),
    R::One(10750, AskSpecialRequest),
    R::One(10751, [](S& s, int, int) { s.ToggleSpecialSkillWindow(); }),
    R::One(17674,
           [](S& s, int, int) {
               // A single click only selects a room and is answered with 1; a double click does
               // the same as button 17676.
               if (LastListAction(s, 17674) == kListDoubleClick) s.OnControl17674();
           }),
    R::One(17675, [](S& s, int, int) { s.OnControl17675(); }),
    R::One(17676, [](S& s, int, int) { s.OnControl17674(); }),
    R::Own(17677, 17678, [](S& s, int id, int) { return s.OnControl17677(id); }),
    R::One(17680, OpenBattleRoomLobby),
    R::One(17690, [](S& s, int, int) { s.OnControl17690(); }),
    R::One(17703, TogglePasswordCheck),
    R::OneOnCode(17739, 0, [](S& s, int id, int) { s.OnControl17739(id); }),
    R::OneOnOtherCode(17739, 0, [](S& s, int id, int code) { s.DispatchEvent2(id, code); }),
    R::One(17740, [](S& s, int, int) { s.OnControl17740(); }),
    R::One(17741,
           [](S& s, int, int) {
               s.OnControl17741();
               // Ends with the same action as button 17675, after its own work is done.
               s.OnControl17675();
           }),
    R::One(17743, [](S& s, int, int) { s.OnControl17743(); }),
    R::One(17744, [](S& s, int, int) { s.OnControl17744(); }),
    R::One(17751, 17758, [](S& s, int id, int code) { s.OnRoomGridCell(id - 17751, code); }),
    R::OneOnCode(17771, 0, [](S& s, int id, int) { s.OnControl17739(id); }),
    R::OneOnOtherCode(17771, 0, [](S& s, int id, int code) { s.DispatchEvent2(id, code); }),
    R::One(17772, [](S& s, int, int) { s.OnControl17772(); }),
    R::One(17773, [](S& s, int, int) { s.OnControl17773(); }),
    R::One(17774, [](S& s, int, int) { s.OnControl17774(); }),
    R::One(17776, [](S& s, int, int) { s.OnControl17776(); }),
    R::Own(17795, 17796, [](S& s, int id, int) { return s.OnBattleRoomPage(id); }),
    R::Own(17798, 17799, [](S& s, int id, int) { return s.OnBattleRoomPage(id); }),
    R::One(17805, FoldOrStepRoomWindow),
    R::One(17818, [](S& s, int, int) { s.AskBox17818(); }),
    R::One(17842, [](S& s, int, int) { s.ConfirmRoomEntry17842(); }),
    R::One(17843, [](S& s, int, int) { s.ConfirmRoomEntry17843(); }),
    R::Own(18789, [](S& s, int, int code) { return OnHotKeyBar(s, 2, code); }),
    R::Own(20787, 20791, [](S& s, int id, int code) { return s.OnGearCoreSlot(id - 20787, code); }),
    R::One(20798, ConfirmGearCore),
    R::One(20799, [](S& s, int, int) { CloseSlotWindow(s, 20784); }),
    R::One(21760, [](S& s, int, int) { s.CheckRoomSize(); }),
    R::One(24675, [](S& s, int, int) { s.ClosePuzzleBoard(); }),
    R::One(24677, StartBoard),
    R::One(24728,
           [](S& s, int, int) {
               // Only a running board can be asked to stop, so a second press, or one before the
               // start, changes nothing.
               if (s.m_byWnd24673State == kBoardRunning) s.m_byWnd24673State = kBoardStopAsked;
           }),
    R::Own(26452, [](S& s, int, int code) { return OnHotKeyBar(s, 3, code); }),
    R::Own(27011, 27015, [](S& s, int id, int code) { return s.OnConvertCoreSlot(id - 27011, code); }),
    R::One(27029, ConfirmConvertCore),
    R::One(27030, [](S& s, int, int) { CloseSlotWindow(s, 27008); }),
    R::Own(28675, 28678, [](S& s, int id, int code) { return s.OnOverCoreSlot(id - 28675, code); }),
    R::One(28696, CloseOverCore),
    R::One(28697, ConfirmOverCore),
    R::Own(28842, 28846, [](S& s, int id, int code) { return s.OnCombine5Slot(id - 28842, code); }),
    R::One(28849,
           [](S& s, int, int) {
               // Mode and countdown are read at the moment of the press, so the handler acts on
               // the window's present state. OnControl28849 is reached in mode 2 only.
               ConfirmCombineWindow(s, s.m_nItemWnd28835Mode, s.m_nItemWnd28835Countdown, 28835,
                                    &S::ConfirmCombine5, &S::OnControl28849);
           }),
    R::One(28850,
           [](S& s, int, int) {
               CloseCombineWindow(s, s.m_nItemWnd28835Mode, s.m_nItemWnd28835Countdown, 28835);
           }),
    R::One(28871, AnswerChoice),
    R::One(28872, AnswerChoice28872),
    R::One(28873,
           [](S& s, int, int) {
               // Closes without choosing: no choice is sent and no progress is asked for, but the
               // closing is still reported.
               s.HideChoiceWindow();
               s.SendChoiceWindowClosed();
           }),
    R::One(28897, [](S& s, int, int) { s.RequestProgress(0); }),
    R::One(28898, [](S& s, int, int) { s.HideProgressDetail(); }),
    R::One(28913, [](S& s, int, int) { s.OpenProgressDetail(); }),
    R::Own(28979, 28988, [](S& s, int id, int code) { return s.OnCombine10Slot(id - 28979, code); }),
    R::One(28991,
           [](S& s, int, int) {
               // Same path as button 28849, with the state and the functions of window 28967.
               ConfirmCombineWindow(s, s.m_nItemWnd28967Mode, s.m_nItemWnd28967Countdown, 28967,
                                    &S::ConfirmCombine10, &S::OnControl28991);
           }),
    R::One(28992,
           [](S& s, int, int) {
               CloseCombineWindow(s, s.m_nItemWnd28967Mode, s.m_nItemWnd28967Countdown, 28967);
           }),
    R::Own(29009, 29011, [](S& s, int id, int code) { return s.OnReelWindowSlot(id - 29009, code); }),
    R::One(29021, ConfirmReel),
    R::One(29022, CloseReel),
    R::Own(29030, 29035, [](S& s, int id, int code) { return s.OnSynthesisSlot(id - 29030, code); }),
    R::One(29049, ConfirmSynthesis),
    R::One(29050, CloseSynthesis),
    R::Own(0x1000010, 0x1000015, [](S& s, int id, int) { return s.SelectTabOf6(id - 0x1000010); }),
    R::Own(0x1000030, 0x1000035, [](S& s, int id, int code) { return s.OnRoomSelector(id, code); }),
    R::One(0x1000040, 0x1000042, ToggleRoomOption),
    R::One(0x1000050, 0x1000052, ToggleRoomOption),
};

}  // namespace

int JFieldScene::DispatchEventMore(int nControlId, int nEventCode) {
    int result = 0;
    // A matching row ends the search, and its answer is returned. For an R::Own row that is the
    // value of its handler.
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    // Reached only when no row matched. The answer is then 1, whatever the second stage made of
    // the event.
    DispatchEvent2(nControlId, nEventCode);
    return 1;
}

std::vector<RowKey> control_events::MoreKeys() {
    // Built from the same table as the dispatch, so the overlap rule judges exactly the rows that
    // run.
    return KeysOf(kRows);
}
