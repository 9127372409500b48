// Builders of the messages that keep characters in view up to date (moves, states, stances, points,
// nation labels, spell starts, cancels, cooldowns, motions, casts and action results), written byte
// by byte from the wire layout (not from the client's records). Each gives the body after the
// 12-byte head; WithHead (writers/message_writers.h) makes the whole message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct MoveFields {
    float x = 0;
    float z = 0;
    int16_t heading = 0;
    uint8_t flags = 0;  // bit 0 placed, bit 1 party mark, bit 2 run
    int8_t speed = 20;
    int8_t kind = 0;
    uint8_t vehicle = 0;
};
// 0x30BF (20 bytes).
std::vector<uint8_t> ObjectMoveBody(const MoveFields& fields);
// 0x3007 (4 bytes) and 0x104F (4 bytes).
std::vector<uint8_t> ObjectModeBody(int8_t state);
std::vector<uint8_t> StateIconBody(uint8_t value);
// 0x100D and 0x1017 (8 bytes each): a 32-bit id and a 32-bit value.
std::vector<uint8_t> IdValueBody(uint32_t id, int32_t value);
// 0x1003 (20 bytes).
std::vector<uint8_t> ObjectHpMpBody(int32_t max_hp, int32_t hp, int32_t max_mp, int32_t mp, int32_t mode);
// 0x1030 (44 bytes: the guild name in a 32-byte field).
std::vector<uint8_t> ObjectGuildNameBody(uint32_t id, int16_t nation, int16_t guild, int16_t guild2,
                                         const std::string& name);
// 0x104C (8 bytes).
std::vector<uint8_t> SpecialCooldownBody(uint32_t remaining_ms, uint8_t entry);
// 0x3020 (16 bytes), 0x3027 (4 bytes) and 0x10B0 (12 bytes).
std::vector<uint8_t> SpellStartBody(uint32_t skill, int32_t target, float x, float z);
std::vector<uint8_t> SpellCancelBody(uint16_t skill);
std::vector<uint8_t> SkillCooldownBody(int32_t skill, int32_t seconds, int32_t duration_ms);
// 0x3005 (4 bytes), 0x3004 and 0x301F (8 bytes), 0x30C0 (20 bytes).
std::vector<uint8_t> ObjectRotateBody(int32_t degrees);
std::vector<uint8_t> MotionBody(int32_t motion, int32_t variant);
std::vector<uint8_t> CastBody(const std::array<uint16_t, 8>& targets, int16_t push);

// The short (84-byte) action result after its head (72 bytes): the actor and one target, the
// target's damage and hit points after the action.
struct ActionFields {
    int16_t skill = 0;
    uint32_t delay_ms = 0;
    uint16_t actor = 0;
    uint16_t target = 0;
    int32_t damage = 0;
    int32_t target_hp = -1;
};
std::vector<uint8_t> ObjectActionShortBody(const ActionFields& fields);

}  // namespace test_support
