// Footsteps and what the character stands in or on: the water surface under it, the step sounds and
// effects of walking, running and riding, and the passenger link.
#include <algorithm>

#include "base/fmod_manager.h"
#include "data/mount_tables.h"
#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "environment/jground.h"
#include "environment/jwater.h"
#include "render/texture_manager.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jhuman_internal.h"
#include "world/jobject_container.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

constexpr int kMotionWalk = 3;
constexpr int kMotionRun = 4;
constexpr DWORD kWaterStepMovingMs = 200;
constexpr DWORD kWaterStepStandingMs = 1800;
constexpr int kWaterStepEffect = 11;
constexpr int kFootstepSoundBase = 10;
constexpr int kDefaultGroundClass = 2;
constexpr int kSplashParticle = 611;
// Only the highest water surface of a block within this many height units of the character counts
// once a block holds several.
constexpr float kWaterReach = 1000000.0f;

// The step windows of one stride: walking steps twice per stride (frames 3..6 and 12..15), running
// too (1..3 and 7..8), riding once (1..3). Each window fires once while the model is inside it.
struct StepWindow {
    int first;
    int last;
};
constexpr StepWindow kWalkWindows[] = {{3, 6}, {12, 15}};
constexpr StepWindow kRunWindows[] = {{1, 3}, {7, 8}};
constexpr StepWindow kRideWindows[] = {{1, 3}};

// The own character's sound on the ground kinds that have one of their own; 0 elsewhere.
int GroundKindSound(int nKind) {
    switch (nKind) {
        case 25:
            return 10;
        case 26:
            return 1081;
        case 27:
            return 1077;
        case 29:
        case 30:
        case 31:
            return 642;
        case 32:
            return 9;
        default:
            return 0;
    }
}

}  // namespace

JWater2* JHuman::FindWaterSurface() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_bShiftingWindow != 0) return nullptr;
    // The centre block first, then the eight around it.
    static constexpr int kOrder[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1},
                                         {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto& at : kOrder) {
        JObjectContainer* block = scene->m_pObjectContainer[at[0]][at[1]].load();
        if (block == nullptr || block->m_bLoading.load() != 0 || block->m_bLoaded.load() == 0) continue;
        JWater2* taken = nullptr;
        int found = 0;
        for (JObject* object : block->m_AnimatedWaters) {
            auto* water = static_cast<JWater2*>(object);
            if (water == nullptr || water->ContainsPoint(m_fX, m_fZ) == 0 || water->m_fHeight <= m_fHeight)
                continue;
            ++found;
            if (water->m_fHeight - m_fHeight < kWaterReach) taken = water;
        }
        if (found == 0 || taken == nullptr) continue;
        g_fWaterHeight = taken->m_fHeight;
        return taken;
    }
    return nullptr;
}

float JHuman::FootstepScale() const {
    if (IsPran()) return 0.7f;
    const MobEffectRecord* monster = IsMonsterOrNpc() ? MonsterEffects() : nullptr;
    if (monster == nullptr || monster->PFScale == 0.0f) return 1.0f;
    return std::max(1.0f + (monster->PFScale - 1.0f) * 2.0f, 0.5f);
}

int JHuman::GroundClassAt(float x, float z, int* pKind) const {
    *pKind = 0;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pCurrentGround == nullptr || g_pTextureManager == nullptr)
        return kDefaultGroundClass;
    GroundCell cell{};
    cell.sTileTexture = -1;
    scene->GetGroundCell(x, z, &cell);
    if (cell.sTileTexture < 0 || cell.sTileTexture >= kTileTextureCount) return kDefaultGroundClass;
    *pKind = g_pTextureManager->m_cTileGroundKind1[cell.sTileTexture];
    const int ground_class = g_pTextureManager->m_cTileBaseClass[cell.sTileTexture];
    return Between(ground_class, 0, 3) ? ground_class : kDefaultGroundClass;
}

void JHuman::UpdateFootsteps(DWORD dwNow) {
    JSkinMesh* body = ReadyModel();
    if (body == nullptr || m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount) return;
    const bool stepping = m_nMotion == kMotionWalk || m_nMotion == kMotionRun;
    // 1 and 5. Standing or wading in water splashes, more often while moving.
    if (FindWaterSurface() != nullptr) {
        const DWORD gap = stepping ? kWaterStepMovingMs : kWaterStepStandingMs;
        if (m_dwFootstepTime == 0 || dwNow - m_dwFootstepTime >= gap) {
            m_dwFootstepTime = dwNow;
            AddEffect(kWaterStepEffect, 0, 0, 0, 0, nullptr, 0, FootstepScale());
        }
    }
    const int frame = body->CurrentFrame();
    // 2. Unscaled characters only sound their steps, at the frames the animation names.
    if (m_byMoveMode == 1) {
        const int animation = body->m_nMotion;
        if (!stepping || animation < 0 || animation >= kMaxAnimations) {
            m_bStep = 0;
            return;
        }
        const AnimationEvent* events = g_SkinKinds[m_sSkinType].Events[animation];
        if (frame < static_cast<int64_t>(events[0].dwValue)) m_bStep = 0;
        for (int i = 0; i < 2; ++i) {
            if (events[i].byFlag == 0 || m_bStep > i || frame < static_cast<int64_t>(events[i].dwValue))
                continue;
            m_bStep = static_cast<uint8_t>(i + 1);
            PlayMotionSound(m_nMotion, 1.0f);
        }
        return;
    }
    if (!stepping) {
        m_bStep = 0;
        return;
    }
    // Each window fires once per pass of the model through it; leaving it re-arms it.
    const auto fired = [this](int nFrame, const StepWindow* windows, int count) {
        bool step = false;
        for (int i = 0; i < count; ++i) {
            const auto bit = static_cast<uint8_t>(1u << i);
            if (!Between(nFrame, windows[i].first, windows[i].last)) {
                m_bStep = static_cast<uint8_t>(m_bStep & ~bit);
                continue;
            }
            if ((m_bStep & bit) != 0) continue;
            m_bStep = static_cast<uint8_t>(m_bStep | bit);
            step = true;
        }
        return step;
    };
    // 3. Riding: the mount's own stride sound, for the own character only.
    if (m_pSecondModel != nullptr) {
        const MountRecord* mount = RiddenMount();
        if (m_pSecondModel->m_bLoading.load() != 0 || mount == nullptr || mount->byNoFootstep != 0) return;
        const bool step = fired(m_pSecondModel->CurrentFrame(), kRideWindows, 1);
        if (!step || IsOwnCharacter() == 0 || g_pFModManager == nullptr) return;
        const AniTableEntry* entry = AnimationEntry(m_sSecondSkinType, mount->byMountColumn, m_nMotion);
        if (entry != nullptr && entry->sSound > 0)
            g_pFModManager->PlaySound(entry->sSound, 0, m_fX, m_fHeight, m_fZ, 1.0f, 0, 1);
        return;
    }
    // 4 and 6. On foot: the footstep of the ground under the character.
    const bool step = m_nMotion == kMotionWalk ? fired(frame, kWalkWindows, 2) : fired(frame, kRunWindows, 2);
    if (!step || g_pFModManager == nullptr) return;
    int kind = 0;
    const int ground_class = GroundClassAt(m_fX, m_fZ, &kind);
    int sound = kFootstepSoundBase + ground_class;
    if (IsOwnCharacter() != 0) {
        if (const int own_sound = GroundKindSound(kind)) sound = own_sound;
        if (Between(kind, 29, 31)) StartParticlePart(kSplashParticle, 19, kHumanEffectPoints);
    }
    const float volume = IsOwnCharacter() != 0 ? 1.0f : 0.7f;
    g_pFModManager->PlaySound(sound, 0, m_fX, m_fHeight, m_fZ, volume, 0, IsOwnCharacter());
}

void JHuman::SetPassenger(int nIndex) {
    WorldSceneBase* scene = CurrentSceneBase();
    JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
    const bool valid = characters != nullptr && nIndex >= 0 && nIndex < characters->Capacity();
    if (!valid) {
        JHuman* passenger = characters != nullptr ? characters->GetHuman(m_sPassengerIndex) : nullptr;
        if (passenger != nullptr) {
            passenger->m_sCarrierIndex = -1;
            if (passenger->m_pSkinModel != nullptr) passenger->m_pSkinModel->m_bAttached = 0;
            passenger->SetMotion(0);
        }
        m_sPassengerIndex = -1;
        return;
    }
    JHuman* passenger = characters->GetHuman(nIndex);
    passenger->m_sCarrierIndex = static_cast<int16_t>(ArrayIndex());
    if (passenger->m_pSkinModel != nullptr) passenger->m_pSkinModel->m_bAttached = 1;
    m_sPassengerIndex = static_cast<int16_t>(nIndex);
}
