// A server message in the world is outside input: the in-game scene's dispatch chain takes it as
// the message road hands it on, a zeroed 20000-byte copy of what arrived with the header's size
// set to the arrived length. The input is the message, header first.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/msg_header.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"
#include "frame/object_manager.h"
#include "fuzz_dispatch.h"
#include "fuzz_seeds.h"
#include "navigation/auto_hunting.h"

namespace {

std::vector<std::vector<uint8_t>> Seeds() {
    return fuzz_support::CatalogueSeeds(0);
}

JFieldScene* Scene() {
    static JFieldScene* scene = [] {
        // Handlers read the own record: the world scene never runs without its object manager.
        new ObjectManager;
        std::atexit([] { delete g_pObjectManager; });
        auto* world = new JFieldScene;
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
