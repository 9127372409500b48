// The orbit camera shared by every scene, as far as the application frame and the scene manager
// use it: reset on every scene switch, asked each frame for its look-at point, eye and direction.
// The terrain subsystem builds the following, ground avoidance and free mode on these fields; the
// orbit, zoom and distance operations here are the plain forms the input translation drives.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

// The farthest the wheel takes the camera; the in-game scene changes it.
extern float g_fCameraMaxDistance;
// Held by the in-game scene (a close-up of a dialogue step, the companion's interaction mode):
// while either is set the wheel does not zoom.
extern int32_t g_bCameraCloseUp;
extern int32_t g_nCameraCompanionMode;
// The observer view: the wheel zooms past both limits.
extern int32_t g_bCameraFreeZoom;

class JHuman;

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

    // Turns by the deltas (radians): the yaw stays within 0..2 pi, the pitch within +-1.5697963.
    void Orbit(float fYawDelta, float fPitchDelta);
    // The zoom step: adds the amount to the orbit distance (negative comes closer).
    void ComputeMoveDirection(float fAmount);
    void SetDistance(float fDistance) { m_fDistance = fDistance; }
    float GetYaw() const { return m_fYaw; }
    // Around cut-scene steps and camera paths: keeps distance, yaw, pitch and target.
    void SaveState(int nSlot);
    void RestoreState();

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
    // The yaw at which the keyboard turn started; the input translation keeps it with the yaw.
    float m_fTurnBaseYaw = 0;
    // While set the eye is placed directly and the wheel leaves the distance alone.
    int32_t m_bFixedMode = 0;
    // The character the camera follows (a cut-scene actor); null for none.
    JHuman* m_pFollowed = nullptr;

private:
    struct SavedState {
        float fDistance = 10.0f;
        float fYaw = 0;
        float fPitch = 0;
        float fLookAtX = 0;
        float fLookHeight = 0;
        float fLookAtZ = 0;
    };
    SavedState m_Saved;
};
