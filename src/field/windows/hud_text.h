// The remaining-time texts of the head-up display and the window countdowns: a time in the
// largest fitting unit of the text table (seconds 78, minutes 79, hours 80, days 81, 30-day
// months 82).
#pragma once

#include <cstddef>

#include "platform/win/win_types.h"

namespace hud_text {

struct RemainingTime {
    int nValue;
    int nUnitText;
};

// The whole seconds of `dwRemainingMs` in their unit; below a minute the seconds are rounded up
// when bRoundSecondsUp (s + 1), else shown as they are.
RemainingTime SplitRemaining(DWORD dwRemainingMs, bool bRoundSecondsUp);

// "%d%s " with the seconds rounded up, cut to 14 bytes: the cooldown shades' text.
void FormatRemaining(char* szOut, size_t nSize, DWORD dwRemainingMs);

}  // namespace hud_text
