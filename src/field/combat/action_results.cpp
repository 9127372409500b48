// An action result (0x1002) played on the characters in view: the targets' shown hit points,
// damage numbers, hit reactions and pushes, what a hit does to the own character (closed pop-ups,
// a broken cast), the caster's motion and lunge, and the effects of each hit with their sounds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_effects.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/spawn_messages.h"
#include "platform/system/system.h"
#include "ui/sprogress_bar.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

using field_rules::SkillView;

namespace {

#pragma pack(push, 1)
struct ResultEntry {
    uint16_t wId;  // 0: empty
    uint8_t byFlags;
    uint8_t byMotion;
    int32_t nDamage;
    int32_t nExtraDamage;
    int16_t sValue;
    int16_t sUnused;
    int32_t nHpAfter;  // negative: unchanged
    float fPushX;      // 0: none
    float fPushZ;
};

struct ActionResult {
    MSG_Header Header;
    int16_t sSkill;  // 0: the basic attack
    uint8_t byKnock;
    uint8_t byUnused;
    float fPointX;
    float fPointZ;
    int32_t nDelay;
    ResultEntry Entries[9];  // the caster, then up to eight targets
};
#pragma pack(pop)

static_assert(sizeof(ResultEntry) == 28);
static_assert(sizeof(ActionResult) == kDelayedResultSize);
static_assert(offsetof(ActionResult, Entries) == 28);

constexpr int kTargets = 8;
constexpr int kSpecialReaction = 29;
constexpr uint8_t kNoPush = 16;
constexpr uint8_t kRepeatFlag = 8;
constexpr int kKnockAbility = 81;
constexpr int kCastGuardAbility = 28;
constexpr int kFirstMonsterOrNpc = 2048;
constexpr int kPranIdOffset = 10240;
constexpr int kLastEffectId = 2559;
constexpr int kSiegeChannel = 16;
constexpr int kEventRegion = 100;
constexpr int kWndCastBar = 8579;
constexpr int kWndTimedAction = 8337;
constexpr int kTimedGatherAction = 12342;
constexpr int kTextCastBroken = 285;
constexpr int kFarWeaponKind = 1004;
constexpr int kMaxHitsPerSwing = 8;
constexpr float kMapExtent = 4096.0f;

// A point of the record that may be used: a number on the map. Anything else reads as none (0).
bool OnMap(float v) {
    return std::isfinite(v) && v >= 0 && v <= kMapExtent;
}

void SanitisePoint(float* pX, float* pZ) {
    if (OnMap(*pX) && OnMap(*pZ)) return;
    *pX = 0;
    *pZ = 0;
}

// The skill record fields the results read, by what they mean here.
struct ResultSkill {
    explicit ResultSkill(int nSkill) : view(nSkill), r(view.Record()) {}
    int Kind() const { return r ? r->nTargetType : 0; }
    int Range() const { return r ? r->nRange : 0; }
    bool Hostile() const { return r != nullptr && r->nField216 != 0; }
    int CastTime() const { return r ? r->nCastTime : 0; }
    int Delay() const { return r ? r->nField324 : 0; }
    int Duration() const { return r ? r->nFireTime : 0; }
    int TimingMode() const { return r ? r->nField336 : 0; }
    int CastEffect() const { return r ? static_cast<int16_t>(r->nField352) : 0; }
    int Effect() const { return r ? r->nField356 : 0; }
    bool AnimationSynced() const { return r != nullptr && r->nField364 != 0; }
    int ImpactSound() const { return r ? r->nField376 : 0; }
    int CastSoundCount() const { return r ? r->nField384 : 0; }
    int CastSound(int nVariant) const {
        if (r == nullptr) return 0;
        const int32_t sounds[4] = {r->nField388, r->nField392, r->nField396, r->nField400};
        return nVariant >= 0 && nVariant < 4 ? sounds[nVariant] : 0;
    }
    int WeaponMotion() const { return r ? r->nField404 : 0; }
    // Timing modes 0, 3 and 4 follow the caster's animation.
    bool FollowsAnimation() const {
        const int mode = TimingMode();
        return mode == 0 || mode == 3 || mode == 4;
    }
    SkillView view;
    const SkillRecord* r;
};

// The hits the caster's playing motion lands, with each one's frame; one hit at frame 0 for a model
// type without a row of the motion table.
struct SwingHits {
    int nCount = 1;
    DWORD dwOffset[kMaxHitsPerSwing] = {};
};

SwingHits HitsOf(const JHuman& caster) {
    SwingHits hits;
    const JSkinMesh* model = caster.ReadyModel();
    const int type = caster.m_sSkinType;
    if (model == nullptr || type < 0 || type >= kSkinKindCount || model->m_nMotion < 0 ||
        model->m_nMotion >= kMaxAnimations)
        return hits;
    const SkinKind& kind = g_SkinKinds[type];
    const uint32_t count = kind.dwAniValue[model->m_nMotion];
    hits.nCount = count >= 1 && count <= kMaxHitsPerSwing ? static_cast<int>(count) : 1;
    const uint64_t frame_ms =
        uint64_t{model->m_wFrameTime} * static_cast<uint64_t>(std::max<int>(model->m_cTicksPerKey, 1));
    const uint64_t first = kind.Events[model->m_nMotion][0].dwValue;
    for (int h = 0; h < hits.nCount && h < kEventsPerAnimation; ++h) {
        const uint64_t frame = kind.Events[model->m_nMotion][h].dwValue;
        hits.dwOffset[h] = static_cast<DWORD>((frame > first ? frame - first : 0) * frame_ms);
    }
    return hits;
}

void PlaySound(int nSound, float x, float y, float z, float fVolume, bool bOwn) {
    if (g_pFModManager != nullptr && nSound > 0)
        g_pFModManager->PlaySound(nSound, 0, x, y, z, fVolume, bOwn ? 1 : 0);
}

bool ValidEffect(int nEffect) {
    return nEffect >= 1 && nEffect <= kLastEffectId;
}

// A start time that does not read as a free slot.
DWORD Occupied(DWORD dwTime) {
    return dwTime != 0 ? dwTime : 1;
}

// Being hit leaves the Pran interaction and the dungeon entry window, and may break the own cast.
void OnOwnCharacterHit(JFieldSceneAB& scene, JHuman& own) {
    if (g_nPranInteractionMode != 0) scene.SetPranInteractionMode(0);
    scene.CloseDungeonEntryWindow();
    // A cast may break: by the roll against the cast protection, or always during a gathering.
    const int roll = platform::Rand() % 100;
    const int guard =
        BASE_GetTotalAbility(&scene.OwnRecord(), &g_pObjectManager->m_PranRecord, kCastGuardAbility, 0);
    auto* bar = dynamic_cast<SProgressBar*>(scene.ControlById(kWndCastBar));
    const bool gathering =
        scene.IsControlShown(kWndTimedAction) && scene.m_nTimedActionType == kTimedGatherAction;
    const bool breaks = (bar != nullptr && bar->GetValue() > 105 && roll > guard + 75) || gathering;
    if (!breaks) return;
    const int castSkill = scene.m_SpellRequest.wSkillId;
    const ResultSkill cast(castSkill);
    if (ValidEffect(cast.CastEffect())) own.RemoveEffect(cast.CastEffect());
    if (scene.m_dwCastStartTime == 0) {
        if (scene.m_dwTimedActionStart != 0) scene.CancelTimedAction();
        return;
    }
    scene.StopSkillCast(0);
    scene.ShowNoticeText(kTextCastBroken);
    scene.AddSystemRow(StrDef(kTextCastBroken));
    own.SetMotion(2);
}

}  // namespace

JHuman* JFieldSceneAB::SetWeaponMotion(JHuman* pHuman, int nMotion) {
    if (pHuman == nullptr || pHuman->m_pAnimation == nullptr || pHuman->m_sSkinType == -2 ||
        pHuman->m_bHidden != 0)
        return pHuman;
    // The body model carries its weapons as parts of itself: they play the body's motion, so the
    // weapon motion (motion + 61) has no weapon model of its own to go to yet.
    static_cast<void>(nMotion);
    return pHuman;
}

void JFieldSceneAB::ApplyActionResult(char* pMsg, int nDelayed) {
    if (pMsg == nullptr) return;
    // 1. The short form is the first 84 bytes, the rest zero.
    ActionResult result{};
    MSG_Header header{};
    std::memcpy(&header, pMsg, sizeof(header));
    std::memcpy(&result, pMsg,
                header.Size == kShortActionResultSize ? kShortActionResultSize : sizeof(result));
    SanitisePoint(&result.fPointX, &result.fPointZ);
    for (ResultEntry& entry : result.Entries) SanitisePoint(&entry.fPushX, &entry.fPushZ);
    const DWORD now = GameTime();
    const int skillId = result.sSkill;
    const ResultSkill skill(skillId);
    const ResultEntry& casterEntry = result.Entries[0];
    JHuman* caster = casterEntry.wId != 0 ? FindHumanById(casterEntry.wId) : nullptr;
    JHuman* own = m_pMyHuman;
    const int ownId = own != nullptr ? own->m_nId : OwnCharacterId;

    // 2, 3. The siege map keeps the characters out of view as spawn records.
    const bool siege = g_pMeshManager != nullptr && CurrentChannelIndex == kSiegeChannel &&
                       m_nSceneID == kSceneField && m_sLandNumber < kEventRegion;
    if (siege) {
        for (const ResultEntry& entry : result.Entries) {
            if (entry.wId == 0) continue;
            SpawnRecordEntry* record = g_pMeshManager->FindSpawnRecord(entry.wId);
            if (record == nullptr) continue;
            MSG_SpawnObject spawn;
            std::memcpy(&spawn, record->byMessage, sizeof(spawn));
            if (nDelayed == 0 || casterEntry.nHpAfter == 0 ||
                (entry.nHpAfter < spawn.nHP && entry.nDamage > 0)) {
                spawn.nHP = entry.nHpAfter;
                std::memcpy(record->byMessage, &spawn, sizeof(spawn));
            }
        }
    }
    if (caster == nullptr && casterEntry.wId != 0) {
        SpawnRecordEntry* record = siege ? g_pMeshManager->FindSpawnRecord(casterEntry.wId) : nullptr;
        if (record != nullptr) {
            record->dwStoredTime = now;
            record->dwHold = 0;
        } else if (!siege) {
            RequestEntityInfo(casterEntry.wId, 0);
        }
    } else if (caster != nullptr && skill.Hostile()) {
        m_dwLastCombatTime = now;
    }

    // 4. The sounds of an action the own character takes part in are its own and full.
    bool ownInvolved = false;
    for (const ResultEntry& entry : result.Entries)
        ownInvolved = ownInvolved || (entry.wId != 0 && entry.wId == ownId);
    const float volume = ownInvolved ? 1.0f : 0.7f;

    // 5. The targets.
    int hitCount = 0;
    JHuman* primary = nullptr;
    const ResultEntry* primaryEntry = nullptr;
    JHuman* last = nullptr;
    DWORD firstHitTime = 0;
    const int casterMotionSet = caster != nullptr ? caster->m_byMotionSet : 0;
    for (int i = 1; i <= kTargets; ++i) {
        const ResultEntry& entry = result.Entries[i];
        JHuman* target = entry.wId != 0 ? FindHumanById(entry.wId) : nullptr;
        if (target == nullptr) continue;
        ++hitCount;
        if (primary == nullptr) {
            primary = target;
            primaryEntry = &entry;
        }
        last = target;
        target->m_wLastAttackerId = casterEntry.wId;

        if (entry.nHpAfter < 0) {
            if (entry.byMotion == kSpecialReaction) {
                target->m_bSpecialReaction = 1;
                target->m_dwSpecialReactionTime = now;
            }
        } else {
            // c. A delayed result never raises the points a later hit lowered; 0 always holds.
            const bool player = target->m_nId >= 1 && target->m_nId < kFirstMonsterOrNpc;
            const bool livingMonster = !player && target->m_nHP != 0 && target->m_nHPCopy > 0;
            if ((player || livingMonster) && (nDelayed == 0 || entry.nHpAfter == 0 ||
                                              (entry.nHpAfter < target->m_nHPCopy && entry.nDamage > 0)))
                target->m_nHPCopy = entry.nHpAfter;
            // d. The damage numbers, spread over the caster's swing.
            const int due = QueueHitDamage(caster, target, skillId, entry.nDamage, entry.nExtraDamage,
                                           entry.sValue, entry.byFlags, casterMotionSet, 0);
            if (target == primary) firstHitTime = static_cast<DWORD>(due);
            // e. What the own character takes goes to the combat lines.
            if (target == own) {
                const int64_t taken = int64_t{entry.nDamage} + entry.nExtraDamage;
                AddCombatLines(caster, target,
                               static_cast<int>(std::clamp<int64_t>(taken, INT32_MIN, INT32_MAX)));
            }
            // f, g. The attacker's point and the push.
            if (casterEntry.fPushX != 0) {
                target->m_fAttackerPoint[0] = casterEntry.fPushX;
                target->m_fAttackerPoint[1] = casterEntry.fPushZ;
            }
            if (result.byKnock == 0 && entry.byMotion != kSpecialReaction) {
                target->m_fServerX = 0;
                target->m_fServerZ = 0;
            } else {
                const int64_t raw = int64_t{5} * skill.view.EffectValue(kKnockAbility);
                int knock = raw > 60 ? 50 : static_cast<int>(std::max<int64_t>(raw, INT32_MIN));
                if (result.byKnock > 1) knock = result.byKnock * 50;
                target->m_nKnockValue = knock;
                target->m_fServerX = entry.fPushX;
                target->m_fServerZ = entry.fPushZ;
            }
            target->m_sHitReaction = entry.byMotion;
        }

        // h. A hit on the own character.
        if (target == own && own != nullptr && entry.nDamage > 0) OnOwnCharacterHit(*this, *own);
    }

    // 6. The caster's motion.
    if (caster != nullptr && casterEntry.byMotion != 0) {
        if (caster == own) m_dwLastFireTime = 0;
        if (primary != nullptr) {
            const bool atTarget = primaryEntry->fPushX == 0 || primaryEntry->byFlags == kNoPush ||
                                  field_rules::ItemKind(caster->m_sEquip[6]) > kFarWeaponKind;
            caster->m_fAimX = atTarget ? primary->m_fX : primaryEntry->fPushX;
            caster->m_fAimZ = atTarget ? primary->m_fZ : primaryEntry->fPushZ;
        }
        const int knock = skill.view.EffectValue(kKnockAbility);
        if (casterEntry.fPushX != 0 && (skillId == 0 || knock > 0)) {
            // The lunge is where the server already has the own character: no move request for it.
            if (caster == own) {
                m_fServerPosX = casterEntry.fPushX;
                m_fServerPosZ = casterEntry.fPushZ;
            }
            // The table's knock-back value is any 32-bit number; its speed stops at the largest.
            const int speed = skillId == 0 ? 40
                                           : static_cast<int>(std::min<int64_t>(
                                                 int64_t{10} * knock, std::numeric_limits<int>::max()));
            caster->MoveTo(casterEntry.fPushX, casterEntry.fPushZ, casterEntry.byMotion, speed, 0);
            if (caster == own) m_wPathMoving = 0;
        }
        if (skill.Kind() == 5) {
            caster->m_fAimX = result.fPointX;
            caster->m_fAimZ = result.fPointZ;
        }
        const bool face =
            skill.Kind() == 5 || (result.Entries[1].wId != 0 && result.Entries[1].wId != casterEntry.wId);
        caster->PlaySkillMotion(casterEntry.byMotion, face ? 1 : 0, skillId, volume);
        // g. The weapon shown for the action.
        if (caster->m_cWeaponAxis[0] == 2 && caster->m_cWeaponAxis[1] == 2)
            caster->m_bSkillWeaponShown = 1;
        else
            caster->m_bSkillWeaponShown =
                caster->m_cWeaponAxis[1] == 2 && skillId > 0 && skill.WeaponMotion() != 0 ? 1 : 0;
    }

    // 7. The effects, once per hit of the swing.
    DWORD start = now;
    if (caster != nullptr && ((skill.AnimationSynced() && skill.TimingMode() == 0) ||
                              (skill.Kind() == 23 && skill.TimingMode() == 3))) {
        if (const JSkinMesh* model = caster->ReadyModel()) start = model->m_dwStartTime;
    }
    const SwingHits hits = caster != nullptr && skill.FollowsAnimation() ? HitsOf(*caster) : SwingHits{};
    JHuman* origin = caster;
    if (origin == nullptr && primary != nullptr && casterEntry.wId == primary->m_nId + kPranIdOffset)
        origin = primary;
    const bool casterIsOwnFirstTarget = caster != nullptr && caster == primary;
    for (int h = 0; h < hits.nCount; ++h) {
        const int slotIndex = FindFreeProjectileSlot();
        if (slotIndex < 0) continue;
        ProjectileEntry& slot = m_Projectiles[slotIndex];
        slot = ProjectileEntry{};
        DWORD slotStart = start + static_cast<DWORD>(skill.Delay()) + hits.dwOffset[h];
        slot.dwTravelTime = static_cast<uint32_t>(skill.Duration());
        slot.nSkill = skillId;
        slot.pAttacker = origin;
        slot.pTarget = last;
        slot.fTargetX = result.fPointX;
        slot.fTargetZ = result.fPointZ;
        if (h == 0 && origin != nullptr &&
            (origin == own || origin == m_pOwnPran || origin->m_nId >= kFirstMonsterOrNpc) &&
            skill.CastSoundCount() > 0) {
            const int roll = platform::Rand();
            const int variant =
                g_nEdition == 0 || g_nEdition == 1 || g_nEdition == 3 ? roll % 4 : roll % 3 + 1;
            PlaySound(skill.CastSound(variant), origin->m_fX, origin->m_fHeight, origin->m_fZ, volume,
                      ownInvolved);
        }
        if (skill.TimingMode() == 1 && firstHitTime != 0) slotStart = firstHitTime;
        slotStart = Occupied(slotStart);
        slot.dwStartTime = slotStart;
        SetWeaponMotion(origin, skill.Kind() == 0 && skillId > 0 ? 0 : skill.WeaponMotion());

        auto ground = [&](float x, float z) {
            slot.pTarget = nullptr;
            slot.fTargetX = x;
            slot.fTargetZ = z;
            StartPointProjectileEffects(slotIndex, slotStart, 0);
            PlaySound(skill.ImpactSound(), x, GetHeight(x, z, nullptr, 1, -1), z, volume, ownInvolved);
        };
        auto attachToCaster = [&] {
            if (origin == nullptr) return;
            if (ValidEffect(skill.Effect())) origin->AddEffect(skill.Effect());
            PlaySound(skill.ImpactSound(), origin->m_fX, origin->m_fHeight, origin->m_fZ, volume,
                      ownInvolved);
        };
        const int kind = skill.Kind();
        if (kind == 5 || kind == 11 || kind == 14) {
            ground(result.fPointX, result.fPointZ);
        } else if (kind == 22) {
            if (primary == nullptr) {
                ground(result.fPointX, result.fPointZ);
            } else {
                slot.nMarker = (primaryEntry->byFlags & kRepeatFlag) != 0 ? 1 : 0;
                StartProjectileEffects(primary, slotIndex, slotStart);
            }
        } else if (kind == 23) {
            if (origin == nullptr) continue;
            // Twice the range ahead of the caster, toward its target or the action point.
            const float tx = primary != nullptr ? primary->m_fX : result.fPointX;
            const float tz = primary != nullptr ? primary->m_fZ : result.fPointZ;
            float dx = tx - origin->m_fX, dz = tz - origin->m_fZ;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0 && std::isfinite(length)) {
                dx /= length;
                dz /= length;
            } else {
                dx = dz = 0;
            }
            const float reach = 2.0f * static_cast<float>(skill.Range());
            ground(origin->m_fX + dx * reach, origin->m_fZ + dz * reach);
        } else if (kind == 1 || casterIsOwnFirstTarget) {
            attachToCaster();
        } else if (kind == 10 || kind == 18 || kind == 20 || kind == 21) {
            if (primary != nullptr) StartProjectileEffects(primary, slotIndex, slotStart);
        } else if (kind == 25) {
            // With a delay the slot waits for the cast timer to attach it.
            if (last != nullptr && skill.Delay() == 0 && origin != nullptr) {
                if (ValidEffect(skill.Effect())) origin->AddEffect(skill.Effect());
                const JHuman& at = origin == own ? *own : *last;
                PlaySound(skill.ImpactSound(), at.m_fX, at.m_fHeight, at.m_fZ, volume, ownInvolved);
            }
        } else if (kind == 26) {
            if (origin != nullptr && ValidEffect(skill.Effect())) {
                for (int t = 0; t < hitCount; ++t) origin->AddEffect(skill.Effect());
            }
        } else if (kind == 19) {
            const EffectDefinition* definition = field_effects::Definition(skill.Effect());
            if (definition == nullptr) return;
            if (definition->byAttachPoint[0] == field_effects::kGroundPoint)
                ground(result.fPointX, result.fPointZ);
            else if (primary != nullptr)
                StartProjectileEffects(primary, slotIndex, slotStart);
        }
    }

    // 8. The own character fought.
    if ((caster != nullptr && caster == own) || (last != nullptr && last == own)) {
        if (skill.Hostile() || skillId == 0) m_dwLastCombatTime = now;
    }
}
