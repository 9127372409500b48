// The in-game scene's dispatch chain with its interface built, as a player has it: the handlers
// that stop at a missing window without one go on into their windows here. The scene is made once
// in edition 1 (whose switches show the timed question) from the full interface layout; the input
// is one message, header first, taken as the message road hands it on (a zeroed copy of
// MAX_MESSAGE_SIZE bytes with the header's size set to the arrived length).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "base/edition.h"
#include "base/msg_header.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"
#include "frame/edition_start.h"
#include "frame/object_manager.h"
#include "fuzz_dispatch.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "navigation/auto_hunting.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "support/writers/field_interface_layouts.h"

namespace {

constexpr int kEdition = 1;

std::vector<std::vector<uint8_t>> Seeds() {
    return fuzz_support::CatalogueSeeds(40);
}

JFieldScene* Scene() {
    static JFieldScene* scene = [] {
        fuzz_support::MakeProgramFolder({"UI"});
        g_nEdition = kEdition;
        InitEdition();
        const std::vector<uint8_t> layout =
            test_support::FieldLayoutFile(test_support::FieldInterfaceManifest());
        platform::fs::WriteFile("UI\\FieldScene" + std::to_string(kEdition) + ".bin", layout);
        platform::fs::WriteFile("UI\\FieldSceneB" + std::to_string(kEdition) + ".bin",
                                std::span<const uint8_t>());
        // The interface is laid out on the device's screen; both live as long as the process.
        new RenderDevice(1024, 768, 32, 0);
        new ObjectManager;
        std::atexit([] { delete g_pObjectManager; });
        auto* world = new JFieldScene;
        world->InitUI();
        world->m_pAutoHunting = new AutoHunting(world);
        return world;
    }();
    return scene;
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::DispatchAsArrived(*Scene(), data, size);
    return 0;
}
