#include "data/table_scramble.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/wide_clones.h"

// The passes below are bound by how fast bytes move: on x86-64 they use the SSE2 every such
// processor has, and the plain descrambling pass also gets an AVX2 form chosen at run time.

namespace table_scramble {
namespace {

using Bytes32 = uint8_t __attribute__((vector_size(32)));

// Patterns shorter than this are repeated so that each pass over the block runs in long chunks.
constexpr size_t kMinPatternLength = 4096;

VEYL_WIDE_CLONES void AddChunk(uint8_t* data, const uint8_t* pattern, size_t n, bool subtract) {
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        Bytes32 a, b;
        std::memcpy(&a, data + i, 32);
        std::memcpy(&b, pattern + i, 32);
        a = subtract ? a - b : a + b;
        std::memcpy(data + i, &a, 32);
    }
    for (; i < n; ++i) data[i] = static_cast<uint8_t>(subtract ? data[i] - pattern[i] : data[i] + pattern[i]);
}

// A scheme's pattern is given by a filler: fill(out, start, n) writes the bytes the scheme adds at
// positions start .. start + n - 1. Fillers count their key index and position as they go, with no
// division per byte.
struct KeyedFill {
    std::span<const uint8_t> key;
    void operator()(uint8_t* out, size_t start, size_t n) const {
        size_t k = start % key.size();
        uint8_t position = static_cast<uint8_t>(start);
        for (size_t i = 0; i < n; ++i, ++position) {
            out[i] = static_cast<uint8_t>(key[k] + position);
            if (++k == key.size()) k = 0;
        }
    }
};

struct KeyedProductFill {
    std::span<const uint8_t> key;
    void operator()(uint8_t* out, size_t start, size_t n) const {
        size_t k = start % key.size();
        uint8_t position = static_cast<uint8_t>(start);
        for (size_t i = 0; i < n; ++i, ++position) {
            out[i] = static_cast<uint8_t>(key[k] * position);
            if (++k == key.size()) k = 0;
        }
    }
};

void FiveFill(uint8_t* out, size_t start, size_t n) {
    uint8_t r = static_cast<uint8_t>(start % 5);
    for (size_t i = 0; i < n; ++i) {
        out[i] = r;
        if (++r == 5) r = 0;
    }
}

void PositionFill(uint8_t* out, size_t start, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(start + i);
}

void SaleFill(uint8_t* out, size_t start, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        size_t p = start + i;
        out[i] = static_cast<uint8_t>(p + (p & 3));
    }
}

// A scheme's pattern repeated to a multiple of its period of at least kMinPatternLength bytes, so
// that applying it to a block runs in long chunks of a plain vector add.
class RepeatedPattern {
public:
    template <typename Fill>
    RepeatedPattern(size_t period, const Fill& fill)
        : bytes_(period * std::max<size_t>(1, (kMinPatternLength + period - 1) / period)) {
        fill(bytes_.data(), 0, bytes_.size());
    }

    // data[i] -/+= pattern[(start + i) mod period].
    void Apply(uint8_t* data, size_t n, size_t start, bool subtract) const {
        size_t pos = start % bytes_.size();
        while (n > 0) {
            size_t take = std::min(n, bytes_.size() - pos);
            AddChunk(data, bytes_.data() + pos, take, subtract);
            data += take;
            n -= take;
            pos = 0;
        }
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Applies a scheme to a whole block whose first byte is at position `start`.
template <typename Fill>
void ApplyPattern(std::span<uint8_t> block, size_t period, size_t start, bool subtract, const Fill& fill) {
    size_t n = block.size();
    if (n == 0 || period == 0) return;
    if (n < period) {  // shorter than one period: the pattern of just these positions
        std::vector<uint8_t> pattern(n);
        fill(pattern.data(), start, n);
        AddChunk(block.data(), pattern.data(), n, subtract);
        return;
    }
    RepeatedPattern(period, fill).Apply(block.data(), n, start, subtract);
}

// An empty key would divide by zero; it acts as a single zero byte (callers refuse it earlier).
constexpr uint8_t kZero = 0;
std::span<const uint8_t> UsableKey(std::span<const uint8_t> key) {
    return key.empty() ? std::span<const uint8_t>(&kZero, 1) : key;
}

size_t KeyPeriod(std::span<const uint8_t> key) {
    return std::lcm(key.size(), size_t{256});
}

// Most tables share one key: its repeated pattern is made once per thread and kept.
const RepeatedPattern& KeyedPattern(std::span<const uint8_t> key) {
    thread_local std::vector<uint8_t> cached_key;
    thread_local std::unique_ptr<RepeatedPattern> cached;
    if (!cached || !std::equal(key.begin(), key.end(), cached_key.begin(), cached_key.end())) {
        cached = std::make_unique<RepeatedPattern>(KeyPeriod(key), KeyedFill{key});
        cached_key.assign(key.begin(), key.end());
    }
    return *cached;
}

void Keyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position, bool subtract) {
    key = UsableKey(key);
    if (block.size() < KeyPeriod(key)) {
        ApplyPattern(block, KeyPeriod(key), position, subtract, KeyedFill{key});
        return;
    }
    KeyedPattern(key).Apply(block.data(), block.size(), position, subtract);
}

void KeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key, bool subtract) {
    key = UsableKey(key);
    ApplyPattern(block, KeyPeriod(key), 0, subtract, KeyedProductFill{key});
}

// Sum of (byte ^ flip) over a range: sixteen bytes at a time with the SSE2 sum of absolute
// differences where there is one, else eight at a time in 16-bit lanes.
uint64_t SumBytes(const uint8_t* p, size_t n, uint8_t flip) {
    uint64_t total = 0;
#if defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i flip16 = _mm_set1_epi8(static_cast<char>(flip));
    __m128i acc = zero;
    for (; n >= 16; n -= 16, p += 16) {
        __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), flip16);
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, zero));
    }
    total += static_cast<uint64_t>(_mm_cvtsi128_si64(acc)) +
             static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
#endif
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    const uint64_t flip8 = 0x0101010101010101ull * flip;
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

// data[i] -= pattern[i], and the sum of the results where mask[i] is 0xFF: the descrambling and
// the checksum of a record table in one touch of each byte. The tail (and the form without SSE2).
uint64_t SubtractAndSumTail(uint8_t* data, const uint8_t* pattern, const uint8_t* mask, size_t n) {
    uint64_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        uint8_t v = static_cast<uint8_t>(data[i] - pattern[i]);
        data[i] = v;
        total += v & mask[i];
    }
    return total;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) uint64_t SubtractAndSumAvx2(uint8_t* data, const uint8_t* pattern,
                                                            const uint8_t* mask, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i acc = zero;
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i v = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(data + i), v);
        v = _mm256_and_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i)));
        acc = _mm256_add_epi64(acc, _mm256_sad_epu8(v, zero));
    }
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] +
           SubtractAndSumTail(data + i, pattern + i, mask + i, n - i);
}

uint64_t SubtractAndSumSse2(uint8_t* data, const uint8_t* pattern, const uint8_t* mask, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(data + i), v);
        v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, zero));
    }
    return static_cast<uint64_t>(_mm_cvtsi128_si64(acc)) +
           static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc))) +
           SubtractAndSumTail(data + i, pattern + i, mask + i, n - i);
}
#endif

uint64_t SubtractAndSum(uint8_t* data, const uint8_t* pattern, const uint8_t* mask, size_t n) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? SubtractAndSumAvx2(data, pattern, mask, n) : SubtractAndSumSse2(data, pattern, mask, n);
#else
    return SubtractAndSumTail(data, pattern, mask, n);
#endif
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
    ApplyPattern(block, 5, 0, true, FiveFill);
}
void ScrambleFive(std::span<uint8_t> block) {
    ApplyPattern(block, 5, 0, false, FiveFill);
}
void UnscramblePosition(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, true, PositionFill);
}
void ScramblePosition(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, false, PositionFill);
}
void UnscrambleSale(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, true, SaleFill);
}
void ScrambleSale(std::span<uint8_t> block) {
    ApplyPattern(block, 256, 0, false, SaleFill);
}

void Complement(std::span<uint8_t> block) {
    // 255 - x is x with every bit inverted.
    uint8_t* data = block.data();
    size_t n = block.size();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        Bytes32 a;
        std::memcpy(&a, data + i, 32);
        a = ~a;
        std::memcpy(data + i, &a, 32);
    }
    for (; i < n; ++i) data[i] = static_cast<uint8_t>(~data[i]);
}

namespace {

// The o * r terms of the record checksum add up to (sum of the covered offsets) * (sum of the
// record numbers), so only the byte sum needs a pass over the records.
uint32_t ChecksumFromByteSum(uint64_t bytes, size_t count, size_t record_size, size_t first_offset) {
    uint32_t offsets =
        static_cast<uint32_t>((first_offset + record_size - 1) * (record_size - first_offset) / 2);
    uint32_t numbers = static_cast<uint32_t>(static_cast<uint64_t>(count) * (count - (count > 0)) / 2);
    return static_cast<uint32_t>(bytes) + offsets * numbers;
}

uint64_t CoveredByteSum(const uint8_t* records, size_t count, size_t record_size, size_t first_offset) {
    uint64_t bytes = 0;
    for (size_t r = 0; r < count; ++r)
        bytes += SumBytes(records + r * record_size + first_offset, record_size - first_offset, 0);
    return bytes;
}

}  // namespace

uint32_t RecordChecksum(std::span<const uint8_t> records, size_t record_size, size_t first_offset) {
    if (record_size == 0 || first_offset >= record_size) return 0;
    size_t count = records.size() / record_size;
    return ChecksumFromByteSum(CoveredByteSum(records.data(), count, record_size, first_offset), count,
                               record_size, first_offset);
}

uint32_t UnscrambleKeyedRecords(std::span<uint8_t> records, std::span<const uint8_t> key, size_t record_size,
                                size_t first_offset) {
    if (record_size == 0 || first_offset >= record_size) {
        UnscrambleKeyed(records, key);
        return 0;
    }
    key = UsableKey(key);
    const RepeatedPattern& repeated = KeyedPattern(key);
    const std::vector<uint8_t>& pattern = repeated.Bytes();
    // A few records at a time, with a mask that picks the covered offsets of each record.
    constexpr size_t kChunkBytes = 32 * 1024;
    size_t per_chunk = std::max<size_t>(1, kChunkBytes / record_size);
    std::vector<uint8_t> mask(per_chunk * record_size, 0xFF);
    for (size_t r = 0; r < per_chunk; ++r) std::memset(mask.data() + r * record_size, 0, first_offset);
    size_t count = records.size() / record_size;
    uint8_t* data = records.data();
    uint64_t bytes = 0;
    for (size_t r = 0; r < count; r += per_chunk) {
        size_t n = std::min(per_chunk, count - r) * record_size;
        size_t pos = (r * record_size) % pattern.size();
        for (size_t done = 0; done < n; pos = 0) {
            size_t take = std::min(n - done, pattern.size() - pos);
            bytes +=
                SubtractAndSum(data + r * record_size + done, pattern.data() + pos, mask.data() + done, take);
            done += take;
        }
    }
    size_t whole = count * record_size;
    repeated.Apply(data + whole, records.size() - whole, whole, true);
    return ChecksumFromByteSum(bytes, count, record_size, first_offset);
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
