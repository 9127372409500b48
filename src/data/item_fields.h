// Reading an item instance through its item record: which layout its bytes 8..19 follow, its
// refine level, count and options. Shared by the item, ability, inventory and crafting rules.
#pragma once

#include <cstdint>
#include <cstring>

#include "data/item_instance.h"
#include "data/item_record.h"

namespace item_fields {

inline constexpr int kWeaponClass = 64;  // equipment class (slot mask) of a weapon
inline constexpr int kOptionIdKind = 9;  // the kind whose options have 16-bit ids
inline constexpr int kOptionCount = 3;

// The record of the instance's item; null for an empty slot or an id outside 1..25999.
inline const ItemRecord* RecordOf(const ItemInstance& item) {
    return game_tables::FindItem(item.wItemId);
}

inline bool IsCounted(const ItemRecord& record) {
    return record.sStackKind != 0;
}
inline bool IsFixed(const ItemRecord& record) {
    return record.byNoRefine != 0;
}
inline bool IsWeapon(const ItemRecord& record) {
    return record.nSlotMask == kWeaponClass;
}

// The high nibble of byte 16, read whatever the layout.
inline int RefineLevel(const ItemInstance& item) {
    return item.byRefine >> 4;
}
// The low nibble: how far the required level is lowered.
inline int LevelReduction(const ItemInstance& item) {
    return item.byRefine & 0x0F;
}

// The count of a counted item: 32-bit when the record says so, else 16-bit.
inline uint32_t Count(const ItemInstance& item, const ItemRecord& record) {
    return record.nCountWidth != 0 ? item.dwCount : item.wCount;
}

inline uint16_t Word(const ItemInstance& item, size_t offset) {
    uint16_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof(value));
    return value;
}
inline void SetWord(ItemInstance& item, size_t offset, uint16_t value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&item) + offset, &value, sizeof(value));
}
inline uint8_t Byte(const ItemInstance& item, size_t offset) {
    return reinterpret_cast<const uint8_t*>(&item)[offset];
}

struct Option {
    int id;
    int value;
};

// Option k (0..2): kind 9 keeps 16-bit ids at 8, 10, 12 with the values at 14, 15, 16; every
// other item byte ids at 8..10 with the values at 11..13.
inline Option OptionAt(const ItemInstance& item, bool wide_ids, int k) {
    if (wide_ids)
        return {Word(item, 8 + 2 * static_cast<size_t>(k)), Byte(item, 14 + static_cast<size_t>(k))};
    return {item.byOptionId[k], item.byOptionValue[k]};
}

// Twice the values of the options naming `ability` (an option counts double on its item).
inline int64_t DoubledOptionSum(const ItemInstance& item, bool wide_ids, int ability) {
    int64_t sum = 0;
    for (int k = 0; k < kOptionCount; ++k) {
        Option option = OptionAt(item, wide_ids, k);
        if (option.id == ability) sum += 2 * option.value;
    }
    return sum;
}

}  // namespace item_fields
