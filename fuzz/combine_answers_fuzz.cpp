// The combination answers 0x3F2F and 0x3F33 are outside input: the first byte picks the form and
// whether the header carries the form's exact size; the rest is the message from its header on, in
// a zeroed 20000-byte copy as the message road hands it. The two combination windows and the
// trade window are there with their grids, so an answer fills and opens them; afterwards the
// windows are confirmed and their progress is run to its request.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fuzz_seeds.h"
#include "fuzz_world.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

constexpr fuzz_support::MessageForm kForms[] = {{0x3F2F, 148}, {0x3F33, 300}};
constexpr uint16_t kOwnId = 5;

template <typename T>
void AddOnce(JFieldScene& world, int nId, T* pControl) {
    if (world.ControlById(nId) != nullptr) {
        delete pControl;
        return;
    }
    pControl->m_nId = nId;
    world.m_pControlContainer->AddControl(pControl);
}

void AddWindows(JFieldScene& world) {
    for (int id : {28835, 28967, 9729, 28847, 28989})
        AddOnce(world, id, new SPanel(0, 0, 0, 150, 10, 0xFFFFFFFF, 6, 0, 0));
    for (int id = 28842; id <= 28846; ++id) AddOnce(world, id, new SGridBox(1, 1, 0, 0, 47, 47));
    for (int id = 28979; id <= 28988; ++id) AddOnce(world, id, new SGridBox(1, 1, 0, 0, 47, 47));
    for (int id : {28851, 28852, 28993, 28994, 28995, 28996, 28997})
        AddOnce(world, id, new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0));
    world.m_nItemWnd28835BarWidth = 150;
    world.m_nItemWnd28967BarWidth = 150;
}

std::vector<uint8_t> Seed(uint16_t type, std::initializer_list<std::pair<size_t, int32_t>> ints = {},
                          std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    return fuzz_support::FormSeed(kForms, type, ints, bytes);
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t sub : {1, 2, 4, 6, 14, 255}) {
        for (int32_t count : {0, 3, 5, 9, -1, INT32_MIN}) {
            std::vector<uint8_t> five = Seed(0x3F2F, {{24, count}}, {{16, 7}, {22, sub}});
            for (int k = 0; k < 5; ++k) five[1 + 48 + 20 * k] = static_cast<uint8_t>(k + 1);
            seeds.push_back(five);
        }
    }
    for (uint8_t sub : {1, 6, 3}) {
        for (int32_t count : {0, 10, 11, INT32_MAX}) {
            std::vector<uint8_t> ten = Seed(0x3F33, {{28, count}}, {{16, 7}, {27, sub}});
            std::memset(ten.data() + 1 + 272, 'n', 28);
            seeds.push_back(ten);
        }
    }
    for (uint8_t n : {0, 3, 255}) seeds.push_back(Seed(0x3F33, {}, {{12, 8}, {16, n}, {17, n}, {18, n}}));
    std::vector<uint8_t> cut = Seed(0x3F33, {}, {{12, 8}});
    cut[0] &= 0x7F;
    cut.resize(1 + 17);
    seeds.push_back(cut);
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JFieldScene& world = fuzz_support::FuzzWorld(kOwnId);
    AddWindows(world);
    if (!fuzz_support::OfferMessage(world, kForms, data, size)) return 0;
    // The windows as the answer left them: confirmed, then run through their progress.
    world.ConfirmCombine5();
    world.OnControl28991();
    const DWORD start = size > 2 ? static_cast<DWORD>(data[1]) << 24 | data[2] : 0;
    world.m_nItemWnd28835Countdown = size > 3 ? static_cast<int8_t>(data[3]) * 100 : 3000;
    world.m_nItemWnd28967Countdown = 3000;
    world.m_dwCombine5ProgressTime = world.m_dwCombine10ProgressTime = start;
    for (DWORD step : {0u, 1500u, 1500u, 0xFFFFFFFFu}) {
        world.UpdateCombineProgress5(start + step);
        world.UpdateCombineProgress10(start + step);
    }
    world.m_nItemWnd28835Countdown = world.m_nItemWnd28967Countdown = 0;
    return 0;
}
