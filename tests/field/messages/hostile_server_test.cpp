// A hostile game server, over the real road: the client's real loop in the world the play session
// reaches (the own character, the player 7 and the monster 3001 in view) takes batches of bad
// messages: every catalogued type with its head alone, at each checked size one byte short and one
// long, and as 19996 seeded random bytes, then the values the messages about characters must
// survive (odd ids, skills, nations, removal kinds, delays, hit points, vehicles, positions that are
// not numbers or far away, a delayed-result queue's worth and one more), those about the own
// items and values (slots and ids outside their containers, odd money, speeds, levels, classes)
// and buff records, hot-key slots, party groups, titles and character values out of range, the
// sales, auctions, mails, item-work results and small stores with sizes, ids and indexes off,
// guild, special skill, nation and government values out of range, and the war, vehicle,
// battle-room and arena values out of their tables, and every flag bit of spawns and item-use
// effects. After each batch the client must still be connected and in the world, the own record and the
// characters the batch did not name must be as they were, and valid messages must still be
// applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/cpsock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "play_world.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using Message = std::vector<uint8_t>;

// The limit counts for one phase, not for the whole run, since every change of phase starts the
// clock again.
constexpr int32_t kWaitLimitMs = 30000;
// The characters the value batches name, spawned afresh for each: 7 and 3001 stay out of them.
constexpr uint16_t kVictim = 30;
// One above the monster 3001, which must stay untouched. The value batches may change or remove
// this one freely.
constexpr uint16_t kVictimMonster = 3002;
// This id is also sent by Ids, next to 10239 and 10240, the numbers around the same offset.
constexpr uint16_t kOwnPran = kOwn + 10240;
// The types that take the player out of the world by design (the return to character selection,
// the move to another server, the arrival there, which takes a new own id and empties the view,
// and the version notice, whose other version closes the program): random bytes of them are no
// attack.
constexpr uint16_t kLeavesTheWorld[] = {0x1801, 0x3C05, 0x1050, 0x3058};
// A fixed seed gives the same bytes in each run, so a failure can be repeated. One generator
// serves all types in catalogue order, so a row added to the catalogue changes the bytes of every
// type after it.
constexpr uint32_t kRandomSeed = 20240611;
// The size counts the 12 bytes of the head, which leaves 19984 bytes for the body. Delays uses it
// too, as its largest size.
constexpr size_t kRandomSize = 19996;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// HitPoints uses each value as the current points, as the maximum and as both, and also as what a
// hit leaves behind.
constexpr int32_t kHpValues[] = {0, -1, std::numeric_limits<int32_t>::max()};
// The last value is a finite number, so a test for NaN and infinity alone would let it through.
constexpr float kPositions[] = {kNan, kInf, -kInf, 1e30f};

// What a character in view shows; the display value carries the valid message and is left out.
struct Looks {
    // A character that is not found keeps this false and all defaults, so one that vanished
    // differs from its earlier looks.
    bool present = false;
    std::string name, guild;
    int32_t hp = 0, max_hp = 0;
    float x = 0, z = 0;
    std::array<int16_t, 10> equip{};
    int level = 0, mob = 0, nation = 0, relation = 0, fading = 0;
    // The defaulted comparison covers each member, so a field added here is compared at once but
    // must also be filled in LooksOf. The positions are compared exactly, and a NaN never equals
    // itself, so a position that became NaN always fails.
    bool operator==(const Looks&) const = default;
};

// The test library prints both sides with this when they differ. The equipment is compared but not
// printed, so two equal lines in a failure point to it.
std::ostream& operator<<(std::ostream& out, const Looks& l) {
    if (!l.present) return out << "(gone)";
    return out << l.name << " " << l.guild << " hp " << l.hp << "/" << l.max_hp << " at " << l.x << ", "
               << l.z << " level " << l.level << " mob " << l.mob << " nation " << l.nation << " relation "
               << l.relation << " fading " << l.fading;
}

// Copies the values out instead of keeping the pointer, because the character may be changed or
// removed while a batch runs. The lookup by id is made anew on each call.
Looks LooksOf(JFieldScene& world, uint16_t id) {
    Looks l;
    JHuman* h = world.FindHumanById(id);
    if (h == nullptr) return l;
    l.present = true;
    l.name = h->m_NameLabel.GetText();
    l.guild = h->m_GuildLabel.GetText();
    l.hp = h->m_nHP;
    l.max_hp = h->m_nHPMax;
    l.x = h->m_fX;
    l.z = h->m_fZ;
    // Copies 20 bytes, ten entries of two bytes each, so the array size here must not grow beyond
    // m_sEquip.
    std::memcpy(l.equip.data(), h->m_sEquip, sizeof(l.equip));
    l.level = h->m_cLevel;
    l.mob = h->m_sMobNumber;
    l.nation = h->m_cNation;
    l.relation = h->m_byRelation;
    l.fading = h->m_bDeadFade;
    return l;
}

// The batches are filled by position: name, messages, own_kept, others_kept. Leaving out the last
// two asks for both comparisons, so a batch that really changes something must say so with false
// or end with restoring messages.
struct Batch {
    std::string name;
    std::vector<Message> messages;
    // The own record must come out as it went in (after the batch's own restoring messages).
    bool own_kept = true;
    // The player 7 and the monster 3001 must come out as they went in.
    bool others_kept = true;
};

// Makes the batches where the world stands when each begins.
class Attacks {
public:
    // Keeps a reference and a bare pointer, so the character and the name must outlive this
    // object. The character is read again whenever a batch is made, which is why its current
    // position is used.
    Attacks(JHuman& own, const char* szOwnName) : own_(own), own_name_(szOwnName) {}

    // The three characters as the play session brought them, and the value batches' two.
    std::vector<Message> Reset(Ground player_at, Ground monster_at) const {
        // Sent before each batch and once more after the last one, so no batch starts from what
        // another left in these characters. The victims are not among them; the batches that need
        // them spawn them themselves.
        return {OwnSpawn(own_, own_name_), PlayerSpawn(player_at), MonsterSpawn(monster_at),
                ts::NationLabelMessage({.id = kOwn, .nation = 1})};
    }

    Batch HeaderOnly() const {
        Batch b{"every type with its head alone"};
        // Each type is sent three times: from nobody, from the own character and from the player
        // 7. The types in kLeavesTheWorld are included, unlike in Random, so their heads alone
        // must not end the session.
        for (const IncomingMessageRow& row : IncomingMessages()) {
            for (uint16_t sender : {uint16_t{0}, kOwn, kPlayer})
                b.messages.push_back(ts::HeaderOnly(row.wType, sender));
        }
        // The nation cleared is a message of its head alone: the own nation comes back.
        Restore(b);
        return b;
    }

    // A valid message of the type naming the player 7 or the monster 3001 where a builder knows
    // it, else zeros after the head.
    Batch CheckedSizes(Ground player_at, Ground monster_at) const {
        // Nothing is restored at the end, so a message of the wrong size must leave the own record
        // and both compared characters as they were.
        Batch b{"every checked size one short and one long"};
        for (const IncomingMessageRow& row : IncomingMessages()) {
            for (uint16_t size : row.wCheckedSizes) {
                // A zero is an unused entry of the row. Without this check, size - 1u would wrap
                // round to a huge length.
                if (size == 0) continue;
                const Message valid = Known(row.wType, player_at, monster_at);
                const Message base =
                    valid.empty() ? ts::Resized(ts::HeaderOnly(row.wType, kPlayer), size) : valid;
                // A checked size of 84 gives one message of 83 bytes and one of 85; the size
                // itself is not sent here.
                b.messages.push_back(ts::Resized(base, size - 1u));
                b.messages.push_back(ts::Resized(base, size + 1u));
            }
        }
        return b;
    }

    Batch Random() const {
        // Random bytes can form valid values, so neither comparison is asked for. What remains is
        // that the client stays connected and in the world and still applies the valid messages
        // that follow.
        Batch b{"every type as seeded random bytes", {}, false, false};
        std::mt19937 random(kRandomSeed);
        for (const IncomingMessageRow& row : IncomingMessages()) {
            if (std::find(std::begin(kLeavesTheWorld), std::end(kLeavesTheWorld), row.wType) !=
                std::end(kLeavesTheWorld))
                continue;
            Message m = ts::Resized(ts::HeaderOnly(row.wType), kRandomSize);
            // The body starts at byte 12. Each draw keeps the low 8 bits of one generator value.
            for (size_t i = 12; i < m.size(); ++i) m[i] = static_cast<uint8_t>(random());
            // Bytes 4 and 5 of the head are drawn after the body, and the rest of the head stays
            // as it was built. Moving these draws would change the bytes of all later messages.
            m[4] = static_cast<uint8_t>(random());
            m[5] = static_cast<uint8_t>(random());
            b.messages.push_back(std::move(m));
        }
        return b;
    }

    // Every message of these kinds for each odd id; the own id's carry the own character's values,
    // the others come and go.
    Batch Ids(Ground at) const {
        Batch b{"odd character ids"};
        // Besides 0 and 65535 the list takes both sides of three borders: 2047 and 2048, 10239 and
        // 10240, 12287 and 12288. The ids 7 and 3001 are absent, so those two characters can still
        // be compared.
        const uint16_t ids[] = {0, kOwn, kOwnPran, 2047, 2048, 10239, 10240, 12287, 12288, 65535};
        for (uint16_t id : ids) {
            const bool own = id == kOwn;
            // The own id keeps its own ground and hit points, because its record must come out
            // unchanged.
            const Ground where = own ? Ground{own_.m_fX, own_.m_fZ} : at;
            ts::SpawnFields spawn{.id = id, .name = own ? own_name_ : "Odd", .x = where.x, .z = where.z};
            if (own) spawn.hp = kOwnHp;
            b.messages.push_back(ts::SpawnObjectMessage(spawn));
            // The own character is left out of the short form, which carries a mob number.
            if (!own) b.messages.push_back(ts::SpawnObjectShortMessage(spawn, kMobNumber));
            b.messages.push_back(ts::RelationFlagMessage(id, 0));
            b.messages.push_back(ts::ObjectValuesMessage(id, 0, 0));
            b.messages.push_back(ts::BandCountMessage(id, 0));
            b.messages.push_back(ts::StanceMessage(id, 0));
            b.messages.push_back(ts::ItemUseResultMessage(id, 0));
            b.messages.push_back(ts::NationLabelMessage({.id = id, .nation = 1}));
            b.messages.push_back(ts::ObjectStateMessage(id, 0));
            b.messages.push_back(
                ts::SpellStartMessage({.caster = id, .target = id, .x = where.x, .z = where.z}));
            b.messages.push_back(ts::SpellCancelMessage(id, 1));
            b.messages.push_back(ts::ObjectMoveMessage({.id = id, .x = where.x, .z = where.z}));
            b.messages.push_back(ts::HpMpMessage({.id = id, .hp = own ? kOwnHp : 100}));
            ts::ObjectActionFields action{.sender = id};
            // Sender and both entries are the same id, so the character is both the one that acts
            // and the one that is hit.
            action.entries[0].id = id;
            action.entries[1].id = id;
            b.messages.push_back(ts::ObjectActionMessage(action));
            b.messages.push_back(ts::ObjectActionShortMessage(action));
            // The removal comes last, so the messages before it meet the character that the spawn
            // brought. The own id gets one too, and the own record must still come out unchanged.
            b.messages.push_back(ts::RemoveObjectMessage(id, 0));
        }
        return b;
    }

    Batch Skills(Ground at) const {
        Batch b{"odd skill ids", Victims(at)};
        for (int32_t skill : {-1, 0, 689, 12000, 65535}) {
            // The cast turns -1 into 65535, so the spell messages carry 65535 twice. The cooldown
            // below takes the full number and keeps the two apart.
            const auto id = static_cast<uint16_t>(skill);
            for (uint16_t caster : {kOwn, kVictim}) {
                b.messages.push_back(
                    ts::SpellStartMessage({.caster = caster, .skill = id, .x = at.x, .z = at.z}));
                b.messages.push_back(ts::SpellCancelMessage(caster, id));
            }
            b.messages.push_back(ts::SkillCooldownMessage(skill, 10, 1000));
            // Here the cast goes the other way: 65535 becomes -1 in the 16-bit skill of the
            // action, while 12000 passes unchanged.
            b.messages.push_back(ts::ObjectActionMessage(Hit(static_cast<int16_t>(skill), 0, 90)));
        }
        return b;
    }

    Batch Nations(Ground at) const {
        Batch b{"odd nations", Victims(at)};
        for (int nation : {-8, 6, 7, 31, 32767}) {
            ts::SpawnFields player = Victim(at);
            // The nation goes into the top four bits of 16: 6 gives 0x6000 and -8 gives 0x8000.
            // Higher bits are cut off, so 31 and 32767 both give 0xF000.
            player.raw_nation_title = static_cast<uint16_t>(nation << 12);
            b.messages.push_back(ts::SpawnObjectMessage(player));
            ts::SpawnFields monster = VictimMonster(at);
            // The monster's field takes the number itself, without the shift, so 31 and 32767 are
            // different values here.
            monster.nation = nation;
            b.messages.push_back(ts::SpawnObjectShortMessage(monster, kMobNumber));
            for (uint16_t id : {kOwn, kVictim})
                b.messages.push_back(ts::NationLabelMessage(
                    {.id = id, .nation = static_cast<int16_t>(nation), .guild_name = "Far"}));
        }
        // The label messages above also named the own character, whose nation must be 1 again
        // before the comparison.
        Restore(b);
        return b;
    }

    Batch RemovalKinds(Ground at) const {
        Batch b{"odd removal kinds"};
        for (int32_t kind : {-1, 4, 255}) {
            // A removal may take the victims away, so each kind starts with both spawned again.
            // Otherwise the later kinds could name characters that are no longer there.
            const std::vector<Message> victims = Victims(at);
            b.messages.insert(b.messages.end(), victims.begin(), victims.end());
            b.messages.push_back(ts::RemoveObjectMessage(kVictim, kind));
            b.messages.push_back(ts::RemoveObjectMessage(kVictimMonster, kind));
        }
        return b;
    }

    // Each delay in both forms, and the short form cut, lengthened or at the largest size.
    Batch Delays(Ground at) const {
        Batch b{"odd delays and sizes of action results", Victims(at)};
        // The last delay is the highest unsigned value, which reads as -1 where it is taken as
        // signed and can wrap round when added to a time.
        for (uint32_t delay : {0u, 1u, 0xFFFFFFFFu}) {
            b.messages.push_back(ts::ObjectActionMessage(Hit(0, delay, 95)));
            const Message short_form = ts::ObjectActionShortMessage(Hit(0, delay, 95));
            b.messages.push_back(short_form);
            // 12 is the head alone, and 83 and 85 lie on either side of 84. The largest size
            // checks that extra bytes after a well-formed start are not taken as more entries.
            for (size_t size : {size_t{12}, size_t{83}, size_t{85}, kRandomSize})
                b.messages.push_back(ts::Resized(short_form, size));
        }
        return b;
    }

    Batch HitPoints(Ground at) const {
        Batch b{"odd hit points", Victims(at)};
        for (int32_t v : kHpValues) {
            // For -1 the pairs are -1 of 100, 100 of -1, and -1 of -1. So each odd value appears
            // as points, as maximum and as both, including points above their maximum and a
            // maximum of 0.
            for (const auto& [hp, max] : {std::pair{v, 100}, std::pair{100, v}, std::pair{v, v}}) {
                ts::SpawnFields player = Victim(at);
                player.hp = player.mp = hp;
                player.max_hp = player.max_mp = max;
                b.messages.push_back(ts::SpawnObjectMessage(player));
                ts::SpawnFields monster = VictimMonster(at);
                monster.hp = hp;
                monster.max_hp = max;
                b.messages.push_back(ts::SpawnObjectShortMessage(monster, kMobNumber));
                ts::SpawnFields own = OwnFields();
                own.hp = own.mp = hp;
                own.max_hp = own.max_mp = max;
                b.messages.push_back(ts::SpawnObjectMessage(own));
                // The same pair arrives a second way, through the message that only updates
                // values, for the own character and both victims.
                for (uint16_t id : {kOwn, kVictim, kVictimMonster})
                    b.messages.push_back(
                        ts::HpMpMessage({.id = id, .max_hp = max, .hp = hp, .max_mp = max, .mp = hp}));
            }
            // A hit sets the points of its target by itself, without a maximum, so one for each
            // value is enough.
            b.messages.push_back(ts::ObjectActionMessage(Hit(0, 0, v)));
        }
        // The own character was given each odd pair too, so its values must be set right before
        // the own record is compared.
        Restore(b);
        return b;
    }

    Batch Vehicles(Ground at) const {
        Batch b{"vehicle index 255", Victims(at)};
        // The index arrives by two ways: in the spawns of the victim and of the own character, and
        // in the moves of the victim, both with and without the placed flag.
        ts::SpawnFields player = Victim(at);
        player.vehicle_key = 255;
        b.messages.push_back(ts::SpawnObjectMessage(player));
        ts::SpawnFields own = OwnFields();
        own.vehicle_key = 255;
        b.messages.push_back(ts::SpawnObjectMessage(own));
        for (uint8_t flags : {uint8_t{0}, ts::kMovePlaced})
            b.messages.push_back(
                ts::ObjectMoveMessage({.id = kVictim, .x = at.x, .z = at.z, .flags = flags, .vehicle = 255}));
        // The second spawn put the own character on that index; this one replaces it with the
        // ordinary values.
        Restore(b);
        return b;
    }

    Batch Positions(Ground at) const {
        Batch b{"positions that are not numbers or far away", Victims(at)};
        for (float v : kPositions) {
            // Only one axis is bad at a time, with the other where a character can stand, so a
            // check that looks at x alone fails on the second round. Four values on two axes make
            // eight rounds.
            for (bool on_x : {true, false}) {
                const float x = on_x ? v : at.x, z = on_x ? at.z : v;
                ts::SpawnFields player = Victim(at);
                player.x = x;
                player.z = z;
                b.messages.push_back(ts::SpawnObjectMessage(player));
                ts::SpawnFields monster = VictimMonster(at);
                monster.x = x;
                monster.z = z;
                b.messages.push_back(ts::SpawnObjectShortMessage(monster, kMobNumber));
                ts::SpawnFields own = OwnFields();
                // On the good axis the own character keeps its own coordinate, not that of the
                // victims' ground.
                own.x = on_x ? v : own.x;
                own.z = on_x ? own.z : v;
                b.messages.push_back(ts::SpawnObjectMessage(own));
                for (uint16_t id : {kOwn, kVictim}) {
                    for (uint8_t flags : {uint8_t{0}, ts::kMovePlaced})
                        b.messages.push_back(
                            ts::ObjectMoveMessage({.id = id, .x = x, .z = z, .flags = flags}));
                    b.messages.push_back(ts::SpellStartMessage({.caster = id, .skill = 1, .x = x, .z = z}));
                }
                ts::ObjectActionFields action = Hit(1, 0, 90);
                action.x = x;
                action.z = z;
                // The action's position and the positions of both entries are separate fields, so
                // all three take the bad value.
                action.entries[0].x = action.entries[1].x = x;
                action.entries[0].z = action.entries[1].z = z;
                b.messages.push_back(ts::ObjectActionMessage(action));
                b.messages.push_back(ts::ObjectActionShortMessage(action));
            }
            // The victims again where they can stand, for the next value.
            const std::vector<Message> victims = Victims(at);
            b.messages.insert(b.messages.end(), victims.begin(), victims.end());
        }
        // The restoring spawn was built from the position the character had before any of these
        // messages were sent, so it brings the character back there.
        Restore(b);
        return b;
    }

    Batch DelayedQueue(Ground at) const {
        Batch b{"33 delayed results", Victims(at)};
        // The points fall from 99 to 67, so all 33 results differ. They share a delay of 500, so
        // the earlier ones are still waiting when the last arrives.
        for (int i = 0; i < 33; ++i) b.messages.push_back(ts::ObjectActionMessage(Hit(0, 500, 99 - i)));
        return b;
    }

    // Item slots outside their containers and tables, repairs of slots no container has, worn
    // values on items without a base, money halves that join to the lowest 64-bit value, and odd
    // speeds, levels and classes of the own values and sheets. The own record takes what is valid.
    Batch ItemsAndValues() const {
        // The own record may change, since some of these values are valid and are taken. The
        // player 7 and the monster 3001 still have to stay as they were.
        Batch b{"odd items, money and own values", {}, false, true};
        // Six containers with four slots and two item ids each make 36 messages. The slots are odd
        // with no item given; the item ids are odd in slot 3.
        for (uint8_t container : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{4}, uint8_t{9}, uint8_t{255}}) {
            for (int16_t slot : {int16_t{-1}, int16_t{84}, int16_t{100}, int16_t{32767}})
                b.messages.push_back(
                    ts::ItemSlotMessage({.notice = 1, .container = container, .slot = slot}));
            for (uint16_t id : {uint16_t{26000}, uint16_t{65535}})
                b.messages.push_back(ts::ItemSlotMessage(
                    {.notice = 1, .container = container, .slot = 3, .item = {.id = id}}));
        }
        // Puts an item into slot 3 before the worn values arrive, so they meet a filled slot as
        // well as empty ones. The slot message near the end, which names no item, empties it
        // again.
        b.messages.push_back(
            ts::ItemSlotMessage({.container = 0, .slot = 3, .item = {.id = 1201, .durability = 9}}));
        std::array<uint8_t, 16> worn{};
        worn.fill(255);
        b.messages.push_back(ts::EquipDurabilityMessage(worn));
        // The worn values above have 16 places, 0 to 15, so the first repair is one past them. The
        // 84 and 255 are far enough out to need a check of their own.
        b.messages.push_back(ts::RepairResultMessage(2, {{16, 0}, {84, 1}, {255, 1}}));
        // The lowest 64-bit value has no positive counterpart: changing its sign overflows, so
        // code that formats money must not simply negate it.
        b.messages.push_back(
            ts::MoneyMessage(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()));
        b.messages.push_back(
            ts::TradeContentsMessage({{.id = 65535}}, std::numeric_limits<int64_t>::min(), 1));
        b.messages.push_back(ts::CharacterAttributesMessage({.speed = -1}));
        b.messages.push_back(ts::CharacterPointsMessage(-1, std::numeric_limits<int64_t>::min(), 0, 0));
        b.messages.push_back(ts::CharacterInfoMessage({.exp = -1, .level_index = -1, .cls = -1}));
        // 32767 and 127 are the highest values of a signed 16-bit and a signed 8-bit number, the
        // opposite ends to the -1 sent before.
        b.messages.push_back(ts::CharacterInfoMessage({.level_index = 32767, .cls = 127}));
        b.messages.push_back(ts::InspectCharacterMessage({.cls = -1, .emblem = -1, .level_index = -1}));
        b.messages.push_back(ts::ItemSlotMessage({.container = 0, .slot = 3}));
        // The own character's shown values are set right for the next batch, even though the own
        // record is not compared here.
        Restore(b);
        return b;
    }
    // Quests, results, prompts and the small messages with values their tables cannot hold.
    Batch QuestsResultsAndPrompts() const {
        // Both comparisons are asked for without any restoring message, so none of these values
        // may reach the own record.
        Batch b{"odd quests, results, prompts and small values", {}, true, true};
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        for (int16_t id : {int16_t{0}, int16_t{7168}, int16_t{32767}, int16_t{-1}}) {
            b.messages.push_back(
                ts::QuestUpdateMessage({.quest_id = id, .objective_kinds = {44}, .state = 1}));
            b.messages.push_back(ts::QuestRemovedMessage(id));
            b.messages.push_back(ts::Int32Message(0x1C67, {id}));
        }
        // Seven kinds with three values each, and the two 32-bit limits behind them. Kinds outside
        // the table and kinds inside it are mixed, so the value is tested where the kind is
        // accepted as well.
        for (int32_t kind : {-1, 27, kMax, 4, 5, 9, 10})
            for (int32_t value : {80, -1, 26000})
                b.messages.push_back(ts::Int32Message(0x302E, {kind, value, kMin, kMax}));
        for (int32_t outcome : {5, -1, kMin})
            for (int32_t kind : {0, 23, 24}) b.messages.push_back(ts::Int32Message(0x302E, {kind, outcome}));
        for (int32_t kind : {11, -1, kMax}) {
            b.messages.push_back(ts::Int32Message(0x3036, {kPlayer, kMin, kind}));
            b.messages.push_back(ts::HeaderOnly(0x303A));
        }
        b.messages.push_back(ts::Int32Message(0x3036, {kMax, 3, 1}));
        b.messages.push_back(ts::Int32Message(0x3041, {1, kMin, kMax}));
        for (int32_t skill : {12000, -1, kMin})
            b.messages.push_back(ts::Int32Message(0x303C, {skill}, kPlayer));
        for (int32_t id : {-1, 65536, kMin}) {
            b.messages.push_back(ts::Int32Message(0x3015, {id}));
            b.messages.push_back(ts::Int32Message(0x3042, {id, kMax}));
            b.messages.push_back(ts::Int32Message(0x3039, {id, 0}));
        }
        // Each mode meets each id, so an id is not left unchecked just because one mode ignores
        // it.
        for (int32_t mode : {0, 1, 2, 3, -1})
            for (int32_t id : {11, -1, kMax, kMin})
                b.messages.push_back(ts::Int32Message(0x1015, {id, mode}));
        for (int32_t sub : {5, 1, 2, 3, 0})
            b.messages.push_back(ts::Int32Message(0x3C7C, {sub, kMin, kMin, 0, 0, 0}));
        for (int32_t kind : {7, -1}) b.messages.push_back(ts::Int32Message(0x10AF, {kind}));
        // The text is exactly sixteen characters long. Copying code has to bound its length and
        // cannot count on a terminator inside those sixteen.
        b.messages.push_back(ts::ExchangeAnnouncementMessage("sixteen-letters!", 26000, -1, 1, 0));
        b.messages.push_back(ts::ExchangeAnnouncementMessage("sixteen-letters!", 1, 1, 1, 1));
        for (int32_t index : {2, -1, 0}) b.messages.push_back(ts::PranNameMessage(index, "sixteen-letters!"));
        for (int32_t index : {100, -1, kMax}) b.messages.push_back(ts::Int32Message(0x1098, {index}));
        for (int32_t kind : {-1, 0, 5, kMax}) b.messages.push_back(ts::Int32Message(0x1090, {kind}));
        // 32767 and -32768 are the ends of a signed 16-bit number. The second prompt has an empty
        // list, so the code must also cope with nothing to show.
        b.messages.push_back(ts::VerificationPromptMessage(0, {4096, -1, 32767, -32768}));
        b.messages.push_back(ts::VerificationPromptMessage(1, {}));
        for (int32_t marker : {3, -1, kMax}) b.messages.push_back(ts::MarkerMessage(marker, -32768, 32767));
        for (int32_t effect_switch : {5, -1})
            b.messages.push_back(ts::Int32Message(0x1031, {effect_switch, 0}));
        for (int32_t code : {3, -1}) b.messages.push_back(ts::Int32Message(0x1023, {code}));
        return b;
    }

    // The buffs end as they began: an empty record for each character named.
    Batch BuffsAndParties(Ground at) const {
        Batch b{"odd buffs, hot-key slots, party groups, titles and values", Victims(at)};
        // 9999 is spawned by no batch, so its records name a character that is not in view.
        for (uint16_t id : {kOwn, kVictim, kVictimMonster, uint16_t{9999}}) {
            ts::BuffFields buffs{.id = id};
            buffs.skills = {-5, 32767, 12000};
            buffs.ends = {0, 0xFFFFFFFF, 1};
            // The four builders share one signature, so the same odd record is sent in all four
            // layouts. A new layout only needs its builder added to this list.
            for (const auto& build : {ts::BuffRecordMessage, ts::BuffRecordShortMessage,
                                      ts::BuffRecordMiniMessage, ts::BuffRecordSmallMessage})
                b.messages.push_back(build(buffs));
            // The empty record follows the four odd ones for the same id. It clears what they may
            // have left, so no buff runs on into the next batch.
            b.messages.push_back(ts::BuffRecordMessage({.id = id}));
        }
        for (int32_t slot : {32, 0x7FFFFFFF}) b.messages.push_back(ts::HotKeySlotMessage(slot, 2, 1));
        // The group is odd while both members and the leader are characters in view, so only the
        // group number can be refused.
        for (uint8_t group : {uint8_t{4}, uint8_t{255}})
            b.messages.push_back(
                ts::PartyGroupMessage({.ids = {kOwn, kVictim}, .leader = kVictim, .group = group}));
        for (int32_t title : {-1, 256}) b.messages.push_back(ts::TitleGainedMessage(title, 0));
        // Here the title itself is an ordinary number and the second value is the odd one, which a
        // check of the title alone would miss.
        b.messages.push_back(ts::TitleGainedMessage(3, 4));
        for (int32_t index : {-1, 96}) b.messages.push_back(ts::CharacterValueMessage(8, 7, index));
        b.messages.push_back(ts::CharacterValueMessage(16, 7, 30));
        return b;
    }

    // Window kinds outside the table, talks with no NPC and with the highest id, menus of no kind
    // and unterminated dialogue choices past the sixteen places; the talk ends as it began.
    Batch WindowsAndTalks() const {
        Batch b{"odd windows, NPC talks and dialogue choices", {}};
        for (int32_t kind : {-1, 43, 0x7FFFFFFF}) {
            b.messages.push_back(ts::OpenWindowMessage(kind));
            b.messages.push_back(ts::CloseWindowMessage(kind));
        }
        // Only the first of the 40 entries is a high id and the rest are -1, so the menu is tested
        // with an unknown entry and with empty ones.
        std::array<int16_t, 40> entries{};
        entries.fill(-1);
        entries[0] = 32767;
        for (uint16_t kind : {uint16_t{0}, uint16_t{15}})
            b.messages.push_back(ts::NpcMenuMessage(0, kind, entries));
        for (int32_t id : {0, 65535}) b.messages.push_back(ts::NpcTalkMessage(id));
        b.messages.push_back(ts::DialogueOpenMessage(-1));
        // With sixteen places, the choices 16 and 17 find no room. The first value alternates
        // between 8 and -1, and each text fills 64 bytes with letters.
        for (int i = 0; i < 18; ++i)
            b.messages.push_back(ts::DialogueChoiceMessage(i % 2 == 0 ? 8 : -1, i, std::string(64, 'x'), 0));
        // The choices are cleared before the talk ends, so the next batch does not start with an
        // open dialogue.
        b.messages.push_back(ts::HeaderOnly(ts::service_type::kDialogueCleared));
        b.messages.push_back(ts::HeaderOnly(ts::service_type::kNpcTalkEnd));
        return b;
    }

    // Sized item-work, sale, auction and mail messages one byte off, item ids 0 and 26000, indexes
    // and counts outside their tables, a board of five rows and unterminated mail titles.
    Batch TradeAndMail() const {
        Batch b{"odd sales, auctions, mails, item-work results and small stores", {}};
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        for (uint16_t item : {uint16_t{0}, uint16_t{26000}}) {
            const Message page = ts::SalePageMessage({{1, 2, kMin, std::string(16, 's'), item}}, -1, -1);
            // The exact size comes last. The first two are wrong in size alone, and only the third
            // brings the odd contents to the code that reads them.
            for (size_t size : {page.size() - 1, page.size() + 1, page.size()})
                b.messages.push_back(ts::Resized(page, size));
            b.messages.push_back(ts::OwnSaleListMessage({{1, 2, 5, "", item}}));
        }
        for (uint16_t type : {uint16_t{0x3F0C}, uint16_t{0x3F10}})
            for (size_t size : {31u, 32u, 33u})
                b.messages.push_back(ts::Resized(ts::SaleEntryGoneMessage(type, 0, 0, 1, 1), size));
        // The entry is wrong in three ways at once: its index, its price at the lowest 32-bit
        // value and its item id 26000.
        for (int16_t index : {int16_t{-1}, int16_t{12}, int16_t{32}, int16_t{255}})
            b.messages.push_back(ts::AuctionEntryMessage({2, index, kMin, 26000}));
        ts::AuctionListFields list{.proceeds = std::numeric_limits<int64_t>::min(), .named_slot = 11};
        list.name = std::string(20, 'n');
        list.listed.fill(26000);
        b.messages.push_back(ts::AuctionListMessage(list));
        b.messages.push_back(ts::AuctionAreaMessage(-1, {{1, 255, kMin, 0}}));
        // All 32 mails have a title of 40 letters, so no title brings its own terminator, and a
        // read past one runs straight into the next entry.
        std::vector<ts::MailFields> mails(32, ts::MailFields{1, 1, std::string(40, 'm'), 1});
        b.messages.push_back(ts::MailListMessage(mails, -1));
        b.messages.push_back(ts::Resized(ts::MailListMessage(mails, 3), 2583));
        for (int32_t count : {kMin, -1, 0}) b.messages.push_back(ts::Int32Message(0x3F1B, {count}));
        std::array<ts::MailDeletion, 8> deletions{};
        // The list has 32 mails, 0 to 31, so the first deletion names the place just past the end
        // and the other seven name 255.
        for (size_t i = 0; i < deletions.size(); ++i)
            deletions[i] = {1, 1, static_cast<uint8_t>(i == 0 ? 32 : 255), 1};
        // 104 is the size that fits, and it is sent last so the indexes are read at all; 103 and
        // 105 differ from it by one byte.
        for (size_t size : {103u, 105u, 104u})
            b.messages.push_back(ts::Resized(ts::MailsDeletedMessage(deletions), size));
        for (uint8_t index : {uint8_t{5}, uint8_t{255}})
            b.messages.push_back(ts::AttachmentTakenMessage(0, 0, index, 1));
        // The shift puts the kind in the second byte of the last number and leaves the first at 0:
        // kind 3 is sent as 0x0300 and 255 as 0xFF00.
        for (int32_t kind : {0, 1, 2, 3, 255})
            b.messages.push_back(ts::Int32Message(0x3F18, {0, 0, 0, 0, kind << 8}));
        for (int32_t kind : {17, 18, 19, 20, 21, 22, 25, 26})
            b.messages.push_back(ts::OptionChangeResultMessage(kind, 26000, {kMin, kMin, kMin}, {2, 1, 9}));
        b.messages.push_back(ts::Int32Message(0x302E, {2, 2}));
        b.messages.push_back(ts::RandomBoardMessage(2, 255, 255, 26000, kMin));
        for (int32_t item : {0, 26000, kMin}) b.messages.push_back(ts::Int32Message(0x108F, {item}));
        for (int32_t page : {5, -1, kMin}) b.messages.push_back(ts::Int32Message(0x303D, {page, -1, -1}));
        for (int32_t index : {5, -1, kMin}) b.messages.push_back(ts::Int32Message(0x304A, {index, 1, 1}));
        for (int32_t result : {kMin, 3}) {
            for (uint16_t type : {uint16_t{0x305F}, uint16_t{0x308C}, uint16_t{0x30A0}, uint16_t{0x30A4}})
                b.messages.push_back(ts::Int32Message(type, {result}));
        }
        return b;
    }

    // Guild members with ids no member has and grades past the six, unterminated guild texts,
    // nations outside the five, Devir ends at 0 and past, schedule times at the edges, a Devir
    // slot past the six, siege indexes past their places, special skills past their ids; the guild
    // left at the end gives the own record its guild id back.
    Batch Community() const {
        namespace ct = ts::community_type;
        Batch b{"odd guild, special, nation and government values", {}};
        b.messages.push_back(
            ts::GuildInfoMessage({.guild_id = 0xFFFF,
                                  .name = std::string(20, 'n'),
                                  .texts = {std::string(36, 't'), std::string(36, 't'), std::string(36, 't')},
                                  .notice = std::string(131, 'x')}));
        // Of the three only id 5 is above 0. The loop below uses the same ids, so its grade,
        // points and removal messages name one possible member and two that cannot exist.
        b.messages.push_back(ts::GuildMemberBatchMessage({{.id = 0}, {.id = -1}, {.id = 5, .grade = 255}}));
        for (int32_t id : {0, -1, 5}) {
            for (int32_t grade : {6, 255, -1})
                b.messages.push_back(ts::Int32Message(ct::kGuildMemberGrade, {id, grade}));
            b.messages.push_back(
                ts::GuildMemberPointsMessage(id, std::numeric_limits<int32_t>::max(), -1, 255));
            // Going from the highest to the lowest 32-bit number is a change of -4294967295, which
            // a 32-bit difference cannot hold. The message before it goes up to the highest, so
            // both directions are covered.
            b.messages.push_back(ts::GuildMemberPointsMessage(id, std::numeric_limits<int32_t>::min(), 0, 0));
            b.messages.push_back(ts::Int32Message(ct::kGuildMemberRemoved, {id}));
        }
        b.messages.push_back(ts::GuildMemberAddedMessage({.id = -1}));
        // -1 and 6 lie on either side of the nations, and 127 is the highest value of the signed
        // byte that the government message takes.
        for (int32_t nation : {-1, 6, 127}) {
            b.messages.push_back(ts::AllDevirInfoMessage(nation, {0, -1, 1, 0x7FFFFFFF, 0}));
            b.messages.push_back(
                ts::EventScheduleMessage(1, {-1, 32767, -32768, 1799, 0}, static_cast<int16_t>(nation), 1));
            b.messages.push_back(ts::AllianceMessage(static_cast<int16_t>(nation), -1, std::string(40, 'a')));
            b.messages.push_back(ts::GovernmentMessage({.allied_nation = static_cast<int8_t>(nation),
                                                        .alliance_time = 0x7FFFFFFF,
                                                        .deadline = -1,
                                                        .alliance_name = std::string(28, 'a'),
                                                        .nation_value = 255}));
            b.messages.push_back(ts::TerritoryOwnersMessage({static_cast<uint8_t>(nation), 5, 255, 4, 0}));
        }
        b.messages.push_back(ts::EventScheduleMessage(26000, {-1, 32767, 0, 0, 0}, -1, 0));
        // The message is 256 bytes of zeros after its head, with only the slot at byte 14 odd: 6
        // here and -1 in the next one.
        b.messages.push_back(ts::Patched(ts::Resized(ts::HeaderOnly(0x3852), 256), 14, int16_t{6}));
        b.messages.push_back(ts::Patched(ts::Resized(ts::HeaderOnly(0x3852), 256), 14, int16_t{-1}));
        for (int32_t index : {5, 80, -1, 0x7FFFFFFF}) {
            for (int32_t kind : {1, 2, 4})
                b.messages.push_back(ts::Int32Message(ct::kSiegeValue, {kind, index, 3, 1}));
        }
        b.messages.push_back(ts::Int32Message(ct::kSiegeBytes, {4, -1}));
        // 7295 lies just below 7296, the first id of the next loop, so it tests the lower border
        // from outside.
        for (int32_t id : {7295, 7552, -1, 0})
            b.messages.push_back(ts::Int32Message(ct::kSpecialBuffApplied, {id, 0x7FFFFFFF}));
        // The ids run from 7296 to 7344 in steps of 8. Here the ids fit and the time is the odd
        // part, close to the lowest 32-bit number.
        for (int k = 0; k < 7; ++k)
            b.messages.push_back(ts::Int32Message(ct::kSpecialBuffApplied, {7296 + 8 * k, -0x7FFFFFFF}));
        b.messages.push_back(ts::SpecialTotalMessage(3, -1, std::numeric_limits<int32_t>::min()));
        b.messages.push_back(ts::Int32Message(ct::kQuestNotice, {7168}));
        b.messages.push_back(ts::Int32Message(ct::kQuestNotice, {-1}));
        b.messages.push_back(ts::Int32Message(ct::kExpGained, {std::numeric_limits<int32_t>::max(), 1, 1}));
        b.messages.push_back(ts::Int32Message(ct::kWarCountdown, {std::numeric_limits<int32_t>::max()}));
        // This must stay last. Leaving the guild sets the guild id of the own record to 0 again,
        // and without it the 0xFFFF from the first message would remain and fail the comparison.
        b.messages.push_back(ts::Int32Message(ct::kGuildLeft, {7}));
        return b;
    }

    // The war, vehicle, battle-room and arena messages with grades, maxima, vehicle indexes and
    // kinds, slots and schedule indexes outside their tables, and texts that fill their fields.
    Batch WarsRoomsAndArenas() const {
        namespace wt = ts::war_type;
        Batch b{"odd war, vehicle, battle-room and arena values", {}};
        for (uint8_t grade : {uint8_t{4}, uint8_t{255}})
            b.messages.push_back(
                ts::WarNationBytesMessage(wt::kWarStanding, {grade, grade, grade, grade, grade}));
        // The last five numbers are the maxima. A share worked out as value over maximum has no
        // result for 0 and turns negative for -1.
        for (int32_t max : {0, -1})
            b.messages.push_back(
                ts::Int32Message(wt::kWarGaugePairs, {1, 1, 1, 1, 1, max, max, max, max, max}));
        for (uint16_t index : {uint16_t{65535}, uint16_t{15}})
            b.messages.push_back(ts::VehicleMessage({.index = index, .kind = 1}));
        for (uint8_t kind : {uint8_t{3}, uint8_t{255}})
            b.messages.push_back(ts::VehicleMessage({.index = 2, .kind = kind}));
        // 48 is the first number past slot 47, which the result message below still uses. The two
        // moves test the odd slot once as the source and once as the target.
        for (uint8_t slot : {uint8_t{48}, uint8_t{255}}) {
            b.messages.push_back(ts::BattleRoomJoinedMessage({}, ts::BattleSlotRecord("Odd", slot)));
            b.messages.push_back(ts::BattleRoomCreatedMessage({}, {}, slot, 0));
            b.messages.push_back(ts::BattleRoomSlotMoveMessage(slot, 1));
            b.messages.push_back(ts::BattleRoomSlotMoveMessage(1, slot));
        }
        // These messages carry the slot as a 32-bit number, so -1 can arrive as it is, which the
        // byte slots above cannot express.
        for (int32_t slot : {-1, 48, 255}) {
            b.messages.push_back(ts::Int32Message(wt::kBattleRoomSlotClear, {slot}));
            b.messages.push_back(ts::Int32Message(wt::kBattleRoomOwnSlot, {slot}));
            b.messages.push_back(ts::BattleRoomReadyMessage(slot, 1));
        }
        b.messages.push_back(ts::BattleRoomInfoMessage(std::string(32, 'x'), {255, 255, 255, 255, 255}));
        b.messages.push_back(ts::BattleRoomChatMessage(1, std::string(16, 'n'), std::string(128, 't')));
        for (int32_t schedule : {-1, 14})
            b.messages.push_back(ts::Int32Message(wt::kArenaCountdown, {120, schedule}));
        b.messages.push_back(
            ts::BattleResultMessage({.rows = {{.slot = 47, .name = std::string(16, 'a')}}, .kind = 255}));
        // Leaves the room at the end, so the next batch does not begin inside one.
        b.messages.push_back(ts::HeaderOnly(wt::kBattleRoomLeft));
        return b;
    }

    // Party matching and matches with odd states, seconds, ids, zones, kinds and results, the
    // party-match list with its content mark but no entries and with entries without terminators;
    // at the end both events are left and the matching is closed.
    Batch PartyMatches() const {
        Batch b{"odd party matching and match values", {}};
        // Puts a one-byte value at byte 12 and the 32-bit seconds at byte 16. The two state
        // messages used here share this layout.
        auto state = [](uint16_t type, uint8_t value, int32_t seconds) {
            return ts::Patched(ts::Patched(ts::HeaderOnly(type), 12, value), 16, seconds);
        };
        b.messages.push_back(ts::Int32Message(0x3094, {INT32_MIN}));
        for (uint8_t value : {uint8_t{255}, uint8_t{7}, uint8_t{127}, uint8_t{0}, uint8_t{1}, uint8_t{2},
                              uint8_t{4}, uint8_t{6}}) {
            b.messages.push_back(state(0x1099, value, INT32_MIN));
            b.messages.push_back(state(0x10AA, value, INT32_MIN));
        }
        for (int32_t id : {0, -1, 65535}) {
            b.messages.push_back(ts::Int32Message(0x3055, {id}));
            b.messages.push_back(ts::Int32Message(0x1045, {id, id, id, id, id, id, id, id}));
            // Bytes 12 to 15 hold the id and bytes 16 to 31 the name. The patch writes the first
            // letter and the loop the other fifteen, so the message ends with no terminator after
            // the name.
            Message opponent = ts::Patched(ts::Resized(ts::Int32Message(0x3095, {id}), 32), 16, 'n');
            for (size_t i = 17; i < 32; ++i) opponent[i] = 'n';
            b.messages.push_back(std::move(opponent));
        }
        for (int32_t zone : {-1, 64}) b.messages.push_back(ts::Int32Message(0x082F, {zone}));
        for (uint8_t kind : {uint8_t{0}, uint8_t{3}, uint8_t{255}}) {
            b.messages.push_back(ts::Patched(ts::Resized(ts::HeaderOnly(0x3C7A), 24), 16, kind));
            b.messages.push_back(ts::Int32Message(0x3C71, {0, kind, 255}));
            b.messages.push_back(ts::Int32Message(0x10AD, {kind}));
            b.messages.push_back(ts::Int32Message(0x109C, {kind}));
        }
        b.messages.push_back(ts::Int32Message(0x10A2, {INT32_MIN}));
        b.messages.push_back(ts::Patched(ts::HeaderOnly(0x308D), 28, int16_t{1}));
        // 24 entries of 20 bytes after the head make 492 bytes. All are the same letter, so no
        // text in the list ends before the message does.
        Message list = ts::Resized(ts::HeaderOnly(0x308D), 12 + 24 * 20);
        for (size_t i = 12; i < list.size(); ++i) list[i] = 'r';
        b.messages.push_back(std::move(list));
        Message members = ts::Resized(ts::HeaderOnly(0x308E), 136);
        // With every byte at 0xFF, any signed number read from the body is -1, whatever its width.
        for (size_t i = 12; i < 136; ++i) members[i] = 0xFF;
        b.messages.push_back(std::move(members));
        for (int32_t value : {127, -2, -1}) b.messages.push_back(ts::Int32Message(0x3034, {value}));
        // These three close what the messages above may have opened. They belong after everything
        // else in the batch, or an event could run on into the next one.
        b.messages.push_back(state(0x10AA, 4, 0));
        b.messages.push_back(state(0x1099, 255, 0));
        b.messages.push_back(ts::Int32Message(0x10A0, {3}));
        return b;
    }

    // The zone event, cut-scene and gauge skill messages with stages, marker types, counts, steps,
    // sequences, strengths, items and places outside what they name; the damage values change the
    // players' hit points, so only the own record is compared. The stage ends and the event ends.
    Batch ZoneEvents() const {
        // The first flag asks for the own record to be compared, the second leaves out the player
        // 7 and the monster 3001.
        Batch b{"odd zone event, cut-scene and gauge values", {}, true, false};
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        for (int32_t stage : {-3, 7, 1, 6, kMin})
            b.messages.push_back(ts::Int32Message(0x1094, {stage, 32767, kMin}));
        for (int32_t type : {0, 351, kMin, 350})
            b.messages.push_back(ts::Int32Message(0x1096, {type, -1, -1}));
        b.messages.push_back(ts::HeaderOnly(0x1093));
        for (int32_t count : {17, 32767, -1}) b.messages.push_back(ts::Int32Message(0x1080, {count, kOwn}));
        // -1 and 27 lie outside the steps, and 26 follows as the value right next to the upper
        // one.
        for (int16_t step : {int16_t{-1}, int16_t{27}, int16_t{26}})
            b.messages.push_back(ts::Patched(ts::HeaderOnly(0x1081), 12, step));
        b.messages.push_back(ts::Int32Message(0x10A8, {std::numeric_limits<int32_t>::max(), kMin}));
        for (int32_t sequence : {0, 11, kMin}) b.messages.push_back(ts::Int32Message(0x1055, {sequence}));
        b.messages.push_back(ts::HeaderOnly(0x1056));
        b.messages.push_back(ts::HeaderOnly(0x1057));
        for (int32_t strength : {kMin, std::numeric_limits<int32_t>::max()})
            b.messages.push_back(ts::Int32Message(0x1079, {strength}));
        for (int32_t at : {kMin, 1000000000}) b.messages.push_back(ts::Int32Message(0x1063, {at, at, 1}));
        for (int32_t item : {26000, -1, kMin}) {
            b.messages.push_back(ts::Int32Message(0x1067, {item, kMin}));
            // The patch replaces the low half of the second number with the item as 16 bits. 26000
            // and -1 survive the cast, but the lowest 32-bit number becomes 0, so the last round
            // tests item 0 here.
            b.messages.push_back(
                ts::Patched(ts::Int32Message(0x3098, {0, 0, kMin, 0}), 16, static_cast<int16_t>(item)));
        }
        for (int32_t kind : {4, 1, 3, kMin}) b.messages.push_back(ts::Int32Message(0x107B, {kind, kMin}));
        for (int32_t value : {kMin, 101}) {
            b.messages.push_back(ts::Int32Message(0x1064, {value}));
            b.messages.push_back(ts::Int32Message(0x1068, {value}));
            b.messages.push_back(ts::Int32Message(0x3008, {value}));
        }
        b.messages.push_back(ts::Patched(ts::HeaderOnly(0x305D), 18, int16_t{-32768}));
        b.messages.push_back(ts::Int32Message(0x1065, {kMin, 0x7FFFFFFF}));
        for (float place : kPositions) {
            // The own id is the sender, and the same bad value goes to bytes 12 and 16, so both
            // coordinates are bad together, unlike in Positions.
            Message start = ts::Resized(ts::HeaderOnly(0x3062, kOwn), 32);
            start = ts::Patched(ts::Patched(start, 12, place), 16, place);
            // Read as two 16-bit halves, the number is 32767 in the low one and -32768 in the high
            // one, so both ends of the range arrive in one message.
            b.messages.push_back(ts::Patched(start, 20, static_cast<int32_t>(0x80007FFFu)));
        }
        b.messages.push_back(ts::Int32Message(0x3063, {kMin}, kOwn));
        // The closing messages stand at the end so that no stage or event is still running when
        // the next batch is compared.
        b.messages.push_back(ts::Int32Message(0x1094, {-2, 0, 0}));
        b.messages.push_back(ts::Int32Message(0x1077, {0}));
        b.messages.push_back(ts::HeaderOnly(0x305C));
        return b;
    }

    // Every flag bit on the spawns and item-use effects of the victims and the own character
    // (effects, attached models, marks and the buff-ending request); the own record takes nothing.
    Batch FlagBits(Ground at) const {
        Batch b{"every flag bit of spawns and item-use effects", Victims(at)};
        // Three values for each flag byte make nine rounds, from all bits set to none, so the last
        // round also takes every flag off again.
        for (uint8_t first : {uint8_t{0xFF}, uint8_t{0xFC}, uint8_t{0x00}}) {
            for (uint8_t second : {uint8_t{0xFF}, uint8_t{0x62}, uint8_t{0x00}}) {
                ts::SpawnFields player = Victim(at);
                player.appear_flags = first;
                player.second_flags = second;
                b.messages.push_back(ts::SpawnObjectMessage(player));
                ts::SpawnFields monster = VictimMonster(at);
                monster.appear_flags = first;
                monster.second_flags = second;
                b.messages.push_back(ts::SpawnObjectShortMessage(monster, kMobNumber));
                ts::SpawnFields own = OwnFields();
                // The two lowest bits never reach the own character: 0xFF is sent as 0xFC. The
                // victims get the first byte uncut.
                own.appear_flags = static_cast<uint8_t>(first & 0xFC);
                own.second_flags = second;
                b.messages.push_back(ts::SpawnObjectMessage(own));
            }
        }
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        // The 0 comes last, so each of the four ids ends with no effect bit set. The id 9999 has
        // no character in view.
        for (int32_t value : {kMin, -1, 0x7FFFFFFF, 0x1FF, 0})
            for (int32_t id : {int32_t{kOwn}, int32_t{kVictim}, int32_t{kVictimMonster}, int32_t{9999}})
                b.messages.push_back(ts::Int32Message(ts::world_type::kItemUseEffect, {id, value}));
        const std::vector<Message> victims = Victims(at);
        b.messages.insert(b.messages.end(), victims.begin(), victims.end());
        Restore(b);
        return b;
    }

private:
    // The position is read when this is called, while the batch is being built. A bad position
    // sent later in the same batch therefore does not find its way into it.
    ts::SpawnFields OwnFields() const {
        return {.id = kOwn, .name = own_name_, .x = own_.m_fX, .z = own_.m_fZ, .max_hp = 100, .hp = kOwnHp};
    }
    static ts::SpawnFields Victim(Ground at) {
        return {.id = kVictim, .name = "Wren", .items = {kBodyItem}, .x = at.x, .z = at.z};
    }
    // One unit away from the victim player on both axes, so the two do not stand on the same spot
    // and the monster is close enough to hit.
    static ts::SpawnFields VictimMonster(Ground at) {
        return {.id = kVictimMonster, .items = {kBodyItem}, .x = at.x + 1, .z = at.z + 1};
    }
    static std::vector<Message> Victims(Ground at) {
        return {ts::SpawnObjectMessage(Victim(at)),
                ts::SpawnObjectShortMessage(VictimMonster(at), kMobNumber)};
    }
    // The victim monster hits the victim player.
    static ts::ObjectActionFields Hit(int16_t skill, uint32_t delay, int32_t hp_after) {
        // Entry 0 is the monster that acts and entry 1 the player it hits for 5. The points after
        // the hit are given, not worked out, so they need not fit the damage.
        ts::ObjectActionFields action{.sender = kVictimMonster, .skill = skill, .delay = delay};
        action.entries[0].id = kVictimMonster;
        action.entries[1] = {.id = kVictim, .damage = 5, .hp_after = hp_after};
        return action;
    }
    // The own character's values as the reset gave them, after a batch that changed them.
    void Restore(Batch& b) const {
        // These are added to the batch itself, so they are handled before the marker and thus
        // before the comparison. The spawn comes first, as the label and the hit points belong to
        // the character it sets up.
        b.messages.push_back(OwnSpawn(own_, own_name_));
        b.messages.push_back(ts::NationLabelMessage({.id = kOwn, .nation = 1}));
        b.messages.push_back(ts::HpMpMessage({.id = kOwn, .hp = kOwnHp}));
    }
    // Gives well-formed messages for four types, with values that would show in the compared looks
    // if a wrong-sized copy were applied. The empty result for all other types makes CheckedSizes
    // use zeros after the head.
    Message Known(uint16_t type, Ground player_at, Ground monster_at) const {
        switch (type) {
            case ts::world_type::kSpawnObject: {
                Message m = PlayerSpawn(player_at);
                // The patched name is one of the compared looks, so a spawn taken in spite of its
                // size would rename the player 7.
                return ts::Patched(m, 12, std::array<char, 4>{'A', 'n', 'n', 'a'});
            }
            case ts::world_type::kSpawnObjectShort:
                return ts::Patched(MonsterSpawn(monster_at), 58, uint8_t{40});
            case ts::world_type::kObjectStateByte:
                return ts::RelationFlagMessage(kPlayer, 5);
            case ts::world_type::kSpecialObjectGone:
                return ts::VehicleGoneMessage(1);
            default:
                return {};
        }
    }

    JHuman& own_;
    const char* own_name_;
};

// The world of the session as a hostile server meets it, batch after batch.
struct Siege {
    // kEnter runs once and leads into kReset. Then kReset, kReady and kAttack repeat for each
    // batch, and kDone follows the reset after the last one.
    enum Phase { kEnter, kReady, kReset, kAttack, kDone };
    Phase phase = kEnter;
    // 0 means that the clock has not started; the first call of the loop sets it.
    DWORD since = 0;
    size_t batch = 0;
    // Counts up with each pair of valid messages and is what the client must show before a phase
    // can end.
    uint16_t marker = 0;
    Ground player_at, monster_at, victim_at;
    // Empty until the own character is in the world, since the batches need its position and name.
    std::unique_ptr<Attacks> attacks;
    Batch current;
    std::vector<uint8_t> own_before;
    Looks player_before, monster_before;
    std::string failure;
    std::vector<std::string> done;
};

// Called just before a batch is sent, so the batch sees the own character where it stands then. An
// index past the last case gives an empty batch, which would pass without testing anything.
Batch MakeBatch(size_t index, const Siege& s) {
    const Attacks& a = *s.attacks;
    switch (index) {
        case 0:
            return a.HeaderOnly();
        case 1:
            return a.CheckedSizes(s.player_at, s.monster_at);
        case 2:
            return a.Random();
        case 3:
            return a.Ids(s.victim_at);
        case 4:
            return a.Skills(s.victim_at);
        case 5:
            return a.Nations(s.victim_at);
        case 6:
            return a.RemovalKinds(s.victim_at);
        case 7:
            return a.Delays(s.victim_at);
        case 8:
            return a.HitPoints(s.victim_at);
        case 9:
            return a.Vehicles(s.victim_at);
        case 10:
            return a.Positions(s.victim_at);
        case 11:
            return a.DelayedQueue(s.victim_at);
        case 12:
            return a.ItemsAndValues();
        case 13:
            return a.BuffsAndParties(s.victim_at);
        case 14:
            return a.QuestsResultsAndPrompts();
        case 15:
            return a.WindowsAndTalks();
        case 16:
            return a.TradeAndMail();
        case 17:
            return a.Community();
        case 18:
            return a.WarsRoomsAndArenas();
        case 19:
            return a.FlagBits(s.victim_at);
        case 20:
            return a.PartyMatches();
        case 21:
            return a.ZoneEvents();
        default:
            return {};
    }
}
// Must match the cases of MakeBatch, which run from 0 to 21. A new case without a higher count is
// never run.
constexpr size_t kBatchCount = 22;

// The player's hit points the valid messages after a batch set: another value each time.
int32_t MarkerHp(uint16_t marker) {
    // Stays between 10 and 89, so the player is alive whatever the marker: 1 gives 11, 79 gives 89
    // and 80 starts again at 10. Two markers in a row never give the same points.
    return 10 + marker % 80;
}

// Takes the record as raw bytes, so every field is covered without being named, a new one
// included.
std::vector<uint8_t> OwnRecordBytes() {
    const auto* p = reinterpret_cast<const uint8_t*>(&g_pObjectManager->m_CharacterRecord);
    return {p, p + sizeof(CharacterRecord)};
}

// The first byte where two records differ, as text.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Only the first difference is reported, in the form "byte 5: 0 -> 12", which is enough to
    // find the field by its offset.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " -> " + std::to_string(b[i]);
    }
    return "none";
}

TEST(HostileServer, TheWorldSurvivesEveryBatchConnectedUnchangedAndStillApplyingValidMessages) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The fixtures go into the session's folder before the client's loop starts.
    WriteSessionFixtures(session.Folder());
    ts::ScriptedGameServer& game = session.Game();

    Siege s;
    // Called again and again from the client's loop. Returning true waits for the next call and
    // false ends the run, so no phase may block here: each looks, sends or returns.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (s.since == 0) s.since = now;
        auto next = [&](Siege::Phase phase) {
            s.phase = phase;
            s.since = now;
        };
        auto fail = [&](const std::string& why) {
            s.failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (g_pApp->m_pSock->m_Sock == 0 || game.ClientClosed()) return fail("the connection ended");
        // The signed difference stays right when the millisecond counter wraps round. The name is
        // that of the batch made last and is empty before the first.
        if (static_cast<int32_t>(now - s.since) > kWaitLimitMs)
            return fail("waited too long in " + s.current.name);
        // The valid messages after everything queued so far (a display value and hit points of the
        // player 7), and whether they were applied.
        auto send_marker = [&] {
            // The marker is raised before it is sent, and both messages are made from the new
            // number, so an old pair cannot be taken for this one.
            game.Send(ts::ObjectValuesMessage(kPlayer, ++s.marker, 0));
            game.Send(ts::HpMpMessage({.id = kPlayer, .hp = MarkerHp(s.marker)}));
        };
        auto marker_applied = [&] {
            const JHuman* player = world.FindHumanById(kPlayer);
            // Everything must have left the server, and both values must show. The messages are
            // sent in order, so a visible marker means that those queued before it have been
            // handled.
            return game.Unsent() == 0 && player != nullptr && player->m_wDisplayValue == s.marker &&
                   player->m_nHP == MarkerHp(s.marker);
        };
        switch (s.phase) {
            case Siege::kEnter:
                if (!WorldEntered(world, game)) return true;
                s.attacks = std::make_unique<Attacks>(*own, session.record.name.c_str());
                // Three separate spots measured from the own character, so the victims' messages
                // do not happen where the player 7 and the monster stand.
                s.player_at = InView(*own, 4.0f, 1.2f);
                s.monster_at = InView(*own, 5.0f, -1.5f);
                s.victim_at = InView(*own, 6.0f, 3.0f);
                next(Siege::kReset);
                [[fallthrough]];
            case Siege::kReset:
                for (Message& m : s.attacks->Reset(s.player_at, s.monster_at)) game.Send(std::move(m));
                send_marker();
                next(Siege::kReady);
                return true;
            case Siege::kReady:
                if (!marker_applied()) return true;
                // Checked only after a reset and its marker, so even the last batch must leave a
                // world that still takes valid messages.
                if (s.batch == kBatchCount) {
                    next(Siege::kDone);
                    return false;
                }
                s.current = MakeBatch(s.batch, s);
                // The state is recorded before the first message of the batch is queued. Taken
                // later, it could already contain changes made by the batch.
                s.own_before = OwnRecordBytes();
                s.player_before = LooksOf(world, kPlayer);
                s.monster_before = LooksOf(world, kMonster);
                // The messages are moved out, so from here on s.current serves only for its name
                // and its two flags.
                for (Message& m : s.current.messages) game.Send(std::move(m));
                send_marker();
                next(Siege::kAttack);
                return true;
            case Siege::kAttack: {
                if (!marker_applied()) return true;
                const Batch& b = s.current;
                if (b.own_kept) {
                    const std::vector<uint8_t> after = OwnRecordBytes();
                    // A failed expectation does not end the run: the remaining batches are still
                    // sent, and one run can report several of them.
                    EXPECT_TRUE(after == s.own_before)
                        << b.name << ": own record " << FirstDifference(s.own_before, after);
                }
                if (b.others_kept) {
                    Looks player = s.player_before;
                    // The marker itself changed the player's hit points, so the earlier looks take
                    // the new value before they are compared. The display value needs no such
                    // step, as Looks leaves it out.
                    player.hp = MarkerHp(s.marker);
                    EXPECT_EQ(LooksOf(world, kPlayer), player) << b.name;
                    EXPECT_EQ(LooksOf(world, kMonster), s.monster_before) << b.name;
                }
                // Counts the batches the client got through, including those whose comparison
                // failed, so it tells how far the run came.
                s.done.push_back(b.name);
                ++s.batch;
                next(Siege::kReset);
                return true;
            }
            case Siege::kDone:
                return false;
        }
        return false;
    });
    // Random battle starts and rooms leave the battle's globals set; the tests after this one
    // start outside a battle.
    g_bBattle = g_bBattleRunning = 0;
    // These resets stand before the assertion below, which returns from the test when it fails and
    // would skip them.
    g_sOwnFaction = g_sOwnBattleTeam = 0;
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    // The text holds the reason given by fail and the number of finished batches, which is also
    // the index of the batch that was running.
    EXPECT_EQ(s.phase, Siege::kDone) << s.failure << " after " << s.done.size() << " batches";
    EXPECT_EQ(s.done.size(), kBatchCount);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
