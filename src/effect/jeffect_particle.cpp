#include "effect/jeffect_particle.h"

// Seam: the emitter's own work replaces it.
int JEffectParticle::Start(int, int nRecord, float, float, float, float, float, float, int, int, float, int,
                           int8_t, int8_t, int, float, float, DWORD) {
    return nRecord >= 0 && nRecord < kPartEffectCount ? 1 : 0;
}

// Seam: the emitter's own work replaces it.
void JEffectParticle::SetParticleCount(uint32_t, int) {}
