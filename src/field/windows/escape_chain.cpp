// The escape key: each press undoes one thing. The scene's own step closes the puzzle board and
// the auto-hunting window, the B layer's step its own windows, and the last step walks one fixed
// priority order of windows, modes and pending requests; with nothing open it opens the system
// window. The order is the priority, not the order in which things were opened.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/social/social_requests.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "navigation/auto_hunting.h"
#include "scene/cmsgbox.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"

namespace {

using S = JFieldSceneAB;

constexpr int kPuzzleBoard = 24673;
constexpr int kWindow22961 = 22961;
constexpr uint8_t kEventSceneWaiting = 1;
constexpr int kSystemWindow = 12801;
constexpr int kTimedActionKind6 = 6;
// The NPC choice kind that ends a camera path.
constexpr int kCameraPathEndKind = 8;
constexpr int kCountdownStoppedText = 886;
constexpr int kServerMoveStoppedText = 887;
constexpr int kBattleRoomLeaveText = 983;
constexpr int kBattleRoomLeavePurpose = 17805;
constexpr int kHeldActionTimedAction = 4849;
constexpr int kHeldActionLength = 4000;
constexpr int kLastCastSkill = 11999;

bool Visible(S& s, int nId) {
    return s.IsControlShown(nId);
}

void ClearFocus(S& s) {
    control_events::ClearFocus(s);
}

// A start time of zero is the mark for no action running; the type field is not consulted.
bool NoTimedAction(const S& s) {
    return s.m_dwTimedActionStart == 0;
}

// A panel whose own timed action runs keeps it open: escape passes it by.
bool TimedActionIsNot(const S& s, int nType) {
    // While action 26525 runs, panel 26501 fails this test and the walk goes on to the rows below.
    // An action of another type does not hold that panel back.
    return NoTimedAction(s) || s.m_nTimedActionType != nType;
}

bool ItemServicePending(const S& s) {
    return s.m_dwProcessStart != 0;
}

// The first shown of the windows, or null.
template <size_t N>
SControl* FirstShown(S& s, const int (&ids)[N]) {
    // The order in the array decides which window counts as first, and an id without a control is
    // skipped.
    for (int id : ids) {
        if (SControl* window = s.ControlById(id); window != nullptr && window->m_bVisible != 0) return window;
    }
    return nullptr;
}

// ---- entry shapes that many rows share ----

template <int Id>
bool Shown(S& s) {
    // The id is a template argument, so each use is a plain function of the scene whose address
    // fits a table row.
    return Visible(s, Id);
}
template <int Id>
void HideIt(S& s) {
    control_events::Hide(s, Id);
}
template <int Id>
void HideAndClearFocus(S& s) {
    control_events::HideAndClearFocus(s, Id);
}
template <int Id, int TimedType>
bool OptionPanelOpen(S& s) {
    return Visible(s, Id) && TimedActionIsNot(s, TimedType);
}
template <int Panel>
void CloseOptionPanel(S& s) {
    s.CloseOptionChangePanel(Panel);
}

// The groups of which an entry closes the first window shown, by entry number.
constexpr int kListWindows41[] = {14593, 16129, 16385, 12369};
constexpr int kListWindows48[] = {11282, 17841};
constexpr int kListWindows56[] = {8294, 10810, 10780};
constexpr int kListWindows60[] = {17958, 18022, 17999};
constexpr int kListWindows103[] = {22433, 16641, 81, 26417, 26432, 28706, 28895};

// A reference to an array as template argument needs static storage, which the constants above
// have; it also lets groups of different lengths share one test.
template <const auto& Ids>
bool AnyOf(S& s) {
    return FirstShown(s, Ids) != nullptr;
}
// Searches again and hides one window, so each press takes one from the group. With 14593 and
// 16385 both open, the first press hides 14593 and the second 16385.
template <const auto& Ids>
void HideFirstOf(S& s) {
    if (SControl* window = FirstShown(s, Ids)) window->Show(0);
}

// The scene manager waits on a cut-scene step: the step started, its wait is set and a step runs.
bool EventSceneWaits(S&) {
    const ObjectManagerState* manager = g_pObjectManager;
    return manager != nullptr && manager->m_dwEventStepStart != 0 && manager->m_dwEventWaitUntil != 0 &&
           manager->m_cEventStep >= 0;
}

void StopWaitingEvent(S& s) {
    ObjectManagerState* manager = g_pObjectManager;
    if (manager == nullptr || manager->m_bEventObject == 0) return;
    SendHeaderOnly(kMsgStopEventScene);
    manager->ClearEventFlag();
}

// Mode 4 never gets here from the table, because the row before catches it and only resets the
// mode. For the other modes a camera path with end action 3 is ended first, and the server gets
// close notice 12.
void LeavePranMode(S& s) {
    if (s.m_nCameraPathEndAction == 3) s.EndCameraPath();
    s.SetPranInteractionMode(0);
    s.SendCloseNotice(12);
}

// Once m_bLeaveInProgress is set the countdown can no longer be stopped, and escape goes on to the
// later rows.
bool LeaveCountdownStoppable(S& s) {
    return s.m_dwExitCountdownStart != 0 && s.m_bLeaveInProgress == 0;
}

// The player changed their mind: the countdown stops, and closing the window asks through it again.
void StopLeaveCountdown(S& s) {
    s.m_dwExitCountdownStart = 0;
    g_bConfirmClose = 1;
    s.ShowNoticeText(kCountdownStoppedText);
}

void StopServerMove(S& s) {
    // Clearing the start time is what makes the row stop holding at the next press.
    s.m_dwServerMoveStart = 0;
    s.m_cServerMovePhase = 0;
    s.ShowNoticeText(kServerMoveStoppedText);
}

bool HoldsItem(S& s) {
    const SControlContainer* container = s.m_pControlContainer;
    return container != nullptr && container->m_pCursor != nullptr &&
           container->m_pCursor->m_nDragKind != kDragNothing;
}

// Other end actions are left alone here; action 3, for one, is ended by LeavePranMode.
bool CameraPathEndsByEscape(S& s) {
    return s.m_nCameraMode == 1 && (s.m_nCameraPathEndAction == 1 || s.m_nCameraPathEndAction == 2);
}

// Skill numbers 1 to 11999 count. A skill number whose start time is still zero does not.
bool CastUnderWay(S& s) {
    return s.m_nCastingSkill >= 1 && s.m_nCastingSkill <= kLastCastSkill && s.m_dwCastStartTime != 0;
}

bool CameraPathPlays(S& s) {
    return s.m_dwCameraPathStart != 0 && s.m_bCameraPathDone == 0;
}

void SendCameraPathEnd(S&) {
    MSG_NpcChoiceRequest msg{};
    msg.nKind = kCameraPathEndKind;
    SendTypedRecord(msg, kMsgNpcChoice);
}

// With nothing focused the cast gets a null pointer and the test is false.
bool TextInputFocused(S& s) {
    const SControlContainer* container = s.m_pControlContainer;
    return container != nullptr && dynamic_cast<SEditableText*>(container->m_pFocus) != nullptr;
}

// Dropping the focus is the main step and leaves window 17409 open, so closing that takes a later
// press. The two controls of 17409 are made interactive here, and window 20485 is hidden along
// with the focus.
void ReleaseTextInput(S& s) {
    ClearFocus(s);
    if (Visible(s, 17409)) {
        for (int id : {17427, 17428}) {
            if (SControl* control = s.ControlById(id)) control->m_bInteractive = 1;
        }
    }
    if (Visible(s, 20485)) HideIt<20485>(s);
}

// The bag forgets what an item-slot window highlighted and marked.
void ReleaseBagHighlight(S& s) {
    std::fill(std::begin(s.m_nHighlightFilter), std::end(s.m_nHighlightFilter), 0);
    s.ClearInventoryHighlight();
    s.ClearInventoryMarks(-1);
}

// Slots hold bag positions and -1 means none. Taking the array by reference deduces its length, so
// a slot array can change size without touching the callers.
template <size_t N>
void ForgetSlots(int32_t (&slots)[N]) {
    for (int32_t& slot : slots) slot = -1;
}

// A message box on top goes first and alone. The next press finds it hidden, sends close notice 33
// and hides the window, provided the board control is shown.
void CloseEventWindow(S& s) {
    SMessageBox* box = s.m_pMessageBox;
    const bool boxShown = box != nullptr && box->m_bVisible != 0;
    const SControl* sub = s.m_pBoardControls[0];
    if (sub != nullptr && sub->m_bVisible != 0 && !boxShown) {
        s.SendCloseNotice(33);
        HideIt<19713>(s);
    } else if (boxShown) {
        box->Show(0);
    }
}

// Uses the same choice of window as SkillWindowShown. Window 10241 is closed along with it, so the
// trainer row further down need not catch a second press for it.
void CloseSkillWindow(S& s) {
    ClearFocus(s);
    if (SControl* window = s.m_pSkillWnd != nullptr ? s.m_pSkillWnd : s.NewerOrOlder(10065, 9985))
        window->Show(0);
    s.CloseWindow10241();
}

// Must pick the same window as CloseSkillWindow. If the two differed, the row could hold without
// hiding anything, and each press would stop there.
bool SkillWindowShown(S& s) {
    const SControl* window = s.m_pSkillWnd != nullptr ? s.m_pSkillWnd : s.NewerOrOlder(10065, 9985);
    return window != nullptr && window->m_bVisible != 0;
}

bool TrainerWindowShown(S& s) {
    const SControl* window = s.NewerOrOlder(10512, 10241);
    return window != nullptr && window->m_bVisible != 0;
}

bool HelpWindowShown(S& s) {
    const SControl* window = s.NewerOrOlder(22576, 14337);
    return window != nullptr && window->m_bVisible != 0;
}

// The pair of ids has to match HelpWindowShown, for the same reason as with the skill window.
void CloseHelpWindow(S& s) {
    ClearFocus(s);
    if (SControl* window = s.NewerOrOlder(22576, 14337)) window->Show(0);
}

bool PartyMatchShown(S& s) {
    return Visible(s, 22272);
}

// An unregistered player just has the window hidden. A registered one gets the party list panel
// shown first, and the window then goes through its own toggle.
void ClosePartyMatch(S& s) {
    if (s.m_bPmRegistered == 0) {
        HideIt<22272>(s);
        return;
    }
    if (s.m_pPartyListPanel != nullptr) s.m_pPartyListPanel->Show(1);
    s.TogglePartyMatchWindow();
    ClearFocus(s);
}

// A box that asks something else blocks the row, so its question is not replaced. The null check
// here also covers ToggleBattleRoomLeave, which uses the box unchecked.
bool BattleRoomBoxFree(S& s) {
    const SMessageBox* box = s.m_pMessageBox;
    if (s.m_bBattleRoomFlag == 0 || box == nullptr) return false;
    return box->m_bVisible == 0 || s.MessageBoxPurpose() == kBattleRoomLeavePurpose;
}

// Presses alternate: the first opens the leave question, the second hides it, the third opens it
// again. As long as the row holds, the walk does not get to the rows after it or to the system
// window.
void ToggleBattleRoomLeave(S& s) {
    SMessageBox* box = s.m_pMessageBox;
    if (box->m_bVisible != 0) {
        box->Show(0);
        return;
    }
    control_events::OpenMessageBox(s, kBattleRoomLeavePurpose, StrDef(kBattleRoomLeaveText));
}

bool SecondTimetableShown(S& s) {
    const SControl* window = s.NewerOrOlder(19361, 22864);
    return window != nullptr && window->m_bVisible != 0;
}

void HideSecondTimetable(S& s) {
    if (SControl* window = s.NewerOrOlder(19361, 22864)) window->Show(0);
}

// One entry of the walk: when it holds, it acts and the walk ends, unless it continues.
struct EscapeEntry {
    // Plain function pointers, so a lambda in the table may not capture anything. Some tests act
    // themselves: rows 32, 64 and 65 try to close something and report whether they did. A test
    // must therefore run once, in table order, and not be called just to look.
    bool (*pHolds)(S&);
    void (*pAct)(S&);
    bool bContinue;
};

// The position in the table is the priority, so moving a row changes which window a press closes.
// Rows 3, 70 and 71 continue: with 28800 and 26882 both open and no timed action, one press closes
// the number window by row 3 and the option panel by row 4. The numbers in the comments also name
// the window groups, and the assertion below fixes the count, so both need updating when a row is
// added.
constexpr EscapeEntry kEscapeEntries[] = {
    /* 1 */ {OptionPanelOpen<26501, 26525>, CloseOptionPanel<1>, false},
    /* 2 */ {OptionPanelOpen<26526, 26544>, CloseOptionPanel<4>, false},
    /* 3 */ {Shown<28800>, [](S& s) { s.CloseNumberWindow(); }, true},
    /* 4 */ {OptionPanelOpen<26882, 26906>, CloseOptionPanel<3>, false},
    /* 5 */ {OptionPanelOpen<26907, 26925>, CloseOptionPanel<6>, false},
    /* 6 */ {OptionPanelOpen<26931, 26955>, CloseOptionPanel<2>, false},
    /* 7 */ {OptionPanelOpen<26956, 26974>, CloseOptionPanel<5>, false},
    /* 8 */ {OptionPanelOpen<29537, 29562>, CloseOptionPanel<8>, false},
    /* 9 */ {OptionPanelOpen<29563, 29581>, CloseOptionPanel<7>, false},
    /* 10 */ {[](S& s) { return s.PremiumShopOpen() || Visible(s, 17473); }, [](S& s) { s.ClosePremiumShop(); },
              false},
    /* 11 */
    {[](S&) { return g_FixedTooltip.pPanel != nullptr && g_FixedTooltip.pPanel->m_bVisible != 0; },
     [](S&) {
         // The second tooltip panel goes with the first; it has no row of its own.
         g_FixedTooltip.pPanel->Show(0);
         if (g_FixedTooltip2.pPanel != nullptr) g_FixedTooltip2.pPanel->Show(0);
     },
     false},
    /* 12 */ {Shown<24656>, HideIt<24656>, false},
    /* 13 */ {Shown<19713>, CloseEventWindow, false},
    /* 14 */
    {[](S& s) { return s.m_nPendingRepairSlot != -1; },
     [](S& s) {
         s.m_nPendingRepairSlot = -1;
         s.m_nPendingRepairTarget = -1;
     },
     false},
    /* 15 */ {[](S& s) { return s.m_nItemUseSlot != -1; }, [](S& s) { s.m_nItemUseSlot = -1; }, false},
    /* 16 */ {EventSceneWaits, StopWaitingEvent, false},
    /* 17 */ {[](S&) { return g_nPranInteractionMode == 4; }, [](S& s) { s.SetPranInteractionMode(0); }, false},
    /* 18 */ {[](S&) { return g_nPranInteractionMode != 0; }, LeavePranMode, false},
    /* 19 */ {LeaveCountdownStoppable, StopLeaveCountdown, false},
    /* 20 */ {[](S& s) { return s.m_dwServerMoveStart != 0; }, StopServerMove, false},
    /* 21 */ {HoldsItem, [](S& s) { s.DropHeldIcon(); }, false},
    /* 22 */ {Shown<13393>, HideIt<13393>, false},
    /* 23 */ {CameraPathEndsByEscape, [](S& s) { s.OnCameraPathEnd(s.m_nCameraPathEndAction); }, false},
    /* 24 */ {CastUnderWay, [](S& s) { s.StopSkillCast(1); }, false},
    /* 25 */ {CameraPathPlays, SendCameraPathEnd, false},
    /* 26 */ {Shown<8346>, HideIt<8346>, false},
    /* 27 */ {Shown<11073>, HideAndClearFocus<11073>, false},
    /* 28 */ {Shown<8321>, HideAndClearFocus<8321>, false},
    /* 29 */
    {[](S& s) { return Visible(s, 15728) || Visible(s, 15784); },
     [](S& s) {
         // Either window makes the row hold, and both are hidden whichever it was.
         HideIt<15728>(s);
         HideIt<15784>(s);
     },
     false},
    /* 30 */ {Shown<10833>, [](S& s) { s.CloseWindow10833(); }, false},
    /* 31 */ {Shown<11152>, HideAndClearFocus<11152>, false},
    /* 32 */ {[](S& s) { return s.m_pMsgBox != nullptr && s.m_pMsgBox->CloseTopmost() == 1; }, [](S&) {}, false},
    /* 33 */ {Shown<18297>, HideAndClearFocus<18297>, false},
    /* 34 */ {Shown<11009>, HideIt<11009>, false},
    /* 35 */ {Shown<9825>, [](S& s) { s.CancelWindow9825(); }, false},
    /* 36 */ {Shown<9841>, [](S& s) { s.CancelWindow9841(); }, false},
    /* 37 */
    {Shown<13201>,
     [](S& s) {
         s.ClearInventoryMarks(-1);
         s.CloseItemProcessSubWindow(s.m_nProcessMode);
     },
     false},
    /* 38 */ {Shown<15185>, HideIt<15185>, false},
    /* 39 */ {TextInputFocused, ReleaseTextInput, false},
    /* 40 */
    {[](S& s) { return s.m_bOwnActionFlag != 0; },
     [](S& s) { s.StartTimedAction(kHeldActionTimedAction, kHeldActionLength, 0, 0); }, false},
    /* 41 */ {AnyOf<kListWindows41>, HideFirstOf<kListWindows41>, false},
    /* 42 */
    {[](S& s) { return Visible(s, 13153) && NoTimedAction(s); }, [](S& s) { s.ShowItemWindow13153(0); }, false},
    /* 43 */
    {[](S& s) { return Visible(s, 13057) && !ItemServicePending(s); }, [](S& s) { s.CloseItemServiceWindow(); },
     false},
    /* 44 */
    {Shown<14161>,
     [](S& s) {
         HideIt<14161>(s);
         s.m_nKeptFriendEntry = -1;
     },
     false},
    /* 45 */ {Shown<14116>, HideIt<14116>, false},
    /* 46 */ {Shown<14081>, HideAndClearFocus<14081>, false},
    /* 47 */
    {Shown<12545>,
     [](S& s) {
         HideIt<12545>(s);
         s.m_nChosenPlayer = 0;
         s.m_nChosenPlayerPran = 0;
     },
     false},
    /* 48 */ {AnyOf<kListWindows48>, HideFirstOf<kListWindows48>, false},
    /* 49 */
    {Shown<28999>,
     [](S& s) {
         // While a result time is set the window stays open. The press still ends here, so no
         // window further down closes in its place.
         if (s.m_dwItemWnd28999ResultTime != 0) return;
         HideIt<28999>(s);
         ForgetSlots(s.m_nItemWnd28999Slots);
         ReleaseBagHighlight(s);
         s.SendCloseNotice(40);
     },
     false},
    /* 50 */
    {Shown<29024>,
     [](S& s) {
         // Unlike the row before, this one has no result to wait for and closes at once, with its
         // own notice number.
         HideIt<29024>(s);
         ForgetSlots(s.m_nItemWnd29024Slots);
         ReleaseBagHighlight(s);
         s.SendCloseNotice(42);
     },
     false},
    /* 51 */ {Shown<11953>, [](S& s) { s.CloseWindow11953(); }, false},
    /* 52 */ {Shown<11921>, HideIt<11921>, false},
    /* 53 */
    {Shown<11793>,
     [](S& s) {
         // The server hears of the closing only when the flag says the client opened the window.
         HideIt<11793>(s);
         if (s.m_bQuestInfoOpenedByClient != 0) s.SendCloseNotice(27);
     },
     false},
    /* 54 */ {Shown<10913>, HideIt<10913>, false},
    /* 55 */
    {Shown<10801>,
     [](S& s) {
         HideIt<10801>(s);
         s.m_nWnd10801Entry = -1;
     },
     false},
    /* 56 */ {AnyOf<kListWindows56>, HideFirstOf<kListWindows56>, false},
    /* 57 */
    {Shown<10961>,
     [](S& s) {
         control_events::SetTextOf(s, 10972, "");
         HideAndClearFocus<10961>(s);
     },
     false},
    /* 58 */ {Shown<kSystemWindow>, HideIt<kSystemWindow>, false},
    /* 59 */
    {Shown<15105>,
     [](S& s) {
         // Window 25409 goes first when it is open, and 15105 waits for the next press. The bag's
         // row below follows the same pattern.
         if (Visible(s, 25409))
             HideIt<25409>(s);
         else
             HideAndClearFocus<15105>(s);
     },
     false},
    /* 60 */
    {AnyOf<kListWindows60>,
     [](S& s) {
         ClearFocus(s);
         HideFirstOf<kListWindows60>(s);
     },
     false},
    /* 61 */
    {Shown<17990>,
     [](S& s) {
         // The bag closes together with this window. The row stands before the bag's own row,
         // which would close all windows instead.
         if (Visible(s, 29585)) HideIt<29585>(s);
         TooltipSource = nullptr;
         s.ClearInventoryMarks(-1);
         s.CloseWindow17990();
         ClearFocus(s);
     },
     false},
    /* 62 */ {Shown<17969>, [](S& s) { s.CloseWindow17999(); }, false},
    /* 63 */
    {Shown<8449>,
     [](S& s) {
         // Window 29621 closes as a companion of 8449.
         HideAndClearFocus<8449>(s);
         HideIt<29621>(s);
     },
     false},
    /* 64 */ {[](S& s) { return s.CloseWindow17153() != 0; }, [](S& s) { s.ClearPendingItem(); }, false},
    /* 65 */ {[](S& s) { return s.CloseSaleMarket() != 0; }, [](S& s) { s.ClearSaleRegistration(); }, false},
    /* 66 */
    {Shown<19200>,
     [](S& s) {
         HideAndClearFocus<19200>(s);
         if (g_Tooltip.pPanel != nullptr) g_Tooltip.pPanel->Show(1);
     },
     false},
    /* 67 */
    {Shown<20784>,
     [](S& s) {
         // Forgetting the slots and taking the marks off the bag belong together: otherwise the
         // bag would still show items as placed in a closed window.
         HideIt<20784>(s);
         ForgetSlots(s.m_nGearCoreSlots);
         s.ClearInventoryMarks(-1);
     },
     false},
    /* 68 */
    {Shown<27008>,
     [](S& s) {
         HideIt<27008>(s);
         ForgetSlots(s.m_nConvertCoreSlots);
         s.ClearInventoryMarks(-1);
     },
     false},
    /* 69 */
    {Shown<28673>,
     [](S& s) {
         // Closes like the two core windows before it, but has two more flags to reset and a
         // notice to send.
         HideIt<28673>(s);
         ForgetSlots(s.m_nOverCoreSlots);
         s.m_bOverCoreStone = 0;
         s.m_bOverCoreMaterial = 0;
         s.ClearInventoryMarks(-1);
         s.SendCloseNotice(38);
     },
     false},
    /* 70 */ {Shown<13233>, [](S& s) { s.CloseWindow13233(s.m_nItemWork13233Kind); }, true},
    /* 71 */ {Shown<26113>, [](S& s) { s.CloseWindow26113(s.m_nItemWork26113Kind); }, true},
    /* 72 */
    {[](S& s) { return Visible(s, 29585) && NoTimedAction(s) && !ItemServicePending(s); },
     [](S& s) {
         // The bag is held back while a timed action or an item service runs; the walk then goes
         // on to the rows below. Without 25409 in front, the press closes all windows, not just
         // the bag.
         if (Visible(s, 25409))
             HideIt<25409>(s);
         else
             s.CloseAllWindows();
     },
     false},
    /* 73 */ {Shown<25409>, HideIt<25409>, false},
    /* 74 */ {SkillWindowShown, CloseSkillWindow, false},
    /* 75 */ {TrainerWindowShown, [](S& s) { s.CloseWindow10241(); }, false},
    /* 76 */ {Shown<12289>, HideAndClearFocus<12289>, false},
    /* 77 */ {Shown<18048>, [](S& s) { s.CancelHotKeySettings(); }, false},
    /* 78 */ {Shown<11521>, HideAndClearFocus<11521>, false},
    /* 79 */ {Shown<9217>, [](S& s) { s.CloseWindow9217(); }, false},
    /* 80 */
    {Shown<10641>,
     [](S& s) {
         HideIt<10641>(s);
         control_events::SetTextOf(s, 10642, "");
         ClearFocus(s);
     },
     false},
    /* 81 */
    {Shown<10017>,
     [](S& s) {
         // Window 10241 closes with this one, as it does with the skill window.
         HideAndClearFocus<10017>(s);
         s.CloseWindow10241();
     },
     false},
    /* 82 */ {Shown<10753>, HideAndClearFocus<10753>, false},
    /* 83 */ {Shown<29597>, [](S& s) { s.CloseWindow29597(); }, false},
    /* 84 */ {Shown<17936>, HideAndClearFocus<17936>, false},
    /* 85 */ {Shown<17409>, [](S& s) { s.TogglePremiumShop(); }, false},
    /* 86 */ {Shown<14849>, [](S& s) { s.CloseWindow14849(); }, false},
    /* 87 */ {HelpWindowShown, CloseHelpWindow, false},
    /* 88 */ {Shown<18078>, HideAndClearFocus<18078>, false},
    /* 89 */ {Shown<18065>, HideAndClearFocus<18065>, false},
    /* 90 */ {PartyMatchShown, ClosePartyMatch, false},
    /* 91 */ {[](S& s) { return s.m_pSelectedTarget != nullptr; }, [](S& s) { s.SelectTarget(nullptr); }, false},
    /* 92 */
    {[](S& s) { return field_rules::SelectedQuickSlot(s, nullptr) >= 0; }, [](S& s) { s.ClearQuickSlotSelection(); },
     false},
    /* 93 */ {Shown<18192>, HideAndClearFocus<18192>, false},
    /* 94 */
    {Shown<18350>,
     [](S& s) {
         // The preview is closed through its helper, and the bag slot it was made from is
         // forgotten.
         ClearFocus(s);
         control_events::CloseAppearancePreview(s, 18355, 0);
         s.m_nPreviewBagSlot = -1;
     },
     false},
    /* 95 */ {Shown<18620>, HideIt<18620>, false},
    /* 96 */ {BattleRoomBoxFree, ToggleBattleRoomLeave, false},
    /* 97 */
    {Shown<18800>,
     [](S& s) {
         // The item slot and variant kept for the letter are reset, so a later opening does not
         // start from the old item.
         HideAndClearFocus<18800>(s);
         s.m_wLetterItemSlot = -1;
         s.m_byLetterItemVariant = 0;
     },
     false},
    /* 98 */ {Shown<18823>, HideAndClearFocus<18823>, false},
    /* 99 */ {Shown<17345>, HideIt<17345>, false},
    /* 100 */ {Shown<17297>, [](S& s) { s.CloseWindow17297(); }, false},
    /* 101 */ {Shown<19434>, HideIt<19434>, false},
    /* 102 */ {SecondTimetableShown, HideSecondTimetable, false},
    /* 103 */ {AnyOf<kListWindows103>, HideFirstOf<kListWindows103>, false},
    /* 104 */
    {Shown<28870>,
     [](S& s) {
         s.SendCloseNotice(39);
         HideIt<28870>(s);
     },
     false},
    /* 105 */ {Shown<29056>, [](S& s) { s.ClosePuzzleWindow(); }, false},
};
// The walk's last step, opening the system window, follows the table and answers with that
// window's own result.
static_assert(std::size(kEscapeEntries) == 105);

}  // namespace

int JFieldScene::OnEscapeKey() {
    // An open board takes the whole press, and the result is that of ClosePuzzleBoard.
    if (SControl* board = ControlById(kPuzzleBoard); board != nullptr && board->m_bVisible != 0) {
        board->Show(0);
        return ClosePuzzleBoard();
    }
    // The next three steps do not end the press: hunting window, window 22961 and waiting state
    // are dealt with together, and the walk follows anyway.
    if (m_pAutoHunting != nullptr && m_pAutoHunting->IsShown()) m_pAutoHunting->Show(0);
    if (IsControlShown(kWindow22961)) control_events::Hide(*this, kWindow22961);
    if (m_cEventSceneState == kEventSceneWaiting) m_cEventSceneState = 0;
    // Any answer other than 1 is reported as 0, so the caller sees just two values.
    return OnEscapeStep() == 1 ? 1 : 0;
}

int JFieldSceneB::OnEscape() {
    // The system window opens only when no entry held, not after one that let the walk go on.
    bool acted = false;
    for (const EscapeEntry& entry : kEscapeEntries) {
        if (!entry.pHolds(*this)) continue;
        entry.pAct(*this);
        if (!entry.bContinue) return 1;
        acted = true;
    }
    return acted ? 1 : OpenLeaveMenu();
}

// Returns 1 only when it really opened the window. Coming from the walk, an open system window has
// already been caught by its own row, but the check also covers a direct call.
int JFieldSceneAB::OpenLeaveMenu() {
    SControl* window = ControlById(kSystemWindow);
    if (window == nullptr || window->m_bVisible != 0) return 0;
    // A running action of type 6 keeps the window closed; other types do not. The type counts only
    // while the start time is set.
    if (m_dwTimedActionStart != 0 && m_nTimedActionType == kTimedActionKind6) return 0;
    if (m_dwProcessStart != 0) return 0;
    window->Show(1);
    return 1;
}
