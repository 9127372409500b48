/*
 * Answers questions about the two kinds of bag and rearranges them in place. BagOf wraps a
 * record's slots and page entries in a small view of pointers, so the same search, merge and
 * compaction code serves both sizes and its writes land in the record itself. Arranging turns the
 * mode into a slot range, merges stacks if asked, then closes the gaps. The exported functions
 * deal with a null record before they build a view.
 */
#include "data/inventory.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/table_file.h"

namespace {

constexpr int kPageSize = kBagPageSize;

// A bag: its slots and the entries after them whose item ids enable the pages.
template <typename Slot>
struct Bag {
    Slot* slots;
    // Indexed by page number, not by slot; an entry with item id 0 disables its whole page.
    Slot* pages;
    int page_count;

    int SlotCount() const { return page_count * kPageSize; }
    bool Usable(int page) const { return pages[page].wItemId != 0; }
    // Slot 45 lies on page 45 / 20 = 2, so entry 2 decides.
    bool UsableSlot(int slot) const { return Usable(slot / kPageSize); }
};

Bag<ItemInstance> BagOf(CharacterRecord& c) {
    return {c.Bag, c.BagPage, kBagPageCount};
}
// The const view lets the read-only queries share the bag code while the compiler rejects writes
// through it.
Bag<const ItemInstance> BagOf(const CharacterRecord& c) {
    return {c.Bag, c.BagPage, kBagPageCount};
}
Bag<ItemInstance> BagOf(PranRecord& p) {
    return {p.Bag, p.BagPage, kPranBagPageCount};
}
Bag<const ItemInstance> BagOf(const PranRecord& p) {
    return {p.Bag, p.BagPage, kPranBagPageCount};
}

// The slots a mode covers: one page, or every page for mode 4. False for any other mode.
bool RangeOf(int mode, int page_count, int& first, int& last) {
    if (mode == kArrangeAllPages) {
        first = 0;
        last = page_count * kPageSize - 1;
        return true;
    }
    // The view's own page count is the limit, so mode 2 covers slots 40 to 59 of the character's
    // bag but is refused for the Pran's.
    if (mode < 0 || mode >= page_count) return false;
    first = mode * kPageSize;
    last = first + kPageSize - 1;
    return true;
}

template <typename Slot>
int FindEmpty(const Bag<Slot>& bag) {
    for (int slot = 0; slot < bag.SlotCount(); ++slot)
        if (bag.UsableSlot(slot) && bag.slots[slot].wItemId == 0) return slot;
    return -1;
}

// Within every page but the last a disabled page is passed over; reaching a disabled last page
// ends the pass.
void MergeStacks(const Bag<ItemInstance>& bag, int mode) {
    int first = 0;
    int last = 0;
    if (!RangeOf(mode, bag.page_count, first, last)) return;
    const bool all = mode == kArrangeAllPages;
    const int last_page = bag.page_count - 1;
    // Sources are taken from the end and targets from the front, so units gather in the lowest
    // slots and the stacks emptied are the later ones.
    for (int i = last; i >= first; --i) {
        ItemInstance& source = bag.slots[i];
        const ItemRecord* record = item_fields::RecordOf(source);
        // Stack kinds other than 0 and 1 are still counted items elsewhere, but their stacks are
        // not merged.
        if (record == nullptr || record->sStackKind != 1) continue;
        if (all && !bag.UsableSlot(i)) continue;
        const int maximum = record->sMaxStack;
        for (int j = first; j < i; ++j) {
            if (all && !bag.UsableSlot(j)) {
                if (j / kPageSize == last_page) return;
                continue;
            }
            ItemInstance& target = bag.slots[j];
            // An empty target cannot match, because a source that has a record has a non-zero id.
            // Equal ids also mean one record, so the source's maximum holds for the target.
            if (target.wItemId != source.wItemId || target.wCount >= maximum) continue;
            if (target.wCount + source.wCount <= maximum) {
                target.wCount = static_cast<uint16_t>(target.wCount + source.wCount);
                // The whole instance is cleared, not just its count, since an item id of 0 is what
                // marks the slot empty. The source is then used up and the search for targets
                // stops.
                std::memset(&source, 0, sizeof(ItemInstance));
                break;
            }
            // The source must be reduced first, while the target still holds its old count. With a
            // maximum of 100, a target of 70 and a source of 50, the source keeps 20 and the
            // target becomes 100; the remainder then tries the next target.
            source.wCount = static_cast<uint16_t>(source.wCount + target.wCount - maximum);
            target.wCount = static_cast<uint16_t>(maximum);
        }
    }
}

// Moves items down to the write index t while i reads ahead, keeping their order. Both are slot
// numbers in the whole bag, also when only one page is arranged.
int Compact(const Bag<ItemInstance>& bag, int mode) {
    int first = 0;
    int last = 0;
    if (!RangeOf(mode, bag.page_count, first, last)) return 0;
    const bool all = mode == kArrangeAllPages;
    const int last_page = bag.page_count - 1;
    int t = first;
    for (int i = first; i <= last; ++i) {
        if (all) {
            bool skip = false;
            for (int page = 0; page < bag.page_count; ++page) {
                if (bag.Usable(page)) continue;
                if (page == last_page) {
                    // Once the read index enters a disabled last page, no usable slot is left to
                    // read.
                    if (i / kPageSize == page || t / kPageSize == page) return t;
                } else if (i / kPageSize == page) {
                    skip = true;
                } else if (t / kPageSize == page) {
                    // The write index jumps over a disabled page: with page 1 disabled and page 0
                    // full, t waits at 20 and moves to 40 when i gets there.
                    t = (page + 1) * kPageSize;
                }
            }
            if (skip) continue;
        }
        if (t > i) continue;  // the write index never passes the read index; kept as a guard
        ItemInstance& read = bag.slots[i];
        ItemInstance& write = bag.slots[t];
        if (read.wItemId == 0) {
            if (write.wItemId != 0) ++t;
            continue;
        }
        // The usable slots from t up to i are empty by now, so an occupied write slot is the read
        // slot itself and its item stays. This also keeps the copy and clear below from wiping an
        // item moved onto itself.
        if (write.wItemId == 0) {
            write = read;
            std::memset(&read, 0, sizeof(ItemInstance));
        }
        ++t;
    }
    // One past the last slot filled, not a count of items: three items on page 2 alone give 43,
    // and a full four-page bag gives 80.
    return t;
}

int Arrange(const Bag<ItemInstance>& bag, int current_page_only, int merge, int current_page) {
    const int mode = current_page_only ? current_page : kArrangeAllPages;
    // Merging comes first because it empties slots, and compaction then closes those gaps.
    if (merge == 1) MergeStacks(bag, mode);
    return Compact(bag, mode);
}

}  // namespace

int BASE_CountEmptyInvenSlots(const CharacterRecord* character) {
    if (character == nullptr) return 0;
    const auto bag = BagOf(*character);
    int count = 0;
    for (int slot = 0; slot < bag.SlotCount(); ++slot)
        if (bag.UsableSlot(slot) && bag.slots[slot].wItemId == 0) ++count;
    return count;
}

int BASE_FindEmptyInvenSlot(const CharacterRecord* character) {
    return character != nullptr ? FindEmpty(BagOf(*character)) : -1;
}

int BASE_FindEmptyPranBagSlot(const PranRecord* pran) {
    return pran != nullptr ? FindEmpty(BagOf(*pran)) : -1;
}

int BASE_CountItemInInven(const CharacterRecord* character, int item_id) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (character == nullptr || record == nullptr) return 0;
    const auto bag = BagOf(*character);
    // Counts may be 32 bits wide, so the sum is kept in 64 bits and clamped to INT_MAX on return.
    int64_t units = 0;
    for (int slot = 0; slot < bag.SlotCount(); ++slot) {
        const ItemInstance& item = bag.slots[slot];
        if (!bag.UsableSlot(slot) || item.wItemId != item_id) continue;
        // A counted item whose count is 0 still adds one unit, as does each copy of an uncounted
        // item.
        units +=
            item_fields::IsCounted(*record) ? std::max<int64_t>(item_fields::Count(item, *record), 1) : 1;
    }
    return static_cast<int>(std::min<int64_t>(units, INT_MAX));
}

int BASE_CountInvenItemsOfKind(const CharacterRecord* character, int kind) {
    if (character == nullptr) return 0;
    const auto bag = BagOf(*character);
    int count = 0;
    for (int slot = 0; slot < bag.SlotCount(); ++slot) {
        if (!bag.UsableSlot(slot)) continue;
        // An empty slot reads record 0, of kind 0; an id beyond the table has no kind.
        const ItemRecord* record = table_io::RowAt(g_ItemList, bag.slots[slot].wItemId);
        if (record != nullptr && record->sKind == kind) ++count;
    }
    return count;
}

int BASE_FindBestRefinedItem(const CharacterRecord* character, int item_id, int* slot) {
    int unused = -1;
    int& out = slot != nullptr ? *slot : unused;
    // Written before the checks, so the caller's slot reads -1 on the early return as well.
    out = -1;
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (character == nullptr || record == nullptr) return -1;
    const auto bag = BagOf(*character);
    int best = -1;
    for (int s = 0; s < bag.SlotCount(); ++s) {
        const ItemInstance& item = bag.slots[s];
        if (!bag.UsableSlot(s) || item.wItemId != item_id) continue;
        // The flag belongs to the item's record, so all copies take the same branch. Bytes 16 to
        // 19 of a fixed item hold a value, and its high nibble must not be taken for a refine
        // level.
        if (item_fields::IsFixed(*record)) {
            out = s;
        } else if (item_fields::RefineLevel(item) > best) {
            // An unrefined copy (level 0) already beats the initial -1. The strict comparison
            // keeps the first of equals: levels 3, 5, 5 give the slot of the first 5.
            best = item_fields::RefineLevel(item);
            out = s;
        }
    }
    return best;
}

int BASE_ArrangeInven(CharacterRecord* character, int current_page_only, int merge, int current_page) {
    return character != nullptr ? Arrange(BagOf(*character), current_page_only, merge, current_page) : 0;
}

int BASE_ArrangePranBag(PranRecord* pran, int current_page_only, int merge, int current_page) {
    return pran != nullptr ? Arrange(BagOf(*pran), current_page_only, merge, current_page) : 0;
}

void BASE_MergeInvenStacks(CharacterRecord* character, int mode) {
    if (character != nullptr) MergeStacks(BagOf(*character), mode);
}

int BASE_CompactInvenPages(CharacterRecord* character, int mode) {
    return character != nullptr ? Compact(BagOf(*character), mode) : 0;
}

void BASE_MergePranBagStacks(PranRecord* pran, int mode) {
    if (pran != nullptr) MergeStacks(BagOf(*pran), mode);
}

int BASE_CompactPranBag(PranRecord* pran, int mode) {
    return pran != nullptr ? Compact(BagOf(*pran), mode) : 0;
}

int BASE_CountInvenRoomFor(const CharacterRecord* character, int item_id, int amount) {
    const ItemRecord* record = game_tables::FindItem(item_id);
    if (character == nullptr || record == nullptr) return 0;
    // Uncounted items take a slot each, so the amount plays no part.
    if (!item_fields::IsCounted(*record)) return BASE_CountEmptyInvenSlots(character);
    const auto bag = BagOf(*character);
    int count = 0;
    for (int slot = 0; slot < bag.SlotCount(); ++slot) {
        const ItemInstance& item = bag.slots[slot];
        if (!bag.UsableSlot(slot)) continue;
        // The amount has to fit whole into one stack: with a maximum of 100, a stack of 60 takes
        // 40 but not 41. The 64-bit sum keeps a large unsigned count from wrapping round, and an
        // empty slot qualifies whatever the amount.
        if (item.wItemId == 0 || (item.wItemId == item_id &&
                                  int64_t{item_fields::Count(item, *record)} + amount <= record->sMaxStack))
            ++count;
    }
    return count;
}
