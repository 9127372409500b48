// Counts the program's allocations through the global operator new, for the benchmarks that report
// how many allocations their hot path makes. Include it in one source file of a benchmark program
// (it replaces the global allocation functions of that program).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_allocations {

inline std::atomic<long> g_count{0};

// Out of line, so the compiler does not pair an inlined free with the new at a call site.
[[gnu::noinline]] inline void Release(void* p) noexcept {
    std::free(p);
}

inline long Count() {
    return g_count.load(std::memory_order_relaxed);
}

}  // namespace bench_allocations

void* operator new(std::size_t size) {
    bench_allocations::g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench_allocations::g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    bench_allocations::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    bench_allocations::Release(p);
}
void operator delete[](void* p) noexcept {
    bench_allocations::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    bench_allocations::Release(p);
}
