// Wave files named by the sound list are outside input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/wave_file.h"
#include "fuzz_seeds.h"
#include "support/writers/sound_writers.h"

namespace {

// Opens the input as a wave file held in memory and, if it is accepted, reads it to the end and
// rewinds it.
std::vector<std::vector<uint8_t>> Seeds() {
    return {test_support::WavFile({.bits = 8, .frames = 16}),
            test_support::WavFile({.channels = 2, .frames = 8, .chunk_before_data = true}),
            test_support::WavFile({.frames = 4, .format_tag = 2, .fmt_extra_bytes = 6})};
}

}  // namespace

VEYL_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveFile wave;
    if (wave.OpenFromMemory(data, size) != S_OK) return 0;
    // 97 is odd, so with two-byte samples a full buffer would end inside a sample.
    uint8_t buffer[97];
    DWORD read = 0;
    do {
        wave.Read(buffer, sizeof(buffer), &read);
    } while (read > 0);
    wave.ResetFile();
    return 0;
}
