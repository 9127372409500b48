// The light-map effect: start with a pooled decal, the key cycle, placement and re-fitting.
#include "effect/jeffect_lightmap.h"

#include <cmath>

#include "data/object_manager_state.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_contain.h"
#include "environment/jdecal.h"
#include "environment/jground.h"
#include "platform/system/system.h"
#include "render/render_device.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

// Draws a patch of light on the ground or floor through a decal borrowed from the mesh manager.
// Start claims the decal, finds the ground block under the effect and fits the patch once.
// FrameMove then works out frame, colour, zoom and m_vTarget from the key times, and Render fits
// the decal again only when that target has moved away from it. m_bVisible links the two: Render
// draws nothing until FrameMove has set it.
constexpr float kFitSpare = 2.0f;
constexpr int kFitAxes = 3;
// Stands in for the height when floors are off, and in Render a cell height must lie above it to
// count as a floor.
constexpr float kNoFloor = -1000.0f;
constexpr float kRefitDistance = 0.01f;
// Squared like the eye distance it is compared with: 6400 means 80 units.
constexpr float kDefaultViewSq = 6400.0f;

const DecalEffectRecord* DecalRecord(int index) {
    return g_pEffectManager != nullptr && index >= 0 && index < kDecalEffectCount
               ? g_pEffectManager->GetDecalRecord(index)
               : nullptr;
}

bool FloorsOn(const WorldSceneBase* scene) {
    return scene != nullptr && scene->m_bUseNaviMesh == 1;
}

}  // namespace

JEffectLightMap::JEffectLightMap() {
    m_sKind = kEffectKindLightMap;
    m_nDefIndex = 0;
    // Not zero, because FrameMove returns early on a zero period unless the effect is endless.
    m_dwPeriod = 1;
}

// Looked up by slot on each call rather than kept as a pointer; callers test the result for null.
JDecal* JEffectLightMap::Decal() const {
    return g_pMeshManager != nullptr ? g_pMeshManager->GetDecal(m_cDecalSlot) : nullptr;
}

JGround* JEffectLightMap::GroundBlock() const {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || m_cBlockRow < 0 || m_cBlockRow > 2 || m_cBlockColumn < 0 || m_cBlockColumn > 2)
        return nullptr;
    return scene->m_pGround[m_cBlockRow][m_cBlockColumn];
}

void JEffectLightMap::FitOnGround() {
    if (JDecal* decal = Decal()) decal->SetPositionOnGround(GroundBlock(), m_vTarget, kFitSpare, kFitAxes);
}

// Callers set m_vTarget.y to the cell height first; unlike the ground fit, this one passes no
// block to take a height from.
void JEffectLightMap::FitOnFloor() {
    if (JDecal* decal = Decal()) decal->SetPosition(m_vTarget, kFitSpare, kFitAxes, 0, 0);
}

int JEffectLightMap::Start(int nHandle, int nDef, float x, float y, float z, DWORD dwLife, DWORD dwCycle,
                           float fSizeScale, DWORD dwElapsed) {
    const DecalEffectRecord* found = DecalRecord(nDef);
    if (found == nullptr) return 0;
    const DecalEffectRecord& record = *found;
    float size = record.fSize * fSizeScale * m_fOwnerScale;
    if (g_pRenderDevice != nullptr && g_pRenderDevice->m_bPixelShader11 == 0 && size > 4.0f) size = 3.0f;
    if (g_pMeshManager == nullptr) return 0;
    // The decal's owner is the effect's place in its group, which is below the pool's size.
    const int owner =
        nHandle - (g_pEffectManager != nullptr ? g_pEffectManager->GroupBase(kEffectGroupLightMap) : 0);
    uint8_t slot = 255;
    JDecal* decal = g_pMeshManager->AllocDecal(size > 6.0f ? 1 : 0, &slot, static_cast<int16_t>(owner));
    if (decal == nullptr || slot > 99) {
        if (decal != nullptr) g_pMeshManager->FreeDecal(static_cast<int8_t>(slot));
        m_cDecalSlot = -1;
        return 0;
    }
    m_cDecalSlot = static_cast<int8_t>(slot);
    m_nPoolIndex = nHandle;
    m_nDefIndex = nDef;
    m_sFirstFrame = m_sFrame = static_cast<int16_t>(record.nFirstFrame);
    m_cFrameCount = static_cast<int8_t>(record.nFrameCount);
    m_dwLife = dwLife != 0 ? dwLife : record.dwLife;
    m_dwPeriod = dwCycle != 0 ? dwCycle : record.dwCycle;
    if (m_dwLife == 0) m_bEndless = 1;
    m_vStartPos = m_vEndPos = {x, y, z};
    SetPosition(x, y, z, 0);
    m_dwFixedColour = 0;
    m_dwStartTime = Now() - dwElapsed;
    m_bVisible = 0;
    m_bFree = 0;
    for (uint8_t flag : record.byRandomAngle)
        if (flag == 1) decal->m_fAngle = static_cast<float>(platform::Rand() % 1000) * kTwoPi / 1000.0f;
    decal->Reset(m_sFirstFrame, size, static_cast<int16_t>(record.nDecalKind), record.dwKeyColour[0]);

    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr) {
        const int zone_x = ground_clip::TruncClamped(x / 256.0f, 1 << 20);
        const int zone_z = ground_clip::TruncClamped(z / 256.0f, 1 << 20);
        bool found_block = false;
        for (int row = 0; row < 3 && !found_block; ++row) {
            for (int col = 0; col < 3 && !found_block; ++col) {
                const JGround* tile = scene->m_pGround[row][col];
                if (tile == nullptr || tile->m_nZoneX != zone_x || tile->m_nZoneZ != zone_z) continue;
                m_cBlockColumn = static_cast<int8_t>(col);
                m_cBlockRow = static_cast<int8_t>(row);
                found_block = true;
            }
        }
    }
    m_vTarget = {x, y, z};
    if (scene != nullptr) {
        const float floor = FloorsOn(scene) ? scene->GetCellHeight(m_vTarget.x, m_vTarget.z) : kNoFloor;
        if (FloorsOn(scene) && floor > m_vTarget.y) {
            m_vTarget.y = floor;
            FitOnFloor();
        } else {
            FitOnGround();
        }
    }
    m_vLastFitted = m_vTarget;
    return 1;
}

D3DVECTOR JEffectLightMap::TurnOffset(const D3DVECTOR& vOffset) const {
    return TurnY(vOffset, m_fYaw);
}

// Returns 1 on every path, so the outcome shows only in the members and the decal. Some early
// exits clear m_bVisible; others, such as a missing camera or owner, leave it and the last target
// as they were.
int JEffectLightMap::FrameMove(DWORD dwNow) {
    const DecalEffectRecord* found = DecalRecord(m_nDefIndex);
    if (found == nullptr || (m_dwPeriod == 0 && !m_bEndless)) return 1;
    const DecalEffectRecord& record = *found;
    const DWORD elapsed = dwNow - m_dwStartTime;
    if (record.sColourMode == 3) {
        StepBlink(elapsed, record.sBlinkPeriod);
        m_fZoom = 0;
    } else if (record.sColourMode != 4) {
        // Only colour mode 4 has a zoom, set from the keys further down; it keeps the last value
        // when no key pair is found.
        m_fZoom = 0;
    }
    StepCycle(elapsed);
    const float phase = m_fCycle;
    if (m_dwLife != 0 && elapsed >= m_dwLife) {
        // A clock set back before the start wraps the elapsed time: the patch only waits then.
        if (static_cast<int32_t>(dwNow - m_dwStartTime) > 0) Stop();
        m_bVisible = 0;
        return 1;
    }
    if (g_pObjectManager == nullptr || g_pObjectManager->GetCamera() == nullptr) return 1;
    D3DVECTOR position;
    GetPosition(&position);
    const float d2 = EyeDistanceSq(position);

    // -1 means no composite record was found, which matches none of the follow modes tested for
    // the offset below.
    int follow = -1;
    JEffectContain* parent = m_nParentIndex > 0 ? CompositeParentOf(*this) : nullptr;
    if (parent != nullptr) {
        const ContainEffectRecord* composite = ContainRecordOf(*parent);
        if (!parent->m_bChildrenLive || !m_bStartedByParent) return 1;
        if (composite != nullptr) {
            // The composite's own view limit comes on top of the record's; both are compared as
            // squares.
            if (composite->fViewDistance > 0 && d2 > composite->fViewDistance * composite->fViewDistance) {
                m_bVisible = 0;
                return 1;
            }
            follow = composite->cFollowMode;
            // These follow modes take over the parent's position, which is why the position is
            // read again before the target is set.
            if (parent->m_nDefIndex > 0 && follow > 0 && follow != 2) m_vPosition = parent->m_vPosition;
            if (record.nAttachMode == 2 && follow != 0 && follow != 4) {
                const Owner owner = LookupOwner(parent->m_sOwnerIndex);
                if (owner.bMissing) return 1;
                m_fYaw = OwnerFacing(*parent, owner.pHuman, m_fYaw);
            }
        }
    } else if (record.nAttachMode == 2 || record.nAttachMode == 4) {
        const Owner owner = LookupOwner(m_sOwnerIndex);
        if (owner.bMissing) return 1;
        m_fYaw = OwnerFacing(*this, owner.pHuman, m_fYaw);
    }

    const float view =
        record.fViewDistance > 0 ? record.fViewDistance * record.fViewDistance : kDefaultViewSq;
    if (d2 > view) {
        m_bVisible = 0;
        return 1;
    }
    if (m_cFrameCount > 1 && record.dwFramePeriod != 0) {
        // The remainder over the period gives a fraction of one flip-book pass: with 4 frames and
        // a period of 1000, 250 picks frame 1 and 999 gives 3.996, cut to frame 3.
        const float flip =
            static_cast<float>(elapsed % record.dwFramePeriod) / static_cast<float>(record.dwFramePeriod);
        m_sFrame =
            static_cast<int16_t>(m_sFirstFrame + static_cast<int>(flip * static_cast<float>(m_cFrameCount)));
    }
    if (g_pMeshManager == nullptr) return 1;
    JDecal* decal = Decal();
    if (decal != nullptr) decal->m_nTexture = m_sFrame;

    int k = 0;
    float t = 0;
    // Outside the keys the patch stays visible with its last colour and target.
    if (!FindKeyPair(record.fKeyTime, record.nKeyCount, 8, phase, &k, &t)) {
        m_bVisible = 1;
        return 1;
    }
    auto alpha = static_cast<uint32_t>(static_cast<int>(LerpChannel(record.dwKeyColour, k, t, 24)));
    if (record.sColourMode == 3) {
        alpha = static_cast<uint32_t>(BlinkValue(alpha, static_cast<uint32_t>(record.sBlinkAlpha),
                                                 record.fKeyExtra[k], record.fKeyExtra[k + 1], t));
    } else if (record.sColourMode == 4) {
        m_fZoom = Lerp(record.fKeyExtra, k, t);
    }
    // A fixed colour replaces only red, green and blue; alpha still follows the keys. Zero means
    // none is set, so black needs a non-zero top byte, as in 0xFF000000.
    uint32_t rgb = m_dwFixedColour & 0x00FFFFFF;
    if (m_dwFixedColour == 0) {
        const auto channel = [&](int shift) {
            // The mask keeps a channel within its 8 bits, so it cannot spill into its neighbour
            // after the shift.
            return (static_cast<uint32_t>(static_cast<int>(LerpChannel(record.dwKeyColour, k, t, shift))) &
                    0xFF)
                   << shift;
        };
        rgb = channel(16) | channel(8) | channel(0);
    }
    if (decal != nullptr) decal->SetColor(((alpha & 0xFF) << 24) | rgb);

    const D3DVECTOR offset = {Lerp(record.fKeyOffsetX, k, t), Lerp(record.fKeyOffsetY, k, t),
                              Lerp(record.fKeyOffsetZ, k, t)};
    GetPosition(&position);
    const int mode = record.nAttachMode;
    // Here the offset turns with the yaw and its height counts. In the other case it is added
    // unturned and the height key is left out.
    if ((mode != 0 && (follow == 1 || follow == 2 || follow == 4)) || (follow == 0 && mode == 2)) {
        m_vTarget = Add(position, TurnOffset(offset));
    } else {
        m_vTarget = {position.x + offset.x, position.y, position.z + offset.z};
    }
    m_bVisible = 1;
    return 1;
}

int JEffectLightMap::Render() {
    if (DecalRecord(m_nDefIndex) == nullptr || g_pMeshManager == nullptr) return 1;
    if (m_cBlockRow < 0 || m_cBlockRow > 2 || m_cBlockColumn < 0 || m_cBlockColumn > 2 || !m_bVisible)
        return 1;
    const JEffectContain* parent = m_nParentIndex > 0 ? CompositeParentOf(*this) : nullptr;
    if (parent != nullptr && static_cast<int8_t>(m_cParentSlot) >= 0 &&
        (!parent->m_bChildrenLive || !m_bStartedByParent))
        return 1;
    JDecal* decal = Decal();
    if (decal == nullptr) return 1;
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene != nullptr && (std::fabs(decal->m_vCenter.x - m_vTarget.x) > kRefitDistance ||
                             std::fabs(decal->m_vCenter.z - m_vTarget.z) > kRefitDistance)) {
        if (m_vTarget.x == m_vLastFitted.x || m_vTarget.z == m_vLastFitted.z) {
            FitOnGround();
        } else if (FloorsOn(scene)) {
            m_vLastFitted = m_vTarget;
            const float floor = scene->GetCellHeight(m_vTarget.x, m_vTarget.z);
            if (floor > kNoFloor) {
                m_vTarget.y = floor;
                FitOnFloor();
            } else {
                FitOnGround();
            }
        } else {
            FitOnGround();
        }
    }
    decal->RenderLightMap(0, 0, m_nDefIndex, m_fYaw, m_fZoom);
    return 1;
}

void JEffectLightMap::SetColour(uint32_t dwColour) {
    m_dwFixedColour = dwColour;
    if (JDecal* decal = Decal()) decal->SetColor(dwColour);
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    if (FloorsOn(scene)) {
        const float floor = scene->GetCellHeight(m_vTarget.x, m_vTarget.z);
        if (!(floor > m_vTarget.y)) {
            FitOnGround();
        } else {
            m_vTarget.y = floor;
            FitOnFloor();
        }
    } else {
        FitOnGround();
    }
}
