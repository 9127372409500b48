#include "effect/jeffect_lightmap.h"

// Seam: the light map's own work replaces it.
int JEffectLightMap::Start(int, int nDef, float, float, float, DWORD, DWORD, float, DWORD) {
    return nDef >= 0 && nDef < kDecalEffectCount ? 1 : 0;
}

// Seam: the light map's own work replaces it.
void JEffectLightMap::SetColour(uint32_t) {}
