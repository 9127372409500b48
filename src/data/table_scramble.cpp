#include "data/table_scramble.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace table_scramble {
namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Patterns shorter than this are repeated so that each pass over the block runs in long chunks.
constexpr size_t kMinPatternLength = 4096;

void AddChunk(uint8_t* data, const uint8_t* pattern, size_t n, bool subtract) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, data + i, 16);
        std::memcpy(&b, pattern + i, 16);
        a = subtract ? a - b : a + b;
        std::memcpy(data + i, &a, 16);
    }
    for (; i < n; ++i) data[i] = static_cast<uint8_t>(subtract ? data[i] - pattern[i] : data[i] + pattern[i]);
}

// data[i] -/+= pattern_byte((start + i) mod period) for the whole block. The pattern is built once
// per call and applied chunk by chunk, which keeps the inner loop a plain vector add.
template <typename PatternByte>
void ApplyPattern(std::span<uint8_t> block, size_t period, size_t start, bool subtract, PatternByte pattern_byte) {
    size_t n = block.size();
    if (n == 0 || period == 0) return;
    uint8_t* data = block.data();
    if (n < period) {
        size_t j = start % period;
        for (size_t i = 0; i < n; ++i) {
            uint8_t p = pattern_byte(j);
            data[i] = static_cast<uint8_t>(subtract ? data[i] - p : data[i] + p);
            if (++j == period) j = 0;
        }
        return;
    }
    size_t length = period * std::max<size_t>(1, (kMinPatternLength + period - 1) / period);
    std::vector<uint8_t> pattern(length);
    for (size_t j = 0; j < length; ++j) pattern[j] = pattern_byte(j % period);
    size_t pos = start % length;
    while (n > 0) {
        size_t take = std::min(n, length - pos);
        AddChunk(data, pattern.data() + pos, take, subtract);
        data += take;
        n -= take;
        pos = 0;
    }
}

// An empty key would divide by zero; it acts as a single zero byte (callers refuse it earlier).
constexpr uint8_t kZero = 0;
std::span<const uint8_t> UsableKey(std::span<const uint8_t> key) {
    return key.empty() ? std::span<const uint8_t>(&kZero, 1) : key;
}

void Keyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position, bool subtract) {
    key = UsableKey(key);
    size_t period = std::lcm(key.size(), size_t{256});
    ApplyPattern(block, period, position, subtract,
                 [&](size_t j) { return static_cast<uint8_t>(key[j % key.size()] + j); });
}

void KeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key, bool subtract) {
    key = UsableKey(key);
    size_t period = std::lcm(key.size(), size_t{256});
    ApplyPattern(block, period, 0, subtract,
                 [&](size_t j) { return static_cast<uint8_t>(key[j % key.size()] * j); });
}

uint8_t FiveByte(size_t j) {
    return static_cast<uint8_t>(j % 5);
}
uint8_t PositionByte(size_t j) {
    return static_cast<uint8_t>(j);
}
uint8_t SaleByte(size_t j) {
    return static_cast<uint8_t>(j + j % 4);
}

// Sum of (byte ^ flip) over a range, eight bytes at a time in 16-bit lanes.
uint64_t SumBytes(const uint8_t* p, size_t n, uint8_t flip) {
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    const uint64_t flip8 = 0x0101010101010101ull * flip;
    uint64_t total = 0;
    while (n >= 8) {
        // Each step adds at most 2 * 255 to a 16-bit lane; 128 steps stay below 65536.
        size_t words = std::min<size_t>(n / 8, 128);
        uint64_t lanes = 0;
        for (size_t w = 0; w < words; ++w, p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            v ^= flip8;
            lanes += (v & kLow) + ((v >> 8) & kLow);
        }
        lanes = (lanes & 0x0000FFFF0000FFFFull) + ((lanes >> 16) & 0x0000FFFF0000FFFFull);
        total += (lanes & 0xFFFFFFFFull) + (lanes >> 32);
        n -= words * 8;
    }
    for (; n > 0; --n, ++p) total += static_cast<uint8_t>(*p ^ flip);
    return total;
}

}  // namespace

void UnscrambleKeyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position) {
    Keyed(block, key, position, true);
}
void ScrambleKeyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position) {
    Keyed(block, key, position, false);
}
void UnscrambleKeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key) {
    KeyedProduct(block, key, true);
}
void ScrambleKeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key) {
    KeyedProduct(block, key, false);
}
void UnscrambleFive(std::span<uint8_t> block) {
    ApplyPattern(block, 5, 0, true, FiveByte);
}
void ScrambleFive(std::span<uint8_t> block) {
    ApplyPattern(block, 5, 0, false, FiveByte);
}
void UnscramblePosition(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, true, PositionByte);
}
void ScramblePosition(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, false, PositionByte);
}
void UnscrambleSale(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, true, SaleByte);
}
void ScrambleSale(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, false, SaleByte);
}

void Complement(std::span<uint8_t> block) {
    // 255 - x is x with every bit inverted.
    uint8_t* data = block.data();
    size_t n = block.size();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes16 a;
        std::memcpy(&a, data + i, 16);
        a = ~a;
        std::memcpy(data + i, &a, 16);
    }
    for (; i < n; ++i) data[i] = static_cast<uint8_t>(~data[i]);
}

uint32_t RecordChecksum(std::span<const uint8_t> records, size_t record_size, size_t first_offset) {
    if (record_size == 0 || first_offset >= record_size) return 0;
    size_t count = records.size() / record_size;
    uint64_t bytes = 0;
    for (size_t r = 0; r < count; ++r)
        bytes += SumBytes(records.data() + r * record_size + first_offset, record_size - first_offset, 0);
    // The o * r terms add up to (sum of the covered offsets) * (sum of the record numbers).
    uint32_t offsets = static_cast<uint32_t>((first_offset + record_size - 1) * (record_size - first_offset) / 2);
    uint32_t numbers = static_cast<uint32_t>(static_cast<uint64_t>(count) * (count - (count > 0)) / 2);
    return static_cast<uint32_t>(bytes) + offsets * numbers;
}

int32_t SignedByteSum(std::span<const uint8_t> bytes) {
    // A signed byte is (b ^ 0x80) - 128.
    uint64_t flipped = SumBytes(bytes.data(), bytes.size(), 0x80);
    return static_cast<int32_t>(static_cast<uint32_t>(flipped - 128ull * bytes.size()));
}

uint32_t ByteSum(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(SumBytes(bytes.data(), bytes.size(), 0));
}

}  // namespace table_scramble
