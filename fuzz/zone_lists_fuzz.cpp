// The zone window's per-map files over arbitrary bytes: the input becomes the zone names, the zone
// links, the far-object list or a coloured text list (by its size), and goes through the scene's
// reader; the link table is then walked as the window walks it.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "scene/jscene.h"
#include "support/writers/zone_window_writers.h"
#include "ui/slist_box.h"

namespace {

// The order must match kFiles, since size % kFileKinds indexes that array. kFileKinds stays last
// so that it equals the number of files, 4.
enum ListFile { kNames, kLinks, kFarList, kTextList, kFileKinds };
constexpr const char* kFiles[] = {"UI/Mapname0001.bin", "Env/ZoneConnect01.bin", "Env/z01.far",
                                  "UI/Story.dat"};

class ListScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

// The text seed is 46 bytes, which leaves 2 over modulo 4; one zero byte makes it 47, which leaves
// 3 and selects kTextList.
std::vector<uint8_t> For(ListFile file, std::vector<uint8_t> bytes) {
    while (bytes.size() % kFileKinds != static_cast<size_t>(file)) bytes.push_back(0);
    return bytes;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    test_support::FarObjectSpec far;
    far.zone_x = 3;
    far.type = 42;
    const std::string text = "FF0000 a red row\n00FF00 a green row\nnot a row\n";
    return {For(kNames, test_support::MapNamesFile({{{1, 2}, "_Harbour"}})),
            For(kLinks, test_support::ZoneConnectFile(test_support::LinkedBlock(2, 2, 5, 5))),
            For(kFarList, test_support::FarListFile({far, far})),
            For(kFarList, test_support::FarListFile({far}, false)),
            For(kTextList, std::vector<uint8_t>(text.begin(), text.end()))};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::MakeProgramFolder({"UI", "Env"});
    const auto file = static_cast<ListFile>(size % kFileKinds);
    platform::fs::WriteFile(kFiles[file], std::span<const uint8_t>(data, size));
    // The same few names are written and removed run after run, so lookups kept from an earlier
    // run are dropped before the scene reads.
    platform::fs::ClearCache();

    // Built once and kept for the whole process, so an input meets whatever earlier inputs left in
    // the scene.
    static ListScene* scene = new ListScene;
    switch (file) {
        case kNames:
            scene->LoadMapNames(0);
            // strlen stops only at a zero byte, so a name left without one makes this read run
            // past its entry, where a sanitizer can report it.
            for (const char(&name)[kZoneNameLength] : ZoneNameTable) static_cast<void>(std::strlen(name));
            break;
        case kLinks:
            scene->LoadZoneConnections(0);
            break;
        case kFarList:
            scene->LoadFarObjectList("Env\\z01.far");
            break;
        default: {
            SListBox list(-1, 200, 5, 0, 0, 200, 100, 0, 6, 1, kScrollBarInsideRight, 0, -1, -1);
            scene->LoadTextList(&list, "UI\\Story.dat", static_cast<int>(size & 1));
            break;
        }
    }
    // The next input may pick another kind and should not find this one's file.
    platform::fs::RemoveFile(kFiles[file]);
    return 0;
}
