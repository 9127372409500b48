// The world scene's interface build over arbitrary layouts: the first byte picks the edition and
// the screen, the rest becomes "UI\FieldScene<edition>.bin". Whatever controls the layout makes, of
// whatever kinds and sizes, the build binds what fits, skips the rest and the scene goes cleanly.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/edition.h"
#include "field/core/field_scene.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "support/writers/field_interface_layouts.h"

namespace {

constexpr int kScreens[4][2] = {{1024, 768}, {1023, 600}, {1281, 720}, {640, 480}};

std::vector<uint8_t> Seed(uint8_t choice, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> seed{choice};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}

std::vector<std::vector<uint8_t>> Seeds() {
    using test_support::FieldControlKind;
    auto manifest = test_support::FieldInterfaceManifest();
    auto swapped = manifest;
    // Every control of another kind than the build expects.
    for (auto& entry : swapped)
        entry.kind =
            entry.kind == FieldControlKind::kPanel ? FieldControlKind::kText : FieldControlKind::kPanel;
    return {
        Seed(0, test_support::FieldLayoutFile(manifest)),
        Seed(4 * 11 + 1, test_support::FieldLayoutFile(manifest)),
        Seed(4 * 3 + 2, test_support::FieldLayoutFile(swapped)),
        Seed(3, test_support::FieldLayoutFile(test_support::SampleHudManifest())),
    };
}

void Prepare() {
    static bool ready = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        return true;
    }();
    (void)ready;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Prepare();
    const int edition = (data[0] / 4) % 12;
    const int* screen = kScreens[data[0] % 4];
    g_nEdition = edition;
    RenderDevice render(screen[0], screen[1], 32, 0);
    platform::fs::WriteFile("UI\\FieldScene" + std::to_string(edition) + ".bin",
                            std::span<const uint8_t>(data + 1, size - 1));
    platform::fs::WriteFile("UI\\FieldSceneB" + std::to_string(edition) + ".bin", std::span<const uint8_t>());
    auto* scene = new JFieldScene;
    scene->InitUI();
    delete scene;
    return 0;
}
