// Starting one child of a composite effect: an effect of the child's kind is taken from the pool,
// linked to the composite, given its position, facing and colour, started through its class and,
// where it follows a character or a map object, recorded with that owner.
#include <algorithm>
#include <cmath>

#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_lightmap.h"
#include "effect/jeffect_mesh.h"
#include "effect/jeffect_particle.h"
#include "effect/jeffect_skin.h"
#include "effect/jeffect_tail.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jtree.h"
#include "world/world_scene_base.h"

using namespace effect_common;

namespace {

// Where a child starts, by the composite's attachment point.
enum class Row { kWorld, kBody, kOwnerPosition, kRightWeapon, kLeftWeapon, kOther };

// The world test comes first and overrides the point ranges below it. Flag 1 sends 'B', 'S' and
// 'M' to the world row, but 'D' and 'P' go there for any positive flag: at point 5 with flag 2 a
// mesh is kBody and a decal is kWorld. Tails reach the world row only through points 15 and 19.
// With a second model the weapon points fall through to kOther.
Row RowOf(char letter, int point, int8_t world, bool second_model) {
    const bool world_row = point == 15 || point == 19 ||
                           ((letter == 'B' || letter == 'S' || letter == 'M') && world == 1) ||
                           ((letter == 'D' || letter == 'P') && world > 0) || (letter == 'P' && point < 0);
    if (world_row) return Row::kWorld;
    if (point >= 0 && point <= 14) return Row::kBody;
    if (point == 23) return Row::kOwnerPosition;
    if (!second_model && point >= 16 && point <= 18) return Row::kRightWeapon;
    if (!second_model && point >= 20 && point <= 22) return Row::kLeftWeapon;
    return Row::kOther;
}

// The record's attach mode and view distance (0 or less: 80) of a child kind; false when the
// record number is outside its table.
struct ChildRecord {
    int32_t nAttachMode = 0;
    float fViewDistance = 0;
    uint8_t byColourSource = 0;
    // Set for billboards, meshes and particles. Decals, skins and tails leave it false and so are
    // not culled by view distance in StartChild.
    bool bViewChecked = false;
};

bool LookupChild(char letter, int32_t index, ChildRecord* out) {
    const EffectManager& m = *g_pEffectManager;
    switch (letter) {
        case 'B':
            if (const BillEffectRecord* r = m.GetBillRecord(index)) {
                *out = {r->nAttachMode, r->fViewDistance, r->byColourSource, true};
                return true;
            }
            return false;
        case 'M':
            if (const MeshEffectRecord* r = m.GetMeshRecord(index)) {
                *out = {r->nAttachMode, r->fViewDistance, r->byColourSource, true};
                return true;
            }
            return false;
        case 'P':
            if (const ParticleEffectRecord* r = m.GetParticleRecord(index)) {
                *out = {r->nAttachMode, r->fViewDistance, r->byColourSource, true};
                return true;
            }
            return false;
        case 'D':
            if (const DecalEffectRecord* r = m.GetDecalRecord(index)) {
                // The colour source stays 0 here, which is why a decal does not inherit the
                // composite's colour further down.
                out->nAttachMode = r->nAttachMode;
                return true;
            }
            return false;
        case 'S':
            return m.GetSkinRecord(index) != nullptr;
        case 'T':
            return m.GetTailRecord(index) != nullptr;
        default:
            return false;
    }
}

// The point along a weapon: (0, t, 0), or (0, 0, -t) for a hand of weapon kind 2, through the
// model's matrix of that hand.
D3DVECTOR WeaponOffset(const JHuman& owner, int hand, float t) {
    const JSkinMesh* model = owner.m_pSkinModel;
    // Gives a zero offset when there is no model, when the skin type is out of range or when the
    // hand is not 0 or 1, so the matrix array is not read out of bounds.
    if (model == nullptr || owner.m_sSkinType < 0 || owner.m_sSkinType >= kSkinTypeCount || hand < 0 ||
        hand > 1)
        return {};
    const D3DVECTOR along = owner.m_cWeaponAxis[hand] == 2 ? D3DVECTOR{0, 0, -t} : D3DVECTOR{0, t, 0};
    return TransformPoint(along, model->m_matWeapon[hand]);
}

}  // namespace

int JEffectContain::StartChild(const ContainEffectRecord& record, int k, const D3DVECTOR& vBase,
                               DWORD dwDelay, const D3DVECTOR& vRandom, JHuman* pOwner, int bSecondModel) {
    const char letter = record.cChildKind[k];
    const int32_t index = record.nChildIndex[k];
    const int group = letter == 'C' ? -1 : EffectManager::GroupOfLetter(letter);
    ChildRecord child_record;
    if (group < 0 || index < 0 || !LookupChild(letter, index, &child_record)) return 1;
    D3DVECTOR position;
    GetPosition(&position);
    if (child_record.bViewChecked) {
        const float view = child_record.fViewDistance > 0 ? child_record.fViewDistance : 80.0f;
        if (EyeDistanceSq(position) > view * view) return 1;
    }
    const int point = m_nAttachPoint;
    const Row row = RowOf(letter, point, m_bWorldEffect, bSecondModel != 0);
    const bool needs_owner =
        letter != 'T' && (row == Row::kOwnerPosition || row == Row::kRightWeapon || row == Row::kLeftWeapon);
    if (needs_owner && pOwner == nullptr) return 1;

    int32_t handle = -1;
    JEffect* child = g_pEffectManager->AcquireEffect(group, &handle, m_cPriority);
    if (child == nullptr) return letter == 'T' ? 0 : 1;

    // What every child takes from the composite.
    child->m_nAttachPoint = point;
    child->m_nParentIndex = m_nPoolIndex;
    child->m_cParentSlot = static_cast<uint8_t>(k);
    child->m_cVehicleKey = m_cVehicleKey;
    if (letter != 'T') {
        child->m_sMapObjIndex = m_sMapObjIndex;
        child->m_sMapObjSubIndex = m_sMapObjSubIndex;
        child->m_cMapObjRow = m_cMapObjRow;
        child->m_cMapObjColumn = m_cMapObjColumn;
        child->m_byBlockX = m_byBlockX;
        child->m_byBlockZ = m_byBlockZ;
    }
    m_sChildHandles[k] = static_cast<int16_t>(handle);
    if (letter != 'T') {
        child->m_fOwnerScale = m_fOwnerScale;
        child->m_nScaleMode = m_nScaleMode;
    }
    if (letter == 'S') child->m_fYaw = m_fYaw;
    if (letter == 'S' || letter == 'M' || letter == 'P') {
        child->m_fPitch = m_fPitch;
        child->m_fRoll = m_fRoll;
    }
    if (letter == 'M') {
        if (m_bWorldEffect != 0) {
            child->m_bWorldEffect = 1;
            child->m_fYaw = m_fYaw;
        }
    } else if (letter == 'P') {
        child->m_bWorldEffect = m_bWorldEffect;
    } else if (m_bWorldEffect > 0) {
        child->m_bWorldEffect = m_bWorldEffect;
    }

    // Facing before the start.
    const int follow = record.cFollowMode;
    const int mode = child_record.nAttachMode;
    const float map_angle = GetMapObjectAngle();
    auto owner_facing = [&](float fallback) { return OwnerFacing(*this, pOwner, fallback); };
    if (letter != 'S' && letter != 'T') {
        if ((letter == 'M' || letter == 'P') && mode == 0) child->m_fYaw = m_fYaw;
        if (letter == 'D' && mode != 0) child->m_fYaw = owner_facing(child->m_fYaw);
        if (follow == 0 || (follow == 3 && letter != 'B')) {
            child->m_matAttach = m_matAttach;
            child->m_matAttach2 = m_matAttach2;
            child->SetPosition(position.x, position.y, position.z, 0);
            if (follow == 0 && (mode == 2 || mode == 4)) {
                if (letter == 'M' && map_angle != kNoMapAngle)
                    child->m_fYaw = map_angle;
                else if (pOwner != nullptr)
                    child->m_fYaw = pOwner->Facing();
            }
        }
        if (follow == 1 || follow == 2) child->m_fYaw = m_fYaw;
        if ((follow == 2 && letter != 'P') || (follow == 4 && letter == 'D'))
            child->SetPosition(position.x, position.y, position.z, 0);
        if (letter == 'P') {
            if (follow == 4 && mode == 2) child->m_fYaw = owner_facing(child->m_fYaw);
            if (m_bWorldEffect == 1) child->m_fYaw = m_fYaw;
        }
    }

    // The start position and whether the child is recorded with the owner.
    const D3DVECTOR child_offset = {record.fChildOffsetX[k], record.fChildOffsetY[k],
                                    record.fChildOffsetZ[k]};
    const D3DVECTOR P = Add(vBase, child_offset);
    const D3DVECTOR P_random = Add(P, vRandom);
    D3DVECTOR at = P;
    bool attach = false;
    int hand = -1;  // weapon placement of that hand
    bool place_after_start = false;
    int8_t child_byte = record.cChildByte[k];
    const int8_t byte_arg = row == Row::kOwnerPosition ? int8_t{0} : child_byte;
    const D3DVECTOR owner_point =
        pOwner != nullptr ? D3DVECTOR{pOwner->m_fX, pOwner->m_fHeight + pOwner->m_fHeightOffset, pOwner->m_fZ}
                          : D3DVECTOR{};
    const D3DVECTOR own_position = child->m_vPosition;
    switch (row) {
        case Row::kWorld:
            if (letter == 'B')
                at = child_byte >= 2 ? m_vChildPoint : P;
            else if (letter == 'M' || letter == 'P')
                at = child_byte == 2 ? m_vChildPoint : P;
            else
                at = P_random;
            attach = (letter == 'B' || letter == 'M' || letter == 'P' || letter == 'D') && mode == 4;
            break;
        case Row::kBody:
            attach = true;
            if (letter == 'B')
                at = position;
            else if (letter == 'S')
                at = follow > 0 ? D3DVECTOR{} : P_random;
            else if (letter == 'M' || letter == 'D')
                at = own_position;
            else if (letter == 'P')
                at = follow > 0 ? D3DVECTOR{} : P;
            break;
        case Row::kOwnerPosition:
            at = owner_point;
            break;
        case Row::kRightWeapon:
        case Row::kLeftWeapon:
            hand = row == Row::kRightWeapon ? 1 : 0;
            if (letter == 'S') {
                at = P_random;
                hand = -1;
            } else {
                attach = true;
                place_after_start = letter == 'M' || letter == 'D';
            }
            break;
        case Row::kOther:
            at = letter == 'S' || letter == 'D' ? P_random : P;
            break;
    }
    if (letter == 'T') {
        attach = row != Row::kWorld && pOwner != nullptr;
        at = attach ? D3DVECTOR{} : P_random;
        hand = -1;
    }
    auto weapon_placement = [&]() {
        child->m_fWeaponPoint = m_fWeaponPoint;
        if (pOwner->m_sSkinType >= 0 && pOwner->m_pSkinModel != nullptr)
            child->m_matAttach2 = pOwner->m_pSkinModel->m_matWeapon[hand];
        const D3DVECTOR weapon = WeaponOffset(*pOwner, hand, m_fWeaponPoint);
        child->SetPosition(weapon.x, weapon.y, weapon.z, 0);
        child->m_sWeaponPose = m_sWeaponPose;
        at = weapon;
    };
    if (hand >= 0 && !place_after_start) weapon_placement();
    // The owner is known to the child before its start, which reads it.
    if (attach && pOwner != nullptr) child->m_sOwnerIndex = m_sOwnerIndex;

    const float size_scale = row == Row::kBody || row == Row::kOther ? m_fSizeScale : 1.0f;
    const bool owner_row = row == Row::kOwnerPosition;
    switch (letter) {
        case 'B':
            static_cast<JEffectBillBoard*>(child)->Start(handle, index, at.x, at.y, at.z, 0, 0,
                                                         m_fOffsetScale, byte_arg, size_scale, dwDelay);
            break;
        case 'S':
            static_cast<JEffectSkin*>(child)->Start(handle, index, at.x, at.y, at.z, m_fOffsetScale, 1.0f,
                                                    dwDelay);
            break;
        case 'M':
            static_cast<JEffectMesh*>(child)->Start(handle, index, at.x, at.y, at.z, 0, 0, 0, 0, 0,
                                                    m_fOffsetScale, byte_arg, size_scale, dwDelay);
            break;
        case 'D':
            static_cast<JEffectLightMap*>(child)->Start(handle, index, at.x, at.y, at.z, 0, 0, m_fOffsetScale,
                                                        dwDelay);
            break;
        case 'P': {
            const bool facing = row == Row::kOther;
            const D3DVECTOR direction =
                facing ? D3DVECTOR{std::sin(m_fYaw), 0, std::cos(m_fYaw)} : D3DVECTOR{};
            const bool first_child = row == Row::kWorld && k == 0 && m_bTravelling && m_sMotionType > 0;
            const bool plain_scales = owner_row || hand >= 0;
            static_cast<JEffectParticle*>(child)->Start(
                handle, index, at.x, at.y, at.z, direction.x, direction.y, direction.z, 0, 0, m_fOffsetScale,
                owner_row ? -1 : m_nPoolIndex, owner_row ? int8_t{0} : m_bWorldEffect,
                owner_row ? int8_t{0} : child_byte, first_child ? 1 : 0, plain_scales ? 1.0f : m_fSizeScale,
                plain_scales ? 1.0f : m_fSpeedScale, dwDelay);
            break;
        }
        case 'T': {
            JHuman* target = nullptr;
            bool started = true;
            if (row != Row::kWorld && m_sTargetIndex >= 0) {
                WorldSceneBase* scene = CurrentSceneBase();
                JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
                if (characters != nullptr && m_sTargetIndex < characters->Capacity())
                    target = characters->GetHuman(m_sTargetIndex);
                else
                    started = false;
            }
            if (started) {
                // The composite's tail value is a number, never a model: the child has no bones of
                // its own.
                const bool world = row == Row::kWorld;
                static_cast<JEffectTail*>(child)->Start(handle, index, at.x, at.y, at.z, 0, 0, target,
                                                        nullptr, world ? 0 : dwDelay);
            }
            break;
        }
        default:
            break;
    }
    if (hand >= 0 && place_after_start) weapon_placement();

    // A child whose class started nothing is not recorded anywhere.
    if (attach && !child->m_bFree) {
        if (pOwner != nullptr) {
            pOwner->AttachEffectHandle(point, static_cast<int16_t>(handle), bSecondModel);
            child->m_sOwnerIndex = m_sOwnerIndex;
            child->m_nAttachPoint = point;
        } else if (auto* tree = dynamic_cast<JTree*>(FindMapObject())) {
            // Filed under the composite's point like the tree's own effects: a full point gives
            // up its first effect that is no item glow.
            tree->RegisterEffect(point, static_cast<int16_t>(handle), child);
        }
    }

    if (letter == 'B' && static_cast<JEffectBillBoard*>(child)->m_sBillType == kBillFlat && mode != 0 &&
        (row == Row::kWorld || row == Row::kBody))
        child->m_fYaw = owner_facing(child->m_fYaw);
    if (letter == 'B' && static_cast<JEffectBillBoard*>(child)->m_sBillType == kBillFlat &&
        ((row == Row::kOther && mode != 0) || row == Row::kOwnerPosition))
        child->m_fYaw = m_fYaw;

    m_bChildrenLive = 1;
    // An entry its class left free keeps nothing of this composite for its next user.
    if (!child->m_bFree) child->m_bStartedByParent = 1;
    m_bSpawned[k] = 1;

    const uint32_t colour = record.dwChildColour[k];
    const uint32_t inherited = child_record.byColourSource != 0 ? m_dwColour : 0;
    switch (letter) {
        case 'B': {
            auto* bill = static_cast<JEffectBillBoard*>(child);
            bill->m_vRandomOffset = Add(bill->m_vRandomOffset, vRandom);
            if (m_nDefIndex == 11) bill->m_fYaw = m_fYaw;
            if (colour != 0)
                bill->m_dwFixedColour = colour;
            else if (child_record.byColourSource != 0)
                bill->m_dwFixedColour = inherited;
            break;
        }
        case 'M': {
            auto* mesh = static_cast<JEffectMesh*>(child);
            mesh->m_vRandomOffset = Add(mesh->m_vRandomOffset, vRandom);
            if (colour != 0)
                mesh->SetColour(colour);
            else if (child_record.byColourSource != 0)
                mesh->SetColour(inherited);
            break;
        }
        case 'D':
            if (colour != 0) static_cast<JEffectLightMap*>(child)->SetColour(colour);
            break;
        case 'P':
            if (colour != 0)
                static_cast<JEffectParticle*>(child)->SetColour(colour);
            else if (child_record.byColourSource != 0)
                static_cast<JEffectParticle*>(child)->SetColour(inherited);
            break;
        default:
            break;
    }
    return 1;
}
