// The readers of comma-separated sources (the crafting event converters and the server-side
// tables of the shared code) over arbitrary text. The first byte picks the source and the edition
// (byte-wise edition 6 or a double-byte one); the rest is the file.
#include <string>
#include <vector>

#include "base/edition.h"
#include "data/crafting_rules.h"
#include "data/shared_rules.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "table_fuzz_support.h"

namespace {

struct Source {
    const char* path;
    int (*read)();
};

constexpr Source kSources[] = {
    {"UI/DevirGuardUpgrade.csv", BASE_ConvertDevirGuardUpgrade},
    {"UI/EventTradeReward.csv", BASE_ConvertEventTrade},
    {"UI/EventTrade.csv", BASE_ConvertEventTrade},
    {"KarenaQuest.csv", BASE_ReadKarenaQuestCsv},
    {"ChaosPenalty.csv", BASE_ReadChaosPenaltyCsv},
    {"ChaosPenaltyNew.csv", BASE_ReadChaosPenaltyNewCsv},
};
constexpr size_t kSourceCount = sizeof(kSources) / sizeof(kSources[0]);

std::vector<uint8_t> Text(uint8_t selector, const std::string& text) {
    return fuzz_support::Seed(selector,
                              std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Text(0, "heading\n4,5,3,-2,1,2,3,4,5,6,-99\n0,0,1,7,0,0,0,0,0,60,-99\n"),
        Text(1, "/ comment\n2,8,-1,25999,300\n1,1,5,100,6\n"),
        Text(2, "3,32000,2,10000\n1,0,1,1\n"),
        Text(3, "10,1,2,3,4,5,-6\n 1,1\n"),
        Text(4 + kSourceCount, "heading\n8,1,2,3,40000,5,6,7,8,9,10,11,12,13,-14\n"),
        Text(5, "/c\n4,1,2,3,4,5,6,7,8,9,10\n"),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::PrepareTableFolder();
    if (size == 0) return 0;
    const Source& source = kSources[data[0] % kSourceCount];
    const bool byte_wise = data[0] / kSourceCount % 2 == 1;
    g_nEdition = byte_wise ? 6 : 3;
    platform::text::SetActiveCodePage(platform::text::CodePageForEdition(g_nEdition));
    // The trade converter reads the reward source first: give it a valid one when fuzzing the other.
    if (data[0] % kSourceCount == 2)
        fuzz_support::WriteInput("UI/EventTradeReward.csv", std::span<const uint8_t>());
    fuzz_support::WriteInput(source.path, std::span(data + 1, size - 1));
    source.read();
    return 0;
}
