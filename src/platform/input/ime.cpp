/*
 * Keeps one input context for one window in g_ime and answers the IMM32-style calls from it.
 * SetImeWindow must name the window first: until then no context is handed out and calls taking
 * one fail. Composition and result text come in through the input namespace and are copied out by
 * ImmGetCompositionStringA. Open status and conversion mode are plain stored values whose changes
 * are posted to the window, while positions go on to SDL as its text input rectangle.
 */
#include "platform/input/ime.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/code_page.h"
#include "platform/window/message_queue.h"

struct HIMC__ {
    int unused;
};

namespace platform {
namespace {

struct ImeState {
    HWND window = nullptr;
    HIMC__ context{};
    std::string composition;
    std::string result;
    BOOL open = FALSE;
    DWORD conversion = IME_CMODE_ALPHANUMERIC;
    DWORD sentence = 0;
    COMPOSITIONFORM composition_form{};
    LOGFONTA composition_font{};
    bool text_input = true;
};

ImeState g_ime;

// The only handle accepted is the address of g_ime.context, and it stops being valid while no
// window is set.
bool Valid(HIMC himc) {
    return himc != nullptr && himc == &g_ime.context && g_ime.window != nullptr;
}

// The longest prefix of `text` of at most `limit` bytes that does not cut a double-byte character.
size_t WholeCharacters(std::string_view text, size_t limit) {
    int cp = text::ActiveCodePage();
    size_t i = 0;
    // With two double-byte characters and a limit of 3, i reaches 2, then 2 + 2 exceeds 3 and the
    // result is 2. A lead byte at the very end, with no partner, counts as one byte.
    while (i < text.size()) {
        size_t len = (text::IsLeadByte(cp, static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i + len > limit) break;
        i += len;
    }
    return i;
}

void SetInputRect(int x, int y, int w, int h) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // SDL gets at least a 1 by 1 rectangle, even when the caller's area is empty or inverted.
    SDL_Rect rect{x, y, std::max(w, 1), std::max(h, 1)};
    SDL_SetTextInputRect(&rect);
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) {
    if (hwnd == nullptr || hwnd != g_ime.window) return nullptr;
    return &g_ime.context;
}

// Contexts are not counted, so releasing changes nothing and the handle stays usable.
BOOL ImmReleaseContext(HWND hwnd, HIMC himc) {
    return Valid(himc) ? TRUE : FALSE;
}

HWND ImmGetDefaultIMEWnd(HWND hwnd) {
    return hwnd != nullptr && hwnd == g_ime.window ? hwnd : nullptr;
}

LONG ImmGetCompositionStringA(HIMC himc, DWORD index, void* buffer, DWORD buffer_len) {
    if (!Valid(himc)) return IMM_ERROR_GENERAL;
    const std::string* text = nullptr;
    if (index == static_cast<DWORD>(GCS_COMPSTR)) text = &g_ime.composition;
    if (index == static_cast<DWORD>(GCS_RESULTSTR)) text = &g_ime.result;
    // The index must equal one of the two flags exactly; both combined end here as an error.
    if (text == nullptr) return IMM_ERROR_GENERAL;
    if (buffer == nullptr || buffer_len == 0) return static_cast<LONG>(text->size());
    size_t n = WholeCharacters(*text, buffer_len);
    std::memcpy(buffer, text->data(), n);
    return static_cast<LONG>(n);
}

BOOL ImmGetOpenStatus(HIMC himc) {
    return Valid(himc) ? g_ime.open : FALSE;
}

BOOL ImmSetOpenStatus(HIMC himc, BOOL open) {
    if (!Valid(himc)) return FALSE;
    // Reduced to TRUE or FALSE first, so that 1 followed by 5 is no change and posts nothing.
    BOOL value = open ? TRUE : FALSE;
    if (value != g_ime.open) {
        g_ime.open = value;
        PostMessage(g_ime.window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
    }
    return TRUE;
}

BOOL ImmGetConversionStatus(HIMC himc, DWORD* conversion, DWORD* sentence) {
    if (!Valid(himc)) return FALSE;
    if (conversion) *conversion = g_ime.conversion;
    if (sentence) *sentence = g_ime.sentence;
    return TRUE;
}

BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence) {
    if (!Valid(himc)) return FALSE;
    // Each value is compared by itself: changing both posts two messages, repeating the current
    // ones posts none.
    if (conversion != g_ime.conversion) {
        g_ime.conversion = conversion;
        PostMessage(g_ime.window, WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
    }
    if (sentence != g_ime.sentence) {
        g_ime.sentence = sentence;
        PostMessage(g_ime.window, WM_IME_NOTIFY, IMN_SETSENTENCEMODE, 0);
    }
    return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC himc, const COMPOSITIONFORM* form) {
    if (!Valid(himc) || form == nullptr) return FALSE;
    g_ime.composition_form = *form;
    // The rectangle wins when both style bits are set. With neither, the form is only stored and
    // SDL keeps its last rectangle.
    if (form->dwStyle & CFS_RECT) {
        const RECT& r = form->rcArea;
        SetInputRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else if (form->dwStyle & CFS_POINT) {
        SetInputRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 1);
    }
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC himc, COMPOSITIONFORM* form) {
    if (!Valid(himc) || form == nullptr) return FALSE;
    *form = g_ime.composition_form;
    return TRUE;
}

BOOL ImmSetCandidateWindow(HIMC himc, const CANDIDATEFORM* form) {
    // Four candidate windows, 0 to 3, are accepted, but they share the one SDL rectangle with the
    // composition window, so the latest call decides.
    if (!Valid(himc) || form == nullptr || form->dwIndex >= 4) return FALSE;
    if (form->dwStyle & CFS_CANDIDATEPOS) SetInputRect(form->ptCurrentPos.x, form->ptCurrentPos.y, 1, 1);
    return TRUE;
}

BOOL ImmSetCompositionFontA(HIMC himc, const LOGFONTA* font) {
    if (!Valid(himc) || font == nullptr) return FALSE;
    g_ime.composition_font = *font;
    return TRUE;
}

BOOL ImmGetCompositionFontA(HIMC himc, LOGFONTA* font) {
    if (!Valid(himc) || font == nullptr) return FALSE;
    *font = g_ime.composition_font;
    return TRUE;
}

void StartTextInput() {
    // Recorded even before SDL video is up, when the SDL call itself is skipped.
    g_ime.text_input = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void StopTextInput() {
    g_ime.text_input = false;
    // An unfinished composition is dropped, while the last committed result stays readable.
    g_ime.composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

bool IsTextInputActive() {
    return g_ime.text_input;
}

namespace input {

void SetImeWindow(HWND hwnd) {
    g_ime.window = hwnd;
}

void SetCompositionString(std::string_view bytes) {
    g_ime.composition.assign(bytes);
}

void SetResultString(std::string_view bytes) {
    g_ime.result.assign(bytes);
}

// The view points into g_ime, so it must not be kept across a call that changes or clears the
// composition.
std::string_view CompositionString() {
    return g_ime.composition;
}

// The window is carried over the reset, and since g_ime is assigned in place, a handle obtained
// earlier stays valid.
void ResetIme() {
    HWND window = g_ime.window;
    g_ime = ImeState{};
    g_ime.window = window;
}

}  // namespace input
}  // namespace platform
