// The head-up display and the chat windows: the root, the menu bar with its fillers, quick slots and
// eight pop-ups, the chat window with its channel pop-up and input bar, the system list, the status
// and Pran windows, the target window and the three buff windows.
#include <cstdio>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/login_state.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_steps.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/stext.h"

namespace field_ui {
namespace {

constexpr int kQuickGridCell = 41;
constexpr int kPranGridCell = 31;
constexpr int kBuffWindowY = 187;
constexpr int kNamesPerGroup = 5;
constexpr uint32_t kServerNameColour = 0xFFABB8E9;
constexpr uint32_t kBuffCaptionColour = 0xFFDED9BE;

void StatusAndPranWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    if (b.Bind(w.m_pStatusWnd, 8498) == nullptr) return;
    b.BindIds(w.m_pStatusControls, {8501, 8511, 8502, 8500, 8505, 8506, 8507, 8508});
    b.Bind(w.m_pPranWnd, 8513);
    SControl** pran = w.m_pPranControls;
    int index = 0;
    for (int id : {8514, 8515, 8519, 8520, 8521}) pran[index++] = b.Find(id);
    Hide(w.m_pStatusControls[1]);
    SetDragStrip(w.m_pStatusWnd, -1, 34);
    SetDragStrip(w.m_pPranWnd, -1, 34);

    b.Bind(w.m_pPranPanel, 8517);
    pran[5] = b.Find(8529);
    pran[6] = b.Find(8530);
    SetFrame(pran[6], 1);
    if (SControl* panel = w.m_pPranPanel) {
        const int aw = ConfiguredWidth(screen);
        const int ah = ConfiguredHeight(screen);
        Place(panel, aw - panel->m_sW, ah - panel->m_sH);
        // A narrow screen stacks the panel above the system list and the menu bar.
        const SControl* list = b.Find(8221);
        const SControl* bar = w.m_pMenuBar;
        if (aw < 1024 && list != nullptr && bar != nullptr)
            Place(panel, panel->m_sX, ah - panel->m_sH - list->m_sH - bar->m_sH - 10);
        SetDragStrip(panel, 0, panel->m_sH);
        Hide(panel);
    }
    Hide(w.m_pPranWnd);
    pran[7] = b.Find(8518);
    Hide(pran[7]);
    if (b.Bind(w.m_pPranQuickGrid, 8524) != nullptr) SetGridHighlight(w.m_pPranQuickGrid, kPranGridCell);
    pran[8] = b.Find(8550);
    Hide(pran[8]);
    pran[9] = b.Find(8551);
    Hide(pran[9]);
    SetFrame(pran[9], 1);
}

void TargetWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* target = b.Bind(w.m_pTargetWnd, 8545);
    if (target == nullptr) return;
    // Its clicks reach the scene's control-event handler.
    if (w.m_pControlContainer != nullptr) target->SetListener(w.m_pControlContainer->Listener());
    b.BindIds(w.m_pTargetControls, {8547, 8546, 8549, 8548, 26689});
    b.BindRange(w.m_pTargetBuffIcons, 26690);
    Place(target, (ConfiguredWidth(screen) - target->m_sW) / 2, 20);
    Hide(target);
}

void HudButtons(JFieldScene& w, const Binder& b, const Screen& screen) {
    b.BindIds(w.m_pHudButtons, {4099, 4100, 4103, 8504, 8503});
    Hide(w.m_pHudButtons[3]);
    b.Bind(w.m_pHudButton8243, 8243);
    w.DisableChannelButton();
    b.Bind(w.m_pAutoAttackButton, 8241);
    b.Bind(w.m_pAutoRunButton, 8242);
    if (b.Bind(w.m_pScreenPanel8304, 8304) != nullptr) {
        Resize(w.m_pScreenPanel8304, ConfiguredWidth(screen), ConfiguredHeight(screen));
        Hide(w.m_pScreenPanel8304);
    }
}

void ChatWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* chat = w.m_pChatWnd;
    if (chat == nullptr) return;
    if (SControl* list = w.m_pSystemMessageList)
        Place(list, screen.W - list->m_sW, screen.H - list->m_sH - 100);
    b.BindIds(w.m_pSystemListControls, {8223, 8332, 8333});
    const int gap = screen.W > 1280 ? 18 : 100;
    Place(chat, 0, screen.H - chat->m_sH - gap);
    if (SControl* popup = b.Bind(w.m_pChatModePopup, 8294)) {
        RegisterSlot(w.m_pControlContainer, popup, 7);
        Hide(popup);
        Place(popup, 0, screen.H - popup->m_sH - gap - 12);
    }
    b.BindIds(w.m_pChatModeControls, {8300, 8301, 8297, 8302});
    b.Bind(w.m_pChatModeLabel, 8293);
    b.BindRange(w.m_pChatModeButtons, 8285);
    for (SButton* button : w.m_pChatModeButtons) {
        SetSelected(button, 1);
        w.SetTabButtonLook(button, 1);
    }
    b.BindIds(w.m_pChatControls, {8319, 8224, 8225, 8198});
}

void MenuBar(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* bar = w.m_pMenuBar;
    if (bar == nullptr) return;
    Place(bar, (screen.W - bar->m_sW) / 2, screen.H - bar->m_sH);
    // Fillers stretch the bar's frame to both screen edges.
    if (bar->m_sW < screen.W) {
        if (SControl* left = w.m_pMenuBarLeft) {
            Place(left, 0, screen.H - left->m_sH);
            Resize(left, bar->m_sX, left->m_sH);
        }
        if (SControl* right = w.m_pMenuBarRight) {
            Place(right, bar->m_sX + bar->m_sW, screen.H - right->m_sH);
            Resize(right, bar->m_sX + 1, right->m_sH);
        }
    } else {
        Hide(w.m_pMenuBarLeft);
        Hide(w.m_pMenuBarRight);
    }
    w.m_pQuickSlotControls[0] = b.Find(8244);
    w.m_pQuickSlotControls[1] = b.Find(8245);
    for (int k = 0; k < 2; ++k) {
        if (b.Bind(w.m_pQuickGrid[k], 8334 + k) != nullptr) {
            SetGridHighlight(w.m_pQuickGrid[k], kQuickGridCell);
            Show(w.m_pQuickGrid[k], 1);
        }
        b.Bind(w.m_pQuickPageButtons[k], 8317 + k);
    }
    Hide(w.m_pQuickSlotControls[0]);
    Hide(w.m_pQuickGrid[1]);
    Disable(w.m_pQuickPageButtons[1]);
    w.m_pQuickSlotControls[2] = b.Find(18790);
    Hide(w.m_pQuickSlotControls[2]);
    if (SGridBox* extra = b.Bind(w.m_pQuickGridExtra, 18789)) {
        SetGridHighlight(extra, kQuickGridCell);
        Hide(extra);
        extra->Clear();
    }
    w.m_pQuickSlotControls[3] = b.Find(26453);
    Hide(w.m_pQuickSlotControls[3]);
    if (SGridBox* extra = b.Bind(w.m_pQuickGridExtra2, 26452)) {
        SetGridHighlight(extra, kQuickGridCell);
        Hide(extra);
    }
}

void MenuPopups(JFieldScene& w, const Binder& b) {
    for (int k = 0; k < 8; ++k) {
        SControl* popup = b.Bind(w.m_pMenuPopup[k], 4129 + 16 * k);
        // Their layout positions are relative to the menu bar.
        if (popup != nullptr && w.m_pMenuBar != nullptr)
            Place(popup, popup->m_sX + w.m_pMenuBar->m_sX, popup->m_sY + w.m_pMenuBar->m_sY);
    }
    w.ShowOnePanel(nullptr);
    b.BindRange(w.m_pMenuItems4130, 4130);
    b.BindRange(w.m_pMenuItems4146, 4146);
    b.Bind(w.m_pMenuItem18640, 18640);
    b.BindRange(w.m_pMenuItems4162, 4162);
    b.BindRange(w.m_pMenuItems4178, 4178);
    b.BindRange(w.m_pMenuItems4194, 4194);
    b.BindRange(w.m_pMenuItems4210, 4210);
    b.BindRange(w.m_pMenuItems4226, 4226);
    b.BindRange(w.m_pMenuItems4242, 4242);
    Disable(w.m_pMenuItem18640);
    SControl* item4229 = w.m_pMenuItems4226[3];
    SControl* item4230 = w.m_pMenuItems4226[4];
    if (item4230 != nullptr && (item4229 == nullptr || !item4229->m_bVisible)) Place(item4230, 1, -75);
}

void BuffWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    if (SControl* buff = b.Bind(w.m_pBuffWnd, 8256)) {
        Place(buff, screen.W - buff->m_sW, kBuffWindowY);
        for (int t = 0; t < 60; ++t) {
            w.m_pBuffSlots[0][t] = b.Find(18433 + t);
            w.m_pBuffSlots[1][t] = b.Find(18497 + t);
            w.m_pBuffSlots[2][t] = b.Find(26625 + t);
            Hide(w.m_pBuffSlots[0][t]);
            Hide(w.m_pBuffSlots[2][t]);
        }
        if (b.Bind(w.m_pBuffButton8268, 8268) != nullptr)
            w.m_pBuffButton8268->SetTextColor(kBuffCaptionColour);
        Hide(buff);
    }
    if (SControl* second = b.Bind(w.m_pBuffWnd2, 10576)) {
        if (w.m_pBuffWnd != nullptr)
            Place(second, screen.W - second->m_sW - w.m_pBuffWnd->m_sW, kBuffWindowY);
        b.BindRange(w.m_pBuffSlots2, 10577);
        Hide(second);
        w.m_wBuffWnd2Value = 0;
    }
}

void ServerNameWindow(JFieldScene& w, const Binder& b) {
    SControl* window = b.Bind(w.m_pWnd11135, 11135);
    w.m_byWnd11135Value = 255;
    if (window == nullptr) return;
    SControl** controls = w.m_pWnd11135Controls;
    controls[0] = b.Find(11137);
    Hide(controls[0]);
    controls[1] = b.Find(11138);
    controls[2] = b.Find(11140);
    controls[3] = b.Find(11143);
    controls[4] = b.Find(11144);
    // The names of the server group chosen at login; none for a group outside the table.
    char text[sizeof(g_szNationName[0]) + 1];
    ServerGroupName(0, text, sizeof(text));
    SetText(controls[3], text);
    controls[5] = b.Find(11142);
    if (auto* list = dynamic_cast<SListBox*>(controls[5])) {
        for (int n = 0; n < kNamesPerGroup; ++n) {
            ServerGroupName(n, text, sizeof(text));
            list->AddItem(new SListBoxItem(text, kServerNameColour, 0, 0, 100, 18, 0, 0, 0, kAlignLeft));
        }
        Hide(list);
        list->SetSelection(0);
    } else {
        Hide(controls[5]);
    }
    controls[6] = b.Find(11145);
    controls[7] = b.Find(11146);
}

void ThirdBuffWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    if (SControl* third = b.Bind(w.m_pBuffWnd3, 18304)) {
        if (w.m_pBuffWnd != nullptr && w.m_pBuffWnd2 != nullptr)
            Place(third, screen.W - third->m_sW - w.m_pBuffWnd->m_sW - w.m_pBuffWnd2->m_sW, kBuffWindowY);
        b.BindRange(w.m_pBuffSlots3, 18307);
        Hide(third);
        b.Bind(w.m_pControl18305, 18305);
    }
    Hide(b.Bind(w.m_pControl11168, 11168));
    Hide(b.Bind(w.m_pControl18297, 18297));
    if (SControl* window = b.Bind(w.m_pWnd11152, 11152)) {
        b.BindIds(w.m_pWnd11152Controls, {11164, 11053, 11158, 11159, 11160});
        Hide(window);
        Centre(window, screen);
        Hide(w.m_pWnd11152Controls[1]);
        w.m_fWnd11152Value = 0;
    }
}

void ChatInput(JFieldScene& w, const Binder& b) {
    if (w.m_pChatInputBar == nullptr) return;
    w.m_pChatInput = b.Find(8195);
    Hide(w.m_pChatInputBar);
    if (w.m_pControlContainer != nullptr) w.m_pControlContainer->SetFocus(nullptr);
    // Edition 2 types in its own script as soon as the box has the focus.
    if (auto* edit = dynamic_cast<SEditableText*>(w.m_pChatInput); edit != nullptr && g_nEdition == 2)
        edit->m_bImeMode = 1;
}

}  // namespace

void BuildHud(JFieldScene& w, const Binder& b, const Screen& screen) {
    b.Bind(w.m_pRootWindow, 8192);
    b.Bind(w.m_pImeIndicator, 8303);
    b.Bind(w.m_pChatWnd, 8194);
    b.Bind(w.m_pMenuBar, 8193);
    b.Bind(w.m_pMenuBarLeft, 8208);
    b.Bind(w.m_pMenuBarRight, 8209);
    b.Bind(w.m_pChatInputBar, 8196);
    b.Bind(w.m_pSystemMessageList, 8221);
    StatusAndPranWindows(w, b, screen);
    TargetWindow(w, b, screen);
    HudButtons(w, b, screen);
    ChatWindow(w, b, screen);
    MenuBar(w, b, screen);
    MenuPopups(w, b);
    BuffWindows(w, b, screen);
    ServerNameWindow(w, b);
    ThirdBuffWindow(w, b, screen);
    ChatInput(w, b);
}

}  // namespace field_ui
