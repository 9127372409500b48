// SDL events pushed into a real offscreen window come out as the Windows messages the game's
// window procedure handles.
#include <gtest/gtest.h>

#include "platform/input/ime.h"
#include "platform/text/code_page.h"
#include "platform/window/accelerators.h"
#include "window_fixture.h"

using window_test::Posted;

namespace {

// Packs the lParam of a key message: repeat count 1 in the low word, scan code from bit 16, then
// the extended (24), context (29), previous-state (30) and transition (31) bits. Releasing A,
// KeyParam(0x1E, false, false, true, true), gives 0xC01E0001. The count stays 1 for an auto-repeat
// too, which shows in the previous-state bit instead.
constexpr LPARAM KeyParam(uint32_t scan, bool ext, bool context, bool previous, bool up) {
    return static_cast<LPARAM>(1u | (scan << 16) | (ext ? 1u << 24 : 0) | (context ? 1u << 29 : 0) |
                               (previous ? 1u << 30 : 0) | (up ? 1u << 31 : 0));
}

// Adds two filters over the messages that Take() returns. Both keep the original order, so a test
// can compare one kind of message as a sequence without listing whatever was posted in between.
class InputTranslationTest : public window_test::MainWindowTest {
protected:
    // Key messages only (no characters, commands or mouse).
    static std::vector<Posted> Keys(const std::vector<Posted>& all) {
        std::vector<Posted> out;
        // WM_CHAR is numbered between WM_KEYUP and WM_SYSKEYDOWN, so the range test alone would
        // let characters through; it has to be excluded by name.
        for (const Posted& p : all)
            if (p.message >= WM_KEYDOWN && p.message <= WM_SYSKEYUP && p.message != WM_CHAR) out.push_back(p);
        return out;
    }
    // Keeps the wParam alone, which is the character byte. Tests that also care about the lParam
    // of a WM_CHAR compare whole Posted values instead.
    static std::vector<WPARAM> Chars(const std::vector<Posted>& all) {
        std::vector<WPARAM> out;
        for (const Posted& p : all)
            if (p.message == WM_CHAR) out.push_back(p.wParam);
        return out;
    }
};

TEST_F(InputTranslationTest, KeyMessagesCarryWindowsLParam) {
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, true, true);  // auto-repeat
    Key(SDL_SCANCODE_A, false);
    // Both keys share scan code 0x48. The extended bit and the virtual key are what tell the arrow
    // from the keypad digit.
    Tap(SDL_SCANCODE_UP);    // extended
    Tap(SDL_SCANCODE_KP_8);  // the keypad digit, not extended
    EXPECT_EQ(Keys(Take()), (std::vector<Posted>{
                                {WM_KEYDOWN, 'A', KeyParam(0x1E, false, false, false, false)},
                                {WM_KEYDOWN, 'A', KeyParam(0x1E, false, false, true, false)},
                                {WM_KEYUP, 'A', KeyParam(0x1E, false, false, true, true)},
                                {WM_KEYDOWN, VK_UP, KeyParam(0x48, true, false, false, false)},
                                {WM_KEYUP, VK_UP, KeyParam(0x48, true, false, true, true)},
                                {WM_KEYDOWN, VK_NUMPAD0 + 8, KeyParam(0x48, false, false, false, false)},
                                {WM_KEYUP, VK_NUMPAD0 + 8, KeyParam(0x48, false, false, true, true)},
                            }));
}

TEST_F(InputTranslationTest, AltMakesSystemKeys) {
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_LALT, false);
    // Taken once and kept, because Take() hands over the gathered messages and both checks below
    // need the same list.
    std::vector<Posted> all = Take();
    // The context bit says whether Alt is down. It is set for A and for the press of Alt itself,
    // but clear on Alt's release, which is nevertheless still a WM_SYSKEYUP.
    EXPECT_EQ(Keys(all), (std::vector<Posted>{
                             {WM_SYSKEYDOWN, VK_MENU, KeyParam(0x38, false, true, false, false)},
                             {WM_SYSKEYDOWN, 'A', KeyParam(0x1E, false, true, false, false)},
                             {WM_SYSKEYUP, 'A', KeyParam(0x1E, false, true, true, true)},
                             {WM_SYSKEYUP, VK_MENU, KeyParam(0x38, false, false, true, true)},
                         }));
    // Another key came between: no menu key.
    for (const Posted& p : all) EXPECT_NE(p.message, WM_SYSCOMMAND);
}

TEST_F(InputTranslationTest, LoneAltAndF10GiveKeyMenu) {
    struct Case {
        SDL_Scancode key;
        std::vector<Posted> expected;
    };
    // Both Alt keys report VK_MENU and differ in the extended bit. F10 is a system key without
    // Alt, so its context bit stays clear. In each case the menu command follows the release,
    // since only then is it known that no other key came between.
    const Case cases[] = {
        {SDL_SCANCODE_LALT,
         {{WM_SYSKEYDOWN, VK_MENU, KeyParam(0x38, false, true, false, false)},
          {WM_SYSKEYUP, VK_MENU, KeyParam(0x38, false, false, true, true)},
          {WM_SYSCOMMAND, SC_KEYMENU, 0}}},
        {SDL_SCANCODE_RALT,
         {{WM_SYSKEYDOWN, VK_MENU, KeyParam(0x38, true, true, false, false)},
          {WM_SYSKEYUP, VK_MENU, KeyParam(0x38, true, false, true, true)},
          {WM_SYSCOMMAND, SC_KEYMENU, 0}}},
        {SDL_SCANCODE_F10,
         {{WM_SYSKEYDOWN, VK_F10, KeyParam(0x44, false, false, false, false)},
          {WM_SYSKEYUP, VK_F10, KeyParam(0x44, false, false, true, true)},
          {WM_SYSCOMMAND, SC_KEYMENU, 0}}},
    };
    // Each Tap releases its key, so the next case starts with nothing held. Comparing the complete
    // list also proves that nothing else was posted, such as a second menu command.
    for (const Case& c : cases) {
        Tap(c.key);
        EXPECT_EQ(Take(), c.expected) << c.key;
    }
}

TEST_F(InputTranslationTest, CtrlWithAltStaysOrdinaryKeys) {
    // Many keyboard layouts report AltGr as Ctrl plus right Alt and use it to type characters, so
    // this combination must neither produce system key presses nor open the menu.
    Key(SDL_SCANCODE_LCTRL, true);
    Key(SDL_SCANCODE_RALT, true);
    Tap(SDL_SCANCODE_Q);
    Key(SDL_SCANCODE_RALT, false);
    Key(SDL_SCANCODE_LCTRL, false);
    std::vector<Posted> all = Take();
    for (const Posted& p : all) {
        EXPECT_NE(p.message, WM_SYSKEYDOWN);
        EXPECT_NE(p.message, WM_SYSCOMMAND);
    }
    // Three keys, each with one press and one release: Ctrl, Alt and Q. None may be lost or
    // doubled.
    EXPECT_EQ(Keys(all).size(), 6u);
}

TEST_F(InputTranslationTest, AcceleratorsReplaceTheirKeyDown) {
    // An entry matches its exact modifiers. The Esc entry has no FSHIFT, so Shift+Esc passes
    // through as an ordinary key, while V needs Ctrl.
    const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'V', 32780}, {FVIRTKEY, VK_ESCAPE, 32785}};
    platform::SetAcceleratorTable(table);
    Tap(SDL_SCANCODE_ESCAPE);
    Key(SDL_SCANCODE_LCTRL, true);
    Tap(SDL_SCANCODE_V);
    Key(SDL_SCANCODE_LCTRL, false);
    Key(SDL_SCANCODE_LSHIFT, true);  // Shift+Esc is not in the table
    Tap(SDL_SCANCODE_ESCAPE);
    Key(SDL_SCANCODE_LSHIFT, false);
    std::vector<Posted> all = Take();
    // The table outlives the test, and a leftover Esc entry would swallow the key press that other
    // tests expect. It is emptied after Take() but before the first ASSERT, which would leave the
    // test early.
    platform::SetAcceleratorTable({});

    std::vector<Posted> commands;
    for (const Posted& p : all)
        if (p.message == WM_COMMAND) commands.push_back(p);
    // The low word is the command and the high word 1 marks it as coming from an accelerator, so
    // the Esc command is 0x10000 + 32785 = 98321. The order is that of the key presses, not of the
    // table.
    EXPECT_EQ(commands, (std::vector<Posted>{{WM_COMMAND, MAKEWPARAM(32785, 1), 0},
                                             {WM_COMMAND, MAKEWPARAM(32780, 1), 0}}));
    std::vector<Posted> keys = Keys(all);
    // Ten key events went in: three taps of two events each, plus press and release of Ctrl and of
    // Shift. The two matched presses became commands, which leaves eight. Releases are never
    // replaced. The ASSERT also guards the indexing below.
    ASSERT_EQ(keys.size(), 8u);  // Esc up, Ctrl down, V up, Ctrl up, Shift down, Esc down, Esc up, Shift up
    EXPECT_EQ(keys[0], (Posted{WM_KEYUP, VK_ESCAPE, KeyParam(0x01, false, false, true, true)}));
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_EQ(keys[2].wParam, WPARAM{'V'});
    EXPECT_EQ(keys[5].message, WM_KEYDOWN);
    EXPECT_EQ(keys[5].wParam, VK_ESCAPE);
    // Only the unmatched Shift+Esc gives its character.
    EXPECT_EQ(Chars(all), std::vector<WPARAM>{27});
}

TEST_F(InputTranslationTest, ControlCharactersComeFromKeys) {
    Tap(SDL_SCANCODE_BACKSPACE);
    Tap(SDL_SCANCODE_TAB);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_KP_ENTER);
    Tap(SDL_SCANCODE_ESCAPE);
    // With Ctrl held, a letter gives its code less 64: A is 65 - 64 = 1 and Z is 90 - 64 = 26.
    Key(SDL_SCANCODE_RCTRL, true);
    Tap(SDL_SCANCODE_A);
    Tap(SDL_SCANCODE_Z);
    Text("z");  // whatever text a Ctrl chord brings is not typing
    Key(SDL_SCANCODE_RCTRL, false);
    Tap(SDL_SCANCODE_A);  // a letter's character comes from its text, not its key
    // Eight taps give seven characters: both Enter keys give 13, and the last A gives none because
    // no text event came with it. The text sent during the Ctrl chord adds nothing either.
    EXPECT_EQ(Chars(Take()), (std::vector<WPARAM>{8, 9, 13, 13, 27, 1, 26}));
}

// Text arrives from SDL as UTF-8 and leaves as one WM_CHAR per byte of the active code page, so a
// double-byte character becomes two messages, lead byte first. In code page 949 the mixed case
// gives four messages for three characters. A character the page lacks becomes a single '?',
// however many UTF-8 bytes it had.
TEST_F(InputTranslationTest, CommittedTextIsPostedAsCodePageBytes) {
    struct Case {
        int code_page;
        const char* utf8;
        std::vector<WPARAM> bytes;
    };
    const Case cases[] = {
        {949, "\xED\x95\x9C", {0xC7, 0xD1}},              // 한
        {949, "a\xED\x95\x9C!", {'a', 0xC7, 0xD1, '!'}},  // mixed
        {932, "\xE3\x81\x82", {0x82, 0xA0}},              // あ
        {1252, "\xC3\xA9", {0xE9}},                       // é
        {1252, "\xED\x95\x9C", {'?'}},                    // not in the code page
    };
    for (const Case& c : cases) {
        platform::text::SetActiveCodePage(c.code_page);
        Text(c.utf8);
        EXPECT_EQ(Chars(Take()), c.bytes) << c.utf8;
    }
    // The active code page is shared state that outlives the test, so 1252 is put back for the
    // tests that follow.
    platform::text::SetActiveCodePage(1252);
}

TEST_F(InputTranslationTest, CompositionIsReadableAndItsResultBecomesCharacters) {
    platform::text::SetActiveCodePage(949);
    HIMC himc = platform::ImmGetContext(hwnd);
    ASSERT_NE(himc, nullptr);
    Editing("\xE3\x85\x8E");  // ㅎ
    Editing("\xED\x95\x9C");  // 한
    Text("\xED\x95\x9C");     // committed
    std::vector<Posted> all = Take();
    // One start, two updates, one result, one end, and two bytes of committed text make seven.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].message, WM_IME_STARTCOMPOSITION);
    // While composing, wParam carries the character's code page bytes with the lead byte high, and
    // lParam says which string changed. The bytes C7 D1 of the next update therefore read as
    // 0xC7D1.
    EXPECT_EQ(all[1], (Posted{WM_IME_COMPOSITION, 0xA4BE, GCS_COMPSTR}));
    EXPECT_EQ(all[2], (Posted{WM_IME_COMPOSITION, 0xC7D1, GCS_COMPSTR}));
    // The result notice comes before the end of the composition, and the characters come after it.
    // A window procedure can thus read the result string first, then leave its composing state,
    // then receive the typed bytes.
    EXPECT_EQ(all[3], (Posted{WM_IME_COMPOSITION, 0, GCS_RESULTSTR}));
    EXPECT_EQ(all[4].message, WM_IME_ENDCOMPOSITION);
    // An lParam of 1 is a repeat count of one with no scan code, since no single key stands behind
    // committed text.
    EXPECT_EQ(all[5], (Posted{WM_CHAR, 0xC7, 1}));
    EXPECT_EQ(all[6], (Posted{WM_CHAR, 0xD1, 1}));

    char buffer[8] = {};
    // Committing empties the composition string but leaves the result string readable, even after
    // the end message has been taken. The return value is the length in bytes: 2 for one
    // double-byte character.
    EXPECT_EQ(platform::ImmGetCompositionStringA(himc, GCS_COMPSTR, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(platform::ImmGetCompositionStringA(himc, GCS_RESULTSTR, buffer, sizeof(buffer)), 2);
    EXPECT_EQ(std::string(buffer, 2), "\xC7\xD1");

    // While composing, the string is there; a buffer too short for the second character gets
    // only the first, never half of one.
    Editing("\xED\x95\x9C\xEA\xB8\x80");  // 한글
    // Discards the start and update messages of this second composition, so that the list taken
    // after the cancel holds the cancel alone.
    Take();
    // A null buffer of length 0 asks for the size needed: two characters of two bytes each, 4.
    // With room for 3 bytes the next call copies one whole character and returns 2.
    EXPECT_EQ(platform::ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), 4);
    EXPECT_EQ(platform::ImmGetCompositionStringA(himc, GCS_COMPSTR, buffer, 3), 2);
    EXPECT_EQ(platform::ImmGetCompositionStringA(himc, 0x1234, buffer, 8), IMM_ERROR_GENERAL);
    Editing("");  // cancelled
    std::vector<Posted> cancel = Take();
    // Empty editing text ends the composition with one last update, whose wParam is 0, and the end
    // message. There is no result notice and no WM_CHAR, so nothing gets typed.
    ASSERT_EQ(cancel.size(), 2u);
    EXPECT_EQ(cancel[0], (Posted{WM_IME_COMPOSITION, 0, GCS_COMPSTR}));
    EXPECT_EQ(cancel[1].message, WM_IME_ENDCOMPOSITION);
    platform::text::SetActiveCodePage(1252);
}

TEST_F(InputTranslationTest, ImeStatusChangesNotifyTheWindow) {
    HIMC himc = platform::ImmGetContext(hwnd);
    EXPECT_EQ(platform::ImmGetContext(nullptr), nullptr);
    EXPECT_FALSE(platform::ImmGetOpenStatus(himc));
    platform::ImmSetOpenStatus(himc, TRUE);
    platform::ImmSetOpenStatus(himc, TRUE);  // no change, no notice
    // The odd start values show that the call really writes its outputs. Had 99 been left in
    // place, OR-ing IME_CMODE_NATIVE into it would still give 99, and the comparison with
    // IME_CMODE_NATIVE further down would fail.
    DWORD conversion = 99, sentence = 99;
    ASSERT_TRUE(platform::ImmGetConversionStatus(himc, &conversion, &sentence));
    // Made twice with the same values, so a single notice is expected. The sentence mode is passed
    // back as it was read and therefore gives no notice of its own.
    platform::ImmSetConversionStatus(himc, conversion | IME_CMODE_NATIVE, sentence);
    platform::ImmSetConversionStatus(himc, conversion | IME_CMODE_NATIVE, sentence);
    EXPECT_TRUE(platform::ImmGetOpenStatus(himc));
    ASSERT_TRUE(platform::ImmGetConversionStatus(himc, &conversion, &sentence));
    EXPECT_EQ(conversion, IME_CMODE_NATIVE);
    EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0},
                                           {WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0}}));

    COMPOSITIONFORM form{CFS_POINT, {40, 50}, {}};
    EXPECT_TRUE(platform::ImmSetCompositionWindow(himc, &form));
    COMPOSITIONFORM read{};
    EXPECT_TRUE(platform::ImmGetCompositionWindow(himc, &read));
    EXPECT_EQ(read.ptCurrentPos.x, 40);
    EXPECT_EQ(read.ptCurrentPos.y, 50);
}

// The flags describe the state just after the event: a press includes its own button and a release
// leaves it out. When the right button goes up, MK_MBUTTON and MK_CONTROL remain, but MK_RBUTTON
// is already gone.
TEST_F(InputTranslationTest, MouseMessagesCarryFlagsAndPosition) {
    Key(SDL_SCANCODE_LSHIFT, true);
    Motion(10, 20, 1, 1);
    Button(SDL_BUTTON_RIGHT, true, 11, 21);
    Key(SDL_SCANCODE_LSHIFT, false);
    Key(SDL_SCANCODE_LCTRL, true);
    Button(SDL_BUTTON_MIDDLE, true, 11, 21);
    Button(SDL_BUTTON_RIGHT, false, 12, 22);
    Button(SDL_BUTTON_MIDDLE, false, 12, 22);
    Key(SDL_SCANCODE_LCTRL, false);
    std::vector<Posted> mouse;
    for (const Posted& p : Take(true))
        if (p.message >= WM_MOUSEMOVE && p.message <= WM_MBUTTONDBLCLK) mouse.push_back(p);
    EXPECT_EQ(mouse, (std::vector<Posted>{
                         {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(10, 20)},
                         {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(11, 21)},
                         {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON | MK_CONTROL, MAKELPARAM(11, 21)},
                         {WM_RBUTTONUP, MK_MBUTTON | MK_CONTROL, MAKELPARAM(12, 22)},
                         {WM_MBUTTONUP, MK_CONTROL, MAKELPARAM(12, 22)},
                     }));
}

TEST_F(InputTranslationTest, EveryMouseMessageIsPrecededByACursorRequest) {
    Motion(5, 6, 0, 0);
    Button(SDL_BUTTON_LEFT, true, 5, 6);
    // Passing true keeps the WM_SETCURSOR messages, which a plain Take() leaves out. Two mouse
    // events then give four messages, with the requests at 0 and 2. The motion has a zero relative
    // move and still counts.
    std::vector<Posted> all = Take(true);
    ASSERT_EQ(all.size(), 4u);
    // The low word of lParam is the hit-test result and the high word is the mouse message about
    // to follow, so the procedure can choose the cursor before it handles that message.
    EXPECT_EQ(all[0],
              (Posted{WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)}));
    EXPECT_EQ(all[2],
              (Posted{WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)}));
}

TEST_F(InputTranslationTest, DoubleClicksFollowTheWindowsRule) {
    struct Case {
        const char* name;
        Uint8 first;
        uint32_t gap_ms;
        int dx;
        int dy;
        Uint8 second;
        UINT expected;
    };
    // A second press makes a double click if it is the same button, at most 500 ms later and at
    // most 2 pixels away on each axis. The limits themselves count: 500 ms with an offset of (2,
    // -2) passes, while 501 ms or 3 pixels fails.
    const Case cases[] = {
        {"quick, same place", SDL_BUTTON_LEFT, 200, 0, 0, SDL_BUTTON_LEFT, WM_LBUTTONDBLCLK},
        {"at the limits", SDL_BUTTON_LEFT, 500, 2, -2, SDL_BUTTON_LEFT, WM_LBUTTONDBLCLK},
        {"too slow", SDL_BUTTON_LEFT, 501, 0, 0, SDL_BUTTON_LEFT, WM_LBUTTONDOWN},
        {"too far across", SDL_BUTTON_LEFT, 100, 3, 0, SDL_BUTTON_LEFT, WM_LBUTTONDOWN},
        {"too far down", SDL_BUTTON_LEFT, 100, 0, 3, SDL_BUTTON_LEFT, WM_LBUTTONDOWN},
        {"other button", SDL_BUTTON_LEFT, 100, 0, 0, SDL_BUTTON_RIGHT, WM_RBUTTONDOWN},
        {"right pair", SDL_BUTTON_RIGHT, 100, 0, 0, SDL_BUTTON_RIGHT, WM_RBUTTONDBLCLK},
        {"middle pair", SDL_BUTTON_MIDDLE, 100, 0, 0, SDL_BUTTON_MIDDLE, WM_MBUTTONDBLCLK},
    };
    for (const Case& c : cases) {
        // The jump is far longer than the 500 ms limit, so the last click of one case cannot pair
        // with the first click of the next.
        clock.Advance(5000);  // each case starts afresh
        Button(c.first, true, 100, 100);
        Button(c.first, false, 100, 100);
        // Drops the first click, so that all[0] below is the second press.
        Take();
        clock.Advance(c.gap_ms);
        Button(c.second, true, 100 + c.dx, 100 + c.dy);
        Button(c.second, false, 100 + c.dx, 100 + c.dy);
        std::vector<Posted> all = Take();
        ASSERT_EQ(all.size(), 2u) << c.name;
        EXPECT_EQ(all[0].message, c.expected) << c.name;
    }
}

// The presses fall at 0, 100 and 200 ms in one spot. The third is close enough to the second to
// pair with it, yet arrives as a plain press: a double click uses up its pair and counting starts
// again.
TEST_F(InputTranslationTest, TwoQuickClicksThenAThird) {
    for (int i = 0; i < 3; ++i) {
        Button(SDL_BUTTON_LEFT, true, 30, 40);
        Button(SDL_BUTTON_LEFT, false, 30, 40);
        clock.Advance(100);
    }
    std::vector<UINT> messages;
    for (const Posted& p : Take()) messages.push_back(p.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                           WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTranslationTest, FocusAndCloseBecomeActivateAndClose) {
    Key(SDL_SCANCODE_A, true);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The press of A was posted first, so only the last message is compared. Gaining focus leaves
    // held keys alone, hence the negative key state, whose sign bit means down.
    EXPECT_EQ(Take().back(), (Posted{WM_ACTIVATE, WA_ACTIVE, 0}));
    EXPECT_EQ(platform::GetActiveWindow(), hwnd);
    EXPECT_LT(platform::GetKeyState('A'), 0);

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The whole list is one message: A is released in the key state without a WM_KEYUP being
    // posted for it.
    EXPECT_EQ(Take(), (std::vector<Posted>{{WM_ACTIVATE, WA_INACTIVE, 0}}));
    EXPECT_EQ(platform::GetActiveWindow(), nullptr);
    EXPECT_EQ(platform::GetKeyState('A') & 0x8000, 0);  // keys held at the loss are released

    // The window's close button and the quit that follows it are one close.
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // SDL follows the closing of the last window with SDL_QUIT, so both events are pushed, and a
    // second WM_CLOSE would make the comparison fail.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(Take(), (std::vector<Posted>{{WM_CLOSE, 0, 0}}));
}

TEST_F(InputTranslationTest, KeyStateFollowsTheKeys) {
    struct Probe {
        int vk;
        SHORT state;
    };
    auto expect = [](std::initializer_list<Probe> probes, const char* when) {
        for (const Probe& p : probes)
            EXPECT_EQ(platform::GetKeyState(p.vk), p.state) << when << " vk " << p.vk;
    };
    Key(SDL_SCANCODE_RSHIFT, true);
    Key(SDL_SCANCODE_CAPSLOCK, true);
    Take();
    // The high bits mean down and bit 0 is the toggle, which flips on each press. As a signed
    // value this is -128, so down | 1 is -127. Being a constant, it may stand in the braced lists
    // without a narrowing error.
    const auto down = static_cast<SHORT>(0xFF80);
    expect({{VK_SHIFT, down | 1}, {VK_RSHIFT, down | 1}, {VK_LSHIFT, 0}, {VK_CAPITAL, down | 1}}, "held");
    // The asynchronous state reports the down bit without the toggle bit.
    EXPECT_EQ(platform::GetAsyncKeyState(VK_SHIFT), static_cast<SHORT>(0x8000));
    Key(SDL_SCANCODE_RSHIFT, false);
    Key(SDL_SCANCODE_CAPSLOCK, false);
    Button(SDL_BUTTON_LEFT, true, 1, 1);
    Take();
    // Releasing a key clears the down bits but keeps the toggle, so Shift and Caps Lock both read
    // 1. Mouse buttons follow the same scheme. The second press of Caps Lock below flips its
    // toggle back to 0.
    expect({{VK_SHIFT, 1}, {VK_CAPITAL, 1}, {VK_LBUTTON, down | 1}}, "released");
    Tap(SDL_SCANCODE_CAPSLOCK);
    Take();
    expect({{VK_CAPITAL, 0}}, "pressed again");
}

}  // namespace
