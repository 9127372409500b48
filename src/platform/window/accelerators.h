// Keyboard accelerators. The input translation applies the installed table to every key-down
// before it posts it: a match posts WM_COMMAND (command id in the low word, 1 in the high word)
// and swallows the key-down and its character, as TranslateAccelerator does in a Windows loop.
#pragma once

#include <span>

#include "platform/win/win_types.h"

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY plus the modifiers that must be down (the others must be up)
    WORD key;    // virtual-key code
    WORD cmd;
};

namespace platform {

// Replaces the table (an empty span removes it). Only FVIRTKEY entries are matched.
void SetAcceleratorTable(std::span<const ACCEL> entries);
// The command of a key-down with the given modifiers, or -1.
int FindAccelerator(UINT vk, bool shift, bool ctrl, bool alt);

}  // namespace platform
