/*
 * Maps a special entry id to an item id by its offset: with the starting bases, 515 gives 4353 and
 * 553 gives 4391.
 */
#include "data/special_items.h"

int16_t g_sFirstSpecialItemBase = 4350;
int16_t g_sSecondSpecialItemBase = 4390;

int SpecialEntryItem(uint32_t dwEntry) {
    if (dwEntry >= kFirstSpecialEntry && dwEntry < kSecondSpecialEntry)
        return g_sFirstSpecialItemBase + static_cast<int>(dwEntry - kFirstSpecialEntry);
    if (dwEntry >= kSecondSpecialEntry && dwEntry < kSpecialEntryEnd)
        return g_sSecondSpecialItemBase + static_cast<int>(dwEntry - kSecondSpecialEntry);
    return 0;
}
