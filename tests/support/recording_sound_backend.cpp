/*
 * Imitates the sound library's state for tests without playing anything. A handle packs a serial
 * number above a channel index, and the index one past the last channel stands for the music
 * stream. Calls that control a sound by its handle pass it through Resolve, which refuses it once
 * its channel or the music has been started again. Samples and streams are found by address and
 * are only marked when released, so a test can still inspect them. Init must succeed before
 * anything loads or plays.
 */
#include "support/recording_sound_backend.h"

#include <algorithm>

namespace test_support {

using platform::sound::kChannelIndexBits;
using platform::sound::kChannelIndexMask;

RecordingSoundBackend::RecordingSoundBackend() {
    platform::sound::SetFSoundBackend(this);
}

RecordingSoundBackend::~RecordingSoundBackend() {
    platform::sound::SetFSoundBackend(nullptr);
}

void RecordingSoundBackend::Finish(int handle) {
    int index = Resolve(handle);
    if (index < 0) return;
    if (index == static_cast<int>(channels.size())) {
        // Only the flag changes, so the handle still resolves and IsPlaying answers false.
        if (current_stream_) current_stream_->playing = false;
    } else {
        channels[static_cast<size_t>(index)].playing = false;
    }
}

void RecordingSoundBackend::FinishAll() {
    // The music stream is left playing; Finish with its handle ends it.
    for (Channel& c : channels) c.playing = false;
}

const RecordingSoundBackend::Channel* RecordingSoundBackend::ChannelOf(int handle) const {
    int index = Resolve(handle);
    // The music index passes Resolve but has no Channel, so it gives null too.
    if (index < 0 || index >= static_cast<int>(channels.size())) return nullptr;
    return &channels[static_cast<size_t>(index)];
}

int RecordingSoundBackend::PlayingCount() const {
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const Channel& c) { return c.playing; }));
}

const RecordingSoundBackend::Sample* RecordingSoundBackend::SampleOf(FSOUND_SAMPLE* handle) const {
    return FindSample(handle);
}

const RecordingSoundBackend::Stream* RecordingSoundBackend::StreamOf(FSOUND_STREAM* handle) const {
    return FindStream(handle);
}

bool RecordingSoundBackend::SetBufferSize(int ms) {
    buffer_size_ms = ms;
    return true;
}

bool RecordingSoundBackend::Init(int mix_rate, int max_channels, unsigned) {
    if (fail_init || initialized) {
        // A scripted failure takes precedence over the error for a second Init.
        error_ = fail_init ? FSOUND_ERR_DEVICE : FSOUND_ERR_ALREADY_INITIALIZED;
        return false;
    }
    initialized = true;
    init_rate = mix_rate;
    init_channels = max_channels;
    // New channels have serial 0, which Resolve refuses, so none answers to a handle before its
    // first sound.
    channels.assign(static_cast<size_t>(max_channels), Channel{});
    error_ = FSOUND_ERR_NONE;
    return true;
}

void RecordingSoundBackend::Close() {
    initialized = false;
    // Samples and streams keep their freed and closed marks as they were, so a test can see what
    // was not released before the close.
    for (Channel& c : channels) c.playing = false;
    if (current_stream_) current_stream_->playing = false;
    current_stream_ = nullptr;
}

FSOUND_SAMPLE* RecordingSoundBackend::SampleLoad(int, const char* name, unsigned mode, int, int) {
    // Counted before the checks, so refused loads are included.
    ++sample_loads;
    if (!initialized || !name || !*name || failing_samples.count(name)) {
        error_ = FSOUND_ERR_FILE_NOTFOUND;
        return nullptr;
    }
    auto sample = std::make_unique<Sample>();
    sample->name = name;
    sample->load_mode = mode;
    sample->mode = mode;
    samples.push_back(std::move(sample));
    return samples.back().get();
}

void RecordingSoundBackend::SampleFree(FSOUND_SAMPLE* handle) {
    Sample* sample = FindSample(handle);
    if (!sample) return;
    // Channels keep their pointer to the sample, which stays valid because the record is marked
    // and not erased.
    for (Channel& c : channels) {
        if (c.sample == sample) c.playing = false;
    }
    sample->freed = true;
}

bool RecordingSoundBackend::SampleSetMode(FSOUND_SAMPLE* handle, unsigned mode) {
    Sample* sample = FindSample(handle);
    if (!sample) return false;
    // Sounds already started keep the mode PlaySound copied; the next one gets this value.
    sample->mode = mode;
    return true;
}

bool RecordingSoundBackend::SampleSetMinMaxDistance(FSOUND_SAMPLE* handle, float min, float max) {
    Sample* sample = FindSample(handle);
    if (!sample) return false;
    sample->min_distance = min;
    sample->max_distance = max;
    return true;
}

int RecordingSoundBackend::PlaySound(int channel, FSOUND_SAMPLE* handle) {
    Sample* sample = FindSample(handle);
    if (!initialized || !sample) return -1;
    int index = -1;
    if (channel == FSOUND_FREE) {
        for (size_t i = 0; i < channels.size(); ++i) {
            // The lowest idle channel wins; with all of them playing, index stays -1 and the call
            // fails.
            if (!channels[i].playing) {
                index = static_cast<int>(i);
                break;
            }
        }
    } else if (channel >= 0 && (channel & kChannelIndexMask) < static_cast<int>(channels.size())) {
        // The mask accepts either a plain channel number or an earlier handle. A channel that is
        // still playing is taken over.
        index = channel & kChannelIndexMask;
    }
    if (index < 0) {
        error_ = FSOUND_ERR_NO_CHANNEL;
        return -1;
    }
    Channel& c = channels[static_cast<size_t>(index)];
    // Raising the serial makes earlier handles stale: if channel 2 has played three sounds, the
    // next handle is (4 << kChannelIndexBits) | 2, and one carrying serial 3 no longer resolves.
    int serial = c.serial + 1;
    // Volume and position go back to their defaults, so nothing carries over from the previous
    // sound.
    c = Channel{};
    c.serial = serial;
    c.sample = sample;
    c.mode = sample->mode;
    c.min_distance = sample->min_distance;
    c.max_distance = sample->max_distance;
    c.playing = true;
    return (serial << kChannelIndexBits) | index;
}

bool RecordingSoundBackend::StopSound(int handle) {
    int index = Resolve(handle);
    if (index < 0) return false;
    // A sound that has already ended still counts as stopped while its handle resolves.
    Finish(handle);
    return true;
}

bool RecordingSoundBackend::IsPlaying(int handle) {
    int index = Resolve(handle);
    if (index < 0) return false;
    if (index == static_cast<int>(channels.size())) return current_stream_ && current_stream_->playing;
    return channels[static_cast<size_t>(index)].playing;
}

bool RecordingSoundBackend::SetVolume(int handle, int volume) {
    int index = Resolve(handle);
    if (index < 0) return false;
    // Out-of-range values are pulled in: 300 is kept as 255 and -5 as 0.
    volume = std::clamp(volume, 0, 255);
    if (index == static_cast<int>(channels.size())) {
        music_volume = volume;
    } else {
        channels[static_cast<size_t>(index)].volume = volume;
    }
    return true;
}

int RecordingSoundBackend::GetVolume(int handle) {
    int index = Resolve(handle);
    if (index < 0) return 0;
    if (index == static_cast<int>(channels.size())) return music_volume;
    return channels[static_cast<size_t>(index)].volume;
}

bool RecordingSoundBackend::Set3DAttributes(int handle, const float* position, const float*) {
    int index = Resolve(handle);
    if (index < 0 || index == static_cast<int>(channels.size())) return false;
    if (position) std::copy(position, position + 3, channels[static_cast<size_t>(index)].position);
    return true;
}

void RecordingSoundBackend::ListenerSetAttributes(const float* position, const float* velocity, float fx,
                                                  float fy, float fz, float tx, float ty, float tz) {
    if (position) std::copy(position, position + 3, listener.position);
    if (velocity) std::copy(velocity, velocity + 3, listener.velocity);
    listener.forward[0] = fx;
    listener.forward[1] = fy;
    listener.forward[2] = fz;
    listener.top[0] = tx;
    listener.top[1] = ty;
    listener.top[2] = tz;
}

bool RecordingSoundBackend::StreamSetBufferSize(int ms) {
    stream_buffer_size_ms = ms;
    return true;
}

FSOUND_STREAM* RecordingSoundBackend::StreamOpen(const char* name, unsigned mode, int, int) {
    if (!initialized || !name || failing_streams.count(name)) {
        error_ = FSOUND_ERR_STREAM_OPEN;
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    stream->name = name;
    stream->open_mode = mode;
    streams.push_back(std::move(stream));
    // One countdown serves all streams, and each successful open restarts it. With
    // pending_open_reports at 2, StreamGetOpenState answers pending twice and then ready.
    pending_left_ = pending_open_reports;
    return streams.back().get();
}

int RecordingSoundBackend::StreamGetOpenState(FSOUND_STREAM* handle) {
    if (!FindStream(handle)) return FSOUND_OPEN_FAILED;
    if (pending_left_ > 0) {
        --pending_left_;
        return FSOUND_OPEN_PENDING;
    }
    return FSOUND_OPEN_READY;
}

bool RecordingSoundBackend::StreamSetMode(FSOUND_STREAM* handle, unsigned mode) {
    Stream* stream = FindStream(handle);
    if (!stream) return false;
    stream->mode = mode;
    return true;
}

int RecordingSoundBackend::StreamPlay(int, FSOUND_STREAM* handle) {
    Stream* stream = FindStream(handle);
    if (!stream) return -1;
    // Only one stream plays at a time, so the previous one is silenced first.
    if (current_stream_) current_stream_->playing = false;
    current_stream_ = stream;
    stream->playing = true;
    music_volume = 255;
    ++music_serial_;
    // With 64 channels, numbered 0 to 63, the music index is 64.
    return (music_serial_ << kChannelIndexBits) | static_cast<int>(channels.size());
}

bool RecordingSoundBackend::StreamStop(FSOUND_STREAM* handle) {
    Stream* stream = FindStream(handle);
    if (!stream) return false;
    stream->playing = false;
    // music_serial_ is left alone, so the music handle still resolves and IsPlaying gives false.
    if (current_stream_ == stream) current_stream_ = nullptr;
    return true;
}

bool RecordingSoundBackend::StreamClose(FSOUND_STREAM* handle) {
    Stream* stream = FindStream(handle);
    if (!stream || fail_stream_close) return false;
    // This must come before closed is set, because FindStream skips closed streams and
    // current_stream_ would keep pointing at this one.
    StreamStop(handle);
    stream->closed = true;
    return true;
}

int RecordingSoundBackend::StreamGetLengthMs(FSOUND_STREAM* handle) {
    return FindStream(handle) ? stream_length_ms : 0;
}

int RecordingSoundBackend::Resolve(int handle) const {
    if (handle < 0) return -1;
    int index = handle & kChannelIndexMask;
    int serial = handle >> kChannelIndexBits;
    // A bare channel number has serial 0. Without this check it would match a channel that has
    // never played, whose serial is 0 as well.
    if (serial == 0) return -1;
    if (index == static_cast<int>(channels.size())) return serial == music_serial_ ? index : -1;
    if (index > static_cast<int>(channels.size())) return -1;
    return channels[static_cast<size_t>(index)].serial == serial ? index : -1;
}

RecordingSoundBackend::Sample* RecordingSoundBackend::FindSample(FSOUND_SAMPLE* handle) const {
    // Only addresses are compared, so a null or stale handle is never dereferenced.
    for (const auto& s : samples) {
        if (s.get() == handle && !s->freed) return s.get();
    }
    return nullptr;
}

RecordingSoundBackend::Stream* RecordingSoundBackend::FindStream(FSOUND_STREAM* handle) const {
    for (const auto& s : streams) {
        if (s.get() == handle && !s->closed) return s.get();
    }
    return nullptr;
}

}  // namespace test_support
