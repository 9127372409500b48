// The requests the quick slots, the potions and the small combat-side services send besides the
// item use (field/items/item_use_messages.h): the range settings, the text post, the option change and the
// server-kept option.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "field/items/item_use_messages.h"

inline constexpr int kTextPostNameSize = 16;
inline constexpr int kTextPostTitleSize = 32;
inline constexpr int kTextPostBodySize = 512;
inline constexpr int kTextPostAttachments = 5;

#pragma pack(push, 1)
struct MSG_RangeSettings {
    MSG_Header Header;
    uint16_t wFirst;   // 5..15
    uint16_t wSecond;  // 10..20
};

struct MSG_TextPost {
    MSG_Header Header;
    char szRecipient[kTextPostNameSize];
    char szTitle[kTextPostTitleSize];
    char szBody[kTextPostBodySize];
    int32_t nAmount;
    uint8_t byAttachments[kTextPostAttachments];  // bag slots, 255 none
    uint8_t Unused581[3];
};

struct MSG_OptionChange {
    MSG_Header Header;
    int32_t nMode;
    int32_t nSlot[3];
};

struct MSG_ServerOption {
    MSG_Header Header;
    int32_t nValue;
};
#pragma pack(pop)

static_assert(sizeof(MSG_RangeSettings) == 16);
static_assert(offsetof(MSG_RangeSettings, wSecond) == 14);
static_assert(sizeof(MSG_TextPost) == 584);
static_assert(offsetof(MSG_TextPost, szTitle) == 28);
static_assert(offsetof(MSG_TextPost, szBody) == 60);
static_assert(offsetof(MSG_TextPost, nAmount) == 572);
static_assert(offsetof(MSG_TextPost, byAttachments) == 576);
static_assert(sizeof(MSG_OptionChange) == 28);
static_assert(sizeof(MSG_ServerOption) == 16);
