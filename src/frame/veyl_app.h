// The one application object: it owns the window, the render device, the connections, the clock,
// input, sound, effects and the scene manager, and holds the screen size and the memory class.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"
#include "platform/window/desktop_display.h"

class RenderDevice;
class EventTranslator;
class ObjectManager;
class TimerManager;
class CPSock;
class FModManager;
class EffectManager;

inline constexpr const char* kVeylWindowTitle = "VeylClient";
inline constexpr const char* kVeylLogFile = "VeylClient.log";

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

// What the constructor asks of the machine; tests answer with fixed values.
class MachineFacts {
public:
    virtual ~MachineFacts() = default;
    virtual uint64_t TotalPhysicalMemoryKB();
    virtual bool QueryDesktopDisplay(platform::DesktopDisplayMode* mode);
};
// Null restores the real machine.
void SetMachineFacts(MachineFacts* facts);

struct DesktopWindowEntry {
    HWND hWnd;
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
inline constexpr int kDesktopWindowSlots = 128;

class VeylApp : public IVeylSensNetCallback {
public:
    // Opens the log, reads "config.txt", classifies the memory and resolves the screen size.
    VeylApp();
    // Releases what the application owns and closes the log.
    ~VeylApp() override;
    VeylApp(const VeylApp&) = delete;
    VeylApp& operator=(const VeylApp&) = delete;

    // Builds the window and devices; non-zero when the client can run.
    int Create(HINSTANCE hInstance);
    // The main loop; returns the exit code carried by WM_QUIT.
    int Run();

    void OnConnectionLost() override;

    RenderDevice* m_pRenderDevice = nullptr;
    EventTranslator* m_pEventTranslator = nullptr;
    ObjectManager* m_pObjectManager = nullptr;
    TimerManager* m_pTimerManager = nullptr;
    CPSock* m_pSock = nullptr;
    FModManager* m_pFModManager = nullptr;
    EffectManager* m_pEffectManager = nullptr;
    HWND m_hWnd = nullptr;
    int8_t m_cResolution = 0;
    uint8_t m_bFullScreen = 0;
    // 7 when the screen is wider than 1.34 times its height, else 1.
    uint8_t m_byAspect = 0;
    // 0 to 4 by the machine's physical memory.
    uint8_t m_byMemoryClass = 0;
    uint8_t m_byLogoIndex = 0;
    // Flips on every game-server connect so notifications of an earlier socket are told apart.
    uint8_t m_bySocketToggle = 0;
    DesktopWindowEntry m_DesktopWindows[kDesktopWindowSlots] = {};
    int m_nDesktopWindowCount = 0;
    uint32_t m_bBrowserShown = 0;
    int m_nBrowserWidth = 565;
    int m_nBrowserHeight = 635;
    // 1 while the device framework is not paused.
    uint8_t m_bActive = 0;
    int m_nScreenWidth = 1024;
    int m_nScreenHeight = 768;
    int m_nDesktopWidth = 0;
    int m_nDesktopHeight = 0;
    const char* m_pszTitle = kVeylWindowTitle;
    uint32_t m_bExitPagePending = 1;

private:
    void ResolveScreenSize();
    void RecordDesktopWindows();
    void RestoreDesktopWindows();
};

// The application object; set by its constructor.
extern VeylApp* g_pApp;

// The window message of the main connection's notifications for a socket-message toggle.
inline constexpr UINT MainSocketMessage(uint8_t toggle) {
    return 0x464 - toggle;
}
