// The early stage of the control events: the close buttons of the windows and a few toggles that
// must act before anything else, whatever the event code (a right click closes as a left click
// does). Most close buttons answer 0, so the pair still travels on to the later stages, which do
// not know those ids.
#include <cstdint>

#include "base/framework_utils.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/windows/control_events.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
using R = Row<S>;

constexpr int kTextReplyPrefix = 1911;
// Size of the array that GetOwnModelState fills and SetOwnModelState takes back in
// CloseAppearancePreview.
constexpr int kModelStateValues = 9;

// The tooltip forgets the control it was filled for; the next hover fills it anew.
void ForgetHoveredControl() {
    TooltipSource = nullptr;
}

void HideAndForgetHover(S& s, int nId) {
    Hide(s, nId);
    ForgetHoveredControl();
}

// A window whose own controls may hold the focus gives it up as it closes.
void HideTakingFocus(S& s, int nWindowId) {
    // Asked before Hide, so nothing that hiding does to the focus can change the answer. Focus
    // held by a control outside the window is left alone, unlike in HideAndClearFocus.
    const bool focused = FocusWithin(s, nWindowId);
    Hide(s, nWindowId);
    if (focused) ClearFocus(s);
}

void CloseAmountDialog(S& s, int, int) {
    if (s.ControlById(8321) == nullptr) return;
    // The dialog is laid out with the same arguments that ConfirmMoneyAmount uses after a refused
    // amount, and only then hidden.
    s.LayoutAmountDialog(9, nullptr, 0, 0);
    HideAndClearFocus(s, 8321);
}

// Window 29621 goes away together with 8449, but it is left as it is when 8449 does not exist.
void CloseWindow8449(S& s, int, int) {
    if (s.ControlById(8449) == nullptr) return;
    Hide(s, 8449);
    Hide(s, 29621);
}

void CloseWindow9809AndBag(S& s, int, int) {
    s.CloseWindow9809();
    s.ClearInventoryMarks(-1);
    HideAndForgetHover(s, 29585);
}

// Serves the buttons of both windows, 9987 and 10067; NewerOrOlder picks which of the two is
// meant, and it may find none. Window 10241 is closed either way.
void CloseSkillWindow(S& s, int, int) {
    if (SControl* window = s.NewerOrOlder(10065, 9985)) window->Show(0);
    s.CloseWindow10241();
    ForgetHoveredControl();
}

void CloseWindow10961(S& s, int, int) {
    // The field is emptied at closing, so the window does not come back with the old text in it.
    SetTextOf(s, 10972, "");
    ClearFocus(s);
    Hide(s, 10961);
}

// The item-process window's result panel: the next work starts in the same mode.
void CloseProcessResult(S& s, int, int) {
    s.m_bProcessLocked = 0;
    Hide(s, 13064);
    if (SControl* grid = s.ControlById(13090); grid != nullptr && grid->m_nKind == kControlKindGridBox)
        static_cast<SGridBox*>(grid)->Clear();
    s.ClearInventoryMarks(-1);
    // Kept in a local because the setters below may write m_nProcessMode themselves.
    const int mode = s.m_nProcessMode;
    // Mode 3 is the one mode whose slots are not emptied here; the other modes start again with
    // every slot at -1.
    if (mode == 3) {
        s.SetItemProcessMode3();
    } else {
        for (int32_t& slot : s.m_nProcessSlot) slot = -1;
        switch (mode) {
            case 0:
                s.SetItemProcessMode0();
                break;
            case 1:
                s.SetItemProcessMode1();
                break;
            case 2:
                s.SetItemProcessMode2();
                break;
            case 11:
                s.SetProcessingMode11();
                break;
            case 13:
                s.OpenProcessingWindowMode13();
                break;
            case 24:
                s.SetItemProcessMode1();
                // Mode 24 borrows the setup of mode 1. The number is written after that call so
                // that 24 stands at the end, whatever the setter stored.
                s.m_nProcessMode = 24;
                break;
            default:
                // A mode without a setter here gets its slots emptied and nothing more.
                break;
        }
    }
    ForgetHoveredControl();
}

// Only the input box itself is compared with the focus. If another control has it, closing this
// window does not take it away.
void CloseFriendWindow(S& s, int, int) {
    Hide(s, 14081);
    SControl* input = s.ControlById(14084);
    if (input != nullptr && s.m_pControlContainer != nullptr && s.m_pControlContainer->m_pFocus == input)
        ClearFocus(s);
}

void CloseOptionsPage(S& s, int, int) {
    // Set before the refresh, so RefreshGameOptionsPage already runs with the flag up.
    s.m_bOptionsChanged = 1;
    Hide(s, 14351);
    s.RefreshGameOptionsPage();
}

void ClosePranPanel(S& s, int, int) {
    s.ShowPranPanel(0);
    s.SendCloseNotice(12);
}

// The answer depends on the window: 1 if it was open and is now hidden, 0 if there was nothing to
// close. Its rows use R::Own so that this value becomes the answer to the event.
int CloseMailReading(S& s, int, int) {
    if (!s.IsControlShown(17345)) return 0;
    Hide(s, 17345);
    return 1;
}

// A reply: the compose page opens with the open mail's sender and title.
void ReplyToMail(S& s, int, int) {
    if (SControl* mailbox = s.ControlById(17297); mailbox != nullptr && mailbox->m_bVisible == 0)
        mailbox->Show(1);
    // The tab is switched before the fields are filled, so nothing the switch does to the page can
    // undo the texts set below.
    s.OnMailboxTabs(17300);
    char sender[kStrDefLength] = {};
    // Copied to a local buffer first, because TextOf hands out the control's own text, and cut to
    // the buffer's size if it is longer.
    CopyTextBounded(sender, TextOf(s, 17350), sizeof(sender));
    SetTextOf(s, 17317, sender);
    char title[kStrDefLength] = {};
    const char* open_title = TextOf(s, 17352);
    // A title that already begins with '[' is kept as it is, so a reply to a reply does not gain a
    // second prefix. Others, an empty title included, are set into the prefix text of the string
    // table.
    if (open_title[0] == '[')
        CopyTextBounded(title, open_title, sizeof(title));
    else
        FormatTableText(title, sizeof(title), StrDef(kTextReplyPrefix), open_title);
    SetTextOf(s, 17319, title);
    SControl* body = s.ControlById(17320);
    // The body is a list box with an edit box inside, and the typing goes to that inner box. Focus
    // ignores a null one.
    if (body != nullptr && body->m_nKind == kControlKindListBox)
        Focus(s, static_cast<SListBox*>(body)->m_pEditBox);
}

void CloseRelicWindow(S& s, int, int) {
    if (s.IsControlShown(29585)) Hide(s, 29585);
    s.ClearInventoryMarks(-1);
    s.CloseWindow17990();
    // The focus is dropped whether or not 29585 was open, and even if the focus was elsewhere.
    ClearFocus(s);
}

}  // namespace

// The appearance preview ends: the own model wears its real face and hair again.
void control_events::CloseAppearancePreview(JFieldSceneAB& s, int, int) {
    // Without the window the function does nothing at all, so the preview values are not reset
    // either.
    if (s.ControlById(18350) == nullptr) return;
    Hide(s, 18350);
    if (JHuman* own = s.m_pMyHuman; own != nullptr && g_pObjectManager != nullptr) {
        int32_t state[kModelStateValues] = {};
        // The model's state is saved before the two parts are changed and put back after them, so
        // the change of equipment does not disturb it. Keep SetEquip between the two calls.
        s.GetOwnModelState(state);
        const CharacterRecord& record = s.OwnRecord();
        // Parts 0 and 1 are the face and the hair. The refine level sits in the high four bits of
        // its byte, so 0x90 gives 9.
        for (int part = 0; part < 2; ++part)
            own->SetEquip(part, record.Equip[part].wItemId, record.Equip[part].byRefine >> 4);
        s.SetOwnModelState(state);
    }
    // Runs even when there was no model to restore, so no old preview choice is left for the next
    // opening.
    for (int32_t& value : s.m_nAppearancePreview) value = 0;
}

namespace {

void CloseWindow19200(S& s, int, int) {
    Hide(s, 19200);
    if (g_Tooltip.pPanel != nullptr && g_Tooltip.pPanel->m_bVisible == 0) g_Tooltip.pPanel->Show(1);
}

void ClosePartyMatchWindow(S& s, int, int) {
    // Registration decides which window is meant: a registered player has 16055 hidden and the
    // match window toggled, any other only has 22272 hidden.
    if (s.m_bPmRegistered != 0) {
        Hide(s, 16055);
        s.TogglePartyMatchWindow();
        ClearFocus(s);
    } else {
        Hide(s, 22272);
    }
}

// R::Zero answers 0 and R::One answers 1 after the handler has run; R::Own answers what the
// handler returns. Many buttons have the id of their window plus 2, such as 11011 for 11009, but
// that is no rule: 18176 closes 18078. Take the window id from the handler, not from arithmetic.
constexpr R kRows[] = {
    R::Zero(8326, CloseAmountDialog),
    R::Zero(8351, [](S& s, int, int) { Hide(s, 8346); }),
    R::One(8451, CloseWindow8449),
    R::One(9219, [](S& s, int, int) { s.CloseWindow9217(); }),
    R::One(9475, [](S& s, int, int) { s.CloseWindow29597(); }),
    R::One(9731, [](S& s, int, int) { s.CancelTrade(); }),
    R::One(9740, [](S& s, int, int) { s.CancelTrade(); }),
    R::One(9811, CloseWindow9809AndBag),
    R::One(9987, CloseSkillWindow),
    R::One(10067, CloseSkillWindow),
    R::Zero(10243, [](S& s, int, int) { s.CloseWindow10241(); }),
    R::Zero(10514, [](S& s, int, int) { s.CloseWindow10241(); }),
    R::Zero(10755, [](S& s, int, int) { Hide(s, 10753); }),
    R::Zero(10782, [](S& s, int, int) { Hide(s, 10780); }),
    R::One(10835, [](S& s, int, int) { s.CloseWindow10833(); }),
    R::One(10915, [](S& s, int, int) { Hide(s, 10913); }),
    R::Zero(10963, CloseWindow10961),
    R::Zero(11011, [](S& s, int, int) { Hide(s, 11009); }),
    R::One(11523, [](S& s, int, int) { Hide(s, 11521); }),
    R::Zero(11795,
            [](S& s, int, int) {
                // The test turns a toggle into a close: without it, an event that arrives while
                // the window is hidden would open it. The other toggle rows of this table are
                // guarded for the same reason.
                if (s.IsControlShown(11793)) s.ToggleMapWindow();
            }),
    R::Zero(11923,
            [](S& s, int, int) {
                if (s.IsControlShown(11921)) s.OnVisibleWorldMap();
            }),
    R::Zero(11955, [](S& s, int, int) { s.CloseWindow11953(); }),
    R::One(12291, [](S& s, int, int) { HideAndForgetHover(s, 12289); }),
    R::Zero(12373, [](S& s, int, int) { Hide(s, 12369); }),
    R::One(13059,
           [](S& s, int, int) {
               // While a process is under way its start time is not 0 and the window stays open.
               // The row still answers 1, so the press counts as handled.
               if (s.m_dwProcessStart == 0) s.CloseItemServiceWindow();
           }),
    R::One(13064, CloseProcessResult),
    R::Zero(13155, [](S& s, int, int) { s.ShowItemWindow13153(0); }),
    R::Zero(13203, [](S& s, int, int) { s.CloseItemProcessSubWindow(s.m_nProcessMode); }),
    R::Zero(13315, [](S& s, int, int) { Hide(s, 13313); }),
    R::Zero(13395, [](S& s, int, int) { Hide(s, 13393); }),
    R::Zero(14083, CloseFriendWindow),
    R::Zero(14353, CloseOptionsPage),
    R::Zero(14597, [](S& s, int, int) { Hide(s, 14593); }),
    R::Zero(14851, [](S& s, int, int) { s.CloseWindow14849(); }),
    R::Zero(14943, ClosePranPanel),
    R::Zero(15107,
            [](S& s, int, int) {
                if (s.IsControlShown(15105)) s.TogglePranWindow();
            }),
    R::Zero(15187,
            [](S& s, int, int) {
                if (s.IsControlShown(15185)) s.TogglePranPanel15185();
            }),
    R::Zero(15619, [](S& s, int, int) { Hide(s, 15617); }),
    R::Zero(15730,
            [](S& s, int, int) {
                // Window 15784 goes down with 15728, while its own button 15786 hides it alone.
                Hide(s, 15728);
                Hide(s, 15784);
            }),
    R::Zero(15786, [](S& s, int, int) { Hide(s, 15784); }),
    R::Zero(16131, [](S& s, int, int) { Hide(s, 16129); }),
    R::Zero(16387, [](S& s, int, int) { HideTakingFocus(s, 16385); }),
    R::Zero(16643, [](S& s, int, int) { HideTakingFocus(s, 16641); }),
    R::Zero(16899,
            [](S& s, int, int) {
                if (s.IsControlShown(16897)) s.ToggleDungeonTimeWindow();
            }),
    R::Zero(17155,
            [](S& s, int, int) {
                s.CloseWindow17153();
                s.ClearPendingItem();
            }),
    R::Zero(17298, [](S& s, int, int) { s.CloseWindow17297(); }),
    R::Own(17347, CloseMailReading),
    R::Own(17361, CloseMailReading),
    R::Zero(17364, ReplyToMail),
    R::Zero(17411, [](S& s, int, int) { s.TogglePremiumShop(); }),
    R::Zero(17475, [](S& s, int, int) { s.ClosePremiumShop(); }),
    R::Zero(17491, [](S& s, int, int) { HideAndClearFocus(s, 17489); }),
    R::One(17935, [](S& s, int, int) { HideAndClearFocus(s, 17921); }),
    R::One(17951, [](S& s, int, int) { HideAndClearFocus(s, 17936); }),
    R::One(17964, [](S& s, int, int) { HideAndClearFocus(s, 17958); }),
    R::One(17986, 17987,
           [](S& s, int, int) {
               s.CloseWindow17999();
               ClearFocus(s);
           }),
    R::One(17997, CloseRelicWindow),
    R::One(18005, [](S& s, int, int) { HideAndClearFocus(s, 17999); }),
    R::One(18030, [](S& s, int, int) { HideAndClearFocus(s, 18022); }),
    R::One(18067, [](S& s, int, int) { Hide(s, 18065); }),
    R::One(18176, [](S& s, int, int) { Hide(s, 18078); }),
    R::One(18182, [](S& s, int, int) { Hide(s, 18078); }),
    R::One(18194, [](S& s, int, int) { Hide(s, 18192); }),
    R::One(18198, [](S& s, int, int) { Hide(s, 18192); }),
    R::One(18205, [](S& s, int, int) { Hide(s, 18203); }),
    R::One(18301, [](S& s, int, int) { Hide(s, 18297); }),
    R::One(18355, CloseAppearancePreview),
    R::One(18376, CloseAppearancePreview),
    R::Zero(18622, [](S& s, int, int) { Hide(s, 18620); }),
    R::Zero(18829, [](S& s, int, int) { HideAndClearFocus(s, 18823); }),
    R::Zero(18947,
            [](S& s, int, int) {
                s.CloseSaleMarket();
                s.ClearSaleRegistration();
            }),
    R::One(19202, CloseWindow19200),
    R::One(22273, ClosePartyMatchWindow),
    R::Zero(22435, [](S& s, int, int) { Hide(s, 22433); }),
    R::Zero(22579, [](S& s, int, int) { Hide(s, 22576); }),
    R::Zero(25860,
            [](S& s, int, int) {
                if (s.IsControlShown(25857)) s.ToggleDungeonWeeklyWindow();
            }),
    R::Zero(26562, [](S& s, int, int) { s.ConfirmWindow26548(); }),
    R::One(28869, [](S& s, int, int) { HideAndClearFocus(s, 28855); }),
    R::One(29587, [](S& s, int, int) { s.CloseAllWindows(); }),
    R::Zero(29635,
            [](S& s, int, int) {
                if (s.IsControlShown(29632)) s.ToggleDungeonDailyWindow();
            }),
};

}  // namespace

int JFieldSceneB::DispatchEventEarly(int nControlId) {
    int result = 0;
    if (RunRow<S>(kRows, *this, nControlId, 0, &result)) return result;
    return 0;
}

std::vector<RowKey> control_events::EarlyKeys() {
    // The keys come from the very table that RunRow searches, so a new row takes part in the
    // overlap rule without a second list to keep in step.
    return KeysOf(kRows);
}
