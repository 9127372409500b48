// The zone event's messages (stages, markers, the step track, the round window, the event panel
// and its rounds), the cut-scene and party effect messages and the gauge skill messages are
// outside input: the first byte picks one of the forms and whether the header carries the form's
// exact size; the rest is the message from its header on, in a zeroed 20000-byte copy as the
// message road hands it. The event tables hold a few records and the party a few members, so the
// handlers walk them.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "data/ui_tables.h"
#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

// Offers each input as one message to a field scene that is built on the first input and handed to
// every later one, with its event tables and party filled just that once. This table pairs each
// message type with its exact size; the seeds and the entry point both use it, so a type needs its
// row here before it can be seeded. Seeded values start at offset 12, so a 12-byte form carries
// none.
constexpr fuzz_support::MessageForm kForms[] = {
    {0x1094, 24}, {0x3093, 16}, {0x1097, 16}, {0x1096, 24}, {0x1093, 12}, {0x1095, 16}, {0x1080, 20},
    {0x1081, 16}, {0x1082, 12}, {0x10A6, 12}, {0x10A7, 16}, {0x10A8, 20}, {0x10A9, 12}, {0x1063, 24},
    {0x1064, 16}, {0x1065, 20}, {0x1066, 36}, {0x1067, 20}, {0x1068, 16}, {0x1069, 16}, {0x106A, 12},
    {0x106C, 16}, {0x1071, 16}, {0x1072, 20}, {0x1073, 24}, {0x1074, 12}, {0x1075, 16}, {0x1076, 20},
    {0x1077, 16}, {0x1078, 16}, {0x1079, 16}, {0x107A, 16}, {0x107B, 20}, {0x2027, 28}, {0x3008, 16},
    {0x305D, 20}, {0x3098, 28}, {0x1055, 16}, {0x305C, 12}, {0x1056, 12}, {0x1057, 12}, {0x3062, 32},
    {0x3063, 16}, {0x107C, 16}};
// The scene, the sender field of the seeds and the first party slot all use this id, so the
// messages come from a character the party table knows.
constexpr uint16_t kOwnId = 5;

// Offsets count from the message header, while byte 0 of the seed is the selector, hence the added
// 1. The seed grows when the value reaches past its end: a 32-bit value at offset 12 fills bytes
// 13 to 16 and needs 17. The copy is bytewise because that place need not be aligned.
template <typename T>
void Put(std::vector<uint8_t>& seed, size_t at, T value) {
    if (1 + at + sizeof(T) > seed.size()) seed.resize(1 + at + sizeof(T));
    std::memcpy(seed.data() + 1 + at, &value, sizeof(value));
}

// A seed of a form at its exact size, from the own character, with 32-bit values at offsets.
std::vector<uint8_t> Seed(uint16_t type, std::initializer_list<std::pair<size_t, int32_t>> ints = {}) {
    std::vector<uint8_t> seed = fuzz_support::FormSeed(kForms, type, ints);
    Put(seed, offsetof(MSG_Header, SenderId), kOwnId);
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The message records filled below carry stages -2 to 6, so -3 and 7 fall just outside them.
    for (int32_t stage : {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, kMin})
        seeds.push_back(Seed(0x1094, {{12, stage}, {16, 30}, {20, stage == 3 ? kMin : 120}}));
    for (int32_t seconds : {100, 0, kMin, kMax}) seeds.push_back(Seed(0x3093, {{12, seconds}}));
    for (int32_t count : {12, 0, 65535}) seeds.push_back(Seed(0x1097, {{12, count}}));
    // The marker table is filled with 350 pairs, so 350 and 351 try its end whether types count
    // from 0 or from 1.
    for (int32_t type : {0, 1, 2, 350, 351, kMin})
        seeds.push_back(Seed(0x1096, {{12, type}, {16, 0x7FFF}, {20, -32768}}));
    seeds.push_back(Seed(0x1093));
    for (int32_t value : {1, kMin}) {
        seeds.push_back(Seed(0x1095, {{12, value}}));
        seeds.push_back(Seed(0x107A, {{12, value}}));
    }
    // The outer values are the limits of a signed 16-bit number, for a reader that takes just the
    // low half.
    for (int32_t count : {3, 16, 17, 32767, -1, -32768})
        seeds.push_back(Seed(0x1080, {{12, count}, {16, kOwnId}}));
    for (int32_t step : {-1, 0, 5, 26, 27, 32767}) seeds.push_back(Seed(0x1081, {{12, step}}));
    seeds.push_back(Seed(0x1082));
    seeds.push_back(Seed(0x10A6));
    seeds.push_back(Seed(0x10A7, {{12, kMin}}));
    for (int32_t round : {-1, 0, 2, kMax}) seeds.push_back(Seed(0x10A8, {{12, round}, {16, kMin}}));
    seeds.push_back(Seed(0x10A9));
    for (int32_t at : {300, 1000000000, kMin})
        seeds.push_back(Seed(0x1063, {{12, at}, {16, at == 300 ? 310 : kMax}, {20, 1}}));
    for (int32_t value : {-1, 0, 49, 50, 99, 100, kMin, kMax}) seeds.push_back(Seed(0x1064, {{12, value}}));
    for (int32_t seconds : {61, 60, 0, kMin})
        seeds.push_back(Seed(0x1065, {{12, seconds}, {16, 0x00080103}}));
    seeds.push_back(Seed(0x1066, {{12, 40}, {16, 26000}, {20, 0}, {24, 'd'}, {28, 1}, {32, kMin}}));
    for (int32_t item : {6454, 26000, 0, -1, 1}) seeds.push_back(Seed(0x1067, {{12, item}, {16, kMax}}));
    for (int32_t value : {25, 24, 0, kMin}) seeds.push_back(Seed(0x1068, {{12, value}}));
    for (uint16_t type : {uint16_t{0x1069}, uint16_t{0x1071}, uint16_t{0x1078}, uint16_t{0x3008}})
        for (int32_t seconds : {0, 90, kMin, kMax}) seeds.push_back(Seed(type, {{12, seconds}}));
    seeds.push_back(Seed(0x106A));
    seeds.push_back(Seed(0x106C, {{12, -32768}}));
    seeds.push_back(Seed(0x1072, {{12, kMin}, {16, 0xFF}}));
    // The round goes into the second byte, which is zero in the constant: round 3 gives
    // 0x00080340, stored as 40 03 08 00.
    for (int32_t round : {0, 1, 3, 4, 5, 255})
        seeds.push_back(Seed(0x1073, {{12, 30}, {16, 0x00080040 | (round << 8)}, {20, 1}}));
    seeds.push_back(Seed(0x1074));
    for (int32_t flag : {0, 1, 255}) seeds.push_back(Seed(0x1075, {{12, flag}}));
    seeds.push_back(Seed(0x1076, {{12, 255}, {16, kMin}}));
    for (int32_t result : {0, 1}) seeds.push_back(Seed(0x1077, {{12, result}}));
    for (int32_t strength : {1, 4, 9, -20, kMin, kMax}) seeds.push_back(Seed(0x1079, {{12, strength}}));
    for (int32_t kind : {1, 2, 3, 4, 5})
        for (int32_t sub : {1, 4, 6, -5, kMin}) seeds.push_back(Seed(0x107B, {{12, kind}, {16, sub}}));
    seeds.push_back(Seed(0x2027, {{12, -1}, {16, -1}, {24, kMin}}));
    // The shift puts the index in the upper half, at offset 18, and leaves the half at 16 zero: 9
    // becomes 0x00090000.
    for (int32_t index : {0, 9, 10, -1}) seeds.push_back(Seed(0x305D, {{16, index << 16}}));
    for (int32_t item : {4001, 26000, 0, -1})
        seeds.push_back(Seed(0x3098, {{12, 0}, {16, item}, {20, kMin}, {24, kMax}}));
    for (int32_t sequence : {0, 1, 10, 11, kMin}) seeds.push_back(Seed(0x1055, {{12, sequence}}));
    for (uint16_t type : {uint16_t{0x305C}, uint16_t{0x1056}, uint16_t{0x1057}}) seeds.push_back(Seed(type));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1.0e30 is too large for any integer conversion, and every ordered comparison with NaN is
    // false, so a range test that looks for values outside the range lets it through.
    for (float at : {310.0f, 1.0e30f, nan}) {
        // The list takes only 32-bit integers, so the two floats are put in afterwards. 0x0028000A
        // holds 10 in its low half and 40 in its high half; 40 is also the id of a party member.
        std::vector<uint8_t> start = Seed(0x3062, {{20, 0x0028000A}, {24, 1}});
        Put(start, 12, at);
        Put(start, 16, -at);
        seeds.push_back(start);
    }
    // The low half is -32768 and the high half 32767 as signed 16-bit numbers.
    seeds.push_back(Seed(0x3062, {{20, 0x7FFF8000}}));
    for (int32_t result : {-1, 0, 40, kMin}) seeds.push_back(Seed(0x3063, {{12, result}}));
    seeds.push_back(Seed(0x107C, {{12, -32768}}));
    return seeds;
}

// The event tables with records of every stage, markers of every size, level rows; the own
// character and two further players in the party table.
void FillEventTables(JFieldScene& world) {
    // Records are 200 bytes: the delay at 4, the stage at 6, then two 96-byte texts at 8 and 104.
    // The texts fill their fields to the last byte with no terminator, so a reader has to stop at
    // the field's length. Record 4 has the lowest 16-bit delay; the others have 0, 3, 6 and so on
    // up to 24.
    for (int r = 0; r < 9; ++r) {
        uint8_t* at = g_ETSMsg + 200 * r;
        const int16_t delay = static_cast<int16_t>(r == 4 ? -32768 : r * 3);
        std::memcpy(at + 4, &delay, sizeof(delay));
        at[6] = static_cast<uint8_t>(r - 2);
        std::memset(at + 8, 'a', 96);
        std::memset(at + 104, 'b', 96);
    }
    std::memset(g_ETSSetting, 'x', sizeof(g_ETSSetting));
    // Both bytes wrap, so 350 rows cover every byte value: row 300 holds 44 and 211.
    for (int t = 0; t < 350; ++t) {
        g_ETSStage2Obj[2 * t] = static_cast<uint8_t>(t);
        g_ETSStage2Obj[2 * t + 1] = static_cast<uint8_t>(255 - t);
    }
    // Each row covers 40 levels, 0 to 39, then 40 to 79, up to 200 to 239; levels from 240 match
    // no row. The 60 text bytes again run to the row's end without a terminator.
    for (int r = 0; r < 6; ++r) {
        g_ETSSCMsg[64 * r] = static_cast<uint8_t>(r * 40);
        g_ETSSCMsg[64 * r + 1] = static_cast<uint8_t>(r * 40 + 39);
        std::memset(g_ETSSCMsg + 64 * r + 4, 'n', 60);
    }
    // The members sit in two different groups, with empty slots between them.
    world.m_PartyTable.Groups[0].sIds[0] = kOwnId;
    world.m_PartyTable.Groups[0].sIds[1] = 40;
    world.m_PartyTable.Groups[3].sIds[5] = 2047;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static JFieldScene& world = []() -> JFieldScene& {
        JFieldScene& scene = fuzz_support::FuzzWorld(kOwnId);
        FillEventTables(scene);
        return scene;
    }();
    fuzz_support::OfferMessage(world, kForms, data, size);
    return 0;
}
