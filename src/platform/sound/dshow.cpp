/*
 * Plays decoded audio files through a small filter graph in the style of DirectShow. The usual
 * order is CreateFilterGraph, AddSourceFilter to read and decode a whole file, FindPin on the
 * filter, Render to select it, then Run. The graph plays one selected filter on one voice and
 * keeps its position as a byte offset into the decoded samples. When a voice ends by itself, a
 * callback queues EC_COMPLETE for GetEvent and can also post a window message. Objects are
 * reference counted, and those handed to the caller need a Release.
 */
#include "platform/sound/dshow.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fs/path_resolver.h"
#include "platform/sound/voice_output.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"

namespace {

using platform::sound::DecodedAudio;
using platform::sound::GainOfHundredthsDb;
using platform::sound::VoiceOutput;

// 256 MiB, the limit given to ReadFile for a source file, which is loaded into memory whole.
constexpr size_t kMaxSourceFileBytes = 256u << 20;

class SourceFilter;

// Holds a reference on its filter, so the filter outlives the pin even if the graph removes it.
// Release keeps no count: the first call destroys the pin.
class OutputPin : public IPin {
public:
    explicit OutputPin(SourceFilter* filter);
    unsigned long Release() override;
    SourceFilter* Filter() const { return filter_; }

private:
    SourceFilter* filter_;
};

class SourceFilter : public IBaseFilter {
public:
    SourceFilter(std::string name, std::shared_ptr<DecodedAudio> audio)
        : name_(std::move(name)), audio_(std::move(audio)) {}
    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    // The only pin id is "Output". Each successful call creates a new pin that the caller must
    // Release.
    HRESULT FindPin(const char* id, IPin** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (!id || std::strcmp(id, "Output") != 0) return VFW_E_NOT_FOUND;
        *out = new OutputPin(this);
        return S_OK;
    }
    const char* Name() const override { return name_.c_str(); }
    const std::shared_ptr<DecodedAudio>& Audio() const { return audio_; }

private:
    std::string name_;
    std::shared_ptr<DecodedAudio> audio_;
    // Starts at 1 for the creator; AddSourceFilter lets filters_ own that reference.
    unsigned long refs_ = 1;
};

OutputPin::OutputPin(SourceFilter* filter) : filter_(filter) {
    filter_->AddRef();
}

unsigned long OutputPin::Release() {
    filter_->Release();
    delete this;
    return 0;
}

// What the end of a voice reaches, possibly on the audio thread; it outlives the graph.
struct Events {
    std::mutex mutex;
    std::deque<long> queue;
    HWND window = nullptr;
    UINT message = 0;
    LONG_PTR instance = 0;
    // Token of the voice whose end still counts, or -1 for none; it is not the number Start
    // returns. Atomic because the callback tests it before taking the mutex.
    std::atomic<int> voice{-1};
};

// One reference count covers all the interfaces. The graph's own fields have no lock; what the
// voice callback touches lives in Events.
class Graph : public IGraphBuilder,
              public IMediaControl,
              public IMediaSeeking,
              public IBasicAudio,
              public IMediaEventEx {
public:
    explicit Graph(std::shared_ptr<VoiceOutput> output)
        : output_(std::move(output)), events_(std::make_shared<Events>()) {}
    ~Graph() override {
        // The voice stops before the filters are released, as they own the samples it was started
        // with.
        StopVoice();
        for (SourceFilter* f : filters_) f->Release();
    }

    unsigned long Release() override {
        unsigned long left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT AddSourceFilter(const char* file, const char* name, IBaseFilter** out) override {
        if (!file || !out) return E_INVALIDARG;
        *out = nullptr;
        std::vector<uint8_t> bytes;
        if (!platform::fs::ReadFile(file, bytes, kMaxSourceFileBytes)) return VFW_E_NOT_FOUND;
        auto audio = output_->Decode(bytes);
        if (!audio) return E_FAIL;
        auto* filter =
            new SourceFilter(name ? name : file, std::make_shared<DecodedAudio>(std::move(*audio)));
        filters_.push_back(filter);
        // The second reference is the caller's; the first belongs to filters_ and is dropped by
        // RemoveFilter or the destructor.
        filter->AddRef();
        *out = filter;
        return S_OK;
    }
    HRESULT RemoveFilter(IBaseFilter* filter) override {
        auto it = std::find(filters_.begin(), filters_.end(), filter);
        if (it == filters_.end()) return VFW_E_NOT_FOUND;
        // rendered_ holds no reference of its own, so it must be cleared before the Release below,
        // which may delete the filter.
        if (rendered_ == *it) {
            StopVoice();
            rendered_ = nullptr;
            position_ = 0;
        }
        (*it)->Release();
        filters_.erase(it);
        return S_OK;
    }
    // Fills at most max slots and adds a reference to each filter returned. With three filters and
    // max 2, count becomes 2 and nothing signals the third.
    HRESULT EnumFilters(IBaseFilter** out, int max, int* count) override {
        if (!out || !count || max < 0) return E_INVALIDARG;
        *count = std::min(max, static_cast<int>(filters_.size()));
        for (int i = 0; i < *count; ++i) {
            filters_[static_cast<size_t>(i)]->AddRef();
            out[i] = filters_[static_cast<size_t>(i)];
        }
        return S_OK;
    }
    HRESULT FindFilterByName(const char* name, IBaseFilter** out) override {
        if (!name || !out) return E_INVALIDARG;
        *out = nullptr;
        // Names need not be unique; the filter added first wins.
        for (SourceFilter* f : filters_) {
            if (std::strcmp(f->Name(), name) == 0) {
                f->AddRef();
                *out = f;
                return S_OK;
            }
        }
        return VFW_E_NOT_FOUND;
    }
    // Selects the filter and rewinds, but starts nothing, even when the graph is running; the next
    // Run does. The pin must be an OutputPin because of the unchecked cast.
    HRESULT Render(IPin* pin) override {
        if (!pin) return E_INVALIDARG;
        SourceFilter* filter = static_cast<OutputPin*>(pin)->Filter();
        // The filter must belong to this graph, since the reference in filters_ is what keeps
        // rendered_ valid.
        if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) return VFW_E_NOT_FOUND;
        StopVoice();
        rendered_ = filter;
        position_ = 0;
        return S_OK;
    }
    HRESULT GetMediaControl(IMediaControl** out) override {
        return Give(static_cast<IMediaControl*>(this), out);
    }
    HRESULT GetMediaSeeking(IMediaSeeking** out) override {
        return Give(static_cast<IMediaSeeking*>(this), out);
    }
    HRESULT GetBasicAudio(IBasicAudio** out) override { return Give(static_cast<IBasicAudio*>(this), out); }
    HRESULT GetMediaEvent(IMediaEventEx** out) override {
        return Give(static_cast<IMediaEventEx*>(this), out);
    }

    // Resumes a paused voice that is still active, or else starts one at position_ if a filter is
    // selected. A voice that ended by itself leaves position_ alone, so Run then plays from the
    // same place again. With nothing selected, only the state changes.
    HRESULT Run() override {
        if (state_ == State_Paused && VoiceActive()) {
            output_->Resume(voice_);
            start_tick_ = platform::GetTickMs();
        } else if (rendered_ && !VoiceActive()) {
            StartVoice();
        }
        state_ = State_Running;
        return S_OK;
    }
    HRESULT Pause() override {
        if (state_ == State_Running && VoiceActive()) {
            position_ = CurrentPosition();
            output_->Pause(voice_);
        }
        state_ = State_Paused;
        return S_OK;
    }
    HRESULT Stop() override {
        // Must come before StopVoice, after which VoiceActive is false. position_ is kept and not
        // rewound, so a later Run starts from it.
        if (VoiceActive() && state_ == State_Running) position_ = CurrentPosition();
        StopVoice();
        state_ = State_Stopped;
        return S_OK;
    }
    HRESULT GetState(LONG, OAFilterState* state) override {
        if (!state) return E_INVALIDARG;
        *state = state_;
        return S_OK;
    }

    HRESULT SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG*, DWORD) override {
        if (!(current_flags & AM_SEEKING_AbsolutePositioning)) return S_OK;
        if (!current || *current < 0) return E_INVALIDARG;
        size_t offset = 0;
        if (rendered_) {
            const DecodedAudio& a = *rendered_->Audio();
            size_t frame = static_cast<size_t>(a.format.channels * a.format.bits / 8);
            // Times are in units of 100 ns. At 44100 Hz, 16-bit stereo, a frame is 4 bytes, and
            // 5000000 means 0.5 s, or 88200 bytes.
            long double bytes = static_cast<long double>(*current) / 1e7L * a.format.frequency * frame;
            offset =
                bytes >= static_cast<long double>(a.pcm.size()) ? a.pcm.size() : static_cast<size_t>(bytes);
            // Rounds down to a whole frame, as an offset inside one would mix up bytes and
            // channels: 17 becomes 16 with 4-byte frames. The max avoids dividing by zero.
            offset -= offset % std::max<size_t>(frame, 1);
        }
        position_ = offset;
        if (state_ == State_Running && rendered_) {
            StopVoice();
            StartVoice();
        }
        return S_OK;
    }

    HRESULT put_Volume(long volume) override {
        // Hundredths of a decibel: 0 is full level and -10000 is 100 dB below it.
        if (volume < -10000 || volume > 0) return E_INVALIDARG;
        volume_ = volume;
        Relevel();
        return S_OK;
    }
    HRESULT get_Volume(long* volume) override {
        if (!volume) return E_INVALIDARG;
        *volume = volume_;
        return S_OK;
    }
    HRESULT put_Balance(long balance) override {
        if (balance < -10000 || balance > 10000) return E_INVALIDARG;
        balance_ = balance;
        Relevel();
        return S_OK;
    }
    HRESULT get_Balance(long* balance) override {
        if (!balance) return E_INVALIDARG;
        *balance = balance_;
        return S_OK;
    }

    HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) override {
        // The end callback reads these three fields, possibly on the audio thread, so they change
        // together under the lock.
        std::lock_guard lock(events_->mutex);
        events_->window = window;
        events_->message = message;
        events_->instance = instance;
        return S_OK;
    }
    // Does not wait: an empty queue gives E_ABORT at once. Each call removes one event, so a
    // caller loops until it fails.
    HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, LONG) override {
        if (!code || !param1 || !param2) return E_INVALIDARG;
        std::lock_guard lock(events_->mutex);
        if (events_->queue.empty()) return E_ABORT;
        *code = events_->queue.front();
        *param1 = 0;
        *param2 = 0;
        events_->queue.pop_front();
        return S_OK;
    }
    HRESULT FreeEventParams(long, LONG_PTR, LONG_PTR) override { return S_OK; }

private:
    // Each interface handed out adds a reference to the whole graph and needs its own Release.
    template <typename I>
    HRESULT Give(I* self, I** out) {
        if (!out) return E_INVALIDARG;
        ++refs_;
        *out = self;
        return S_OK;
    }

    // Zero and negative numbers count as no voice.
    bool VoiceActive() const { return voice_ > 0 && output_->Active(voice_); }

    // Balance only lowers the opposite side: 600 gives left the gain of -600 and keeps right at
    // 1.0, while -600 does the reverse.
    void Levels(float& volume, float& left, float& right) const {
        volume = GainOfHundredthsDb(volume_);
        left = balance_ > 0 ? GainOfHundredthsDb(-balance_) : 1.0f;
        right = balance_ < 0 ? GainOfHundredthsDb(balance_) : 1.0f;
    }

    // Without an active voice there is nothing to update; StartVoice reads the stored values
    // later.
    void Relevel() {
        if (!VoiceActive()) return;
        float volume, left, right;
        Levels(volume, left, right);
        output_->SetLevels(voice_, volume, left, right);
    }

    // The caller makes sure that rendered_ is set and that no voice is active.
    void StartVoice() {
        const DecodedAudio& a = *rendered_->Audio();
        // At the end of the samples no voice starts, so no EC_COMPLETE follows either.
        if (position_ >= a.pcm.size()) return;
        float volume, left, right;
        Levels(volume, left, right);
        std::shared_ptr<Events> events = events_;
        // The token is in place before the voice starts, so even a voice that ends at once reports.
        int token = ++next_token_;
        events_->voice.store(token);
        voice_ = output_->Start(a.format, a.pcm, position_, false, volume, left, right, [events, token] {
            // Drops the end of a voice that was stopped or replaced, since its token no longer
            // matches. The captured events pointer keeps the queue alive if the graph is gone.
            if (events->voice.load() != token) return;
            std::lock_guard lock(events->mutex);
            events->queue.push_back(EC_COMPLETE);
            if (events->window) platform::PostMessage(events->window, events->message, 0, events->instance);
        });
        start_offset_ = position_;
        start_tick_ = platform::GetTickMs();
    }

    void StopVoice() {
        // Cleared before Stop, so if stopping fires the end callback, it finds no matching token
        // and reports nothing.
        events_->voice.store(-1);
        if (voice_ > 0) output_->Stop(voice_);
        voice_ = -1;
    }

    // Where playback is now, estimated from the time since it started.
    size_t CurrentPosition() const {
        if (!rendered_) return 0;
        const DecodedAudio& a = *rendered_->Audio();
        uint64_t frame = static_cast<uint64_t>(a.format.channels * a.format.bits / 8);
        // The 32-bit difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        uint64_t elapsed = static_cast<uint32_t>(platform::GetTickMs() - start_tick_);
        // Dividing before multiplying by the frame size keeps whole frames: 10 ms at 22050 Hz is
        // 220 frames, or 880 bytes at 4 bytes each.
        uint64_t bytes = elapsed * static_cast<uint64_t>(a.format.frequency) / 1000 * frame;
        return static_cast<size_t>(std::min<uint64_t>(start_offset_ + bytes, a.pcm.size()));
    }

    std::shared_ptr<VoiceOutput> output_;
    std::shared_ptr<Events> events_;
    std::vector<SourceFilter*> filters_;
    SourceFilter* rendered_ = nullptr;
    OAFilterState state_ = State_Stopped;
    size_t position_ = 0;
    size_t start_offset_ = 0;
    uint32_t start_tick_ = 0;
    int voice_ = -1;
    int next_token_ = 0;
    long volume_ = 0;
    long balance_ = 0;
    unsigned long refs_ = 1;
};

}  // namespace

// Fails with E_FAIL when no voice output can be opened. The caller owns the graph's first
// reference.
HRESULT CreateFilterGraph(IGraphBuilder** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    auto output = platform::sound::OpenVoiceOutput();
    if (!output) return E_FAIL;
    *out = new Graph(std::move(output));
    return S_OK;
}
