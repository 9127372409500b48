// The moving vehicles of a zone, the zone's timed records, time limits, the second buff set, the
// status-panel event's phases, the speed limit, the version notice, the premium values and the
// quest reward the server chose (MSG_OneValue and MSG_TwoValues are in base/shared_requests.h). The handlers
// are in vehicle_zone_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/shared_requests.h"

inline constexpr int kVehicleIndexes = 15;
inline constexpr int kSecondBuffEntries = 6;

#pragma pack(push, 1)
struct MSG_Vehicle {
    MSG_Header Header;
    int32_t nX;
    int32_t nZ;
    uint16_t wIndex;  // 0..14
    int16_t sState;   // 1, 2 or 3
    uint8_t Unused24[2];
    uint8_t byPlacement;
    uint8_t byKind;  // 1 place; 0 and 2 move
};

struct MSG_ZoneRecords {
    MSG_Header Header;
    uint8_t Records[5][20];  // a 16-bit counter at byte 18 of each
    int32_t nSeconds;
};

struct MSG_SecondBuffSet {
    MSG_Header Header;
    uint16_t wSkill[kSecondBuffEntries];
    uint32_t dwEnd[kSecondBuffEntries];  // server seconds
};

struct MSG_PremiumValues {
    MSG_Header Header;
    int32_t nValue[3];
};
#pragma pack(pop)

static_assert(sizeof(MSG_Vehicle) == 28);
static_assert(offsetof(MSG_Vehicle, wIndex) == 20);
static_assert(offsetof(MSG_Vehicle, sState) == 22);
static_assert(offsetof(MSG_Vehicle, byPlacement) == 26);
static_assert(offsetof(MSG_Vehicle, byKind) == 27);
static_assert(sizeof(MSG_ZoneRecords) == 116);
static_assert(offsetof(MSG_ZoneRecords, nSeconds) == 112);
static_assert(sizeof(MSG_SecondBuffSet) == 48);
static_assert(offsetof(MSG_SecondBuffSet, dwEnd) == 24);
static_assert(sizeof(MSG_PremiumValues) == 24);
