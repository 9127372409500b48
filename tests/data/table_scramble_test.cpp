/*
 * Checks the byte schemes and sums used on the data tables, each from several sides. Fixed vectors
 * and plain formulas pin what is subtracted at a position, while round trips set the scrambling
 * writers of the test support against the descrambling functions. Descrambling works in place on a
 * span, so tests that need the stored bytes again hand over a copy. The record checksum is taken
 * over plain bytes, which is why it follows descrambling or is fused with it.
 */
#include "data/table_scramble.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/writers/table_writers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using table_scramble::ChecksumAccepted;
using table_scramble::RecordChecksum;

// A linear congruential generator that wraps at 32 bits, so one seed gives the same bytes in each
// run. Bits 16 to 23 are taken because the low bits of such a generator repeat after few steps.
Bytes RandomBytes(size_t n, uint32_t seed) {
    Bytes out(n);
    for (uint8_t& b : out) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return out;
}

const Bytes kKey = {3, 250, 7};

// Stored bytes of an all-zero plain block: what each scheme adds at positions 0 to 5, and at 256.
TEST(TableScrambleTest, FixedVectors) {
    struct Case {
        const char* name;
        std::function<void(std::span<uint8_t>)> unscramble;
        Bytes first_six;
        uint8_t at_256;
    };
    // Keyed stores key[i % 3] + i: position 4 gives 250 + 4 = 254, and 256 gives 250 + 256 = 506,
    // which is 250 in a byte. The product at position 4 is 250 * 4 = 1000, or 232. Sale adds i + i
    // % 4, so position 5 holds 5 + 1 = 6.
    const Case cases[] = {
        {"keyed", [](auto b) { table_scramble::UnscrambleKeyed(b, kKey); }, {3, 251, 9, 6, 254, 12}, 250},
        {"keyed product",
         [](auto b) { table_scramble::UnscrambleKeyedProduct(b, kKey); },
         {0, 250, 14, 9, 232, 35},
         0},
        {"five", [](auto b) { table_scramble::UnscrambleFive(b); }, {0, 1, 2, 3, 4, 0}, 1},
        {"position", [](auto b) { table_scramble::UnscramblePosition(b); }, {0, 1, 2, 3, 4, 5}, 0},
        {"complement", [](auto b) { table_scramble::Complement(b); }, {255, 255, 255, 255, 255, 255}, 255},
        {"sale", [](auto b) { table_scramble::UnscrambleSale(b); }, {0, 2, 4, 6, 4, 6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stored(300, 0);
        std::copy(c.first_six.begin(), c.first_six.end(), stored.begin());
        stored[256] = c.at_256;
        // Only the bytes set above are checked; the others were not scrambled.
        c.unscramble(stored);
        for (size_t i : {0, 1, 2, 3, 4, 5, 256}) EXPECT_EQ(stored[i], 0) << "byte " << i;
    }
}

// The fast periodic passes against the defining formulas, across period boundaries of real key
// lengths (lcm(L, 256) is 27,392 for 107 bytes).
TEST(TableScrambleTest, MatchesFormulaAcrossPeriods) {
    for (int length : {107, 102, 67, 60}) {
        SCOPED_TRACE(length);
        Bytes key = RandomBytes(static_cast<size_t>(length), 7u + length);
        // Empty input, lengths on both sides of the byte wrap, then one and two full periods of
        // the 107-byte key with a rest: 70001 is 2 * 27392 + 15217.
        for (size_t n : {size_t{0}, size_t{1}, size_t{255}, size_t{257}, size_t{27392 + 33}, size_t{70001}}) {
            Bytes stored = RandomBytes(n, static_cast<uint32_t>(n));
            Bytes keyed = stored, product = stored, sale = stored;
            table_scramble::UnscrambleKeyed(keyed, key);
            table_scramble::UnscrambleKeyedProduct(product, key);
            table_scramble::UnscrambleSale(sale);
            for (size_t i = 0; i < n; ++i) {
                // The difference may wrap below zero; the cast keeps the low byte, which is the
                // result modulo 256.
                ASSERT_EQ(keyed[i], static_cast<uint8_t>(stored[i] - key[i % key.size()] - i)) << i;
                ASSERT_EQ(product[i], static_cast<uint8_t>(stored[i] - key[i % key.size()] * i)) << i;
                ASSERT_EQ(sale[i], static_cast<uint8_t>(stored[i] - (i + i % 4))) << i;
            }
        }
    }
}

TEST(TableScrambleTest, RoundTrips) {
    Bytes key = test_support::SampleTableKey();
    Bytes plain = RandomBytes(100000, 99);
    using test_support::Complemented;
    struct Case {
        const char* name;
        Bytes stored;
        std::function<void(std::span<uint8_t>)> unscramble;
    };
    const Case cases[] = {
        {"keyed", test_support::ScrambledKeyed(plain, key),
         [&](auto b) { table_scramble::UnscrambleKeyed(b, key); }},
        {"keyed product", test_support::ScrambledKeyedProduct(plain, key),
         [&](auto b) { table_scramble::UnscrambleKeyedProduct(b, key); }},
        {"five", test_support::ScrambledFive(plain), [](auto b) { table_scramble::UnscrambleFive(b); }},
        {"position", test_support::ScrambledPosition(plain),
         [](auto b) { table_scramble::UnscramblePosition(b); }},
        {"complement", Complemented(plain), [](auto b) { table_scramble::Complement(b); }},
        {"sale", test_support::ScrambledSale(plain), [](auto b) { table_scramble::UnscrambleSale(b); }},
    };
    // Taken by value, since descrambling overwrites c.stored.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a writer and a reader that both did nothing would pass.
        EXPECT_NE(c.stored, plain);
        c.unscramble(c.stored);
        EXPECT_EQ(c.stored, plain);
    }
}

// A record fetched by seeking descrambles like the same bytes of the whole file.
TEST(TableScrambleTest, KeyedRecordBySeekMatchesWholeFile) {
    Bytes key = test_support::SampleTableKey();
    constexpr size_t kRecord = 5508;
    Bytes plain = RandomBytes(kRecord * 7, 5);
    Bytes file = test_support::ScrambledKeyed(plain, key);
    for (size_t k : {0, 1, 6}) {
        Bytes record(file.begin() + k * kRecord, file.begin() + (k + 1) * kRecord);
        // The third argument is the record's place in the file, because the key index and the
        // added position both count from the file start. Record 1 begins at 5508, which is 132
        // modulo 256, so counting from 0 would subtract other values.
        table_scramble::UnscrambleKeyed(record, key, k * kRecord);
        EXPECT_TRUE(std::equal(record.begin(), record.end(), plain.begin() + k * kRecord)) << k;
    }
}

// Adds each covered byte plus its offset times its record number, modulo 2^32. Byte 200 of record
// 3 adds its value plus 600. Bytes after the last whole record are left out by the division, and
// size must not be 0.
uint32_t ChecksumByFormula(const Bytes& records, size_t size, size_t first) {
    uint32_t sum = 0;
    for (size_t r = 0; r < records.size() / size; ++r)
        for (size_t o = first; o < size; ++o) sum += records[r * size + o] + static_cast<uint32_t>(o * r);
    return sum;
}

TEST(RecordChecksumTest, MatchesFormula) {
    struct Case {
        size_t records, size, first;
    };
    // The single record has number 0, so there the sum is of bytes alone.
    for (Case c :
         {Case{26, 464, 192}, Case{13, 720, 72}, Case{9, 376, 320}, Case{31, 216, 64}, Case{1, 216, 64}}) {
        Bytes records = RandomBytes(c.records * c.size, static_cast<uint32_t>(c.size));
        EXPECT_EQ(RecordChecksum(records, c.size, c.first), ChecksumByFormula(records, c.size, c.first))
            << c.size;
    }
}

// Descrambling a record block together with its checksum gives the same bytes and sum as the two
// steps one after the other, also for record sizes that are not a multiple of the vector width.
TEST(RecordChecksumTest, FusedWithDescrambling) {
    Bytes key = test_support::SampleItemTableKey();
    struct Case {
        size_t records, size, first, extra;
    };
    // The 5 extra bytes after 157 records are descrambled but not summed. Sizes 216 and 376 leave
    // 8 bytes over after steps of 16.
    for (Case c :
         {Case{300, 464, 192, 0}, Case{100, 376, 320, 0}, Case{157, 216, 64, 5}, Case{70, 720, 72, 0}}) {
        SCOPED_TRACE(c.size);
        Bytes stored = RandomBytes(c.records * c.size + c.extra, static_cast<uint32_t>(c.first));
        Bytes separate = stored, fused = stored;
        table_scramble::UnscrambleKeyed(separate, key);
        uint32_t sum = RecordChecksum(std::span(separate).first(c.records * c.size), c.size, c.first);
        EXPECT_EQ(table_scramble::UnscrambleKeyedRecords(fused, key, c.size, c.first), sum);
        EXPECT_EQ(fused, separate);
    }
}

TEST(RecordChecksumTest, CoveredBytesAndRecordNumbers) {
    Bytes records(2 * 464, 0);
    uint32_t offsets = 0;
    // The 272 offsets from 192 to 463 add up to 89080.
    for (uint32_t o = 192; o < 464; ++o) offsets += o;
    // Record 0 adds nothing but its bytes; record 1 adds each covered offset once.
    EXPECT_EQ(RecordChecksum(records, 464, 192), offsets);
    records[464 + 463] = 5;
    EXPECT_EQ(RecordChecksum(records, 464, 192), offsets + 5);
    records[191] = 77;  // before the first covered offset
    records[464 + 100] = 9;
    EXPECT_EQ(RecordChecksum(records, 464, 192), offsets + 5);
    records[192] = 1;
    EXPECT_EQ(RecordChecksum(records, 464, 192), offsets + 6);
}

TEST(RecordChecksumTest, ZeroTrailerIsNeverAccepted) {
    EXPECT_FALSE(ChecksumAccepted(0, 0));
    EXPECT_FALSE(ChecksumAccepted(5, 6));
    EXPECT_TRUE(ChecksumAccepted(5, 5));
    // One record of zeros sums to 0 over any range: its matching trailer of 0 still fails.
    Bytes zero(216, 0);
    EXPECT_EQ(RecordChecksum(zero, 216, 64), 0u);
    EXPECT_FALSE(ChecksumAccepted(RecordChecksum(zero, 216, 64), 0));
}

TEST(ByteSumTest, SignedAndUnsigned) {
    Bytes bytes = {0x80, 0x7F, 0xFF, 0x01};
    // -128 + 127 - 1 + 1 is -1, while the same bytes unsigned give 511.
    EXPECT_EQ(table_scramble::SignedByteSum(bytes), -1);
    EXPECT_EQ(table_scramble::ByteSum(bytes), 0x80u + 0x7F + 0xFF + 1);
    // An odd length is no multiple of an even block width, so bytes left at the end must be summed
    // too.
    Bytes big = RandomBytes(100003, 3);
    int32_t signed_sum = 0;
    uint32_t unsigned_sum = 0;
    for (uint8_t b : big) {
        signed_sum += static_cast<int8_t>(b);
        unsigned_sum += b;
    }
    EXPECT_EQ(table_scramble::SignedByteSum(big), signed_sum);
    EXPECT_EQ(table_scramble::ByteSum(big), unsigned_sum);
}

}  // namespace
