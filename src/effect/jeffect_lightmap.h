// The light-map effect: a decal of light on the ground (pool group 2). The class's own start, update and
// drawing arrive with its own work; until then the pool holds objects that carry the class's kind and the
// base's behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectLightMap : public JEffect {
public:
    JEffectLightMap() { m_sKind = kEffectKindLightMap; }

    // Starts record `nDef` (0..249) at (x, y, z); the size scale multiplies the record's size.
    int Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife, uint32_t dwCycle,
              float fSizeScale, uint32_t dwElapsed);

    // Slot of the effect's decal in the mesh store's decal pool, -1 none.
    int8_t m_cDecalSlot = -1;
};
