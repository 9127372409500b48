// The main loop: messages while any wait, otherwise one frame whenever the device framework is
// active; while it is paused the loop blocks on the next message.
#include "frame/veyl_app.h"
#include "platform/win/virtual_keys.h"
#include "platform/window/accelerators.h"
#include "platform/window/message_queue.h"

namespace {

// Ctrl+V pastes, Esc closes the top window.
constexpr ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'V', kCommandPaste},
    {FVIRTKEY, VK_ESCAPE, kCommandEscape},
};

}  // namespace

int VeylApp::Run() {
    // The window's input translation applies the table before it posts a key.
    platform::SetAcceleratorTable(kAccelerators);

    MSG msg{};
    platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    msg.message = WM_NULL;
    while (msg.message != WM_QUIT) {
        bool taken = m_bActive ? platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != 0
                               : (platform::GetMessage(&msg, nullptr, 0, 0), true);
        if (taken) {
            if (msg.message != WM_QUIT) platform::DispatchMessage(&msg);
        } else if (m_bActive) {
            RenderFrame();
            StepReplay();
        }
    }
    platform::SetAcceleratorTable({});
    return static_cast<int>(msg.wParam);
}
