/*
 * Drains SDL's event queue and turns what it finds into Windows messages posted to one target
 * window. Pump takes the events, Translate drops those meant for other windows and picks a handler
 * by type, and the handler updates the shared key, mouse, IME and window state before it posts.
 * That order matters: modifier flags and composition strings are read back from the shared state,
 * so it must be current first. Alt, click, close and last-key state is kept between events,
 * because one message can depend on what came earlier.
 */
#include "platform/input/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/input/ime.h"
#include "platform/input/key_state.h"
#include "platform/input/mouse_device.h"
#include "platform/input/virtual_key_table.h"
#include "platform/system/system.h"
#include "platform/system/termination_signals.h"
#include "platform/text/code_page.h"
#include "platform/window/accelerators.h"
#include "platform/window/cursor.h"
#include "platform/window/main_window.h"
#include "platform/window/main_window_state.h"

namespace platform::input {
namespace {

// Builds a key message's lParam: repeat count 1 in the low word, the scan code from bit 16, then
// the flag bits. The A key (scan 0x1E) gives 0x001E0001 on its first press and 0xC01E0001 on
// release, where previous and up are both set.
LPARAM KeyLParam(const KeyCode& key, bool context, bool previous, bool up) {
    uint32_t v = 1u | (uint32_t{key.scan} << 16) | (key.extended ? 1u << 24 : 0u);
    if (context) v |= 1u << 29;
    if (previous) v |= 1u << 30;
    if (up) v |= 1u << 31;
    return static_cast<LPARAM>(v);
}

// Each coordinate is cut to 16 bits with its sign kept in the pattern, so -1 becomes 0xFFFF. A
// receiver has to sign-extend the halves to get a point left of or above the origin back.
LPARAM PackPoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

// The character Windows makes of a key that SDL gives no text for.
int ControlCharacter(UINT vk, bool ctrl) {
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        default:
            // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26. The range test works because the
            // virtual-key codes of letters are their uppercase ASCII values.
            if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
            // Zero means no character from here; ordinary typing comes through OnText instead.
            return 0;
    }
}

// SDL's button numbers to the index of DirectInput's button bytes (left, right, middle, ...).
int ButtonIndex(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // OnMouseButton drops the event on a negative index, before it can be used on the
            // three-entry tables there.
            return -1;
    }
}

}  // namespace

// The constructing thread is stored in owner_ by its default initializer, so construct this on the
// thread that made the window or Pump will do nothing.
SdlEventTranslator::SdlEventTranslator(HWND target, uint32_t sdl_window_id)
    : target_(target), window_id_(sdl_window_id) {}

void SdlEventTranslator::Pump() {
    if (std::this_thread::get_id() != owner_) return;
    // The flag covers a single pump, so a close asked for in a later pump is posted again.
    close_posted_ = false;
    // Checked ahead of the event loop so that a quit or close event in the same pump finds
    // close_posted_ set and adds no second WM_CLOSE.
    if (TakeTerminationRequest()) {
        Post(WM_CLOSE, 0, 0);
        close_posted_ = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        Translate(event);
        // SDL allocates the text of this event type and leaves freeing it to the receiver. It is
        // freed after Translate has used it, and also when the event belonged to another window. A
        // direct caller of Translate has to do the same.
        if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
    }
    StepCursorAnimation(GetTickMs());
}

bool SdlEventTranslator::ForThisWindow(uint32_t window_id) const {
    // An id of 0 means SDL tied the event to no window; such events are accepted.
    return window_id == 0 || window_id == window_id_;
}

void SdlEventTranslator::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessage(target_, message, wParam, lParam);
}

void SdlEventTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ForThisWindow(event.key.windowID)) OnKey(event, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (ForThisWindow(event.text.windowID)) OnText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            if (ForThisWindow(event.edit.windowID)) OnEditing(event.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            if (ForThisWindow(event.editExt.windowID))
                OnEditing(event.editExt.text ? event.editExt.text : "");
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches and marks them with this id. They are
            // dropped here and in the button and wheel cases.
            if (ForThisWindow(event.motion.windowID) && event.motion.which != SDL_TOUCH_MOUSEID)
                OnMouseMotion(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ForThisWindow(event.button.windowID) && event.button.which != SDL_TOUCH_MOUSEID)
                OnMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (ForThisWindow(event.wheel.windowID) && event.wheel.which != SDL_TOUCH_MOUSEID)
                OnMouseWheel(event);
            break;
        case SDL_WINDOWEVENT:
            if (!ForThisWindow(event.window.windowID)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    OnFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    OnFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (!close_posted_) Post(WM_CLOSE, 0, 0);
                    close_posted_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:
            // The game's own close path runs (termination signals come through Pump, see
            // termination_signals.h).
            if (!close_posted_) Post(WM_CLOSE, 0, 0);
            close_posted_ = true;
            break;
        default:
            break;
    }
}

// Looks the key up, records its new state, then decides between system and ordinary messages. A
// press may end as an accelerator command instead of a key message; a release may also ask for the
// menu.
void SdlEventTranslator::OnKey(const SDL_Event& event, bool down) {
    const SDL_Keysym& sym = event.key.keysym;
    KeyCode key = KeyFromScancode(sym.scancode, (sym.mod & KMOD_NUM) != 0);
    if (key.vk == 0) return;
    UINT vk = key.vk;
    // The state is stored before the modifiers are read, so a press of Alt sees alt as true and
    // the release of the only held Alt sees it as false. The sided code is stored so that left and
    // right are tracked apart.
    bool was_down = SetKeyDown(SidedVirtualKey(key), down);
    bool alt = IsKeyDown(VK_MENU);
    bool ctrl = IsKeyDown(VK_CONTROL);
    bool shift = IsKeyDown(VK_SHIFT);

    // Alt with Ctrl is AltGr on many layouts: Windows keeps those ordinary key messages.
    bool system = !ctrl && (alt || vk == VK_MENU || vk == VK_F10);

    if (down) {
        bool repeat = was_down || event.key.repeat != 0;
        if (vk == VK_MENU) {
            // A repeat leaves the flag as it is, so holding Alt does not arm it again after
            // another key has cleared it. Alt pressed while Ctrl is down does not arm it.
            if (!repeat) alt_alone_ = system;
        } else {
            alt_alone_ = false;
        }
        LPARAM lParam = KeyLParam(key, system && alt, repeat, false);
        // Kept for OnText, since SDL's text event does not say which key made it. It is set before
        // the accelerator check can return.
        last_key_lparam_ = lParam;
        int command = FindAccelerator(vk, shift, ctrl, alt);
        if (command >= 0) {
            // The 1 in the high word marks the command as coming from an accelerator. The command
            // replaces WM_KEYDOWN and WM_CHAR, but the later release is still posted as a key
            // message.
            Post(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 1), 0);
            return;
        }
        Post(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
        if (!system) {
            // Ctrl counts only without Alt, so an AltGr letter makes no control character. Ctrl+C
            // posts WM_KEYDOWN and then WM_CHAR 3; a plain A posts only WM_KEYDOWN here.
            int c = ControlCharacter(vk, ctrl && !alt);
            if (c != 0) Post(WM_CHAR, static_cast<WPARAM>(c), lParam);
        }
        return;
    }

    // A released key was down before, so the previous-state bit is set on every release.
    LPARAM lParam = KeyLParam(key, system && alt, true, true);
    Post(system ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
    // With two Alt keys held, the first release still finds alt true and does nothing; the menu
    // request waits for the last one.
    if (vk == VK_MENU && alt_alone_ && !alt) {
        alt_alone_ = false;
        Post(WM_SYSCOMMAND, SC_KEYMENU, 0);
    } else if (vk == VK_F10 && system) {
        Post(WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
}

// Delivers finished text in one of three ways: as the result of an open composition, as WM_SYSCHAR
// when Alt is held alone, or as plain characters.
void SdlEventTranslator::OnText(const char* utf8) {
    std::string bytes = text::FromUtf8(utf8);
    if (!CompositionString().empty()) {
        // The composition ends in this text: tell the window, then deliver it as characters.
        SetCompositionString("");
        // Both strings are stored before the messages are posted, so they are in place when the
        // window handles GCS_RESULTSTR.
        SetResultString(bytes);
        Post(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
        Post(WM_IME_ENDCOMPOSITION, 0, 0);
    } else {
        bool alt = IsKeyDown(VK_MENU);
        bool ctrl = IsKeyDown(VK_CONTROL);
        // Ctrl+key text is the control character already posted from the key; Alt+key is a
        // menu mnemonic (WM_SYSCHAR), which the game does not take as typing.
        if (ctrl && !alt) return;
        if (alt && !ctrl) {
            // Taking the bytes as unsigned keeps values from 0x80 up from being sign-extended into
            // wParam.
            for (unsigned char b : bytes) Post(WM_SYSCHAR, b, last_key_lparam_);
            return;
        }
        SetResultString(bytes);
    }
    // A double-byte character goes out as two WM_CHAR messages, lead byte first. The lParam of 1
    // is a repeat count with no scan code.
    for (unsigned char b : bytes) Post(WM_CHAR, b, 1);
}

// The stored composition string is the state. Going from empty to text posts a start and an
// update, text to text posts an update, and text to empty posts an update and an end. After OnText
// has cleared the string, an empty editing event returns early, so the end is not posted twice.
void SdlEventTranslator::OnEditing(const char* utf8) {
    std::string bytes = text::FromUtf8(utf8);
    bool was_composing = !CompositionString().empty();
    if (bytes.empty() && !was_composing) return;
    if (!was_composing) Post(WM_IME_STARTCOMPOSITION, 0, 0);
    SetCompositionString(bytes);
    // wParam: the last character of the composition, as a double-byte value when it is one.
    WPARAM last = 0;
    int cp = text::ActiveCodePage();
    // The walk starts at the front because a trail byte can have the value of a lead byte. If 0xB0
    // is a lead byte, then 41 B0 A1 ends with last = 0xB0A1. A lead byte with nothing after it is
    // taken alone.
    for (size_t i = 0; i < bytes.size();) {
        auto b = static_cast<uint8_t>(bytes[i]);
        if (text::IsLeadByte(cp, b) && i + 1 < bytes.size()) {
            last = (WPARAM{b} << 8) | static_cast<uint8_t>(bytes[i + 1]);
            i += 2;
        } else {
            last = b;
            ++i;
        }
    }
    Post(WM_IME_COMPOSITION, last, GCS_COMPSTR);
    if (bytes.empty()) Post(WM_IME_ENDCOMPOSITION, 0, 0);
}

// Reads the shared key state, so a handler must record its own button change before calling this.
WPARAM SdlEventTranslator::MouseFlags() const {
    WPARAM flags = 0;
    if (IsKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
    if (IsKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// Names the client area as the hit and carries the mouse message that follows in the high word.
// Callers post it ahead of that message so the cursor can be chosen first.
void SdlEventTranslator::PostSetCursor(UINT mouse_message) {
    Post(WM_SETCURSOR, reinterpret_cast<WPARAM>(target_),
         MAKELPARAM(HTCLIENT, static_cast<WORD>(mouse_message)));
}

void SdlEventTranslator::OnMouseMotion(const SDL_Event& event) {
    x_ = event.motion.x;
    y_ = event.motion.y;
    window_state::SetPointer(x_, y_);
    // A motion that is the arrival of a pointer warp is kept out of the recorded relative
    // movement. The WM_MOUSEMOVE below is posted either way.
    if (!window_state::TakeWarpArrival(x_, y_)) RecordMouseMotion(event.motion.xrel, event.motion.yrel);
    PostSetCursor(WM_MOUSEMOVE);
    Post(WM_MOUSEMOVE, MouseFlags(), PackPoint(x_, y_));
}

void SdlEventTranslator::OnMouseButton(const SDL_Event& event, bool down) {
    int index = ButtonIndex(event.button.button);
    if (index < 0) return;
    // Recorded before the side buttons return below, so the polled state covers all five buttons.
    RecordMouseButton(index, down);
    x_ = event.button.x;
    y_ = event.button.y;
    window_state::SetPointer(x_, y_);
    if (index > 2) return;  // side buttons reach the mouse poll only
    static constexpr UINT kVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static constexpr UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr UINT kDouble[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    // Must come before MouseFlags: a press then carries its own MK_ flag and a release does not.
    SetKeyDown(kVk[index], down);
    UINT message = down ? kDown[index] : kUp[index];
    if (down) {
        alt_alone_ = false;
        // The unsigned subtraction below stays right when the tick counter wraps. With a width of
        // 4 the second click may be up to 2 pixels off on either axis: after (100,100) at 1000 ms,
        // (102,99) at 1400 ms is a double click and (103,100) is not.
        uint32_t now = GetTickMs();
        int half = kDoubleClickWidth / 2;
        bool is_double = last_click_.valid && last_click_.button == index &&
                         now - last_click_.time <= kDoubleClickMs && std::abs(x_ - last_click_.x) <= half &&
                         std::abs(y_ - last_click_.y) <= half;
        if (is_double) {
            message = kDouble[index];
            last_click_.valid = false;  // a third click starts a new pair
        } else {
            // A press that fails the test becomes the first click of the next possible pair.
            last_click_ = Click{true, index, now, x_, y_};
        }
    }
    PostSetCursor(message);
    Post(message, MouseFlags(), PackPoint(x_, y_));
}

void SdlEventTranslator::OnMouseWheel(const SDL_Event& event) {
    // The bound keeps the multiplication by WHEEL_DELTA (120) within int: at most 12,000,000.
    int notches = std::clamp(event.wheel.y, -100000, 100000);
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;
    // The polled device gets the full delta, while the message is held to whole notches that fit
    // 16 bits, at most 273 * 120 = 32760 either way.
    RecordMouseWheel(notches * WHEEL_DELTA);
    // The message carries the delta in 16 bits.
    int delta = std::clamp(notches * WHEEL_DELTA, -32768 / WHEEL_DELTA * WHEEL_DELTA,
                           32767 / WHEEL_DELTA * WHEEL_DELTA);
    // The wheel message takes screen coordinates, unlike the other mouse messages, so the last
    // known client position is converted.
    POINT p{x_, y_};
    ClientToScreen(target_, &p);
    Post(WM_MOUSEWHEEL,
         MAKEWPARAM(static_cast<WORD>(MouseFlags()), static_cast<WORD>(static_cast<int16_t>(delta))),
         PackPoint(p.x, p.y));
}

// A half-finished Alt tap or double click must not carry over a focus change in either direction.
void SdlEventTranslator::OnFocus(bool gained) {
    alt_alone_ = false;
    last_click_.valid = false;
    if (!gained) {
        // The releases of keys still held may go to another window, which would leave them stuck
        // down here. The state is cleared before WM_ACTIVATE is posted.
        ReleaseAllKeys();
        ReleaseMouseButtons();
    }
    window_state::SetFocused(gained);
    Post(WM_ACTIVATE, gained ? WA_ACTIVE : WA_INACTIVE, 0);
}

}  // namespace platform::input
