// The program's message queue, shaped like the Windows one the game is written against: windows
// with a procedure, Post (from any thread), Send, Peek, Get and WM_QUIT. Event producers (the SDL
// window, socket readiness) are message sources pumped whenever the queue is looked at.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

namespace platform {

class MessageSource {
public:
    virtual ~MessageSource() = default;
    // Posts whatever has happened since the last call. Runs on the thread that reads the queue.
    virtual void Pump() = 0;
};

// Creates a window entry with the given procedure (no visible window; the SDL window module makes
// its window through this too). Never returns null.
HWND CreateMessageWindow(WNDPROC proc);
// Sends WM_DESTROY to the window's procedure (once, even when the procedure destroys it again),
// then forgets the window. FALSE for an unknown window.
BOOL DestroyWindow(HWND hwnd);
// Forgets the window without WM_DESTROY.
void DestroyMessageWindow(HWND hwnd);
// Called when the window is forgotten (the window module releases what it bound to the handle).
void SetWindowDestroyHook(HWND hwnd, void (*hook)(HWND));
bool IsWindow(HWND hwnd);
void SetWindowProc(HWND hwnd, WNDPROC proc);

// Thread-safe. Returns FALSE for an unknown window (a null window is allowed: a thread message).
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code as wParam.
void PostQuitMessage(int exit_code);
// Calls the window's procedure at once on this thread; 0 for an unknown window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMessage(const MSG* msg);
// The procedure of last resort; answers the messages whose defaults the game relies on: WM_CLOSE
// destroys the window, Alt+F4 closes it, SC_CLOSE closes, SC_KEYMENU and SC_SCREENSAVE do
// nothing (there is no menu bar, the screen saver stays off), a suspend query is allowed.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Filters as Windows: hwnd null takes every message, min = max = 0 takes every type. The sources
// are pumped when nothing matches and before a message posted since their last pump is taken.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter, UINT remove);
// Blocks until a message matches. Returns 0 when it is WM_QUIT, else nonzero.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter);
// Blocks until any message is queued or a source produced one (WaitMessage).
void WaitMessage();

void AddMessageSource(MessageSource* source);
// Safe at any time, also from the source's own Pump or while another thread pumps it: once this
// returns, the source is not called again and may be deleted.
void RemoveMessageSource(MessageSource* source);

// Empties the queue and forgets all windows and sources (tests).
void ResetMessageQueue();

}  // namespace platform
