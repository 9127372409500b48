// Billboard, mesh and composite effects over arbitrary record values: the input fills a billboard,
// a mesh effect and a contain record (the contain record's children name the other two and
// themselves), then a composite is started at an attachment point of a character and run and drawn
// for a few seconds of game time, as the effect pool does every frame.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/options.h"
#include "base/timer_manager.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_mesh.h"
#include "fuzz_device.h"
#include "fuzz_seeds.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// Copies each input into row 1 of the billboard, mesh and contain tables, with its last bytes kept
// apart as start parameters. One World, built on the first call, holds the clock, device, scene
// and effect pool for all later inputs. A contain effect starts from its row, and two loose
// effects start from the other rows. The effects then run on a clock that the loop sets by hand,
// and StopAll ends the run before the pool is used again.
class FuzzScene : public JScene {
public:
    FuzzScene() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
};

// The input holds the billboard, mesh and contain records back to back, then the control bytes.
// The seeds and the copies into the tables both rely on this order.
constexpr size_t kRecords = sizeof(BillEffectRecord) + sizeof(MeshEffectRecord) + sizeof(ContainEffectRecord);
constexpr size_t kControls = 8;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    BillEffectRecord bill = {};
    bill.nFrameCount = 4;
    bill.dwFramePeriod = 400;
    bill.nKeyCount = 2;
    bill.dwCycle = 1000;
    // Key 0 keeps time 0 from the zeroed record, so the two keys span 0 to 1.
    bill.fKeyTime[1] = 1;
    bill.dwKeyColour[0] = 0xFF0000FF;
    bill.sTextureSpin = 1000;
    MeshEffectRecord mesh = {};
    mesh.nKeyCount = 2;
    mesh.dwCycle = 1000;
    mesh.dwFramePeriod = 100;
    mesh.fKeyTime[1] = 1;
    mesh.nAttachMode = 5;
    ContainEffectRecord contain = {};
    contain.dwPeriod = 1000;
    contain.cChildrenSwitch = 1;
    contain.cChildCount = 3;
    contain.byRepeatMode = 1;
    contain.cMotionType = 5;
    contain.byRandomMode = 1;
    const char kinds[] = {'B', 'M', 'T'};
    for (int k = 0; k < 3; ++k) {
        contain.cChildKind[k] = kinds[k];
        // Index 1 is the row each input overwrites, so the children use this input's own records.
        contain.nChildIndex[k] = 1;
        contain.fChildStart[k] = 0.1f * static_cast<float>(k);
    }
    // Point -1 is stored as byte 255 and becomes -1 again through the int8_t cast when the
    // composite is set up.
    for (int8_t point : {int8_t{-1}, int8_t{4}, int8_t{17}, int8_t{19}, int8_t{23}}) {
        std::vector<uint8_t> seed(kRecords + kControls, 0);
        std::memcpy(seed.data(), &bill, sizeof bill);
        std::memcpy(seed.data() + sizeof bill, &mesh, sizeof mesh);
        std::memcpy(seed.data() + sizeof bill + sizeof mesh, &contain, sizeof contain);
        seed[kRecords] = static_cast<uint8_t>(point);
        // Owner 2 is the character slot that World places and gives an id.
        seed[kRecords + 1] = 2;
        seeds.push_back(seed);
    }
    return seeds;
}

struct World {
    World() {
        // Must come before the scene is built, because a scene makes its character slots then;
        // four slots make GetHuman(2) valid.
        g_nCharacterSlots = 4;
        render = std::make_unique<RenderDevice>(64, 64, 32, 0);
        render->m_pd3dDevice = fuzz_support::RecordingDevice();
        scene = std::make_unique<FuzzScene>();
        g_pCurrentScene.store(scene.get());
        effects = std::make_unique<EffectManager>();
        JHuman& owner = *scene->m_pHumanContainer->GetHuman(2);
        owner.m_nId = 7;
        owner.m_sSkinType = 0;
        owner.m_fX = 3;
        owner.m_fZ = 4;
    }
    TimerManager clock;
    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<FuzzScene> scene;
    std::unique_ptr<EffectManager> effects;
};

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    // Short input is padded with zeros and long input is cut, so the fixed-size copies below stay
    // inside the buffer.
    std::vector<uint8_t> bytes(kRecords + kControls, 0);
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    EffectTables& tables = *world.effects->m_pTables;
    std::memcpy(&tables.BillEffect[1], bytes.data(), sizeof(BillEffectRecord));
    std::memcpy(&tables.MeshEffect[1], bytes.data() + sizeof(BillEffectRecord), sizeof(MeshEffectRecord));
    std::memcpy(&tables.ContainEffect[1], bytes.data() + sizeof(BillEffectRecord) + sizeof(MeshEffectRecord),
                sizeof(ContainEffectRecord));
    const uint8_t* controls = bytes.data() + kRecords;
    // Time only moves forward from one input to the next, as in the game.
    static uint32_t start = 100000;
    // A run reaches at most 39 * 97 = 3783 past its start, so a step of 10000 puts the next input
    // after it.
    start += 10000;
    world.clock.m_nCurrentTime = static_cast<int>(start);

    int32_t handle = -1;
    auto* composite =
        static_cast<JEffectContain*>(world.effects->AcquireEffect(kEffectGroupContain, &handle, 0));
    if (composite != nullptr) {
        composite->m_nAttachPoint = static_cast<int8_t>(controls[0]);
        // Going through int8_t gives -128 to 127, so owners outside the four slots are tried too.
        composite->m_sOwnerIndex = static_cast<int16_t>(static_cast<int8_t>(controls[1]));
        composite->m_sTargetIndex = static_cast<int16_t>(static_cast<int8_t>(controls[2]));
        composite->m_nScaleMode = static_cast<int8_t>(controls[3]);
        composite->m_dwColour = controls[4] != 0 ? 0xFF00FF00u : 0u;
        // Control 5 is scaled to between -12.8 and 12.7.
        composite->Start(handle, 1, 1, 0, 2, 0, 0, 1.0f, static_cast<int8_t>(controls[5]) * 0.1f, 0, 1,
                         static_cast<int8_t>(controls[6]), 0, 1.0f, 1.0f);
    }
    // Loose effects of the two keyed records as well, with a direction for the mesh's turns.
    auto* bill =
        static_cast<JEffectBillBoard*>(world.effects->AcquireEffect(kEffectGroupBillboard, &handle, 0));
    if (bill != nullptr)
        bill->Start(handle, 1, 0, 0, 3, 0, 0, 1.0f, static_cast<int8_t>(controls[7]), 1.0f, 0);
    auto* mesh = static_cast<JEffectMesh*>(world.effects->AcquireEffect(kEffectGroupMesh, &handle, 0));
    if (mesh != nullptr) mesh->Start(handle, 1, 0, 0, 3, 1, 0, 1, 0, 0, 1.0f, 0, 1.0f, 0);

    auto* recorder = static_cast<platform::gfx::rec::RecordingDevice*>(world.render->m_pd3dDevice);
    for (int step = 0; step < 40; ++step) {
        // 97 shares no factor with the seeds' cycle of 1000, so successive frames fall at
        // different points of the cycle.
        const DWORD now = start + static_cast<DWORD>(step) * 97;
        world.clock.m_nCurrentTime = static_cast<int>(now);
        world.effects->FrameMove(now);
        world.effects->Render();
        // Dropping the recorded calls after each frame keeps the list from growing over the run.
        recorder->ClearCalls();
    }
    world.effects->StopAll();
    return 0;
}
