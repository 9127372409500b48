// The skinned-model effect (pool group 1). The class's own start, update and drawing arrive with
// its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectSkin : public JEffect {
public:
    JEffectSkin() { m_sKind = kEffectKindSkin; }

    // Starts record `nDef` (0..49) at (x, y, z); 0 outside the table.
    int Start(int nHandle, int nDef, float x, float y, float z, float fPositionScale, float fSizeScale,
              uint32_t dwDelay);
};
