#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "data/strdef_table.h"
#include "frame_fixture.h"
#include "platform/win/virtual_keys.h"
#include "ui/scontrol_container.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WindowProcedure : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_nEdition = 0;
        StartSceneManager();
        app.m_pEventTranslator = new test_support::RecordingTranslator(trace);
        // Drops whatever starting up has posted, so that QuitPosted later sees only messages
        // caused by the test.
        TakePosted();
    }
    void TearDown() override {
        // A test that sets an edition may stop early at a failed assertion, so the reset is done
        // here and not at the end of the test.
        g_nEdition = 0;
        AppFixture::TearDown();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return platform::SendMessage(app.m_hWnd, message, wParam, lParam);
    }
    // The list is the complete set of held keys: the state is reset first, so an empty list
    // releases everything.
    void Hold(std::initializer_list<UINT> keys) {
        platform::input::ResetKeyState();
        for (UINT vk : keys) platform::input::SetKeyDown(vk, true);
    }
    // The scene change may write trace entries of its own; they are cleared so that a test can
    // compare the whole trace afterwards.
    void EnterWorld() {
        app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        trace.clear();
    }
    // Takes the posted messages out as it looks, so a second call reports only a quit posted since
    // the first.
    bool QuitPosted() {
        for (const Posted& p : TakePosted()) {
            if (p.message == WM_QUIT) return true;
        }
        return false;
    }
};

// The modifier is a single code, 1 for none, 2 for Alt, 3 for Ctrl and 4 for Shift, so held keys
// need a ranking: Ctrl before Shift before Alt. The ctrl flag is reported beside it.
TEST_F(WindowProcedure, KeysCarryTheModifierCode) {
    struct Case {
        const char* name;
        std::initializer_list<UINT> held;
        UINT message;
        WPARAM key;
        const char* expected;
    } cases[] = {
        {"plain key", {}, WM_KEYDOWN, 'A', "input.OnKeyDown(65) modifier 1 ctrl 0"},
        {"Ctrl wins over Shift",
         {VK_LCONTROL, VK_LSHIFT},
         WM_KEYDOWN,
         'A',
         "input.OnKeyDown(65) modifier 3 ctrl 1"},
        {"Shift wins over Alt", {VK_RSHIFT, VK_LMENU}, WM_KEYUP, 'A', "input.OnKeyUp(65) modifier 4 ctrl 0"},
        {"Alt with a key", {VK_LMENU}, WM_SYSKEYDOWN, 'A', "input.OnKeyDown(65) modifier 2 ctrl 0"},
        {"F10 is a system key without Alt",
         {},
         WM_SYSKEYDOWN,
         VK_F10,
         "input.OnKeyDown(121) modifier 1 ctrl 0"},
        {"Alt itself", {VK_LMENU}, WM_SYSKEYDOWN, VK_MENU, "input.OnKeyDown(18) modifier 2 ctrl 0"},
        {"Alt released", {}, WM_SYSKEYUP, VK_MENU, "input.OnKeyUp(18) modifier 1 ctrl 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Hold(c.held);
        Send(c.message, c.key, 0);
        EXPECT_THAT(trace, ElementsAre(c.expected));
    }
    // The translator's Alt flag follows the Alt key's own down and up messages.
    Hold({VK_LMENU});
    Send(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_EQ(app.m_pEventTranslator->m_bAltDown, 1);
    Hold({});
    Send(WM_SYSKEYUP, VK_MENU);
    EXPECT_EQ(app.m_pEventTranslator->m_bAltDown, 0);
}

TEST_F(WindowProcedure, LoneAltOpensNoMenuButArrivesAsTheLeftAltKey) {
    // Windows sends SC_KEYMENU when Alt is tapped alone. Answering 0 without the default handling
    // keeps the menu closed, and the key is passed on as 164, VK_LMENU. The modifier is 1 because
    // the simulated keyboard holds nothing.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    EXPECT_THAT(trace, ElementsAre("input.OnKeyDown(164) modifier 1 ctrl 0"));
    trace.clear();
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_TRUE(platform::IsWindow(app.m_hWnd));
}

TEST_F(WindowProcedure, PrintScreenTakesAScreenshotOnReleaseWhateverTheModifiers) {
    // With Alt held the release arrives as WM_SYSKEYUP, otherwise as WM_KEYUP, so both paths have
    // to capture. The capture comes before the translator call, and Ctrl outranks Alt here, giving
    // modifier 3.
    Hold({VK_LCONTROL, VK_LMENU});
    Send(WM_SYSKEYUP, VK_SNAPSHOT);
    Hold({});
    Send(WM_KEYUP, VK_SNAPSHOT);
    EXPECT_THAT(trace, ElementsAre("device.CaptureScreen", "input.OnKeyUp(44) modifier 3 ctrl 1",
                                   "device.CaptureScreen", "input.OnKeyUp(44) modifier 1 ctrl 0"));
}

TEST_F(WindowProcedure, MouseMessagesReachTheTranslatorWithClientCoordinates) {
    const LPARAM at = MAKELPARAM(300, 200);
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP,
                         WM_RBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        Send(message, MK_LBUTTON, at);
    }
    // Eight messages give eight entries, but not one each: the right button's press makes two,
    // OnRightButtonDown and then OnMouse with 516, while the middle button's press makes none.
    EXPECT_THAT(trace, ElementsAre("input.OnMouse(512,1,300,200)", "input.OnMouse(513,1,300,200)",
                                   "input.OnMouse(514,1,300,200)", "input.OnMouse(515,1,300,200)",
                                   "input.OnMouse(517,1,300,200)", "input.OnMouse(518,1,300,200)",
                                   "input.OnRightButtonDown", "input.OnMouse(516,1,300,200)"));
}

TEST_F(WindowProcedure, InputBeforeTheTranslatorExistsIsOnlyPassedOn) {
    // The pointer is nulled after the delete because the window procedure tests it before use. The
    // empty trace also shows that Print Screen takes no capture without a translator.
    delete app.m_pEventTranslator;
    app.m_pEventTranslator = nullptr;
    Send(WM_KEYDOWN, 'A');
    Send(WM_KEYUP, VK_SNAPSHOT);
    Send(WM_CHAR, 'a');
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    Send(WM_SYSCOMMAND, SC_KEYMENU);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(WindowProcedure, ActivationForgetsHeldKeys) {
    // A key released while another window has the focus never sends its release here, so
    // activation clears the whole table. One letter and a high index are set to show that the
    // clearing is not partial.
    app.m_pEventTranslator->m_nKeyState['W'] = 1;
    app.m_pEventTranslator->m_nKeyState[255] = 1;
    app.m_pEventTranslator->m_bAltDown = 1;
    Send(WM_ACTIVATE, WA_ACTIVE);
    for (int32_t held : app.m_pEventTranslator->m_nKeyState) ASSERT_EQ(held, 0);
    EXPECT_EQ(app.m_pEventTranslator->m_bAltDown, 0);
}

TEST_F(WindowProcedure, CommandsReachTheCurrentScene) {
    // The low word carries the command and the high word the notification code; the scene gets
    // only the low word, 32780.
    Send(WM_COMMAND, MAKEWPARAM(kCommandPaste, 1));
    EXPECT_THAT(trace, ElementsAre("login1.OnCommand(32780)"));
}

TEST_F(WindowProcedure, SuspendQueriesAreRefused) {
    EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND), BROADCAST_QUERY_DENY);
    EXPECT_NE(Send(WM_POWERBROADCAST, PBT_APMSUSPEND), BROADCAST_QUERY_DENY);
}

TEST_F(WindowProcedure, InputMethodNotices) {
    struct Case {
        const char* name;
        int edition;
        int edit_focused;
        WPARAM notice;
        std::vector<std::string> expected;
    } cases[] = {
        {"open status, no edit field",
         0,
         0,
         IMN_SETOPENSTATUS,
         {"login1.UpdateImeMode", "input.SetImeAlphanumeric"}},
        {"conversion mode, edit field",
         0,
         1,
         IMN_SETCONVERSIONMODE,
         {"login1.UpdateImeMode", "input.SetImeFont"}},
        {"edition 8 never asks the scene", 8, 1, IMN_SETOPENSTATUS, {"input.SetImeAlphanumeric"}},
        {"edition 2 leaves the mode", 2, 0, IMN_SETOPENSTATUS, {"login1.UpdateImeMode"}},
        {"other notices are passed on", 0, 0, IMN_SETSENTENCEMODE, {}},
    };
    // A nonzero ime_mode leads to SetImeFont and 0 to SetImeAlphanumeric. Edition 8 goes straight
    // to alphanumeric even with an edit field focused, and edition 2 asks the scene but then
    // leaves a 0 alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nEdition = c.edition;
        Current()->ime_mode = c.edit_focused;
        Current()->m_dwImeStatusTime = 0;
        trace.clear();
        app.m_pTimerManager->Update();
        Send(WM_IME_NOTIFY, c.notice);
        EXPECT_EQ(trace, c.expected);
        // Only the open-status notice stamps the time, in edition 8 too, where the scene is not
        // asked.
        EXPECT_EQ(Current()->m_dwImeStatusTime, c.notice == IMN_SETOPENSTATUS ? 100000u : 0u);
    }
}

TEST_F(WindowProcedure, AltClearsTheFocusOfTheGuardedFieldsInEdition7) {
    struct Case {
        const char* name;
        int edition;
        bool world;
        int field_id;
        int window_id;
        std::initializer_list<UINT> held;
        bool cleared;
    } cases[] = {
        {"name field", 7, false, 291, 0, {VK_LMENU}, true},
        {"second name field", 7, false, 18796, 0, {VK_LMENU}, true},
        {"amount field in its window", 7, true, 8324, 12353, {VK_LMENU}, true},
        {"amount field in the other window", 7, true, 8324, 14858, {VK_LMENU}, true},
        {"amount field elsewhere", 7, true, 8324, 100, {VK_LMENU}, false},
        {"amount field outside the world", 7, false, 8324, 12353, {VK_LMENU}, false},
        {"with Ctrl", 7, false, 291, 0, {VK_LMENU, VK_LCONTROL}, false},
        {"other editions", 0, false, 291, 0, {VK_LMENU}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nEdition = c.edition;
        if (c.world) EnterWorld();
        // Fetched after EnterWorld, since the scene change makes another scene current, with its
        // own container.
        SControlContainer* container = Current()->m_pControlContainer;
        auto* field = new SControl(0, 0, 10, 10);
        field->m_nKind = kControlKindEditBox;
        field->m_nId = c.field_id;
        auto* window = new SControl(0, 0, 10, 10);
        window->m_nId = c.window_id;
        container->m_pActiveWindow = window;
        container->SetFocus(field);
        Hold(c.held);
        Send(WM_SYSKEYDOWN, 'A');
        EXPECT_EQ(container->m_pFocus == nullptr, c.cleared);
        // Both pointers are cleared before the deletes, or the container would keep pointing at
        // freed controls when the next case sets its focus.
        container->m_pFocus = nullptr;
        container->m_pActiveWindow = nullptr;
        delete field;
        delete window;
        if (c.world) app.m_pObjectManager->SetCurrentState(kSceneLogin, 0, 0);
    }
}

TEST_F(WindowProcedure, ClosingInTheWorld) {
    EnterWorld();
    auto* world = Current();

    // The flag is used up by one close: the handler sets it back to 0, so the next WM_CLOSE takes
    // the ordinary path.
    g_bConfirmClose = 1;
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_THAT(trace, ElementsAre("world2.OnMessageBoxOk(12806)")) << "the exit is confirmed in the game";
    EXPECT_EQ(g_bConfirmClose, 0);
    EXPECT_TRUE(platform::IsWindow(app.m_hWnd));
    EXPECT_FALSE(QuitPosted());

    trace.clear();
    world->m_dwExitCountdownStart = 5000;
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_THAT(trace, IsEmpty()) << "ignored while the close is delayed";
    EXPECT_TRUE(platform::IsWindow(app.m_hWnd));

    world->m_dwExitCountdownStart = 0;
    // Kept in a local because the close sets app.m_hWnd to null, and the old handle is still
    // needed to ask whether the window is gone.
    HWND window = app.m_hWnd;
    Send(WM_CLOSE);
    EXPECT_EQ(trace.front(), "world2.SaveQuestLog");
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(app.m_hWnd, nullptr);
    EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcedure, CloseWhileALoaderIsBusyWaitsForIt) {
    for (std::atomic<int>* busy : {&g_bObjectLoadBusy, &g_bHumanLoadBusy}) {
        // Cleared in each round, so that each of the two busy flags is shown to raise the request
        // by itself.
        g_bLoaderExitRequest = 0;
        busy->store(1);
        EXPECT_EQ(Send(WM_CLOSE), 0);
        EXPECT_EQ(g_bLoaderExitRequest.load(), 1);
        EXPECT_TRUE(platform::IsWindow(app.m_hWnd));
        EXPECT_FALSE(QuitPosted());
        busy->store(0);
    }
    // The loader's own close after its pass goes through.
    HWND window = app.m_hWnd;
    // The exit request is still 1 from the last round; only the busy flags hold a close back.
    Send(WM_CLOSE);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcedure, Edition7OpensItsExitPageOnce) {
    test_support::RecordingUrlOpener opener;
    g_nEdition = 7;
    std::strcpy(StrDefTable[1752], "http://exit.example/bye");
    Send(WM_CLOSE);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://exit.example/bye"});
    // With the pending flag down, a further close has no page left to open.
    EXPECT_EQ(app.m_bExitPagePending, 0u);
    StrDefTable[1752][0] = 0;
}

}  // namespace
}  // namespace frame_test
