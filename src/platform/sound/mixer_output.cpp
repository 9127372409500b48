/*
 * Shares a single SDL2_mixer device between several users by giving each a run of consecutive
 * mixer channels. Process-wide state counts the users, remembers the device's real format and
 * keeps the leases, so a MixerOutput only adds its first channel number to the local ones it is
 * given. Sound data is converted to the device format when a clip is made, which is why the device
 * must be open before decoding. Music bypasses the leases, because SDL2_mixer has one music slot
 * for the whole process. The mutex covers just the lease list, which the finished callback reads
 * on the audio thread.
 */
#include "platform/sound/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform::sound {
namespace {

struct Lease {
    int first;
    int count;
    std::function<void(int)> on_finished;
};

struct OutputState {
    int users = 0;
    int allocated = 0;  // mixer channels handed out since the output opened
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::mutex mutex;  // guards leases (the finished callback reads them on the audio thread)
    std::vector<Lease> leases;
};

OutputState& State() {
    // Never destroyed: an output held by another static object closes at exit, after the statics
    // of this file would be gone.
    static OutputState* state = new OutputState;
    return *state;
}

// Translates a mixer channel into the lease's own numbering: with a lease starting at 16, channel
// 18 is reported as 2. The handler is copied under the lock and called after it is released, since
// the mutex is not recursive and a handler that touched the leases would block on itself.
void OnChannelFinished(int channel) {
    OutputState& s = State();
    std::function<void(int)> handler;
    int local = 0;
    {
        std::lock_guard lock(s.mutex);
        for (const Lease& l : s.leases) {
            if (channel >= l.first && channel < l.first + l.count) {
                handler = l.on_finished;
                local = channel - l.first;
                break;
            }
        }
    }
    if (handler) handler(local);
}

// Picks the largest power of two from 256 to 8192 that fits into the requested time. At 44100 Hz
// and 100 ms the target is 4410 samples, so the result is 4096.
int ChunkSamplesFor(int frequency, int buffer_ms) {
    long want = static_cast<long>(frequency) * std::clamp(buffer_ms, 10, 1000) / 1000;
    int samples = 256;
    while (samples * 2 <= want && samples < 8192) samples *= 2;
    return samples;
}

bool OpenDevice(int frequency, int buffer_ms) {
    int chunk = ChunkSamplesFor(frequency, buffer_ms);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunk) == 0) return true;
        // Balances the successful init, and also makes the next init choose its driver again, this
        // time from the variable set below.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No usable device (a machine without sound, a CI runner): play into SDL's dummy driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunk) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Maps 0..1 to an integer 0..scale, rounding to nearest: 0.5 becomes 64 on a scale of 128 and 128
// on a scale of 255. NaN and infinities give silence, as lround has no usable result for them.
int Level(float v, float scale) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * scale));
}

// Takes over the chunk: its samples are copied into the clip and the chunk is freed here, so the
// caller must not use it again.
std::shared_ptr<Clip> ClipFromChunk(Mix_Chunk* chunk, size_t frame_bytes, int frequency) {
    if (!chunk) return nullptr;
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return std::make_shared<Clip>(std::move(pcm), frame_bytes, frequency);
}

}  // namespace

Clip::Clip(std::vector<uint8_t> pcm, size_t frame_bytes, int frequency)
    : pcm_(std::move(pcm)),
      frame_bytes_(frame_bytes ? frame_bytes : 1),
      frequency_(frequency),
      chunk_(std::make_unique<Mix_Chunk>()),
      offset_chunk_(std::make_unique<Mix_Chunk>()) {
    // Cuts off a trailing partial frame, for example 4099 bytes to 4096 with 4-byte frames. This
    // has to happen before the chunk stores the data pointer and length, and pcm_ must not be
    // resized afterwards.
    pcm_.resize(pcm_.size() - pcm_.size() % frame_bytes_);
    *chunk_ = {0, pcm_.data(), static_cast<Uint32>(pcm_.size()), MIX_MAX_VOLUME};
}

// Defined here because the header only declares Mix_Chunk, and the unique_ptr members need the
// complete type to delete it.
Clip::~Clip() = default;

uint32_t Clip::LengthMs() const {
    if (frequency_ <= 0) return 0;
    // The 64-bit type keeps frames * 1000 from overflowing, which 32 bits would do after about 97
    // seconds at 44100 Hz.
    uint64_t frames = pcm_.size() / frame_bytes_;
    return static_cast<uint32_t>(frames * 1000 / static_cast<uint64_t>(frequency_));
}

Mix_Chunk* Clip::ChunkFrom(size_t byte_offset) {
    // With 4-byte frames, offset 4102 becomes 4100 and offset 3 becomes 0, the whole clip. An
    // offset past the end is limited to the size and yields an empty chunk, which Play refuses.
    byte_offset = std::min(byte_offset - byte_offset % frame_bytes_, pcm_.size());
    // The whole-clip chunk never changes, so channels sharing it never see it rewritten.
    if (byte_offset == 0) return chunk_.get();
    *offset_chunk_ = {0, pcm_.data() + byte_offset, static_cast<Uint32>(pcm_.size() - byte_offset),
                      MIX_MAX_VOLUME};
    return offset_chunk_.get();
}

// Only the first user's frequency and buffer length reach the device; later users join with
// whatever is already running.
std::unique_ptr<MixerOutput> MixerOutput::Open(int frequency, int buffer_ms, int channels) {
    OutputState& s = State();
    if (channels < 0 || channels > 1024) return nullptr;
    if (s.users == 0) {
        if (!OpenDevice(frequency, buffer_ms)) return nullptr;
        int freq = 0, chans = 0;
        Uint16 fmt = 0;
        // The device may run with other values than requested, so conversions use what the mixer
        // reports.
        Mix_QuerySpec(&freq, &fmt, &chans);
        s.frequency = freq;
        s.format = fmt;
        s.channels = chans;
        s.allocated = 0;
        // Drops the channels the mixer creates by default, so that its count matches s.allocated.
        Mix_AllocateChannels(0);
        Mix_ChannelFinished(&OnChannelFinished);
    }
    // Leases are laid end to end: requests for 16 and then 8 channels start at 0 and 16. Numbers
    // given back are not reused until the output closes, so the remaining leases keep theirs.
    int first = s.allocated;
    s.allocated += channels;
    Mix_AllocateChannels(s.allocated);
    ++s.users;
    {
        std::lock_guard lock(s.mutex);
        s.leases.push_back({first, channels, nullptr});
    }
    return std::unique_ptr<MixerOutput>(new MixerOutput(first, channels));
}

// The handler is removed first so that the halts below do not call into an owner being destroyed.
// The lock is released before halting because Mix_HaltChannel runs OnChannelFinished, which takes
// the same mutex.
MixerOutput::~MixerOutput() {
    OutputState& s = State();
    {
        std::lock_guard lock(s.mutex);
        for (Lease& l : s.leases) {
            if (l.first == first_) l.on_finished = nullptr;
        }
    }
    for (int i = 0; i < count_; ++i) Mix_HaltChannel(first_ + i);
    {
        std::lock_guard lock(s.mutex);
        std::erase_if(s.leases, [this](const Lease& l) { return l.first == first_; });
    }
    if (--s.users == 0) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.allocated = 0;
    }
}

int MixerOutput::Frequency() const {
    return State().frequency;
}

size_t MixerOutput::FrameBytes() const {
    const OutputState& s = State();
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(s.format) / 8) * static_cast<size_t>(s.channels);
}

std::shared_ptr<Clip> MixerOutput::DecodeFile(std::span<const uint8_t> bytes) const {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes the loader close rw. Decoding finishes within this call, so `bytes` need not
    // live any longer.
    return ClipFromChunk(Mix_LoadWAV_RW(rw, 1), FrameBytes(), Frequency());
}

std::shared_ptr<Clip> MixerOutput::ConvertPcm(const PcmFormat& format, std::span<const uint8_t> bytes) const {
    const OutputState& s = State();
    if (format.channels < 1 || format.channels > 2 || format.frequency < 100 || format.frequency > 192000) {
        return nullptr;
    }
    SDL_AudioFormat src_format;
    if (format.bits == 8) {
        src_format = AUDIO_U8;
    } else if (format.bits == 16) {
        src_format = AUDIO_S16LSB;
    } else {
        return nullptr;
    }
    size_t src_frame = static_cast<size_t>(format.bits / 8 * format.channels);
    size_t usable = bytes.size() - bytes.size() % src_frame;
    // Leaves headroom in SDL's int lengths for the growth during conversion.
    if (usable > static_cast<size_t>(INT32_MAX / 16)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, src_format, static_cast<Uint8>(format.channels), format.frequency, s.format,
                          static_cast<Uint8>(s.channels), s.frequency) < 0) {
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate result. Going from
    // 8-bit mono at 22050 Hz to 16-bit stereo at 44100 Hz doubles the data three times, so 1000
    // bytes need about 8000. At least one byte is reserved to keep the pointer valid for empty
    // input.
    std::vector<uint8_t> work(std::max<size_t>(usable * static_cast<size_t>(cvt.len_mult), 1));
    if (usable) std::memcpy(work.data(), bytes.data(), usable);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(usable);
    if (cvt.needed && usable && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    work.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : usable);
    return std::make_shared<Clip>(std::move(work), FrameBytes(), s.frequency);
}

bool MixerOutput::Play(int channel, Clip& clip, size_t byte_offset, int loops, float volume, float left,
                       float right) {
    if (channel < 0 || channel >= count_) return false;
    Mix_Chunk* chunk = clip.ChunkFrom(byte_offset);
    if (chunk->alen == 0) return false;
    // The channel volume survives a halt, so it is in place before the first mixed block; the ear
    // levels are an effect that ends with the previous sound and can only be set once this one runs.
    Mix_Volume(first_ + channel, Level(volume, MIX_MAX_VOLUME));
    if (Mix_PlayChannel(first_ + channel, chunk, loops) < 0) return false;
    Mix_SetPanning(first_ + channel, static_cast<Uint8>(Level(left, 255)),
                   static_cast<Uint8>(Level(right, 255)));
    return true;
}

// The range check matters beyond this lease: an index too high would stop another user's sound,
// and SDL2_mixer takes channel -1 to mean all channels.
void MixerOutput::Halt(int channel) {
    if (channel >= 0 && channel < count_) Mix_HaltChannel(first_ + channel);
}

bool MixerOutput::Playing(int channel) const {
    return channel >= 0 && channel < count_ && Mix_Playing(first_ + channel) != 0;
}

void MixerOutput::Pause(int channel) {
    if (channel >= 0 && channel < count_) Mix_Pause(first_ + channel);
}

void MixerOutput::Resume(int channel) {
    if (channel >= 0 && channel < count_) Mix_Resume(first_ + channel);
}

void MixerOutput::SetLevels(int channel, float volume, float left, float right) {
    if (channel < 0 || channel >= count_) return;
    Mix_Volume(first_ + channel, Level(volume, MIX_MAX_VOLUME));
    // On an idle channel only the volume is kept; the ear levels then come from the next Play.
    if (Mix_Playing(first_ + channel)) {
        Mix_SetPanning(first_ + channel, static_cast<Uint8>(Level(left, 255)),
                       static_cast<Uint8>(Level(right, 255)));
    }
}

// Replaces the handler of this lease; an empty function turns notification off.
void MixerOutput::SetFinishedHandler(std::function<void(int channel)> handler) {
    OutputState& s = State();
    std::lock_guard lock(s.mutex);
    for (Lease& l : s.leases) {
        if (l.first == first_) l.on_finished = std::move(handler);
    }
}

std::unique_ptr<MusicTrack> MusicTrack::Open(const char* real_path) {
    Mix_Music* music = Mix_LoadMUS(real_path);
    if (!music) return nullptr;
    return std::unique_ptr<MusicTrack>(new MusicTrack(music));
}

MusicTrack::~MusicTrack() {
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

bool MusicTrack::Play(bool loop) {
    // For music, 1 means play once, unlike the channel loops in MixerOutput::Play, where 0 does.
    return Mix_PlayMusic(static_cast<Mix_Music*>(music_), loop ? -1 : 1) == 0;
}

// Stops the mixer's current music even if another track started it, so the caller must know which
// track is current.
void MusicTrack::Halt() {
    Mix_HaltMusic();
}

bool MusicTrack::Playing() const {
    return Mix_PlayingMusic() != 0;
}

void MusicTrack::SetVolume(float volume) {
    Mix_VolumeMusic(Level(volume, MIX_MAX_VOLUME));
}

int MusicTrack::LengthMs() const {
    double seconds = Mix_MusicDuration(static_cast<Mix_Music*>(music_));
    // The negated test also catches NaN and the negative value returned for an unknown length. The
    // upper limit keeps the product at 86400000 or less, well inside int.
    if (!(seconds > 0) || seconds > 86400.0) return 0;
    return static_cast<int>(seconds * 1000.0);
}

}  // namespace platform::sound
