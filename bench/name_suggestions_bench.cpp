// The item-name suggestions of the sale market and the premium shop, updated as on every keystroke
// in their name fields: the sale walk over the whole item table (ids 1000 to 25999, every item a
// candidate, half of them named with their nation) and the premium walk over all 6000 goods, each
// once with a typed text that nothing holds (the full walk, the worst a keystroke costs) and once
// with one that the first names hold (ten rows marked). Each case reports its time as a fraction of
// a 16.7 ms frame (aim: below 0.1) and the allocations of one update (aim: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "allocation_counter.h"
#include "base/login_state.h"
#include "base/timer_manager.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "scene/loader_threads.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/text_rows.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kSaleField = 19075;
constexpr int kSalePanel = 19076;
constexpr int kSaleList = 19077;
constexpr int kPremiumField = 20484;
constexpr int kPremiumPanel = 20485;
constexpr int kPremiumList = 20486;
constexpr int kRows = 10;

class ShopWorld : public JFieldSceneAB {
public:
    ShopWorld() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    float GetHeight(float, float, JGround**, int, int) override { return 0; }
    void RequestEntityInfo(int, int) override {}
};

struct World {
    World() {
        EnableLoaderThreads(false);
        SetSceneFactory([](int) -> JScene* { return nullptr; });
        manager = std::make_unique<ObjectManager>();
        scene = std::make_unique<ShopWorld>();
        g_pCurrentScene.store(scene.get());
        ShopWorld& s = *scene;
        auto add = [&](SControl* control, int id) {
            control->m_nId = id;
            s.m_pControlContainer->AddControl(control);
            return control;
        };
        for (int field : {kSaleField, kPremiumField})
            add(new SEditableText(-1, "", 32, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), field);
        for (int panel : {kSalePanel, kPremiumPanel})
            add(new SPanel(0, 0, 0, 40, 40, 0xFFFFFFFF, 6, 0, 0), panel);
        for (int id : {kSaleList, kPremiumList}) {
            auto* list = static_cast<SListBox*>(
                add(new SListBox(-1, 16, 10, 0, 0, 270, 160, 0, 6, 1, 0, 0, -1, -1), id));
            for (int k = 0; k < kRows; ++k)
                list->AddItem(new SListBoxColorItem("", 0xFFFFFFFF, 0, 0, 270, 16, 0, 0, 1, 0, 0));
        }

        // Every item from 1000 on can be suggested; every second one carries a nation, which its
        // shown name leads with.
        std::snprintf(g_szNationName[0], sizeof(g_szNationName[0]), "Northmarch");
        g_nServerGroup = 0;
        for (int id = 1000; id < kItemRecordCount; ++id) {
            ItemRecord& item = g_ItemList[id];
            std::snprintf(item.szName, sizeof(item.szName), "Tempered Longsword of the Vale %05d", id);
            item.nBuyPrice = 100;
            item.cNation = static_cast<int8_t>(id % 2);
        }
        for (int id = 1; id < kPremiumItemCount; ++id) {
            PremiumItemRecord& goods = g_PremiumItem[id];
            std::snprintf(goods.szName, sizeof(goods.szName), "Radiant Wing Costume Box %04d", id);
            goods.nPrice = 300;
            goods.byField6 = 1;
        }
    }
    ~World() {
        g_pCurrentScene.store(nullptr);
        scene.reset();
        manager.reset();
    }

    TimerManager clock;
    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<ShopWorld> scene;
};

World& TheWorld() {
    static World world;
    return world;
}

enum class Walk { kSale, kPremium };

void BM_Suggestions(benchmark::State& state, Walk walk, const char* typed, int expected_first) {
    World& world = TheWorld();
    ShopWorld& s = *world.scene;
    const int field = walk == Walk::kSale ? kSaleField : kPremiumField;
    static_cast<SText*>(s.ControlById(field))->SetText(typed);
    auto update = [&] {
        return walk == Walk::kSale ? s.UpdateSaleNameSuggestions() : s.UpdatePremiumSuggestions();
    };
    update();
    const int16_t first = walk == Walk::kSale ? s.m_sSaleSuggestIds[0] : s.m_sPremiumSuggestIds[0];
    if (first != expected_first) {
        state.SkipWithError("the tables do not give the case's suggestions");
        return;
    }
    // One update's allocations, counted apart from the timing loop (the harness allocates now and
    // then between iterations).
    const long allocations_before = bench_allocations::Count();
    update();
    const long allocations = bench_allocations::Count() - allocations_before;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(update());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double calls = static_cast<double>(state.iterations());
    state.counters["frame_fraction"] = seconds / calls / kFrameSeconds;
    state.counters["allocs/update"] = static_cast<double>(allocations);
}

BENCHMARK_CAPTURE(BM_Suggestions, sale_no_hit_full_walk, Walk::kSale, "qz", 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Suggestions, sale_ten_hits, Walk::kSale, "lo", 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Suggestions, premium_no_hit_full_walk, Walk::kPremium, "qz", 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Suggestions, premium_ten_hits, Walk::kPremium, "co", 1)->Unit(benchmark::kMicrosecond);

}  // namespace
