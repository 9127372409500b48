// The translator between the window's input messages and the current scene: the keyboard state,
// the modifier the window procedure sets at every key message, the mouse of the frame and the
// input method. The window procedure and the frame call these operations; keys, characters,
// composition text and mouse messages reach the scene through the scene manager's forwarders.
// The hot keys, the mouse-driven camera and the input-method steering are built on these fields.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr int kKeyStateCount = 256;
inline constexpr int kImeCompositionSize = 512;

// Modifier codes of m_nModifier.
inline constexpr int kModifierNone = 1;
inline constexpr int kModifierAlt = 2;
inline constexpr int kModifierCtrl = 3;
inline constexpr int kModifierShift = 4;

class EventTranslator {
public:
    // Registers the one instance.
    EventTranslator();
    virtual ~EventTranslator();
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;

    // 1 when the window's mouse could be bound.
    virtual int InitInput(HWND hWnd);
    virtual int InitIme();

    virtual void OnKeyDown(int nKey);
    // The scene's key-up result.
    virtual int OnKeyUp(int nKey);
    virtual void OnChar(WPARAM wParam, LPARAM lParam);
    virtual void OnImeComposition(WPARAM wParam, LPARAM lParam);
    virtual void OnMouse(UINT nMessage, WPARAM wParam, int x, int y);
    virtual void OnRightButtonDown();
    // 0 when the main window is not the active window, else 1.
    virtual int UpdateMouse(DWORD dwNow);

    virtual void SetImeAlphanumeric();
    virtual void SetImeFont();

    // 1 while the key is held (the 1024-byte area the window procedure clears on activation).
    int32_t m_nKeyState[kKeyStateCount] = {};
    int32_t m_nModifier = kModifierNone;
    int32_t m_bAltDown = 0;
    int32_t m_bCtrlDown = 0;
    int32_t m_bCameraDrag = 0;
    int32_t m_bCursorShown = 1;
    int32_t m_bMouseAcquired = 0;
    WPARAM m_dwLastMouseFlags = 0;
    char m_szComposition[kImeCompositionSize] = {};
    DWORD m_dwTurnStart = 0;
    DWORD m_dwLastKeyDown = 0;
    DWORD m_dwRepeatDelay = 500;
    float m_fTurnRate = 0;
    DWORD m_dwRightButtonTime = 0;
    int32_t m_nParkX = 0;
    int32_t m_nParkY = 0;
    int32_t m_bIgnoreMouse = 0;
    HWND m_hWnd = nullptr;
};

// The one instance (null until the second loading stage creates it).
extern EventTranslator* g_pEventTranslator;
