// Stubs of items and trade until they are built: no timed item action runs, so none is cancelled;
// the item windows' closers hide their window, and the item work windows are not filled.
#include "field/core/field_scene.h"
#include "ui/scontrol.h"

void JFieldSceneAB::CancelTimedAction() {}

void JFieldSceneAB::CloseRepairWindow() {
    if (m_pRepairWnd != nullptr) m_pRepairWnd->Show(0);
}
void JFieldSceneAB::CloseItemProcessSubWindow(int) {
    if (SControl* window = ControlById(13201)) window->Show(0);
}
void JFieldSceneAB::CloseItemTypeChangeWindow(int) {
    if (SControl* window = ControlById(26417)) window->Show(0);
}
void JFieldSceneAB::CloseShopSlotSelection() {}
void JFieldSceneAB::OpenWindow13233(int, int) {}
void JFieldSceneAB::OpenWindow26113(int, int) {}
void JFieldSceneAB::CloseOptionChangePanel(int nPanel) {
    constexpr int kPanelIds[8] = {26501, 26931, 26882, 26526, 26956, 26907, 29563, 29537};
    if (nPanel >= 1 && nPanel <= 8) {
        if (SControl* panel = ControlById(kPanelIds[nPanel - 1])) panel->Show(0);
    }
    m_nWorkItemSlot = -1;
}
int JFieldSceneAB::ToggleCashShopWindow() {
    if (SControl* window = ControlById(17409)) window->Show(window->m_bVisible != 0 ? 0 : 1);
    return 1;
}

// What input and routing hand to items and trade: nothing toggles or acts.
int JFieldSceneAB::ToggleWindow135180() {
    return 0;
}
int JFieldSceneAB::OnPranControl15137(int) {
    return 0;
}

// The item windows' handlers that the AB layer's construction runs: no tab, duration, page or
// list is filled until the item and shop windows are built.
void JFieldSceneAB::OnItemWindowButton13188(int) {}
void JFieldSceneAB::SelectAuctionTab(int) {}
void JFieldSceneAB::FillSaleSubTypeLists() {}
void JFieldSceneAB::RefreshShopSlotButtons(int) {}
void JFieldSceneAB::OnPersonalShopButton19039(int) {}
void JFieldSceneAB::RefreshListPage17303() {}
void JFieldSceneAB::RefreshStartPositionList() {}
void JFieldSceneAB::RefreshBattlePositionList() {}
