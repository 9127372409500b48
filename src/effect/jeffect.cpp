#include "effect/jeffect.h"

#include <algorithm>
#include <cmath>

#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"
#include "world/jtree.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// The vehicle of the current scene the effect rides on, or null.
const JVehicle* RiddenVehicle(uint8_t key) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || key == 0) return nullptr;
    for (const JVehicle* vehicle : scene->m_pVehicles) {
        if (vehicle != nullptr && static_cast<uint8_t>(vehicle->m_cKey) == key) return vehicle;
    }
    return nullptr;
}

// Clears every entry equal to the handle; true when any was.
template <size_t N>
bool ClearHandle(int16_t (&handles)[N], int32_t handle) {
    bool found = false;
    // The loop does not stop at the first hit, so a handle entered twice leaves no stale copy
    // behind.
    for (int16_t& h : handles) {
        if (h == handle) {
            h = -1;
            found = true;
        }
    }
    return found;
}

}  // namespace

JEffect::JEffect() : m_matWorld(Identity()), m_matAttach(Identity()), m_matAttach2(Identity()) {}

void JEffect::Reset() {
    // JEffectBillBoard::Start only sets this flag and never clears it, so a reused slot would
    // otherwise still count as endless.
    m_bEndless = 0;
    m_sWeaponPose = 0;
    m_nDefIndex = 0;
    m_nPoolIndex = 0;
    m_nParentIndex = 0;
    m_bFree = 1;
    m_bShown = 1;
    m_bVisible = 1;
    m_bTravelling = 0;
    m_matWorld = Identity();
    m_nBlendMode = 0;
    m_vPosition = {};
    m_fYaw = m_fPitch = m_fRoll = 0;
    m_fOwnerScale = 1.0f;
    m_nScaleMode = -1;
    m_fOffsetScale = 1.0f;
    m_fSpeedScale = 1.0f;
    m_fSizeScale = 1.0f;
    m_fCycle = 0;
    m_fFade = 0;
    // With both phases at 0 and the direction cleared below, the first BlinkValue of the next
    // start sees no drop and runs forward.
    m_fPrevFade = 0;
    m_fValue = 0;
    m_dwLife = 0;
    m_dwStartTime = 0;
    m_dwPeriod = 0;
    m_dwValue = 0;
    m_cParentSlot = 255;
    m_byValue = 0;
    m_bFadeReverse = 0;
    m_bPlaced = 0;
    if (m_bWorldEffect > 0) m_bWorldEffect = 0;
    m_bAttachReady = 0;
    m_matAttach = Identity();
    m_matAttach2 = Identity();
    m_fWeaponPoint = 0;
    m_sMapObjIndex = -1;
    m_sMapObjSubIndex = -1;
    m_cMapObjRow = -1;
    m_cMapObjColumn = -1;
    m_byBlockX = 255;
    m_byBlockZ = 255;
    m_bDelayedStart = 0;
    m_cVehicleKey = 0;
    m_cPriority = 0;
    m_cOwnerTag = 0;
    // A later start without an owner must not be taken for the old owner's effect by the draw
    // loop's owner check.
    m_sOwnerIndex = -1;
}

bool JEffect::HasOwnerSlot() const {
    WorldSceneBase* scene = CurrentSceneBase();
    return scene != nullptr && scene->m_pHumanContainer != nullptr && m_sOwnerIndex >= 0 &&
           m_sOwnerIndex < scene->m_pHumanContainer->Capacity();
}

bool JEffect::HasMapObjectLink() const {
    return m_sMapObjIndex >= 0 || (m_sMapObjSubIndex >= 0 && m_cMapObjRow >= 0 && m_cMapObjColumn >= 0);
}

// The casts rely on m_sKind naming the real class. A decal slot is forgotten only once the manager
// confirms that it was freed. Call this after the handle search, because it wipes the pool index.
void JEffect::ReleaseAndClear() {
    if (m_sKind == kEffectKindMesh) static_cast<JEffectMesh*>(this)->m_bItemGlow = 0;
    if (m_sKind == kEffectKindLightMap) {
        auto* light = static_cast<JEffectLightMap*>(this);
        if (g_pMeshManager != nullptr && light->m_cDecalSlot >= 0 &&
            g_pMeshManager->FreeDecal(static_cast<uint8_t>(light->m_cDecalSlot)) == 1)
            light->m_cDecalSlot = -1;
    }
    m_nParentIndex = 0;
    m_nPoolIndex = 0;
    m_nAttachPoint = -1;
    m_sOwnerIndex = -1;
    m_bStartedByParent = 0;
}

int JEffect::ClearMapObjectHandles() {
    // The object lies in the first loaded block of the effect's coordinates.
    JObject* object = FindMapObject();
    if (object == nullptr) return 0;
    for (MapEffectSlot& slot : object->m_Effects) {
        if (slot.sEffect == m_nDefIndex && slot.sHandle == m_nPoolIndex) slot.sHandle = -1;
    }
    // Only the tree's slots decide the result; for another kind of object 0 is returned even if a
    // slot was cleared above, and Stop then goes by its in-use test.
    auto* tree = dynamic_cast<JTree*>(object);
    if (tree == nullptr || m_nAttachPoint < 0 || m_nAttachPoint >= kHumanEffectPoints) return 0;
    return ClearHandle(tree->m_sEffectSlots[m_nAttachPoint], m_nPoolIndex) ? 1 : 0;
}

void JEffect::Stop() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    bool found = false;
    if (HasOwnerSlot()) {
        JHuman* owner = scene->m_pHumanContainer->GetHuman(m_sOwnerIndex);
        if (owner != nullptr) {
            if (owner->IsUnarmedSkin51(owner->m_sSkinType)) {
                if (m_nAttachPoint == 7) m_nAttachPoint = 13;
                if (m_nAttachPoint == 6) m_nAttachPoint = 14;
            }
            if (m_nAttachPoint >= 0 && m_nAttachPoint < kHumanEffectPoints) {
                found = ClearHandle(owner->m_EffectHandles[m_nAttachPoint], m_nPoolIndex);
                found = ClearHandle(owner->m_SecondEffectHandles[m_nAttachPoint], m_nPoolIndex) || found;
            }
        }
    } else if (HasMapObjectLink()) {
        found = ClearMapObjectHandles() != 0;
    } else {
        ReleaseAndClear();
        Reset();
        return;
    }
    if (found) {
        ReleaseAndClear();
        Reset();
    } else if (!m_bFree && m_nPoolIndex > 0 && m_nDefIndex > 0) {
        ReleaseAndClear();
        Reset();
    }
    if (HasOwnerSlot() && !found) {
        ReleaseAndClear();
        Reset();
    }
}

void JEffect::GetPosition(D3DVECTOR* pOut) const {
    *pOut = m_vPosition;
    if (const JVehicle* vehicle = RiddenVehicle(m_cVehicleKey)) {
        pOut->x += vehicle->m_fX;
        pOut->z += vehicle->m_fZ;
    }
}

// With the vehicle at x 100, a call with x 103 stores 3; GetPosition then gives 103, and 113 once
// the vehicle has moved to 110. The height is not converted.
void JEffect::SetPosition(float x, float y, float z, int bFlag) {
    if (const JVehicle* vehicle = RiddenVehicle(m_cVehicleKey)) {
        x -= vehicle->m_fX;
        z -= vehicle->m_fZ;
    }
    m_vPosition = {x, y, z};
    if (m_sKind == kEffectKindContain && m_nAttachPoint == 19 && bFlag == 1)
        static_cast<JEffectContain*>(this)->m_vPathBase = m_vPosition;
}

int32_t JEffect::BlinkValue(uint32_t a, uint32_t b, float c, float d, float e) {
    // A phase that drops has started a new period, so the direction flips and the value swings
    // back instead of jumping. From a 100 to b 200 at depth 1, phase 0.25 gives 125; after the
    // wrap, phase 0.1 gives 190.
    if (m_fFade < m_fPrevFade) m_bFadeReverse = m_bFadeReverse ? 0 : 1;
    const float phase = m_fFade;
    float first = static_cast<float>(a);
    float second = static_cast<float>(b);
    float k = (1 - e) * c + d * e;
    if (m_bFadeReverse) {
        k = (1 - e) * d + c * e;
        std::swap(first, second);
    }
    const float value =
        k > 0 ? (1 - phase * k) * first + phase * k * second : (1 - phase) * first + phase * second;
    m_fPrevFade = m_fFade;
    // NaN and values outside 0..255 land on the ends.
    if (!(value > 0)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<int32_t>(value);
}

JObject* JEffect::FindMapObject() const {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || !HasMapObjectLink()) return nullptr;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            JObjectContainer* block = scene->m_pObjectContainer[row][column];
            const JGround* tile = scene->m_pGround[row][column];
            if (block == nullptr || tile == nullptr || !block->m_bLoaded.load() ||
                static_cast<uint8_t>(block->m_cBlockX) != m_byBlockX ||
                static_cast<uint8_t>(block->m_cBlockZ) != m_byBlockZ)
                continue;
            if (m_sMapObjIndex > 0) {
                const auto index = static_cast<size_t>(m_sMapObjIndex);
                return index < block->m_Walls.Count() ? block->m_Walls[index] : nullptr;
            }
            if (m_sMapObjSubIndex > 0 && m_cMapObjRow >= 0 && m_cMapObjColumn >= 0) {
                const int quad = m_cMapObjRow * 4 + m_cMapObjColumn;
                if (quad >= kBlockQuads) return nullptr;
                const PlacedList& trees = block->m_QuadTrees[quad];
                const auto sub = static_cast<size_t>(m_sMapObjSubIndex);
                return sub < trees.Count() ? trees[sub] : nullptr;
            }
            return nullptr;
        }
    }
    return nullptr;
}

float JEffect::GetMapObjectAngle() const {
    const JObject* object = FindMapObject();
    return object != nullptr ? object->m_vAngle[0] : -1000.0f;
}

void JEffect::StepBlink(DWORD dwElapsed, int nBlinkPeriod) {
    // Elapsed 1250 with a period of 500 leaves 250, a phase of 0.5. Taking the remainder in
    // integers keeps the fraction exact however long the effect has run.
    m_fFade = nBlinkPeriod > 0 ? static_cast<float>(dwElapsed % static_cast<DWORD>(nBlinkPeriod)) /
                                     static_cast<float>(nBlinkPeriod)
                               : 0.0f;
}

void JEffect::StepCycle(DWORD dwElapsed) {
    m_fCycle =
        m_dwPeriod != 0 ? static_cast<float>(dwElapsed % m_dwPeriod) / static_cast<float>(m_dwPeriod) : 0.0f;
}
