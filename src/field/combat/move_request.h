// The own character's move request: one step of a walk as the server hears it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

#pragma pack(push, 1)
// The sender is the own id.
struct MSG_Move {
    MSG_Header Header;
    float fX;  // the step point; on a vehicle the deck point plus the vehicle's offset
    float fZ;
    uint8_t Zero20[6];
    // 0 normal, 4 the special kind 25, 8 the stop form; 0x10 a repeated direction or a split's
    // second half.
    uint8_t byForm;
    uint8_t bySpeed;
    uint8_t byMoveKind;
    uint8_t byVehicleKey;  // 0 on the ground
    uint8_t Zero30[2];
};
#pragma pack(pop)

static_assert(sizeof(MSG_Move) == 32);
static_assert(offsetof(MSG_Move, fX) == 12);
static_assert(offsetof(MSG_Move, byForm) == 26);
static_assert(offsetof(MSG_Move, byVehicleKey) == 29);

inline constexpr uint8_t kMoveFormSpecial = 4;
inline constexpr uint8_t kMoveFormStop = 8;
inline constexpr uint8_t kMoveFormRepeat = 0x10;
