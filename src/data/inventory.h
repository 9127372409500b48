// Rules over the own character's bag (four pages of 20 slots) and the Pran's bag (two pages of
// 20): free slots, counting, the best-refined copy of an item, and the arrangement (merging of
// stacks, then compaction) that follows the server's confirmation of an arrange request. A page
// counts only while its enable flag is set. Modes: 0..3 one page (the Pran's bag: 0 and 1), 4 all
// usable pages.
#pragma once

struct CharacterRecord;
struct PranRecord;

inline constexpr int kArrangeAllPages = 4;

int BASE_CountEmptyInvenSlots(const CharacterRecord* character);
// The first empty slot of a usable page, -1 if none.
int BASE_FindEmptyInvenSlot(const CharacterRecord* character);
int BASE_FindEmptyPranBagSlot(const PranRecord* pran);
// Units of the item in the usable pages (a counted item adds its count, at least 1); 0 for an id
// outside 1..25999.
int BASE_CountItemInInven(const CharacterRecord* character, int item_id);
// Slots of the usable pages whose item is of `kind`; empty slots read as kind 0.
int BASE_CountInvenItemsOfKind(const CharacterRecord* character, int kind);
// The highest refine level among the copies of the item, its slot written out; -1 when none (or
// only copies with the fixed flag, whose last slot is written out).
int BASE_FindBestRefinedItem(const CharacterRecord* character, int item_id, int* slot);

// Arranges the bag (the current page only, or all pages), merging stacks first when `merge` is 1.
// Returns the compaction's write index.
int BASE_ArrangeInven(CharacterRecord* character, int current_page_only, int merge, int current_page);
int BASE_ArrangePranBag(PranRecord* pran, int current_page_only, int merge, int current_page);

// The passes, by mode. A mode outside those of the bag changes nothing (compaction returns 0).
void BASE_MergeInvenStacks(CharacterRecord* character, int mode);
int BASE_CompactInvenPages(CharacterRecord* character, int mode);
void BASE_MergePranBagStacks(PranRecord* pran, int mode);
int BASE_CompactPranBag(PranRecord* pran, int mode);

// Nothing in the client calls it: slots that could take `amount` of the item (empty ones, and for
// a counted item also stacks with room).
int BASE_CountInvenRoomFor(const CharacterRecord* character, int item_id, int amount);
