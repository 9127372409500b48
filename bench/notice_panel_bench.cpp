// The world scene's notice panel while five coloured notices fade: each frame every row's runs take
// their new alpha (with their labels rendered into their textures again, or not when their texts
// stand), then the interface pass draws them on the real device (OpenGL on Mesa, offscreen). Next
// to it the same interface frame without notices; the counter gives a frame's share of 16.7 ms.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"

namespace {

// Half way through the fade: every row is drawn at half its alpha.
constexpr DWORD kMidFadeAgeMs = 4500;
using bench_support::kFrameSecondsPerPercent;
using World = bench_support::WorldOnDevice;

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
