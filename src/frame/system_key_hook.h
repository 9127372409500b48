// The low-level keyboard hook that keeps the system keys (the Windows keys, the menu key, Ctrl+Esc,
// Alt+Esc) inside the game. Nothing installs it at start-up. This system has no global keyboard
// hooks: installing keeps the state and a handle but hooks nothing; the key decision is the same.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

struct HHOOK__;
using HHOOK = HHOOK__*;

// The key data a low-level keyboard hook receives.
struct KBDLLHOOKSTRUCT {
    DWORD vkCode;
    DWORD scanCode;
    DWORD flags;
    DWORD time;
    uintptr_t dwExtraInfo;
};

inline constexpr DWORD LLKHF_ALTDOWN = 0x20;

extern HHOOK g_hSystemKeyHook;
extern int g_bSystemKeyHookInstalled;

void InstallSystemKeyHook(HINSTANCE hInstance);
void RemoveSystemKeyHook();
// 1 for a swallowed key, else what the next hook answers (0 here).
LRESULT SystemKeyHookProc(int nCode, WPARAM wParam, LPARAM lParam);

enum class SystemKeyAction {
    Pass,            // on to the next hook
    Swallow,         // kept from the system
    SwallowAndTell,  // kept, and the current scene hears of the Windows key
};
// The decision of the hook procedure for one key event.
SystemKeyAction FilterSystemKey(UINT uMessage, DWORD dwVkCode, DWORD dwFlags, bool bCtrlDown,
                                bool bClientFocused);
