// The FSOUND backend on SDL2_mixer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/fs/path_resolver.h"
#include "platform/sound/fsound.h"
#include "platform/sound/mixer_output.h"
#include "platform/sound/positional_audio.h"

namespace platform::sound {
namespace {

// Sound files larger than this are refused rather than decoded.
constexpr size_t kMaxSampleFileBytes = 64u << 20;
// The largest serial that can be shifted up by kChannelIndexBits without reaching the sign bit, so
// a valid handle is positive and never looks like the -1 of a failed call. If the index took 12
// bits, this would be (1 << 19) - 1 = 524287.
constexpr int kMaxSerial = (1 << (31 - kChannelIndexBits)) - 1;

// Mode and distances act as settings for the next PlaySound, which copies what it needs into the
// channel. Changing them here leaves sounds that are already running as they are.
class SdlSample : public FSOUND_SAMPLE {
public:
    std::shared_ptr<Clip> clip;
    unsigned mode = 0;
    float min_distance = 1.0f;
    float max_distance = 1000000000.0f;
};

class SdlStream : public FSOUND_STREAM {
public:
    std::unique_ptr<MusicTrack> track;
    unsigned mode = 0;
};

// What the last PlaySound put on one mixer channel. The entry stays after the sound ends, so its
// handle keeps resolving until the channel is used again.
struct Channel {
    // 0 until the first play, a value Resolve rejects. PlaySound advances it whenever it takes the
    // channel, so handles from earlier sounds stop matching.
    int serial = 0;
    // Used by SampleFree to find the channels to halt, and cleared there so that it cannot match a
    // later sample allocated at the same address.
    SdlSample* sample = nullptr;
    std::shared_ptr<Clip> clip;  // keeps the data alive while the mixer may read it
    bool is_3d = false;
    Vec3 position;
    float min_distance = 1.0f;
    float max_distance = 1000000000.0f;
    int volume = 255;
};

// FSOUND_2D wins when both flags are set.
bool Is3D(unsigned mode) {
    return (mode & FSOUND_HW3D) != 0 && (mode & FSOUND_2D) == 0;
}

// Wraps from kMaxSerial to 1 and skips 0, which marks a channel that has never played.
int NextSerial(int serial) {
    return serial >= kMaxSerial ? 1 : serial + 1;
}

// Samples and streams are owned by two maps and handed out as raw pointers, while playing sounds
// are named by integers that combine a serial with a channel index. Indexes below channels_.size()
// are mixer channels, and the one just past them stands for the music stream. Init has to succeed
// before anything can be loaded or played, and Close leads back to the state before it.
class SdlFSoundBackend : public FSoundBackend {
public:
    ~SdlFSoundBackend() override { Close(); }

    float GetVersion() override { return 3.75f; }
    int GetError() override { return error_; }
    bool SetHWND(HWND) override { return Ok(); }
    // Only stored here: Init reads the value when it opens the output, so a later change does not
    // touch an output that is already open.
    bool SetBufferSize(int ms) override {
        if (ms < 1) return Fail(FSOUND_ERR_INVALID_PARAM);
        buffer_ms_ = ms;
        return Ok();
    }

    bool Init(int mix_rate, int max_channels, unsigned) override {
        if (output_) return Fail(FSOUND_ERR_ALREADY_INITIALIZED);
        // max_channels may not exceed kChannelIndexMask because the music takes the index
        // max_channels itself, which must still fit in the mask. With 32 channels, sounds use 0 to
        // 31 and the music uses 32.
        if (mix_rate < 4000 || mix_rate > 192000 || max_channels < 1 || max_channels > kChannelIndexMask) {
            return Fail(FSOUND_ERR_INVALID_PARAM);
        }
        output_ = MixerOutput::Open(mix_rate, buffer_ms_, max_channels);
        if (!output_) return Fail(FSOUND_ERR_DEVICE);
        channels_.assign(static_cast<size_t>(max_channels), Channel{});
        return Ok();
    }

    // The order matters. Channels are halted while their clips are still owned, current_stream_ is
    // dropped before streams_ destroys the object it points to, and the tracks are freed while the
    // mixer is still open, so output_ goes last. A second call finds nothing left to do, which
    // lets the destructor call this unconditionally.
    void Close() override {
        if (output_) {
            for (int i = 0; i < output_->ChannelCount(); ++i) output_->Halt(i);
        }
        if (current_stream_) current_stream_->track->Halt();
        current_stream_ = nullptr;
        channels_.clear();
        samples_.clear();
        streams_.clear();
        output_.reset();
    }

    // Listener and rolloff changes are only stored, and this pass brings them to the 3D sounds
    // still playing. Before Init and after Close channels_ is empty, so the null output_ is not
    // touched.
    void Update() override {
        for (size_t i = 0; i < channels_.size(); ++i) {
            if (channels_[i].is_3d && output_->Playing(static_cast<int>(i))) ApplyLevels(static_cast<int>(i));
        }
    }

    FSOUND_SAMPLE* SampleLoad(int, const char* name, unsigned mode, int, int) override {
        if (!output_) return FailNull<FSOUND_SAMPLE>(FSOUND_ERR_UNINITIALIZED);
        if (!name || !*name) return FailNull<FSOUND_SAMPLE>(FSOUND_ERR_INVALID_PARAM);
        if (!fs::Exists(name)) return FailNull<FSOUND_SAMPLE>(FSOUND_ERR_FILE_NOTFOUND);
        std::vector<uint8_t> bytes;
        if (!fs::ReadFile(name, bytes, kMaxSampleFileBytes))
            return FailNull<FSOUND_SAMPLE>(FSOUND_ERR_FILE_READ);
        auto clip = output_->DecodeFile(bytes);
        // An empty clip is refused at load time because MixerOutput::Play would later fail on a
        // zero-length chunk.
        if (!clip || clip->Bytes() == 0) return FailNull<FSOUND_SAMPLE>(FSOUND_ERR_FILE_FORMAT);
        auto sample = std::make_unique<SdlSample>();
        sample->clip = std::move(clip);
        sample->mode = mode;
        // Taken before the move below empties `sample`. The same address serves as map key and as
        // the handle that FindSample looks up later.
        SdlSample* raw = sample.get();
        samples_.emplace(static_cast<FSOUND_SAMPLE*>(raw), std::move(sample));
        Ok();
        return raw;
    }

    // Halts the channels playing this sample before their clip references go, since the mixer
    // reads the clip's memory directly. The serials stay as they are, so old handles still resolve
    // but report a silent channel. An unknown or null handle is ignored.
    void SampleFree(FSOUND_SAMPLE* handle) override {
        SdlSample* sample = FindSample(handle);
        if (!sample) return;
        for (size_t i = 0; i < channels_.size(); ++i) {
            if (channels_[i].sample == sample) {
                output_->Halt(static_cast<int>(i));
                channels_[i].sample = nullptr;
                channels_[i].clip.reset();
            }
        }
        samples_.erase(handle);
    }

    bool SampleSetMode(FSOUND_SAMPLE* handle, unsigned mode) override {
        SdlSample* sample = FindSample(handle);
        if (!sample) return Fail(FSOUND_ERR_INVALID_SAMPLE);
        sample->mode = mode;
        return Ok();
    }

    bool SampleSetMinMaxDistance(FSOUND_SAMPLE* handle, float min, float max) override {
        SdlSample* sample = FindSample(handle);
        if (!sample) return Fail(FSOUND_ERR_INVALID_SAMPLE);
        // DistanceGain needs a positive minimum to attenuate at all; with zero or less it would
        // return full gain at every distance.
        if (!std::isfinite(min) || !std::isfinite(max) || min <= 0) return Fail(FSOUND_ERR_INVALID_PARAM);
        sample->min_distance = min;
        // A maximum below the minimum is raised to it: min 10 and max 5 are stored as 10 and 10.
        sample->max_distance = std::max(max, min);
        return Ok();
    }

    // Takes the first idle channel for FSOUND_FREE, or else the requested one, cutting off
    // whatever plays there. The result is a new handle for this one playback, or -1 with error_
    // set.
    int PlaySound(int channel, FSOUND_SAMPLE* handle) override {
        if (!output_) return FailInt(FSOUND_ERR_UNINITIALIZED);
        SdlSample* sample = FindSample(handle);
        if (!sample) return FailInt(FSOUND_ERR_INVALID_SAMPLE);
        int index = -1;
        if (channel == FSOUND_FREE) {
            for (int i = 0; i < output_->ChannelCount(); ++i) {
                if (!output_->Playing(i)) {
                    index = i;
                    break;
                }
            }
            if (index < 0) return FailInt(FSOUND_ERR_NO_CHANNEL);
        } else {
            // The mask lets a caller pass either a plain index or a handle from an earlier play.
            // Negative values are sorted out first, because masking would turn them into what
            // looks like a valid index.
            index = channel < 0 ? -1 : (channel & kChannelIndexMask);
            if (index < 0 || index >= output_->ChannelCount()) return FailInt(FSOUND_ERR_INVALID_CHANNEL);
        }
        // Must come before c.clip is replaced: the channel may hold the last reference to the old
        // clip while the mixer is still reading it.
        output_->Halt(index);
        Channel& c = channels_[static_cast<size_t>(index)];
        c.serial = NextSerial(c.serial);
        c.sample = sample;
        c.clip = sample->clip;
        c.is_3d = Is3D(sample->mode);
        // A 3D sound starts at the origin and is mixed from there until Set3DAttributes supplies a
        // position.
        c.position = {};
        c.min_distance = sample->min_distance;
        c.max_distance = sample->max_distance;
        c.volume = 255;
        Levels l = LevelsOf(c);
        int loops = (sample->mode & FSOUND_LOOP_NORMAL) ? -1 : 0;
        if (!output_->Play(index, *c.clip, 0, loops, l.volume, l.left, l.right))
            return FailInt(FSOUND_ERR_PLAY);
        Ok();
        // With 12 index bits, serial 3 on channel 5 would give (3 << 12) | 5 = 12293, which
        // Resolve splits back into 3 and 5.
        return (c.serial << kChannelIndexBits) | index;
    }

    bool StopSound(int handle) override {
        int index = Resolve(handle);
        if (index < 0) return Fail(FSOUND_ERR_INVALID_CHANNEL);
        if (index == MusicIndex()) {
            // current_stream_ is kept, so the music handle goes on resolving and later volume
            // changes still reach the track.
            if (current_stream_) current_stream_->track->Halt();
        } else {
            output_->Halt(index);
        }
        return Ok();
    }

    bool IsPlaying(int handle) override {
        int index = Resolve(handle);
        if (index < 0) return false;
        if (index == MusicIndex()) return current_stream_ && current_stream_->track->Playing();
        return output_->Playing(index);
    }

    bool SetVolume(int handle, int volume) override {
        int index = Resolve(handle);
        if (index < 0) return Fail(FSOUND_ERR_INVALID_CHANNEL);
        volume = std::clamp(volume, 0, 255);
        if (index == MusicIndex()) {
            music_volume_ = volume;
            if (current_stream_) current_stream_->track->SetVolume(static_cast<float>(volume) / 255.0f);
            return Ok();
        }
        channels_[static_cast<size_t>(index)].volume = volume;
        ApplyLevels(index);
        return Ok();
    }

    // A stale handle reads as volume 0 and leaves error_ unchanged.
    int GetVolume(int handle) override {
        int index = Resolve(handle);
        if (index < 0) return 0;
        if (index == MusicIndex()) return music_volume_;
        return channels_[static_cast<size_t>(index)].volume;
    }

    // A null position keeps the previous one. The position is stored for 2D sounds too, but only
    // 3D sounds have their levels recomputed. The music has no position and is refused.
    bool Set3DAttributes(int handle, const float* position, const float*) override {
        int index = Resolve(handle);
        if (index < 0 || index == MusicIndex()) return Fail(FSOUND_ERR_INVALID_CHANNEL);
        Channel& c = channels_[static_cast<size_t>(index)];
        if (position) c.position = {position[0], position[1], position[2]};
        if (c.is_3d) ApplyLevels(index);
        return Ok();
    }

    void ListenerSetAttributes(const float* position, const float*, float fx, float fy, float fz, float tx,
                               float ty, float tz) override {
        if (position) listener_.position = {position[0], position[1], position[2]};
        listener_.forward = {fx, fy, fz};
        listener_.top = {tx, ty, tz};
    }
    void SetRolloffFactor(float factor) override { rolloff_ = factor; }
    void SetDistanceFactor(float) override {}
    void SetDopplerFactor(float) override {}

    // The value is checked but not kept.
    bool StreamSetBufferSize(int ms) override { return ms > 0 ? Ok() : Fail(FSOUND_ERR_INVALID_PARAM); }

    FSOUND_STREAM* StreamOpen(const char* name, unsigned mode, int, int) override {
        if (!output_) return FailNull<FSOUND_STREAM>(FSOUND_ERR_UNINITIALIZED);
        if (!name || !*name) return FailNull<FSOUND_STREAM>(FSOUND_ERR_INVALID_PARAM);
        // The track is opened by SDL2_mixer itself, which needs the resolved path rather than the
        // name the caller used.
        auto path = fs::Resolve(name);
        if (!path || !fs::Exists(name)) return FailNull<FSOUND_STREAM>(FSOUND_ERR_FILE_NOTFOUND);
        auto track = MusicTrack::Open(path->c_str());
        if (!track) return FailNull<FSOUND_STREAM>(FSOUND_ERR_FILE_FORMAT);
        auto stream = std::make_unique<SdlStream>();
        stream->track = std::move(track);
        stream->mode = mode;
        SdlStream* raw = stream.get();
        streams_.emplace(static_cast<FSOUND_STREAM*>(raw), std::move(stream));
        Ok();
        return raw;
    }

    int StreamGetOpenState(FSOUND_STREAM* handle) override {
        return FindStream(handle) ? FSOUND_OPEN_READY : FSOUND_OPEN_FAILED;
    }

    bool StreamSetMode(FSOUND_STREAM* handle, unsigned mode) override {
        SdlStream* stream = FindStream(handle);
        if (!stream) return Fail(FSOUND_ERR_INVALID_STREAM);
        stream->mode = mode;
        return Ok();
    }

    // Only one stream can sound at a time, so the current one is halted first. The new serial
    // makes the previous music handle stale, and the volume returns to full on every start. The
    // loop flag is read here, so StreamSetMode takes effect at the next play.
    int StreamPlay(int, FSOUND_STREAM* handle) override {
        SdlStream* stream = FindStream(handle);
        if (!stream) return FailInt(FSOUND_ERR_INVALID_STREAM);
        if (current_stream_) current_stream_->track->Halt();
        current_stream_ = stream;
        music_serial_ = NextSerial(music_serial_);
        music_volume_ = 255;
        stream->track->SetVolume(1.0f);
        if (!stream->track->Play((stream->mode & FSOUND_LOOP_NORMAL) != 0)) {
            current_stream_ = nullptr;
            return FailInt(FSOUND_ERR_PLAY);
        }
        Ok();
        return (music_serial_ << kChannelIndexBits) | MusicIndex();
    }

    bool StreamStop(FSOUND_STREAM* handle) override {
        SdlStream* stream = FindStream(handle);
        if (!stream) return Fail(FSOUND_ERR_INVALID_STREAM);
        // MusicTrack::Halt stops whatever music is playing, so stopping a stream that is not
        // current must not reach it.
        if (current_stream_ == stream) {
            stream->track->Halt();
            current_stream_ = nullptr;
        }
        return Ok();
    }

    bool StreamClose(FSOUND_STREAM* handle) override {
        SdlStream* stream = FindStream(handle);
        if (!stream) return Fail(FSOUND_ERR_INVALID_STREAM);
        // Clears current_stream_ if it points to this stream; erasing the stream first would leave
        // that pointer dangling.
        StreamStop(handle);
        streams_.erase(handle);
        return Ok();
    }

    int StreamGetLengthMs(FSOUND_STREAM* handle) override {
        SdlStream* stream = FindStream(handle);
        return stream ? stream->track->LengthMs() : 0;
    }

private:
    struct Levels {
        float volume, left, right;
    };

    bool Ok() {
        error_ = FSOUND_ERR_NONE;
        return true;
    }
    bool Fail(int error) {
        error_ = error;
        return false;
    }
    int FailInt(int error) {
        error_ = error;
        return -1;
    }
    template <typename T>
    T* FailNull(int error) {
        error_ = error;
        return nullptr;
    }

    int MusicIndex() const { return static_cast<int>(channels_.size()); }

    // The channel index a handle still controls, or -1.
    int Resolve(int handle) const {
        if (!output_ || handle < 0) return -1;
        int index = handle & kChannelIndexMask;
        int serial = handle >> kChannelIndexBits;
        // The music index equals channels_.size(), so it has to be handled before the range check
        // below rejects it.
        if (index == MusicIndex()) return serial == music_serial_ && serial != 0 ? index : -1;
        if (index >= MusicIndex()) return -1;
        const Channel& c = channels_[static_cast<size_t>(index)];
        // Serial 0 is refused so that a bare channel number does not pass as the handle of a
        // channel that has never played.
        return c.serial == serial && serial != 0 ? index : -1;
    }

    // Handles are looked up by address before anything is read through them: a freed one is
    // simply not found.
    SdlSample* FindSample(FSOUND_SAMPLE* handle) {
        auto it = samples_.find(handle);
        return it == samples_.end() ? nullptr : it->second.get();
    }
    SdlStream* FindStream(FSOUND_STREAM* handle) {
        auto it = streams_.find(handle);
        return it == streams_.end() ? nullptr : it->second.get();
    }

    // Channel volume 128 gives 128 / 255 = 0.502. A 2D sound keeps that with both ears at full,
    // while a 3D one is scaled further by distance gain and panned.
    Levels LevelsOf(const Channel& c) const {
        float volume = static_cast<float>(c.volume) / 255.0f;
        if (!c.is_3d) return {volume, 1.0f, 1.0f};
        PositionalMix mix =
            ComputePositionalMix(listener_, c.position, c.min_distance, c.max_distance, rolloff_);
        return {volume * mix.gain, mix.left, mix.right};
    }

    // Needs a valid mixer channel and an open output, so callers pass an index that came from
    // Resolve or from a loop over channels_.
    void ApplyLevels(int index) {
        Levels l = LevelsOf(channels_[static_cast<size_t>(index)]);
        output_->SetLevels(index, l.volume, l.left, l.right);
    }

    std::unique_ptr<MixerOutput> output_;
    int error_ = FSOUND_ERR_NONE;
    int buffer_ms_ = 100;
    std::vector<Channel> channels_;
    std::unordered_map<FSOUND_SAMPLE*, std::unique_ptr<SdlSample>> samples_;
    std::unordered_map<FSOUND_STREAM*, std::unique_ptr<SdlStream>> streams_;
    // Not owning: points into streams_, or is null when no stream has been started or the last one
    // was stopped through StreamStop.
    SdlStream* current_stream_ = nullptr;
    int music_serial_ = 0;
    int music_volume_ = 255;
    ListenerFrame listener_;
    float rolloff_ = 1.0f;
};

}  // namespace

std::unique_ptr<FSoundBackend> CreateSdlFSoundBackend() {
    return std::make_unique<SdlFSoundBackend>();
}

}  // namespace platform::sound
