// The map object loader over arbitrary bytes: the input becomes the block's map object file or its
// water file (by its size), usually listed with its own checksum so the records are read, and the
// block is loaded, updated, drawn and deleted as the scene does with it.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/edition.h"
#include "data/table_keys.h"
#include "data/zone_checksum.h"
#include "environment/jwater.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "support/writers/map_object_writers.h"
#include "world/jobject_container.h"

namespace {

class FuzzScene : public JScene {
public:
    FuzzScene() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
};

constexpr const char* kDatFile = "Env/Z010808.dat";
constexpr const char* kWaterFile = "Env/z010808.scl";

std::vector<test_support::MapObjectSpec> SeedObjects() {
    return {{.type = 30, .x = 10, .z = 10},
            {.type = 5202, .x = 100, .z = 40, .scale = 2, .size_z = 3},
            {.type = 5203, .x = 200, .z = 250},
            {.type = 5208, .x = 50, .z = 50, .height = 2, .scale = 4, .size_z = 4},
            {.type = 7420, .x = 255, .z = 1},
            {.type = 7510, .x = 64, .z = 64},
            {.type = 1100, .x = 30, .z = 200},
            {.type = 2001, .x = 128, .z = 128},
            {.type = 7850, .x = 5, .z = 5},
            {.type = 13499}};
}

// Sizes 0 and 1 modulo 3 are map object files, 2 water files.
std::vector<std::vector<uint8_t>> MakeSeeds() {
    auto sized = [](std::vector<uint8_t> bytes, size_t rest) {
        while (bytes.size() % 3 != rest) bytes.push_back(0);
        return bytes;
    };
    return {sized(test_support::MapObjectFile(8, 8, SeedObjects()), 0),
            sized(test_support::MapObjectFile(8, 8, {{.type = 30}}, 39), 1),
            sized(test_support::WaterScaleFile({{2, 3}, {4, 5}}), 2),
            sized(test_support::WaterScaleFile({{2, 3}}, 9), 2)};
}

void Prepare() {
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Env"});
        static RenderDevice render(64, 64, 32, 0);
        render.m_pd3dDevice = fuzz_support::RecordingDevice();
        render.m_bPixelShader11 = 1;
        static FuzzScene scene;
        g_pCurrentScene.store(&scene);
        return true;
    }();
    (void)ready;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    Prepare();
    const std::span<const uint8_t> bytes(data, size);
    const bool water_input = size % 3 == 2;
    std::vector<uint8_t> dat = water_input ? test_support::MapObjectFile(8, 8, SeedObjects())
                                           : std::vector<uint8_t>(data, data + size);
    platform::fs::WriteFile(kDatFile, dat);
    platform::fs::RemoveFile(kWaterFile);
    if (water_input) platform::fs::WriteFile(kWaterFile, bytes);
    platform::fs::ClearCache();

    // Listed with its own checksum, except now and then, so both sides of the check run.
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    uint8_t sum = ZoneFileChecksum(dat, ZoneCheckKey(g_nEdition));
    if (size % 7 == 3) sum ^= 1;
    g_ZoneCheckSum[1][8 * 16 + 8] = sum;

    JScene* scene = g_pCurrentScene.load();
    auto* block = new JObjectContainer(nullptr);
    char path[64] = "Env\\Z010808.dat";
    block->Load(path, sizeof path);
    block->FrameMove();
    block->Render();
    block->RenderLargePass();
    block->RenderGrassAndWater();
    block->RenderSpecialObjects();
    delete block;
    delete scene->m_pWaterRenderer;
    scene->m_pWaterRenderer = nullptr;
    for (JWater* water : scene->m_pWaterList) {
        if (water != nullptr) std::abort();  // every water left with its block
    }
    platform::ResetMessageQueue();
    return 0;
}
