// Cut-scene camera path files are data files: outside input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "frame/cut_scene.h"
#include "fuzz_seeds.h"
#include "support/writers.h"

namespace {

// Parses the input as a camera path and sums the parsed floats; seeds set the stated key count
// apart from the keys present, as with four stated and two written.
std::vector<uint8_t> PathFile(uint16_t count, int keys) {
    test_support::ByteWriter w;
    w.U16(count);
    w.U8(1);
    for (int i = 0; i < keys * kEventKeyFloats; ++i) w.F32(static_cast<float>(i));
    return w.Data();
}

std::vector<std::vector<uint8_t>> Seeds() {
    return {PathFile(3, 3), PathFile(4, 2), PathFile(0, 0), PathFile(0xFFFF, 1)};
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<float> keys;
    uint8_t flag = 0;
    if (ParseEventPath(std::span<const uint8_t>(data, size), keys, flag)) {
        // Volatile keeps the compiler from dropping the reads, so every parsed float is really
        // touched.
        volatile float sum = 0;
        for (float key : keys) sum = sum + key;
    }
    return 0;
}
