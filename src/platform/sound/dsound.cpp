/*
 * Implements the sound device by turning its calls into voices on one shared VoiceOutput. A Device
 * creates Buffers, each wrapping a BufferState with its settings, sample data and current voice
 * number; the 3-D buffer and listener objects are thin handles onto that same BufferState or onto
 * the DeviceState. Play computes levels from the buffer and listener settings and starts a voice.
 * Later changes to volume, 3-D settings or the listener are pushed to voices still sounding
 * through Relevel. Shared pointers run from buffer to device, while the device lists its buffers
 * by raw pointer, so a buffer must leave the list before it dies.
 */
#include "platform/sound/dsound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sound/positional_audio.h"
#include "platform/sound/voice_output.h"

namespace {

using platform::sound::ComputePositionalMix;
using platform::sound::GainOfHundredthsDb;
using platform::sound::ListenerFrame;
using platform::sound::PcmFormat;
using platform::sound::Vec3;
using platform::sound::VoiceOutput;

struct BufferState;

// Shared by the device, its buffers and its listener handles, so it outlives the Device object
// while one of them remains.
struct DeviceState {
    std::shared_ptr<VoiceOutput> output;
    DS3DLISTENER listener{};
    // Staged copy of the listener; meaningful only while has_deferred is true.
    DS3DLISTENER deferred{};
    bool has_deferred = false;
    std::vector<BufferState*> buffers;  // live secondary buffers
};

// Held by one Buffer and by the Buffer3D handles made from it. Settings stay here between plays,
// so they can be changed while nothing sounds.
struct BufferState {
    std::shared_ptr<DeviceState> device;
    DWORD flags = 0;
    WAVEFORMATEX format{};
    // Null for a primary buffer, and the methods below use that as the test for having nothing to
    // play or lock.
    std::shared_ptr<std::vector<uint8_t>> data;  // shared with duplicates
    // Byte offset at which the next Play starts. Playback does not advance it; only
    // SetCurrentPosition moves it.
    DWORD position = 0;
    LONG volume = 0;
    // Voice number in the output, or -1 for none. It can stay at an old number after the sound has
    // ended, so it is checked together with Active().
    int voice = -1;
    bool looping = false;
    Vec3 position_3d;
    DWORD mode_3d = DS3DMODE_NORMAL;
    float min_distance = 1.0f;
    float max_distance = 1000000000.0f;
};

Vec3 ToVec(const D3DVECTOR& v) {
    return {v.x, v.y, v.z};
}

bool ValidFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 100 &&
           f.nSamplesPerSec <= 200000;
}

struct Levels {
    float volume, left, right;
};

// Combines the buffer's own volume with the positional mix. The two gains multiply: a volume gain
// of 0.5 with a distance gain of 0.5 gives 0.25, while left and right come from the mix alone. A
// buffer without 3-D control, or with 3-D disabled, plays at full level on both sides, scaled only
// by its volume.
Levels LevelsOf(const BufferState& b) {
    float volume = (b.flags & DSBCAPS_CTRLVOLUME) ? GainOfHundredthsDb(b.volume) : 1.0f;
    if (!(b.flags & DSBCAPS_CTRL3D) || b.mode_3d == DS3DMODE_DISABLE) return {volume, 1, 1};
    const DS3DLISTENER& l = b.device->listener;
    ListenerFrame frame;
    // A head-relative position is measured against the default frame, so moving or turning the
    // listener does not affect it.
    if (b.mode_3d != DS3DMODE_HEADRELATIVE) {
        frame = {ToVec(l.vPosition), ToVec(l.vOrientFront), ToVec(l.vOrientTop)};
    }
    auto mix = ComputePositionalMix(frame, b.position_3d, b.min_distance, b.max_distance, l.flRolloffFactor);
    return {volume * mix.gain, mix.left, mix.right};
}

// Does nothing for a silent buffer; its new settings are picked up when Play calls LevelsOf.
void Relevel(BufferState& b) {
    if (b.voice < 0 || !b.device->output->Active(b.voice)) return;
    Levels lv = LevelsOf(b);
    b.device->output->SetLevels(b.voice, lv.volume, lv.left, lv.right);
}

void RelevelAll(DeviceState& d) {
    for (BufferState* b : d.buffers) Relevel(*b);
}

// Handle on the device's single listener. Several handles may exist, each with its own reference
// count, and all of them edit the same DeviceState.
class Listener : public IDirectSound3DListener8 {
public:
    explicit Listener(std::shared_ptr<DeviceState> device) : device_(std::move(device)) {}
    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetAllParameters(DS3DLISTENER* out) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = device_->listener;
        // SetAllParameters copies the caller's struct whole, including its dwSize, so the size is
        // set again here. Deferred changes do not show until they are committed.
        out->dwSize = sizeof(DS3DLISTENER);
        return DS_OK;
    }
    HRESULT SetAllParameters(const DS3DLISTENER* params, DWORD apply) override {
        if (!params) return DSERR_INVALIDPARAM;
        return Change(apply, [&](DS3DLISTENER& l) { l = *params; });
    }
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
        return Change(apply, [&](DS3DLISTENER& l) { l.vPosition = {x, y, z}; });
    }
    HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply) override {
        return Change(apply, [&](DS3DLISTENER& l) {
            l.vOrientFront = {fx, fy, fz};
            l.vOrientTop = {tx, ty, tz};
        });
    }
    HRESULT SetRolloffFactor(float factor, DWORD apply) override {
        return Change(apply, [&](DS3DLISTENER& l) { l.flRolloffFactor = factor; });
    }
    HRESULT SetDopplerFactor(float factor, DWORD apply) override {
        return Change(apply, [&](DS3DLISTENER& l) { l.flDopplerFactor = factor; });
    }
    HRESULT CommitDeferredSettings() override {
        // Without staged changes this is a no-op, which keeps a stale deferred copy from replacing
        // the listener.
        if (device_->has_deferred) {
            device_->listener = device_->deferred;
            device_->has_deferred = false;
            RelevelAll(*device_);
        }
        return DS_OK;
    }

private:
    // Common path of the setters: `change` edits either the staged copy or the live listener. Only
    // a live edit recomputes the levels of sounding buffers at once.
    template <typename F>
    HRESULT Change(DWORD apply, F change) {
        if (apply == DS3D_DEFERRED) {
            // The first deferred call starts from the live listener and later ones add to the same
            // copy. A deferred SetPosition followed by a deferred SetOrientation therefore commits
            // both, with the other fields unchanged.
            if (!device_->has_deferred) device_->deferred = device_->listener;
            change(device_->deferred);
            device_->has_deferred = true;
            return DS_OK;
        }
        change(device_->listener);
        RelevelAll(*device_);
        return DS_OK;
    }

    std::shared_ptr<DeviceState> device_;
    unsigned long refs_ = 1;
};

// Handle on a buffer's 3-D settings. It shares the BufferState, so it stays usable after the
// Buffer is released; the voice is -1 by then and the setters just store values. The apply
// argument is ignored and changes take effect at once.
class Buffer3D : public IDirectSound3DBuffer8 {
public:
    explicit Buffer3D(std::shared_ptr<BufferState> state) : state_(std::move(state)) {}
    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT SetPosition(float x, float y, float z, DWORD) override {
        state_->position_3d = {x, y, z};
        Relevel(*state_);
        return DS_OK;
    }
    HRESULT SetMode(DWORD mode, DWORD) override {
        if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
        state_->mode_3d = mode;
        Relevel(*state_);
        return DS_OK;
    }
    HRESULT GetMode(DWORD* mode) override {
        if (!mode) return DSERR_INVALIDPARAM;
        *mode = state_->mode_3d;
        return DS_OK;
    }
    HRESULT SetMinDistance(float distance, DWORD) override {
        // Written as !(distance > 0) so that NaN is rejected along with zero and negatives;
        // isfinite then rules out infinity.
        if (!(distance > 0) || !std::isfinite(distance)) return DSERR_INVALIDPARAM;
        state_->min_distance = distance;
        Relevel(*state_);
        return DS_OK;
    }
    HRESULT SetMaxDistance(float distance, DWORD) override {
        if (!(distance > 0) || !std::isfinite(distance)) return DSERR_INVALIDPARAM;
        state_->max_distance = distance;
        Relevel(*state_);
        return DS_OK;
    }

private:
    std::shared_ptr<BufferState> state_;
    unsigned long refs_ = 1;
};

class Buffer : public IDirectSoundBuffer8 {
public:
    explicit Buffer(std::shared_ptr<BufferState> state) : state_(std::move(state)) {
        // Primary buffers carry no sound of their own, so listener changes need not reach them.
        if (!(state_->flags & DSBCAPS_PRIMARYBUFFER)) state_->device->buffers.push_back(state_.get());
    }
    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) {
            // The voice is stopped and the raw pointer removed before the object goes, because a
            // Buffer3D may keep the state alive and RelevelAll must not meet a dead one. For a
            // primary buffer the erase finds nothing.
            Stop();
            std::erase(state_->device->buffers, state_.get());
            delete this;
        }
        return left;
    }
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        // Only a primary buffer may change format; a secondary one keeps the format it was created
        // with. The value is stored and not passed to the output.
        if (!(state_->flags & DSBCAPS_PRIMARYBUFFER)) return E_FAIL;
        if (!format || !ValidFormat(*format)) return DSERR_INVALIDPARAM;
        state_->format = *format;
        return DS_OK;
    }
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override {
        if (!state_->data || !part1 || !bytes1) return DSERR_INVALIDPARAM;
        DWORD size = static_cast<DWORD>(state_->data->size());
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        }
        // Rejecting offset >= size also keeps the unsigned size - offset below from wrapping
        // around. For example, with 1000 bytes, a lock of 300 at offset 900 gives part1 100 bytes
        // and part2 the 200 bytes at the start.
        if (offset >= size || bytes > size || bytes == 0) return DSERR_INVALIDPARAM;
        // A lock past the end wraps to the start, as in a circular buffer.
        DWORD first = std::min(bytes, size - offset);
        *part1 = state_->data->data() + offset;
        *bytes1 = first;
        if (part2) *part2 = bytes > first ? state_->data->data() : nullptr;
        if (bytes2) *bytes2 = bytes - first;
        return DS_OK;
    }
    // Lock hands out pointers straight into the data, so there is nothing to copy back.
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return state_->data ? DS_OK : DSERR_INVALIDPARAM; }
    HRESULT Restore() override { return DS_OK; }
    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        if (!state_->data) return E_FAIL;
        VoiceOutput& out = *state_->device->output;
        if (state_->voice >= 0 && out.Active(state_->voice)) {
            // Playing again in the same loop mode leaves the sound running without a restart. A
            // change of loop mode needs a new voice, which starts from the stored position.
            if (static_cast<bool>(flags & DSBPLAY_LOOPING) == state_->looping) return DS_OK;
            out.Stop(state_->voice);
        }
        const WAVEFORMATEX& f = state_->format;
        PcmFormat format{f.nChannels, static_cast<int>(f.nSamplesPerSec), f.wBitsPerSample};
        Levels lv = LevelsOf(*state_);
        state_->looping = (flags & DSBPLAY_LOOPING) != 0;
        state_->voice =
            out.Start(format, *state_->data, state_->position, state_->looping, lv.volume, lv.left, lv.right);
        return state_->voice >= 0 ? DS_OK : E_FAIL;
    }
    HRESULT Stop() override {
        if (state_->voice >= 0) state_->device->output->Stop(state_->voice);
        state_->voice = -1;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD position) override {
        if (!state_->data || position >= state_->data->size()) return DSERR_INVALIDPARAM;
        state_->position = position;
        // A playing buffer goes on from the new position.
        if (state_->voice >= 0 && state_->device->output->Active(state_->voice)) {
            bool loop = state_->looping;
            // Stop sets the voice to -1, so Play does not take its already-playing shortcut and
            // starts a voice at the new offset.
            Stop();
            return Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
        }
        return DS_OK;
    }
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        // A sound that ran to its end reports 0 here even though its voice number is still stored.
        bool playing = state_->voice >= 0 && state_->device->output->Active(state_->voice);
        *status = playing ? (DSBSTATUS_PLAYING | (state_->looping ? DSBSTATUS_LOOPING : 0)) : 0;
        return DS_OK;
    }
    HRESULT SetVolume(LONG volume) override {
        if (!(state_->flags & DSBCAPS_CTRLVOLUME)) return E_FAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        state_->volume = volume;
        Relevel(*state_);
        return DS_OK;
    }
    HRESULT GetVolume(LONG* volume) override {
        if (!volume) return DSERR_INVALIDPARAM;
        if (!(state_->flags & DSBCAPS_CTRLVOLUME)) return E_FAIL;
        *volume = state_->volume;
        return DS_OK;
    }
    HRESULT Get3DBuffer(IDirectSound3DBuffer8** out) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        // Each successful call makes a new handle with one reference, which the caller must
        // release.
        if ((state_->flags & DSBCAPS_PRIMARYBUFFER) || !(state_->flags & DSBCAPS_CTRL3D)) return E_FAIL;
        *out = new Buffer3D(state_);
        return DS_OK;
    }
    HRESULT GetListener(IDirectSound3DListener8** out) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (!(state_->flags & DSBCAPS_PRIMARYBUFFER) || !(state_->flags & DSBCAPS_CTRL3D)) return E_FAIL;
        *out = new Listener(state_->device);
        return DS_OK;
    }

    const std::shared_ptr<BufferState>& State() const { return state_; }

private:
    std::shared_ptr<BufferState> state_;
    unsigned long refs_ = 1;
};

class Device : public IDirectSound8 {
public:
    // The listener starts at the origin, facing +z with +y up. Of its factors only the rolloff
    // enters the level computation; distance and Doppler are just stored.
    explicit Device(std::shared_ptr<VoiceOutput> output) : state_(std::make_shared<DeviceState>()) {
        state_->output = std::move(output);
        DS3DLISTENER& l = state_->listener;
        l.dwSize = sizeof(DS3DLISTENER);
        l.vOrientFront = {0, 0, 1};
        l.vOrientTop = {0, 1, 0};
        l.flDistanceFactor = 1.0f;
        l.flRolloffFactor = 1.0f;
        l.flDopplerFactor = 1.0f;
    }
    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        return level >= DSSCL_NORMAL && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
    }
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer8** out) override {
        if (!desc || !out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        auto state = std::make_shared<BufferState>();
        state->device = state_;
        state->flags = desc->dwFlags;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            // Stereo 16-bit at 22050 Hz: a frame is 2 x 2 = 4 bytes, so a second takes 22050 x 4 =
            // 88200 bytes.
            state->format = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
        } else {
            if (!desc->lpwfxFormat || !ValidFormat(*desc->lpwfxFormat)) return DSERR_INVALIDPARAM;
            if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
                return DSERR_INVALIDPARAM;
            state->format = *desc->lpwfxFormat;
            // Zero-filled, to be written through Lock.
            state->data = std::make_shared<std::vector<uint8_t>>(desc->dwBufferBytes, 0);
        }
        *out = new Buffer(std::move(state));
        return DS_OK;
    }
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer8* original, IDirectSoundBuffer8** out) override {
        if (!original || !out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        // The cast requires a buffer created by this implementation.
        const auto& source = static_cast<Buffer*>(original)->State();
        if (source->flags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
        // The copy takes over flags, format, volume and 3-D settings and shares the sample data,
        // so a write through either buffer changes both. The voice must be reset, or the duplicate
        // would stop and relevel the original's sound.
        auto state = std::make_shared<BufferState>(*source);
        state->voice = -1;
        state->position = 0;
        state->looping = false;
        *out = new Buffer(std::move(state));
        return DS_OK;
    }

private:
    std::shared_ptr<DeviceState> state_;
    unsigned long refs_ = 1;
};

}  // namespace

HRESULT DirectSoundCreate8(IDirectSound8** out) {
    // The out pointer is cleared before the output is opened, so a failure leaves the caller with
    // null.
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    auto output = platform::sound::OpenVoiceOutput();
    if (!output) return E_FAIL;
    *out = new Device(std::move(output));
    return DS_OK;
}
