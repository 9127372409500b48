// The login scene of the sample program folder through the client's real start-up and main loop
// (edition 6, the SDL offscreen window, the GL device on Mesa), as a player who has not yet
// clicked sees it. Figures: the login scene's frame time once warmed up, and the process's peak
// resident memory after its measured frames (client, scripted login server and driver together;
// aim: below 400 MB).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/cpsock.h"
#include "frame/deploy_settings.h"
#include "frame/loading_state.h"
#include "frame/login_state.h"
#include "frame/object_manager.h"
#include "frame/startup.h"
#include "frame/veyl_app.h"
#include "platform/window/message_queue.h"
#include "scene/login_scene.h"
#include "support/fakes.h"
#include "support/process.h"
#include "support/scripted_servers.h"
#include "support/temp_folder.h"
#include "support/world_session.h"
#include "world_frame_figures.h"

namespace {

// A driver left to run behind the program grows for a few hundred frames before it levels off:
// the peak is read after that many.
constexpr int kWarmUpFrames = 280;
constexpr int kMeasuredFrames = 120;

struct LoginFigures {
    bool shown = false;
    std::vector<double> frame_ms;
    double peak_resident_mb = 0;
};

// The login scene left alone: it counts its frames and closes the window once they are measured.
class WatchedLogin : public JLoginScene {
public:
    explicit WatchedLogin(LoginFigures& figures) : figures_(figures) {}
    int FrameMove(DWORD dwTime) override {
        const int result = JLoginScene::FrameMove(dwTime);
        const Clock::time_point at = Clock::now();
        ++frame_;
        if (frame_ > kWarmUpFrames && frame_ <= kWarmUpFrames + kMeasuredFrames)
            figures_.frame_ms.push_back(std::chrono::duration<double, std::milli>(at - last_).count());
        last_ = at;
        if (frame_ == kWarmUpFrames + kMeasuredFrames) {
            figures_.peak_resident_mb = bench_support::PeakResidentMb();
            figures_.shown = true;
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        }
        return result;
    }

private:
    using Clock = std::chrono::steady_clock;
    LoginFigures& figures_;
    int frame_ = 0;
    Clock::time_point last_;
};

LoginFigures RunLogin() {
    // The tests' headless set-up: SDL's offscreen window, no sound device, Mesa's software driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    LoginFigures figures;
    test_support::TempProgramFolder folder;
    if (test_support::RunProgram(VEYL_SAMPLE_DATA_EXE,
                                 {"--edition", "6", "--server", "127.0.0.1", folder.Path().string()},
                                 folder.Path()) != 0)
        return figures;
    // What the client's entry does before the start-up flow.
    if (!LoadDeploySettings() || !LoadMessageScrambleTable()) return figures;
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    test_support::RecordingMessageBox boxes;
    // The login server answers the scene's server list.
    test_support::SignInServers servers(test_support::ClientScrambleTable());
    servers.Start(0);
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) return new WatchedLogin(figures);
        return nullptr;
    });
    const char* argv[] = {"veyl-client", "player", "s3cret-word"};
    std::string command_line = BuildCommandLine(3, const_cast<char**>(argv));
    test_support::GuardedStartup startup(400000);
    RunStartup(startup, nullptr, command_line.data());
    servers.Stop();
    test_support::ResetStartupGlobals();
    return figures;
}

void BM_LoginSceneFrame(benchmark::State& state) {
    static const LoginFigures figures = RunLogin();
    if (!figures.shown || figures.frame_ms.empty()) {
        state.SkipWithError("the login scene was not shown");
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(figures.frame_ms[i++ % figures.frame_ms.size()] / 1000.0);
    state.counters["frame_ms_median"] = bench_support::Median(figures.frame_ms);
    state.counters["peak_resident_mb"] = figures.peak_resident_mb;
}
BENCHMARK(BM_LoginSceneFrame)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
