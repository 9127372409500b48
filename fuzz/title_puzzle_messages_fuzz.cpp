// The title points, the active titles, the puzzle's count answers and the prison draw's answer are
// outside input: the first byte picks one of the forms and whether the header carries the form's
// exact size; the rest is the message from its header on, in a zeroed 20000-byte copy as the
// message road hands it.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

constexpr fuzz_support::MessageForm kForms[] = {{0x30A5, 24}, {0x30A6, 23}, {0x3F34, 100}, {0x2033, 28}};
constexpr uint16_t kOwnId = 5;

std::vector<uint8_t> Seed(uint16_t type, std::initializer_list<std::pair<size_t, int32_t>> ints = {},
                          std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    return fuzz_support::FormSeed(kForms, type, ints, bytes);
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (int32_t total : {0, 5, 6, -1, INT32_MAX})
        seeds.push_back(Seed(0x30A5, {{12, 1}, {16, 2}, {20, total}}));
    seeds.push_back(Seed(0x30A6, {}, {{12, 3}, {13, 255}, {22, 7}}));
    seeds.push_back(Seed(0x3F34, {{12, 2}}, {{28, 12}, {54, 250}, {56, 9}, {79, 255}}));
    for (int32_t index : {0, 26, 27, -1, INT32_MIN}) {
        seeds.push_back(Seed(0x3F34, {{12, 4}, {28, index}, {32, 12}}));
        seeds.push_back(Seed(0x3F34, {{12, 6}, {28, index}, {32, 250}}, {{36, 3}}));
        seeds.push_back(Seed(0x3F34, {{12, 8}, {32, index}, {36, -5}}));
    }
    for (int32_t kind : {0, 1, 3, 5, 7, 9, -1}) seeds.push_back(Seed(0x3F34, {{12, kind}}));
    for (int32_t draw : {0, 1, 4, 5, -1})
        seeds.push_back(Seed(0x2033, {{12, draw}, {16, 7}, {20, 512}, {24, 3}}));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    fuzz_support::OfferMessage(world, kForms, data, size);
    return 0;
}
