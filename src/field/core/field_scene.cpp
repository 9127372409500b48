#include "field/core/field_scene.h"

#include "render/model_preview.h"

int32_t g_bMovingServer = 0;
int32_t g_bInterfaceShown = 1;
int32_t g_bNpcTalkView = 0;
int32_t g_nPranInteractionMode = 0;
int32_t g_bObserverMode = 0;
float g_fMinimapScale = 1.0f;
int32_t g_bZoneEvent = 0;
int32_t g_bBattleRunning = 0;
int16_t g_sOwnBattleTeam = 0;
int32_t g_nCurrentNation = 0;
uint8_t g_bTeamHpBars = 0;
int16_t g_sAlliedNation = 0;

JFieldSceneAB::JFieldSceneAB() {
    m_nSceneID = kSceneField;
    m_pModelPreviews = nullptr;
}

JFieldSceneAB::~JFieldSceneAB() {
    if (m_pModelPreviews != nullptr) {
        m_pModelPreviews->Release();
        delete m_pModelPreviews;
        m_pModelPreviews = nullptr;
    }
}

int JFieldSceneAB::AddModelPreview(JHuman* pModel, int nWidth, int nHeight, int nPreset) {
    if (m_pModelPreviews == nullptr) return 0;
    return m_pModelPreviews->Add(nullptr, pModel, nWidth, nHeight, nPreset);
}

void JFieldSceneAB::RotateModelPreview(int nId, float fAngle) {
    if (m_pModelPreviews != nullptr) m_pModelPreviews->Rotate(nId, fAngle);
}

bool JFieldSceneAB::RemoveModelPreview(int nId) {
    return m_pModelPreviews != nullptr && m_pModelPreviews->Remove(nId);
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
