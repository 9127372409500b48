// Small rules that the in-game scene's checks, requests and services share: reading a skill's
// fields by their meaning, item kinds, the timed map events and the channel's nation. Private to
// the scene's files.
#pragma once

#include <cstdint>

#include "base/app_state.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "field/messages/message_sending.h"
#include "platform/win/win_types.h"

class JFieldSceneAB;
class JHuman;

namespace field_rules {

// Skill ids: 960 per class family, 16 per cooldown group.
inline constexpr int kSkillsPerFamily = 960;
inline constexpr int kSkillsPerGroup = 16;
// Regions of 100 and above are instances; region rectangle 59 forbids travel skills.
inline constexpr int kFirstInstanceRegion = 100;
inline constexpr int kRegionNoTravel = 59;
// The equipment slot of ammunition and bait.
inline constexpr int kEquipSlotAmmunition = 15;
// Item kinds: a fishing rod (it cannot serve as a weapon), bait, and the bag, storage and Pran bag
// page items.
inline constexpr int kFishingRodKind = 1019;
inline constexpr int kBagPageKind = 217;
inline constexpr int kStoragePageKind = 218;
inline constexpr int kPranBagPageKind = 219;
// The buff ability of fishing skills.
inline constexpr int kFishingAbility = 337;

// A skill's fields by what the scene reads them for; an id outside the table reads as the basic
// attack (every field 0).
class SkillView {
public:
    explicit SkillView(int nSkillId) : m_nId(nSkillId), m_pSkill(game_tables::FindSkill(nSkillId)) {}
    const SkillRecord* Record() const { return m_pSkill; }
    int Id() const { return m_nId; }
    int CostKind() const { return m_pSkill ? m_pSkill->nKind : 0; }
    int CostAmount() const { return m_pSkill ? m_pSkill->nField172 : 0; }
    int ReagentCount() const { return m_pSkill ? m_pSkill->nField176 : 0; }
    int Cooldown() const { return m_pSkill ? m_pSkill->nCooldown : 0; }
    int CooldownSlot() const { return m_pSkill ? m_pSkill->nField188 : 0; }
    int TargetType() const { return m_pSkill ? m_pSkill->nTargetType : 0; }
    int AttackKind() const { return m_pSkill ? m_pSkill->nField216 : 0; }
    int CastMotion() const { return m_pSkill ? m_pSkill->nField340 : 0; }
    int CastEffect() const { return m_pSkill ? static_cast<int16_t>(m_pSkill->nField352) : 0; }
    // How a hit reaches its target: ms added to the first hit, the travel speed (ms per 10 units,
    // or for travel kind 4 the flight time itself), the travel kind and the flight's effect.
    int HitDelay() const { return m_pSkill ? m_pSkill->nField324 : 0; }
    int TravelSpeed() const { return m_pSkill ? m_pSkill->nFireTime : 0; }
    int TravelKind() const { return m_pSkill ? m_pSkill->nField336 : 0; }
    int TravelEffect() const { return m_pSkill ? m_pSkill->nField356 : 0; }
    // The camera shake: ones digit horizontal, tens digit vertical strength, a hundreds digit
    // keeps it to hits on or by the own character; its length in ms (0 stands for 200).
    int ShakeDigits() const { return m_pSkill ? m_pSkill->nField420 : 0; }
    uint32_t ShakeTime() const { return m_pSkill ? m_pSkill->dwField424 : 0; }
    // The largest value of the effect pairs naming the ability; 0 when none does.
    int EffectValue(int nAbility) const {
        return m_pSkill
                   ? game_tables::LargestSkillPairValue(*m_pSkill, game_tables::SkillPairs::kEffect, nAbility)
                   : 0;
    }
    int ClassCode() const { return m_pSkill ? m_pSkill->nClass : 0; }
    bool AnyState() const { return m_pSkill != nullptr && m_pSkill->nField716 != 0; }
    // The basic attack (skill 0) and every skill of a non-zero attack kind.
    bool IsAttack() const { return m_nId == 0 || AttackKind() != 0; }
    int FirstBuff() const { return m_pSkill ? m_pSkill->nBuffAbility[0] : 0; }
    int FirstEffect() const { return m_pSkill ? m_pSkill->nEffectAbility[0] : 0; }
    bool IsPassive() const {
        return m_pSkill != nullptr && (m_pSkill->nPassiveAbility[0] != 0 || m_pSkill->nPassiveValue[0] != 0);
    }
    // An effect pair names the ability with a non-zero value.
    bool HasEffect(int nAbility) const {
        if (m_pSkill == nullptr) return false;
        for (int i = 0; i < 3; ++i) {
            if (m_pSkill->nEffectAbility[i] == nAbility && m_pSkill->nEffectValue[i] != 0) return true;
        }
        return false;
    }
    // Any buff pair names the ability.
    bool HasBuff(int nAbility) const {
        if (m_pSkill == nullptr) return false;
        for (int ability : m_pSkill->nBuffAbility) {
            if (ability == nAbility) return true;
        }
        return false;
    }

private:
    int m_nId;
    const SkillRecord* m_pSkill;
};

// The item's kind; 0 for no item.
inline int ItemKind(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    return item != nullptr ? item->sKind : 0;
}
inline bool IsBaitKind(int nKind) {
    return nKind == 102 || nKind == 103;
}
// The equipment kind an item kind counts as: weapons (kinds above 1000) 6, ammunition 15.
inline int EquipKindOf(int nKind) {
    if (nKind > 1000) return 6;
    if (nKind == 102) return 15;
    return nKind;
}

// Wrap-safe: a is before b on the 32-bit game clock.
inline bool TimeBefore(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) < 0;
}
// A stored game time of 0 reads as "not running": a time that comes to 0 is kept as 1.
inline DWORD RunningTime(DWORD dwTime) {
    return dwTime != 0 ? dwTime : 1;
}

inline bool EventMode1094Runs(int8_t cMode) {
    return (cMode >= 0 && cMode <= 5) || (cMode >= 7 && cMode <= 9);
}
inline bool EventMode10AARuns(int8_t cMode) {
    return cMode >= 0 && cMode <= 2;
}
inline bool EventMode1099Runs(int8_t cMode) {
    return cMode >= 0 && cMode <= 4;
}
// The four quick-slot grids (bars 0 to 3), 8 slots each, in the order their slot numbers count.
inline constexpr int kQuickSlotGrids[4] = {8334, 8335, 18789, 26452};
// The hot-key slot (0..31) whose repeat the bars hold: the selected cell of the last of the four
// quick-slot grids that has one (bar b's cell c is slot 8 b + c), -1 when none; *pBar takes the
// bar (-1 none).
int SelectedQuickSlot(JFieldSceneAB& scene, int* pBar);
// The packed hot-key word of slot 0..31: the battle set's while the battle keys are in use, else
// the record's (0..23) or the character's skill set's (24..31); 0 for none.
uint32_t QuickSlotWord(const CharacterRecord& record, int nSlot);
// Any of the three timed map events keeps travel and teleports from being used.
bool AnyTimedEventRuns(const JFieldSceneAB& scene);
// The scene's zone cell (1, 0), the war zone.
bool InWarZone(const JFieldSceneAB& scene);
// The nation of the current channel; 0 none.
int CurrentChannelNation();
// A character with an NPC number and an id of 2048 or more.
bool IsNpcAtOrAbove2048(const JHuman* pHuman);
// A buff entry from which on the character is stealthed (buff ability 72 or 241).
bool HasStealthBuff(const JHuman& human);
void HideStealthedTarget(JHuman& human, DWORD dwNow);

}  // namespace field_rules
