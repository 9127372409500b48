// Closing the service windows of the in-game scene: the server keeps its side of an NPC service
// open until the client says the window is gone, so each closer hides its window, clears the state
// that belonged to it and sends the close-window notice with the window's kind (the exchanges
// cancel with 0x3018 instead). CloseAllWindows closes every service window in a fixed order;
// CloseAllAndReset also closes the player's own windows. Beside them: the bag marks, the amount
// dialog's layout, the own effects, the transaction state of a new scene, the premium shop's row
// order and the request 0x2025.
#include <cstdint>
#include <cstring>

#include "base/app_state.h"
#include "base/embedded_browser.h"
#include "base/fmod_manager.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/inventory.h"
#include "data/object_manager_state.h"
#include "data/premium_record.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/core/service_closers.h"
#include "field/messages/message_sending.h"
#include "scene/cmsgbox.h"
#include "ui/list_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"

namespace {
void ClearHighlights(JFieldSceneAB& scene);
}  // namespace

// Takes the scene's windows down one at a time and resets what they leave behind: mode and slot
// fields, bag marks, keyboard focus, the tooltip flag and the global buffer of a pending trade.
// Many closers test that their window is shown before they send anything, so they can be run over
// closed windows without stray notices; those that send unconditionally leave that test to the
// caller. State that picks a notice, such as the process mode, has to be read before the shared
// resets set it to -1. The sequences depend on order, because one closer can hide a window that
// another one tests. The shop comparator at the end works apart from this, on the two sort globals
// and the premium item table.
int32_t g_nCashShopSortKey = 0;
// Reverses the order for keys 1 to 3 of CompareCashShopRows, but not in one sense: nonzero means
// ascending names, yet descending prices and descending content values. Key 0 ignores it.
int32_t g_bCashShopSortFlag = 0;

namespace {
constexpr int kSoundItemProcessing = 53;
constexpr int kPurposeProcessConfirm = 13085;
// The one process mode that CloseItemServiceWindow hands over to another closer instead of
// finishing itself.
constexpr int kProcessModeWork13233 = 5;
// Four rows of kGridColumns. ClearInventoryMarks takes the column from the whole slot number,
// which works only while this stays a multiple of the column count.
constexpr int kBagPageSlots = 20;
constexpr int kGridColumns = 5;
constexpr int kFirstBagPageGrid = 29588;
constexpr int kMailFirstTab = 17299;
// Windows a layout carries in a newer and an older form; the newer one is used where present.
constexpr int kSkillWindow = 10065;
constexpr int kSkillWindowOld = 9985;
constexpr int kSkillTrainerWindow = 10512;
constexpr int kSkillTrainerWindowOld = 10241;

#pragma pack(push, 1)
// Sent as raw bytes, so the packing and the asserts below fix the layout: a 12-byte header, then
// the kind at offset 12, 16 bytes in all.
struct CloseWindowNotice {
    MSG_Header Header;
    int32_t nWindowKind;
};
struct MSG_CancelExchange {
    MSG_Header Header;
    int32_t nZero;
};
#pragma pack(pop)
static_assert(sizeof(CloseWindowNotice) == 16);
static_assert(offsetof(CloseWindowNotice, nWindowKind) == 12);
static_assert(sizeof(MSG_CancelExchange) == 16);

// The pending trade message 0x3017: the offer, two slot fields and a third, the money and a last
// word.
constexpr int kTradeOfferEnd = 212;
constexpr int kTradeSlotA = 212;
constexpr int kTradeSlotB = 216;
constexpr int kTradeSlotC = 220;
// Eight bytes wide, so the money fills 224 to 231 and ends right before kTradeLock.
constexpr int kTradeMoney = 224;
constexpr int kTradeLock = 232;
constexpr int kTradeLastWord = 234;

// A control missing from the layout counts as hidden, so callers may use the pointer freely once
// this has returned true.
bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

void Hide(SControl* pControl) {
    if (pControl != nullptr) pControl->Show(0);
}

// dynamic_cast gives null both for a missing control and for one of another class, so either is
// passed over silently. SetText below relies on the same.
void ClearGrid(SControl* pControl) {
    if (auto* grid = dynamic_cast<SGridBox*>(pControl)) grid->Clear();
}

void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}

// Copies through memcpy because the target is a place inside a byte buffer, where a cast to a
// wider pointer would break the aliasing rules and could be misaligned.
void WriteInt32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, sizeof(v));
}
void WriteInt16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, sizeof(v));
}

// The slot fields of an empty pending trade read -1.
void MarkTradeSlotsEmpty() {
    WriteInt32(g_PendingTrade + kTradeSlotA, -1);
    WriteInt32(g_PendingTrade + kTradeSlotB, -1);
    WriteInt16(g_PendingTrade + kTradeSlotC, -1);
}

// Drops only the flag; the tooltip panels themselves are not touched here.
void ClearTooltip() {
    g_bTooltipShown = 0;
}

void SendExchangeCancel() {
    MSG_CancelExchange msg{};
    SendTypedRecord(msg, kMsgTradeEnd);
}

}  // namespace

// ---- messages ----

void JFieldSceneAB::SendCloseNotice(int nWindowKind) {
    CloseWindowNotice notice{};
    notice.nWindowKind = nWindowKind;
    SendTypedRecord(notice, kMsgCloseWindow);
}

int JFieldSceneAB::SendCloseNotice34() {
    SendCloseNotice(34);
    return 1;
}

int JFieldSceneAB::SendRequest2025() {
    SendHeaderOnly(kMsgRequest2025);
    return 1;
}

// ---- single closers ----

namespace {

// What the closers share after hiding a window.
void ClearFocus(SControlContainer* pContainer) {
    if (pContainer != nullptr) pContainer->SetFocus(nullptr);
}

}  // namespace

// Returns 1 only when it really closed the window and 0 when there was nothing to close, unlike
// closers such as CloseWindow13233, which return 1 in both cases.
int JFieldSceneAB::CloseWindow17153() {
    SControl* window = ControlById(17153);
    if (!Shown(window)) return 0;
    window->Show(0);
    SendCloseNotice(26);
    ClearFocus(m_pControlContainer);
    return 1;
}

// The cancel goes out only if the window was shown, so a repeated call sends no second one. The
// tooltip is cleared either way, and the result is 1 either way.
int JFieldSceneAB::CancelWindow9841() {
    if (Shown(m_pWnd9841)) {
        m_pWnd9841->Show(0);
        SetText(ControlById(9842), "");
        SetText(ControlById(9847), "");
        ClearGrid(ControlById(9844));
        SendExchangeCancel();
        m_nWnd9841Value = 0;
    }
    ClearTooltip();
    return 1;
}

int JFieldSceneAB::CancelWindow9825() {
    if (Shown(m_pWnd9825)) {
        m_pWnd9825->Show(0);
        SetText(ControlById(9826), "");
        SetText(ControlById(9831), "");
        ClearGrid(ControlById(9828));
        SendExchangeCancel();
        m_nWnd9825Values[0] = m_nWnd9825Values[1] = 0;
    }
    ClearTooltip();
    return 1;
}

// Sends nothing itself. When the window belongs to a running exchange, CancelTrade sends the
// cancel after calling this.
void JFieldSceneAB::CloseWindow9809() {
    if (Shown(m_pWnd9809)) {
        m_pWnd9809->Show(0);
        SetText(ControlById(9815), "");
        ClearGrid(ControlById(9812));
        std::memset(m_Request3019, 0, sizeof(m_Request3019));
        // The memset leaves 0 in the entries, which would read as a slot number, so each entry's
        // leading 16-bit field is set to -1 afterwards. ResetTransactionState prepares the buffer
        // in the same way.
        for (int entry = 0; entry < kRequest3019Entries; ++entry)
            WriteInt16(m_Request3019 + kRequest3019EntryOffset + entry * kRequest3019EntrySize, -1);
    }
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

void JFieldSceneAB::CloseWindow11953() {
    Hide(ControlById(11953));
    // Only mode 5 has a notice to send. Setting the mode to -1 afterwards keeps a second call from
    // sending it again, since the window's visibility is not tested.
    if (m_nWnd11953Mode == 5) {
        SendCloseNotice(16);
        m_nWnd11953Mode = -1;
    }
}

int JFieldSceneAB::CloseWindow13233(int) {
    SControl* window = ControlById(13233);
    if (!Shown(window)) return 1;
    // The kind decides whether the notice is sent, so it is read here and set to -1 only at the
    // end. The method's argument is ignored; the member is what counts.
    if (m_nItemWork13233Kind == 0) SendCloseNotice(17);
    OpenItemWorkWindow(0, -1);
    m_nWnd13233Work = -1;
    m_wServiceItemSlot = -1;
    window->Show(0);
    ClearFocus(m_pControlContainer);
    m_nItemWork13233Kind = -1;
    return 1;
}

// Follows the same steps as CloseWindow13233 and sends the same notice 17 for kind 0, then also
// forgets the work item's slot and empties the list and the grid.
int JFieldSceneAB::CloseWindow26113(int) {
    SControl* window = ControlById(26113);
    if (!Shown(window)) return 1;
    if (m_nItemWork26113Kind == 0) SendCloseNotice(17);
    OpenWindow26113(0, -1);
    m_nWnd26113Work = -1;
    m_wWnd26113Companion = -1;
    window->Show(0);
    ClearFocus(m_pControlContainer);
    m_nItemWork26113Kind = -1;
    m_nWorkItemSlot = -1;
    if (auto* list = ControlById(26129)) {
        if (auto* rows = dynamic_cast<SListBox*>(list)) rows->Clear();
    }
    ClearGrid(ControlById(26120));
    return 1;
}

void JFieldSceneAB::CloseWindow10833() {
    if (!Shown(m_pWnd10833)) return;
    m_pWnd10833->Show(0);
    // The silent flag holds back only this message; notice 10 below is sent in both cases.
    if (m_bWnd10833Silent == 0) SendHeaderOnly(kMsgGuildStorageClosed);
    SendCloseNotice(10);
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

// Shared by the service window 21841 and the item service closer: the processing state returns to
// empty and its sound stops.
void JFieldSceneAB::ResetProcessState() {
    ClearInventoryMarks(-1);
    m_nProcessMode = -1;
    m_nProcessSlot[0] = m_nProcessSlot[1] = m_nProcessSlot[2] = -1;
    m_dwProcessStart = 0;
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kSoundItemProcessing);
    m_bProcessLocked = 0;
}

// Sends notice 7 without looking whether the window is shown, so the caller has to check;
// CloseAllWindows does so with IsControlShown.
void JFieldSceneAB::CloseWindow21841() {
    SendCloseNotice(7);
    ResetProcessState();
    Hide(ControlById(21841));
    Hide(ControlById(21873));
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

void JFieldSceneAB::CloseWindow14849() {
    SControl* window = ControlById(14849);
    if (!Shown(window)) return;
    window->Show(0);
    SendCloseNotice(2);
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

void JFieldSceneAB::CloseWindow29597() {
    SControl* window = ControlById(29597);
    if (Shown(window)) {
        window->Show(0);
        SendCloseNotice(28);
        ClearFocus(m_pControlContainer);
    }
    ClearTooltip();
}

void JFieldSceneAB::CloseWindow9217() {
    if (!Shown(m_pWnd9217)) return;
    m_pWnd9217->Show(0);
    SendCloseNotice(1);
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

void JFieldSceneAB::CloseWindow10241() {
    SControl* window = NewerOrOlder(kSkillTrainerWindow, kSkillTrainerWindowOld);
    if (Shown(window)) {
        window->Show(0);
        // The NPC menu made the tab pages ignore clicks while the trainer was open.
        for (SControl* page : m_pWnd10017Pages) {
            if (page != nullptr) page->m_bInteractive = 1;
        }
        // The NPC menu's kind tells which service opened the trainer: 11 sends kind 29 and 14
        // sends kind 30. With another kind the window closes without a notice.
        if (m_cNpcMenuKind == 11) SendCloseNotice(29);
        if (m_cNpcMenuKind == 14) SendCloseNotice(30);
    }
    ClearTooltip();
    ClearFocus(m_pControlContainer);
}

void JFieldSceneAB::CloseWindow17297() {
    SControl* window = ControlById(17297);
    if (!Shown(window)) return;
    // Has to come before CloseAllWindows, which calls this closer again through
    // CloseServiceWindows. The nested call finds the window hidden and returns, which ends the
    // recursion.
    window->Show(0);
    OnMailboxTabs(kMailFirstTab);
    CloseAllWindows();
}

void JFieldSceneAB::CloseWindow8196() {
    if (m_pChatInputBar == nullptr) return;
    m_pChatInputBar->Show(0);
    ClearFocus(m_pControlContainer);
    // The controls may be panels or texts, so both casts are tried and the one that fits sets the
    // colour. A null entry fails both and is skipped.
    for (SControl* control : {m_pChatControls[1], m_pChatControls[2], m_pChatControls[3]}) {
        if (auto* panel = dynamic_cast<SPanel*>(control)) panel->SetColor(0xAAFFFFFF);
        if (auto* text = dynamic_cast<SText*>(control)) text->SetColor(0xAAFFFFFF);
    }
    Hide(m_pChatModePopup);
    RefreshPartyList();
}

int JFieldSceneAB::CloseWindow17990() {
    // The window and the bag are hidden only if the reset returns 1; otherwise both stay as they
    // are. The work value is dropped and 1 returned in either case.
    if (ResetRelicWindow17990() == 1) {
        Hide(ControlById(17990));
        if (m_pInventoryWnd != nullptr) {
            m_pInventoryWnd->Show(0);
            ClearTooltip();
        }
    }
    m_wRelicWorkValue = -1;
    return 1;
}

void JFieldSceneAB::CloseWindow17999() {
    Hide(ControlById(17999));
    // CloseWindow17990 can leave its window open, depending on its reset, but the steps below go
    // on regardless. Notice 22 depends on window 17969 alone.
    if (IsControlShown(17990)) {
        ClearInventoryMarks(-1);
        CloseWindow17990();
    }
    if (SControl* materials = ControlById(18022); Shown(materials)) materials->Show(0);
    if (SControl* relic = ControlById(17969); Shown(relic)) {
        relic->Show(0);
        SendCloseNotice(22);
    }
    if (Shown(m_pInventoryWnd)) m_pInventoryWnd->Show(0);
    ClearFocus(m_pControlContainer);
}

// ---- the item service window ----

void JFieldSceneAB::CloseItemServiceWindow() {
    if (SControl* process = ControlById(13057); Shown(process)) {
        process->Show(0);
        switch (m_nProcessMode) {
            case 0:
                SendCloseNotice(5);
                // The message box is shared between many questions, so its purpose is compared and
                // only the confirmation of this process is taken down with the window.
                if (m_pMessageBox != nullptr && m_pMessageBox->m_bVisible != 0 &&
                    m_pMessageBox->GetPurpose() == kPurposeProcessConfirm)
                    m_pMessageBox->Show(0);
                break;
            case 1:
                SendCloseNotice(6);
                break;
            case 2:
                SendCloseNotice(7);
                break;
            case 3:
                SendCloseNotice(8);
                break;
            case 4:
                SendCloseNotice(4);
                break;
            case 11:
                SendCloseNotice(23);
                break;
            case 12:
                SendCloseNotice(24);
                break;
            case 13:
                SendCloseNotice(35);
                break;
            case 24:
                SendCloseNotice(41);
                break;
            case kProcessModeWork13233:
                // Mode 5 was window 13233's work: only that window closes.
                CloseWindow13233(m_nItemWork13233Kind);
                // Leaves before the mount window and ResetProcessState, so the mode, the process
                // slots and the start time keep their values on this path.
                return;
            default:
                break;
        }
    }
    if (SControl* mount = ControlById(19488); Shown(mount)) {
        SendCloseNotice(24);
        mount->Show(0);
        m_wServiceItemSlot = -1;
        if (m_pMyHuman != nullptr) m_pMyHuman->SetMount(-1, -1);
    }
    // Reached also when neither window was shown, so a call always ends with an empty process
    // state, apart from the mode 5 path above. It must follow the switch, which still needs the
    // mode.
    ResetProcessState();
    Hide(ControlById(13066));
    // Width 0 empties the gauge; its height is passed back unchanged so that the next process can
    // widen it again.
    if (SControl* gauge = ControlById(13062)) gauge->SetSize(0, gauge->m_sH);
    ClearGrid(ControlById(13090));
    ClearFocus(m_pControlContainer);
    ClearTooltip();
}

// ---- the trade ----

void JFieldSceneAB::ResetTradeWindow() {
    Hide(m_pTradeWnd);
    ClearInventoryMarks(-1);
    std::memset(g_PendingTrade + sizeof(MSG_Header), 0, kTradeOfferEnd - sizeof(MSG_Header));
    // Must follow a clearing of the buffer, never precede it, if the cleared range covers these
    // fields; 0 would mean the first slot, while -1 means none.
    MarkTradeSlotsEmpty();
    std::memset(g_PendingTrade + kTradeMoney, 0, sizeof(int64_t));
    g_PendingTrade[kTradeLock] = 0;
    ClearGrid(ControlById(9733));
    for (int id : {9741, 9742}) {
        if (auto* button = dynamic_cast<SButton*>(ControlById(id))) button->SetSelected(0);
    }
    SetText(ControlById(9734), "0");
    SetText(ControlById(9735), "0");
    if (auto* button = dynamic_cast<SButton*>(ControlById(9739))) button->SetEnabled(1, 0);
}

void JFieldSceneAB::CancelTrade() {
    // Either window is enough to count as a running trade. Both are hidden before the cancel is
    // sent, so a second CancelTrade finds neither and sends nothing.
    if (Shown(m_pTradeWnd) || Shown(m_pWnd9809)) {
        Hide(m_pTradeWnd);
        CloseWindow9809();
        SendExchangeCancel();
        ResetTradeWindow();
        WriteInt16(g_PendingTrade + kTradeLastWord, 0);
        g_sPendingPranId = 0;
    }
    // Done even when no trade was open, so leftover trade values never outlive this call.
    if (g_pObjectManager != nullptr)
        g_pObjectManager->m_nTradeValues[0] = g_pObjectManager->m_nTradeValues[1] = 0;
    ClearTooltip();
}

// ---- the premium shop ----

bool JFieldSceneAB::PremiumShopOpen() {
    const bool page = g_pApp != nullptr && g_pApp->m_pBrowser != nullptr && g_pApp->m_pBrowser->IsShown();
    return page || m_bPremiumShopShown != 0 || IsControlShown(17473);
}

void JFieldSceneAB::ClosePremiumShop() {
    if (g_pApp != nullptr && g_pApp->m_pBrowser != nullptr) g_pApp->m_pBrowser->CloseBrowser();
    Hide(ControlById(17473));
    m_bPremiumShopShown = 0;
    // Sent on every call, whether or not the shop was open, so callers that want no extra message
    // should ask PremiumShopOpen first.
    SendHeaderOnly(kMsgPremiumShop);
}

// ---- everything ----

SControl* JFieldSceneAB::NewerOrOlder(int nNewerId, int nOlderId) {
    SControl* window = ControlById(nNewerId);
    return window != nullptr ? window : ControlById(nOlderId);
}

void field_closers::CloseServiceWindows(JFieldSceneAB& scene) {
    scene.CloseWindow29597();
    scene.CloseItemServiceWindow();
    scene.CloseWindow9217();
    scene.CloseWindow10833();
    // Has to run before CloseWindow9809. That closer hides window 9809 without a message, and if
    // it ran first, a trade with only that window open would no longer be recognised and its
    // cancel would not be sent.
    scene.CancelTrade();
    scene.CloseWindow9809();
    scene.CancelWindow9825();
    scene.CancelWindow9841();
    scene.CloseRepairWindow();
    scene.CloseWindow11953();
    scene.CloseWindow17297();
}

int JFieldSceneAB::CloseAllWindows() {
    if (m_dwTimedActionStart != 0 || m_dwProcessStart != 0) return 0;

    field_closers::CloseServiceWindows(*this);

    CloseItemProcessSubWindow(m_nProcessMode);
    CloseWindow13233(m_nItemWork13233Kind);
    CloseWindow26113(m_nItemWork26113Kind);
    CloseItemTypeChangeWindow(0);

    // The option-change panels, each by its own closer, in this order.
    constexpr int kOptionPanelIds[8] = {26501, 26931, 26882, 26526, 26956, 26907, 29563, 29537};
    for (int panel : {1, 4, 3, 6, 2, 5, 8, 7}) {
        if (IsControlShown(kOptionPanelIds[panel - 1])) CloseOptionChangePanel(panel);
    }

    for (int id : {25857, 29632}) {
        if (SControl* window = ControlById(id)) {
            window->Show(0);
            if (m_pMessageBox != nullptr && m_pMessageBox->m_bVisible != 0) m_pMessageBox->Show(0);
        }
    }
    if (m_pInventoryWnd != nullptr) {
        m_pInventoryWnd->Show(0);
        ClearTooltip();
    }
    CloseWindow17999();
    ClearPendingItem();
    ClearSaleRegistration();
    if (m_pItemWnd20784 != nullptr) {
        m_pItemWnd20784->Show(0);
        m_wItemWnd20784Slot = -1;
    }
    if (IsControlShown(28704)) OnWindow28704Button(0);
    CloseTopmostRequest();
    if (m_pItemWnd27008 != nullptr) {
        m_pItemWnd27008->Show(0);
        m_wItemWnd27008Slot = -1;
    }
    CloseTopmostRequest();

    // The item service windows: the first shown one closes and ends the run, except 28673.
    if (Shown(m_pItemWnd28999)) {
        // The server's result for it is still animating: nothing further closes.
        if (m_dwItemWnd28999ResultTime != 0) return 1;
        m_pItemWnd28999->Show(0);
        for (int32_t& slot : m_nItemWnd28999Slots) slot = -1;
        ClearHighlights(*this);
        SendCloseNotice(40);
        return 1;
    }
    if (Shown(m_pItemWnd29024)) {
        m_pItemWnd29024->Show(0);
        for (int32_t& slot : m_nItemWnd29024Slots) slot = -1;
        ClearHighlights(*this);
        SendCloseNotice(42);
        return 1;
    }
    if (Shown(m_pItemWnd28673)) {
        m_pItemWnd28673->Show(0);
        m_wItemWnd28673Slot = -1;
        m_wItemWnd28673Value = 0;
        ClearInventoryMarks(-1);
        SendCloseNotice(38);
    }
    CloseTopmostRequest();
    if (Shown(m_pItemWnd28835)) {
        if (m_nItemWnd28835Countdown > 0) return 1;
        m_pItemWnd28835->Show(0);
        ClearInventoryMarks(-1);
        return 1;
    }
    CloseTopmostRequest();
    if (Shown(m_pItemWnd28967)) {
        if (m_nItemWnd28967Countdown > 0) return 1;
        m_pItemWnd28967->Show(0);
        ClearInventoryMarks(-1);
        return 1;
    }
    CloseTopmostRequest();
    if (IsControlShown(21841)) CloseWindow21841();
    if (SControl* sort = ControlById(25409); Shown(sort)) sort->Show(0);
    return 1;
}

namespace {

void ClearHighlights(JFieldSceneAB& scene) {
    scene.m_HighlightedItems.clear();
    scene.ClearInventoryHighlight();
    scene.ClearInventoryMarks(-1);
}

}  // namespace

void JFieldSceneAB::CloseTopmostRequest() {
    if (m_pMsgBox != nullptr) m_pMsgBox->CloseTopmost();
}

int JFieldSceneAB::CloseAllAndReset() {
    // The result is ignored on purpose of the flow below: even if the run is refused because an
    // action is in progress, the player's own windows are still closed.
    CloseAllWindows();
    Hide(NewerOrOlder(kSkillWindow, kSkillWindowOld));
    CloseWindow10241();
    // A toggle flips whatever state it finds, so each one here is called only for a window that is
    // shown; without the test a closed window could be opened.
    if (Shown(m_pCharacterWnd)) ToggleCharacterWindow();
    if (IsControlShown(14081)) ToggleFriendWindow();
    if (IsControlShown(11793)) ToggleMapWindow();
    if (IsControlShown(16641)) ToggleWindow16641();
    // Normally the run above has already closed the mailbox. It can still be open if that run was
    // refused at its start, and then it is closed here. CancelTrade below covers the trade in the
    // same way.
    if (SControl* mail = ControlById(17297); Shown(mail)) {
        mail->Show(0);
        OnMailboxTabs(kMailFirstTab);
        CloseAllWindows();
    }
    if (IsControlShown(12289)) ToggleQuestWindow();
    if (IsControlShown(17409)) TogglePremiumShop();
    CancelTrade();
    if (IsControlShown(15185)) TogglePranPanel15185();
    if (Shown(m_pPranWnd) || IsControlShown(15105)) TogglePranWindow();
    if (IsControlShown(11921)) OnVisibleWorldMap();
    // The container would otherwise go on treating a window that has just been hidden as the
    // active one.
    if (m_pControlContainer != nullptr) m_pControlContainer->m_pActiveWindow = nullptr;
    return 1;
}

// ---- bag marks, the pending auction item, the amount dialog ----

void JFieldSceneAB::ClearInventoryMarks(int nKeep) {
    if (m_bBagHighlight == 1) return;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        if (slot == nKeep) continue;
        SGridBox* grid = m_pBagPageGrids[slot / kBagPageSlots];
        if (grid == nullptr) continue;
        // Turns the slot into column and row on its page. Slot 27 lies on page 27 / 20 = 1, in
        // column 27 % 5 = 2 and row (27 % 20) / 5 = 1.
        SListBoxItem* icon = grid->GetIconAt(slot % kGridColumns, (slot % kBagPageSlots) / kGridColumns);
        if (icon != nullptr) SetIconRowMark(icon, 0);
    }
}

void JFieldSceneAB::ClearPendingItem() {
    if (m_nAuctionItemSlot >= 0) {
        // The slot is redrawn before it is forgotten, since the refresh needs its number.
        RefreshInventorySlot(m_nAuctionItemSlot, 0);
        ClearFocus(m_pControlContainer);
        m_nAuctionItemSlot = -1;
    }
    ClearGrid(ControlById(17239));
}

// Places the controls for nDigits digits at 6 units each. If the dialog or the field is missing it
// returns early, and the stored maximum keeps its former value.
void JFieldSceneAB::LayoutAmountDialog(int nDigits, const char* szText, int bBelow, int nMaximum) {
    SControl* dialog = m_pAmountDlg;
    SControl* text = m_pAmountControls[1];    // 8323
    SControl* label = m_pAmountControls[2];   // 8327
    SControl* field = m_pAmountControls[3];   // 8324
    SControl* button = m_pAmountControls[4];  // 8336
    if (dialog == nullptr || field == nullptr) return;
    if (auto* edit = dynamic_cast<SEditableText*>(field)) {
        edit->SetText("");
        edit->m_sMaxLength = static_cast<int16_t>(nDigits);
    }
    // Centres the digits: a dialog 200 wide with 10 digits gives (200 - 60) / 2 = 70. The field is
    // then 76 wide and the button stands at 70 + 60 + 20 = 150.
    int x = (dialog->m_sW - 6 * nDigits) / 2;
    if (label != nullptr) {
        if (szText != nullptr) {
            const int16_t textHeight = text != nullptr ? text->m_sH : 0;
            if (bBelow == 0) {
                label->SetPosition(8, field->m_sY);
                label->SetSize(42, textHeight);
                // A label on the field's own line replaces the centred position, and the field
                // starts after the text: 4 characters give 6 * 4 + 4 = 28. A label below the text
                // leaves the field centred.
                x = 6 * static_cast<int>(std::strlen(szText)) + 4;
            } else if (text != nullptr) {
                label->SetPosition(text->m_sX, ToControlCoord(int64_t{text->m_sY} + text->m_sH));
                label->SetSize(text->m_sW, text->m_sH);
            }
            SetText(label, szText);
        } else {
            SetText(label, "");
        }
    }
    field->SetPosition(ToControlCoord(x), field->m_sY);
    field->SetSize(ToControlCoord(6 * int64_t{nDigits} + 16), 20);
    m_AmountDialog.nMaximum = nMaximum;
    if (button != nullptr) {
        // Without a positive maximum the button is hidden, though it is still positioned.
        button->Show(nMaximum > 0 ? 1 : 0);
        button->SetPosition(ToControlCoord(x + 6 * int64_t{nDigits} + 20), field->m_sY);
    }
}

// ---- own effects and the transaction state ----

void JFieldSceneAB::ReleaseSelfEffects() {
    for (int16_t& handle : m_wSelfEffects) {
        // Zero and negative handles mean that no effect is held.
        if (handle <= 0) continue;
        const int16_t released = handle;
        // The member is cleared through the reference before the effect is stopped, so the handle
        // is given up even if there is no effect manager.
        handle = 0;
        if (g_pEffectManager != nullptr) EffectManager::StopEffect(g_pEffectManager->GetEffect(released));
    }
    m_bSelfEffectsOn = 0;
}

void JFieldSceneB::ResetTransactionState() {
    m_nChatMode = 0;
    std::memset(m_dwGroupStart, 0, sizeof(m_dwGroupStart));
    std::memset(m_dwGroupEnd, 0, sizeof(m_dwGroupEnd));
    std::memset(m_dwPranSkillStart, 0, sizeof(m_dwPranSkillStart));
    std::memset(m_dwPranSkillEnd, 0, sizeof(m_dwPranSkillEnd));
    if (g_pObjectManager != nullptr) {
        std::memset(g_pObjectManager->m_nGroupCooldown, 0, sizeof(g_pObjectManager->m_nGroupCooldown));
        g_pObjectManager->m_SkillCooldowns = {};
    }
    std::memset(m_QuestLog, 0, sizeof(m_QuestLog));
    std::memset(g_PendingTrade, 0, sizeof(g_PendingTrade));
    MarkTradeSlotsEmpty();
    std::memset(m_Request3019, 0, sizeof(m_Request3019));
    for (int entry = 0; entry < kRequest3019Entries; ++entry)
        WriteInt16(m_Request3019 + kRequest3019EntryOffset + entry * kRequest3019EntrySize, -1);
    std::memset(m_GuildSettings, 0, sizeof(m_GuildSettings));
}

// ---- the premium shop's order ----

namespace {

// The discounted price: the product in single precision, the quotient in double, truncated.
int64_t CashShopPrice(const PremiumItemRecord& record) {
    const int64_t price = record.nPrice;
    if (record.sDiscount == 0) return price;
    // The discount is a percentage: price 99 with discount 10 gives 99 - 9.9 = 89.1, cut to 89. A
    // product above 2^24 may be rounded in single precision, so whole-number arithmetic could give
    // a different price.
    const float product = static_cast<float>(price) * static_cast<float>(record.sDiscount);
    return static_cast<int64_t>(static_cast<double>(price) - static_cast<double>(product) / 100.0);
}

}  // namespace

// Three-way comparison of two row indices into g_PremiumItem, in the form qsort expects: a
// negative result puts a first. Indices outside the table are compared as plain numbers, so the
// table is never read with them.
int CompareCashShopRows(const int* a, const int* b) {
    if (a == nullptr || b == nullptr) return 0;
    const int ia = *a;
    const int ib = *b;
    if (ia < 0 || ia >= kPremiumItemCount || ib < 0 || ib >= kPremiumItemCount) return ia - ib;
    const PremiumItemRecord& ra = g_PremiumItem[ia];
    const PremiumItemRecord& rb = g_PremiumItem[ib];
    int result = 0;
    switch (g_nCashShopSortKey) {
        case 0:
            // Larger values come first. One step of byField372 weighs as much as 100 steps of
            // byField5: a lead of 1 there beats a deficit of 50 in byField5.
            result = (rb.byField372 - ra.byField372) * 100 + (rb.byField5 - ra.byField5);
            break;
        case 1: {
            // Bounded by the field's size, so a name that fills it without a terminator is not
            // read past its end.
            const int order = std::strncmp(ra.szName, rb.szName, sizeof(ra.szName));
            result = g_bCashShopSortFlag != 0 ? order : -order;
            break;
        }
        case 2: {
            const int64_t pa = CashShopPrice(ra);
            const int64_t pb = CashShopPrice(rb);
            // Compared rather than subtracted, because the difference of two 64-bit prices may not
            // fit the int result.
            const int order = pa < pb ? -1 : pa > pb ? 1 : 0;
            result = g_bCashShopSortFlag != 0 ? -order : order;
            break;
        }
        case 3: {
            const int order = ra.sContentSecond[0] - rb.sContentSecond[0];
            result = g_bCashShopSortFlag != 0 ? -order : order;
            break;
        }
        default:
            break;
    }
    // Equal rows fall back to their index, so two different rows never compare as equal and the
    // order does not depend on how the sort treats ties.
    return result != 0 ? result : ia - ib;
}
