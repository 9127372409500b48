/*
 * Keeps the client's one main window and answers Windows-style window, focus and cursor calls for
 * it through SDL. CreateMainWindow fills the shared g_main record, ties a message handle to the
 * SDL window and registers the translator as a message source. The window_state functions write
 * focus and pointer position into the same record, and the getters read them back from there.
 * Destroying the message window runs a hook that undoes the setup and clears the record, after
 * which a new window may be created. Calls with a handle other than the main window's fail without
 * touching SDL.
 */
#include "platform/window/main_window.h"

#include "platform/gfx/gl/gl_window.h"

#include <SDL.h>

#include <memory>

#include "platform/input/ime.h"
#include "platform/input/key_state.h"
#include "platform/input/mouse_device.h"
#include "platform/input/sdl_event_translator.h"
#include "platform/text/code_page.h"
#include "platform/window/cursor.h"
#include "platform/window/desktop_display.h"
#include "platform/window/main_window_state.h"
#include "platform/window/sdl_window.h"
#include "platform/window/video.h"

namespace platform {
namespace {

// Default values mean that there is no window. The destroy hook relies on this and resets
// everything by assigning a fresh object, so a new field needs a default that fits the state
// without a window.
struct MainWindow {
    HWND hwnd = nullptr;
    SDL_Window* sdl = nullptr;
    uint32_t id = 0;
    WindowMode mode = WindowMode::kWindowed;
    bool focused = false;
    int pointer_x = 0;
    int pointer_y = 0;
    int warp_pending = 0;  // motion events still to look at for the warp's arrival
    int warp_x = 0;
    int warp_y = 0;
    std::unique_ptr<input::SdlEventTranslator> translator;
};

MainWindow g_main;
// Kept outside MainWindow, so the count carries over when the window is destroyed and made again.
int g_cursor_counter = 0;

bool IsMain(HWND hwnd) {
    return hwnd != nullptr && hwnd == g_main.hwnd && g_main.sdl != nullptr;
}

Uint32 ModeFlags(WindowMode mode) {
    switch (mode) {
        case WindowMode::kFullScreen:
            return SDL_WINDOW_FULLSCREEN;
        case WindowMode::kBorderless:
            return SDL_WINDOW_BORDERLESS;
        default:
            return 0;
    }
}

// The thickness of the border on each side, not a place on the screen. It is all zeros for modes
// without a border and when SDL cannot tell the size.
RECT Frame() {
    RECT frame{0, 0, 0, 0};
    if (g_main.sdl == nullptr || g_main.mode != WindowMode::kWindowed) return frame;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(g_main.sdl, &top, &left, &bottom, &right) == 0)
        frame = RECT{left, top, right, bottom};
    return frame;
}

// Puts the display into the mode closest to the client size before going full screen.
void ChooseFullScreenMode(int width, int height) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    int display = SDL_GetWindowDisplayIndex(g_main.sdl);
    // SDL returns null when no mode is large enough; the window's display mode then stays as it
    // was.
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) != nullptr)
        SDL_SetWindowDisplayMode(g_main.sdl, &closest);
}

void PlaceOuterWindow(int x, int y) {
    if (x == kAnyWindowPosition || y == kAnyWindowPosition) return;
    // SDL places the client area, while callers give the outer corner. With a border of 8 on the
    // left and 31 on top, an outer corner at (100, 100) puts the client area at (108, 131).
    RECT frame = Frame();
    SDL_SetWindowPosition(g_main.sdl, x + frame.left, y + frame.top);
}

void OnMainWindowDestroyed(HWND hwnd) {
    if (hwnd != g_main.hwnd) return;
    // The source is unregistered before it is freed, so the message pump is not left with a
    // dangling pointer. Likewise the graphics side hears of the window's end while the SDL window
    // still exists.
    if (g_main.translator) RemoveMessageSource(g_main.translator.get());
    g_main.translator.reset();
    input::SetImeWindow(nullptr);
    cursor_state::ReleaseSystemCursors();
    if (g_main.sdl) {
        gfx::OnSdlWindowDestroying(g_main.sdl);
        SDL_DestroyWindow(g_main.sdl);
    }
    g_main = MainWindow{};
}

// The GL library stays loaded once loaded: the GL driver keeps state of its own that unloading it
// between windows would strand.
bool StartWindowVideo(bool opengl) {
    static bool gl_pinned = false;
    if (!StartVideo()) return false;
    // A failed load is tried again at the next window and does not fail the start:
    // CreateMainWindow can still fall back to a window without OpenGL.
    if (opengl && !gl_pinned) gl_pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    return true;
}

}  // namespace

namespace window_state {

uint32_t SdlWindowId() {
    return g_main.id;
}

void SetFocused(bool focused) {
    g_main.focused = focused;
}

void SetPointer(int client_x, int client_y) {
    g_main.pointer_x = client_x;
    g_main.pointer_y = client_y;
}

bool TakeWarpArrival(int client_x, int client_y) {
    // Recognises the motion event caused by SetCursorPos, once. With 4 pending, up to four events
    // are compared; if none of them is at the warp's place the wait ends, and a fifth counts as
    // ordinary motion even if it lands there.
    if (g_main.warp_pending == 0) return false;
    if (client_x == g_main.warp_x && client_y == g_main.warp_y) {
        g_main.warp_pending = 0;
        return true;
    }
    // The player's own motion queued before the warp still counts; a warp that never arrives
    // (the pointer was there already) stops being waited for after a few events.
    --g_main.warp_pending;
    return false;
}

}  // namespace window_state

// Also serves the graphics device as its lookup from handle to SDL window.
SDL_Window* SdlWindowOf(HWND hwnd) {
    return IsMain(hwnd) ? g_main.sdl : nullptr;
}

HWND CreateMainWindow(const MainWindowDesc& desc) {
    // There is one main window at a time; the old one must be destroyed first.
    if (g_main.hwnd != nullptr) return nullptr;
    if (desc.client_width <= 0 || desc.client_height <= 0) {
        SetVideoFailure("the window size " + std::to_string(desc.client_width) + " x " +
                        std::to_string(desc.client_height) + " is not one a window can have");
        return nullptr;
    }
    // Long compositions arrive whole instead of cut at SDL's fixed event size.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (!StartWindowVideo(desc.opengl)) return nullptr;

    std::string title = text::ToUtf8(desc.title);
    // The window is made hidden and shown only at the end, when input and the message source are
    // in place.
    Uint32 flags = ModeFlags(desc.mode) | SDL_WINDOW_HIDDEN;
    SDL_Window* window = nullptr;
    if (desc.opengl) {
        // The graphics device makes its context on this window and finds it by its handle.
        gfx::PrepareSdlGlAttributes();
        gfx::SetSdlWindowLookup(&SdlWindowOf);
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  desc.client_width, desc.client_height, flags | SDL_WINDOW_OPENGL);
    }
    // Reached without OpenGL, and also when the OpenGL window was refused: a plain window is then
    // tried with the same size and mode.
    if (window == nullptr)
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  desc.client_width, desc.client_height, flags);
    if (window == nullptr) {
        SetVideoFailure(std::string("the display refused the window (") + SDL_GetError() + ")");
        return nullptr;
    }

    // g_main is filled only once the SDL window exists, so the failures above leave no half-made
    // state behind.
    g_main.hwnd = CreateMessageWindow(desc.proc);
    g_main.sdl = window;
    g_main.id = SDL_GetWindowID(window);
    g_main.mode = desc.mode;
    g_main.focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    SetWindowDestroyHook(g_main.hwnd, OnMainWindowDestroyed);
    if (desc.mode == WindowMode::kFullScreen) ChooseFullScreenMode(desc.client_width, desc.client_height);

    input::ResetKeyState();
    input::ReleaseMouseButtons();
    // Lock keys may have been switched before the window could see it, so their state is taken
    // from SDL instead of assumed to be off.
    SDL_Keymod mods = SDL_GetModState();
    input::SetKeyToggled(VK_CAPITAL, (mods & KMOD_CAPS) != 0);
    input::SetKeyToggled(VK_NUMLOCK, (mods & KMOD_NUM) != 0);
    input::SetKeyToggled(VK_SCROLL, (mods & KMOD_SCROLL) != 0);
    input::ResetIme();
    input::SetImeWindow(g_main.hwnd);
    StartTextInput();

    // Events from before the window existed belong to nobody.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    g_main.translator = std::make_unique<input::SdlEventTranslator>(g_main.hwnd, g_main.id);
    AddMessageSource(g_main.translator.get());

    if (desc.visible) ShowWindow(g_main.hwnd, SW_SHOW);
    // Placed after showing, because SDL may not know the border sizes before the window has been
    // decorated, and the outer position is computed from them.
    PlaceOuterWindow(desc.x, desc.y);
    return g_main.hwnd;
}

HWND GetMainWindow() {
    return g_main.hwnd;
}

BOOL SetMainWindowMode(HWND hwnd, WindowMode mode, int client_width, int client_height) {
    if (!IsMain(hwnd) || client_width <= 0 || client_height <= 0) return FALSE;
    // Full screen is left first, so that the border and size set below apply to an ordinary
    // window.
    if (mode != WindowMode::kFullScreen && SDL_SetWindowFullscreen(g_main.sdl, 0) != 0) return FALSE;
    SDL_SetWindowBordered(g_main.sdl, mode == WindowMode::kWindowed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(g_main.sdl, client_width, client_height);
    g_main.mode = mode;
    if (mode == WindowMode::kFullScreen) {
        ChooseFullScreenMode(client_width, client_height);
        if (SDL_SetWindowFullscreen(g_main.sdl, SDL_WINDOW_FULLSCREEN) != 0) return FALSE;
    }
    return TRUE;
}

WindowMode GetMainWindowMode(HWND hwnd) {
    return IsMain(hwnd) ? g_main.mode : WindowMode::kWindowed;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (!IsMain(hwnd)) return FALSE;
    // Read before the command runs: the result tells whether the window was visible earlier, not
    // whether the call worked.
    BOOL was_visible = IsWindowVisible(hwnd);
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(g_main.sdl);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // Shown first because the window may still be hidden, as it is after creation.
            SDL_ShowWindow(g_main.sdl);
            SDL_MinimizeWindow(g_main.sdl);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_ShowWindow(g_main.sdl);
            SDL_MaximizeWindow(g_main.sdl);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(g_main.sdl);
            SDL_RestoreWindow(g_main.sdl);
            break;
        default:
            SDL_ShowWindow(g_main.sdl);
            break;
    }
    return was_visible;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (!IsMain(hwnd)) return FALSE;
    return (SDL_GetWindowFlags(g_main.sdl) & SDL_WINDOW_SHOWN) != 0 ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, std::string_view title) {
    if (!IsMain(hwnd)) return FALSE;
    SDL_SetWindowTitle(g_main.sdl, text::ToUtf8(title).c_str());
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!IsMain(hwnd) || rect == nullptr) return FALSE;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_main.sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL GetWindowFrameSize(HWND hwnd, RECT* frame) {
    if (!IsMain(hwnd) || frame == nullptr) return FALSE;
    *frame = Frame();
    return TRUE;
}

// The reverse of PlaceOuterWindow: the client area widened by the frame. A client area of 800 x
// 600 at (108, 131) with borders of 8, and 31 on top, gives (100, 100) to (916, 739).
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!IsMain(hwnd) || rect == nullptr) return FALSE;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(g_main.sdl, &x, &y);
    SDL_GetWindowSize(g_main.sdl, &w, &h);
    RECT f = Frame();
    *rect = RECT{x - f.left, y - f.top, x + w + f.right, y + h + f.bottom};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (!IsMain(hwnd) || point == nullptr) return FALSE;
    int x = 0, y = 0;
    // SDL's window position is the corner of the client area, so a plain shift is enough and the
    // frame plays no part.
    SDL_GetWindowPosition(g_main.sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (!IsMain(hwnd) || point == nullptr) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(g_main.sdl, &x, &y);
    point->x -= x;
    point->y -= y;
    return TRUE;
}

bool GetDesktopDisplayMode(DisplayMode* mode) {
    if (mode == nullptr) return false;
    DesktopDisplayMode desktop;
    if (!QueryDesktopDisplayMode(&desktop)) return false;
    *mode = DisplayMode{desktop.width, desktop.height, desktop.bits_per_pixel, desktop.refresh_rate};
    return true;
}

// Null while another program has the focus. With a single window, active, focused and foreground
// mean the same here, so the two calls below share this answer.
HWND GetActiveWindow() {
    return g_main.sdl != nullptr && g_main.focused ? g_main.hwnd : nullptr;
}

HWND GetFocus() {
    return GetActiveWindow();
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = POINT{g_main.pointer_x, g_main.pointer_y};
    if (g_main.sdl != nullptr) ClientToScreen(g_main.hwnd, point);
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    if (g_main.sdl == nullptr) return FALSE;
    POINT p{x, y};
    ScreenToClient(g_main.hwnd, &p);
    // Recorded at once, so a GetCursorPos right after this call gives the new place without
    // waiting for the motion event.
    g_main.pointer_x = p.x;
    g_main.pointer_y = p.y;
    // The warp comes back as a motion event at this place; it must not count as mouse motion.
    g_main.warp_pending = 4;
    g_main.warp_x = p.x;
    g_main.warp_y = p.y;
    SDL_WarpMouseInWindow(g_main.sdl, p.x, p.y);
    return TRUE;
}

int ShowCursor(BOOL show) {
    // Counts as Windows does: the cursor shows while the count is 0 or more. After two hides (-2),
    // one show gives -1 and the cursor stays hidden until the second.
    g_cursor_counter += show ? 1 : -1;
    // Before video is started only the count changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(g_cursor_counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursor_counter;
}

}  // namespace platform
