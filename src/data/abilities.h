// The own character's abilities: the value of an ability id gathered from equipment, item sets,
// buffs, debuffs, learned passive skills, titles and the Pran. Buffs and passives count their
// strongest source (a maximum), equipment adds up (a sum). Also the buff queries, the bit runs of
// the learned-skill bits, attack range, the band of a count and the class test of a skill. None
// keeps state; a null record reads as nothing held.
#pragma once

#include <cstdint>

struct CharacterRecord;
struct PranRecord;

// The set list: the set rows of the worn equipment (0 = none), kept by the caller and refilled by
// BASE_CollectEquippedSets whenever the equipment changes.
inline constexpr int kSetListLength = 10;

// buff + equipment (randomised) + debuff + passive + the Pran's passive (while slot 10 is used).
int BASE_GetTotalAbility(const CharacterRecord* character, const PranRecord* pran, int ability,
                         const int* set_list);
int BASE_GetEquipAbility(const CharacterRecord* character, int ability, int randomise, const int* set_list,
                         const PranRecord* pran);
int BASE_GetBuffAbility(const CharacterRecord* character, int ability);     // at least 0
int BASE_GetDebuffAbility(const CharacterRecord* character, int ability);   // at most 0
int BASE_GetPassiveAbility(const CharacterRecord* character, int ability);  // at least 0
// At least 0; 0 for a Pran of another family than 6, 7 and 8.
int BASE_GetPranPassiveAbility(const PranRecord* pran, int ability);
int BASE_GetTitleListAbility(const CharacterRecord* character, int ability);
// 0..3, or -1 when the title is not held or the id lies outside 1..255.
int BASE_GetTitleLevel(const CharacterRecord* character, int title);

// The largest value among the skill's buff, effect or passive pairs naming the ability, at least
// 0; 0 for ids outside 1..11999.
int BASE_GetSkillBuffValue(int skill_id, int ability);
int BASE_GetSkillEffectValue(int skill_id, int ability);
int BASE_GetSkillPassiveValue(int skill_id, int ability);

// The first buff (lists 1, 2, 3) that grants the ability, of that buff sub type unless it is 0;
// 0 if none.
int BASE_FindBuffByAbility(const CharacterRecord* character, int ability, int sub_type);
// A held buff of the new skill's buff group; 0 if none or the skill has no group, 1 for a null
// record or a skill id below 1.
int BASE_FindConflictBuff(const CharacterRecord* character, int skill_id);

void BASE_CollectEquippedSets(const CharacterRecord* character, int* set_list, int capacity,
                              const PranRecord* pran);
// Pieces of set `set_row` worn (a piece worn twice counts twice); marks[k] is set to 1 for each
// piece k worn when `marks` (12 entries) is given.
int BASE_CountSetPieces(const CharacterRecord* character, int set_row, int* marks, const PranRecord* pran);

// The number of consecutive set bits from `index` (bit n is bit n % 8 of byte n / 8), at most 16
// or 10. The index must lie in 1..11999 or 0..99; bits beyond `size` bytes count as clear.
int BASE_CountBitRun16(const uint8_t* bits, int size, int index);
int BASE_CountBitRun10(const uint8_t* bits, int size, int index);

// Range of a skill (0 for a plain attack) with the weapon in slot 6; 0 without a weapon.
int BASE_GetAttackRange(const CharacterRecord* character, const PranRecord* pran, int skill_id);
// 0..4 for counts below 2, 2-3, 4-5, 6-7, 8 and more.
int BASE_GetBand(int count);
int CanClassUseSkill(int class_code, int skill_id);

// Rules nothing in the client calls.
//
int BASE_GetSkillDebuffValue(int skill_id, int ability);  // the smallest buff-pair value, at most 0
int BASE_HasBuff(const CharacterRecord* character, int skill_id);
int BASE_HasBuffValue(const CharacterRecord* character, int ability, int value);
int BASE_CountLearnedLowSkills(const CharacterRecord* character);
int BASE_GetTitleSlotCount(const CharacterRecord* character);

// The class-level table of the derived values: 44-byte rows, row family * 101 + level. The client
// never loads it, so it stays zero.
struct ClassLevelRow {
    int16_t sValue[22];
};
static_assert(sizeof(ClassLevelRow) == 44);
inline constexpr int kClassLevelRowCount = 6 * 101;
extern ClassLevelRow g_ClassLevel[kClassLevelRowCount];

// Derived values of the character, named by the ability they stand for.
int BASE_CalcDerived64(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
int BASE_CalcDerived65(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
int BASE_CalcDerived13(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
int BASE_CalcDerived14(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
int BASE_CalcDerived20(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
int BASE_CalcDerived21(const CharacterRecord* character, const PranRecord* pran, const int* set_list);
