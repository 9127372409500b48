// What the input translation tells the window module (internal to the platform layer).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

namespace platform::window_state {

uint32_t SdlWindowId();
void SetFocused(bool focused);
void SetPointer(int client_x, int client_y);
// True when a motion event at this client position is the arrival of our own pointer warp
// (which is not mouse motion).
bool TakeWarpArrival(int client_x, int client_y);

}  // namespace platform::window_state
