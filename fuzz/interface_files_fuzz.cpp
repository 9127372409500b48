// The in-game scene's interface files are data files: outside input. The first byte picks the file
// (window positions, memos, dungeon table, Devir descriptions, battlefield cameras), the rest is its
// content; the reader of that file takes it over the full interface, and the positions read are
// written back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "field/core/field_scene.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "support/writers/field_interface_layouts.h"

namespace {

// Runs the loaders of one long-lived scene on files written just before each call. The scene is
// built on first use and shared by all later inputs, so state that a loader leaves in it lasts
// until something resets it. An index in this list is both the selector byte's value and the case
// number in the switch below, so the two must change together.
constexpr const char* kFiles[] = {kWindowPositionFile, kMemoFileName, kDungeonFile, kDevirDescFile,
                                  kBFCamPosFile};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

std::vector<uint8_t> Seed(uint8_t file, const void* bytes, size_t size) {
    std::vector<uint8_t> seed{file};
    const auto* p = static_cast<const uint8_t*>(bytes);
    seed.insert(seed.end(), p, p + size);
    return seed;
}

std::vector<std::vector<uint8_t>> Seeds() {
    // Values moved away from the start positions, so the seed differs from what the scene is reset
    // to; the second seed cuts the record after 40 bytes.
    UIPosRecord positions = SceneStartWindowPositions();
    positions.nWnd8517[0] = 30000;
    positions.fScale = 1.5f;
    positions.nChatListStep = 40;
    BFCamRecord camera{};
    camera.byMapKey = 7;
    camera.Points[0].fPosition[0] = 1.0f;
    const std::vector<uint8_t> memo(kMemoRecordSize * 2, 'A');
    return {
        Seed(0, &positions, sizeof(positions)), Seed(0, &positions, 40),
        Seed(1, memo.data(), memo.size()),      Seed(2, memo.data(), memo.size()),
        Seed(3, memo.data(), memo.size()),      Seed(4, &camera, sizeof(camera)),
    };
}

// The order matters: the program folder must be set before the relative paths are written, and the
// layout must be there before InitUI. The render device is static so that it outlives this
// function along with the scene.
JFieldScene* Scene() {
    static JFieldScene* scene = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        static RenderDevice render(1024, 768, 32, 0);
        platform::fs::WriteFile("UI\\FieldScene0.bin",
                                test_support::FieldLayoutFile(test_support::FieldInterfaceManifest()));
        platform::fs::WriteFile("UI\\FieldSceneB0.bin", std::span<const uint8_t>());
        auto* built = new JFieldScene;
        built->InitUI();
        return built;
    }();
    return scene;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Must come before the write below, because the first call sets the program folder that the
    // file goes into.
    JFieldScene* scene = Scene();
    // Five files, so byte 7 picks index 2, the dungeon table; a lone selector byte gives an empty
    // file.
    const size_t file = data[0] % kFileCount;
    platform::fs::WriteFile(kFiles[file], std::span<const uint8_t>(data + 1, size - 1));
    switch (file) {
        case 0:
            // The scene is shared, so without this reset the load would start from the previous
            // input's positions.
            scene->m_UIPos = SceneStartWindowPositions();
            scene->LoadWindowPositions();
            scene->SaveWindowPositions();
            break;
        case 1:
            scene->LoadMemo();
            break;
        case 2:
            scene->LoadDungeonTable();
            break;
        case 3:
            scene->LoadDevirDesc();
            break;
        // Only index 4, the camera file, is left here, as the remainder is at most 4.
        default:
            scene->LoadBFCamPos();
            break;
    }
    return 0;
}
