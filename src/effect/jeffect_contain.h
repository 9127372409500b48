// The composite effect: a timeline starting child effects (pool group 3). The class's own start, update and
// drawing arrive with its own work; until then the pool holds objects that carry the class's kind and the
// base's behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectContain : public JEffect {
public:
    JEffectContain() { m_sKind = kEffectKindContain; }

    // Starts record `nDef` (0..2199) at (x, y, z); life and period 0 take the record's.
    int Start(int32_t nHandle, uint32_t nDef, float x, float y, float z, uint32_t dwLife, uint32_t dwPeriod,
              float fPositionScale, float dx, float dy, float dz, int8_t cWorldFlag, int32_t nTailValue,
              float fSizeScale, float fMotionScale);

    // Stops the children and the effect itself.
    void StopChildren() {
        m_bChildrenLive = 0;
        m_sTargetIndex = -1;
        Stop();
    }

    // Character slot that tail children aim at, -1 none.
    int16_t m_sTargetIndex = -1;
    // At least one child was started and StopChildren has not run since.
    uint8_t m_bChildrenLive = 0;
    // ARGB given to children whose record takes the parent's colour.
    uint32_t m_dwColour = 0;
    // Where an effect at attachment point 19 orbits from.
    D3DVECTOR m_vPathBase = {};
};
