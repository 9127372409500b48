// Physical keys to Windows virtual-key codes. The game stores virtual-key codes in its hot-key
// files, so the mapping follows the key's position on a US keyboard, as the Windows US layout does.
#pragma once

#include <cstdint>

#include "platform/win/virtual_keys.h"

namespace platform::input {

struct KeyCode {
    UINT vk = 0;            // 0: a key the game never sees
    uint8_t scan = 0;       // PC scan code (set 1), bits 16-23 of a key message's lParam
    bool extended = false;  // bit 24 of lParam: the E0-prefixed keys
};

// `sdl_scancode` is an SDL_Scancode. Modifiers give the generic codes of key messages (VK_SHIFT,
// VK_CONTROL, VK_MENU); the right-hand ones are told apart by the extended bit (Ctrl, Alt) or the
// scan code (Shift). With Num Lock off the keypad digits and point give the navigation keys.
KeyCode KeyFromScancode(int sdl_scancode, bool num_lock);

// The left/right virtual-key code of a modifier key message (VK_LSHIFT ...); other keys as given.
UINT SidedVirtualKey(const KeyCode& key);

}  // namespace platform::input
