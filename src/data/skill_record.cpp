/*
 * Looks up skill records by id and reduces a skill's parallel ability and value arrays to the
 * largest value for one ability.
 */
#include "data/skill_record.h"

#include <algorithm>
#include <span>

#include "data/table_file.h"

namespace game_tables {

const SkillRecord* FindSkill(int skill_id) {
    return FindSkillForCooldown(skill_id);
}

SkillRecord* FindSkillForCooldown(int skill_id) {
    // Row 0 exists in the array but is no skill, so it is refused before the row lookup.
    if (skill_id < 1) return nullptr;
    return table_io::RowAt(g_SkillData, skill_id);
}

int32_t LargestSkillPairValue(const SkillRecord& skill, SkillPairs pairs, int ability) {
    std::span<const int32_t> ids;
    std::span<const int32_t> values;
    switch (pairs) {
        case SkillPairs::kEffect:
            ids = skill.nEffectAbility;
            values = skill.nEffectValue;
            break;
        case SkillPairs::kBuff:
            ids = skill.nBuffAbility;
            values = skill.nBuffValue;
            break;
        case SkillPairs::kPassive:
            ids = skill.nPassiveAbility;
            values = skill.nPassiveValue;
            break;
    }
    bool matched = false;
    int32_t largest = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] != ability) continue;
        // The first match replaces the starting 0, so negative values survive: -5 and -3 give -3.
        largest = matched ? std::max(largest, values[k]) : values[k];
        matched = true;
    }
    return largest;
}

}  // namespace game_tables
