#include "field/core/field_scene.h"

int32_t g_bMovingServer = 0;
int32_t g_bInterfaceShown = 1;

JFieldSceneAB::JFieldSceneAB() {
    m_nSceneID = kSceneField;
}

void JFieldSceneAB::OnMessageBoxOk() {}

void JFieldSceneAB::SaveQuestLog() {}

void JFieldSceneAB::ClosePremiumShop() {
    m_bPremiumShopShown = 0;
}

// The dispatcher, the capture and the head-up display are built by the in-game subsystems.
int JFieldSceneAB::ProcessHotKey(int) {
    return 0;
}

int JFieldSceneAB::OnNumberEntryKey(int) {
    return 0;
}

int JFieldSceneAB::OnHotKeyCapture(int, int) {
    return 0;
}

void JFieldSceneAB::ToggleHudButton8242() {}

JFieldScene::JFieldScene() = default;

int JFieldScene::OnControlEvent(int, int) {
    return 0;
}
