// Stubs of items and trade until they are built: the item windows' closers hide their window,
// and the item work windows are not filled.
#include "field/core/field_scene.h"
#include "ui/scontrol.h"

void JFieldSceneAB::CloseShopSlotSelection() {}
void JFieldSceneAB::OpenWindow26113(int, int) {}
int JFieldSceneAB::ToggleCashShopWindow() {
    if (SControl* window = ControlById(17409)) window->Show(window->m_bVisible != 0 ? 0 : 1);
    return 1;
}

// What input and routing hand to items and trade: nothing toggles or acts.
int JFieldSceneAB::ToggleWindow135180() {
    return 0;
}

// What the control-event stages hand to items and trade: no item window opens, fills or sends.
int JFieldSceneAB::ClosePersonalShop() {
    return 0;
}
int JFieldSceneAB::OnAuctionPageButton(int) {
    return 0;
}
int JFieldSceneAB::OnControl17187(int) {
    return 0;
}
int JFieldSceneAB::OnControl17217() {
    return 0;
}
int JFieldSceneAB::OnControl17248() {
    return 0;
}
int JFieldSceneAB::OnControl18979(int) {
    return 0;
}
int JFieldSceneAB::OnControl18981(int, int) {
    return 0;
}
int JFieldSceneAB::OnControl19015() {
    return 0;
}
int JFieldSceneAB::OnControl19016() {
    return 0;
}
int JFieldSceneAB::OnControl19031(int) {
    return 0;
}
int JFieldSceneAB::OnControl19035() {
    return 0;
}
int JFieldSceneAB::OnControl19040() {
    return 0;
}
int JFieldSceneAB::OnControl19045() {
    return 0;
}
int JFieldSceneAB::OnControl19046() {
    return 0;
}
int JFieldSceneAB::OnControl19075(int) {
    return 0;
}
int JFieldSceneAB::OnControl19077(int) {
    return 0;
}
int JFieldSceneAB::OnControl20484(int) {
    return 0;
}
int JFieldSceneAB::OnControl20486(int) {
    return 0;
}
int JFieldSceneAB::OnControl25860() {
    return 0;
}
int JFieldSceneAB::OnControl29635() {
    return 0;
}
int JFieldSceneAB::OnPersonalShopButton18948(int) {
    return 0;
}
int JFieldSceneAB::OnPersonalShopButton19039(int) {
    return 0;
}
int JFieldSceneAB::RefreshAuctionList(int) {
    return 0;
}
int JFieldSceneAB::RefreshPremiumShopPage() {
    return 0;
}
int JFieldSceneAB::RefreshServiceExpiryList(int, int) {
    return 0;
}
int JFieldSceneAB::ToggleServiceListWindow() {
    return 0;
}

// What the item messages ask of the item windows: the premium shop list stays as it is.
void JFieldSceneAB::RefreshCashShopList(int) {}
// The item windows' handlers that the AB layer's construction runs: no tab, duration, page or
// list is filled until the item and shop windows are built.
void JFieldSceneAB::SelectAuctionTab(int) {}
void JFieldSceneAB::FillSaleSubTypeLists() {}
void JFieldSceneAB::RefreshShopSlotButtons(int) {}
