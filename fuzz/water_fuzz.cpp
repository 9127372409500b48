// The water surfaces over arbitrary record values: the input's first 40 bytes are a map object
// record's water fields (position, sizes, texture numbers) and the rest the zone's ".scl" water
// file. Both kinds of water are made, built, tested for visibility, drawn and asked for points
// as the blocks and characters do; the block loader then reads the water file with a record of
// each kind.
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "base/edition.h"
#include "base/options.h"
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

struct WaterFields {
    float x, height, z, size_x, size_z;
    int16_t extra1, extra2;
    int32_t kind;
    float point_x, point_z;
    uint32_t options;
};
static_assert(sizeof(WaterFields) == 40);

std::vector<uint8_t> Seed(const WaterFields& fields, const std::vector<uint8_t>& scl) {
    std::vector<uint8_t> bytes(sizeof fields);
    std::memcpy(bytes.data(), &fields, sizeof fields);
    bytes.insert(bytes.end(), scl.begin(), scl.end());
    return bytes;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Seed({100, 0, 100, 8, 8, 408, 3, 1, 100, 100, 1}, test_support::WaterScaleFile({{2, 3}})),
        Seed({10, 5, 20, 1e9f, -3e38f, 7, 0, 2, 10, 20, 0x213}, test_support::WaterScaleFile({{1, 1}}, 9)),
        Seed({0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {})};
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
    if (size < sizeof(WaterFields)) return 0;
    WaterFields f;
    std::memcpy(&f, data, sizeof f);
    g_Options.ObjectDistance = static_cast<int>(f.options & 3);
    g_Options.Reflection = static_cast<int>((f.options >> 8) & 3);
    // A grid has a point every two units, up to 65536 points, and the recording device copies a
    // point for each of its six indices per cell: drawing a large grid would take most of a run.
    // Sizes stay below 32, unless bit 4 of the options lets them through; a grid of those is made
    // and asked for points but not drawn.
    const float small_x = std::fmod(f.size_x, 32.0f);
    const float small_z = std::fmod(f.size_z, 32.0f);
    const bool large = (f.options & 0x10) != 0;
    if (!large) {
        f.size_x = small_x;
        f.size_z = small_z;
    }

    JWater2 animated(f.kind, f.x, f.height, f.z, f.size_x, f.size_z, 0xFFFFFFFF, f.extra1 & 0xFF,
                     f.extra2 & 0xFF);
    animated.m_sExtra1 = f.extra1;
    animated.m_sExtra2 = f.extra2;
    animated.Init();
    animated.FrameMove();
    animated.m_bVisible = 1;
    if (!large) animated.Render();
    animated.ContainsPoint(f.point_x, f.point_z);

    JWater reflecting(f.x, f.height, f.z, f.size_x, f.size_z, f.kind, kSceneField, f.extra1, f.extra2);
    reflecting.m_nType = 5208 + (f.kind & 1);
    reflecting.Init();
    reflecting.FrameMove();
    reflecting.DistanceToViewer();
    reflecting.DistanceTo(f.point_x, f.point_z, f.height);
    reflecting.DrawSurface(f.kind & 1);

    // The water file beside a block holding one water of each kind.
    const std::span<const uint8_t> scl(data + sizeof f, size - sizeof f);
    const std::vector<uint8_t> dat = test_support::MapObjectFile(
        8, 8,
        {{.type = 5202, .x = 100, .z = 40, .extra1 = f.extra1, .scale = small_x, .size_z = small_z},
         {.type = 5208, .x = 50, .z = 50, .height = f.height, .scale = small_x, .size_z = small_z}});
    platform::fs::WriteFile("Env/Z010808.dat", dat);
    platform::fs::WriteFile("Env/z010808.scl", scl);
    platform::fs::ClearCache();
    std::memset(g_ZoneCheckSum, 0, sizeof g_ZoneCheckSum);
    g_ZoneCheckSum[1][8 * 16 + 8] = ZoneFileChecksum(dat, ZoneCheckKey(g_nEdition));
    JScene* scene = g_pCurrentScene.load();
    auto* block = new JObjectContainer(nullptr);
    char path[64] = "Env\\Z010808.dat";
    block->Load(path, sizeof path);
    block->FrameMove();
    block->RenderGrassAndWater();
    delete block;
    delete scene->m_pWaterRenderer;
    scene->m_pWaterRenderer = nullptr;
    platform::ResetMessageQueue();
    return 0;
}
