// The billboard effect: a textured quad over a key cycle (pool group 5). The class's own start, update and
// drawing arrive with its own work; until then the pool holds objects that carry the class's kind and the
// base's behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectBillBoard : public JEffect {
public:
    JEffectBillBoard() { m_sKind = kEffectKindBillboard; }

    // Starts record `nDef` (0..1499) at (x, y, z): life and cycle 0 take the record's, elapsed
    // milliseconds count as already run. 0 and the entry left free for a record outside the table.
    int Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife, uint32_t dwCycle,
              float fPositionScale, int16_t sAttachType, float fSizeScale, uint32_t dwElapsed);
};
