#include "effect/jeffect_tail.h"

// Seam: the ribbon's own work replaces it.
int JEffectTail::Start(int, int nRecord, float, float, float, DWORD, DWORD, JHuman*, intptr_t, DWORD) {
    return nRecord >= 0 && nRecord < kTailEffectCount ? 1 : 0;
}
