// The light-map effect: a decal of light on the ground (pool group 2). The effect's own decal,
// update and drawing arrive with its own work; its start and colour operations are the entry points
// the composite effects call.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectLightMap : public JEffect {
public:
    JEffectLightMap() { m_sKind = kEffectKindLightMap; }

    // Seam until the light map is built: checks the definition (0..249, else 0) and starts nothing,
    // so the entry stays free.
    int Start(int nHandle, int nDef, float x, float y, float z, DWORD dwLife, DWORD dwCycle, float fSizeScale,
              DWORD dwElapsed);
    // Seam: the fixed colour given to the decal.
    void SetColour(uint32_t dwColour);

    // Slot of the effect's decal in the mesh store's decal pool, -1 none.
    int8_t m_cDecalSlot = -1;
};
