#include "environment/jcamera.h"

#include <cmath>

float g_fCameraMaxDistance = 10.0f;
int32_t g_bCameraCloseUp = 0;
int32_t g_nCameraCompanionMode = 0;
int32_t g_bCameraFreeZoom = 0;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPitchLimit = 1.5697963f;
}  // namespace

JCamera::JCamera() {
    Reset();
}

void JCamera::Reset() {
    m_fMoveYaw = 0;
    m_fYaw = 0;
    m_fPitch = 0;
    m_fHeightOffset = 3.0f;
    m_fDistance = 10.0f;
    m_fLookHeight = 0;
    m_vEye = {};
    m_fLookAtX = 0;
    m_fLookAtZ = 0;
    m_fTurnBaseYaw = 0;
    m_bFixedMode = 0;
}

void JCamera::Orbit(float fYawDelta, float fPitchDelta) {
    m_fYaw += fYawDelta;
    m_fPitch += fPitchDelta;
    if (m_fYaw > kTwoPi) {
        m_fYaw -= kTwoPi;
    } else if (m_fYaw < 0) {
        m_fYaw += kTwoPi;
    }
    if (m_fPitch >= kHalfPi) {
        m_fPitch = kPitchLimit;
    } else if (m_fPitch <= -kHalfPi) {
        m_fPitch = -kPitchLimit;
    }
}

void JCamera::ComputeMoveDirection(float fAmount) {
    m_fDistance += fAmount;
}

D3DVECTOR* JCamera::GetDirection(D3DVECTOR* pOut) {
    m_vDirection = {std::cos(m_fPitch) * std::cos(m_fYaw), std::sin(m_fPitch),
                    std::cos(m_fPitch) * std::sin(m_fYaw)};
    *pOut = m_vDirection;
    return pOut;
}

void JCamera::Update(D3DVECTOR* pTarget) {
    D3DVECTOR direction;
    GetDirection(&direction);
    *pTarget = {m_fLookAtX, m_fLookHeight, m_fLookAtZ};
}

D3DVECTOR* JCamera::GetEyePosition(D3DVECTOR* pOut) {
    *pOut = m_vEye;
    return pOut;
}

D3DVECTOR* JCamera::UpdateHeading(D3DVECTOR* pOut) {
    *pOut = m_vEye;
    return pOut;
}

D3DVECTOR* JCamera::GetRightVector(D3DVECTOR* pOut) {
    constexpr float kQuarterTurn = 1.5707964f;
    *pOut = {std::cos(m_fYaw + kQuarterTurn), 0.0f, std::sin(m_fYaw + kQuarterTurn)};
    return pOut;
}

void JCamera::SaveState(int) {
    m_Saved = {m_fDistance, m_fYaw, m_fPitch, m_fLookAtX, m_fLookHeight, m_fLookAtZ};
}

void JCamera::RestoreState() {
    m_fDistance = m_Saved.fDistance;
    m_fYaw = m_Saved.fYaw;
    m_fPitch = m_Saved.fPitch;
    m_fLookAtX = m_Saved.fLookAtX;
    m_fLookHeight = m_Saved.fLookHeight;
    m_fLookAtZ = m_Saved.fLookAtZ;
}
