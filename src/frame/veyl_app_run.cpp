// The main loop: messages while any wait, otherwise one frame whenever the device framework is
// active; while it is paused the loop blocks on the next message. Messages that keep coming
// without the queue ever running dry (a stream from the game server, read in turns) still leave a
// frame between them once one is due.
#include <algorithm>
#include <chrono>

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

// While messages keep waiting, a frame is due once they have had this long since the last frame
// and at least as long as that frame took: a stream gets no less than half the loop, however slow
// the frames, and the frames go on at a few a second at the least.
constexpr std::chrono::milliseconds kFrameDue{50};

}  // namespace

int VeylApp::Run() {
    // The window's input translation applies the table before it posts a key.
    platform::SetAcceleratorTable(kAccelerators);

    using Clock = std::chrono::steady_clock;
    MSG msg{};
    platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    msg.message = WM_NULL;
    Clock::time_point last_frame = Clock::now();
    Clock::duration frame_took{};
    while (msg.message != WM_QUIT) {
        const bool frame_due =
            m_bActive && Clock::now() - last_frame >= std::max<Clock::duration>(kFrameDue, frame_took);
        bool taken = frame_due   ? false
                     : m_bActive ? platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != 0
                                 : (platform::GetMessage(&msg, nullptr, 0, 0), true);
        if (taken) {
            if (msg.message != WM_QUIT) platform::DispatchMessage(&msg);
        } else if (m_bActive) {
            const Clock::time_point start = Clock::now();
            RenderFrame();
            StepReplay();
            last_frame = Clock::now();
            frame_took = last_frame - start;
        }
    }
    platform::SetAcceleratorTable({});
    return static_cast<int>(msg.wParam);
}
