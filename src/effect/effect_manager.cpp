// The effect store's pool and per-frame loops; the table readers are in effect_tables.cpp.
#include "effect/effect_manager.h"

#include <algorithm>
#include <cmath>

#include "data/object_manager_state.h"
#include "effect/jeffect.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "environment/jcamera.h"
#include "environment/jrain.h"
#include "environment/jsnow.h"
#include "platform/gfx/d3d9_types.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/world_scene_base.h"

EffectManager* g_pEffectManager = nullptr;
// Number of entries the constructor filled, 1950 with the default counts (300 + 50 + 100 + 300 +
// 900 + 200 + 100). It bounds the pool loops and GetEffect, so at 0 no handle resolves.
int32_t g_nEffectPoolTotal = 0;

namespace {

// The object a group's slice holds.
JEffect* MakeEffect(int group) {
    switch (group) {
        case kEffectGroupMesh:
            return new JEffectMesh;
        case kEffectGroupSkin:
            return new JEffectSkin;
        case kEffectGroupLightMap:
            return new JEffectLightMap;
        case kEffectGroupContain:
            return new JEffectContain;
        case kEffectGroupParticle:
            return new JEffectParticle;
        case kEffectGroupBillboard:
            return new JEffectBillBoard;
        // Stands for kEffectGroupTail, since the constructor passes only groups 0 to 6.
        default:
            return new JEffectTail;
    }
}

// The character in a slot of the current scene's container, or null.
JHuman* CharacterAt(WorldSceneBase* scene, int index) {
    JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
    if (characters == nullptr || index < 0 || index >= characters->Capacity()) return nullptr;
    return characters->GetHuman(index);
}

// The character the camera follows: its target, or the own character without one.
const JObject* FollowedCharacter(WorldSceneBase* scene) {
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
    if (camera != nullptr && camera->m_pTarget != nullptr) return camera->m_pTarget;
    return scene->m_pMyHuman;
}

// Rain and snow run from the scene's slots while their active flag is set.
template <typename Step>
void ForWeather(Step step) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    if (scene->m_pRain != nullptr && scene->m_pRain->m_bVisible) step(*scene->m_pRain);
    if (scene->m_pSnow != nullptr && scene->m_pSnow->m_bVisible) step(*scene->m_pSnow);
}

}  // namespace

EffectManager::EffectManager() : m_pTables(new EffectTables{}) {
    // Set before the pool is built, so the global is already valid while the effect constructors
    // and table readers run.
    g_pEffectManager = this;
    int index = 0;
    for (int group = 0; group < kEffectGroupCount; ++group) {
        // Writes one entry per count with no other bound, so the seven counts must not add up to
        // more than kEffectPoolSize. Changing a count later would move the slices GroupBase
        // computes away from the objects made here.
        for (int i = 0; i < GroupCount(group); ++i) m_pEffects[index++] = MakeEffect(group);
    }
    g_nEffectPoolTotal = index;
    LoadConstructorTables();
}

EffectManager::~EffectManager() {
    for (JEffect*& effect : m_pEffects) {
        delete effect;
        effect = nullptr;
    }
    g_nEffectPoolTotal = 0;
    // Leaves the global alone when it already points to another manager.
    if (g_pEffectManager == this) g_pEffectManager = nullptr;
}

int EffectManager::GroupCount(int nGroup) const {
    // Indexed by group number, so the order must stay that of EffectGroup.
    const int32_t counts[kEffectGroupCount] = {m_nMeshCount,    m_nSkinCount,     m_nLightMapCount,
                                               m_nContainCount, m_nParticleCount, m_nBillboardCount,
                                               m_nTailCount};
    return nGroup >= 0 && nGroup < kEffectGroupCount ? counts[nGroup] : 0;
}

int EffectManager::GroupBase(int nGroup) const {
    int base = 0;
    // The slices lie back to back. For the particle group the base is 300 + 50 + 100 + 300 = 750,
    // so its 900 entries are 750 to 1649.
    for (int g = 0; g < nGroup; ++g) base += GroupCount(g);
    return base;
}

JEffect* EffectManager::GetEffect(int nHandle) const {
    return nHandle >= 0 && nHandle < g_nEffectPoolTotal && nHandle < kEffectPoolSize ? m_pEffects[nHandle]
                                                                                     : nullptr;
}

void EffectManager::StopEffect(JEffect* pEffect) {
    if (pEffect == nullptr) return;
    // The cast trusts the kind tag, so only a JEffectContain may carry kEffectKindContain. Its
    // children are pool entries of their own and need StopChildren rather than a plain Stop.
    if (pEffect->m_sKind == kEffectKindContain)
        static_cast<JEffectContain*>(pEffect)->StopChildren();
    else
        pEffect->Stop();
}

int EffectManager::GroupOfLetter(char cLetter) {
    switch (cLetter) {
        case 'B':
            return kEffectGroupBillboard;
        case 'M':
            return kEffectGroupMesh;
        case 'P':
            return kEffectGroupParticle;
        case 'S':
            return kEffectGroupSkin;
        case 'D':
            return kEffectGroupLightMap;
        case 'C':
            return kEffectGroupContain;
        case 'T':
            return kEffectGroupTail;
        default:
            return -1;
    }
}

int EffectManager::KindOfLetter(char cLetter) {
    // Listed in group order, because groups and kinds are numbered differently: 'B' is group 5 but
    // kind 1, and 'M' is group 0 but kind 2.
    static constexpr int kKindOfGroup[kEffectGroupCount] = {
        kEffectKindMesh,     kEffectKindSkin,      kEffectKindLightMap, kEffectKindContain,
        kEffectKindParticle, kEffectKindBillboard, kEffectKindTail};
    const int group = GroupOfLetter(cLetter);
    return group < 0 ? -1 : kKindOfGroup[group];
}

JEffect* EffectManager::AcquireEffect(int nGroup, int32_t* pHandle, int8_t cPriority) {
    if (nGroup < 0 || nGroup >= kEffectGroupCount) return nullptr;
    const int base = GroupBase(nGroup);
    const int count = GroupCount(nGroup);
    // The first entry of each slice is never handed out, so a group of 100 offers 99 objects. A
    // handle from here is therefore never 0, which lets other code treat a parent index of 0 as no
    // parent.
    for (int i = 1; i < count; ++i) {
        JEffect* effect = m_pEffects[base + i];
        if (!effect->m_bFree) continue;
        if (pHandle != nullptr) *pHandle = base + i;
        effect->Reset();
        // Written after Reset, so that Reset cannot overwrite the requested priority.
        effect->m_cPriority = cPriority;
        return effect;
    }
    // Nothing idle: the first entry of the lowest priority below the request gives way. The
    // random count only decides how many priority-0 entries the scan passes before it stops.
    const int r = platform::Rand() % 6;
    // Starting from the request's own priority with a strict comparison means equals are never
    // displaced. A request of 3 over entries of 3, 2, 1, 1 takes the first 1, and a request of 0
    // can only displace a negative priority.
    int8_t best = cPriority;
    int chosen = -1;
    int zeros = 0;
    for (int i = 1; i < count; ++i) {
        const JEffect* effect = m_pEffects[base + i];
        // World effects are never displaced, and as they are skipped here they do not add to the
        // count of zeros either.
        if (effect->m_bWorldEffect != 0) continue;
        if (effect->m_cPriority < best) {
            best = effect->m_cPriority;
            chosen = base + i;
        }
        // With r = 0 the scan stops at the first priority-0 entry. Going on past it does not
        // change the choice to another 0, since that is not lower than best; only a negative
        // priority could still win.
        if (effect->m_cPriority == 0 && ++zeros > r) break;
    }
    if (chosen < 0) return nullptr;
    JEffect* effect = m_pEffects[chosen];
    StopEffect(effect);
    effect->m_cPriority = cPriority;
    if (pHandle != nullptr) *pHandle = chosen;
    return effect;
}

void EffectManager::StopAll() {
    // Goes through StopEffect for the whole pool first, so the forced release below touches only
    // entries that are still live afterwards.
    for (int i = 0; i < g_nEffectPoolTotal; ++i) StopEffect(m_pEffects[i]);
    // Without a scene Stop leaves an entry as it is; nothing is to survive a scene switch.
    for (int i = 0; i < g_nEffectPoolTotal; ++i) {
        if (m_pEffects[i]->m_bFree) continue;
        m_pEffects[i]->ReleaseAndClear();
        m_pEffects[i]->Reset();
    }
}

void EffectManager::StopByOwnerTag(int32_t nTag) {
    for (int i = 1; i < g_nEffectPoolTotal; ++i) {
        JEffect* effect = m_pEffects[i];
        if (!effect->m_bFree && effect->m_bWorldEffect == 0 && effect->m_cOwnerTag == nTag)
            StopEffect(effect);
    }
}

int EffectManager::TravelEase(const JEffect& effect) const {
    const EffectTables& t = *m_pTables;
    const int index = effect.m_nDefIndex;
    // The ease is looked up in a fixed order: a contain effect uses its own record, a child of one
    // uses the parent's record, and the others use their own kind's table. An unknown record gives
    // 0, which TravelFraction treats as linear travel.
    if (effect.m_sKind == kEffectKindContain) {
        const ContainEffectRecord* own = GetContainRecord(index);
        return own != nullptr ? own->cTravelEase : 0;
    }
    const JEffect* parent = GetEffect(effect.m_nParentIndex);
    // A contain child never falls back to its own table, even when the parent's record is missing,
    // so all children of one contain effect travel with the same ease.
    if (effect.m_nParentIndex > 0 && parent != nullptr && parent->m_sKind == kEffectKindContain) {
        const ContainEffectRecord* record = GetContainRecord(parent->m_nDefIndex);
        return record != nullptr ? record->cTravelEase : 0;
    }
    auto within = [index](int count) { return index >= 0 && index < count; };
    switch (effect.m_sKind) {
        case kEffectKindBillboard:
            return within(kBillEffectCount) ? t.BillEffect[index].sTravelEase : 0;
        case kEffectKindMesh:
            return within(kMeshEffectCount) ? t.MeshEffect[index].sTravelEase : 0;
        case kEffectKindParticle:
            return within(kPartEffectCount) ? t.PartEffect[index].sTravelEase : 0;
        case kEffectKindSkin:
            return within(kSkinEffectCount) ? t.SkinEffect[index].sTravelEase : 0;
        case kEffectKindLightMap:
            return within(kDecalEffectCount) ? t.DecalEffect[index].sTravelEase : 0;
        // Tails end here: their record has no travel ease, so they move linearly.
        default:
            return 0;
    }
}

float EffectManager::TravelFraction(int nEase, float fProgress) {
    const float p = std::min(fProgress, 1.0f);
    if (nEase > 0) {
        const double a = nEase * 0.1;
        // The factor exp(a) cancels, leaving (exp(p) + p - 1) / exp(1 - 0.1a). That is 0 at p = 0
        // and reaches 1 before p = 1, hence the cap below. With ease 10, a is 1: p = 0.5 gives
        // about 0.47, and the end is reached near p = 0.93. A larger ease arrives sooner.
        const double t = (std::exp(a + p) + std::exp(a) * p - std::exp(a)) / std::exp(a + 1 - a * 0.1);
        return static_cast<float>(std::min(t, 1.0));
    }
    // Linear travel snaps to the end once past 0.95, so p = 0.96 already gives 1.
    if (nEase == 0) return p > 0.95f ? 1.0f : p;
    // A negative ease holds the effect at its start position.
    return 0.0f;
}

int EffectManager::FrameMove(DWORD dwTime) {
    for (int i = 1; i < g_nEffectPoolTotal; ++i) {
        JEffect* effect = m_pEffects[i];
        if (effect->m_bFree) continue;
        // The position is set before the effect's own FrameMove, so the update below works with
        // this frame's position, while the fraction comes from m_fCycle as it stood before that
        // update.
        if (effect->m_bTravelling) {
            const float t = TravelFraction(TravelEase(*effect), effect->m_fCycle);
            const D3DVECTOR& a = effect->m_vStartPos;
            const D3DVECTOR& b = effect->m_vEndPos;
            effect->SetPosition(a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t, a.z * (1 - t) + b.z * t, 0);
        }
        effect->FrameMove(dwTime);
    }
    ForWeather([dwTime](JEffect& weather) { weather.FrameMove(dwTime); });
    return 1;
}

bool EffectManager::PassesSceneFilters(const JEffect& effect, int nSceneId) const {
    if (nSceneId != kSceneField) return true;
    WorldSceneBase* scene = CurrentSceneBase();
    const JEffect* parent = effect.m_nParentIndex > 0 ? GetEffect(effect.m_nParentIndex) : nullptr;
    const bool contain_child = parent != nullptr && parent->m_sKind == kEffectKindContain;
    const JHuman* anchor = CharacterAt(scene, contain_child ? parent->m_sOwnerIndex : effect.m_sOwnerIndex);
    const JObject* followed = FollowedCharacter(scene);
    const bool anchored_on_followed = anchor != nullptr && anchor == followed;
    if (g_bCinematic) {
        if (!anchored_on_followed && effect.m_bWorldEffect != 1) return false;
        // The Pran forms' own glow is left out of the close-up.
        if (contain_child && anchored_on_followed &&
            (anchor->m_sSkinType == 28 || anchor->m_sSkinType == 35 || anchor->m_sSkinType == 90)) {
            if (effect.m_sKind == kEffectKindBillboard &&
                (effect.m_nDefIndex == 88 || effect.m_nDefIndex == 89))
                return false;
            if (effect.m_sKind == kEffectKindParticle && effect.m_nDefIndex == 254) return false;
        }
        return true;
    }
    const ObjectManagerState* manager = g_pObjectManager;
    if (manager != nullptr && manager->m_cEventSequence >= 0) {
        const JHuman* featured = CharacterAt(scene, manager->m_sEventActorIndex);
        return anchored_on_followed || (anchor != nullptr && anchor == featured) ||
               effect.m_bWorldEffect == 1;
    }
    return true;
}

int EffectManager::Render() {
    if (g_pRenderDevice != nullptr) {
        g_pRenderDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        g_pRenderDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
    for (int i = 1; i < g_nEffectPoolTotal; ++i) {
        JEffect* effect = m_pEffects[i];
        WorldSceneBase* scene = CurrentSceneBase();
        if (effect->m_bFree || scene == nullptr) continue;
        if (effect->HasOwnerSlot()) {
            JHuman* owner = CharacterAt(scene, effect->m_sOwnerIndex);
            // The owner left: the effect goes through Stop, so a light map gives back its decal.
            if (owner == nullptr || owner->m_nId == -1) {
                StopEffect(effect);
                if (!effect->m_bFree) effect->Reset();
                continue;
            }
        }
        if (!PassesSceneFilters(*effect, scene->GetSceneId())) continue;
        effect->Render();
    }
    ForWeather([](JEffect& weather) { weather.Render(); });
    return 1;
}

int EffectManager::IsEffectRecordUsed(int nKind, int nIndex) const {
    // Takes group numbers, not EffectKind values: passing kEffectKindMesh, which is 2, would test
    // the light-map table. Tails have no case and give 0.
    switch (nKind) {
        case kEffectGroupMesh:
            return GetMeshRecord(nIndex) != nullptr && GetMeshRecord(nIndex)->dwCycle != 0;
        case kEffectGroupSkin:
            return GetSkinRecord(nIndex) != nullptr && GetSkinRecord(nIndex)->dwCycle != 0;
        case kEffectGroupLightMap:
            return GetDecalRecord(nIndex) != nullptr && GetDecalRecord(nIndex)->dwCycle != 0;
        case kEffectGroupContain:
            return GetContainRecord(nIndex) != nullptr && GetContainRecord(nIndex)->dwPeriod != 0;
        case kEffectGroupParticle:
            return GetParticleRecord(nIndex) != nullptr && GetParticleRecord(nIndex)->dwCycle != 0;
        case kEffectGroupBillboard:
            return GetBillRecord(nIndex) != nullptr && GetBillRecord(nIndex)->dwCycle != 0;
        default:
            return 0;
    }
}

int EffectManager::GetPartColor(int nCode, uint32_t* pColour, uint16_t* pValue) const {
    // Refused codes leave both outputs untouched, so the caller has to look at the result before
    // using them. Either pointer may be null when that value is not wanted.
    if (nCode < 2 || nCode >= kPartColourCount) return 0;
    const PartColourRecord& record = m_pTables->PartColour[nCode];
    if (pColour != nullptr) *pColour = record.dwColour;
    if (pValue != nullptr) *pValue = record.wValue;
    return 1;
}

namespace {

template <typename T, size_t N>
const T* Row(const T (&table)[N], int index) {
    // N comes from the array type, so the bound follows the table's declared size:
    // GetSkinRecord(49) is the last skin record and GetSkinRecord(50) is null. The pointer leads
    // into the manager's own tables and is valid only as long as they are.
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

}  // namespace

const EffectDefinition* EffectManager::GetDefinition(int nIndex) const {
    // Number 0 is inside the table and returns a record, not null, although definitions are
    // numbered from 1. A caller that uses 0 for no effect must test for it first.
    return Row(m_pTables->SkillEffect, nIndex);
}
const BillEffectRecord* EffectManager::GetBillRecord(int nIndex) const {
    return Row(m_pTables->BillEffect, nIndex);
}
const MeshEffectRecord* EffectManager::GetMeshRecord(int nIndex) const {
    return Row(m_pTables->MeshEffect, nIndex);
}
const SkinEffectRecord* EffectManager::GetSkinRecord(int nIndex) const {
    return Row(m_pTables->SkinEffect, nIndex);
}
const TailEffectRecord* EffectManager::GetTailRecord(int nIndex) const {
    return Row(m_pTables->TailEffect, nIndex);
}
const ParticleEffectRecord* EffectManager::GetParticleRecord(int nIndex) const {
    return Row(m_pTables->PartEffect, nIndex);
}
const DecalEffectRecord* EffectManager::GetDecalRecord(int nIndex) const {
    return Row(m_pTables->DecalEffect, nIndex);
}
const ContainEffectRecord* EffectManager::GetContainRecord(int nIndex) const {
    return Row(m_pTables->ContainEffect, nIndex);
}
const MobEffectRecord* EffectManager::GetMobEffect(int nIndex) const {
    return Row(m_pTables->MobEffect, nIndex);
}
const SetItemEffectRecord* EffectManager::GetSetItemEffect(int nIndex) const {
    return Row(m_pTables->SetItemEffect, nIndex);
}
