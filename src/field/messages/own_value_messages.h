// The own character's numbers that are not items (attributes and speed, learned skills, level and
// experience, base stats) and the whole Pran record. The handlers are in own_value_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "scene/login_messages.h"

#pragma pack(push, 1)
// The values the stat detail texts show, the movement speed and two values shown as they are.
struct MSG_CharacterAttributes {
    MSG_Header Header;
    int16_t sValue140[4];  // record 140..146
    int32_t nValue154;
    int16_t sValue158;
    int16_t sSpeed;
    int16_t sSecondSpeed;
    int32_t nValue148;
    int16_t sValue152;
    int16_t sValue160;
    uint8_t Unused38[2];
    int16_t sShown40;
    int16_t sShown42;
};

struct MSG_LearnedSkills {
    MSG_Header Header;
    uint8_t Bits[120];
    int16_t sSkillPoints;
    uint8_t Unused134[2];
};

// The level, the experience and the growth value with its cycle mark (record 4576..4585).
struct MSG_CharacterPoints {
    MSG_Header Header;
    int16_t sLevel;
    uint8_t Unused14[2];
    uint32_t dwExp[2];  // low half first
    int16_t sCycleMark;
    uint8_t Unused26[6];
    uint32_t dwGrowth[2];
};

// The five base stats and the points still to spend.
struct MSG_BaseStats {
    MSG_Header Header;
    int16_t sStat[5];
    uint8_t Unused22[2];
    int16_t sFreeStatPoints;
    int16_t sSkillPoints;
};

// The Pran record: the account block of character selection, then four values of its own.
struct MSG_PranRecord {
    MSG_AccountBlock Block;
    int32_t nSkillCooldown[10];  // seconds left
};
#pragma pack(pop)

static_assert(sizeof(MSG_CharacterAttributes) == 44);
static_assert(offsetof(MSG_CharacterAttributes, nValue154) == 20);
static_assert(offsetof(MSG_CharacterAttributes, sValue158) == 24);
static_assert(offsetof(MSG_CharacterAttributes, sSpeed) == 26);
static_assert(offsetof(MSG_CharacterAttributes, sSecondSpeed) == 28);
static_assert(offsetof(MSG_CharacterAttributes, nValue148) == 30);
static_assert(offsetof(MSG_CharacterAttributes, sValue152) == 34);
static_assert(offsetof(MSG_CharacterAttributes, sValue160) == 36);
static_assert(offsetof(MSG_CharacterAttributes, sShown40) == 40);
static_assert(offsetof(MSG_CharacterAttributes, sShown42) == 42);
static_assert(sizeof(MSG_LearnedSkills) == 136);
static_assert(offsetof(MSG_LearnedSkills, sSkillPoints) == 132);
static_assert(sizeof(MSG_CharacterPoints) == 40);
static_assert(offsetof(MSG_CharacterPoints, dwExp) == 16);
static_assert(offsetof(MSG_CharacterPoints, sCycleMark) == 24);
static_assert(offsetof(MSG_CharacterPoints, dwGrowth) == 32);
static_assert(sizeof(MSG_BaseStats) == 28);
static_assert(offsetof(MSG_BaseStats, sStat) == 12);
static_assert(offsetof(MSG_BaseStats, sFreeStatPoints) == 24);
static_assert(offsetof(MSG_BaseStats, sSkillPoints) == 26);
static_assert(sizeof(MSG_PranRecord) == 1280);
static_assert(offsetof(MSG_PranRecord, nSkillCooldown) == 1240);
// The two 16-bit values after the block's equipment and bag.
inline constexpr size_t kPranValue1236 = 1236;
inline constexpr size_t kPranValue1238 = 1238;

// The own walking speed of the attributes' speed: 45 at most while the server limits speed, and
// the scene's walk never faster than 70.
int LimitedSpeed(int nSpeed, int nSpeedCap);
int WalkingSpeed(int nSpeed);
