// The token reader and the item-from-text rule of the developer text readers (quest and NPC
// texts); nothing else in the client calls them.
#pragma once

#include <cstdint>

#include "data/item_instance.h"

// Copies the characters of `text` from *position up to the next blank into `out` (at most
// out_size - 1 of them, then a terminator) and moves *position past the blank. A token that runs
// to the end of the text leaves out the line end it finishes with. At or past the end of the text
// nothing is copied. Returns the new position (the text's length at the end).
int BASE_NextToken(int* position, const char* text, char* out, int out_size);

// The next token (as BASE_NextToken takes it) as a number, read as atoi reads it: 0 when it holds
// none. False when its number does not fit in 32 bits.
bool NextTokenNumber(int* position, const char* text, int32_t* value);

// Reads an item from blank-separated numbers: the item id; for a counted item the count; for the
// others the appearance id, refine level and level reduction, and three pairs of option id and
// value, with both durability bytes at the record's base durability unless the item has the fixed
// flag. Fields keep the low bytes of their numbers. The instance is cleared first. 0 (and the
// instance left clear) for no text, for an item id outside 1..25999 (whose record does not exist)
// and for a number that does not fit in 32 bits, else 1.
int BASE_ParseItemFields(ItemInstance* instance, const char* text);
