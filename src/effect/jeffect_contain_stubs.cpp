// Stubs of the composite effect's operations until its own work lands (that work defines them in
// jeffect_contain*.cpp and deletes this file). They keep what the pool and the particle children
// need: the parent lookups, and stopping a composite with its flag cleared.
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"

const ContainEffectRecord* ContainRecordOf(const JEffect& effect) {
    if (effect.m_sKind != kEffectKindContain || g_pEffectManager == nullptr) return nullptr;
    return g_pEffectManager->GetContainRecord(effect.m_nDefIndex);
}

JEffectContain* CompositeParentOf(const JEffect& effect) {
    if (effect.m_nParentIndex <= 0 || g_pEffectManager == nullptr) return nullptr;
    JEffect* parent = g_pEffectManager->GetEffect(effect.m_nParentIndex);
    return parent != nullptr && parent->m_sKind == kEffectKindContain ? static_cast<JEffectContain*>(parent)
                                                                      : nullptr;
}

JEffectContain::JEffectContain() {
    m_sKind = kEffectKindContain;
    D3DXMatrixIdentity(&m_matPlacement);
}

// Stub: starts nothing.
int JEffectContain::Start(int, uint32_t, float, float, float, DWORD, DWORD, float, float, float, float,
                          int8_t, int32_t, float, float) {
    return 0;
}

// Stub: the base's update.
int JEffectContain::FrameMove(DWORD dwNow) {
    return JEffect::FrameMove(dwNow);
}

void JEffectContain::StopChildren() {
    m_bChildrenLive = 0;
    m_sTargetIndex = -1;
    Stop();
}

// Stub: starts no child.
int JEffectContain::StartChild(const ContainEffectRecord&, int, const D3DVECTOR&, DWORD, const D3DVECTOR&,
                               JHuman*, int) {
    return 1;
}

// Stub: the motion stays as it is.
void JEffectContain::RestartMotion(const ContainEffectRecord&, DWORD, JHuman*) {}

// Stub: the motion stays as it is.
void JEffectContain::UpdateMotion(const ContainEffectRecord&, DWORD, int, int, JHuman*) {}

// Stub: no random offset.
void JEffectContain::DrawCycleOffset(const ContainEffectRecord&) {
    m_vCycleRandomOffset = {};
}

bool JEffectContain::RotatesWorldOffset() const {
    return false;
}
