// The cast timer: once the server has echoed the own spell start, the skill goes off after its
// cast time with the fire request (a repeating skill once per interval until its total time has
// passed); an item cast sends its item use at the end of its bar and the skill's fire follows on
// the next frame. The Pran's casts fire the same way, and the delayed ground and target effects
// that action results leave in the projectile table play here and are freed 2000 ms later.
#include <cstring>

#include "base/app_state.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_use_messages.h"
#include "field/messages/message_sending.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"

using namespace field_rules;
using namespace combat;

namespace {

// Polls the running casts once per call and turns elapsed time into requests. UpdateCasting first
// handles the own cast, then the Pran's, then the projectile table; a start time of 0 marks each
// of these as idle. SendSkillFire and SendPranFire build the same record, but the first may refuse
// and end the cast, while the second clears its cast state before anything else. The cast stage
// decides whether an elapsed own cast sends an item use or a fire.
constexpr int kRepeatingCast = 4;
constexpr int kIdleMotion = 2;
constexpr uint8_t kSkillCast = 0;
constexpr uint8_t kItemCast = 1;
constexpr DWORD kEffectKept = 2000;
constexpr int kFullBuffNotice = 1848;
// Buff values that end the armed automatic attack.
constexpr int kDisarmingBuffs[] = {153, 151, 139};

// Shuts out 0, the basic attack, and the -1 that marks a projectile entry whose effects have
// played.
bool ValidSkill(int nSkillId) {
    return nSkillId >= 1 && nSkillId <= kLastSkillId;
}
// The upper end differs by caster: own casts pass 14 and the Pran's 13, so kind 14 takes the
// stored ground point for own casts alone.
bool AimsAtGround(int nKind, int nLast) {
    return nKind >= 11 && nKind <= nLast;
}

// The skill's fields the cast timer reads, by what they mean here.
struct CastTiming {
    explicit CastTiming(int nSkillId) : skill(nSkillId) {}
    // A skill without a record reads as 0, so its cast is due on the first frame with a later time
    // than its start.
    DWORD CastTime() const {
        return static_cast<DWORD>(skill.Record() != nullptr ? skill.Record()->nCastTime : 0);
    }
    DWORD Interval() const {
        return static_cast<DWORD>(skill.Record() != nullptr ? skill.Record()->nFireTime : 0);
    }
    int Motion() const {
        return skill.Record() != nullptr ? static_cast<int16_t>(skill.Record()->nField344) : 0;
    }
    int Effect() const { return skill.Record() != nullptr ? skill.Record()->nField356 : 0; }
    int GroundEffect() const { return skill.Record() != nullptr ? skill.Record()->nField360 : 0; }
    int ImpactSound() const { return skill.Record() != nullptr ? skill.Record()->nField376 : 0; }
    int GroundSound() const { return skill.Record() != nullptr ? skill.Record()->nField380 : 0; }
    SkillView skill;
};

// Sound ids of 0 or less are silent, so callers pass a record's field without testing it.
void PlaySoundAt(int nSound, float x, float y, float z, float fVolume, bool bOwn) {
    if (g_pFModManager != nullptr && nSound > 0)
        g_pFModManager->PlaySound(nSound, 0, x, y, z, fVolume, bOwn ? 1 : 0);
}

}  // namespace

void JFieldSceneB::UpdateCasting(DWORD dwTime) {
    const DWORD now = dwTime;
    JHuman* own = m_pMyHuman;

    // The own cast.
    if (ValidSkill(m_nCastingSkill) && m_dwCastStartTime != 0) {
        const int skillId = m_nCastingSkill;
        const CastTiming timing(skillId);
        const DWORD elapsed = now - m_dwCastStartTime;
        const int target = m_SpellRequest.nTargetId;
        auto endCast = [&] {
            StopSkillCast(0);
            if (own != nullptr) own->SetMotion(kIdleMotion);
            m_dwCastStartTime = 0;
            m_nCastItemSlot = -1;
            m_byCastStage = kSkillCast;
        };
        auto sendItemUse = [&] {
            SendUseSkillItem(m_nCastItemSlot);
            m_dwLastItemCastTime = now;
            m_nCastItemSlot = -1;
            m_byCastStage = kSkillCast;
        };
        if (timing.skill.CostKind() == kRepeatingCast) {
            if (elapsed > timing.Interval()) {
                if (m_byCastStage == kItemCast) {
                    if (CanUseSkill(skillId) != 0) {
                        sendItemUse();
                        m_dwCastStartTime = RunningTime(now);
                    } else {
                        endCast();
                    }
                } else {
                    SendSkillFire(skillId, target, m_fCastPoint[0], m_fCastPoint[1], 0);
                    // A refused fire has ended the cast; otherwise the next interval begins.
                    if (m_nCastingSkill == skillId) m_dwCastStartTime = RunningTime(now);
                }
            }
            // The whole cast counts from its spell-start request.
            if (m_dwCastStartTime != 0 && now - m_dwLastSpellTime > timing.CastTime()) endCast();
        } else if (elapsed > timing.CastTime()) {
            if (m_byCastStage == kItemCast) {
                if (CanUseSkill(skillId) == 0) {
                    endCast();
                } else {
                    // The cast start stays: the skill's own fire follows on the next frame.
                    sendItemUse();
                    if (own != nullptr) own->SetMotion(kIdleMotion);
                }
            } else {
                SendSkillFire(skillId, target, m_fCastPoint[0], m_fCastPoint[1], 1);
                m_nCastItemSlot = -1;
                m_byCastStage = kSkillCast;
            }
        }
    }

    // The Pran's cast.
    if (ValidSkill(m_nPranCastSkill) && m_dwPranCastStartTime != 0 &&
        now - m_dwPranCastStartTime > CastTiming(m_nPranCastSkill).CastTime())
        SendPranFire(m_nPranCastSkill, m_PranSpellRequest.nTargetId, m_fPranCastPoint[0],
                     m_fPranCastPoint[1]);

    // The effects the action results left to play later.
    for (ProjectileEntry& entry : m_Projectiles) {
        if (entry.dwStartTime == 0 || !TimeBefore(entry.dwStartTime, now)) continue;
        const DWORD played = now - entry.dwStartTime;
        if (played > entry.dwTravelTime && ValidSkill(entry.nSkill)) {
            const CastTiming timing(entry.nSkill);
            const int kind = timing.skill.TargetType();
            const bool ownCaster = entry.pAttacker != nullptr && entry.pAttacker == own;
            if (timing.skill.TravelKind() == 0 && CellOf(entry.fTargetX) != 0 &&
                (entry.pTarget == nullptr || kind == 18 || kind == 20 || kind == 21)) {
                const float height = GetHeight(entry.fTargetX, entry.fTargetZ, nullptr, 1, -1);
                EffectPlacement placement{};
                placement.dwEffect = static_cast<uint32_t>(timing.GroundEffect());
                placement.x = entry.fTargetX;
                placement.fHeight = height;
                placement.z = entry.fTargetZ;
                placement.cPriority =
                    entry.pAttacker != nullptr ? static_cast<int8_t>(entry.pAttacker->m_byPriority) : 0;
                PlayEffectAt(placement);
                PlaySoundAt(timing.GroundSound(), entry.fTargetX, height, entry.fTargetZ,
                            ownCaster ? 1.0f : 0.7f, ownCaster);
            }
            if (kind == 25 && entry.pTarget != nullptr && entry.pAttacker != nullptr) {
                entry.pAttacker->AddEffect(timing.Effect());
                const JHuman& at = ownCaster ? *own : *entry.pTarget;
                PlaySoundAt(timing.ImpactSound(), at.m_fX, at.m_fHeight, at.m_fZ, 1.0f, ownCaster);
            }
            entry.nSkill = -1;
        }
        if (played > entry.dwTravelTime + kEffectKept) entry = ProjectileEntry{};
    }
}

void JFieldSceneAB::SendSkillFire(int nSkillId, int nTargetId, float x, float z, int bStopCast) {
    const CharacterRecord& record = OwnRecord();
    const SkillView skill(nSkillId);
    if (skill.CostKind() == 0 && record.nMP < skill.CostAmount()) {
        ShowNoticeText(kTextMana);
        StopSkillCast(1);
        return;
    }
    if (skill.FirstBuff() == kBuffAddingAbility) {
        bool full = true;
        for (int16_t buff : record.sBuff1) full = full && buff != 0;
        if (full) {
            if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kFullBuffNotice), 0, 0, 1000);
            AddSystemRow(StrDef(kFullBuffNotice));
            StopSkillCast(1);
            return;
        }
    }
    if (bStopCast != 0) StopSkillCast(0);
    if (!ValidSkill(nSkillId) || m_pMyHuman == nullptr) return;
    if (CellOf(x) == 0 || CellOf(z) == 0) {
        x = m_fServerPosX;
        z = m_fServerPosZ;
    }
    if (nTargetId == 0) nTargetId = m_pMyHuman->m_nId;
    SwitchOffWalkToggle(*this);
    const DWORD now = GameTime();
    m_dwLastAttackTime = now;

    MSG_CastRequest msg{};
    msg.wTargetId = static_cast<uint16_t>(nTargetId);
    msg.sMotion = static_cast<int16_t>(CastTiming(nSkillId).Motion());
    msg.sSkillId = static_cast<int16_t>(nSkillId);
    msg.fFromX = m_fServerPosX;
    msg.fFromZ = m_fServerPosZ;
    const bool ground = AimsAtGround(skill.TargetType(), 14);
    msg.fAimX = ground ? m_fCastPoint[0] : x;
    msg.fAimZ = ground ? m_fCastPoint[1] : z;
    for (int value : kDisarmingBuffs) {
        if (BASE_GetSkillBuffValue(nSkillId, value) != 0) m_cAutoMode = 0;
    }
    SendTypedRecord(msg, kMsgCast);
    m_dwLastFireTime = now;
    m_bGroundTargetMode = 0;
}

// The cast state is cleared before any check, so each Pran cast gets one attempt at most.
void JFieldSceneAB::SendPranFire(int nSkillId, int nTargetId, float x, float z) {
    m_nPranCastSkill = 0;
    m_dwPranCastStartTime = 0;
    if (!ValidSkill(nSkillId)) return;
    if (CellOf(x) == 0 || CellOf(z) == 0) {
        x = m_fServerPosX;
        z = m_fServerPosZ;
    }
    if (nTargetId == 0) nTargetId = OwnCharacterId;
    const SkillView skill(nSkillId);
    MSG_CastRequest msg{};
    msg.Header.Size = sizeof(msg);
    // The sender is the Pran, not the own character, so the header is filled by hand here.
    msg.Header.SenderId = static_cast<uint16_t>(OwnCharacterId + kFirstPranId);
    msg.Header.Type = kMsgCast;
    msg.wTargetId = static_cast<uint16_t>(nTargetId);
    msg.sMotion = static_cast<int16_t>(CastTiming(nSkillId).Motion());
    msg.sSkillId = static_cast<int16_t>(nSkillId);
    const JHuman* pran = m_pOwnPran;
    const bool shown = pran != nullptr && pran->m_bShown.load() != 0;
    // A Pran that is absent or not shown has no position to use, so the cast point stands in as
    // the origin.
    msg.fFromX = shown ? pran->m_fX : x;
    msg.fFromZ = shown ? pran->m_fZ : z;
    const bool ground = AimsAtGround(skill.TargetType(), 13);
    msg.fAimX = ground ? m_fPranCastPoint[0] : x;
    msg.fAimZ = ground ? m_fPranCastPoint[1] : z;
    SendRecord(msg);
}
