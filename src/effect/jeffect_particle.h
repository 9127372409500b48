// The particle emitter effect (pool group 4). The emitter's own update and drawing arrive with its
// own work; its start and colour operations are the entry points the composite effects, map
// objects and trees call.
#pragma once

#include <cstdint>

#include "effect/effect_records.h"
#include "effect/jeffect.h"

class JEffectParticle : public JEffect {
public:
    JEffectParticle() { m_sKind = kEffectKindParticle; }

    // Seam until the emitter is built: checks the record number (0..3499, else 0) and starts
    // nothing, so the entry stays free. Arguments: handle, record, position, direction, two values
    // every caller passes as 0, position scale, parent handle (-1 none), world flag (0 keeps the
    // starter's), child byte, first-child flag, size scale, motion scale, delay in ms.
    int Start(int nHandle, int nRecord, float x, float y, float z, float fDirX, float fDirY, float fDirZ,
              int nZero1, int nZero2, float fPositionScale, int nParent, int8_t cWorldFlag, int8_t cChildByte,
              int bFirstChild, float fSizeScale, float fMotionScale, DWORD dwDelay);
    // Seam: gives the colour to the first n (at most 15) particles.
    void SetParticleCount(uint32_t dwColour, int nCount);
};
