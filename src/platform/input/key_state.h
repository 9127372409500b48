// Keyboard and mouse-button state as Windows answers it, kept by the input translation from the
// key messages it posts: the high bit while a key is down, the low bit toggled by every press.
#pragma once

#include "platform/win/virtual_keys.h"

namespace platform {

// Windows' values: 0xFF80 (negative) while down, | 1 while toggled. Generic modifier codes
// (VK_SHIFT, VK_CONTROL, VK_MENU) are down while either side is.
SHORT GetKeyState(int vk);
// 0x8000 while down.
SHORT GetAsyncKeyState(int vk);

namespace input {

// Updates one key (a sided code for modifiers). Returns whether it was down before.
bool SetKeyDown(UINT vk, bool down);
bool IsKeyDown(UINT vk);
// Releases every key (focus loss); toggles stay.
void ReleaseAllKeys();
// Sets a lock key's toggle (the state of Caps/Num/Scroll Lock when the window appears).
void SetKeyToggled(UINT vk, bool toggled);
// Forgets everything (tests, a new window).
void ResetKeyState();

}  // namespace input
}  // namespace platform
