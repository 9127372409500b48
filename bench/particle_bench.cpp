// Particle emitters on the recording device: every emitter of the pool's particle slice (15 quads
// each) updated and drawn once a frame, against the same number of bare DrawPrimitiveUP calls of
// a four-vertex strip. The goal is the emitters within 3x of the bare draws. Items are quads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_recording.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_particle.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "support/writers/effect_writers.h"

namespace {

constexpr int kQuads = 15;

// The sample record as a spray of 15 launched, additive, camera-facing quads.
ParticleEffectRecord Spray() {
    ParticleEffectRecord r = test_support::SampleParticleRecord(-1);
    r.nFirstFrame = 1;
    r.cMotionType = 1;
    r.nParticleCount = kQuads;
    r.fMotion[0] = 0.1f;
    r.fMotion[1] = 0.2f;
    r.fMotion[3] = 0.5f;
    r.fMotion[5] = 6.0f;
    return r;
}

void BM_ParticleEmitters(benchmark::State& state) {
    BenchFolder folder("particle");
    platform::gfx::rec::RecordingDevice* device = MakeRecordingDevice(640, 480);
    {
        RenderDevice render(640, 480, 32, 0);
        render.m_pd3dDevice = device;
        device->AddRef();  // the render device lets go of one reference
        render.ResetStateCache();
        TextureManager textures(device);
        IDirect3DTexture9* texture = nullptr;
        device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        textures.m_EffectTextureName[1].byStatus = kTextureReady;
        textures.m_EffectSTextureName[1].byStatus = kTextureReady;
        textures.m_pEffectTexture[1] = texture;
        EffectManager effects;
        effects.m_pTables->PartEffect[1] = Spray();
        std::vector<JEffectParticle*> emitters;
        for (;;) {
            int32_t handle = -1;
            auto* e = static_cast<JEffectParticle*>(effects.AcquireEffect(kEffectGroupParticle, &handle, 0));
            if (e == nullptr) break;
            e->Start(handle, 1, static_cast<float>(handle % 30), 0, static_cast<float>(handle % 17), 0, 0, 0,
                     0, 0, 1.0f, -1, 0, 0, 0, 1.0f, 1.0f, 0);
            emitters.push_back(e);
        }
        DWORD now = 1;
        for (auto _ : state) {
            now += 16;
            for (JEffectParticle* e : emitters) {
                e->FrameMove(now);
                e->Render();
            }
            state.PauseTiming();
            device->ClearCalls();
            state.ResumeTiming();
        }
        state.counters["emitters"] = static_cast<double>(emitters.size());
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(emitters.size()) * kQuads);
    }
    device->Release();
}
BENCHMARK(BM_ParticleEmitters)->Unit(benchmark::kMillisecond);

// The floor: the same number of strips drawn with nothing else.
void BM_BareStrips(benchmark::State& state) {
    platform::gfx::rec::RecordingDevice* device = MakeRecordingDevice(640, 480);
    const int draws = static_cast<int>(state.range(0)) * kQuads;
    ParticleVertex quad[4] = {};
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i)
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ParticleVertex));
        state.PauseTiming();
        device->ClearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * draws);
    device->Release();
}
BENCHMARK(BM_BareStrips)->Arg(899)->Unit(benchmark::kMillisecond);

}  // namespace
