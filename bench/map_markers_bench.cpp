// The region picture's markers for a full map (2048 NPCs, 60 quest NPCs, 24 party members, three
// event points and 512 memo labels, all in the shown region) and the minimap's per-frame update,
// on the render device over the recording device: no GPU, so the figure is the client's own work.
// Figure: the frame's time as a fraction of a 16.7 ms frame (aim: markers below 0.05, minimap
// below 0.01).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/timer_manager.h"
#include "bench_recording.h"
#include "data/map_tables.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
#include "scene/loader_threads.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {

// Builds one field scene filled with map data and times two of its calls, DrawWorldMapMarkers and
// UpdateMinimap. World sets up the managers, devices, controls and tables in its constructor and
// takes them down in its destructor. Both benchmarks share that single World through TheWorld, and
// move its clock by one frame step before each call.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr DWORD kFrameStep = 17;
constexpr DWORD kStart = 1000000;

class MapWorld : public JFieldSceneAB {
public:
    MapWorld() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float, float, JGround**, int, int) override { return 0; }
    void RequestEntityInfo(int, int) override {}
};

// Owns everything the scene needs, while the globals hold plain pointers into it. The folder is
// declared first, so it exists before the constructor body runs and goes last.
struct World {
    World() : folder("map-markers") {
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        frame = CreateFrameDevice(1024, 768, 32, 0);
        g_pFrameDevice = frame.get();
        recording = MakeRecordingDevice(1024, 768);
        if (g_pRenderDevice != nullptr) {
            g_pRenderDevice->m_pd3dDevice = recording;
            recording->AddRef();  // the render device lets go of one reference
        }
        scene = std::make_unique<MapWorld>();
        g_pCurrentScene.store(scene.get());
        clock.m_nCurrentTime = kStart;
        MapWorld& s = *scene;
        // Gives the control its id and hands back the base pointer, which is why the picture panel
        // needs a cast.
        auto add = [&](SControl* control, int id) {
            control->m_nId = id;
            s.m_pControlContainer->AddControl(control);
            return control;
        };
        auto* picture =
            static_cast<SPanel*>(add(new SPanel(0, 100, 50, 1024, 768, 0xFFFFFFFF, 6, 0, 0), 11796));
        s.m_pMiniMapButtons[2] = picture;
        s.m_pMiniMapButtons[3] = add(new SPanel(0, 0, 0, 16, 16, 0xFFFFFFFF, 6, 0, 0), 11797);
        s.m_pMiniMapButtons[8] = add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), 11802);
        s.m_pControl11823 = add(new SListBox(-1, 8, 5, 0, 0, 100, 100, 0, 6, 1, 0, 0, -1, -1), 11823);
        // The same panel serves as the picture here and as button slot 2.
        s.m_pWorldMapPicture = picture;
        s.m_nTargetRegion = 0;
        s.m_nTargetPictureW = 1024;
        s.m_nTargetPictureH = 768;
        add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), 11787);
        g_MapRegionRect[0] = MapRect{0, 0, 2048, 2048};
        std::snprintf(g_szMapRegionName[0], sizeof(g_szMapRegionName[0]), "Bench");

        g_nNpcPosCount = kNpcPositionCount;
        // Ids run from 1. The factors are odd, so positions repeat only after 2048 entries and
        // stay within 0 to 2047: n = 100 gives 3700 % 2048 = 1652 and 5300 % 2048 = 1204.
        for (int n = 0; n < kNpcPositionCount; ++n)
            g_NpcPos[n] = NpcPosition{n + 1, (n * 37) % 2048, (n * 53) % 2048};
        // The ids 1, 31, 61 up to 1771 all occur in the NPC table filled above; the states cycle
        // through 1 to 11.
        for (int k = 0; k < 60; ++k) {
            s.m_sQuestNpcIds[k] = static_cast<int16_t>(k * 30 + 1);
            s.m_byQuestNpcStates[k] = static_cast<uint8_t>(1 + k % 11);
        }
        // Four groups of six with ids 100 to 123, on a grid from 300 to 500 by 300 to 420.
        for (int p = 0; p < 4; ++p) {
            for (int m = 0; m < 6; ++m)
                s.m_PartyValues[p][m] = PartyValueEntry{100 + p * 6 + m, 300.0f + 40 * m, 300.0f + 40 * p};
        }
        for (int k = 0; k < 3; ++k) s.m_RadarPings[k] = {kStart, 500.0f + k * 100, 500.0f, {}};
        // The first coordinate is 1 to 2047 and so never 0, while the second may be 0; i = 22
        // gives 1 + 2134 % 2047 = 88.
        for (int i = 0; i < 512; ++i) {
            s.m_Memos[i] =
                JFieldSceneAB::MapMemo{i % 7, 1 + (i * 97) % 2047, (i * 61) % 2048, {"memo", "line"}};
        }
        own = std::make_unique<JHuman>();
        own->m_fX = 1000.5f;
        own->m_fZ = 1000.5f;
        s.m_pMyHuman = own.get();
        s.m_nZoneX = s.m_nZoneZ = 3;
    }
    // The scene's and the globals' pointers are cleared before the objects behind them go. The
    // scene is destroyed while the character, devices and manager still exist.
    ~World() {
        scene->m_pMyHuman = nullptr;
        g_pCurrentScene.store(nullptr);
        scene.reset();
        own.reset();
        g_pFrameDevice = nullptr;
        frame.reset();
        manager.reset();
    }

    BenchFolder folder;
    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<FrameDevice> frame;
    platform::gfx::rec::RecordingDevice* recording = nullptr;
    std::unique_ptr<MapWorld> scene;
    std::unique_ptr<JHuman> own;
};

// Built on the first call, before any timed loop, and kept until the program ends. Repeated calls
// by the harness reuse it, so changes to the scene and clock carry over.
World& TheWorld() {
    static World world;
    return world;
}

void WorldMapMarkers(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        world.clock.m_nCurrentTime += kFrameStep;
        world.scene->DrawWorldMapMarkers();
    }
    // The inverted rate gives the time of one iteration divided by kFrameSeconds: 100 microseconds
    // would show as 0.006.
    state.counters["fraction_of_16.7ms"] = benchmark::Counter(
        kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WorldMapMarkers)->Unit(benchmark::kMicrosecond);

void MinimapUpdate(benchmark::State& state) {
    World& world = TheWorld();
    // Restarts at kStart on each call, so every run covers the same times whatever the other
    // benchmark left on the clock.
    DWORD now = kStart;
    for (auto _ : state) {
        now += kFrameStep;
        // The clock and the argument carry the same time, so code reading either one sees the same
        // frame.
        world.clock.m_nCurrentTime = now;
        world.scene->UpdateMinimap(now);
    }
    state.counters["fraction_of_16.7ms"] = benchmark::Counter(
        kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MinimapUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
