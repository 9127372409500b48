// The sound library interface the game's sound manager is written against: samples played on
// numbered channels, 3-D channels heard from one listener, and one music stream at a time. The calls
// have the shape the game uses (FSOUND_*); they go to the installed backend, which is the SDL2_mixer
// one unless a test installs another.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/win_types.h"

// Opaque handles. Each backend derives its own objects from these.
class FSOUND_SAMPLE {
public:
    virtual ~FSOUND_SAMPLE() = default;
};
class FSOUND_STREAM {
public:
    virtual ~FSOUND_STREAM() = default;
};

// Channel argument of FSOUND_PlaySound / FSOUND_Stream_Play: any channel that is not playing.
// Also the sample-slot argument of FSOUND_Sample_Load.
inline constexpr int FSOUND_FREE = -1;

// Mode bits the game passes; backends ignore any other bit.
inline constexpr unsigned FSOUND_LOOP_OFF = 0x00000001;
inline constexpr unsigned FSOUND_LOOP_NORMAL = 0x00000002;
inline constexpr unsigned FSOUND_HW3D = 0x00001000;
inline constexpr unsigned FSOUND_2D = 0x00002000;
inline constexpr unsigned FSOUND_NONBLOCKING = 0x01000000;

// FSOUND_Stream_GetOpenState: ready, failed, still opening.
inline constexpr int FSOUND_OPEN_READY = 0;
inline constexpr int FSOUND_OPEN_FAILED = -1;
inline constexpr int FSOUND_OPEN_PENDING = -2;

// Error codes of FSOUND_GetError (this layer's own; FModErrorString has their texts).
enum FSoundError : int {
    FSOUND_ERR_NONE = 0,
    FSOUND_ERR_UNINITIALIZED = 1,
    FSOUND_ERR_ALREADY_INITIALIZED = 2,
    FSOUND_ERR_DEVICE = 3,
    FSOUND_ERR_MIXER = 4,
    FSOUND_ERR_INVALID_PARAM = 5,
    FSOUND_ERR_INVALID_CHANNEL = 6,
    FSOUND_ERR_INVALID_SAMPLE = 7,
    FSOUND_ERR_INVALID_STREAM = 8,
    FSOUND_ERR_FILE_NOTFOUND = 9,
    FSOUND_ERR_FILE_READ = 10,
    FSOUND_ERR_FILE_FORMAT = 11,
    FSOUND_ERR_MEMORY = 12,
    FSOUND_ERR_NO_CHANNEL = 13,
    FSOUND_ERR_PLAY = 14,
    FSOUND_ERR_STREAM_OPEN = 15,
    FSOUND_ERR_STREAM_PENDING = 16,
    FSOUND_ERR_UNSUPPORTED = 17,
    FSOUND_ERR_CODEC = 18,
};

namespace platform::sound {

// Channel handles: the channel number in the low 12 bits and a play counter above, so a handle of a
// channel that has since been given to another sound no longer controls it. A valid handle is never
// 0 or negative.
inline constexpr int kChannelIndexBits = 12;
inline constexpr int kChannelIndexMask = (1 << kChannelIndexBits) - 1;

class FSoundBackend {
public:
    virtual ~FSoundBackend() = default;

    virtual float GetVersion() = 0;
    virtual int GetError() = 0;
    virtual bool SetHWND(HWND window) = 0;
    virtual bool SetBufferSize(int ms) = 0;
    virtual bool Init(int mix_rate, int max_channels, unsigned flags) = 0;
    virtual void Close() = 0;
    // Applies listener and channel 3-D changes.
    virtual void Update() = 0;

    virtual FSOUND_SAMPLE* SampleLoad(int slot, const char* name, unsigned mode, int offset, int length) = 0;
    virtual void SampleFree(FSOUND_SAMPLE* sample) = 0;
    virtual bool SampleSetMode(FSOUND_SAMPLE* sample, unsigned mode) = 0;
    virtual bool SampleSetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max) = 0;

    // Returns the channel handle, or -1.
    virtual int PlaySound(int channel, FSOUND_SAMPLE* sample) = 0;
    virtual bool StopSound(int channel) = 0;
    virtual bool IsPlaying(int channel) = 0;
    // Volume 0 to 255 (clamped).
    virtual bool SetVolume(int channel, int volume) = 0;
    virtual int GetVolume(int channel) = 0;
    // Position and velocity: three floats each, either may be null.
    virtual bool Set3DAttributes(int channel, const float* position, const float* velocity) = 0;

    virtual void ListenerSetAttributes(const float* position, const float* velocity, float fx, float fy,
                                       float fz, float tx, float ty, float tz) = 0;
    virtual void SetRolloffFactor(float factor) = 0;
    virtual void SetDistanceFactor(float factor) = 0;
    virtual void SetDopplerFactor(float factor) = 0;

    virtual bool StreamSetBufferSize(int ms) = 0;
    virtual FSOUND_STREAM* StreamOpen(const char* name, unsigned mode, int offset, int length) = 0;
    virtual int StreamGetOpenState(FSOUND_STREAM* stream) = 0;
    virtual bool StreamSetMode(FSOUND_STREAM* stream, unsigned mode) = 0;
    // Returns the channel handle the stream plays on, or -1.
    virtual int StreamPlay(int channel, FSOUND_STREAM* stream) = 0;
    virtual bool StreamStop(FSOUND_STREAM* stream) = 0;
    // False leaves the stream open.
    virtual bool StreamClose(FSOUND_STREAM* stream) = 0;
    virtual int StreamGetLengthMs(FSOUND_STREAM* stream) = 0;
};

// The installed backend: the SDL2_mixer one until SetFSoundBackend installs another (null restores
// the SDL2_mixer one). Install before the sound manager is made, restore after it is gone.
FSoundBackend& CurrentFSoundBackend();
void SetFSoundBackend(FSoundBackend* backend);

// A new SDL2_mixer backend (the default one is made on first use). Samples are decoded whole when
// loaded; streams play through SDL2_mixer's music player, one at a time; 3-D channels are
// attenuated and panned here (positional_audio.h); velocities and the Doppler factor are kept but
// do not change the pitch.
std::unique_ptr<FSoundBackend> CreateSdlFSoundBackend();

}  // namespace platform::sound

// The calls in the shape the game uses.
inline float FSOUND_GetVersion() {
    return platform::sound::CurrentFSoundBackend().GetVersion();
}
inline int FSOUND_GetError() {
    return platform::sound::CurrentFSoundBackend().GetError();
}
inline bool FSOUND_SetHWND(HWND window) {
    return platform::sound::CurrentFSoundBackend().SetHWND(window);
}
inline bool FSOUND_SetBufferSize(int ms) {
    return platform::sound::CurrentFSoundBackend().SetBufferSize(ms);
}
inline bool FSOUND_Init(int mix_rate, int max_channels, unsigned flags) {
    return platform::sound::CurrentFSoundBackend().Init(mix_rate, max_channels, flags);
}
inline void FSOUND_Close() {
    platform::sound::CurrentFSoundBackend().Close();
}
inline void FSOUND_Update() {
    platform::sound::CurrentFSoundBackend().Update();
}
inline FSOUND_SAMPLE* FSOUND_Sample_Load(int slot, const char* name, unsigned mode, int offset, int length) {
    return platform::sound::CurrentFSoundBackend().SampleLoad(slot, name, mode, offset, length);
}
inline void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    platform::sound::CurrentFSoundBackend().SampleFree(sample);
}
inline bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, unsigned mode) {
    return platform::sound::CurrentFSoundBackend().SampleSetMode(sample, mode);
}
inline bool FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max) {
    return platform::sound::CurrentFSoundBackend().SampleSetMinMaxDistance(sample, min, max);
}
inline int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    return platform::sound::CurrentFSoundBackend().PlaySound(channel, sample);
}
inline bool FSOUND_StopSound(int channel) {
    return platform::sound::CurrentFSoundBackend().StopSound(channel);
}
inline bool FSOUND_IsPlaying(int channel) {
    return platform::sound::CurrentFSoundBackend().IsPlaying(channel);
}
inline bool FSOUND_SetVolume(int channel, int volume) {
    return platform::sound::CurrentFSoundBackend().SetVolume(channel, volume);
}
inline int FSOUND_GetVolume(int channel) {
    return platform::sound::CurrentFSoundBackend().GetVolume(channel);
}
inline bool FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity) {
    return platform::sound::CurrentFSoundBackend().Set3DAttributes(channel, position, velocity);
}
inline void FSOUND_3D_Listener_SetAttributes(const float* position, const float* velocity, float fx, float fy,
                                             float fz, float tx, float ty, float tz) {
    platform::sound::CurrentFSoundBackend().ListenerSetAttributes(position, velocity, fx, fy, fz, tx, ty, tz);
}
inline void FSOUND_3D_SetRolloffFactor(float factor) {
    platform::sound::CurrentFSoundBackend().SetRolloffFactor(factor);
}
inline void FSOUND_3D_SetDistanceFactor(float factor) {
    platform::sound::CurrentFSoundBackend().SetDistanceFactor(factor);
}
inline void FSOUND_3D_SetDopplerFactor(float factor) {
    platform::sound::CurrentFSoundBackend().SetDopplerFactor(factor);
}
inline bool FSOUND_Stream_SetBufferSize(int ms) {
    return platform::sound::CurrentFSoundBackend().StreamSetBufferSize(ms);
}
inline FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length) {
    return platform::sound::CurrentFSoundBackend().StreamOpen(name, mode, offset, length);
}
inline int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream) {
    return platform::sound::CurrentFSoundBackend().StreamGetOpenState(stream);
}
inline bool FSOUND_Stream_SetMode(FSOUND_STREAM* stream, unsigned mode) {
    return platform::sound::CurrentFSoundBackend().StreamSetMode(stream, mode);
}
inline int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    return platform::sound::CurrentFSoundBackend().StreamPlay(channel, stream);
}
inline bool FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
    return platform::sound::CurrentFSoundBackend().StreamStop(stream);
}
inline bool FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    return platform::sound::CurrentFSoundBackend().StreamClose(stream);
}
inline int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream) {
    return platform::sound::CurrentFSoundBackend().StreamGetLengthMs(stream);
}
