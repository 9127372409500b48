// Turns the SDL events of the main window into the Windows messages the game's window procedure
// handles, posted to that window: key messages with Windows' lParam and system-key rules,
// characters as bytes of the active code page, mouse messages with MK_ flags and double clicks,
// activation, close, SC_KEYMENU, accelerator commands and IME composition.
#pragma once

#include <cstdint>
#include <thread>

#include "platform/window/message_queue.h"

union SDL_Event;

namespace platform::input {

class SdlEventTranslator final : public MessageSource {
public:
    SdlEventTranslator(HWND target, uint32_t sdl_window_id);

    // Takes every pending SDL event, then steps the animated cursor. Only on the thread that made
    // the window (SDL's events belong to it); a look at the queue from another thread skips this.
    void Pump() override;
    void Translate(const SDL_Event& event);

    // Windows' double-click rule: the same button again within this time and rectangle.
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickWidth = 4;

private:
    void OnKey(const SDL_Event& event, bool down);
    void OnText(const char* utf8);
    void OnEditing(const char* utf8);
    void OnMouseButton(const SDL_Event& event, bool down);
    void OnMouseMotion(const SDL_Event& event);
    void OnMouseWheel(const SDL_Event& event);
    void OnFocus(bool gained);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    WPARAM MouseFlags() const;
    void PostSetCursor(UINT mouse_message);
    bool ForThisWindow(uint32_t window_id) const;

    HWND target_;
    uint32_t window_id_;
    std::thread::id owner_ = std::this_thread::get_id();
    bool alt_alone_ = false;     // Alt went down and nothing else since
    bool close_posted_ = false;  // within one pump: the window's close and SDL's quit are one close
    LPARAM last_key_lparam_ = 1;
    int x_ = 0, y_ = 0;

    struct Click {
        bool valid = false;
        int button = 0;
        uint32_t time = 0;
        int x = 0, y = 0;
    } last_click_;
};

}  // namespace platform::input
