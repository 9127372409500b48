// The sample world's frame on Mesa at 800 x 600 as the rendering check sees it (terrain, sky,
// placed meshes, tree, grass, a skinned character, reflecting and animated water, blur object),
// through the client's real start-up and main loop against the scripted servers. Figures: draws per
// frame; the frame's time over the time of the same frame's device calls, recorded by a device
// standing in front of the OpenGL one and sent again on their own (aim: at most 1.3); and program
// compilations per frame once warmed up (aim: 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "field/core/field_scene.h"
#include "platform/gfx/gl/gl_figures.h"
#include "render/render_device.h"
#include "support/forwarding_device.h"
#include "support/sample_world_view.h"

namespace {

constexpr int kWarmUpFrames = 40;
constexpr int kMeasuredFrames = 120;
constexpr int kReplays = 30;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits for the device: one pixel of the back buffer copied out and read back.
void Finish(IDirect3DDevice9* device) {
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* probe = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateRenderTarget(1, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &probe, nullptr);
    device->CreateOffscreenPlainSurface(1, 1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    if (back != nullptr && probe != nullptr && copy != nullptr) {
        RECT one{0, 0, 1, 1};
        device->StretchRect(back, &one, probe, nullptr, D3DTEXF_NONE);
        device->GetRenderTargetData(probe, copy);
    }
    for (IDirect3DSurface9* s : {back, probe, copy})
        if (s != nullptr) s->Release();
}

struct Figures {
    bool entered = false;
    std::vector<double> frame_ms;
    std::vector<double> replay_ms;
    int draws = 0;
    size_t calls = 0;
    int compilations = 0;
};

Figures RunWorld() {
    // The tests' headless set-up: SDL's offscreen window, no sound device, Mesa's software driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Figures figures;
    test_support::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    if (!session.ok || !test_support::PrepareSampleWorldView(session)) return figures;
    DWORD since = 0;
    int frame = -1;
    test_support::ForwardingDevice* forwarding = nullptr;
    IDirect3DDevice9* gl = nullptr;
    int compiled = 0;
    Clock::time_point last;
    figures.entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        RenderDevice* rd = g_pRenderDevice;
        if (frame < 0) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled || rd == nullptr)
                return now - since < 60000;
            test_support::PlaceKnight(world, test_support::SampleWorldView::kKnightId,
                                      test_support::SampleWorldView::kKnightX,
                                      test_support::SampleWorldView::kKnightZ);
            test_support::AimSampleWorldCamera();
            gl = rd->m_pd3dDevice;
            forwarding = new test_support::ForwardingDevice(gl);
            rd->m_pd3dDevice = forwarding;
            frame = 0;
            return true;
        }
        const Clock::time_point at = Clock::now();
        ++frame;
        if (frame == kWarmUpFrames) compiled = platform::gfx::gl::ProgramCompilations(gl);
        if (frame > kWarmUpFrames && frame <= kWarmUpFrames + kMeasuredFrames)
            figures.frame_ms.push_back(Ms(at - last));
        last = at;
        if (frame == kWarmUpFrames + kMeasuredFrames) {
            figures.compilations = platform::gfx::gl::ProgramCompilations(gl) - compiled;
            forwarding->StartRecording();
            return true;
        }
        if (frame < kWarmUpFrames + kMeasuredFrames + 1) return true;
        // The frame just drawn, sent again on its own.
        forwarding->StopRecording();
        figures.draws = forwarding->RecordedDraws();
        figures.calls = forwarding->RecordedCalls();
        // Back to back, as the loop presents its frames, with one wait at the end of each run.
        for (int run = 0; run < 3; ++run) {
            Finish(gl);
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kReplays; ++i) forwarding->Replay();
            Finish(gl);
            figures.replay_ms.push_back(Ms(Clock::now() - start) / kReplays);
        }
        rd->m_pd3dDevice = gl;
        forwarding->Release();
        return false;
    });
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_SampleWorldFrame(benchmark::State& state) {
    static const Figures figures = RunWorld();
    if (!figures.entered || figures.frame_ms.empty() || figures.replay_ms.empty()) {
        state.SkipWithError("the sample world was not entered");
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(figures.frame_ms[i++ % figures.frame_ms.size()] / 1000.0);
    const double frame = Median(figures.frame_ms);
    const double replay = Median(figures.replay_ms);
    state.counters["draws_per_frame"] = figures.draws;
    state.counters["device_calls_per_frame"] = static_cast<double>(figures.calls);
    state.counters["frame_ms_median"] = frame;
    state.counters["replay_ms_median"] = replay;
    state.counters["frame_over_replay"] = replay > 0 ? frame / replay : 0;
    state.counters["compilations_per_frame"] =
        static_cast<double>(figures.compilations) / static_cast<double>(kMeasuredFrames);
}
BENCHMARK(BM_SampleWorldFrame)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
