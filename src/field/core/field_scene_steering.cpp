// Steering the own character with the movement keys: whether world input may act now, turning by
// the turn keys or the mouse look, the camera-relative direction of the held keys, the lean into
// side-steps, the camera keys, and the next point of the keyboard move.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

using combat::Rides;
using namespace field_input;

namespace {

constexpr int kHotKeyForward = 0;
constexpr int kHotKeyBackward = 1;
// The camera keys: zoom in and out.
constexpr int kHotKeyCameraIn = 87;
constexpr int kHotKeyCameraOut = 88;
// One step of the camera keys' zoom; a held key zooms three steps a frame.
constexpr float kCameraZoomStep = 0.05f;
constexpr float kMinCameraDistance = 1.7f;
constexpr float kMinCameraDistanceRiding = 3.4f;
constexpr int32_t kAttackSettleMs = 500;
constexpr int32_t kServerMoveSettleMs = 500;
constexpr int32_t kAppearSettleMs = 2000;
constexpr float kLeanDivisor = 2.7f;
constexpr int32_t kLeanMs = 300;
constexpr int kWndProgress = 8337;
constexpr int kWndLoading = 8199;

// The windows whose being shown keeps the keys from steering.
constexpr int kSteeringWindows[] = {14593, 17665, 13057, 13153, 13201, 9217,  29597, 9825,
                                    9729,  10512, 10833, 11953, 13233, 26113, 28673, 26501,
                                    26526, 17153, 18945, 9809,  19488, 19713, 18350};
// The windows whose being shown keeps world input (steering and clicks) from acting.
constexpr int kWorldInputWindows[] = {8321, 29597, 9729, 9217, 9809, 9825, 9841, 17969, 18022, 18065};

// The subtraction is done unsigned and then read as signed, so it stays right when the tick
// counter wraps: now 5 and then 0xFFFFFFFB give 10. A time still ahead gives a negative result.
int32_t Since(DWORD dwNow, DWORD dwThen) {
    return static_cast<int32_t>(dwNow - dwThen);
}

template <size_t N>
bool Listed(const int (&ids)[N], int nId) {
    return std::find(std::begin(ids), std::end(ids), nId) != std::end(ids);
}

// One walk of the control tree: is any control of the list shown (hidden windows are found too, as
// the scene's lookup by id finds them).
template <size_t N>
bool AnyShown(const SControl* pControl, const int (&ids)[N]) {
    if (pControl == nullptr) return false;
    if (pControl->m_bVisible && Listed(ids, pControl->m_nId)) return true;
    for (const TreeNode* child = pControl->m_pFirstChild; child != nullptr; child = child->m_pNext) {
        if (AnyShown(static_cast<const SControl*>(child), ids)) return true;
    }
    return false;
}

bool BoxShown(const SMessageBox* pBox) {
    return pBox != nullptr && pBox->m_bVisible != 0;
}

// fmod keeps the sign of its argument, so negative results are moved up by a full turn: -pi/2
// becomes 3*pi/2.
float WrapAngle(float fAngle) {
    fAngle = std::fmod(fAngle, 2 * kPi);
    return fAngle < 0 ? fAngle + 2 * kPi : fAngle;
}

}  // namespace

// Returns 1 when world input must not act. It is more than a query: it can start the death
// handling, set a motion or freeze the character. A dead character returns 0 before the window
// checks, so a caller that must not act for the dead has to test that itself, as
// UpdateKeyboardSteering does.
int JFieldSceneAB::IsWorldInputBlocked(DWORD) {
    if (BoxShown(m_pMessageBox)) return 1;
    JHuman* own = m_pMyHuman;
    if (own != nullptr && own->m_nHP <= 0) {
        // Outside a battle team, or while the battle runs, death is handled at once and auto mode
        // ends. Otherwise it is handled only if one of the two event modes is 0 or higher.
        if (g_sOwnBattleTeam == 0 || g_bBattleRunning) {
            OnOwnDeath();
            m_cAutoMode = 0;
        } else if (m_cEventMode1099 >= 0 || m_cEventMode10AA >= 0) {
            OnOwnDeath();
        }
        return 0;
    }
    if (m_pControlContainer != nullptr && AnyShown(m_pControlContainer->m_pRoot, kWorldInputWindows))
        return 1;
    if (!g_bIntroCameraDone) return 1;
    if (m_bTimedPromptActive || m_dwTimedActionStart != 0 || m_bFaceTarget) return 1;
    if (own == nullptr) return 0;
    if (own->m_nMotion >= 26 && own->m_nMotion <= 29) return 1;
    const CharacterRecord* record = &OwnRecord();
    if (BASE_GetBuffAbility(record, 73) != 0) {
        // The motion is set only if another one is playing, since this branch is reached again on
        // each call while the effect lasts.
        if (own->m_nMotion != 34) own->SetMotion(34);
        return 1;
    }
    if (BASE_GetBuffAbility(record, 219) != 0 || BASE_GetBuffAbility(record, 235) != 0) {
        own->m_bFrozen = 1;
        return 1;
    }
    const JCamera* camera = CurrentCamera();
    // Input is blocked while the camera follows something other than the own character. A missing
    // camera or a camera without a target does not block.
    return camera != nullptr && camera->m_pTarget != nullptr && camera->m_pTarget != own ? 1 : 0;
}

int JFieldSceneB::UpdateKeyboardSteering(DWORD dwNow) {
    m_bKeyTurning = 0;
    JHuman* own = m_pMyHuman;
    if (m_bWarping || m_bShiftingWindow) return 0;
    if (m_dwLastAttackTime != 0 && Since(dwNow, m_dwLastAttackTime) < kAttackSettleMs) return 0;
    if (field_rules::TimeBefore(dwNow, m_dwNpcTalkStart + m_dwNpcTalkLength)) return 0;
    if (m_bMoveLockBuff || m_bInputLockBuff) return 0;
    if (m_pControlContainer != nullptr && AnyShown(m_pControlContainer->m_pRoot, kSteeringWindows)) return 0;
    if (BoxShown(m_pMessageBox) || BoxShown(m_pMessageBox2)) return 0;
    if (m_bRepairMode || m_bEntryWait || m_bPromptWait) return 0;
    if (own == nullptr || own->m_bTransformed || m_bFaceTarget) return 0;
    if (own->m_nMotion == 25 || own->m_nMotion == 36 || own->m_nMotion == 40 || own->m_nMotion == 41)
        return 0;
    if (m_dwServerMoveOrderTime != 0) {
        if (Since(dwNow, m_dwServerMoveOrderTime) < kServerMoveSettleMs) return 0;
        m_dwServerMoveOrderTime = 0;
    }
    JCamera* camera = CurrentCamera();
    if (camera == nullptr) return 0;

    if (g_bObserverMode) {
        camera->MoveByKeys(dwNow, HotKeyHeld(kHotKeyForward), HotKeyHeld(kHotKeyBackward),
                           HotKeyHeld(m_nStrafeKey[0]), HotKeyHeld(m_nStrafeKey[1]),
                           HotKeyHeldWithModifier(kHotKeyCameraIn), HotKeyHeldWithModifier(kHotKeyCameraOut),
                           0);
        return 0;
    }

    if (IsControlShown(kWndLoading)) return 0;
    if (m_dwAppearTime != 0 && Since(dwNow, m_dwAppearTime) < kAppearSettleMs) return 0;
    const SPanel* fade = g_pObjectManager != nullptr ? g_pObjectManager->m_pFadePanel : nullptr;
    if (fade != nullptr && fade->m_bVisible && fade->m_Sprite.dwColor == 0xFF000000) return 0;
    m_bTypingRun = 0;
    if (EditFieldFocused(*this)) {
        if (!m_bAutoRun) return 0;
        m_bTypingRun = 1;
    }
    if (g_bNpcTalkView || g_nPranInteractionMode != 0 || EventHoldsPlayer()) return 0;
    if (own->m_nHP < 1 || IsControlShown(kWndProgress)) return 0;
    if (m_dwExitCountdownStart != 0 || m_dwServerMoveStart != 0) return 0;

    // The direction of the held keys, relative to the camera.
    const float yaw = camera->m_fYaw;
    const bool backward = !m_bTypingRun && HotKeyHeld(kHotKeyBackward);
    float sign = 1;
    int divisor = 2;
    float offset = 0;
    bool moving = false;
    if (m_bTypingRun) {
        moving = true;
        divisor = 4;
    } else {
        if (backward) {
            sign = -1;
            divisor = 4;
            moving = true;
        }
        if (HotKeyHeld(kHotKeyForward) || m_bAutoRun) {
            moving = true;
            divisor = 4;
        }
        if (HotKeyHeld(m_nStrafeKey[0])) {
            offset += sign * kPi / static_cast<float>(divisor);
            moving = true;
        }
        if (HotKeyHeld(m_nStrafeKey[1])) {
            offset -= sign * kPi / static_cast<float>(divisor);
            moving = true;
        }
    }
    if (moving) {
        m_bAutoAttack = 0;
        m_cAutoMode = 0;
    }

    int result = 0;
    const EventTranslatorState* translator = g_pEventTranslator;
    const bool mouseLook = translator != nullptr && translator->m_bCameraDrag != 0;
    const float facingBase = backward ? 3 * kPi / 2 : kPi / 2;
    auto turnTo = [own](float fAngle) {
        own->m_fFacing = fAngle;
        own->SetTargetAngle(fAngle);
    };
    if (!m_bTypingRun && !mouseLook && m_dwFishReelStart == 0) {
        for (int entry : m_nTurnKey) {
            if (!HotKeyHeld(entry)) continue;
            turnTo(facingBase - offset - yaw);
            m_bAutoAttack = 0;
            if (!moving) result = 1;
        }
    }
    if (mouseLook && moving && divisor == 4 && m_dwFishReelStart == 0) {
        const float angle = WrapAngle(facingBase - offset - yaw);
        const float difference = std::fabs(angle - WrapAngle(own->m_fFacing));
        if (difference > 0.01f || HotKeyHeld(m_nStrafeKey[0]) || HotKeyHeld(m_nStrafeKey[1]))
            m_bKeyTurning = 1;
        if (difference > 3 * kPi / 4) g_bBigTurn = 1;
        turnTo(angle);
    }

    bool keyChange = false;
    if (!m_bTypingRun) {
        if (HotKeyHeldWithModifier(kHotKeyCameraIn)) camera->Zoom(-3 * kCameraZoomStep);
        if (HotKeyHeldWithModifier(kHotKeyCameraOut)) camera->Zoom(3 * kCameraZoomStep);
        const float nearest = Rides(*own) ? kMinCameraDistanceRiding : kMinCameraDistance;
        if (camera->m_fDistance < nearest) camera->SetDistance(nearest);
        if (g_fFieldOfView > 0.02f && camera->m_fDistance > g_fCameraMaxDistance)
            camera->SetDistance(g_fCameraMaxDistance);

        const uint8_t state[4] = {HotKeyHeld(m_nStrafeKey[0]), HotKeyHeld(kHotKeyForward),
                                  HotKeyHeld(m_nStrafeKey[1]), HotKeyHeld(kHotKeyBackward)};
        for (int i = 0; i < 4; ++i) {
            if (state[i] != m_cKeyState[i]) keyChange = true;
            m_cKeyState[i] = state[i];
        }
        if (keyChange && m_bAutoRun) g_bBigTurn = 1;
    }

    m_nKeyMoving = moving ? 1 : 0;
    if (m_dwRingColor == kRingOrange && m_pSelectedTarget != nullptr && moving) SetRingColor(kRingYellow);

    if (IsWorldInputBlocked(dwNow)) return result;
    if (own->m_bBusy.load() != 0) return 0;
    if (!moving) return result;

    own->m_bKeySteered = 1;
    if (keyChange) {
        m_fLeanFrom = own->m_fLean;
        m_dwLeanStart = dwNow;
    }
    m_fLeanTo = offset / kLeanDivisor;
    if (m_dwLeanStart != 0) {
        const float t = std::clamp(static_cast<float>(Since(dwNow, m_dwLeanStart)) / kLeanMs, 0.0f, 1.0f);
        const float lean = m_fLeanFrom + (m_fLeanTo - m_fLeanFrom) * t;
        own->m_fLean = lean;
        if (!Rides(*own)) own->m_fMountLean = lean;
    }
    const float angle = offset + (backward ? kPi : 0);
    m_fKeyMoveAngle = angle;
    float point[2] = {};
    const int step = GetKeyMovePoint(yaw, point, keyChange ? 1 : 0, 1, angle, divisor);
    if (step == 0) return 0;
    if (own->m_cVehicleKey != 0) {
        // On a vehicle the point is relative to its deck, and the deck walk heads for it.
        m_fDeckGoal[0] = point[0];
        m_fDeckGoal[2] = point[1];
        if (step == 1) m_fDeckGoal[1] = m_vDeckStep[1];
    } else {
        m_fMoveGoalX = point[0];
        m_fMoveGoalZ = point[1];
    }
    m_wPathMoving = 1;
    m_nPathIndex = 0;
    m_nPathCount = 0;
    m_dwKeyMoveTime = dwNow;
    return result;
}
