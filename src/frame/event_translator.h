// The translator between the window's input and the current scene: the keyboard state, the mouse
// read once a frame, the orbit camera driven by the mouse and the keyboard turn, the movement keys
// remapped while the right button steers, the key repeat of edit fields and the input method, on
// the state of its base (with the hot-key table and the skill hot-key sets). The window procedure
// and the frame call these operations; keys, characters, composition text and mouse messages
// reach the scene through the scene manager's forwarders, the wheel through the scene's
// OnMouseWheel.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"
#include "scene/event_translator_state.h"

class JCamera;

class EventTranslator : public EventTranslatorState {
public:
    // Clears the state, loads the hot keys and both skill-set files, and registers the instance.
    EventTranslator();
    // Releases the mouse device.
    ~EventTranslator() override;
    EventTranslator(const EventTranslator&) = delete;
    EventTranslator& operator=(const EventTranslator&) = delete;

    // Remembers the window and binds the mouse; 1 when the mouse could be bound.
    virtual int InitInput(HWND hWnd);
    // The mouse device: created, set to the eight-button format and acquired; 0 at the first
    // failure.
    int InitDirectInput(HWND hWnd);
    virtual int InitIme();

    virtual void OnKeyDown(int nKey);
    // The scene's key-up result.
    virtual int OnKeyUp(int nKey);
    virtual void OnChar(WPARAM wParam, LPARAM lParam);
    virtual void OnImeComposition(WPARAM wParam, LPARAM lParam);
    virtual void OnMouse(UINT nMessage, WPARAM wParam, int x, int y);
    virtual void OnRightButtonDown();
    // The frame's mouse poll with the game time; 0 when the main window is not the active window,
    // else 1.
    virtual int UpdateMouse(DWORD dwNow);

    void Acquire();
    void Unacquire();
    void ReleaseInput();
    void SetCameraDrag(int bDrag) { m_bCameraDrag = bDrag; }

    // The input method through the main window's input context.
    int IsImeOpen() override;
    int IsImeNative() override;
    void SetImeAlphanumeric() override;
    void SetImeNative() override;
    void SetImeOpen(int bOpen) override;
    void SetImeFont() override;
    void SetImeWindowPos() override;

private:
    void UpdateKeyboardTurn(DWORD dwNow, JCamera* pCamera);
    void ParkSystemCursor();
    void HideSystemCursor();
    // The right button's remap of held keys when it goes down and up.
    void PressInstead(int nHeldEntry, int nEntry);
    void ReleaseRemapped(int nEntry, int nHeldEntry);
    void UpdateWorldCamera(DWORD dwNow, JCamera* pCamera, int nWheel);
    void RepeatEditKeys(DWORD dwNow);
};
