// A DirectShow-shaped filter graph for the game's alternative music player: a graph renders one
// sound file (any format the voice output decodes) and runs, pauses, stops, seeks, sets its volume
// and balance, and reports the end of the file as an event and a window message. Objects are
// reference counted; one graph object answers to all of its interfaces.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

using OAFilterState = LONG;
using LONGLONG = int64_t;
using LONG_PTR = intptr_t;

inline constexpr OAFilterState State_Stopped = 0;
inline constexpr OAFilterState State_Paused = 1;
inline constexpr OAFilterState State_Running = 2;

inline constexpr DWORD AM_SEEKING_NoPositioning = 0;
inline constexpr DWORD AM_SEEKING_AbsolutePositioning = 1;

inline constexpr long EC_COMPLETE = 0x01;
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);

class IPin {
public:
    virtual unsigned long Release() = 0;

protected:
    virtual ~IPin() = default;
};

class IBaseFilter {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    virtual HRESULT FindPin(const char* id, IPin** out) = 0;
    // The name the filter was added under.
    virtual const char* Name() const = 0;

protected:
    virtual ~IBaseFilter() = default;
};

class IMediaControl {
public:
    virtual unsigned long Release() = 0;
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(LONG timeout_ms, OAFilterState* state) = 0;

protected:
    virtual ~IMediaControl() = default;
};

class IMediaSeeking {
public:
    virtual unsigned long Release() = 0;
    // Positions in 100-nanosecond units.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop,
                                 DWORD stop_flags) = 0;

protected:
    virtual ~IMediaSeeking() = default;
};

class IBasicAudio {
public:
    virtual unsigned long Release() = 0;
    // Volume in hundredths of a decibel, -10000 (silent) to 0; balance -10000 (left) to 10000.
    virtual HRESULT put_Volume(long volume) = 0;
    virtual HRESULT get_Volume(long* volume) = 0;
    virtual HRESULT put_Balance(long balance) = 0;
    virtual HRESULT get_Balance(long* balance) = 0;

protected:
    virtual ~IBasicAudio() = default;
};

class IMediaEventEx {
public:
    virtual unsigned long Release() = 0;
    // Each event also posts `message` to `window` (lParam = `instance`).
    virtual HRESULT SetNotifyWindow(HWND window, UINT message, LONG_PTR instance) = 0;
    // E_ABORT when no event is waiting.
    virtual HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout_ms) = 0;
    virtual HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) = 0;

protected:
    virtual ~IMediaEventEx() = default;
};

class IGraphBuilder {
public:
    virtual unsigned long Release() = 0;
    // Adds a source filter reading `file` (a game path); fails when it cannot be read or decoded.
    virtual HRESULT AddSourceFilter(const char* file, const char* name, IBaseFilter** out) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    // The filters of the graph, each with a reference the caller releases; at most `max`.
    virtual HRESULT EnumFilters(IBaseFilter** out, int max, int* count) = 0;
    virtual HRESULT FindFilterByName(const char* name, IBaseFilter** out) = 0;
    virtual HRESULT Render(IPin* pin) = 0;
    // The other interfaces of the graph, in place of QueryInterface; each adds a reference.
    virtual HRESULT GetMediaControl(IMediaControl** out) = 0;
    virtual HRESULT GetMediaSeeking(IMediaSeeking** out) = 0;
    virtual HRESULT GetBasicAudio(IBasicAudio** out) = 0;
    virtual HRESULT GetMediaEvent(IMediaEventEx** out) = 0;

protected:
    virtual ~IGraphBuilder() = default;
};

// Object set-up has nothing to do here; the calls stay where the game makes them.
inline HRESULT CoInitialize(void*) {
    return S_OK;
}
inline void CoUninitialize() {}

// A new, empty filter graph on the layer's voice output; E_FAIL when there is none.
HRESULT CreateFilterGraph(IGraphBuilder** out);
