#include "frame/veyl_app.h"

#include <cstdio>

#include "base/cpsock.h"
#include "base/embedded_browser.h"
#include "base/fmod_manager.h"
#include "base/log.h"
#include "base/options.h"
#include "base/outgoing_messages.h"
#include "base/timer_manager.h"
#include "data/text_loaders.h"
#include "effect/effect_manager.h"
#include "effect/jblur.h"
#include "environment/terrain_settings.h"
#include "frame/application_control_answers.h"
#include "frame/event_translator.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/packet_recorder.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/window/cursor.h"
#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"
#include "render/render_answers.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "scene/frame_device.h"
#include "world/mesh_manager.h"

namespace {

// The render device's questions to the application, answered from g_pApp whenever there is one.
class AppRenderAnswers final : public IRenderApp {
public:
    void SetActive(bool bActive) override {
        if (g_pApp != nullptr) g_pApp->m_bActive = bActive ? 1 : 0;
    }
    int MemoryClass() const override { return g_pApp != nullptr ? g_pApp->m_byMemoryClass : 0; }
    bool BrowserArea(LONG* pScreenWidth, LONG* pScreenHeight, LONG* pBrowserWidth,
                     LONG* pBrowserHeight) const override {
        const AppState* app = g_pApp;
        if (app == nullptr || !app->m_bBrowserShown) return false;
        *pScreenWidth = app->m_nScreenWidth;
        *pScreenHeight = app->m_nScreenHeight;
        *pBrowserWidth = app->m_nBrowserWidth;
        *pBrowserHeight = app->m_nBrowserHeight;
        return true;
    }
    void RenderFrame() override {
        if (g_pApp != nullptr) g_pApp->RenderFrame();
    }
};

AppRenderAnswers g_AppRenderAnswers;
[[maybe_unused]] const bool g_bAppRenderAnswersSet = (g_pRenderApp = &g_AppRenderAnswers, true);

MachineFacts g_real_machine;
MachineFacts* g_machine = &g_real_machine;

}  // namespace

uint64_t MachineFacts::TotalPhysicalMemoryKB() {
    return platform::GetTotalPhysicalMemoryKB();
}

bool MachineFacts::QueryDesktopDisplay(platform::DesktopDisplayMode* mode) {
    return platform::QueryDesktopDisplayMode(mode);
}

void SetMachineFacts(MachineFacts* facts) {
    g_machine = facts != nullptr ? facts : &g_real_machine;
}

MachineFacts& Machine() {
    return *g_machine;
}

namespace {

int SendOnGameConnection(char* pMsg, int nSize) {
    return g_pApp != nullptr ? g_pApp->SendPacket(pMsg, nSize) : 0;
}

}  // namespace

VeylApp::VeylApp() {
    g_pApp = this;
    AnswerControlsFromApplication();
    SetClientMessageConnection(&SendOnGameConnection);
    // Neither the recorder nor the player is ever started.
    ClearPacketRecorder();
    g_Options.Reflection = 0;
    g_Options.PranName = 1;
    g_Options.QuestLog = 1;
    g_Options.MailNotice = 1;

    OpenLog(kVeylLogFile);
    platform::SetMessageBoxLog(&LogMessageBox);

    // Without the file every option keeps its default and nothing is derived from them.
    if (std::FILE* config = platform::fs::OpenFile(kConfigFileName, "r")) {
        ReadConfigOptions(config);
        g_nCharacterSlots = CharacterSlotsForMaxHuman(g_Options.MaxHuman, g_nCharacterSlots);
        ReleaseIdleTextures();
        m_byMemoryClass = static_cast<uint8_t>(MemoryClassForKB(g_machine->TotalPhysicalMemoryKB()));
        g_nCharacterSlots = ApplyMemoryClassToSlots(g_nCharacterSlots, m_byMemoryClass);
        SetTerrainDetail();
        g_nShadowAtStart = g_Options.Shadow;
        g_nBlurEffectAtStart = g_Options.BlurEffect;
        if (g_Options.Reflection > 3) g_Options.Reflection = 3;
        m_cResolution = static_cast<int8_t>(g_Options.Resolution & 0xFF);
        m_bFullScreen = static_cast<uint8_t>(g_Options.FullScreen & 0xFF);
        std::fclose(config);
    }

    if (g_Options.FullScreen != 0) {
        m_nDesktopWindowCount = 0;
        RecordDesktopWindows();
    }
    ResolveScreenSize();
    ResetZoneLightTable();
    m_bExitPagePending = 1;
}

namespace {

void FreeSock(CPSock*& sock) {
    if (sock == nullptr) return;
    sock->FreeBuffers();
    delete sock;
    sock = nullptr;
}

}  // namespace

VeylApp::~VeylApp() {
    // The loading thread writes the effect manager, the blur and the mesh store: it goes first.
    StopStagedLoad();
    if (m_pSock != nullptr) m_pSock->CloseSocket();
    if (g_pLoginSock != nullptr) g_pLoginSock->CloseSocket();
    BASE_FreeNQT();
    BASE_FreeNM();
    delete g_pBlur;
    g_pBlur = nullptr;
    delete m_pObjectManager;
    m_pObjectManager = nullptr;
    delete m_pFModManager;
    m_pFModManager = nullptr;
    delete m_pEffectManager;
    m_pEffectManager = nullptr;
    // The mesh store lives as long as the render device.
    delete g_pMeshManager;
    delete m_pEventTranslator;
    m_pEventTranslator = nullptr;
    delete m_pTimerManager;
    m_pTimerManager = nullptr;
    if (g_pGameSock == m_pSock) g_pGameSock = nullptr;
    FreeSock(m_pSock);
    FreeSock(g_pLoginSock);
    delete m_pBrowser;
    m_pBrowser = nullptr;
    if (g_pFrameDevice == m_pFrameDevice) g_pFrameDevice = nullptr;
    delete m_pFrameDevice;
    m_pFrameDevice = nullptr;
    m_pRenderDevice = nullptr;
    for (HCURSOR& cursor : g_hCursors) {
        if (cursor == nullptr) continue;
        platform::SetCursor(nullptr);
        platform::DestroyCursor(cursor);
        cursor = nullptr;
    }
    if (g_hSocketWindow == m_hWnd) g_hSocketWindow = nullptr;
    // A window left open (a start that stopped half-way) goes without running the close path.
    if (m_hWnd != nullptr && platform::IsWindow(m_hWnd)) {
        platform::SetWindowProc(m_hWnd, &platform::DefWindowProc);
        platform::DestroyWindow(m_hWnd);
    }
    if (g_hWnd == m_hWnd) g_hWnd = nullptr;
    m_hWnd = nullptr;
    CloseLog();
    if (m_bFullScreen) {
        RestoreDisplayMode();
        RestoreDesktopWindows();
    }
    if (g_pApp == this) {
        g_pApp = nullptr;
        SetClientMessageConnection(nullptr);
    }
}

void VeylApp::ResolveScreenSize() {
    if (m_cResolution > 26) m_cResolution = 0;
    if (m_cResolution < 0) {
        platform::DesktopDisplayMode mode;
        if (g_machine->QueryDesktopDisplay(&mode) && mode.width > 0 && mode.height > 0) {
            g_DesktopDisplay = {mode.width, mode.height, mode.bits_per_pixel, mode.refresh_rate};
            m_nScreenWidth = mode.width;
            m_nScreenHeight = mode.height;
        } else {
            // No display to measure: the smallest size of the table rather than a size of zero.
            ScreenSize size = ResolutionTableEntry(0);
            m_nScreenWidth = size.width;
            m_nScreenHeight = size.height;
        }
        m_bFullScreen = 1;
    } else {
        ScreenSize size = ResolutionTableEntry(m_cResolution);
        m_nScreenWidth = size.width;
        m_nScreenHeight = size.height;
    }
    float ratio = static_cast<float>(m_nScreenWidth) / static_cast<float>(m_nScreenHeight);
    m_byAspect = ratio > 1.34 ? 7 : 1;
}

// A Linux desktop keeps other programs' windows where they are when the client changes the display
// mode, so there is nothing to record or put back; the table stays empty.
void VeylApp::RecordDesktopWindows() {
    m_nDesktopWindowCount = 0;
}

void VeylApp::RestoreDesktopWindows() {}

void VeylApp::OnConnectionLost() {
    // The socket itself is not looked at by the connection-lost path, only the message and event.
    if (m_hWnd != nullptr) platform::PostMessage(m_hWnd, MainSocketMessage(m_bySocketToggle), 0, FD_CLOSE);
}
