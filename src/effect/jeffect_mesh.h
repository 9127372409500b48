// The mesh effect: a static mesh over a key cycle (pool group 0). The class's own start, update and drawing
// arrive with its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectMesh : public JEffect {
public:
    JEffectMesh() { m_sKind = kEffectKindMesh; }

    // As the billboard's start, with a direction (or target point) after the position; records
    // 0..1499.
    int Start(int nHandle, int nDef, float x, float y, float z, float dx, float dy, float dz, uint32_t dwLife,
              uint32_t dwCycle, float fPositionScale, int16_t sAttachType, float fSizeScale,
              uint32_t dwElapsed);
    // The ARGB colour the effect is drawn in (weapon and set glows).
    void SetColour(uint32_t dwColour);

    // Set by the character code on the weapon and set-item glows it starts: such an effect is not
    // displaced from a full handle table. The pool's release clears it.
    uint8_t m_bItemGlow = 0;
};
