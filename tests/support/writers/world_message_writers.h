// Builders of the game server's messages about the characters in view, written byte by byte from
// the wire layout (not from the client's records): characters entering and leaving view and their
// small values, action results in both forms, spell starts, cancels and cooldowns, movement,
// state and vitals. Each builder has named fields whose defaults make a valid message and returns
// the whole message, head first (a `...Body` form gives what follows the head); Resized and
// Patched (message_writers.h) make it bad.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/writers/login_message_writers.h"
#include "support/writers/message_writers.h"

namespace test_support {

namespace world_type {
inline constexpr uint16_t kRemoveObject = 0x1001;
inline constexpr uint16_t kObjectAction = 0x1002;
inline constexpr uint16_t kObjectHpMp = 0x1003;
inline constexpr uint16_t kObjectStance = 0x100D;
inline constexpr uint16_t kItemUseEffect = 0x1017;
inline constexpr uint16_t kObjectStateByte = 0x101C;
inline constexpr uint16_t kObjectValues = 0x1027;
inline constexpr uint16_t kObjectGuildName = 0x1030;
inline constexpr uint16_t kObjectTitle = 0x1034;
inline constexpr uint16_t kSpecialCooldown = 0x104C;
inline constexpr uint16_t kStateIcon = 0x104F;
inline constexpr uint16_t kSpecialObjectGone = 0x105C;
inline constexpr uint16_t kSkillCooldown = 0x10B0;
inline constexpr uint16_t kObjectState = 0x3007;
inline constexpr uint16_t kSpellStart = 0x3020;
inline constexpr uint16_t kSpellCancel = 0x3027;
inline constexpr uint16_t kSpawnObject = 0x3049;
inline constexpr uint16_t kSpawnObjectShort = 0x305E;
inline constexpr uint16_t kObjectMove = 0x30BF;
inline constexpr uint16_t kMotion = 0x3004;
inline constexpr uint16_t kObjectRotate = 0x3005;
inline constexpr uint16_t kSetMotion = 0x301F;
inline constexpr uint16_t kCast = 0x30C0;
inline constexpr uint16_t kLearnedSkills = 0x1007;
inline constexpr uint16_t kCharacterPoints = 0x1008;
inline constexpr uint16_t kBaseStats = 0x1009;
inline constexpr uint16_t kCharacterAttributes = 0x100A;
inline constexpr uint16_t kEquipDurability = 0x102B;
inline constexpr uint16_t kStorageList = 0x1037;
inline constexpr uint16_t kCharacterInfo = 0x108D;
inline constexpr uint16_t kCharacterBag = 0x108E;
inline constexpr uint16_t kInspectCharacter = 0x109E;
inline constexpr uint16_t kInspectedPran = 0x10A1;
inline constexpr uint16_t kPranRecord = 0x1807;
inline constexpr uint16_t kMoney = 0x3012;
inline constexpr uint16_t kTradeContents = 0x3017;
inline constexpr uint16_t kTradeEnd = 0x3018;
inline constexpr uint16_t kCancelBuff = 0x3029;
inline constexpr uint16_t kRepairResult = 0x3040;
inline constexpr uint16_t kCloseWindow = 0x3048;
inline constexpr uint16_t kItemSlot = 0x3C0E;
}  // namespace world_type

// ---- Entering and leaving view ----

// The fields of one spawn record; the defaults make a living, standing character with 100 points.
struct SpawnFields {
    uint16_t id = 1;
    uint32_t time = 0;
    std::string name = "Someone";  // monsters and NPCs: the decimal mob number
    std::array<int16_t, 10> items{};
    std::array<uint8_t, 10> refine{};  // one nibble each
    float x = 0;
    float z = 0;
    int16_t facing = 0;
    uint16_t value66 = 0;
    int32_t max_hp = 100;
    int32_t max_mp = 100;
    int32_t hp = 100;
    int32_t mp = 100;
    int8_t value84 = 0;
    int8_t speed = 20;
    uint8_t appear_flags = 0;
    std::array<uint8_t, 3> shape{7, 0x77, 0x77};
    int16_t npc_code = 0;
    int8_t stance = 0;
    int8_t relation = 0;
    int16_t set_item = 0;
    std::array<uint8_t, 360> buffs{};  // bytes 12..371 of the buff record
    std::string guild;
    // Written as offset 488 when set; else nation << 12 | title.
    int raw_nation_title = -1;
    int nation = 0;
    int title = 0;
    uint16_t value490 = 0;
    uint8_t level = 1;
    uint8_t kind = 0;
    int16_t aura = 0;
    uint8_t second_flags = 0;
    int8_t motion = 0;
    uint8_t cell_kind = 0;
    int8_t band_count = 0;
    uint8_t tint = 0;
    uint8_t value501 = 0;
    uint8_t vehicle_key = 0;
    std::array<uint8_t, 2> title_text{};
    int16_t faction = 0;
};

// 0x3049 after its 12-byte head (496 bytes), and the whole 508-byte message with its head (size
// 508, the id as sender, type 0x3049, the time stamp).
std::vector<uint8_t> SpawnObjectBody(const SpawnFields& fields);
std::vector<uint8_t> SpawnObjectMessage(const SpawnFields& fields);

// 0x305E after its head (72 bytes) and whole (84 bytes): the fields the short form carries, the
// name as the number `name_number`.
std::vector<uint8_t> SpawnObjectShortBody(const SpawnFields& fields, int16_t name_number);
std::vector<uint8_t> SpawnObjectShortMessage(const SpawnFields& fields, int16_t name_number);

// 0x1001 after its head (8 bytes) and whole (20 bytes).
std::vector<uint8_t> RemoveObjectBody(uint16_t id, int32_t kind);
std::vector<uint8_t> RemoveObjectMessage(uint16_t id, int32_t kind);

// 0x101C (20 bytes): the relation flag (low byte of +16) of `id`.
std::vector<uint8_t> RelationFlagMessage(uint32_t id, uint32_t flag);
// 0x1027 (20 bytes): the two display values of `id`.
std::vector<uint8_t> ObjectValuesMessage(uint16_t id, uint16_t value14, uint8_t value16);
// 0x1034 (20 bytes): the band count of `id`.
std::vector<uint8_t> BandCountMessage(uint32_t id, uint32_t count);
// 0x105C (16 bytes): the vehicle with `key` gone.
std::vector<uint8_t> VehicleGoneMessage(uint16_t key);

// ---- Action results ----

// One entry of an action result (28 bytes): entry 0 is the actor, the others targets.
struct ActionEntryFields {
    uint16_t id = 0;       // 0: none
    uint8_t hit_kind = 0;  // 16: not moved by the hit
    uint8_t motion = 0;
    int32_t damage = 0;
    int32_t damage2 = 0;
    uint16_t hit_value = 0;
    int32_t hp_after = -1;  // negative: not given
    float x = 0;            // 0, 0: not moved
    float z = 0;
};
// 0x1002: 280 bytes (actor and eight targets) or 84 (actor and entries[1] only).
struct ObjectActionFields {
    uint16_t sender = 0;
    uint32_t time = 0;
    int16_t skill = 0;  // 0: a plain attack
    uint8_t stagger = 0;
    float x = 0;  // the skill's point
    float z = 0;
    uint32_t delay = 0;  // ms; 0 applies at once
    std::array<ActionEntryFields, 9> entries{};
};
std::vector<uint8_t> ObjectActionMessage(const ObjectActionFields& fields);
std::vector<uint8_t> ObjectActionShortMessage(const ObjectActionFields& fields);
inline constexpr uint16_t kObjectActionSize = 280;
inline constexpr uint16_t kObjectActionShortSize = 84;

// ---- Spell starts, cancels and cooldowns ----

// 0x3020 (28 bytes): `caster` (the sender) begins `skill` at the target point.
struct SpellStartFields {
    uint16_t caster = 0;
    uint16_t skill = 1;  // the low half of the 32-bit field at +12
    uint32_t target = 0;
    float x = 0;
    float z = 0;
};
std::vector<uint8_t> SpellStartMessage(const SpellStartFields& fields);
// 0x3027 (16 bytes): the cast of `skill` by `caster` interrupted.
std::vector<uint8_t> SpellCancelMessage(uint16_t caster, uint16_t skill);
// 0x10B0 (24 bytes): the cooldown of `skill` set to `seconds`, its duration to `duration_ms`.
std::vector<uint8_t> SkillCooldownMessage(int32_t skill, int32_t seconds, int32_t duration_ms);

// ---- Movement, state and vitals ----

// 0x30BF (32 bytes): `id` (the sender) walks to or is placed at (x, z).
struct ObjectMoveFields {
    uint16_t id = 0;
    float x = 0;
    float z = 0;
    int16_t heading = 0;  // degrees
    uint8_t flags = 0;    // bit 0 placed, bit 1 party mark, bit 2 run
    int8_t speed = 20;
    int8_t move_kind = 0;  // 0 or less: derived
    uint8_t vehicle = 0;
};
inline constexpr uint8_t kMovePlaced = 0x01;
std::vector<uint8_t> ObjectMoveMessage(const ObjectMoveFields& fields);
// 0x3007 (16 bytes): the state byte of `id` (the sender).
std::vector<uint8_t> ObjectStateMessage(uint16_t id, uint8_t state);
// 0x100D (20 bytes): the stance of `id`.
std::vector<uint8_t> StanceMessage(uint32_t id, uint32_t stance);
// 0x1003 (32 bytes): hit points and mana of `id` (the sender).
struct HpMpFields {
    uint16_t id = 0;
    int32_t max_hp = 100;
    int32_t hp = 100;
    int32_t max_mp = 100;
    int32_t mp = 100;
    int32_t display_mode = 0;  // 0 no numbers, 1 numbers, 2 numbers and the heal effect
};
std::vector<uint8_t> HpMpMessage(const HpMpFields& fields);
// 0x1017 (20 bytes): the item-use result `value` of `id`.
std::vector<uint8_t> ItemUseResultMessage(uint32_t id, uint32_t value);
// 0x1030 (56 bytes): nation and guild label of `id`.
struct NationLabelFields {
    uint32_t id = 0;
    int16_t nation = 1;
    uint16_t guild = 0;
    uint16_t guild2 = 0;
    std::string guild_name;  // +24, 32 bytes
};
std::vector<uint8_t> NationLabelMessage(const NationLabelFields& fields);
// 0x104C (20 bytes): the special cooldown pair's `entry` with `remaining_ms` left.
std::vector<uint8_t> SpecialCooldownMessage(uint32_t remaining_ms, uint8_t entry);
// 0x104F (16 bytes): the own state icon's value.
std::vector<uint8_t> StateIconMessage(uint8_t value);

// ---- Facings, motions and casts ----

// 0x3005 (16 bytes): `id` (the sender) turns to `degrees`.
std::vector<uint8_t> ObjectRotateMessage(uint16_t id, int32_t degrees);
// 0x3004 (20 bytes, played only from the motions that take it) and 0x301F (20 bytes, played
// whatever the current motion): `id` (the sender) plays `motion`.
std::vector<uint8_t> MotionMessage(uint16_t id, int32_t motion, int32_t variant = 0);
std::vector<uint8_t> SetMotionMessage(uint16_t id, int32_t motion, int32_t variant = 0);
// 0x30C0 (32 bytes): `caster` (the sender) strikes up to eight targets (0: none) and pushes them.
std::vector<uint8_t> CastMessage(uint16_t caster, const std::array<uint16_t, 8>& targets, int16_t push);
// ---- Own items, money, values and character sheets ----

// 0x3C0E (36 bytes): one slot of a container.
struct ItemSlotFields {
    uint8_t notice = 0;
    uint8_t container = 1;
    int16_t slot = 0;
    ItemFields item;
};
std::vector<uint8_t> ItemSlotMessage(const ItemSlotFields& fields);
// 0x1037 (2024 bytes): the storage money and its 100 items (the rest empty).
std::vector<uint8_t> StorageListMessage(int64_t money, const std::vector<ItemFields>& items);
// 0x3012 (32 bytes): the own and the storage money, each as two 32-bit halves.
std::vector<uint8_t> MoneyMessage(int64_t money, int64_t storage_money);
// 0x102B (28 bytes): the durability of the 16 equipment slots.
std::vector<uint8_t> EquipDurabilityMessage(const std::array<uint8_t, 16>& durability);
// 0x3040 (36 bytes): the repair result; `repaired` (slot, container) pairs, the rest 0.
std::vector<uint8_t> RepairResultMessage(int32_t mode,
                                         const std::vector<std::pair<uint8_t, uint8_t>>& repaired);
// 0x3017 (240 bytes): the partner's offer.
std::vector<uint8_t> TradeContentsMessage(const std::vector<ItemFields>& items, int64_t money,
                                          uint8_t locked);

// 0x100A (44 bytes).
struct AttributeFields {
    std::array<int16_t, 4> values140{};
    int32_t value154 = 0;
    int16_t value158 = 0;
    int16_t speed = 45;
    int16_t second_speed = 10;
    int32_t value148 = 0;
    int16_t value152 = 0;
    int16_t value160 = 0;
    int16_t shown40 = 0;
    int16_t shown42 = 0;
};
std::vector<uint8_t> CharacterAttributesMessage(const AttributeFields& fields);
// 0x1007 (136 bytes): the 120 learned-skill bytes and the skill points.
std::vector<uint8_t> LearnedSkillsMessage(const std::array<uint8_t, 120>& bits, int16_t skill_points);
// 0x1008 (40 bytes): level, experience, the growth cycle mark and the growth value.
std::vector<uint8_t> CharacterPointsMessage(int16_t level, int64_t exp, int16_t cycle_mark, int64_t growth);
// 0x1009 (28 bytes): the five base stats, the two bytes after them, free stat and skill points.
std::vector<uint8_t> BaseStatsMessage(const std::array<int16_t, 5>& stats, int16_t free_points,
                                      int16_t skill_points);
// 0x1807: the account block's layout as the Pran record, the two 16-bit values at 1236 and 1238
// (the block's byte 1239 is the second one's high byte) and the ten cooldowns from 1240 (1280
// bytes; fewer cooldowns make it shorter).
std::vector<uint8_t> PranRecordMessage(const AccountBlockFields& block, uint16_t value1236,
                                       uint16_t value1238, const std::vector<int32_t>& cooldowns);

// 0x108D (392 bytes): the own sheet.
struct SheetFields {
    std::array<ItemFields, 16> equip{};
    int64_t exp = 0;
    int16_t level_index = 0;
    int8_t cls = 0;
};
std::vector<uint8_t> CharacterInfoMessage(const SheetFields& fields);
// 0x108E (1704 bytes): 84 bag items and the money.
std::vector<uint8_t> CharacterBagMessage(const std::vector<ItemFields>& bag, int64_t money);
// 0x109E (444 bytes): an inspected player's sheet.
struct InspectFields {
    std::string name;
    int8_t cls = 0;
    int8_t emblem = 0;
    int16_t level_index = 0;
    std::array<ItemFields, 16> equip{};
    std::string pran_name;
};
std::vector<uint8_t> InspectCharacterMessage(const InspectFields& fields);
// 0x10A1 (224 bytes): the inspected player's Pran, its name and eight equipment items.
std::vector<uint8_t> InspectedPranMessage(const std::string& name, const std::array<ItemFields, 8>& equip);

// ---- Buff records, hot-key slots, party groups and titles ----

namespace buff_type {
inline constexpr uint16_t kBuffRecord = 0x100B;
inline constexpr uint16_t kBuffRecordShort = 0x106E;
inline constexpr uint16_t kBuffRecordMini = 0x106F;
inline constexpr uint16_t kBuffRecordSmall = 0x1070;
inline constexpr uint16_t kHotKeySlot = 0x301E;
inline constexpr uint16_t kPranSkillValues = 0x101A;
inline constexpr uint16_t kPartyMemberState = 0x100C;
inline constexpr uint16_t kPartyMemberValue = 0x101D;
inline constexpr uint16_t kPartyGroup = 0x3026;
inline constexpr uint16_t kPartyInvite = 0x3022;
inline constexpr uint16_t kTitleGained = 0x107D;
inline constexpr uint16_t kTitleFlags = 0x1086;
inline constexpr uint16_t kObjectTitleText = 0x3061;
inline constexpr uint16_t kSkillPresets = 0x1032;
inline constexpr uint16_t kCharacterValue = 0x107E;
}  // namespace buff_type

// The buffs of `id` (the sender): entry i (0..59) is list i / 20, place i % 20; ends in seconds of
// the server's wall clock.
struct BuffFields {
    uint16_t id = 0;
    std::array<int16_t, 60> skills{};
    std::array<uint32_t, 60> ends{};
};
// 0x100B (372 bytes): all 60 entries.
std::vector<uint8_t> BuffRecordMessage(const BuffFields& fields);
// 0x106E (252 bytes): entries 0..39; 0x106F (24 bytes): entries 0 and 20; 0x1070 (32 bytes):
// entries 0, 20 and 40.
std::vector<uint8_t> BuffRecordShortMessage(const BuffFields& fields);
std::vector<uint8_t> BuffRecordMiniMessage(const BuffFields& fields);
std::vector<uint8_t> BuffRecordSmallMessage(const BuffFields& fields);

// 0x301E (24 bytes): slot (below 0 all), kind and id.
std::vector<uint8_t> HotKeySlotMessage(int32_t slot, int32_t kind, int32_t id);
// 0x101A (28 bytes): the Pran's 13 bytes of skill ranks (+12 eight, +20 four, +24 one).
std::vector<uint8_t> PranSkillValuesMessage(const std::array<uint8_t, 13>& ranks);
// 0x100C (24 bytes): class, level and points of a party member.
struct PartyMemberStateFields {
    int16_t id = 0;
    int8_t member_class = 0;
    uint8_t level = 0;
    int32_t hp = 0;
    int32_t max_hp = 0;
};
std::vector<uint8_t> PartyMemberStateMessage(const PartyMemberStateFields& fields);
// 0x101D (24 bytes): a member's place.
std::vector<uint8_t> PartyMemberValueMessage(int32_t id, float x, float z);
// 0x3026 (248 bytes): one party group record after the head.
struct PartyGroupFields {
    std::array<std::string, 6> names;
    std::array<int16_t, 6> ids{};
    int16_t leader = 0;
    uint8_t share_mode = 1;
    uint8_t loot_mode = 1;
    uint8_t group = 0;  // message offset 232
    uint8_t leader_flag = 0;
    std::array<int16_t, 6> factions{};
};
std::vector<uint8_t> PartyGroupMessage(const PartyGroupFields& fields);
// 0x3022: the inviter, with its label at +16 (32 bytes) or without (16 bytes).
std::vector<uint8_t> PartyInviteMessage(int32_t inviter, const std::string& label, bool with_label = true);

// 0x107D (20 bytes) and 0x3061 (20 bytes, `sender` the character): a title and its level.
std::vector<uint8_t> TitleGainedMessage(int32_t title, int32_t level);
std::vector<uint8_t> ObjectTitleTextMessage(uint16_t sender, int32_t title, int32_t level);
// 0x1086 (140 bytes): all 128 bytes of title bits.
std::vector<uint8_t> TitleFlagsMessage(const std::array<uint8_t, 128>& bits);
// 0x1032 (108 bytes): the six 16-byte presets.
std::vector<uint8_t> SkillPresetsMessage(const std::array<uint8_t, 96>& presets);
// 0x107E (24 bytes): kind, value and index.
std::vector<uint8_t> CharacterValueMessage(int32_t kind, int32_t value, int32_t index);
// ---- quests, results, prompts and small values ----
// A message whose body is 32-bit values from offset 12 (most of the small messages), from a
// sender.
std::vector<uint8_t> Int32Message(uint16_t type, const std::vector<int32_t>& values, uint16_t sender_id = 0);
// 0x3031 (44 bytes): a quest's progress record.
struct QuestFields {
    int16_t quest_id = 1;
    std::array<uint8_t, 5> objective_kinds{};
    std::array<int16_t, 5> objective_values{};
    int32_t state = 0;
};
std::vector<uint8_t> QuestUpdateMessage(const QuestFields& fields);
// 0x302F (14 bytes): a quest removed.
std::vector<uint8_t> QuestRemovedMessage(int16_t quest_id);
// 0x106D (36 bytes): the exchange announcement, its name written whole in 16 bytes (unterminated
// when 16 long).
std::vector<uint8_t> ExchangeAnnouncementMessage(const std::string& name, int16_t first_item,
                                                 int16_t first_count, int16_t second_item,
                                                 int16_t second_count);
// 0x2F02 (32 bytes): a stored Pran's name, written whole in 16 bytes.
std::vector<uint8_t> PranNameMessage(int32_t index, const std::string& name);
// 0x305A (24 bytes): the verification prompt's state and four mob-name indices.
std::vector<uint8_t> VerificationPromptMessage(uint16_t state, const std::array<int16_t, 4>& indices);
// 0x303B (20 bytes): a map marker and its point.
std::vector<uint8_t> MarkerMessage(int32_t marker, int16_t x, int16_t z);
// 0x102C: a cooldown block, 80 bytes for selector 0 and 40 for another.
std::vector<uint8_t> CooldownBlockMessage(int32_t selector, const std::vector<int32_t>& seconds);
// 0x1048 (13 bytes): the own class byte.
std::vector<uint8_t> ClassChangeMessage(uint8_t cls);

// ---- service windows, NPC talk and dialogue, server moves ----
namespace service_type {
inline constexpr uint16_t kOpenWindow = 0x3010;
inline constexpr uint16_t kCloseWindow = 0x3048;
inline constexpr uint16_t kNpcTalk = 0x100E;
inline constexpr uint16_t kNpcMenu = 0x1006;
inline constexpr uint16_t kNpcTalkEnd = 0x100F;
inline constexpr uint16_t kDialogueCleared = 0x1010;
inline constexpr uint16_t kDialogueOpen = 0x1011;
inline constexpr uint16_t kDialogueChoice = 0x1012;
inline constexpr uint16_t kGiveMoveServer = 0x3C05;
inline constexpr uint16_t kMoveServerLogin = 0x1050;
inline constexpr uint16_t kBackToSelection = 0x1801;
inline constexpr uint16_t kTableCheckSum = 0x10A4;
}  // namespace service_type
// 0x3010 and 0x3048 (16 bytes): the window kind at +12.
std::vector<uint8_t> OpenWindowMessage(int32_t kind);
std::vector<uint8_t> CloseWindowMessage(int32_t kind);
// 0x100E (16 bytes): the talk partner's id.
std::vector<uint8_t> NpcTalkMessage(int32_t partner);
// 0x1006 (96 bytes): NPC id, menu kind and the 40 list entries.
std::vector<uint8_t> NpcMenuMessage(int16_t npc, uint16_t kind, const std::array<int16_t, 40>& entries);
// 0x1011 (14 bytes) the partner; 0x1012 (88 bytes) kind, value, 64-byte text, colour.
std::vector<uint8_t> DialogueOpenMessage(int16_t partner);
std::vector<uint8_t> DialogueChoiceMessage(int32_t kind, int32_t value, const std::string& text,
                                           uint32_t colour);
// 0x3C05 (20 bytes): the move key and the server number.
std::vector<uint8_t> GiveMoveServerMessage(int32_t key, int32_t server);
// 0x1050 (28 bytes): the clock at +8, a value, the new own id, the server's wall clock, the
// answer-panel code.
struct MoveServerLoginFields {
    uint32_t time = 0;
    int32_t value = 0;
    int16_t own_id = 0;
    int32_t wall_clock = 0;
    int32_t answer_panel = 0;
};
std::vector<uint8_t> MoveServerLoginMessage(const MoveServerLoginFields& fields);
// One 24-byte table record of the checksum file and of 0x10A4.
struct TableChecksum {
    uint32_t size = 0;
    uint32_t unread4 = 0;
    int64_t modified = 0;
    uint32_t sum = 0;
    uint32_t unread20 = 0;
};
// "ServerTableCheckSum.bin": the count, then the records.
std::vector<uint8_t> TableChecksumFile(int32_t count, const std::vector<TableChecksum>& records);
// 0x10A4: four zero bytes after the head, then the records.
std::vector<uint8_t> TableCheckSumMessage(const std::vector<TableChecksum>& records);

// ---- item-work results, sale list, auction and mail ----
// One offer of the sale lists (64 bytes): two identifying values, a price, the seller and the item.
struct SaleEntryFields {
    int32_t key0 = 0;
    int32_t key1 = 0;
    int32_t price = 0;
    std::string seller;
    uint16_t item = 0;
};
// 0x3F0D (2584 bytes): a page of 40 offers (the first ones given), the total and the page index.
std::vector<uint8_t> SalePageMessage(const std::vector<SaleEntryFields>& entries, int16_t total,
                                     int16_t page);
// 0x3F11 (784 bytes): the own twelve offers.
std::vector<uint8_t> OwnSaleListMessage(const std::vector<SaleEntryFields>& entries);
// 0x3F0C or 0x3F10 (32 bytes): an offer taken off a list; +24 the own list's answer, +25 the page's.
std::vector<uint8_t> SaleEntryGoneMessage(uint16_t type, int32_t key0, int32_t key1, uint8_t own_done,
                                          uint8_t page_done);
// 0x3CD5 (1272 bytes): the auction list's proceeds and three groups of twelve items (0 none); the
// first group's record `named_slot` carries the name.
struct AuctionListFields {
    int64_t proceeds = 0;
    std::array<uint16_t, 12> listed{};
    std::array<uint16_t, 12> second{};
    std::array<uint16_t, 12> third{};
    int named_slot = -1;
    std::string name;
};
std::vector<uint8_t> AuctionListMessage(const AuctionListFields& fields);
// One 40-byte auction entry: state, display index, end time (server seconds) and item.
struct AuctionEntryFields {
    int16_t state = 0;
    int16_t index = 0;
    int32_t end_time = 0;
    uint16_t item = 0;
};
// 0x3C47 (56 bytes): one entry.
std::vector<uint8_t> AuctionEntryMessage(const AuctionEntryFields& entry);
// 0x1C41 (512 bytes): the whole auction area; entry k of the list fills slot k.
std::vector<uint8_t> AuctionAreaMessage(int64_t proceeds, const std::vector<AuctionEntryFields>& entries);
// One mail of the list (80 bytes): its key, title (written whole in 32 bytes, so it may run to the
// field's end) and attachment flag (+77).
struct MailFields {
    int32_t key0 = 0;
    int32_t key1 = 0;
    std::string title;
    uint8_t attachment = 0;
};
// 0x3F17 (2584 bytes): the 32 mails (the first ones given) and the mail count.
std::vector<uint8_t> MailListMessage(const std::vector<MailFields>& mails, int16_t count);
// 0x3F19 (104 bytes): eight deletions, each a key, an entry index and a flag.
struct MailDeletion {
    int32_t key0 = 0;
    int32_t key1 = 0;
    uint8_t index = 0;
    uint8_t flag = 0;
};
std::vector<uint8_t> MailsDeletedMessage(const std::array<MailDeletion, 8>& deletions);
// 0x3F1A (32 bytes): an attachment taken from a mail.
std::vector<uint8_t> AttachmentTakenMessage(int32_t key0, int32_t key1, uint8_t index, uint8_t result);
// 0x302E (56 bytes): an option-change result of a kind for an item, three changes and states.
std::vector<uint8_t> OptionChangeResultMessage(int32_t kind, int32_t item,
                                               const std::array<int32_t, 3>& change,
                                               const std::array<int32_t, 3>& state);
// 0x1060 (24 bytes): the random board.
std::vector<uint8_t> RandomBoardMessage(uint8_t type, uint8_t mode, uint8_t value, int32_t item,
                                        int32_t board_value);
// ---- guild, notices, special skills, nation and government ----

namespace community_type {
inline constexpr uint16_t kGuildMemberAdded = 0x1025;
inline constexpr uint16_t kExpGained = 0x1053;
inline constexpr uint16_t kSpecialBuffApplied = 0x1054;
inline constexpr uint16_t kTerritoryOwners = 0x105E;
inline constexpr uint16_t kNationStandings = 0x1021;
inline constexpr uint16_t kOwnNationFigures = 0x1028;
inline constexpr uint16_t kAllianceSummary = 0x1811;
inline constexpr uint16_t kRankingLists = 0x181A;
inline constexpr uint16_t kGovernment = 0x1836;
inline constexpr uint16_t kAllianceName = 0x1837;
inline constexpr uint16_t kWarCountdown = 0x1840;
inline constexpr uint16_t kAllDevirInfo = 0x1853;
inline constexpr uint16_t kGuildSecondValue = 0x1854;
inline constexpr uint16_t kRates = 0x185A;
inline constexpr uint16_t kGuildInfo = 0x1865;
inline constexpr uint16_t kSpecialPoints = 0x1866;
inline constexpr uint16_t kAlliance = 0x1867;
inline constexpr uint16_t kGuildMemberOnline = 0x1869;
inline constexpr uint16_t kGuildMemberOffline = 0x186A;
inline constexpr uint16_t kGuildMemberBatch = 0x187F;
inline constexpr uint16_t kGuildMemberPoints = 0x1C23;
inline constexpr uint16_t kSpecialTotal = 0x1C5E;
inline constexpr uint16_t kQuestNotice = 0x1C68;
inline constexpr uint16_t kGuildMemberRemoved = 0x3C1B;
inline constexpr uint16_t kGuildLeft = 0x3C1C;
inline constexpr uint16_t kGuildMemberGrade = 0x3C1D;
inline constexpr uint16_t kSiegeValue = 0x3C2B;
inline constexpr uint16_t kSiegeBytes = 0x3C2C;
inline constexpr uint16_t kSpecialWindowMode = 0x3C5B;
inline constexpr uint16_t kSpecialSkillLearned = 0x3C5F;
inline constexpr uint16_t kSpecialBuffRemoved = 0x3C62;
inline constexpr uint16_t kEventSchedule = 0x3C79;
}  // namespace community_type

// One 64-byte member record of the guild member list.
struct GuildMemberFields {
    int32_t id = 1;
    std::string name = "Member";
    int32_t points = 0;
    uint8_t grade = 0;
    uint8_t online = 1;
};
std::vector<uint8_t> GuildMemberRecord(const GuildMemberFields& fields);
// 0x1865: the guild's values, texts (unterminated when as long as their fields), ranks and notice,
// and the special total, mode, points and learned set.
struct GuildInfoFields {
    uint16_t guild_id = 9;
    std::string name = "Elms";
    std::array<std::string, 3> texts{};
    int32_t points = 0;
    uint8_t level = 0;
    std::string notice;
    int32_t special_total = 0;
    uint8_t special_mode = 0;
    uint8_t special_points = 0;
    std::array<uint8_t, 32> learned{};
};
std::vector<uint8_t> GuildInfoMessage(const GuildInfoFields& fields);
// 0x187F: up to ten member records after the head.
std::vector<uint8_t> GuildMemberBatchMessage(const std::vector<GuildMemberFields>& members);
// 0x1025: one member record.
std::vector<uint8_t> GuildMemberAddedMessage(const GuildMemberFields& member);
// 0x1C23: member id, points, guild points and (+26) guild level.
std::vector<uint8_t> GuildMemberPointsMessage(int32_t id, int32_t points, int32_t guild_points,
                                              uint8_t level);
// 0x1869: member id and the online byte.
std::vector<uint8_t> GuildMemberOnlineMessage(int32_t id, uint8_t online);
// 0x1811 (116 bytes): the alliance id and four (guild id, slot, 20-byte name) entries.
struct AllianceEntry {
    int16_t guild_id = 0;
    int16_t slot = -1;
    std::string name;
};
std::vector<uint8_t> AllianceSummaryMessage(int16_t alliance_id, const std::array<AllianceEntry, 4>& entries);
// 0x1853 (1236 bytes): the nation and the five Devirs' end times (their items and records zero).
std::vector<uint8_t> AllDevirInfoMessage(int32_t nation, const std::array<int32_t, 5>& ends);
// 0x1C5E (24 bytes): the reason byte at +14, the id it names and the new total.
std::vector<uint8_t> SpecialTotalMessage(int8_t reason, int32_t subject, int32_t total);
// 0x3C79 (32 bytes): the prize item, five times, the nation index and the running flag.
std::vector<uint8_t> EventScheduleMessage(int16_t item, const std::array<int16_t, 5>& times, int16_t nation,
                                          int32_t running);
// 0x1028 (32 bytes): two percentages, a value, the sum, the rank and the rank value.
struct OwnNationFields {
    uint8_t percent_a = 0;
    uint8_t percent_b = 0;
    uint8_t value = 0;
    int64_t sum = 0;
    int8_t rank = 0;
    uint8_t rank_value = 0;
};
std::vector<uint8_t> OwnNationFiguresMessage(const OwnNationFields& fields);
// 0x105E (20 bytes): the five territories' nation indices.
std::vector<uint8_t> TerritoryOwnersMessage(const std::array<uint8_t, 5>& nations);
// 0x1836 (160 bytes): the government record.
struct GovernmentFields {
    std::array<std::string, 4> offices{};
    int64_t treasury = 0;
    int8_t rate_a = 0;
    int8_t rate_b = 0;
    int8_t allied_nation = 0;
    int32_t alliance_time = 0;
    int32_t deadline = 0;
    std::string alliance_name;
    uint8_t nation_value = 0;
    uint8_t rate_c = 0;
};
std::vector<uint8_t> GovernmentMessage(const GovernmentFields& fields);
// 0x1867: +14 the allied nation, +16 the time, +20 the name (28 bytes).
std::vector<uint8_t> AllianceMessage(int16_t nation, int32_t time, const std::string& name);
// 0x1837: the name at +16 (28 bytes).
std::vector<uint8_t> AllianceNameMessage(const std::string& name);
// ---- war, vehicles, battle rooms and arenas ----
namespace war_type {
inline constexpr uint16_t kZoneRecords = 0x1022;
inline constexpr uint16_t kBattleRoomList = 0x103A;
inline constexpr uint16_t kBattleRoomJoined = 0x103B;
inline constexpr uint16_t kBattleRoomCreated = 0x103C;
inline constexpr uint16_t kBattleRoomSlot = 0x103D;
inline constexpr uint16_t kBattleRoomLeft = 0x103E;
inline constexpr uint16_t kBattleRoomSlotClear = 0x103F;
inline constexpr uint16_t kBattleRoomInfo = 0x1040;
inline constexpr uint16_t kBattleRoomOwnSlot = 0x1041;
inline constexpr uint16_t kBattleStart = 0x1042;
inline constexpr uint16_t kBattleTimer = 0x1043;
inline constexpr uint16_t kBattleMemberValue = 0x1044;
inline constexpr uint16_t kBattleRoomListClear = 0x1046;
inline constexpr uint16_t kBattleRoomMaster = 0x1047;
inline constexpr uint16_t kSpeedLimit = 0x1049;
inline constexpr uint16_t kArenaCountdown = 0x104D;
inline constexpr uint16_t kBattleStatus = 0x104E;
inline constexpr uint16_t kSecondBuffSet = 0x1052;
inline constexpr uint16_t kVehicle = 0x105B;
inline constexpr uint16_t kWarGauges = 0x1083;
inline constexpr uint16_t kWarCountdowns = 0x1084;
inline constexpr uint16_t kWarMode = 0x1085;
inline constexpr uint16_t kWarGaugePairs = 0x1091;
inline constexpr uint16_t kBattleRoomPage = 0x200B;
inline constexpr uint16_t kBattleTeams = 0x2028;
inline constexpr uint16_t kBattleMembers = 0x2029;
inline constexpr uint16_t kBattleAction = 0x3029;
inline constexpr uint16_t kQuestRewardChoice = 0x3030;
inline constexpr uint16_t kBattleRoomChat = 0x304D;
inline constexpr uint16_t kBattleRoomReady = 0x304E;
inline constexpr uint16_t kBattleRoomFull = 0x3051;
inline constexpr uint16_t kBattleResult = 0x3052;
inline constexpr uint16_t kBattleProgress = 0x3053;
inline constexpr uint16_t kBattleRoomSlotMove = 0x3054;
inline constexpr uint16_t kPremiumValues = 0x3057;
inline constexpr uint16_t kClientVersion = 0x3058;
inline constexpr uint16_t kWarStanding = 0x308B;
inline constexpr uint16_t kTimeLimits = 0x30A2;
inline constexpr uint16_t kEventReset = 0x3C7D;
inline constexpr uint16_t kEventPhase = 0x3C81;
}  // namespace war_type
// 0x1083 and 0x308B (20 bytes): five bytes, one per nation.
std::vector<uint8_t> WarNationBytesMessage(uint16_t type, const std::array<uint8_t, 5>& values);
// 0x105B (28 bytes): a vehicle placed (kind 1) or moved (0, 2).
struct VehicleFields {
    int32_t x = 0;
    int32_t z = 0;
    uint16_t index = 1;
    int16_t state = 0;
    uint8_t placement = 0;
    uint8_t kind = 1;
};
std::vector<uint8_t> VehicleMessage(const VehicleFields& fields);
// 0x1022 (116 bytes): five 20-byte records (counter at byte 18) and the duration.
std::vector<uint8_t> ZoneRecordsMessage(const std::array<std::array<uint8_t, 20>, 5>& records,
                                        int32_t seconds);
// 0x1052 (48 bytes): six skill ids and their end times.
std::vector<uint8_t> SecondBuffSetMessage(const std::array<uint16_t, 6>& skills,
                                          const std::array<uint32_t, 6>& ends);
// A 48-byte room header: name, number (34), mode (35), goal (37), team size (38).
struct BattleRoomHeader {
    std::string name = "Room";
    uint8_t number = 0;
    uint8_t mode = 0;
    uint8_t goal = 0;
    uint8_t team_size = 0;
};
std::vector<uint8_t> BattleRoomHeaderBytes(const BattleRoomHeader& header);
// A 20-byte slot record: a name, the slot number (byte 16) and the ready flag (byte 19).
std::array<uint8_t, 20> BattleSlotRecord(const std::string& name, uint8_t number, uint8_t ready = 0);
// 0x3051 (1028 bytes) and 0x103C (1026 bytes): the room with its 48 slots, then the master slot
// (full room) or the own slot and the in-room value (created room).
std::vector<uint8_t> BattleRoomFullMessage(const BattleRoomHeader& header,
                                           const std::vector<std::array<uint8_t, 20>>& slots, int32_t master);
std::vector<uint8_t> BattleRoomCreatedMessage(const BattleRoomHeader& header,
                                              const std::vector<std::array<uint8_t, 20>>& slots,
                                              uint8_t own_slot, uint8_t in_room_value);
// 0x103B (84 bytes): the room and the own slot's record (its byte 16 the own slot index).
std::vector<uint8_t> BattleRoomJoinedMessage(const BattleRoomHeader& header,
                                             const std::array<uint8_t, 20>& own);
// 0x1040 (52 bytes): the room name (32 bytes, written whole) and five settings from +46.
std::vector<uint8_t> BattleRoomInfoMessage(const std::string& name, const std::array<uint8_t, 5>& settings);
// 0x3054 (16 bytes): a slot moved, from +14 to +15.
std::vector<uint8_t> BattleRoomSlotMoveMessage(uint8_t from, uint8_t to);
// 0x304E (20 bytes) the packed word of a slot and the ready flag; 0x304D (160 bytes) the packed
// word of the speaker, the name and the text, each written whole in its field.
std::vector<uint8_t> BattleRoomReadyMessage(int32_t slot, uint8_t ready);
std::vector<uint8_t> BattleRoomChatMessage(int32_t slot, const std::string& name, const std::string& text);
// 0x1042 (16 bytes): the own faction value.
std::vector<uint8_t> BattleStartMessage(int16_t faction);
// 0x2028 (300 bytes): 48 entries {id, occupied flag at +3}; unlisted entries are free.
std::vector<uint8_t> BattleTeamsMessage(const std::vector<std::pair<int, int16_t>>& occupied);
// 0x3052: 48 result entries (name, a, b, c, value), then 1164 result kind and 1165 form, or 1166
// kind, 1168 second and 1170 first figure; `size` 1168 (team battle) or 1172.
struct BattleResultRow {
    int slot = 0;
    std::string name;
    uint8_t a = 0, b = 0, c = 0;
    int32_t value = 0;
};
struct BattleResultFields {
    std::vector<BattleResultRow> rows;
    uint8_t team_kind = 0;
    uint8_t team_form = 0;
    uint8_t kind = 0;
    int16_t second = 0;
    int16_t first = 0;
    size_t size = 1172;
};
std::vector<uint8_t> BattleResultMessage(const BattleResultFields& fields);
// 0x1044 (16 bytes): a character id and a 16-bit value.
std::vector<uint8_t> BattleMemberValueMessage(uint16_t id, uint16_t value);
// 0x104E (24 bytes): four values and the seconds left.
std::vector<uint8_t> BattleStatusMessage(const std::array<uint16_t, 4>& values, uint16_t seconds);
// 0x2029 (156 bytes): 48 ids and 48 side bytes; unlisted entries are 0.
std::vector<uint8_t> BattleMembersMessage(const std::vector<std::pair<uint16_t, uint8_t>>& members);

}  // namespace test_support
