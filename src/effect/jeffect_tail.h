// The trailing ribbon effect (pool group 6). The ribbon's own update and drawing arrive with its
// own work; its start operation is the entry point the composite effects and trees call.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JHuman;

class JEffectTail : public JEffect {
public:
    JEffectTail() { m_sKind = kEffectKindTail; }

    // Seam until the ribbon is built: checks the record number (0..99, else 0) and starts nothing,
    // so the entry stays free. `nOwnerModel` is passed through unchanged: trees give their model
    // there, composite effects their tail value. Life and period 0 take the record's.
    int Start(int nHandle, int nRecord, float x, float y, float z, DWORD dwLife, DWORD dwPeriod,
              JHuman* pOwner, intptr_t nOwnerModel, DWORD dwDelay);
};
