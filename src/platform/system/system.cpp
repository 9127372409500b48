/*
 * Gives the program its clocks, sleep, machine facts and random numbers. The clocks, the sleeper
 * and Rand first look for an installed replacement and use the real service only when there is
 * none. The replacements are shared by all threads without a lock, so install them while no other
 * thread is calling. The generator's state is separate for each thread.
 */
#include "platform/system/system.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// A static inside the function is built at first use, so it also works during the start-up of
// other static objects.
std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

std::function<int64_t()>& WallSource() {
    static std::function<int64_t()> source;
    return source;
}

std::function<int()>& RandSource() {
    static std::function<int()> source;
    return source;
}

struct CounterSource {
    std::function<int64_t()> counter;
    int64_t frequency = 0;
};
CounterSource& PerformanceSource() {
    static CounterSource source;
    return source;
}

// Per thread, as the C runtime the game was written for keeps it.
thread_local uint32_t g_rand_state = 1;

}  // namespace

uint32_t GetTickMs() {
    if (auto& source = TickSource()) return source();
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction still holds
    // across the wrap: 5 - 0xFFFFFFFB is 10.
    return static_cast<uint32_t>(ms);
}

int64_t GetWallClockSeconds() {
    if (auto& source = WallSource()) return source();
    return static_cast<int64_t>(std::time(nullptr));
}

std::tm ToLocalTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    // The _r form fills the caller's structure instead of a static one shared between threads.
    localtime_r(&t, &out);
    return out;
}

void SetTickSource(std::function<uint32_t()> source) {
    TickSource() = std::move(source);
}
void SetWallClockSource(std::function<int64_t()> source) {
    WallSource() = std::move(source);
}

namespace {
std::function<void(uint32_t)>& Sleeper() {
    static std::function<void(uint32_t)> sleeper;
    return sleeper;
}
}  // namespace

void SleepMs(uint32_t ms) {
    if (auto& sleeper = Sleeper()) return sleeper(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
void SetSleeper(std::function<void(uint32_t)> sleeper) {
    Sleeper() = std::move(sleeper);
}

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (frequency == nullptr) return false;
    const CounterSource& source = PerformanceSource();
    *frequency = source.counter ? source.frequency : 1000000000;
    // With a replaced frequency of 0 the result is false, but the 0 has been written.
    return *frequency > 0;
}

int64_t QueryPerformanceCounter() {
    if (const CounterSource& source = PerformanceSource(); source.counter) return source.counter();
    using namespace std::chrono;
    // Nanoseconds match the frequency of 1000000000 reported for the real counter.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetPerformanceCounterSource(std::function<int64_t()> counter, int64_t frequency) {
    PerformanceSource() = CounterSource{std::move(counter), frequency};
}

uint64_t GetTotalPhysicalMemoryKB() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // The total is in units of mem_unit bytes: 2097152 units of 4096 bytes are 8388608 KB.
    return static_cast<uint64_t>(info.totalram) * info.mem_unit / 1024;
}

int GetProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

void SRand(uint32_t seed) {
    g_rand_state = seed;
}

int Rand() {
    // The mask keeps a replacement in range, so -1 becomes 32767. The thread's own state does not
    // advance.
    if (auto& source = RandSource()) return source() & RAND_MAX_VALUE;
    // Unsigned arithmetic wraps at 2^32 as the sequence needs. From state 1 the next is 2745024,
    // and its upper half gives 41.
    g_rand_state = g_rand_state * 214013u + 2531011u;
    return static_cast<int>((g_rand_state >> 16) & 0x7FFF);
}

void SetRandSource(std::function<int()> source) {
    RandSource() = std::move(source);
}

}  // namespace platform
