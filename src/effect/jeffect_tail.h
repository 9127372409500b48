// The trailing ribbon effect (pool group 6). The class's own start, update and drawing arrive with
// its own work; until then the pool holds objects that carry the class's kind and the base's
// behaviour.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JHuman;
class JSkinMesh;

class JEffectTail : public JEffect {
public:
    JEffectTail() { m_sKind = kEffectKindTail; }

    // Starts record `nDef` (0..99) at (x, y, z) after `dwElapsed` milliseconds already run; the
    // owner character and the bone model may be null.
    int Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife, uint32_t dwPeriod,
              JHuman* pOwner, JSkinMesh* pModel, uint32_t dwElapsed);
};
