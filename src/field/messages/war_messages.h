// The war server's messages: the war mode, three countdowns, five nation gauges, the nation
// standing and five gauge pairs. The handlers are in war_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// The war server's number among the channels.
inline constexpr int kWarServer = 15;
inline constexpr int kWarNations = 5;

#pragma pack(push, 1)
struct MSG_WarMode {
    MSG_Header Header;
    int32_t nSeconds;
    int32_t nMode;  // 0: the war ends
};

struct MSG_WarCountdowns {
    MSG_Header Header;
    int32_t nSeconds[3];
};

// The gauges in percent, and the standing's grade of each nation 1..5.
struct MSG_WarNationBytes {
    MSG_Header Header;
    uint8_t byValue[kWarNations];
    uint8_t Unused17[3];
};

struct MSG_WarGaugePairs {
    MSG_Header Header;
    int32_t nValue[kWarNations];
    int32_t nMax[kWarNations];
};
#pragma pack(pop)

static_assert(sizeof(MSG_WarMode) == 20);
static_assert(offsetof(MSG_WarMode, nMode) == 16);
static_assert(sizeof(MSG_WarCountdowns) == 24);
static_assert(sizeof(MSG_WarNationBytes) == 20);
static_assert(sizeof(MSG_WarGaugePairs) == 52);
static_assert(offsetof(MSG_WarGaugePairs, nMax) == 32);

// "%d %s" of a duration in seconds: below a minute the seconds with text 78, below an hour the
// minutes with text 79, below a day the hours with text 80 when `bHours` is set; past the largest
// unit the text is empty. `bTrailingSpace` adds the space the per-frame countdown keeps.
void FormatWarDuration(char* szOut, size_t nSize, int32_t nSeconds, bool bHours, bool bTrailingSpace);
