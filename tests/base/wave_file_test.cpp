#include "base/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"

namespace {

using test_support::WavFile;
using test_support::WavParams;
using test_support::WavSamples;

std::vector<uint8_t> ReadAll(WaveFile& wave, DWORD step) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(step);
    DWORD read = 0;
    do {
        EXPECT_EQ(wave.Read(buffer.data(), step, &read), S_OK);
        out.insert(out.end(), buffer.begin(), buffer.begin() + read);
    } while (read > 0);
    return out;
}

TEST(WaveFile, ReadsFormatAndDataOfValidFiles) {
    const WavParams cases[] = {
        {.channels = 1, .frequency = 11025, .bits = 8, .frames = 301},
        {.channels = 2, .frequency = 44100, .bits = 16, .frames = 1000, .chunk_before_data = true},
        {.channels = 1, .frequency = 22050, .bits = 16, .frames = 50, .format_tag = 2, .fmt_extra_bytes = 4},
        {.channels = 1, .frequency = 22050, .bits = 16, .frames = 50, .fmt_extra_bytes = 0},
    };
    for (const WavParams& p : cases) {
        WaveFile wave;
        auto file = WavFile(p);
        ASSERT_EQ(wave.OpenFromMemory(file.data(), file.size()), S_OK);
        const WAVEFORMATEX* f = wave.GetFormat();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->wFormatTag, p.format_tag);
        EXPECT_EQ(f->nChannels, p.channels);
        EXPECT_EQ(f->nSamplesPerSec, static_cast<DWORD>(p.frequency));
        EXPECT_EQ(f->wBitsPerSample, p.bits);
        EXPECT_EQ(f->cbSize, p.format_tag == 1 ? 0 : p.fmt_extra_bytes);
        auto samples = WavSamples(p);
        EXPECT_EQ(wave.GetSize(), samples.size());
        EXPECT_EQ(ReadAll(wave, 77), samples);
        EXPECT_EQ(wave.ResetFile(), S_OK);
        EXPECT_EQ(ReadAll(wave, 4096), samples);
    }
}

TEST(WaveFile, OpensFilesOfTheProgramFolder) {
    test_support::TempProgramFolder folder;
    folder.Write("Sound/Hit.wav", WavFile({.frames = 10}));
    WaveFile wave;
    EXPECT_EQ(wave.Open("sound\\hit.WAV"), S_OK);
    EXPECT_EQ(wave.GetSize(), 20u);
    EXPECT_EQ(wave.Open("Sound\\none.wav"), E_FAIL);
    EXPECT_EQ(wave.Open(""), E_FAIL);
    EXPECT_EQ(wave.GetFormat(), nullptr);
}

TEST(WaveFile, DataCutShortIsReadAsFarAsItGoes) {
    auto file = WavFile({.bits = 8, .frames = 100});
    file.erase(file.end() - 40, file.end());
    WaveFile wave;
    ASSERT_EQ(wave.OpenFromMemory(file.data(), file.size()), S_OK);
    EXPECT_EQ(wave.GetSize(), 60u);
    EXPECT_EQ(ReadAll(wave, 1000).size(), 60u);
}

TEST(WaveFile, RefusesFilesThatAreNotWaveSound) {
    auto good = WavFile({.frames = 10});
    auto with = [&](auto change) {
        auto bytes = good;
        change(bytes);
        return bytes;
    };
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Offsets in a plain file: "fmt " id at 12, its size at 16, format tag at 20, "data" id at 36.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"not RIFF", with([](auto& b) { b[0] = 'X'; })},
        {"not WAVE", with([](auto& b) { b[8] = 'X'; })},
        {"no format chunk", with([](auto& b) { b[12] = 'X'; })},
        {"format chunk too small", with([&](auto& b) { put32(b, 16, 12); })},
        {"no data chunk", with([](auto& b) { b[36] = 'X'; })},
        {"extra bytes beyond the format chunk",
         [&] {
             auto b = WavFile({.frames = 10, .format_tag = 2, .fmt_extra_bytes = 2});
             b[36] = 200;  // cbSize
             return b;
         }()},
        {"non-PCM without cbSize", with([](auto& b) { b[20] = 2; })},
        {"chunk size past the end", with([&](auto& b) { put32(b, 16, 0xFFFFFFF0u); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFile wave;
        EXPECT_EQ(wave.OpenFromMemory(c.bytes.data(), c.bytes.size()), E_FAIL);
        uint8_t buffer[4];
        DWORD read = 99;
        EXPECT_EQ(wave.Read(buffer, 4, &read), E_FAIL);
        EXPECT_EQ(read, 0u);
    }
}

}  // namespace
