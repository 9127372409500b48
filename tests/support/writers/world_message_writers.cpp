/*
 * Builds the bytes of server messages for tests, one function a message. A ByteWriter lays the
 * body out field by field, and WithHead puts a 12-byte head with the type, an object id and a time
 * in front. The numbers in the trailing comments therefore count from the start of the message,
 * and a body begins at 12. Nothing checks these offsets while writing: gaps are filled with zeros,
 * short lists are padded to their fixed length, and a field added or widened moves whatever
 * follows it.
 */
#include "support/writers/world_message_writers.h"

#include <algorithm>
#include <cstring>

#include "support/writers.h"

namespace test_support {

// Writes the long spawn form, which ends at byte 508. The id and the time are not part of it;
// SpawnObjectMessage passes them to the head.
std::vector<uint8_t> SpawnObjectBody(const SpawnFields& f) {
    ByteWriter w;
    w.FixedText(f.name, 16);                                          // 12
    for (int16_t item : f.items) w.U16(static_cast<uint16_t>(item));  // 28
    // Two refine values share a byte, the even index in the low half and the odd one in the high
    // half: 7 and 9 give 0x97. Values above 15 lose their upper bits. Ten values make five bytes,
    // and three zeros bring x to 56.
    for (int i = 0; i < 10; i += 2)                                   // 48
        w.U8(static_cast<uint8_t>((f.refine[i] & 0x0F) | (f.refine[i + 1] << 4)));
    w.Zeros(3);
    w.F32(f.x);  // 56
    w.F32(f.z);
    w.U16(static_cast<uint16_t>(f.facing));  // 64
    w.U16(f.value66);
    // Both maxima come before both current values here, unlike in HpMpMessage, which goes pair by
    // pair.
    w.I32(f.max_hp);  // 68
    w.I32(f.max_mp);
    w.I32(f.hp);
    w.I32(f.mp);
    w.U8(static_cast<uint8_t>(f.value84));  // 84
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(f.appear_flags);
    for (uint8_t b : f.shape) w.U8(b);         // 87
    w.U16(static_cast<uint16_t>(f.npc_code));  // 90
    w.U8(static_cast<uint8_t>(f.stance));
    w.U8(static_cast<uint8_t>(f.relation));
    w.U16(static_cast<uint16_t>(f.set_item));  // 94
    w.Bytes(f.buffs);                          // 96..455
    w.FixedText(f.guild, 32);                  // 456
    // Nation in the top four bits, title in the lower twelve: nation 2 and title 5 give 0x2005. A
    // raw value of 0 or more replaces the packed one, so a test can send bits that the two fields
    // would not produce.
    const int nation_title =
        f.raw_nation_title >= 0 ? f.raw_nation_title : ((f.nation & 0xF) << 12) | (f.title & 0xFFF);
    w.U16(static_cast<uint16_t>(nation_title));  // 488
    w.U16(f.value490);
    w.U8(f.level);  // 492
    w.U8(f.kind);
    w.U16(static_cast<uint16_t>(f.aura));  // 494
    w.U8(f.second_flags);                  // 496
    w.U8(static_cast<uint8_t>(f.motion));
    w.U8(f.cell_kind);
    w.U8(static_cast<uint8_t>(f.band_count));
    w.U8(f.tint);  // 500
    w.U8(f.value501);
    w.U8(f.vehicle_key);
    w.U8(0);
    w.U8(f.title_text[0]);  // 504
    w.U8(f.title_text[1]);
    w.U16(static_cast<uint16_t>(f.faction));  // 506
    return w.Data();
}

std::vector<uint8_t> SpawnObjectMessage(const SpawnFields& f) {
    return WithHead(world_type::kSpawnObject, f.id, f.time, SpawnObjectBody(f));
}

// The short form ends at byte 84. It takes the same fields as the long one but keeps only the
// first eight items, sends a number in place of the name, gives the nation a byte of its own, and
// leaves out the title, the guild and the buffs. The order differs too, so a change to one body
// does not carry over to the other.
std::vector<uint8_t> SpawnObjectShortBody(const SpawnFields& f, int16_t name_number) {
    ByteWriter w;
    for (int i = 0; i < 8; ++i) w.U16(static_cast<uint16_t>(f.items[static_cast<size_t>(i)]));  // 12
    w.F32(f.x);                                                                                 // 28
    w.F32(f.z);
    w.U16(static_cast<uint16_t>(f.facing));  // 36
    w.U16(f.value66);
    w.I32(f.max_hp);  // 40
    w.I32(f.max_mp);
    w.I32(f.hp);
    w.I32(f.mp);
    w.U8(static_cast<uint8_t>(f.value84));  // 56
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(f.level);  // 58
    w.U8(f.kind);
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(f.npc_code));  // 62
    w.U8(static_cast<uint8_t>(f.stance));      // 64
    w.U8(static_cast<uint8_t>(f.relation));
    w.U8(f.second_flags);  // 66
    w.U8(static_cast<uint8_t>(f.motion));
    w.U8(f.appear_flags);  // 68
    w.U8(f.shape[0]);      // 69
    w.U8(f.shape[1]);
    w.U8(f.shape[2]);   // 71
    w.U8(f.cell_kind);  // 72
    w.U8(0);
    w.U8(f.value501);                           // 74
    w.U8(static_cast<uint8_t>(f.nation));       // 75
    w.U16(static_cast<uint16_t>(name_number));  // 76
    w.U16(static_cast<uint16_t>(f.faction));    // 78
    w.U16(f.value490);                          // 80
    w.Zeros(2);
    return w.Data();
}

std::vector<uint8_t> SpawnObjectShortMessage(const SpawnFields& f, int16_t name_number) {
    return WithHead(world_type::kSpawnObjectShort, f.id, f.time, SpawnObjectShortBody(f, name_number));
}

// The object is named in the body, which is why RemoveObjectMessage leaves the head's id at 0. Two
// zeros after the 16-bit id put the kind at 16.
std::vector<uint8_t> RemoveObjectBody(uint16_t id, int32_t kind) {
    ByteWriter w;
    w.U16(id);
    w.Zeros(2);
    w.I32(kind);
    return w.Data();
}

std::vector<uint8_t> RemoveObjectMessage(uint16_t id, int32_t kind) {
    return WithHead(world_type::kRemoveObject, 0, 0, RemoveObjectBody(id, kind));
}

std::vector<uint8_t> RelationFlagMessage(uint32_t id, uint32_t flag) {
    ByteWriter w;
    w.U32(id);
    w.U32(flag);
    return WithHead(world_type::kObjectStateByte, 0, 0, w.Data());
}

// value14 and value16 are called after their offsets: the id takes 12 and 13, so they land at
// bytes 14 and 16. Three zeros round the body up to 8 bytes.
std::vector<uint8_t> ObjectValuesMessage(uint16_t id, uint16_t value14, uint8_t value16) {
    ByteWriter w;
    w.U16(id);
    w.U16(value14);
    w.U8(value16);
    w.Zeros(3);
    return WithHead(world_type::kObjectValues, 0, 0, w.Data());
}

// Goes out under the type kObjectTitle, although what it carries is an id and a count; search for
// that constant to find the receiving side.
std::vector<uint8_t> BandCountMessage(uint32_t id, uint32_t count) {
    ByteWriter w;
    w.U32(id);
    w.U32(count);
    return WithHead(world_type::kObjectTitle, 0, 0, w.Data());
}

std::vector<uint8_t> VehicleGoneMessage(uint16_t key) {
    ByteWriter w;
    w.U16(key);
    w.Zeros(2);
    return WithHead(world_type::kSpecialObjectGone, 0, 0, w.Data());
}

namespace {

// Shared by the two action messages, which have the same type and differ only in the number of
// entries. That leaves the length to tell them apart: 28 + 9 * 28 = 280 bytes against 28 + 2 * 28
// = 84.
std::vector<uint8_t> ObjectAction(const ObjectActionFields& f, int entries) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(f.skill));  // 12
    w.U8(f.stagger);
    w.U8(0);
    w.F32(f.x);  // 16
    w.F32(f.z);
    w.U32(f.delay);                      // 24
    // An entry takes 28 bytes, so entry 1 starts at 56. Entries the test did not fill are written
    // as they stand in `f`, which must hold at least `entries` of them.
    for (int i = 0; i < entries; ++i) {  // 28 + 28 i
        const ActionEntryFields& e = f.entries[static_cast<size_t>(i)];
        w.U16(e.id);
        w.U8(e.hit_kind);
        w.U8(e.motion);
        w.I32(e.damage);
        w.I32(e.damage2);
        w.U16(e.hit_value);
        w.Zeros(2);
        w.I32(e.hp_after);
        w.F32(e.x);
        w.F32(e.z);
    }
    return WithHead(world_type::kObjectAction, f.sender, f.time, w.Data());
}

}  // namespace

std::vector<uint8_t> ObjectActionMessage(const ObjectActionFields& f) {
    return ObjectAction(f, 9);
}

std::vector<uint8_t> ObjectActionShortMessage(const ObjectActionFields& f) {
    return ObjectAction(f, 2);
}

// The caster travels in the head and the target in the body, as a full 32 bits at 16; the zeros
// after the skill put it there.
std::vector<uint8_t> SpellStartMessage(const SpellStartFields& f) {
    ByteWriter w;
    w.U16(f.skill);  // 12
    w.Zeros(2);
    w.U32(f.target);  // 16
    w.F32(f.x);       // 20
    w.F32(f.z);
    return WithHead(world_type::kSpellStart, f.caster, 0, w.Data());
}

std::vector<uint8_t> SpellCancelMessage(uint16_t caster, uint16_t skill) {
    ByteWriter w;
    w.U16(skill);
    w.Zeros(2);
    return WithHead(world_type::kSpellCancel, caster, 0, w.Data());
}

std::vector<uint8_t> SkillCooldownMessage(int32_t skill, int32_t seconds, int32_t duration_ms) {
    ByteWriter w;
    w.I32(skill);
    w.I32(seconds);
    w.I32(duration_ms);
    return WithHead(world_type::kSkillCooldown, 0, 0, w.Data());
}

// The moving object is named in the head. Four zeros separate the position from the heading at 24,
// and two more at the end bring the message to 32 bytes.
std::vector<uint8_t> ObjectMoveMessage(const ObjectMoveFields& f) {
    ByteWriter w;
    w.F32(f.x);  // 12
    w.F32(f.z);
    w.Zeros(4);
    w.U16(static_cast<uint16_t>(f.heading));  // 24
    w.U8(f.flags);
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(static_cast<uint8_t>(f.move_kind));  // 28
    w.U8(f.vehicle);
    w.Zeros(2);
    return WithHead(world_type::kObjectMove, f.id, 0, w.Data());
}

std::vector<uint8_t> ObjectStateMessage(uint16_t id, uint8_t state) {
    ByteWriter w;
    w.U8(state);
    w.Zeros(3);
    return WithHead(world_type::kObjectState, id, 0, w.Data());
}

std::vector<uint8_t> StanceMessage(uint32_t id, uint32_t stance) {
    ByteWriter w;
    w.U32(id);
    w.U32(stance);
    return WithHead(world_type::kObjectStance, 0, 0, w.Data());
}

// Maximum and current value alternate, HP first and MP second. Swapping the middle two fields
// would still give a message of the right length, but with wrong figures.
std::vector<uint8_t> HpMpMessage(const HpMpFields& f) {
    ByteWriter w;
    w.I32(f.max_hp);  // 12
    w.I32(f.hp);
    w.I32(f.max_mp);
    w.I32(f.mp);
    w.I32(f.display_mode);  // 28
    return WithHead(world_type::kObjectHpMp, f.id, 0, w.Data());
}

std::vector<uint8_t> ItemUseResultMessage(uint32_t id, uint32_t value) {
    ByteWriter w;
    w.U32(id);
    w.U32(value);
    return WithHead(world_type::kItemUseEffect, 0, 0, w.Data());
}

// The id stands in the body as 32 bits and the head's id stays 0. Two zeros after guild2 put the
// name at 24, and the message ends at 56.
std::vector<uint8_t> NationLabelMessage(const NationLabelFields& f) {
    ByteWriter w;
    w.U32(f.id);  // 12
    w.U16(static_cast<uint16_t>(f.nation));
    w.U16(f.guild);
    w.U16(f.guild2);  // 20
    w.Zeros(2);
    w.FixedText(f.guild_name, 32);  // 24
    return WithHead(world_type::kObjectGuildName, 0, 0, w.Data());
}

std::vector<uint8_t> SpecialCooldownMessage(uint32_t remaining_ms, uint8_t entry) {
    ByteWriter w;
    w.U32(remaining_ms);
    w.U8(entry);
    w.Zeros(3);
    return WithHead(world_type::kSpecialCooldown, 0, 0, w.Data());
}

std::vector<uint8_t> StateIconMessage(uint8_t value) {
    ByteWriter w;
    w.U8(value);
    w.Zeros(3);
    return WithHead(world_type::kStateIcon, 0, 0, w.Data());
}

std::vector<uint8_t> ObjectRotateMessage(uint16_t id, int32_t degrees) {
    ByteWriter w;
    w.I32(degrees);
    return WithHead(world_type::kObjectRotate, id, 0, w.Data());
}

namespace {

// MotionMessage and SetMotionMessage have the same body and differ only in their type, so a layout
// change belongs here.
std::vector<uint8_t> Motion(uint16_t type, uint16_t id, int32_t motion, int32_t variant) {
    ByteWriter w;
    w.I32(motion);  // 12
    w.I32(variant);
    return WithHead(type, id, 0, w.Data());
}

}  // namespace

std::vector<uint8_t> MotionMessage(uint16_t id, int32_t motion, int32_t variant) {
    return Motion(world_type::kMotion, id, motion, variant);
}

std::vector<uint8_t> SetMotionMessage(uint16_t id, int32_t motion, int32_t variant) {
    return Motion(world_type::kSetMotion, id, motion, variant);
}

// The eight target ids are always written, used or not, and end at 28; two zeros then bring the
// push to 30.
std::vector<uint8_t> CastMessage(uint16_t caster, const std::array<uint16_t, 8>& targets, int16_t push) {
    ByteWriter w;
    for (uint16_t id : targets) w.U16(id);  // 12
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(push));  // 30
    return WithHead(world_type::kCast, caster, 0, w.Data());
}

// ---- Own items, money, values and character sheets ----

namespace {

void Item(ByteWriter& w, const ItemFields& item) {
    w.Bytes(ItemBytes(item));
}

// Writes a 64-bit value as two 32-bit halves, the low one first: 5000000000 is 0x2A05F200 followed
// by 1. Going through uint64_t before the shift makes a negative value split into its plain bit
// pattern, so -1 gives two halves of 0xFFFFFFFF. Experience and growth values use it too.
void Money(ByteWriter& w, int64_t value) {
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

// Writes exactly `count` items: missing ones are default items and surplus ones are dropped. The
// fields behind a list depend on this, as an item is 20 bytes and the list must always end at the
// same offset.
void Items(ByteWriter& w, const std::vector<ItemFields>& items, size_t count) {
    for (size_t k = 0; k < count; ++k) Item(w, k < items.size() ? items[k] : ItemFields{});
}

}  // namespace

std::vector<uint8_t> ItemSlotMessage(const ItemSlotFields& f) {
    ByteWriter w;
    w.U8(f.notice);  // 12
    w.U8(f.container);
    w.U16(static_cast<uint16_t>(f.slot));
    Item(w, f.item);  // 16
    return WithHead(world_type::kItemSlot, 0, 0, w.Data());
}

// The list holds 100 items from 24 on, so the message is 2024 bytes long however many items are
// given.
std::vector<uint8_t> StorageListMessage(int64_t money, const std::vector<ItemFields>& items) {
    ByteWriter w;
    w.Zeros(4);
    Money(w, money);       // 16
    Items(w, items, 100);  // 24
    return WithHead(world_type::kStorageList, 0, 0, w.Data());
}

std::vector<uint8_t> MoneyMessage(int64_t money, int64_t storage_money) {
    ByteWriter w;
    w.Zeros(4);
    Money(w, money);  // 16
    Money(w, storage_money);
    return WithHead(world_type::kMoney, 0, 0, w.Data());
}

std::vector<uint8_t> EquipDurabilityMessage(const std::array<uint8_t, 16>& durability) {
    ByteWriter w;
    for (uint8_t b : durability) w.U8(b);
    return WithHead(world_type::kEquipDurability, 0, 0, w.Data());
}

// The pairs are split into two parallel rows of ten bytes, the first members at 16 and the second
// ones at 26. A single pair {3, 50} puts 3 at byte 16 and 50 at byte 26. Unused places are 0, and
// pairs after the tenth are dropped.
std::vector<uint8_t> RepairResultMessage(int32_t mode,
                                         const std::vector<std::pair<uint8_t, uint8_t>>& repaired) {
    ByteWriter w;
    w.I32(mode);                                                                         // 12
    for (size_t k = 0; k < 10; ++k) w.U8(k < repaired.size() ? repaired[k].first : 0);   // 16
    for (size_t k = 0; k < 10; ++k) w.U8(k < repaired.size() ? repaired[k].second : 0);  // 26
    return WithHead(world_type::kRepairResult, 0, 0, w.Data());
}

// Ten items of 20 bytes fill 12 to 211. The zeros behind them put the money at 224, and the seven
// at the end make 240 bytes in all.
std::vector<uint8_t> TradeContentsMessage(const std::vector<ItemFields>& items, int64_t money,
                                          uint8_t locked) {
    ByteWriter w;
    Items(w, items, 10);  // 12
    w.Zeros(12);          // 212
    Money(w, money);      // 224
    w.U8(locked);         // 232
    w.Zeros(7);
    return WithHead(world_type::kTradeContents, 0, 0, w.Data());
}

std::vector<uint8_t> CharacterAttributesMessage(const AttributeFields& f) {
    ByteWriter w;
    for (int16_t v : f.values140) w.U16(static_cast<uint16_t>(v));  // 12
    w.I32(f.value154);                                              // 20
    w.U16(static_cast<uint16_t>(f.value158));                       // 24
    w.U16(static_cast<uint16_t>(f.speed));
    w.U16(static_cast<uint16_t>(f.second_speed));
    // This 32-bit value sits at 30, which is not a multiple of four. The fields follow each other
    // without padding here, so aligning it would shift the rest.
    w.I32(f.value148);  // 30
    w.U16(static_cast<uint16_t>(f.value152));
    w.U16(static_cast<uint16_t>(f.value160));
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(f.shown40));  // 40
    w.U16(static_cast<uint16_t>(f.shown42));
    return WithHead(world_type::kCharacterAttributes, 0, 0, w.Data());
}

std::vector<uint8_t> LearnedSkillsMessage(const std::array<uint8_t, 120>& bits, int16_t skill_points) {
    ByteWriter w;
    w.Bytes(bits);                               // 12
    w.U16(static_cast<uint16_t>(skill_points));  // 132
    w.Zeros(2);
    return WithHead(world_type::kLearnedSkills, 0, 0, w.Data());
}

// The level and the mark are 16 bits wide, and the zeros after each place the following 64-bit
// values at 16 and 32.
std::vector<uint8_t> CharacterPointsMessage(int16_t level, int64_t exp, int16_t cycle_mark, int64_t growth) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(level));  // 12
    w.Zeros(2);
    Money(w, exp);                             // 16
    w.U16(static_cast<uint16_t>(cycle_mark));  // 24
    w.Zeros(6);
    Money(w, growth);  // 32
    return WithHead(world_type::kCharacterPoints, 0, 0, w.Data());
}

// Five stats end at 22; the two zeros make room for a sixth 16-bit place and put the free points
// at 24.
std::vector<uint8_t> BaseStatsMessage(const std::array<int16_t, 5>& stats, int16_t free_points,
                                      int16_t skill_points) {
    ByteWriter w;
    for (int16_t v : stats) w.U16(static_cast<uint16_t>(v));  // 12
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(free_points));  // 24
    w.U16(static_cast<uint16_t>(skill_points));
    return WithHead(world_type::kBaseStats, 0, 0, w.Data());
}

std::vector<uint8_t> PranRecordMessage(const AccountBlockFields& block, uint16_t value1236,
                                       uint16_t value1238, const std::vector<int32_t>& cooldowns) {
    // Starts from a complete account block message and changes it in place, so the type at byte 6
    // of the finished head must be replaced as well. Whatever is not patched stays as the account
    // block has it.
    std::vector<uint8_t> m = AccountBlockMessage(block);
    m = Patched(m, 6, world_type::kPranRecord);
    m = Patched(m, 1236, value1236);
    m = Patched(m, 1238, value1238);
    // Cooldown k goes to 1240 + 4k, so the third one is at 1248. The list's length is not limited
    // here; the caller must keep it within the block.
    for (size_t k = 0; k < cooldowns.size(); ++k) m = Patched(m, 1240 + 4 * k, cooldowns[k]);
    return m;
}

// Sixteen equipped items fill 12 to 331, and four zeros bring the experience to 336. The run of 37
// zeros ends the message at 392.
std::vector<uint8_t> CharacterInfoMessage(const SheetFields& f) {
    ByteWriter w;
    for (const ItemFields& item : f.equip) Item(w, item);  // 12
    w.Zeros(4);
    Money(w, f.exp);  // 336
    w.Zeros(8);
    w.U16(static_cast<uint16_t>(f.level_index));  // 352
    w.U8(static_cast<uint8_t>(f.cls));
    w.Zeros(37);  // 355..391
    return WithHead(world_type::kCharacterInfo, 0, 0, w.Data());
}

// 84 items end at 12 + 84 * 20 = 1692; the four zeros then put the money at 1696.
std::vector<uint8_t> CharacterBagMessage(const std::vector<ItemFields>& bag, int64_t money) {
    ByteWriter w;
    Items(w, bag, 84);  // 12
    w.Zeros(4);
    Money(w, money);  // 1696
    return WithHead(world_type::kCharacterBag, 0, 0, w.Data());
}

std::vector<uint8_t> InspectCharacterMessage(const InspectFields& f) {
    ByteWriter w;
    w.FixedText(f.name, 16);  // 12
    w.Zeros(20);              // 28
    w.U8(static_cast<uint8_t>(f.cls));
    w.U8(static_cast<uint8_t>(f.emblem));
    // The two runs of zeros are split at byte 96 but belong to one gap, which ends where the level
    // index starts at 106.
    w.Zeros(46);                                           // 50
    w.Zeros(10);                                           // 96
    w.U16(static_cast<uint16_t>(f.level_index));           // 106
    for (const ItemFields& item : f.equip) Item(w, item);  // 108
    w.FixedText(f.pran_name, 16);                          // 428
    return WithHead(world_type::kInspectCharacter, 0, 0, w.Data());
}

// Eight items here, against sixteen in InspectCharacterMessage, take 160 bytes from 60 to 219.
std::vector<uint8_t> InspectedPranMessage(const std::string& name, const std::array<ItemFields, 8>& equip) {
    ByteWriter w;
    w.FixedText(name, 16);                               // 12
    w.Zeros(32);                                         // 28
    for (const ItemFields& item : equip) Item(w, item);  // 60
    w.Zeros(4);                                          // 220
    return WithHead(world_type::kInspectedPran, 0, 0, w.Data());
}

// ---- Buff records, hot-key slots, party groups and titles ----

namespace {

// The ids of `entries`, then their ends, as the record and its short forms carry them.
std::vector<uint8_t> BuffEntries(const BuffFields& f, std::initializer_list<size_t> entries, size_t pad) {
    // `entries` picks positions out of the full record, and the same positions are used for ids
    // and ends, so the two rows stay matched. `pad` is the number of zero bytes needed to start
    // the ends on a multiple of four.
    ByteWriter w;
    for (size_t e : entries) w.U16(static_cast<uint16_t>(f.skills[e]));
    w.Zeros(pad);
    for (size_t e : entries) w.U32(f.ends[e]);
    return w.Data();
}

}  // namespace

// The full record: the ids take 120 bytes, which is 60 entries, and the 32-bit ends follow from
// 132.
std::vector<uint8_t> BuffRecordMessage(const BuffFields& f) {
    ByteWriter w;
    for (int16_t skill : f.skills) w.U16(static_cast<uint16_t>(skill));  // 12
    for (uint32_t end : f.ends) w.U32(end);                              // 132
    return WithHead(buff_type::kBuffRecord, f.id, 0, w.Data());
}

// Sends entries 0 to 39 only; 40 ids of two bytes put the ends at 92. What a test sets from entry
// 40 on does not show up in this form.
std::vector<uint8_t> BuffRecordShortMessage(const BuffFields& f) {
    ByteWriter w;
    for (size_t e = 0; e < 40; ++e) w.U16(static_cast<uint16_t>(f.skills[e]));  // 12
    for (size_t e = 0; e < 40; ++e) w.U32(f.ends[e]);                           // 92
    return WithHead(buff_type::kBuffRecordShort, f.id, 0, w.Data());
}

// Carries entries 0 and 20, not the first two, so a test must set index 20 to see a second skill.
// Two ids take four bytes and need no padding; the ends start at 16.
std::vector<uint8_t> BuffRecordMiniMessage(const BuffFields& f) {
    return WithHead(buff_type::kBuffRecordMini, f.id, 0, BuffEntries(f, {0, 20}, 0));
}

// Adds entry 40. Three ids take six bytes, so two zeros are needed to put the ends at 20.
std::vector<uint8_t> BuffRecordSmallMessage(const BuffFields& f) {
    return WithHead(buff_type::kBuffRecordSmall, f.id, 0, BuffEntries(f, {0, 20, 40}, 2));
}

std::vector<uint8_t> HotKeySlotMessage(int32_t slot, int32_t kind, int32_t id) {
    ByteWriter w;
    w.I32(slot);
    w.I32(kind);
    w.I32(id);
    return WithHead(buff_type::kHotKeySlot, 0, 0, w.Data());
}

// Thirteen ranks and three zeros make a body of 16 bytes.
std::vector<uint8_t> PranSkillValuesMessage(const std::array<uint8_t, 13>& ranks) {
    ByteWriter w;
    w.Bytes(ranks);
    w.Zeros(3);
    return WithHead(buff_type::kPranSkillValues, 0, 0, w.Data());
}

// The id is cut to 16 bits here, while PartyMemberValueMessage sends it whole, so an id above
// 65535 would not match between the two.
std::vector<uint8_t> PartyMemberStateMessage(const PartyMemberStateFields& f) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(f.id));  // 12
    w.U8(static_cast<uint8_t>(f.member_class));
    w.U8(f.level);
    w.I32(f.hp);  // 16
    w.I32(f.max_hp);
    return WithHead(buff_type::kPartyMemberState, 0, 0, w.Data());
}

std::vector<uint8_t> PartyMemberValueMessage(int32_t id, float x, float z) {
    ByteWriter w;
    w.I32(id);
    w.F32(x);
    w.F32(z);
    return WithHead(buff_type::kPartyMemberValue, 0, 0, w.Data());
}

std::vector<uint8_t> PartyGroupMessage(const PartyGroupFields& f) {
    ByteWriter w;
    for (const std::string& name : f.names) w.FixedText(name, 16);  // 12
    for (int16_t id : f.ids) w.U16(static_cast<uint16_t>(id));      // 108
    // The 108 zeros cover 120 to 227, so the classes, levels and points always read as 0 and only
    // the leader and what follows can be set.
    w.Zeros(12 + 96);                                               // 120: classes, levels, points
    w.U16(static_cast<uint16_t>(f.leader));                         // 228
    w.U8(f.share_mode);                                             // 230
    w.U8(f.loot_mode);
    w.U8(f.group);  // 232
    w.U8(f.leader_flag);
    w.Zeros(2);
    for (int16_t v : f.factions) w.U16(static_cast<uint16_t>(v));  // 236
    return WithHead(buff_type::kPartyGroup, 0, 0, w.Data());
}

// Without the label the 16 bytes are left out altogether, not blanked: the message is 16 bytes
// long instead of 32.
std::vector<uint8_t> PartyInviteMessage(int32_t inviter, const std::string& label, bool with_label) {
    ByteWriter w;
    w.I32(inviter);
    if (with_label) w.FixedText(label, 16);
    return WithHead(buff_type::kPartyInvite, 0, 0, w.Data());
}

std::vector<uint8_t> TitleGainedMessage(int32_t title, int32_t level) {
    ByteWriter w;
    w.I32(title);
    w.I32(level);
    return WithHead(buff_type::kTitleGained, 0, 0, w.Data());
}

// Has the same body as TitleGainedMessage, but names an object through the head's id.
std::vector<uint8_t> ObjectTitleTextMessage(uint16_t sender, int32_t title, int32_t level) {
    ByteWriter w;
    w.I32(title);
    w.I32(level);
    return WithHead(buff_type::kObjectTitleText, sender, 0, w.Data());
}

std::vector<uint8_t> TitleFlagsMessage(const std::array<uint8_t, 128>& bits) {
    ByteWriter w;
    w.Bytes(bits);
    return WithHead(buff_type::kTitleFlags, 0, 0, w.Data());
}

std::vector<uint8_t> SkillPresetsMessage(const std::array<uint8_t, 96>& presets) {
    ByteWriter w;
    w.Bytes(presets);
    return WithHead(buff_type::kSkillPresets, 0, 0, w.Data());
}

std::vector<uint8_t> CharacterValueMessage(int32_t kind, int32_t value, int32_t index) {
    ByteWriter w;
    w.I32(kind);
    w.I32(value);
    w.I32(index);
    return WithHead(buff_type::kCharacterValue, 0, 0, w.Data());
}

// ---- quests, results, prompts and small values ----

std::vector<uint8_t> Int32Message(uint16_t type, const std::vector<int32_t>& values, uint16_t sender_id) {
    // Writes the values one after another for any type. The message is 12 + 4n bytes long, so the
    // caller decides the length and must match what the type expects.
    ByteWriter w;
    for (int32_t v : values) w.I32(v);
    return WithHead(type, sender_id, 0, w.Data());
}

// Five kinds of one byte end at 19, and eleven zeros lead to the five 16-bit values at 30. Kinds
// and values are parallel: objective 2 has its kind at 16 and its value at 34.
std::vector<uint8_t> QuestUpdateMessage(const QuestFields& f) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(f.quest_id));  // 12
    for (uint8_t k : f.objective_kinds) w.U8(k);
    w.Zeros(11);                                                           // 19
    for (int16_t v : f.objective_values) w.U16(static_cast<uint16_t>(v));  // 30
    w.I32(f.state);                                                        // 40
    return WithHead(0x3031, 0, 0, w.Data());
}

// The body is the bare 16-bit id without padding, so the message is only 14 bytes long.
std::vector<uint8_t> QuestRemovedMessage(int16_t quest_id) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(quest_id));
    return WithHead(0x302F, 0, 0, w.Data());
}

// Each item is followed by its own count, not items first and counts after: 28 and 30 hold the
// first pair, 32 and 34 the second.
std::vector<uint8_t> ExchangeAnnouncementMessage(const std::string& name, int16_t first_item,
                                                 int16_t first_count, int16_t second_item,
                                                 int16_t second_count) {
    ByteWriter w;
    w.FixedText(name, 16);  // 12
    w.U16(static_cast<uint16_t>(first_item));
    w.U16(static_cast<uint16_t>(first_count));
    w.U16(static_cast<uint16_t>(second_item));
    w.U16(static_cast<uint16_t>(second_count));
    return WithHead(0x106D, 0, 0, w.Data());
}

std::vector<uint8_t> PranNameMessage(int32_t index, const std::string& name) {
    ByteWriter w;
    w.I32(index);
    w.FixedText(name, 16);  // 16
    return WithHead(0x2F02, 0, 0, w.Data());
}

// The first two bytes are a zero value that puts the state at 14; the four indices follow from 16.
std::vector<uint8_t> VerificationPromptMessage(uint16_t state, const std::array<int16_t, 4>& indices) {
    ByteWriter w;
    w.U16(0);
    w.U16(state);  // 14
    for (int16_t i : indices) w.U16(static_cast<uint16_t>(i));
    return WithHead(0x305A, 0, 0, w.Data());
}

std::vector<uint8_t> MarkerMessage(int32_t marker, int16_t x, int16_t z) {
    ByteWriter w;
    w.I32(marker);
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(z));
    return WithHead(0x303B, 0, 0, w.Data());
}

std::vector<uint8_t> CooldownBlockMessage(int32_t selector, const std::vector<int32_t>& seconds) {
    ByteWriter w;
    w.I32(selector);
    // The selector decides the length: 0 sends 20 values in 96 bytes, anything else 10 values in
    // 56. Missing seconds are sent as 0 and surplus ones are dropped.
    const size_t count = selector == 0 ? 20 : 10;
    for (size_t i = 0; i < count; ++i) w.I32(i < seconds.size() ? seconds[i] : 0);
    return WithHead(0x102C, 0, 0, w.Data());
}

std::vector<uint8_t> ClassChangeMessage(uint8_t cls) {
    ByteWriter w;
    w.U8(cls);
    return WithHead(0x1048, 0, 0, w.Data());
}

// ---- service windows, NPC talk and dialogue, server moves ----

namespace {

// Common body of the open, close and talk messages: a single 32-bit value, with only the type
// differing.
std::vector<uint8_t> KindMessage(uint16_t type, int32_t value) {
    ByteWriter w;
    w.I32(value);
    return WithHead(type, 0, 0, w.Data());
}

// Writes one 24-byte record: the 64-bit time takes bytes 8 to 15, low half first, and unread4 and
// unread20 sit at the offsets in their names. The file and the message below share it, so a change
// alters both.
void WriteTableChecksum(ByteWriter& w, const TableChecksum& record) {
    w.U32(record.size);
    w.U32(record.unread4);
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(record.modified)));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(record.modified) >> 32));
    w.U32(record.sum);
    w.U32(record.unread20);
}

}  // namespace

std::vector<uint8_t> OpenWindowMessage(int32_t kind) {
    return KindMessage(service_type::kOpenWindow, kind);
}
std::vector<uint8_t> CloseWindowMessage(int32_t kind) {
    return KindMessage(service_type::kCloseWindow, kind);
}
std::vector<uint8_t> NpcTalkMessage(int32_t partner) {
    return KindMessage(service_type::kNpcTalk, partner);
}

// The menu always carries 40 entries, used or not, from 16 to 95; unused ones go out with the
// value the caller left in the array.
std::vector<uint8_t> NpcMenuMessage(int16_t npc, uint16_t kind, const std::array<int16_t, 40>& entries) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(npc));
    w.U16(kind);
    for (int16_t entry : entries) w.U16(static_cast<uint16_t>(entry));
    return WithHead(service_type::kNpcMenu, 0, 0, w.Data());
}

std::vector<uint8_t> DialogueOpenMessage(int16_t partner) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(partner));
    return WithHead(service_type::kDialogueOpen, 0, 0, w.Data());
}

// The text has a fixed 64 bytes from 20, so the colour is at 84 whatever the length of the text.
std::vector<uint8_t> DialogueChoiceMessage(int32_t kind, int32_t value, const std::string& text,
                                           uint32_t colour) {
    ByteWriter w;
    w.I32(kind);
    w.I32(value);
    w.FixedText(text, 64);
    w.U32(colour);
    return WithHead(service_type::kDialogueChoice, 0, 0, w.Data());
}

std::vector<uint8_t> GiveMoveServerMessage(int32_t key, int32_t server) {
    ByteWriter w;
    w.I32(key);
    w.I32(server);
    return WithHead(service_type::kGiveMoveServer, 0, 0, w.Data());
}

// `time` goes into the head, whereas wall_clock is a body field at 20; they are set separately and
// need not agree.
std::vector<uint8_t> MoveServerLoginMessage(const MoveServerLoginFields& fields) {
    ByteWriter w;
    w.I32(fields.value);
    w.U16(static_cast<uint16_t>(fields.own_id));
    w.Zeros(2);
    w.I32(fields.wall_clock);
    w.I32(fields.answer_panel);
    return WithHead(service_type::kMoveServerLogin, 0, fields.time, w.Data());
}

// The count is written as given and not compared with the records, so a test can produce a file
// that promises more or fewer than it holds. This is a file body, so it gets no message head.
std::vector<uint8_t> TableChecksumFile(int32_t count, const std::vector<TableChecksum>& records) {
    ByteWriter w;
    w.I32(count);
    for (const TableChecksum& record : records) WriteTableChecksum(w, record);
    return w.Data();
}

// Has four zeros where the file has its count, so the number of records shows only in the length:
// 16 + 24n bytes.
std::vector<uint8_t> TableCheckSumMessage(const std::vector<TableChecksum>& records) {
    ByteWriter w;
    w.Zeros(4);
    for (const TableChecksum& record : records) WriteTableChecksum(w, record);
    return WithHead(service_type::kTableCheckSum, 0, 0, w.Data());
}

// ---- item-work results, sale list, auction and mail ----

namespace {

// One sale entry is 64 bytes: the seller ends at 28, twelve zeros lead to the item at 40, and 22
// more fill the rest.
void SaleEntry(ByteWriter& w, const SaleEntryFields& e) {
    w.I32(e.key0);
    w.I32(e.key1);
    w.I32(e.price);
    w.FixedText(e.seller, 16);
    w.Zeros(12);
    w.U16(e.item);  // +40
    w.Zeros(22);
}

// Pads with blank entries or cuts the list, because the page's fields behind it need a fixed
// offset.
void SaleEntries(ByteWriter& w, const std::vector<SaleEntryFields>& entries, size_t count) {
    for (size_t i = 0; i < count; ++i) SaleEntry(w, i < entries.size() ? entries[i] : SaleEntryFields{});
}

// One auction entry is 40 bytes, with the item at 16. The single-entry message and the
// twelve-entry list both use it.
void AuctionEntry(ByteWriter& w, const AuctionEntryFields& e) {
    w.U16(static_cast<uint16_t>(e.state));
    w.U16(static_cast<uint16_t>(e.index));
    w.I32(e.end_time);
    w.Zeros(8);
    w.U16(e.item);  // +16
    w.Zeros(22);
}

// Fills the 20 bytes of an item with the item number alone; the other 18 bytes are 0.
void Item20(ByteWriter& w, uint16_t item) {
    w.U16(item);
    w.Zeros(18);
}

}  // namespace

// 40 entries of 64 bytes end at 16 + 2560 = 2576, where the total stands. `total` and `page` are
// the caller's and are not worked out from the entries.
std::vector<uint8_t> SalePageMessage(const std::vector<SaleEntryFields>& entries, int16_t total,
                                     int16_t page) {
    ByteWriter w;
    w.Zeros(4);
    SaleEntries(w, entries, 40);          // 16
    w.U16(static_cast<uint16_t>(total));  // 2576
    w.U16(static_cast<uint16_t>(page));
    w.Zeros(4);
    return WithHead(0x3F0D, 0, 0, w.Data());
}

// Twelve entries instead of 40, and nothing behind them, so the message ends at 784.
std::vector<uint8_t> OwnSaleListMessage(const std::vector<SaleEntryFields>& entries) {
    ByteWriter w;
    w.Zeros(4);
    SaleEntries(w, entries, 12);
    return WithHead(0x3F11, 0, 0, w.Data());
}

// The caller gives the type, as one body serves more than one message. AttachmentTakenMessage uses
// the same offsets, with two keys at 16 and two bytes at 24.
std::vector<uint8_t> SaleEntryGoneMessage(uint16_t type, int32_t key0, int32_t key1, uint8_t own_done,
                                          uint8_t page_done) {
    ByteWriter w;
    w.Zeros(4);
    w.I32(key0);  // 16
    w.I32(key1);
    w.U8(own_done);  // 24
    w.U8(page_done);
    w.Zeros(6);
    return WithHead(type, 0, 0, w.Data());
}

std::vector<uint8_t> AuctionListMessage(const AuctionListFields& f) {
    ByteWriter w;
    w.Zeros(4);
    w.U32(static_cast<uint32_t>(f.proceeds));  // 16
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(f.proceeds) >> 32));
    // Twelve records of 64 bytes, from 24 up to 792.
    for (int k = 0; k < 12; ++k) {  // 24
        w.Zeros(8);
        // The figures are derived from the slot so that a test can tell which record it is looking
        // at: slot 3 carries 103 here and 4000 below.
        w.I32(100 + k);  // a
        w.Zeros(4);
        w.I32(1000 * (k + 1));  // b
        w.I32(0);               // c
        Item20(w, f.listed[static_cast<size_t>(k)]);
        // Only one slot gets the name. A named_slot outside 0 to 11 leaves the twelve names blank.
        w.FixedText(k == f.named_slot ? f.name : "", 20);
    }
    // Twelve items of 20 bytes take 240, which puts the third list at 1032.
    for (uint16_t item : f.second) Item20(w, item);  // 792
    for (uint16_t item : f.third) Item20(w, item);   // 1032
    return WithHead(0x3CD5, 0, 0, w.Data());
}

std::vector<uint8_t> AuctionEntryMessage(const AuctionEntryFields& entry) {
    ByteWriter w;
    w.Zeros(4);
    AuctionEntry(w, entry);
    return WithHead(0x3C47, 0, 0, w.Data());
}

// Twelve zeros, not four as in AuctionListMessage, come before the proceeds, so these stand at 24
// and the entries start at 32.
std::vector<uint8_t> AuctionAreaMessage(int64_t proceeds, const std::vector<AuctionEntryFields>& entries) {
    ByteWriter w;
    w.Zeros(12);
    w.U32(static_cast<uint32_t>(proceeds));  // 24
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(proceeds) >> 32));
    for (size_t k = 0; k < 12; ++k) AuctionEntry(w, k < entries.size() ? entries[k] : AuctionEntryFields{});
    return WithHead(0x1C41, 0, 0, w.Data());
}

std::vector<uint8_t> MailListMessage(const std::vector<MailFields>& mails, int16_t count) {
    ByteWriter w;
    w.I32(0);
    // A mail takes 80 bytes: keys at 0 and 4, title at 24, and after 21 zeros the attachment byte
    // at 77. Missing mails are written blank, so the count is always at 16 + 32 * 80 = 2576.
    for (size_t i = 0; i < 32; ++i) {  // 16
        const MailFields m = i < mails.size() ? mails[i] : MailFields{};
        w.I32(m.key0);
        w.I32(m.key1);
        w.Zeros(16);
        w.FixedText(m.title, 32);  // 24
        w.Zeros(21);
        w.U8(m.attachment);  // 77
        w.Zeros(2);
    }
    // Taken from the caller and not from mails.size(), so it may differ from the number of filled
    // entries.
    w.U16(static_cast<uint16_t>(count));  // 2576
    w.Zeros(6);
    return WithHead(0x3F17, 0, 0, w.Data());
}

// Each deletion is spread over three rows: keys at 16 + 8k, index at 80 + k and flag at 92 + k.
// Deletion 2 is thus found at 32, 82 and 94. The four zeros between the index row and the flag row
// are part of the offsets.
std::vector<uint8_t> MailsDeletedMessage(const std::array<MailDeletion, 8>& deletions) {
    ByteWriter w;
    w.Zeros(4);
    for (const MailDeletion& d : deletions) {  // 16
        w.I32(d.key0);
        w.I32(d.key1);
    }
    for (const MailDeletion& d : deletions) w.U8(d.index);  // 80
    w.Zeros(4);
    for (const MailDeletion& d : deletions) w.U8(d.flag);  // 92
    w.Zeros(4);
    return WithHead(0x3F19, 0, 0, w.Data());
}

std::vector<uint8_t> AttachmentTakenMessage(int32_t key0, int32_t key1, uint8_t index, uint8_t result) {
    ByteWriter w;
    w.Zeros(4);
    w.I32(key0);
    w.I32(key1);
    w.U8(index);  // 24
    w.U8(result);
    w.Zeros(6);
    return WithHead(0x3F1A, 0, 0, w.Data());
}

// Twelve zeros after the item put the three changes at 32; the three states follow at 44, in the
// same order.
std::vector<uint8_t> OptionChangeResultMessage(int32_t kind, int32_t item,
                                               const std::array<int32_t, 3>& change,
                                               const std::array<int32_t, 3>& state) {
    ByteWriter w;
    w.I32(kind);
    w.I32(item);
    w.Zeros(12);
    for (int32_t c : change) w.I32(c);  // 32
    for (int32_t s : state) w.I32(s);   // 44
    return WithHead(0x302E, 0, 0, w.Data());
}

// `type` is the first byte of the body and not the message type, which is fixed below. The zero
// after `value` puts the item at 16.
std::vector<uint8_t> RandomBoardMessage(uint8_t type, uint8_t mode, uint8_t value, int32_t item,
                                        int32_t board_value) {
    ByteWriter w;
    w.U8(type);
    w.U8(mode);
    w.U8(value);
    w.U8(0);
    w.I32(item);
    w.I32(board_value);
    return WithHead(0x1060, 0, 0, w.Data());
}

// ---- guild, notices, special skills, nation and government ----

std::vector<uint8_t> GuildMemberRecord(const GuildMemberFields& fields) {
    // One member is 64 bytes, with the grade at 24 and the online byte at 27. The batch and the
    // single-member message both rely on that size.
    ByteWriter w;
    w.I32(fields.id);
    w.FixedText(fields.name, 16);
    w.I32(fields.points);
    w.U8(fields.grade);
    w.Zeros(2);
    w.U8(fields.online);
    w.Zeros(36);
    return w.Data();
}

std::vector<uint8_t> GuildInfoMessage(const GuildInfoFields& fields) {
    ByteWriter w;
    w.U16(fields.guild_id);
    w.Zeros(2);
    w.FixedText(fields.name, 20);
    for (const std::string& text : fields.texts) w.FixedText(text, 36);
    // These 132 bytes are a multiple of four, so the points after them stay aligned.
    w.Zeros(40 + 4 + 8 + 80);
    w.I32(fields.points);
    w.U8(fields.level);
    w.Zeros(3 + 5);
    // The odd width evens out the fields before it: points 4, level 1, zeros 8 and notice 131 make
    // 144, so special_total starts on a multiple of four again.
    w.FixedText(fields.notice, 131);
    w.I32(fields.special_total);
    w.U8(fields.special_mode);
    w.U8(fields.special_points);
    w.Zeros(2);
    w.Bytes(fields.learned);
    return WithHead(community_type::kGuildInfo, 0, 0, w.Data());
}

// No count is sent: the number of members follows from the length, so three members make 12 + 3 *
// 64 = 204 bytes and an empty list is the head alone.
std::vector<uint8_t> GuildMemberBatchMessage(const std::vector<GuildMemberFields>& members) {
    ByteWriter w;
    for (const GuildMemberFields& member : members) w.Bytes(GuildMemberRecord(member));
    return WithHead(community_type::kGuildMemberBatch, 0, 0, w.Data());
}

std::vector<uint8_t> GuildMemberAddedMessage(const GuildMemberFields& member) {
    return WithHead(community_type::kGuildMemberAdded, 0, 0, GuildMemberRecord(member));
}

// The level is at 26, between two zeros before it and one after it.
std::vector<uint8_t> GuildMemberPointsMessage(int32_t id, int32_t points, int32_t guild_points,
                                              uint8_t level) {
    ByteWriter w;
    w.I32(id);
    w.I32(points);
    w.I32(guild_points);
    w.Zeros(2);
    w.U8(level);
    w.Zeros(1);
    return WithHead(community_type::kGuildMemberPoints, 0, 0, w.Data());
}

std::vector<uint8_t> GuildMemberOnlineMessage(int32_t id, uint8_t online) {
    ByteWriter w;
    w.I32(id);
    w.U8(online);
    w.Zeros(3);
    return WithHead(community_type::kGuildMemberOnline, 0, 0, w.Data());
}

// Four entries of 24 bytes are always sent, from 16 to 111, and four zeros end the message at 116.
std::vector<uint8_t> AllianceSummaryMessage(int16_t alliance_id,
                                            const std::array<AllianceEntry, 4>& entries) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(alliance_id));
    w.Zeros(2);
    for (const AllianceEntry& entry : entries) {
        w.U16(static_cast<uint16_t>(entry.guild_id));
        w.U16(static_cast<uint16_t>(entry.slot));
        w.FixedText(entry.name, 20);
    }
    w.Zeros(4);
    return WithHead(community_type::kAllianceSummary, 0, 0, w.Data());
}

std::vector<uint8_t> AllDevirInfoMessage(int32_t nation, const std::array<int32_t, 5>& ends) {
    ByteWriter w;
    w.I32(nation);
    // The two blocks of zeros take 1200 bytes from 16, so the five end times start at 1216.
    w.Zeros(500 + 700);
    for (int32_t end : ends) w.I32(end);
    return WithHead(community_type::kAllDevirInfo, 0, 0, w.Data());
}

std::vector<uint8_t> SpecialTotalMessage(int8_t reason, int32_t subject, int32_t total) {
    ByteWriter w;
    w.Zeros(2);
    // Sent as its bit pattern, so a reason of -1 goes out as 0xFF.
    w.U8(static_cast<uint8_t>(reason));
    w.Zeros(1);
    w.I32(subject);
    w.I32(total);
    return WithHead(community_type::kSpecialTotal, 0, 0, w.Data());
}

// Item, five times and nation fill seven 16-bit places up to 26; two zeros put `running` at 28.
std::vector<uint8_t> EventScheduleMessage(int16_t item, const std::array<int16_t, 5>& times, int16_t nation,
                                          int32_t running) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(item));
    for (int16_t t : times) w.U16(static_cast<uint16_t>(t));
    w.U16(static_cast<uint16_t>(nation));
    w.Zeros(2);
    w.I32(running);
    return WithHead(community_type::kEventSchedule, 0, 0, w.Data());
}

std::vector<uint8_t> OwnNationFiguresMessage(const OwnNationFields& fields) {
    ByteWriter w;
    // One zero and the three bytes after it fill four, so the 64-bit sum starts at 16. It is
    // written low half first, as in Money.
    w.Zeros(1);
    w.U8(fields.percent_a);
    w.U8(fields.percent_b);
    w.U8(fields.value);
    w.U32(static_cast<uint32_t>(fields.sum));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(fields.sum) >> 32));
    w.U8(static_cast<uint8_t>(fields.rank));
    w.U8(fields.rank_value);
    w.Zeros(6);
    return WithHead(community_type::kOwnNationFigures, 0, 0, w.Data());
}

std::vector<uint8_t> TerritoryOwnersMessage(const std::array<uint8_t, 5>& nations) {
    ByteWriter w;
    w.Bytes(nations);
    w.Zeros(3);
    return WithHead(community_type::kTerritoryOwners, 0, 0, w.Data());
}

std::vector<uint8_t> GovernmentMessage(const GovernmentFields& fields) {
    ByteWriter w;
    for (const std::string& office : fields.offices) w.FixedText(office, 20);
    w.Zeros(12);
    w.U32(static_cast<uint32_t>(fields.treasury));
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(fields.treasury) >> 32));
    // This zero and the three one-byte fields after it make up four bytes, which keeps
    // alliance_time aligned.
    w.Zeros(1);
    w.U8(static_cast<uint8_t>(fields.rate_a));
    w.U8(static_cast<uint8_t>(fields.rate_b));
    w.U8(static_cast<uint8_t>(fields.allied_nation));
    w.I32(fields.alliance_time);
    w.I32(fields.deadline);
    w.FixedText(fields.alliance_name, 28);
    w.U8(fields.nation_value);
    w.U8(fields.rate_c);
    w.Zeros(6);
    return WithHead(community_type::kGovernment, 0, 0, w.Data());
}

// The name is at 20 here, behind the nation and the time, but at 16 in AllianceNameMessage, which
// has only four zeros before it.
std::vector<uint8_t> AllianceMessage(int16_t nation, int32_t time, const std::string& name) {
    ByteWriter w;
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(nation));
    w.I32(time);
    w.FixedText(name, 28);
    return WithHead(community_type::kAlliance, 0, 0, w.Data());
}

std::vector<uint8_t> AllianceNameMessage(const std::string& name) {
    ByteWriter w;
    w.Zeros(4);
    w.FixedText(name, 28);
    return WithHead(community_type::kAllianceName, 0, 0, w.Data());
}

// ---- war, vehicles, battle rooms and arenas ----

std::vector<uint8_t> WarNationBytesMessage(uint16_t type, const std::array<uint8_t, 5>& values) {
    // One byte for each of five nations and three zeros, for whatever type the caller passes.
    ByteWriter w;
    w.Bytes(values);
    w.Zeros(3);
    return WithHead(type, 0, 0, w.Data());
}

// The position goes out as whole 32-bit numbers, unlike the float positions of the object
// messages.
std::vector<uint8_t> VehicleMessage(const VehicleFields& f) {
    ByteWriter w;
    w.I32(f.x);  // 12
    w.I32(f.z);
    w.U16(f.index);  // 20
    w.U16(static_cast<uint16_t>(f.state));
    w.Zeros(2);
    w.U8(f.placement);  // 26
    w.U8(f.kind);
    return WithHead(war_type::kVehicle, 0, 0, w.Data());
}

// Five ready-made records of 20 bytes are copied unchanged; they end at 112, where the seconds
// follow.
std::vector<uint8_t> ZoneRecordsMessage(const std::array<std::array<uint8_t, 20>, 5>& records,
                                        int32_t seconds) {
    ByteWriter w;
    for (const auto& record : records) w.Bytes(record);
    w.I32(seconds);  // 112
    return WithHead(war_type::kZoneRecords, 0, 0, w.Data());
}

// Six ids take 12 bytes, so the ends start at 24 without the padding that the three-entry buff
// record needs.
std::vector<uint8_t> SecondBuffSetMessage(const std::array<uint16_t, 6>& skills,
                                          const std::array<uint32_t, 6>& ends) {
    ByteWriter w;
    for (uint16_t id : skills) w.U16(id);
    for (uint32_t end : ends) w.U32(end);  // 24
    return WithHead(war_type::kSecondBuffSet, 0, 0, w.Data());
}

// The offsets here count from the start of the 48-byte block, not of the message: `number` is at
// 34 in the block and at 46 in a message that opens with it.
std::vector<uint8_t> BattleRoomHeaderBytes(const BattleRoomHeader& h) {
    ByteWriter w;
    w.FixedText(h.name, 34);
    w.U8(h.number);  // 34
    w.U8(h.mode);
    w.U8(0);
    w.U8(h.goal);  // 37
    w.U8(h.team_size);
    w.Zeros(48 - 39);
    return w.Data();
}

std::array<uint8_t, 20> BattleSlotRecord(const std::string& name, uint8_t number, uint8_t ready) {
    std::array<uint8_t, 20> record{};
    // Copies at most 16 bytes and leaves the rest of the zeroed record alone. A name of 16
    // characters or more fills its field without a closing zero.
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), 16));
    record[16] = number;
    record[19] = ready;
    return record;
}

namespace {
// Common front of the full and created messages. It always writes 48 slots of 20 bytes, empty ones
// as zeros, so that it ends at 64 + 960 = 1024, where each caller adds its own tail. Slots past
// the 48th are dropped.
ByteWriter RoomWithSlots(const BattleRoomHeader& header, const std::vector<std::array<uint8_t, 20>>& slots) {
    ByteWriter w;
    w.Bytes(BattleRoomHeaderBytes(header));  // 12
    w.I32(0);                                // 60
    for (size_t i = 0; i < 48; ++i) {        // 64
        if (i < slots.size()) {
            w.Bytes(slots[i]);
        } else {
            w.Zeros(20);
        }
    }
    return w;
}
}  // namespace

std::vector<uint8_t> BattleRoomFullMessage(const BattleRoomHeader& header,
                                           const std::vector<std::array<uint8_t, 20>>& slots,
                                           int32_t master) {
    ByteWriter w = RoomWithSlots(header, slots);
    w.I32(master);  // 1024
    return WithHead(war_type::kBattleRoomFull, 0, 0, w.Data());
}

// Ends in two single bytes where BattleRoomFullMessage has a 32-bit master, so it is 1026 bytes
// long against 1028.
std::vector<uint8_t> BattleRoomCreatedMessage(const BattleRoomHeader& header,
                                              const std::vector<std::array<uint8_t, 20>>& slots,
                                              uint8_t own_slot, uint8_t in_room_value) {
    ByteWriter w = RoomWithSlots(header, slots);
    w.U8(own_slot);  // 1024
    w.U8(in_room_value);
    return WithHead(war_type::kBattleRoomCreated, 0, 0, w.Data());
}

// Carries only the player's own slot, at 64, where the longer forms start their list of 48.
std::vector<uint8_t> BattleRoomJoinedMessage(const BattleRoomHeader& header,
                                             const std::array<uint8_t, 20>& own) {
    ByteWriter w;
    w.Bytes(BattleRoomHeaderBytes(header));
    w.I32(0);
    w.Bytes(own);  // 64
    return WithHead(war_type::kBattleRoomJoined, 0, 0, w.Data());
}

std::vector<uint8_t> BattleRoomInfoMessage(const std::string& name, const std::array<uint8_t, 5>& settings) {
    ByteWriter w;
    w.FixedText(name, 32);  // 12
    // The two zeros widen the name to the 34 bytes it has in the room header, so the settings
    // start at 46, as the header's number does.
    w.Zeros(2);
    w.Bytes(settings);  // 46
    w.Zeros(1);
    return WithHead(war_type::kBattleRoomInfo, 0, 0, w.Data());
}

std::vector<uint8_t> BattleRoomSlotMoveMessage(uint8_t from, uint8_t to) {
    ByteWriter w;
    w.Zeros(2);
    w.U8(from);  // 14
    w.U8(to);
    return WithHead(war_type::kBattleRoomSlotMove, 0, 0, w.Data());
}

std::vector<uint8_t> BattleRoomReadyMessage(int32_t slot, uint8_t ready) {
    ByteWriter w;
    // The slot is stored above six zero bits: slot 5 goes out as 320. The cast comes before the
    // shift so that a negative slot is shifted as an unsigned number. BattleRoomChatMessage stores
    // its slot the same way.
    w.U32(static_cast<uint32_t>(slot) << 6);
    w.U8(ready);  // 16
    w.Zeros(3);
    return WithHead(war_type::kBattleRoomReady, 0, 0, w.Data());
}

std::vector<uint8_t> BattleRoomChatMessage(int32_t slot, const std::string& name, const std::string& text) {
    ByteWriter w;
    w.U32(static_cast<uint32_t>(slot) << 6);
    w.FixedText(name, 16);   // 16
    w.FixedText(text, 128);  // 32
    return WithHead(war_type::kBattleRoomChat, 0, 0, w.Data());
}

std::vector<uint8_t> BattleStartMessage(int16_t faction) {
    ByteWriter w;
    w.U16(static_cast<uint16_t>(faction));
    w.Zeros(2);
    return WithHead(war_type::kBattleStart, 0, 0, w.Data());
}

std::vector<uint8_t> BattleTeamsMessage(const std::vector<std::pair<int, int16_t>>& occupied) {
    // 48 records of six bytes, zero where nobody stands.
    std::vector<uint8_t> body(48 * 6, 0);
    for (auto [slot, id] : occupied) {
        // Slot 2 has its id at body bytes 12 and 13 and its mark at 15. The slot is not checked
        // and must be from 0 to 47, or the copy runs outside the body.
        std::memcpy(body.data() + 6 * slot, &id, sizeof(id));
        body[static_cast<size_t>(6 * slot + 3)] = 1;
    }
    return WithHead(war_type::kBattleTeams, 0, 0, body);
}

std::vector<uint8_t> BattleResultMessage(const BattleResultFields& f) {
    // Zeros at the full size first, since the rows and the fields after them are then written at
    // fixed offsets in any order.
    std::vector<uint8_t> m = WithHead(war_type::kBattleResult, 0, 0, std::vector<uint8_t>(1172 - 12, 0));
    for (const BattleResultRow& row : f.rows) {
        // Rows go by their slot and not by their position in the list: slot 1 starts at 36. 48
        // rows of 24 bytes end at 1164, so the slot must stay within 0 to 47. Two rows with the
        // same slot overwrite each other.
        uint8_t* entry = m.data() + 12 + 24 * row.slot;
        std::memcpy(entry, row.name.data(), std::min<size_t>(row.name.size(), 16));
        entry[16] = row.a;
        entry[17] = row.b;
        entry[18] = row.c;
        std::memcpy(entry + 20, &row.value, sizeof(row.value));
    }
    m[1164] = f.team_kind;
    m[1165] = f.team_form;
    m[1166] = f.kind;
    // `second` stands before `first` in the message, at 1168 and 1170.
    std::memcpy(m.data() + 1168, &f.second, sizeof(f.second));
    std::memcpy(m.data() + 1170, &f.first, sizeof(f.first));
    // Resizing comes last, because the writes above need the whole 1172 bytes even when the test
    // wants a shorter message.
    return Resized(std::move(m), f.size);
}

std::vector<uint8_t> BattleMemberValueMessage(uint16_t id, uint16_t value) {
    ByteWriter w;
    w.U16(id);
    w.U16(value);
    return WithHead(war_type::kBattleMemberValue, 0, 0, w.Data());
}

// Four values end at 20, where the seconds stand; two zeros close the message at 24.
std::vector<uint8_t> BattleStatusMessage(const std::array<uint16_t, 4>& values, uint16_t seconds) {
    ByteWriter w;
    for (uint16_t v : values) w.U16(v);
    w.U16(seconds);  // 20
    w.Zeros(2);
    return WithHead(war_type::kBattleStatus, 0, 0, w.Data());
}

std::vector<uint8_t> BattleMembersMessage(const std::vector<std::pair<uint16_t, uint8_t>>& members) {
    std::vector<uint8_t> body(48 * 3, 0);
    // The ids and the bytes form two rows, ids at 2i and bytes at 96 + i of the body: member 3 is
    // at 6 and 99. Members past the 48th are dropped, and free places stay 0.
    for (size_t i = 0; i < members.size() && i < 48; ++i) {
        std::memcpy(body.data() + 2 * i, &members[i].first, 2);
        body[96 + i] = members[i].second;
    }
    return WithHead(war_type::kBattleMembers, 0, 0, body);
}

}  // namespace test_support
