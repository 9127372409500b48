#include "effect/jeffect_skin.h"

// Seam: the skin effect's own work replaces it.
int JEffectSkin::Start(int, int nRecord, float, float, float, float, float, DWORD) {
    return nRecord >= 0 && nRecord < kSkinEffectCount ? 1 : 0;
}
