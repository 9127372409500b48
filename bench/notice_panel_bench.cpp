// The world scene's notice panel while five coloured notices fade: each frame every row's runs take
// their new alpha (with their labels rendered into their textures again, or not when their texts
// stand), then the interface pass draws them on the real device (OpenGL on Mesa, offscreen). Next
// to it the same interface frame without notices; the counter gives a frame's share of 16.7 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "field/core/field_scene.h"
#include "frame/game_clock.h"
#include "frame/loader_threads.h"
#include "frame/object_manager.h"
#include "frame/timer_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Half way through the fade: every row is drawn at half its alpha.
constexpr DWORD kMidFadeAgeMs = 4500;
// One frame at 60 frames a second, in seconds, per percent.
constexpr double kFrameSecondsPerPercent = 1.0 / 60.0 / 100.0;

class BenchWorld : public JFieldScene {
public:
    explicit BenchWorld(int nState) { m_nSceneID = nState; }
    int OnControlEvent(int, int) override { return 0; }
};

// A program folder with the client's shaders and textures, a window with the render device, the
// game clock and the scene manager in the world scene.
struct World {
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veyl-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        std::filesystem::current_path(folder);
        platform::fs::SetProgramFolder(folder);
        if (!test_support::WriteClientShaders(folder) || !test_support::WriteClientTextures(folder)) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = kWidth;
        desc.client_height = kHeight;
        window = platform::CreateMainWindow(desc);
        if (window == nullptr) return;
        device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
        if (device->Create(window) != 1) return;
        clock = std::make_unique<TimerManager>();
        clock->SetServerTime(1000000);
        clock->Update();
        EnableLoaderThreads(false);
        SetSceneFactory([](int state) -> JScene* { return new BenchWorld(state); });
        manager = std::make_unique<ObjectManager>();
        manager->SetCurrentState(kSceneField, 0, 0);
        ready = g_pCurrentScene.load() != nullptr;
    }
    ~World() {
        if (probe != nullptr) probe->Release();
        if (probe_copy != nullptr) probe_copy->Release();
        manager.reset();
        clock.reset();
        device.reset();
        if (window != nullptr) platform::DestroyWindow(window);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    SControlContainer& Container() { return *g_pCurrentScene.load()->m_pControlContainer; }

    // One interface frame: the container lays the interface out, the layer pass draws it, and the
    // GPU finishes.
    void Frame() {
        clock->Update();
        device->BeginScene(1);
        device->ApplyRenderPreset(1);
        Container().Draw();
        DrawUILayers();
        device->EndScene(0);
        Finish();
    }
    // Waits for the GPU: one pixel of the frame copied out and read back.
    void Finish() {
        IDirect3DDevice9* d3d = device->m_pd3dDevice;
        if (probe == nullptr) {
            d3d->CreateRenderTarget(1, 1, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &probe, nullptr);
            d3d->CreateOffscreenPlainSurface(1, 1, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &probe_copy, nullptr);
        }
        IDirect3DSurface9* target = nullptr;
        d3d->GetRenderTarget(0, &target);
        if (target == nullptr || probe == nullptr || probe_copy == nullptr) return;
        RECT one{0, 0, 1, 1};
        d3d->StretchRect(target, &one, probe, nullptr, D3DTEXF_NONE);
        d3d->GetRenderTargetData(probe, probe_copy);
        target->Release();
    }

    std::filesystem::path folder;
    HWND window = nullptr;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<TimerManager> clock;
    std::unique_ptr<ObjectManager> manager;
    IDirect3DSurface9* probe = nullptr;
    IDirect3DSurface9* probe_copy = nullptr;
    bool ready = false;
};

// The shared world, or null (the benchmark skipped) when it could not be made.
World* ReadyWorld(benchmark::State& state) {
    static World world;
    if (world.ready) return &world;
    state.SkipWithError("no world scene on a GL device");
    return nullptr;
}

void EmptyInterfaceFrame(benchmark::State& state) {
    World* world = ReadyWorld(state);
    if (world == nullptr) return;
    for (auto _ : state) world->Frame();
}
BENCHMARK(EmptyInterfaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Five coloured notices in the world's interface, half way through their fade.
class FadingPanel {
public:
    explicit FadingPanel(World& world) : panel_(new SMessagePanel(312, 200, 400, 120)) {
        world.Container().AddControl(panel_);
        const char* notices[kNoticeRowCount] = {
            "The <C>North Gate</C> has fallen",
            "Guild <C>Ashen Crown</C> won the siege",
            "<C>Mira</C> reached level 60",
            "Event: <C>double drops</C> for one hour",
            "The market closes in <C>ten minutes</C>",
        };
        for (const char* text : notices) panel_->ShowColoredNotice(text, 0xFFFFCC00, 3000);
    }
    ~FadingPanel() { delete panel_; }
    FadingPanel(const FadingPanel&) = delete;
    FadingPanel& operator=(const FadingPanel&) = delete;

    // Keeps every row in the middle of its fade; with `rerender`, every label is rendered into its
    // texture again at the next draw, as after rows were copied.
    void Age(bool rerender) {
        for (DWORD& time : panel_->m_dwRowTimes) time = GameTime() - kMidFadeAgeMs;
        if (!rerender) return;
        for (SMulitColorText* row : panel_->m_pColorRows) {
            for (int16_t& font : row->m_sRenderedFont) font = -1;
        }
    }

private:
    SMessagePanel* panel_;
};

void SetShareCounter(benchmark::State& state) {
    state.counters["percent_of_16.7ms"] = benchmark::Counter(
        kFrameSecondsPerPercent, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0): 1 when every label is rendered again each frame.
void FadingNoticesFrame(benchmark::State& state) {
    World* world = ReadyWorld(state);
    if (world == nullptr) return;
    FadingPanel notices(*world);
    for (auto _ : state) {
        notices.Age(state.range(0) == 1);
        world->Frame();
    }
    SetShareCounter(state);
}
BENCHMARK(FadingNoticesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The panel's own work without the device's draw: the fades (and label renders) and the records
// it appends.
void FadingNoticesLayout(benchmark::State& state) {
    World* world = ReadyWorld(state);
    if (world == nullptr) return;
    FadingPanel notices(*world);
    for (auto _ : state) {
        notices.Age(state.range(0) == 1);
        world->Container().Draw();
        for (UISpriteLayer& layer : world->Container().m_Layers) {
            for (UISprite* s = layer.pHead; s != nullptr;) {
                UISprite* next = s->pNext;
                s->pNext = nullptr;
                s = next;
            }
            layer = UISpriteLayer{};
        }
    }
    SetShareCounter(state);
}
BENCHMARK(FadingNoticesLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
