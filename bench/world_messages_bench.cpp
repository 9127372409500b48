// The game server's busiest traffic in the world through the whole dispatch chain, on the world
// scene headless (the recording device): 200 characters coming into view, 2000 moves, 2000
// hit-point messages and 500 action results (half of them delayed), each kind on its own and all of
// them as one burst. Each message goes through the road's zeroed copy, as the connection hands it
// on. The counters give microseconds per message and the burst's share of a 16.7 ms frame (aim:
// below 0.25).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_recording.h"
#include "support/writers/headless_world.h"
#include "support/writers/world_message_writers.h"

namespace {

namespace ts = test_support;
using World = ts::HeadlessWorld;
using Message = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 200;
constexpr int kMoves = 2000;
constexpr int kVitals = 2000;
constexpr int kActions = 500;
constexpr double kFrameSeconds = 0.0167;

// Characters 100..199 (players) and 3100..3199 (monsters) on a ring around the own character.
uint16_t CharacterId(int i) {
    return static_cast<uint16_t>(i < kCharacters / 2 ? 100 + i : 3100 + i - kCharacters / 2);
}

struct Traffic {
    std::vector<Message> spawns, removals, moves, vitals, actions;

    Traffic() {
        for (int i = 0; i < kCharacters; ++i) {
            const float x = World::kOwnX + static_cast<float>(i % 20) - 10;
            const float z = World::kOwnZ + static_cast<float>(i / 20) - 5;
            const uint16_t id = CharacterId(i);
            if (id < 2048)
                spawns.push_back(
                    ts::SpawnObjectMessage({.id = id, .name = "Walker", .x = x, .z = z, .guild = "Oaks"}));
            else
                spawns.push_back(
                    ts::SpawnObjectShortMessage({.id = id, .x = x, .z = z, .max_hp = 200, .hp = 200}, 12));
            removals.push_back(ts::RemoveObjectMessage(id, 0));
        }
        for (int i = 0; i < kMoves; ++i) {
            const float step = static_cast<float>(i % 7);
            moves.push_back(ts::ObjectMoveMessage(
                {.id = CharacterId(i % kCharacters), .x = World::kOwnX + step, .z = World::kOwnZ - step}));
        }
        for (int i = 0; i < kVitals; ++i) {
            vitals.push_back(ts::HpMpMessage({.id = CharacterId(i % kCharacters),
                                              .max_hp = 200,
                                              .hp = 200 - i % 150,
                                              .display_mode = i % 2}));
        }
        for (int i = 0; i < kActions; ++i) {
            ts::ObjectActionFields action{.sender = CharacterId(i % kCharacters),
                                          .skill = static_cast<int16_t>(i % 2),
                                          .delay = i % 2 == 0 ? 0u : 300u};
            action.entries[0].id = action.sender;
            action.entries[1] = {.id = CharacterId((i + 1) % kCharacters), .damage = 5, .hp_after = 150};
            actions.push_back(i % 4 < 2 ? ts::ObjectActionMessage(action)
                                        : ts::ObjectActionShortMessage(action));
        }
    }
};

struct Bench {
    BenchFolder folder{"world-messages"};
    World world{MakeRecordingDevice(1024, 768)};
    Traffic traffic;
};

Bench& TheBench() {
    static Bench* bench = new Bench;
    return *bench;
}

void Deliver(World& world, const std::vector<Message>& messages) {
    for (const Message& m : messages) world.Deliver(m);
}

// Times `timed` once an iteration; `after` (untimed) puts the world back for the next one. The
// counters: microseconds per message and the iteration's share of a frame.
template <typename Timed, typename After>
void Measure(benchmark::State& state, int messages, Timed timed, After after) {
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        timed();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        after();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us/message"] = seconds * 1e6 / (iterations * messages);
    state.counters["frame_share"] = seconds / iterations / kFrameSeconds;
}

void BM_Spawns(benchmark::State& state) {
    Bench& b = TheBench();
    Measure(
        state, kCharacters, [&] { Deliver(b.world, b.traffic.spawns); },
        [&] { Deliver(b.world, b.traffic.removals); });
}
BENCHMARK(BM_Spawns)->Unit(benchmark::kMicrosecond);

// The characters stand in view for the messages about them.
template <std::vector<Message> Traffic::*kMessages, int kCount>
void BM_AboutCharacters(benchmark::State& state) {
    Bench& b = TheBench();
    Deliver(b.world, b.traffic.spawns);
    Measure(
        state, kCount, [&] { Deliver(b.world, b.traffic.*kMessages); }, [&] { b.world.Step(400); });
    Deliver(b.world, b.traffic.removals);
}
BENCHMARK(BM_AboutCharacters<&Traffic::moves, kMoves>)->Name("BM_Moves")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AboutCharacters<&Traffic::vitals, kVitals>)->Name("BM_Vitals")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AboutCharacters<&Traffic::actions, kActions>)
    ->Name("BM_ActionResults")
    ->Unit(benchmark::kMicrosecond);

// Everything in one burst, as a busy moment brings it between two frames.
void BM_Burst(benchmark::State& state) {
    Bench& b = TheBench();
    Measure(
        state, kCharacters + kMoves + kVitals + kActions,
        [&] {
            Deliver(b.world, b.traffic.spawns);
            Deliver(b.world, b.traffic.moves);
            Deliver(b.world, b.traffic.vitals);
            Deliver(b.world, b.traffic.actions);
        },
        [&] {
            b.world.Step(400);
            Deliver(b.world, b.traffic.removals);
        });
}
BENCHMARK(BM_Burst)->Unit(benchmark::kMillisecond);

}  // namespace
