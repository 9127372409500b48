/*
 * Maps SDL scancodes to Windows virtual-key codes and PC scan codes through a table built at
 * compile time. KeyFromScancode reads the table and swaps in navigation keys when Num Lock is off;
 * SidedVirtualKey then works out left or right from the scan code and extended flag it returned.
 * The rows for Shift, Ctrl and Alt must therefore keep the values that SidedVirtualKey tests.
 */
#include "platform/input/virtual_key_table.h"

#include <SDL.h>

#include <array>

namespace platform::input {
namespace {

// One row of the table, indexed by SDL scancode. A row of zeros is an unmapped key.
struct Entry {
    // Modifiers hold the generic code here; the side is only in the other two fields.
    UINT vk;
    // Not unique alone: Home and keypad 7 are both 0x47 and differ in the extended flag.
    uint8_t scan;
    bool extended;
};

// Starts with all rows zero and fills in the known keys. Since kTable is constexpr, an index
// outside the array stops the build instead of corrupting memory.
constexpr std::array<Entry, SDL_NUM_SCANCODES> BuildTable() {
    std::array<Entry, SDL_NUM_SCANCODES> t{};
    // Keys are not extended unless the row says so. A second call for the same scancode would
    // replace the first.
    auto set = [&t](int sc, UINT vk, uint8_t scan, bool ext = false) { t[sc] = Entry{vk, scan, ext}; };

    // Letters: scan codes follow the rows of the keyboard, not the alphabet.
    constexpr uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // Works because SDL numbers the letters consecutively and their virtual-key codes are ASCII.
    // For i = 16 the row is Q with letter_scan[16] = 0x10.
    for (int i = 0; i < 26; ++i) set(SDL_SCANCODE_A + i, 'A' + i, letter_scan[i]);
    // SDL orders the digit row 1..9, 0, as the keyboard does.
    for (int i = 0; i < 9; ++i) set(SDL_SCANCODE_1 + i, '1' + i, static_cast<uint8_t>(0x02 + i));
    set(SDL_SCANCODE_0, '0', 0x0B);

    set(SDL_SCANCODE_RETURN, VK_RETURN, 0x1C);
    set(SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01);
    set(SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E);
    set(SDL_SCANCODE_TAB, VK_TAB, 0x0F);
    set(SDL_SCANCODE_SPACE, VK_SPACE, 0x39);
    set(SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C);
    set(SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D);
    set(SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A);
    set(SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B);
    set(SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B);
    set(SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B);
    set(SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27);
    set(SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28);
    set(SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29);
    set(SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33);
    set(SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34);
    set(SDL_SCANCODE_SLASH, VK_OEM_2, 0x35);
    set(SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56);
    set(SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A);

    // Only F1 to F10 have consecutive scan codes, ending at 0x3B + 9 = 0x44; F11 and F12 lie apart
    // and get their own rows.
    for (int i = 0; i < 10; ++i) set(SDL_SCANCODE_F1 + i, VK_F1 + i, static_cast<uint8_t>(0x3B + i));
    set(SDL_SCANCODE_F11, VK_F11, 0x57);
    set(SDL_SCANCODE_F12, VK_F12, 0x58);
    // A list and not a formula, because F24 breaks the run: F23 is 0x6E and F24 is 0x76.
    constexpr uint8_t f13_scan[12] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};
    for (int i = 0; i < 12; ++i) set(SDL_SCANCODE_F13 + i, VK_F13 + i, f13_scan[i]);

    // Windows reports Print Screen and Num Lock as extended and Pause as not.
    set(SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true);
    set(SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46);
    set(SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45);
    set(SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true);
    set(SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true);
    set(SDL_SCANCODE_HOME, VK_HOME, 0x47, true);
    set(SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true);
    set(SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true);
    set(SDL_SCANCODE_END, VK_END, 0x4F, true);
    set(SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true);
    set(SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true);
    set(SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true);
    set(SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true);
    set(SDL_SCANCODE_UP, VK_UP, 0x48, true);

    set(SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true);
    set(SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37);
    set(SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A);
    set(SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E);
    set(SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true);
    // The keypad shares these scan codes with the navigation block, whose rows are extended. The
    // codes rise within a row of three keys, and the row 7 to 9 has the lowest ones.
    constexpr uint8_t kp_scan[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};  // 1..9
    // For i = 4 this sets keypad 5 to VK_NUMPAD0 + 5 with scan code 0x4C.
    for (int i = 0; i < 9; ++i) set(SDL_SCANCODE_KP_1 + i, VK_NUMPAD0 + 1 + i, kp_scan[i]);
    set(SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52);
    set(SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53);

    set(SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D);
    set(SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A);
    set(SDL_SCANCODE_LALT, VK_MENU, 0x38);
    set(SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true);
    set(SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true);
    set(SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36);
    set(SDL_SCANCODE_RALT, VK_MENU, 0x38, true);
    set(SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true);
    set(SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true);

    // East-Asian keyboards.
    set(SDL_SCANCODE_LANG1, VK_HANGUL, 0xF2);
    set(SDL_SCANCODE_LANG2, VK_HANJA, 0xF1);
    set(SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102, 0x73);
    set(SDL_SCANCODE_INTERNATIONAL2, VK_KANA, 0x70);
    set(SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5, 0x7D);
    set(SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT, 0x79);
    set(SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT, 0x7B);

    // Media and browser keys.
    set(SDL_SCANCODE_MUTE, VK_VOLUME_MUTE, 0x20, true);
    set(SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN, 0x2E, true);
    set(SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP, 0x30, true);
    set(SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK, 0x19, true);
    set(SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK, 0x10, true);
    set(SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP, 0x24, true);
    set(SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE, 0x22, true);
    set(SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL, 0x6C, true);
    set(SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT, 0x6D, true);
    set(SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1, 0x6B, true);
    set(SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2, 0x21, true);
    set(SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK, 0x6A, true);
    set(SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD, 0x69, true);
    set(SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH, 0x67, true);
    set(SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP, 0x68, true);
    set(SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH, 0x65, true);
    set(SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES, 0x66, true);
    set(SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME, 0x32, true);
    set(SDL_SCANCODE_SLEEP, VK_SLEEP, 0x5F, true);
    // Scancodes not set above keep vk 0, which makes the event translator ignore the key.
    return t;
}

// Constant data, so lookups need no setup call and no lock, and do not depend on the order in
// which static objects are initialized.
constexpr auto kTable = BuildTable();

// Keypad keys without Num Lock: the navigation key printed on them, not extended (that is how
// Windows tells them from the separate navigation block).
UINT NavigationKeyOfKeypad(int sc) {
    // Covers just the ten digits and the point, the keypad keys whose meaning changes with Num
    // Lock.
    switch (sc) {
        case SDL_SCANCODE_KP_0:
            return VK_INSERT;
        case SDL_SCANCODE_KP_1:
            return VK_END;
        case SDL_SCANCODE_KP_2:
            return VK_DOWN;
        case SDL_SCANCODE_KP_3:
            return VK_NEXT;
        case SDL_SCANCODE_KP_4:
            return VK_LEFT;
        case SDL_SCANCODE_KP_5:
            // The middle key has no arrow or paging function; Windows gives it a code of its own.
            return VK_CLEAR;
        case SDL_SCANCODE_KP_6:
            return VK_RIGHT;
        case SDL_SCANCODE_KP_7:
            return VK_HOME;
        case SDL_SCANCODE_KP_8:
            return VK_UP;
        case SDL_SCANCODE_KP_9:
            return VK_PRIOR;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DELETE;
        default:
            // Zero tells KeyFromScancode to keep the table's code, as for keypad Enter and the
            // operators.
            return 0;
    }
}

}  // namespace

// Copies the table row into a KeyCode and then applies Num Lock.
KeyCode KeyFromScancode(int sdl_scancode, bool num_lock) {
    // Scancode 0 is SDL's unknown key. It and values outside the table give an empty KeyCode with
    // vk 0, so the index below is in range.
    if (sdl_scancode <= 0 || sdl_scancode >= SDL_NUM_SCANCODES) return {};
    const Entry& e = kTable[sdl_scancode];
    KeyCode key{e.vk, e.scan, e.extended};
    if (!num_lock) {
        // Only vk changes. Keypad 7 without Num Lock becomes VK_HOME with scan 0x47 and extended
        // false, while the separate Home key has the same vk and scan with extended true.
        if (UINT nav = NavigationKeyOfKeypad(sdl_scancode)) key.vk = nav;
    }
    return key;
}

// Lets the key state hold the two keys of a modifier apart, so that releasing one Shift does not
// clear the other. Key messages still use the generic code.
UINT SidedVirtualKey(const KeyCode& key) {
    switch (key.vk) {
        case VK_SHIFT:
            // Neither Shift key is extended, so the scan code has to decide. The 0x36 must match
            // the right Shift row of the table.
            return key.scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL:
            // Both Ctrl keys have scan code 0x1D and both Alt keys 0x38, so here the extended flag
            // decides.
            return key.extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return key.extended ? VK_RMENU : VK_LMENU;
        default:
            return key.vk;
    }
}

}  // namespace platform::input
