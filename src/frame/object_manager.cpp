#include "frame/object_manager.h"

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "base/log.h"
#include "data/table_catalogue.h"
#include "data/web_requests.h"
#include "effect/effect_manager.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/application_control_answers.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/system/system.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "scene/loader_threads.h"
#include "scene/login_scene.h"
#include "scene/sel_char_scene.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"

namespace {

constexpr uint32_t kFadeBlack = 0xFF000000;
constexpr int kFadePanelImage = 411;
constexpr int kFadePanelSpriteType = 6;
constexpr int kFadeScale = 9;

JScene* CreateClientScene(int nState) {
    switch (nState) {
        case kSceneLogin:
            return new JLoginScene;
        case kSceneSelChar:
            return new JSelCharScene;
        case kSceneField:
            return new JFieldScene;
        default:
            return nullptr;
    }
}

SceneFactory& Factory() {
    static SceneFactory factory;
    return factory;
}

// An installed factory replaces the client's scenes entirely: a null from it counts as a failure
// and is not retried with CreateClientScene.
JScene* CreateScene(int nState) {
    return Factory() ? Factory()(nState) : CreateClientScene(nState);
}

// Must list the same ids as CreateClientScene. An id missing here is never built: SetCurrentState
// treats it as a failure and PreloadScene returns 1 without doing anything.
bool NamesAScene(int nState) {
    return nState == kSceneLogin || nState == kSceneSelChar || nState == kSceneField;
}

const char* SceneName(int nState) {
    switch (nState) {
        case kSceneLogin:
            return "login";
        case kSceneSelChar:
            return "character selection";
        case kSceneField:
            return "world";
        default:
            return "unknown";
    }
}

// Scenes dropped while a scene operation was on the stack.
int g_nSceneCallDepth = 0;
std::vector<JScene*>& RetiredScenes() {
    static std::vector<JScene*> scenes;
    return scenes;
}

// Blocks the caller until the loader threads are done with the scene, since deleting it earlier
// would pull memory from under them.
void DeleteScene(JScene* scene) {
    WaitForLoadersToLeave(scene);
    delete scene;
}

void DeleteRetiredScenes() {
    std::vector<JScene*>& retired = RetiredScenes();
    while (!retired.empty()) {
        JScene* scene = retired.back();
        // Taken off the list before it is deleted: if the destructor opens and closes a scope,
        // this function runs again inside itself and must not meet the same scene twice.
        retired.pop_back();
        DeleteScene(scene);
    }
}

}  // namespace

void SetSceneFactory(SceneFactory factory) {
    Factory() = std::move(factory);
}

SceneCallScope::SceneCallScope() {
    ++g_nSceneCallDepth;
}

SceneCallScope::~SceneCallScope() {
    if (--g_nSceneCallDepth == 0) DeleteRetiredScenes();
}

// Takes ownership. The list is not checked for duplicates, so a scene may be retired only once and
// callers drop their pointer afterwards. A scene that is still current is unpublished first, so
// that no forwarder can pick it up while it waits for deletion.
void RetireScene(JScene* pScene) {
    if (pScene == nullptr) return;
    if (g_pCurrentScene.load() == pScene) g_pCurrentScene.store(nullptr);
    if (g_nSceneCallDepth > 0) {
        RetiredScenes().push_back(pScene);
        return;
    }
    DeleteScene(pScene);
}

ObjectManager::ObjectManager() {
    g_pObjectManager = this;
    g_pCharacterRecord = &m_CharacterRecord;
    g_pPranRecord = &m_PranRecord;
    AnswerControlsFromApplication();
    ClearWebAccountAnswer();
    m_bZoneChecksum = ReadObjectManagerTables(*this);
    m_nProcessorCount = platform::GetProcessorCount();

    m_pCamera = new JCamera;
    g_pCurrentScene.store(nullptr);
    m_nState = kSceneNone;
    m_bEventObject = 0;

    int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 768;
    m_pFadePanel =
        new SPanel(kFadePanelImage, 0, 0, ToControlCoord(int64_t{kFadeScale} * width),
                   ToControlCoord(int64_t{kFadeScale} * height), kFadeBlack, kFadePanelSpriteType, 0, 0);

    SetCurrentState(kSceneLogin, 0, 0);

    StartLoaderThreads();

    m_cEventSequence = -1;
    m_cEventStep = -1;
    m_sEventActorIndex = -1;
    m_sEventSecondIndex = -1;
    InitEventOrder();
}

ObjectManager::~ObjectManager() {
    g_nLoaderState.store(2);
    g_nLoaderState2.store(2);
    // No loader may outlive the scenes and the camera it reads.
    StopLoaderThreads();
    delete m_pCamera;
    m_pCamera = nullptr;
    delete m_pFadePanel;
    m_pFadePanel = nullptr;
    // With no scope open these scenes are deleted on the spot, while g_pObjectManager still points
    // here but GetCamera already gives null.
    RetireScene(m_pPrevScene);
    m_pPrevScene = nullptr;
    RetireScene(m_pPreloadedScene);
    m_pPreloadedScene = nullptr;
    JScene* current = g_pCurrentScene.exchange(nullptr);
    RetireScene(current);
    StopEventScene(0);
    m_cEventSequence = -1;
    m_cEventStep = -1;
    // Each global is cleared only while it still points into this manager, so one that has since
    // been set to another object is left alone.
    if (g_pCharacterRecord == &m_CharacterRecord) g_pCharacterRecord = nullptr;
    if (g_pPranRecord == &m_PranRecord) g_pPranRecord = nullptr;
    if (g_pObjectManager == this) g_pObjectManager = nullptr;
}

JCamera* ObjectManager::GetCamera() {
    return m_pCamera;
}

void ObjectManager::ShowFadePanel() {
    int width = g_pApp != nullptr ? g_pApp->m_nScreenWidth : 1024;
    int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 768;
    m_pFadePanel->SetColor(kFadeBlack);
    m_pFadePanel->Show(1);
    // Nine screens wide where the 16-bit fields allow it; on a screen too wide for that the panel
    // is as wide as they allow, and centred on the smaller size it still covers the screen.
    m_pFadePanel->m_sW = ToControlCoord(int64_t{kFadeScale} * width);
    m_pFadePanel->m_sH = ToControlCoord(int64_t{kFadeScale} * height);
    // On a 1024 by 768 screen the panel measures 9216 by 6912 and its corner lies at (-4096,
    // -3072), which puts the screen in its middle.
    m_pFadePanel->m_sX = ToControlCoord((int64_t{width} - m_pFadePanel->m_sW) / 2);
    m_pFadePanel->m_sY = ToControlCoord((int64_t{height} - m_pFadePanel->m_sH) / 2);
}

// Only queues the close, so callers carry on after it and must leave the manager in a usable
// state.
void ObjectManager::PostClose() {
    if (g_pApp != nullptr && g_pApp->m_hWnd != nullptr) platform::PostMessage(g_pApp->m_hWnd, WM_CLOSE, 0, 0);
}

// A scene built ahead of time for another state is not taken: it would run under the wrong id.
JScene* ObjectManager::TakePreloaded(int nState) {
    JScene* scene = m_pPreloadedScene;
    if (scene == nullptr) return nullptr;
    // The world scene may carry one of its build ids instead of kSceneField, so any of them fits.
    // The pointer stays in m_pPreloadedScene; SetCurrentScene clears it when the scene becomes
    // current.
    bool fits = nState == kSceneField ? IsWorldSceneId(scene->m_nSceneID) : scene->m_nSceneID == nState;
    return fits ? scene : nullptr;
}

void ObjectManager::SetCurrentState(int nState, int nDrawMode, int bReuse) {
    if (nState == m_nState) return;

    // Stored before anything is built and kept if the switch fails; both failures below post a
    // close.
    m_nState = nState;
    if (m_pCamera != nullptr) m_pCamera->Reset();
    if (g_pApp != nullptr && g_pApp->m_pEffectManager != nullptr) g_pApp->m_pEffectManager->StopAll();

    if (m_pFadePanel != nullptr) {
        // The black frame is drawn now because the scene is built and initialised within this same
        // call.
        ShowFadePanel();
        if (g_pApp != nullptr) g_pApp->DrawFadeFrame(nDrawMode);
    }

    // Withdraws the outgoing scene's load request before the scene is retired, as its deletion has
    // to wait for the loaders.
    if (JScene* current = g_pCurrentScene.load()) {
        current->m_nLoadRequest.store(0);
        current->m_dwLoadRequestTime.store(0);
    }

    JScene* scene = nullptr;
    if (NamesAScene(nState)) {
        if (bReuse) scene = TakePreloaded(nState);
        if (scene == nullptr) scene = CreateScene(nState);
    }
    // Reached for an id that names no scene as well as for a factory that gave null. The former
    // scene has not been replaced yet and stays current.
    if (scene == nullptr) {
        ReportFatal("Scene %d (the %s scene) cannot be made: the client closes", nState, SceneName(nState));
        platform::MessageBoxA(g_pApp != nullptr ? g_pApp->m_hWnd : nullptr, "Create Scene Fail.", "Error",
                              MB_SYSTEMMODAL);
        PostClose();
        return;
    }
    if (nState == kSceneLogin) {
        // The cast is checked because an installed factory may return some other class for the
        // login state.
        if (auto* login = dynamic_cast<JLoginScene*>(scene)) {
            int server = g_pWebLoginData != nullptr ? g_pWebLoginData->CurrentServerIndex() : 0;
            login->m_nWebAccountResult = WebQueryAccount(server);
        }
    } else if (nState == kSceneField) {
        // Done before InitializeScene, so that whatever the scene's set-up writes here is kept.
        std::memset(m_WorldEntry, 0, sizeof(m_WorldEntry));
    }

    // Comes before InitializeScene, so code reached from there sees the new scene as current. The
    // former scene is retired by then.
    SetCurrentScene(scene);
    if (g_pCursor != nullptr) g_pCursor->SetMode(0);
    WriteLog("Scene: %s (%d)\r\n", SceneName(nState), nState);

    if (!scene->InitializeScene()) {
        ReportFatal("The %s scene cannot be set up: the client closes", SceneName(nState));
        RetireScene(scene);
        g_pCurrentScene.store(nullptr);
        PostClose();
        return;
    }
    g_bSceneSwitching = 0;
    // Last, so that the login scene is fully initialised when reading resumes.
    if (nState == kSceneLogin && g_pApp != nullptr) g_pApp->ResumeLoginReads();
}

void ObjectManager::SetCurrentScene(JScene* pScene) {
    m_pPrevScene = g_pCurrentScene.exchange(pScene);
    if (m_pPreloadedScene != nullptr) {
        // When the scene built ahead is the one being installed, only the pointer is dropped and
        // g_pCurrentScene owns it from here on.
        if (m_pPreloadedScene != pScene) RetireScene(m_pPreloadedScene);
        m_pPreloadedScene = nullptr;
    }
    if (m_pPrevScene != nullptr && m_pPrevScene != pScene) {
        // Set while the scene surely exists: RetireScene may delete it at once, or leave it alive
        // until the outermost scope closes.
        m_pPrevScene->m_bBeingDestroyed = 1;
        if (m_pPrevScene->m_pControlContainer != nullptr)
            m_pPrevScene->m_pControlContainer->m_pOwner = nullptr;
        RetireScene(m_pPrevScene);
    }
    m_pPrevScene = nullptr;
}

int ObjectManager::PreloadScene(int nState) {
    if (!NamesAScene(nState)) return 1;
    // A scene built earlier and never taken gives way to the new one.
    if (m_pPreloadedScene != nullptr) {
        RetireScene(m_pPreloadedScene);
        m_pPreloadedScene = nullptr;
    }
    m_pPreloadedScene = CreateScene(nState);
    if (m_pPreloadedScene == nullptr) return 1;

    m_pPreloadedScene->SetCursor(g_hCursors[kLoadingCursor]);
    if (m_pFadePanel != nullptr) {
        m_pFadePanel->SetColor(kFadeBlack);
        m_pFadePanel->Show(1);
    }
    // Raised before the frame is drawn, so the interface pass already stays out of it. On success
    // the flag and the black panel both remain until SetCurrentState takes the scene or
    // DiscardPreloadedScene drops it.
    g_bSceneSwitching = 1;
    if (g_pApp != nullptr) g_pApp->RenderFrame();

    // The pointer is tested again because drawing a frame runs other code, which may have dropped
    // the scene. A null falls through to the failure path, where RetireScene ignores it.
    if (m_pPreloadedScene != nullptr && m_pPreloadedScene->Preload()) return 1;

    if (m_pFadePanel != nullptr) m_pFadePanel->Show(0);
    g_bSceneSwitching = 0;
    ReportFatal("The %s scene cannot be prepared: the client closes", SceneName(nState));
    RetireScene(m_pPreloadedScene);
    m_pPreloadedScene = nullptr;
    // The current scene goes too, so the forwarders return 0 until the window closes.
    RetireScene(g_pCurrentScene.exchange(nullptr));
    PostClose();
    return 0;
}

void ObjectManager::DiscardPreloadedScene() {
    if (m_pPreloadedScene != nullptr) {
        if (m_pFadePanel != nullptr) m_pFadePanel->Show(0);
        g_bSceneSwitching = 0;
        RetireScene(m_pPreloadedScene);
        m_pPreloadedScene = nullptr;
    }
    // Runs even when nothing was built ahead. It points g_pCursor back to the current scene's
    // cursor, so that it does not stay on one belonging to the discarded scene.
    JScene* current = g_pCurrentScene.load();
    if (current != nullptr && current->m_pControlContainer != nullptr) {
        g_pCursor = current->m_pControlContainer->m_pCursor;
    }
}

int ObjectManager::DispatchPacket(int nType, char* pMsg) {
    // Keeps the scene alive until its handler has returned, even if the handler switches to
    // another. The scene read here handles the whole message and the next message goes to the new
    // one. The other forwarders work the same way.
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnPacket(nType, pMsg) : 0;
}

int ObjectManager::ForwardKeyDown(int nKey) {
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnKeyDown(nKey) : 0;
}

int ObjectManager::ForwardMouse(int nMessage, int nKeyState, int x, int y) {
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnMouse(nMessage, nKeyState, x, y) : 0;
}

int ObjectManager::ForwardKeyUp(int nKey) {
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnKeyUp(nKey) : 0;
}

int ObjectManager::ForwardChar(int nChar, int nKeyData) {
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnChar(nChar, nKeyData) : 0;
}

int ObjectManager::ForwardImeString(char* szText) {
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    return scene != nullptr ? scene->OnImeComposition(szText) : 0;
}

void ObjectManager::OnImeNotify() {
    if (g_pEventTranslator == nullptr) return;
    // Edition 8 is set to alphanumeric without asking the scene. Elsewhere the scene's
    // UpdateImeMode decides, and when it answers zero, edition 2 leaves the input method as it is.
    if (g_nEdition == 8) {
        g_pEventTranslator->SetImeAlphanumeric();
        return;
    }
    SceneCallScope scope;
    JScene* scene = g_pCurrentScene.load();
    if (scene == nullptr) return;
    if (scene->UpdateImeMode()) {
        g_pEventTranslator->SetImeFont();
    } else if (g_nEdition != 2) {
        g_pEventTranslator->SetImeAlphanumeric();
    }
}

bool ObjectManager::EventBlocksInput() const {
    // A running camera path blocks input whatever the step's type, but only while it has both its
    // keys and its actor.
    if (m_byEventPathRunning != 0 && m_pEventKeys != nullptr && m_pEventActor != nullptr) return true;
    int sequence = m_cEventSequence;
    int step = m_cEventStep;
    // Sequences count from 0 and steps from 1, so step 3 reads Step[2]. The idle value -1 fails
    // this test, which keeps it from being used as an index.
    if (sequence < 0 || sequence >= 10 || step < 1 || step > 5) return false;
    const int8_t type = static_cast<int8_t>(m_EventOrder[sequence].Step[step - 1][4]);
    return type == 1;
}
