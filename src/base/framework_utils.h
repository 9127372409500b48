// Small services of the device framework: the frame timer driven by command codes, bounded text
// copies and code-page conversions, the Win32-error-to-HRESULT rule and the release helpers.
#pragma once

#include <cstddef>

#include "platform/gfx/d3d9_types.h"

// Commands of FrameTimer, by their codes.
inline constexpr int kTimerReset = 0;
inline constexpr int kTimerStart = 1;
inline constexpr int kTimerStop = 2;
inline constexpr int kTimerAdvance = 3;
inline constexpr int kTimerAbsoluteTime = 4;
inline constexpr int kTimerApplicationTime = 5;
inline constexpr int kTimerElapsedTime = 6;

// The one frame timer: seconds for the time queries, 0 for the other commands, -1 for an unknown
// code. Runs on the high-resolution counter, or on the millisecond tick when the machine has none.
float FrameTimer(int nCommand);
// Forgets the timer's state, so the next command queries the counter's frequency again (tests,
// after replacing the counter).
void ResetFrameTimerState();

// Copies at most `nCapacity` characters and always terminates at `nCapacity` - 1. E_INVALIDARG for
// a null pointer or a capacity below 1.
HRESULT CopyTextBounded(char* szDest, const char* szSource, int nCapacity);
// Appends at most `nCount` characters of `szSource` to `szDest`, never splitting a double-byte
// character of the running edition's code page. `szDest` must have room for them.
void AppendTextBounded(char* szDest, const char* szSource, int nCount);
// Code-page text to wide characters (capacity in characters) and back (capacity in bytes), in the
// running edition's code page; terminated at capacity - 1. E_INVALIDARG for a null pointer or a
// capacity below 1, E_FAIL when the whole text did not fit.
HRESULT ConvertTextToWide(wchar_t* wszDest, const char* szSource, int nCapacity);
HRESULT ConvertWideToText(char* szDest, const wchar_t* wszSource, int nCapacity);

// A Win32 error as a result code: 0 or less unchanged, else its low 16 bits with 0x80070000.
HRESULT Win32ErrorToResult(long nError);

// Release a reference-counted object, or delete an owned one, and forget it; nothing for null.
template <class T>
void SafeRelease(T*& pObject) {
    if (pObject != nullptr) {
        pObject->Release();
        pObject = nullptr;
    }
}
template <class T>
void SafeDelete(T*& pObject) {
    delete pObject;
    pObject = nullptr;
}
