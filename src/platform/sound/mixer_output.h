// The one SDL2_mixer output shared by the players of this layer (the FSOUND backend and the stand-ins
// for the DirectSound and DirectShow players). Each user leases its own range of mixer channels;
// the output opens with the first lease and closes with the last. Main thread only, except that a
// finished handler may run on the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct Mix_Chunk;

namespace platform::sound {

// Sample data already in the output's format, owned here. A clip must outlive every channel that
// plays it: users halt those channels before dropping it.
class Clip {
public:
    Clip(std::vector<uint8_t> pcm, size_t frame_bytes, int frequency);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    size_t Bytes() const { return pcm_.size(); }
    const std::vector<uint8_t>& Pcm() const { return pcm_; }
    size_t FrameBytes() const { return frame_bytes_; }
    // Length in milliseconds.
    uint32_t LengthMs() const;
    // A chunk that plays from `byte_offset` (rounded down to a frame) to the end. Offsets other
    // than 0 share one chunk, so only one channel at a time may play a clip from an offset.
    Mix_Chunk* ChunkFrom(size_t byte_offset);

private:
    std::vector<uint8_t> pcm_;
    size_t frame_bytes_;
    int frequency_;
    std::unique_ptr<Mix_Chunk> chunk_;
    std::unique_ptr<Mix_Chunk> offset_chunk_;
};

// The source format of raw PCM handed to ConvertPcm (the WAVE format fields).
struct PcmFormat {
    int channels = 1;
    int frequency = 22050;
    int bits = 16;  // 8 (unsigned) or 16 (signed little-endian)
};

class MixerOutput {
public:
    // Joins (or first opens) the output and leases `channels` channels. When no audio device can be
    // opened the SDL dummy driver is used; null only when even that fails.
    static std::unique_ptr<MixerOutput> Open(int frequency, int buffer_ms, int channels);
    ~MixerOutput();
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    int ChannelCount() const { return count_; }
    int Frequency() const;
    size_t FrameBytes() const;

    // Decodes a whole sound file (any format SDL2_mixer reads). Null when it cannot.
    std::shared_ptr<Clip> DecodeFile(std::span<const uint8_t> bytes) const;
    // Converts raw PCM of the given format. Null for an unsupported format.
    std::shared_ptr<Clip> ConvertPcm(const PcmFormat& format, std::span<const uint8_t> bytes) const;

    // Channels are numbered 0 .. ChannelCount()-1 within the lease. loops: 0 once, -1 forever. The
    // levels are set as the sound starts (see SetLevels).
    bool Play(int channel, Clip& clip, size_t byte_offset, int loops, float volume, float left, float right);
    void Halt(int channel);
    bool Playing(int channel) const;
    void Pause(int channel);
    void Resume(int channel);
    // Volume 0..1 and the two ear factors 0..1.
    void SetLevels(int channel, float volume, float left, float right);
    // Called when a sound on one of the lease's channels ends by itself or is halted; may run on the
    // audio thread, so it must only record or post.
    void SetFinishedHandler(std::function<void(int channel)> handler);

private:
    MixerOutput(int first, int count) : first_(first), count_(count) {}
    int first_;
    int count_;
};

// The music stream of the output (SDL2_mixer plays one at a time). Opened from a file path.
class MusicTrack {
public:
    static std::unique_ptr<MusicTrack> Open(const char* real_path);
    ~MusicTrack();
    bool Play(bool loop);
    void Halt();
    bool Playing() const;
    void SetVolume(float volume);  // 0..1
    // Length in ms, 0 when the decoder cannot tell.
    int LengthMs() const;

private:
    explicit MusicTrack(void* music) : music_(music) {}
    void* music_;
};

}  // namespace platform::sound
