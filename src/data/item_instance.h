// The 20-byte item as held in equipment, bags, storage, quest entries and messages. Item id n
// is record n of the item table; an instance whose item id is 0 is an empty slot.
#pragma once

#include <cstddef>
#include <cstdint>

struct ItemInstance {
    uint16_t wItemId;        // 1..25999, 0 = empty
    uint16_t wAppearanceId;  // the item whose look is shown, 0 = the item's own
    uint32_t dwIdentifier;
    uint8_t byOptionId[3];     // ability ids of options 1..3, 0 = free
    uint8_t byOptionValue[3];  // their values
    uint8_t byDurability;      // 0 = broken
    uint8_t byMaxDurability;   // base maximum
    // Bytes 16..19 by the item's record: refine level (high nibble) and level reduction (low
    // nibble) with three zero bytes; the count of a counted item (16 or 32 bits); or the signed
    // value of an item with the fixed flag.
    union {
        uint8_t byRefine;
        uint16_t wCount;
        uint32_t dwCount;
        int32_t nValue;
    };
};
static_assert(sizeof(ItemInstance) == 20);
static_assert(offsetof(ItemInstance, wAppearanceId) == 2);
static_assert(offsetof(ItemInstance, dwIdentifier) == 4);
static_assert(offsetof(ItemInstance, byOptionId) == 8);
static_assert(offsetof(ItemInstance, byOptionValue) == 11);
static_assert(offsetof(ItemInstance, byDurability) == 14);
static_assert(offsetof(ItemInstance, byMaxDurability) == 15);
static_assert(offsetof(ItemInstance, byRefine) == 16);
static_assert(offsetof(ItemInstance, wCount) == 16);
static_assert(offsetof(ItemInstance, nValue) == 16);
