// The game clock's time of this frame for code that may run before the clock exists.
#pragma once

#include "platform/win/win_types.h"

// The clock's current time in milliseconds; 0 while there is no clock.
DWORD GameTime();
