// The scene's interface pass (JScene::RenderInterface, through the frame's device) over 5000 records
// next to the render device's own layer drawing (DrawUILayers) of the same records, on the real
// device (OpenGL on Mesa, offscreen). The records are plain coloured boxes spread over the 220
// layers, appended again before every frame as the controls' layout would; each frame ends when
// the GPU has finished it. Aim: the scene's pass within 1.2x of the device's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/timer_manager.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "gpu_finish.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
#include "scene/loader_threads.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "ui/scontrol_container.h"
#include "world/ui_layers.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRecords = 5000;

class BenchWorld : public JFieldScene {
public:
    explicit BenchWorld(int nState) { m_nSceneID = nState; }
    int OnControlEvent(int, int) override { return 0; }
};

// A program folder with the client's shaders and textures, a window with the client's frame
// device, the game clock and the scene manager in the world scene.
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
        device = CreateFrameDevice(kWidth, kHeight, 32, 0);
        if (device == nullptr || device->Create(window) != 1) return;
        g_pFrameDevice = device.get();
        clock = std::make_unique<TimerManager>();
        clock->SetServerTime(1000000);
        clock->Update();
        EnableLoaderThreads(false);
        SetSceneFactory([](int state) -> JScene* { return new BenchWorld(state); });
        manager = std::make_unique<ObjectManager>();
        manager->SetCurrentState(kSceneField, 0, 0);
        g_bSceneSwitching = 0;
        ready = g_pCurrentScene.load() != nullptr;
        for (int i = 0; i < kRecords; ++i) {
            const float x = static_cast<float>((i * 37) % (kWidth - 16));
            const float y = static_cast<float>((i * 53) % (kHeight - 16));
            records[i].Init(6, -1, x, y, 16, 16, 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
        }
        // The first frames compile the device's programs; neither pass pays for them.
        if (ready) {
            for (int i = 0; i < 3; ++i) Frame([] { DrawUILayers(); });
        }
    }
    ~World() {
        manager.reset();
        clock.reset();
        g_pFrameDevice = nullptr;
        device.reset();
        if (window != nullptr) platform::DestroyWindow(window);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // The records appended to the layers as the controls' layout would, then one frame drawn by
    // the given pass.
    template <class Pass>
    void Frame(Pass pass) {
        UISpriteLayer* layers = g_pCurrentScene.load()->m_pControlContainer->m_Layers;
        for (int i = 0; i < kRecords; ++i) AddSpriteToLayer(layers, &records[i], i % kUILayerCount);
        device->BeginScene(1);
        device->ApplyRenderPreset(1);
        pass();
        device->EndScene(0);
        Finish();
    }
    // Waits for the GPU.
    void Finish() { finish.Wait(g_pRenderDevice->m_pd3dDevice); }

    std::filesystem::path folder;
    HWND window = nullptr;
    std::unique_ptr<FrameDevice> device;
    std::unique_ptr<TimerManager> clock;
    std::unique_ptr<ObjectManager> manager;
    bench_support::GpuFinish finish;
    std::vector<UISprite> records = std::vector<UISprite>(kRecords);
    bool ready = false;
};

World* ReadyWorld(benchmark::State& state) {
    static World world;
    if (world.ready) return &world;
    state.SkipWithError("no world scene on a GL device");
    return nullptr;
}

void SceneInterfacePass(benchmark::State& state) {
    World* world = ReadyWorld(state);
    if (world == nullptr) return;
    for (auto _ : state) world->Frame([] { g_pCurrentScene.load()->RenderInterface(); });
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SceneInterfacePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void DeviceLayerPass(benchmark::State& state) {
    World* world = ReadyWorld(state);
    if (world == nullptr) return;
    for (auto _ : state) world->Frame([] { DrawUILayers(); });
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(DeviceLayerPass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
