#include "base/framework_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/system/system.h"
#include "platform/text/code_page.h"

namespace {

// Times are counter counts on the counter path and seconds (as double) on the tick path; both are
// kept so that neither loses precision to the other.
struct TimerState {
    bool initialised = false;
    bool counter = false;
    int64_t frequency = 0;
    bool stopped = false;
    int64_t stop_counts = 0;
    int64_t last_counts = 0;
    int64_t base_counts = 0;
    double stop_seconds = 0;
    double last_seconds = 0;
    double base_seconds = 0;
};
TimerState g_timer;

float CounterCommand(TimerState& t, int command) {
    int64_t now = 0;
    if (t.stop_counts != 0 && command != kTimerStart && command != kTimerAbsoluteTime) {
        now = t.stop_counts;
    } else {
        now = platform::QueryPerformanceCounter();
    }
    const double frequency = static_cast<double>(t.frequency);
    switch (command) {
        case kTimerElapsedTime: {
            double elapsed = static_cast<double>(now - t.last_counts) / frequency;
            t.last_counts = now;
            return static_cast<float>(elapsed);
        }
        case kTimerAbsoluteTime:
            return static_cast<float>(static_cast<double>(now) / frequency);
        case kTimerApplicationTime:
            return static_cast<float>(static_cast<double>(now - t.base_counts) / frequency);
        case kTimerReset:
            t.base_counts = now;
            t.last_counts = now;
            t.stop_counts = 0;
            t.stopped = false;
            return 0;
        case kTimerStart:
            if (t.stopped) t.base_counts += now - t.stop_counts;
            t.stop_counts = 0;
            t.last_counts = now;
            t.stopped = false;
            return 0;
        case kTimerStop:
            if (!t.stopped) {
                t.stop_counts = now;
                t.last_counts = now;
                t.stopped = true;
            }
            return 0;
        case kTimerAdvance:
            // Steps a stopped timer; on a running one the stop time would become a time near the
            // counter's start and every later query would read it.
            if (t.stopped) t.stop_counts += t.frequency / 10;
            return 0;
        default:
            return -1.0f;
    }
}

float TickCommand(TimerState& t, int command) {
    double now = 0;
    if (t.stop_seconds != 0.0 && command != kTimerStart && command != kTimerAbsoluteTime) {
        now = t.stop_seconds;
    } else {
        now = platform::GetTickMs() * 0.001;
    }
    switch (command) {
        case kTimerReset:
            t.base_seconds = now;
            t.last_seconds = now;
            t.stop_seconds = 0;
            t.stopped = false;
            return 0;
        case kTimerStart:
            if (t.stopped) t.base_seconds += now - t.stop_seconds;
            t.stop_seconds = 0;
            t.last_seconds = now;
            t.stopped = false;
            return 0;
        case kTimerStop:
            if (!t.stopped) {
                t.stop_seconds = now;
                t.last_seconds = now;
                t.stopped = true;
            }
            return 0;
        case kTimerAdvance:
            if (t.stopped) t.stop_seconds += 0.1;
            return 0;
        case kTimerAbsoluteTime:
            return static_cast<float>(now);
        case kTimerApplicationTime:
            return static_cast<float>(now - t.base_seconds);
        case kTimerElapsedTime: {
            double elapsed = now - t.last_seconds;
            t.last_seconds = now;
            return static_cast<float>(elapsed);
        }
        default:
            return -1.0f;
    }
}

// UTF-8 of code points, for the way back into the code page.
std::string Utf8Of(const wchar_t* text) {
    std::string out;
    for (; *text != 0; ++text) {
        uint32_t c = static_cast<uint32_t>(*text);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '?';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

float FrameTimer(int nCommand) {
    TimerState& t = g_timer;
    if (!t.initialised) {
        t.initialised = true;
        int64_t frequency = 0;
        t.counter = platform::QueryPerformanceFrequency(&frequency) && frequency > 0;
        t.frequency = t.counter ? frequency : 0;
    }
    return t.counter ? CounterCommand(t, nCommand) : TickCommand(t, nCommand);
}

void ResetFrameTimerState() {
    g_timer = TimerState{};
}

HRESULT CopyTextBounded(char* szDest, const char* szSource, int nCapacity) {
    if (szDest == nullptr || szSource == nullptr || nCapacity < 1) return E_INVALIDARG;
    size_t length = strnlen(szSource, static_cast<size_t>(nCapacity));
    std::memcpy(szDest, szSource, length < static_cast<size_t>(nCapacity) ? length + 1 : length);
    szDest[nCapacity - 1] = '\0';
    return S_OK;
}

void AppendTextBounded(char* szDest, const char* szSource, int nCount) {
    if (szDest == nullptr || szSource == nullptr || nCount <= 0) return;
    const int code_page = platform::text::ActiveCodePage();
    char* out = szDest + std::strlen(szDest);
    int taken = 0;
    while (szSource[taken] != '\0' && taken < nCount) {
        int size = platform::text::IsLeadByte(code_page, static_cast<uint8_t>(szSource[taken])) &&
                           szSource[taken + 1] != '\0'
                       ? 2
                       : 1;
        if (taken + size > nCount) break;
        taken += size;
    }
    std::memcpy(out, szSource, static_cast<size_t>(taken));
    out[taken] = '\0';
}

HRESULT ConvertTextToWide(wchar_t* wszDest, const char* szSource, int nCapacity) {
    if (wszDest == nullptr || szSource == nullptr || nCapacity < 1) return E_INVALIDARG;
    std::u32string points = platform::text::ToCodePoints(szSource, platform::text::ActiveCodePage());
    size_t copied = std::min(points.size(), static_cast<size_t>(nCapacity - 1));
    for (size_t i = 0; i < copied; ++i) wszDest[i] = static_cast<wchar_t>(points[i]);
    wszDest[copied] = 0;
    return points.size() < static_cast<size_t>(nCapacity) ? S_OK : E_FAIL;
}

HRESULT ConvertWideToText(char* szDest, const wchar_t* wszSource, int nCapacity) {
    if (szDest == nullptr || wszSource == nullptr || nCapacity < 1) return E_INVALIDARG;
    std::string text = platform::text::FromUtf8(Utf8Of(wszSource), platform::text::ActiveCodePage());
    size_t copied = std::min(text.size(), static_cast<size_t>(nCapacity - 1));
    std::memcpy(szDest, text.data(), copied);
    szDest[copied] = '\0';
    return text.size() < static_cast<size_t>(nCapacity) ? S_OK : E_FAIL;
}

HRESULT Win32ErrorToResult(long nError) {
    if (nError <= 0) return static_cast<HRESULT>(nError);
    return static_cast<HRESULT>((static_cast<uint32_t>(nError) & 0xFFFFu) | 0x80070000u);
}
