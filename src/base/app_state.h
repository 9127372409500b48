// The application as every layer sees it: the window, the devices and connections it owns,
// the screen size and the memory class, and what the scenes and the scene manager ask of it. The
// application object (frame/veyl_app.h, VeylApp) derives from it and sets g_pApp.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class RenderDevice;
class FrameDevice;
class EmbeddedBrowser;
class EventTranslator;
class ObjectManager;
class TimerManager;
class CPSock;
class FModManager;
class EffectManager;

inline constexpr const char* kVeylWindowTitle = "VeylClient";
inline constexpr const char* kVeylLogFile = "VeylClient.log";

// The cursor table: scenes and windows pick cursors by index.
inline constexpr int kCursorCount = 18;
inline constexpr int kLoadingCursor = 1;
extern HCURSOR g_hCursors[kCursorCount];

// The window and the instance, also reachable without the application object.
extern HWND g_hWnd;
extern HINSTANCE g_hInstance;

// The banner: its start time in game milliseconds (0 none) and its text (null none). The text is
// drawn by the render device's banner label; whoever sets a banner writes the label too.
extern DWORD g_dwBannerTime;
extern const char* g_pBannerText;
inline constexpr DWORD kBannerDurationMs = 8000;

// Accelerator commands of the main loop's table.
inline constexpr int kCommandPaste = 32780;
inline constexpr int kCommandEscape = 32785;

// The second connection's notification message.
inline constexpr UINT kLoginSocketMessage = 0x410;
// Every received message is copied into a zeroed buffer of the largest message size first.
inline constexpr int kMessageCopySize = 20000;
// The game server's port.
inline constexpr int kGameServerPort = 8822;

// The network callback the application implements. Nothing in the client calls these; only the
// connection-lost notification does anything.
class IVeylSensNetCallback {
public:
    virtual ~IVeylSensNetCallback() = default;
    virtual void OnNetStarted() {}
    virtual void OnConnectionLost() {}
    virtual void OnNetConnected() {}
    virtual void OnNetReceived() {}
    virtual void OnNetStopped() {}
};

struct DesktopWindowEntry {
    HWND hWnd;
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
inline constexpr int kDesktopWindowSlots = 128;

class AppState : public IVeylSensNetCallback {
public:
    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // One frame in the fixed order; 1 when a frame was drawn, 0 when the device was not ready.
    virtual int RenderFrame() = 0;
    // The blur's switches from the option.
    virtual void InitBlurEffect() = 0;
    // Connects the game connection to the address on the game port; non-zero on success.
    virtual int ConnectGameServer(const char* szAddress) = 0;
    // Frames the message into the game connection and sends it at once; the send's result.
    virtual int SendPacket(char* pMsg, int nSize) = 0;
    // The login scene has become current (see VeylApp::ResumeLoginReads).
    virtual void ResumeLoginReads() = 0;
    // Draws the scene manager's fade panel into a frame of its own (mode 1) or into the frame being
    // drawn (mode 0).
    virtual void DrawFadeFrame(int nMode) = 0;

    RenderDevice* m_pRenderDevice = nullptr;
    EventTranslator* m_pEventTranslator = nullptr;
    ObjectManager* m_pObjectManager = nullptr;
    TimerManager* m_pTimerManager = nullptr;
    CPSock* m_pSock = nullptr;
    FModManager* m_pFModManager = nullptr;
    EffectManager* m_pEffectManager = nullptr;
    // The frame's view of the render device.
    FrameDevice* m_pFrameDevice = nullptr;
    EmbeddedBrowser* m_pBrowser = nullptr;
    HWND m_hWnd = nullptr;
    int8_t m_cResolution = 0;
    uint8_t m_bFullScreen = 0;
    // 7 when the screen is wider than 1.34 times its height, else 1.
    uint8_t m_byAspect = 0;
    // 0 to 4 by the machine's physical memory.
    uint8_t m_byMemoryClass = 0;
    uint8_t m_byLogoIndex = 0;
    // When the logo on show started (tick ms); 0 until the first loading frame.
    uint32_t m_dwLogoStartTime = 0;
    // Flips on every game-server connect so notifications of an earlier socket are told apart.
    uint8_t m_bySocketToggle = 0;
    DesktopWindowEntry m_DesktopWindows[kDesktopWindowSlots] = {};
    int m_nDesktopWindowCount = 0;
    uint32_t m_bBrowserShown = 0;
    int m_nBrowserWidth = 565;
    int m_nBrowserHeight = 635;
    // 1 while the device framework is not paused.
    uint8_t m_bActive = 0;
    // While set the effect store neither updates nor draws (the character selection sets it,
    // entering the world clears it).
    int32_t m_bEffectPause = 0;
    int m_nScreenWidth = 1024;
    int m_nScreenHeight = 768;
    int m_nDesktopWidth = 0;
    int m_nDesktopHeight = 0;
    const char* m_pszTitle = kVeylWindowTitle;
    uint32_t m_bExitPagePending = 1;
    // Chosen once at start; the loading screen and the in-game interface show it.
    int32_t m_nLoadingTip = 0;
    // Set once the second loading stage has run.
    int32_t m_bSecondStageDone = 0;
};

// The application object; set by its constructor.
extern AppState* g_pApp;

// The window message of the main connection's notifications for a socket-message toggle.
inline constexpr UINT MainSocketMessage(uint8_t toggle) {
    return 0x464 - toggle;
}
