#include "frame/event_translator.h"

#include <cstring>

#include "frame/game_clock.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/input/ime.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "ui/scontrol.h"

EventTranslator* g_pEventTranslator = nullptr;

EventTranslator::EventTranslator() {
    g_pEventTranslator = this;
}

EventTranslator::~EventTranslator() {
    if (g_pEventTranslator == this) g_pEventTranslator = nullptr;
}

int EventTranslator::InitInput(HWND hWnd) {
    m_hWnd = hWnd;
    return 1;
}

int EventTranslator::InitIme() {
    if (m_hWnd != nullptr)
        platform::SendMessage(m_hWnd, WM_IME_SETCONTEXT, 0, static_cast<LPARAM>(0x8000000E));
    return 1;
}

void EventTranslator::OnKeyDown(int nKey) {
    if (nKey < 0 || nKey >= kKeyStateCount) return;
    // The system's auto-repeat reaches the scene as one key-down.
    if (m_nKeyState[nKey] != 0) return;
    m_nKeyState[nKey] = 1;
    m_dwLastKeyDown = GameTime();
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardKeyDown(nKey);
}

int EventTranslator::OnKeyUp(int nKey) {
    m_dwRepeatDelay = 500;
    if (nKey < 0 || nKey >= kKeyStateCount || m_nKeyState[nKey] == 0) return 0;
    m_nKeyState[nKey] = 0;
    return g_pObjectManager != nullptr ? g_pObjectManager->ForwardKeyUp(nKey) : 0;
}

void EventTranslator::OnChar(WPARAM wParam, LPARAM lParam) {
    if (g_pObjectManager != nullptr) {
        g_pObjectManager->ForwardChar(static_cast<int>(wParam), static_cast<int>(lParam));
    }
}

void EventTranslator::OnImeComposition(WPARAM, LPARAM lParam) {
    std::memset(m_szComposition, 0, sizeof(m_szComposition));
    HIMC himc = platform::ImmGetContext(m_hWnd);
    if (himc != nullptr && (lParam & GCS_COMPSTR) != 0) {
        platform::ImmGetCompositionStringA(himc, GCS_COMPSTR, m_szComposition, sizeof(m_szComposition) - 1);
    }
    if (himc != nullptr) platform::ImmReleaseContext(m_hWnd, himc);
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardImeString(m_szComposition);
}

void EventTranslator::OnMouse(UINT nMessage, WPARAM wParam, int x, int y) {
    if (m_bIgnoreMouse) return;
    int forwarded_y = y;
    if (g_pApp != nullptr && !g_pApp->m_bFullScreen && g_pApp->m_nScreenHeight == g_pApp->m_nDesktopHeight) {
        forwarded_y = y + 8;
    }
    if (g_pCursor != nullptr) {
        // A right- or middle-button drag steers the camera: the cursor stays where it began.
        bool drag_begins = m_dwLastMouseFlags == 0 && (wParam == MK_RBUTTON || wParam == MK_MBUTTON);
        if (drag_begins) {
            m_nParkX = g_pCursor->m_sX;
            m_nParkY = forwarded_y != y ? y : g_pCursor->m_sY;
            g_pCursor->m_sY = static_cast<int16_t>(m_nParkY);
        } else {
            g_pCursor->m_sX = static_cast<int16_t>(x);
            g_pCursor->m_sY = static_cast<int16_t>(y);
        }
    }
    m_dwLastMouseFlags = wParam;
    if (g_pObjectManager != nullptr) {
        g_pObjectManager->ForwardMouse(static_cast<int>(nMessage), static_cast<int>(wParam), x, forwarded_y);
    }
}

void EventTranslator::OnRightButtonDown() {
    m_dwRightButtonTime = GameTime();
}

int EventTranslator::UpdateMouse(DWORD) {
    if (m_hWnd == nullptr || platform::GetActiveWindow() != m_hWnd) return 0;
    return 1;
}

void EventTranslator::SetImeAlphanumeric() {}

void EventTranslator::SetImeFont() {}
