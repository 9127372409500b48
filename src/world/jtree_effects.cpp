// A tree's map effects: attached to points of its skeleton, filed by point in the tree's own
// handle table and re-attached to the swaying model every drawn frame.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "effect/effect_common.h"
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
#include "platform/system/math_constants.h"
#include "world/jskin_mesh.h"
#include "world/jtree.h"
#include "world/map_effects.h"
#include "world/mesh_manager.h"

namespace {

// Hangs the parts of an effect definition on a tree and keeps them in place as its skeleton moves.
// LinkTreeEffects copies the parts into m_Effects, and StartTreeEffects takes an effect from the
// manager for a slot that is marked in range and has no handle. RegisterEffect files the handle
// under its point in m_sEffectSlots; UpdateEffectAttachments walks that table, hands the point's
// current matrix to the effects and drops entries that are free or taken over. The two tables are
// independent: clearing an entry in m_sEffectSlots leaves the handle in m_Effects as it was.
constexpr int kFirstDefinition = 1;
constexpr int kLastDefinition = 2559;
constexpr int kNoPoint = 24;
constexpr int kMapEffectParts = 10;
// The effect's world flag for a tree's effects, and the one of effects taken over by a map object.
constexpr int8_t kTreeEffect = 2;
constexpr int8_t kMapObjectEffect = 1;
// Skin types whose body-shape bones name the points 0..11.
constexpr int kBodyShapeSkinTypes = 140;
// Squared distance, 80 units, used for a composite whose own view distance is not positive.
constexpr float kDefaultCompositeRangeSq = 6400.0f;

// Null stands for a missing manager, an index outside 1..2559 or an unknown definition, so callers
// need only the one test before they use the parts.
const EffectDefinition* Definition(int nDef) {
    if (g_pEffectManager == nullptr || nDef < kFirstDefinition || nDef > kLastDefinition) return nullptr;
    return g_pEffectManager->GetDefinition(nDef);
}

// The attach mode of a billboard, mesh or particle record; -1 for other kinds or no record.
int AttachMode(const JEffect& effect) {
    // The manager is not tested here; callers pass an effect they got from it, so it exists.
    const EffectManager* m = g_pEffectManager;
    switch (effect.m_sKind) {
        case kEffectKindBillboard:
            if (const auto* r = m->GetBillRecord(effect.m_nDefIndex)) return r->nAttachMode;
            break;
        case kEffectKindMesh:
            if (const auto* r = m->GetMeshRecord(effect.m_nDefIndex)) return r->nAttachMode;
            break;
        case kEffectKindParticle:
            if (const auto* r = m->GetParticleRecord(effect.m_nDefIndex)) return r->nAttachMode;
            break;
        default:
            break;
    }
    return -1;
}

// The attach mode of a light-map record; -1 without one.
int DecalAttachMode(int nRecord) {
    const auto* record = g_pEffectManager->GetDecalRecord(nRecord);
    return record != nullptr ? record->nAttachMode : -1;
}

// A composite's placement mode; -1 without a record.
int PlacementMode(const JEffect& effect) {
    const ContainEffectRecord* record = ContainRecordOf(effect);
    return record != nullptr ? record->cFollowMode : -1;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

}  // namespace

// Empties the point table. An entry goes back to -1 even when the manager is gone or no longer
// knows the handle, so no stale handle stays filed.
void JTree::StopFiled() {
    for (auto& point : m_sEffectSlots) {
        for (int16_t& handle : point) {
            if (handle >= 0 && g_pEffectManager != nullptr) {
                if (JEffect* effect = g_pEffectManager->GetEffect(handle); effect != nullptr) effect->Stop();
            }
            handle = -1;
        }
    }
}

// Fills the slots from the definition without starting anything. A slot that already holds a
// handle is left alone, so calling this again does not disturb a running effect.
void JTree::LinkTreeEffects() {
    const EffectDefinition* def = Definition(m_sEffectDef);
    if (def == nullptr || m_pModel == nullptr || m_pModel->m_Bones.empty()) return;
    for (int i = 0; i < kMapEffectParts; ++i) {
        const char letter = def->cPartKind[i];
        // A zero letter ends the part list, so later parts are not linked.
        if (letter == 0) return;
        MapEffectSlot& slot = m_Effects[i];
        const int point = def->byAttachPoint[i];
        if (slot.sHandle >= 0 || point >= kNoPoint) continue;
        const int group = EffectManager::GroupOfLetter(letter);
        if (group < 0) continue;
        slot.sHandle = -1;
        slot.sKind = static_cast<int16_t>(group);
        slot.sEffect = def->sPartIndex[i];
        const float range = MapEffectViewDistance(letter, def->sPartIndex[i]);
        // Stored squared so it can be compared with squared distances without a root: a view
        // distance of 50 becomes 2500.
        slot.fRangeSq = range * range;
        slot.byVariant = static_cast<uint8_t>(m_cEffectVariant);
    }
}

// Gives the matrix of a point in one of two ways: points 0..11 follow a bone of the skeleton, the
// higher ones stand at the tree's own position. On false, pOut is untouched, so the caller must
// either test the result or fill the matrix beforehand.
bool JTree::PointMatrix(int nPoint, D3DXMATRIX* pOut) const {
    if (m_pModel == nullptr || m_pModel->m_Bones.empty()) return false;
    if (nPoint >= 0 && nPoint <= 11) {
        if (m_sSkinType < 0 || m_sSkinType >= kBodyShapeSkinTypes) return false;
        int16_t bone = -1;
        // The table is raw bytes holding one 16-bit bone number per point, so point 5 is read from
        // bytes 10 and 11. The copy avoids an unaligned read.
        std::memcpy(&bone, g_BodyShapeBones[m_sSkinType].byData + nPoint * 2, sizeof(bone));
        // A bone entry outside the skeleton leaves the effect's matrix as it is.
        if (bone < 0 || static_cast<size_t>(bone) >= m_pModel->m_Bones.size()) return false;
        // The level picks one of the composed matrices of the bone; the clamp keeps an
        // out-of-range level inside that array.
        const int level = std::clamp<int>(m_pModel->m_cLevel, 0, kSkinLevels - 1);
        *pOut = m_pModel->m_Bones[static_cast<size_t>(bone)].matComposed[level];
        return true;
    }
    if (nPoint < 12 || nPoint >= kTreePoints) return false;
    *pOut = m_pModel->m_Bones[0].matLocal;
    // The root bone supplies rotation and scale only; its translation is replaced by the tree's
    // place in the world.
    pOut->_41 = m_fX;
    pOut->_42 = m_fHeight;
    pOut->_43 = m_fZ;
    return true;
}

// Marks the effect with its owner and files its handle at the point. The owner marks are written
// even if the point is out of range or has no room; m_nAttachPoint is set only when the handle is
// really filed.
void JTree::RegisterEffect(int nPoint, int16_t sHandle, JEffect* pEffect) {
    if (pEffect == nullptr || m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount) return;
    // A tree that belongs to a wall entry is named by that index alone; otherwise its own index
    // and its quad's row and column identify it.
    if (m_sWallIndex >= 0) {
        pEffect->m_sMapObjIndex = m_sWallIndex;
    } else {
        pEffect->m_sMapObjSubIndex = m_sTreeIndex;
        pEffect->m_cMapObjRow = m_cQuadZ;
        pEffect->m_cMapObjColumn = m_cQuadX;
    }
    if (nPoint < 0 || nPoint >= kTreePoints) return;
    int16_t* slots = m_sEffectSlots[nPoint];
    int16_t* free_slot = std::find(slots, slots + kTreeSlotsPerPoint, int16_t{-1});
    if (free_slot == slots + kTreeSlotsPerPoint) {
        // Full: the first effect that is not an item glow gives way.
        free_slot = std::find_if(slots, slots + kTreeSlotsPerPoint, [](int16_t handle) {
            const JEffect* e = g_pEffectManager->GetEffect(handle);
            return e == nullptr || e->m_sKind != kEffectKindMesh ||
                   static_cast<const JEffectMesh*>(e)->m_bItemGlow == 0;
        });
        // With nothing but glowing meshes at the point, the new effect stays unfiled and later
        // updates will not move it.
        if (free_slot == slots + kTreeSlotsPerPoint) return;
        EffectManager::StopEffect(g_pEffectManager->GetEffect(*free_slot));
    }
    *free_slot = sHandle;
    pEffect->m_nAttachPoint = nPoint;
}

// Runs over the filed handles and copies each point's matrix into its effects. Dead entries are
// cleared before the matrix is looked at, so the table is tidied even at points without a matrix.
void JTree::UpdateEffectAttachments() {
    if (m_sSkinType < 0 || m_sSkinType >= kSkinTypeCount || m_pModel == nullptr ||
        g_pEffectManager == nullptr)
        return;
    for (int g = 0; g < kTreePoints; ++g) {
        D3DXMATRIX m;
        const bool have_matrix = PointMatrix(g, &m);
        for (int16_t& handle : m_sEffectSlots[g]) {
            if (handle < 0) continue;
            JEffect* e = g_pEffectManager->GetEffect(handle);
            if (e == nullptr) continue;
            // A freed effect can be handed out again by the manager, so its handle must leave the
            // table before it names someone else's effect.
            if (e->m_bFree == 1) {
                handle = -1;
                continue;
            }
            // The map object now looks after this effect; dropping the handle stops the tree from
            // pulling it back.
            if (e->m_bWorldEffect == kMapObjectEffect) {
                handle = -1;
                continue;
            }
            // Attach mode 3 keeps its own placement. Without a matrix m is uninitialised and must
            // not be copied.
            if (AttachMode(*e) == 3 || !have_matrix) continue;
            if (e->m_sKind == kEffectKindContain) {
                const int placement = PlacementMode(*e);
                if (placement == 3 || placement == 4) continue;
            }
            // A child of a composite follows the point only while the composite's children are
            // live and its placement mode is not 0, 3 or 4. In the other cases its position is not
            // the tree's to set.
            if (e->m_nParentIndex > 0) {
                const JEffect* parent = g_pEffectManager->GetEffect(e->m_nParentIndex);
                if (parent != nullptr && parent->m_sKind == kEffectKindContain) {
                    const auto* contain = static_cast<const JEffectContain*>(parent);
                    const int placement = PlacementMode(*parent);
                    if (contain->m_bChildrenLive == 0 || placement == 0 || placement == 3 || placement == 4)
                        continue;
                }
            }
            e->m_matAttach = m;
            e->m_bAttachReady = 1;
            // Points 0..15 and 19 also move the effect itself; the others receive only the matrix.
            // A composite with record 0 is not moved either.
            if ((g <= 15 || g == 19) && !(e->m_sKind == kEffectKindContain && e->m_nDefIndex == 0))
                e->SetPosition(m._41, m._42, m._43, 0);
        }
    }
    // Pairs of point and lift. These points sit above the tree's base by the lift times its scale:
    // at scale 1.5, point 14 lies 2 * 1.5 = 3 units up. This pass comes second so that it
    // overrides the positions just set for 13 and 14.
    const float lifts[3][2] = {{13, 1}, {14, 2}, {23, 2}};
    for (const auto& [point, lift] : lifts) {
        for (int16_t& handle : m_sEffectSlots[static_cast<int>(point)]) {
            if (handle < 0) continue;
            JEffect* e = g_pEffectManager->GetEffect(handle);
            if (e == nullptr) continue;
            if (e->m_bFree == 1) {
                handle = -1;
                continue;
            }
            e->SetPosition(m_fX, m_fHeight + lift * m_fScale, m_fZ, 0);
        }
    }
}

// Starts the linked parts that are in range and not yet running. Returns 0 without a definition or
// skeleton, or when a tail or composite gets no effect from the pool; otherwise 1, even if nothing
// was started.
int JTree::StartTreeEffects() {
    const EffectDefinition* def = Definition(m_sEffectDef);
    if (def == nullptr || m_pModel == nullptr || m_pModel->m_Bones.empty()) return 0;
    const float facing = m_vAngle[0] + kPi;
    for (int i = 0; i < kMapEffectParts; ++i) {
        const char letter = def->cPartKind[i];
        MapEffectSlot& slot = m_Effects[i];
        const int g = def->byAttachPoint[i];
        if (letter == 0 || slot.bInRange == 0 || slot.sHandle >= 0 || g >= kNoPoint) continue;
        const int n = def->sPartIndex[i];
        const int group = EffectManager::GroupOfLetter(letter);
        if (group < 0) continue;

        if (letter == 'B' || letter == 'M' || letter == 'P') {
            const float range = MapEffectViewDistance(letter, n);
            // Billboards, meshes and particles are measured from the eye right now, while
            // composites use the stored m_fDistSq.
            if (effect_common::EyeDistanceSq(D3DVECTOR{m_fX, m_fHeight, m_fZ}) > range * range) continue;
        } else if (letter == 'C') {
            const float range = MapEffectViewDistance(letter, n);
            if (m_fDistSq > (range > 0 ? range * range : kDefaultCompositeRangeSq)) continue;
        }
        int32_t handle = -1;
        JEffect* e = g_pEffectManager->AcquireEffect(group, &handle, 0);
        if (e == nullptr) {
            // An empty pool ends the pass for a tail or composite but only skips the other kinds.
            // The slot keeps its negative handle, so a later call tries again.
            if (letter == 'T' || letter == 'C') return 0;
            continue;
        }
        e->m_byBlockX = static_cast<uint8_t>(m_cBlockX);
        e->m_byBlockZ = static_cast<uint8_t>(m_cBlockZ);
        e->m_nAttachPoint = g;
        if (letter != 'T') {
            e->m_nScaleMode = m_cEffectVariant;
            e->m_fOwnerScale = m_fScale;
            e->m_bWorldEffect = kTreeEffect;
            if (letter == 'B' || letter == 'M' || letter == 'P' || letter == 'C') e->m_fYaw = facing;
        }
        slot.sEffect = static_cast<int16_t>(n);
        slot.sHandle = static_cast<int16_t>(handle);
        if (letter == 'C') {
            slot.sKind = 3;
            slot.byVariant = static_cast<uint8_t>(m_cEffectVariant);
        }
        const auto h = static_cast<int16_t>(handle);
        // Points 16..18 and 20..22 (and light maps at 23) hold the effect idle.
        const bool idle_point = (g >= 16 && g <= 18) || (g >= 20 && g <= 22);
        // The slot already holds the handle, so an idle effect is not acquired twice; it is
        // neither started nor filed under its point.
        if (letter != 'T' && (idle_point || (letter == 'D' && g == 23))) continue;
        // Points 15 and 19 start at the tree itself: billboards, meshes and particles unless their
        // record follows (attach mode 4), composites only when they are placed by mode 4, the rest
        // always.
        bool at_tree = false;
        if (g == 15 || g == 19) {
            if (letter == 'B' || letter == 'M' || letter == 'P')
                at_tree = AttachMode(*e) != 4;
            else if (letter == 'C')
                at_tree = PlacementMode(*e) == 4;
            else
                at_tree = true;
        }
        const float x = at_tree ? m_fX : 0, y = at_tree ? m_fHeight : 0, z = at_tree ? m_fZ : 0;
        // Places the effect at once instead of leaving it at the origin until the next update. If
        // a bone point has no matrix the effect stays where it started; points above 12 fall back
        // to the identity.
        auto attach_now = [&]() {
            D3DXMATRIX m = Identity();
            if (PointMatrix(g, &m) || g > 12) {
                e->m_matAttach = m;
                e->SetPosition(m._41, m._42, m._43, 0);
            }
        };
        const bool file_first = letter == 'M' || letter == 'P' || letter == 'T' || letter == 'C';
        // These kinds are filed before Start, so their owner marks are already set when it runs.
        // Effects started at the tree stay unfiled and therefore fixed, except composites.
        if (file_first && (!at_tree || letter == 'C')) RegisterEffect(g, h, e);
        switch (letter) {
            case 'B':
                static_cast<JEffectBillBoard*>(e)->Start(handle, n, x, y, z, 0, 0, 1.0f, 0, 1.0f, 0);
                break;
            case 'M':
                static_cast<JEffectMesh*>(e)->Start(handle, n, x, y, z, 0, 0, 0, 0, 0, 1.0f, 0, 1.0f, 0);
                // Written again after Start, so the facing holds whatever Start leaves in the yaw.
                if (at_tree) e->m_fYaw = facing;
                if (g == 23) {
                    e->m_fYaw = m_vAngle[0] + kPi;
                    e->m_fPitch = m_vAngle[1];
                    e->m_fRoll = m_vAngle[2];
                }
                break;
            case 'P': {
                const ParticleEffectRecord* record = g_pEffectManager->GetParticleRecord(n);
                // A non-zero byte at offset 28 of the record starts an unfixed particle one unit
                // above the tree's base instead of at the origin.
                const bool lifted = record != nullptr && reinterpret_cast<const uint8_t*>(record)[28] != 0;
                const D3DVECTOR at = at_tree  ? D3DVECTOR{x, y, z}
                                     : lifted ? D3DVECTOR{m_fX, m_fHeight + 1.0f, m_fZ}
                                              : D3DVECTOR{0, 0, 0};
                static_cast<JEffectParticle*>(e)->Start(handle, n, at.x, at.y, at.z, 0, 0, 0, 0, 0, 1.0f, -1,
                                                        kTreeEffect, 0, 0, 1.0f, 1.0f, 0);
                break;
            }
            case 'S':
                static_cast<JEffectSkin*>(e)->Start(handle, n, x, y, z, 1.0f, 1.0f, 0);
                break;
            case 'D':
                static_cast<JEffectLightMap*>(e)->Start(handle, n, x, y, z, 0, 0, 1.0f, 0);
                break;
            case 'T':
                static_cast<JEffectTail*>(e)->Start(handle, n, x, y, z, 0, 0, nullptr, m_pModel, 0);
                break;
            case 'C':
                static_cast<JEffectContain*>(e)->Start(
                    handle, static_cast<uint32_t>(n), x, y, z, 0, 0, 1.0f, 0, 0, 0, 0,
                    g == 23 ? 0 : static_cast<int32_t>(m_nType), 1.0f, 1.0f);
                break;
            default:
                break;
        }
        if (!file_first && !at_tree && (letter != 'D' || g != 23)) RegisterEffect(g, h, e);
        // A light map that starts at the tree is filed only in attach mode 4, which lets later
        // updates move it.
        if (at_tree && letter == 'D' && DecalAttachMode(n) == 4) RegisterEffect(g, h, e);
        if (!at_tree && g != 23 && (letter == 'B' || letter == 'M' || letter == 'P')) attach_now();
        if (letter == 'C' && at_tree) {
            e->m_fYaw = facing;
        } else if (letter == 'C' && g != 23) {
            const int placement = PlacementMode(*e);
            // UpdateEffectAttachments passes over placement modes 3 and 4, so such composites get
            // their matrix here, once.
            if (placement == 3 || placement == 4) {
                attach_now();
                if (placement == 4) e->m_fYaw = facing;
            } else {
                // The composite was filed above, so a full update fills its attach matrix, which
                // then gives its position.
                UpdateEffectAttachments();
                e->SetPosition(e->m_matAttach._41, e->m_matAttach._42, e->m_matAttach._43, 0);
            }
        }
    }
    return 1;
}
