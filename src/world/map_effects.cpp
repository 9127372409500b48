#include "world/map_effects.h"

#include "base/edition.h"
#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "world/jobject.h"

namespace {

// Effect number ranges of the object-effect table, by kind.
struct NumberRange {
    int first, last;
};
// Row order is the kind number, not numeric order, and must match kMapEffectLetters: 8001 falls in
// row 5, the billboards.
constexpr NumberRange kRanges[7] = {{9501, 11000},  {11001, 11050}, {11051, 11300}, {11301, 13500},
                                    {13501, 17000}, {8001, 9500},   {17001, 17100}};

constexpr int kBannerIndex = 139;

}  // namespace

int BannerBase() {
    return g_nEdition == 3 ? 139 : 1232;
}

int MapEffectKindOf(int nEffectNumber, int* pIndex) {
    for (int kind = 0; kind < 7; ++kind) {
        // Both ends are inclusive: 11440 lies in row 3 and gives index 11440 - 11301 = 139.
        if (nEffectNumber < kRanges[kind].first || nEffectNumber > kRanges[kind].last) continue;
        *pIndex = nEffectNumber - kRanges[kind].first;
        return kind;
    }
    // *pIndex keeps its old value here.
    return -1;
}

void FillMapEffectSlot(MapEffectSlot& slot, int nKind, int nIndex, int nVariant) {
    slot.sKind = static_cast<int16_t>(nKind);
    slot.sEffect = static_cast<int16_t>(nIndex == kBannerIndex ? BannerBase() : nIndex);
    slot.byVariant = static_cast<uint8_t>(nVariant);
    // The lookup uses the replaced index, so a banner gets the range of its own edition's record.
    const float range =
        nKind >= 0 && nKind < 7 ? MapEffectViewDistance(kMapEffectLetters[nKind], slot.sEffect) : 0;
    slot.fRangeSq = range * range;
}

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
