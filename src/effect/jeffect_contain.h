// The composite effect (pool group 3): draws nothing itself. It is a timeline that, cycle after
// cycle, starts up to 16 child effects of the other kinds at given fractions of its cycle, each at an
// offset from a base point that may itself travel, orbit, bob, fly or fall.
//
// jeffect_contain.cpp: start, the per-frame timeline, life and culling, stopping;
// jeffect_contain_children.cpp: starting one child by its kind and the attachment point;
// jeffect_contain_motion.cpp: the motion of the base point, the child point and placement matrix.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JHuman;
class JObject;

inline constexpr int kContainChildren = 16;

class JEffectContain : public JEffect {
public:
    JEffectContain();

    // Starts contain record `nRecord` (0..2199; others start nothing) at (x, y, z). Life and period
    // 0 take the record's. The direction turns an effect of follow mode 3 and sets the yaw of any.
    int Start(int nHandle, uint32_t nRecord, float x, float y, float z, DWORD dwLife, DWORD dwPeriod,
              float fPositionScale, float fDirX, float fDirY, float fDirZ, int8_t cWorldFlag,
              int32_t nTailValue, float fSizeScale, float fMotionScale);
    // 1; 0 when culled, when it ends in the character-selection scene, or when no tail child
    // could be taken from the pool.
    int FrameMove(DWORD dwNow) override;
    // Stops the children and the effect itself.
    void StopChildren();

    // ---- Children (jeffect_contain_children.cpp) ----
    // Starts child k of the record when its kind, record and view allow; 0 when the update must
    // end here (no tail entry in the pool), else 1.
    // `vRandom` is the random offset the child carries (random modes 1 and 2).
    int StartChild(const ContainEffectRecord& record, int k, const D3DVECTOR& vBase, DWORD dwDelay,
                   const D3DVECTOR& vRandom, JHuman* pOwner, int bSecondModel);

    // ---- Motion (jeffect_contain_motion.cpp) ----
    // New random speed, turn and tilt; the flight and fall start again.
    void RestartMotion(const ContainEffectRecord& record, DWORD dwNow, JHuman* pOwner);
    // Moves the base point and sets the child point and placement matrix.
    void UpdateMotion(const ContainEffectRecord& record, DWORD dwNow, int nFollow, int nOrientation,
                      JHuman* pOwner);
    // A fresh random offset of the cycle (random mode 2), else zero.
    void DrawCycleOffset(const ContainEffectRecord& record);
    // Whether the child point of a character's composite at a world point turns with the yaw.
    bool RotatesWorldOffset() const;

    uint8_t m_bSpawned[kContainChildren] = {};
    int16_t m_sChildHandles[kContainChildren] = {};
    int32_t m_nCycleCount = 0;
    uint32_t m_dwCycleLength = 0;
    float m_fCycleProgress = 0;
    int16_t m_sMotionType = 0;
    // Milliseconds since the previous update over 20.
    float m_fFrameFactor = 0;
    uint32_t m_dwLastUpdate = 0;
    uint32_t m_dwLastWrap = 0;
    // Turn and tilt of a flying motion.
    float m_fMotionAngles[2] = {};
    D3DVECTOR m_vVelocity = {};
    D3DVECTOR m_vFlightOffset = {};
    // Where world children start.
    D3DVECTOR m_vChildPoint = {};
    D3DVECTOR m_vMotionOffset = {};
    float m_fFallSpeed = 0;
    D3DVECTOR m_vPathOffset = {};
    // Where an effect at attachment point 19 moves from.
    D3DVECTOR m_vPathBase = {};
    // The base point's matrix, given to children that copy it.
    D3DXMATRIX m_matPlacement;
    // Character slot that tail children aim at, -1 none.
    int16_t m_sTargetIndex = -1;
    // 0 running, 1 finish requested, 2 last cycle.
    uint8_t m_byFinishState = 0;
    // At least one child was started and StopChildren has not run since.
    uint8_t m_bChildrenLive = 0;
    int32_t m_nTailValue = 0;
    D3DVECTOR m_vCycleRandomOffset = {};
    // ARGB given to children whose record takes the parent's colour.
    uint32_t m_dwColour = 0;
};

// The contain record of a live composite effect's definition, or null.
const ContainEffectRecord* ContainRecordOf(const JEffect& effect);
// The parent of a composite's child: the pool entry of its parent handle when that is a composite
// effect, else null.
JEffectContain* CompositeParentOf(const JEffect& effect);
