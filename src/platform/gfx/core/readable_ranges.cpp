/*
 * Keeps a process-wide, mutex-guarded map from block start to size, and answers how many bytes
 * remain after a pointer by finding the block it falls in.
 */
#include "platform/gfx/core/readable_ranges.h"

#include <map>
#include <mutex>

namespace platform::gfx::core {
namespace {

struct Ranges {
    std::mutex mutex;
    std::map<uintptr_t, size_t> blocks;  // begin -> size
};

Ranges& GetRanges() {
    static Ranges ranges;
    return ranges;
}

}  // namespace

void RegisterReadableRange(const void* begin, size_t size) {
    Ranges& r = GetRanges();
    std::lock_guard lock(r.mutex);
    r.blocks[reinterpret_cast<uintptr_t>(begin)] = size;
}

void UnregisterReadableRange(const void* begin) {
    Ranges& r = GetRanges();
    std::lock_guard lock(r.mutex);
    r.blocks.erase(reinterpret_cast<uintptr_t>(begin));
}

size_t ReadableBytesFrom(const void* pointer) {
    auto p = reinterpret_cast<uintptr_t>(pointer);
    Ranges& r = GetRanges();
    std::lock_guard lock(r.mutex);
    auto it = r.blocks.upper_bound(p);
    // upper_bound gives the first block starting after p, so only the one before it can hold p.
    // With 0x40 bytes at 0x1000, 0x1010 yields 0x30.
    if (it == r.blocks.begin()) return SIZE_MAX;
    --it;
    if (p - it->first >= it->second) return SIZE_MAX;
    return it->second - (p - it->first);
}

}  // namespace platform::gfx::core
