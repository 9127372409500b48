/*
 * Runs the sample world for one player: it keeps the own character, a walker, a shop keeper and a
 * few monsters in memory and tells the client about each change through the send callback. Enter
 * must come first, since it resets the state and spawns the figures; Take and Tick do nothing
 * before it. Take applies one client message at once, while Tick carries out whatever has fallen
 * due: walks, strikes, respawns, regeneration and the chat answer. The two meet in shared fields
 * such as own_hp_, next_regen_ and each monster's fighting flag. The class reads no clock, so
 * callers pass the time in milliseconds, and both calls have to come from one thread because
 * nothing here is locked.
 */
#include "sample_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/writers/message_writers.h"
#include "support/writers/sample_world.h"
#include "support/writers/world_message_writers.h"

namespace sample_server {
namespace {

namespace tw = test_support;

// What the client sends in the world.
constexpr uint16_t kMove = 0x30BF;
// Carries the target's id at offset 12; a strike at an id that is no monster's is ignored.
constexpr uint16_t kStrike = 0x30C0;
constexpr uint16_t kTalk = 0x300F;
constexpr uint16_t kPurchase = 0x3013;
// Used in both directions: Take receives it from the player and ChatLine builds it for the client.
constexpr uint16_t kChatLine = 0x3C86;
constexpr uint16_t kRevive = 0x3003;

// Items of the sample's item table: what the bag holds, what the shop sells (row, item, price).
constexpr uint16_t kBagItems[] = {test_support::kSampleTopItem + test_support::kSampleClothesStep,
                                  test_support::kSampleGlovesItem + test_support::kSampleClothesStep};
struct Good {
    // Index into the 40 menu rows OpenShop fills, and the number Buy looks for in a purchase, so
    // it must be unique and below 40.
    int row;
    uint16_t item;
    // 64 bits wide, so price times amount in Buy is worked out in 64 bits.
    int64_t price;
};
// The second item is the boots Wearing gives to family 2, at 250 apiece.
constexpr Good kShopGoods[] = {
    {0, 1, 100}, {1, test_support::kSampleBootsItem + 2 * test_support::kSampleClothesStep, 250}};
// A figure's neutral build (a shape byte of 0 would draw it at a third of its size).
constexpr std::array<uint8_t, 3> kShape = {7, 0x77, 0x77};

// What a character of the family wears in equipment rows 0 to 5: its face (the class figure), its
// hair, nothing in row 2, its starting clothes.
std::array<int16_t, 6> Wearing(int family, int16_t hair) {
    // Each family's clothes lie one step further on in the item table, so family 0 wears the base
    // items and family 2 those two steps up.
    const int step = test_support::kSampleClothesStep * family;
    return {static_cast<int16_t>(10 * family + 10),
            hair,
            0,
            static_cast<int16_t>(test_support::kSampleTopItem + step),
            static_cast<int16_t>(test_support::kSampleGlovesItem + step),
            static_cast<int16_t>(test_support::kSampleBootsItem + step)};
}

// A spawn message has ten item rows; the six worn ones come first and the last four stay zero.
std::array<int16_t, 10> SpawnItems(int family, int16_t hair) {
    std::array<int16_t, 10> items{};
    const std::array<int16_t, 6> worn = Wearing(family, hair);
    std::copy(worn.begin(), worn.end(), items.begin());
    return items;
}
constexpr int kShopKind = 12;
constexpr int kBagSlots = 60;

// The walker's loop: corners relative to the entry point, walked at its speed.
constexpr float kLoop[][2] = {{-6, 8}, {6, 8}, {6, 18}, {-6, 18}};
// By WalkMs, 25 makes 400 ms a unit, so the 12-unit side of the loop takes 4800 ms.
constexpr int8_t kWalkerSpeed = 25;
constexpr int8_t kMonsterSpeed = 15;
// 333 ms a unit, twice as fast as a wandering monster.
constexpr int8_t kChaseSpeed = 30;
// Where the monsters live (relative to the entry point) and how far they stray from there.
constexpr float kMonsterHomes[kMonsterCount][2] = {{0, 6}, {-5, 10}, {5, 11}};
// Applied to each axis on its own, so the area is a square of 6 by 6 units around the home and a
// corner lies about 4.2 units away.
constexpr float kWanderRadius = 3.0f;
// Must stay above the distance a chase stops at (three quarters of it, 1.5 units), or a monster
// would chase on every tick and never strike.
constexpr float kStrikeReach = 2.0f;
constexpr uint32_t kMonsterStrikeMs = 2000;
constexpr uint32_t kRemoveAfterMs = 12000;
// Counted from the death like the removal time, not from the removal: the place is empty for 8
// seconds. It must not be the shorter of the two, as only a removed monster respawns.
constexpr uint32_t kRespawnAfterMs = 20000;
constexpr uint32_t kRegenMs = 3000;
// After a fight the own hit points come back only after a rest.
constexpr uint32_t kRestMs = 20000;
constexpr uint32_t kReplyMs = 1200;
// The map's extent in units on both axes.
constexpr float kMapSize = 65536.0f;

// The time a walk of `distance` units takes at `speed` (the client's own rule: 10000 / speed ms a
// unit).
uint32_t WalkMs(float distance, int8_t speed) {
    // The floor of 1 keeps a zero or negative speed from dividing by zero or giving a negative
    // time.
    return static_cast<uint32_t>(distance * 10000.0f / std::max<int8_t>(speed, 1));
}

float Distance(float ax, float az, float bx, float bz) {
    return std::hypot(ax - bx, az - bz);
}

// The coordinates come straight from a client message, so infinities and NaN have to be turned
// away as well; 65536 itself is already outside.
bool OnMap(float v) {
    return std::isfinite(v) && v >= 0.0f && v < kMapSize;
}

// Compares through the signed difference so that it holds when the 32-bit millisecond count wraps:
// with when = 0xFFFFFFF0 and now = 5 the difference is 21, so the moment has passed. A plain
// less-than would say otherwise. The two times must lie less than 2^31 ms (about 24 days) apart.
bool Before(uint32_t now, uint32_t when) {
    return static_cast<int32_t>(now - when) < 0;
}

// The id says what kind of item it is, the identifier tells one piece from another of the same
// kind.
tw::ItemFields Item(uint16_t id, uint32_t identifier) {
    tw::ItemFields item;
    item.id = id;
    item.identifier = identifier;
    item.durability = item.max_durability = 100;
    return item;
}

// 0x3C86 (168 bytes): a chat line of `mode` said by `name` (the sender id the speaker).
std::vector<uint8_t> ChatLine(uint16_t speaker, uint8_t mode, uint32_t colour, const std::string& name,
                              const std::string& text) {
    // The body follows a 12-byte head, so offsets 0, 8, 12 and 28 here are 12, 20, 24 and 40 in
    // the whole message, the places Chat reads from. The copies stop at 15 and 127 bytes so that
    // each text field keeps a closing zero.
    std::vector<uint8_t> body(156, 0);
    body[0] = mode;
    std::memcpy(body.data() + 8, &colour, 4);
    std::memcpy(body.data() + 12, name.data(), std::min<size_t>(name.size(), 15));
    std::memcpy(body.data() + 28, text.data(), std::min<size_t>(text.size(), 127));
    return tw::WithHead(kChatLine, speaker, 0, body);
}

// What the walker answers to a line.
std::string Reply(const std::string& said) {
    // A lower-case copy is searched so that case does not matter, while the echo below quotes the
    // original. The unsigned char parameter matters, as tolower is undefined for negative values.
    std::string lower = said;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The first match wins, so "hello, where is the shop" gets the greeting. "hi" counts only at
    // the start of the line, otherwise words such as "this" would match.
    if (lower.find("hello") != std::string::npos || lower.find("hi") == 0)
        return "Hello! The red wolves by the path bite, mind them.";
    if (lower.find("shop") != std::string::npos || lower.find("buy") != std::string::npos)
        return std::string(test_support::kSampleNpcName) + " sells potions; click on her.";
    // The answer is never empty, which lets Tick take an empty pending_reply_ to mean that nothing
    // is waiting.
    return "I heard you say: " + said.substr(0, 60);
}

}  // namespace

SampleWorld::SampleWorld(WorldOptions options, std::function<void(std::vector<uint8_t>)> send,
                         std::function<void(const std::string&)> log)
    : options_(options), send_(std::move(send)), log_(std::move(log)), rng_(options.seed) {}

// Needs no running world, as it is built from the fixed table; Wearing is shared with Record and
// Enter so that a character looks the same in the list and in the world.
tw::CharacterListFields SampleWorld::CharacterList() {
    tw::CharacterListFields list;
    list.own_id = 1234;
    for (size_t slot = 0; slot < std::size(kListedCharacters); ++slot) {
        tw::CharacterEntryFields& entry = list.slots[slot];
        const ListedCharacter& c = kListedCharacters[slot];
        entry.name = c.name;
        entry.class_code = static_cast<int16_t>(10 * c.family);
        entry.level = c.level;
        entry.shape = kShape;
        const std::array<int16_t, 6> worn = Wearing(c.family, c.hair);
        entry.equipment = {};
        std::copy(worn.begin(), worn.end(), entry.equipment.begin());
        // No PIN on the sample's characters: the client offers to choose one, and "no" enters.
        entry.pin_protected = 0;
        entry.money = 1000 * (slot + 1);
    }
    return list;
}

tw::CharacterRecordFields SampleWorld::Record(int slot) {
    // An out-of-range slot falls back to the nearest listed character, so -1 gives the first one.
    const ListedCharacter& c = kListedCharacters[std::clamp<int>(slot, 0, std::size(kListedCharacters) - 1)];
    tw::CharacterRecordFields record;
    record.name = c.name;
    record.class_code = static_cast<int8_t>(10 * c.family);
    record.level = c.level;
    record.max_hp = record.hp = kOwnMaxHp;
    record.max_mp = record.mp = 100;
    record.money = 5000;
    record.saved_x = static_cast<int16_t>(kEntryX);
    record.saved_z = static_cast<int16_t>(kEntryZ);
    const std::array<int16_t, 6> worn = Wearing(c.family, c.hair);
    // Zero means an empty row, such as row 2, and gets no item. Worn pieces take identifiers from
    // 100 and bag pieces from 200, which keeps the two groups apart.
    for (size_t row = 0; row < worn.size(); ++row)
        if (worn[row] != 0) record.equipment[row] = Item(static_cast<uint16_t>(worn[row]), 100 + row);
    int bag_slot = 0;
    for (uint16_t id : kBagItems) {
        record.bag.push_back({bag_slot, Item(id, static_cast<uint32_t>(200 + bag_slot))});
        ++bag_slot;
    }
    return record;
}

// Sets up all state for the chosen character and then spawns the figures, the player's own first.
// Hit points and money come from the same Record that describes the character at sign-in, so both
// sides start from equal numbers.
void SampleWorld::Enter(int slot, uint32_t now_ms) {
    entered_ = true;
    slot_ = std::clamp<int>(slot, 0, std::size(kListedCharacters) - 1);
    const tw::CharacterRecordFields record = Record(slot_);
    own_x_ = kEntryX;
    own_z_ = kEntryZ;
    own_hp_ = record.hp;
    money_ = record.money;
    free_bag_slots_.clear();
    // The starting bag items fill slots 0 and 1, so 2 to 59 are free, listed in rising order.
    for (int s = static_cast<int>(std::size(kBagItems)); s < kBagSlots; ++s) free_bag_slots_.push_back(s);

    send_(tw::SpawnObjectMessage(
        {.id = kOwnId,
         .name = record.name,
         .items = SpawnItems(kListedCharacters[slot_].family, kListedCharacters[slot_].hair),
         .x = own_x_,
         .z = own_z_,
         .max_hp = record.max_hp,
         .hp = own_hp_,
         .level = static_cast<uint8_t>(record.level)}));
    send_(tw::SpawnObjectMessage({.id = kWalkerId,
                                  .name = kWalkerName,
                                  .items = SpawnItems(kWalkerFamily, 7714),
                                  .x = kEntryX + kLoop[0][0],
                                  .z = kEntryZ + kLoop[0][1],
                                  .guild = "Oaks",
                                  .level = 20}));
    // Matches the corner the walker was just spawned on; Tick measures the first leg from here.
    walker_corner_ = 0;
    walker_next_ = now_ms + 2000;
    send_(tw::SpawnObjectMessage({.id = kNpcId,
                                  .name = std::to_string(kNpcNumber),
                                  .items = {test_support::kSampleNpcBodyItem},
                                  .x = kEntryX - 3,
                                  .z = kEntryZ + 3,
                                  .npc_code = kNpcNumber,
                                  .level = 1}));
    monsters_.clear();
    for (int k = 0; k < kMonsterCount; ++k) {
        Monster monster;
        monster.id = static_cast<uint16_t>(kFirstMonsterId + k);
        monster.home_x = kEntryX + kMonsterHomes[k][0];
        monster.home_z = kEntryZ + kMonsterHomes[k][1];
        // One second apart, so the monsters do not all set off together.
        monster.next_move = now_ms + 3000 + 1000 * k;
        monsters_.push_back(monster);
        SpawnMonster(monsters_.back());
    }
    next_regen_ = now_ms + kRegenMs;
    send_(
        ChatLine(kWalkerId, 0, 0xFFFFFFFF, kWalkerName, "Welcome to the sample world, " + record.name + "!"));
    log_("in-world slot=" + std::to_string(slot) + " name=" + record.name);
    SendOwnHp();
}

// Serves both the first spawn and each respawn. It leaves next_move alone: by the time of a
// respawn that moment is long past, so the monster wanders off on the following tick unless the
// still option is set.
void SampleWorld::SpawnMonster(Monster& monster) {
    monster.x = monster.home_x;
    monster.z = monster.home_z;
    monster.hp = kMonsterHp;
    monster.fighting = false;
    monster.dead_since = 0;
    monster.removed = false;
    send_(tw::SpawnObjectShortMessage({.id = monster.id,
                                       .items = {test_support::kSampleMonsterBodyItem},
                                       .x = monster.x,
                                       .z = monster.z,
                                       .max_hp = kMonsterHp,
                                       .hp = kMonsterHp,
                                       .level = 8},
                                      kMonsterNumber));
    log_("monster-spawn id=" + std::to_string(monster.id));
}

// Returns null for ids that are no monster's. The pointer stays good until Enter refills the list.
SampleWorld::Monster* SampleWorld::FindMonster(uint16_t id) {
    for (Monster& monster : monsters_)
        if (monster.id == id) return &monster;
    return nullptr;
}

// A linear congruential step whose middle 16 bits are scaled to the range, both ends included. The
// sequence depends only on the seed and the order of calls, so an added or moved draw changes all
// that follow.
float SampleWorld::Random(float from, float to) {
    rng_ = rng_ * 1103515245u + 12345u;
    return from + (to - from) * static_cast<float>((rng_ >> 8) & 0xFFFF) / 65535.0f;
}

void SampleWorld::SendOwnHp() {
    send_(tw::HpMpMessage({.id = kOwnId, .max_hp = kOwnMaxHp, .hp = own_hp_, .max_mp = 100, .mp = 100}));
    log_("own-hp hp=" + std::to_string(own_hp_) + " max=" + std::to_string(kOwnMaxHp));
}

void SampleWorld::Take(const tw::PeerFrame& frame, uint32_t now_ms) {
    if (!entered_) return;
    const std::vector<uint8_t>& m = frame.plain;
    switch (frame.type) {
        case kMove: {
            // A step to a point off the map (or no number at all) is not taken.
            const float x = tw::ReadAt<float>(m, 12), z = tw::ReadAt<float>(m, 16);
            // A refused step leaves the last good position, which the monsters' chase is measured
            // against.
            if (!OnMap(x) || !OnMap(z)) break;
            own_x_ = x;
            own_z_ = z;
            // A walk sends its steps often; the log says so once a second.
            if (!Before(now_ms, next_move_log_)) {
                next_move_log_ = now_ms + 1000;
                log_("own-moved x=" + std::to_string(static_cast<int>(own_x_)) +
                     " z=" + std::to_string(static_cast<int>(own_z_)));
            }
            break;
        }
        case kStrike: {
            Monster* monster = FindMonster(tw::ReadAt<uint16_t>(m, 12));
            // A dead monster stays in the list until it respawns and a dead player may still send
            // strikes, so both must have hit points left.
            if (monster != nullptr && monster->hp > 0 && own_hp_ > 0) StrikeMonster(*monster, now_ms);
            break;
        }
        case kTalk:
            if (tw::ReadAt<int32_t>(m, 12) == kNpcId) OpenShop(kNpcId);
            break;
        case kPurchase:
            Buy(frame);
            break;
        case kChatLine:
            Chat(frame, now_ms);
            break;
        case kRevive:
            // Ignored while the character lives, so it cannot serve as a free heal or a jump back
            // to the entry point.
            if (own_hp_ <= 0) {
                own_hp_ = kOwnMaxHp;
                own_x_ = kEntryX;
                own_z_ = kEntryZ;
                send_(tw::ObjectMoveMessage(
                    {.id = kOwnId, .x = own_x_, .z = own_z_, .flags = tw::kMovePlaced}));
                SendOwnHp();
                log_("own-revived");
            }
            break;
        default:
            break;
    }
}

void SampleWorld::StrikeMonster(Monster& monster, uint32_t now_ms) {
    // The cast drops the fraction, giving 25 to 40, and 41 only for the very highest draw.
    const int32_t damage = static_cast<int32_t>(Random(25, 41));
    // Held at zero because death is tested as hp == 0 here and in Tick: 10 points less 30 must
    // give 0, not -20.
    monster.hp = std::max(0, monster.hp - damage);
    tw::ObjectActionFields action{.sender = kOwnId};
    action.entries[0].id = kOwnId;
    action.entries[1] = {.id = monster.id, .damage = damage, .hp_after = monster.hp};
    send_(tw::ObjectActionMessage(action));
    send_(tw::HpMpMessage(
        {.id = monster.id, .max_hp = kMonsterHp, .hp = monster.hp, .max_mp = 0, .mp = 0, .display_mode = 1}));
    log_("monster-hit id=" + std::to_string(monster.id) + " damage=" + std::to_string(damage) +
         " hp=" + std::to_string(monster.hp));
    if (monster.hp == 0) {
        monster.dead_since = now_ms;
        monster.fighting = false;
        // Pushes the next regeneration out to 20 seconds after the kill, in place of the usual 3.
        next_regen_ = now_ms + kRestMs;
        log_("monster-died id=" + std::to_string(monster.id));
        return;
    }
    // A monster struck bites back as soon as it stands beside its attacker.
    if (!monster.fighting) {
        monster.fighting = true;
        // Due at once, but Tick moves it back by the walking time if the monster first has to come
        // closer.
        monster.next_strike = now_ms;
    }
}

void SampleWorld::MonsterStrikes(Monster& monster, uint32_t now_ms) {
    monster.next_strike = now_ms + kMonsterStrikeMs;
    const int32_t damage = static_cast<int32_t>(Random(8, 15));
    own_hp_ = std::max(0, own_hp_ - damage);
    tw::ObjectActionFields action{.sender = monster.id};
    action.entries[0].id = monster.id;
    action.entries[1] = {.id = kOwnId, .damage = damage, .hp_after = own_hp_};
    send_(tw::ObjectActionMessage(action));
    SendOwnHp();
    if (own_hp_ == 0) {
        // Ends every fight at once, so the monsters go back to wandering and a revived player is
        // left in peace until striking again. Only flags change, which is why this may run inside
        // Tick's loop over the same list.
        for (Monster& m : monsters_) m.fighting = false;
        log_("own-died");
    }
}

void SampleWorld::Tick(uint32_t now_ms) {
    if (!entered_) return;
    if (!options_.still && !Before(now_ms, walker_next_)) {
        const int from = walker_corner_;
        walker_corner_ = (walker_corner_ + 1) % static_cast<int>(std::size(kLoop));
        const float length =
            Distance(kLoop[from][0], kLoop[from][1], kLoop[walker_corner_][0], kLoop[walker_corner_][1]);
        send_(tw::ObjectMoveMessage({.id = kWalkerId,
                                     .x = kEntryX + kLoop[walker_corner_][0],
                                     .z = kEntryZ + kLoop[walker_corner_][1],
                                     .speed = kWalkerSpeed}));
        // The next leg starts half a second after the client should have finished drawing this
        // one: 4800 + 500 ms for a 12-unit side.
        walker_next_ = now_ms + WalkMs(length, kWalkerSpeed) + 500;
    }
    for (Monster& monster : monsters_) {
        // The dead pass through two stages, removal 12 seconds after death and respawn at 20, and
        // skip the fighting and wandering below.
        if (monster.hp == 0) {
            if (!monster.removed && !Before(now_ms, monster.dead_since + kRemoveAfterMs)) {
                send_(tw::RemoveObjectMessage(monster.id, 1));
                monster.removed = true;
            }
            if (monster.removed && !Before(now_ms, monster.dead_since + kRespawnAfterMs))
                SpawnMonster(monster);
            continue;
        }
        // The still option is not asked here: it stops wandering, but a monster that was struck
        // gives chase all the same.
        if (monster.fighting && own_hp_ > 0) {
            const float away = Distance(monster.x, monster.z, own_x_, own_z_);
            if (away > kStrikeReach) {
                // Up to the own character's side.
                const float step = (away - kStrikeReach * 0.75f) / away;
                // Covers all but 1.5 units of the way: from 5 units off the step is (5 - 1.5) / 5
                // = 0.7, or 3.5 units. The stored position is the goal at once, though the client
                // is still drawing the walk.
                monster.x += (own_x_ - monster.x) * step;
                monster.z += (own_z_ - monster.z) * step;
                send_(tw::ObjectMoveMessage(
                    {.id = monster.id, .x = monster.x, .z = monster.z, .speed = kChaseSpeed}));
                // No bite before the client shows the monster arriving, and the later time is kept
                // so that a chase cannot shorten the pause after the last strike.
                monster.next_strike = std::max(monster.next_strike, now_ms + WalkMs(away, kChaseSpeed));
            } else if (!Before(now_ms, monster.next_strike)) {
                MonsterStrikes(monster, now_ms);
            }
            continue;
        }
        if (!options_.still && !Before(now_ms, monster.next_move)) {
            // Drawn around the home and not the current place, so a monster does not drift away
            // over time; after a fight this also leads it back.
            monster.x = monster.home_x + Random(-kWanderRadius, kWanderRadius);
            monster.z = monster.home_z + Random(-kWanderRadius, kWanderRadius);
            send_(tw::ObjectMoveMessage(
                {.id = monster.id, .x = monster.x, .z = monster.z, .speed = kMonsterSpeed}));
            monster.next_move = now_ms + static_cast<uint32_t>(Random(4000, 9000));
        }
    }
    if (!Before(now_ms, next_regen_)) {
        // Set again even when nothing is healed, so the check simply repeats every 3 seconds
        // through a fight.
        next_regen_ = now_ms + kRegenMs;
        const bool fighting =
            std::any_of(monsters_.begin(), monsters_.end(), [](const Monster& m) { return m.fighting; });
        // A character at zero is left out, as only the revive message brings it back.
        if (!fighting && own_hp_ > 0 && own_hp_ < kOwnMaxHp) {
            own_hp_ = std::min(kOwnMaxHp, own_hp_ + 10);
            SendOwnHp();
        }
    }
    if (!pending_reply_.empty() && !Before(now_ms, reply_at_)) {
        send_(ChatLine(kWalkerId, 0, 0xFFFFFFFF, kWalkerName, pending_reply_));
        log_("chat-answered text=" + pending_reply_);
        // Clearing the text marks the answer as given; otherwise it would be sent again on every
        // tick.
        pending_reply_.clear();
    }
}

void SampleWorld::Chat(const tw::PeerFrame& frame, uint32_t now_ms) {
    const std::vector<uint8_t>& m = frame.plain;
    const uint8_t mode = tw::ReadAt<uint8_t>(m, 12);
    const uint32_t colour = tw::ReadAt<uint32_t>(m, 20);
    const std::string text = tw::TextAt(m, 40, 128);
    // An empty line is neither echoed nor answered, and an answer already waiting stays due.
    if (text.empty()) return;
    // The line comes back to its speaker, as to everyone near.
    send_(ChatLine(kOwnId, mode, colour, Record(slot_).name, text));
    log_("chat-heard mode=" + std::to_string(mode) + " text=" + text);
    // Only one answer waits at a time: a second line within 1.2 seconds replaces the first one's
    // answer and starts the wait anew.
    pending_reply_ = Reply(text);
    reply_at_ = now_ms + kReplyMs;
}

void SampleWorld::OpenShop(uint16_t npc) {
    // Rows without a good stay zero.
    std::array<int16_t, 40> rows{};
    for (const Good& good : kShopGoods) rows[static_cast<size_t>(good.row)] = static_cast<int16_t>(good.item);
    send_(tw::NpcMenuMessage(static_cast<int16_t>(npc), kShopKind, rows));
    log_("shop-opened npc=" + std::to_string(npc));
}

void SampleWorld::Buy(const tw::PeerFrame& frame) {
    const std::vector<uint8_t>& m = frame.plain;
    const int32_t row = tw::ReadAt<int32_t>(m, 16);
    // The amount comes from the client, and the lower bound matters most: a negative one would
    // make the price negative and add money. 0 becomes 1 and 500 becomes 99.
    const int32_t amount = std::clamp(tw::ReadAt<int32_t>(m, 20), 1, 99);
    const Good* good = nullptr;
    for (const Good& g : kShopGoods)
        if (g.row == row) good = &g;
    // All conditions are checked before anything changes, so a refusal leaves money and bag as
    // they were; it is logged, but the client gets no message.
    if (good == nullptr || free_bag_slots_.empty() || money_ < good->price * amount) {
        log_("purchase-refused row=" + std::to_string(row));
        return;
    }
    money_ -= good->price * amount;
    // The list is in rising order, so the lowest free slot is used first, starting with slot 2.
    const int slot = free_bag_slots_.front();
    free_bag_slots_.erase(free_bag_slots_.begin());
    send_(tw::ItemSlotMessage({.container = 1,
                               .slot = static_cast<int16_t>(slot),
                               .item = Item(good->item, next_item_identifier_++)}));
    send_(tw::MoneyMessage(money_, 0));
    log_("purchase item=" + std::to_string(good->item) + " amount=" + std::to_string(amount) +
         " money=" + std::to_string(money_));
}

}  // namespace sample_server
