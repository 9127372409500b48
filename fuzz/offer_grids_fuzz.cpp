// The priced offers of other players are outside input: the first byte picks the offer window
// (its top bit: the header carries the offer's exact size); the rest is the message from its header
// on, in a zeroed 20000-byte copy as the message road hands it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_world.h"

namespace {

constexpr uint16_t kOwnId = 5;
constexpr uint16_t kOfferSize = 368;
// The message types do not matter to the windows; the handlers of both windows hand them over.
constexpr uint16_t kOfferType = 0x3019;

std::vector<uint8_t> Offer(uint8_t byForm, int32_t nCharacterId, int16_t sSlot, uint16_t wItemId,
                           int64_t llPrice) {
    std::vector<uint8_t> seed(1 + kOfferSize, 0);
    seed[0] = byForm;
    uint8_t* msg = seed.data() + 1;
    std::memcpy(msg + 12, &nCharacterId, sizeof(nCharacterId));
    std::memset(msg + 16, 'n', 32);
    for (int n = 0; n < 10; ++n) {
        uint8_t* entry = msg + 48 + 32 * n;
        std::memcpy(entry, &llPrice, sizeof(llPrice));
        std::memcpy(entry + 8, &sSlot, sizeof(sSlot));
        std::memcpy(entry + 12, &wItemId, sizeof(wItemId));
    }
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t form : {0x80, 0x81, 0x00, 0x01}) {
        seeds.push_back(Offer(form, kOwnId, 79, 1, INT64_MAX));
        seeds.push_back(Offer(form, -1, -1, 26000, INT64_MIN));
        seeds.push_back(Offer(form, 2048, 80, 65535, 1));
    }
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    char* message =
        fuzz_support::MessageCopy(data + 1, size - 1, kOfferType, kOfferSize, (data[0] & 0x80) != 0);
    if ((data[0] & 1) == 0)
        world.ShowTradeOffer(message);
    else
        world.ShowEntityPopup(message);
    return 0;
}
