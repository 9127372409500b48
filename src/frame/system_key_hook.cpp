/*
 * Decides which system keys are kept from the system and tracks whether the hook counts as
 * installed. SystemKeyHookProc gathers the Ctrl state and the focus, lets FilterSystemKey judge
 * the event from its arguments alone, and turns the verdict into a return value, telling the
 * current scene where asked.
 */
#include "frame/system_key_hook.h"

#include "frame/veyl_app.h"
#include "platform/input/key_state.h"
#include "platform/window/main_window.h"
#include "scene/jscene.h"

HHOOK g_hSystemKeyHook = nullptr;
int g_bSystemKeyHookInstalled = 0;

namespace {

constexpr DWORD kVkEscape = 27;
constexpr DWORD kVkLeftWindows = 91;
constexpr DWORD kVkRightWindows = 92;
constexpr DWORD kVkApplication = 93;

// Each hook set here gets its own handle value, as the system would give one.
uintptr_t g_nNextHookHandle = 0;

HHOOK SetKeyboardHook() {
    // Counting up before use makes the first handle 1, so it differs from the null that means no
    // hook.
    return reinterpret_cast<HHOOK>(++g_nNextHookHandle);
}

}  // namespace

void InstallSystemKeyHook(HINSTANCE /*hInstance*/) {
    if (g_bSystemKeyHookInstalled == 1) return;
    // Every system this runs on has low-level hooks; the old family without them is not among them.
    g_hSystemKeyHook = SetKeyboardHook();
    g_bSystemKeyHookInstalled = 1;
}

void RemoveSystemKeyHook() {
    if (!g_bSystemKeyHookInstalled) return;
    g_hSystemKeyHook = nullptr;
    g_bSystemKeyHookInstalled = 0;
}

SystemKeyAction FilterSystemKey(UINT uMessage, DWORD dwVkCode, DWORD dwFlags, bool bCtrlDown,
                                bool bClientFocused) {
    if (dwVkCode == kVkEscape && (bCtrlDown || (dwFlags & LLKHF_ALTDOWN) != 0))
        return SystemKeyAction::Swallow;
    if ((dwVkCode == kVkLeftWindows || dwVkCode == kVkRightWindows) && bClientFocused) {
        // Only WM_KEYDOWN tells the scene; the release is swallowed silently, so one press and
        // release is reported once.
        return uMessage == WM_KEYDOWN ? SystemKeyAction::SwallowAndTell : SystemKeyAction::Swallow;
    }
    // Unlike the Windows keys, this one is swallowed whatever has the focus.
    if (dwVkCode == kVkApplication) return SystemKeyAction::Swallow;
    return SystemKeyAction::Pass;
}

LRESULT SystemKeyHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode < 0 || lParam == 0) return 0;
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    bool ctrl_down = platform::GetAsyncKeyState(VK_CONTROL) < 0;
    HWND focus = platform::GetFocus();
    // The null check on focus matters: without it, no focus would match an application whose
    // window is null.
    bool client_focused = focus != nullptr && g_pApp != nullptr && focus == g_pApp->m_hWnd;
    switch (FilterSystemKey(static_cast<UINT>(wParam), key->vkCode, key->flags, ctrl_down, client_focused)) {
        case SystemKeyAction::SwallowAndTell:
            // One load serves both the test and the call, so they use the same pointer.
            if (JScene* scene = g_pCurrentScene.load()) scene->OnWindowsKey();
            return 1;
        case SystemKeyAction::Swallow:
            return 1;
        case SystemKeyAction::Pass:
            break;
    }
    return 0;
}
