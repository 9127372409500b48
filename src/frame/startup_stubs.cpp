// Stand-ins for start-up steps whose modules are not in the program yet. Each is replaced by the
// real one when its module lands, and this file goes with the last of them.
#include "frame/startup.h"
#include "frame/veyl_app.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/main_window.h"

void SetSendBatching(bool) {}

namespace {

LRESULT StubWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || message == WM_DESTROY) {
        if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
        if (g_pApp) g_pApp->m_hWnd = nullptr;
        platform::PostQuitMessage(0);
        return 0;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int VeylApp::Create(HINSTANCE) {
    if (m_hWnd != nullptr) return 0;
    platform::MainWindowDesc desc;
    desc.title = kVeylWindowTitle;
    desc.client_width = m_nScreenWidth;
    desc.client_height = m_nScreenHeight;
    desc.x = 0;
    desc.y = 0;
    desc.mode = m_bFullScreen ? platform::WindowMode::kFullScreen : platform::WindowMode::kWindowed;
    desc.proc = StubWndProc;
    m_hWnd = platform::CreateMainWindow(desc);
    return m_hWnd != nullptr ? 1 : 0;
}

int VeylApp::Run() {
    MSG msg{};
    while (platform::GetMessage(&msg, nullptr, 0, 0)) platform::DispatchMessage(&msg);
    return static_cast<int>(msg.wParam);
}
