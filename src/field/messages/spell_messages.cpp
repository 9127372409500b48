// A character in view beginning a skill (the server's echo, or the item use's local start), an
// interrupted cast, and a cooldown the server sets. The own start is refused as a whole while the
// skill's cooldown group runs; accepted, it becomes the cast the cast bar follows.
#include "field/messages/spell_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "platform/system/system.h"
#include "ui/sprogress_bar.h"
#include "world/jhuman.h"

namespace {

using namespace field_controls;
using field_rules::RunningTime;

// Character ids a message may name: players, monsters and NPCs, and the players' Prans.
constexpr int kLastCharacterId = 12287;
// The highest follow-up motion a spell start accepts; a skill record with a higher one is ignored
// as a whole.
constexpr int kLastMotion = 71;
// The range holds 300 ids: three class families of 100, each with ten skills of ten levels.
constexpr int kFirstPranSkill = 5761;
constexpr int kLastPranSkill = 6060;
constexpr int kPranSkillsPerClass = 100;
constexpr int kPranSkillLevels = 10;
constexpr int kPranSlots = 10;
// Cast-effect modes that start no cast effect.
constexpr int kNoCastEffectModes[] = {5, 6};
// A two-handed weapon shows while the attached parts move.
constexpr int kTwoHanded = 2;
constexpr int kCastBarProgress = 8579;
constexpr int kCastBarCaption = 8580;
constexpr int kCastCaptionText = 1704;

// The fields of the skill record the spell messages read, by what they mean here.
struct CastFields {
    // The two 16-bit effect numbers use only the low half of their record fields, read as signed,
    // so 65535 becomes -1.
    explicit CastFields(const SkillRecord& r)
        : nCastTime(r.nCastTime),
          nCastMotion(r.nField332),
          nEffectMode(r.nField336),
          nFollowUpMotion(r.nField340),
          nCastEffect(static_cast<int16_t>(r.nField352)),
          nPranOwnerEffect(static_cast<int16_t>(r.nField360)),
          nSelfEffect(r.nField368),
          nCastSound(r.nField372),
          bOneSound(r.nField384 != 0),
          nSoundChoice{r.nField388, r.nField392, r.nField396, r.nField400},
          nPartsMotion(r.nField404) {}
    int nCastTime;
    int nCastMotion;
    int nEffectMode;
    int nFollowUpMotion;
    int nCastEffect;
    int nPranOwnerEffect;
    int nSelfEffect;
    int nCastSound;
    bool bOneSound;
    int nSoundChoice[4];
    int nPartsMotion;
    // An effect started by the cast lasts five times the cast time.
    int EffectDuration() const {
        // The product is taken in 64 bits: a cast time of 1500 gives 7500, while 500000000 would
        // give 2500000000 and is cut to the largest int.
        return static_cast<int>(std::clamp<int64_t>(int64_t{nCastTime} * 5, INT32_MIN, INT32_MAX));
    }
};

// The skill of a spell start or cancel; null for an id outside 1..11999.
const SkillRecord* CastSkill(int nSkillId) {
    return game_tables::FindSkill(nSkillId);
}

void StartCastEffect(JHuman& human, int nEffectId, const CastFields& cast) {
    human.AddEffect(nEffectId, cast.EffectDuration(), 0, 0, 0, nullptr, 0, 1.0f);
}

void PlayCastSound(JHuman& caster, const CastFields& cast, bool bOwn) {
    if (g_pFModManager == nullptr || cast.nCastSound <= 0) return;
    // A hidden caster makes no sound for others, but the own character still hears its own cast.
    if (!bOwn && caster.m_bHidden != 0) return;
    // The own character and casters of kind 1 are heard at full volume, the others at 0.7.
    const float volume = bOwn || caster.m_cKind == 1 ? 1.0f : 0.7f;
    auto play = [&] {
        g_pFModManager->PlaySound(cast.nCastSound, 0, caster.m_fX, caster.m_fHeight, caster.m_fZ, volume,
                                  bOwn ? 1 : 0);
    };
    play();
    if (cast.bOneSound) return;
    // The first draw gives an index from 0 to 3. Editions other than 0, 1 and 3 draw again from 1
    // to 3, so the first entry is not used there.
    unsigned choice = static_cast<unsigned>(platform::Rand()) % 4;
    if (g_nEdition != 0 && g_nEdition != 1 && g_nEdition != 3)
        choice = static_cast<unsigned>(platform::Rand()) % 3 + 1;
    if (cast.nSoundChoice[choice] > 0) play();
}

}  // namespace

int PranSkillSlot(int nSkillId, int nPranClass) {
    // The tens of the class code choose the family: class 72 is family 7 with base 5861. Skill
    // 5875 is then 14 ids past the base and gives slot 1.
    const int family = nPranClass / 10;
    if (family < 6 || family > 8) return -1;
    const int base = kFirstPranSkill + (family - 6) * kPranSkillsPerClass;
    // Tested before dividing, because division rounds toward zero: id 5860 against base 5861 would
    // otherwise give slot 0.
    if (nSkillId < base) return -1;
    const int slot = (nSkillId - base) / kPranSkillLevels;
    // An id of a later family lands past the last slot. For family 6, id 5861 gives 10 and is
    // refused.
    return slot < kPranSlots ? slot : -1;
}

// ---- spell start ----

void JFieldScene::OnPacketSpellStart(char* pMsg) {
    const auto msg = ReadMessage<MSG_SpellStart>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int casterId = msg.Header.SenderId;
    const SkillRecord* record = CastSkill(msg.wSkillId);
    if (casterId == 0 || casterId > kLastCharacterId || record == nullptr) return;
    const CastFields cast(*record);
    // This and the next test come before the cooldown is started, so a refused message leaves no
    // state behind.
    if (cast.nFollowUpMotion > kLastMotion) return;
    // A point that is no number could not be faced or aimed at.
    if (!std::isfinite(msg.fX) || !std::isfinite(msg.fZ)) return;
    const bool local = msg.Header.Type == kLocalSpellStart;
    const DWORD now = GameTime();

    if (casterId == OwnCharacterId) {
        // The null test stands first so that no cooldown starts without an own character. A result
        // of 0 ends the whole handler, so neither the cast bar nor the motion, effect or sound
        // begins.
        if (m_pMyHuman == nullptr || StartSkillCooldown(msg.wSkillId) == 0) return;
        BeginOwnCast(msg, *record, local, now);
    } else if (casterId == OwnCharacterId + kFirstPranId) {
        // The own Pran's cast is recorded even when the Pran is not in view; only the display
        // below needs its figure.
        m_fPranCastPoint[0] = msg.fX;
        m_fPranCastPoint[1] = msg.fZ;
        m_nPranCastSkill = msg.wSkillId;
        m_dwPranCastStartTime = RunningTime(now);
    }

    // A local start plays on the own character whatever the sender id says. For a server start the
    // figure is looked up after the cast state was set, so a caster out of view ends only the
    // display.
    JHuman* caster = local ? m_pMyHuman : InView(*this, casterId);
    if (caster == nullptr) return;
    const bool own = caster == m_pMyHuman;
    // The angle is measured from the positive Z axis toward positive X. A point 3 to the X side at
    // the same Z gives about 1.571, a quarter turn. A point exactly on the caster gives 0.
    const float facing = std::atan2(msg.fX - caster->m_fX, msg.fZ - caster->m_fZ);
    caster->m_fFacing = facing;
    caster->SetTargetAngle(facing);
    if (cast.nCastMotion > 0) caster->SetMotion(cast.nCastMotion);
    if (cast.nFollowUpMotion > 0) caster->SetPendingMotion(cast.nFollowUpMotion);
    const bool quiet = std::find(std::begin(kNoCastEffectModes), std::end(kNoCastEffectModes),
                                 cast.nEffectMode) != std::end(kNoCastEffectModes);
    // The quiet modes and the buff ability hold back only this effect. Motions, sound and the self
    // effect still run.
    if (!quiet && caster->HasBuffAbility241() == 0) StartCastEffect(*caster, cast.nCastEffect, cast);
    // Only a hand holding a two-handed weapon changes the flag; with other weapons it keeps its
    // earlier value.
    for (int hand : {kLeftHand, kRightHand}) {
        if (caster->m_cWeaponAxis[hand] == kTwoHanded)
            caster->m_bSkillWeaponShown = cast.nPartsMotion != 0 ? 1 : 0;
    }
    if (cast.nPartsMotion != 0) SetAttachedPartsMotion(caster, cast.nPartsMotion);
    PlayCastSound(*caster, cast, own);
    // The self effect belongs to the local start alone, so the server's echo of a cast does not
    // add it.
    if (local && cast.nSelfEffect > 0 && m_pMyHuman != nullptr)
        StartCastEffect(*m_pMyHuman, cast.nSelfEffect, cast);
}

// Sets up the state of an accepted own cast. The caller has already checked that m_pMyHuman exists
// and that the cooldown let the skill start; neither is checked again here.
void JFieldScene::BeginOwnCast(const MSG_SpellStart& msg, const SkillRecord& skill, bool bLocal,
                               DWORD dwNow) {
    const int motion = m_pMyHuman->m_nMotion;
    // Movement is stopped either because a path is still being followed or because the figure is
    // in one of these three motions.
    if (m_wPathMoving != 0 || motion == 3 || motion == 4 || motion == 25) StopMovement();
    m_fCastPoint[0] = msg.fX;
    m_fCastPoint[1] = msg.fZ;
    m_nCastingSkill = msg.wSkillId;
    m_dwCastStartTime = RunningTime(dwNow);
    // The cast gives null both for a missing control and for one of another type, and the bar is
    // then left alone.
    if (auto* bar = dynamic_cast<SProgressBar*>(Find(*this, kCastBarProgress))) bar->SetValue(0);
    if (m_bAutoAttack == 1) m_bAutoAttack = 0;
    m_byCastStage = bLocal ? 1 : 0;
    if (bLocal) {
        // Only a local start records these two, so a cast begun by the server keeps the values of
        // the last local one.
        m_dwLastSpellTime = RunningTime(dwNow);
        m_wLocalCastSkill = static_cast<int16_t>(msg.wSkillId);
    }
    // The name field may be filled to its last byte without a terminator, so the precision bounds
    // how much is read. A level 3 skill reads as the table text, then ".3", a space and the name.
    char caption[kStrDefLength + sizeof(skill.szName) + 16];
    std::snprintf(caption, sizeof caption, "%s.%d %.*s", StrDef(kCastCaptionText), skill.nLevel,
                  static_cast<int>(sizeof(skill.szName)), skill.szName);
    SetText(Find(*this, kCastBarCaption), caption);
}

// ---- spell cancel ----

void JFieldScene::OnPacketSpellCancel(char* pMsg) {
    const auto msg = ReadMessage<MSG_SpellCancel>(pMsg);
    // Only the bytes up to the end of the skill id are needed, which is 14. A message without the
    // two unused bytes is accepted.
    if (!Reaches(msg.Header, offsetof(MSG_SpellCancel, wSkillId) + 2)) return;
    const int id = msg.Header.SenderId;
    const SkillRecord* record = CastSkill(msg.wSkillId);
    if (id == 0 || id > kLastCharacterId || record == nullptr) return;
    JHuman* human = InView(*this, id);
    if (human == nullptr) return;
    const CastFields cast(*record);
    human->RemoveEffect(cast.nCastEffect);
    // The figure goes back to motion 0 only while it still shows one of this skill's motions. If
    // it has since begun something else, that motion is left running.
    if (human->m_nMotion == cast.nFollowUpMotion ||
        (cast.nCastMotion > 0 && human->m_nMotion == cast.nCastMotion))
        human->SetMotion(0);
}

// ---- cooldowns the server sets ----

void JFieldScene::OnPacketSkillCooldown(char* pMsg) {
    const auto msg = ReadMessage<MSG_SkillCooldown>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const SkillRecord* record = CastSkill(msg.nSkillId);
    if (record == nullptr) return;
    const CastFields cast(*record);
    const DWORD now = GameTime();
    // The seconds are multiplied in 64 bits and then cut to the clock's 32 bits, so the sum wraps
    // as the clock does. 30 seconds gives now plus 30000.
    const DWORD end = now + static_cast<DWORD>(int64_t{msg.nSeconds} * 1000);

    // Pran skills have their own ten cooldown slots, chosen by the class of the current Pran. A
    // skill of another class, or a missing object manager, gives -1 and changes nothing.
    if (msg.nSkillId >= kFirstPranSkill && msg.nSkillId <= kLastPranSkill) {
        const int slot = g_pObjectManager != nullptr
                             ? PranSkillSlot(msg.nSkillId, g_pObjectManager->m_PranRecord.cClass)
                             : -1;
        if (slot < 0) return;
        m_dwPranSkillStart[slot] = RunningTime(now);
        m_dwPranSkillEnd[slot] = RunningTime(end);
        // A Pran's cast can show one effect on the Pran and another on its owner, so each is
        // removed from its own figure. Either figure may be absent.
        if (JHuman* pran = InView(*this, OwnCharacterId + kFirstPranId)) pran->RemoveEffect(cast.nCastEffect);
        if (m_pMyHuman != nullptr) m_pMyHuman->RemoveEffect(cast.nPranOwnerEffect);
        return;
    }
    const int group = CooldownGroupOf(msg.nSkillId);
    if (group < 0) return;
    m_dwGroupStart[group] = RunningTime(now);
    m_dwGroupEnd[group] = RunningTime(end);
    // The group's times are already set, so the cooldown counts without an own character. The
    // effect and the new length below are skipped then.
    if (m_pMyHuman == nullptr) return;
    m_pMyHuman->RemoveEffect(cast.nCastEffect);
    // Later uses of the skill start its group with the new length.
    if (SkillRecord* changed = game_tables::FindSkillForCooldown(msg.nSkillId))
        changed->nCooldown = msg.nDuration;
}
