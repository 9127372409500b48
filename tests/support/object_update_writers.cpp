/*
 * Builds message bodies for object updates as byte vectors, appending fields in order with zeros
 * for padding and unset fields. The offsets noted beside the fields start at 12 for the first byte
 * of the body, so offset 24 is index 12 of the returned vector. Adding or resizing a field shifts
 * all that follow it.
 */
#include "support/object_update_writers.h"

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> ObjectMoveBody(const MoveFields& f) {
    ByteWriter w;
    w.F32(f.x);  // 12
    w.F32(f.z);
    w.Zeros(4);
    // The cast keeps the bit pattern: a heading of -1 is written as 0xFFFF.
    w.U16(static_cast<uint16_t>(f.heading));  // 24
    w.U8(f.flags);
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(static_cast<uint8_t>(f.kind));  // 28
    w.U8(f.vehicle);
    w.Zeros(2);
    return w.Data();
}

std::vector<uint8_t> ObjectModeBody(int8_t state) {
    ByteWriter w;
    // One byte of state and three of padding make a four-byte body.
    w.U8(static_cast<uint8_t>(state));
    w.Zeros(3);
    return w.Data();
}

std::vector<uint8_t> StateIconBody(uint8_t value) {
    ByteWriter w;
    w.U8(value);
    w.Zeros(3);
    return w.Data();
}

std::vector<uint8_t> IdValueBody(uint32_t id, int32_t value) {
    ByteWriter w;
    w.U32(id);
    w.I32(value);
    return w.Data();
}

std::vector<uint8_t> ObjectHpMpBody(int32_t max_hp, int32_t hp, int32_t max_mp, int32_t mp, int32_t mode) {
    ByteWriter w;
    w.I32(max_hp);  // 12
    w.I32(hp);
    w.I32(max_mp);
    w.I32(mp);
    w.I32(mode);  // 28
    return w.Data();
}

std::vector<uint8_t> ObjectGuildNameBody(uint32_t id, int16_t nation, int16_t guild, int16_t guild2,
                                         const std::string& name) {
    ByteWriter w;
    w.U32(id);                             // 12
    w.U16(static_cast<uint16_t>(nation));  // 16
    w.U16(static_cast<uint16_t>(guild));   // 18
    w.U16(static_cast<uint16_t>(guild2));  // 20
    // The three 16-bit values end at 22; two zero bytes bring the name to 24.
    w.Zeros(2);
    w.FixedText(name, 32);  // 24
    return w.Data();
}

std::vector<uint8_t> SpecialCooldownBody(uint32_t remaining_ms, uint8_t entry) {
    ByteWriter w;
    w.U32(remaining_ms);
    w.U8(entry);
    w.Zeros(3);
    return w.Data();
}

std::vector<uint8_t> SpellStartBody(uint32_t skill, int32_t target, float x, float z) {
    ByteWriter w;
    w.U32(skill);  // 12
    w.I32(target);
    w.F32(x);  // 20
    w.F32(z);
    return w.Data();
}

std::vector<uint8_t> SpellCancelBody(uint16_t skill) {
    ByteWriter w;
    w.U16(skill);
    w.Zeros(2);
    return w.Data();
}

std::vector<uint8_t> SkillCooldownBody(int32_t skill, int32_t seconds, int32_t duration_ms) {
    ByteWriter w;
    w.I32(skill);
    w.I32(seconds);
    w.I32(duration_ms);
    return w.Data();
}

std::vector<uint8_t> ObjectRotateBody(int32_t degrees) {
    ByteWriter w;
    w.I32(degrees);
    return w.Data();
}

std::vector<uint8_t> MotionBody(int32_t motion, int32_t variant) {
    ByteWriter w;
    w.I32(motion);
    w.I32(variant);
    return w.Data();
}

std::vector<uint8_t> CastBody(const std::array<uint16_t, 8>& targets, int16_t push) {
    ByteWriter w;
    // Eight ids of two bytes fill 12 to 27, and the padding takes 28 and 29, which puts the push
    // value at 30.
    for (uint16_t id : targets) w.U16(id);  // 12
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(push));  // 30
    return w.Data();
}

std::vector<uint8_t> ObjectActionShortBody(const ActionFields& f) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(f.skill));  // 12
    w.Zeros(2);
    w.F32(0);  // 16
    w.F32(0);
    w.U32(f.delay_ms);  // 24
    // Entry 0, the actor (28), then entry 1, the target (56).
    w.U16(f.actor);
    w.Zeros(14);
    w.I32(-1);
    w.Zeros(8);
    w.U16(f.target);
    w.Zeros(2);
    w.I32(f.damage);  // 60
    w.Zeros(8);
    w.I32(f.target_hp);  // 72
    w.Zeros(8);
    return w.Data();
}

}  // namespace test_support
