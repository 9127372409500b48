#include "world/map_effects.h"

#include "effect/effect_manager.h"
#include "effect/effect_records.h"

// The view distance of record n of a kind letter; 0 when there is none.
float MapEffectViewDistance(char cLetter, int n) {
    if (g_pEffectManager == nullptr) return 0.0f;
    const EffectManager* m = g_pEffectManager;
    const float* distance = nullptr;
    switch (cLetter) {
        case 'B':
            if (const auto* r = m->GetBillRecord(n)) distance = &r->fViewDistance;
            break;
        case 'M':
            if (const auto* r = m->GetMeshRecord(n)) distance = &r->fViewDistance;
            break;
        case 'P':
            if (const auto* r = m->GetParticleRecord(n)) distance = &r->fViewDistance;
            break;
        case 'S':
            if (const auto* r = m->GetSkinRecord(n)) distance = &r->fViewDistance;
            break;
        case 'D':
            if (const auto* r = m->GetDecalRecord(n)) distance = &r->fViewDistance;
            break;
        case 'T':
            if (const auto* r = m->GetTailRecord(n)) distance = &r->fViewDistance;
            break;
        case 'C':
            if (const auto* r = m->GetContainRecord(n)) distance = &r->fViewDistance;
            break;
        default:
            break;
    }
    return distance != nullptr ? *distance : 0.0f;
}
