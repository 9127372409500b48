// The messages that keep characters in view up to date are outside input: the first byte picks
// one of the forms (a spawn to bring a character in; moves, states, stances, points, item results,
// nation labels, the mount-skill cooldown, the state icon, spell starts and the item use's local
// start, cancels, cooldowns, facings, motions, casts and action results) and whether the header
// carries the form's exact size; bit 6 runs the characters' frame afterwards. The rest is the
// message from its header on, in a zeroed 20000-byte copy as the message road hands it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/messages/motion_messages.h"
#include "field/messages/movement_messages.h"
#include "field/messages/spawn_messages.h"
#include "field/messages/spell_messages.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "world/jhuman_container.h"

namespace {

struct Form {
    uint16_t type;
    uint16_t size;
};
// The local start is no message of the server: the item use hands its record to the handler.
constexpr uint16_t kLocalStartForm = 0xFFFF;
constexpr Form kForms[] = {{kMsgSpawnObject, sizeof(MSG_SpawnObject)},
                           {kMsgObjectMove, sizeof(MSG_ObjectMove)},
                           {kMsgObjectMode, sizeof(MSG_ObjectMode)},
                           {kMsgObjectStance, sizeof(MSG_ObjectStance)},
                           {kMsgObjectHpMp, sizeof(MSG_ObjectHpMp)},
                           {kMsgItemUseEffect, sizeof(MSG_ItemUseEffect)},
                           {kMsgObjectGuildName, sizeof(MSG_ObjectGuildName)},
                           {kMsgSpecialCooldown, sizeof(MSG_SpecialCooldown)},
                           {kMsgStateIcon, sizeof(MSG_StateIcon)},
                           {kMsgSpellStart, sizeof(MSG_SpellStart)},
                           {kLocalStartForm, sizeof(MSG_SpellStart)},
                           {kMsgSpellCancel, sizeof(MSG_SpellCancel)},
                           {kMsgSkillCooldown, sizeof(MSG_SkillCooldown)},
                           {kMsgObjectRotate, sizeof(MSG_ObjectRotate)},
                           {kMsgMotion, sizeof(MSG_Motion)},
                           {kMsgSetMotion, sizeof(MSG_Motion)},
                           {kMsgCast, sizeof(MSG_Cast)},
                           {kMsgObjectAction, 84}};
constexpr int kFormCount = static_cast<int>(sizeof(kForms) / sizeof(kForms[0]));
constexpr uint16_t kOwnId = 5;
constexpr uint16_t kMonster = 3000;

// A seed of the message from the sender.
template <typename T>
std::vector<uint8_t> Seed(int form, uint16_t sender, const T& message) {
    std::vector<uint8_t> seed = fuzz_support::MessageSeed(form, message);
    std::memcpy(seed.data() + 1 + offsetof(MSG_Header, SenderId), &sender, sizeof(sender));
    return seed;
}

int FormOf(uint16_t type) {
    for (int i = 0; i < kFormCount; ++i)
        if (kForms[i].type == type) return i;
    return 0;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t id : {kOwnId, kMonster, uint16_t{kOwnId + 10240}}) {
        MSG_SpawnObject spawn{};
        spawn.sEquip[0] = 11;
        spawn.fX = 300;
        spawn.fZ = 310;
        spawn.nMaxHP = spawn.nHP = spawn.nMaxMP = spawn.nMP = 100;
        seeds.push_back(Seed(FormOf(kMsgSpawnObject), id, spawn));
    }
    MSG_ObjectMove move{};
    move.fX = 390;
    move.fZ = 310;
    move.cSpeed = 26;
    seeds.push_back(Seed(FormOf(kMsgObjectMove), kMonster, move));
    move.byFlags = kMovePlaced | kMovePartyMark;
    move.byVehicle = 255;
    seeds.push_back(Seed(FormOf(kMsgObjectMove), kOwnId, move));
    seeds.push_back(Seed(FormOf(kMsgObjectMode), kOwnId, MSG_ObjectMode{{}, 1, {}}));
    seeds.push_back(Seed(FormOf(kMsgObjectStance), 0, MSG_ObjectStance{{}, kOwnId + 10240u, 2}));
    seeds.push_back(Seed(FormOf(kMsgObjectHpMp), kMonster, MSG_ObjectHpMp{{}, 100, 0, 100, 50, 2}));
    seeds.push_back(Seed(FormOf(kMsgObjectHpMp), kOwnId, MSG_ObjectHpMp{{}, 0, INT32_MAX, -1, 7, 1}));
    seeds.push_back(Seed(FormOf(kMsgItemUseEffect), 0, MSG_ItemUseEffect{{}, kMonster, 3}));
    MSG_ObjectGuildName label{};
    label.dwId = kOwnId;
    label.sNation = 3;
    std::memset(label.szGuildName, 'g', sizeof(label.szGuildName));
    seeds.push_back(Seed(FormOf(kMsgObjectGuildName), 0, label));
    seeds.push_back(Seed(FormOf(kMsgSpecialCooldown), 0, MSG_SpecialCooldown{{}, 4000, 1, {}}));
    seeds.push_back(Seed(FormOf(kMsgStateIcon), 0, MSG_StateIcon{{}, 3, {}}));
    for (uint16_t caster : {kOwnId, kMonster, uint16_t{kOwnId + 10240}})
        seeds.push_back(Seed(FormOf(kMsgSpellStart), caster, MSG_SpellStart{{}, 961, 0, kMonster, 310, 300}));
    seeds.push_back(Seed(FormOf(kLocalStartForm), kOwnId, MSG_SpellStart{{}, 961, 0, kOwnId, 300, 300}));
    seeds.push_back(Seed(FormOf(kMsgSpellCancel), kMonster, MSG_SpellCancel{{}, 961, {}}));
    seeds.push_back(Seed(FormOf(kMsgSkillCooldown), 0, MSG_SkillCooldown{{}, 5765, INT32_MAX, 20}));
    seeds.push_back(Seed(FormOf(kMsgObjectRotate), kMonster, MSG_ObjectRotate{{}, 180}));
    seeds.push_back(Seed(FormOf(kMsgMotion), kMonster, MSG_Motion{{}, 33, 1}));
    seeds.push_back(Seed(FormOf(kMsgSetMotion), kMonster, MSG_Motion{{}, 300, 0}));
    seeds.push_back(Seed(FormOf(kMsgCast), kMonster, MSG_Cast{{}, {kOwnId, 0, kMonster}, {}, 12}));
    std::vector<uint8_t> action(1 + 84);
    action[0] = static_cast<uint8_t>(0x80 | FormOf(kMsgObjectAction));
    const uint32_t delay = 0xFFFFFFFF;
    std::memcpy(action.data() + 1 + 24, &delay, sizeof(delay));
    seeds.push_back(action);
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    const Form& form = kForms[(data[0] & 0x3F) % kFormCount];
    const bool local = form.type == kLocalStartForm;
    char* message = fuzz_support::MessageCopy(data + 1, size - 1, local ? kLocalSpellStart : form.type,
                                              form.size, (data[0] & 0x80) != 0);
    if (local)
        world.OnPacketSpellStart(message);
    else
        world.OnPacket(form.type, message);
    if (world.m_pHumanContainer != nullptr && (data[0] & 0x40) != 0) world.m_pHumanContainer->FrameMove();
    return 0;
}
