// Particle emitters over arbitrary records: the input is a particle record, a composite parent's
// record and a few start settings; the emitter starts, runs through several cycles and draws on a
// recording device. Any bytes must start nothing or draw nothing, never read outside the record,
// the pool or the quad.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_particle.h"
#include "fuzz_device.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "render/render_device.h"

namespace {

// Each run copies the input into entry 1 of the particle and contain tables of one EffectManager,
// acquires an emitter from it and steps that emitter through time, drawing on a 64 by 64 device.
// The manager and the device live for the whole process, while the table entries are overwritten
// whole on every run. The settings behind the two records decide whether a contain parent is
// acquired first, and fill emitter fields that are set before Start is called.
constexpr size_t kSettings = 16;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    ParticleEffectRecord quad = {};
    quad.nMeshOrQuad = -1;
    quad.nKeyCount = 2;
    quad.nParticleCount = 4;
    quad.dwCycle = 500;
    quad.cMotionType = 5;
    quad.cStretch = 1;
    quad.cStretchFactor = 10;
    quad.sTextureSpin = 30;
    // Of the two keys the first has time 0 and the second time 1. Width goes from 1 to 0 between
    // them and height from 0 to 1.
    for (int p = 0; p < 15; ++p) {
        quad.fKeyTime[p][1] = 1;
        quad.dwKeyColour[p][0] = 0xFFFFFFFF;
        quad.fWidth[p][0] = quad.fHeight[p][1] = 1;
    }
    std::vector<uint8_t> seed(sizeof quad + sizeof(ContainEffectRecord) + kSettings, 0);
    std::memcpy(seed.data(), &quad, sizeof quad);
    seeds.push_back(seed);
    seed[sizeof quad + sizeof(ContainEffectRecord)] = 1;  // with a parent
    seeds.push_back(seed);
    seeds.push_back(std::vector<uint8_t>(100, 0xFF));
    return seeds;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::RecordingRun recording_run;
    // Initialised ahead of the manager below, so the Effect folder exists before its constructor
    // runs.
    static const bool ready = [] {
        fuzz_support::MakeProgramFolder({"Effect"});
        return true;
    }();
    (void)ready;
    static std::unique_ptr<EffectManager> effects = std::make_unique<EffectManager>();
    static std::unique_ptr<RenderDevice> render = [] {
        auto device = std::make_unique<RenderDevice>(64, 64, 32, 0);
        device->m_pd3dDevice = fuzz_support::RecordingDevice();
        device->m_BackBufferDesc.Width = 64;
        device->m_BackBufferDesc.Height = 64;
        return device;
    }();

    // The input: the particle record, the parent's record, then the settings (zero past its end).
    std::vector<uint8_t> input(sizeof(ParticleEffectRecord) + sizeof(ContainEffectRecord) + kSettings, 0);
    std::memcpy(input.data(), data, std::min(size, input.size()));
    std::memcpy(&effects->m_pTables->PartEffect[1], input.data(), sizeof(ParticleEffectRecord));
    std::memcpy(&effects->m_pTables->ContainEffect[1], input.data() + sizeof(ParticleEffectRecord),
                sizeof(ContainEffectRecord));
    const uint8_t* s = input.data() + sizeof(ParticleEffectRecord) + sizeof(ContainEffectRecord);
    // Signed on purpose of range: a byte of 0xFF arrives as -1 in the attach point and scale
    // modes, but as 255 where it is cast back to uint8_t.
    int8_t settings[kSettings];
    std::memcpy(settings, s, kSettings);

    // The early returns below skip the final StopAll, so effects of the previous input may still
    // be running here.
    effects->StopAll();
    int32_t parent_handle = 0;
    if (settings[0] & 1) {
        auto* parent =
            static_cast<JEffectContain*>(effects->AcquireEffect(kEffectGroupContain, &parent_handle, 0));
        if (parent != nullptr) {
            // The parent is not started; its fields are set by hand, and definition 1 is the
            // contain record just copied in.
            parent->m_nDefIndex = 1;
            parent->m_bFree = 0;
            parent->m_bChildrenLive = static_cast<uint8_t>(settings[1] & 1);
            parent->m_bWorldEffect = settings[2];
            parent->m_nScaleMode = settings[3];
            parent->m_bTravelling = static_cast<uint8_t>(settings[4] & 1);
        }
    }
    int32_t handle = 0;
    auto* e = static_cast<JEffectParticle*>(effects->AcquireEffect(kEffectGroupParticle, &handle, 0));
    if (e == nullptr) return 0;
    e->m_nAttachPoint = settings[5];
    e->m_cParentSlot = static_cast<uint8_t>(settings[6]);
    e->m_bStartedByParent = 1;
    e->m_sWeaponPose = settings[7];
    e->m_nScaleMode = settings[8];
    const float direction = static_cast<float>(settings[9]);
    if (e->Start(handle, 1, 1, 2, 3, direction, 1, -direction, 0, 0, 1.0f, parent_handle, settings[10],
                 settings[11], settings[12] & 1, 1.0f, 1.0f, static_cast<uint8_t>(settings[13])) != 1)
        return 0;
    // Forty steps, from 20 to 1463. Render runs once more even if FrameMove has just freed the
    // emitter, because the check follows both.
    for (DWORD t = 20; t < 1500; t += 37) {
        e->FrameMove(t);
        e->Render();
        if (e->m_bFree) break;
    }
    effects->StopAll();
    return 0;
}
