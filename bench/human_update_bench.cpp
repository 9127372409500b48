// The characters' per-frame update: 300 characters (the largest character array) walking to and
// fro over a flat ground with models that have no parts, updated by the character container the way
// each frame does (Update, which runs UpdateCameraDistance and the screen test). Figures: the
// update's share of a 16.7 ms frame (aim: below 10 %), and the share of the screen test alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "base/options.h"
#include "base/timer_manager.h"
#include "effect/effect_manager.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "render/render_device.h"
#include "scene/loader_threads.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/mesh_manager.h"

namespace {

constexpr int kCharacters = 300;
constexpr int kSkin = 3;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr DWORD kFrameStep = 17;

// The world scene over flat ground.
class FlatWorld : public JFieldSceneAB {
public:
    FlatWorld() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float, float, JGround**, int, int) override { return 0; }
};

struct World {
    World() {
        g_nCharacterSlots = kCharacters;
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        render = std::make_unique<RenderDevice>(800, 600, 32, 0);
        render->m_dwWidth = 800;
        render->m_dwHeight = 600;
        // Every motion of the skin kind lasts ten frames.
        SkinKind& kind = g_SkinKinds[kSkin];
        kind.nAniCount = kMaxAnimations;
        for (uint32_t& frames : kind.dwFrameCount) frames = 10;
        scene = std::make_unique<FlatWorld>();
        g_pCurrentScene.store(scene.get());
        clock.m_nCurrentTime = 100000;
        JHumanContainer& characters = *scene->m_pHumanContainer;
        for (int i = 0; i < kCharacters; ++i) {
            JHuman& h = *characters.GetHuman(i);
            h.m_nId = 10 + i;
            h.m_sSkinType = kSkin;
            h.BuildModel();
            h.m_pSkinModel->m_bLoading.store(0);
            h.m_bShown = 1;
            h.m_cMoveSpeed = 20;
            // A 30 x 10 field of characters, 2 units apart, around the camera's target.
            h.SetPosition(static_cast<float>(i % 30) * 2.0f - 30.0f, 0, static_cast<float>(i / 30) * 2.0f);
        }
        scene->m_pMyHuman = characters.GetHuman(0);
        JCamera* camera = manager->GetCamera();
        camera->m_pTarget = scene->m_pMyHuman;
        camera->m_vEye = {0, 8, -20};
        const D3DXVECTOR3 eye(0, 8, -20), at(0, 0, 10), up(0, 1, 0);
        render->m_vEye = eye;
        D3DXMatrixLookAtLH(&render->m_matView, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&render->m_matProj, 0.88f, 800.0f / 600.0f, 0.5f, 500.0f);
    }
    ~World() {
        g_pCurrentScene.store(nullptr);
        scene.reset();
        manager.reset();
        SetSceneFactory({});
        EnableLoaderThreads(true);
    }
    // One frame: the clock moves on, characters that arrived walk back, the container updates all.
    void Frame() {
        clock.m_nCurrentTime += kFrameStep;
        ++frame;
        JHumanContainer& characters = *scene->m_pHumanContainer;
        if (frame % 60 == 1) {
            const float step = (frame / 60) % 2 == 0 ? 6.0f : -6.0f;
            for (int i = 0; i < kCharacters; ++i) {
                JHuman& h = *characters.GetHuman(i);
                h.MoveTo(h.m_fX + step, h.m_fZ, 3, 0, 0);
            }
        }
        characters.FrameMove();
    }

    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<RenderDevice> render;
    std::unique_ptr<FlatWorld> scene;
    int frame = 0;
};

void BM_UpdateOf300WalkingCharacters(benchmark::State& state) {
    World world;
    for (int i = 0; i < 120; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    int visible = 0;
    for (int i = 0; i < kCharacters; ++i) visible += world.scene->m_pHumanContainer->GetHuman(i)->m_bVisible;
    state.counters["visible"] = visible;
    state.counters["frame_share_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1e5,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateOf300WalkingCharacters)->Unit(benchmark::kMillisecond);

void BM_ScreenTestOf300Characters(benchmark::State& state) {
    World world;
    for (int i = 0; i < 120; ++i) world.Frame();
    JHumanContainer& characters = *world.scene->m_pHumanContainer;
    for (auto _ : state) {
        int inside = 0;
        for (int i = 0; i < kCharacters; ++i) inside += characters.GetHuman(i)->IsInFrustum(0);
        benchmark::DoNotOptimize(inside);
    }
    state.counters["frame_share_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameMs / 1e5,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScreenTestOf300Characters)->Unit(benchmark::kMillisecond);

// What each drawn character does after its models: its attached effects follow the pose (these
// characters carry none, as most in a crowd carry few). Figure: microseconds per character.
void BM_EffectPositionsOf300Characters(benchmark::State& state) {
    World world;
    EffectManager effects;
    for (int i = 0; i < 120; ++i) world.Frame();
    JHumanContainer& characters = *world.scene->m_pHumanContainer;
    for (auto _ : state) {
        for (int i = 0; i < kCharacters; ++i) characters.GetHuman(i)->UpdateEffectPositions(0, 1);
        benchmark::ClobberMemory();
    }
    state.counters["us_per_character"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCharacters / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectPositionsOf300Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
