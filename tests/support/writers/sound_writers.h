// Writers for the sound lists and for small WAVE files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct SoundListItem {
    int index;
    std::string name;  // written into the 260-byte field; 260 or more bytes leave no terminator
    float range = 0;
};

// "Sound/soundlist.bin": 3072 entries of 280 bytes (name, loaded flag 0, range, 12 unused bytes).
std::vector<uint8_t> SoundListFile(const std::vector<SoundListItem>& items);

// "Sound\EnvIndex.bin": 128 pairs of int16 (object type id, sound index); missing pairs are 0.
std::vector<uint8_t> EnvIndexFile(const std::vector<std::pair<int16_t, int16_t>>& pairs);

// A music list: `count` names of 256 bytes ("bgm\bgmlist.bin" holds 100).
std::vector<uint8_t> BgmListFile(const std::vector<std::string>& names, int count = 100);

struct WavParams {
    int channels = 1;
    int frequency = 22050;
    int bits = 16;        // 8 or 16
    int frames = 2205;    // sample frames
    float tone_hz = 440;  // a sine; 0 writes silence
    float amplitude = 0.5f;
    uint16_t format_tag = 1;         // 1 = PCM
    int fmt_extra_bytes = -1;        // -1: a plain 16-byte "fmt " chunk; n >= 0: cbSize n and n bytes
    bool chunk_before_data = false;  // a "LIST" chunk between "fmt " and "data"
};

// A RIFF "WAVE" file as described by the p.
std::vector<uint8_t> WavFile(const WavParams& p);
// Just the PCM data WavFile would put in its "data" chunk.
std::vector<uint8_t> WavSamples(const WavParams& p);

}  // namespace test_support
