// Using a skill: whether the player may use it now, where it is aimed by its targeting kind, and
// the spell-start request that asks the server to begin it (at most one every 500 ms). The
// cooldown groups keep related skills from being used again too soon: a group starts when the
// server echoes the start and the head-up clock ends it. The Pran's quick skills take their own
// shorter road.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "environment/jcamera.h"
#include "environment/jdecal.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_sending.h"
#include "field/messages/spell_messages.h"
#include "field/windows/follow_target.h"
#include "navigation/auto_hunting.h"
#include "scene/event_translator_state.h"
#include "ui/smessage_panel.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"

using namespace field_rules;
using namespace combat;

namespace {

constexpr int kWndAppearancePreview = 18350;
constexpr int kMotionHoldingAction = 25;
constexpr int kReagentItem = 5100;
constexpr int kBasicSkillsOfLine = 16;
constexpr int kSkillAlwaysSpell = 1953;
// The ground-area cursor turns its texture at this speed while a point is chosen.
constexpr int16_t kAreaCursorSpin = 7;
// Effect and buff values the checks read: revival, no cooldown reduction, the mana surcharge, a
// skill that clears the target.
constexpr int kEffectRevival = 123;
constexpr int kEffectNoReduction = 181;
constexpr int kBuffManaSurcharge = 145;
constexpr int kBuffClearsTarget = 226;
constexpr int kGroupZero = 0;
constexpr DWORD kGroupZeroLength = 400;
constexpr DWORD kShortestCooldown = 1000;
constexpr int kLongestReduction = 70;
constexpr DWORD kSpellSpacing = 500;
constexpr DWORD kClickBlock = 500;
constexpr DWORD kAfterAttack = 500;
// Map cell bits of protected ground, where hostile skills go nowhere.
constexpr uint16_t kProtectedGround = 0x0004 | 0x0010;
constexpr int kForbiddenCursor = 3;
constexpr int kPranSkillBase[3] = {5760, 5860, 5960};
constexpr int kPranWeaponKind = 1019;

// The skills of class line 0's five restricted groups, usable only while equipment slot 7 holds an
// item.
constexpr int kRestrictedRanges[][2] = {{1057, 1072}, {1169, 1184}, {1265, 1280}, {1473, 1488}, {1521, 1536}};
constexpr int kRestrictionSlot = 7;

bool Between(int n, int a, int b) {
    return n >= a && n <= b;
}

bool AimsAhead(int nKind) {
    return Between(nKind, 1, 4);
}
bool AimsAtGround(int nKind) {
    return Between(nKind, 11, 14);
}
bool AimsAtTarget(int nKind) {
    return nKind == 10 || Between(nKind, 20, 25);
}

bool HuntingActive(const JFieldSceneAB& scene) {
    return scene.m_pAutoHunting != nullptr && scene.m_pAutoHunting->m_bRunning != 0;
}

bool BattleKeys() {
    return g_pEventTranslator != nullptr && g_pEventTranslator->m_bBattleHotKeyMode != 0;
}

}  // namespace

// ---- the roads of a skill ----

int JFieldSceneAB::UseSkillIfReady(int nSkillId) {
    if (CanStartSkill(nSkillId) == 0) return 0;
    if (nSkillId < 1 || nSkillId > kLastSkillId) return 0;
    // The bars' shade is what counts here, by the plain number rule (no group 5 exception).
    const int group = ((nSkillId - 1) % kSkillsPerFamily) / kSkillsPerGroup;
    if (group >= kCooldownGroupCount) return 1;
    if (g_pObjectManager->m_SkillCooldowns.Groups[group].fFraction == 0.0f)
        return BeginSkillCast(nSkillId) ? 1 : 0;
    if (m_pAutoHunting != nullptr && m_pAutoHunting->m_bRunning == 0) ShowCooldownNotice(*this);
    return 0;
}

int JFieldSceneAB::BeginSkillCast(int nSkillId) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return 0;
    if (TimeBefore(GameTime(), m_dwLastAttackTime + kAfterAttack)) return 0;
    const SkillView skill(nSkillId);
    const int kind = skill.TargetType();
    float aheadX = 0, aheadZ = 0;
    PointAhead(*own, &aheadX, &aheadZ);

    if (AimsAhead(kind) || IsSelfCastSkill(nSkillId))
        return UseSkill(nSkillId, own->m_nId, aheadX, aheadZ, 0);
    if (kind == 5) {
        const JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        const float yaw = camera != nullptr ? camera->m_fYaw : 0.0f;
        const float reach = 0.9f * static_cast<float>(skill.Record() != nullptr ? skill.Record()->nRange : 0);
        return UseSkill(nSkillId, own->m_nId, own->m_fX + reach * std::cos(yaw),
                        own->m_fZ + reach * std::sin(yaw), 0);
    }
    JHuman* target = m_pSelectedTarget;
    const bool hostile = skill.AttackKind() != 0;
    if (AimsAtTarget(kind)) {
        if (target != nullptr && target != own) {
            m_bAutoAttack = 1;
            if (UseSkill(nSkillId, target->m_nId, target->m_fX, target->m_fZ, 0) != 0) return 1;
            if (HuntingActive(*this) && !hostile && kind != 24)
                return SendSpell(nSkillId, own->m_nId, aheadX, aheadZ);
            return 0;
        }
        if (hostile || kind == 24) return 0;
        return SendSpell(nSkillId, own->m_nId, aheadX, aheadZ);
    }
    if (AimsAtGround(kind)) {
        const SkillRecord* record = skill.Record();
        const int area = record != nullptr ? record->nAreaRadius : 0;
        m_bGroundTargetMode = 1;
        m_nGroundTargetRange = record != nullptr ? record->nRange : 0;
        m_nGroundTargetArea = kind == 14 ? area + 1 : 0;
        if (m_pAreaDecal != nullptr && record != nullptr) {
            m_pAreaDecal->Reset(record->nGroundEffect, static_cast<float>(area) * 2.0f, 1, 0xFFFFFFFF);
            m_pAreaDecal->m_sSpin = kAreaCursorSpin;
        }
        if (HuntingActive(*this) && target != nullptr)
            return SendSpell(nSkillId, own->m_nId, target->m_fX, target->m_fZ);
        return 1;
    }
    return 0;
}

int JFieldSceneAB::UseSkill(int nSkillId, int nTargetId, float x, float z, int) {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kTextActionsLocked);
        return 0;
    }
    if (IsControlShown(kWndAppearancePreview) || m_nProcessSlot[0] >= 0) return 0;
    JHuman* own = m_pMyHuman;
    if (own == nullptr || m_dwCastStartTime != 0 || own->m_nMotion == kMotionHoldingAction) return 0;

    // A skill stops the walk where the character stands, before anything else is checked.
    if ((own->m_nMotion == 3 || own->m_nMotion == 4) && m_bPathEnded == 0) {
        m_bStopPending = 1;
        m_bStopNotice = 0;
        const float height = GetHeight(own->m_fX, own->m_fZ, nullptr, 1, -1);
        m_fMoveGoalX = own->m_fX;
        m_fMoveGoalZ = own->m_fZ;
        if (own->m_cVehicleKey != 0) MovePlayerOnVehicle(own->m_fX, height, own->m_fZ);
        m_fStepPoint[0] = own->m_fX;
        m_fStepPoint[1] = height;
        m_fStepPoint[2] = own->m_fZ;
        own->m_fAimX = own->m_fX;
        own->m_fAimZ = own->m_fZ;
        m_nPathIndex = 0;
        m_nPathCount = 0;
        g_bMoveStopped = 1;
        StopMovement();
    }

    CharacterRecord& record = OwnRecord();
    if (record.nHP < 1 || nSkillId < 0 || nSkillId > kLastSkillId || IsSkillGroupReady(nSkillId) == 0 ||
        IsRestrictedSkill(nSkillId, 1) != 0 || CanUseSkill(nSkillId) == 0)
        return 0;
    const SkillView skill(nSkillId);
    const int64_t cost = skill.CostAmount();
    if (skill.CostKind() == 0 && record.nMP < cost + BASE_GetBuffAbility(&record, kBuffManaSurcharge)) {
        ShowNoticeText(kTextMana);
        return 0;
    }
    if (skill.CostKind() == 1 && record.nHP < cost) {
        ShowNoticeText(kTextHitPoints);
        return 0;
    }
    if (!BattleKeys() && m_byKind233Count == 0 && skill.ReagentCount() > 0 &&
        BASE_CountItemInInven(&record, kReagentItem) < skill.ReagentCount()) {
        ShowNoticeText(1048);
        return 0;
    }
    JHuman* target = m_pSelectedTarget;
    if (record.Equip[kEquipSlotWeapon].wItemId == 0) {
        if (target != nullptr && target->m_nId >= kFirstMonsterId && target->m_sNpcIndex == 0)
            ShowNoticeText(127);
        return 0;
    }

    const int kind = skill.TargetType();
    if (Between(kind, 1, 5) || AimsAtGround(kind) || IsSelfCastSkill(nSkillId) != 0) {
        if (kind == 14 && m_hCursor != nullptr && m_hCursor == g_hCursors[kForbiddenCursor]) return 0;
        return SendSpell(nSkillId, nTargetId, x, z);
    }

    // Aimed at the current target: a revival may take a dead member of the own party.
    const DWORD now = GameTime();
    const bool revival = skill.EffectValue(kEffectRevival) != 0 && target != nullptr && target->m_nHP <= 0 &&
                         own->m_bPartyMember != 0 && target->m_bPartyMember == own->m_bPartyMember;
    if (!revival && (IsOwnMotionReady(nSkillId) == 0 || target == nullptr || target->m_nHP <= 0)) return 0;
    if (target == nullptr) return 0;
    if (!CheckAttackTarget(target->m_nId, nSkillId)) {
        if (target->m_sNpcIndex != 0) {
            if (m_bAutoAttack == 0) {
                m_bAutoAttack = 1;
                m_bMoveRepeat = 0;
                ApproachTarget(0);
                m_dwApproachTime = now;
            }
            return 0;
        }
        if (m_bAutoAttack == 0) return 0;
        m_cAutoMode = 0;
        if (m_nFollowCounters[0] == m_nFollowCounters[1] && m_nFollowCounters[0] != 0)
            m_nFollowCounters[0] = m_nFollowCounters[1] = 0;
        SetRingColor(target->IsHostile() ? kRingOrange : kRingGreen);
        ApproachTarget(nSkillId);
        return 0;
    }
    if (TalkToNpc(static_cast<unsigned>(target->m_nId)) != 0) {
        m_bAutoAttack = 0;
        return 0;
    }
    if (m_bAutoAttackOn == 1 && skill.IsAttack()) m_cAutoMode = 1;
    m_dwLastTargetActionTime = now;
    int sent = 1;
    if (nSkillId - kSkillsPerFamily * OwnFamily() <= kBasicSkillsOfLine && nSkillId != kSkillAlwaysSpell)
        UseSkillOnTarget(target->m_nId);
    else
        sent = SendSpell(nSkillId, nTargetId, x, z);
    m_bAutoAttack = 0;
    return sent;
}

int JFieldSceneAB::IsSelfCastSkill(int nSkillId) {
    const SkillView skill(nSkillId);
    JHuman* target = m_pSelectedTarget;
    return skill.TargetType() == 21 && skill.AttackKind() == 0 && target != nullptr &&
                   target->IsTargetable() != 0
               ? 1
               : 0;
}

int JFieldSceneAB::IsRestrictedSkill(int nSkillId, int bShowNotice) {
    if (OwnRecord().Equip[kRestrictionSlot].wItemId != 0) return 0;
    const bool restricted =
        std::any_of(std::begin(kRestrictedRanges), std::end(kRestrictedRanges),
                    [&](const int* range) { return Between(nSkillId, range[0], range[1]); });
    if (!restricted) return 0;
    if (bShowNotice != 0) ShowNoticeText(375);
    m_bAutoAttack = 0;
    return 1;
}

// ---- the spell-start request ----

int JFieldSceneAB::SendSpell(int nSkillId, int nTargetId, float x, float z) {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kTextActionsLocked);
        return 0;
    }
    JHuman* own = m_pMyHuman;
    if (m_dwCastStartTime != 0 || own == nullptr) return 0;
    const SkillView skill(nSkillId);
    const bool hostile = skill.IsAttack();
    if (own->m_nMotion == kMotionHoldingAction) return 0;
    if (m_pFollowTarget != nullptr && m_pFollowTarget->m_pObject != nullptr) DropFollowOrder(*this);
    if (hostile && ((BASE_GetMapAttr(CellOf(own->m_fX), CellOf(own->m_fZ)) & kProtectedGround) != 0 ||
                    (BASE_GetMapAttr(CellOf(x), CellOf(z)) & kProtectedGround) != 0))
        return 0;
    const DWORD now = GameTime();
    if (TimeBefore(now, m_dwLastSpellTime + kSpellSpacing) || CanUseSkill(nSkillId) == 0) return 0;

    // Using the riding skill while riding dismounts; any other skill drops the riding buff first.
    if (Rides(*own)) {
        if (skill.FirstBuff() == kRidingAbility) {
            SendCancelBuff(RidingBuffIndex());
            return 0;
        }
        if (IsSkillGroupReady(nSkillId) == 0) return 0;
        if (const int index = RidingBuffIndex(); index > 0) SendCancelBuff(index);
    } else if (IsSkillGroupReady(nSkillId) == 0) {
        return 0;
    }
    SwitchOffWalkToggle(*this);
    if (m_bAutoAttackOn == 1 && hostile) m_cAutoMode = 1;
    if (nTargetId < 0 || nTargetId > kLastTargetId) {
        DebugTrace("MSG_SpellStart_  SendSpell  nTargetID size over   \r\n");
        return 0;
    }

    MSG_SpellStart& msg = m_SpellRequest;
    msg = MSG_SpellStart{};
    msg.wSkillId = static_cast<uint16_t>(nSkillId);
    msg.nTargetId = nTargetId;
    msg.fX = x;
    msg.fZ = z;
    // Beneficial skills never land on players of a foreign nation: they go to the caster instead.
    JHuman* target = m_pSelectedTarget;
    const int ownNation = OwnRecord().cNation;
    if (g_sOwnFaction == 0 && nTargetId != own->m_nId && m_cBattleMode < 0 && m_cBattleMode2 < 0 &&
        target != nullptr && nSkillId != 0 && !hostile && target->m_nId < kFirstMonsterId &&
        target->m_cNation != 0 && ownNation != 0 && target->m_cNation != ownNation &&
        target->m_cNation != g_sAlliedNation) {
        msg.nTargetId = own->m_nId;
        msg.fX = own->m_fX;
        msg.fZ = own->m_fZ;
    }
    SendTypedRecord(msg, kMsgSpellStart);
    m_dwLastSpellTime = RunningTime(now);
    m_wLastSentSkill = static_cast<int16_t>(nSkillId);
    m_nCastTarget = msg.nTargetId;

    if (target != nullptr && target != own) SetRingColor(kRingRed);
    if (BASE_GetSkillBuffValue(nSkillId, kBuffClearsTarget) != 0) SelectTarget(nullptr);
    m_bWorldClickBlocked = 1;
    m_dwWorldClickBlockedUntil = now + kClickBlock;
    return 1;
}

// ---- cooldown groups ----

int JFieldSceneAB::StartSkillCooldown(int nSkillId) {
    const int group = CooldownGroupOf(nSkillId);
    if (group < 0) return 0;
    const SkillView skill(nSkillId);
    if (m_dwGroupStart[group] != 0 && m_dwGroupEnd[group] != 0) {
        // Dismounting with the riding skill is never held back by its group.
        const bool dismount =
            skill.FirstBuff() == kRidingAbility && (m_pMyHuman == nullptr || m_pMyHuman->m_sMountIndex >= 0);
        if (!dismount) {
            if (m_pNoticePanel != nullptr && m_pNoticePanel->m_sHidden == 1 && nSkillId > 0)
                ShowCooldownNotice(*this);
            return 0;
        }
    }
    int64_t length = skill.Cooldown();
    if (BASE_GetSkillEffectValue(nSkillId, kEffectNoReduction) == 0) {
        const int64_t percent = std::min(GetCooldownReduction(), kLongestReduction);
        length = length * (100 - percent) / 100;
    }
    DWORD duration = static_cast<DWORD>(length);
    if (duration < kShortestCooldown) duration = kShortestCooldown;
    if (group == kGroupZero) duration = kGroupZeroLength;
    const DWORD now = GameTime();
    m_dwGroupStart[group] = RunningTime(now);
    m_dwGroupEnd[group] = RunningTime(now + duration);
    return 1;
}

int JFieldSceneAB::IsSkillGroupReady(int nSkillId) {
    const int group = CooldownGroupOf(nSkillId);
    if (group < 0) return 0;
    if (SkillView(nSkillId).FirstBuff() == kRidingAbility &&
        (m_pMyHuman == nullptr || m_pMyHuman->m_sMountIndex >= 0))
        return 1;
    if (m_dwGroupStart[group] == 0 || m_dwGroupEnd[group] == 0) return 1;
    if (m_pNoticePanel != nullptr && m_pNoticePanel->m_sHidden == 1 && nSkillId > 0)
        ShowCooldownNotice(*this);
    return 0;
}

// ---- the automatic actions' test ----

namespace {

// When the own animation lands its first hit: its frame, counted in the model type's frame time,
// after the animation began. A model type without a motion row has its hit at the start.
DWORD NextHitTime(const JHuman& own) {
    const JSkinMesh* model = own.ReadyModel();
    if (model == nullptr) return 0;
    const int type = own.m_sSkinType;
    const int animation = model->m_nMotion;
    if (type < 0 || type >= kSkinKindCount || animation < 0 || animation >= kMaxAnimations)
        return model->m_dwStartTime;
    const uint64_t frames = g_SkinKinds[type].Events[animation][0].dwValue;
    const uint64_t frameMs =
        uint64_t{model->m_wFrameTime} * static_cast<uint64_t>(std::max<int>(model->m_cTicksPerKey, 1));
    return model->m_dwStartTime + static_cast<DWORD>(frames * frameMs);
}

}  // namespace

int JFieldSceneAB::CheckClassSkill(int nSkillId) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return 0;
    const CharacterRecord& record = OwnRecord();
    const int firstSkill = kSkillsPerFamily * OwnFamily() + 1;
    const SkillView skill(nSkillId);
    if (nSkillId != firstSkill) {
        const bool shortOfMana = skill.CostKind() == 0 && record.nMP < skill.CostAmount();
        const bool shortOfHp = skill.CostKind() == 1 && record.nHP < skill.CostAmount();
        if (shortOfMana || shortOfHp) {
            // A repeating attempt tells the player once.
            if (nSkillId != m_nLastClassSkill) ShowNoticeText(shortOfMana ? kTextMana : kTextHitPoints);
            m_nLastClassSkill = nSkillId;
            return -1;
        }
        if (!BattleKeys() && m_byKind233Count == 0 && skill.ReagentCount() > 0 &&
            BASE_CountItemInInven(&record, kReagentItem) < skill.ReagentCount()) {
            ShowNoticeText(1048);
            return -1;
        }
    }
    m_nLastClassSkill = nSkillId;
    const bool attacking = own->IsActionMotion() != 0 && m_dwRingColor == kRingRed;
    if (nSkillId == firstSkill || m_nCastingSkill != 0 || (!attacking && m_bFaceTarget == 0)) {
        const JSkinMesh* model = own->ReadyModel();
        const bool playing = own->IsActionMotion() != 0 && model != nullptr &&
                             model->m_nFrame < static_cast<int>(model->m_wMotionFrames) - 3;
        return Between(own->m_nMotion, 26, 29) || playing ? 0 : 1;
    }
    return TimeBefore(GameTime(), NextHitTime(*own)) ? 0 : 1;
}

// ---- the Pran's quick skills ----

void JFieldSceneAB::UsePranQuickSkill(int nSlot) {
    const CharacterRecord& record = OwnRecord();
    const PranRecord& pran = g_pObjectManager->m_PranRecord;
    if (record.Equip[kEquipSlotPran].wItemId == 0 || pran.nHP <= 0 || nSlot < 0 ||
        nSlot >= kPranQuickBarSlots)
        return;
    if (m_pMyHuman == nullptr) return;
    if (ItemKind(record.Equip[kEquipSlotWeapon].wItemId) == kPranWeaponKind) {
        ShowNoticeText(1865);
        return;
    }
    const int line = pran.cClass / 10;
    if (line < 6 || line > 8) return;
    const int chosen = static_cast<int8_t>(g_pObjectManager->m_SkillCooldowns.byPranQuickBar[nSlot]);
    const int skillId = kPranSkillBase[line - 6] + chosen;
    if (chosen <= 0) return;
    const SkillView skill(skillId);
    if (skill.CostKind() == 0 && skill.CostAmount() > pran.nMP) {
        ShowNoticeText(kTextMana);
        return;
    }
    if (skill.CostKind() == 1 && skill.CostAmount() > pran.nHP) {
        ShowNoticeText(kTextHitPoints);
        return;
    }
    SendPranSpell(skillId, m_pMyHuman->m_nId, m_pMyHuman->m_fX, m_pMyHuman->m_fZ);
}

int JFieldSceneAB::StartPranCooldown(int nSkillId) {
    const int slot = PranSkillSlot(nSkillId, g_pObjectManager->m_PranRecord.cClass);
    if (slot < 0) return 0;
    if (m_dwPranSkillStart[slot] != 0 && m_dwPranSkillEnd[slot] != 0) return 0;
    const DWORD now = GameTime();
    m_dwPranSkillStart[slot] = RunningTime(now);
    m_dwPranSkillEnd[slot] = RunningTime(now + static_cast<DWORD>(SkillView(nSkillId).Cooldown()));
    return 1;
}

void JFieldSceneAB::SendPranSpell(int nSkillId, int nTargetId, float x, float z) {
    if (StartPranCooldown(nSkillId) == 0) return;
    if (nTargetId < 0 || nTargetId > kLastTargetId) {
        DebugTrace("MSG_SpellStart_  SendPranSpell  nTargetID size over   \r\n");
        return;
    }
    MSG_SpellStart& msg = m_PranSpellRequest;
    msg = MSG_SpellStart{};
    msg.wSkillId = static_cast<uint16_t>(nSkillId);
    msg.nTargetId = nTargetId;
    msg.fX = x;
    msg.fZ = z;
    msg.Header.Size = sizeof(msg);
    msg.Header.SenderId = static_cast<uint16_t>(OwnCharacterId + kFirstPranId);
    msg.Header.Type = kMsgSpellStart;
    SendRecord(msg);
}
