// JCamera: the third-person camera every scene is seen through. It orbits a point on a character at
// a distance with a yaw and a pitch, keeps its eye out of the ground by pulling in and easing back
// out, remembers its state around cut-scenes and conversations, and can fly freely for the observer
// view. The scene manager owns the one instance and resets it on every scene change; the model
// previews keep copies.
//
// Angles are radians; a positive pitch puts the eye below the look-at height (looking up).
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "platform/win/win_types.h"

class JObject;

// The farthest orbit distance; the in-game scene raises it for a while and lowers it back.
extern float g_fCameraMaxDistance;
// Flags of the in-game scene that the camera obeys. While an NPC conversation is shown the camera
// neither orbits nor keeps out of the ground; a close-up of a dialogue step may come nearer than
// 1.7 and holds the wheel; companion interaction sub-mode 4 blocks orbiting (any nonzero sub-mode
// holds the wheel); in the observer view the wheel zooms past both limits.
extern int32_t g_bCameraNpcTalk;
extern int32_t g_bCameraCloseUp;
extern int32_t g_nCameraCompanionMode;
extern int32_t g_bCameraObserver;
// Game time of the last free-flight step, shared by Zoom and MoveByKeys; 0 before the first.
extern DWORD g_dwCameraFreeMoveTime;

// The closest the orbit comes outside a close-up.
inline constexpr float kCameraMinDistance = 1.7f;
inline constexpr float kCameraPitchLimit = 1.5697963f;

class JCamera {
public:
    // Every field zero, then Reset.
    JCamera();
    virtual ~JCamera() = default;
    JCamera(const JCamera&) = default;
    JCamera& operator=(const JCamera&) = default;

    // Back to following the own character from behind at distance 10, nothing remembered, orbit
    // mode. The eye height offset, view direction and cell stay.
    void Reset();
    // The view direction from yaw and pitch (no shake); stored.
    D3DVECTOR* GetDirection(D3DVECTOR* pOut);
    // The camera's top: the view direction turned a quarter up. Stores nothing.
    D3DVECTOR* GetUpVector(D3DVECTOR* pOut) const;
    // Recomputes the eye of a following camera, then heading, cell and view-light factor.
    D3DVECTOR* GetEyePosition(D3DVECTOR* pOut);
    // Heading, cell and view-light factor from the eye as it stands.
    D3DVECTOR* UpdateHeading(D3DVECTOR* pOut);
    // The frame's step: the eye pulled in where the ground rises behind it and eased back out when
    // it falls away. Returns the look-at point, eye plus view direction.
    D3DVECTOR* Update(D3DVECTOR* pOut);
    // The eye the remembered distance would give; the zero vector without a scene or while a
    // camera path runs. Stores the look height.
    D3DVECTOR* GetRememberedEye(D3DVECTOR* pOut);
    // Turns the camera; a pitch change that would put the eye into the ground is refused (and
    // the camera zooms in a little instead).
    void Orbit(float fDeltaYaw, float fDeltaPitch);
    // Orbit mode: adds to the distance. Free mode: flies the eye along the view direction at 100
    // units a second since the last free move (forward for a negative delta).
    void Zoom(float fDelta);
    // Free flight by keys at 10 units a second (100 when fast).
    void MoveByKeys(DWORD dwNow, int bForward, int bBackward, int bLeft, int bRight, int bUp, int bDown,
                    int bFast);
    // Eases the distance back toward the remembered one; forgets it once there.
    void SmoothZoom();
    // Remembers distance, angles, eye and field of view (unless a distance is remembered and
    // force is not 1).
    void SaveState(int bForce);
    // Puts the remembered state back and forgets it; 0 when nothing was remembered.
    int RestoreState();
    void SetEye(const D3DVECTOR& vEye, float fYaw, float fPitch);
    void SetDistance(float fDistance) { m_fDistance = fDistance; }
    float GetYaw() const { return m_fYaw; }
    // A remembered distance below 1.0 counts as none.
    bool HasRememberedDistance() const;

    // The yaw the scenes and the input translation take for camera-relative walking.
    float m_fMoveYaw = 0;
    // Kept in 0..2 pi by Orbit and the input translation.
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_fHeightOffset = 0;
    float m_fDistance = 0;
    // Added to the eye height; the scenes set it, Reset keeps it.
    float m_fEyeHeightOffset = 0;
    // The look-at height GetRememberedEye last found.
    float m_fLookHeight = 0;
    D3DVECTOR m_vEye = {};
    // The object followed; null follows the current scene's own character.
    JObject* m_pTarget = nullptr;
    D3DVECTOR m_vDirection = {};
    // The eye's 64-unit cell.
    int16_t m_sCellX = 0;
    int16_t m_sCellZ = 0;
    // 0..7: the eighth of the circle the yaw points into.
    int32_t m_nHeading = 0;
    // The yaw at which the input translation's automatic turn started.
    float m_fTurnBaseYaw = 0;
    // Written by the in-game scene; added (times the [Camera] option) when the eye is placed.
    float m_fShakeYaw = 0;
    float m_fShakePitch = 0;
    // The followed object's ground position as last taken.
    float m_fLookAtX = 0;
    float m_fLookAtZ = 0;
    // -0.175..0.5, from the angle between the view and the light; the model shaders read it.
    float m_fViewLight = 0;
    float m_fSavedDistance = 0;
    float m_fSavedYaw = 0;
    float m_fSavedPitch = 0;
    D3DVECTOR m_vSavedEye = {};
    float m_fSavedFieldOfView = 0;
    // 0 while the ground is pushing the camera in; the wheel then leaves a remembered distance.
    int32_t m_bMayDropSaved = 0;
    // Nonzero: the eye is placed and moved directly, never recomputed from the target.
    int32_t m_bFreeMode = 0;
    // Bounds of the free eye: min x, y, z, max x, y, z; all zero is unbounded.
    float m_fFreeBox[6] = {};
    // 0 none, 1 saved by SaveState, 2 set by the companion interaction mode.
    int32_t m_nSavedMarker = 0;

private:
    // Where the eye of a following camera stands around the look-at point at `fDistance`, with the
    // shake added.
    D3DVECTOR EyeAround(float fLookAtX, float fLookAtZ, float fLookHeight, float fDistance) const;
    // The ground under a point, as the camera sees it; -10000 while the scene has no own character.
    float GroundHeight(float x, float z) const;
    void ClampToFreeBox();
    // Seconds since the last free move, which becomes now.
    float TakeFreeMoveSeconds(DWORD dwNow);
};

// The scene manager's camera; null without a scene manager.
JCamera* CurrentCamera();
