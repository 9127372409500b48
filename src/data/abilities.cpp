#include "data/abilities.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/edition.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/item_values.h"
#include "data/set_item_record.h"
#include "data/skill_record.h"
#include "data/startup_records.h"
#include "data/title_records.h"

using game_tables::SkillPairs;

namespace {

// The passive value of this ability is handed to BASE_GetItemAbility as the spread bonus for each
// item counted.
constexpr int kSpreadBonusAbility = 127;
constexpr int kRangeBonusAbility = 47;
constexpr int kLearnedGroupSize = 16;
constexpr int kLearnedBitsPerFamily = 960;
// Groups start at 1, 17, 33 and so on; the sixtieth starts at 1 + 59 * 16 = 945.
constexpr int kLastLearnedGroupStart = 945;
constexpr int kPranGroupSize = 10;
constexpr int kPranBits = 100;
// Caps the slots earned by points; the first slot comes on top, so TitleSlots returns at most 11.
constexpr int kMaxTitleListSlots = 10;

// Narrows a 64-bit sum to int by pinning it to the nearest limit, so a large total cannot wrap
// round to the opposite sign.
int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Any list number other than 0 or 1 gives sBuff3, so callers keep to 0..2. The pointer leads into
// the character's own record.
const int16_t* BuffList(const CharacterRecord& character, int list) {
    switch (list) {
        case 0:
            return character.sBuff1;
        case 1:
            return character.sBuff2;
        default:
            return character.sBuff3;
    }
}

// A class with a family of its own: code 1..59 (family 0..5).
bool IsNormalClass(int code) {
    // The lower bound is tested separately because division truncates towards zero: -5 / 10 is 0
    // and would pass as family 0.
    return code >= 1 && code / 10 <= 5;
}
// Families 0..5, code 0 included (the derived values' own test).
bool HasClassFamily(int code) {
    return code >= 0 && code / 10 <= 5;
}
int Tier(int code) {
    return code % 10;
}

// Starts from 0, so the result is never positive: matching values 5, -3 and -8 give -8, and a lone
// 5 gives 0.
int SmallestBuffValue(const SkillRecord& skill, int ability) {
    int smallest = 0;
    for (int k = 0; k < 4; ++k)
        if (skill.nBuffAbility[k] == ability)
            smallest = std::min(smallest, static_cast<int>(skill.nBuffValue[k]));
    return smallest;
}

int SkillPairValue(int skill_id, SkillPairs pairs, int ability) {
    const SkillRecord* skill = game_tables::FindSkill(skill_id);
    if (skill == nullptr) return 0;
    // The floor at 0 leaves negative values out; for buff pairs SmallestBuffValue picks those up
    // instead.
    return std::max(0, game_tables::LargestSkillPairValue(*skill, pairs, ability));
}

// Bits are numbered from the lowest of each byte: index 19 is bit 3 of byte 2. An index outside
// the array reads as clear, which lets callers run past the end without a check of their own.
bool TestBit(const uint8_t* bits, int size, int index) {
    if (index < 0 || index / 8 >= size) return false;
    return ((bits[index / 8] >> (index % 8)) & 1) != 0;
}

// Counts set bits from index up to the first clear one, the end of the array or the limit. Bits 1,
// 1, 0, 1 give 2, as the one after the gap is not reached.
int CountRun(const uint8_t* bits, int size, int index, int longest) {
    int count = 0;
    while (count < longest && TestBit(bits, size, index + count)) ++count;
    return count;
}

// The first ability of a title row that names `ability` gives its value.
int TitleRowValue(int title, int level, int ability) {
    const TitleLevelRecord* row = game_tables::FindTitleLevel(title, level);
    if (row == nullptr) return 0;
    for (int k = 0; k < kTitleAbilityCount; ++k)
        if (row->sAbility[k] == ability) return row->sValue[k];
    return 0;
}

// Each full step of points opens one slot beyond the first: with a step of 20, a value of 45 gives
// 45 / 20 + 1 = 3.
int TitleSlots(const CharacterRecord& character) {
    // A zero step in UI/TCC.bin would divide by zero: then only the first slot is open.
    const int step = g_TCC.byTitlePointsPerSlot;
    if (step == 0) return 1;
    // A negative value opens none.
    return std::max(0, std::min(character.sTitleListValue / step, kMaxTitleListSlots) + 1);
}

bool InList(const int* list, int capacity, int set_row) {
    return std::find(list, list + capacity, set_row) != list + capacity;
}

// Searches sets `first`..`last` for one holding the item and not yet listed; stores the first
// such set in a free entry. True when it was stored.
bool TakeSet(int item_id, int first, int last, int* list, int capacity) {
    for (int row = first; row <= last; ++row) {
        const SetItemRecord* set = game_tables::FindSet(row);
        if (set == nullptr) continue;
        if (std::find(set->sPiece, set->sPiece + kSetPieceCount, item_id) == set->sPiece + kSetPieceCount)
            continue;
        // A set already listed is passed over, so a second item of that set goes on to look for
        // another set that holds it.
        if (InList(list, capacity, row)) continue;
        int* free_entry = std::find(list, list + capacity, 0);
        // With the list full nothing can be stored; the scan runs out and the result is false.
        if (free_entry == list + capacity) continue;
        *free_entry = row;
        return true;
    }
    return false;
}

// Stores at most one set per call. The class range comes first, 201..299 for family 2, and
// 601..999 is searched only if that stored nothing, which includes the case where the class set is
// already listed.
void CollectSetsOf(int item_id, int family, int* list, int capacity) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (record == nullptr || record->nSetFlag == 0) return;
    if (family >= 0 && family <= 5 && TakeSet(item_id, family * 100 + 1, family * 100 + 99, list, capacity))
        return;
    TakeSet(item_id, 601, 999, list, capacity);
}

}  // namespace

// Buffs give the part at or above zero from skills and debuffs the part below, so adding both does
// not count a value twice. Items are asked for with randomise 1.
int BASE_GetTotalAbility(const CharacterRecord* character, const PranRecord* pran, int ability,
                         const int* set_list) {
    if (character == nullptr) return 0;
    int64_t total = int64_t{BASE_GetBuffAbility(character, ability)} +
                    BASE_GetEquipAbility(character, ability, 1, set_list, pran) +
                    BASE_GetDebuffAbility(character, ability) + BASE_GetPassiveAbility(character, ability);
    // The Pran's passives need the Pran item to be worn, while its equipment, counted in
    // BASE_GetEquipAbility, depends only on the pointer.
    if (pran != nullptr && character->Equip[kEquipSlotPran].wItemId != 0)
        total += BASE_GetPranPassiveAbility(pran, ability);
    return Saturate(total);
}

// A class outside 1..59 gets the plain item sum only: no spread bonus, no broken check, no Pran
// equipment and no set bonus. When set_list is given it must hold kSetListLength entries, so a
// shorter list from BASE_CollectEquippedSets would be read past its end.
int BASE_GetEquipAbility(const CharacterRecord* character, int ability, int randomise, const int* set_list,
                         const PranRecord* pran) {
    if (character == nullptr || ability < 1) return 0;
    const bool normal = IsNormalClass(character->cClass);
    const int spread_bonus = normal ? BASE_GetPassiveAbility(character, kSpreadBonusAbility) : 0;
    const int broken_check = normal ? 1 : 0;
    int64_t sum = 0;
    for (int slot = 1; slot < kEquipSlotCount; ++slot) {
        if (slot == kEquipSlotPran) continue;
        const ItemInstance& item = character->Equip[slot];
        // Slot 9 has a rule of its own: a fixed item there with a negative nValue adds nothing.
        if (slot == 9) {
            const ItemRecord* record = item_fields::RecordOf(item);
            if (record != nullptr && item_fields::IsFixed(*record) && item.nValue < 0) continue;
        }
        sum += BASE_GetItemAbility(&item, ability, randomise, broken_check, spread_bonus);
    }
    if (normal && pran != nullptr) {
        for (int entry = 1; entry <= 7; ++entry) {
            const ItemInstance& item = pran->Equip[entry];
            if (item.wItemId == 0) continue;
            const ItemRecord* record = item_fields::RecordOf(item);
            // For a fixed Pran item the lowest bit of byDurability decides: an odd value leaves
            // the item out, an even one counts it.
            if (record != nullptr && item_fields::IsFixed(*record) && (item.byDurability & 1) != 0) continue;
            sum += BASE_GetItemAbility(&item, ability, randomise, broken_check, spread_bonus);
        }
    }
    if (normal && set_list != nullptr) {
        for (int i = 0; i < kSetListLength; ++i) {
            const SetItemRecord* set = game_tables::FindSet(set_list[i]);
            if (set == nullptr) continue;
            // The bonus follows the pieces worn now, not the list itself, so a list collected
            // before an item was taken off still gets the lower tier.
            const int worn = BASE_CountSetPieces(character, set_list[i], nullptr, pran);
            sum += game_tables::SetTierValue(*set, worn, ability);
        }
    }
    return Saturate(sum);
}

// Buffs do not stack: the largest value over the three lists counts, and title values are added to
// it. Buffs of 10 and 25 with an active title worth 5 give 30.
int BASE_GetBuffAbility(const CharacterRecord* character, int ability) {
    if (character == nullptr || ability < 1) return 0;
    int64_t result = 0;
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < kBuffListLength; ++i)
            result =
                std::max<int64_t>(result, BASE_GetSkillBuffValue(BuffList(*character, list)[i], ability));
    const int title = character->byActiveTitle;
    if (title != 0) {
        const int level = BASE_GetTitleLevel(character, title);
        // Level 0 is a real level; only -1, no level earned, leaves the title out.
        if (level >= 0) result += TitleRowValue(title, level, ability);
    }
    if (Tier(character->cClass) >= 3) result += BASE_GetTitleListAbility(character, ability);
    return Saturate(result);
}

// Takes the most negative value, not the sum: -5 and -12 give -12. The third buff list is not
// looked at, unlike in BASE_GetBuffAbility.
int BASE_GetDebuffAbility(const CharacterRecord* character, int ability) {
    if (character == nullptr || ability < 1) return 0;
    int result = 0;
    for (int list = 0; list < 2; ++list) {
        for (int i = 0; i < kBuffListLength; ++i) {
            const SkillRecord* skill = game_tables::FindSkill(BuffList(*character, list)[i]);
            if (skill != nullptr) result = std::min(result, SmallestBuffValue(*skill, ability));
        }
    }
    return result;
}

// Each group of 16 bits holds the levels of one skill, and only the last level of its unbroken run
// counts. The best group wins; groups are not added together.
int BASE_GetPassiveAbility(const CharacterRecord* character, int ability) {
    if (character == nullptr || ability < 1) return 0;
    const int family = character->cClass / 10;
    int result = 0;
    for (int start = 1; start <= kLastLearnedGroupStart; start += kLearnedGroupSize) {
        const int run =
            BASE_CountBitRun16(character->LearnedSkillBits, sizeof(character->LearnedSkillBits), start);
        if (run == 0) continue;
        // Bit numbers start at 1 within a family: family 1 with three bits set from 17 gives 960 +
        // 17 + 3 - 1 = 979.
        const int skill_id = family * kLearnedBitsPerFamily + start + run - 1;
        if (skill_id <= 11999) result = std::max(result, BASE_GetSkillPassiveValue(skill_id, ability));
    }
    return result;
}

// Works like BASE_GetPassiveAbility, but with groups of 10 and bits numbered from 0. Classes
// outside families 6..8 give 0.
int BASE_GetPranPassiveAbility(const PranRecord* pran, int ability) {
    if (pran == nullptr || ability < 1) return 0;
    int base = 0;
    switch (pran->cClass / 10) {
        case 6:
            // The three bases lie 100 ids apart, one id per learned bit. For class 71, a run of 3
            // from bit 20 gives 5861 + 20 + 3 - 1 = 5883.
            base = 5761;
            break;
        case 7:
            base = 5861;
            break;
        case 8:
            base = 5961;
            break;
        default:
            return 0;
    }
    int result = 0;
    for (int start = 0; start < kPranBits; start += kPranGroupSize) {
        const int run = BASE_CountBitRun10(pran->LearnedSkillBits, sizeof(pran->LearnedSkillBits), start);
        if (run > 0) result = std::max(result, BASE_GetSkillPassiveValue(base + start + run - 1, ability));
    }
    return result;
}

// Listed titles add up, unlike buffs. Entries beyond the open slots stay in the list but give
// nothing, and an empty entry, 0, still uses up its slot.
int BASE_GetTitleListAbility(const CharacterRecord* character, int ability) {
    if (character == nullptr || ability < 1 || Tier(character->cClass) < 3) return 0;
    const int slots = TitleSlots(*character);
    int64_t sum = 0;
    // TitleSlots can return more than the list holds, so the array length bounds the loop as well.
    for (int i = 0; i < slots && i < kTitleListLength; ++i) {
        const int title = character->byTitleList[i];
        if (title == 0) continue;
        const int level = BASE_GetTitleLevel(character, title);
        if (level >= 0) sum += TitleRowValue(title, level, ability);
    }
    return Saturate(sum);
}

// Each title owns four bits from title * 4, and the level is the unbroken run less one: three set
// bits give level 2, none gives -1. Title 5 uses bits 20..23.
int BASE_GetTitleLevel(const CharacterRecord* character, int title) {
    if (character == nullptr || title < 1 || title > 255) return -1;
    const int first = title * 4;
    const int size = sizeof(character->TitleBits);
    // With this edition and active title, the highest set bit decides even above a gap: bits 0 and
    // 3 give level 3, where the run would give 0.
    if (g_nEdition == 3 && character->byActiveTitle == 38) {
        for (int k = 3; k >= 0; --k)
            if (TestBit(character->TitleBits, size, first + k)) return k;
        return -1;
    }
    return CountRun(character->TitleBits, size, first, 4) - 1;
}

// An unknown skill, and one whose largest value is negative, both give 0. Negative values come
// from BASE_GetSkillDebuffValue.
int BASE_GetSkillBuffValue(int skill_id, int ability) {
    return SkillPairValue(skill_id, SkillPairs::kBuff, ability);
}

int BASE_GetSkillEffectValue(int skill_id, int ability) {
    return SkillPairValue(skill_id, SkillPairs::kEffect, ability);
}

int BASE_GetSkillPassiveValue(int skill_id, int ability) {
    return SkillPairValue(skill_id, SkillPairs::kPassive, ability);
}

// Returns the first match in list order, not the strongest buff, and 0 when there is none. A
// sub_type of 0 accepts any sub-type.
int BASE_FindBuffByAbility(const CharacterRecord* character, int ability, int sub_type) {
    if (character == nullptr) return 0;
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < kBuffListLength; ++i) {
            const int id = BuffList(*character, list)[i];
            const SkillRecord* skill = game_tables::FindSkill(id);
            if (skill == nullptr || BASE_GetSkillBuffValue(id, ability) <= 0) continue;
            if (sub_type == 0 || skill->nBuffSubType == sub_type) return id;
        }
    }
    return 0;
}

int BASE_FindConflictBuff(const CharacterRecord* character, int skill_id) {
    // Bad arguments answer 1, so a caller testing for non-zero treats them as a conflict;
    // elsewhere the result is the id of the buff held.
    if (character == nullptr || skill_id < 1) return 1;
    const SkillRecord* skill = game_tables::FindSkill(skill_id);
    const int group = skill != nullptr ? skill->nBuffGroup : 0;
    if (group == 0) return 0;
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < kBuffListLength; ++i) {
            const int id = BuffList(*character, list)[i];
            // The same skill already held is no conflict with itself; only a different id from the
            // same group counts.
            if (id <= 0 || id == skill_id) continue;
            const SkillRecord* held = game_tables::FindSkill(id);
            if (held != nullptr && held->nBuffGroup == group) return id;
        }
    }
    return 0;
}

void BASE_CollectEquippedSets(const CharacterRecord* character, int* set_list, int capacity,
                              const PranRecord* pran) {
    if (set_list == nullptr || capacity <= 0) return;
    // Zero marks a free entry, which TakeSet searches for, so clearing must come first. It also
    // leaves an empty list for a missing character.
    std::fill(set_list, set_list + capacity, 0);
    if (character == nullptr) return;
    // A negative class code becomes -1 because -5 / 10 would be 0; CollectSetsOf then skips the
    // class range and searches only 601..999.
    const int family = character->cClass >= 0 ? character->cClass / 10 : -1;
    for (int slot = 1; slot < kEquipSlotCount; ++slot) {
        if (slot == kEquipSlotPran) continue;
        const int id = character->Equip[slot].wItemId;
        if (id > 0) CollectSetsOf(id, family, set_list, capacity);
    }
    if (pran == nullptr) return;
    for (int entry = 1; entry < kPranEquipSlotCount; ++entry) {
        const int id = pran->Equip[entry].wItemId;
        if (id > 0) CollectSetsOf(id, family, set_list, capacity);
    }
}

// Counts matching slots, so two copies of one piece count as 2. Only slots 2..14 and Pran entries
// 1..5 are searched, fewer than when collecting, so a set listed for an item in slot 1 can count
// 0.
int BASE_CountSetPieces(const CharacterRecord* character, int set_row, int* marks, const PranRecord* pran) {
    const SetItemRecord* set = game_tables::FindSet(set_row);
    if (character == nullptr || set == nullptr) return 0;
    int worn = 0;
    const int pieces = game_tables::SetPieceCount(*set);
    for (int k = 0; k < pieces; ++k) {
        const int id = set->sPiece[k];
        if (id <= 0) continue;  // a free piece entry never matches an empty slot
        int found = 0;
        for (int slot = 2; slot <= 14; ++slot)
            if (slot != kEquipSlotPran && character->Equip[slot].wItemId == id) ++found;
        if (pran != nullptr)
            for (int entry = 1; entry <= 5; ++entry)
                if (pran->Equip[entry].wItemId == id) ++found;
        // Marks are set but never cleared here: the caller zeroes the array first and gives it an
        // entry for each piece.
        if (found > 0 && marks != nullptr) marks[k] = 1;
        worn += found;
    }
    return worn;
}

// Index 0 is refused because learned skill bits are numbered from 1; BASE_CountBitRun10 accepts it
// for the Pran's bits, which start at 0.
int BASE_CountBitRun16(const uint8_t* bits, int size, int index) {
    if (bits == nullptr || index < 1 || index > 11999) return 0;
    return CountRun(bits, size, index, 16);
}

int BASE_CountBitRun10(const uint8_t* bits, int size, int index) {
    if (bits == nullptr || index < 0 || index > 99) return 0;
    return CountRun(bits, size, index, 10);
}

// A known weapon is required even when a skill is given. Set bonuses do not count, as no set list
// is passed on.
int BASE_GetAttackRange(const CharacterRecord* character, const PranRecord* pran, int skill_id) {
    if (character == nullptr) return 0;
    const ItemRecord* weapon = game_tables::FindItem(character->Equip[kEquipSlotWeapon].wItemId);
    if (weapon == nullptr) return 0;
    const int64_t bonus = BASE_GetEquipAbility(character, kRangeBonusAbility, 0, nullptr, pran);
    if (const SkillRecord* skill = game_tables::FindSkill(skill_id)) {
        // Short skills keep their own range whatever the bonus: with a bonus of 2, range 3 stays 3
        // while range 10 becomes 12.
        if (skill->nRange <= 3) return skill->nRange;
        return Saturate(skill->nRange + bonus);
    }
    return Saturate(weapon->sRange + bonus);
}

// Tested from the top down so the highest threshold reached decides: 7 gives 3, and anything below
// 2 gives 0.
int BASE_GetBand(int count) {
    if (count >= 8) return 4;
    if (count >= 6) return 3;
    if (count >= 4) return 2;
    if (count >= 2) return 1;
    return 0;
}

// The tier must be 1..3 but does not limit which of the family's skills match: class 21 may use
// skill classes 0 and 21..23. Family 0 uses 0..3.
int CanClassUseSkill(int class_code, int skill_id) {
    const SkillRecord* skill = game_tables::FindSkill(skill_id);
    if (skill == nullptr || class_code < 1 || class_code > 53) return 0;
    const int tier = class_code % 10;
    if (tier < 1 || tier > 3) return 0;
    const int family = class_code / 10;
    const int skill_class = skill->nClass;
    if (family == 0) return skill_class >= 0 && skill_class <= 3 ? 1 : 0;
    return skill_class == 0 || (skill_class >= family * 10 + 1 && skill_class <= family * 10 + 3) ? 1 : 0;
}

int BASE_GetSkillDebuffValue(int skill_id, int ability) {
    const SkillRecord* skill = game_tables::FindSkill(skill_id);
    return skill != nullptr ? SmallestBuffValue(*skill, ability) : 0;
}

int BASE_HasBuff(const CharacterRecord* character, int skill_id) {
    // Id 0 marks a free entry; it is no buff.
    if (character == nullptr || skill_id < 1 || skill_id > 11999) return 0;
    for (int list = 0; list < 3; ++list) {
        const int16_t* ids = BuffList(*character, list);
        if (std::find(ids, ids + kBuffListLength, skill_id) != ids + kBuffListLength) return 1;
    }
    return 0;
}

int BASE_HasBuffValue(const CharacterRecord* character, int ability, int value) {
    if (character == nullptr) return 0;
    for (int list : {0, 2}) {
        for (int i = 0; i < kBuffListLength; ++i) {
            const SkillRecord* skill = game_tables::FindSkill(BuffList(*character, list)[i]);
            // Needs an exact match with the skill's unfloored value, so a negative value can be
            // found too. The second buff list is left out.
            if (skill != nullptr &&
                game_tables::LargestSkillPairValue(*skill, SkillPairs::kBuff, ability) == value)
                return 1;
        }
    }
    return 0;
}

int BASE_CountLearnedLowSkills(const CharacterRecord* character) {
    if (character == nullptr) return 0;
    const int family = character->cClass / 10;
    int count = 0;
    for (int bit = 98; bit < kLearnedBitsPerFamily; ++bit) {
        if (!TestBit(character->LearnedSkillBits, sizeof(character->LearnedSkillBits), bit)) continue;
        // Bits map to ids as in BASE_GetPassiveAbility: family 2 with bit 100 is skill 2 * 960 +
        // 100 = 2020. Every set bit counts here, with no regard to runs.
        const SkillRecord* skill = game_tables::FindSkill(family * kLearnedBitsPerFamily + bit);
        if (skill != nullptr && skill->nLevel < 17) ++count;
    }
    return count;
}

int BASE_GetTitleSlotCount(const CharacterRecord* character) {
    if (character == nullptr || Tier(character->cClass) < 3) return 0;
    return TitleSlots(*character);
}

// The derived values.

ClassLevelRow g_ClassLevel[kClassLevelRowCount];

namespace {

// The parts the derived-value formulas combine, for one character.
class Derived {
public:
    // Keeps a reference and two pointers, not copies, so the records and the set list must outlive
    // the object.
    Derived(const CharacterRecord& character, const PranRecord* pran, const int* set_list)
        : c_(character), pran_(pran), sets_(set_list), code_(character.cClass), family_(code_ / 10) {}

    int64_t Passive(int ability) const { return BASE_GetPassiveAbility(&c_, ability); }
    int64_t Buff(int ability) const { return BASE_GetBuffAbility(&c_, ability); }
    int64_t Debuff(int ability) const { return BASE_GetDebuffAbility(&c_, ability); }
    int64_t Equip(int ability, bool randomise = false) const {
        return BASE_GetEquipAbility(&c_, ability, randomise ? 1 : 0, sets_, pran_);
    }
    // The Pran's passives count while its item is worn in slot 10.
    int64_t PranPassive(int ability) const {
        return pran_ != nullptr && c_.Equip[kEquipSlotPran].wItemId != 0
                   ? BASE_GetPranPassiveAbility(pran_, ability)
                   : 0;
    }
    bool HasFamily() const { return HasClassFamily(code_); }

    // Value 3 or 4 of the family's row of UI\Stat.bin (the 16-bit value at 6, the 32-bit at 8).
    int64_t StatValue(int k) const {
        const StatRow* row = HasFamily() ? game_tables::FindStat(family_) : nullptr;
        if (row == nullptr) return 0;
        return k == 3 ? row->sValue[3] : row->nValue;
    }
    static int64_t StatusPoint(int64_t row, int k) {
        // Callers pass computed rows that may be zero, negative or too large; those add nothing
        // instead of indexing outside the table.
        if (row < 1 || row > 2000) return 0;
        return game_tables::FindStatusPoint(static_cast<int>(row))->nValue[k];
    }
    // The 16-bit value at byte `offset` of the class-level row of the family and level.
    int64_t ClassLevel(int offset) const {
        // Ability 36 replaces the level when it is higher and is not added to it: level 50 with a
        // buff of 60 reads level 60. A result above 100 gives 0, not the last row.
        const int64_t level = std::max<int64_t>(c_.sLevel, Buff(36));
        if (!HasFamily() || level < 0 || level > 100) return 0;
        // Each family has 101 rows, levels 0..100: family 2 at level 50 is row 252. Offsets are in
        // bytes, so 40 becomes sValue[20].
        return g_ClassLevel[family_ * 101 + level].sValue[offset / 2];
    }
    // The stat less the family's table value, plus items and buffs, serves as a StatusPoint row:
    // 60 - 10 + 5 + 0 picks row 55.
    int64_t S1() const { return c_.sStat[3] - StatValue(3) + Equip(18) + Buff(18); }
    int64_t S2() const { return c_.sStat[4] - StatValue(4) + Equip(19) + Buff(19); }
    int64_t Defence3() const { return BASE_SumReinforce3Defence(&c_); }
    // Reads by position in memory, so a change to the layout of CharacterRecord changes what the
    // fixed offsets 157 and 158 return.
    uint8_t RecordByte(size_t offset) const { return reinterpret_cast<const uint8_t*>(&c_)[offset]; }

private:
    const CharacterRecord& c_;
    const PranRecord* pran_;
    const int* sets_;
    // Must stay declared before family_, whose initialiser divides it; members are initialised in
    // order of declaration.
    int code_;
    int family_;
};

// The two abilities are not treated alike: item values count only for second and Pran passives
// only for first. Without a class family the table parts drop out and the ability sums remain.
int64_t Derived6465(const Derived& d, int first, int second, int class_offset, int64_t status_row,
                    int status_k) {
    int64_t value = d.Passive(first) + d.Passive(second) + d.Equip(second) + d.Buff(first) + d.Buff(second) +
                    d.ClassLevel(class_offset) + d.PranPassive(first);
    if (d.HasFamily()) value += Derived::StatusPoint(status_row, status_k);
    return value;
}

int Derived2021(const Derived& d, int ability, size_t record_offset, int class_offset, int status_k) {
    // Without a class family the base is a byte stored in the record, but the status point is
    // still added, unlike in Derived6465.
    const int64_t base = d.HasFamily() ? d.ClassLevel(class_offset) : d.RecordByte(record_offset);
    const int64_t value = d.Passive(ability) + d.Equip(ability, true) + d.Debuff(ability) + d.Buff(ability) +
                          base + Derived::StatusPoint(d.S1(), status_k);
    // Debuffs can pull the sum below zero and bonuses push it past a byte, hence the limits
    // 0..255.
    return static_cast<int>(std::clamp<int64_t>(value, 0, 255));
}

}  // namespace

int BASE_CalcDerived64(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    Derived d(*character, pran, set_list);
    return Saturate(Derived6465(d, 191, 64, 40, d.S1(), 16));
}

int BASE_CalcDerived65(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    Derived d(*character, pran, set_list);
    return Saturate(Derived6465(d, 192, 65, 42, d.S2(), 21));
}

int BASE_CalcDerived13(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    Derived d(*character, pran, set_list);
    // With a class family the base is built from the tables and the reinforcement defence;
    // otherwise the record's stored nMaxHP takes its place.
    const int64_t base = d.HasFamily() ? Derived::StatusPoint(d.S1(), 15) + d.Defence3() + d.ClassLevel(2)
                                       : int64_t{character->nMaxHP};
    int64_t value = d.Buff(184) + d.Buff(13) + d.Equip(13) + d.Passive(13) + d.PranPassive(184) + base;
    const int64_t k = d.Buff(406) + d.Passive(406);
    if (k != 0) {
        const int64_t row = character->sStat[4] - d.StatValue(4) + d.Equip(4);
        // Adds k percent of a second table sum, multiplying before dividing to keep the fraction:
        // (200 + 50) * 10 / 100 adds 25, where dividing k first would give 0.
        value += (d.ClassLevel(4) + Derived::StatusPoint(row, 20)) * k / 100;
    }
    return Saturate(value);
}

int BASE_CalcDerived14(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    Derived d(*character, pran, set_list);
    const int64_t base = d.HasFamily()
                             ? Derived::StatusPoint(d.S2() + d.Buff(415), 20) + d.Defence3() + d.ClassLevel(4)
                             : int64_t{character->nMaxHP};
    return Saturate(d.Passive(14) + d.Equip(14) + d.Buff(185) + d.Buff(14) + d.PranPassive(185) + base);
}

int BASE_CalcDerived20(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    // The temporary Derived lives until the full expression ends, so its reference to the
    // character holds throughout the call.
    return Derived2021(Derived(*character, pran, set_list), 20, 157, 34, 17);
}

int BASE_CalcDerived21(const CharacterRecord* character, const PranRecord* pran, const int* set_list) {
    if (character == nullptr) return 0;
    return Derived2021(Derived(*character, pran, set_list), 21, 158, 36, 18);
}
