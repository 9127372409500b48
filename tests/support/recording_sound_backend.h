// A sound-library backend for unit tests: it plays nothing, keeps the state a real one would (64
// channels, samples, one stream, the listener) and lets the test end sounds and script failures.
// Installed as the current backend while alive.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/fsound.h"

namespace test_support {

// Tests set the script fields before the call they should affect, then read the recorded fields
// directly. The constructor registers this object's address and the destructor registers null, so
// only one should live at a time.
class RecordingSoundBackend : public platform::sound::FSoundBackend {
public:
    // Deriving from the library's handle type lets the address of a record serve as the handle the
    // client holds.
    struct Sample : FSOUND_SAMPLE {
        std::string name;
        // The mode given to SampleLoad; the field below starts equal and then follows
        // SampleSetMode.
        unsigned load_mode = 0;
        unsigned mode = 0;
        float min_distance = 1.0f;
        float max_distance = 1000000000.0f;
        bool freed = false;
    };
    struct Channel {
        // Number of sounds started here since Init; 0 means none yet.
        int serial = 0;
        // Stays set after the sound ends, and is null only before the first one.
        const Sample* sample = nullptr;
        unsigned mode = 0;  // the sample's mode when it started
        // Copied from the sample when the sound starts, so later changes to the sample do not show
        // here.
        float min_distance = 0, max_distance = 0;
        bool playing = false;
        float position[3] = {0, 0, 0};
        int volume = 255;
    };
    struct Stream : FSOUND_STREAM {
        std::string name;
        unsigned open_mode = 0;
        // Stays 0 until StreamSetMode; StreamOpen fills open_mode only.
        unsigned mode = 0;
        bool playing = false;
        bool closed = false;
    };
    // The starting orientation looks along +z with +y up.
    struct Listener {
        float position[3] = {0, 0, 0};
        float velocity[3] = {0, 0, 0};
        float forward[3] = {0, 0, 1};
        float top[3] = {0, 1, 0};
    };

    RecordingSoundBackend();
    ~RecordingSoundBackend() override;

    // Script.
    bool fail_init = false;
    std::set<std::string> failing_samples;  // names whose load fails
    // Names are matched exactly against what StreamOpen is given.
    std::set<std::string> failing_streams;
    // StreamClose then returns false and leaves the stream open and, if it was playing, still
    // playing.
    bool fail_stream_close = false;
    int pending_open_reports = 0;  // how many times a new stream reports "still opening"
    int stream_length_ms = 0;

    // What happened.
    bool initialized = false;
    // Rate and channel count of the last Init that succeeded; Close leaves them.
    int init_rate = 0;
    int init_channels = 0;
    int buffer_size_ms = 0;
    int stream_buffer_size_ms = 0;
    float rolloff = 1.0f, distance_factor = 1.0f, doppler = 1.0f;
    Listener listener;
    int updates = 0;
    int sample_loads = 0;
    // Held by pointer so that handles stay valid when the vector grows.
    std::vector<std::unique_ptr<Sample>> samples;
    // Empty until Init sizes it; its size doubles as the index of the music in handles.
    std::vector<Channel> channels;
    std::vector<std::unique_ptr<Stream>> streams;

    // The sound on the channel of this handle ends by itself.
    void Finish(int handle);
    void FinishAll();
    // Null for a handle that no longer controls its channel.
    const Channel* ChannelOf(int handle) const;
    int PlayingCount() const;
    const Sample* SampleOf(FSOUND_SAMPLE* handle) const;
    const Stream* StreamOf(FSOUND_STREAM* handle) const;
    // Set back to 255 by each StreamPlay that finds its stream.
    int music_volume = 255;

    float GetVersion() override { return 3.75f; }
    int GetError() override { return error_; }
    bool SetHWND(HWND) override { return true; }
    bool SetBufferSize(int ms) override;
    bool Init(int mix_rate, int max_channels, unsigned flags) override;
    void Close() override;
    void Update() override { ++updates; }
    FSOUND_SAMPLE* SampleLoad(int slot, const char* name, unsigned mode, int offset, int length) override;
    void SampleFree(FSOUND_SAMPLE* sample) override;
    bool SampleSetMode(FSOUND_SAMPLE* sample, unsigned mode) override;
    bool SampleSetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max) override;
    int PlaySound(int channel, FSOUND_SAMPLE* sample) override;
    bool StopSound(int channel) override;
    bool IsPlaying(int channel) override;
    bool SetVolume(int channel, int volume) override;
    int GetVolume(int channel) override;
    bool Set3DAttributes(int channel, const float* position, const float* velocity) override;
    void ListenerSetAttributes(const float* position, const float* velocity, float fx, float fy, float fz,
                               float tx, float ty, float tz) override;
    void SetRolloffFactor(float factor) override { rolloff = factor; }
    void SetDistanceFactor(float factor) override { distance_factor = factor; }
    void SetDopplerFactor(float factor) override { doppler = factor; }
    bool StreamSetBufferSize(int ms) override;
    FSOUND_STREAM* StreamOpen(const char* name, unsigned mode, int offset, int length) override;
    int StreamGetOpenState(FSOUND_STREAM* stream) override;
    bool StreamSetMode(FSOUND_STREAM* stream, unsigned mode) override;
    int StreamPlay(int channel, FSOUND_STREAM* stream) override;
    bool StreamStop(FSOUND_STREAM* stream) override;
    bool StreamClose(FSOUND_STREAM* stream) override;
    int StreamGetLengthMs(FSOUND_STREAM* stream) override;

private:
    int Resolve(int handle) const;
    Sample* FindSample(FSOUND_SAMPLE* handle) const;
    Stream* FindStream(FSOUND_STREAM* handle) const;

    // Last failure recorded; a successful Init clears it, while other successful calls leave it.
    int error_ = FSOUND_ERR_NONE;
    // Raised by each started stream, so older music handles stop resolving.
    int music_serial_ = 0;
    // Points into streams without owning; null before the first StreamPlay and after the current
    // stream is stopped or the library closed.
    Stream* current_stream_ = nullptr;
    // Pending answers still to give before StreamGetOpenState reports ready.
    int pending_left_ = 0;
};

}  // namespace test_support
