// Where the DirectSound-shaped and DirectShow-shaped players of this layer send their sounds: the
// SDL2_mixer output, or an output a test installs. Main thread only, except the finished handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/sound/mixer_output.h"

namespace platform::sound {

// A whole sound file decoded to PCM.
struct DecodedAudio {
    PcmFormat format;
    std::vector<uint8_t> pcm;
};

class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;
    // Starts `pcm` (of `format`) from `byte_offset`. Returns a voice id (> 0), or -1. `on_end` runs
    // when the voice ends by itself (not when it is stopped), possibly on the audio thread, so it
    // must only record or post.
    virtual int Start(const PcmFormat& format, std::span<const uint8_t> pcm, size_t byte_offset, bool loop,
                      float volume, float left, float right, std::function<void()> on_end = nullptr) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Active(int voice) const = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    // Volume and the two ear factors, each 0..1.
    virtual void SetLevels(int voice, float volume, float left, float right) = 0;
    // A sound file in any format the output can decode; nothing when it cannot.
    virtual std::optional<DecodedAudio> Decode(std::span<const uint8_t> file) = 0;
};

// The output the players use: the installed one, else a new SDL2_mixer output of 32 voices (null
// when no audio output, not even SDL's dummy driver, can be opened).
std::shared_ptr<VoiceOutput> OpenVoiceOutput();
// Tests install their own; null restores the SDL2_mixer one.
void SetVoiceOutput(std::shared_ptr<VoiceOutput> output);

// Linear gain of a volume in hundredths of a decibel (0 = full, -10000 and below = silent).
float GainOfHundredthsDb(long volume);

}  // namespace platform::sound
