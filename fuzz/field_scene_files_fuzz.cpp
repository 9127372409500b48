// The in-game scene's own files in the UI folder are data files: outside input. The first byte
// picks the file, the rest is its content; the scene's reader of that file takes it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "support/writers/field_scene_writers.h"
#include "support/writers/table_writers.h"

namespace {

// Writes the input, less its first byte, over one of the scene's files and calls the reader that
// belongs to it. The position of a name in this list is what ties things together: the first byte
// modulo the count selects it, the switch chooses the reader by it, and the seeds name it.
// Inserting or moving an entry therefore means changing all of them. One scene serves all inputs,
// so what a reader leaves in it is there for the next.
constexpr const char* kFiles[] = {
    "UI\\Dialog.bin",     "UI\\ActionText.bin", "UI\\Help.bin", "UI\\NH.bin", "UI\\PranHair.bin",
    "UI\\PranSound.bin",  "UI\\PranTouch.bin",  "UI\\TK.dat",   "UI\\PM.bin", "UI\\QuestLog0000000001000.bin",
    "UI\\BlockList2.bin",
};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

std::vector<uint8_t> Seed(uint8_t file, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> seed{file};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}

std::vector<std::vector<uint8_t>> Seeds() {
    const std::string tk = "3 two words\n4 four\n";
    return {
        Seed(0, test_support::DialogFile(2, {{1, 0, "Hello"}})),
        Seed(1, test_support::ActionTextFile({{0, 0, 100, "Caption"}})),
        Seed(2, test_support::HelpFile({"One", "Two"})),
        Seed(6, std::vector<uint8_t>(340, 1)),
        Seed(7, std::vector<uint8_t>(tk.begin(), tk.end())),
        Seed(9, test_support::QuestLogFileBytes(1)),
        Seed(10, test_support::BlockListFile("fuzz", {"Name"}, {1})),
    };
}

// Folder, sample keys and account are set up before the scene is made and before any file is read.
// The account name matches the one the block list seed is written for.
JFieldSceneB* Scene() {
    static JFieldSceneB* scene = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        test_support::UseSampleKeys();
        g_nAccountNumber = 1;
        std::snprintf(LoginAccountName, sizeof(LoginAccountName), "fuzz");
        return new JFieldSceneB;
    }();
    return scene;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no file to pick; a single byte is valid and writes an empty
    // file.
    if (size == 0) return 0;
    JFieldSceneB* scene = Scene();
    const size_t file = data[0] % kFileCount;
    platform::fs::WriteFile(kFiles[file], std::span<const uint8_t>(data + 1, size - 1));
    switch (file) {
        case 0:
            // The record number, 0 to 2, follows from the whole input's length, selector included:
            // 7 bytes ask for record 1.
            scene->LoadDialogRecord(size % 3);
            break;
        case 1:
            scene->LoadActionText();
            break;
        case 2:
            scene->LoadHelp();
            break;
        case 3:
            scene->LoadNH();
            break;
        case 4:
            scene->LoadCompanionHair();
            break;
        case 5:
            scene->LoadCompanionSound();
            break;
        case 6:
            scene->LoadCompanionTouch();
            break;
        case 7:
            scene->LoadTK();
            break;
        case 8:
            scene->LoadPartyMatchData();
            break;
        case 9:
            scene->ReadQuestLog();
            break;
        // This is index 10, the block list; a name appended without its own case would also end up
        // here.
        default:
            scene->ReadBlockList();
            break;
    }
    return 0;
}
