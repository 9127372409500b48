// Buff records through the whole dispatch chain, on the world scene headless (the recording
// device): 200 characters in view each take a record of 20 buffs whose effects start, and take the
// same record again while the effects run (their times renewed). Each record goes through the
// road's zeroed copy, as the connection hands it on. The counters give microseconds per record and
// the 200 records' share of a 16.7 ms frame (aim: below 0.25).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench_recording.h"
#include "data/skill_record.h"
#include "platform/system/system.h"
#include "support/writers/headless_world.h"
#include "support/writers/world_message_writers.h"

namespace {

namespace ts = test_support;
using World = ts::HeadlessWorld;
using Message = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 200;
constexpr int kBuffs = 20;
constexpr int kFirstBuff = 1000;
constexpr double kFrameSeconds = 0.0167;

uint16_t CharacterId(int i) {
    return static_cast<uint16_t>(i < kCharacters / 2 ? 100 + i : 3100 + i - kCharacters / 2);
}

struct Traffic {
    std::vector<Message> spawns, buffs, cleared, removals;

    Traffic() {
        for (int b = 0; b < kBuffs; ++b) {
            SkillRecord& skill = g_SkillData[kFirstBuff + b];
            skill.nField0 = b;
            skill.nField408 = 100 + b;  // the buff's effect
            skill.nField224 = b % 7;
        }
        const auto end = static_cast<uint32_t>(platform::GetWallClockSeconds() + 600);
        for (int i = 0; i < kCharacters; ++i) {
            const float x = World::kOwnX + static_cast<float>(i % 20) - 10;
            const float z = World::kOwnZ + static_cast<float>(i / 20) - 5;
            const uint16_t id = CharacterId(i);
            if (id < 2048)
                spawns.push_back(ts::SpawnObjectMessage({.id = id, .name = "Walker", .x = x, .z = z}));
            else
                spawns.push_back(
                    ts::SpawnObjectShortMessage({.id = id, .x = x, .z = z, .max_hp = 200, .hp = 200}, 12));
            ts::BuffFields fields{.id = id};
            for (int b = 0; b < kBuffs; ++b) {
                // Spread over the three lists as the server fills them.
                const auto entry = static_cast<size_t>(b % 3 * 20 + b / 3);
                fields.skills[entry] = static_cast<int16_t>(kFirstBuff + b);
                fields.ends[entry] = end + static_cast<uint32_t>(b);
            }
            buffs.push_back(ts::BuffRecordMessage(fields));
            cleared.push_back(ts::BuffRecordMessage({.id = id}));
            removals.push_back(ts::RemoveObjectMessage(id, 0));
        }
    }
};

struct Bench {
    BenchFolder folder{"buff-records"};
    World world{MakeRecordingDevice(1024, 768)};
    Traffic traffic;
    Bench() { Deliver(traffic.spawns); }
    void Deliver(const std::vector<Message>& messages) {
        for (const Message& m : messages) world.Deliver(m);
    }
};

Bench& TheBench() {
    static Bench* bench = new Bench;
    return *bench;
}

template <typename After>
void Measure(benchmark::State& state, After after) {
    Bench& b = TheBench();
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        b.Deliver(b.traffic.buffs);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        after(b);
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us/record"] = seconds * 1e6 / (iterations * kCharacters);
    state.counters["frame_share"] = seconds / iterations / kFrameSeconds;
}

// Every effect starts: the characters carried no buffs before.
void BM_BuffRecordsStart(benchmark::State& state) {
    Measure(state, [](Bench& b) { b.Deliver(b.traffic.cleared); });
}
BENCHMARK(BM_BuffRecordsStart)->Unit(benchmark::kMicrosecond);

// Every effect runs already and has its time renewed.
void BM_BuffRecordsRenew(benchmark::State& state) {
    TheBench().Deliver(TheBench().traffic.buffs);
    Measure(state, [](Bench&) {});
    TheBench().Deliver(TheBench().traffic.cleared);
}
BENCHMARK(BM_BuffRecordsRenew)->Unit(benchmark::kMicrosecond);

}  // namespace
