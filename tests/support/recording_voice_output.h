// A voice output for unit tests of the DirectSound- and DirectShow-shaped players: it plays
// nothing, remembers every voice, and lets the test end voices. Installed while alive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sound/voice_output.h"

namespace test_support {

class RecordingVoiceOutput : public platform::sound::VoiceOutput {
public:
    struct Voice {
        int id = 0;
        platform::sound::PcmFormat format;
        std::vector<uint8_t> pcm;
        size_t offset = 0;
        bool loop = false;
        float volume = 1, left = 1, right = 1;
        bool active = true;
        bool paused = false;
        std::function<void()> on_end;
    };

    // Installs a new recorder and returns it; the destructor of the returned guard restores the
    // SDL2_mixer output.
    static std::shared_ptr<RecordingVoiceOutput> Install();
    ~RecordingVoiceOutput() override;

    // Files the recorder "decodes": anything that starts with "RIFF" becomes `decoded_ms` of
    // silent 22050 Hz 16-bit mono.
    int decoded_ms = 1000;

    std::vector<Voice> voices;  // every voice started, in order
    Voice* Find(int id);
    std::vector<const Voice*> Active() const;
    // The voice ends by itself: its end callback runs as it would on the audio thread.
    void Finish(int id);

    int Start(const platform::sound::PcmFormat& format, std::span<const uint8_t> pcm, size_t byte_offset,
              bool loop, float volume, float left, float right, std::function<void()> on_end) override;
    void Stop(int voice) override;
    bool Active(int voice) const override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetLevels(int voice, float volume, float left, float right) override;
    std::optional<platform::sound::DecodedAudio> Decode(std::span<const uint8_t> file) override;

private:
    RecordingVoiceOutput() = default;
    int next_id_ = 1;
};

// Uninstalls the recorder when a test ends.
class VoiceOutputGuard {
public:
    VoiceOutputGuard() : output(RecordingVoiceOutput::Install()) {}
    ~VoiceOutputGuard() { platform::sound::SetVoiceOutput(nullptr); }
    std::shared_ptr<RecordingVoiceOutput> output;
};

}  // namespace test_support
