// JVehicle: a large moving object in one of a scene's ten slots that characters stand on and ride.
// A vehicle key (0..14) selects its route and settings in "UI\VehicleInfo.bin" and, through the
// record's type, its model and meshes in "UI\MeshVehicleInfo.bin". It travels in legs that take the
// record's leg time whatever their length, turns toward each leg over two seconds, follows its
// waypoints on a trip, carries up to ten map effects and, for types 0..2, answers the height of its
// walkable deck and stamps the deck into the attribute grid.
#pragma once

#include <cstdint>

#include "data/mount_tables.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"
#include "world/jobject.h"

class JSkinMesh;
struct VehicleNavi;

inline constexpr float kOffDeckHeight = -30000.0f;

class JVehicle {
public:
    JVehicle();
    virtual ~JVehicle();
    JVehicle(const JVehicle&) = delete;
    JVehicle& operator=(const JVehicle&) = delete;

    // Binds the vehicle to `nKey` at (x, height, z) with a new model: 1, or 0 for a key above 14, a
    // type above 4 or a type without a skin type. The old effects stop in any case.
    int Init(int nKey, float x, float fHeight, float z, int nAppearance);
    // The legs, turns, route, near test, motions and effects at the game time; 1.
    virtual int FrameMove(DWORD dwNow);
    // A leg to (x, z) over the record's leg time; the leg start time.
    DWORD MoveTo(float x, float z);
    // A leg to (x, z) at `fSpeed` (0: the speed override); the leg start time.
    DWORD StartLeg(float x, float z, float fSpeed);
    // Starts a trip: waypoints 0 to 3, then back; as MoveTo.
    DWORD ResetRoute();
    // Motion 0..71 on the model (skin types up to 99 only).
    void SetMotion(int nMotion, int bLock, int nMode);
    // Drops every character bound to the vehicle at its position.
    void DropRiders();
    // Marks (1) or clears (0) the deck's cells of the attribute grid.
    void StampDeck(int bMark);
    // The deck's height under (x, z) (relative to the vehicle when bRelative is set), or
    // kOffDeckHeight off the deck, over a hole, or for a type without a deck.
    virtual float GetDeckHeight(float x, float z, int bRelative, int bHoleTest);
    // The meshes and the model while near; 1.
    virtual int Draw();
    // The vehicle's matrix as the device's world transform, position + colour vertices and no
    // textures.
    void SetupTransform();

    // Rotation yaw-pitch-roll, scaled, translated to the position.
    D3DXMATRIX GetMatrix() const;
    // The key's record (zeroed without a key).
    VehicleInfoRecord Record() const;
    int Type() const;

    int16_t m_sMeshTypes[4] = {};
    MapEffectSlot m_Effects[kMapEffectSlots];
    uint32_t m_dwLegCreated = 0;
    float m_fTargetYaw = 0;
    float m_fStartYaw = 0;
    float m_fLegSpeed = 0;
    float m_fOriginX = 0;
    float m_fOriginZ = 0;
    uint32_t m_dwLegStart = 0;
    // {from x, from z, to x, to z}, the current one chosen by m_cLeg.
    float m_vLeg[2][4] = {};
    float m_fToX = 0;
    float m_fToZ = 0;
    float m_fPrevFromX = 0;
    float m_fPrevFromZ = 0;
    float m_fLegTime = 1.0f;
    uint32_t m_dwTurnStart = 0;
    float m_fX = 0;
    float m_fHeight = 0;
    float m_fZ = 0;
    uint8_t m_bNear = 0;
    uint8_t m_byFadeBand = 0;
    // Radians.
    float m_fYaw = 0;
    float m_fPitch = 0;
    float m_fRoll = 0;
    float m_fFadeAlpha = 0;
    uint32_t m_dwFadeEnd = 0;
    float m_fScale = 1.0f;
    float m_fDistSq = 0;
    float m_fHalfSize = 0;
    float m_vLight[3] = {0.7f, 0.7f, 0.7f};
    uint8_t m_cLeg = 0;
    uint8_t m_cSpeedOverride = 0;
    int16_t m_sRouteState = 0;
    // Time the route was started or advanced; 0 no route.
    uint32_t m_dwRouteTimer = 0;
    // Waypoint being travelled to; -1 returning (the same byte reads 255 unsigned).
    int8_t m_cWaypoint = 0;
    int16_t m_sSkinType = 0;
    JSkinMesh* m_pModel = nullptr;
    // 0..14 while bound; -1 free. Characters carry the key of the vehicle they stand on (0 for
    // none), so only keys above 0 take riders.
    int8_t m_cKey = -1;
    uint8_t m_cMotion = 0;
    uint8_t m_cPrevMotion = 0;
    uint8_t m_bMotionLock = 0;
    // The deck's four corners (x, height, z) in vehicle space.
    float m_vDeck[4][3] = {};

private:
    void StopEffects(bool bAll);
    void UpdateNear();
    void TurnToTarget(DWORD dwNow);
    void UpdateMotion();
    void StartEffects();
    // The static meshes with the distance fade; false beyond the fade distance.
    bool DrawMeshes(DWORD dwNow);
    // The deck mesh of the vehicle's type, or null.
    const VehicleNavi* DeckMesh() const;
};
