#include "data/item_values.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/number_text.h"
#include "data/refining_records.h"
#include "data/strdef_table.h"
#include "data/table_file.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "platform/system/system.h"

using item_fields::IsCounted;
using item_fields::IsFixed;
using item_fields::IsWeapon;
using item_fields::RecordOf;
using item_fields::RefineLevel;

namespace {

constexpr int kDurabilityAbility = 125;
constexpr int kUnknownItemText = 276;
constexpr int kNationsPerGroup = 5;
constexpr int kReinforce3LastRow = 450;

// Lets callers add up in 64 bits and narrow once at the end, so a large sum stops at the int
// limits instead of wrapping.
int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

bool WideOptionIds(const ItemRecord& record) {
    return record.sKind == item_fields::kOptionIdKind;
}

// Weapons and the low kinds lose their values while broken, unless they have no durability.
bool IsBroken(const ItemInstance& item, const ItemRecord& record) {
    // Kinds 8 to 15 count as armour in BaseAbilityValue, yet unless IsWeapon takes them they are
    // not broken at durability 0.
    return (IsWeapon(record) || record.sKind <= 7) && item.byDurability == 0 && !IsFixed(record);
}

// Abilities read from a record field whatever the refine level.
struct FixedField {
    int ability;
    int16_t ItemRecord::*field;
};
// An entry for ability 2, 3, 8, 9 or 215 would not be reached here, because the switch in
// BaseAbilityValue handles those first.
constexpr FixedField kFixedFields[] = {
    {13, &ItemRecord::sBaseAbility13}, {14, &ItemRecord::sBaseAbility14}, {15, &ItemRecord::sBaseAbility15},
    {16, &ItemRecord::sBaseAbility16}, {17, &ItemRecord::sBaseAbility17}, {18, &ItemRecord::sBaseAbility18},
    {19, &ItemRecord::sBaseAbility19}, {46, &ItemRecord::sBaseAbility46}, {49, &ItemRecord::sBaseAbility49},
    {50, &ItemRecord::sBaseAbility50}, {51, &ItemRecord::sBaseAbility51}, {53, &ItemRecord::sBaseAbility53},
};

// A row that is not in the table gives 0, so a refined item without a row has no base value.
int64_t Reinforce2Value(int row, bool second, int refine) {
    const Reinforce2Row* values = game_tables::FindReinforce2Row(row);
    return values != nullptr ? game_tables::Reinforce2Bonus(*values, second, refine) : 0;
}

// The base value of an ability from the item's kind, refined when the item has a refine level.
// `spread` tells whether the weapon spread may apply to it.
int64_t BaseAbilityValue(const ItemInstance& item, const ItemRecord& record, int ability, bool& spread) {
    spread = false;
    // Counted and fixed items are treated as unrefined, which makes the cases below read the
    // record's own fields.
    const int refine = record.sStackKind > 0 || IsFixed(record) ? 0 : RefineLevel(item);
    // BASE_GetReinforce2Row gives only the start of the block; the level is added here. Kind 1005
    // at level 40 gives 70 + 925 + 40 = row 1035.
    const int row = BASE_GetReinforce2Row(item.wItemId) + static_cast<int16_t>(record.nLevel & 0xFFFF);
    // Kinds 16 to 1000 are neither weapon nor armour, so abilities 2, 3, 215, 8 and 9 have a base
    // value of 0 for them.
    const bool weapon_kind = record.sKind >= 1001;
    const bool armour_kind = record.sKind <= 15;
    switch (ability) {
        case 2:
            if (!weapon_kind) return 0;
            spread = true;
            // The table value replaces the record's field for a refined item; the two are not
            // added.
            return refine > 0 ? Reinforce2Value(row, false, refine) : record.sBaseAbility2;
        case 3:
        case 215:
            if (!weapon_kind) return 0;
            spread = true;
            return refine > 0 ? Reinforce2Value(row, true, refine) : record.sBaseAbility3;
        case 8:
            if (!armour_kind) return 0;
            return refine > 0 ? Reinforce2Value(row, false, refine) : record.sBaseAbility8;
        case 9:
            if (!armour_kind) return 0;
            return refine > 0 ? Reinforce2Value(row, true, refine) : record.sBaseAbility9;
        default:
            for (const FixedField& fixed : kFixedFields)
                if (fixed.ability == ability) return record.*fixed.field;
            return 0;
    }
}

int64_t Spread(int64_t value, const ItemRecord& record, int spread_bonus) {
    const int64_t v = record.nSpread;
    // Besides skipping the roll, this keeps the remainder below from dividing by zero.
    if (v == 0) return value;
    int64_t d = platform::Rand() % (2 * v) - v;
    // The bonus is added to negative rolls only and may lift them above zero. With a spread of 10
    // and a remainder of 5, d is -5; a bonus of 3 makes it -2, and a value of 200 becomes 200 +
    // 200 * -2 / 100 = 196.
    if (d < 0) d += spread_bonus;
    d = std::clamp<int64_t>(d, INT_MIN, INT_MAX);  // keeps value * d inside 64 bits
    return value + value * d / 100;
}

int Reinforce3Sum(const CharacterRecord* character, bool second) {
    if (character == nullptr) return 0;
    int64_t sum = 0;
    // These slots match the masks BASE_GetReinforce3Row knows: 1 << 2 is 4, then 8, 16 and 32, and
    // 1 << 7 is 128. A slot added here also needs a case there, or its items find no row.
    for (int slot : {2, 3, 4, 5, 7}) {
        const ItemInstance& item = character->Equip[slot];
        const ItemRecord* record = RecordOf(item);
        if (record == nullptr || IsFixed(*record)) continue;
        const int refine = RefineLevel(item);
        // Refine levels 1 to 3 add nothing to these sums.
        if (refine < 4) continue;
        const int row_index = BASE_GetReinforce3Row(item.wItemId);
        const Reinforce3Row* row = row_index > 0 ? game_tables::FindReinforce3Row(row_index) : nullptr;
        if (row != nullptr) sum += game_tables::Reinforce3Value(*row, second, refine);
    }
    return Saturate(sum);
}

// Appends at most `count` bytes of `part` (up to its terminator) to the terminated text of
// `length` bytes in `text` (room for `capacity` bytes with the terminator).
void AppendBounded(char* text, size_t capacity, size_t& length, const char* part, size_t count) {
    // The length must stay at or below capacity - 1 on entry, or this unsigned subtraction would
    // wrap. Each append keeps that true for the next one, and a full buffer simply takes 0 more
    // bytes.
    const size_t n = std::min(strnlen(part, count), capacity - 1 - length);
    std::memcpy(text + length, part, n);
    length += n;
    text[length] = 0;
}

// Copies the text into the cleared buffer, cut to size - 1 bytes at a character start.
void CopyCut(const char* text, size_t text_length, char* buffer, int size) {
    int length = static_cast<int>(std::min(text_length, static_cast<size_t>(size - 1)));
    while (length > 0 && !IsCharBoundary(text, length)) --length;
    // No terminator is written here: the caller must have zeroed the buffer, and the cut to size -
    // 1 leaves its last byte zero.
    std::memcpy(buffer, text, static_cast<size_t>(length));
}

// Turns the result of snprintf into the number of characters really in the buffer. snprintf
// returns the length the whole text would have had, so a result of 40 for a size of 16 becomes 15;
// a negative result leaves an empty text.
int Written(char* buffer, int size, int result) {
    if (result < 0) {
        buffer[0] = 0;
        return 0;
    }
    return std::min(result, size - 1);
}

}  // namespace

// Sums the three sources of an ability: base value, record effects and instance options. With
// randomise set, two calls for the same item can differ, so comparisons and displays that need a
// stable number must pass 0.
int BASE_GetItemAbility(const ItemInstance* item, int ability, int randomise, int broken_check,
                        int spread_bonus) {
    if (item == nullptr || item->wItemId == 0 || ability < 1) return 0;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr) return 0;
    if (broken_check && IsBroken(*item, *record)) {
        // A broken item returns here, before effects and options are added, so it loses those as
        // well. What stays is a value of 1 for the main abilities of its sort: 2, 3 and 215 for a
        // weapon, 8 and 9 for the rest.
        if (IsWeapon(*record)) return ability == 2 || ability == 3 || ability == 215 ? 1 : 0;
        return ability == 8 || ability == 9 ? 1 : 0;
    }
    bool spread = false;
    int64_t value = BaseAbilityValue(*item, *record, ability, spread);
    // The roll comes before the two additions below, so effects and options are never scaled by
    // it.
    if (spread && randomise) value = Spread(value, *record, spread_bonus);
    value += game_tables::ItemEffectValue(*record, ability);
    value += item_fields::DoubledOptionSum(*item, WideOptionIds(*record), ability);
    return Saturate(value);
}

// Reads the option bytes alone, without record or broken check. Slots with the same id add up:
// values 10 and 15 under one id give 25.
int BASE_GetItemOptionValue(const ItemInstance* item, int ability) {
    if (item == nullptr || item->wItemId == 0 || ability < 1) return 0;
    int sum = 0;
    for (int k = 0; k < item_fields::kOptionCount; ++k)
        if (item->byOptionId[k] == ability) sum += item->byOptionValue[k];
    return sum;
}

int BASE_GetMaxDurability(const ItemInstance* item) {
    if (item == nullptr) return 0;
    const int base = item->byMaxDurability;
    const ItemRecord* record = RecordOf(*item);
    // A broken item, or one without a record, keeps its stored maximum: bonuses count only while
    // the item works.
    if (record == nullptr || IsBroken(*item, *record)) return base;
    const int64_t bonus = game_tables::ItemEffectValue(*record, kDurabilityAbility) +
                          item_fields::DoubledOptionSum(*item, WideOptionIds(*record), kDurabilityAbility);
    // The result stays within what a durability byte can hold: a base of 200 with a bonus of 80
    // gives 255.
    return static_cast<int>(std::clamp<int64_t>(base + bonus, 0, 255));
}

int BASE_CalcRepairCost(const ItemInstance* item) {
    if (item == nullptr) return 0;
    // Record 0 stands for an empty slot; an id beyond the table is no item to repair.
    const ItemRecord* record = table_io::RowAt(g_ItemList, item->wItemId);
    if (record == nullptr || IsFixed(*record)) return 0;
    const int maximum = BASE_GetMaxDurability(item);
    // Returning here also keeps the division by the maximum below from a zero divisor.
    if (maximum <= 0) return 1;
    const int current = item->byDurability;
    if (current >= maximum) return 0;
    const int price = record->nBuyPrice != 0 ? record->nBuyPrice / 5 : 100000;
    const int refine = RefineLevel(*item);
    // k / q is the surcharge: 1.1 at refine level 4 and 0.1 more for each further level, but
    // exactly 1 below level 4.
    const int k = refine >= 4 ? refine + 7 : 1;
    const int q = refine >= 4 ? 10 : 1;
    const float worn = static_cast<float>(maximum - current) / static_cast<float>(maximum);
    const float cost =
        static_cast<float>(price) * worn * static_cast<float>(k) / static_cast<float>(q) / 3.0f;
    return static_cast<int>(cost);
}

// The sell price of one bag slot, or -1 when it has none. For a counted item this is the price of
// a single unit; the count is not multiplied in.
int BASE_GetInvenSlotPrice(const CharacterRecord* character, int slot) {
    if (character == nullptr || slot < 0 || slot >= kBagSlotCount) return -1;
    const ItemInstance& item = character->Bag[slot];
    const ItemRecord* record = RecordOf(item);
    if (record == nullptr) return -1;
    int64_t price = record->nSellPrice;
    if (!IsCounted(*record) && static_cast<uint8_t>(record->sDurability) != 0 && !IsFixed(*record)) {
        if (item.byDurability == 0) return 1;
        // Multiplying before dividing keeps the fraction that integer division would lose:
        // durability 30 of 40 at a sell price of 1000 gives 30000 / 40 = 750. The product is taken
        // in 64 bits so that it cannot overflow.
        price = int64_t{item.byDurability} * record->nSellPrice;
        if (item.byMaxDurability != 0) price /= item.byMaxDurability;
    }
    return price > 0 ? Saturate(price) : -1;
}

// Puts the first effect of an option item into one of the target's option slots. When the kinds do
// not match, the ability is not positive or no slot can take it, the target stays as it was and
// the caller is not told.
void BASE_ApplyItemOption(ItemInstance* target, int option_item_id) {
    if (target == nullptr) return;
    const ItemRecord* target_record = RecordOf(*target);
    const ItemRecord* option = game_tables::FindItem(option_item_id);
    if (target_record == nullptr || option == nullptr) return;
    const int option_kind = option->sKind;
    // Targets of kinds 19 to 23 take only option kinds 33 and 34. For other targets the option's
    // kind must fit the target's slot mask, but option ids up to 5322 and kinds 508 and 518 skip
    // that check.
    if (target_record->sKind >= 19 && target_record->sKind <= 23) {
        if (option_kind != 33 && option_kind != 34) return;
    } else if (option_item_id > 5322 && option_kind != 508 && option_kind != 518) {
        const int cls = target_record->nSlotMask;
        // The order of the tests matters: 64 is picked out first, then 128 joins the masks below
        // 64. Masks 4 and 128 both need kind 510, while 512 serves what is left.
        const int needed = cls == 64 ? 509 : (cls == 128 || cls < 64) ? 510 : cls == 256 ? 511 : 512;
        if (option_kind != needed) return;
    }
    const int ability = option->sEffectAbility[0];
    const auto value = static_cast<uint8_t>(option->sEffectValue[0]);
    if (ability <= 0) return;
    auto* bytes = reinterpret_cast<uint8_t*>(target);
    // Kind 518 uses the wide layout: 16-bit ids from byte 8 and one-byte values from byte 14, the
    // places BASE_FormatItemLog prints for kind 9. It takes the first free slot without looking
    // for the same ability in another one.
    if (option_kind == 518) {
        for (int k = 0; k < item_fields::kOptionCount; ++k) {
            if (item_fields::Word(*target, 8 + 2 * static_cast<size_t>(k)) != 0) continue;
            item_fields::SetWord(*target, 8 + 2 * static_cast<size_t>(k), static_cast<uint16_t>(ability));
            bytes[14 + k] = value;
            return;
        }
        return;
    }
    // An ability already present gets its value overwritten instead of a second slot. Kinds 33 and
    // 34 skip this search, so with them the same ability can fill several slots.
    if (option_kind != 33 && option_kind != 34) {
        for (int k = 0; k < item_fields::kOptionCount; ++k) {
            if (target->byOptionId[k] == ability) {
                target->byOptionValue[k] = value;
                return;
            }
        }
    }
    for (int k = 0; k < item_fields::kOptionCount; ++k) {
        // Id 0 marks a free slot; the first one is taken, and a full item is left unchanged.
        if (target->byOptionId[k] != 0) continue;
        target->byOptionId[k] = static_cast<uint8_t>(ability);
        target->byOptionValue[k] = value;
        return;
    }
}

// Gives the start of the item's block in the reinforcement table, without the level, which the
// caller adds. Kinds not listed, 1001 among them, start at 0, and so does an unknown id.
int BASE_GetReinforce2Row(int item_id) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (record == nullptr) return 0;
    int row = 0;
    switch (record->sKind) {
        case 1002:
        case 1004:
            row = 35;
            break;
        case 1005:
            row = 70;
            break;
        case 1006:
            row = 105;
            break;
        case 1007:
            row = 140;
            break;
        case 1008:
            row = 175;
            break;
        case 2:
        case 3:
        case 4:
        case 5: {
            const int f = record->sClass / 10;
            // Each of the kinds 2 to 5 has 180 rows, split into six class families of 30. Kind 3
            // with class 24 gives 210 + 180 + 60 = 450. A family outside 0 to 5 leaves the start
            // at 0.
            if (f >= 0 && f <= 5) row = 210 + 180 * (record->sKind - 2) + 30 * f;
            break;
        }
        case 7:
            row = 930;
            break;
        default:
            break;
    }
    // The table repeats its blocks for three level bands: up to 35, 36 to 70, and above 70, each
    // 925 rows after the one before.
    if (record->nLevel > 70)
        row += 1850;
    else if (record->nLevel >= 36)
        row += 925;
    return row;
}

// Unlike BASE_GetReinforce2Row, this gives the final row with the level already in it, and 0 means
// no row.
int BASE_GetReinforce3Row(int item_id) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (record == nullptr) return 0;
    int offset = 0;
    // The mask must equal one of these values exactly; an item whose mask has two bits set, such
    // as 12, gets no row.
    switch (record->nSlotMask) {
        case 4:
            offset = 0;
            break;
        case 8:
            offset = 30;
            break;
        case 16:
            offset = 60;
            break;
        case 32:
            offset = 90;
            break;
        case 128:
            offset = 120;
            break;
        default:
            return 0;
    }
    const int64_t level = record->nLevel;
    const int64_t band = level > 70 ? 230 : level >= 36 ? 115 : 0;
    // Mask 16 at level 40 gives 40 + 60 + 115 = row 215.
    const int64_t row = level + offset + band;
    // Rows beyond the table would be read by the sums; an item without a row has none.
    return row >= 1 && row <= kReinforce3LastRow ? static_cast<int>(row) : 0;
}

// This sum and the next walk the same slots and rows; they differ only in the `second` flag passed
// to the value lookup.
int BASE_SumReinforce3Bonus(const CharacterRecord* character) {
    return Reinforce3Sum(character, false);
}

int BASE_SumReinforce3Defence(const CharacterRecord* character) {
    return Reinforce3Sum(character, true);
}

const char* ItemNationName(const ItemRecord& record) {
    const int nation = record.cNation;
    // A nation or server group outside the name table shows the plain name.
    if (nation < 1 || nation > kNationsPerGroup || g_nServerGroup < 0 ||
        g_nServerGroup >= kNationNameCount / kNationsPerGroup)
        return nullptr;
    // Points into the global name table, so the caller must not free it. Nations count from 1
    // within a group of five: group 2, nation 3 is entry 2 * 5 + 3 - 1 = 12.
    return g_szNationName[g_nServerGroup * kNationsPerGroup + nation - 1];
}

// Guarantees that a nation name, a blank and a full item name, or the text for an unknown item,
// fit with their terminator. GetItemDisplayName relies on it: its stack text is never cut, and
// only CopyCut shortens the name.
static_assert(kItemShownNameSize >= sizeof(g_szNationName[0]) + 1 + sizeof(ItemRecord::szName) + 1 &&
              kItemShownNameSize >= kStrDefLength + 1);

// Builds the name by bounded appends and returns its length without the terminator. An unknown id
// gives the placeholder text, so the result is not proof that the item exists.
size_t ItemShownName(int item_id, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = 0;
    size_t length = 0;
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (record == nullptr) {
        AppendBounded(buffer, size, length, StrDef(kUnknownItemText), kStrDefLength);
        return length;
    }
    if (const char* nation = ItemNationName(*record)) {
        AppendBounded(buffer, size, length, nation, sizeof(g_szNationName[0]));
        AppendBounded(buffer, size, length, " ", 1);
    }
    // The field size limits the read, so a name that fills its field without a terminator does not
    // run into the next field.
    AppendBounded(buffer, size, length, record->szName, sizeof(record->szName));
    return length;
}

char* GetItemDisplayName(int item_id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return buffer;
    // CopyCut depends on this clearing for its terminator.
    std::memset(buffer, 0, static_cast<size_t>(size));
    // Put together on the stack: the name suggestions name items of the whole table per keystroke.
    char text[kItemShownNameSize];
    const size_t length = ItemShownName(item_id, text, sizeof(text));
    CopyCut(text, length, buffer, size);
    return buffer;
}

int BASE_InstanceHasOption(const ItemInstance* item, int ability) {
    // Ability 0 must be refused, because free option slots hold id 0 and would match it.
    if (item == nullptr || ability <= 0) return 0;
    for (uint8_t id : item->byOptionId)
        if (id == ability) return 1;
    return 0;
}

int BASE_InstanceHasAbility(const ItemInstance* item, int ability) {
    if (item == nullptr || ability <= 0) return 0;
    return BASE_ItemHasAbility(item->wItemId, ability) || BASE_InstanceHasOption(item, ability) ? 1 : 0;
}

// Tests slot, class, level, band and the pairing of the two hand slots in turn, and returns 1 only
// when none refuses. An empty item passes at once, whatever the slot.
int BASE_CanEquipItem(const CharacterRecord* character, const ItemInstance* item, int slot) {
    if (character == nullptr || item == nullptr) return 0;
    if (item->wItemId == 0) return 1;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr || slot < 0 || slot >= kEquipSlotCount) return 0;
    // Each slot has its own bit: slot 6 needs mask 64. The slot range is checked first, since a
    // negative shift is undefined.
    if ((record->nSlotMask & (1 << slot)) == 0) return 0;
    const int code = character->cClass;
    const int family = code / 10;
    const int kind = record->sKind;
    // The tens digit of a class is its family, and within a family the character's code must reach
    // the item's. Class 22 fits code 23 but not 21 or 32. Class 0 fits everyone, and kinds 100 to
    // 116 skip this test.
    if ((kind < 100 || kind > 116) && record->sClass != 0 &&
        (record->sClass / 10 != family || record->sClass > code))
        return 0;
    // This kind gets no exception for class 0: the family must match even then.
    if (kind == item_fields::kOptionIdKind && record->sClass / 10 != family) return 0;
    int reduction = item_fields::LevelReduction(*item);
    if (IsFixed(*record)) {
        reduction = 0;
        const int value = kind == item_fields::kOptionIdKind ? item_fields::Word(*item, 18) : item->nValue;
        if (g_nEdition == 1 && value == 0) return 0;
    }
    // The reduction and one further level are taken off: a required level of 50 with a reduction
    // of 3 lets a character in from level 46.
    if (character->sLevel < record->sReqLevel - reduction - 1) return 0;
    if (BASE_GetBand(character->sBandCount) > 0 && slot != 10 && slot != 15) return 0;
    // For families 2 and 3 the item in slot 15 may not have a higher cSecondGrade than the weapon.
    // Both slots check this, so the rule holds whichever is changed; slot 15 also needs a weapon
    // in place first.
    if (family == 2 || family == 3) {
        if (slot == kEquipSlotWeapon) {
            const ItemRecord* second = RecordOf(character->Equip[15]);
            if (second != nullptr && record->cSecondGrade < second->cSecondGrade) return 0;
        }
        if (slot == 15) {
            const ItemRecord* weapon = RecordOf(character->Equip[kEquipSlotWeapon]);
            if (weapon == nullptr || weapon->cSecondGrade < record->cSecondGrade) return 0;
        }
    }
    return 1;
}

// Like BASE_CanEquipItem, but measured against the pran item the character wears instead of the
// character. The item's class must equal that of the pran's record exactly; class 0 gets no
// exception.
int BASE_CanPranEquipItem(const CharacterRecord* character, const ItemInstance* item, int slot) {
    if (character == nullptr || item == nullptr) return 0;
    if (item->wItemId == 0) return 1;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr || slot < 0 || slot >= kPranEquipSlotCount) return 0;
    if ((record->nSlotMask & (1 << slot)) == 0) return 0;
    const ItemInstance& pran = character->Equip[kEquipSlotPran];
    const ItemRecord* pran_record = RecordOf(pran);
    if (pran.wItemId < 104 || pran_record == nullptr) return 0;
    if (record->sClass != pran_record->sClass) return 0;
    const int reduction = IsFixed(*record) ? 0 : item_fields::LevelReduction(*item);
    // For a pran the durability byte is read as its level.
    const int pran_level = pran.byDurability;
    return pran_level >= record->sReqLevel - reduction - 1 ? 1 : 0;
}

// Returns 1 only for an item that is not fixed, has a zero byMoveValue and is of no kind listed
// below. Kind 717 is ruled out in edition 6 only.
int BASE_IsPlainItem(const ItemInstance* item) {
    if (item == nullptr) return 0;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr) return 0;
    static constexpr int kSpecialKinds[] = {10,  40,  41,  42,  71,  100, 201, 401, 402,
                                            403, 506, 507, 710, 711, 713, 724, 733};
    const int kind = record->sKind;
    if (std::find(std::begin(kSpecialKinds), std::end(kSpecialKinds), kind) != std::end(kSpecialKinds))
        return 0;
    if (kind == 717 && g_nEdition == 6) return 0;
    return !IsFixed(*record) && record->byMoveValue == 0 ? 1 : 0;
}

int BASE_CheckItemKind733(const ItemInstance* item, int value) {
    // A value of 0 is refused, since it would match an item whose nValue was never set.
    if (item == nullptr || value == 0) return 0;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr) return 0;
    return record->sKind == 733 && record->nLevel == 2 && item->nValue == value ? 1 : 0;
}

// Returns 1 when nothing is left in the item and 0 when units remain. Only ids 4096 to 5119 count
// down, so 3 becomes 2; a last unit, or an item with another id, is cleared whole whatever its
// count.
int BASE_ConsumeOneUnit(ItemInstance* item) {
    if (item == nullptr) return 1;
    if (item->wItemId >= 4096 && item->wItemId <= 5119 && item->wCount > 1) {
        --item->wCount;
        return 0;
    }
    std::memset(item, 0, sizeof(ItemInstance));
    return 1;
}

// Answers with three codes: 1 for an item that cannot be repaired, 0 for one that needs no repair,
// 2 for one that does. It compares with the stored maximum, while BASE_CalcRepairCost works from
// the maximum raised by options.
int BASE_GetRepairNeed(const ItemInstance* item) {
    if (item == nullptr) return 1;
    const ItemRecord* record = RecordOf(*item);
    if (record == nullptr) return 1;
    if (record->byField393 == 1 || record->nBuyPrice <= 0 || record->sKind == 10 || record->sKind == 40 ||
        IsFixed(*record))
        return 1;
    // Durability options may lift the durability above its base: that needs no repair either.
    if (item->byMaxDurability < 1 || item->byDurability >= item->byMaxDurability) return 0;
    return 2;
}

// Writes one tab-separated line that starts with identifier, id and appearance; the fields after
// them depend on the item's kind. Readers of the log need the kind to know the columns, so a
// change to one layout changes what they must expect.
int BASE_FormatItemLog(const ItemInstance* item, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    if (item == nullptr) return 0;
    const ItemRecord* record = RecordOf(*item);
    const unsigned identifier = item->dwIdentifier;
    const int id = item->wItemId;
    const int look = item->wAppearanceId;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(item);
    // Copying the bytes reads a number at any offset without alignment or aliasing trouble.
    auto u32 = [b](size_t offset) {
        uint32_t v;
        std::memcpy(&v, b + offset, 4);
        return static_cast<unsigned>(v);
    };
    auto s16 = [b](size_t offset) {
        int16_t v;
        std::memcpy(&v, b + offset, 2);
        return static_cast<int>(v);
    };
    // An item without a record gets kind 0 and so falls through to the common layout. The counted
    // and fixed tests come before the kind tests and win over them.
    const int kind = record != nullptr ? record->sKind : 0;
    int n = 0;
    if (record != nullptr && IsCounted(*record)) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%u", identifier, id, look,
                          static_cast<unsigned>(item_fields::Count(*item, *record)));
    } else if (record != nullptr && IsFixed(*record)) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d",
                          identifier, id, look, b[8], b[9], b[10], b[11], b[12], b[13], item->nValue);
    } else if (kind == 9) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d",
                          identifier, id, look, item_fields::Word(*item, 8), item_fields::Word(*item, 10),
                          item_fields::Word(*item, 12), b[14], b[15], b[16], item_fields::Word(*item, 18));
    } else if (kind == 10) {
        // Bytes 12 and 15 are printed signed, byte 14 unsigned, and byte 13 is left out.
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%u\t%d\t%d\t%d", identifier, id,
                          look, u32(8), static_cast<int8_t>(b[12]), b[14], static_cast<int8_t>(b[15]));
    } else if (kind == 40) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%u\t%d\t%d\t%d\t%d", identifier, id,
                          look, u32(8), b[12], b[13], b[14], b[15]);
    } else if (kind == 733) {
        int64_t amount;
        std::memcpy(&amount, b + 8, 8);
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%lld", identifier, id, look,
                          static_cast<long long>(amount));
    } else if (kind == 737) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%u\t%u\t%d", identifier, id, look,
                          u32(8), u32(12), s16(16));
    } else {
        // The common layout; kind 205 carries a 16-bit value where the refine byte would be.
        const bool kind205 = kind == 205;
        n = std::snprintf(
            buffer, static_cast<size_t>(size), "%u\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d",
            identifier, id, look, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15],
            kind205 ? s16(16) : RefineLevel(*item), kind205 ? 0 : item_fields::LevelReduction(*item));
    }
    return Written(buffer, size, n);
}

// Writes blank-separated numbers in the order BASE_ParseItemFields reads them: id and count, or
// id, appearance, refine level, reduction and three option pairs. Identifier and durability are
// not written.
int BASE_FormatItemShort(const ItemInstance* item, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    if (item == nullptr) return 0;
    const ItemRecord* record = RecordOf(*item);
    int n = 0;
    if (record != nullptr && IsCounted(*record)) {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%d %d", item->wItemId,
                          static_cast<int>(item_fields::Count(*item, *record)));
    } else {
        n = std::snprintf(buffer, static_cast<size_t>(size), "%d %d %d %d %d %d %d %d %d %d", item->wItemId,
                          item->wAppearanceId, RefineLevel(*item), item_fields::LevelReduction(*item),
                          item->byOptionId[0], item->byOptionValue[0], item->byOptionId[1],
                          item->byOptionValue[1], item->byOptionId[2], item->byOptionValue[2]);
    }
    return Written(buffer, size, n);
}

// Takes only the id from the start of the text; all other fields stay zero, and an id without a
// record leaves the item clear and returns 0.
int BASE_ParseItemText(ItemInstance* item, const char* text) {
    if (item == nullptr) return 0;
    std::memset(item, 0, sizeof(ItemInstance));
    if (text == nullptr) return 0;
    // The underscores are replaced in place, so this works on a copy of at most 1024 bytes and
    // leaves the caller's text alone.
    std::string copy(text, strnlen(text, 1024));
    BASE_UnderscoreToSpace(copy.data());
    const char* p = copy.c_str();
    int32_t id = 0;
    if (!number_text::ReadInt(p, id) || game_tables::FindItem(id) == nullptr) return 0;
    item->wItemId = static_cast<uint16_t>(id);
    return 1;
}
