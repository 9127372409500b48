/*
 * Plays PCM clips on 32 mixer channels and gives the caller integer voice ids that stop matching
 * once their channel is reused. Start picks an idle channel, converts the data, stores the end
 * callback and the id, then plays; the later calls turn the id back into a channel and do nothing
 * when it is stale. The end callbacks are shared with the audio thread, so the mutex guards them,
 * while the ids are atomics.
 */
#include "platform/sound/voice_output.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace platform::sound {
namespace {

constexpr int kVoices = 32;
constexpr int kVoiceBits = 8;

class SdlVoiceOutput : public VoiceOutput {
public:
    explicit SdlVoiceOutput(std::unique_ptr<MixerOutput> output) : output_(std::move(output)) {
        for (auto& id : ids_) id.store(0);
        // The callback is moved out under the lock but run after it is released: mutex_ is not
        // recursive, so a callback that called Start or Stop would otherwise deadlock. Emptying
        // the slot makes it run at most once.
        output_->SetFinishedHandler([this](int channel) {
            std::function<void()> on_end;
            {
                std::lock_guard lock(mutex_);
                on_end = std::move(on_end_[static_cast<size_t>(channel)]);
                on_end_[static_cast<size_t>(channel)] = nullptr;
            }
            if (on_end) on_end();
        });
    }
    ~SdlVoiceOutput() override {
        // The handler captures this, so it is detached first. The output is then destroyed by hand
        // because, as the first member declared, it would otherwise go last, after the clips, the
        // mutex and the callbacks it may still use.
        output_->SetFinishedHandler(nullptr);
        output_.reset();
    }

    int Start(const PcmFormat& format, std::span<const uint8_t> pcm, size_t byte_offset, bool loop,
              float volume, float left, float right, std::function<void()> on_end) override {
        int channel = -1;
        for (int i = 0; i < kVoices; ++i) {
            if (!output_->Playing(i)) {
                channel = i;
                break;
            }
        }
        if (channel < 0) return -1;
        // The offset is in source bytes; converted data keeps the same proportion.
        auto clip = output_->ConvertPcm(format, pcm);
        if (!clip) return -1;
        // For example, offset 1000 of 4000 source bytes in a clip converted to 16000 bytes starts
        // at 4000.
        size_t out_offset = 0;
        if (!pcm.empty() && byte_offset > 0) {
            out_offset =
                static_cast<size_t>(static_cast<double>(byte_offset) / static_cast<double>(pcm.size()) *
                                    static_cast<double>(clip->Bytes()));
        }
        // The old callback goes before the halt, so a finish reported by the halt cannot run it.
        // The old clip is released only once its channel has been halted.
        ClearOnEnd(channel);
        output_->Halt(channel);
        clips_[static_cast<size_t>(channel)] = clip;
        {
            std::lock_guard lock(mutex_);
            on_end_[static_cast<size_t>(channel)] = std::move(on_end);
        }
        // The serial runs from 1 to 2^22, so the shifted id stays positive and fits an int. Serial
        // 3 on channel 5 gives 3 * 256 + 5 = 773.
        serial_ = serial_ >= (1 << 22) ? 1 : serial_ + 1;
        int id = (serial_ << kVoiceBits) | channel;
        ids_[static_cast<size_t>(channel)].store(id);
        // Callback and id are in place before playing, since a very short clip may finish at once;
        // a failed start takes both back.
        if (!output_->Play(channel, *clip, out_offset, loop ? -1 : 0, volume, left, right)) {
            ClearOnEnd(channel);
            ids_[static_cast<size_t>(channel)].store(0);
            return -1;
        }
        return id;
    }

    void Stop(int voice) override {
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        ClearOnEnd(channel);
        output_->Halt(channel);
    }
    bool Active(int voice) const override {
        int channel = ChannelOf(voice);
        return channel >= 0 && output_->Playing(channel);
    }
    void Pause(int voice) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) output_->Pause(channel);
    }
    void Resume(int voice) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) output_->Resume(channel);
    }
    void SetLevels(int voice, float volume, float left, float right) override {
        int channel = ChannelOf(voice);
        if (channel >= 0) output_->SetLevels(channel, volume, left, right);
    }
    std::optional<DecodedAudio> Decode(std::span<const uint8_t> file) override {
        auto clip = output_->DecodeFile(file);
        if (!clip) return std::nullopt;
        DecodedAudio audio;
        audio.format = {2, output_->Frequency(), 16};
        audio.pcm = clip->Pcm();
        return audio;
    }

private:
    void ClearOnEnd(int channel) {
        std::lock_guard lock(mutex_);
        on_end_[static_cast<size_t>(channel)] = nullptr;
    }

    // Undoes the id made in Start: 773 & 255 is channel 5, accepted only while that slot still
    // holds 773. The range check comes first because the low bits can name up to 255. A voice that
    // has ended still matches until its channel is reused, so Active also asks whether the channel
    // plays.
    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        int channel = voice & ((1 << kVoiceBits) - 1);
        if (channel >= kVoices || ids_[static_cast<size_t>(channel)].load() != voice) return -1;
        return channel;
    }

    std::unique_ptr<MixerOutput> output_;
    std::array<std::shared_ptr<Clip>, kVoices> clips_;
    std::array<std::atomic<int>, kVoices> ids_;
    int serial_ = 0;
    std::mutex mutex_;  // guards on_end_ (read by the audio thread)
    std::array<std::function<void()>, kVoices> on_end_;
};

std::shared_ptr<VoiceOutput> g_installed;

}  // namespace

std::shared_ptr<VoiceOutput> OpenVoiceOutput() {
    if (g_installed) return g_installed;
    auto output = MixerOutput::Open(44100, 100, kVoices);
    if (!output) return nullptr;
    return std::make_shared<SdlVoiceOutput>(std::move(output));
}

void SetVoiceOutput(std::shared_ptr<VoiceOutput> output) {
    g_installed = std::move(output);
}

// The divisor is 20 for amplitude decibels times 100 for hundredths: -2000 gives 0.1, -600 about
// 0.5.
float GainOfHundredthsDb(long volume) {
    if (volume <= -10000) return 0.0f;
    if (volume >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

}  // namespace platform::sound
