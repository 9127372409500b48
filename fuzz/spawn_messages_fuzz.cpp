// The messages that bring characters into view and take them away are outside input: the first
// byte picks one of the seven (spawn, short spawn, removal, relation, display values, band count,
// vehicle gone) and whether the header carries the form's exact size; the rest is the message from
// its header on, in a zeroed 20000-byte copy as the message road hands it. The world scene is the
// current scene of the real scene manager, with the own character 5 and the nine zones around it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "field/messages/spawn_messages.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "world/jhuman_container.h"

namespace {

constexpr fuzz_support::MessageForm kForms[] = {{kMsgSpawnObject, sizeof(MSG_SpawnObject)},
                                                {kMsgSpawnObjectShort, sizeof(MSG_SpawnObjectShort)},
                                                {kMsgRemoveObject, sizeof(MSG_RemoveObject)},
                                                {kMsgObjectStateByte, sizeof(MSG_ObjectStateByte)},
                                                {kMsgObjectValues, sizeof(MSG_ObjectValues)},
                                                {kMsgObjectTitle, sizeof(MSG_ObjectTitle)},
                                                {kMsgSpecialObjectGone, sizeof(MSG_SpecialObjectGone)}};
constexpr uint16_t kOwnId = 5;

using fuzz_support::MessageSeed;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t id : {kOwnId, uint16_t{30}, uint16_t{3000}, uint16_t{kOwnId + 10240}}) {
        MSG_SpawnObject spawn{};
        spawn.Header.SenderId = id;
        std::memcpy(spawn.szName, "1757", 4);
        spawn.sEquip[0] = 11;
        spawn.fX = 300;
        spawn.fZ = 310;
        spawn.nMaxHP = spawn.nHP = spawn.nMaxMP = spawn.nMP = 100;
        spawn.byAppearFlags = 3;
        spawn.wNationTitle = 0x3001;
        std::memcpy(spawn.szGuildName, "Guild", 5);
        seeds.push_back(MessageSeed(0, spawn));
        MSG_SpawnObjectShort shortForm{};
        shortForm.Header.SenderId = id;
        shortForm.fX = 400;
        shortForm.fZ = 100;
        shortForm.nMaxHP = shortForm.nHP = 10;
        seeds.push_back(MessageSeed(1, shortForm));
        MSG_RemoveObject remove{};
        remove.wId = id;
        remove.nKind = id % 4;
        seeds.push_back(MessageSeed(2, remove));
    }
    MSG_ObjectStateByte relation{};
    relation.dwId = 30;
    seeds.push_back(MessageSeed(3, relation));
    MSG_ObjectValues values{};
    values.wId = 30;
    seeds.push_back(MessageSeed(4, values));
    MSG_ObjectTitle band{};
    band.dwId = kOwnId;
    seeds.push_back(MessageSeed(5, band));
    MSG_SpecialObjectGone gone{};
    gone.wVehicleKey = 1;
    seeds.push_back(MessageSeed(6, gone));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    if (!fuzz_support::OfferMessage(world, kForms, data, size)) return 0;
    // Fades end in the characters' own update.
    if (world.m_pHumanContainer != nullptr && (data[0] & 0x40) != 0) world.m_pHumanContainer->FrameMove();
    return 0;
}
