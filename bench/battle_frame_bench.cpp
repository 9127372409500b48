// One frame of the arena battle's per-frame routines: the gate and party check, the side marks, the
// rosters with their observer lists and the scoreboard, with 200 characters in view of whom 48 are
// fighters (24 a side) and the rosters refilled every frame as when members come and go. No device
// is made: the routines set up controls and draw nothing. Figure: the frame's time as a fraction of
// a 16.7 ms frame (aim: below 0.02).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/options.h"
#include "base/timer_manager.h"
#include "bench_recording.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "scene/loader_threads.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/mesh_manager.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kFighters = 48;
constexpr int kSkin = 3;
constexpr int kTeamBattle = 2;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr DWORD kFrameStep = 17;
constexpr DWORD kStart = 1000000;
// Long enough that the battle does not end within the benchmark's frames.
constexpr DWORD kForever = 0x40000000;

struct World {
    World() : folder("battle-frame") {
        g_nCharacterSlots = kCharacters;
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        scene = std::make_unique<JFieldScene>();
        g_pCurrentScene.store(scene.get());
        clock.m_nCurrentTime = kStart;
        JFieldScene& s = *scene;
        auto add = [&](SControl* control, int id) {
            control->m_nId = id;
            s.m_pControlContainer->AddControl(control);
            return control;
        };
        auto panel = [&](int id) {
            auto* p = new SPanel(0, 100, 0, 100, 16, 0xFFFFFFFF, 6, 0, 0);
            p->m_Sprite.fWidth = 100;
            return add(p, id);
        };
        auto text = [&](int id) { add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), id); };
        for (int id : {17811, 17813, 17814, 17815, 17816, 17817, 21773, 21774}) text(id);
        for (int id : {21769, 21770, 21776, 21777}) panel(id);
        for (int id : {21782, 21783, 21784, 21785}) {
            auto* list = new SListBox(-1, 32, 5, 0, 0, 147, 360, 0, 6, 1, 0, 0, -1, -1);
            list->m_nCapacity = 30;
            add(list, id);
        }

        SkinKind& kind = g_SkinKinds[kSkin];
        kind.nAniCount = kMaxAnimations;
        for (uint32_t& frames : kind.dwFrameCount) frames = 10;
        JHumanContainer& characters = *s.m_pHumanContainer;
        for (int i = 0; i < kCharacters; ++i) {
            JHuman& h = *characters.GetHuman(i);
            h.m_nId = 10 + i;
            h.m_sSkinType = kSkin;
            h.BuildModel();
            h.m_pSkinModel->m_bLoading.store(0);
            h.m_cLoadState = kModelLoaded;
            h.m_bShown = 1;
            h.m_nHP = 50 + i;
            h.m_nHPMax = 300;
            h.SetPosition(static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f);
            // The first is the own character; the next 48 fight, the rest look on from no side.
            if (i >= 1 && i <= kFighters) {
                h.m_sFaction = static_cast<int16_t>(i <= kFighters / 2 ? 1 : 2);
                char name[16];
                std::snprintf(name, sizeof(name), "F%d", i);
                h.m_NameLabel.SetText(name);
                s.m_BattleRoles[h.m_nId] = 1;
            }
        }
        s.m_pMyHuman = characters.GetHuman(0);
        // A full party of fighters, checked once a second.
        for (int k = 0; k < 5; ++k) s.m_PartyTable.Groups[0].sIds[k] = static_cast<int16_t>(11 + k);

        g_bBattle = 1;
        g_bObserverMode = 1;
        s.m_nBattleRoomKind = kTeamBattle;
        s.m_dwBattleEndTime = kStart + kForever;
    }
    ~World() {
        g_bBattle = 0;
        g_bObserverMode = 0;
        g_pCurrentScene.store(nullptr);
        scene.reset();
        manager.reset();
        SetSceneFactory({});
        EnableLoaderThreads(true);
    }

    BenchFolder folder;
    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<JFieldScene> scene;
};

void BattleFrame(benchmark::State& state) {
    static World world;
    JFieldScene& s = *world.scene;
    for (auto _ : state) {
        world.clock.m_nCurrentTime += kFrameStep;
        s.m_bBattleNewCharacters = 1;
        s.m_bBattleRostersChanged = 1;
        s.UpdateBattleGatesAndParty();
        s.ApplyBattleTeamsToCharacters();
        s.UpdateBattleRosters();
        s.UpdateBattleScoreboard();
    }
    state.counters["members"] = static_cast<double>(s.m_BattleTeams[0].size() + s.m_BattleTeams[1].size());
    int rows = 0;
    for (int id : {21782, 21783, 21784, 21785})
        rows += static_cast<SListBox*>(s.m_pControlContainer->FindControl(id))->m_sCount;
    state.counters["observer_rows"] = rows;
    state.counters["frame_fraction"] = benchmark::Counter(
        kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
