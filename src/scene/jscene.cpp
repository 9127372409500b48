#include "scene/jscene.h"

#include "effect/effect_manager.h"
#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jwater.h"
#include "frame/frame_device.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/window/cursor.h"
#include "ui/scontrol_container.h"
#include "world/jobject_container.h"

std::atomic<JScene*> g_pCurrentScene{nullptr};
char ZoneNameTable[kZoneNameCount][kZoneNameLength] = {};

// The shared projection values, the two message boxes and the character container are set up here
// by the scene subsystem once they exist.
JScene::JScene() {
    m_pControlContainer = new SControlContainer(this);
    if (g_pApp != nullptr && g_pApp->m_pEffectManager != nullptr) g_pApp->m_pEffectManager->StopAll();
}

JScene::~JScene() {
    delete m_pSun;
    m_pSun = nullptr;
    delete m_pMoon;
    m_pMoon = nullptr;
    delete m_pSky;
    m_pSky = nullptr;
    delete m_pWater;
    m_pWater = nullptr;
    delete m_pControlContainer;
    m_pControlContainer = nullptr;
    if (g_pObjectManager != nullptr) g_pObjectManager->ClearEventFlag();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            delete m_pGround[row][col];
            m_pGround[row][col] = nullptr;
            delete m_pObjectContainer[row][col];
            m_pObjectContainer[row][col] = nullptr;
        }
    }
    delete m_pWaterRenderer;
    m_pWaterRenderer = nullptr;
}

bool JScene::IsCurrent() const {
    return g_pCurrentScene.load() == this;
}

void JScene::UpdateMinimap() {
    if (m_pCurrentGround == nullptr) return;
    if (m_nZoneX < 0 || m_nZoneX > 15 || m_nZoneZ < 0 || m_nZoneZ > 15) return;
    // The tiles' minimap pictures arrive with the terrain tiles' loading, which fills them in here.
}

SControlContainer* JScene::GetControlContainer() {
    return m_pControlContainer;
}

// The layout readers belong to the scenes' own interface files.
int JScene::LoadLayout(const char*) {
    return 0;
}
int JScene::ReadLayoutSection(std::FILE*, std::FILE*, const char*) {
    return 0;
}
int JScene::LoadLayoutBinary(const char*) {
    return 0;
}
int JScene::ResolveResourceId(const char*) {
    return -1;
}

int JScene::InitializeScene() {
    m_bInitialized = 1;
    return 1;
}

int JScene::Preload() {
    return 1;
}

int JScene::OnPacket(int, char*) {
    return 0;
}

int JScene::OnKeyDown(int nKey) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->OnKeyDown(nKey) == 1 ? 1 : 0;
}

int JScene::OnMouse(int nMessage, int nKeyState, int x, int y) {
    if (!IsCurrent() || g_pObjectManager == nullptr || g_pObjectManager->m_nState != m_nSceneID) return 0;
    if (m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->OnMouse(nMessage, nKeyState, x, y) == 1 ? 1 : 0;
}

int JScene::OnKeyUp(int nKey) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->OnKeyUp(nKey) == 1 ? 1 : 0;
}

int JScene::OnChar(int nChar, int nKeyData) {
    if (!IsCurrent() || m_pControlContainer == nullptr) return 0;
    return m_pControlContainer->OnChar(nChar, nKeyData) == 1 ? 1 : 0;
}

int JScene::OnImeComposition(char*) {
    return 0;
}

int JScene::UpdateImeMode() {
    return 0;
}

int JScene::OnCommand(int) {
    return 0;
}

int JScene::OnWindowsKey() {
    return 1;
}

int JScene::FrameMove(DWORD) {
    if (!IsCurrent()) return 1;
    if (m_pControlContainer != nullptr) m_pControlContainer->Draw();
    m_pPickedHuman = nullptr;
    if (m_nCameraMode == -3) UpdateSpecialCamera();
    return 1;
}

int JScene::RebuildUI() {
    delete m_pControlContainer;
    m_pControlContainer = nullptr;
    return InitializeScene();
}

void JScene::OnCameraPathEnd(int) {}

int JScene::OnMouseWheel(int) {
    return 0;
}

void JScene::Spare() {}

int JScene::Render() {
    return m_pCurrentGround != nullptr ? 1 : 0;
}

void JScene::UpdateSpecialCamera() {}

int JScene::CheckNeighbourZones() {
    return 0;
}

void JScene::ThreadLoadZoneStripA() {}
void JScene::ThreadLoadZoneStripB() {}
void JScene::ThreadLoadZoneStripC() {}
void JScene::ThreadLoadZoneStripD() {}

// The camera path player belongs to the scene subsystem's camera-path files.
void JScene::PlayCameraPath() {}

HCURSOR JScene::SetCursor(HCURSOR hCursor) {
    m_hCursor = hCursor;
    return platform::SetCursor(hCursor);
}

// The character overlays and the container's layer lists are drawn here once the controls exist.
void JScene::RenderInterface() {
    if (g_bSceneSwitching || m_pControlContainer == nullptr || g_pFrameDevice == nullptr) return;
    g_pFrameDevice->SetUIViewProjection();
    g_pFrameDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD stage = 0; stage < 3; ++stage) g_pFrameDevice->ClearTexture(stage);
}

void JScene::RenderTerrainPass() {
    if (g_pFrameDevice != nullptr) {
        g_pFrameDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        g_pFrameDevice->SetRenderState(D3DRS_LIGHTING, 1);
    }
    for (auto& row : m_pGround) {
        for (JGround* ground : row) {
            if (ground != nullptr && ground->m_bValid && ground->m_bTexturesLoaded) ground->Render(0);
        }
    }
}

void JScene::RenderBlockObjectPass() {
    if (m_bShiftingWindow) return;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            JGround* ground = m_pGround[row][col];
            JObjectContainer* objects = m_pObjectContainer[row][col];
            if (ground == nullptr || !ground->m_bValid || objects == nullptr || objects->m_bLoading.load())
                continue;
            objects->UpdateQuadObjects();
        }
    }
}
