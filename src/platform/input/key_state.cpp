/*
 * Holds a down bit and a toggle bit for each of 256 key codes. SetKeyDown feeds the table from key
 * events, and the query functions read it through Down and Toggled, which answer false for codes
 * outside the table.
 */
#include "platform/input/key_state.h"

#include <array>

namespace platform {
namespace {

struct KeyBits {
    bool down = false;
    bool toggled = false;
};

std::array<KeyBits, 256> g_keys;

// A generic modifier is derived from its two sides, so releasing one Shift while the other is held
// still reads as down.
bool Down(int vk) {
    switch (vk) {
        case VK_SHIFT:
            return g_keys[VK_LSHIFT].down || g_keys[VK_RSHIFT].down;
        case VK_CONTROL:
            return g_keys[VK_LCONTROL].down || g_keys[VK_RCONTROL].down;
        case VK_MENU:
            return g_keys[VK_LMENU].down || g_keys[VK_RMENU].down;
        default:
            return vk >= 0 && vk < 256 && g_keys[vk].down;
    }
}

bool Toggled(int vk) {
    return vk >= 0 && vk < 256 && g_keys[vk].toggled;
}

}  // namespace

SHORT GetKeyState(int vk) {
    // Down and toggled gives 0xFF81, which is -127 as a SHORT; down alone gives -128.
    int value = (Down(vk) ? 0xFF80 : 0) | (Toggled(vk) ? 1 : 0);
    return static_cast<SHORT>(static_cast<uint16_t>(value));
}

SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>(Down(vk) ? 0x8000 : 0);
}

namespace input {

bool SetKeyDown(UINT vk, bool down) {
    if (vk >= 256) return false;
    KeyBits& k = g_keys[vk];
    bool was = k.down;
    // Only the change from up to down toggles, so auto-repeat leaves the toggle alone.
    if (down && !was) {
        k.toggled = !k.toggled;
        // The generic code of a modifier toggles with either side, as Windows keeps it.
        if (vk == VK_LSHIFT || vk == VK_RSHIFT) g_keys[VK_SHIFT].toggled = !g_keys[VK_SHIFT].toggled;
        if (vk == VK_LCONTROL || vk == VK_RCONTROL) g_keys[VK_CONTROL].toggled = !g_keys[VK_CONTROL].toggled;
        if (vk == VK_LMENU || vk == VK_RMENU) g_keys[VK_MENU].toggled = !g_keys[VK_MENU].toggled;
    }
    k.down = down;
    return was;
}

bool IsKeyDown(UINT vk) {
    return Down(static_cast<int>(vk));
}

void ReleaseAllKeys() {
    for (KeyBits& k : g_keys) k.down = false;
}

void SetKeyToggled(UINT vk, bool toggled) {
    if (vk < 256) g_keys[vk].toggled = toggled;
}

void ResetKeyState() {
    g_keys.fill(KeyBits{});
}

}  // namespace input
}  // namespace platform
