// Building the client's window and devices: the application's tables, the cursors, the window,
// the clock and render device, both connections and the embedded browser.
#include "base/cpsock.h"
#include "base/edition.h"
#include "base/embedded_browser.h"
#include "base/log.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "data/strdef_table.h"
#include "data/table_catalogue.h"
#include "data/table_tools.h"
#include "data/text_tables.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "platform/window/cursor.h"
#include "platform/window/main_window.h"
#include "platform/window/message_box.h"
#include "platform/window/video.h"
#include "render/render_device.h"
#include "scene/frame_device.h"

namespace {

constexpr int kMainSockBufferSize = 262144;
constexpr int kDisplayModeFailedText = 1825;

// Model files of earlier versions that the current tables no longer name.
constexpr const char* kStaleModelFiles[] = {
    "Mesh/PR01020201.msh",    "Mesh/PR01020202.msh",    "Mesh/PR01020203.msh",    "Mesh/PR02020201.msh",
    "Mesh/PR02020202.msh",    "Mesh/PR02020203.msh",    "Texture/PR01020202.jit", "Texture/PR01020201.jit",
    "Texture/PR02020202.jit", "Texture/PR02020201.jit", "Texture/TR11020101.jit", "Texture/TR11030101.jit",
};

// The position in this list is the cursor's index in g_hCursors, so entries must keep their order:
// kLoadingCursor is 1 and picks UI\\Loading.ani.
constexpr const char* kCursorFiles[kCursorCount] = {
    "UI\\Default.cur",  "UI\\Loading.ani",  "UI\\Identify.cur", "UI\\No.cur",      "UI\\attack01.cur",
    "UI\\Talk.ani",     "UI\\Repair.cur",   "UI\\hand.cur",     "UI\\tongs0.cur",  "UI\\tongs1.cur",
    "UI\\perfume0.cur", "UI\\perfume1.cur", "UI\\hammer0.cur",  "UI\\hammer1.cur", "UI\\butterfly.ani",
    "UI\\gloves0.cur",  "UI\\gloves1.cur",  "UI\\Fishing.cur",
};

// Gives 0 when no display can be measured. Create then finds every windowed width at least as wide
// as the desktop.
int DesktopWidth() {
    platform::DesktopDisplayMode mode;
    return Machine().QueryDesktopDisplay(&mode) ? mode.width : 0;
}

}  // namespace

int VeylApp::Create(HINSTANCE hInstance) {
    // A second call while a window exists changes nothing and reports failure.
    if (m_hWnd != nullptr) return 0;

    RunTableRows(CreateTableRows().first(1), nullptr);
    for (const char* file : kStaleModelFiles) {
        if (platform::fs::Exists(file)) platform::fs::RemoveFile(file);
    }
    // This return comes before any window exists, so m_hWnd is still null afterwards.
    if (!LoadCreateTables(2)) return 0;
    // The world reads single dialogue records from the file; a whole copy is never needed.
    BASE_ReleaseDialog();

    platform::SRand(platform::GetTickMs());
    // The check for an empty tip list avoids a division by zero. With 12 tips, a random 30 gives
    // tip 6.
    m_nLoadingTip = g_nLoadTipCount > 0 ? platform::Rand() % g_nLoadTipCount : 0;

    for (int i = 0; i < kCursorCount; ++i) g_hCursors[i] = platform::LoadCursorFromFileA(kCursorFiles[i]);

    platform::MainWindowDesc desc;
    desc.title = m_pszTitle;
    desc.client_width = m_nScreenWidth;
    desc.client_height = m_nScreenHeight;
    desc.mode = m_bFullScreen ? platform::WindowMode::kFullScreen : platform::WindowMode::kWindowed;
    // Only a windowed client as wide as the desktop or wider is shifted left: 1920 on a 1920
    // desktop starts at -3, 1024 on the same desktop at 0.
    desc.x = !m_bFullScreen && m_nScreenWidth >= DesktopWidth() ? -3 : 0;
    desc.y = 0;
    desc.proc = &VeylApp::WndProc;
    m_hWnd = platform::CreateMainWindow(desc);
    g_hWnd = m_hWnd;
    g_hInstance = hInstance;
    // Without a window nothing below can run, and a client nobody sees must not run on.
    if (m_hWnd == nullptr) {
        ReportFatal("No window can be made: %s; the start ends", platform::VideoFailure().c_str());
        return 0;
    }
    g_hSocketWindow = m_hWnd;

    // A result of 0 does not stop the start here. The connections and the browser are still built,
    // and the caller gets the 0 from the last return.
    int result = InitRenderDevice();

    m_pSock = new CPSock;
    m_pSock->Init(kMainSockBufferSize);
    // A second pointer to the same object, not an owner: the destructor clears it before it frees
    // m_pSock.
    g_pGameSock = m_pSock;
    if (!StartWinsock()) {
        ReportFatal("The network cannot be started: the start ends");
        // What was built so far stays in the members, and the destructor releases it.
        return 0;
    }

    m_pBrowser = new EmbeddedBrowser;
    m_pBrowser->LoadBrowser(m_hWnd, m_nScreenWidth, m_nScreenHeight);

    // Held by a global, yet released by this object's destructor. Unlike the main connection, it
    // gets no Init call here.
    g_pLoginSock = new CPSock;

    platform::SetCursor(g_hCursors[kLoadingCursor]);
    return result;
}

int VeylApp::InitRenderDevice() {
    platform::SetCursor(g_hCursors[kLoadingCursor]);
    m_pTimerManager = new TimerManager;

    // Only a negative resolution, which means the desktop's own size, asks for the colour depth
    // stored by ResolveScreenSize. A size from the table passes 0.
    int bits_per_pixel = m_cResolution < 0 ? g_DesktopDisplay.bits_per_pixel : 0;
    std::unique_ptr<FrameDevice> device =
        CreateFrameDevice(m_nScreenWidth, m_nScreenHeight, bits_per_pixel, 0);
    // Ownership moves from the unique_ptr to the member, which the destructor deletes;
    // g_pFrameDevice only points to the same object.
    m_pFrameDevice = device.release();
    g_pFrameDevice = m_pFrameDevice;
    // The render device behind the frame's view of it (none when a test gave its own device).
    m_pRenderDevice = g_pRenderDevice;

    int result = 0;
    if (m_pFrameDevice == nullptr) ReportFatal("The render device cannot be made: the start ends");
    if (m_pFrameDevice != nullptr) {
        // A refused mode is reported to the user, but only editions 9 and 11 end the start for it.
        // The others go on to create the device.
        if (m_bFullScreen && !m_pFrameDevice->ApplyDisplayMode()) {
            platform::MessageBoxA(m_hWnd, StrDef(kDisplayModeFailedText), "Error", MB_OK);
            if (g_nEdition == 9 || g_nEdition == 11) {
                ReportFatal("The display refused the full-screen mode %d x %d: the start ends",
                            m_nScreenWidth, m_nScreenHeight);
                return 0;
            }
        }
        result = m_pFrameDevice->Create(m_hWnd);
        // Leaving here keeps m_bActive at 0 and starts no loading thread.
        if (!result) return 0;
        // The device framework runs frames from now on.
        m_bActive = 1;
        // Reflection and blur are switched off before StartStagedLoad, so the loading thread
        // begins with the final values of both options.
        if (!m_pFrameDevice->HasPixelShader11()) {
            if (g_Options.Reflection > 0) g_Options.Reflection = 0;
            if (g_Options.BlurEffect > 0) g_Options.BlurEffect = 0;
        }
        StartStagedLoad();
    }

    platform::DesktopDisplayMode desktop;
    if (Machine().QueryDesktopDisplay(&desktop)) {
        m_nDesktopWidth = desktop.width;
        m_nDesktopHeight = desktop.height;
    }
    return result;
}
