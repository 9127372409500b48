// Time, sleeping, machine facts and the one pseudo-random generator of the program.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick. Compare two ticks
// only by unsigned subtraction.
uint32_t GetTickMs();

// Seconds since the Unix epoch (the wall clock).
int64_t GetWallClockSeconds();

// Broken-down local time of the given wall-clock seconds, in the process's time zone.
std::tm ToLocalTime(int64_t seconds);

// Tests replace the clocks; an empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);
void SetWallClockSource(std::function<int64_t()> source);

// Blocks the calling thread. Tests replace the sleeper (an empty function restores the real one).
void SleepMs(uint32_t ms);
void SetSleeper(std::function<void(uint32_t)> sleeper);

// The high-resolution counter: counts since an arbitrary start and counts per second. The frequency
// query fails (false) on a machine without such a counter.
bool QueryPerformanceFrequency(int64_t* frequency);
int64_t QueryPerformanceCounter();
// Tests replace the counter: `counter` gives the counts, `frequency` the counts per second (0 for a
// machine without a counter). An empty function restores the real one.
void SetPerformanceCounterSource(std::function<int64_t()> counter, int64_t frequency);

// Total physical memory of the machine in kilobytes (0 when it cannot be read).
uint64_t GetTotalPhysicalMemoryKB();
int GetProcessorCount();

// The MSVC-compatible generator: x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF. One state per
// thread, seeded with 1 until SRand is called on that thread. Game code uses nothing else.
void SRand(uint32_t seed);
int Rand();
inline constexpr int RAND_MAX_VALUE = 0x7FFF;

// Tests script the generator; an empty function restores the real one.
void SetRandSource(std::function<int()> source);

}  // namespace platform
