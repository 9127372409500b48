#include "frame/event_translator.h"

#include "render/text_styles.h"

#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "frame/application_control_answers.h"
#include "frame/event_translator_scene.h"
#include "frame/object_manager.h"
#include "platform/input/ime.h"
#include "platform/input/mouse_device.h"
#include "platform/win/virtual_keys.h"
#include "platform/window/message_queue.h"

namespace {

constexpr LPARAM kImeContextShowAll = static_cast<LPARAM>(0x8000000E);
// The composition font follows the interface's first text style.

// The main window's input context for the length of one operation.
class ImeContext {
public:
    // The context may be null, so callers test the object before use. The destructor gives back
    // only a context that was obtained, and copying is deleted because a copy would release it
    // twice.
    explicit ImeContext(HWND hWnd) : hwnd_(hWnd), himc_(platform::ImmGetContext(hWnd)) {}
    ~ImeContext() {
        if (himc_ != nullptr) platform::ImmReleaseContext(hwnd_, himc_);
    }
    ImeContext(const ImeContext&) = delete;
    ImeContext& operator=(const ImeContext&) = delete;
    HIMC get() const { return himc_; }
    explicit operator bool() const { return himc_ != nullptr; }

private:
    HWND hwnd_;
    HIMC himc_;
};

bool HasMarks(const JFieldSceneAB& world) {
    // A negative mark is an empty slot; 0 is already a set one. While either is set, OnKeyDown
    // skips the hot keys and forwards nothing.
    return world.m_sHotKeyCaptureMarks[0] >= 0 || world.m_sHotKeyCaptureMarks[1] >= 0;
}

bool InputWindowShown(const JFieldSceneAB& world) {
    for (const SControl* window : world.m_pInputWindows) {
        if (window != nullptr && window->m_bVisible) return true;
    }
    return false;
}

}  // namespace

EventTranslator::EventTranslator() {
    ReloadHotKeys(kHotKeyFile);
    LoadSkillSets(kSkillSetFile);
    LoadBASkillSets(kBattleSkillSetFile);
    g_pEventTranslator = this;
    AnswerControlsFromApplication();
}

EventTranslator::~EventTranslator() {
    ReleaseInput();
    // The global is cleared only if it still points here, so destroying an older translator leaves
    // a newer one registered.
    if (g_pEventTranslator == this) g_pEventTranslator = nullptr;
}

int EventTranslator::InitInput(HWND hWnd) {
    m_hWnd = hWnd;
    return InitDirectInput(hWnd);
}

int EventTranslator::InitDirectInput(HWND hWnd) {
    // Releasing first lets this run again without leaking the earlier device. A failure further
    // down returns 0 and keeps what was created so far; the next ReleaseInput frees it.
    ReleaseInput();
    if (FAILED(platform::DirectInput8Create(DIRECTINPUT_VERSION, &m_pDirectInput))) return 0;
    if (FAILED(m_pDirectInput->CreateDevice(GUID_SysMouse, &m_pMouse, nullptr))) return 0;
    if (FAILED(m_pMouse->SetDataFormat(&c_dfDIMouse2))) return 0;
    if (FAILED(m_pMouse->SetCooperativeLevel(hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) return 0;
    // Without the focus the device stays unacquired; the first poll with the focus acquires it.
    if (FAILED(m_pMouse->Acquire())) return 0;
    m_bMouseAcquired = 1;
    return 1;
}

void EventTranslator::Acquire() {
    // The flag makes repeated calls harmless, and a failed attempt leaves it at 0 so that a later
    // call tries again.
    if (m_bMouseAcquired || m_pMouse == nullptr) return;
    if (SUCCEEDED(m_pMouse->Acquire())) m_bMouseAcquired = 1;
}

void EventTranslator::Unacquire() {
    if (!m_bMouseAcquired || m_pMouse == nullptr) return;
    m_pMouse->Unacquire();
    m_bMouseAcquired = 0;
}

void EventTranslator::ReleaseInput() {
    if (m_pMouse != nullptr) {
        // The device is unacquired and released before the DirectInput object that created it.
        // Clearing both pointers makes a second call do nothing, which the destructor relies on
        // after an explicit release.
        m_pMouse->Unacquire();
        m_pMouse->Release();
        m_pMouse = nullptr;
    }
    m_bMouseAcquired = 0;
    if (m_pDirectInput != nullptr) {
        m_pDirectInput->Release();
        m_pDirectInput = nullptr;
    }
}

int EventTranslator::InitIme() {
    if (m_hWnd != nullptr) platform::SendMessage(m_hWnd, WM_IME_SETCONTEXT, 0, kImeContextShowAll);
    m_hImeWnd = platform::ImmGetDefaultIMEWnd(m_hWnd);
    // Only these two editions record the conversion and sentence modes found at start.
    if (g_nEdition == 2 || g_nEdition == 3) {
        ImeContext context(m_hWnd);
        if (context) platform::ImmGetConversionStatus(context.get(), &m_dwImeConversion, &m_dwImeSentence);
    }
    return 1;
}

// Keys ----------------------------------------------------------------------------------------

void EventTranslator::OnKeyDown(int nKey) {
    // The key code indexes m_nKeyState, so anything outside the table is dropped before use.
    if (nKey < 0 || nKey >= kKeyStateCount) return;
    SceneCallScope scope;
    JFieldSceneAB* world = event_input::WorldScene();
    if (world != nullptr) {
        if (InputWindowShown(*world)) return;
        if (m_byRButton & 0x80) {
            // While the right button steers, turning keys side-step; typing is not steered.
            if (event_input::FocusedEditField() != nullptr) return;
            // From here on the stepping key replaces the turning key: it is the one looked up as a
            // hot key, marked held and forwarded. OnKeyUp makes the same swap while the button is
            // down, so that it clears the same entry.
            if (nKey == m_HotKey[kHotKeyTurnLeft].byKey) {
                nKey = m_HotKey[kHotKeyStepLeft].byKey;
            } else if (nKey == m_HotKey[kHotKeyTurnRight].byKey) {
                nKey = m_HotKey[kHotKeyStepRight].byKey;
            }
        }
        if (!HasMarks(*world) && g_nEdition != 2) {
            SControl* focus = event_input::FocusedControl();
            // Return in the chat input goes no further: it is neither marked held nor forwarded.
            if (nKey == VK_RETURN && focus != nullptr && focus == world->m_pChatInput) return;
            if (event_input::FocusedEditField() == nullptr) {
                // This entry acts when its key is released.
                if (IsHotKey(kHotKeyOnRelease, nKey)) return;
                // On the number page the key goes to OnNumberKey instead of the hot keys, and is
                // still marked and forwarded below. A hot key that answers 1 ends the matter
                // before the key is marked held.
                if (world->m_bNumberEntryPage) {
                    world->OnNumberKey(nKey);
                } else if (world->ProcessHotKey(nKey) == 1) {
                    return;
                }
            }
        }
    }
    // The system's auto-repeat reaches the scene as one key-down.
    if (m_nKeyState[nKey] != 0) return;
    m_nKeyState[nKey] = 1;
    // The key is marked held even during a capture, but the scene is not told of it.
    if (world != nullptr && HasMarks(*world)) return;
    m_dwLastKeyDown = GameTime();
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardKeyDown(nKey);
}

int EventTranslator::OnKeyUp(int nKey) {
    m_dwRepeatDelay = kKeyRepeatDelay;
    if (nKey < 0 || nKey >= kKeyStateCount) return 0;
    SceneCallScope scope;
    if (JFieldSceneAB* world = event_input::WorldScene()) {
        // A capture gets the released key first. When it takes the key, the held mark is cleared
        // here because the normal path below is skipped.
        if (world->OnHotKeyCapture(nKey, m_nModifier) == 1) {
            m_nKeyState[nKey] = 0;
            return 0;
        }
        if (IsHotKey(kHotKeyOnRelease, nKey)) {
            // A released key never stays marked held, or its next press would be taken for a
            // repeat (and movement read from the table would not stop).
            m_nKeyState[nKey] = 0;
            world->ProcessHotKey(nKey);
            return 0;
        }
        if ((m_byRButton & 0x80) && event_input::FocusedEditField() == nullptr) {
            if (nKey == m_HotKey[kHotKeyTurnLeft].byKey) {
                nKey = m_HotKey[kHotKeyStepLeft].byKey;
            } else if (nKey == m_HotKey[kHotKeyTurnRight].byKey) {
                nKey = m_HotKey[kHotKeyStepRight].byKey;
            }
        }
    }
    // A release without a recorded press is swallowed. That covers a key whose press was consumed
    // by a hot key, so the scene gets no key-up without its key-down.
    if (m_nKeyState[nKey] == 0) return 0;
    m_nKeyState[nKey] = 0;
    return g_pObjectManager != nullptr ? g_pObjectManager->ForwardKeyUp(nKey) : 0;
}

void EventTranslator::OnChar(WPARAM wParam, LPARAM lParam) {
    if (g_pObjectManager != nullptr) {
        g_pObjectManager->ForwardChar(static_cast<int>(wParam), static_cast<int>(lParam));
    }
}

void EventTranslator::OnRightButtonDown() {
    m_dwRightButtonTime = GameTime();
}

// The input method ------------------------------------------------------------------------------

void EventTranslator::OnImeComposition(WPARAM, LPARAM lParam) {
    // Clearing the whole buffer, and reading at most one byte less than its size, keeps the text
    // terminated. A message without GCS_COMPSTR therefore forwards an empty string.
    std::memset(m_szComposition, 0, sizeof(m_szComposition));
    {
        ImeContext context(m_hWnd);
        if (context && (lParam & GCS_COMPSTR) != 0) {
            platform::ImmGetCompositionStringA(context.get(), GCS_COMPSTR, m_szComposition,
                                               sizeof(m_szComposition) - 1);
            SetImeWindowPos();
        }
        SEditableText* field = event_input::FocusedEditField();
        if (g_nEdition == 1 && context && field != nullptr) {
            int x = 0;
            int y = 0;
            field->GetAbsolutePosition(&x, &y);
            CANDIDATEFORM form{};
            form.dwStyle = CFS_CANDIDATEPOS;
            // The candidate list is placed by counting 6 pixels per byte of text. A field at (100,
            // 200) holding 5 bytes gives x = 100 + 30 + 18 = 148 and y = 214.
            form.ptCurrentPos = POINT{x + 6 * static_cast<LONG>(std::strlen(field->GetText())) + 18, y + 14};
            platform::ImmSetCandidateWindow(context.get(), &form);
        }
    }
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardImeString(m_szComposition);
}

int EventTranslator::IsImeOpen() {
    ImeContext context(m_hWnd);
    return context && platform::ImmGetOpenStatus(context.get()) ? 1 : 0;
}

int EventTranslator::IsImeNative() {
    ImeContext context(m_hWnd);
    DWORD conversion = 0;
    DWORD sentence = 0;
    if (!context || !platform::ImmGetConversionStatus(context.get(), &conversion, &sentence)) return 0;
    // In edition 2 a katakana or full-shape mode counts as native, and so does any mode without
    // the roman flag. Only roman input without those two flags falls through to the native test
    // below.
    if (g_nEdition == 2) {
        if (conversion & (IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE)) return 1;
        if ((conversion & IME_CMODE_ROMAN) == 0) return 1;
    }
    return (conversion & IME_CMODE_NATIVE) != 0 ? 1 : 0;
}

void EventTranslator::SetImeAlphanumeric() {
    ImeContext context(m_hWnd);
    DWORD conversion = 0;
    DWORD sentence = 0;
    if (!context || !platform::ImmGetConversionStatus(context.get(), &conversion, &sentence)) return;
    // Edition 3 clears every conversion flag, while the others drop only the native one and keep
    // the rest. The sentence mode is passed back unchanged, since the call sets both.
    if (g_nEdition == 3) {
        if (conversion != 0) platform::ImmSetConversionStatus(context.get(), 0, sentence);
    } else if (conversion & IME_CMODE_NATIVE) {
        platform::ImmSetConversionStatus(context.get(), conversion & ~IME_CMODE_NATIVE, sentence);
    }
}

void EventTranslator::SetImeNative() {
    {
        ImeContext context(m_hWnd);
        DWORD conversion = 0;
        DWORD sentence = 0;
        if (context && platform::ImmGetConversionStatus(context.get(), &conversion, &sentence)) {
            // Edition 3 asks for the native flag alone. The others add it to the current flags,
            // and edition 2 also removes the roman flag, which IsImeNative reads as a sign of
            // non-native input.
            DWORD wanted = IME_CMODE_NATIVE;
            if (g_nEdition != 3) {
                wanted = conversion;
                if (g_nEdition == 2) wanted &= ~IME_CMODE_ROMAN;
                wanted |= IME_CMODE_NATIVE;
            }
            if (wanted != conversion) platform::ImmSetConversionStatus(context.get(), wanted, sentence);
        }
    }
    // The font is set after the block has released its context, as SetImeFont obtains its own. It
    // runs even when the mode could not be read.
    SetImeFont();
}

void EventTranslator::SetImeOpen(int bOpen) {
    // Other editions leave the open state alone, whatever the argument.
    if (g_nEdition != 2 && g_nEdition != 3) return;
    ImeContext context(m_hWnd);
    if (context) platform::ImmSetOpenStatus(context.get(), bOpen ? TRUE : FALSE);
}

void EventTranslator::SetImeFont() {
    if (g_nEdition < 2 || g_nEdition > 4) return;
    ImeContext context(m_hWnd);
    if (!context) return;
    LOGFONTA font{};
    // The interface font: text style 0 (14 and 500 and "2002L_joy" unless font.ini says otherwise).
    font.lfHeight = g_nFontHeight[0];
    font.lfWeight = g_nFontWeight[0];
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    // The structure starts zeroed and the copy stops one short of LF_FACESIZE, so a long face name
    // is cut but still terminated.
    std::strncpy(font.lfFaceName, g_szFontFace[0], LF_FACESIZE - 1);
    platform::ImmSetCompositionFontA(context.get(), &font);
}

void EventTranslator::SetImeWindowPos() {
    if (g_nEdition < 2 || g_nEdition > 4) return;
    SEditableText* field = event_input::FocusedEditField();
    if (field == nullptr) return;
    ImeContext context(m_hWnd);
    if (!context) return;
    int x = 0;
    int y = 0;
    field->GetAbsolutePosition(&x, &y);
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    // The composition starts one pixel after the text. With the field at (100, 200) and text 40
    // wide, x is 141; y is 200 in edition 2 and 198 in editions 3 and 4.
    form.ptCurrentPos = POINT{x + field->GetTextWidth() + 1, g_nEdition == 2 ? y : y - 2};
    platform::ImmSetCompositionWindow(context.get(), &form);
}
