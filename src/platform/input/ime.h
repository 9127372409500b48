// The input method as the game steers it, shaped like IMM32. The system's input method composes
// text; the translation keeps its composition string (in the active code page) for
// ImmGetCompositionStringA. The open status and the conversion mode are kept here, since the
// system's input method cannot be switched from a program: setting them posts WM_IME_NOTIFY to
// the window as the system does.
#pragma once

#include <string_view>

#include "platform/win/win_types.h"

struct HIMC__;
using HIMC = HIMC__*;

inline constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
inline constexpr DWORD IME_CMODE_NATIVE = 0x0001;
inline constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
inline constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
inline constexpr DWORD IME_CMODE_ROMAN = 0x0010;

inline constexpr DWORD CFS_DEFAULT = 0x0000;
inline constexpr DWORD CFS_RECT = 0x0001;
inline constexpr DWORD CFS_POINT = 0x0002;
inline constexpr DWORD CFS_CANDIDATEPOS = 0x0040;

inline constexpr LONG IMM_ERROR_GENERAL = -2;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};

struct CANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};

inline constexpr int LF_FACESIZE = 32;

// The font the game asks the input method to compose in.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

namespace platform {

// The main window's input context; null for any other window.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC himc);
HWND ImmGetDefaultIMEWnd(HWND hwnd);

// GCS_COMPSTR (the text being composed) or GCS_RESULTSTR (the last committed text), in the
// active code page, without a terminator. With a null buffer or length 0: the size needed. A
// shorter buffer gets whole characters only. IMM_ERROR_GENERAL for other indices.
LONG ImmGetCompositionStringA(HIMC himc, DWORD index, void* buffer, DWORD buffer_len);

BOOL ImmGetOpenStatus(HIMC himc);
BOOL ImmSetOpenStatus(HIMC himc, BOOL open);
BOOL ImmGetConversionStatus(HIMC himc, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence);

// Where the system's input method shows its composition and candidates (client coordinates).
BOOL ImmSetCompositionWindow(HIMC himc, const COMPOSITIONFORM* form);
BOOL ImmGetCompositionWindow(HIMC himc, COMPOSITIONFORM* form);
BOOL ImmSetCandidateWindow(HIMC himc, const CANDIDATEFORM* form);
// The system's input method draws its own composition: the font is kept for the asking only.
BOOL ImmSetCompositionFontA(HIMC himc, const LOGFONTA* font);
BOOL ImmGetCompositionFontA(HIMC himc, LOGFONTA* font);

// Whether typed text reaches the window at all.
void StartTextInput();
void StopTextInput();
bool IsTextInputActive();

namespace input {

// Called by the translation and the window module.
void SetImeWindow(HWND hwnd);
void SetCompositionString(std::string_view bytes);
void SetResultString(std::string_view bytes);
std::string_view CompositionString();
// Back to closed, alphanumeric, nothing composed.
void ResetIme();

}  // namespace input
}  // namespace platform
