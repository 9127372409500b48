// The readers of text files and of the two-layout experience table: user groups (both forms),
// animation sounds, the level-cap text and the experience list.
#include <vector>

#include "base/edition.h"
#include "data/exp_tables.h"
#include "data/text_loaders.h"
#include "data/text_tables.h"
#include "fuzz_seeds.h"
#include "platform/window/message_queue.h"
#include "table_fuzz_support.h"

namespace {

std::vector<uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

// The first argument of each seed is the selector byte, matching the case numbers below; selector
// 4 comes twice, to start from two different experience files.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    using fuzz_support::Seed;
    return {
        Seed(0, Text("heading\ncode prefix name\nc2 p2 n2\n")),
        Seed(1, Text("heading\nname\n")),
        Seed(2, Text(test_support::AniSoundText(2))),
        Seed(3, Text("85\n")),
        Seed(4, test_support::ExpListFile({0, 10, 20}, {1, 2}, 80, true)),
        Seed(4, test_support::ExpListFile({0, 10, 20}, {1, 2}, 0, false)),
    };
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a selector byte there is nothing to read, and size - 1 would wrap to a huge length.
    if (size < 1) return 0;
    // Has to come before the inputs are written, since ExpList.bin goes into the UI folder made
    // here.
    fuzz_support::PrepareTableFolder();
    std::span<const uint8_t> content(data + 1, size - 1);
    // The remainder gives every byte a reader: 7 picks case 2, and default is reached only by
    // remainder 4.
    switch (data[0] % 5) {
        case 0:
        case 1:
            g_nEdition = data[0] % 5 == 1 ? 3 : 0;
            fuzz_support::WriteInput("UserGroup.ini", content);
            BASE_LoadUserGroup();
            // Byte 127 of each text must stay zero, so that a long name still ends inside its
            // entry.
            for (auto& group : g_szUserGroup)
                for (auto& text : group)
                    if (text[127] != 0) __builtin_trap();
            break;
        case 2:
            fuzz_support::WriteInput("AniSound2.txt", content);
            BASE_LoadAniSound();
            break;
        case 3:
            // The cap is a global that outlives the run, so it restarts from 70 to keep results
            // independent of earlier inputs.
            MaxLevel = 70;
            fuzz_support::WriteInput("Level.txt", content);
            BASE_LoadLevelCap();
            if (MaxLevel < kMinLevelCap || MaxLevel > kMaxLevelCap) __builtin_trap();
            break;
        default:
            MaxLevel = 70;
            fuzz_support::WriteInput("UI/ExpList.bin", content);
            BASE_ReadExpList();
            if (MaxLevel < kMinLevelCap || MaxLevel > kMaxLevelCap) __builtin_trap();
            break;
    }
    platform::ResetMessageQueue();
    return 0;
}
