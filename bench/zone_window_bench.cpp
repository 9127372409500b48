// The zone window's hot paths beside their physical limits: a window shift (both 768 x 768 grids
// moved by one zone) next to memmove of the same bytes, and a range-70 sloped pick over the
// height grid next to a bare loop of the same triangle tests over the same cells.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "data/map_attribute.h"
#include "environment/jground.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "world/jobject_container.h"

namespace {

class BenchScene : public JScene {
public:
    int OnControlEvent(int, int) override { return 0; }
};

void FillGrid() {
    for (int r = 0; r < kWindowSize; ++r)
        for (int c = 0; c < kWindowSize; ++c)
            WindowHeightGrid[r * kWindowSize + c] =
                static_cast<int16_t>(40 * std::sin(c * 0.05) * std::cos(r * 0.07));
}

void BM_ShiftWindowEast(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) {
        scene.ShiftWindowEast();
        benchmark::DoNotOptimize(WindowHeightGrid[0]);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kWindowSize} * 512 * 2);
}
BENCHMARK(BM_ShiftWindowEast);

void BM_MemmoveBothGrids(benchmark::State& state) {
    for (auto _ : state) {
        for (int r = 0; r < kWindowSize; ++r) {
            std::memmove(WindowHeightGrid + r * kWindowSize, WindowHeightGrid + r * kWindowSize + 256,
                         512 * 2);
            std::memmove(WindowAttributeGrid + r * kWindowSize, WindowAttributeGrid + r * kWindowSize + 256,
                         512 * 2);
        }
        benchmark::DoNotOptimize(WindowHeightGrid[0]);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kWindowSize} * 512 * 2);
}
BENCHMARK(BM_MemmoveBothGrids);

// A ray from above the middle of the window, slanting across the pick square.
void AimRay(RenderDevice& device) {
    device.m_vPickOrigin = D3DXVECTOR3(384.5f, 300.0f, 384.5f);
    device.m_vPickDir = D3DXVECTOR3(0.3f, -1.0f, 0.2f);
}

void BM_SlopedPickRange70(benchmark::State& state) {
    FillGrid();
    BenchScene scene;
    RenderDevice device(640, 480, 32, 0);
    AimRay(device);
    auto* centre = new JGround;  // the scene owns it
    centre->SetZone(1, 1);
    scene.m_pGround[1][1] = centre;
    scene.m_pCurrentGround = centre;
    g_nWindowOriginX = g_nWindowOriginZ = 0;
    D3DXVECTOR3 out;
    for (auto _ : state) {
        scene.IntersectTerrainRay(&out, 384, 384, 70, 0);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 140 * 140);
}
BENCHMARK(BM_SlopedPickRange70);

void BM_BareTriangleLoop(benchmark::State& state) {
    FillGrid();
    const D3DXVECTOR3 origin(384.5f, 300.0f, 384.5f), direction(0.3f, -1.0f, 0.2f);
    for (auto _ : state) {
        int hits = 0;
        for (int gz = 314; gz < 454; ++gz) {
            for (int gx = 314; gx < 454; ++gx) {
                auto h = [](int c, int r) { return WindowHeightGrid[r * kWindowSize + c] * 0.1f; };
                const float x = static_cast<float>(gx), z = static_cast<float>(gz);
                const D3DXVECTOR3 a(x, h(gx, gz), z), b(x, h(gx, gz + 1), z + 1), c(x + 1, h(gx + 1, gz), z),
                    d(x + 1, h(gx + 1, gz + 1), z + 1);
                float u, v, t;
                hits += D3DXIntersectTri(&a, &b, &c, &origin, &direction, &u, &v, &t);
                hits += D3DXIntersectTri(&d, &c, &b, &origin, &direction, &u, &v, &t);
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 140 * 140);
}
BENCHMARK(BM_BareTriangleLoop);

}  // namespace
