// The small messages that move another character's body: a facing to turn to, a motion to play (two
// forms: one filtered by the character's current motion, one not), and a cast that strikes up to
// eight targets. In each the header's sender id is the acting character. The handlers are in
// motion_messages.cpp; the action result 0x1002 in action_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

inline constexpr int kCastTargets = 8;

#pragma pack(push, 1)
struct MSG_ObjectRotate {
    MSG_Header Header;
    int32_t nDegrees;
};

// Both motion messages.
struct MSG_Motion {
    MSG_Header Header;
    int32_t nMotion;
    int32_t nVariant;
};

struct MSG_Cast {
    MSG_Header Header;
    uint16_t wTargetId[kCastTargets];  // 0 none
    uint8_t Unused28[2];
    int16_t sPush;
};
#pragma pack(pop)

static_assert(sizeof(MSG_ObjectRotate) == 16);
static_assert(offsetof(MSG_ObjectRotate, nDegrees) == 12);
static_assert(sizeof(MSG_Motion) == 20);
static_assert(offsetof(MSG_Motion, nMotion) == 12);
static_assert(offsetof(MSG_Motion, nVariant) == 16);
static_assert(sizeof(MSG_Cast) == 32);
static_assert(offsetof(MSG_Cast, wTargetId) == 12);
static_assert(offsetof(MSG_Cast, sPush) == 30);

// Whether a character whose current motion (read as a signed byte) is `nCurrent` plays the motion
// the server sends: from the idles (below 3), 22, 39 to 43 and 59 on. From 36 it plays 41 instead;
// the moving, attacking and reacting motions between keep playing.
bool TakesServerMotion(int nCurrent);
