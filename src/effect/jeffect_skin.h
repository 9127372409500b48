// The skinned-model effect (pool group 1). The effect's own models, update and drawing arrive with
// its own work; its start operation is the entry point the composite effects, map objects and
// trees call.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectSkin : public JEffect {
public:
    JEffectSkin() { m_sKind = kEffectKindSkin; }

    // Seam until the skin effect is built: checks the record number (0..49, else 0) and starts
    // nothing, so the entry stays free.
    int Start(int nHandle, int nRecord, float x, float y, float z, float fPositionScale, float fSizeScale,
              DWORD dwDelay);
};
