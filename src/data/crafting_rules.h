// Rules of the item-making, recipe, core-conversion, extraction and relic windows: whether the bag
// holds the materials, how often an item can be made, a recipe's success rate, and which row of
// the core tables applies. Materials are counted in the usable bag pages (inventory.h).
#pragma once

#include <cstdint>
#include <functional>

#include "data/item_instance.h"

struct CharacterRecord;

// Set and cleared by the server's extract-event message; 0 = the event is off.
extern int32_t g_nExtractEvent;

// 1 when the bag holds every material of the item's UI\MakeItems.bin row, each at least its
// count times `quantity`; else 0, with the first missing material's id written out (when given).
int BASE_CheckMakeItemMaterials(const CharacterRecord* character, int item_id, int quantity, int* missing);
// How many times the item can be made from the bag.
int BASE_GetMakeItemMaxCount(const CharacterRecord* character, int item_id);
// As the make-item check, for the item's UI\Recipe.bin row, counts taken once.
int BASE_CheckRecipeMaterials(const CharacterRecord* character, int item_id, int* missing);
// The recipe's success rate by the highest refine level of its required item in the bag, whose
// slot is written out (-1 when none is held); 0 without a row or a usable copy.
int BASE_GetRecipeRate(const CharacterRecord* character, int item_id, int* slot);
// Row 0..30 of UI\ConvertCore.bin with the key that lists the item; -1 for none.
int BASE_FindConvertCoreRow(int key, const ItemInstance* item);
// Row of UI\GearCore.bin for (key, item); -1 for none, -2 when the item's refine level is below
// the row's minimum.
int BASE_FindGearCoreRow(int key, const ItemInstance* item);
// The item's group in UI\OverCore.bin; -1 for none.
int BASE_GetOverCoreGroup(const ItemInstance* item);
// 1 when the extract event is on, the mode is 9, 10 or 11 and the item's level is listed in the
// weapon or armour table of UI/ExtractEvent.bin.
int BASE_IsExtractEventItem(int item_id, int mode);

// The relic upgrade check over the first 128 rows of UI/RU.bin: 0 no row for the relic or `value`
// below the row's requirement, 1 the row asks nothing (requirement 0), 3 a material held fewer
// times than the row's count (`held` answers the count of a material item id), 2 otherwise.
int CheckRelicRequirement(int16_t relic_id, int value, const std::function<int(int item_id)>& held);

// Developer converters nothing in the client calls. They read the sources in the program folder
// and write the tables; a message box tells why one failed (0), and nothing is written then.
// "./UI/DevirGuardUpgrade.csv" -> "UI/DU.bin".
int BASE_ConvertDevirGuardUpgrade();
// "./UI/EventTradeReward.csv" -> "UI/EventTradeReward.bin", then "./UI/EventTrade.csv" ->
// "UI/EventTrade.bin".
int BASE_ConvertEventTrade();
