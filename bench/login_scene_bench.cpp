// The login scene of the sample program folder through the client's real start-up and main loop
// (edition 6, the SDL offscreen window, the GL device on Mesa), as a player who has not yet
// clicked sees it. Figures: the login scene's frame time once warmed up, and the process's peak
// resident memory after its measured frames (client, scripted login server and driver together;
// aim: below 400 MB); and the start-up: from the start-up call to the login scene's first frame,
// over the time a plain SDL window with an OpenGL context takes to show its first cleared frame in
// the same process (aim: within 3x).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "base/login_state.h"
#include "frame/loading_state.h"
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

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: SDL's video start, an 800 x 600 window with a compatibility OpenGL context, one
// cleared frame presented and finished.
double PlainWindowFirstFrameMs() {
    const Clock::time_point start = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_OPENGL);
    double ms = 0;
    if (window != nullptr) {
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
            glFinish();
            ms = MsSince(start);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ms;
}

struct LoginFigures {
    bool shown = false;
    Clock::time_point start;
    double first_frame_ms = 0;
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
        if (frame_ == 1)
            figures_.first_frame_ms = std::chrono::duration<double, std::milli>(at - figures_.start).count();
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
    figures.start = Clock::now();
    RunStartup(startup, nullptr, command_line.data());
    servers.Stop();
    test_support::ResetStartupGlobals();
    return figures;
}

void BM_LoginSceneFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The floor before the client's run (cold, as a program's start is) and after it.
    static const double plain_before = PlainWindowFirstFrameMs();
    static const LoginFigures figures = RunLogin();
    static const double plain_after = PlainWindowFirstFrameMs();
    if (!figures.shown || figures.frame_ms.empty()) {
        state.SkipWithError("the login scene was not shown");
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(figures.frame_ms[i++ % figures.frame_ms.size()] / 1000.0);
    state.counters["frame_ms_median"] = bench_support::Median(figures.frame_ms);
    state.counters["peak_resident_mb"] = figures.peak_resident_mb;
    // The first run loads the driver, as the client's start-up does on its own.
    const double plain = plain_before;
    state.counters["plain_window_first_frame_ms"] = plain;
    state.counters["plain_window_again_ms"] = plain_after;
    state.counters["login_first_frame_ms"] = figures.first_frame_ms;
    state.counters["login_first_frame_over_plain"] = plain > 0 ? figures.first_frame_ms / plain : 0;
}
BENCHMARK(BM_LoginSceneFrame)->UseManualTime()->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
