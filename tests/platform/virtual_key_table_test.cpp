// The physical key -> virtual-key table: values are stored in the game's files.
#include "platform/input/virtual_key_table.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Each row pairs an SDL scancode with the virtual key, the PC scan code and the extended flag that
// the table must give. The lookup runs with Num Lock on, its second argument, so the keypad digits
// give the VK_NUMPAD codes.
TEST(VirtualKeyTable, KeysGiveWindowsCodesAndScanCodes) {
    struct Case {
        SDL_Scancode sc;
        UINT vk;
        uint8_t scan;
        // Separates keys that share a scan code: both Enter keys have 0x1C and both Ctrl keys
        // 0x1D, with the flag set for keypad Enter and right Ctrl.
        bool extended;
    };
    // Shift, Ctrl and Alt give the code without a side. Right Shift has a scan code of its own,
    // 0x36, and no extended flag, unlike right Ctrl and right Alt. Pause and Num Lock share 0x45,
    // and there the flag belongs to Num Lock.
    const Case cases[] = {
        {SDL_SCANCODE_A, 'A', 0x1E, false},
        {SDL_SCANCODE_Q, 'Q', 0x10, false},
        {SDL_SCANCODE_M, 'M', 0x32, false},
        {SDL_SCANCODE_Z, 'Z', 0x2C, false},
        {SDL_SCANCODE_1, '1', 0x02, false},
        {SDL_SCANCODE_0, '0', 0x0B, false},
        {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
        {SDL_SCANCODE_F10, VK_F10, 0x44, false},
        {SDL_SCANCODE_F11, VK_F11, 0x57, false},
        {SDL_SCANCODE_F12, VK_F12, 0x58, false},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
        {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
        {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
        {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
        {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
        {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
        {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
        {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
        {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
        {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
        {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
        {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
        {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
        {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
        {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
        {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
        {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
        {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
        {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
        {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
        {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
        {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
        {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
        {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
        {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false},
        {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false},
        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
        {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
        {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
        {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
        {SDL_SCANCODE_LANG1, VK_HANGUL, 0xF2, false},
        {SDL_SCANCODE_LANG2, VK_HANJA, 0xF1, false},
        {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    };
    for (const Case& c : cases) {
        platform::input::KeyCode k = platform::input::KeyFromScancode(c.sc, true);
        EXPECT_EQ(k.vk, c.vk) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(k.scan, c.scan) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(k.extended, c.extended) << SDL_GetScancodeName(c.sc);
    }
}

// With Num Lock off, the keypad digits and the period give navigation keys, while plus stays
// VK_ADD. Keypad 0 then has the same VK_INSERT as the Insert key, and the extended flag, false
// here and true for Insert, is what still tells them apart.
TEST(VirtualKeyTable, KeypadWithoutNumLockGivesNavigationKeys) {
    struct Case {
        SDL_Scancode sc;
        UINT vk;
    };
    const Case cases[] = {{SDL_SCANCODE_KP_0, VK_INSERT},      {SDL_SCANCODE_KP_1, VK_END},
                          {SDL_SCANCODE_KP_2, VK_DOWN},        {SDL_SCANCODE_KP_5, VK_CLEAR},
                          {SDL_SCANCODE_KP_8, VK_UP},          {SDL_SCANCODE_KP_9, VK_PRIOR},
                          {SDL_SCANCODE_KP_PERIOD, VK_DELETE}, {SDL_SCANCODE_KP_PLUS, VK_ADD}};
    for (const Case& c : cases) {
        platform::input::KeyCode k = platform::input::KeyFromScancode(c.sc, false);
        EXPECT_EQ(k.vk, c.vk) << SDL_GetScancodeName(c.sc);
        EXPECT_FALSE(k.extended) << SDL_GetScancodeName(c.sc);
    }
}

TEST(VirtualKeyTable, EveryMappedKeyHasItsOwnCodeAndOutOfRangeIsNothing) {
    // No two keys of the main block share a code, except the two Enter keys and the backslash
    // key of US and ISO keyboards, which Windows also reports alike.
    std::map<UINT, int> seen;
    // Num Lock has to be on, or the keypad would repeat the codes of the navigation keys. The
    // range ends before the modifier keys, whose left and right versions share a code by design.
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc) {
        UINT vk = platform::input::KeyFromScancode(sc, true).vk;
        // Code 0 stands for an unmapped key and would otherwise be counted as a code shared by
        // many.
        if (vk != 0) ++seen[vk];
    }
    // The two shared codes must turn up exactly twice, so losing one key of a pair fails just as a
    // new duplicate does.
    for (auto [vk, count] : seen) EXPECT_EQ(count, vk == VK_RETURN || vk == VK_OEM_5 ? 2 : 1) << "vk " << vk;
    // These two values lie just below and just above the valid scancodes, and must give code 0 and
    // not an entry from outside the table.
    EXPECT_EQ(platform::input::KeyFromScancode(-1, true).vk, 0u);
    EXPECT_EQ(platform::input::KeyFromScancode(SDL_NUM_SCANCODES, true).vk, 0u);
    // The side has to come from the rest of the KeyCode, as vk is the same for both keys of a
    // pair: right Shift differs by scan code, 0x36 against 0x2A, and right Alt by its extended
    // flag.
    EXPECT_EQ(platform::input::SidedVirtualKey(platform::input::KeyFromScancode(SDL_SCANCODE_RSHIFT, true)),
              VK_RSHIFT);
    EXPECT_EQ(platform::input::SidedVirtualKey(platform::input::KeyFromScancode(SDL_SCANCODE_RALT, true)),
              VK_RMENU);
    EXPECT_EQ(platform::input::SidedVirtualKey(platform::input::KeyFromScancode(SDL_SCANCODE_LCTRL, true)),
              VK_LCONTROL);
}

}  // namespace
