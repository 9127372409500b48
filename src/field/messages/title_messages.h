// The own character's titles (gained, all bits at once, the one shown over a character), its six
// skill presets and single 16-bit values of its record the tooltips read. The handlers are in
// title_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// Four level bits per title, two titles a byte.
inline constexpr int kTitleBitsSize = 128;
inline constexpr int kSkillPresetBytes = 96;

#pragma pack(push, 1)
struct MSG_TitleGained {
    MSG_Header Header;
    int32_t nTitle;  // 0..255
    int32_t nLevel;  // 0..3
};

struct MSG_TitleFlags {
    MSG_Header Header;
    uint8_t byBits[kTitleBitsSize];
};

// The header's sender id is the character (a player).
struct MSG_ObjectTitleText {
    MSG_Header Header;
    int32_t nTitle;  // its low byte is also the own selected title
    int32_t nLevel;
};

struct MSG_SkillPresets {
    MSG_Header Header;
    uint8_t byPresets[kSkillPresetBytes];  // six 16-byte presets
};

struct MSG_CharacterValue {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValue;  // kept as 16 bits (kind 25: 8 bits)
    int32_t nIndex;  // kinds 8, 14 and 16
};
#pragma pack(pop)

static_assert(sizeof(MSG_TitleGained) == 20);
static_assert(offsetof(MSG_TitleGained, nLevel) == 16);
static_assert(sizeof(MSG_TitleFlags) == 140);
static_assert(sizeof(MSG_ObjectTitleText) == 20);
static_assert(offsetof(MSG_ObjectTitleText, nLevel) == 16);
static_assert(sizeof(MSG_SkillPresets) == 108);
static_assert(sizeof(MSG_CharacterValue) == 24);
static_assert(offsetof(MSG_CharacterValue, nValue) == 16);
static_assert(offsetof(MSG_CharacterValue, nIndex) == 20);

// The offset in the own character record that a character value of this kind and index writes
// (a 16-bit field, the byte 4479 for kind 25); -1 for a kind that writes nothing or an index past
// the kind's run of fields.
int CharacterValueOffset(int nKind, int nIndex);
