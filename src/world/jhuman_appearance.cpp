// Appearance and attached effects: which parts the equipment shows, taking an effect slot and
// starting a definition's parts with the monster scales, letting effects run out or stopping them,
// motion sounds, swing trail lengths, labels and colours, and the small questions other parts ask
// (the weapon tip, whether a buff hides effects).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/abilities.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/title_records.h"
#include "effect/effect_manager.h"
#include "effect/effect_records.h"
#include "effect/jeffect.h"
#include "effect/jeffect_contain.h"
#include "platform/system/math_constants.h"
#include "world/jeffect_swing.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jhuman_internal.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

constexpr float kTwoPi = 2.0f * kPi;
// ExpireEffect walks at most this many parts; ForEachPartHandle has its own limit, kEffectParts,
// and does nothing for a part at or beyond it.
constexpr int kMaxEffectParts = 16;
// Squared distance beyond which another character's motion sounds are not heard.
constexpr float kHeardDistSq = 576.0f;
constexpr int kHidingAbility = 241;
constexpr int kLastSkillId = 11999;
constexpr int kTitleLabelPadding = 8;
constexpr int kGuildLabelPadding = 12;
// The fishing rod's kind, whose swing reaches a little further.
constexpr int16_t kTrailLengtheningKind = 1019;

// Ids start at 1 because 0 in a slot's nEffectId means that the slot holds no effect.
bool ValidEffectId(int nEffectId) {
    return nEffectId >= 1 && nEffectId <= kLastEffectId;
}

// Scale fields in the monster records use 0 for "not set". Used as a factor, that 0 would shrink
// the effect to nothing, so it becomes 1.
float OneIfZero(float value) {
    return value == 0.0f ? 1.0f : value;
}

// Zero and negative ids mean that nothing is worn. Callers treat that null just like an id the
// item table doesn't know.
const ItemRecord* ItemOf(int nItemId) {
    return nItemId > 0 ? game_tables::FindItem(nItemId) : nullptr;
}

}  // namespace

// ---- effect slots ---------------------------------------------------------------------------------

void JHuman::AddEffect(int nEffectId, int nDuration, int nDelay, float fPlaceX, float fPlaceZ,
                       JHuman* pTarget, int bRegisterOnly, float fScale, HumanEffectSlot* pSlot,
                       int bPriority, int nScaleMode) {
    // Without a skin model nothing is recorded either, so the effect is not kept for when a model
    // appears.
    if (!ValidEffectId(nEffectId) || m_pSkinModel == nullptr) return;
    const DWORD now = GameTime();
    const auto mode = static_cast<uint8_t>(nScaleMode);
    const HumanEffectPlace place{fPlaceX, fPlaceZ};
    // The search for a new slot goes by dwStartTime alone. A slot with a start time but no effect
    // id would count as taken for good, so such slots are emptied first.
    for (HumanEffectSlot& slot : m_EffectSlots)
        if (slot.nEffectId == 0 && slot.dwStartTime != 0) slot = HumanEffectSlot{};
    auto start = [&]() { StartDefinitionParts(nEffectId, fScale, nScaleMode, place, pTarget, bPriority); };
    // m_EffectPlaces runs parallel to m_EffectSlots, and the pointer difference is the shared
    // index. It may only be given a slot that lies inside m_EffectSlots.
    auto placeOf = [&](const HumanEffectSlot& slot) -> HumanEffectPlace& {
        return m_EffectPlaces[&slot - m_EffectSlots];
    };
    // A caller may pass a slot kept elsewhere. That slot has no entry in m_EffectPlaces, so its
    // place goes only to the parts started here.
    const bool own_slot = pSlot >= m_EffectSlots && pSlot < m_EffectSlots + kHumanEffectSlots;
    if (pSlot != nullptr) {
        pSlot->dwStartTime = now;
        if (own_slot) placeOf(*pSlot) = place;
        // A duration of -1 means "leave the stored duration alone". The caller's slot keeps its
        // own effect id in this branch; only its timing and scale mode are rewritten.
        if (nDuration != -1) {
            pSlot->nDuration = nDuration;
            pSlot->nDelay = 0;
            pSlot->byScaleMode = mode;
            if (!bRegisterOnly) start();
            return;
        }
    } else {
        // Without a given slot, a running entry of the same effect is refreshed rather than
        // doubled. A delay of 0 matches an entry with any delay, while another delay must be
        // equal: one effect asked for with delays 200 and 400 holds two slots, and a later call
        // with 0 refreshes the first of them.
        for (HumanEffectSlot& slot : m_EffectSlots) {
            if (slot.nEffectId != nEffectId || (nDelay != 0 && slot.nDelay != nDelay)) continue;
            slot.dwStartTime = now;
            if (nDuration != -1) slot.nDuration = nDuration;
            slot.nDelay = nDelay;
            slot.byScaleMode = mode;
            placeOf(slot) = place;
            if (!bRegisterOnly) start();
            return;
        }
    }
    // A new slot; with all 36 taken the effect is dropped.
    for (HumanEffectSlot& slot : m_EffectSlots) {
        // bRegisterOnly has no say for a new slot: with no delay the parts start even when it is
        // set. SwitchWeaponEffect and ReapplyWeaponEffects pass 1 and still get visible parts this
        // way.
        if (slot.dwStartTime != 0) continue;
        slot.nEffectId = static_cast<int16_t>(nEffectId);
        slot.dwStartTime = now;
        if (nDuration != -1) slot.nDuration = nDuration;
        slot.nDelay = nDelay;
        slot.byScaleMode = mode;
        placeOf(slot) = place;
        // A delayed slot is started by the per-frame slot update once its delay has passed.
        if (nDelay == 0) start();
        return;
    }
}

void JHuman::EffectScales(int nEffectId, float fScale, int nScaleMode, float* pScale, float* pOffsetScale,
                          float* pThirdScale) const {
    *pScale = *pOffsetScale = *pThirdScale = 1.0f;
    // Characters without a monster record keep 1 for all three scales, whatever fScale the caller
    // gave.
    const MobEffectRecord* monster = MonsterEffects();
    if (monster == nullptr) return;
    // Mode 1 uses the single DamScale for everything and ignores fScale. Modes other than 0 and 1
    // leave all three at 1.
    if (nScaleMode == 1) {
        *pScale = *pOffsetScale = *pThirdScale = OneIfZero(monster->DamScale);
        return;
    }
    if (nScaleMode != 0) return;
    *pScale = OneIfZero(monster->Vscale);
    *pOffsetScale = OneIfZero(monster->OffsetScale);
    *pThirdScale = OneIfZero(monster->PFScale);
    const MountRecord* mount = m_sMountIndex >= 0 ? game_tables::FindMount(m_sMountIndex) : nullptr;
    // The caller's fScale counts only for the monster's own two effects and the effect of its
    // mount. Other effects keep the scales of the record.
    const bool own_effect = nEffectId == monster->Veffect1 || nEffectId == monster->Veffect2 ||
                            (mount != nullptr && nEffectId == mount->sMountEffect);
    if (!own_effect) return;
    // ScaleType picks which record scales survive. With Vscale 2, OffsetScale 1.5, PFScale 3 and
    // fScale 1.2, the part, offset and third scales become 1, 1.2, 1 for type 0; 2, 1.2, 1 for
    // type 1; 2, 1.2, 3 for type 2; 2, 1.5, 1 for type 3; and stay 2, 1.5, 3 for other types.
    switch (monster->ScaleType) {
        case 0:
            *pScale = 1.0f;
            *pOffsetScale = fScale;
            *pThirdScale = 1.0f;
            break;
        case 1:
            *pOffsetScale = fScale;
            *pThirdScale = 1.0f;
            break;
        case 2:
            *pOffsetScale = fScale;
            break;
        case 3:
            *pThirdScale = 1.0f;
            break;
        default:
            break;
    }
}

void JHuman::StartDefinitionParts(int nEffectId, float fScale, int nScaleMode, const HumanEffectPlace& place,
                                  JHuman* pTarget, int bPriority) {
    const EffectDefinition* definition =
        g_pEffectManager != nullptr ? g_pEffectManager->GetDefinition(nEffectId) : nullptr;
    if (definition == nullptr || ReadyModel() == nullptr) return;
    float scale = 1.0f;
    float offset_scale = 1.0f;
    float third_scale = 1.0f;
    EffectScales(nEffectId, fScale, nScaleMode, &scale, &offset_scale, &third_scale);
    // A placed effect stands on the ground at its point.
    D3DXVECTOR3 at;
    const bool placed = place.fX != 0 || place.fZ != 0;
    if (placed) {
        WorldSceneBase* scene = CurrentSceneBase();
        at = D3DXVECTOR3(place.fX,
                         scene != nullptr ? scene->GetHeight(place.fX, place.fZ, nullptr, 0, -1) : m_fHeight,
                         place.fZ);
    }
    for (int part = 0; part < kEffectParts && definition->cPartKind[part] != 0; ++part) {
        // The third scale sizes the particle parts.
        const float part_scale = definition->cPartKind[part] == 'P' ? third_scale : scale;
        StartEffectPart(nEffectId, part, definition->sPartIndex[part], definition->byAttachPoint[part],
                        definition->bySecondAttachPoint[part], bPriority, part_scale, offset_scale, pTarget,
                        placed ? &at : nullptr);
    }
}

void JHuman::ForEachPartHandle(int nEffectId, int nPart,
                               const std::function<void(int16_t&, JEffect&, int)>& fn) {
    const EffectDefinition* definition =
        g_pEffectManager != nullptr ? g_pEffectManager->GetDefinition(nEffectId) : nullptr;
    if (definition == nullptr || nPart < 0 || nPart >= kEffectParts || definition->cPartKind[nPart] == 0)
        return;
    // A letter the manager has no kind for is looked up as a composite. StopEffectPart uses the
    // same fallback, and the two must agree.
    const int letter_kind = EffectManager::KindOfLetter(definition->cPartKind[nPart]);
    const int kind = letter_kind < 0 ? kEffectKindContain : letter_kind;
    const int index = definition->sPartIndex[nPart];
    // A stored handle may by now lead to a pool object that plays something else, so kind and
    // definition index are checked before fn sees it. fn gets the handle by reference and can
    // clear it in the table.
    const auto visit = [&](int16_t* row, int count, int nRow) {
        for (int i = 0; i < count; ++i) {
            JEffect* effect = g_pEffectManager->GetEffect(row[i]);
            if (effect == nullptr || effect->m_sKind != kind || effect->m_nDefIndex != index) continue;
            fn(row[i], *effect, nRow);
        }
    };
    int point = definition->byAttachPoint[nPart];
    if (m_sSkinType >= 0 && point < kHumanEffectPoints) {
        // For this skin the effects of points 7 and 6 are looked up in rows 13 and 14. The swap
        // must come before the visit, or the wrong row would be searched.
        if (IsUnarmedSkin51(m_sSkinType) && (point == 7 || point == 6)) point = point == 7 ? 13 : 14;
        visit(m_EffectHandles[point], kHumanEffectHandles, point);
    }
    const int second = definition->bySecondAttachPoint[nPart];
    // Handles of the second model are reported with row -1, which keeps them clear of row tests
    // such as the weapon rows in ExpireEffect.
    if (m_sSecondSkinType >= 0 && second < kHumanEffectPoints)
        visit(m_SecondEffectHandles[second], kHumanSecondEffectHandles, -1);
}

int JHuman::StopEffectPart(int nEffectId, int nPart) {
    const EffectDefinition* definition = g_pEffectManager != nullptr && ValidEffectId(nEffectId)
                                             ? g_pEffectManager->GetDefinition(nEffectId)
                                             : nullptr;
    if (definition == nullptr || nPart < 0 || nPart >= kEffectParts || definition->cPartKind[nPart] == 0)
        return 0;
    ForEachPartHandle(nEffectId, nPart, [this](int16_t& handle, JEffect&, int) {
        StopPoolEffect(handle);
        handle = kNoHandle;
    });
    // Objects whose handles were overwritten are still found by their owner.
    const int letter_kind = EffectManager::KindOfLetter(definition->cPartKind[nPart]);
    const int kind = letter_kind < 0 ? kEffectKindContain : letter_kind;
    WorldSceneBase* scene = CurrentSceneBase();
    JHumanContainer* characters = scene != nullptr ? scene->m_pHumanContainer : nullptr;
    if (characters == nullptr) return 1;
    for (int i = 1; JEffect* effect = g_pEffectManager->GetEffect(i); ++i) {
        if (effect->m_bFree || effect->m_sKind != kind ||
            effect->m_nDefIndex != definition->sPartIndex[nPart])
            continue;
        const JHuman* owner = characters->GetHuman(effect->m_sOwnerIndex);
        if (owner != nullptr && owner->m_nId == m_nId) effect->Reset();
    }
    return 1;
}

int JHuman::ExpireEffect(int nEffectId) {
    if (!ValidEffectId(nEffectId) || g_pEffectManager == nullptr) return 0;
    // Only the first slot with this id is emptied. The same effect held with another delay keeps
    // its slot.
    for (HumanEffectSlot& slot : m_EffectSlots) {
        if (slot.nEffectId != nEffectId) continue;
        slot = HumanEffectSlot{};
        break;
    }
    for (int part = 0; part < kMaxEffectParts; ++part) {
        const EffectDefinition* definition = g_pEffectManager->GetDefinition(nEffectId);
        if (definition == nullptr || definition->cPartKind[part] == 0) break;
        ForEachPartHandle(nEffectId, part, [](int16_t&, JEffect& effect, int nRow) {
            // Composites are told to finish through their state; other kinds get a short remaining
            // life. A life that is already set stays, so a second call doesn't prolong the effect.
            if (effect.m_sKind == kEffectKindContain) {
                // The weapon rows keep their composites.
                if (nRow < 16 || nRow > 18) static_cast<JEffectContain&>(effect).m_byFinishState = 1;
            } else if (effect.m_dwLife == 0) {
                effect.m_dwLife = 100;
            }
        });
    }
    return 1;
}

// ---- equipment and appearance -------------------------------------------------------------------

void JHuman::SetEquipPart(int nRow, int nItemId) {
    // Only the part record is changed here, plus the motion variant for row 5; no mesh is built.
    // An id missing from the table gives the same result as an empty row.
    const ItemRecord* item = ItemOf(nItemId);
    // For skin 90, the row 5 item is shown with the third entry of its appearance fields instead
    // of the first.
    const bool companion_row = nRow == 5 && m_sSkinType == 90;
    const int pair = companion_row ? 2 : 0;
    const auto set = [&](int part, int empty_mesh, int empty_texture) {
        m_PartRecord.wMesh[part] =
            static_cast<uint16_t>(item != nullptr ? item->sAppearanceA[pair] : empty_mesh);
        m_PartRecord.wTexture[part] =
            static_cast<uint16_t>(item != nullptr ? item->sAppearanceB[pair] : empty_texture);
    };
    switch (nRow) {
        case 0:
            set(5, 1, 1);
            break;
        case 1:
            set(9, 0, 0);
            break;
        case 2:
            set(6, 0, 0);
            break;
        case 3:
            // One item covers four body parts, and all of them take the same mesh and texture
            // numbers.
            for (int part = 0; part < 4; ++part) set(part, 1, 1);
            break;
        case 4:
            set(4, 1, 1);
            break;
        case 5:
            // Skin 90 shows a default mesh and keeps variant 1 even with row 5 empty, whereas
            // other skins fall back to variant 0 there.
            if (companion_row && item == nullptr) {
                set(8, 6501, 0);
                m_cVariant = 1;
                m_byMotionSet = 1;
            } else {
                set(8, 0, 0);
                m_cVariant = m_byMotionSet = item != nullptr ? 1 : 0;
            }
            break;
        case 6:
            set(7, 1, 1);
            break;
        default:
            break;
    }
}

void JHuman::SetSwingTrailLengths(int nClass) {
    JSkinMesh* model = ReadyModel();
    // Each reach is worked out from the base in m_fTrailLength, never from the current reach, so
    // repeated calls don't pile up. For class 15 with an item other than 1470, a base of 2.0 gives
    // 2.0 * 0.6 = 1.2.
    if (model == nullptr) return;
    const int item = m_sEquip[6];
    const ItemRecord* record = ItemOf(item);
    const float common = nClass == 2 || nClass == 3 ? 0.85f : 1.0f;
    float first = 1.0f;
    float second = 1.0f;
    bool apply_common = true;
    bool set = true;
    const auto with = [item](std::initializer_list<int> items, float factor) {
        return std::find(items.begin(), items.end(), item) != items.end() ? factor : 1.0f;
    };
    switch (nClass) {
        case 14:
            first = second = with({1460}, 0.65f);
            break;
        case 15:
            first = second = item != 1470 ? 0.6f : 1.0f;
            break;
        case 20:
            // Class 20 changes the trails only with item 1469. With other items both keep the
            // reach they had before the call.
            set = item == 1469;
            first = second = 0.7f;
            break;
        case 24:
            first = item == 1457 ? 0.5f : with({1455}, 0.8f);
            second = item == 1457 ? 0.5f : with({1455}, 0.9f);
            break;
        case 31:
            first = second = item == 1463 || item == 1467 ? 0.5f : item == 1442 ? 0.8f : 1.1f;
            break;
        case 40:
        case 43:
            first = second = 0.7f;
            break;
        case 47:
            first = item == 1459 ? 0.5f : 1.1f;
            second = item == 1459 ? 0.6f : 1.1f;
            break;
        case 50:
            first = with({1462}, 0.5f);
            second = record != nullptr && record->sKind == kTrailLengtheningKind ? 1.05f : 1.0f;
            break;
        case 60:
            first = second = with({1478, 1479}, 0.65f);
            break;
        case 67:
            second = with({1487, 1489}, 0.7f);
            break;
        default:
            // The rod's second trail skips the common factor. For class 2 the first trail becomes
            // 0.85 of its base and the second 1.05, not 1.05 * 0.85.
            if (record != nullptr && record->sKind == kTrailLengtheningKind) {
                second = 1.05f;
                apply_common = false;
            }
            break;
    }
    if (!set) return;
    if (JEffectSwing* trail = model->m_pTrails[0]) trail->m_fReach = m_fTrailLength[0] * first * common;
    if (JEffectSwing* trail = model->m_pTrails[1])
        trail->m_fReach = m_fTrailLength[1] * second * (apply_common ? common : 1.0f);
}

// Gives the factor SetSwingTrailLengths last applied, such as 1.2 / 2.0 = 0.6. A missing model or
// trail gives 0, as does a base length of 0, which would otherwise be a divisor.
float JHuman::TrailFactor(int nTrail) const {
    const JSkinMesh* model = ReadyModel();
    const JEffectSwing* trail = model != nullptr ? model->m_pTrails[nTrail] : nullptr;
    if (trail == nullptr || m_fTrailLength[nTrail] == 0.0f) return 0.0f;
    return trail->m_fReach / m_fTrailLength[nTrail];
}

void JHuman::SetScale(float fScale) {
    // Stored before the model is looked up, so the value is kept even while no model is ready.
    m_fScale = fScale;
    if (JSkinMesh* model = ReadyModel()) model->m_vScale = D3DXVECTOR3(fScale, fScale, fScale);
}

// ---- sounds ---------------------------------------------------------------------------------------

void JHuman::PlayMotionSound(int nMotion, float fVolume) {
    if (ReadyModel() == nullptr || m_sSkinType < 0) return;
    if (m_PartRecord.wMesh[0] == 0 && m_PartRecord.wMesh[10] > 0) return;
    const bool own = IsOwnCharacter() != 0;
    if (!own && (m_fDistSq > kHeardDistSq || m_bHidden)) return;
    WorldSceneBase* scene = CurrentSceneBase();
    FModManager* sound = g_pFModManager;
    // The sound manager itself stays silent while the volume option is 0.
    if (scene == nullptr || scene->m_nSceneID == kSceneLogin || sound == nullptr) return;
    const float y = m_fHeight + m_fHeightOffset;
    const float volume = own || m_cKind == 1 ? 1.0f : fVolume;
    // The body.
    const AniTableEntry* entry = AnimationEntry(m_sSkinType, m_cVariant, nMotion);
    if (entry != nullptr && entry->sSound > 0) {
        const bool loop = IsMonsterOrNpc() && m_bLoopMotionSound && nMotion != 31 && nMotion != 1;
        if (loop) m_sLoopSound = entry->sSound;
        sound->PlaySound(entry->sSound, loop ? 1 : 0, m_fX, y, m_fZ, volume, own ? 1 : 0);
    }
    // The mount.
    if (m_pSecondModel == nullptr || m_pSecondModel->m_bLoading.load() != 0 || m_sSecondSkinType < 0) return;
    const MountRecord* mount = RiddenMount();
    if (mount == nullptr) return;
    const AniTableEntry* ride = AnimationEntry(m_sSecondSkinType, mount->byMountColumn, nMotion);
    const int id = ride != nullptr ? ride->sSound : 0;
    if (id <= 0) return;
    if (!m_bLoopMotionSound) {
        sound->PlaySound(id, 0, m_fX, y, m_fZ, volume, own ? 1 : 0);
    } else if (m_cKind == 1) {
        sound->PlaySound(id, 0, m_fX, y, m_fZ, 1.0f, own ? 1 : 0);
    } else if (mount->sField40 == 1) {
        // A looping mount sound belongs to the own character's run.
        if (own && nMotion == 4 && m_sLoopSound < 0) {
            m_sLoopSound = static_cast<int16_t>(id);
            sound->PlaySound(id, 1, m_fX, y, m_fZ, 1.0f, 1);
        }
    } else if (nMotion != 4) {
        sound->PlaySound(id, 0, m_fX, y, m_fZ, own ? 1.0f : fVolume, own ? 1 : 0);
    }
}

// ---- facing --------------------------------------------------------------------------

int JHuman::SetPositionOnVehicle(float x, float z, int bFromStart) {
    const WorldSceneBase* scene = CurrentSceneBase();
    if (m_cVehicleKey == 0 || scene == nullptr) return 1;
    for (const JVehicle* vehicle : scene->m_pVehicles) {
        if (vehicle == nullptr || vehicle->m_cKey < 0 || vehicle->m_cKey != m_cVehicleKey) continue;
        m_fRideX = x - (bFromStart != 0 ? vehicle->m_fOriginX : vehicle->m_fX);
        m_fRideZ = z - (bFromStart != 0 ? vehicle->m_fOriginZ : vehicle->m_fZ);
    }
    return 1;
}

void JHuman::SetTargetAngle(float fAngle) {
    // The yaw is brought back by at most one turn, so it must not be further out than that.
    float yaw = m_vAngle[1];
    if (yaw < 0)
        yaw += kTwoPi;
    else if (yaw > kTwoPi)
        yaw -= kTwoPi;
    m_fTurnStartAngle = yaw;
    // Moves the target by a full turn where needed, so that the turn takes the shorter way. From
    // 350 to 10 degrees the difference is -340, so the target becomes 370 and the turn is 20
    // degrees forward. The stored target may therefore lie outside 0 to 2 pi.
    if (fAngle - yaw < -kPi)
        fAngle += kTwoPi;
    else if (fAngle - yaw > kPi)
        fAngle -= kTwoPi;
    m_fTargetAngle = fAngle;
    m_dwTurnStartTime = GameTime();
}

// ---- labels and colours ---------------------------------------------------------------------------

void JHuman::SetLabelText(const char* szText, uint32_t dwColour) {
    m_GuildLabel.SetText(szText != nullptr ? szText : "");
    m_GuildLabel.SetColor(dwColour);
    // The width is measured from the new text, so the text has to be set first. A text 80 wide
    // gives a label 92 wide.
    m_GuildLabel.SetSize(static_cast<int16_t>(m_GuildLabel.GetTextWidth() + kGuildLabelPadding),
                         m_GuildLabel.m_sH);
}

void JHuman::SetTitleText(int nTitle, int nGrade) {
    // Title and grade are kept even when no record is found and the label ends up empty.
    m_sTitle = static_cast<int16_t>(nTitle);
    m_cTitleGrade = static_cast<int8_t>(nGrade);
    const TitleLevelRecord* record = nTitle != 0 ? game_tables::FindTitleLevel(nTitle, nGrade) : nullptr;
    if (record == nullptr) {
        // Title 0, and titles outside the table, empty the label.
        m_TitleLabel.SetText("");
        return;
    }
    char text[128] = {};
    const std::string_view name = game_tables::TitleName(*record);
    // A string_view need not end in a zero byte, so its length is passed along. Names longer than
    // 127 bytes are cut to fit the buffer.
    std::snprintf(text, sizeof(text), "%.*s", static_cast<int>(name.size()), name.data());
    m_TitleLabel.SetText(text);
    m_TitleLabel.SetColor(static_cast<uint32_t>(record->nField52));
    m_TitleLabel.SetSize(static_cast<int16_t>(m_TitleLabel.GetTextWidth() + kTitleLabelPadding),
                         m_TitleLabel.m_sH);
}

void JHuman::SetBaseNameColour(uint32_t dwColour) {
    m_dwNameColour = dwColour;
}

void JHuman::SetTeamColour() {
    // Outside observer mode, and for teams other than 1 and 2, both the bar and the name keep
    // their colours.
    if (!g_bObserverMode) return;
    if (m_sTeam == 1)
        m_HpBar.dwColor = 0xE60054FF;
    else if (m_sTeam == 2)
        m_HpBar.dwColor = 0xE6F7639E;
    else
        return;
    m_NameLabel.SetColor(0xFFFFFFFF);
}

// ---- buffs and equipment effects ------------------------------------------------------------------

int JHuman::HasBuffAbility241() {
    // The first buff with the ability decides. For the own character the answer is 0 even then, so
    // the player's own effects are not reported as hidden.
    for (int16_t buff : m_Buffs) {
        if (buff <= 0 || BASE_GetSkillBuffValue(buff, kHidingAbility) == 0) continue;
        return IsOwnCharacter() != 0 ? 0 : 1;
    }
    return 0;
}

int JHuman::UpdateSetItemEffect() {
    const int set = FindCompleteSet();
    WorldSceneBase* scene = CurrentSceneBase();
    WorldFieldState* world = CurrentWorldField();
    const bool world_scene = scene != nullptr && Between(scene->m_nSceneID, kSceneField, kSceneField + 3);
    if (world_scene && world != nullptr && Between(world->m_cEventPhase[0], 1, 5)) return 1;
    if (set > 0) ApplySetEffects(set);
    return 1;
}

float JHuman::EffectScaleValue() const {
    return m_cKind == 1 ? 1.0f : m_fSizeScale;
}

void JHuman::ReapplyBuffEffects(int bRestart) {
    for (int16_t buff : m_Buffs) {
        if (buff < 1 || buff > kLastSkillId) continue;
        const SkillRecord* skill = game_tables::FindSkill(buff);
        const int effect = skill != nullptr ? skill->nField408 : 0;
        if (effect <= 0) continue;
        // Removed before it is added again, so the effect begins afresh instead of refreshing an
        // old entry. With bRestart 0 this only removes.
        RemoveEffect(effect);
        if (bRestart) AddEffect(effect, 0, 0, 0, 0, nullptr, 0, EffectScaleValue());
    }
}

void JHuman::SwitchWeaponEffect(int nWhich) {
    // 0 keeps the first weapon effect and drops the second; other values do the reverse.
    const int keep = m_sWeaponEffect[nWhich != 0 ? 1 : 0];
    const int drop = m_sWeaponEffect[nWhich != 0 ? 0 : 1];
    if (drop > 0) RemoveEffect(drop);
    // The register-only flag means that an effect still holding a slot just has its time renewed,
    // without a second set of parts.
    if (keep > 0) AddEffect(keep, 0, 0, 0, 0, nullptr, 1, EffectScaleValue());
}

void JHuman::ReapplyWeaponEffects(int bRestart) {
    // In state 1 only the first weapon effect is kept, and bRestart is not looked at.
    if (m_cWeaponEffectState == 1) {
        SwitchWeaponEffect(0);
    } else {
        for (int16_t effect : m_sWeaponEffect) {
            if (effect <= 0) continue;
            RemoveEffect(effect);
            if (bRestart) AddEffect(effect, 0, 0, 0, 0, nullptr, 1, EffectScaleValue());
        }
    }
    RemoveEffect(1378);
    RemoveEffect(1379);
    // Bit 0x40 is the upper of the two bits taken, so the sum is 1378 or 1379: flags 0x40 give
    // 1376 + 2, flags 0x60 give 1376 + 3. Both are removed above, so a change of the lower bit
    // leaves no old effect behind.
    if ((m_cEntityFlags & 0x40) != 0) AddEffect(1376 + ((m_cEntityFlags >> 5) & 3));
}

void JHuman::ShowEquipmentEffects(int bShow) {
    // Must come before the lambda, which copies bShow. While a second model is present only the
    // value 1 is turned into 0; a hidden character turns every value into 0.
    if (m_bHidden || (bShow == 1 && m_pSecondModel != nullptr)) bShow = 0;
    const auto show = [bShow](int16_t handle) {
        JEffect* effect =
            handle >= 0 && g_pEffectManager != nullptr ? g_pEffectManager->GetEffect(handle) : nullptr;
        // Only the shown flag changes. The effects keep running and their handles stay valid for a
        // later call that shows them again.
        if (effect != nullptr) effect->m_bShown = static_cast<uint8_t>(bShow);
    };
    std::for_each(std::begin(m_sWeaponGlow), std::end(m_sWeaponGlow), show);
    for (const auto& group : m_sSetEffects) std::for_each(std::begin(group), std::end(group), show);
}
