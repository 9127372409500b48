/*
 * Builds sound tables and small WAVE files as byte vectors, without touching the disk. The list
 * writers produce fixed-size tables in which missing entries are zero or empty. WavFile takes its
 * samples from WavSamples and wraps them in RIFF chunks, so a test can compare decoded audio with
 * the same samples.
 */
#include "support/writers/sound_writers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> SoundListFile(const std::vector<SoundListItem>& items) {
    constexpr size_t kEntry = 280;
    std::vector<uint8_t> bytes(3072 * kEntry, 0);
    for (const SoundListItem& item : items) {
        // Items outside the table are skipped without an error; when two share an index, the later
        // one wins.
        if (item.index < 0 || item.index >= 3072) continue;
        // The fields add up to one entry, 260 + 4 + 4 + 12 = 280 bytes, so the copy stays within
        // its slot.
        ByteWriter w;
        w.FixedText(item.name, 260);
        w.U32(0);
        w.F32(item.range);
        w.Zeros(12);
        std::copy(w.Data().begin(), w.Data().end(),
                  bytes.begin() + static_cast<ptrdiff_t>(item.index * kEntry));
    }
    return bytes;
}

std::vector<uint8_t> EnvIndexFile(const std::vector<std::pair<int16_t, int16_t>>& pairs) {
    ByteWriter w;
    for (size_t i = 0; i < 128; ++i) {
        // Pairs past the 128th are ignored.
        auto [type, sound] = i < pairs.size() ? pairs[i] : std::pair<int16_t, int16_t>{0, 0};
        w.U16(static_cast<uint16_t>(type));
        w.U16(static_cast<uint16_t>(sound));
    }
    return w.Data();
}

std::vector<uint8_t> BgmListFile(const std::vector<std::string>& names, int count) {
    ByteWriter w;
    for (int i = 0; i < count; ++i) w.FixedText(i < static_cast<int>(names.size()) ? names[i] : "", 256);
    return w.Data();
}

std::vector<uint8_t> WavSamples(const WavParams& p) {
    ByteWriter w;
    for (int f = 0; f < p.frames; ++f) {
        double t = static_cast<double>(f) / p.frequency;
        double v = p.tone_hz > 0 ? p.amplitude * std::sin(2 * std::numbers::pi * p.tone_hz * t) : 0.0;
        // Every channel of a frame gets the same value, interleaved.
        for (int c = 0; c < p.channels; ++c) {
            // Eight-bit samples are unsigned around 128: silence is 128, full scale runs from 1 to
            // 255. Any other bit depth is written as signed 16-bit, with silence at 0.
            if (p.bits == 8) {
                w.U8(static_cast<uint8_t>(std::lround(128 + v * 127)));
            } else {
                w.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
            }
        }
    }
    return w.Data();
}

std::vector<uint8_t> WavFile(const WavParams& p) {
    std::vector<uint8_t> data = WavSamples(p);
    ByteWriter body;
    body.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("WAVE"), 4));
    body.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("fmt "), 4));
    int extra = p.fmt_extra_bytes;
    // The longer form counts the two-byte extra-size field as well: 4 extra bytes give 22.
    body.U32(extra < 0 ? 16u : static_cast<uint32_t>(18 + extra));
    int block = p.channels * p.bits / 8;
    body.U16(p.format_tag);
    body.U16(static_cast<uint16_t>(p.channels));
    body.U32(static_cast<uint32_t>(p.frequency));
    body.U32(static_cast<uint32_t>(p.frequency * block));
    body.U16(static_cast<uint16_t>(block));
    body.U16(static_cast<uint16_t>(p.bits));
    if (extra >= 0) {
        body.U16(static_cast<uint16_t>(extra));
        body.Zeros(static_cast<size_t>(extra));
    }
    if (p.chunk_before_data) {
        body.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("LIST"), 4));
        body.U32(4);
        body.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("INFO"), 4));
    }
    body.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("data"), 4));
    body.U32(static_cast<uint32_t>(data.size()));
    body.Bytes(data);
    // RIFF chunks start on even offsets. The pad byte is not part of the "data" size, but it does
    // count in the RIFF size.
    if (data.size() % 2) body.U8(0);
    ByteWriter file;
    file.Bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("RIFF"), 4));
    // The size excludes the eight bytes of "RIFF" and the size itself. The default parameters give
    // 4 + 24 + 8 + 4410 = 4446.
    file.U32(static_cast<uint32_t>(body.Size()));
    file.Bytes(body.Data());
    return file.Data();
}

}  // namespace test_support
