// The orbit camera shared by every scene, as far as the application frame and the scene manager
// use it: reset on every scene switch, asked each frame for its look-at point, eye and direction.
// The terrain subsystem builds the following, ground avoidance and free mode on these fields.
#pragma once

#include "platform/gfx/d3d9_types.h"

class JCamera {
public:
    JCamera();
    virtual ~JCamera() = default;

    void Reset();
    // The look-at point after the per-frame update; refreshes the view direction.
    void Update(D3DVECTOR* pTarget);
    D3DVECTOR* GetEyePosition(D3DVECTOR* pOut);
    D3DVECTOR* GetDirection(D3DVECTOR* pOut);
    // The eye as a running camera path left it.
    D3DVECTOR* UpdateHeading(D3DVECTOR* pOut);
    // The side vector (yaw + pi/2) the sound listener takes.
    D3DVECTOR* GetRightVector(D3DVECTOR* pOut);

    float m_fMoveYaw = 0;
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_fHeightOffset = 3.0f;
    float m_fDistance = 10.0f;
    float m_fEyeHeightOffset = 0;
    float m_fLookHeight = 0;
    D3DVECTOR m_vEye = {};
    D3DVECTOR m_vDirection = {};
    float m_fLookAtX = 0;
    float m_fLookAtZ = 0;
};
