// The game's one window: an SDL window bound to a message-queue window (HWND), whose input is
// translated into Windows messages posted to it. Coordinates follow Windows: client coordinates
// start at the client area's top-left corner; screen coordinates add the client area's position.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "platform/window/message_queue.h"

namespace platform {

enum class WindowMode {
    kWindowed,    // caption and border, not resizable
    kFullScreen,  // the display switched to the client size
    kBorderless,  // a popup window without frame at the given place and size
};

inline constexpr int kAnyWindowPosition = INT_MIN;

struct MainWindowDesc {
    std::string title;  // active code page
    int client_width = 800;
    int client_height = 600;
    int x = kAnyWindowPosition;  // position of the outer window (frame included)
    int y = kAnyWindowPosition;
    WindowMode mode = WindowMode::kWindowed;
    WNDPROC proc = nullptr;
    bool visible = true;
    bool opengl = true;  // ready for a GL context (falls back to none when GL cannot be loaded)
};

// Creates the window and starts translating its input into messages. Null when a main window
// exists already or the system refuses the window.
HWND CreateMainWindow(const MainWindowDesc& desc);
HWND GetMainWindow();

// Switches mode and client size (the device's windowed/full-screen switch and resolution change).
BOOL SetMainWindowMode(HWND hwnd, WindowMode mode, int client_width, int client_height);
WindowMode GetMainWindowMode(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, std::string_view title);

BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Widths of the frame around the client area (left, top = border + caption, right, bottom).
BOOL GetWindowFrameSize(HWND hwnd, RECT* frame);

struct DisplayMode {
    int width;
    int height;
    int bits_per_pixel;
    int refresh_rate;  // 0 when the display does not say
};
// The desktop's mode of the first display.
bool GetDesktopDisplayMode(DisplayMode* mode);

// The main window while it has the keyboard focus, else null.
HWND GetActiveWindow();
HWND GetFocus();
HWND GetForegroundWindow();

// The pointer in screen coordinates (its last position over the window).
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Windows' display counter: the cursor shows while the counter is 0 or more. Returns the counter.
int ShowCursor(BOOL show);

}  // namespace platform
