// The sample folder's sounds: a sound list with three short generated WAVE sounds (the third the
// sample zone's ambient stream), an empty environment list, and a music list whose one entry is a
// generated WAVE tune.
#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/sound_writers.h"

namespace {

std::vector<uint8_t> Tune() {
    // Four notes of a major arpeggio, 0.5 s each, joined into one 22050 Hz stereo file.
    const float notes[] = {261.63f, 329.63f, 392.0f, 523.25f};
    std::vector<uint8_t> pcm;
    test_support::WavParams note{.channels = 2, .frequency = 22050, .bits = 16, .frames = 11025};
    for (float hz : notes) {
        note.tone_hz = hz;
        auto part = test_support::WavSamples(note);
        pcm.insert(pcm.end(), part.begin(), part.end());
    }
    test_support::WavParams whole = note;
    whole.frames = 11025 * 4;
    auto file = test_support::WavFile(whole);
    // Same header, the arpeggio as data.
    std::copy(pcm.begin(), pcm.end(), file.end() - static_cast<ptrdiff_t>(pcm.size()));
    return file;
}

bool WriteSound(const std::filesystem::path& folder) {
    using test_support::WriteFileBytes;
    return WriteFileBytes(folder, "Sound/soundlist.bin",
                          test_support::SoundListFile(
                              {{1, "Sound\\Click.wav", 20.0f},
                               {2, "Sound\\Chime.wav", 30.0f},
                               {test_support::kSampleAmbientSound, "Sound\\Stream.wav", 6.0f}})) &&
           WriteFileBytes(folder, "Sound/EnvIndex.bin", test_support::EnvIndexFile({})) &&
           WriteFileBytes(folder, "Sound/Click.wav",
                          test_support::WavFile({.frequency = 22050, .frames = 1100, .tone_hz = 1200})) &&
           WriteFileBytes(folder, "Sound/Stream.wav",
                          test_support::WavFile({.frequency = 22050, .frames = 22050, .tone_hz = 220})) &&
           WriteFileBytes(folder, "Sound/Chime.wav",
                          test_support::WavFile({.frequency = 22050, .frames = 8820, .tone_hz = 880})) &&
           WriteFileBytes(folder, "bgm/bgmlist.bin", test_support::BgmListFile({"bgm\\Theme.wav"})) &&
           WriteFileBytes(folder, "bgm/Theme.wav", Tune());
}

VEYL_SAMPLE_DATA_PART("sound", 50, WriteSound);

}  // namespace
