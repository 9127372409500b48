// The frame a player of the sample server sees, on Mesa at 800 x 600: the own character, the other
// player walking its loop, the wandering monsters and the shop's NPC, served by the sample server's
// own world on the tests' scripted game server (the code veyl-sample-server runs), through the
// client's real start-up and main loop. Figures as the sample world frame's (draws per frame, the
// frame's time over its device calls sent again on plain OpenGL, compilations per frame) and the
// characters in view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "sample_world.h"
#include "support/world_session.h"
#include "world/jhuman.h"
#include "world_frame_figures.h"

namespace {

// The characters the server brought whose feet the camera shows.
int CharactersInView(JFieldScene& world) {
    std::vector<int> ids = {sample_server::kOwnId, sample_server::kWalkerId, sample_server::kNpcId};
    for (int k = 0; k < sample_server::kMonsterCount; ++k) ids.push_back(sample_server::kFirstMonsterId + k);
    const RenderDevice* rd = g_pRenderDevice;
    int shown = 0;
    for (int id : ids) {
        const JHuman* human = world.FindHumanById(id);
        if (human == nullptr || human->m_pSkinModel == nullptr) continue;
        const D3DXVECTOR3 feet(human->m_fX, human->m_fHeight, human->m_fZ);
        D3DXVECTOR3 screen;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3DXVec3Project(&screen, &feet, &rd->m_Viewport, &rd->m_matProj, &rd->m_matView, &identity);
        if (screen.z > 0 && screen.z < 1 && screen.x >= 0 && screen.y >= 0 &&
            screen.x < rd->m_Viewport.Width && screen.y < rd->m_Viewport.Height)
            ++shown;
    }
    return shown;
}

struct ServedFigures {
    bench_support::FrameFigures frame;
    int in_view = 0;
};

ServedFigures RunWorld() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    ServedFigures figures;
    test_support::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    if (!session.ok) return figures;
    session.record = sample_server::SampleWorld::Record(0);
    sample_server::SampleWorld served(
        {}, [&session](std::vector<uint8_t> message) { session.Game().Send(std::move(message)); },
        [](const std::string&) {});
    DWORD since = 0;
    bool entered = false;
    bench_support::FrameMeasure measure;
    figures.frame.entered = session.Run([&](JFieldScene& world, DWORD now) {
        const uint32_t ms = platform::GetTickMs();
        if (!entered) {
            if (since == 0) since = now;
            if (world.m_pMyHuman == nullptr || !world.m_bRenderEnabled) return now - since < 60000;
            served.Enter(0, ms);
            entered = true;
            since = now;
            return true;
        }
        for (const test_support::PeerFrame& frame : session.Game().TakeReceived()) served.Take(frame, ms);
        served.Tick(ms);
        // The characters come into view and fade in first.
        if (now - since < 3000) return true;
        if (measure.MeasuredFrames() == 1) figures.in_view = CharactersInView(world);
        return measure.Step(figures.frame);
    });
    return figures;
}

void BM_SampleServerWorldFrame(benchmark::State& state) {
    static const ServedFigures figures = RunWorld();
    bench_support::ReportFrameFigures(state, figures.frame);
    state.counters["characters_in_view"] = figures.in_view;
}
BENCHMARK(BM_SampleServerWorldFrame)
    ->UseManualTime()
    ->Iterations(bench_support::FrameMeasure::kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
