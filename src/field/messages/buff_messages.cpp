// The buff sets of the characters in view. A record replaces a character's 60 buffs at once: the
// effects of buffs that ended or changed group are taken off, the others start, run on or restart
// with what is left of their time, and the abilities the buffs give decide whether the character
// is hidden, held, mounted or dismounted. The own character's record also fills the own buff
// lists, the icon bar, the restriction bits and the menu lock (which closes the service windows).
#include "field/messages/buff_messages.h"

#include <algorithm>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/abilities.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "field/core/field_input_common.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/message_support.h"
#include "navigation/auto_hunting.h"
#include "platform/system/system.h"
#include "scene/event_translator_state.h"
#include "world/jhuman.h"

// Every route into this code ends in ApplyBuffRecord: the whole record goes there directly, a
// short form only after ExpandBuffRecord has turned it into a whole one. That method compares the
// new ids with the ones kept in the character, stores them, then walks the 60 entries once to
// start effects and gather a BuffFlags. Visibility, hold, cast stop and mount are decided after
// the walk, so they depend on the whole set and not on one entry. For the own character an
// OwnBuffs object runs alongside in a fixed order: Begin, Store, NoteCancelledBuff during the
// walk, then Finish.
int32_t g_bBuffBarHidden = 0;
// Finish rewrites this from each own record. The time below is stamped again whenever such a
// record still gives ability 242, and keeps its last value once the mark is gone.
int32_t g_bBuffMark = 0;
DWORD g_dwBuffMarkTime = 0;

namespace {

using namespace field_controls;

constexpr int kLastSkillId = 11999;
// Windows the menu lock closes besides the service windows that tell the server.
constexpr int kSkillWindow = 10065;
constexpr int kSkillWindowOld = 9985;

// Abilities of the buff pairs.
constexpr int kAbilityHeld = 73;
constexpr int kAbilityFixed = 219;
constexpr int kAbilityFixedHard = 235;
constexpr int kAbilityHeld153 = 153;
constexpr int kAbilityHeld151 = 151;
constexpr int kAbilityHides = 72;
constexpr int kAbilityHidesAll = 241;
constexpr int kAbilityCastStop = 140;
constexpr int kAbilityCastStop2 = 141;
constexpr int kAbilityMoveLock = 71;
constexpr int kAbilityInputLock = 226;
constexpr int kAbilityCancelled = 250;
constexpr int kAbilityDismount = 263;
constexpr int kAbilityRiding = 262;
constexpr int kAbilityMark = 242;
constexpr int kAbilityAttackSpeed = 338;
constexpr int kAbilityMenuLock = 139;
constexpr int kAbilityTransition = 152;

// The buffs a running first zone event takes away.
constexpr int kEventBuffs[] = {7887, 7888, 7889};
// The buffs whose effect restarts when its previous run would have ended.
constexpr int kFirstRestartingBuff = 7244;
constexpr int kLastRestartingBuff = 7246;
constexpr DWORD kRestartSlack = 900;
// A remaining time this short starts nothing.
constexpr int64_t kShortestRun = 7;

constexpr int kReleasedMotion = 2;
constexpr int kHeldMotion = 34;
constexpr int kHideMotion = 29;
constexpr int kShowMotions[] = {31, 32};
constexpr int kRevealKind = 29;
constexpr int kHiddenKinds[] = {19, 23};
constexpr int kMoveKindHold = 34;
constexpr int kAttachedEffects[] = {111, 112, 113, 114, 115, 116};
constexpr int kHideMarks[] = {1378, 1379};
constexpr int kHideStyleEffect = 1376;

// Icon and frame colours of the bar by buff category.
struct BarColours {
    uint32_t icon, frame;
};
// The tests run from the top and the first match wins. Category 1 is yellow only with second
// category 11; any other category 1, category 0 and everything above 99 fall through to white.
BarColours ColoursOf(int nCategory, int nSecondCategory) {
    if (nCategory >= 2 && nCategory <= 4) return {0xFFFF0000, 0xFFD26565};
    if (nCategory == 5) return {0xFFAA00FF, 0xFFAF54DC};
    if (nCategory == 1 && nSecondCategory == 11) return {0xFFFFFF00, 0xFFFFFFF0};
    if (nCategory >= 6 && nCategory <= 99) return {0xFFAAFFAA, 0xFF88AA88};
    return {0xFFFFFFFF, 0xFFCCCCCC};
}

bool ValidSkill(int nId) {
    return nId >= 1 && nId <= kLastSkillId;
}

// Null for id 0 (an empty entry), negative ids and ids from 12000 up, so callers can pass a raw
// entry and need only test the pointer.
const SkillRecord* SkillOf(int nId) {
    return ValidSkill(nId) ? game_tables::FindSkill(nId) : nullptr;
}

int BuffEffect(int nId) {
    const SkillRecord* skill = SkillOf(nId);
    return skill != nullptr ? skill->nField408 : 0;
}

bool Gives(int nId, int nAbility) {
    return BASE_GetSkillBuffValue(nId, nAbility) != 0;
}

// What the buffs of one record give, gathered over its entries.
struct BuffFlags {
    bool held = false, fixed = false, fixedHard = false, held153 = false, held151 = false;
    bool hides = false, hidesAll = false, castStop = false, moveLock = false, inputLock = false;
    bool attackSpeed = false, mark = false, riding = false;
    // Any one of the five holding abilities is enough to hold the character. Only the two fixed
    // ones freeze it as well, which ApplyBuffRecord passes to ApplyHold separately.
    bool Holds() const { return held || held153 || held151 || fixed || fixedHard; }
    // Bits 0x1 to 0x80 only. Bit 0x100, the menu lock, is set by ShowIconBar directly in the
    // scene, so this value has to be added to the scene's bits and must not replace them.
    uint16_t StateBits() const {
        return static_cast<uint16_t>((held ? 0x1 : 0) | (fixed ? 0x2 : 0) | (fixedHard ? 0x4 : 0) |
                                     (held153 ? 0x8 : 0) | (held151 ? 0x10 : 0) | (castStop ? 0x20 : 0) |
                                     (moveLock ? 0x40 : 0) | (inputLock ? 0x80 : 0));
    }
};

// The wall-clock end time of an entry as milliseconds left, in 64 bits and within what an effect's
// duration holds, so that an end far ahead still starts the effect.
int32_t RemainingMs(uint32_t dwEnd, int64_t llNow) {
    // With an end of 1000, a local clock of 900 and an offset of 40, 60 seconds are left, giving
    // 60000. An end already past gives a negative number. Ends more than about 24.8 days ahead
    // stop at the 32-bit maximum instead of wrapping to a negative time.
    const int64_t ms = (static_cast<int64_t>(dwEnd) - llNow - ServerClockOffset) * 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}

void PlayBuffSound(const JHuman& human, int nSound, bool bOwn) {
    // A hidden character of another player makes no sound that would give it away, while the own
    // one is heard even when hidden.
    if (nSound <= 0 || g_pFModManager == nullptr || (!bOwn && human.m_bHidden != 0)) return;
    const float volume = bOwn || human.m_cKind == 1 ? 1.0f : 0.7f;
    g_pFModManager->PlaySound(nSound, 0, human.m_fX, human.m_fHeight, human.m_fZ, volume);
}

void RemoveAttachedAndMarks(JHuman& human) {
    // Effects 1378 and 1379 are the two that ApplyVisibility can add when a character reappears,
    // so hiding takes off whichever of them is there.
    for (int effect : kAttachedEffects) human.RemoveEffect(effect);
    human.ReapplyWeaponEffects(0);
    for (int effect : kHideMarks) human.RemoveEffect(effect);
}

}  // namespace

// ---- the record and its short forms ----

bool ExpandBuffRecord(const char* pMsg, MSG_BuffRecord* pRecord) {
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    *pRecord = MSG_BuffRecord{};
    // The header is rewritten as that of a whole record, keeping only the sender and time of the
    // form. Entries the form does not carry stay 0, and ApplyBuffRecord treats a 0 where a buff
    // was before as the end of that buff.
    pRecord->Header.Size = sizeof(MSG_BuffRecord);
    pRecord->Header.SenderId = header.SenderId;
    pRecord->Header.Type = kMsgObjectBuffs;
    pRecord->Header.TimeStamp = header.TimeStamp;
    // The form's n-th id and end time go to record entry pEntries[n] (all its entries when null).
    auto take = [&](auto form, int nCount, const int* pEntries) {
        // The form's type fixes the one size accepted, so the copy below reads exactly the bytes
        // the header announces.
        if (header.Size != sizeof(form)) {
            DebugTrace("buff record 0x%04X of %u bytes ignored\n", header.Type, header.Size);
            return false;
        }
        std::memcpy(&form, pMsg, sizeof(form));
        for (int i = 0; i < nCount; ++i) {
            const int entry = pEntries != nullptr ? pEntries[i] : i;
            pRecord->sId[entry] = form.sId[i];
            pRecord->dwEnd[entry] = form.dwEnd[i];
        }
        return true;
    };
    // Gives 0, 20 and 40. The mini form uses the first two, so its second id lands in entry 20,
    // the start of list B, and not in entry 1.
    static constexpr int kFirstOfLists[] = {0, kBuffListEntries, 2 * kBuffListEntries};
    switch (header.Type) {
        case kMsgObjectBuffsShort:
            return take(MSG_BuffRecordShort{}, 2 * kBuffListEntries, nullptr);
        case kMsgObjectBuffsMini:
            return take(MSG_BuffRecordMini{}, 2, kFirstOfLists);
        case kMsgObjectBuffsSmall:
            return take(MSG_BuffRecordSmall{}, 3, kFirstOfLists);
        default:
            return false;
    }
}

// Take entry 0 ending at 100 with category 1, entry 1 at 300 with category 3, entry 2 at 200 with
// category 0, and the rest empty. The first sort gives 1, 2, 0; the second moves entry 1 back past
// both, giving 2, 0, 1 and then the empty ones. pOrder needs room for 60 places and maps a place
// in the bar to an entry of the record.
void OrderBuffEntries(const MSG_BuffRecord& record, const int* pCategory, int8_t* pOrder) {
    for (int i = 0; i < kBuffEntries; ++i) pOrder[i] = static_cast<int8_t>(i);
    // Swapping only on a strictly later time keeps equal times in record order.
    for (int pass = 0; pass < kBuffEntries - 1; ++pass) {
        for (int j = 0; j < kBuffEntries - 1 - pass; ++j) {
            if (record.dwEnd[pOrder[j]] < record.dwEnd[pOrder[j + 1]]) std::swap(pOrder[j], pOrder[j + 1]);
        }
    }
    for (int pass = 0; pass < kBuffEntries - 1; ++pass) {
        for (int j = 0; j < kBuffEntries - 1 - pass; ++j) {
            const int a = pOrder[j], b = pOrder[j + 1];
            // Only neighbours of different groups swap, so the order by time survives inside each
            // group. Both must have an id, which keeps a buff from moving behind an empty entry.
            if (record.sId[a] > 0 && record.sId[b] > 0 && pCategory[a] > 1 && pCategory[b] <= 1)
                std::swap(pOrder[j], pOrder[j + 1]);
        }
    }
}

void JFieldScene::OnPacketObjectBuffs(char* pMsg) {
    MSG_Header header;
    std::memcpy(&header, pMsg, sizeof(header));
    if (header.Size != sizeof(MSG_BuffRecord)) {
        DebugTrace("buff record of %u bytes ignored\n", header.Size);
        return;
    }
    // The 1 makes the record silent: a buff new to the character starts without its sound, and
    // hiding takes effect at once instead of by the hide time. A restarted effect sounds all the
    // same.
    ApplyBuffRecord(pMsg, 1);
}

namespace {

// The short forms always sound their buffs.
void ApplyShortForm(JFieldScene& scene, const char* pMsg) {
    MSG_BuffRecord record;
    if (ExpandBuffRecord(pMsg, &record)) scene.ApplyBuffRecord(reinterpret_cast<char*>(&record), 0);
}

}  // namespace

void JFieldScene::OnPacketObjectBuffsShort(char* pMsg) {
    ApplyShortForm(*this, pMsg);
}

void JFieldScene::OnPacketObjectBuffsMini(char* pMsg) {
    ApplyShortForm(*this, pMsg);
}

void JFieldScene::OnPacketObjectBuffsSmall(char* pMsg) {
    ApplyShortForm(*this, pMsg);
}

// ---- applying a record ----

namespace {

// Steps of ApplyBuffRecord that belong to the own character.
class OwnBuffs {
public:
    // Keeps references to the scene and the record, so the object must not outlive either.
    // ApplyBuffRecord creates it only after the ids are cleaned, so the steps here see no id out
    // of range.
    OwnBuffs(JFieldScene& scene, const MSG_BuffRecord& record) : scene_(scene), record_(record) {}

    // Before the record: the ability-152 total and the state the record rebuilds.
    void Begin() {
        // Has to be read before Store copies the new lists into the own record, since Total works
        // on that record and the old value would be lost.
        transition_ = Total(kAbilityTransition);
        scene_.m_bActionLockBuff = 0;
        scene_.m_wBuffStateBits = 0;
        // Saved before it is cleared, so that NoteCancelledBuff can put it back if the new record
        // still holds such a buff. If none does, the start stays 0.
        cancel_start_ = scene_.m_dwCancelBuffStart;
        scene_.m_dwCancelBuffStart = 0;
        scene_.m_wCancelBuffId = 0;
    }

    // The lists, the icon bar, the menu lock and what it closes, the ability-152 transition.
    void Store() {
        CharacterRecord& own = scene_.OwnRecord();
        std::memcpy(own.sBuff1, &record_.sId[0], sizeof(own.sBuff1));
        std::memcpy(own.sBuff2, &record_.sId[kBuffListEntries], sizeof(own.sBuff2));
        std::memcpy(own.sBuff3, &record_.sId[2 * kBuffListEntries], sizeof(own.sBuff3));
        std::memcpy(own.dwBuff1End, &record_.dwEnd[0], sizeof(own.dwBuff1End));
        std::memcpy(own.dwBuff2End, &record_.dwEnd[kBuffListEntries], sizeof(own.dwBuff2End));
        std::memcpy(own.dwBuff3End, &record_.dwEnd[2 * kBuffListEntries], sizeof(own.dwBuff3End));
        ShowIconBar();
        // Must follow ShowIconBar: Begin cleared the lock, and ShowIconBar sets it again while it
        // walks the ids.
        if (scene_.m_bActionLockBuff != 0) CloseLockedWindows();
        // Compared with the total from Begin, so only a change flashes. From 1 to 0 gives kind 2,
        // from 0 to 1 gives kind 1 and drops the target, and a record that leaves it at 1 does
        // nothing.
        const int after = Total(kAbilityTransition);
        if (transition_ != 0 && after == 0) Flash(2);
        if (transition_ == 0 && after == 1) {
            Flash(1);
            scene_.SelectTarget(nullptr);
        }
    }

    // The ability-250 buff keeps the start it had; a new one starts now.
    void NoteCancelledBuff(int nId) {
        scene_.m_wCancelBuffId = static_cast<int16_t>(nId);
        scene_.m_dwCancelBuffStart =
            cancel_start_ != 0 ? cancel_start_ : field_rules::RunningTime(GameTime());
    }

    void Finish(const BuffFlags& flags) {
        // Added to the bits already there, because Store may have set 0x100 for the menu lock
        // since Begin cleared them.
        scene_.m_wBuffStateBits = static_cast<int16_t>(scene_.m_wBuffStateBits | flags.StateBits());
        // The total is a percentage on top of 100: 25 gives 1.25. Without a buff of ability 338
        // the factor is 1, whatever the total says.
        scene_.m_fBuffAttackSpeed =
            flags.attackSpeed ? static_cast<float>(Total(kAbilityAttackSpeed) + 100) / 100.0f : 1.0f;
        scene_.m_bMoveLockBuff = flags.moveLock ? 1 : 0;
        scene_.m_bInputLockBuff = flags.inputLock ? 1 : 0;
        g_bBuffMark = flags.mark ? 1 : 0;
        if (flags.mark) g_dwBuffMarkTime = field_rules::RunningTime(GameTime());
    }

private:
    int Total(int nAbility) const {
        if (g_pObjectManager == nullptr) return 0;
        return BASE_GetTotalAbility(&scene_.OwnRecord(), &g_pObjectManager->m_PranRecord, nAbility,
                                    scene_.m_EquippedSets);
    }

    void Flash(int nKind) {
        scene_.m_dwFlashStartTime = field_rules::RunningTime(GameTime());
        scene_.m_nFlashKind = nKind;
    }

    void ShowIconBar() {
        int categories[kBuffEntries] = {};
        for (int i = 0; i < kBuffEntries; ++i) {
            const SkillRecord* skill = SkillOf(record_.sId[i]);
            categories[i] = skill != nullptr ? skill->nField224 : 0;
        }
        // Categories are indexed by record entry, while icons, frames and m_ActiveBuffs are
        // indexed by place in the bar. The loop below goes from place j to its entry through the
        // order; mixing the two would give a buff another one's colour.
        OrderBuffEntries(record_, categories, scene_.m_BuffDisplayOrder);
        bool any = false;
        for (int j = 0; j < kBuffEntries; ++j) {
            const int entry = scene_.m_BuffDisplayOrder[j];
            const int id = record_.sId[entry];
            SControl* icon = scene_.m_pBuffSlots[0][j];
            SControl* frame = scene_.m_pBuffSlots[1][j];
            scene_.m_ActiveBuffs[j] = static_cast<int16_t>(id > 0 ? id : 0);
            if (id <= 0) {
                Show(icon, false);
                Show(frame, false);
                continue;
            }
            Show(icon, true);
            Show(frame, true);
            // Only a buff that has a frame control counts, so the bar window stays closed when
            // there is nothing to draw in it.
            any = any || frame != nullptr;
            const SkillRecord* skill = SkillOf(id);
            const BarColours colours = ColoursOf(categories[entry], skill != nullptr ? skill->nBuffGroup : 0);
            if (auto* panel = dynamic_cast<SPanel*>(icon)) {
                panel->SetFrame(skill != nullptr ? skill->nField0 : 0);
                panel->SetColor(colours.icon);
            }
            if (auto* panel = dynamic_cast<SPanel*>(frame)) panel->SetColor(colours.frame);
            if (Gives(id, kAbilityMenuLock)) {
                scene_.m_bActionLockBuff = 1;
                scene_.m_wBuffStateBits = static_cast<int16_t>(scene_.m_wBuffStateBits | 0x100);
            }
        }
        Show(scene_.m_pBuffWnd, any && g_bBuffBarHidden == 0);
    }

    // The locked menu leaves no window open that it would refuse to open.
    void CloseLockedWindows() {
        Show(scene_.m_pCharacterWnd, false);
        Show(scene_.m_pInventoryWnd, false);
        Show(scene_.NewerOrOlder(kSkillWindow, kSkillWindowOld), false);
        scene_.CloseWindow10241();
        scene_.CloseWindow9217();
        scene_.CloseRepairWindow();
        if (scene_.m_pAutoHunting != nullptr) scene_.m_pAutoHunting->Show(0);
    }

    JFieldScene& scene_;
    const MSG_BuffRecord& record_;
    int transition_ = 0;
    DWORD cancel_start_ = 0;
};

// The five cast effects of the skill in use.
void RemoveCastEffects(const JFieldScene& scene, JHuman& own) {
    const SkillRecord* skill = SkillOf(own.m_sSkill != 0 ? own.m_sSkill : scene.m_nCastingSkill);
    if (skill == nullptr) return;
    for (int effect :
         {skill->nField352, skill->nField356, skill->nField360, skill->nField364, skill->nField368})
        own.RemoveEffect(effect);
}

// The own character stays where it stands: its goal is its place, its vehicle under it, and the
// server hears of it at once.
void HoldOwnInPlace(JFieldScene& scene, JHuman& own) {
    // Read once at the start, so the goal, the vehicle and the move all get the same place even if
    // one of the calls below shifts the character.
    const float x = own.m_fX, z = own.m_fZ;
    const float height = scene.GetHeight(x, z, nullptr, scene.m_bUseNaviMesh, own.m_nId);
    scene.m_fMoveGoalX = x;
    scene.m_fMoveGoalZ = z;
    scene.m_bMoveToGoal = 1;
    // Emptying the path leaves no points of an earlier walk to follow.
    scene.m_nPathIndex = 0;
    scene.m_nPathCount = 0;
    scene.MovePlayerOnVehicle(x, height, z);
    own.SetPositionOnVehicle(x, z, 1);
    g_bMoveDirty = 1;
    scene.MovePlayerTo(x, z, kMoveKindHold);
    RemoveCastEffects(scene, own);
    scene.StopSkillCast(0);
}

// The first matching case wins: a kind that is hidden by nature, then ability 72, then neither
// ability, then ability 241 alone. Only the third shows the character; the others drop it as the
// selected target and turn its equipment effects off.
void ApplyVisibility(JFieldScene& scene, JHuman& human, bool bOwn, bool bHides, bool bHidesAll,
                     bool bSilent) {
    bool shown = false;
    const int kind = human.m_cKind;
    if (std::find(std::begin(kHiddenKinds), std::end(kHiddenKinds), kind) != std::end(kHiddenKinds)) {
        if (!bOwn) RemoveAttachedAndMarks(human);
        human.m_bHidden = 1;
    } else if (bHides) {
        if (!bOwn) RemoveAttachedAndMarks(human);
        if (kind == kRevealKind) human.SetMotion(kHideMotion);
        // A silent record hides the character now. Otherwise only the time is noted here, and
        // m_bHidden is left as it was.
        if (bSilent)
            human.m_bHidden = 1;
        else
            human.m_dwHideTime = field_rules::RunningTime(GameTime());
        human.ReapplyWeaponEffects(1);
    } else if (!bHidesAll) {
        // Tests the state from before this record, so it must come before m_bHidden is cleared
        // below. Flags of 0x40 give style 2 and effect 1378, 0x60 gives style 3 and effect 1379;
        // both are removed first so the two never stand together.
        if (human.m_bHidden != 0 && !bOwn) {
            for (int effect : kHideMarks) human.RemoveEffect(effect);
            const int style = (human.m_cEntityFlags >> 5) & 3;
            if (style == 2 || style == 3) human.AddEffect(kHideStyleEffect + style);
        }
        human.m_bHidden = 0;
        human.m_dwHideTime = 0;
        // A character the hide timer took out of the drawing comes back into it.
        human.m_bShown = 1;
        if (kind == kRevealKind) {
            for (int motion : kShowMotions) human.SetMotion(motion);
        }
        shown = true;
    } else {
        human.m_bHidden = 1;
    }
    if (!shown && scene.m_pSelectedTarget == &human) scene.SelectTarget(nullptr);
    human.ShowEquipmentEffects(shown ? 1 : 0);
}

void ApplyHold(JFieldScene& scene, JHuman& human, bool bOwn, bool bHeld, bool bFrozen, bool bHard) {
    if (!bHeld) {
        // The motion is reset only for a character that was held until now. Without this test each
        // record without a holding buff would break off whatever motion is playing.
        if (human.m_byDisabled != 0) {
            if (human.m_bFrozen == 1) human.m_bFrozen = 0;
            if (human.m_cKind != kRevealKind) human.SetMotion(kReleasedMotion);
        }
        human.m_byDisabled = 0;
        return;
    }
    // 0 is free, 1 held, 2 held by ability 235. The next record without a holding buff reads this
    // to know there is something to release.
    human.m_byDisabled = bHard ? 2 : 1;
    if (bOwn) HoldOwnInPlace(scene, human);
    if (bFrozen)
        human.m_bFrozen = 1;
    else
        human.SetMotion(kHeldMotion);
}

}  // namespace

void JFieldScene::ApplyBuffRecord(char* pRecord, int bSilent) {
    if (pRecord == nullptr) return;
    auto record = ReadMessage<MSG_BuffRecord>(pRecord);
    JHuman* human = InView(*this, record.Header.SenderId);
    if (human == nullptr) return;
    const bool own = human == m_pMyHuman;
    const int64_t now = platform::GetWallClockSeconds();

    // Ids no skill can have read as none; a buff that ended or changed group loses its effect.
    for (int16_t& id : record.sId) id = ValidSkill(id) ? id : 0;
    for (int16_t& id : human->m_Buffs) id = ValidSkill(id) ? id : 0;
    // Runs before the new ids are stored, as it needs the old ones. Entries are compared place by
    // place: a new id with the same nField0 keeps the effect running, while an empty place or
    // another nField0 removes it.
    for (int i = 0; i < kBuffEntries; ++i) {
        const int before = human->m_Buffs[i];
        if (before <= 0) continue;
        const int after = record.sId[i];
        const SkillRecord* was = SkillOf(before);
        const SkillRecord* is = SkillOf(after);
        const bool regrouped = is != nullptr && (was == nullptr || is->nField0 != was->nField0);
        if (after == 0 || regrouped) human->RemoveEffect(BuffEffect(before));
    }
    // Blanked before the ids are stored and shown, so in event modes 0 to 5 these buffs get no
    // icon, start no effect and give no ability.
    if (m_cEventMode1099 >= 0 && m_cEventMode1099 <= 5) {
        for (int i = 0; i < kBuffEntries; ++i) {
            if (std::find(std::begin(kEventBuffs), std::end(kEventBuffs), record.sId[i]) ==
                std::end(kEventBuffs))
                continue;
            record.sId[i] = 0;
            record.dwEnd[i] = 0;
        }
    }
    std::memcpy(human->m_Buffs, record.sId, sizeof(human->m_Buffs));

    OwnBuffs ownBuffs(*this, record);
    if (own) {
        ownBuffs.Begin();
        ownBuffs.Store();
    }
    UpdatePartyMemberIcons(human);
    if (m_pSelectedTarget == human) UpdateTargetBuffIcons(human);

    // Effects, sounds and what the abilities give.
    const DWORD gameNow = GameTime();
    BuffFlags flags;
    for (int i = 0; i < kBuffEntries; ++i) {
        const int id = human->m_Buffs[i];
        const SkillRecord* skill = SkillOf(id);
        if (skill == nullptr) continue;
        const int32_t remaining = RemainingMs(record.dwEnd[i], now);
        const int effect = skill->nField408;
        // The time left decides only about the effect. The abilities below are gathered for any
        // entry with a known skill, even one whose end has passed.
        if (remaining > kShortestRun && effect > 0) {
            const int slot = human->FindEffect(effect);
            if (slot < 0) {
                if (bSilent == 0) PlayBuffSound(*human, skill->nField372, own);
                human->AddEffect(effect, remaining);
            } else {
                HumanEffectSlot& running = human->m_EffectSlots[slot];
                // Worked out before nDuration is overwritten, since it needs the old end. With a
                // start of 10000 and a duration of 5000 the limit is 15900: at time 12000, 6000
                // left ends at 18000 and restarts, 3500 left ends at 15500 and does not.
                const bool restart =
                    id >= kFirstRestartingBuff && id <= kLastRestartingBuff &&
                    field_rules::TimeBefore(
                        running.dwStartTime + static_cast<DWORD>(running.nDuration) + kRestartSlack,
                        gameNow + static_cast<DWORD>(remaining));
                running.nDuration = remaining;
                if (restart) {
                    PlayBuffSound(*human, skill->nField372, own);
                    EffectPlacement placement{};
                    placement.dwEffect = static_cast<uint32_t>(effect);
                    placement.x = human->m_fX;
                    placement.fHeight = human->m_fHeight;
                    placement.z = human->m_fZ;
                    PlayEffectAt(placement);
                }
            }
        }
        flags.attackSpeed = flags.attackSpeed || Gives(id, kAbilityAttackSpeed);
        flags.held = flags.held || Gives(id, kAbilityHeld);
        flags.fixed = flags.fixed || Gives(id, kAbilityFixed);
        flags.fixedHard = flags.fixedHard || Gives(id, kAbilityFixedHard);
        flags.held153 = flags.held153 || Gives(id, kAbilityHeld153);
        flags.held151 = flags.held151 || Gives(id, kAbilityHeld151);
        flags.hides = flags.hides || Gives(id, kAbilityHides);
        flags.hidesAll = flags.hidesAll || Gives(id, kAbilityHidesAll);
        flags.castStop = flags.castStop || Gives(id, kAbilityCastStop) || Gives(id, kAbilityCastStop2);
        flags.moveLock = flags.moveLock || Gives(id, kAbilityMoveLock);
        flags.inputLock = flags.inputLock || Gives(id, kAbilityInputLock);
        flags.mark = flags.mark || Gives(id, kAbilityMark);
        if (own && Gives(id, kAbilityCancelled)) ownBuffs.NoteCancelledBuff(id);
        // Read again for each entry, because a buff earlier in the record may already have changed
        // the mount.
        const bool mounted = human->m_sMountIndex != -1;
        const bool hasMount = human->m_sEquip[9] > 0;
        if (Gives(id, kAbilityDismount)) {
            // Set for a dismounting buff too, so that the last step of this method does not call
            // SetMount a second time with another kind.
            flags.riding = true;
            if (mounted && hasMount) {
                if (skill->nField360 > 0) human->AddEffect(skill->nField360);
                human->m_bMountPending = static_cast<uint8_t>(human->SetMount(2, -1));
            }
        }
        if (Gives(id, kAbilityRiding)) {
            flags.riding = true;
            if (human->m_sMountIndex == -1 && hasMount)
                human->m_bMountPending = static_cast<uint8_t>(human->SetMount(0, human->m_sEquip[9]));
        }
    }
    if (own) ownBuffs.Finish(flags);

    // A lock of movement or input (kept from the last own record) stops the own walk and lets go of
    // the movement keys.
    if (m_bMoveLockBuff != 0 || m_bInputLockBuff != 0) {
        StopMovement();
        if (g_pEventTranslator != nullptr) {
            for (int entry : {0, 1, m_nStrafeKey[0], m_nStrafeKey[1]}) {
                const int key = field_input::HotKeyCode(entry);
                // The code comes from a key binding, so it is checked against the table's bounds
                // before it is used as an index.
                if (key >= 0 && key < kKeyStateCount) g_pEventTranslator->m_nKeyState[key] = 0;
            }
        }
    }
    if (own) {
        if (flags.castStop)
            StopSkillCast(0);
        else
            m_bCastStopPending = 0;
    }

    // Visibility comes before the hold, so a character that reappears and is held gets its show
    // motions first and the held motion after them.
    ApplyVisibility(*this, *human, own, flags.hides, flags.hidesAll, bSilent != 0);
    ApplyHold(*this, *human, own, flags.Holds(), flags.fixed || flags.fixedHard, flags.fixedHard);

    if (flags.castStop) {
        if (own) {
            RemoveCastEffects(*this, *human);
            StopSkillCast(0);
        } else {
            human->SetMotion(0);
        }
    }
    if (own) UpdateHotKeySkillStates();
    // Without a buff of ability 262 or 263 in the whole set nothing keeps the character mounted.
    // This can be decided only here, after all 60 entries have been seen.
    if (!flags.riding && human->m_sMountIndex != -1)
        human->m_bMountPending = static_cast<uint8_t>(human->SetMount(1, -1));
}
