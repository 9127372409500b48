/*
 * Answers whether a character can make, upgrade or convert an item by joining the loaded tables
 * with what the bag holds. The make-item and recipe checks find their row, pass it through
 * CanCheck and then walk its materials with shared templates, needed because the two record kinds
 * store counts in different types. The core and extraction functions only match an item against
 * table rows. CheckRelicRequirement takes its counts from a callback and needs no character. The
 * tables must be loaded before any of these answers means anything.
 */
#include "data/crafting_rules.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/inventory.h"
#include "data/item_fields.h"
#include "data/item_record.h"
#include "data/relic_records.h"

int32_t g_nExtractEvent = 0;

namespace {

constexpr int kConvertCoreRows = 31;

// The common preconditions: a record, an item id with a record whose icon is above 0, and a
// material list that is not empty.
bool CanCheck(const CharacterRecord* character, int item_id, int first_material) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    return character != nullptr && record != nullptr && record->sIcon > 0 && first_material > 0;
}

// Walks a material list in order up to its first id of 0 or less. `visit` returns false to stop.
template <typename Count, typename Visit>
bool ForEachMaterial(const int16_t (&ids)[kCraftMaterialCount], const Count (&counts)[kCraftMaterialCount],
                     Visit visit) {
    // The first id of 0 or less ends the list, so a material placed after a gap is not seen.
    // Counts are widened to 64 bits for the arithmetic in the visitors.
    for (int k = 0; k < kCraftMaterialCount && ids[k] > 0; ++k)
        if (!visit(ids[k], static_cast<int64_t>(counts[k]))) return false;
    return true;
}

// Stops at the first material held in too small a number and reports that one alone. When all are
// held, missing is left untouched.
template <typename Count>
int CheckMaterials(const CharacterRecord* character, const int16_t (&ids)[kCraftMaterialCount],
                   const Count (&counts)[kCraftMaterialCount], int64_t quantity, int* missing) {
    const bool held = ForEachMaterial(ids, counts, [&](int id, int64_t count) {
        // The product is taken in 64 bits: a count of 255 times the largest int quantity would
        // overflow 32.
        if (BASE_CountItemInInven(character, id) >= count * quantity) return true;
        if (missing != nullptr) *missing = id;
        return false;
    });
    return held ? 1 : 0;
}

int16_t Word(const ConvertCoreRecord& row, size_t offset) {
    int16_t value;
    std::memcpy(&value, row.Data + offset, sizeof(value));
    return value;
}

}  // namespace

int BASE_CheckMakeItemMaterials(const CharacterRecord* character, int item_id, int quantity, int* missing) {
    const MakeItemRecord* row = game_tables::FindMakeItem(item_id);
    // A quantity of 0 or less would make each need trivially met, so it is refused.
    if (row == nullptr || quantity <= 0 || !CanCheck(character, item_id, row->sMaterial[0])) return 0;
    return CheckMaterials(character, row->sMaterial, row->byCount, quantity, missing);
}

int BASE_GetMakeItemMaxCount(const CharacterRecord* character, int item_id) {
    const MakeItemRecord* row = game_tables::FindMakeItem(item_id);
    if (row == nullptr || !CanCheck(character, item_id, row->sMaterial[0])) return 0;
    int64_t times = -1;  // none yet: a list whose counts are all 0 makes nothing
    ForEachMaterial(row->sMaterial, row->byCount, [&](int id, int64_t count) {
        // A material with count 0 sets no limit, and skipping it avoids a division by zero.
        if (count == 0) return true;
        const int64_t now = BASE_CountItemInInven(character, id) / count;
        // The scarcest material decides: 10 held at 3 each allow 3, 4 held at 2 each allow 2, so
        // the answer is 2.
        times = times < 0 ? now : std::min(times, now);
        return true;
    });
    // Turns the -1 of a list without counts into 0 and keeps a large result within int.
    return static_cast<int>(std::clamp<int64_t>(times, 0, INT_MAX));
}

int BASE_CheckRecipeMaterials(const CharacterRecord* character, int item_id, int* missing) {
    if (item_id < 1 || item_id >= kItemRecordCount) return 0;
    const int index = BASE_FindRecipeIndex(static_cast<int16_t>(item_id));
    if (index < 0) return 0;
    const RecipeRecord& row = g_Recipe[index];
    if (!CanCheck(character, item_id, row.sMaterial[0])) return 0;
    // A recipe is made one at a time, hence the quantity of 1.
    return CheckMaterials(character, row.sMaterial, row.nCount, 1, missing);
}

// The slot is written only by the bag search, so the early returns leave the caller's value
// unchanged.
int BASE_GetRecipeRate(const CharacterRecord* character, int item_id, int* slot) {
    if (character == nullptr || item_id < 1 || item_id >= kItemRecordCount) return 0;
    const int index = BASE_FindRecipeRateIndex(static_cast<int16_t>(item_id));
    if (index < 0) return 0;
    const RecipeRateRecord& row = g_RecipeRate[index];
    const int level = BASE_FindBestRefinedItem(character, row.nCatalyst, slot);
    // A level outside 0 to 15 gives a rate of 0.
    return game_tables::RecipeRate(row, level);
}

int BASE_FindConvertCoreRow(int key, const ItemInstance* item) {
    if (item == nullptr) return -1;
    for (int row = 0; row < kConvertCoreRows; ++row) {
        const ConvertCoreRecord& record = g_ConvertCore[row];
        // Byte 12 is read as signed, so a stored 0xFF matches the key -1.
        if (static_cast<int8_t>(record.Data[12]) != key) continue;
        // Five 16-bit item ids stand at offsets 2, 4, 6, 8 and 10. If none matches, the search
        // goes on, since a later row may have the same key.
        for (size_t offset = 2; offset <= 10; offset += 2)
            if (Word(record, offset) == item->wItemId) return row;
    }
    return -1;
}

int BASE_FindGearCoreRow(int key, const ItemInstance* item) {
    if (item == nullptr) return -1;
    // Both negative answers, -1 and -2, pass through, so callers must test for them before using
    // the result as an index.
    return game_tables::FindGearCoreRow(key, item->wItemId, item_fields::RefineLevel(*item));
}

int BASE_GetOverCoreGroup(const ItemInstance* item) {
    return item != nullptr ? game_tables::OverCoreGroup(item->wItemId) : -1;
}

int BASE_IsExtractEventItem(int item_id, int mode) {
    if (g_nExtractEvent == 0 || (mode != 9 && mode != 10 && mode != 11)) return 0;
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (record == nullptr) return 0;
    bool armour = false;
    // The mask is compared whole: 64 picks the weapon table and the five others the armour table.
    // A mask with two of these bits set, such as 12, matches no case and is refused.
    switch (record->nSlotMask) {
        case 64:
            armour = false;
            break;
        case 4:
        case 8:
        case 16:
        case 32:
        case 128:
            armour = true;
            break;
        default:
            return 0;
    }
    // The item's level must equal a row's key exactly; the rows are not ranges.
    for (int row = 0; row < kExtractEventRows; ++row)
        if (game_tables::FindExtractEvent(armour, row)->nKey == record->nLevel) return 1;
    return 0;
}

int CheckRelicRequirement(int16_t relic_id, int value, const std::function<int(int item_id)>& held) {
    const RelicUpgradeRow* row = game_tables::FindRelicUpgradeRow(game_tables::FindRuRowById(relic_id));
    if (row == nullptr) return 0;
    // Answered before value and the materials are looked at, so a row with requirement 0 gives 1
    // whatever is held.
    if (row->nRequirement == 0) return 1;
    if (value < row->nRequirement) return 0;
    for (int k = 0; k < kRelicMaterialCount; ++k) {
        // Without a callback each material counts as 0 held, which gives 3 as soon as a row count
        // is above 0.
        const int have = held ? held(row->sMaterial[k]) : 0;
        if (have < row->sCount[k]) return 3;
    }
    return 2;
}
