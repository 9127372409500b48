/*
 * Checks the keyboard hook on three levels: installing and removing it, the plain decision for one
 * key, and the hook procedure that gathers the inputs for that decision. The hook handle, its flag
 * and the key state are global, so the fixture removes the hook and resets the keys after each
 * test.
 */
#include "frame/system_key_hook.h"

#include <gtest/gtest.h>

#include "platform/input/key_state.h"

namespace {

class SystemKeyHookTest : public testing::Test {
protected:
    void TearDown() override {
        RemoveSystemKeyHook();
        platform::input::ResetKeyState();
    }
};

TEST_F(SystemKeyHookTest, InstallingTwiceKeepsOneHookAndRemovingWithoutOneDoesNothing) {
    // Nothing is installed yet, so this call has to leave the flag at 0 and the handle null.
    RemoveSystemKeyHook();
    EXPECT_EQ(g_bSystemKeyHookInstalled, 0);
    EXPECT_EQ(g_hSystemKeyHook, nullptr);

    InstallSystemKeyHook(nullptr);
    HHOOK first = g_hSystemKeyHook;
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(g_bSystemKeyHookInstalled, 1);
    InstallSystemKeyHook(nullptr);
    EXPECT_EQ(g_hSystemKeyHook, first);

    RemoveSystemKeyHook();
    EXPECT_EQ(g_bSystemKeyHookInstalled, 0);
    InstallSystemKeyHook(nullptr);
    EXPECT_NE(g_hSystemKeyHook, first);  // a new hook after a removal
}

TEST_F(SystemKeyHookTest, KeyDecisions) {
    using A = SystemKeyAction;
    // Esc is swallowed with Ctrl or Alt whoever has the focus, and Alt is read from the event's
    // flags. The Windows keys are swallowed only while the client has the focus, and only their
    // press is told, so one keystroke is not reported twice. The menu key is swallowed in both
    // cases.
    const struct {
        const char* what;
        UINT message;
        DWORD vk;
        DWORD flags;
        bool ctrl;
        bool focused;
        SystemKeyAction expected;
    } cases[] = {
        {"Esc alone", WM_KEYDOWN, 27, 0, false, true, A::Pass},
        {"Ctrl+Esc", WM_KEYDOWN, 27, 0, true, false, A::Swallow},
        {"Alt+Esc", WM_SYSKEYDOWN, 27, LLKHF_ALTDOWN, false, false, A::Swallow},
        {"left Windows down, client", WM_KEYDOWN, 91, 0, false, true, A::SwallowAndTell},
        {"left Windows up, client", WM_KEYUP, 91, 0, false, true, A::Swallow},
        {"right Windows down, client", WM_KEYDOWN, 92, 0, false, true, A::SwallowAndTell},
        {"left Windows, other window", WM_KEYDOWN, 91, 0, false, false, A::Pass},
        {"right Windows, other window", WM_KEYUP, 92, 0, false, false, A::Pass},
        {"menu key, client", WM_KEYDOWN, 93, 0, false, true, A::Swallow},
        {"menu key, other window", WM_KEYUP, 93, 0, false, false, A::Swallow},
        {"Alt+Tab", WM_SYSKEYDOWN, 9, LLKHF_ALTDOWN, false, true, A::Pass},
        {"letter with Ctrl", WM_KEYDOWN, 'A', 0, true, true, A::Pass},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterSystemKey(c.message, c.vk, c.flags, c.ctrl, c.focused), c.expected) << c.what;
    }
}

TEST_F(SystemKeyHookTest, HookProcedureReadsCtrlAndPassesNegativeCodes) {
    KBDLLHOOKSTRUCT esc{27, 1, 0, 0, 0};
    KBDLLHOOKSTRUCT apps{93, 0x5D, 0, 0, 0};
    KBDLLHOOKSTRUCT left_windows{91, 0x5B, 0, 0, 0};
    auto key = [](KBDLLHOOKSTRUCT& data) { return reinterpret_cast<LPARAM>(&data); };

    // A result of 0 lets the key through and 1 swallows it. Ctrl is up here, so Esc passes.
    EXPECT_EQ(SystemKeyHookProc(0, WM_KEYDOWN, key(esc)), 0);
    EXPECT_EQ(SystemKeyHookProc(0, WM_KEYDOWN, key(apps)), 1);
    EXPECT_EQ(SystemKeyHookProc(-1, WM_KEYDOWN, key(apps)), 0);
    // No client window has the focus here.
    EXPECT_EQ(SystemKeyHookProc(0, WM_KEYDOWN, key(left_windows)), 0);

    // The hook structure does not carry Ctrl, so the procedure has to take it from the key state
    // set here.
    platform::input::SetKeyDown(VK_LCONTROL, true);
    EXPECT_EQ(SystemKeyHookProc(0, WM_KEYDOWN, key(esc)), 1);
    // Ctrl is still down, so the null event data is what makes this call pass.
    EXPECT_EQ(SystemKeyHookProc(0, WM_KEYDOWN, 0), 0);
}

}  // namespace
