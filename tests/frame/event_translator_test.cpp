/*
 * Drives EventTranslator with key, mouse, character and input-method events and checks what comes
 * out the other side. The fixtures' scenes append each call they receive to a shared trace, so a
 * test clears the trace, sends input and compares the exact list, where an absent entry matters as
 * much as a present one. Held keys live in m_nKeyState, which links a key-down to its later key-up
 * and to the repeats made during frames. Many results depend on the global g_nEdition, which the
 * table-driven tests set anew for each row.
 */
#include "frame/event_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "frame_fixture.h"
#include "input_fixture.h"
#include "platform/text/code_page.h"
#include "render/text_styles.h"
#include "ui/scursor.h"

namespace frame_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scene manager is started before the translator is created, so that a login scene is there to
// receive the events. The translator is reached through the app's own pointer.
class Translator : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartSceneManager();
        app.m_pEventTranslator = new EventTranslator;
    }
    EventTranslator& input() { return *app.m_pEventTranslator; }
};

TEST_F(Translator, AHeldKeyReachesTheSceneOnceDownAndOnceUp) {
    // Three key-downs without a key-up are what a keyboard's auto-repeat sends. Only the first one
    // finds the key not yet held, so the scene sees a single 65.
    for (int repeat = 0; repeat < 3; ++repeat) input().OnKeyDown('A');
    EXPECT_EQ(input().OnKeyUp('A'), 1) << "the scene's key-up result";
    EXPECT_EQ(input().OnKeyUp('A'), 0) << "a key that is not held is not passed on";
    EXPECT_THAT(trace, ElementsAre("login1.OnKeyDown(65)", "login1.OnKeyUp(65)"));

    trace.clear();
    // -1 and 256 lie just outside the range 0 to 255. Both directions are sent, because either one
    // would index the key table with the code.
    for (int key : {-1, 256, 100000}) {
        input().OnKeyDown(key);
        input().OnKeyUp(key);
    }
    EXPECT_THAT(trace, IsEmpty()) << "codes outside the key table are dropped";
}

TEST_F(Translator, MouseAndCharactersReachTheScene) {
    app.m_bFullScreen = 0;
    // With the desktop one pixel taller than the screen, the caption correction stays out of the
    // way and the move arrives as 10, 20.
    app.m_nDesktopHeight = app.m_nScreenHeight + 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 10, 20);
    // A window as tall as the desktop loses its caption's height off the bottom: 8 pixels down.
    app.m_nDesktopHeight = app.m_nScreenHeight;
    input().OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20);
    input().m_bIgnoreMouse = 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 30, 40);
    input().m_bIgnoreMouse = 0;
    input().OnChar('a', 7);
    EXPECT_THAT(trace, ElementsAre("login1.OnMouse(512,0,10,20)", "login1.OnMouse(513,1,10,28)",
                                   "login1.OnChar(97,7)"));
    ASSERT_NE(g_pCursor, nullptr);
    // The cursor still stands where the first move put it. The press that the scene saw at y 28
    // did not shift it, nor did the ignored move to 30, 40.
    EXPECT_EQ(g_pCursor->m_sX, 10);
    EXPECT_EQ(g_pCursor->m_sY, 20);
}

// The first move with the right button down stores where the cursor stood before the drag, here
// 100, 50 from the plain move. The second drag move must not overwrite that with 140, 90.
TEST_F(Translator, SteeringDragParksTheCursor) {
    app.m_nDesktopHeight = app.m_nScreenHeight + 1;
    input().OnMouse(WM_MOUSEMOVE, 0, 100, 50);
    input().OnMouse(WM_MOUSEMOVE, MK_RBUTTON, 140, 90);
    input().OnMouse(WM_MOUSEMOVE, MK_RBUTTON, 180, 120);
    EXPECT_EQ(input().m_nParkX, 100);
    EXPECT_EQ(input().m_nParkY, 50);
    EXPECT_EQ(g_pCursor->m_sX, 180) << "later moves of the drag move it again";
}

// The chat field is a member of the fixture but the scene holds a pointer to it. TearDown
// therefore takes the pointer back before the base class tears down, and skips this if SetUp
// failed before the world was entered.
class WorldKeys : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        world = &EnterWorld();
        chat.m_nId = 8195;
        world->m_pChatInput = &chat;
    }
    void TearDown() override {
        if (world != nullptr) world->m_pChatInput = nullptr;
        InputFixture::TearDown();
    }

    InputScene* world = nullptr;
    EditField chat{10, 500};
    EditField other{10, 100};
    SControl key_settings{0, 0, 800, 600};
};

// An unbound key shows the normal path: the hot-key dispatcher is asked first, and the scene gets
// the key-down only if the dispatcher returns 0. The other rows each change one condition that
// cuts this path short or replaces its first step.
TEST_F(WorldKeys, KeyDownGoesThroughTheHotKeysFirst) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int key;
        std::vector<std::string> expected;
        // Whether m_nKeyState marks the key as down afterwards. This differs from reaching the
        // scene: while a key capture waits, nothing is traced but the key is held, so its release
        // can still be offered to the capture.
        bool held;
    };
    const Case cases[] = {
        {"an unbound key", {}, 'K', {"world2.ProcessHotKey(75)", "world2.OnKeyDown(75)"}, true},
        {"a hot key the dispatcher takes",
         [this] { world->hot_key_result = 1; },
         'J',
         {"world2.ProcessHotKey(74)"},
         false},
        {"the key of the entry that acts on release", {}, 'H', {}, false},
        {"that key with another modifier",
         [this] { input().m_nModifier = kModifierCtrl; },
         'H',
         {"world2.ProcessHotKey(72)", "world2.OnKeyDown(72)"},
         true},
        {"a full-screen input window shown",
         [this] { world->m_pInputWindows[1] = &key_settings; },
         'K',
         {},
         false},
        {"the same window hidden",
         [this] {
             key_settings.m_bVisible = 0;
             world->m_pInputWindows[1] = &key_settings;
         },
         'K',
         {"world2.ProcessHotKey(75)", "world2.OnKeyDown(75)"},
         true},
        {"a key capture waiting", [this] { world->m_sHotKeyCaptureMarks[0] = 3; }, 'K', {}, true},
        {"the number-entry page",
         [this] {
             world->m_bNumberEntryPage = 1;
             // A dispatcher that would take the key makes the row stricter. If it were asked, the
             // key-down would be swallowed, as in the row for J above. The edition 2 and
             // edit-field rows use the same trick.
             world->hot_key_result = 1;
         },
         'K',
         {"world2.OnNumberKey(75)", "world2.OnKeyDown(75)"},
         true},
        {"edition 2 dispatches on key up",
         [this] {
             g_nEdition = 2;
             world->hot_key_result = 1;
         },
         'J',
         {"world2.OnKeyDown(74)"},
         true},
        {"typing in an edit field",
         [this] {
             Focus(&other);
             world->hot_key_result = 1;
         },
         'J',
         {"world2.OnKeyDown(74)"},
         true},
        {"Enter in the chat field", [this] { Focus(&chat); }, VK_RETURN, {}, false},
        {"Enter in another edit field", [this] { Focus(&other); }, VK_RETURN, {"world2.OnKeyDown(13)"}, true},
    };
    for (const Case& c : cases) {
        // The rows share one translator and one scene, so whatever a setup can change is put back
        // here. A key left held by the row before would be treated as a repeat and not reach the
        // scene. A new row that touches other state needs its reset added.
        std::memset(input().m_nKeyState, 0, sizeof(input().m_nKeyState));
        input().m_nModifier = kModifierNone;
        g_nEdition = 0;
        world->hot_key_result = 0;
        world->m_pInputWindows[1] = nullptr;
        world->m_sHotKeyCaptureMarks[0] = -1;
        world->m_bNumberEntryPage = 0;
        key_settings.m_bVisible = 1;
        Focus(nullptr);
        // Rows without a setup hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (c.setup) c.setup();
        // Cleared after the setup, so that only the effects of OnKeyDown are compared.
        trace.clear();
        input().OnKeyDown(c.key);
        EXPECT_EQ(trace, c.expected) << c.what;
        EXPECT_EQ(input().m_nKeyState[c.key], c.held ? 1 : 0) << c.what;
    }
}

TEST_F(WorldKeys, KeyUpOffersCaptureAndReleaseEntry) {
    // Both keys go down first because a key-up for a key that is not held is dropped before the
    // capture is asked.
    input().OnKeyDown('K');
    input().OnKeyDown('D');
    trace.clear();
    world->capture_result = 1;
    // A capture that returns 1 ends the key-up there: the result is 0 and the scene gets no
    // OnKeyUp(75). With 0 the release goes on to the scene, whose result is returned.
    EXPECT_EQ(input().OnKeyUp('K'), 0);
    world->capture_result = 0;
    EXPECT_EQ(input().OnKeyUp('D'), 1);
    EXPECT_THAT(trace, ElementsAre("world2.OnHotKeyCapture(75,1)", "world2.OnHotKeyCapture(68,1)",
                                   "world2.OnKeyUp(68)"));
    EXPECT_EQ(input().m_nKeyState['K'], 0) << "a captured key is no longer held";

    // Typed into an edit field, the release entry's key reaches the scene on key down; on key up
    // it goes to the dispatcher and is released, so the next press reaches the scene again.
    Focus(&other);
    trace.clear();
    input().OnKeyDown('H');
    input().OnKeyUp('H');
    input().OnKeyDown('H');
    EXPECT_THAT(trace, ElementsAre("world2.OnKeyDown(72)", "world2.OnHotKeyCapture(72,1)",
                                   "world2.ProcessHotKey(72)", "world2.OnKeyDown(72)"));
}

TEST_F(WorldKeys, RightButtonTurnsTurningKeysIntoSideSteps) {
    // The defaults: entry 4 (A) turns, entry 2 (Q) steps; entry 5 (D) and entry 3 (E).
    Button(1, true);
    Frame();
    input().OnKeyDown('A');
    // A (65) arrives as Q (81) for the dispatcher as well as for the scene.
    EXPECT_THAT(trace, ElementsAre("world2.ProcessHotKey(81)", "world2.OnKeyDown(81)"));
    // Releasing the button while the key is still held ends the side-step.
    trace.clear();
    Button(1, false);
    Frame();
    EXPECT_THAT(trace, ElementsAre("world2.OnKeyUp(81)"));
    EXPECT_EQ(input().m_nKeyState['A'], 0);
    EXPECT_EQ(input().m_nKeyState['Q'], 0);

    // A turning key held before the button goes down changes into the side-step then, and its
    // release while the button is held releases the side-step.
    input().OnKeyDown('D');
    trace.clear();
    Button(1, true);
    Frame();
    // 69 is E. The change made during a frame goes straight to the scene, without the
    // ProcessHotKey call that a real press gets.
    EXPECT_THAT(trace, ElementsAre("world2.OnKeyDown(69)"));
    EXPECT_EQ(input().m_nKeyState['D'], 0);
    trace.clear();
    // The capture is offered the key that was really released, D (68), while the scene is told
    // about the side-step key it saw go down, E (69).
    input().OnKeyUp('D');
    EXPECT_THAT(trace, ElementsAre("world2.OnHotKeyCapture(68,1)", "world2.OnKeyUp(69)"));

    // Typing is not steered: with an edit field focused the right button drops key-downs.
    Focus(&other);
    trace.clear();
    input().OnKeyDown('A');
    // Z is no turning key, so the drop is not limited to the steering keys. The button is still
    // down from the step above.
    input().OnKeyDown('Z');
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(WorldKeys, HeldArrowInAnEditFieldRepeats) {
    Focus(&other);
    const DWORD start = Tick(0);
    input().OnKeyDown(VK_LEFT);
    input().OnKeyDown('B');
    std::vector<DWORD> presses = {0};
    // The entries of the two presses are already in the trace, so counting starts after them. The
    // press at time 0 is entered in the list by hand.
    size_t seen = trace.size();
    for (int frame = 0; frame < 60; ++frame) {
        Frame(10);
        for (; seen < trace.size(); ++seen) {
            EXPECT_EQ(trace[seen], "world2.OnKeyDown(37)") << "only arrows and Delete repeat";
            presses.push_back(GameTime() - start);
        }
    }
    // The first repeat comes after 500 ms and the next ones 40 ms apart. Sixty frames of 10 ms end
    // at 600, before the repeat due at 620.
    EXPECT_THAT(presses, ElementsAre(0, 500, 540, 580));

    // Any key-up restores the first delay.
    input().OnKeyUp('B');
    const DWORD release = GameTime();
    presses.clear();
    for (int frame = 0; frame < 60; ++frame) {
        Frame(10);
        for (; seen < trace.size(); ++seen) {
            // The loop also meets the entries made by releasing B, so it picks out the arrow's
            // key-downs. The last repeat was at 580 and the release at 600, so the next repeat at
            // 1080 is 480 after the release.
            if (trace[seen] == "world2.OnKeyDown(37)") presses.push_back(GameTime() - release);
        }
    }
    EXPECT_THAT(presses, ElementsAre(480, 520, 560, 600)) << "counted from the last key-down, at 580";

    // Outside an edit field nothing repeats.
    Focus(nullptr);
    seen = trace.size();
    for (int frame = 0; frame < 60; ++frame) Frame(10);
    EXPECT_EQ(trace.size(), seen);

    // Frames with nothing held leave the first delay in place for the next press.
    Focus(&other);
    input().OnKeyUp(VK_LEFT);
    for (int frame = 0; frame < 60; ++frame) Frame(10);
    const DWORD press = Tick(0);
    input().OnKeyDown(VK_DELETE);
    seen = trace.size();
    presses.clear();
    for (int frame = 0; frame < 55; ++frame) {
        Frame(10);
        for (; seen < trace.size(); ++seen) presses.push_back(GameTime() - press);
    }
    // The 600 ms spent idle are not counted against the new press, which would otherwise repeat at
    // once. The 55 frames end at 550, after the second repeat.
    EXPECT_THAT(presses, ElementsAre(500, 540));
}

// The input method ------------------------------------------------------------------------------

class InputMethod : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        EnterWorld();
        platform::input::ResetIme();
        // The composition font is text style 0 as a device starts with it.
        ResetTextStyleTable();
    }
    // The active code page outlives a test, and one test here switches it to 949.
    void TearDown() override {
        platform::text::SetActiveCodePage(1252);
        InputFixture::TearDown();
    }
    // Reads the mode from the platform layer, so a test checks the translator's effect there and
    // not its own answer. The sentence mode is fetched only because the call returns both.
    DWORD Conversion() {
        DWORD conversion = 0;
        DWORD sentence = 0;
        HIMC himc = platform::ImmGetContext(window);
        platform::ImmGetConversionStatus(himc, &conversion, &sentence);
        return conversion;
    }
    void SetConversion(DWORD conversion) {
        platform::ImmSetConversionStatus(platform::ImmGetContext(window), conversion, 0);
    }
};

TEST_F(InputMethod, CompositionReachesTheSceneAndPlacesItsWindow) {
    EditField field{30, 40};
    field.SetShownText("ab", 16);
    struct Case {
        int edition;
        POINT expected;
    };
    // The composition window goes 17 to the right of the field's x of 30. Its y is the field's 40
    // in edition 2 and 2 less in editions 3 and 4, while edition 0 leaves the window at 0, 0.
    for (const Case& c : {Case{2, {47, 40}}, Case{3, {47, 38}}, Case{4, {47, 38}}, Case{0, {0, 0}}}) {
        g_nEdition = c.edition;
        platform::input::ResetIme();
        Focus(&field);
        platform::input::SetCompositionString("\xB0\xA1");
        trace.clear();
        input().OnImeComposition(0x4142, GCS_COMPSTR);
        COMPOSITIONFORM form{};
        ASSERT_TRUE(platform::ImmGetCompositionWindow(platform::ImmGetContext(window), &form));
        EXPECT_EQ(form.ptCurrentPos.x, c.expected.x) << "edition " << c.edition;
        EXPECT_EQ(form.ptCurrentPos.y, c.expected.y) << "edition " << c.edition;
        EXPECT_THAT(trace, ElementsAre("world2.OnImeComposition(\xB0\xA1)"));
        // The field is local to this test, so the focus must be off it before it goes out of
        // scope.
        Focus(nullptr);
    }
    // The end of a composition (its result arrives as characters) empties the text.
    trace.clear();
    input().OnImeComposition(0, GCS_RESULTSTR);
    EXPECT_THAT(trace, ElementsAre("world2.OnImeComposition()"));
}

// SDL delivers UTF-8, and the scene expects bytes of the active code page. The three bytes of
// U+AC00 become the two bytes B0 A1, so one typed character makes two OnChar calls, 176 and then
// 161.
TEST_F(InputMethod, TypedTextReachesTheSceneInTheEditionsCodePage) {
    platform::text::SetActiveCodePage(949);
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "\xEA\xB0\x80", sizeof(e.edit.text));  // U+AC00
    SDL_PushEvent(&e);
    Pump();
    // SDL_Event is a union, so the editing event is wiped before the same storage becomes a
    // text-input event.
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "\xEA\xB0\x80", sizeof(e.text.text));
    SDL_PushEvent(&e);
    Pump();
    // The composition shows while it is made; the result arrives as the code page's bytes.
    EXPECT_THAT(trace, ElementsAre("world2.OnImeComposition(\xB0\xA1)", "world2.OnImeComposition()",
                                   "world2.OnChar(176,1)", "world2.OnChar(161,1)"));
}

TEST_F(InputMethod, ConversionSwitchesPerEdition) {
    constexpr DWORD kNative = IME_CMODE_NATIVE;
    constexpr DWORD kKatakana = IME_CMODE_KATAKANA;
    constexpr DWORD kRoman = IME_CMODE_ROMAN;
    struct Case {
        int edition;
        DWORD before;
        void (EventTranslator::*op)();
        DWORD after;
    };
    // Edition 0 changes only the native flag and keeps the others. Editions 2 and 3 set the mode
    // outright: native replaces roman or katakana, and alphanumeric in edition 3 leaves 0.
    const Case cases[] = {
        {0, kNative | kRoman, &EventTranslator::SetImeAlphanumeric, kRoman},
        {0, kRoman, &EventTranslator::SetImeNative, kNative | kRoman},
        {2, kRoman, &EventTranslator::SetImeNative, kNative},
        {3, kNative | kKatakana, &EventTranslator::SetImeAlphanumeric, 0},
        {3, kKatakana, &EventTranslator::SetImeNative, kNative},
        {3, kNative, &EventTranslator::SetImeNative, kNative},
    };
    for (const Case& c : cases) {
        g_nEdition = c.edition;
        SetConversion(c.before);
        (input().*c.op)();
        EXPECT_EQ(Conversion(), c.after) << "edition " << c.edition << " from " << c.before;
    }

    struct Native {
        int edition;
        DWORD conversion;
        int native;
    };
    // Edition 2 does not go by the native flag: a mode of just roman counts as not native, while 0
    // and roman with katakana count as native.
    for (const Native& n : {Native{0, kRoman, 0}, Native{0, kNative, 1}, Native{2, kRoman, 0},
                            Native{2, 0, 1}, Native{2, kRoman | kKatakana, 1}, Native{3, kKatakana, 0}}) {
        g_nEdition = n.edition;
        SetConversion(n.conversion);
        EXPECT_EQ(input().IsImeNative(), n.native) << "edition " << n.edition << " mode " << n.conversion;
    }
}

TEST_F(InputMethod, OpenStatusAndFontOnlyInTheirEditions) {
    for (int edition : {0, 1, 2, 3, 4}) {
        g_nEdition = edition;
        // Without the reset, the open status and font set for one edition would still be there for
        // the next.
        platform::input::ResetIme();
        input().SetImeOpen(1);
        EXPECT_EQ(input().IsImeOpen(), edition == 2 || edition == 3 ? 1 : 0) << edition;
        input().SetImeFont();
        // Zeroed, so a height of 0 means that no font was set.
        LOGFONTA font{};
        platform::ImmGetCompositionFontA(platform::ImmGetContext(window), &font);
        if (edition >= 2) {
            EXPECT_EQ(font.lfHeight, 14) << edition;
            EXPECT_EQ(font.lfWeight, 500) << edition;
            EXPECT_STREQ(font.lfFaceName, "2002L_joy") << edition;
        } else {
            EXPECT_EQ(font.lfHeight, 0) << edition;
        }
    }
}

}  // namespace
}  // namespace frame_test
