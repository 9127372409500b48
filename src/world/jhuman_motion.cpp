// Motions: whether a requested motion is taken, what it becomes, which animation plays it and how
// fast, and what follows when it ends.
#include <algorithm>
#include <cmath>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "platform/system/math_constants.h"
#include "world/jeffect_swing.h"
#include "world/jhuman.h"
#include "world/jhuman_internal.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// Idle rules.
constexpr DWORD kArmedStandMs = 5000;
// An idle that has played out is restarted as motion 0 only once more than this has passed since
// the last action; between 0 and 6 seconds UpdateMotionEnd leaves it alone.
constexpr DWORD kIdleRestartMs = 6000;
constexpr DWORD kIdleVariantMs = 10000;
constexpr DWORD kIdleVariantCycleMs = 15000;

bool IsEmote(int nMotion) {
    return Between(nMotion, 39, 43) || Between(nMotion, 59, 71);
}

bool IsSpecialPose(int nMotion) {
    return nMotion == 36 || nMotion == 40 || nMotion == 41;
}

}  // namespace

// Null stands for a missing manager, an index out of range or a table shorter than the index.
// SetMotion then plays animation 0 and GetMotionLength returns 0, so neither needs its own range
// check.
const AniTableEntry* JHuman::AnimationEntry(int nSkinType, int nVariant, int nMotion) const {
    if (g_pMeshManager == nullptr || !Between(nSkinType, 0, kMotionKinds - 1) ||
        !Between(nVariant, 0, kMotionStances - 1) || !Between(nMotion, 0, kMotionsPerStance - 1))
        return nullptr;
    const size_t index = static_cast<size_t>(AniTableIndex(nSkinType, nVariant, nMotion));
    const std::vector<AniTableEntry>& table = g_pMeshManager->m_AniTable;
    return index < table.size() ? &table[index] : nullptr;
}

// While a second model exists its frame count decides when a motion ends, not the skin model's.
// The result is at least 1, so callers that subtract 2 can reach -1 and have to clamp it.
int JHuman::PlayingFrames() const {
    const JSkinMesh* model = m_pSecondModel != nullptr ? m_pSecondModel : m_pSkinModel;
    return model != nullptr ? std::max<int>(model->m_wMotionFrames, 1) : 1;
}

// One frame lasts the frame time multiplied by the ticks per key: 7 ms and 4 ticks give 28 ms. The
// minimum of 1 keeps products with a frame count from collapsing to zero.
DWORD JHuman::FrameLengthMs() const {
    if (m_pSkinModel == nullptr) return 1;
    const DWORD length = static_cast<DWORD>(m_pSkinModel->m_wFrameTime) *
                         static_cast<DWORD>(std::max<int>(m_pSkinModel->m_cTicksPerKey, 1));
    return std::max<DWORD>(length, 1);
}

DWORD JHuman::AnimationElapsed(DWORD dwNow) const {
    if (m_pSkinModel == nullptr) return 0;
    // The model's clock runs ahead of the game's by its phase offset, and its start time is on it.
    return dwNow + static_cast<DWORD>(m_pSkinModel->PhaseOffset()) - m_pSkinModel->m_dwStartTime;
}

void JHuman::SetMotion(int nMotion, int bLoop, int bBlend, int bKeep, int bSound, int bTrail, float fVolume) {
    // 1. Not activated yet: the motion waits.
    if (m_cLoadState.load() != kModelReady) {
        m_cPendingMotion = static_cast<int8_t>(nMotion);
        m_bPendingLoop = static_cast<uint8_t>(bLoop);
        return;
    }
    // 2. Refusals.
    JSkinMesh* model = ReadyModel();
    int m = nMotion;
    if (model == nullptr || m < 0 || m >= kHumanMotions) return;
    if ((m_bModelMotionLock && model->m_byLock == 1) || (m_byControl & 1) != 0) return;
    if (m_sSkinType < 0 || m_cVariant < 0) return;
    if (m_byMoveMode == 21 && m != 0 && m != 32 && m != 33) return;
    if (m_bHitMotionLock && Between(m, 26, 28)) return;

    const DWORD now = GameTime();
    const int current = m_nMotion;
    WorldFieldState* world = CurrentWorldField();
    const bool own = IsOwnCharacter() != 0;
    const float effect_scale = m_byMoveMode == 1 ? 1.0f : m_fScale;
    bool seat_changed = false;

    // 3. Seated.
    if (m_byMoveMode == 21) {
        if (m == 33 && current != 33) {
            RemoveEffect(1524);
            for (int16_t seat : m_sSeatEffect) RemoveEffect(seat);
            AddEffect(1524, 0, 0, 0, 0, nullptr, 0, effect_scale);
            seat_changed = true;
        } else if (m != 33 && current == 33) {
            RemoveEffect(1523);
            RemoveEffect(1524);
            for (int i = 0; i < 2; ++i) {
                if (m_sSeatEffect[i] < 1) continue;
                if (i == 0) RemoveEffect(1522);
                RemoveEffect(m_sSeatEffect[i]);
                AddEffect(m_sSeatEffect[i], 0, 0, 0, 0, nullptr, 0, effect_scale);
            }
            seat_changed = true;
        }
    }
    // 4. Boats keep their own motion.
    if (m_byMoveMode == 24 && world != nullptr) {
        if (world->m_bBoatFlag == 1) {
            if (m != m_cBoatMotion) {
                if (m == 3 || m == 4)
                    AddEffect(1534);
                else
                    RemoveEffect(1534);
                m_cBoatMotion = static_cast<int8_t>(m);
            }
            if (m != 39) m = 4;
        } else if (m == 0 && current == 39) {
            AddEffect(1533);
        }
    }
    // 5. Riding.
    const bool riding = m_sSecondSkinType >= 0;
    if (riding && IsEmote(m)) return;
    if (m_fScale > 2.0f && m == 4) m = 3;
    // 6. The special poses' effect.
    if (m_sSkinType == 0 || m_sSkinType == 2 || m_sSkinType == 3) {
        if ((m == 40 || m == 36) && !IsSpecialPose(current))
            AddEffect(15);
        else if (!IsSpecialPose(m) && IsSpecialPose(current))
            RemoveEffect(15);
    }
    // 7. A run straight out of a jump is refused for a moment.
    if (own) {
        if (current == 25 && m == 4 && now - m_dwMotionChangeTime < 50) return;
        if (m != current) m_dwMotionChangeTime = now;
    }
    // 8. Milliseconds per frame step.
    int v = m_sSkinType == 22 ? 42 : 7;
    // 9. A jump in the air, and the dead.
    if (current == 25 && m != 25 && m_fHeightOffset > 0 && !bKeep) return;
    if (current == 30 && m != 30 && m != 31 && m_nHP == 0) return;
    // 10. Dying, and the transformed.
    if ((m == 30 && current != 30) || (m == 29 && m_nHP == 0)) {
        const MobEffectRecord* monster = IsMonsterOrNpc() ? MonsterEffects() : nullptr;
        const int death = monster != nullptr ? monster->DieEffect : m_sDeathEffect;
        if (death > 0) AddEffect(death);
    }
    if (m_bTransformed && (Between(m, 26, 29) || m == 23)) m = 35;
    // 11. The own death.
    if (m == 31 && own && m_nHP == 0 && world != nullptr &&
        (m_sFaction == 0 || !world->m_bBattleRunning || world->m_nSiegeMode == 3))
        world->OnOwnDeath();
    // 12. Standing: armed for a while after an action, then idle.
    if (m == 0 || m == 2) {
        if (world != nullptr) {
            if (now - m_dwLastActionTime > kArmedStandMs) {
                m = 0;
                v = 7;
            } else {
                m = 2;
            }
        }
        if (m_bTransformed) m = 35;
        if (current == 3 || current == 4) v = 14;
        if (m == 2) v = 7;
    }
    // 13.
    UpdateComboState(m);
    // 14. Walking and running follow the walking speed and the size.
    if (m == 4) {
        const ItemRecord* body = m_sEquip[0] > 0 ? game_tables::FindItem(m_sEquip[0]) : nullptr;
        const int run = body != nullptr && body->sBaseAbility46 != 0 ? body->sBaseAbility46 : 45;
        // A walking speed of 0 leaves the factor at 1.
        if (WalkSpeed() != 0) v = static_cast<int>(static_cast<float>(run) / WalkSpeed() * v);
        if (m_fScale > 1.2f) v = static_cast<int>(m_fScale * v / 1.2f);
        if (v == 0) v = 14;
        if (current == 4 && model->m_wFrameTime != v) model->m_wFrameTime = static_cast<uint16_t>(v);
    } else if (m == 3 && m_fScale > 2.0f) {
        v = static_cast<int>(m_fScale * v * 0.5f);
        model->m_wFrameTime = static_cast<uint16_t>(v);
    }
    if (m_sSkinType == 58 && m == 3) v *= 2;
    // 15.
    if (m != current && m_sLoopSound >= 0) {
        if (g_pFModManager != nullptr) g_pFModManager->StopSound(m_sLoopSound);
        m_sLoopSound = -1;
    }
    // 16. A dead monster starts fading out.
    if (m == 31 && IsMonsterOrNpc() && !m_bDeadFade && m_dwDeathTime == 0) {
        m_bDeadFade = 1;
        m_dwRemoveFadeStart = now;
        m_dwRemoveFadeDuration = 10000;
    }
    // 17. Store.
    m_bPendingLoop = static_cast<uint8_t>(seat_changed ? 1 : bLoop);
    if (m_bTransformed && (m == 21 || m == 22 || m >= 44)) m = 35;
    m_nPrevMotion = current;
    m_nMotion = m;
    if (IsActionMotion()) m_dwLastActionTime = now;
    // 18.
    if (!UpdateWeaponVisibility(m_sSkinType, m)) return;

    // 19, 20. The animation and whether it loops.
    int animation = m;
    int looping = 1;
    if (m_sSkinType < 100) {
        if (!Between(m_cVariant, 0, kMotionStances - 1)) return;
        looping = bLoop ? 1 : (Between(m, 0, 2) || Between(m, 5, 10) || Between(m, 26, 29) ? 0 : 1);
        const MountRecord* mount = riding ? RiddenMount() : nullptr;
        const int column = mount != nullptr ? mount->byRiderColumn : m_cVariant;
        const AniTableEntry* entry = AnimationEntry(m_sSkinType, column, m);
        animation = entry != nullptr ? entry->wAnimation : 0;
    }
    // 21. The attack speed shortens attack frames.
    if (m_sAttackSpeed > 10 && Between(m, 5, 10))
        v = 10000 / (m_sAttackSpeed * std::max<int>(model->m_wMotionFrames, 1) * 4);
    // 23. The mount plays the motion from its own column.
    if (riding) {
        const MountRecord* mount = RiddenMount();
        if (mount != nullptr && (m == 4) != (current == 4)) {
            if (mount->sRunEffect > 0) {
                if (m == 4)
                    AddEffect(mount->sRunEffect);
                else
                    RemoveEffect(mount->sRunEffect);
            }
            if (m == 4 && mount->sRunItemEffect > 0) AddEffect(mount->sRunItemEffect);
        }
        if (m_pSecondModel != nullptr && mount != nullptr) {
            const AniTableEntry* entry = AnimationEntry(m_sSecondSkinType, mount->byMountColumn, m);
            const int started = m_pSecondModel->SetMotion(entry != nullptr ? entry->wAnimation : 0, looping,
                                                          bBlend, static_cast<uint16_t>(v));
            if (!started && (m == 0 || m == 2)) m_pSecondModel->m_bRetryMotion = 1;
        }
    }
    // 24.
    const int started = model->SetMotion(animation, looping, bBlend, static_cast<uint16_t>(std::max(v, 1)));
    if (!started && looping && (m == 0 || m == 2)) model->m_bRetryMotion = 1;
    // 25.
    UpdateSwingTrails(m, bTrail);
    if (bSound && m != m_nPrevMotion) PlayMotionSound(m, fVolume);
    // 26. The attached figure walks along.
    if (m_pAttachedModel != nullptr)
        m_pAttachedModel->SetMotion(m == 3 || m == 4 ? 1 : 0, 1, bBlend, m_pAttachedModel->m_wFrameTime);
    // 27, 28. Timed effects of mounts arm with motion 1.
    const MountRecord* mount = riding ? RiddenMount() : nullptr;
    if (mount != nullptr) {
        if ((Between(m, 26, 29) || (m == 2 && current == 1))) {
            for (int i = 0; i < 4; ++i)
                if (mount->sTimedEffect[i] > 0) m_dwTimedEffect[i] = 0;
        }
        if (m == 1 && current != 1) {
            for (int i = 0; i < 4; ++i)
                if (mount->sTimedEffect[i] > 0) m_dwTimedEffect[i] = now + FrameLengthMs();
        }
    }
}

// Picks 2 or 0 by m_bArmed, but inside a world scene step 12 of SetMotion decides again by the
// last action time. The dead are left in their motion.
void JHuman::SetIdleMotion() {
    if (m_nHP <= 0) return;
    SetMotion(m_bArmed ? 2 : 0, 1);
}

// The loop flag does not stop the idle rules, because UpdateMotionEnd handles motions 0 to 2
// before it looks at that flag.
void JHuman::PlayIdle(int nMotion) {
    SetMotion(nMotion, 1, 1, 0, 1, 1);
}

void JHuman::UpdateMotionEnd(float fMoveProgress) {
    JSkinMesh* model = ReadyModel();
    if (model == nullptr || !Between(m_sSkinType, 0, kSkinTypeCount - 1)) return;
    const DWORD now = GameTime();
    const int n = PlayingFrames();
    const int m = m_nMotion;
    const DWORD frame = FrameLengthMs();
    const DWORD elapsed = AnimationElapsed(now);
    const auto played = [&](int frames) {
        return elapsed >= static_cast<DWORD>(std::max(frames, 0)) * frame;
    };
    const bool own = IsOwnCharacter() != 0;
    WorldFieldState* world = own ? CurrentWorldField() : nullptr;
    if (world != nullptr && Between(m, 0, 2) && elapsed > 300) world->m_nComboState = -1;

    // Attacks end a little early; the scene may chain the next one.
    if (Between(m, 5, 12)) {
        const DWORD end = static_cast<DWORD>(std::max(n - 2, 0)) * frame;
        const DWORD early = static_cast<DWORD>(std::max(g_nAttackEarlyEnd, 0));
        if (elapsed + early < end) return;
        if (world != nullptr && !world->MayFollowAttack()) return;
        FinishAttackMotion(now);
        return;
    }
    if (Between(m, 0, 2)) {
        if (!played(n - 2)) return;
        if (world != nullptr && world->UpdateAutoAction()) return;
        if (g_bQuickIdle) {
            PlayIdle(0);
            return;
        }
        const DWORD idle = now - m_dwLastActionTime;
        const DWORD stagger = static_cast<DWORD>(m_nId % 5) * 2000;
        if (idle > kIdleVariantMs && (stagger + idle) % kIdleVariantCycleMs < 1000 && m != 1)
            PlayIdle(1);
        else if (idle > kIdleRestartMs)
            PlayIdle(0);
        return;
    }
    // Motions asked for with the loop argument run until something else is asked.
    if (m_bPendingLoop != 0) {
        if (m == 25) SetMotion(0, 1);
        return;
    }
    if (m == 30) {
        if (played(n - 2)) SetMotion(31);
        return;
    }
    if (m == 25 && fMoveProgress < 1.0f) {
        if (!played(11)) return;
        if (m_nHP == 0)
            SetMotion(30);
        else
            SetMotion(WalkSpeed() < 26 ? 3 : 4, 1, 1, 1);
        return;
    }
    if (Between(m, 13, 20)) {
        if (played(n - 2)) SetIdleMotion();
        return;
    }
    if (!played(n - 1)) return;
    if (Between(m, 26, 28)) {
        if (m_nHP == 0 && model->m_byLock == 0) {
            SetMotion(30);
        } else if (m_bHitMotionLock) {
            SetMotion(34, 1);
        } else if (world == nullptr || !world->UpdateAutoAction()) {
            SetMotion(0, 1);
        }
    } else if (m == 29) {
        if (m_nHP > 0) {
            SetMotion(33, 1);
            model->m_byLock = 1;
        } else {
            SetMotion(31);
        }
    } else if (m == 40) {
        SetMotion(36, 1);
    } else if (m == 31) {
        model->m_bHoldFrame = 1;
    } else if (m_cPendingMotion >= 0) {
        const int pending = m_cPendingMotion;
        m_cPendingMotion = -1;
        SetMotion(pending, m_bPendingLoop);
    } else if (m != 33) {
        SetIdleMotion();
    }
}

void JHuman::FinishAttackMotion(DWORD dwEndTime) {
    WorldFieldState* world = IsOwnCharacter() ? CurrentWorldField() : nullptr;
    if (world != nullptr && world->UpdateAutoAction()) return;
    if (AnimationElapsed(dwEndTime) < static_cast<DWORD>(PlayingFrames() - 1) * FrameLengthMs()) return;
    const int m = m_nMotion;
    const int skin = m_sSkinType;
    int follow = 0;
    if (skin == 0 && Between(m, 5, 8))
        follow = m + 8;
    else if ((skin == 1 || skin == 3) && Between(m, 5, 7))
        follow = m + 8;
    else if (skin == 2 && Between(m, 5, 6))
        follow = m + 8;
    else if ((skin == 4 || skin == 5) && m == 5)
        follow = 13;
    if (follow != 0)
        SetMotion(follow);
    else
        SetMotion(2, 1);
}

int JHuman::IsActionMotion() const {
    return Between(m_nMotion, 5, 22) || Between(m_nMotion, 44, 58) ? 1 : 0;
}

// The follow-ups that FinishAttackMotion starts for skin types 0 to 3 do not count as busy, so a
// skill can cut them short. The ranges here must match the ones there.
int JHuman::IsBusyForSkill() const {
    const int m = m_nMotion;
    if (m_sSkinType == 0 && Between(m, 13, 16)) return 0;
    if ((m_sSkinType == 1 || m_sSkinType == 3) && Between(m, 13, 15)) return 0;
    if (m_sSkinType == 2 && Between(m, 13, 14)) return 0;
    return IsActionMotion();
}

// Looks in the character's own column even when riding. A negative motion passes the first test
// but gets 0 through AnimationEntry.
int JHuman::GetMotionLength(int nMotion) const {
    if (ReadyModel() == nullptr || m_sSkinType < 0 || nMotion > kHumanMotions - 1) return 0;
    const AniTableEntry* entry = AnimationEntry(m_sSkinType, m_cVariant, nMotion);
    return entry != nullptr ? entry->cValue : 0;
}

// Unlike SetMotion, this drops the request when the model is not ready instead of keeping it for
// later.
void JHuman::PlaySkillMotion(int nMotion, int bFace, int nSkillId, float fVolume) {
    if (m_cLoadState.load() != kModelReady || ReadyModel() == nullptr || m_nHP <= 0) return;
    if (nMotion == 0 && nSkillId != 0) return;
    if (bFace) {
        // Measured as moves measure it: x over z.
        const float yaw = std::atan2(m_fAimX - m_fX, m_fAimZ - m_fZ);
        // An aim straight along +z gives yaw 0, one straight along +x gives pi / 2. Pitch and roll
        // stay as they are.
        SetAngleNow(m_vAngle[0], yaw, m_vAngle[2]);
    }
    static constexpr int kSilentSkills[] = {4402, 4403, 4456, 4457, 4510, 4511};
    // Players' skills make no motion sound here; plain motions and monsters do. The silent list is
    // applied afterwards and so overrules both.
    int sound = nSkillId == 0 || IsMonsterOrNpc() ? 1 : 0;
    if (std::find(std::begin(kSilentSkills), std::end(kSilentSkills), nSkillId) != std::end(kSilentSkills))
        sound = 0;
    const SkillRecord* skill = nSkillId > 0 ? game_tables::FindSkill(nSkillId) : nullptr;
    // Skills of the two effect kinds show their effect on the caster for their effect time.
    if (skill != nullptr && (skill->nField336 == 5 || skill->nField336 == 6) && skill->nField352 > 0 &&
        !HasBuffAbility241())
        AddEffect(skill->nField352, skill->nCastTime * 5);
    // A looped skill motion runs until another is requested, since UpdateMotionEnd does not end
    // motions stored with the loop flag.
    const int loop = skill != nullptr && skill->nKind == 4 ? 1 : 0;
    SetMotion(nMotion, loop, 1, 0, sound, 1, IsOwnCharacter() ? 1.0f : fVolume);
    // SetMotion stamps this only for motions 5 to 22 and 44 to 58; here any skill motion keeps the
    // character armed.
    m_dwLastActionTime = GameTime();
}

void JHuman::SetStance(int nStance) {
    m_byStance = static_cast<uint8_t>(nStance);
    for (int effect = 21; effect <= 27; ++effect) RemoveEffect(effect);
    for (int effect : {117, 1644, 1386, 1641, 1642}) RemoveEffect(effect);
    if (g_nStanceEffect > 0) RemoveEffect(g_nStanceEffect);
    int32_t& frame = m_RadarMark.nFrame;
    if (g_bSiegeZone || nStance == 10) {
        switch (nStance) {
            case 10:
                AddEffect(1644);
                m_byStance = 0;
                break;
            case 8:
                AddEffect(1386);
                frame = 9;
                break;
            case 9:
                AddEffect(1641);
                frame = 11;
                break;
            case 11:
                AddEffect(1642);
                frame = 10;
                break;
            case 21:
                if (IsPlayer() && g_nStanceEffect > 0) AddEffect(g_nStanceEffect);
                break;
            default:
                if (nStance <= 1 && m_sModeCode != 0) frame = m_sModeCode == 2638 ? 12 : 3;
                break;
        }
        return;
    }
    if (nStance == 8) {
        AddEffect(g_bSiegeZone2 ? 1386 : 21);
        frame = g_bSiegeZone2 ? 9 : 4;
    } else if (nStance == 9 || nStance == 11) {
        AddEffect(21);
        frame = 4;
    } else if (nStance <= 1 && m_sModeCode != 0) {
        frame = 3;
    } else if (nStance > 1) {
        const WorldSceneBase* scene = CurrentSceneBase();
        const bool own_pran = scene != nullptr && scene->m_pMyHuman != nullptr &&
                              m_nId == scene->m_pMyHuman->m_nId + kFirstPranId;
        AddEffect(own_pran ? 117 : nStance + 19);
        frame = nStance + 2 > 6 ? 3 : nStance + 2;
    }
}

void JHuman::SetSeatEffects(int bOn) {
    const float scale = m_byMoveMode == 1 ? 1.0f : m_fScale;
    // Slot 0 holds the effect for on and slot 1 the one for off, so the index is the reverse of
    // bOn. The wanted slot is renewed and the other removed.
    const int on = bOn ? 0 : 1;
    if (m_sSeatEffect[on] > 0) {
        RemoveEffect(m_sSeatEffect[on]);
        AddEffect(m_sSeatEffect[on], 0, 0, 0, 0, nullptr, 0, scale);
    }
    if (m_sSeatEffect[1 - on] > 0) RemoveEffect(m_sSeatEffect[1 - on]);
    if (bOn) m_bySeatState = 2;
}

void JHuman::UpdateComboState(int nMotion) {
    WorldFieldState* world = IsOwnCharacter() ? CurrentWorldField() : nullptr;
    if (world != nullptr && Between(nMotion, 5, 12)) world->m_nComboState = nMotion - 5;
}

int JHuman::UpdateWeaponVisibility(int nSkinType, int nMotion) {
    const int m = nMotion;
    if (nSkinType == 28) {
        const ItemRecord* row5 = m_sEquip[5] > 0 ? game_tables::FindItem(m_sEquip[5]) : nullptr;
        if (row5 != nullptr && row5->byMotion == 2 && m == 1) return 0;
    }
    if ((m_byControl & 2) != 0 && Between(m, 68, 70)) {
        ShowEquipmentEffects(1);
        return 1;
    }
    if (m_sSecondSkinType >= 0) {
        ShowEquipmentEffects(0);
        return 1;
    }
    if (nSkinType == 5) {
        ShowEquipmentEffects(m == 15 || m == 45 || m == 48 ? 0 : 1);
        return 1;
    }
    if (nSkinType > 5 && m == 61) {
        ShowEquipmentEffects(1);
        return 1;
    }
    if (IsEmote(m) || m == 36) {
        ShowEquipmentEffects(0);
        return 1;
    }
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr || !world->m_bHideWeaponEffects) ShowEquipmentEffects(1);
    return 1;
}

const MobEffectRecord* JHuman::MonsterEffects() const {
    if (g_pEffectManager == nullptr || m_sNpcIndex < 1 || m_sNpcIndex >= kMobEffectCount) return nullptr;
    return g_pEffectManager->GetMobEffect(m_sNpcIndex);
}

// SetMotion calls this after the model has taken its new animation, because the swing windows
// depend on it. bForce renews the windows even if no trail was switched.
void JHuman::UpdateSwingTrails(int nMotion, int bForce) {
    JSkinMesh* model = ReadyModel();
    if (model == nullptr) return;
    const bool swinging = Between(nMotion, 5, 12) || nMotion == 16 || Between(nMotion, 54, 58);
    bool changed = false;
    for (JEffectSwing* trail : model->m_pTrails) {
        if (trail == nullptr) continue;
        changed = changed || trail->m_bEnabled != (swinging ? 1 : 0);
        trail->m_bEnabled = swinging ? 1 : 0;
    }
    // The trails draw within the swing windows of the motion the model now plays.
    if (swinging && (changed || bForce)) model->UpdateSwingTrails();
}

void JHuman::UpdateTimedMotionEffects(DWORD dwNow) {
    const MountRecord* mount = RiddenMount();
    if (mount == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        // The signed difference stays right when the millisecond clock wraps. Clearing the slot
        // below makes each arming fire once.
        if (m_dwTimedEffect[i] == 0 || static_cast<int32_t>(dwNow - m_dwTimedEffect[i]) < 0) continue;
        m_dwTimedEffect[i] = 0;
        if (mount->sTimedEffect[i] > 0) AddEffect(mount->sTimedEffect[i]);
    }
}

void JHuman::UpdateAttachedModelFloat(DWORD dwNow) {
    // A full turn takes 4 seconds and the half-speed bob 8. Both divide 48 seconds, so the wrap
    // causes no jump. The id shifts each character by 300 ms to keep them out of step.
    const float p = static_cast<float>((dwNow + static_cast<DWORD>(m_nId) * 300) % 48000) * 0.0005f * kPi;
    if (g_bSelectSceneMode) {
        m_vAttachedOffset[0] = m_vAttachedOffset[2] = 0;
        m_vAttachedOffset[1] = std::cos(p / 2) * 0.1f + 1.0f;
        return;
    }
    const float height = BodyHeight();
    m_vAttachedOffset[0] = std::cos(p) * 0.5f;
    m_vAttachedOffset[2] = std::sin(p);
    // Floats around nine tenths of the scaled body height: at scale 1 and height 2 it moves
    // between 1.3 and 2.3.
    m_vAttachedOffset[1] = m_fScale * height * 0.9f + std::cos(p / 2) * 0.5f;
}
