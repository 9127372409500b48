// Values computed from an item instance and its item record: abilities, options, durability,
// repair cost, slot prices, option items, refine-table rows and the name an item is shown with.
// None keeps state; they read the global tables and write only what they are given. An instance
// or record pointer may be null (read as an empty slot).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_instance.h"

struct ItemRecord;

struct CharacterRecord;

// The value of one ability carried by the item: the refined or base value of its kind, a random
// spread on the weapon attack abilities (with `randomise`), its effect pairs and twice its
// matching options. With `broken_check`, broken equipment gives only the fixed value 1 (or 0).
// `spread_bonus` is added to a negative spread.
int BASE_GetItemAbility(const ItemInstance* item, int ability, int randomise, int broken_check,
                        int spread_bonus);
// Sum of the option values (bytes 11..13) whose option ids (bytes 8..10) equal `ability`.
int BASE_GetItemOptionValue(const ItemInstance* item, int ability);
// Base maximum durability plus the durability bonus (ability 125), at most 255.
int BASE_GetMaxDurability(const ItemInstance* item);
int BASE_CalcRepairCost(const ItemInstance* item);
// The price of the item in bag slot 0..79; -1 for none.
int BASE_GetInvenSlotPrice(const CharacterRecord* character, int slot);
// Writes the option of the option item into `target` when the target's kind accepts it.
void BASE_ApplyItemOption(ItemInstance* target, int option_item_id);
// Base row of the item in UI\Reinforce2.bin, its level band included (the caller adds the level).
int BASE_GetReinforce2Row(int item_id);
// Row 1..450 of the item in UI\Reinforce3.bin; 0 when it has none.
int BASE_GetReinforce3Row(int item_id);
// Sums of the Reinforce3 values of the refined armour worn in slots 2..7 (not 6).
int BASE_SumReinforce3Bonus(const CharacterRecord* character);
int BASE_SumReinforce3Defence(const CharacterRecord* character);

// The name of an item as shown, with the nation name of the current server group before it for
// items that carry a nation. The buffer is cleared over `size` and the text cut (never inside a
// double-byte character) to fit. Returns `buffer`.
char* GetItemDisplayName(int item_id, char* buffer, int size);
// The same name uncut (the unknown-item text for an id without an item), at most size - 1 bytes
// and a terminator, without clearing the rest; returns its length. kItemShownNameSize holds any.
inline constexpr size_t kItemShownNameSize = 129;
size_t ItemShownName(int item_id, char* buffer, size_t size);
// The nation name (a field of up to 32 bytes, not always terminated) that the item's shown name
// starts with, or null when the name is the record's own.
const char* ItemNationName(const ItemRecord& record);

// 1 when the ability id (above 0) is one of the instance's option ids (bytes 8..10).
int BASE_InstanceHasOption(const ItemInstance* item, int ability);
// 1 when the ability id (above 0) is one of the item's effect abilities or option ids.
int BASE_InstanceHasAbility(const ItemInstance* item, int ability);

// Rules nothing in the client calls.
//
// Whether the character may wear the item in equipment slot `slot` (0..15).
int BASE_CanEquipItem(const CharacterRecord* character, const ItemInstance* item, int slot);
// Whether the Pran (the item in equipment slot 10) may wear the item in its slot `slot`.
int BASE_CanPranEquipItem(const CharacterRecord* character, const ItemInstance* item, int slot);
int BASE_IsPlainItem(const ItemInstance* item);
int BASE_CheckItemKind733(const ItemInstance* item, int value);
// Takes one unit: 0 when a count was lowered, 1 when the slot was cleared.
int BASE_ConsumeOneUnit(ItemInstance* item);
// 1: never repaired; 0: nothing to repair; 2: needs repair.
int BASE_GetRepairNeed(const ItemInstance* item);
// Text forms for logs, at most size - 1 bytes and a terminator; they return the length written.
int BASE_FormatItemLog(const ItemInstance* item, char* buffer, int size);
int BASE_FormatItemShort(const ItemInstance* item, char* buffer, int size);
// Clears the instance and takes the first number of "%d %d %d" ('_' read as blanks) as item id.
// 1 when an id of 1..25999 was read, else 0.
int BASE_ParseItemText(ItemInstance* item, const char* text);
