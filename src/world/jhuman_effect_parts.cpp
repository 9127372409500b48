// Starting the parts of effect definitions on a character and keeping them at their attachment
// points: the pool entry of the part's kind is placed on a bone, the model root, a height above the
// character, a weapon or the ground, recorded in the handle table of its point and moved there
// every drawn frame.
#include <algorithm>
#include <cstring>
#include <span>

#include "data/item_record.h"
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
#include "world/jmesh.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

// Points 15 and 19 take this as their height when bWater is nonzero, so it must hold the surface
// height at the character before such a call.
float g_fWaterHeight = 0;

namespace {

// Points 0 to 11 are bones, looked up by skin type; from 12 on each point has its own rule in
// PointFrame.
constexpr int kRootPoint = 12;
constexpr int kHalfHeightPoint = 13;
constexpr int kHeadPoint = 14;
constexpr int kWorldPoint = 15;
constexpr int kGroundPoint = 19;
constexpr int kAttachedModelPoint = 23;
// The party mark floats over the head.
constexpr int kPartyMarkPoint = 6;
// The record of mark 0; the others follow it, so mark 2 starts record 103.
constexpr int kPartyMarkRecord = 101;
// A ground-targeted mesh record placed at the aim point.
constexpr int kAimMeshRecord = 947;
constexpr int kFollowingRecordMode = 4;

// Point 19 sits between the two runs but belongs to the ground, so the range has a gap.
bool IsWeaponPoint(int nPoint) {
    return (nPoint >= 16 && nPoint <= 18) || (nPoint >= 20 && nPoint <= 22);
}

// Hand 0 (the right, first weapon part) for 16..18, 1 for 20..22.
int WeaponHand(int nPoint) {
    return nPoint >= 20 ? 1 : 0;
}

// Base, half length and tip.
float WeaponFraction(int nPoint) {
    // Gives 0, 0.5 and 1 for 16, 17 and 18, and the same again for 20, 21 and 22. It only makes
    // sense for weapon points, so callers check IsWeaponPoint first.
    return static_cast<float>((nPoint - 16) % 4) * 0.5f;
}

template <typename Record>
bool Follows(const Record* pRecord) {
    return pRecord != nullptr && pRecord->nAttachMode == kFollowingRecordMode;
}

// Points 15 and 19 follow the character only for a record that asks for it.
bool RecordFollows(char cLetter, int nIndex) {
    // The manager is used without a null test here, so callers must have made sure that it exists.
    const EffectManager& manager = *g_pEffectManager;
    if (cLetter == 'B') return Follows(manager.GetBillRecord(nIndex));
    if (cLetter == 'M') return Follows(manager.GetMeshRecord(nIndex));
    if (cLetter == 'P') return Follows(manager.GetParticleRecord(nIndex));
    if (cLetter == 'D') return Follows(manager.GetDecalRecord(nIndex));
    // Skin, contain and tail parts end here: at points 15 and 19 they stay where they were
    // started.
    return false;
}

bool HoldsPlace(const ContainEffectRecord* pRecord, bool bChild) {
    if (pRecord == nullptr) return false;
    // Mode 0 holds only the children in place; the contain effect itself still follows its point.
    return pRecord->cFollowMode == 3 || pRecord->cFollowMode == 4 || (bChild && pRecord->cFollowMode == 0);
}

// Effects that stay where they were started: mesh records of mode 3, contain records of follow
// modes 3 and 4, and the children of a contain whose record follows by 0, 3 or 4.
bool IsWorldFixed(const JEffect& effect) {
    const EffectManager& manager = *g_pEffectManager;
    if (effect.m_sKind == kEffectKindMesh) {
        const MeshEffectRecord* record = manager.GetMeshRecord(effect.m_nDefIndex);
        if (record != nullptr && record->nAttachMode == 3) return true;
    }
    if (effect.m_sKind == kEffectKindContain &&
        HoldsPlace(manager.GetContainRecord(effect.m_nDefIndex), false))
        return true;
    // Index 0 counts as no parent. Only the direct parent is looked at, so a contain further up
    // does not fix the effect.
    const JEffect* parent = effect.m_nParentIndex > 0 ? manager.GetEffect(effect.m_nParentIndex) : nullptr;
    return parent != nullptr && parent->m_sKind == kEffectKindContain &&
           HoldsPlace(manager.GetContainRecord(parent->m_nDefIndex), true);
}

// D3DX keeps the translation in the fourth row; the rotation and scale in the upper three rows
// stay as they are.
void SetTranslation(D3DXMATRIX* pMatrix, const D3DXVECTOR3& v) {
    pMatrix->_41 = v.x;
    pMatrix->_42 = v.y;
    pMatrix->_43 = v.z;
}

}  // namespace

int JHuman::ArrayIndex() const {
    WorldSceneBase* scene = CurrentSceneBase();
    JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
    if (characters == nullptr || characters->m_pHumans == nullptr) return -1;
    const JHuman* first = characters->m_pHumans.get();
    if (this < first || this >= first + characters->Capacity()) return -1;
    return static_cast<int>(this - first);
}

// The scale is already included: a half height of 1.5 at scale 1.2 gives 3.6. Without a table
// value the mount counts as 2 units high before scaling.
float JHuman::RidingHeight() const {
    const int skin = m_sSecondSkinType;
    const float half = skin >= 0 && skin < kSkinKindCount ? g_SkinKinds[skin].fDefaultHalfHeight : 0.0f;
    return m_fScale * (half > 0 ? 2.0f * half : 2.0f);
}

// The item in the first slot stores the height in tenths, so a level of 18 means 1.8. The
// character's scale is not included; PointFrame multiplies it in.
float JHuman::BodyHeight() const {
    const ItemRecord* body = m_sEquip[0] > 0 ? game_tables::FindItem(m_sEquip[0]) : nullptr;
    return body != nullptr && body->nLevel > 0 ? body->nLevel / 10.0f : 2.0f;
}

D3DXVECTOR3* JHuman::GetWeaponOffset(D3DXVECTOR3* pOut, int nHand, float fLength) const {
    *pOut = D3DXVECTOR3(0, 0, 0);
    // On failure the result stays at the origin, not at the character, so a caller that needs a
    // usable place must check these conditions itself.
    if (m_cLoadState.load() != kModelReady || m_pSkinModel == nullptr || m_sSkinType < 0 ||
        m_sSkinType >= kSkinTypeCount || (nHand != 0 && nHand != 1))
        return pOut;
    const int hand = nHand == 0 ? kRightHand : kLeftHand;
    // Axis 2 means the weapon runs along negative z in its own frame; any other value means
    // positive y.
    const D3DXVECTOR3 along =
        m_cWeaponAxis[hand] == 2 ? D3DXVECTOR3(0, 0, -fLength) : D3DXVECTOR3(0, fLength, 0);
    D3DXVec3TransformCoord(pOut, &along, &m_pSkinModel->m_matWeapon[nHand]);
    return pOut;
}

// Gives the matrix and position of an attachment point for this moment. StartPartAt uses it to
// start an effect and PlaceAttachedEffect to move it, so both agree on where a point lies.
void JHuman::PointFrame(int nPoint, bool bOnMount, int nSkinType, int bWater, D3DXMATRIX* pMatrix,
                        D3DXVECTOR3* pPosition) const {
    const JSkinMesh* model = bOnMount ? m_pSecondModel : m_pSkinModel;
    // The feet are the starting place, and m_fHeightOffset is not included. Cases below that find
    // nothing better leave the effect here.
    D3DXVECTOR3 position(m_fX, m_fHeight, m_fZ);
    D3DXMatrixIdentity(pMatrix);
    // RidingHeight already contains m_fScale while BodyHeight does not, so only the second is
    // multiplied.
    const float height = bOnMount ? RidingHeight() : m_fScale * BodyHeight();
    if (nPoint >= 0 && nPoint < kRootPoint) {
        // Each bone is a 16-bit number at twice the point's index, so point 3 reads bytes 6 and 7.
        // A skin type outside the table leaves -1, which leads to the fallback at the feet.
        int16_t bone = -1;
        if (nSkinType >= 0 && nSkinType < kBodyShapeCount)
            std::memcpy(&bone, g_BodyShapeBones[nSkinType].byData + 2 * nPoint, sizeof(bone));
        // A bone the skeleton does not have leaves the effect at the character's feet.
        if (model != nullptr && bone >= 0 && static_cast<size_t>(bone) < model->m_Bones.size()) {
            // The matrices are kept per detail level, so the one for the model's present level is
            // read.
            const int level = std::clamp<int>(model->m_cLevel, 0, kSkinLevels - 1);
            *pMatrix = model->m_Bones[static_cast<size_t>(bone)].matComposed[level];
            *pPosition = D3DXVECTOR3(pMatrix->_41, pMatrix->_42, pMatrix->_43);
            // The bone carries the model's scale; the effect keeps its own size.
            const float factor = m_fScale * GetScaleFactor(nSkinType, 0);
            // Only the 3x3 part is divided, so the effect stays on the bone and loses just the
            // size. The test for a positive factor also prevents a division by zero.
            if (factor > 0 && factor != 1.0f) {
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column) pMatrix->m[row][column] /= factor;
            }
            // Leaving here keeps the bone's translation; the common ending would overwrite it with
            // the feet.
            return;
        }
    } else if (nPoint == kRootPoint) {
        // Only the rotation and scale of this matrix survive, since the ending puts the
        // character's own position into the translation row.
        if (model != nullptr) *pMatrix = model->m_matAttach;
    } else if (nPoint == kHalfHeightPoint) {
        position.y += height * 0.5f;
    } else if (nPoint == kHeadPoint) {
        position.y += height;
    } else if (nPoint == kWorldPoint || nPoint == kGroundPoint) {
        if (bWater) position.y = g_fWaterHeight;
    } else if (IsWeaponPoint(nPoint)) {
        const int hand = WeaponHand(nPoint);
        // With a trail length of 1.2, point 17 lies 0.6 along the weapon and point 18 at 1.2,
        // measured in the weapon's own frame.
        GetWeaponOffset(&position, hand, m_fTrailLength[hand] * WeaponFraction(nPoint));
        if (m_pSkinModel != nullptr) *pMatrix = m_pSkinModel->m_matWeapon[hand];
    } else if (nPoint == kAttachedModelPoint) {
        if (m_pAttachedModel != nullptr)
            position = m_pAttachedModel->m_vPosition;
        else
            position.y += 2 * m_fScale;
    }
    SetTranslation(pMatrix, position);
    *pPosition = position;
}

// Exactly one of the two points may be given, the other being kAttachNone; with both or neither
// the part is refused. The outputs are written only on success.
bool JHuman::ResolvePartPlace(int nBodyPoint, int nMountPoint, int* pPoint, bool* pOnMount) const {
    if (ReadyModel() == nullptr) return false;
    if (nBodyPoint == kAttachNone) {
        if (nMountPoint < 0 || nMountPoint >= kAttachPointCount || m_pSecondModel == nullptr ||
            m_pSecondModel->m_bLoading.load() != 0)
            return false;
        *pPoint = nMountPoint;
        *pOnMount = true;
        return true;
    }
    if (nMountPoint != kAttachNone || nBodyPoint < 0 || nBodyPoint >= kAttachPointCount) return false;
    int point = nBodyPoint;
    // For these skins the two bone points become heights: 7 turns into half the body height (13)
    // and 6 into the full height (14).
    if (IsUnarmedSkin51(m_sSkinType)) {
        if (point == 7)
            point = kHalfHeightPoint;
        else if (point == 6)
            point = kHeadPoint;
    }
    *pPoint = point;
    *pOnMount = false;
    return true;
}

int JHuman::StartEffectPart(int nEffectId, int nPart, int nPartIndex, int nBodyPoint, int nMountPoint,
                            int bPriority, float fScale, float fOffsetScale, JHuman* pTarget,
                            const D3DXVECTOR3* pPlace) {
    const EffectDefinition* definition =
        g_pEffectManager != nullptr && nEffectId >= 1 ? g_pEffectManager->GetDefinition(nEffectId) : nullptr;
    // Ids start at 1, so an id of 0 or less has no definition and ends here, before the part index
    // is used on the definition's array.
    if (definition == nullptr || nPart < 0 || nPart >= kEffectParts) return 0;
    const char letter = definition->cPartKind[nPart];
    // A given place goes past the separate contain and particle starters and straight to
    // StartPartAt. Particles get no target on either path.
    if (pPlace != nullptr)
        return StartPartAt(letter, nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale,
                           letter == 'P' ? nullptr : pTarget, nullptr, pPlace);
    if (letter == 'C')
        return StartContainPart(nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale,
                                pTarget);
    if (letter == 'P')
        return StartParticlePart(nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale);
    return StartPartAt(letter, nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale, pTarget);
}

int JHuman::StartContainPart(int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority, float fScale,
                             float fOffsetScale, JHuman* pTarget) {
    return StartPartAt('C', nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale, pTarget);
}

int JHuman::StartParticlePart(int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority, float fScale,
                              float fOffsetScale) {
    return StartPartAt('P', nPartIndex, nBodyPoint, nMountPoint, bPriority, fScale, fOffsetScale, nullptr);
}

// The common starter for all part kinds: it resolves the point, takes a pool entry, places it,
// starts it by its letter and records the handle if the effect is to be moved or stopped with the
// character.
int JHuman::StartPartAt(char cLetter, int nPartIndex, int nBodyPoint, int nMountPoint, int bPriority,
                        float fScale, float fOffsetScale, JHuman* pTarget, int32_t* pHandle,
                        const D3DXVECTOR3* pPlace) {
    const int group = EffectManager::GroupOfLetter(cLetter);
    // A negative record index names no record of any table.
    if (g_pEffectManager == nullptr || group < 0 || nPartIndex < 0) return 0;
    int point = 0;
    bool on_mount = false;
    // The point is settled before a pool entry is taken, so a refused point leaves the pool
    // untouched.
    if (!ResolvePartPlace(nBodyPoint, nMountPoint, &point, &on_mount)) return 0;

    // A priority part ranks 3 above the character's usual value when a pool entry is requested.
    const auto priority = static_cast<int8_t>(m_byPriority + (bPriority ? 3 : 0));
    int32_t handle = -1;
    JEffect* effect = g_pEffectManager->AcquireEffect(group, &handle, priority);
    if (effect == nullptr) return 0;
    effect->m_cVehicleKey = static_cast<uint8_t>(m_cVehicleKey);
    effect->m_nAttachPoint = point;

    // A given place switches following off for every point. Otherwise points up to the head, the
    // weapons and the attached model follow without asking, and only 15 and 19 depend on the
    // record.
    const bool follows =
        pPlace == nullptr &&
        (point <= kHeadPoint || IsWeaponPoint(point) || point == kAttachedModelPoint ||
         ((point == kWorldPoint || point == kGroundPoint) && RecordFollows(cLetter, nPartIndex)));
    D3DXMATRIX matrix;
    D3DXVECTOR3 at;
    // The skin type must belong to the same model as on_mount, because it selects the bone table.
    // Water is not considered at the start; a following ground effect is put on the surface by the
    // next UpdateEffectPositions.
    PointFrame(point, on_mount, on_mount ? m_sSecondSkinType : m_sSkinType, 0, &matrix, &at);
    if (pPlace != nullptr) {
        at = *pPlace;
    } else if (IsWeaponPoint(point)) {
        const int hand = WeaponHand(point);
        effect->m_sWeaponPose = m_cWeaponAxis[hand == 0 ? kRightHand : kLeftHand];
        effect->m_matAttach2 = matrix;
        effect->m_fWeaponPoint = m_fTrailLength[hand] * WeaponFraction(point);
    } else if (follows && point != kAttachedModelPoint) {
        // A point on the attached model gets no matrix here; it starts from its position alone
        // until PlaceAttachedEffect first fills the matrix in.
        effect->m_matAttach = matrix;
        effect->m_bAttachReady = 1;
    }
    bool aimed = false;
    // An aim point of three zeros counts as not set, and the record then starts at the character
    // like any other.
    if (pPlace == nullptr && cLetter == 'M' && nPartIndex == kAimMeshRecord &&
        (point == kWorldPoint || point == kGroundPoint) &&
        (m_vAimPoint[0] != 0 || m_vAimPoint[1] != 0 || m_vAimPoint[2] != 0)) {
        at = D3DXVECTOR3(m_vAimPoint[0], m_vAimPoint[1], m_vAimPoint[2]);
        aimed = true;
    }

    int started = 0;
    switch (cLetter) {
        case 'B':
            started = static_cast<JEffectBillBoard*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z, 0,
                                                                    0, fOffsetScale, 0, fScale, 0);
            break;
        case 'M':
            started = static_cast<JEffectMesh*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z, 0, 0, 0,
                                                               0, 0, fOffsetScale, 0, fScale, 0);
            break;
        case 'S':
            started = static_cast<JEffectSkin*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z,
                                                               fOffsetScale, fScale, 0);
            break;
        case 'D':
            // Light maps are given only fScale; the offset scale has no part in their start.
            started = static_cast<JEffectLightMap*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z, 0, 0,
                                                                   fScale, 0);
            break;
        case 'C': {
            auto* contain = static_cast<JEffectContain*>(effect);
            // The target is stored after a successful start, as its index in the scene's array, so
            // a target outside that array is stored as -1.
            started = contain->Start(handle, static_cast<uint32_t>(nPartIndex), at.x, at.y, at.z, 0, 0,
                                     fOffsetScale, 0, 0, 0, 0, 0, fScale, 1.0f);
            if (started && pTarget != nullptr)
                contain->m_sTargetIndex = static_cast<int16_t>(pTarget->ArrayIndex());
            break;
        }
        case 'P':
            started =
                static_cast<JEffectParticle*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z, 0, 0, 0, 0,
                                                             0, fOffsetScale, -1, 0, 0, 0, fScale, 1.0f, 0);
            break;
        // A tail takes this character and the model it hangs on, and neither of the two scales.
        case 'T':
            started =
                static_cast<JEffectTail*>(effect)->Start(handle, nPartIndex, at.x, at.y, at.z, 0, 0, this,
                                                         on_mount ? m_pSecondModel : m_pSkinModel, 0);
            break;
        default:
            break;
    }
    if (!started) {
        // A failed start resets the entry it took. Nothing has been recorded yet, and pHandle has
        // not been written.
        effect->Reset();
        return 0;
    }
    if (aimed) m_sAimEffect = static_cast<int16_t>(handle);
    // A placed part stays at its point but is recorded like an attached one, so that removing the
    // definition and the character's resets stop it.
    if (pPlace != nullptr) effect->m_bPlaced = 1;
    // A part that neither follows nor was given a place is not recorded, so UpdateEffectPositions
    // does not move it and it stays where it started.
    if (follows || pPlace != nullptr)
        AttachEffectHandle(point, static_cast<int16_t>(handle), on_mount ? 1 : 0);
    if (pHandle != nullptr) *pHandle = handle;
    return 1;
}

// Only weapon points are accepted. The value reaches contain parts alone, as their colour; the
// other kinds ignore it.
int16_t JHuman::StartSetPart(char cLetter, int nRecord, int nPoint, uint32_t dwValue) {
    int32_t handle = -1;
    if (!IsWeaponPoint(nPoint) ||
        !StartPartAt(cLetter, nRecord, nPoint, kAttachNone, 0, 1.0f, 1.0f, nullptr, &handle))
        return kNoHandle;
    JEffect* effect = g_pEffectManager->GetEffect(handle);
    // A set's particles keep their own colours: the tint is white whatever the set's value.
    if (cLetter == 'P') static_cast<JEffectParticle*>(effect)->SetColour(0xFFFFFFFF);
    if (cLetter == 'C') static_cast<JEffectContain*>(effect)->m_dwColour = dwValue;
    return static_cast<int16_t>(handle);
}

int16_t JHuman::StartWeaponMeshEffect(int nRecord, int nPoint, uint32_t dwColour, float fScale) {
    if (g_pEffectManager == nullptr || nRecord < 0 || !IsWeaponPoint(nPoint) || ReadyModel() == nullptr)
        return kNoHandle;
    if (const WorldFieldState* world = CurrentWorldField()) {
        if (world->m_cBattleState >= 1 && world->m_cBattleState <= 5) return kNoHandle;
    }
    const int hand = WeaponHand(nPoint);
    float length = m_fTrailLength[hand];
    if (length == 0 && g_pMeshManager != nullptr) {
        const int mesh_type = m_PartRecord.wMesh[kFirstWeaponEntry + hand];
        const JMesh* mesh =
            mesh_type > 0 && mesh_type < kMeshTableSize ? g_pMeshManager->GetMesh(mesh_type, 0) : nullptr;
        if (mesh != nullptr) length = 0.7f * mesh->m_fSize * 0.5f;
    }
    int32_t handle = -1;
    auto* effect = static_cast<JEffectMesh*>(
        g_pEffectManager->AcquireEffect(kEffectGroupMesh, &handle, static_cast<int8_t>(m_byPriority)));
    if (effect == nullptr) return kNoHandle;
    effect->m_cVehicleKey = static_cast<uint8_t>(m_cVehicleKey);
    effect->m_nAttachPoint = nPoint;
    effect->m_sWeaponPose = m_cWeaponAxis[hand == 0 ? kRightHand : kLeftHand];
    effect->m_matAttach2 = m_pSkinModel->m_matWeapon[hand];
    effect->m_fWeaponPoint = length * WeaponFraction(nPoint);
    D3DXVECTOR3 at;
    GetWeaponOffset(&at, hand, effect->m_fWeaponPoint);
    if (!effect->Start(handle, nRecord, at.x, at.y, at.z, 0, 0, 0, 0, 0, 1.0f, 0, fScale, 0)) {
        effect->Reset();
        return kNoHandle;
    }
    effect->m_bItemGlow = 1;
    effect->SetColour(dwColour);
    AttachEffectHandle(nPoint, static_cast<int16_t>(handle), 0);
    return static_cast<int16_t>(handle);
}

// The entry comes as a pointer so that the handle of an effect that has ended can be cleared in
// the table itself.
void JHuman::PlaceAttachedEffect(int nPoint, int16_t* pEntry, int nSkinType, int bOnMount, int bWater) {
    JEffect* effect = g_pEffectManager != nullptr ? g_pEffectManager->GetEffect(*pEntry) : nullptr;
    if (effect == nullptr) return;
    // The flag is tested before anything else, so a finished entry is dropped and not moved.
    if (effect->m_bFree) {
        *pEntry = kNoHandle;
        return;
    }
    // Placed parts and those their records fix in the world keep their position, so no frame is
    // worked out for them.
    if (effect->m_bPlaced || IsWorldFixed(*effect)) return;
    D3DXMATRIX matrix;
    D3DXVECTOR3 at;
    PointFrame(nPoint, bOnMount != 0, nSkinType, bWater, &matrix, &at);
    if (IsWeaponPoint(nPoint))
        effect->m_matAttach2 = matrix;
    else
        effect->m_matAttach = matrix;
    effect->m_bAttachReady = 1;
    // The matrix is stored before the position is set, so both describe the same moment.
    effect->SetPosition(at.x, at.y, at.z, 0);
}

namespace {

// Whether a point's list holds a handle at all (an entry of 0 or more): most lists of most
// characters are empty, every entry negative, and the AND of all entries keeps the sign bit only
// then; over a whole list that is a few vector operations.
template <size_t N>
bool HoldsHandle(const int16_t (&entries)[N]) {
    int16_t all = -1;
    // For entries -1, 5, -1 the result is 5, which is not negative, so the list holds a handle.
    // With -1 throughout, it stays -1.
    for (int16_t entry : entries) all = static_cast<int16_t>(all & entry);
    return all >= 0;
}

}  // namespace

void JHuman::UpdateEffectPositions(int bWater, int bKeepGround) {
    if (g_pEffectManager == nullptr || ReadyModel() == nullptr) return;
    for (int point = 0; point < kHumanEffectPoints; ++point) {
        // Without bKeepGround the ground point is skipped for the body and the mount alike, and
        // its effects stay where they are.
        if (point == kGroundPoint && !bKeepGround) continue;
        if (HoldsHandle(m_EffectHandles[point])) {
            for (int16_t& entry : m_EffectHandles[point])
                if (entry >= 0) PlaceAttachedEffect(point, &entry, m_sSkinType, 0, bWater);
        }
        // The mount has its own table, and its handles are placed by the mount's skin type because
        // the bone numbers differ by skin.
        if (m_pSecondModel == nullptr || !HoldsHandle(m_SecondEffectHandles[point])) continue;
        for (int16_t& entry : m_SecondEffectHandles[point])
            if (entry >= 0) PlaceAttachedEffect(point, &entry, m_sSecondSkinType, 1, bWater);
    }
    // The middle, the head and the attached model carry even the effects their records fix in the
    // world.
    for (int point : {kHalfHeightPoint, kHeadPoint, kAttachedModelPoint}) {
        // Table 0 is the body's and table 1 the mount's. This second pass handles only the effects
        // that PlaceAttachedEffect has just skipped as fixed in the world.
        for (int table = 0; table < 2; ++table) {
            if (table == 1 && m_pSecondModel == nullptr) continue;
            if (table == 0 ? !HoldsHandle(m_EffectHandles[point])
                           : !HoldsHandle(m_SecondEffectHandles[point]))
                continue;
            const std::span<int16_t> entries = table == 0 ? std::span<int16_t>(m_EffectHandles[point])
                                                          : std::span<int16_t>(m_SecondEffectHandles[point]);
            for (int16_t& entry : entries) {
                if (entry < 0) continue;
                JEffect* effect = g_pEffectManager->GetEffect(entry);
                // A handle without an effect is passed over and kept; only an entry marked as free
                // is cleared.
                if (effect == nullptr) continue;
                if (effect->m_bFree) {
                    entry = kNoHandle;
                } else if (!effect->m_bPlaced && IsWorldFixed(*effect)) {
                    D3DXMATRIX matrix;
                    D3DXVECTOR3 at;
                    PointFrame(point, table == 1, table == 0 ? m_sSkinType : m_sSecondSkinType, bWater,
                               &matrix, &at);
                    // Only the position is carried along. The matrix worked out above is not
                    // stored, so the effect does not turn with the character.
                    effect->SetPosition(at.x, at.y, at.z, 0);
                }
            }
        }
    }
}

void JHuman::SetPartyMarkEffect(int nMark) {
    // The old mark goes first in every case, so a negative mark simply removes it.
    StopPoolEffect(m_sPartyMarkEffect);
    m_sPartyMarkEffect = kNoHandle;
    if (nMark < 0 || g_pEffectManager == nullptr || ReadyModel() == nullptr) return;
    int32_t handle = -1;
    auto* mark = static_cast<JEffectBillBoard*>(
        g_pEffectManager->AcquireEffect(kEffectGroupBillboard, &handle, static_cast<int8_t>(m_byPriority)));
    if (mark == nullptr) return;
    D3DXMATRIX matrix;
    D3DXVECTOR3 at;
    PointFrame(kPartyMarkPoint, false, m_sSkinType, 0, &matrix, &at);
    mark->m_nAttachPoint = kPartyMarkPoint;
    // The matrix is filled in before the start, so the mark is complete at the bone from the
    // beginning.
    mark->m_matAttach = matrix;
    mark->m_bAttachReady = 1;
    if (!mark->Start(handle, kPartyMarkRecord + nMark, at.x, at.y, at.z, 0, 0, 1.0f, 0, 1.0f, 0)) {
        mark->Reset();
        return;
    }
    m_sPartyMarkEffect = static_cast<int16_t>(handle);
    // Recording the handle at the point lets UpdateEffectPositions carry the mark along; the
    // separate member lets the next call stop it.
    AttachEffectHandle(kPartyMarkPoint, m_sPartyMarkEffect, 0);
}

// SetPartyMarkEffect hands over whatever it has stored, kNoHandle included, and the handle is not
// tested here.
void JHuman::StopPoolEffect(int16_t sHandle) {
    if (g_pEffectManager == nullptr) return;
    EffectManager::StopEffect(g_pEffectManager->GetEffect(sHandle));
}
