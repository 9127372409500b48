// Pending hits: the message handlers fill one of sixteen records with what a hit does and the
// attacker's animation frame at which it lands; each frame the records whose moment has come are
// applied in index order: hit points, the reaction motion, the move to the server's position,
// effects, sounds and the floating combat text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/fmod_manager.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "platform/system/system.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "world/jhuman.h"
#include "world/jhuman_internal.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// Works as a small scheduler. ApplyPendingHits walks the character's hit records, turns each
// record's start time and frame number into a moment in milliseconds, and handles the record once
// that moment is reached. A record then takes one of two paths: effect-only records just start an
// effect and a sound, while ordinary ones pass the stored hit points to SetHitPoints before any
// motion, movement or text is chosen. The helpers ahead of it turn class, skill, monster row and
// hit kind into effect and sound numbers, with 0 meaning none, so their results can be chained
// without null checks. ShowHitText is the last stage and only reads the record, which is cleared
// afterwards.
constexpr uint8_t kHitCritical = 0x01;
constexpr uint8_t kHitDouble = 0x02;
constexpr uint8_t kHitImmune = 0x04;
constexpr uint8_t kHitMiss = 0x08;
constexpr uint8_t kHitBlock = 0x10;
constexpr uint8_t kHitObserverOnly = 0x20;
constexpr uint8_t kHitMissOther = 0x40;
constexpr uint8_t kHitEffectOnly = 0x80;
constexpr uint8_t kHitSkillEffect = 0xFF;
constexpr uint8_t kHitNpcEffect = 0xFE;
constexpr int kSparkEffect = 1646;
constexpr int kSparkCriticalEffect = 1647;
constexpr int kSparkExtraEffect = 1648;
constexpr int kSoundSkin31 = 517;
constexpr int kSoundHunting = 65;

// Three sounds a sound set (the attacker's motion row 0..19), one for each of the weapon hit kinds
// 5, 6 and 7.
constexpr int kSoundsPerSet = 3;
// A skill whose hit-sound kind is 2 plays no class weapon sound.
constexpr int kNoClassSoundKind = 2;

// Points into the effect manager's table, so the caller must not free it. Without a manager, or
// for a class outside the table, the result is null and the callers below turn that into effect 0.
const SwingClassRecord* ClassEffects(int nClass) {
    if (g_pEffectManager == nullptr || !Between(nClass, 0, kSwingClassCount - 1)) return nullptr;
    return &g_pEffectManager->m_pTables->Swing[nClass];
}

// The monster effect of attack motion kind 5..8 of NPC row nRow: the one started on the attacker
// (bAtHit false) or the one where the attack hits; 0 none.
int MonsterAttackEffect(int nRow, int nKind, bool bAtHit) {
    if (g_pEffectManager == nullptr || nRow < 1 || nRow >= kMobEffectCount || !Between(nKind, 5, 8)) return 0;
    const MobEffectRecord* r = g_pEffectManager->GetMobEffect(nRow);
    if (r == nullptr) return 0;
    // The kind check above keeps the row index in 0..3. Kind 6 with bAtHit true, for example,
    // reads pairs[1][1], which is Ani2Effect2.
    const int16_t pairs[4][2] = {{r->Ani1Effect1, r->Ani1Effect2},
                                 {r->Ani2Effect1, r->Ani2Effect2},
                                 {r->Ani3Effect1, r->Ani3Effect2},
                                 {r->Ani4Effect1, r->Ani4Effect2}};
    return pairs[nKind - 5][bAtHit ? 1 : 0];
}

// The effect an attacker class starts with its attack motion kind 5..8; the third class has three
// variants of each, by the hit class.
int ClassAttackEffect(int nClass, int nKind, int nHitClass) {
    const SwingClassRecord* record = ClassEffects(nClass);
    if (record == nullptr || !Between(nKind, 5, 8)) return 0;
    const int effect = record->nAttackEffect[nKind - 5];
    // Returned before the variant is added, because an empty entry of 0 would otherwise become
    // effect 1 or 2 for class 3. With a base of 100, class 3 gets 100 for hit class 32, 101 for 8
    // and 102 for every other value.
    if (effect <= 0 || nClass != 3) return effect;
    return effect + (nHitClass == 32 ? 0 : nHitClass == 8 ? 1 : 2);
}

// The class's hit effect: its own one for the fourth attack motion (kind 8).
int ClassHitEffect(int nClass, int nKind) {
    const SwingClassRecord* record = ClassEffects(nClass);
    if (record == nullptr) return 0;
    // A class without an own effect for kind 8 falls back to its general hit effect, so the caller
    // still gets one where the class has any.
    return nKind == 8 && record->nHitEffect4 > 0 ? record->nHitEffect4 : record->nHitEffect;
}

int ClassImpactEffect(int nClass, int nKind) {
    const SwingClassRecord* record = ClassEffects(nClass);
    return record != nullptr && Between(nKind, 5, 8) ? record->nHitPointEffect[nKind - 5] : 0;
}

// Ids of zero or below mean no skill and are never looked up. An id that the table doesn't know
// must be expected too, so each caller tests the result for null.
const SkillRecord* Skill(int nSkillId) {
    return nSkillId > 0 ? game_tables::FindSkill(nSkillId) : nullptr;
}

int SkillHitEffect(int nSkillId) {
    const SkillRecord* skill = Skill(nSkillId);
    return skill != nullptr ? skill->nField360 : 0;
}

// The weapon sound of a sound set for hit kind 5..7; 0 none.
int SetSound(int nSoundSet, int nKind) {
    if (g_pMeshManager == nullptr || !Between(nKind, 5, 7) || nSoundSet < 0) return 0;
    // Set 2 with kind 6 gives 2 * 3 + 1 = 7. The set number is a whole byte of the hit record and
    // can reach 255, so the index is checked against the array size before it is used.
    const size_t index = static_cast<size_t>(nSoundSet) * kSoundsPerSet + static_cast<size_t>(nKind - 5);
    return index < std::size(g_pMeshManager->m_sDamageSound) ? g_pMeshManager->m_sDamageSound[index] : 0;
}

void PlayAt(int nSound, const JHuman& human, float fVolume) {
    if (nSound > 0 && g_pFModManager != nullptr)
        g_pFModManager->PlaySound(nSound, 0, human.m_fX, human.m_fHeight, human.m_fZ, fVolume);
}

// A floating text of the scene's pool; nothing when the pool is full or missing.
void FloatText(const char* szText, float x, float y, DWORD dwColour, float fScale, DWORD dwDuration,
               DWORD dwStyle) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr || scene->m_pFloatingTexts == nullptr) return;
    if (JFont3* text = scene->m_pFloatingTexts->Alloc())
        text->Start(szText, static_cast<int>(x), static_cast<int>(y), dwColour, fScale, 0, 0, dwDuration, 0,
                    dwStyle);
}

}  // namespace

// The hit position is accepted but not used: the effect is added to the character itself through
// AddEffect.
void JHuman::StartHitEffect(int nEffectId, const float* /*pPos*/) {
    AddEffect(nEffectId);
}

void JHuman::ApplyPendingHits(DWORD dwNow) {
    JSkinMesh* body = ReadyModel();
    if (body == nullptr || m_sSkinType < 0 || (IsPlayer() && m_nMotion == 32)) return;
    bool damage_pending = false;
    for (int i = 0; i < kHumanHitRecords; ++i)
        damage_pending = damage_pending || (m_dwHitTime[i] != 0 && m_nHitDamage[i] != 0);
    if (!damage_pending && (m_nMotion == 31 || m_dwDeathTime != 0)) return;
    if (m_sSkinType >= 100 || m_cVariant >= 20 || m_nMotion >= kHumanMotions) return;

    WorldFieldState* world = CurrentWorldField();
    const bool own = IsOwnCharacter() != 0;
    // Full volume for the own character and for the character it has selected.
    const bool own_target = world != nullptr && CurrentSceneBase()->m_pSelectedTarget == this;
    const float volume = own || own_target ? 1.0f : 0.7f;
    const DWORD frame_ms =
        static_cast<DWORD>(body->m_wFrameTime) * static_cast<DWORD>(std::max<int>(body->m_cTicksPerKey, 1));
    for (int16_t& id : m_sFrameHitEffects) id = 0;

    for (int i = 0; i < kHumanHitRecords; ++i) {
        if (m_dwHitTime[i] == 0) continue;
        const DWORD lands = m_dwHitTime[i] + static_cast<DWORD>(std::max<int>(m_sHitFrame[i], 0)) * frame_ms;
        if (static_cast<int32_t>(dwNow - lands) < 0) continue;
        m_dwLastActionTime = dwNow;
        const uint8_t flags = m_byHitFlags[i];
        const int kind = static_cast<int>(m_dwHitKinds[i] & 0xFF);
        const int sound_set = static_cast<int>((m_dwHitKinds[i] >> 16) & 0xFF);
        const int attacker = static_cast<int>((m_dwHitKinds[i] >> 24) & 0xFF);
        const bool effect_only = (flags & kHitEffectOnly) != 0 || m_byMoveMode == 19;
        const bool missed = (flags & (kHitMiss | kHitMissOther)) != 0;

        if (effect_only) {
            // b. Effect-only records.
            // The skill the character itself is using decides first.
            int effect = 0;
            const int hit_class = static_cast<int>((m_dwHitKinds[i] >> 8) & 0xFF);
            if (m_sSkill != 0)
                effect = SkillHitEffect(m_sSkill);
            else if (flags == kHitSkillEffect && Between(attacker, 0, 5))
                effect = ClassAttackEffect(attacker, kind, hit_class);
            else
                effect = MonsterAttackEffect(m_sHitEffect[i], kind, false);
            if (effect > 0 && std::find(std::begin(m_sFrameHitEffects), std::end(m_sFrameHitEffects),
                                        effect) == std::end(m_sFrameHitEffects)) {
                m_sFrameHitEffects[i] = static_cast<int16_t>(effect);
                StartHitEffect(effect, m_vHitPos[i]);
                m_dwHitPauseTime = dwNow;
            }
            if (!m_bHidden || own) {
                if (m_sSkinType == 31 && m_cVariant == 3 && g_pFModManager != nullptr)
                    g_pFModManager->PlaySound(kSoundSkin31, 0, m_fX, m_fHeight, m_fZ, volume);
                else
                    PlayAt(SetSound(sound_set, kind), *this, volume);
            }
        } else if (m_nHPCopy >= 0) {
            // c. Hit points and the reaction.
            int reaction = m_sHitReaction;
            if (m_nHPCopy == 0) {
                if (reaction != 29 && reaction != 30) reaction = 30;
                if (own && m_fServerX > 0) {
                    const float dx = m_fServerX - m_fX;
                    const float dz = m_fServerZ - m_fZ;
                    if (dx * dx + dz * dz > 9.0f) {
                        m_fServerX = m_fX;
                        m_fServerZ = m_fZ;
                    }
                }
            }
            SetHitPoints(m_nHPCopy, m_nHPMax);
            if (Between(reaction, 33, 38)) {
                if (m_dwDeathTime == 0) SetMotion(reaction, 1);
            } else {
                const bool alive = m_nHP > 0;
                const int motion = m_nMotion;
                bool allowed = motion < 44 && !(alive && Between(motion, 5, 22) && reaction != 29) &&
                               !(alive && (motion == 3 || motion == 4)) && !Between(motion, 29, 31) &&
                               !(m_sSkinType == 21 && (reaction == 29 || reaction == 33));
                if (reaction == 30)
                    allowed = allowed && motion != 30;
                else
                    allowed = allowed && (m_dwDeathTime == 0 || motion == 34);
                if (allowed && reaction > 0) SetMotion(reaction);
            }
            // d. Where the server says the character is.
            if (own && world != nullptr) {
                world->m_nHpOrb = ScaledPoints(m_nHP, m_nHPMax, 127);
                if (m_fServerX > 0) {
                    world->m_fMoveGoalX = m_fServerX;
                    world->m_fMoveGoalZ = m_fServerZ;
                    const bool walking = m_nMotion == 3 || m_nMotion == 4 || m_nMotion == 25;
                    MoveTo(m_fServerX, m_fServerZ, walking ? m_nMotion : reaction, 0, 0);
                }
                if (m_nHP <= 0 && world->m_bHuntingOn) world->ToggleHudButton8242();
                if (g_pFModManager != nullptr) g_pFModManager->StopSound(kSoundHunting);
            } else if (m_fServerX > 0) {
                MoveTo(m_fServerX, m_fServerZ, reaction, reaction == 29 ? 60 : m_nKnockValue, 0);
            }
            // e. The hit effect.
            const bool class_hit = Between(attacker, 0, 5) && m_sHitSkill[i] == 0;
            int effect = (flags & kHitCritical) != 0 ? 17 : 16;
            if (class_hit && !missed) {
                const int class_effect = ClassHitEffect(attacker, kind);
                if (class_effect > 0) effect = class_effect;
            }
            if (m_byHitFlags2[i] != 0) effect = m_byHitFlags2[i];
            if (const int npc_effect = MonsterAttackEffect(m_sHitEffect[i], kind, true); npc_effect > 0)
                effect = npc_effect;
            if (const int skill_effect = SkillHitEffect(m_sHitSkill[i]); skill_effect > 0)
                effect = skill_effect;
            if (!missed) {
                if (!HasBuffAbility241()) {
                    StartHitEffect(effect, m_vHitPos[i]);
                    if (class_hit)
                        if (const int impact = ClassImpactEffect(attacker, kind); impact > 0)
                            StartHitEffect(impact, m_vHitPos[i]);
                }
                if (const SkillRecord* skill = Skill(m_sHitSkill[i])) PlayAt(skill->nField380, *this, volume);
                m_dwHitPauseTime = dwNow;
            }
            // f. Floating text.
            const bool observer_ok = (flags & kHitObserverOnly) == 0 || g_bObserverMode > 2;
            if (g_bCombatText && g_bCombatText2 && observer_ok) {
                const int damage = m_nHitDamage[i];
                if (g_bHitSpark && attacker < 5 && attacker != 3 && damage > 0) {
                    StartHitEffect((flags & kHitCritical) != 0 ? kSparkCriticalEffect : kSparkEffect,
                                   m_vHitPos[i]);
                    // The 30 % spark draws from the one game random sequence.
                    if (platform::Rand() % 100 < 30) StartHitEffect(kSparkExtraEffect, m_vHitPos[i]);
                }
                ShowHitText(i, flags, damage);
            }
            // g. The weapon sound.
            const SkillRecord* skill = Skill(m_sHitSkill[i]);
            const bool skill_sounds = m_sHitSkill[i] == 0 || (skill != nullptr && skill->nField216 != 0 &&
                                                              skill->nField384 != kNoClassSoundKind);
            if (g_nHitSound > 0 && (attacker == 0 || attacker == 1 || attacker == 4 || attacker == 5) &&
                !missed && skill_sounds)
                PlayAt(SetSound(sound_set, kind), *this, volume);
        }
        // h. The record is done.
        m_dwHitTime[i] = 0;
        m_byHitFlags[i] = 0;
        m_byHitFlags2[i] = 0;
        m_nHitDamage[i] = 0;
        m_nHitNumber[i] = 0;
        m_sHitFrame[i] = 0;
        m_sHitSkill[i] = 0;
        m_sHitEffect[i] = 0;
    }
    if (m_nHP <= 0 && m_nMotion < 26) SetMotion(29);
}

// The text is picked by priority: miss, immune, the other miss, block, then the number. Immune is
// written for record 0 only, so several records landing together don't stack the same letter.
void JHuman::ShowHitText(int nRecord, uint8_t byFlags, int nDamage) {
    const bool own = IsOwnCharacter() != 0;
    char text[32] = {};
    float scale = 1.0f;
    if (byFlags & kHitMiss)
        std::snprintf(text, sizeof(text), "M");
    else if (byFlags & kHitImmune) {
        if (nRecord == 0) std::snprintf(text, sizeof(text), "I");
    } else if (byFlags & kHitMissOther)
        std::snprintf(text, sizeof(text), "M");
    else if (byFlags & kHitBlock)
        std::snprintf(text, sizeof(text), "B");
    else if (nDamage != 0) {
        // Widened before the sign is dropped, since the absolute value of the smallest int doesn't
        // fit in an int.
        std::snprintf(text, sizeof(text), "%lld", std::llabs(static_cast<long long>(nDamage)));
        scale = (byFlags & kHitCritical) ? 1.3f : (byFlags & kHitDouble) ? 1.5f : 1.0f;
    }
    // Zero damage without a deciding flag ends here, so no hit number appears for it either.
    if (text[0] == '\0') return;
    const bool heal = nDamage < 0 && text[0] != 'M' && text[0] != 'B' && text[0] != 'I';
    DWORD colour = own ? 0xFF0000 : 0xFFFF66;
    if (heal) colour = 0x44FF44;
    if (!own && !heal) {
        // Later lines win. A hit that is both critical and double gets the double colour, although
        // its scale of 1.3 and its letter C come from the critical flag.
        if (byFlags & kHitCritical) colour = 0x8888FF;
        if (byFlags & kHitDouble) colour = 0x55CCCC;
        if (byFlags & kHitBlock) colour = 0xFF5511;
        if (byFlags & kHitMiss) colour = 0xFFAA66;
        if (byFlags & (kHitImmune | kHitMissOther)) colour = 0xAAAA66;
    } else if (own && (byFlags & kHitBlock)) {
        colour = 0xFFAA33;
    }
    const float x = m_NameLabel.m_TextSprite.fX;
    // Each record is shifted by 2 units, so texts that start in the same frame don't cover each
    // other exactly.
    const float y =
        m_NameLabel.m_TextSprite.fY - 100.0f * g_fScreenScaleY + 2.0f * static_cast<float>(nRecord);
    const bool strong = (byFlags & (kHitCritical | kHitDouble)) != 0 && !heal;
    const DWORD style = heal ? (own ? 0x81 : 0) : (own ? 0x80 : 1);
    FloatText(text, x, y, colour, scale, strong ? 1200 : 800, style);
    if (strong)
        FloatText((byFlags & kHitCritical) ? "C" : "D", x, y, colour, 1.0f, 1200, style);
    else if (heal && (byFlags & kHitCritical))
        FloatText("C", x, y, colour, 1.0f, 800, style);
    if (m_nHitNumber[nRecord] != 0) {
        char number[16];
        // The hit's number is drawn beside the damage at 0.7 of its scale, so 0.91 for a critical
        // hit.
        std::snprintf(number, sizeof(number), "%d", m_nHitNumber[nRecord]);
        FloatText(number, x + 50.0f * g_fScreenScaleX, y - 40.0f * g_fScreenScaleY, colour, 0.7f * scale, 800,
                  style);
    }
}
