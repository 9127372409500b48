// A placed object's attached map effects and its ambient sound. Each frame every attached effect is
// put in or out of range by the distance from the eye and whether it can be seen from the camera;
// effects in range start from the pool, effects out of range stop. Trees hand their effects to
// their own skeleton-attached handling.
#include <cmath>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "effect/jeffect.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "environment/jcamera.h"
#include "world/jmesh.h"
#include "world/jobject.h"
#include "world/jtree.h"
#include "world/map_effects.h"
#include "world/mesh_manager.h"
#include "world/world_scene_base.h"

// Object types whose effects are held out of range. Entries of 0 are unused.
int32_t g_nSuppressedEffectTypes[kSuppressedEffectTypes] = {};

namespace {

// The values index kMapEffectLetters, are stored in each slot's sKind and select the pool in
// AcquireEffect, so they cannot be renumbered here alone.
enum MapEffectKind {
    kMesh = 0,
    kSkin = 1,
    kLightMap = 2,
    kComposite = 3,
    kParticle = 4,
    kBillboard = 5,
    kTail = 6
};

// Squared distances: 10000 is 100 units, 90000 is 300 and 6400 is 80.
constexpr float kWideRangeSq = 10000.0f;
constexpr float kWideLimitSq = 90000.0f;
constexpr float kDefaultParticleRangeSq = 6400.0f;
constexpr float kSoundRadiusFactor = 5.0f;
// Above this count LinkMapEffects attaches nothing to ordinary objects; trees are still linked.
constexpr int kCrowdedBlockEffects = 5000;

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

float EyeDistanceSq(float x, float y, float z) {
    JCamera* camera = Camera();
    // Without a camera every point counts as at the eye, and InFront agrees by returning true, so
    // effects stay in range.
    if (camera == nullptr) return 0;
    const float dx = x - camera->m_vEye.x, dy = y - camera->m_vEye.y, dz = z - camera->m_vEye.z;
    return dx * dx + dy * dy + dz * dz;
}

// In front of the camera plane (or on it).
bool InFront(float x, float y, float z) {
    JCamera* camera = Camera();
    if (camera == nullptr) return true;
    const D3DVECTOR& e = camera->m_vEye;
    const D3DVECTOR& d = camera->m_vDirection;
    // Only the sign of the dot product matters, so the direction need not have unit length.
    // Looking along +z from the origin, z = 5 is in front and z = -1 is behind.
    return (x - e.x) * d.x + (y - e.y) * d.y + (z - e.z) * d.z >= 0;
}

char Letter(int nKind) {
    return nKind >= 0 && nKind < 7 ? kMapEffectLetters[nKind] : 0;
}

constexpr int kBannerType = 2659;
constexpr int kOwnNationServer = 17;

// The banner of the current server's nation: base + n. n is the server's nation - 1 (the own
// nation - 1 on the server every nation shares), 0 reading as 3 in edition 2; -1 when there is no
// banner to show (outside 0..4 the index would name another effect).
int BannerNationOffset() {
    int nation = 0;
    if (CurrentChannelIndex == kOwnNationServer) {
        // Without a character record the nation stays 0, which makes n -1 and shows no banner.
        // Nation 3 gives offset 2.
        nation = g_pCharacterRecord != nullptr ? g_pCharacterRecord->cNation : 0;
    } else if (g_nServerGroup >= 0 && g_nServerGroup < kServerGroupCount && CurrentChannelIndex >= 0 &&
               CurrentChannelIndex < kServerChannelCount) {
        nation = g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation;
    }
    int n = nation - 1;
    if (n == 0 && g_nEdition == 2) n = 3;
    return n >= 0 && n <= 4 ? n : -1;
}

bool IsBanner(int nIndex) {
    // Accepts all five nation banners, so a slot that StartEffects has already rewritten to one
    // nation is still recognised when the nation changes.
    return nIndex >= BannerBase() && nIndex <= BannerBase() + 4;
}

void StopPooled(JEffect* pEffect) {
    EffectManager::StopEffect(pEffect);
}

}  // namespace

void JObject::LinkMapEffects(int nEffectCount, JTree* pTree) {
    if (g_pObjectManager == nullptr) return;
    for (const ObjEffectRecord& record : g_pObjectManager->m_ObjEffect) {
        // The first record with object type 0 ends the table, so nothing behind it is looked at.
        if (record.nObjectType == 0) break;
        if (record.nObjectType != m_nType || record.nEffect == 0) continue;
        if (pTree != nullptr) {
            // Each matching record overwrites the tree's definition and links again, so the last
            // match is the one that stays in these fields. Other objects take a slot for each
            // match.
            pTree->m_sEffectDef = static_cast<int16_t>(record.nEffect);
            pTree->m_cEffectVariant = static_cast<int8_t>(record.nVariant);
            pTree->LinkTreeEffects();
            continue;
        }
        int index = 0;
        const int kind = MapEffectKindOf(record.nEffect, &index);
        if (kind >= 0 && nEffectCount <= kCrowdedBlockEffects) AttachEffect(kind, index, record.nVariant);
    }
}

void JObject::AttachEffect(int nKind, int nIndex, int nVariant) {
    // Takes the first slot with a negative kind. When all are in use the effect is dropped without
    // notice.
    for (MapEffectSlot& slot : m_Effects) {
        if (slot.sKind >= 0) continue;
        FillMapEffectSlot(slot, nKind, nIndex, nVariant);
        return;
    }
}

void JObject::UpdateAttachedEffects(JObject* pOwner) {
    // The ranges come first because the start and stop steps both act on bInRange. Stopping last
    // also lets a changed banner end in this frame, for StartEffects to pick up in the next.
    UpdateEffectRanges();
    StartEffects(pOwner);
    StopOutOfRangeEffects();
}

void JObject::UpdateEffectRanges() {
    bool suppressed = false;
    for (int32_t type : g_nSuppressedEffectTypes) suppressed |= type != 0 && type == m_nType;
    for (MapEffectSlot& slot : m_Effects) {
        if (slot.sKind < 0) continue;
        if (suppressed) {
            // Out of range rather than skipped, so that an effect already running is stopped in
            // the same update.
            slot.bInRange = 0;
            continue;
        }
        const float d2 = EyeDistanceSq(m_fX, m_fHeight, m_fZ);
        // The slot's own range only selects this branch; the limit applied is the fixed 300 units.
        if (slot.fRangeSq > kWideRangeSq) {
            slot.bInRange = d2 < kWideLimitSq && EffectFacingTest(slot.sKind, slot.sEffect) == 1;
            continue;
        }
        const float r = MapEffectViewDistance(Letter(slot.sKind), slot.sEffect);
        if (r > 0) {
            D3DVECTOR at{m_fX, m_fHeight, m_fZ};
            JEffect* running = slot.sHandle > 0 && g_pEffectManager != nullptr
                                   ? g_pEffectManager->GetEffect(slot.sHandle)
                                   : nullptr;
            // A running effect can be away from its object, so its current position is measured.
            // Until it runs, the object's position stands in.
            if (running != nullptr) running->GetPosition(&at);
            slot.bInRange =
                EyeDistanceSq(at.x, at.y, at.z) <= r * r && EffectFacingTest(slot.sKind, slot.sEffect) == 1;
        } else {
            // m_fDistSq is the same field that the drawing compares with its fade limits, so this
            // branch also affects the object's distance fade until the field is next written.
            m_fDistSq = d2;
            const float limit = slot.sKind == kComposite ? kWideLimitSq : kWideRangeSq;
            slot.bInRange = d2 < limit && EffectFacingTest(slot.sKind, slot.sEffect) == 1;
        }
    }
}

void JObject::StartEffects(JObject* pOwner) {
    // Placed walls and trees that are really JTree objects leave here and start their effects
    // themselves. When the cast fails, the object goes on with the ordinary start below.
    if (m_sWallIndex >= 0 || (m_sTreeIndex >= 0 && m_cQuadZ >= 0 && m_cQuadX >= 0)) {
        if (auto* tree = dynamic_cast<JTree*>(this); tree != nullptr) {
            if (tree->m_sEffectDef >= 0) tree->StartTreeEffects();
            return;
        }
    }
    EffectManager* pool = g_pEffectManager;
    if (pool == nullptr) return;
    const float x = m_fX, y = m_fHeight, z = m_fZ;
    for (MapEffectSlot& slot : m_Effects) {
        // A handle of 0 or more means the slot has already been started; without this test a new
        // effect would be taken from the pool every frame.
        if (slot.sKind < 0 || slot.bInRange != 1 || slot.sHandle >= 0) continue;
        if (slot.sKind == kComposite && IsBanner(slot.sEffect)) {
            const int n = BannerNationOffset();
            // With no banner to show the slot stays idle and is tried again on the next frame.
            if (n < 0) continue;
            slot.sEffect = static_cast<int16_t>(BannerBase() + n);
        }
        const int index = slot.sEffect;
        const float r = MapEffectViewDistance(Letter(slot.sKind), index);
        const float d2 = EyeDistanceSq(x, y, z);
        // The start can be stricter than the range test. A particle without a view distance is in
        // range up to 100 units but starts only within 80, so at 90 units a running one goes on
        // and a new one waits.
        if (slot.sKind == kParticle &&
            (index < 1 || index > 3499 || d2 > (r > 0 ? r * r : kDefaultParticleRangeSq)))
            continue;
        if (slot.sKind == kComposite && (index < 0 || index > 2199 || d2 > (r > 0 ? r * r : kWideLimitSq)))
            continue;
        int32_t handle = -1;
        JEffect* e = pool->AcquireEffect(slot.sKind, &handle, static_cast<int8_t>(m_byPriority));
        // When the pool has no effect to give, the handle stays negative and the start is tried
        // again next frame while the slot is in range.
        if (e == nullptr) continue;
        slot.sHandle = static_cast<int16_t>(handle);
        // Applied after Start to give the effect the object's angles and scale. Skins leave the
        // scale mode alone, and tails do not use it at all.
        const auto place = [&](bool variant) {
            e->m_fYaw = m_vAngle[0];
            e->m_fPitch = m_vAngle[1];
            e->m_fRoll = m_vAngle[2];
            e->m_fOwnerScale = m_fScale;
            if (variant) e->m_nScaleMode = static_cast<int8_t>(slot.byVariant);
        };
        if (slot.sKind != kTail && slot.sKind != kComposite) e->m_bWorldEffect = 1;
        switch (slot.sKind) {
            case kBillboard:
                static_cast<JEffectBillBoard*>(e)->Start(handle, index, x, y, z, 0, 0, 1.0f, 0, 1.0f, 0);
                place(true);
                break;
            case kParticle:
                static_cast<JEffectParticle*>(e)->Start(handle, index, x, y, z, 0, 0, 0, 0, 0, 1.0f, -1, 1, 0,
                                                        0, 1.0f, 1.0f, 0);
                place(true);
                break;
            case kMesh:
                static_cast<JEffectMesh*>(e)->Start(handle, index, x, y, z, 0, 0, 0, 0, 0, 1.0f, 0, 1.0f, 0);
                place(true);
                break;
            case kLightMap:
                static_cast<JEffectLightMap*>(e)->Start(handle, index, x, y, z, 0, 0, 1.0f, 0);
                place(true);
                break;
            case kSkin:
                static_cast<JEffectSkin*>(e)->Start(handle, index, x, y, z, 1.0f, 1.0f, 0);
                place(false);
                break;
            case kTail: {
                // The owner lends its model's bones when it has one (a tree); other objects none.
                auto* tree = dynamic_cast<JTree*>(pOwner);
                static_cast<JEffectTail*>(e)->Start(handle, index, x, y, z, 0, 0, nullptr,
                                                    tree != nullptr ? tree->m_pModel : nullptr, 0);
                break;
            }
            case kComposite:
                static_cast<JEffectContain*>(e)->Start(
                    handle, static_cast<uint32_t>(index), x, y, z, 0, 0, 1.0f, 0, 0, 0, 1,
                    static_cast<int32_t>(reinterpret_cast<intptr_t>(pOwner)), 1.0f, 1.0f);
                place(true);
                break;
            default:
                break;
        }
    }
}

void JObject::StopOutOfRangeEffects() {
    EffectManager* pool = g_pEffectManager;
    if (pool == nullptr) return;
    for (MapEffectSlot& slot : m_Effects) {
        if (slot.sKind < 0 || slot.bInRange != 0 || slot.sHandle < 0 || slot.sHandle >= kEffectPoolSize)
            continue;
        JEffect* e = pool->GetEffect(slot.sHandle);
        // An effect that ended and went to another owner is left alone.
        if (e != nullptr && e->m_nDefIndex == slot.sEffect) StopPooled(e);
        // Cleared whether or not the effect was stopped here, because StartEffects only takes
        // slots with a negative handle.
        slot.sHandle = -1;
    }
    // A server change gives the banner object another nation: the running banner stops and the
    // next frame starts the new one.
    MapEffectSlot& first = m_Effects[0];
    if (m_nType != kBannerType || first.sKind != kComposite || first.sHandle < 0 ||
        first.sHandle >= kEffectPoolSize)
        return;
    // If the slot holds base + 1 and the nation now gives 3, the indices differ and the banner
    // stops. An offset of -1 stops it as well.
    const int n = BannerNationOffset();
    if (n >= 0 && first.sEffect == BannerBase() + n) return;
    if (auto* banner = static_cast<JEffectContain*>(pool->GetEffect(first.sHandle))) banner->StopChildren();
    first.bInRange = 0;
    first.sHandle = -1;
}

void JObject::ReleaseEffects() {
    for (MapEffectSlot& slot : m_Effects) {
        // The effect is stopped while its handle is still known; resetting the slot first would
        // leave it running with no owner to stop it.
        if (slot.sKind >= 0 && slot.sHandle >= 0 && g_pEffectManager != nullptr)
            StopPooled(g_pEffectManager->GetEffect(slot.sHandle));
        slot = MapEffectSlot{};
    }
}

// Passes at once when the object's own position is in front of the camera plane. Behind it, only
// meshes, particles and composites can still pass; the other kinds return 0.
int JObject::EffectFacingTest(int nKind, int nIndex) {
    int zone_x = -1, zone_z = -1;
    ViewZone(&zone_x, &zone_z);
    if (g_bSpecialArea != 0 && m_nType >= 2001 && zone_z == 12 && (zone_x == 11 || zone_x == 12)) return 1;
    if (InFront(m_fX, m_fHeight, m_fZ)) return 1;
    const EffectManager* pool = g_pEffectManager;
    if (pool == nullptr) return 0;
    if (nKind == kMesh || nKind == kParticle) {
        int mesh = -1;
        if (nKind == kMesh) {
            if (const auto* r = pool->GetMeshRecord(nIndex)) mesh = r->nMeshId;
        } else if (const auto* r = pool->GetParticleRecord(nIndex)) {
            mesh = r->nMeshOrQuad;
        }
        // A record that is missing or names no mesh leaves no box to test, so the effect counts as
        // unseen.
        return mesh < 0 ? 0 : BoxFacesCamera(mesh);
    }
    if (nKind != kComposite) return 0;
    const ContainEffectRecord* record = pool->GetContainRecord(nIndex);
    // A composite without a record or without switched children counts as visible even behind the
    // camera.
    if (record == nullptr || record->cChildrenSwitch < 1) return 1;
    for (int k = 0; k < 16; ++k) {
        const char letter = record->cChildKind[k];
        // The first mesh or particle child decides for the whole composite, and later children are
        // not looked at. If none of the 16 is of those kinds, the result is 1.
        if (letter != 'M' && letter != 'P') continue;
        const int child = record->nChildIndex[k];
        const float r = MapEffectViewDistance(letter, child);
        if (EyeDistanceSq(m_fX, m_fHeight, m_fZ) > (r > 0 ? r * r : kDefaultParticleRangeSq)) return 0;
        // These two repeat modes pass on distance alone, without the box test.
        if (record->byRepeatMode == 2 || record->byRepeatMode == 3) return 1;
        int mesh = -1;
        if (letter == 'M') {
            if (const auto* r2 = pool->GetMeshRecord(child)) mesh = r2->nMeshId;
        } else if (const auto* r2 = pool->GetParticleRecord(child)) {
            mesh = r2->nMeshOrQuad;
        }
        return mesh < 0 ? 0 : BoxFacesCamera(mesh);
    }
    return 1;
}

int JObject::BoxFacesCamera(int nMeshId) {
    JMesh* mesh = g_pMeshManager != nullptr ? g_pMeshManager->GetMesh(nMeshId, 1) : nullptr;
    if (mesh == nullptr) return 0;
    const float ex = mesh->m_vMaxX, ey = mesh->m_vMaxY, ez = mesh->m_vMaxZ;
    // Four alternate corners of the box stand for all eight. The extents are used without the
    // object's scale or rotation. With extents of 5, an object 3 units behind the plane along z
    // still has corners 2 units in front.
    const float corners[4][3] = {{m_fX - ex, m_fHeight + ey, m_fZ - ez},
                                 {m_fX + ex, m_fHeight + ey, m_fZ + ez},
                                 {m_fX - ex, m_fHeight - ey, m_fZ + ez},
                                 {m_fX + ex, m_fHeight - ey, m_fZ - ez}};
    for (const auto& c : corners) {
        if (InFront(c[0], c[1], c[2])) return 1;
    }
    return 0;
}

void JObject::UpdateAmbientSound() {
    WorldSceneBase* scene = CurrentSceneBase();
    FModManager* sound = g_pFModManager;
    JCamera* camera = Camera();
    if ((scene != nullptr && scene->m_bWarping != 0) || sound == nullptr || camera == nullptr) return;
    if (m_sSoundId < 0 || m_sSoundId >= kSoundListCount) return;
    const float radius = sound->m_SoundList[m_sSoundId].fRange * kSoundRadiusFactor;
    if (radius <= 0) return;
    const float d2 = EyeDistanceSq(m_fX, m_fHeight, m_fZ);
    if (radius * radius > d2 && m_sSoundChannel < 0) {
        int channel = -1;
        sound->PlaySound3D(m_sSoundId, &channel, m_fX, m_fHeight, m_fZ, this);
        m_sSoundChannel = static_cast<int16_t>(channel);
    } else if (d2 >= radius * radius && m_sSoundChannel >= 0) {
        sound->StopEmitter(m_sSoundId, m_sSoundChannel);
        m_sSoundChannel = -1;
    }
}
