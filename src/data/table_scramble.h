// The six scrambling schemes of the game tables, the record checksum of the large record tables
// and the byte sums that guard two tables. All byte arithmetic is modulo 256; sums are 32-bit and
// wrap. The read direction ("Unscramble") subtracts what the write direction ("Scramble") adds, so
// a table written with one reads back byte for byte with the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace table_scramble {

// Keyed subtraction: plain[i] = stored[i] - key[i mod L] - i. `position` is the position of the
// block's first byte in its file, so a record fetched by seeking descrambles as in the whole file.
void UnscrambleKeyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position = 0);
void ScrambleKeyed(std::span<uint8_t> block, std::span<const uint8_t> key, size_t position = 0);

// Keyed product: plain[i] = stored[i] - key[i mod L] * i.
void UnscrambleKeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key);
void ScrambleKeyedProduct(std::span<uint8_t> block, std::span<const uint8_t> key);

// Position modulo five: plain[i] = stored[i] - (i mod 5).
void UnscrambleFive(std::span<uint8_t> block);
void ScrambleFive(std::span<uint8_t> block);

// Position: plain[i] = stored[i] - i.
void UnscramblePosition(std::span<uint8_t> block);
void ScramblePosition(std::span<uint8_t> block);

// Complement: plain[i] = 255 - stored[i]; its own inverse.
void Complement(std::span<uint8_t> block);

// Position plus quarter: plain[i] = stored[i] - (i + i mod 4).
void UnscrambleSale(std::span<uint8_t> block);
void ScrambleSale(std::span<uint8_t> block);

// Record checksum over plain records: for every record r and offset o from `first_offset` to
// `record_size` - 1, the byte (unsigned) plus o * r.
uint32_t RecordChecksum(std::span<const uint8_t> records, size_t record_size, size_t first_offset);
// Keyed subtraction of a record block together with its checksum, in one pass: the same result as
// UnscrambleKeyed followed by RecordChecksum.
uint32_t UnscrambleKeyedRecords(std::span<uint8_t> records, std::span<const uint8_t> key, size_t record_size,
                                size_t first_offset);
// A table is accepted when its sum equals the stored trailer and is not 0.
inline bool ChecksumAccepted(uint32_t sum, uint32_t trailer) {
    return sum != 0 && sum == trailer;
}

// Sum of the bytes taken as signed 8-bit values.
int32_t SignedByteSum(std::span<const uint8_t> bytes);
// Sum of the bytes taken unsigned.
uint32_t ByteSum(std::span<const uint8_t> bytes);

}  // namespace table_scramble
