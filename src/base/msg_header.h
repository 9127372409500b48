// The 12-byte head of every message in both directions, little-endian. Byte-packed, so that a
// message can be read in place at any offset of a receive buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MSG_Header {
    uint16_t Size;  // whole message, head included
    uint8_t Checksum;
    uint8_t KeyByte;
    uint16_t SenderId;
    uint16_t Type;
    uint32_t TimeStamp;  // game clock, milliseconds
};
#pragma pack(pop)
static_assert(sizeof(MSG_Header) == 12);
static_assert(offsetof(MSG_Header, Size) == 0);
static_assert(offsetof(MSG_Header, Checksum) == 2);
static_assert(offsetof(MSG_Header, KeyByte) == 3);
static_assert(offsetof(MSG_Header, SenderId) == 4);
static_assert(offsetof(MSG_Header, Type) == 6);
static_assert(offsetof(MSG_Header, TimeStamp) == 8);

// The largest message a receiver takes; a sender frames at most 19999 bytes, in whole words.
inline constexpr int MAX_MESSAGE_SIZE = 20000;
inline constexpr int MAX_SEND_MESSAGE_SIZE = 19999;
inline constexpr int MIN_MESSAGE_SIZE = 12;
