// The one application object: it owns the window, the render device, the connections, the clock,
// input, sound, effects and the scene manager, and holds the screen size and the memory class.
#pragma once

#include <cstdint>

#include "base/app_state.h"
#include "platform/win/win_types.h"
#include "platform/window/desktop_display.h"

// What the constructor asks of the machine; tests answer with fixed values.
class MachineFacts {
public:
    virtual ~MachineFacts() = default;
    virtual uint64_t TotalPhysicalMemoryKB();
    virtual bool QueryDesktopDisplay(platform::DesktopDisplayMode* mode);
};
// Null restores the real machine.
void SetMachineFacts(MachineFacts* facts);
// The machine the application asks: the real one unless a test set its own.
MachineFacts& Machine();

class VeylApp : public AppState {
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

    // Creates the clock and the render device on the window and starts the loading thread; the
    // device creation's result.
    int InitRenderDevice();
    // One frame in the fixed order; 1 when a frame was drawn, 0 when the device was not ready.
    int RenderFrame() override;
    // The fading banner text of the frame's two-dimensional pass.
    void DrawBanner(DWORD dwNow);
    // The reflecting-water step of the world pass.
    void RenderWaters();
    // Draws the scene manager's fade panel into a frame of its own (mode 1) or into the frame being
    // drawn (mode 0, when inside one).
    void DrawFadeFrame(int nMode) override;

    // Loading: the screen drawn while the loading thread works (the editions' logos first, then
    // the background, the bar, the corner picture and the tip), the second stage run once it is
    // done, and the blur's switches from the option.
    void DrawLoadingScreen();
    void DrawLoadingTip();
    void InitSecondStage();
    void InitBlurEffect() override;

    // The window procedure of the client's window.
    static LRESULT WndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

    // Frames the message into the game connection and sends it at once; the send's result. While
    // a record file is open the message is recorded first.
    int SendPacket(char* pMsg, int nSize) override;
    // The same with the same recording step (nothing calls it).
    int SendPacketRecorded(char* pMsg, int nSize);
    // Connects the game connection to the address on the game port; non-zero on success.
    int ConnectGameServer(const char* szAddress) override;
    // Hands every complete message of the game connection to the current scene.
    void ProcessPackets();
    // The login scene has become current: a login connection whose buffer filled up while another
    // scene was current gets its read notice again, so that the replies waiting in the system
    // are read once the scene has taken the buffered ones.
    void ResumeLoginReads() override;
    // Records a received message of the world while a record file is open.
    void RecordReceived(const char* pMsg);
    // The message player's step after each frame: dispatches the recorded messages that are due
    // (it is never given a recording).
    void StepReplay();

    // Idle facilities nothing calls: a debug text with the own character's ground position, the
    // water flag and the zone's name; and the loading stages one step per call, without a thread.
    void DrawPositionReadout();
    void LoadStep();

private:
    LRESULT OnClose(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    LRESULT OnMainSocket(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginSocket(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    void ReadLoginConnection(CPSock* sock);
    void DrawWorld(bool bBlurred, DWORD dwNow);

    void ResolveScreenSize();
    void RecordDesktopWindows();
    void RestoreDesktopWindows();
};

// The application object as the frame's own code uses it: g_pApp, which only a VeylApp sets.
inline VeylApp* App() {
    return static_cast<VeylApp*>(g_pApp);
}
