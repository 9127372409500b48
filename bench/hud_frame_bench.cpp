// One frame of the head-up display's per-frame routines (the timed action's bar, the window timers,
// the cooldown clock, the hourly jobs, the facing report, the target ring, the cursor and the
// countdown) with every cooldown running: the 43 skill groups, the Pran's ten skills and the two
// mount skills, both roulettes ticking, the refine and service reels spinning, the cast bar, the
// 180-second countdown and a crafting action pending. No device is made: the routines set up
// controls and draw nothing. Figure: the frame's time as a fraction of a 16.7 ms frame (aim: below
// 0.02).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/timer_manager.h"
#include "bench_recording.h"
#include "data/skill_record.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "scene/loader_threads.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

// Times the head-up display's update routines on a hand-built scene in which every timer is
// already running. One World is assembled by writing straight into the scene's fields and adding
// the controls by id, then kept for the whole process. The loop advances a local clock by one
// frame and calls the routines in a fixed order. End times lie so far ahead that the work stays
// alike from frame to frame.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr DWORD kFrameStep = 17;
// Start plus kForever is 1,074,741,824, still below the signed 32-bit limit, so the casts to
// int32_t and the end-time sums do not overflow. At 17 ms a frame, it takes over 63 million frames
// to get there.
constexpr DWORD kStart = 1000000;
// Long enough that nothing ends within the benchmark's frames.
constexpr DWORD kForever = 0x40000000;

class HudWorld : public JFieldSceneB {
public:
    HudWorld() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float, float, JGround**, int, int) override { return 0; }
};

// Owns the scene and the globals that point to it. Members are declared so that the folder and
// clock outlive the manager, and the manager outlives the scene.
struct World {
    World() : folder("hud-frame") {
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        scene = std::make_unique<HudWorld>();
        // The global must point at this scene while the routines run, and the destructor clears it
        // before the scene is freed.
        g_pCurrentScene.store(scene.get());
        clock.m_nCurrentTime = kStart;
        HudWorld& s = *scene;
        // Gives the control its id before adding it to the container, and returns the pointer so
        // that the caller can also store it in a scene field. Nothing in World deletes the
        // controls.
        auto add = [&](SControl* control, int id) {
            control->m_nId = id;
            s.m_pControlContainer->AddControl(control);
            return control;
        };
        auto panel = [&](int id, int16_t w = 40) {
            return add(new SPanel(0, 0, 0, w, 16, 0xFFFFFFFF, 6, 0, 0), id);
        };
        auto text = [&](int id) { return add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0), id); };
        auto strip = [&](int id) {
            auto* list = new SListBox(-1, 32, 5, 0, 0, 100, 160, 0, 6, 1, 0, 0, -1, -1);
            add(list, id);
            for (int k = 0; k < 20; ++k)
                list->AddItem(new SListBoxItem("item", 0xFFFFFFFF, 0, 0, 28, 28, 0, 0, 0, 0));
            return list;
        };

        for (int g = 0; g < kCooldownGroupCount; ++g) {
            s.m_dwGroupStart[g] = kStart;
            s.m_dwGroupEnd[g] = kStart + kForever;
        }
        manager->m_CharacterRecord.Equip[kEquipSlotPran].wItemId = 105;
        for (int k = 0; k < kPranCooldownCount; ++k) {
            s.m_dwPranSkillStart[k] = kStart;
            s.m_dwPranSkillEnd[k] = kStart + kForever;
        }
        for (int k = 0; k < kMountCooldownCount; ++k) {
            s.m_dwMountSkillStart[k] = kStart;
            s.m_dwMountSkillEnd[k] = kStart + kForever;
        }
        panel(8501, 20);
        panel(8511);

        s.m_pProgressWnd = panel(8337);
        const int progress[7] = {8338, 8339, 8316, 8343, 8341, 8344, 8342};
        // Entry 3 is the text control and the others are panels; the order of the ids must match
        // the scene's array.
        for (int k = 0; k < 7; ++k)
            s.m_pProgressControls[k] = k == 3 ? text(progress[k]) : panel(progress[k], 180);
        s.m_nTimedActionType = 13182;
        s.m_nTimedActionLength = static_cast<int32_t>(kForever);
        s.m_dwTimedActionStart = kStart;

        s.m_pWnd26548Strip = strip(26552);
        s.m_pBoardStrip = strip(19712);
        s.m_pBoardControls[1] = panel(19746, 82);
        for (int id : {19748, 19749, 19743, 19741}) panel(id);
        // The alias S is declared further down, which works because constructor bodies are
        // compiled with the whole class in view.
        for (S::RouletteTimer* r : {&s.m_ItemRoulette, &s.m_BoardRoulette}) {
            r->dwStart = kStart;
            r->nTickWidth = 40;
            r->nSecondsLeft = 1000000;
            r->bSecondFrame = 1;
        }

        const int reel[11] = {29005, 29006, 29007, 29009, 29010, 29011, 29012, 29015, 29016, 29021, 29022};
        // Entries 7 and 8, ids 29015 and 29016, are texts; the rest are panels.
        for (int k = 0; k < 11; ++k)
            s.m_pItemWnd28999Controls[k] = k == 7 || k == 8 ? text(reel[k]) : panel(reel[k]);
        for (int k = 0; k < 3; ++k) {
            s.m_pItemProcessTriple[k] = panel(13070 + k);
            s.m_nRefineReelStops[k] = s.m_nServiceReelStops[k] = static_cast<int32_t>(kForever);
        }
        s.m_dwItemWnd28999ResultTime = kStart;
        s.m_dwServiceReelStart = kStart;

        s.m_pSpellBarControls[0] = panel(8578);
        s.m_pSpellBarControls[1] = panel(8579, 210);
        s.m_pSpellBarControls[2] = text(8581);
        // Changes a shared global table, so the destructor puts the entry back to its empty value.
        // The cast time is long for the same reason as the other timers.
        g_SkillData[1000].nCastTime = 1000000;
        s.m_nCastingSkill = 1000;
        s.m_dwCastStartTime = kStart;

        s.m_pWnd18645 = panel(18645);
        s.m_pWnd18645Controls[1] = text(18648);
        s.m_pWnd18645Controls[2] = panel(18649, 210);
        // This deadline is in seconds, unlike the millisecond fields around it: 1000 + 1,073,741 =
        // 1,074,741.
        s.m_dwCountdown180End = kStart / 1000 + kForever / 1000;

        s.m_pWnd18401Controls[1] = text(18407);
        s.m_dwCountdownStart = kStart;
        s.m_dwHourlyNoticeTime = kStart;
        for (DWORD& blink : s.m_dwBlinkStarts) blink = kStart;
    }
    // The global pointer is cleared first so that it never refers to a destroyed scene, and the
    // scene goes before the manager it was built after.
    ~World() {
        g_pCurrentScene.store(nullptr);
        scene.reset();
        manager.reset();
        g_SkillData[1000] = {};
    }

    using S = JFieldSceneAB;
    BenchFolder folder;
    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<HudWorld> scene;
};

void HudFrame(benchmark::State& state) {
    // Static because the library may call this function several times with growing iteration
    // counts. Setup happens once, outside the timed loop, and state left in the scene carries
    // over, while now starts again from kStart.
    static World world;
    HudWorld& s = *world.scene;
    DWORD now = kStart;
    for (auto _ : state) {
        now += kFrameStep;
        s.UpdateActionProgressBar(now);
        s.UpdateWindowTimers(now);
        s.UpdateHudClock(now);
        s.UpdateHourlyNotice(now);
        s.SendFacing(now);
        s.UpdateSelectionMarker();
        s.UpdateCountdownText(now);
    }
    // The inverted rate works out as time per iteration divided by 1/60 s, so a frame of 167
    // microseconds reports about 0.01.
    state.counters["fraction_of_16.7ms"] = benchmark::Counter(
        kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
