// The local table checksum file and the server's checksum message are outside input: the first two
// bytes (little-endian) give the file's length, the file's bytes follow, and the rest is the
// message from its head on, in the road's zeroed copy.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/messages/table_checksums.h"
#include "frame/veyl_app.h"
#include "fuzz_seeds.h"
#include "support/writers/world_message_writers.h"

namespace {

namespace ts = test_support;

std::vector<uint8_t> Seed(const std::vector<uint8_t>& file, const std::vector<uint8_t>& message) {
    std::vector<uint8_t> seed{static_cast<uint8_t>(file.size()), static_cast<uint8_t>(file.size() >> 8)};
    seed.insert(seed.end(), file.begin(), file.end());
    seed.insert(seed.end(), message.begin(), message.end());
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const ts::TableChecksum a{.size = 100, .modified = 1700000000, .sum = 0xABCD};
    const ts::TableChecksum b{.size = 200, .unread4 = 9, .modified = 1, .sum = 3, .unread20 = 4};
    const std::vector<uint8_t> message = ts::TableCheckSumMessage({a, b});
    return {Seed(ts::TableChecksumFile(2, {a, b}), message),
            Seed(ts::TableChecksumFile(0, {a}), message),
            Seed(ts::TableChecksumFile(-1, {a}), message),
            Seed(ts::TableChecksumFile(INT32_MIN, {a}), message),
            Seed(ts::TableChecksumFile(INT32_MAX, {a, b}), ts::TableCheckSumMessage({a})),
            Seed({1, 0}, message)};
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t fileSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::vector<TableChecksumRecord> local = ParseTableChecksums({data + 2, fileSize});
    if (local.size() * sizeof(TableChecksumRecord) + 4 > std::max<size_t>(fileSize, 4)) __builtin_trap();
    std::vector<char> copy(kMessageCopySize, 0);
    const size_t messageSize = std::min(size - 2 - fileSize, copy.size());
    if (messageSize > 0) std::memcpy(copy.data(), data + 2 + fileSize, messageSize);
    uint16_t declared = 0;
    std::memcpy(&declared, copy.data(), sizeof(declared));
    (void)TablesDiffer(local, copy.data(), std::min<size_t>(declared, copy.size()));
    return 0;
}
