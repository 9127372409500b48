// The sample world's frame on Mesa at 800 x 600 as the rendering check sees it (terrain, sky,
// placed meshes, tree, grass, a skinned character, reflecting and animated water, blur object),
// through the client's real start-up and main loop against the scripted servers. Figures: draws per
// frame; the frame's time over the time of the same frame's device calls, recorded by a device
// standing in front of the OpenGL one and sent again on their own (aim: at most 1.3); and program
// compilations per frame once warmed up (aim: 0).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "field/core/field_scene.h"
#include "support/sample_world_view.h"
#include "world_frame_figures.h"

namespace {

bench_support::FrameFigures RunWorld() {
    // The tests' headless set-up: SDL's offscreen window, no sound device, Mesa's software driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    bench_support::FrameFigures figures;
    test_support::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    if (!session.ok || !test_support::PrepareSampleWorldView(session)) return figures;
    DWORD since = 0;
    bool placed = false;
    bench_support::FrameMeasure measure;
    figures.entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (!placed) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled ||
                g_pRenderDevice == nullptr)
                return now - since < 60000;
            test_support::PlaceKnight(world, test_support::SampleWorldView::kKnightId,
                                      test_support::SampleWorldView::kKnightX,
                                      test_support::SampleWorldView::kKnightZ);
            test_support::AimSampleWorldCamera();
            placed = true;
        }
        return measure.Step(figures);
    });
    return figures;
}

void BM_SampleWorldFrame(benchmark::State& state) {
    static const bench_support::FrameFigures figures = RunWorld();
    bench_support::ReportFrameFigures(state, figures);
}
BENCHMARK(BM_SampleWorldFrame)
    ->UseManualTime()
    ->Iterations(bench_support::FrameMeasure::kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
