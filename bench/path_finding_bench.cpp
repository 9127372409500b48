// FindPath on a search window of 4096 x 384 cells, as the in-game scene calls it for every
// automatic walk: a clear line of 300 cells, a detour around a wall of 60 cells, and a goal inside
// a ring that ends the search at its iteration cap (the worst a single call can cost). Each case
// reports its time as a fraction of a 16.7 ms frame and the allocations of one call.
#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_counter.h"
#include "navigation/path_finding.h"
#include "support/writers/terrain_window.h"

namespace {

constexpr double kFrameSeconds = 0.0167;

enum class Case { kClearLine, kWallDetour, kCappedSearch };

void BM_FindPath(benchmark::State& state, Case which) {
    test_support::TerrainWindow terrain;
    JPathGridMap map;
    map.SetSize(4096, 384);
    int x0 = 295, y0 = 300, x1 = 305, y1 = 300;
    switch (which) {
        case Case::kClearLine:
            x0 = 200;
            x1 = 500;
            break;
        case Case::kWallDetour:
            terrain.Wall(300, 250, 300, 309);
            break;
        case Case::kCappedSearch:
            terrain.Ring(300, 300, 40);
            x0 = 200;
            x1 = 300;
            break;
    }
    PathResult result;
    FindPath(result, map, x0, y0, x1, y1);
    const bool expected = which == Case::kClearLine    ? result.m_bFound && result.m_bStraight
                          : which == Case::kWallDetour ? result.m_bFound && !result.m_bStraight
                                                       : !result.m_bFound;
    if (!expected) {
        state.SkipWithError("the terrain does not give the case's result");
        return;
    }
    const long allocations_before = bench_allocations::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FindPath(result, map, x0, y0, x1, y1);
        benchmark::DoNotOptimize(result.m_Points.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double calls = static_cast<double>(state.iterations());
    state.counters["frame_fraction"] = seconds / calls / kFrameSeconds;
    state.counters["allocs/call"] =
        static_cast<double>(bench_allocations::Count() - allocations_before) / calls;
    state.counters["points"] = static_cast<double>(result.m_Points.size());
}

BENCHMARK_CAPTURE(BM_FindPath, clear_line_300, Case::kClearLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, wall_detour_60, Case::kWallDetour)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, capped_search, Case::kCappedSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
