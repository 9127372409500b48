// The basic attack and the approach driver. A basic attack goes out as a fire request with the
// next motion of the model's combo and a short lunge toward the target, at most one per 400 ms
// (500 ms for model type 2) and never while group 0 still runs. While an approach is pending the
// frame's driver walks the character toward its target and, once in reach, attacks, uses the
// skill of the bar's repeat slot or talks to the NPC.
#include <cmath>

#include "base/game_clock.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/map_attribute.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "field/combat/combat_requests.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "ui/sgrid_box.h"
#include "world/jhuman.h"

using namespace field_rules;
using namespace combat;

namespace {

constexpr int kWndAppearancePreview = 18350;
constexpr int kMotionHoldingAction = 25;
constexpr int kBasicSkillsOfLine = 16;
constexpr int kLungeWalkMask = 26;
constexpr DWORD kClickBlock = 500;
constexpr int kAmmunitionNotice = 271;
// NPCs are reached from further away; these models and kinds only from near by.
constexpr float kNpcReach = 6.0f;
constexpr float kNearNpcReach = 2.0f;

bool InWalkRange(int n) {
    return n >= 1 && n <= 4095;
}

}  // namespace

void JFieldSceneAB::UseSkillOnTarget(int nTargetId) {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(kTextActionsLocked);
        return;
    }
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    DropFollowOrder(*this);
    SwitchOffWalkToggle(*this);
    const DWORD now = GameTime();
    const DWORD rhythm = own->m_sSkinType == 2 ? 500 : 400;
    if (TimeBefore(now, m_dwLastAttackTime + rhythm)) return;
    JHuman* target = FindHumanById(nTargetId);
    if (target == nullptr || StartSkillCooldown(0) == 0) return;
    if (m_pSelectedTarget != nullptr && m_pSelectedTarget != own) {
        SetRingColor(kRingRed);
        if (m_bAutoAttackOn == 1) m_cAutoMode = 1;
    }
    if (Rides(*own)) SendCancelBuff(RidingBuffIndex());
    if (own->m_nMotion == 3 || own->m_nMotion == 4 || own->m_nMotion == kMotionHoldingAction) StopMovement();

    const int motion = NextAttackMotion();
    m_nLastAttackMotion = motion;
    // The lunge: the motion's step toward the target from where the server last heard us, short of
    // any blocked cell.
    float dx = target->m_fX - own->m_fX, dz = target->m_fZ - own->m_fZ;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0 && std::isfinite(length)) {
        dx /= length;
        dz /= length;
    } else {
        dx = dz = 0;
    }
    const float step = static_cast<float>(own->GetMotionLength(motion)) * 0.1f;
    float aimX = m_fServerPosX + dx * step, aimZ = m_fServerPosZ + dz * step;
    const int x0 = CellOf(m_fServerPosX), z0 = CellOf(m_fServerPosZ), x1 = CellOf(aimX), z1 = CellOf(aimZ);
    if (InWalkRange(x0) && InWalkRange(z0) && InWalkRange(x1) && InWalkRange(z1)) {
        int freeX = x0, freeZ = z0;
        if (BASE_WalkLine(x0, z0, x1, z1, &freeX, &freeZ, kLungeWalkMask) == 0) {
            aimX = static_cast<float>(freeX) + 0.4f;
            aimZ = static_cast<float>(freeZ) + 0.4f;
        }
    }

    MSG_CastRequest msg{};
    msg.wTargetId = static_cast<uint16_t>(nTargetId);
    msg.sMotion = static_cast<int16_t>(motion);
    msg.fFromX = m_fServerPosX;
    msg.fFromZ = m_fServerPosZ;
    msg.fAimX = aimX;
    msg.fAimZ = aimZ;
    SendTypedRecord(msg, kMsgCast);
    m_dwLastAttackTime = now;
    m_dwLastFireTime = now;
    m_bWorldClickBlocked = 1;
    m_dwWorldClickBlockedUntil = now + kClickBlock;
}

int JFieldSceneAB::NextAttackMotion() {
    const JHuman* own = m_pMyHuman;
    const int last = m_nLastAttackMotion;
    if (own == nullptr || last == -1) return 5;
    const int type = own->m_sSkinType;
    if (type == 0 || type == 1) {
        if (last >= 5 && last <= 7) return last + 1;
        if (last == 8) m_nLastAttackMotion = -1;
        return 5;
    }
    if (type == 2 || type == 3) return last == 5 || last == 6 ? last + 1 : 5;
    if (type == 4 || type == 5) return last == 5 ? 6 : 5;
    if (type >= 6) return last + 1 >= 9 ? 5 : last + 1;
    return 5;
}

void JFieldSceneB::UpdateAutoAttack(DWORD dwTime) {
    JHuman* own = m_pMyHuman;
    if (IsControlShown(kWndAppearancePreview) || m_nProcessSlot[0] >= 0 || own == nullptr) return;
    const CharacterRecord& record = OwnRecord();
    const int family = OwnFamily();
    const int lineBase = kSkillsPerFamily * family;

    // The action the bars repeat: a skill above the line's basic ones, else the basic attack.
    int bar = -1;
    const int slot = SelectedQuickSlot(*this, &bar);
    const uint32_t word = slot >= 0 ? QuickSlotWord(record, slot) : 0;
    const bool skillEntry = HotKeySlotKind(word) == 2;
    const int entryId = HotKeySlotId(word);
    const int chosen =
        skillEntry && entryId > lineBase + kBasicSkillsOfLine && entryId < kSkillRecordCount ? entryId : 0;
    const SkillView skill(chosen);

    JHuman* target = m_pSelectedTarget;
    if (target != nullptr) {
        float reach =
            static_cast<float>(BASE_GetAttackRange(&record, &g_pObjectManager->m_PranRecord, chosen));
        if (IsNpcAtOrAbove2048(target))
            reach = target->m_sSkinType == 33 || target->m_sSkinType == 116 ? kNearNpcReach : kNpcReach;
        const float dx = target->m_fX - own->m_fX, dz = target->m_fZ - own->m_fZ;
        if (dx * dx + dz * dz > reach * reach) {
            if (CellOf(m_fMoveGoalX) == CellOf(own->m_fX) && CellOf(m_fMoveGoalZ) == CellOf(own->m_fZ) &&
                skillEntry)
                ApproachTarget(chosen);
            UpdateMovement(dwTime, 0);
            return;
        }
        if (TalkToNpc(static_cast<unsigned>(target->m_nId)) == 0 &&
            CheckAttackTarget(target->m_nId, chosen) && own->IsActionMotion() == 0) {
            // Bows and guns need their ammunition for the basic attack and hostile skills.
            if ((family == 2 || family == 3) && (chosen == 0 || skill.AttackKind() != 0) &&
                record.Equip[kEquipSlotAmmunition].wItemId == 0) {
                ShowNoticeText(kAmmunitionNotice);
                if (auto* grid = dynamic_cast<SGridBox*>(ControlById(kQuickSlotGrids[bar < 0 ? 0 : bar])))
                    grid->m_nSelected = -1;
                m_bAutoAttack = 0;
                return;
            }
            if (chosen != 0) {
                const int kind = skill.TargetType();
                if (kind == 10 || (kind >= 20 && kind <= 25))
                    SendSpell(chosen, target->m_nId, target->m_fX, target->m_fZ);
                m_bAutoAttack = 0;
                return;
            }
            if (skillEntry && m_bAutoAttackOn == 1 && (entryId == 0 || SkillView(entryId).AttackKind() != 0))
                m_cAutoMode = 1;
            UseSkillOnTarget(target->m_nId);
        }
    } else {
        m_fMoveGoalX = own->m_fX;
        m_fMoveGoalZ = own->m_fZ;
        ComputeAttackStep();
    }
    m_bAutoAttack = 0;
}

void JFieldSceneAB::ComputeAttackStep() {
    JHuman* own = m_pMyHuman;
    if (own == nullptr) return;
    float step = 0;
    if (m_nWalkKey >= 0 && field_input::HotKeyHeld(m_nWalkKey) && m_bTypingRun == 0) {
        step = 2.0f;
        m_wMoveKind = 3;
        own->m_byAnimSpeed = 20;
    } else {
        step = static_cast<float>(own->m_byAnimSpeed) / 10.0f;
        m_wMoveKind = 4;
    }
    const float dx = m_fMoveGoalX - own->m_fX, dz = m_fMoveGoalZ - own->m_fZ;
    const float distance = std::sqrt(dx * dx + dz * dz);
    float x = m_fMoveGoalX, z = m_fMoveGoalZ;
    if (distance > step && distance > 0) {
        x = own->m_fX + dx / distance * step;
        z = own->m_fZ + dz / distance * step;
    }
    m_fStepPoint[0] = x;
    m_fStepPoint[1] = GetHeight(x, z, nullptr, 1, -1);
    m_fStepPoint[2] = z;
}
