// The messages of a character beginning a skill, of an interrupted cast and of a cooldown the
// server sets. The spell start also comes from the client itself: the item use builds one of type 0
// to play an item's skill on the own character. The handlers are in spell_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
// The type of the spell start the item use builds.
inline constexpr uint16_t kLocalSpellStart = 0;

#pragma pack(push, 1)
// The sender id is the caster's.
struct MSG_SpellStart {
    MSG_Header Header;
    uint16_t wSkillId;  // the low half of a 32-bit field
    uint16_t wSkillHigh;
    int32_t nTargetId;
    float fX;  // the point aimed at
    float fZ;
};

// The sender id is the character's.
struct MSG_SpellCancel {
    MSG_Header Header;
    uint16_t wSkillId;
    uint8_t Unused14[2];
};

struct MSG_SkillCooldown {
    MSG_Header Header;
    int32_t nSkillId;
    int32_t nSeconds;
    int32_t nDuration;  // the skill's new cooldown in milliseconds
};
#pragma pack(pop)

static_assert(sizeof(MSG_SpellStart) == 28);
static_assert(offsetof(MSG_SpellStart, wSkillId) == 12);
static_assert(offsetof(MSG_SpellStart, nTargetId) == 16);
static_assert(offsetof(MSG_SpellStart, fX) == 20);
static_assert(offsetof(MSG_SpellStart, fZ) == 24);
static_assert(sizeof(MSG_SpellCancel) == 16);
static_assert(offsetof(MSG_SpellCancel, wSkillId) == 12);
static_assert(sizeof(MSG_SkillCooldown) == 24);
static_assert(offsetof(MSG_SkillCooldown, nSkillId) == 12);
static_assert(offsetof(MSG_SkillCooldown, nSeconds) == 16);
static_assert(offsetof(MSG_SkillCooldown, nDuration) == 20);

// The slot (0..9) of a Pran skill for a Pran of that class code; -1 when the id is no Pran skill of
// the class (the class bases are 5761, 5861 and 5961 for the families 6, 7 and 8).
int PranSkillSlot(int nSkillId, int nPranClass);
