// The readers that take counts from their files: restricted kinds, grouped texts, helper lists,
// NPC positions and the ban-word count.
#include <cstring>
#include <vector>

#include "data/map_tables.h"
#include "data/table_readers.h"
#include "data/text_loaders.h"
#include "data/text_tables.h"
#include "fuzz_seeds.h"
#include "table_fuzz_support.h"

namespace {

// Must match the switch below: the first byte modulo 5 picks the reader, so 7 gives case 2, and 4
// falls to the default.
constexpr int kReaders = 5;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    using namespace test_support;
    return {
        fuzz_support::Seed(0, NQTFile(3, {1, 2, 3})),
        fuzz_support::Seed(1, NMFile(2, {{2, 8, {"one", "two"}}, {0, 4, {}}})),
        fuzz_support::Seed(1, NMFile(2, {{3, 0, {}}, {1, 4, {"abc"}}})),
        fuzz_support::Seed(2, std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
        fuzz_support::Seed(3, NpcPosFile(3, 3)),
        fuzz_support::Seed(4, BanWordFile({"word"}, 1)),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte is enough: it picks the reader, which then gets an empty file.
    if (size < 1) return 0;
    fuzz_support::PrepareTableFolder();
    std::span<const uint8_t> content(data + 1, size - 1);
    switch (data[0] % kReaders) {
        case 0:
            fuzz_support::WriteInput("UI/NQT.bin", content);
            // Reading the start of each counted entry shows whether the count agrees with the
            // memory behind it; volatile keeps the compiler from dropping the unused read.
            if (BASE_LoadNQT())
                for (int32_t i = 0; i < g_nNQTCount; ++i) (void)*(volatile int16_t*)&g_pNQT[i];
            // Runs after a failed load too, so the free has to cope with a table that was only
            // partly loaded or not at all.
            BASE_FreeNQT();
            break;
        case 1:
            fuzz_support::WriteInput("UI/NM.bin", content);
            if (BASE_LoadNM()) {
                // Walk every line as the list windows would.
                for (int g = 0; g < g_nNMGroupCount; ++g)
                    for (int i = 0; i < g_pNMGroups[g].nLines; ++i)
                        (void)std::strlen(g_pNMGroups[g].ppLines[i]);
            }
            BASE_FreeNM();
            break;
        case 2:
            fuzz_support::WriteInput("UI/MHelper.bin", content);
            if (BASE_LoadMHelper())
                for (int32_t i = 0; i < g_nMHelperCount; ++i)
                    if (g_pnMHelperLength[i] > 0)
                        (void)*(volatile uint8_t*)&g_ppMHelper[i][g_pnMHelperLength[i] - 1];
            BASE_FreeMHelper();
            break;
        case 3:
            fuzz_support::WriteInput("UI/npcpos.bin", content);
            BASE_LoadNpcPos("UI/npc.txt", "UI/npcpos.bin");
            // The load's result is not looked at; the count alone decides. With a count of 3 the
            // read lands on entry 2, the furthest one the count promises.
            if (g_nNpcPosCount > 0) (void)*(volatile int32_t*)&g_NpcPos[g_nNpcPosCount - 1].nX;
            break;
        default:
            fuzz_support::WriteInput("UI/BW.bin", content);
            BASE_LoadBW();
            // The count must stay within the word table, and each word must be terminated inside
            // it.
            for (int32_t i = 0; i < g_nBanWordCount; ++i) (void)std::strlen(g_szBanWord[i]);
            break;
    }
    return 0;
}
