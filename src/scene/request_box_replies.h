// The replies only the request boxes send, one packed record per message type, with the offsets the
// server reads asserted. The boxes' other replies use the shared records (base/shared_requests.h)
// or, for a bare header, SendHeaderOnly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/msg_header.h"

#pragma pack(push, 1)

// 0x244F, 0x2450: the item chosen from the five-per-page list (its 16-bit id, widened).
struct MSG_ListItemChoice {
    MSG_Header Header;
    int32_t nItemId;
};

// 0x2016: the box's value and the world scene's text (120 bytes as they stand).
struct MSG_TextAnswer {
    MSG_Header Header;
    int32_t nValue;
    char szText[120];
};

// 0x305F: six 16-bit values of the world scene.
struct MSG_ShortValues6 {
    MSG_Header Header;
    int16_t sValues[6];
};

// 0x308C: six bytes of the world scene.
struct MSG_ByteValues6 {
    MSG_Header Header;
    uint8_t byValues[6];
    uint8_t Unused18[2];
};

// 0x30A0: three bytes of the world scene.
struct MSG_ByteValues3 {
    MSG_Header Header;
    uint8_t byValues[3];
    uint8_t Unused15;
};

// 0x3C7A: the world scene's value and the four-digit number the player chose.
struct MSG_ItemRequestPromptAnswer {
    MSG_Header Header;
    uint8_t byValue;
    uint8_t Unused13;
    int16_t sNumber;
    uint8_t Unused16[8];
};

#pragma pack(pop)

static_assert(sizeof(MSG_ListItemChoice) == 16);
static_assert(offsetof(MSG_ListItemChoice, nItemId) == 12);
static_assert(sizeof(MSG_TextAnswer) == 136);
static_assert(offsetof(MSG_TextAnswer, nValue) == 12);
static_assert(offsetof(MSG_TextAnswer, szText) == 16);
static_assert(sizeof(MSG_ShortValues6) == 24);
static_assert(offsetof(MSG_ShortValues6, sValues) == 12);
static_assert(sizeof(MSG_ByteValues6) == 20);
static_assert(offsetof(MSG_ByteValues6, byValues) == 12);
static_assert(sizeof(MSG_ByteValues3) == 16);
static_assert(offsetof(MSG_ByteValues3, byValues) == 12);
static_assert(sizeof(MSG_ItemRequestPromptAnswer) == 24);
static_assert(offsetof(MSG_ItemRequestPromptAnswer, byValue) == 12);
static_assert(offsetof(MSG_ItemRequestPromptAnswer, sNumber) == 14);
