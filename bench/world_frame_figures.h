// The figures of a world's frame through the client's real loop: the frame's time over the time of
// the same frame's device calls, recorded by a device standing in front of the OpenGL one and sent
// again on their own (aim: at most 1.3), draws and device calls per frame, and program
// compilations per frame once warmed up (aim: 0), and the process's peak resident memory after the
// measured frames (client, scripted servers and driver together; a driver that is handed no work
// at the present keeps every frame's commands and grows by tens of megabytes a second). A
// benchmark hands each world frame to FrameMeasure::Step once its world is set up, and reports the
// figures it gathered.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/gfx/gl/gl_figures.h"
#include "render/render_device.h"
#include "support/forwarding_device.h"

namespace bench_support {

struct FrameFigures {
    bool entered = false;
    std::vector<double> frame_ms;
    std::vector<double> replay_ms;
    int draws = 0;
    size_t calls = 0;
    int compilations = 0;
    double peak_resident_mb = 0;
};

// The process's peak resident set (VmHWM) in megabytes; 0 where it cannot be read.
inline double PeakResidentMb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return static_cast<double>(kb) / 1024.0;
}

class FrameMeasure {
public:
    static constexpr int kWarmUpFrames = 40;
    static constexpr int kMeasuredFrames = 120;
    static constexpr int kReplays = 30;

    // One frame of the loop; false once the figures are complete.
    bool Step(FrameFigures& figures) {
        RenderDevice* rd = g_pRenderDevice;
        if (rd == nullptr) return false;
        if (frame_ < 0) {
            gl_ = rd->m_pd3dDevice;
            forwarding_ = new test_support::ForwardingDevice(gl_);
            rd->m_pd3dDevice = forwarding_;
            frame_ = 0;
            return true;
        }
        const Clock::time_point at = Clock::now();
        ++frame_;
        if (frame_ == kWarmUpFrames) compiled_ = platform::gfx::gl::ProgramCompilations(gl_);
        if (frame_ > kWarmUpFrames && frame_ <= kWarmUpFrames + kMeasuredFrames)
            figures.frame_ms.push_back(Ms(at - last_));
        last_ = at;
        if (frame_ == kWarmUpFrames + kMeasuredFrames) {
            figures.compilations = platform::gfx::gl::ProgramCompilations(gl_) - compiled_;
            figures.peak_resident_mb = PeakResidentMb();
            forwarding_->StartRecording();
            return true;
        }
        if (frame_ < kWarmUpFrames + kMeasuredFrames + 1) return true;
        // The frame just drawn, sent again on its own.
        forwarding_->StopRecording();
        figures.draws = forwarding_->RecordedDraws();
        figures.calls = forwarding_->RecordedCalls();
        // Back to back, as the loop presents its frames, with one wait at the end of each run.
        for (int run = 0; run < 3; ++run) {
            Finish(gl_);
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kReplays; ++i) forwarding_->Replay();
            Finish(gl_);
            figures.replay_ms.push_back(Ms(Clock::now() - start) / kReplays);
        }
        rd->m_pd3dDevice = gl_;
        forwarding_->Release();
        forwarding_ = nullptr;
        return false;
    }
    // The frames measured so far (0 while warming up).
    int MeasuredFrames() const { return std::clamp(frame_ - kWarmUpFrames, 0, kMeasuredFrames); }

private:
    using Clock = std::chrono::steady_clock;
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
    // Waits for the device: one pixel of the back buffer copied out and read back.
    static void Finish(IDirect3DDevice9* device) {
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

    int frame_ = -1;
    test_support::ForwardingDevice* forwarding_ = nullptr;
    IDirect3DDevice9* gl_ = nullptr;
    int compiled_ = 0;
    Clock::time_point last_;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The figures as the benchmark's iterations (each a measured frame's time) and counters.
inline void ReportFrameFigures(benchmark::State& state, const FrameFigures& figures) {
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
        static_cast<double>(figures.compilations) / static_cast<double>(FrameMeasure::kMeasuredFrames);
    state.counters["peak_resident_mb"] = figures.peak_resident_mb;
}

}  // namespace bench_support
