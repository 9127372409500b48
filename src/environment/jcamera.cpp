#include "environment/jcamera.h"

#include <cmath>
#include <cstdint>

#include "base/game_clock.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "data/object_manager_state.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jobject.h"
#include "world/world_scene_base.h"

float g_fCameraMaxDistance = 10.0f;
int32_t g_bCameraNpcTalk = 0;
int32_t g_bCameraCloseUp = 0;
int32_t g_nCameraCompanionMode = 0;
int32_t g_bCameraObserver = 0;
DWORD g_dwCameraFreeMoveTime = 0;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kResetDistance = 10.0f;
constexpr float kResetHeightOffset = 3.0f;
// The eye stands a fifth farther out horizontally than the distance says.
constexpr float kHorizontalStretch = 1.2f;
// Taken off the eye height together with the height offset: after Reset the offset is 3, so at
// level pitch the eye stands 3 - 2 = 1 above the look height.
constexpr float kEyeDrop = 2.0f;
// Beyond this distance the look-at point rises with it.
constexpr float kLookRiseFrom = 3.4f;
// The camera keeps this much above the ground when placed, turned and eased.
constexpr float kGroundClearance = 0.7f;
constexpr float kOrbitClearance = 0.3f;
constexpr float kEaseClearance = 0.5f;
// Easing out asks for 0.7 + 0.15 = 0.85 of room at the remembered eye, more than the 0.7 at which
// pushing starts, so the camera does not flip between the two at the threshold.
constexpr float kEaseBackMargin = 0.15f;
// The ground rules hold only for a field of view wider than this (not in the companion close view).
constexpr float kGroundRuleMinFieldOfView = 0.06f;
// Far below an ordinary eye height, so the ground comparisons find nothing to push against.
constexpr float kNoGround = -10000.0f;
// Free flight: units a second.
constexpr float kFreeZoomSpeed = 100.0f;
constexpr float kFreeKeySpeed = 10.0f;

// Scene camera modes below zero let the camera compute its own eye; from zero up GetEyePosition
// leaves the eye where it is.
constexpr int kPathStateFollowing = -1;
constexpr int kPathStateFocus = -3;

float Length(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Makes `v` one unit long; false, leaving it, when it has no length.
bool Normalised(D3DVECTOR& v) {
    const float length = Length(v.x, v.y, v.z);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 0.0f)) return false;
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

// Truncation that never leaves the int range (non-numbers give 0).
int64_t Truncated(float value) {
    const double t = std::trunc(static_cast<double>(value));
    // NaN fails both comparisons, and the bound keeps the cast to int64_t defined.
    if (!(t > -1e15 && t < 1e15)) return 0;
    return static_cast<int64_t>(t);
}

// The 64-unit cell of an eye coordinate: its integer part kept in 16 bits, shifted arithmetically.
int16_t CellOf(float coordinate) {
    // The 16-bit wrap makes far coordinates fold over: 130 gives cell 2, -1.5 gives -1, and 40000
    // becomes -25536, which is cell -399.
    const auto held = static_cast<int16_t>(static_cast<uint16_t>(Truncated(coordinate) & 0xFFFF));
    return static_cast<int16_t>(held >> 6);
}

// The look-at point rises with the followed object's size, more in a conversation, and with the
// distance beyond 3.4, but never above the object's half size.
float LookRise(const JObject& target, float fDistance) {
    const float half = target.m_fHalfSize;
    // With half size 2 and distance 5.4 outside a conversation the rise is 0.1 + 2.0 * 0.1 = 0.3.
    float look = g_bCameraNpcTalk ? half / 3 : half * 0.05f;
    if (fDistance > kLookRiseFrom) {
        look += (fDistance - kLookRiseFrom) * 0.1f;
        if (look > half) look = half;
    }
    return look;
}

}  // namespace

JCamera::JCamera() {
    Reset();
}

void JCamera::Reset() {
    m_pTarget = nullptr;
    m_nHeading = 0;
    m_fHeightOffset = kResetHeightOffset;
    m_vEye = {};
    m_fLookAtX = m_fLookAtZ = 0;
    m_fYaw = m_fPitch = m_fMoveYaw = m_fTurnBaseYaw = 0;
    m_fShakeYaw = m_fShakePitch = 0;
    m_fLookHeight = 0;
    m_fViewLight = 0;
    m_fSavedDistance = m_fSavedYaw = m_fSavedPitch = 0;
    m_vSavedEye = {};
    m_fSavedFieldOfView = 0;
    m_fDistance = kResetDistance;
    m_bMayDropSaved = 1;
    m_bFreeMode = 0;
    for (float& bound : m_fFreeBox) bound = 0;
    m_nSavedMarker = 0;
}

bool JCamera::HasRememberedDistance() const {
    return std::fabs(m_fSavedDistance) >= 1.0f;
}

D3DVECTOR* JCamera::GetDirection(D3DVECTOR* pOut) {
    // Unit length by construction; yaw 0 and pitch 0 look along +x. Zoom, MoveByKeys and
    // UpdateHeading reuse the stored copy, so they see the angles as of the last call here.
    m_vDirection = {std::cos(m_fPitch) * std::cos(m_fYaw), std::sin(m_fPitch),
                    std::cos(m_fPitch) * std::sin(m_fYaw)};
    *pOut = m_vDirection;
    return pOut;
}

D3DVECTOR* JCamera::GetUpVector(D3DVECTOR* pOut) const {
    const float up = m_fPitch + kHalfPi;
    *pOut = {std::cos(m_fYaw) * std::cos(up), std::sin(up), std::sin(m_fYaw) * std::cos(up)};
    return pOut;
}

D3DVECTOR JCamera::EyeAround(float fLookAtX, float fLookAtZ, float fLookHeight, float fDistance) const {
    // The option scales the shake, so a setting of 0 removes it. The shake enters only the eye
    // position, never m_fYaw or m_fPitch.
    const float shake = static_cast<float>(g_Options.Camera);
    const float yaw = m_fYaw + m_fShakeYaw * shake;
    const float pitch = m_fPitch + m_fShakePitch * shake;
    // At yaw 0, pitch 0 and distance 10 the eye stands 12 units back along x. The height takes the
    // plain distance without the stretch, so a change of distance by d moves the eye vertically by
    // exactly sin(pitch) * d, which Update relies on.
    return {fLookAtX - std::cos(pitch) * std::cos(yaw) * fDistance * kHorizontalStretch,
            m_fHeightOffset - std::sin(pitch) * fDistance + fLookHeight + m_fEyeHeightOffset - kEyeDrop,
            fLookAtZ - std::cos(pitch) * std::sin(yaw) * fDistance * kHorizontalStretch};
}

D3DVECTOR* JCamera::GetEyePosition(D3DVECTOR* pOut) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (!m_bFreeMode && scene != nullptr && scene->m_nCameraMode < 0) {
        JObject* target = m_pTarget != nullptr ? m_pTarget : scene->m_pMyHuman;
        const int state = scene->m_nCameraMode;
        float look_height = 0;
        if (target != nullptr && state >= kPathStateFocus) {
            look_height = target->m_fHeight + LookRise(*target, m_fDistance);
            m_fLookAtX = target->m_fX;
            m_fLookAtZ = target->m_fZ;
        }
        m_vEye = EyeAround(m_fLookAtX, m_fLookAtZ, look_height, m_fDistance);
    }
    return UpdateHeading(pOut);
}

D3DVECTOR* JCamera::UpdateHeading(D3DVECTOR* pOut) {
    // Eighths of the circle, the first centred on yaw 0.
    const int64_t eighth = Truncated(8.0f * m_fYaw / kPi);
    // Adding one sixteenth before halving centres the sectors: yaw pi/2 gives 4, then 5 / 2 = 2,
    // and yaw 6.2 gives 15, which wraps to heading 0.
    m_nHeading = static_cast<int32_t>(((eighth + 1) % 16) / 2);
    m_sCellX = CellOf(m_vEye.x);
    m_sCellZ = CellOf(m_vEye.z);

    D3DVECTOR light{};
    if (g_pRenderDevice != nullptr) light = g_pRenderDevice->m_Light[0].Direction;
    // Measures how far the light direction is from the view direction raised by one unit. The
    // length is held to 0..1.5, so a length of 1 gives 0.05 and the ends give 0.5 and -0.175.
    float v = Length(light.x - m_vDirection.x, light.y - m_vDirection.y - 1.0f, light.z - m_vDirection.z);
    if (!(v > 0.0f)) v = 0.0f;
    if (v > 1.5f) v = 1.5f;
    m_fViewLight = 0.5f - 0.45f * v;
    *pOut = m_vEye;
    return pOut;
}

D3DVECTOR* JCamera::GetRememberedEye(D3DVECTOR* pOut) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_nCameraMode >= 0) {
        *pOut = {};
        return pOut;
    }
    // Placed as GetEyePosition places it, at the remembered distance, changing nothing but the
    // look height.
    float look_x = m_fLookAtX;
    float look_z = m_fLookAtZ;
    float look_height = 0;
    if (scene->m_nCameraMode == kPathStateFollowing) {
        if (const JObject* target = m_pTarget != nullptr ? m_pTarget : scene->m_pMyHuman) {
            look_height = target->m_fHeight + LookRise(*target, m_fDistance);
            look_x = target->m_fX;
            look_z = target->m_fZ;
        }
    } else {
        look_x = 0;
        look_z = 0;
    }
    m_fLookHeight = look_height;
    *pOut = EyeAround(look_x, look_z, look_height, m_fSavedDistance);
    return pOut;
}

float JCamera::GroundHeight(float x, float z) const {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pMyHuman == nullptr) return kNoGround;
    return scene->GetHeight(x, z, nullptr, 1, -1);
}

D3DVECTOR* JCamera::Update(D3DVECTOR* pOut) {
    D3DVECTOR direction{};
    D3DVECTOR eye{};
    GetDirection(&direction);
    GetEyePosition(&eye);
    *pOut = {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};

    WorldSceneBase* scene = CurrentSceneBase();
    if (m_bFreeMode || scene == nullptr || scene->m_nCameraMode >= 0 || g_bCameraNpcTalk) return pOut;
    const float ground = GroundHeight(eye.x, eye.z);

    if (g_fFieldOfView > kGroundRuleMinFieldOfView && ground > eye.y - kGroundClearance) {
        SaveState(0);
        const float sine = std::sin(m_fPitch);
        if (sine == 0.0f) {
            // Looking level the push has no measure: the camera comes as close as it may.
            m_bMayDropSaved = 0;
            if (!g_bCameraCloseUp) m_fDistance = kCameraMinDistance;
        } else {
            const float push = (ground - eye.y + kGroundClearance) / sine;
            if (push >= 0) {
                m_bMayDropSaved = 0;
                const float pushed = m_fDistance - push;
                m_fDistance = pushed - (pushed - m_fDistance) * 0.85f;
            } else {
                Zoom(-0.05f);
                m_bMayDropSaved = 1;
            }
        }
        if (m_fDistance > g_fCameraMaxDistance) {
            m_fDistance = g_fCameraMaxDistance;
        } else if (m_fDistance < kCameraMinDistance && !g_bCameraCloseUp) {
            m_fDistance = kCameraMinDistance;
        }
        GetDirection(&direction);
        GetEyePosition(&eye);
        *pOut = {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
    } else if (HasRememberedDistance()) {
        D3DVECTOR remembered{};
        GetRememberedEye(&remembered);
        m_bMayDropSaved = 1;
        if (remembered.y - kGroundClearance - kEaseBackMargin >= ground) SmoothZoom();
    }
    return pOut;
}

void JCamera::SmoothZoom() {
    if (!HasRememberedDistance()) return;
    const float wanted = m_fSavedDistance;
    const float distance = m_fDistance;
    // Within a thirtieth the distance snaps to the remembered one, which is then forgotten.
    if (std::trunc(distance * 30) >= std::trunc(wanted * 30) - 1) {
        m_fDistance = wanted;
        m_fSavedDistance = m_fSavedYaw = m_fSavedPitch = 0;
        return;
    }
    if (wanted <= distance) return;
    const float gap = wanted - distance;
    // Half of a gap over 1 is closed per call, otherwise a quarter: a gap of 4 adds 2, a gap of
    // 0.8 adds 0.2. The step is tried first and taken back below if the new eye would be too near
    // the ground.
    m_fDistance = distance + (gap > 1.0f ? 0.5f : 0.25f) * gap;
    D3DVECTOR direction{};
    D3DVECTOR eye{};
    GetDirection(&direction);
    GetEyePosition(&eye);
    if (g_fFieldOfView > kGroundRuleMinFieldOfView && GroundHeight(eye.x, eye.z) > eye.y - kEaseClearance)
        m_fDistance = distance;
}

void JCamera::Orbit(float fDeltaYaw, float fDeltaPitch) {
    if (g_bCameraNpcTalk || g_nCameraCompanionMode == 4) return;
    m_fYaw += fDeltaYaw;
    m_fPitch += fDeltaPitch;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && scene->m_pCurrentGround != nullptr) {
        D3DVECTOR eye{};
        GetEyePosition(&eye);
        const float ground = scene->m_pMyHuman != nullptr ? GroundHeight(eye.x, eye.z) : eye.y;
        if (ground > eye.y - kOrbitClearance) {
            // The turn stays; the tilt that would bury the eye does not.
            m_fPitch -= fDeltaPitch;
            Zoom(-0.1f);
            return;
        }
    }
    if (m_fYaw > kTwoPi) {
        m_fYaw -= kTwoPi;
    } else if (m_fYaw < 0) {
        m_fYaw += kTwoPi;
    }
    if (m_fPitch >= kHalfPi) {
        m_fPitch = kCameraPitchLimit;
    } else if (m_fPitch <= -kHalfPi) {
        m_fPitch = -kCameraPitchLimit;
    }
}

float JCamera::TakeFreeMoveSeconds(DWORD dwNow) {
    // The first call starts the clock and yields 0 seconds. The unsigned subtraction stays right
    // when the tick counter wraps.
    if (g_dwCameraFreeMoveTime == 0) g_dwCameraFreeMoveTime = dwNow;
    const float seconds = static_cast<float>(dwNow - g_dwCameraFreeMoveTime) * 0.001f;
    g_dwCameraFreeMoveTime = dwNow;
    return seconds;
}

void JCamera::Zoom(float fDelta) {
    if (!m_bFreeMode || g_pTimerManager == nullptr) {
        // No limits are applied here; a caller that needs the distance in range has to clamp it.
        m_fDistance += fDelta;
        return;
    }
    const float seconds = TakeFreeMoveSeconds(GameTime());
    D3DVECTOR step = m_vDirection;
    if (fDelta != 0 && Normalised(step)) {
        // In free flight only the sign of the delta counts, and the elapsed time sets the length:
        // 16 ms gives 1.6 units.
        const float amount = (fDelta > 0 ? -1.0f : 1.0f) * seconds * kFreeZoomSpeed;
        m_vEye = {m_vEye.x + step.x * amount, m_vEye.y + step.y * amount, m_vEye.z + step.z * amount};
    }
    ClampToFreeBox();
}

void JCamera::MoveByKeys(DWORD dwNow, int bForward, int bBackward, int bLeft, int bRight, int bUp, int bDown,
                         int bFast) {
    // Taken even with no key down, so idle time does not pile up into one long jump at the next
    // key press.
    const float seconds = TakeFreeMoveSeconds(dwNow);
    if (bForward || bBackward || bLeft || bRight || bUp || bDown) {
        D3DVECTOR ahead = m_vDirection;
        Normalised(ahead);
        // Horizontal and square to the view: looking along +x gives -z as the right side. It has
        // no length when looking straight up or down.
        D3DVECTOR side = {ahead.z, 0.0f, -ahead.x};
        Normalised(side);
        D3DVECTOR move{};
        auto add = [&move](const D3DVECTOR& v, float sign) {
            move = {move.x + v.x * sign, move.y + v.y * sign, move.z + v.z * sign};
        };
        if (bForward) add(ahead, 1);
        if (bBackward) add(ahead, -1);
        if (bLeft) add(side, -1);
        if (bRight) add(side, 1);
        if (bUp) add({0, 1, 0}, 1);
        if (bDown) add({0, 1, 0}, -1);
        // Opposite keys cancel to zero length and move nothing, and a diagonal is no faster than a
        // single key.
        if (Normalised(move)) {
            const float amount = seconds * kFreeKeySpeed * (bFast ? 10.0f : 1.0f);
            m_vEye = {m_vEye.x + move.x * amount, m_vEye.y + move.y * amount, m_vEye.z + move.z * amount};
        }
    }
    ClampToFreeBox();
}

void JCamera::ClampToFreeBox() {
    bool bounded = false;
    for (float bound : m_fFreeBox) bounded = bounded || bound != 0;
    if (!bounded) return;
    float* eye[3] = {&m_vEye.x, &m_vEye.y, &m_vEye.z};
    for (int axis = 0; axis < 3; ++axis) {
        float c = *eye[axis];
        if (c < m_fFreeBox[axis]) c = m_fFreeBox[axis];
        // An inverted box ends at its maximum.
        if (c > m_fFreeBox[axis + 3]) c = m_fFreeBox[axis + 3];
        *eye[axis] = c;
    }
}

void JCamera::SaveState(int bForce) {
    // Only the exact value 1 forces an overwrite.
    if (HasRememberedDistance() && bForce != 1) return;
    m_fSavedDistance = m_fDistance;
    m_fSavedYaw = m_fYaw;
    m_fSavedPitch = m_fPitch;
    m_vSavedEye = m_vEye;
    m_fSavedFieldOfView = g_fFieldOfView;
    m_nSavedMarker = 1;
}

int JCamera::RestoreState() {
    if (!HasRememberedDistance()) return 0;
    m_fDistance = m_fSavedDistance;
    m_fYaw = m_fSavedYaw;
    m_fPitch = m_fSavedPitch;
    g_fFieldOfView = m_fSavedFieldOfView;
    // A following camera recomputes the eye at the next GetEyePosition, so this matters mainly in
    // free mode or while the scene mode is zero or above.
    m_vEye = m_vSavedEye;
    m_fSavedDistance = m_fSavedYaw = m_fSavedPitch = 0;
    m_vSavedEye = {};
    m_fSavedFieldOfView = 0;
    m_nSavedMarker = 0;
    return 1;
}

void JCamera::SetEye(const D3DVECTOR& vEye, float fYaw, float fPitch) {
    // The eye lasts only where GetEyePosition does not recompute it; the angles stay in either
    // case.
    m_vEye = vEye;
    m_fYaw = fYaw;
    m_fPitch = fPitch;
}

JCamera* CurrentCamera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}
