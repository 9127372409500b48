// The world scene on the real render device (OpenGL on Mesa, offscreen), for the benchmarks of the
// in-game interface: a program folder with the client's shaders and textures, a window with the
// render device, the game clock and the scene manager in the world scene.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/game_clock.h"
#include "base/timer_manager.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "gpu_finish.h"
#include "platform/fs/path_resolver.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/loader_threads.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"
#include "ui/scontrol_container.h"
#include "world/ui_layers.h"

namespace bench_support {

inline constexpr int kWorldWidth = 1024;
inline constexpr int kWorldHeight = 768;
// One frame at 60 frames a second, in seconds, per percent.
inline constexpr double kFrameSecondsPerPercent = 1.0 / 60.0 / 100.0;

class BenchFieldScene : public JFieldScene {
public:
    explicit BenchFieldScene(int nState) { m_nSceneID = nState; }
    int OnControlEvent(int, int) override { return 0; }
};

struct WorldOnDevice {
    WorldOnDevice() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veyl-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        std::filesystem::current_path(folder);
        platform::fs::SetProgramFolder(folder);
        if (!test_support::WriteClientShaders(folder) || !test_support::WriteClientTextures(folder)) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = kWorldWidth;
        desc.client_height = kWorldHeight;
        window = platform::CreateMainWindow(desc);
        if (window == nullptr) return;
        device = std::make_unique<RenderDevice>(kWorldWidth, kWorldHeight, 32, 0);
        if (device->Create(window) != 1) return;
        clock = std::make_unique<TimerManager>();
        clock->SetServerTime(1000000);
        clock->Update();
        EnableLoaderThreads(false);
        SetSceneFactory([](int state) -> JScene* { return new BenchFieldScene(state); });
        manager = std::make_unique<ObjectManager>();
        manager->SetCurrentState(kSceneField, 0, 0);
        ready = g_pCurrentScene.load() != nullptr;
    }
    ~WorldOnDevice() {
        manager.reset();
        clock.reset();
        device.reset();
        if (window != nullptr) platform::DestroyWindow(window);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    WorldOnDevice(const WorldOnDevice&) = delete;
    WorldOnDevice& operator=(const WorldOnDevice&) = delete;

    JFieldScene& Scene() { return *dynamic_cast<JFieldScene*>(g_pCurrentScene.load()); }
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
    // Waits for the GPU.
    void Finish() { finish.Wait(device->m_pd3dDevice); }

    std::filesystem::path folder;
    HWND window = nullptr;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<TimerManager> clock;
    std::unique_ptr<ObjectManager> manager;
    bench_support::GpuFinish finish;
    bool ready = false;
};

}  // namespace bench_support
