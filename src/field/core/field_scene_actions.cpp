// The in-game scene between the player's attack, skill and talk commands and the messages that
// carry them: whether a target may be hit and a skill started, whether the own motion allows the
// next action, breaking a cast, talking to an NPC, repeating the chosen action on the target, and
// ending the cooldowns of learned skill lines when the server says none remains.
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/world_entry.h"
#include "data/abilities.h"
#include "data/inventory.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/object_manager_state.h"
#include "data/skill_sets.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "environment/jdecal.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/social/social_requests.h"
#include "field/ui/interface_binding.h"
#include "platform/window/cursor.h"
#include "scene/event_translator_state.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace {
int IsActionReady(JFieldSceneAB& scene, DWORD dwNow, int nSkillId);
}  // namespace

using namespace field_rules;

// When nonzero, CheckAttackTarget refuses a target while m_cEventMode1099 is 2 and both characters
// have a nonzero team, whether or not the two teams are the same.
uint8_t g_bTeamBattleEdition = 0;
int32_t g_nPranTool = -1;
// While nonzero, TalkToNpc accepts an id above 10240 only if it is the own character id plus
// 10240: for character 500 that is 10740.
int32_t g_bPranTalkLock = 0;

namespace {
constexpr int kFishingCursor = 17;
constexpr int kTalkRepeatMs = 500;
constexpr DWORD kLongTalkMs = 2000;
// Character ids above this are Prans.
constexpr unsigned kLastNpcId = 10240;
// The cast bar and the timed-action dialog.
constexpr int kCastCaption = 8580;
constexpr int kTimedActionDialog = 8337;
constexpr int kSoundTimedAction = 65;
constexpr int kReagentItem = 5100;

#pragma pack(push, 1)
struct MSG_StopCast {
    MSG_Header Header;
    int32_t nSkillId;
};
#pragma pack(pop)
static_assert(sizeof(MSG_StopCast) == 16);

// The playing animation's length and current frame; an animation-less character counts as done.
int MotionLengthMs(const JHuman& human) {
    const JHumanAnimation* animation = human.m_pAnimation;
    if (animation == nullptr) return 0;
    // The two timing factors multiply to the length of one frame in milliseconds: 30 frames of 2 x
    // 20 last 1200 ms.
    return animation->nFrameCount * animation->nFrameTiming[0] * animation->nFrameTiming[1];
}
int CurrentFrame(const JHuman& human, DWORD dwNow) {
    const JHumanAnimation* animation = human.m_pAnimation;
    if (animation == nullptr) return 1 << 20;
    const int frameMs = animation->nFrameTiming[0] * animation->nFrameTiming[1];
    // A frame length of zero would divide by zero below; returning the frame count makes the
    // animation look finished.
    if (frameMs <= 0) return animation->nFrameCount;
    // The count does not wrap at the end of the animation, so callers compare with >=. With start
    // frame 2 and 40 ms per frame, 130 ms give 2 + 3 = 5.
    return animation->nStartFrame + static_cast<int>((dwNow - animation->dwStartTime) / frameMs);
}
int FrameCount(const JHuman& human) {
    return human.m_pAnimation != nullptr ? human.m_pAnimation->nFrameCount : 0;
}

// A skill within the first 16 of the family (the basic attacks), ids of 12000 and more counting
// as the basic attack too.
bool IsFamilyBasicLine(int nSkillId, int nFamily) {
    // Positions count from 1, so the id nFamily * kSkillsPerFamily gives 0 and is not part of the
    // line.
    const int position = nSkillId - nFamily * kSkillsPerFamily;
    return nSkillId >= kSkillRecordCount || (position >= 1 && position <= kSkillsPerGroup);
}

// The attack motions other than the model type's cast motions (13 to 16, 15 or 14).
bool IsAttackMotion(const JHuman& human) {
    const int motion = human.m_nMotion;
    // The cast motions lie inside the 5 to 22 range accepted below, so they must be ruled out
    // first. Motion 16 is a cast for most skin types but an attack for types 1 and 2.
    const int lastCast = human.m_sSkinType == 1 ? 15 : human.m_sSkinType == 2 ? 14 : 16;
    if (motion >= 13 && motion <= lastCast) return false;
    return (motion >= 5 && motion <= 22) || (motion >= 44 && motion <= 58);
}

}  // namespace

namespace field_rules {

bool AnyTimedEventRuns(const JFieldSceneAB& scene) {
    return EventMode10AARuns(scene.m_cEventMode10AA) || EventMode1099Runs(scene.m_cEventMode1099) ||
           EventMode1094Runs(scene.m_cEventMode1094);
}

// The loop does not stop at the first hit, so the last grid with a selection wins. Slots are
// numbered on in eights: cell 3 of grid 2 is slot 19. With nothing selected, both the result and
// *pBar are -1.
int SelectedQuickSlot(JFieldSceneAB& scene, int* pBar) {
    int bar = -1, slot = -1;
    for (int g = 0; g < 4; ++g) {
        const auto* box = dynamic_cast<SGridBox*>(scene.ControlById(kQuickSlotGrids[g]));
        if (box != nullptr && box->m_nSelected >= 0) {
            bar = g;
            slot = box->m_nSelected + 8 * g;
        }
    }
    if (pBar != nullptr) *pBar = bar;
    return slot;
}

uint32_t QuickSlotWord(const CharacterRecord& record, int nSlot) {
    uint32_t word = 0;
    if (nSlot < 0 || nSlot >= 32) return word;
    EventTranslatorState* keys = g_pEventTranslator;
    if (keys != nullptr && keys->m_bBattleHotKeyMode != 0) {
        const int set = keys->FindBASkillSet(record.szName);
        if (set >= 0) word = keys->m_BASkillSets[set].dwSlot[nSlot];
    } else if (nSlot < 24) {
        std::memcpy(&word, reinterpret_cast<const uint8_t*>(&record) + 3852 + 4 * nSlot, sizeof(word));
    } else if (keys != nullptr) {
        const int set = keys->FindSkillSet(record.szName);
        if (set >= 0) word = keys->m_SkillSets[set].dwSlot[nSlot - 24];
    }
    return word;
}

bool InWarZone(const JFieldSceneAB& scene) {
    return scene.m_nZoneX == 1 && scene.m_nZoneZ == 0;
}

int CurrentChannelNation() {
    // Both indices are checked before they reach the table. The 0 returned for a bad index makes
    // TalkToNpc skip its nation test.
    if (g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount || CurrentChannelIndex < 0 ||
        CurrentChannelIndex >= kServerChannelCount)
        return 0;
    return g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation;
}

bool IsNpcAtOrAbove2048(const JHuman* pHuman) {
    return pHuman != nullptr && pHuman->m_sNpcIndex != 0 && pHuman->m_nId >= kFirstMonsterId;
}

bool HasStealthBuff(const JHuman& human) {
    for (int16_t buff : human.m_Buffs) {
        const SkillView skill(buff);
        if (buff > 0 && (skill.HasBuff(72) || skill.HasBuff(241))) return true;
    }
    return false;
}

void HideStealthedTarget(JHuman& human, DWORD dwNow) {
    human.m_dwHideTime = dwNow;
    for (int effect = 111; effect <= 116; ++effect) human.RemoveEffect(effect);
    human.ReapplyBuffEffects(0);
    // These two go after the buff effects are reapplied, so they are off even if the reapplying
    // starts them.
    human.RemoveEffect(1378);
    human.RemoveEffect(1379);
    human.m_bHidden = 1;
}

}  // namespace field_rules

// The colour is state as well as display: CanStartSkill, IsActionReady and UpdateAutoAction branch
// on it. It is therefore stored even when there is no decal to tint.
void JFieldSceneAB::SetRingColor(uint32_t dwColor) {
    m_dwRingColor = dwColor;
    if (m_pSelectDecal != nullptr) m_pSelectDecal->SetColor(dwColor);
}

// With every grid at -1, SelectedQuickSlot finds nothing and UpdateAutoAction falls back to the
// basic attack.
void JFieldSceneAB::ClearQuickSlotSelection() {
    for (int id : kQuickSlotGrids) {
        if (auto* grid = dynamic_cast<SGridBox*>(ControlById(id))) grid->m_nSelected = -1;
    }
}

// True means the target may be hit from where the own character stands. The call is not a pure
// test: it selects the target before measuring the distance, so a target that is only too far away
// stays selected and UpdateAutoAction can approach it.
bool JFieldSceneAB::CheckAttackTarget(int nTargetId, int nSkillId) {
    if (m_bActionLockBuff != 0) {
        ShowNoticeText(2130);
        return false;
    }
    JHuman* own = m_pMyHuman;
    JHuman* target = FindHumanById(nTargetId);
    if (own == nullptr || target == nullptr) return false;
    const DWORD now = GameTime();
    const DWORD pace = own->m_sSkinType == 2 ? 500 : 400;
    if (TimeBefore(now, m_dwLastTargetActionTime + pace)) return false;
    const SkillView skill(nSkillId);
    const bool attack = skill.IsAttack();
    if (g_bTeamBattleEdition != 0 && m_cEventMode1099 == 2 && target->m_sTeam != 0 && own->m_sTeam != 0)
        return false;
    // A skill that is no attack is refused on ids from kFirstMonsterId up, and an orange ring goes
    // back to yellow on the way out.
    if (!attack && nTargetId >= kFirstMonsterId) {
        if (m_dwRingColor == kRingOrange && m_pSelectedTarget != nullptr) SetRingColor(kRingYellow);
        return false;
    }
    if (m_cMapState3C81 == 4 && GetPlayerRegion() == kRegionNoTravel) return false;
    if (target->m_sNpcIndex != 0) return false;
    if (own->m_nMotion == 25 || (skill.TargetType() == 10 && nTargetId >= kFirstMonsterId)) return false;
    const int ownX = static_cast<int>(own->m_fX), ownZ = static_cast<int>(own->m_fZ);
    const int targetX = static_cast<int>(target->m_fX), targetZ = static_cast<int>(target->m_fZ);
    // Map attribute bits 0x6 under either character forbid attacks on ids below kFirstMonsterId;
    // higher ids are not bound by this.
    if (nTargetId < kFirstMonsterId && attack &&
        ((BASE_GetMapAttr(ownX, ownZ) & 0x6) != 0 || (BASE_GetMapAttr(targetX, targetZ) & 0x6) != 0))
        return false;
    if (BASE_CheckLineClear(ownX, ownZ, targetX, targetZ, 0) == 0) return false;
    if (attack && !target->IsHostile()) return false;
    SelectTarget(target);

    // The basic lines are measured with skill id 0, other skills with their own id.
    const int rangeSkill = IsFamilyBasicLine(nSkillId, OwnFamily()) ? 0 : nSkillId;
    const float range =
        static_cast<float>(BASE_GetAttackRange(&OwnRecord(), &g_pObjectManager->m_PranRecord, rangeSkill));
    // Range 0 means that distance does not matter.
    if (range == 0) return true;
    const float dx = target->m_fX - own->m_fX;
    const float dz = target->m_fZ - own->m_fZ;
    // Comparing squares avoids the root, and the limit itself still counts as in reach: range 5
    // accepts offsets of 3 and 4, since 25 <= 25.
    return dx * dx + dz * dz <= range * range;
}

int JFieldSceneAB::CanStartSkill(int nSkillId) {
    JHuman* own = m_pMyHuman;
    const SkillView skill(nSkillId);
    if (own == nullptr || IsControlShown(9825) || IsControlShown(9841) ||
        (own->m_bTransformed != 0 && !skill.AnyState()) || own->m_nHP < 1 || m_bTimedPromptActive != 0 ||
        IsWorkSlotInUse(kWorkCrafting) || IsControlShown(28835) || IsControlShown(28967))
        return 0;
    if (m_cEventMode1099 == 0) {
        ShowNoticeText(1359);
        return 0;
    }
    const CharacterRecord& record = OwnRecord();
    const int weaponKind = ItemKind(record.Equip[kEquipSlotWeapon].wItemId);
    if (skill.FirstBuff() == kFishingAbility) {
        m_wFishSkill = static_cast<int16_t>(nSkillId);
        if (weaponKind != kFishingRodKind || m_bFishReelPhase != 0) return 0;
        m_bFishCastCursor = 1;
        return 1;
    }
    if (platform::GetCursor() != nullptr && platform::GetCursor() == g_hCursors[kFishingCursor])
        m_bFishCastCursor = 0;
    JHuman* target = m_pSelectedTarget;
    const int family = record.cClass / 10;
    if (weaponKind == 0 || weaponKind == kFishingRodKind) {
        if (!IsNpcAtOrAbove2048(target)) ShowNoticeText(127);
        return 0;
    }
    if ((family == 2 || family == 3) && IsBaitKind(ItemKind(record.Equip[kEquipSlotAmmunition].wItemId))) {
        ShowNoticeText(1860);
        return 0;
    }
    if (CanUseSkill(nSkillId) == 0) return 0;
    const DWORD now = GameTime();
    if (m_dwRingColor == kRingOrange && target != nullptr && skill.IsAttack() && skill.TargetType() != 1) {
        const int rangeSkill = IsFamilyBasicLine(nSkillId, family) ? 0 : nSkillId;
        const float range =
            static_cast<float>(BASE_GetAttackRange(&record, &g_pObjectManager->m_PranRecord, rangeSkill));
        const float dx = target->m_fX - own->m_fX;
        const float dz = target->m_fZ - own->m_fZ;
        const bool outOfRange = range != 0 && dx * dx + dz * dz > range * range;
        if (outOfRange && m_bAutoAttack == 1 && (own->m_nMotion == 3 || own->m_nMotion == 4) &&
            skill.TargetType() != 4)
            return 0;
    }
    const bool familyBasic = nSkillId == 0 || nSkillId == family * kSkillsPerFamily + 1;
    if (own->IsActionMotion()) {
        const bool redCase = m_dwRingColor == kRingRed && m_bFaceTarget != 0;
        if (m_nLastAutoSkill != 0 && (redCase || (m_nCastingSkill != 0 && m_bFaceTarget != 0))) return 0;
        if (familyBasic && (redCase || (IsAttackMotion(*own) && m_bAutoAttackOn == 0))) return 0;
    }
    if (!IsActionReady(*this, now, nSkillId)) return 0;
    if (target != nullptr && target->m_byAllegiance != own->m_byAllegiance && own->m_byAllegiance != 0 &&
        m_bGuildWar != 0 &&
        !(skill.IsAttack() &&
          (skill.TargetType() == 1 || skill.TargetType() == 2 || skill.TargetType() == 21)))
        return 0;
    if (skill.HasEffect(166)) {
        if (!InWarZone(*this) && g_sOwnBattleTeam == 0)
            OpenTeleportList(nSkillId);
        else
            ShowNoticeText(1011);
        return 0;
    }
    if (skill.ClassCode() / 10 != 9) {
        if (skill.CostKind() == 0 && record.nMP < skill.CostAmount()) {
            ShowNoticeText(263);
            return 0;
        }
        if (skill.CostKind() == 1 && record.nHP < skill.CostAmount()) {
            ShowNoticeText(264);
            return 0;
        }
        const bool battleKeys = g_pEventTranslator != nullptr && g_pEventTranslator->m_bBattleHotKeyMode != 0;
        if (!battleKeys && skill.ReagentCount() > 0 && m_cFreeReagent < 1 &&
            BASE_CountItemInInven(&record, kReagentItem) < skill.ReagentCount()) {
            ShowNoticeText(1048);
            return 0;
        }
    }
    if (skill.HasEffect(123)) {
        if (target == nullptr || target->m_nHP > 0 || target == own) return 0;
        if (target->m_nId < kFirstMonsterId) {
            RequestEntityInfo(target->m_nId, 2);
            return 0;
        }
        if (InWarZone(*this)) {
            ShowNoticeText(1011);
            return 0;
        }
    } else if (skill.TargetType() != 1 && target != nullptr && target->m_nHP <= 0) {
        return 0;
    }
    if (skill.HasEffect(42) && BASE_GetBuffAbility(&record, 42) == 0) {
        ShowNoticeText(332);
        return 0;
    }
    if ((family == 2 || family == 3) && skill.ClassCode() / 10 != 9 &&
        (skill.IsAttack() || (IsFamilyBasicLine(nSkillId, family) && nSkillId != 287)) &&
        record.Equip[kEquipSlotAmmunition].wItemId == 0) {
        if (!IsNpcAtOrAbove2048(target)) ShowNoticeText(271);
        ClearQuickSlotSelection();
        return 0;
    }
    return 1;
}

namespace {

int IsActionReady(JFieldSceneAB& scene, DWORD dwNow, int nSkillId) {
    JHuman* own = scene.m_pMyHuman;
    if (own == nullptr) return 0;
    const bool familyBasic = nSkillId == scene.OwnFamily() * kSkillsPerFamily + 1;
    if (!familyBasic && scene.m_nLastAutoSkill == 0 &&
        ((own->IsActionMotion() && scene.m_dwRingColor == kRingRed) || scene.m_bFaceTarget != 0)) {
        const DWORD start = own->m_pAnimation != nullptr ? own->m_pAnimation->dwStartTime : 0;
        return TimeBefore(dwNow, start + MotionLengthMs(*own) + 100) ? 0 : 1;
    }
    return scene.IsAttackPaceOver(dwNow);
}

}  // namespace

int JFieldSceneAB::IsAttackPaceOver(DWORD dwNow) {
    if (m_pMyHuman == nullptr) return 0;
    // The minimum gap shrinks by twice the latency allowance: with 50 it is (250 - 50) * 2 = 400
    // ms.
    if (static_cast<int32_t>(dwNow - m_dwLastAttackTime) < (250 - LatencyAllowance) * 2) return 0;
    const int32_t sinceTarget = static_cast<int32_t>(dwNow - m_dwLastTargetActionTime);
    // With a round trip above 99, or a full second after the last target action, the animation is
    // no longer waited for.
    if (PingRoundTrip > 99 || sinceTarget > 999) return 1;
    // The next action may come 100 ms before the motion ends: a 900 ms motion frees it at 800.
    return sinceTarget >= MotionLengthMs(*m_pMyHuman) - 100 ? 1 : 0;
}

int JFieldSceneAB::IsOwnMotionReady(int nSkillId) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr || own->ReadyModel() == nullptr) return 1;
    const DWORD now = GameTime();
    if (!IsActionReady(*this, now, nSkillId)) return 0;
    const int motion = own->m_nMotion;
    if (motion >= 26 && motion <= 29) return CurrentFrame(*own, now) >= FrameCount(*own) - 1 ? 1 : 0;
    if (motion >= 21 && motion <= 24) {
        // A cast pose left standing long after its request returns to idle.
        if (static_cast<int32_t>(now - m_dwLastSkillRequestTime) > 10000 &&
            !IsControlShown(kTimedActionDialog))
            own->SetIdleMotion();
        return 0;
    }
    return !own->IsActionMotion() || CurrentFrame(*own, now) >= FrameCount(*own) - 3 ? 1 : 0;
}

void JFieldSceneAB::StopSkillCast(int bSendStop) {
    JHuman* own = m_pMyHuman;
    const DWORD now = GameTime();
    if (bSendStop != 0 && m_nCastingSkill > 0) {
        MSG_StopCast msg{};
        msg.nSkillId = m_nCastingSkill;
        SendTypedRecord(msg, kMsgSpellCancel);
        const SkillView skill(m_nCastingSkill);
        const int group = CooldownGroupOf(m_nCastingSkill);
        if (skill.CostKind() != 4 && group >= 0) {
            m_dwGroupStart[group] = 0;
            m_dwGroupEnd[group] = 0;
            g_pObjectManager->m_nGroupCooldown[group] = 0;
        }
        if (own != nullptr) {
            own->RemoveEffect(skill.CastEffect());
            if (own->m_nMotion == skill.CastMotion()) own->SetMotion(0, 0, 1);
        }
        ClearQuickSlotSelection();
        if (auto* caption = dynamic_cast<SText*>(ControlById(kCastCaption))) caption->SetText(StrDef(662));
        m_dwCastCaptionTime = now;
        if (g_pFModManager != nullptr) g_pFModManager->StopAllVoices();
    }
    m_nCastingSkill = 0;
    // The cast is over: the cast timer no longer fires it and new skills may start.
    m_dwCastStartTime = 0;
    m_bFaceTarget = 0;
    if (own != nullptr) own->SetPendingMotion(-1);
    if (SControl* dialog = ControlById(kTimedActionDialog); dialog != nullptr && dialog->m_bVisible != 0) {
        if (m_nTimedActionType != 0 && m_nTimedActionLength != 0) CancelTimedAction();
        dialog->Show(0);
        if (own != nullptr) own->SetIdleMotion();
    }
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kSoundTimedAction);
    m_bTimedPromptActive = 0;
    m_nPendingInteraction = 0;
    m_nTimedActionType = 0;
    m_nTimedActionLength = 0;
}

int JFieldSceneAB::TalkToNpc(unsigned int nId) {
    if (m_bActionLockBuff != 0) ShowNoticeText(2130);
    m_dwNpcTalkLength = 300;
    JHuman* npc = FindHumanById(static_cast<int>(nId));
    if (npc == nullptr || npc->m_sNpcIndex == 0) return 0;
    const int number = npc->m_sNpcIndex;
    const DWORD talkLength = (npc->m_byNpcFlags & 0x4) != 0 ? kLongTalkMs : 300;
    if (nId <= kLastNpcId) {
        if (nId < kFirstMonsterId) return 0;
        if (number > kFirstMonsterId) {
            const int sign = number - kFirstMonsterId;
            SControl* board = ControlById(20992);
            if (board != nullptr && board->m_bVisible == 0) {
                for (int i = 0; i < static_cast<int>(std::size(g_WoodenSign)); ++i) {
                    if (g_WoodenSign[i].nNpc == sign) ShowNpcDialogueText(i);
                }
            }
            if (sign == 278 && CheckChannelEntry(16) == 0) return 0;
            if (sign == 279 && CheckChannelEntry(15) == 0) return 0;
        }
        m_dwNpcTalkLength = talkLength;
    } else {
        m_dwNpcTalkLength = talkLength;
        if (g_bPranTalkLock != 0 && nId - kLastNpcId != OwnCharacterId) return 0;
    }
    const int edition = g_nEdition;
    if ((edition == 0 || edition == 2 || edition == 4 || edition == 5) && m_nRegionId == 4) {
        const int channelNation = CurrentChannelNation();
        const int ownNation = OwnRecord().cNation;
        if (channelNation != 0 && ownNation != 0 && ownNation != channelNation &&
            g_sAlliedNation != channelNation && number != 1013) {
            ShowNoticeText(750);
            return 0;
        }
    }
    // A new talk starts from an empty talk window: no text, no answers, no step or choices left
    // over from the last one.
    for (SControl* line : m_pCinemaLines) field_ui::SetText(line, " ");
    for (SControl* answer : m_pCinemaLines2) field_ui::SetText(answer, " ");
    if (auto* scene = dynamic_cast<JFieldScene*>(this)) {
        scene->m_sDialogueChoiceCount = 0;
        scene->m_nDialogueCounter = 0;
        std::memset(scene->m_DialogueChoices, 0, sizeof(scene->m_DialogueChoices));
    }
    if (SControl* control = ControlById(12046)) control->Show(0);
    if (SControl* control = ControlById(12047)) control->Show(1);
    const DWORD now = GameTime();
    if (m_dwNpcTalkStart != 0 && TimeBefore(now, m_dwNpcTalkStart + kTalkRepeatMs)) return 0;
    m_dwNpcTalkStart = now;
    StopMovement();
    MSG_NpcChoiceRequest msg{};
    msg.nNpcId = static_cast<int32_t>(nId);
    SendTypedRecord(msg, kMsgNpcChoice);
    return 1;
}

int JFieldSceneAB::UpdateAutoAction() {
    return UpdateAutoAction(GameTime());
}

// Mode 0 does nothing but restore the ring. Mode 1 repeats while auto attack is on and a target is
// selected. Mode 2 is a single try: it drops to 0 just before the action and is restored if a
// non-attack skill fails to start.
int JFieldSceneAB::UpdateAutoAction(DWORD dwNow) {
    JHuman* own = m_pMyHuman;
    if (own == nullptr || own->m_nMotion == 3 || own->m_nMotion == 4 || own->m_nMotion == 25) return 0;
    if (own->m_bTransformed != 0) {
        SelectTarget(nullptr);
        return 0;
    }
    if (IsControlShown(18350) || IsWorkSlotInUse(kWorkItemProcessing)) return 0;
    JHuman* target = m_pSelectedTarget;
    if (m_cAutoMode == 0) {
        if (target != nullptr && m_dwRingColor == kRingRed)
            SetRingColor(target->IsHostile() ? kRingYellow : kRingGreen);
        return 0;
    }
    if (m_cAutoMode == 1 && (m_bAutoAttackOn == 0 || target == nullptr)) {
        m_cAutoMode = 0;
        return 0;
    }
    if (TimeBefore(dwNow, m_dwLastSpellTime + 250)) return 0;

    // The action: the selected quick slot of the last grid that has one, else the basic attack.
    const CharacterRecord& record = OwnRecord();
    const int family = record.cClass / 10;
    int grid = -1;
    const int slot = SelectedQuickSlot(*this, &grid);
    // Kind 2 is a skill, so with no slot selected the family's first skill goes through the same
    // path as one picked from a slot.
    int kind = 2;
    int id = family * kSkillsPerFamily + 1;
    if (slot >= 0) {
        const uint32_t word = QuickSlotWord(record, slot);
        kind = HotKeySlotKind(word);
        id = HotKeySlotId(word);
    }
    const SkillView skill(id);
    auto dropGridSelection = [&]() {
        // With no grid selected, index 0 is used, since -1 would read outside the array.
        if (auto* box = dynamic_cast<SGridBox*>(ControlById(kQuickSlotGrids[grid < 0 ? 0 : grid])))
            box->m_nSelected = -1;
        m_bAutoAttack = 0;
    };
    if ((family == 2 || family == 3) && skill.FirstBuff() != kFishingAbility) {
        if (IsBaitKind(ItemKind(record.Equip[kEquipSlotAmmunition].wItemId))) {
            ShowNoticeText(271);
            dropGridSelection();
            return 1;
        }
        if (ItemKind(record.Equip[kEquipSlotWeapon].wItemId) == kFishingRodKind) {
            ShowNoticeText(1359);
            dropGridSelection();
            return 1;
        }
    }
    if (!CheckClassSkill(id)) return 0;
    if (m_cAutoMode == 2) m_cAutoMode = 0;
    const bool isSkill = kind == 2 && id >= 1 && id < kSkillRecordCount;
    if (isSkill) {
        if (skill.HasEffect(123) || skill.HasBuff(72) || skill.HasBuff(241)) return 0;
        const bool familyBasic = id == family * kSkillsPerFamily + 1;
        // Families up to 3 do not repeat the same non-basic skill; the click targeting takes over
        // unless an action is still under way.
        if (family <= 3 && !familyBasic && id == m_nLastAutoSkill) {
            if (!((own->IsActionMotion() && m_dwRingColor == kRingRed) || m_bFaceTarget != 0))
                AutoTargetOnClick(1);
            return 0;
        }
        const int group = CooldownGroupOf(id);
        if (group < 0) return 1;
        // A group is cooling down while both times are set; StopSkillCast and
        // ClearLearnedCooldowns free it by zeroing them.
        if (m_dwGroupStart[group] != 0 && m_dwGroupEnd[group] != 0) return 0;
        // A non-attack skill is cast without the target checks below. It is remembered only on
        // success, so a failed start can be tried again.
        if (!skill.IsAttack() && id != m_nLastAutoSkill) {
            if (BeginSkillCast(id))
                m_nLastAutoSkill = id;
            else if (m_cAutoMode == 0)
                m_cAutoMode = 2;
            return 0;
        }
        if ((family == 4 || family == 5) && !skill.IsAttack()) return 0;
        if (skill.HasBuff(139)) return 0;
        // Target types 11 to 14 end the automatic mode and drop the target before the cast begins.
        if (skill.TargetType() >= 11 && skill.TargetType() <= 14) {
            m_cAutoMode = 0;
            SelectTarget(nullptr);
            BeginSkillCast(id);
            return 0;
        }
    }
    const bool groundSkill = skill.TargetType() >= 11 && skill.TargetType() <= 14;
    if (!groundSkill && IsOwnMotionReady(id) && target != nullptr && target->m_nHP > 0) {
        if (!CheckAttackTarget(target->m_nId, id)) {
            if (skill.TargetType() >= 1 && skill.TargetType() <= 4)
                m_bAutoAttack = 0;
            else
                ApproachTarget(id);
            return 0;
        }
        if (IsRestrictedSkill(id, 0)) return 0;
        const bool basicLine = IsFamilyBasicLine(id, family) && id < kSkillRecordCount;
        if ((family == 2 || family == 3) &&
            (skill.AttackKind() != 0 || (basicLine && !skill.HasEffect(70))) &&
            record.Equip[kEquipSlotAmmunition].wItemId == 0) {
            ShowNoticeText(271);
            dropGridSelection();
            return 1;
        }
        // The selection is read again because the calls above can change it.
        if (m_pSelectedTarget == nullptr) return 1;
        // TalkToNpc returns 0 for a character without an NPC index, and the attack then follows.
        if (!TalkToNpc(static_cast<unsigned>(m_pSelectedTarget->m_nId))) {
            if (basicLine && id != 1953) {
                UseSkillOnTarget(m_pSelectedTarget->m_nId);
            } else {
                BeginSkillCast(id);
            }
        }
        m_bAutoAttack = 0;
        return 1;
    }
    return 0;
}

// Acts only when all remaining times in the record are zero; a single nonzero one leaves every
// cooldown alone.
int JFieldSceneAB::ClearLearnedCooldowns() {
    CharacterRecord& record = OwnRecord();
    for (int32_t remaining : record.nSkillCheck) {
        if (remaining != 0) return 0;
    }
    const int family = record.cClass / 10;
    int last = -1;
    for (int line = 0; line < 59; ++line) {
        const int position = 17 + kSkillsPerGroup * line;
        const int learned =
            BASE_CountBitRun16(record.LearnedSkillBits, sizeof(record.LearnedSkillBits), position);
        // Three learned skills from position 33 make the last one position 35, and (35 - 1) / 16
        // gives group 2. An unlearned line keeps the previous value, whose group has already been
        // cleared.
        if (learned > 0) last = family * kSkillsPerFamily + position + learned - 1;
        // Before any learned line g works out as 0 (the division truncates toward zero).
        const int group = ((last - 1) % kSkillsPerFamily) / kSkillsPerGroup;
        if (group >= 0 && group < kCooldownGroupCount && m_dwGroupEnd[group] != 0) {
            m_dwGroupStart[group] = 0;
            m_dwGroupEnd[group] = 0;
            g_pObjectManager->m_nGroupCooldown[group] = 0;
        }
    }
    return 1;
}
