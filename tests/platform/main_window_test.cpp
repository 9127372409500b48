// The main window on SDL's offscreen driver: creation, geometry, title, pointer, cursor counter,
// clipboard and destruction.
#include <gtest/gtest.h>

#include "platform/text/code_page.h"
#include "platform/window/clipboard.h"
#include "platform/window/sdl_window.h"
#include "window_fixture.h"

namespace {

// Global because a window procedure is a plain function with nowhere to keep a list. The test that
// reads it clears it first.
std::vector<UINT> g_calls;

// Records each message before acting on it, so nested calls appear in the order they were entered:
// WM_CLOSE, then the WM_DESTROY sent while the close is still being handled.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_calls.push_back(message);
    // The game's close path destroys the window from its WM_DESTROY handling too.
    if (message == WM_DESTROY) platform::DestroyWindow(hwnd);
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

class MainWindowBasics : public window_test::MainWindowTest {};

TEST_F(MainWindowBasics, OpensARealWindowWithTheAskedClientSize) {
    SDL_Window* window = platform::SdlWindowOf(hwnd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::GetMainWindow(), hwnd);
    EXPECT_TRUE(platform::IsWindowVisible(hwnd));
    RECT client{};
    ASSERT_TRUE(platform::GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);

    // The outer rectangle is the client area plus the frame, wherever the window is.
    RECT frame{}, outer{};
    // The frame rectangle holds four border widths, not a position. That is why left and right are
    // added together for the outer width, while the client origin is shifted by left and top
    // alone.
    ASSERT_TRUE(platform::GetWindowFrameSize(hwnd, &frame));
    ASSERT_TRUE(platform::GetWindowRect(hwnd, &outer));
    EXPECT_EQ(outer.right - outer.left, 320 + frame.left + frame.right);
    EXPECT_EQ(outer.bottom - outer.top, 240 + frame.top + frame.bottom);
    POINT p{7, 9};
    ASSERT_TRUE(platform::ClientToScreen(hwnd, &p));
    EXPECT_EQ(p.x, outer.left + frame.left + 7);
    EXPECT_EQ(p.y, outer.top + frame.top + 9);
    ASSERT_TRUE(platform::ScreenToClient(hwnd, &p));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);

    // Only one main window at a time.
    platform::MainWindowDesc again;
    again.opengl = false;
    EXPECT_EQ(platform::CreateMainWindow(again), nullptr);
}

TEST_F(MainWindowBasics, TitleIsConvertedFromTheCodePage) {
    platform::text::SetActiveCodePage(949);
    // The two bytes are one character in code page 949, and SDL must hold the same character as
    // three bytes of UTF-8.
    EXPECT_TRUE(platform::SetWindowTextA(hwnd, "\xC7\xD1"));
    EXPECT_STREQ(SDL_GetWindowTitle(platform::SdlWindowOf(hwnd)), "\xED\x95\x9C");
    platform::text::SetActiveCodePage(1252);
}

TEST_F(MainWindowBasics, ModesSwitchAndHideShow) {
    EXPECT_TRUE(platform::SetMainWindowMode(hwnd, platform::WindowMode::kBorderless, 400, 300));
    EXPECT_EQ(platform::GetMainWindowMode(hwnd), platform::WindowMode::kBorderless);
    RECT client{};
    platform::GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_TRUE(platform::SetMainWindowMode(hwnd, platform::WindowMode::kWindowed, 320, 240));
    EXPECT_EQ(platform::GetMainWindowMode(hwnd), platform::WindowMode::kWindowed);
    // A zero width is refused. The calls before and after it show that the window can still change
    // modes.
    EXPECT_FALSE(platform::SetMainWindowMode(hwnd, platform::WindowMode::kWindowed, 0, 240));
    EXPECT_TRUE(platform::SetMainWindowMode(hwnd, platform::WindowMode::kFullScreen, 800, 600))
        << SDL_GetError();
    EXPECT_NE(SDL_GetWindowFlags(platform::SdlWindowOf(hwnd)) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_TRUE(platform::SetMainWindowMode(hwnd, platform::WindowMode::kWindowed, 320, 240));
    EXPECT_EQ(SDL_GetWindowFlags(platform::SdlWindowOf(hwnd)) & SDL_WINDOW_FULLSCREEN, 0u);

    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded. The FALSE from SW_SHOW further down therefore means that it had been hidden.
    EXPECT_TRUE(platform::ShowWindow(hwnd, SW_HIDE));  // was visible
    EXPECT_FALSE(platform::IsWindowVisible(hwnd));
    EXPECT_FALSE(platform::ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(platform::IsWindowVisible(hwnd));

    platform::DisplayMode desktop{};
    ASSERT_TRUE(platform::GetDesktopDisplayMode(&desktop));
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_GE(desktop.bits_per_pixel, 16);
}

TEST_F(MainWindowBasics, PointerPositionIsKeptInScreenCoordinates) {
    Motion(30, 40, 0, 0);
    Take();
    POINT p{};
    ASSERT_TRUE(platform::GetCursorPos(&p));
    platform::ScreenToClient(hwnd, &p);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);

    POINT target{100, 110};
    platform::ClientToScreen(hwnd, &target);
    // The new position can be read back at once, without an event being pushed or messages being
    // taken in between.
    ASSERT_TRUE(platform::SetCursorPos(target.x, target.y));
    ASSERT_TRUE(platform::GetCursorPos(&p));
    EXPECT_EQ(p.x, target.x);
    EXPECT_EQ(p.y, target.y);
}

TEST_F(MainWindowBasics, ShowCursorCountsLikeWindows) {
    // ShowCursor returns the count after the change, so taking 1 off the first result gives the
    // count before the test, whatever that was. From 0 the calls return 1, 0, -1, -2, -1, 0. The
    // cursor shows while the count is at least 0, and the calls balance so the count ends where it
    // began.
    int start = platform::ShowCursor(TRUE) - 1;
    EXPECT_EQ(platform::ShowCursor(FALSE), start);
    EXPECT_EQ(platform::ShowCursor(FALSE), start - 1);
    EXPECT_EQ(platform::ShowCursor(FALSE), start - 2);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), start - 2 >= 0 ? SDL_ENABLE : SDL_DISABLE);
    EXPECT_EQ(platform::ShowCursor(TRUE), start - 1);
    EXPECT_EQ(platform::ShowCursor(TRUE), start);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), start >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

TEST_F(MainWindowBasics, ClipboardTextRoundTripsThroughTheCodePage) {
    platform::text::SetActiveCodePage(949);
    ASSERT_TRUE(platform::SetClipboardText("a\xC7\xD1"));
    char* utf8 = SDL_GetClipboardText();
    EXPECT_STREQ(utf8, "a\xED\x95\x9C");
    // SDL hands the caller ownership of the clipboard string, which must be released with
    // SDL_free.
    SDL_free(utf8);
    SDL_SetClipboardText("\xEA\xB8\x80?");
    EXPECT_EQ(platform::GetClipboardText(), "\xB1\xDB?");
    platform::text::SetActiveCodePage(1252);
}

TEST(MainWindowLifetime, DestroySendsOneDestroyAndForgetsTheWindow) {
    // These tests do without the fixture because they create and destroy the window themselves, so
    // they also reset the queue before and after.
    platform::ResetMessageQueue();
    g_calls.clear();
    platform::MainWindowDesc desc;
    desc.proc = RecordingProc;
    desc.opengl = false;
    HWND hwnd = platform::CreateMainWindow(desc);
    ASSERT_NE(hwnd, nullptr);
    // The default close destroys the window; the procedure's own DestroyWindow is a no-op.
    platform::SendMessage(hwnd, WM_CLOSE, 0, 0);
    // SendMessage runs the procedure before it returns, so the record is already complete. A
    // second WM_DESTROY here would mean that the nested DestroyWindow had started the destruction
    // over again.
    EXPECT_EQ(g_calls, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(platform::GetMainWindow(), nullptr);
    EXPECT_EQ(platform::SdlWindowOf(hwnd), nullptr);
    // A new window can be made after it.
    HWND again = platform::CreateMainWindow(desc);
    ASSERT_NE(again, nullptr);
    platform::DestroyWindow(again);
    platform::ResetMessageQueue();
}

TEST(MainWindowLifetime, OpensReadyForGlWhenAsked) {
    platform::ResetMessageQueue();
    platform::MainWindowDesc desc;
    // The opengl member keeps its default here, unlike in the test above, and the window must then
    // carry SDL's OpenGL flag.
    desc.mode = platform::WindowMode::kBorderless;
    HWND hwnd = platform::CreateMainWindow(desc);
    ASSERT_NE(hwnd, nullptr);
    SDL_Window* window = platform::SdlWindowOf(hwnd);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // An EXPECT rather than an ASSERT, so that after a failure the window is still destroyed and
    // the queue reset. The context goes before the window it was made for.
    EXPECT_NE(context, nullptr) << SDL_GetError();
    if (context) SDL_GL_DeleteContext(context);
    platform::DestroyWindow(hwnd);
    platform::ResetMessageQueue();
}

}  // namespace
