// The mouse side of the input translation: mouse messages with the software cursor, and the
// frame's poll of the mouse device that steers the camera, remaps the movement keys while the
// right button is held, turns the camera from the keyboard and repeats keys in edit fields.
#include <cstring>

#include "base/edition.h"
#include "base/options.h"
#include "frame/event_translator.h"
#include "frame/event_translator_scene.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/input/mouse_device.h"
#include "platform/win/virtual_keys.h"
#include "platform/window/main_window.h"
#include "ui/scursor.h"
#include "world/jhuman.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kOrbitYawPerCount = 0.005f;
constexpr float kOrbitPitchPerCount = 0.002f;
// Wheel steps are divided by these. A notch of 120 towards the player moves the camera by 120 /
// 240 = 0.5, and closer than 4.0 by only 120 / 700, about 0.17.
constexpr float kNearZoomDistance = 4.0f;
constexpr float kNearZoomDivisor = 700.0f;
constexpr float kZoomDivisor = 240.0f;
constexpr int kMaxReacquire = 16;
constexpr int kRepeatKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_DELETE};

// DirectInput reports a pressed button in the high bit of its byte.
bool Held(uint8_t byButton) {
    return (byButton & 0x80) != 0;
}

}  // namespace

// The software cursor takes the message's own y, while the scene gets the shifted one: in a window
// as high as the desktop, y = 300 reaches the scene as 308.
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
            // The park point is in client coordinates, which ParkSystemCursor later turns into
            // screen coordinates. The test above is for equality, so a press with Ctrl, Shift or a
            // second button does not begin a drag.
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

int EventTranslator::UpdateMouse(DWORD dwNow) {
    if (m_hWnd == nullptr || platform::GetActiveWindow() != m_hWnd) return 0;
    if (m_pMouse == nullptr) return 1;
    SceneCallScope scope;
    JCamera* camera = event_input::Camera();
    // The keyboard turn comes before the device read, so it goes on even in frames where the mouse
    // is lost.
    UpdateKeyboardTurn(dwNow, camera);

    DIMOUSESTATE2 state{};
    if (FAILED(m_pMouse->GetDeviceState(sizeof(state), &state))) {
        HRESULT result = m_pMouse->Acquire();
        // At most 16 attempts in all, and only while the input stays lost. The frame then ends
        // with the button states untouched, so a press or release is still noticed by the next
        // successful read.
        for (int attempt = 1; result == DIERR_INPUTLOST && attempt < kMaxReacquire; ++attempt)
            result = m_pMouse->Acquire();
        m_bMouseAcquired = SUCCEEDED(result) ? 1 : 0;
        return 1;
    }
    m_bMouseAcquired = 1;
    m_nMouseX = -state.lX;
    m_nMouseY = state.lY;
    m_nMouseZ = state.lZ;
    m_byLButton = state.rgbButtons[0];
    m_byRButton = state.rgbButtons[1];
    m_byMButton = state.rgbButtons[2];
    const bool right = Held(m_byRButton);
    const bool middle = Held(m_byMButton);

    if (right) {
        if (camera != nullptr) camera->m_fMoveYaw = camera->m_fYaw;
        // Repeated in each frame of the drag, this holds the system cursor at the park point. With
        // Ctrl down it may move.
        if (!m_bCtrlDown) ParkSystemCursor();
        m_bCameraDrag = 1;
        HideSystemCursor();
    }
    // The remap happens only on the change of the button, by comparison with the previous frame. A
    // turn key held at that moment becomes the step key of the same side.
    if (right && !Held(m_byPrevRButton)) {
        PressInstead(kHotKeyTurnLeft, kHotKeyStepLeft);
        PressInstead(kHotKeyTurnRight, kHotKeyStepRight);
    } else if (!right && Held(m_byPrevRButton)) {
        m_bCameraDrag = 0;
        ReleaseRemapped(kHotKeyStepLeft, kHotKeyTurnLeft);
        ReleaseRemapped(kHotKeyStepRight, kHotKeyTurnRight);
    }

    if (middle) {
        if (!m_bCtrlDown) ParkSystemCursor();
        HideSystemCursor();
    } else if (Held(m_byPrevMButton) && g_Options.MouseAutoRun) {
        // This branch is reached in the one frame after the middle button came up. The time limit
        // stops quick clicks from toggling back at once: after a toggle at 50000 the next is
        // possible from 51000, or from 52000 in edition 5.
        JFieldSceneAB* world = event_input::WorldScene();
        if (world != nullptr && dwNow >= world->m_dwNextAutoRunToggle) {
            world->ToggleHudButton8242();
            world->m_dwNextAutoRunToggle = dwNow + (g_nEdition == 5 ? 2000 : 1000);
        }
    }
    // The cursor returns only when both buttons are up, so letting go of one during a two-button
    // drag keeps it hidden.
    if (!right && !middle && !m_bCursorShown) {
        platform::ShowCursor(TRUE);
        m_bCursorShown = 1;
    }

    if (g_Options.Mouse) m_nMouseZ = -m_nMouseZ;
    const int wheel = m_nMouseZ;
    JScene* scene = g_pCurrentScene.load();
    // A result of 1 means the scene used the wheel itself, so camera and key repeat are skipped.
    // The previous buttons must still be stored, or the same press or release would be handled
    // again next frame.
    if (wheel != 0 && scene != nullptr && scene->OnMouseWheel(wheel) == 1) {
        m_byPrevLButton = m_byLButton;
        m_byPrevRButton = m_byRButton;
        m_byPrevMButton = m_byMButton;
        return 1;
    }

    if (event_input::WorldScene() != nullptr) {
        UpdateWorldCamera(dwNow, camera, wheel);
    } else if (JSelCharScene* selection = event_input::SelCharScene()) {
        if (Held(m_byLButton)) selection->RotatePreview(static_cast<float>(m_nMouseX) * 0.01f);
        if (middle) selection->MovePreview(static_cast<float>(m_nMouseY) * 0.005f);
        if (wheel > 0) selection->StepPreviewCamera(1);
        if (wheel < 0) selection->StepPreviewCamera(-1);
    }

    m_byPrevLButton = m_byLButton;
    m_byPrevRButton = m_byRButton;
    m_byPrevMButton = m_byMButton;
    RepeatEditKeys(dwNow);
    return 1;
}

// The yaw is computed from the base yaw and the time since the turn began, not added up per frame,
// so it does not depend on the frame rate.
void EventTranslator::UpdateKeyboardTurn(DWORD dwNow, JCamera* pCamera) {
    if (pCamera == nullptr) return;
    const DWORD elapsed = m_dwTurnStart != 0 ? dwNow - m_dwTurnStart : 0;
    // At 2 radians a second, 500 ms give 500000 * 0.000002 = 1 radian. The loop takes off at most
    // ten whole turns, so its limit is passed after eleven, about 34.6 seconds.
    float angle = static_cast<float>(static_cast<uint32_t>(elapsed * 1000u)) * m_fTurnRate;
    for (int step = 0; step < 10; ++step) {
        if (angle > kTwoPi) {
            angle -= kTwoPi;
        } else if (angle < 0) {
            angle += kTwoPi;
        } else {
            break;
        }
    }
    // A turn held long enough starts again from here; the angle is then a whole turn plus this
    // frame's step, so the camera goes on without a jump.
    if (angle < 0 || angle > kTwoPi) m_dwTurnStart = dwNow;
    if (elapsed != 0) pCamera->m_fYaw = pCamera->m_fTurnBaseYaw + angle;
    // The base moves by the same whole turn as the yaw. Otherwise the next frame's base plus angle
    // would undo the wrap.
    if (pCamera->m_fYaw > kTwoPi) {
        pCamera->m_fYaw -= kTwoPi;
        pCamera->m_fTurnBaseYaw -= kTwoPi;
    } else if (pCamera->m_fYaw < 0) {
        pCamera->m_fYaw += kTwoPi;
        pCamera->m_fTurnBaseYaw += kTwoPi;
    }
}

// The caller must have checked that the world scene is current, as the pointer is used here
// without a test. The camera modes handled first replace mouse steering altogether.
void EventTranslator::UpdateWorldCamera(DWORD, JCamera* pCamera, int nWheel) {
    JFieldSceneAB* world = event_input::WorldScene();
    if (world->m_nCameraMode >= 1) {
        world->PlayCameraPath();
        return;
    }
    if (world->m_nCameraMode == -3) {
        world->UpdateSpecialCamera();
        return;
    }
    if (pCamera == nullptr) return;
    const JHuman* own = world->m_pMyHuman;
    const bool keeps_facing = own != nullptr && (own->m_nMotion == 3 || own->m_nMotion == 4);
    // In motions 3 and 4 the movement direction stays as it was while the camera looks around,
    // unless a keyboard turn is running.
    if (m_dwTurnStart != 0 || !keeps_facing) pCamera->m_fMoveYaw = pCamera->m_fYaw;
    if (Held(m_byRButton) || Held(m_byMButton)) {
        // The x movement is already negated: 100 counts to the right give a yaw change of -0.5,
        // and 100 counts down a pitch change of -0.2.
        pCamera->Orbit(static_cast<float>(m_nMouseX) * kOrbitYawPerCount,
                       -static_cast<float>(m_nMouseY) * kOrbitPitchPerCount);
        if (pCamera->m_fPitch > kQuarterPi) pCamera->m_fPitch = kQuarterPi;
        // Ends the keyboard turn, which would otherwise overwrite the orbited yaw in the next
        // frame.
        m_dwTurnStart = 0;
    }

    if (nWheel == 0 || g_bCameraCloseUp || g_nCameraCompanionMode) return;
    // While the ground pushes the camera in, the distance it will ease back to is kept.
    if (pCamera->HasRememberedDistance() && !pCamera->m_bMayDropSaved) return;
    const auto wheel = static_cast<float>(nWheel);
    if (nWheel < 0 && (pCamera->m_fDistance > kCameraMinDistance || g_bCameraObserver)) {
        // Zooming in by hand forgets where the camera would have eased back to.
        if (pCamera->m_bMayDropSaved) pCamera->m_fSavedDistance = 0;
        // Close in, the steps get finer.
        pCamera->Zoom(pCamera->m_fDistance < kNearZoomDistance ? wheel / kNearZoomDivisor
                                                               : wheel / kZoomDivisor);
        if (pCamera->m_fDistance < kCameraMinDistance) pCamera->SetDistance(kCameraMinDistance);
    }
    if (nWheel > 0 && (pCamera->m_fDistance < g_fCameraMaxDistance || g_bCameraObserver))
        pCamera->Zoom(wheel / kZoomDivisor);
    // Checked after zooming in as well, so a distance above the current maximum is corrected at
    // the next wheel step that gets this far.
    if (pCamera->m_fDistance > g_fCameraMaxDistance) pCamera->SetDistance(g_fCameraMaxDistance);
}

// Does nothing unless the first entry's key is held. The key state is changed before the scene
// hears of the new key, so a handler that reads the state finds it already switched.
void EventTranslator::PressInstead(int nHeldEntry, int nEntry) {
    const int held = m_HotKey[nHeldEntry].byKey;
    const int key = m_HotKey[nEntry].byKey;
    if (m_nKeyState[held] == 0) return;
    m_nKeyState[held] = 0;
    m_nKeyState[key] = 1;
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardKeyDown(key);
}

// The counterpart of PressInstead. Both keys end up released and the scene gets a key-up for the
// step key alone; the turn key is not pressed again.
void EventTranslator::ReleaseRemapped(int nEntry, int nHeldEntry) {
    const int key = m_HotKey[nEntry].byKey;
    if (m_nKeyState[key] == 0) return;
    m_nKeyState[key] = 0;
    m_nKeyState[m_HotKey[nHeldEntry].byKey] = 0;
    if (g_pObjectManager != nullptr) g_pObjectManager->ForwardKeyUp(key);
}

void EventTranslator::ParkSystemCursor() {
    RECT window{};
    RECT client{};
    if (!platform::GetWindowRect(m_hWnd, &window) || !platform::GetClientRect(m_hWnd, &client)) return;
    // The side border is half the width difference, and the bottom border is taken to be equally
    // thick. A window of 816 x 639 with a client area of 800 x 600 has a border of 8 and a caption
    // of 39 - 8 = 31.
    const LONG border = ((window.right - window.left) - (client.right - client.left)) / 2;
    const LONG caption = (window.bottom - window.top) - (client.bottom - client.top) - border;
    platform::SetCursorPos(window.left + border + m_nParkX, window.top + caption + m_nParkY);
}

void EventTranslator::HideSystemCursor() {
    // ShowCursor counts its calls, so hiding in each frame would need as many calls to show it
    // again. The flag keeps the calls in pairs.
    if (!m_bCursorShown) return;
    platform::ShowCursor(FALSE);
    m_bCursorShown = 0;
}

void EventTranslator::RepeatEditKeys(DWORD dwNow) {
    // The unsigned difference stays right when the clock wraps.
    if (event_input::FocusedEditField() == nullptr || dwNow - m_dwLastKeyDown < m_dwRepeatDelay) return;
    bool repeated = false;
    for (int key : kRepeatKeys) {
        if (m_nKeyState[key] == 0) continue;
        // Cleared first, so that OnKeyDown meets the key as newly pressed and not as already held.
        m_nKeyState[key] = 0;
        OnKeyDown(key);
        repeated = true;
    }
    if (repeated) m_dwRepeatDelay = kKeyRepeatInterval;
}
