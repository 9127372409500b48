// The interface's per-frame work on a scene of 1000 controls (50 windows of 19 panels, buttons and
// texts each): the container's draw walk filling the layer lists, and one mouse move offered to
// every control in both passes. Next to them, the floor: a plain loop appending the same records
// to the same layers. Each iteration ends by emptying the lists, as the interface pass does.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/stext.h"

namespace {

constexpr int kWindows = 50;
constexpr int kPartsPerWindow = 19;

struct Scene {
    Scene() : container(nullptr) {
        for (int w = 0; w < kWindows; ++w) {
            auto* window = new SPanel(-1, static_cast<int16_t>(w * 7), static_cast<int16_t>(w * 5), 300, 200,
                                      0xFF202020, 6, 1, kPanelWindow);
            for (int p = 0; p < kPartsPerWindow; ++p) {
                const auto x = static_cast<int16_t>(10 + p * 3), y = static_cast<int16_t>(30 + p * 8);
                SControl* part = nullptr;
                if (p % 3 == 0)
                    part = new SButton(1, -1, x, y, 60, 20, 0xFF00FF00, 0, "OK", 0xFFFFFFFF, 0, nullptr);
                else if (p % 3 == 1)
                    part = new SText(-1, "label", 0xFFFFFFFF, x, y, 80, 16, 0, 0, 0, kAlignLeft);
                else
                    part = new SPanel(-1, x, y, 40, 12, 0xFF808080, 6, 1, 0);
                window->AddChild(part);
            }
            container.AddControl(window);
        }
        // The records one frame appends, with their layers, in the order the walk appends them.
        container.Draw();
        for (int layer = 0; layer < kUILayerCount; ++layer) {
            for (UISprite* s = container.m_Layers[layer].pHead; s != nullptr; s = s->pNext)
                records.emplace_back(s, layer);
        }
        Empty();
    }
    void Empty() {
        for (UISpriteLayer& layer : container.m_Layers) {
            for (UISprite* s = layer.pHead; s != nullptr;) {
                UISprite* next = s->pNext;
                s->pNext = nullptr;
                s = next;
            }
            layer = UISpriteLayer{};
        }
    }

    SControlContainer container;
    std::vector<std::pair<UISprite*, int>> records;
};

Scene& SharedScene() {
    static Scene scene;
    return scene;
}

void AppendRecordsPlainly(benchmark::State& state) {
    Scene& scene = SharedScene();
    for (auto _ : state) {
        for (auto& [record, layer] : scene.records) AddSpriteToLayer(scene.container.m_Layers, record, layer);
        scene.Empty();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.records.size()));
}
BENCHMARK(AppendRecordsPlainly);

void DrawTheTree(benchmark::State& state) {
    Scene& scene = SharedScene();
    for (auto _ : state) {
        scene.container.Draw();
        scene.Empty();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.records.size()));
}
BENCHMARK(DrawTheTree);

void DispatchOneMove(benchmark::State& state) {
    Scene& scene = SharedScene();
    // Over empty space: no control takes it, so both passes visit every control.
    for (auto _ : state) benchmark::DoNotOptimize(scene.container.DispatchMouse(kMouseMove, 0, 1000, 700));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * scene.records.size()));
}
BENCHMARK(DispatchOneMove);

}  // namespace
