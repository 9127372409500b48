// Stubs of items and trade until they are built: the item windows' closers hide their window,
// and the item work windows are not filled.
#include "field/core/field_scene.h"
#include "ui/scontrol.h"

void JFieldSceneAB::CloseItemProcessSubWindow(int) {
    if (SControl* window = ControlById(13201)) window->Show(0);
}
void JFieldSceneAB::OpenWindow26113(int, int) {}

// What the control-event stages hand to items and trade: no item window opens, fills or sends.
int JFieldSceneAB::OnControl13160(int) {
    return 0;
}
int JFieldSceneAB::OnControl13163(int) {
    return 0;
}
int JFieldSceneAB::OnControl13164(int) {
    return 0;
}
int JFieldSceneAB::OnControl13165(int) {
    return 0;
}
int JFieldSceneAB::OnControl13166(int, int) {
    return 0;
}
int JFieldSceneAB::OnControl13169(int) {
    return 0;
}
int JFieldSceneAB::OnControl13179(int) {
    return 0;
}
int JFieldSceneAB::OnControl13182() {
    return 0;
}
int JFieldSceneAB::OnControl15667(int) {
    return 0;
}
int JFieldSceneAB::OnControl15722(int) {
    return 0;
}
int JFieldSceneAB::OnControl18031(int, int) {
    return 0;
}
int JFieldSceneAB::OnControl26562() {
    return 0;
}
int JFieldSceneAB::OnControl28774(int, int) {
    return 0;
}
int JFieldSceneAB::OnControl29606() {
    return 0;
}
int JFieldSceneAB::OnControl8509() {
    return 0;
}
int JFieldSceneAB::OnControl9226() {
    return 0;
}
int JFieldSceneAB::OnControl9733(int) {
    return 0;
}
int JFieldSceneAB::OnControl9738() {
    return 0;
}
int JFieldSceneAB::OnControl9739() {
    return 0;
}
int JFieldSceneAB::OnControl9743() {
    return 0;
}
int JFieldSceneAB::OnControl9744() {
    return 0;
}
int JFieldSceneAB::OnItemWindowButton13188(int) {
    return 0;
}
int JFieldSceneAB::ShowItemWindow13153(int) {
    return 0;
}

// What the item messages ask of the item windows: the item window counters and the premium shop
// list stay as they are.
void JFieldSceneAB::RefreshItemWindowCounters() {}
void JFieldSceneAB::RefreshItemWindow13201() {}
// The item windows' handlers that the AB layer's construction runs: no tab, duration, page or
// list is filled until the item and shop windows are built.
void JFieldSceneAB::RefreshStartPositionList() {}
void JFieldSceneAB::RefreshBattlePositionList() {}
