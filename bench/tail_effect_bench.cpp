// Ribbons and swing bands on the recording device: the pool's 100 ribbons as trails of 32 sections
// behind moving characters and 50 weapon swing bands, each updated and drawn once a frame, against
// copying the same number of vertices with memcpy (the goal: within 5x of the copy) and against the
// same draws made on the recording device with nothing else (what the recorder alone costs). Items
// are vertices.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"
#include "bench_recording.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_tail.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/core/caps.h"
#include "platform/gfx/rec/recording_device.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "support/writers/tail_skin_writers.h"
#include "world/jeffect_swing.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace {

// Measures the effects' frame work against two floors, a plain copy of as many vertices and the
// bare draw calls. The main benchmark builds a render device, scene and effect manager around the
// recording device, ties each ribbon to a character and gives each band a ready-made motion
// history. Every iteration then moves the owners, updates each effect before drawing it, and
// empties the recorder outside the timing. The constants here size all three benchmarks, so their
// item rates stay comparable.
constexpr int kTails = 100;
constexpr int kPoints = 32;
constexpr int kBands = 50;
// Each ribbon point gives two vertices, so the ribbons make up 100 * 2 * 32 = 6400 of these; the
// bands add 50 * kSwingVertices.
constexpr size_t kVerticesPerFrame = kTails * 2 * kPoints + kBands * kSwingVertices;

class BenchScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

// Argument 1 draws on the recording device; 0 only updates (the effects' own work).
void BM_RibbonsAndBands(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    BenchFolder folder("tail");
    // Set before the scene is built, since the loop below asks the scene's container for slots 0
    // to 99.
    g_nCharacterSlots = kTails;
    platform::gfx::rec::RecordingDevice* device = MakeRecordingDevice(640, 480);
    {
        RenderDevice render(640, 480, 32, 0);
        render.m_pd3dDevice = device;
        device->AddRef();  // the render device lets go of one reference
        render.ResetStateCache();
        auto scene = std::make_unique<BenchScene>();
        g_pCurrentScene.store(scene.get());
        EffectManager effects;
        TailEffectRecord trail = test_support::SampleTrailRecord();
        trail.nPointCount = kPoints;
        // Far beyond where the owners get: x ends at 99, and z grows by 0.05 an iteration, to 500
        // after 10,000.
        trail.fViewDistance = 100000;
        effects.m_pTables->TailEffect[1] = trail;

        std::vector<JHuman*> owners;
        std::vector<JEffectTail*> tails;
        for (int i = 0; i < kTails; ++i) {
            JHuman* owner = scene->m_pHumanContainer->GetHuman(i);
            owner->m_nId = 100 + i;
            owner->m_fX = static_cast<float>(i);
            owner->m_fHeight = 1;
            owners.push_back(owner);
            int32_t handle = -1;
            auto* e = static_cast<JEffectTail*>(effects.AcquireEffect(kEffectGroupTail, &handle, 0));
            if (e == nullptr) break;
            // This is the owner's slot in the container, not its id: the owner in slot 7 has id
            // 107. It is set before Start, which gets only the position.
            e->m_sOwnerIndex = static_cast<int16_t>(i);
            e->Start(handle, 1, owner->m_fX, 1, 0, 0, 0, nullptr, nullptr, 0);
            tails.push_back(e);
        }
        std::vector<std::unique_ptr<JEffectSwing>> bands;
        for (int i = 0; i < kBands; ++i) {
            auto band = std::make_unique<JEffectSwing>();
            band->Init();
            band->m_cBone = 1;
            band->m_bEnabled = 1;
            // Goes with the three history entries filled below, turned by 0, 0.4 and 0.8 radians
            // about the Y axis.
            band->m_nFrame = 3;
            band->m_vPointB = {0, 1, 0};
            for (int h = 0; h < 3; ++h) {
                D3DXMATRIX turn;
                D3DXMatrixRotationY(&turn, 0.4f * static_cast<float>(h));
                // Moves the band along x so that each has its own place. It must follow
                // D3DXMatrixRotationY, which writes the whole matrix.
                turn._41 = static_cast<float>(i);
                band->m_matHistory[h] = turn;
            }
            bands.push_back(std::move(band));
        }
        DWORD now = 1000;
        for (auto _ : state) {
            now += 16;
            for (JHuman* owner : owners) owner->m_fZ += 0.05f;
            for (JEffectTail* e : tails) {
                e->FrameMove(now);
                if (draw) e->Render();
            }
            for (auto& band : bands) {
                band->BuildTrail(0);
                if (draw) band->Render();
                // Clears the mark after drawing, so BuildTrail finds it unset in the next
                // iteration and the band's building is measured each time.
                band->m_bBuilt = 0;
            }
            // Without the clearing, the recorded calls would pile up over the iterations. It runs
            // for argument 0 as well, so both variants carry the same cost of pausing.
            state.PauseTiming();
            device->ClearCalls();
            state.ResumeTiming();
        }
        // The item count assumes all 100 ribbons; this counter shows how many the pool really
        // gave, as the loop above ends at the first null. The next one gives the first ribbon's
        // point count at the end of the run.
        state.counters["tails"] = static_cast<double>(tails.size());
        state.counters["history"] = tails.empty() ? 0 : static_cast<double>(tails[0]->m_vecPoints.size());
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(kVerticesPerFrame));
        // The effects stop while the scene and their owners still exist. The global is then
        // cleared so that it does not outlive the scene, which is destroyed at the end of this
        // block, before the last Release of the device.
        effects.StopAll();
        g_pCurrentScene.store(nullptr);
    }
    device->Release();
}
BENCHMARK(BM_RibbonsAndBands)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor: the same vertices copied once.
void BM_CopyVertices(benchmark::State& state) {
    std::vector<EffectQuadVertex> from(kVerticesPerFrame), to(kVerticesPerFrame);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(EffectQuadVertex));
        // Makes the compiler treat the copied memory as read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kVerticesPerFrame));
}
BENCHMARK(BM_CopyVertices)->Unit(benchmark::kMicrosecond);

// What the recording device alone costs: the same indexed draws from memory with nothing else.
void BM_BareRibbonDraws(benchmark::State& state) {
    platform::gfx::rec::RecordingDevice* device = MakeRecordingDevice(640, 480);
    std::vector<EffectQuadVertex> ribbon(2 * kPoints), band(kSwingVertices);
    std::vector<uint16_t> indices(6 * (kSwingSections - 1));
    // Two triangles join each pair of neighbouring sections. For q = 1, i is 2 and the indices are
    // 2, 3, 5 and 2, 5, 4.
    for (size_t q = 0; q + 1 < static_cast<size_t>(kSwingSections); ++q) {
        const auto i = static_cast<uint16_t>(2 * q);
        const uint16_t quad[6] = {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 3),
                                  i, static_cast<uint16_t>(i + 3), static_cast<uint16_t>(i + 2)};
        std::memcpy(&indices[6 * q], quad, sizeof quad);
    }
    for (auto _ : state) {
        // The ribbons borrow the front of the bands' index list: 62 triangles take 186 indices,
        // the highest being 63, the last of the 64 vertices. The list has 6 * (kSwingSections - 1)
        // entries, so kSwingSections must be at least 32 for this to stay in range.
        for (int i = 0; i < kTails; ++i)
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 2 * kPoints, 2 * kPoints - 2,
                                           indices.data(), D3DFMT_INDEX16, ribbon.data(),
                                           sizeof(EffectQuadVertex));
        for (int i = 0; i < kBands; ++i)
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, kSwingVertices, kSwingIndices / 3,
                                           indices.data(), D3DFMT_INDEX16, band.data(),
                                           sizeof(EffectQuadVertex));
        state.PauseTiming();
        device->ClearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kVerticesPerFrame));
    device->Release();
}
BENCHMARK(BM_BareRibbonDraws)->Unit(benchmark::kMicrosecond);

}  // namespace
