// The party matching and party match messages are outside input: the first byte picks one of the
// forms and whether the header carries the form's exact size; the rest is the message from its
// header on, in a zeroed 20000-byte copy as the message road hands it.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

// Every message type under test is listed here with its exact size in bytes, the 12-byte header
// included. MakeSeeds builds at least one seed for each type through Seed, mixing ordinary values
// with ones at the edge of their range, and the entry point offers the input to the world as one
// message. Seed offsets count from the message header, while direct writes into a seed add 1 for
// the leading choice byte.
constexpr fuzz_support::MessageForm kForms[] = {
    {0x1045, 136}, {0x3055, 16}, {0x3034, 16}, {0x1099, 20}, {0x10AA, 20}, {0x3094, 16},
    {0x3095, 32},  {0x10A0, 16}, {0x10A2, 16}, {0x109C, 16}, {0x10AD, 16}, {0x10AE, 12},
    {0x3C75, 12},  {0x3C71, 24}, {0x309C, 16}, {0x082F, 16}, {0x3C7A, 24}, {0x308D, 492},
    {0x308E, 136}, {0x308F, 20}, {0x3090, 16}, {0x107F, 12}, {0x1019, 24}};
// The first 0x1045 seed also holds this id as a literal, in the low half of 0x00020005, so a
// change here must be made there too.
constexpr uint16_t kOwnId = 5;

// A seed of a form: the exact size, the header's type, and values written at their offsets.
std::vector<uint8_t> Seed(uint16_t type, std::initializer_list<std::pair<size_t, int32_t>> ints = {},
                          std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    return fuzz_support::FormSeed(kForms, type, ints, bytes);
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    seeds.push_back(Seed(0x1045, {{12, 0x00020005}, {16, kOwnId}, {20, 999}, {44, -1}}, {{112, 1}}));
    // Read as two 16-bit halves, this is -32768 and 32767.
    seeds.push_back(Seed(0x1045, {{12, 0x7FFF8000}}));
    // Cut to 16 bits, -1 and 65535 are the same id; as 32-bit values they differ.
    for (int32_t id : {0, -1, 65535, int32_t{kOwnId}}) seeds.push_back(Seed(0x3055, {{12, id}}));
    for (int32_t state : {-2, -1, 0, 4, 9, INT32_MIN}) seeds.push_back(Seed(0x3034, {{12, state}}));
    for (uint16_t type : {uint16_t{0x1099}, uint16_t{0x10AA}}) {
        // State 3 alone carries INT32_MIN at offset 16, the others 60.
        for (uint8_t state : {0, 1, 2, 3, 4, 6, 7, 127, 255})
            seeds.push_back(Seed(type, {{16, state == 3 ? INT32_MIN : 60}}, {{12, state}}));
    }
    for (int32_t seconds : {60, 0, INT32_MIN}) seeds.push_back(Seed(0x3094, {{12, seconds}}));
    std::vector<uint8_t> opponent = Seed(0x3095, {{12, 40}});
    // The fill covers offsets 16 to 31, the end of the 32-byte form, so no zero ends the text
    // inside the message.
    std::memset(opponent.data() + 1 + 16, 'n', 16);
    seeds.push_back(opponent);
    for (uint16_t type : {uint16_t{0x10A0}, uint16_t{0x10A2}, uint16_t{0x109C}, uint16_t{0x10AD}}) {
        for (int32_t value : {0, 1, 2, 3, -1, INT32_MIN}) seeds.push_back(Seed(type, {{12, value}}));
    }
    seeds.push_back(Seed(0x10AE));
    seeds.push_back(Seed(0x3C75));
    for (int32_t kind : {0, 1, 6, 255}) {
        for (int32_t result : {0, 1, 4, 5, 7, 8, 10, 12, 255, -1})
            seeds.push_back(Seed(0x3C71, {{16, kind}, {20, result}}));
    }
    for (int32_t flag : {0, 1}) seeds.push_back(Seed(0x309C, {{12, flag}}));
    for (int32_t zone : {0, -1, 64, 7}) seeds.push_back(Seed(0x082F, {{12, zone}}));
    for (uint8_t kind : {0, 1, 3, 255})
        seeds.push_back(Seed(0x3C7A, {{16, kind}, {18, 0x0000FFFF}}, {{16, kind}}));
    seeds.push_back(Seed(0x308D, {}, {{28, 1}}));
    std::vector<uint8_t> list = Seed(0x308D, {}, {{28, 1}});
    // Fills all 480 bytes after the header, again leaving no terminator.
    std::memset(list.data() + 1 + 12, 'r', list.size() - 13);
    seeds.push_back(list);
    std::vector<uint8_t> members = Seed(0x308E, {{132, 0x00FF0001}}, {{30, 3}});
    // Offsets 12 to 29 are filled, stopping just short of the 3 at offset 30.
    std::memset(members.data() + 1 + 12, 'm', 18);
    seeds.push_back(members);
    // Both forms get the same four bytes, a 1 and three settings, from offset 14 in 0x308F and
    // from 12 in 0x3090.
    for (uint8_t setting : {0, 1, 255}) {
        seeds.push_back(Seed(0x308F, {}, {{14, 1}, {15, setting}, {16, setting}, {17, setting}}));
        seeds.push_back(Seed(0x3090, {}, {{12, 1}, {13, setting}, {14, setting}, {15, setting}}));
    }
    seeds.push_back(Seed(0x107F));
    seeds.push_back(Seed(0x1019, {{12, 33}, {20, 30}}));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    fuzz_support::OfferMessage(world, kForms, data, size);
    return 0;
}
