// The sample world's frame with a crowd, through the client's real start-up and main loop against
// the scripted servers: the main thread's processor time per frame before and after 60 players
// came into view around the own character, batch against batch in one run. The difference over
// the crowd is each character's cost to the main thread (its update, its models, its effects and
// its label).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "support/sample_world_view.h"
#include "world/jhuman.h"
#include "world_frame_figures.h"

namespace {

constexpr int kCrowd = 60;
constexpr int kFrames = 120;
// Frames for the crowd's models to load before its frames are counted.
constexpr int kSettleFrames = 150;

struct CrowdFigures {
    bool entered = false;
    std::vector<double> alone_us, crowd_us;
    int shown = 0;
};

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

CrowdFigures RunCrowd() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    CrowdFigures figures;
    test_support::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    if (!session.ok || !test_support::PrepareSampleWorldView(session)) return figures;
    DWORD since = 0;
    int frame = -1;
    double last = 0;
    figures.entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (frame < 0) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                return now - since < 60000;
            frame = 0;
            last = ThreadCpuUs();
            return true;
        }
        const double cpu = ThreadCpuUs();
        const double spent = cpu - last;
        last = cpu;
        ++frame;
        if (frame > 20 && frame <= 20 + kFrames) figures.alone_us.push_back(spent);
        if (frame == 20 + kFrames) {
            const JHuman& own = *world.m_pMyHuman;
            for (int i = 0; i < kCrowd; ++i) {
                test_support::SpawnFields fields;
                fields.id = static_cast<uint16_t>(200 + i);
                fields.name = "Walker" + std::to_string(i);
                fields.x = own.m_fX + static_cast<float>(i % 10) - 6;
                fields.z = own.m_fZ + static_cast<float>(i / 10) - 5;
                const std::vector<uint8_t> spawn = test_support::SpawnObjectMessage(fields);
                test_support::FrameOptions options;
                options.sender_id = fields.id;
                session.SendToClient(0x3049, {spawn.begin() + 12, spawn.end()}, options);
            }
        }
        const int counted = 20 + kFrames + kSettleFrames;
        if (frame > counted && frame <= counted + kFrames) figures.crowd_us.push_back(spent);
        if (frame == counted + kFrames) {
            for (int i = 0; i < kCrowd; ++i)
                if (JHuman* h = world.FindHumanById(200 + i); h != nullptr && h->m_bVisible) ++figures.shown;
            return false;
        }
        return true;
    });
    return figures;
}

void BM_CrowdFrame(benchmark::State& state) {
    static const CrowdFigures figures = RunCrowd();
    if (!figures.entered || figures.alone_us.empty() || figures.crowd_us.empty()) {
        state.SkipWithError("the sample world was not entered");
        return;
    }
    for (auto _ : state) {
    }
    const double alone = bench_support::Median(figures.alone_us);
    const double crowd = bench_support::Median(figures.crowd_us);
    state.counters["main_cpu_us_alone"] = alone;
    state.counters["main_cpu_us_crowd"] = crowd;
    state.counters["crowd_shown"] = figures.shown;
    state.counters["us_per_character"] = figures.shown > 0 ? (crowd - alone) / figures.shown : 0;
}
BENCHMARK(BM_CrowdFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
