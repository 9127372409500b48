// The particle emitter effect (pool group 4). The class's own start, update and drawing arrive with
// its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectParticle : public JEffect {
public:
    JEffectParticle() { m_sKind = kEffectKindParticle; }

    // Starts record `nDef` (0..3499) at (x, y, z); 0 and nothing started outside the table. The two
    // values after the direction are passed as 0 by every caller; a world flag of 0 keeps the one
    // the starter set; the delay holds the start back.
    int Start(int nHandle, int nDef, float x, float y, float z, float dx, float dy, float dz, int nUnused1,
              int nUnused2, float fPositionScale, int nParent, int8_t cWorldFlag, uint8_t byChild,
              uint8_t bFirstChild, float fSizeScale, float fMotionScale, uint32_t dwDelay);
    // Gives the colour to the effect's first `nCount` particles (at most 15).
    void SetParticleCount(uint32_t dwColour, int nCount);
};
