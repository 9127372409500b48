// Stand-ins for the effect classes' start operations until each class's own work builds them (and
// removes its functions from this file). A stand-in does what every starter relies on: it takes the
// handle and the record, places the effect, sets its timing from the record and makes it live; it
// draws and animates nothing. A record outside its table starts nothing and leaves the entry free.
#include <algorithm>

#include "effect/effect_manager.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "frame/game_clock.h"

namespace {

// Gives the starters one common way to fill an effect's fields. A Start looks up its record,
// stores the scales and flags it takes, and passes two Timing pairs, the caller's and the
// record's, to StartStandIn. That function refuses a missing record or, failing that, sets index,
// place, life, period and start time and marks the entry as in use. A caller's value of 0 means
// that the record's value applies. The scales are written before the refusal test, so they change
// even when 0 is returned.
struct Timing {
    uint32_t dwLife;
    uint32_t dwPeriod;
};

// dwStartShift is subtracted from now: elapsed time already run, or a negative delay.
int StartStandIn(JEffect& effect, int nHandle, int nDef, bool bInTable, float x, float y, float z,
                 Timing given, Timing record, uint32_t dwStartShift) {
    // Tested before this function writes anything, so a refused entry keeps its m_bFree mark.
    if (!bInTable || g_pEffectManager == nullptr) return 0;
    effect.m_nPoolIndex = nHandle;
    effect.m_nDefIndex = nDef;
    effect.m_vStartPos = effect.m_vEndPos = {x, y, z};
    effect.SetPosition(x, y, z, 0);
    // Life and period fall back separately: a given {500, 0} with a record of {3000, 1000} runs
    // with life 500 and period 1000.
    effect.m_dwLife = given.dwLife != 0 ? given.dwLife : record.dwLife;
    effect.m_dwPeriod = given.dwPeriod != 0 ? given.dwPeriod : record.dwPeriod;
    // Looks at the resolved life, so it has to follow the fallback: the effect is endless when
    // both caller and record give 0.
    effect.m_bEndless = effect.m_dwLife == 0 ? 1 : 0;
    // The subtraction is modulo 2^32. A shift of 300 puts the start 300 in the past, and 0u - 500
    // puts it 500 in the future.
    effect.m_dwStartTime = GameTime() - dwStartShift;
    effect.m_bFree = 0;
    return 1;
}

// Fits records that name their fields dwLife and dwCycle. A null record gives zeros, so callers
// can use this before the record is tested; StartStandIn then refuses through bInTable.
template <typename Record>
Timing RecordTiming(const Record* pRecord) {
    return pRecord != nullptr ? Timing{pRecord->dwLife, pRecord->dwCycle} : Timing{0, 0};
}

}  // namespace

int JEffectBillBoard::Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife,
                            uint32_t dwCycle, float fPositionScale, int16_t /*sAttachType*/, float fSizeScale,
                            uint32_t dwElapsed) {
    const BillEffectRecord* record = g_pEffectManager ? g_pEffectManager->GetBillRecord(nDef) : nullptr;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    // The caller's pair comes first and the record's second; swapping them would let the record
    // override the caller.
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {dwLife, dwCycle},
                        RecordTiming(record), dwElapsed);
}

int JEffectMesh::Start(int nHandle, int nDef, float x, float y, float z, float /*dx*/, float /*dy*/,
                       float /*dz*/, uint32_t dwLife, uint32_t dwCycle, float fPositionScale,
                       int16_t /*sAttachType*/, float fSizeScale, uint32_t dwElapsed) {
    const MeshEffectRecord* record = g_pEffectManager ? g_pEffectManager->GetMeshRecord(nDef) : nullptr;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {dwLife, dwCycle},
                        RecordTiming(record), dwElapsed);
}

void JEffectMesh::SetColour(uint32_t dwColour) {
    m_dwValue = dwColour;
}

int JEffectLightMap::Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife,
                           uint32_t dwCycle, float fSizeScale, uint32_t dwElapsed) {
    const DecalEffectRecord* record = g_pEffectManager ? g_pEffectManager->GetDecalRecord(nDef) : nullptr;
    // There is no position scale among the arguments, so m_fOffsetScale keeps its value.
    m_fSizeScale = fSizeScale;
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {dwLife, dwCycle},
                        RecordTiming(record), dwElapsed);
}

int JEffectContain::Start(int32_t nHandle, uint32_t nDef, float x, float y, float z, uint32_t dwLife,
                          uint32_t dwPeriod, float fPositionScale, float /*dx*/, float /*dy*/, float /*dz*/,
                          int8_t cWorldFlag, int32_t /*nTailValue*/, float fSizeScale, float fMotionScale) {
    // nDef is unsigned, so it is compared before the cast to int; a value past the table becomes
    // -1 rather than some other negative index.
    const int index = nDef < static_cast<uint32_t>(kContainEffectCount) ? static_cast<int>(nDef) : -1;
    const ContainEffectRecord* record =
        g_pEffectManager ? g_pEffectManager->GetContainRecord(index) : nullptr;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    m_fSpeedScale = fMotionScale;
    // A flag of 0 means not given and leaves the field as it was.
    if (cWorldFlag != 0) m_bWorldEffect = cWorldFlag;
    // The composite record calls its cycle dwPeriod, so RecordTiming does not fit and the pair is
    // built here.
    const Timing timing = record != nullptr ? Timing{record->dwLife, record->dwPeriod} : Timing{0, 0};
    // A shift of 0 starts the composite at the current time.
    return StartStandIn(*this, nHandle, index, record != nullptr, x, y, z, {dwLife, dwPeriod}, timing, 0);
}

int JEffectParticle::Start(int nHandle, int nDef, float x, float y, float z, float /*dx*/, float /*dy*/,
                           float /*dz*/, int /*nUnused1*/, int /*nUnused2*/, float fPositionScale,
                           int nParent, int8_t cWorldFlag, uint8_t /*byChild*/, uint8_t /*bFirstChild*/,
                           float fSizeScale, float fMotionScale, uint32_t dwDelay) {
    const ParticleEffectRecord* record =
        g_pEffectManager ? g_pEffectManager->GetParticleRecord(nDef) : nullptr;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    m_fSpeedScale = fMotionScale;
    // Parent indices count from 1, so 0 or less leaves m_nParentIndex alone.
    if (nParent > 0) m_nParentIndex = nParent;
    if (cWorldFlag != 0) m_bWorldEffect = cWorldFlag;
    // The caller has no timing to give, so the zero pair makes the record's life and cycle apply.
    // The delay is negated because StartStandIn subtracts it: 0u - 500 yields a start of now +
    // 500.
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {0, 0}, RecordTiming(record),
                        0u - dwDelay);
}

void JEffectParticle::SetParticleCount(uint32_t dwColour, int nCount) {
    m_dwValue = dwColour;
    // Clamped before the narrowing to a byte: 20 becomes 15 and -1 becomes 0, whereas an unclamped
    // 300 would wrap to 44.
    m_byValue = static_cast<uint8_t>(std::clamp(nCount, 0, 15));
}

int JEffectSkin::Start(int nHandle, int nDef, float x, float y, float z, float fPositionScale,
                       float fSizeScale, uint32_t dwDelay) {
    const SkinEffectRecord* record = g_pEffectManager ? g_pEffectManager->GetSkinRecord(nDef) : nullptr;
    m_fOffsetScale = fPositionScale;
    m_fSizeScale = fSizeScale;
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {0, 0}, RecordTiming(record),
                        0u - dwDelay);
}

int JEffectTail::Start(int nHandle, int nDef, float x, float y, float z, uint32_t dwLife, uint32_t dwPeriod,
                       JHuman* /*pOwner*/, JSkinMesh* /*pModel*/, uint32_t dwElapsed) {
    const TailEffectRecord* record = g_pEffectManager ? g_pEffectManager->GetTailRecord(nDef) : nullptr;
    // dwElapsed is passed on unchanged, so the effect begins partway through its cycle.
    return StartStandIn(*this, nHandle, nDef, record != nullptr, x, y, z, {dwLife, dwPeriod},
                        RecordTiming(record), dwElapsed);
}
