// The character's models: building the body at once or in two steps (the character-load thread
// fills it, the main thread activates it), equipment, the attached model, the mount, body shape,
// tint and shadow.
#include <algorithm>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/shared_rules.h"
#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// Turns a character's equipment into visible models. SetEquip writes items into the part record,
// the skin type and the weapon codes, and the next build reads these, so equipment has to be set
// before the model is built. BuildModel replaces the body in one go, while FinishModelLoad fills a
// body marked as loading and ActivateLoadedModel later clears that mark and applies everything
// that depends on it. The load state and the model's m_bLoading flag are the handover between
// those two steps. The mount, weapon glow, shape and tint are layered on the body afterwards and
// draw on the same stored equipment and scale fields.
constexpr DWORD kShapeEaseMs = 5000;
// Weapon entries of the part record.
constexpr int kRightWeaponEntry = 9;
// The base points of the first and second weapon parts.
constexpr int kFirstWeaponBase = 16;
constexpr int kSecondWeaponBase = 20;
constexpr int kLeftWeaponEntry = 10;
// Handle-table rows of the right and left weapon parts.
constexpr int kRightWeaponPoint = 16;
constexpr int kLeftWeaponPoint = 20;
// A mount is hidden while a buff grants this.
constexpr int kHidesMountAbility = 262;

// Zero and negative ids mean an empty row and give null without a table lookup, so callers test
// the result before using it.
const ItemRecord* Item(int nItemId) {
    return nItemId > 0 ? game_tables::FindItem(nItemId) : nullptr;
}

bool ValidSkin(int nSkinType) {
    return nSkinType >= 0 && nSkinType < kSkinTypeCount;
}

// The model index minus 1 of an item; -1 without a usable one.
int ItemSkinType(int nItemId) {
    // The record counts models from 1: sModel 29 is skin type 28, and sModel 0 gives -1, the same
    // result as a missing item.
    const ItemRecord* item = Item(nItemId);
    const int skin = item != nullptr ? item->sModel - 1 : -1;
    return ValidSkin(skin) ? skin : -1;
}

// Just the low 8 bits are kept, so a flag of 0x0105 gives colour code 5.
uint8_t ColourByte(const ItemRecord& item) {
    return static_cast<uint8_t>(item.nSetFlag & 0xFF);
}

// 0.8 x the bounding radius of a weapon's static mesh (types below 15000); 0 without one.
float WeaponLength(int nMeshType) {
    // The type comes straight from an item record, so it is range-checked before the lookup. With
    // m_fSize 10 the result is 0.8 * 10 * 0.5 = 4.
    if (nMeshType <= 0 || nMeshType >= kMeshTableSize || g_pMeshManager == nullptr) return 0;
    const JMesh* mesh = g_pMeshManager->GetMesh(nMeshType, 0);
    return mesh != nullptr ? 0.8f * mesh->m_fSize * 0.5f : 0;
}

// The own character in the world scene gets the scene; null otherwise.
WorldFieldState* OwnWorldScene(const JHuman& human) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pMyHuman != &human) return nullptr;
    return CurrentWorldField();
}

}  // namespace

// The result is a usable skin index in every case: a pending type is worked out from the body item
// in row 0, and anything out of range falls back to 0.
int JHuman::SkinTypeToBuild() const {
    if (m_sSkinType == kPendingSkinType) return std::max(ItemSkinType(m_sEquip[0]), 0);
    return ValidSkin(m_sSkinType) ? m_sSkinType : 0;
}

void JHuman::ApplyWeaponRenderFlags() {
    JSkinMesh* model = m_pSkinModel;
    if (model == nullptr) return;
    // Both flags are cleared first, so a model that is reused does not keep those of its previous
    // weapon. Types above 5 follow the axis codes from HandKinds, where 2 means wide. Types 0 to 5
    // follow the item kind instead: kind 1006 has its code 2 on the right hand but sets the second
    // flag.
    const int skin = model->m_sSkinType;
    model->m_bWideWeapon[0] = model->m_bWideWeapon[1] = 0;
    if (skin > 5) {
        model->m_bWideWeapon[0] = m_cWeaponAxis[kRightHand] == 2;
        model->m_bWideWeapon[1] = m_cWeaponAxis[kLeftHand] == 2;
        return;
    }
    const ItemRecord* right = Item(m_sEquip[6]);
    if (right == nullptr) return;
    if (right->sKind == 1005) model->m_bWideWeapon[0] = model->m_bWideWeapon[1] = 1;
    if (right->sKind == 1006) model->m_bWideWeapon[1] = 1;
}

void JHuman::SetSpawnTime(DWORD dwNow, int bFirstBuild) {
    // The model's type is preferred because BuildModel calls this before it has stored the built
    // type in m_sSkinType, which may still be pending.
    const int skin = m_pSkinModel != nullptr ? m_pSkinModel->m_sSkinType : m_sSkinType;
    // This case is tested before bFirstBuild, so type 82 without a weapon gets a time one second
    // ahead on every build. For the rest, a first build gets the current time and a rebuild gets
    // 0.
    if (skin == 82 && m_sEquip[6] == 0)
        m_dwSpawnTime = dwNow + 1000;
    else if (bFirstBuild && !(skin == 72 && m_sEquip[6] == 1501))
        m_dwSpawnTime = dwNow;
    else
        m_dwSpawnTime = 0;
}

int JHuman::BuildModel() {
    // Busy covers the whole build, so each way out of this method has to clear it again.
    m_bBusy.store(1);
    const int skin = SkinTypeToBuild();
    m_dwLastActionTime = 0;
    float shape[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float scale = 1.0f;
    uint16_t frame_time = 0;
    DWORD start_time = 0;
    if (m_pSkinModel != nullptr) {
        // A model still marked as loading may be in use by the load thread, so it is neither
        // deleted nor replaced; the caller gets 0 and nothing has been built.
        if (m_pSkinModel->m_bLoading.load() != 0) {
            m_bBusy.store(0);
            return 0;
        }
        // The part scales and frame clock live in the old model and would be lost with it, so they
        // are saved here and written to its replacement further down.
        shape[0] = m_pSkinModel->m_fShapeScale1;
        shape[1] = m_pSkinModel->m_fShapeScale2;
        shape[2] = m_pSkinModel->m_fShapeScale3;
        shape[3] = m_pSkinModel->m_fShapeScale4;
        scale = m_pSkinModel->m_vScale.x;
        frame_time = m_pSkinModel->m_wFrameTime;
        start_time = m_pSkinModel->m_dwStartTime;
        delete m_pSkinModel;
        m_pSkinModel = nullptr;
    }
    // Items whose weapon parts this body does not show.
    if (skin == 26 && m_sEquip[6] == 1438) m_PartRecord.wMesh[kRightWeaponEntry] = 0;
    // The zeros go into the character's own part record, not a copy, so they last until the weapon
    // entries are written again.
    if (skin == 24 && (m_sEquip[6] == 1430 || m_sEquip[6] == 1431) && m_PartRecord.wMesh[0] != 4)
        m_PartRecord.wMesh[kRightWeaponEntry] = m_PartRecord.wMesh[kLeftWeaponEntry] = 0;

    JSkinMesh* model =
        new JSkinMesh(&m_PartRecord, skin, TimeFactor(skin), static_cast<int8_t>(m_cWeaponAxis[kRightHand]),
                      static_cast<int8_t>(m_cWeaponAxis[kLeftHand]), m_sEquip[6]);
    model->Load(m_nId);
    model->SetWeaponTexture();
    model->SetEffectTexture();
    // Has to be cleared before the SetMount call below, which puts the mount off for as long as
    // the body is marked as loading.
    model->m_bLoading.store(0);
    m_pSkinModel = model;
    ApplyWeaponRenderFlags();
    model->CreateSwingTrails(static_cast<int8_t>(m_cWeaponAxis[kRightHand]),
                             static_cast<int8_t>(m_cWeaponAxis[kLeftHand]), m_sEquip[6]);
    SetSwingTrailLengths(skin);
    model->m_fShapeScale1 = shape[0];
    model->m_fShapeScale2 = shape[1];
    model->m_fShapeScale3 = shape[2];
    model->m_fShapeScale4 = shape[3];
    model->m_vScale = D3DXVECTOR3(scale, scale, scale);
    if (shape[0] != 1.0f || shape[1] != 1.0f || shape[2] != 1.0f || shape[3] != 1.0f || scale != 1.0f)
        model->m_bScaled = 1;
    model->m_bOwnColour = 1;

    m_bFirstFrame = 1;
    m_fHeightOffset = 0;
    // Mode -1 puts the mount of row 9 back on without sounds. On the way, SetMount sets the
    // overall scale again from m_fShapeScale, with the rider factor if there is a mount.
    m_bMountPending = static_cast<uint8_t>(SetMount(-1, -1));
    m_dwDeathTime = 0;
    model->SetPosition(m_fX, m_fHeight, m_fZ);
    SetSpawnTime(GameTime(), m_bFirstBuild);

    // The built type is taken before the first motion, which a negative skin type would refuse.
    const bool was_pending = m_sSkinType == kPendingSkinType;
    m_sSkinType = static_cast<int16_t>(skin);
    SetMotion(0);
    // Restored after SetMotion so that the old model's frame position is the one that remains; a
    // frame time of 0 means there is nothing to carry over.
    if (frame_time != 0) {
        model->m_wFrameTime = frame_time;
        model->m_dwStartTime = start_time;
    }
    UpdateWeaponGlow(m_sEquip[6], skin);
    ApplySetEffects(FindCompleteSet());
    // The stored angle and height offset are put back only on a body that already had a real skin
    // type before this build.
    if (!was_pending) {
        SetAngle(m_vAngle[0], m_vAngle[1], m_vAngle[2]);
        model->SetPosition(m_fX, m_fHeight + m_fHeightOffset, m_fZ);
    }
    m_byControl = 0;
    // Cleared only now because SetSpawnTime above needs to know whether this was the first build.
    m_bFirstBuild = 0;
    m_bBusy.store(0);
    return 1;
}

void JHuman::FinishModelLoad() {
    // Both conditions must hold, and the method ends by changing both, so a repeated call does
    // nothing until the character is queued again with a pending type.
    if (m_sSkinType != kPendingSkinType || m_cLoadState.load() != kModelQueued) return;
    m_bBusy.store(1);
    const int skin = SkinTypeToBuild();
    JSkinMesh* model = m_pSkinModel;
    // An existing model is refilled in place and marked as loading before its fields change. A new
    // one is marked before m_pSkinModel points to it, so no reader of that pointer finds it
    // unmarked.
    if (model != nullptr && model->m_bLoading.load() == 0) {
        model->m_bLoading.store(1);
        model->m_Appearance = m_PartRecord;
        model->m_sSkinType = static_cast<int16_t>(skin);
        model->m_cTicksPerKey = TimeFactor(skin);
    } else if (model == nullptr) {
        model = new JSkinMesh(&m_PartRecord, skin, TimeFactor(skin),
                              static_cast<int8_t>(m_cWeaponAxis[kRightHand]),
                              static_cast<int8_t>(m_cWeaponAxis[kLeftHand]), m_sEquip[6]);
        model->m_bLoading.store(1);
        m_pSkinModel = model;
    }
    model->Load(m_nId);
    // Set again so that the mark stands whatever Load left in it; ActivateLoadedModel is what
    // takes it off.
    model->m_bLoading.store(1);
    m_fHeightOffset = 0;
    // The running motion is set aside for ActivateLoadedModel, which resumes it unless another
    // motion was requested meanwhile.
    m_nPrevMotion = m_nMotion;
    m_nMotion = 0;
    if (!g_bShowAll) m_bShown.store(0);
    // The model is marked loading, so the mount only asks to be put on once the model is active.
    m_bMountPending = 1;
    // Despite its name, m_bBuiltOnce carries the first-build flag over to ActivateLoadedModel,
    // which passes it to SetSpawnTime. The flag itself is cleared on the next line, so it could
    // not be read there.
    m_bBuiltOnce = m_bFirstBuild;
    m_bFirstBuild = 0;
    m_sSkinType = static_cast<int16_t>(skin);
    m_bBusy.store(0);
    for (std::atomic<int>& flag : g_bModelsChanged) flag.store(1);
    // Published last: the main thread touches nothing of the model before it reads 1 here.
    m_cLoadState.store(kModelLoaded);
}

void JHuman::ActivateLoadedModel() {
    m_cLoadState.store(kModelReady);
    JSkinMesh* model = m_pSkinModel;
    const DWORD now = GameTime();
    // SetEquip can change the body type between the two steps. A model filled for another type
    // then skips this whole block and stays marked as loading, while motion and shadow are still
    // handled below.
    if (model != nullptr && model->m_sSkinType == m_sSkinType) {
        // Comes first because SetMount refuses to work on a loading body and would only ask to be
        // called again.
        model->m_bLoading.store(0);
        model->SetWeaponTexture();
        model->SetEffectTexture();
        model->m_fShapeScale1 = m_fPartScale[0];
        model->m_fShapeScale2 = m_fPartScale[1];
        model->m_fShapeScale3 = m_fPartScale[2];
        model->m_fShapeScale4 = m_fPartScale[3];
        model->m_vScale = D3DXVECTOR3(m_fShapeScale, m_fShapeScale, m_fShapeScale);
        ApplyWeaponRenderFlags();
        model->CreateSwingTrails(static_cast<int8_t>(m_cWeaponAxis[kRightHand]),
                                 static_cast<int8_t>(m_cWeaponAxis[kLeftHand]), m_sEquip[6]);
        SetSwingTrailLengths(m_sSkinType);
        SetSpawnTime(now, m_bBuiltOnce);
        model->SetPosition(m_fX, m_fHeight + m_fHeightOffset, m_fZ);
        SetAngle(m_vAngle[0], m_vAngle[1], m_vAngle[2]);
        // Runs after the plain scale is set above, because a mount multiplies the rider factor
        // into it. A return of 0 also clears the pending mark.
        if (m_bMountPending) m_bMountPending = static_cast<uint8_t>(SetMount(-1, -1));
        // Immediate mode backdates the ease, so the next UpdateBodyShape jumps to the target
        // instead of growing the body over five seconds.
        SetBodyShape(m_byShape[0], m_byShape[1], m_byShape[2], 1);
        if (m_sSkinType == 28 || m_sSkinType == 35 || m_sSkinType == 90) SetTint(m_byTint);
        if (!m_bHidden || g_bShowAll == 1) m_bShown.store(1);
        ReapplyEffectSlots(now);
        ReapplyWeaponEffects(1);
        UpdateWeaponGlow(m_sEquip[6], m_sSkinType);
        ApplySetEffects(FindCompleteSet());
        SetStance(m_byStance);
        if (m_sSkinType > 5) RemoveEffect(15);
    }
    // A motion requested during loading wins over the one set aside by FinishModelLoad; a negative
    // value means none was requested. It is taken out before the call so that it is not still
    // pending while SetMotion runs.
    if (m_cPendingMotion < 0) {
        SetMotion(m_nPrevMotion, 1);
    } else {
        const int motion = m_cPendingMotion;
        m_cPendingMotion = -1;
        SetMotion(motion, m_bPendingLoop);
    }
    UpdateShadow();
}

void JHuman::SetEquip(int nRow, int nItemId, int nRefine) {
    // The body row is never left empty: taking the body item off puts item 10 in its place.
    if (nRow == 0 && nItemId == 0) nItemId = 10;
    // A row equal to kEquipRows is let through on purpose. It stands for the attached model and
    // has no entry in m_sEquip.
    if (nRow < 0 || nRow > kEquipRows || nItemId < 0 || nItemId >= kItemRecordCount) return;
    if (nRow == kEquipRows) {
        // Items 100 to 102 become kinds 1 to 3. Any other id, such as 0 giving -99, just removes
        // the attached model.
        SetAttachedModel(nItemId - 99);
        return;
    }
    if (nItemId == 0) {
        // The effects on the taken-off item's attachment group end with it.
        const ItemRecord* old = Item(m_sEquip[nRow]);
        // The kind must be read before the row is overwritten below. Kinds 1001, 1006 and 1007 use
        // the right weapon point, and all others, including an already empty row, use the left.
        const int kind = old != nullptr ? old->sKind : 0;
        const int point = kind == 1001 || kind == 1006 || kind == 1007 ? kRightWeaponPoint : kLeftWeaponPoint;
        StopHandles(m_EffectHandles[point], kHumanEffectHandles);
    }
    m_sEquip[nRow] = static_cast<int16_t>(nItemId);
    const ItemRecord* item = Item(nItemId);
    const bool classes = m_sSkinType >= 0 && m_sSkinType <= 5;

    if (nRow == 0) {
        m_sSkinType = static_cast<int16_t>(std::max(ItemSkinType(nItemId), 0));
        if (m_sSkinType > 5 && item != nullptr) {
            m_PartRecord.wMesh[0] = static_cast<uint16_t>(item->sAppearanceA[1]);
            m_PartRecord.wTexture[0] = static_cast<uint16_t>(item->sAppearanceB[1]);
            m_PartRecord.wMesh[1] = static_cast<uint16_t>(item->sAppearanceA[2]);
            m_PartRecord.wTexture[1] = static_cast<uint16_t>(item->sAppearanceB[2]);
            m_PartRecord.byColourCode[0] = m_PartRecord.byColourCode[1] = ColourByte(*item);
        }
        if (m_sSkinType == 35 || m_sSkinType == 90) {
            // 8-bit arithmetic: only some ids reach a variant row.
            const auto row = static_cast<uint8_t>((m_sSkinType == 35 ? 151 : 145) + (nItemId & 0xFF));
            // For type 35 an id with low byte 110 gives 151 + 110 = 261, which wraps to 5. Only
            // low bytes 105 to 124 land on 0 to 19 there, and 111 to 130 for type 90; other ids
            // leave m_cVariant as it was.
            if (row < 20) m_cVariant = static_cast<int8_t>(row);
        }
    }
    // The companion forms take their parts from the items themselves.
    if (m_sSkinType == 28 || m_sSkinType == 35 || m_sSkinType == 90) {
        // Rows above 6 keep just their item id for these forms. The return also skips the refine
        // level, trail length and hand codes set further down.
        if (nRow <= 6) SetEquipPart(nRow, nItemId);
        return;
    }
    if (nRow == 0) return;
    if (nRow <= 5) {
        // Types 0 to 5 store rows 4 and 5 in part entries 6 and 7; for other bodies the row number
        // is the entry number.
        const int slot = nRow <= 3 || !classes ? nRow : nRow + 2;
        if (item != nullptr) {
            m_PartRecord.wMesh[slot] = static_cast<uint16_t>(item->sAppearanceA[0]);
            m_PartRecord.byColourCode[slot] = ColourByte(*item);
            int variant = item->sAppearanceB[0];
            // The tens digit stays with the character and only the last digit comes from the item:
            // a current texture 34 with item value 12 gives 30 + 2 = 32. Entry 2 takes the item's
            // value whole.
            if (classes && slot != 0 && slot != 2)
                variant = m_PartRecord.wTexture[slot] / 10 % 10 * 10 + variant % 10;
            m_PartRecord.wTexture[slot] = static_cast<uint16_t>(variant);
        } else {
            // An emptied row shows mesh 1 on types 0 to 5. Other bodies fall back to the mesh
            // named by their body item, with negative values read as 0. The texture entry is left
            // alone.
            const ItemRecord* body = Item(m_sEquip[0]);
            m_PartRecord.wMesh[slot] = classes || body == nullptr
                                           ? 1
                                           : static_cast<uint16_t>(std::max<int>(body->sAppearanceA[0], 0));
        }
        return;
    }
    if (nRow == 6) {
        // Only stored here. The glow that depends on it changes when UpdateWeaponGlow next runs,
        // which both build paths do.
        m_byRightRefine = static_cast<uint8_t>(nRefine);
        if (item != nullptr) {
            m_PartRecord.wMesh[kRightWeaponEntry] = static_cast<uint16_t>(item->sAppearanceA[2]);
            m_PartRecord.wMesh[kLeftWeaponEntry] = static_cast<uint16_t>(item->sAppearanceA[3]);
            m_PartRecord.wTexture[kRightWeaponEntry] = static_cast<uint16_t>(item->sAppearanceB[2]);
            m_PartRecord.wTexture[kLeftWeaponEntry] = static_cast<uint16_t>(item->sAppearanceB[3]);
            m_PartRecord.byColourCode[kRightWeaponEntry] = m_PartRecord.byColourCode[kLeftWeaponEntry] =
                ColourByte(*item);
            m_bArmed = 1;
            m_fTrailLength[0] = WeaponLength(item->sAppearanceA[2]);
            m_fTrailLength[1] = WeaponLength(item->sAppearanceA[3]);
            // The codes depend on the current skin type, so the body row has to be set before the
            // weapon row for them to fit the body. The high byte is the right hand and the low
            // byte the left.
            const int hands = HandKinds(*item);
            m_cWeaponAxis[kLeftHand] = static_cast<uint8_t>(hands & 0xFF);
            m_cWeaponAxis[kRightHand] = static_cast<uint8_t>(hands >> 8);
        } else {
            m_PartRecord.wMesh[kRightWeaponEntry] = m_PartRecord.wMesh[kLeftWeaponEntry] = 0;
            m_PartRecord.wTexture[kRightWeaponEntry] = m_PartRecord.wTexture[kLeftWeaponEntry] = 0;
            m_cWeaponAxis[kLeftHand] = m_cWeaponAxis[kRightHand] = 0;
            m_bArmed = 0;
        }
    } else if (nRow == 7) {
        // Row 6 writes the left entry too, from its own item, so whichever of the two rows is set
        // last decides what the left hand shows.
        m_byLeftRefine = static_cast<uint8_t>(nRefine);
        if (item != nullptr) {
            m_PartRecord.wMesh[kLeftWeaponEntry] = static_cast<uint16_t>(item->sAppearanceA[2]);
            m_PartRecord.wTexture[kLeftWeaponEntry] = static_cast<uint16_t>(item->sAppearanceB[2]);
        } else {
            m_PartRecord.wMesh[kLeftWeaponEntry] = m_PartRecord.wTexture[kLeftWeaponEntry] = 0;
        }
    }
    if (nRow == 6 || nRow == 7) {
        const ItemRecord* right = Item(m_sEquip[6]);
        if (m_sSkinType > 5 && right != nullptr) {
            // The last three digits of the kind pick the variant: 1012 gives 12, while 1025 gives
            // 25, which is out of range and becomes 0.
            const int code = right->sKind % 1000;
            m_cVariant = static_cast<int8_t>(code >= 1 && code <= 20 ? code : 0);
        }
        if (classes && m_sEquip[6] != 0 && m_sEquip[7] != 0) m_cVariant = 2;
    }
}

int JHuman::HandKinds(const ItemRecord& item) const {
    // The result packs two axis codes as right * 256 + left: 256 is right 1, 1 is left 1, 514 is 2
    // in both hands and 512 is 2 in the right alone.
    const int kind = item.sKind;
    if (m_sSkinType >= 0 && m_sSkinType <= 5) {
        switch (kind) {
            case 1001:
            case 1003:
            case 1007:
            case 1008:
                return 256;
            case 1002:
            case 1004:
                return 1;
            case 1005:
                return 514;
            case 1006:
                return 512;
            default:
                return 0;
        }
    }
    const bool right = item.sAppearanceA[2] > 0;
    const bool left = item.sAppearanceA[3] > 0;
    // Other bodies go by the thousands of the kind and by which weapon meshes the item has. Kind
    // 2004 with just a right mesh gives 768, so right 3 and left 0; with both meshes it gives 514,
    // or 771 (3 and 3) on type 31.
    switch (kind / 1000) {
        case 1:
            return right && left ? 257 : right ? 256 : left ? 1 : 0;
        case 2:
            if (right && left) return m_sSkinType == 31 ? 771 : 514;
            return right ? 768 : left ? 3 : 0;
        default:
            return 0;
    }
}

void JHuman::UpdateWeaponGlow(int nRightItem, int nSkinType) {
    // Old glows are stopped before any test, so a change to a weapon that does not glow still
    // removes them.
    for (int16_t& glow : m_sWeaponGlow) {
        if (glow < 0) continue;
        // The same handle can also sit in the effect table. It is blanked there first, so that a
        // later stop of that attachment point does not act on a handle that has already ended.
        for (auto& point : m_EffectHandles) std::replace(std::begin(point), std::end(point), glow, kNoHandle);
        StopHandles(&glow, 1);
    }
    // Only the playable classes glow, from refine level 5 up, by their weapon's class.
    const ItemRecord* item = Item(nRightItem);
    if (g_pEffectManager == nullptr || item == nullptr || nSkinType < 0 || nSkinType >= kWeaponGlowVariants ||
        m_byRightRefine < 5 || m_byRightRefine > kWeaponGlowLevels || item->nEquipValue < 1 ||
        item->nEquipValue > kWeaponGlowTypes)
        return;
    const EffectTables& tables = *g_pEffectManager->m_pTables;
    // Weapon type and refine level both count from 1 and the tables from 0, so refine 5, the
    // lowest that glows, reads index 4.
    const int type = item->nEquipValue - 1;
    const int level = m_byRightRefine - 1;
    // The first class holds its glowing weapon in the second weapon part.
    const int point = nSkinType == 0 ? kSecondWeaponBase : kFirstWeaponBase;
    for (int i = 0; i < kWeaponGlowEntries; ++i) {
        const int16_t record = tables.WeaponGlowEffect[nSkinType][type][level][i];
        if (record <= 0) continue;
        const auto colour = static_cast<uint32_t>(tables.WeaponGlowColour[type][level][i]);
        // Handles from 0 belong to the first weapon part and those from 4 to the second, so
        // kWeaponGlowEntries must not exceed 4 or the two groups would overlap. Kind 1005 glows on
        // the second part as well.
        m_sWeaponGlow[point == kFirstWeaponBase ? i : 4 + i] =
            StartWeaponMeshEffect(record, point, colour, 1.0f);
        if (item->sKind == 1005)
            m_sWeaponGlow[4 + i] = StartWeaponMeshEffect(record, kSecondWeaponBase, colour, 1.0f);
    }
}

void JHuman::SetAttachedModel(int nKind) {
    // The old model and all six possible effects go first, so an unknown kind leaves the character
    // with nothing attached.
    delete m_pAttachedModel;
    m_pAttachedModel = nullptr;
    for (int effect = 111; effect <= 116; ++effect) RemoveEffect(effect);
    if (nKind < 1 || nKind > 3) return;
    // Each kind has two effects, the first for the own character and the second for others: kind 1
    // uses 111 or 112, kind 3 uses 115 or 116.
    AddEffect(109 + 2 * nKind + (IsOwnCharacter() ? 0 : 1));
    SkinAppearance parts{};
    parts.wMesh[0] = parts.wMesh[1] = 1;
    parts.wTexture[0] = parts.wTexture[1] = 1;
    m_pAttachedModel = new JSkinMesh(&parts, 7, 4, 0, 0, 0);
    m_pAttachedModel->Load(m_nId);
    m_pAttachedModel->m_bLoading.store(0);
    m_pAttachedModel->SetMotion(0, 1, 0, m_pAttachedModel->m_wFrameTime);
}

float JHuman::RiderScale() const {
    const MountRecord* mount = RiddenMount();
    // fRiderScale is indexed by types 0 to 5 only, so other bodies keep their size, as do riders
    // whose entry is zero or negative.
    if (mount == nullptr || m_sSkinType < 0 || m_sSkinType > 5) return 1.0f;
    const float scale = mount->fRiderScale[m_sSkinType];
    return scale > 0 ? scale : 1.0f;
}

const MountRecord* JHuman::RiddenMount() const {
    // A non-negative m_sSecondSkinType is the sign of being mounted. It is set and reset together
    // with m_sMountIndex, and the index is not looked up without it.
    return m_sSecondSkinType >= 0 ? game_tables::FindMount(m_sMountIndex) : nullptr;
}

void JHuman::TakeOffMount(int nMode) {
    const bool automatic = nMode == -1;
    const bool was_on = m_sSecondSkinType >= 0;
    if (const MountRecord* mount = RiddenMount()) {
        for (int effect :
             {mount->sMountEffect, mount->sRunEffect, mount->sRunItemEffect, mount->sGivenItemEffect})
            if (effect > 0) RemoveEffect(effect);
        if (!automatic) {
            if (g_pFModManager != nullptr && mount->sSound[1] > 0)
                g_pFModManager->PlaySound(mount->sSound[1], 0, m_fX, m_fHeight, m_fZ);
            if (mount->sMountEffect > 0) AddEffect(mount->sMountEffect);
        }
    }
    for (auto& point : m_SecondEffectHandles) StopHandles(point, kHumanSecondEffectHandles);
    delete m_pSecondModel;
    m_pSecondModel = nullptr;
    if (was_on) {
        if (WorldFieldState* world = OwnWorldScene(*this)) {
            world->ShowMountPanel(0);
            world->m_fCameraHeightFactor = 0.28f;
        }
    }
    if (m_sLoopSound >= 0 && g_pFModManager != nullptr) g_pFModManager->StopSound(m_sLoopSound);
    m_sLoopSound = -1;
    m_sSecondSkinType = -1;
    m_sMountIndex = -1;
    if (m_pSkinModel != nullptr) {
        m_pSkinModel->m_bAttached = 0;
        m_pSkinModel->m_vScale = D3DXVECTOR3(m_fShapeScale, m_fShapeScale, m_fShapeScale);
    }
}

int JHuman::SetMount(int nMode, int nItemId) {
    if (m_pSkinModel != nullptr && m_pSkinModel->m_bLoading.load() != 0) {
        delete m_pSecondModel;
        m_pSecondModel = nullptr;
        return 1;
    }
    const bool automatic = nMode == -1;
    bool may_show = true;
    if (automatic) {
        for (int16_t buff : m_Buffs) {
            const SkillRecord* skill = buff > 0 ? game_tables::FindSkill(buff) : nullptr;
            if (skill != nullptr && std::find(std::begin(skill->nBuffAbility), std::end(skill->nBuffAbility),
                                              kHidesMountAbility) != std::end(skill->nBuffAbility))
                may_show = false;
        }
    }
    const bool was_on = m_sSecondSkinType >= 0;
    const int item_id = automatic ? m_sEquip[9] : nItemId;
    const ItemRecord* item = may_show && item_id > 0 ? Item(item_id) : nullptr;
    const int index = item != nullptr ? BASE_FindMountIndex(item_id) : -1;
    const MountRecord* mount = index >= 0 ? game_tables::FindMount(index) : nullptr;
    const int mount_skin = item != nullptr ? item->sModel - 1 : -1;
    // An unknown mount item, or one without a model, builds nothing: the mount comes off.
    const bool mounting = mount != nullptr && ValidSkin(mount_skin);

    TakeOffMount(nMode);
    if (!mounting) {
        if (was_on) SetMotion(m_nMotion);
        return 0;
    }

    m_sSecondSkinType = static_cast<int16_t>(mount_skin);
    m_sMountIndex = static_cast<int16_t>(index);
    SkinAppearance parts{};
    for (int i = 0; i < 4; ++i) {
        parts.wMesh[i] = static_cast<uint16_t>(item->sAppearanceA[i]);
        parts.wTexture[i] = static_cast<uint16_t>(item->sAppearanceB[i]);
    }
    const ItemRecord* body = Item(m_sEquip[0]);
    const int8_t ticks = body != nullptr && body->sModel == 23 ? 16 : 8;
    m_pSecondModel = new JSkinMesh(&parts, mount_skin, ticks, 0, 0, 0);
    m_pSecondModel->Load(m_nId);
    m_pSecondModel->m_bLoading.store(0);
    if (m_pSkinModel != nullptr) {
        m_pSkinModel->m_bAttached = 1;
        const float scale = m_fShapeScale * RiderScale();
        m_pSkinModel->m_vScale = D3DXVECTOR3(scale, scale, scale);
    }
    SetMotion(0);
    if (WorldFieldState* world = OwnWorldScene(*this)) {
        world->ShowMountPanel(1);
        world->m_fCameraHeightFactor = 0.38f;
    }
    if (mount->sRunEffect > 0) AddEffect(mount->sRunEffect);
    if (mount->sMountEffect > 0) AddEffect(mount->sMountEffect);
    if (!automatic && mount->sGivenItemEffect > 0) AddEffect(mount->sGivenItemEffect);
    if (!automatic && g_pFModManager != nullptr && mount->sSound[0] > 0)
        g_pFModManager->PlaySound(mount->sSound[0], 0, m_fX, m_fHeight, m_fZ);
    return 0;
}

void JHuman::SetBodyShape(uint8_t b0, uint8_t b1, uint8_t b2, int bImmediate) {
    m_byShape[0] = b0;
    m_byShape[1] = b1;
    m_byShape[2] = b2;
    // Level 7 is neutral, and 0x77 is two neutral half-bytes. Neutral values do not clear the flag
    // here; UpdateBodyShape does so when the ease ends.
    if ((b0 != 7 || b1 != 0x77 || b2 != 0x77) && m_pSkinModel != nullptr) m_pSkinModel->m_bScaled = 1;
    const bool pran = m_sSkinType == 35 || m_sSkinType == 90;
    float part_factor = 0.2f;
    if (pran) {
        // Growth is gentler than shrinking for these two types: level 10 gives 1.03 and level 4
        // gives 0.91. Other bodies move by 0.1 a level, so 10 gives 1.3.
        m_fTargetShapeScale = 1.0f + (b0 - 7) * (b0 > 7 ? 0.01f : 0.03f);
        part_factor = 0.1f;
    } else {
        m_fTargetShapeScale = 1.0f + (b0 - 7) * 0.1f;
    }
    // Each half-byte is one level around 7. With b1 = 0x95 and factor 0.2, the first scale is 1 +
    // 2 * 0.2 = 1.4 and the second 1 - 2 * 0.025 = 0.95.
    m_fTargetPartScale[0] = ((b1 >> 4) - 7) * part_factor + 1.0f;
    m_fTargetPartScale[1] = ((b1 & 15) - 7) * 0.025f + 1.0f;
    m_fTargetPartScale[2] = ((b2 >> 4) - 7) * 0.025f + 1.0f;
    m_fTargetPartScale[3] = ((b2 & 15) - 7) * 0.04f + 1.0f;
    if (m_sSkinType == 44 && m_sEquip[6] == 0) m_fTargetShapeScale *= 0.2f;
    const DWORD now = GameTime();
    // The subtraction may wrap below zero on a small clock value, but the unsigned difference
    // taken in UpdateBodyShape wraps back, so the elapsed time still comes out as at least 5000.
    m_dwShapeStart = bImmediate ? now - kShapeEaseMs : now;
    // The clock's 0 means "no ease running".
    if (m_dwShapeStart == 0) m_dwShapeStart = 1;
}

void JHuman::UpdateBodyShape(DWORD dwNow) {
    if (m_dwShapeStart == 0) return;
    const DWORD elapsed = dwNow - m_dwShapeStart;
    JSkinMesh* model = ReadyModel();
    if (elapsed < kShapeEaseMs) {
        const float t = static_cast<float>(elapsed) / kShapeEaseMs;
        // Each call closes a share of the gap that is left, not of the original one: a gap of 0.4
        // at t = 0.25 shrinks to 0.3. The pace therefore depends on how often this runs, and the
        // end is only reached by the copy below.
        for (int i = 0; i < 4; ++i) m_fPartScale[i] += (m_fTargetPartScale[i] - m_fPartScale[i]) * t;
        m_fShapeScale += (m_fTargetShapeScale - m_fShapeScale) * t;
    } else {
        std::copy(std::begin(m_fTargetPartScale), std::end(m_fTargetPartScale), m_fPartScale);
        m_fShapeScale = m_fTargetShapeScale;
        m_dwShapeStart = 0;
        // The exact comparison with 1 works because the targets were just copied whole. Tint 247
        // counts as plain because SetTint stores it in place of 0.
        const bool plain = std::all_of(std::begin(m_fPartScale), std::end(m_fPartScale),
                                       [](float f) { return f == 1.0f; }) &&
                           m_fShapeScale == 1.0f && (m_byTint == 0 || m_byTint == 247);
        if (plain && model != nullptr) model->m_bScaled = 0;
    }
    // The stored scales have moved on even without a ready model; ActivateLoadedModel copies them
    // into the body later.
    if (model == nullptr) return;
    model->m_fShapeScale1 = m_fPartScale[0];
    model->m_fShapeScale2 = m_fPartScale[1];
    model->m_fShapeScale3 = m_fPartScale[2];
    model->m_fShapeScale4 = m_fPartScale[3];
    const float scale = m_fShapeScale * RiderScale();
    model->m_vScale = D3DXVECTOR3(scale, scale, scale);
}

void JHuman::SetTint(uint8_t byTint) {
    m_byTint = byTint == 0 ? 247 : byTint;
    if (m_pSkinModel == nullptr) return;
    // The high half-byte gives a brightness from 0.3 to about 1.01, and the low one a hue centred
    // on 7. The default 247 is 15 and 7, so about 1.01 and a hue of 0.
    m_pSkinModel->m_fBrightness = (m_byTint >> 4) / 21.0f + 0.3f;
    m_pSkinModel->m_fHue = ((m_byTint & 15) - 7) / 7.0f;
    m_pSkinModel->m_bScaled = 1;
}

int JHuman::ShadowSizeClass(float fSize) {
    if (fSize < 3.0f) return 0;
    return fSize < 8.0f ? 1 : 2;
}

void JHuman::UpdateShadow() {
    if (m_sShadowIndex != -1 || g_pMeshManager == nullptr) return;
    // The body item's height override (tenths) stands for the skin's size.
    float size = BodyHeight();
    if (m_pSecondModel != nullptr) size += 2.0f;
    // The shadow's owner is the character's slot in the scene's array.
    const WorldSceneBase* scene = CurrentSceneBase();
    const int slot = scene != nullptr && scene->m_pHumanContainer != nullptr
                         ? scene->m_pHumanContainer->FindIndexById(m_nId)
                         : -1;
    g_pMeshManager->AllocShadow(ShadowSizeClass(size), &m_sShadowIndex, static_cast<int16_t>(slot));
    if (m_sShadowIndex >= 0) UpdateBodyShape(GameTime());
    if (m_sShadowIndex >= 0) ConfigureShadow(size);
}

float JHuman::GetScaleFactor(int nSkinType, int bFlag) const {
    // The part mesh matters as well as the type: type 14 is enlarged only with mesh 3, and type 51
    // reduced only with mesh 11. bFlag has an effect on type 44 alone, where it turns the 0.2
    // reduction off.
    if (nSkinType == 14 && m_PartRecord.wMesh[0] == 3) return 2.5f;
    if (nSkinType == 44) return bFlag ? 1.0f : 0.2f;
    if (nSkinType == 51 && m_PartRecord.wMesh[0] == 11) return 0.45f;
    return 1.0f;
}
