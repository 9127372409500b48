// The bag and Pran bag rules: free slots and counting over the usable pages, the best-refined
// copy, and arrangement (merging stacks, then compaction) by page and over all pages.
#include <string>
#include <vector>

#include "data/inventory.h"
#include "rules_fixture.h"

namespace {

constexpr int kPotion = 4100;   // stack flag 1, stacks of 20
constexpr int kCounted = 4200;  // stack flag 2: counted, never merged
// No stack flag is set for the sword here. Its kind, 1002, is what the kind count further down
// asks for.
constexpr int kSword = 1200;
constexpr int kRing = 1300;  // fixed flag

// Registers the four item records before a test body runs, so a test starts by enabling pages and
// placing instances. The merge and room figures below rest on the potion's stack limit of 20.
class InventoryTest : public RulesTest {
protected:
    InventoryTest() {
        ItemRecord& potion = Item(kPotion, 50);
        potion.sStackKind = 1;
        potion.sMaxStack = 20;
        ItemRecord& counted = Item(kCounted, 51);
        counted.sStackKind = 2;
        counted.sMaxStack = 20;
        Item(kSword, 1002);
        Item(kRing, 8).byNoRefine = 1;
    }

    // The bag as text, one letter per slot of `first`..`last`: '.' empty, else the letter for the
    // item id (P potion, C counted, S sword, R ring) followed by the count of counted items.
    std::string Slots(const ItemInstance* slots, int first, int last) const {
        // The separator is added before the item is looked at, so the `continue` for an empty slot
        // still leaves one word per slot.
        std::string text;
        for (int i = first; i <= last; ++i) {
            const ItemInstance& item = slots[i];
            if (i > first) text += ' ';
            switch (item.wItemId) {
                case 0:
                    text += '.';
                    continue;
                case kPotion:
                    text += 'P' + std::to_string(item.wCount);
                    break;
                case kCounted:
                    text += 'C' + std::to_string(item.wCount);
                    break;
                case kSword:
                    text += 'S';
                    break;
                case kRing:
                    text += 'R';
                    break;
                // An unexpected id shows up as '?' in the compared text instead of passing for an
                // empty slot.
                default:
                    text += '?';
                    break;
            }
        }
        return text;
    }
    std::string Bag(int first, int last) const { return Slots(character->Bag, first, last); }
};

TEST_F(InventoryTest, FreeSlotsOverUsablePages) {
    EnablePages({0, 2, 3});
    for (int i = 0; i < 20; ++i) character->Bag[i] = Instance(kSword);
    character->Bag[45] = Instance(kSword);
    EXPECT_EQ(BASE_FindEmptyInvenSlot(character.get()), 40) << "page 0 full, page 1 disabled";
    // Three usable pages of 20 slots make 60; the 20 swords on page 0 and the one in slot 45 leave
    // 39.
    EXPECT_EQ(BASE_CountEmptyInvenSlots(character.get()), 39);
    // A page is usable when its BagPage entry holds a nonzero item id, so this opens slots 20 to
    // 39 and the search now stops at 20.
    character->BagPage[1].wItemId = 1;
    EXPECT_EQ(BASE_FindEmptyInvenSlot(character.get()), 20);
    // With no usable page the search gives -1 and the count 0, although most slots are still
    // empty.
    for (int page = 0; page < 4; ++page) character->BagPage[page].wItemId = 0;
    EXPECT_EQ(BASE_FindEmptyInvenSlot(character.get()), -1);
    EXPECT_EQ(BASE_CountEmptyInvenSlots(character.get()), 0);

    EnablePranPages({1});
    // Page 0 of the Pran bag is disabled, so the search begins at slot 20, finds it taken and
    // returns 21.
    pran->Bag[20] = Instance(kSword);
    EXPECT_EQ(BASE_FindEmptyPranBagSlot(pran.get()), 21);
    pran->BagPage[1].wItemId = 0;
    EXPECT_EQ(BASE_FindEmptyPranBagSlot(pran.get()), -1);
}

TEST_F(InventoryTest, CountingItemsAndKinds) {
    EnablePages({0, 1});
    character->Bag[0] = Counted(kPotion, 7);
    character->Bag[1] = Counted(kPotion, 0);  // a count of 0 still counts as one unit
    character->Bag[2] = Instance(kSword);
    character->Bag[3] = Instance(kSword);
    character->Bag[4] = Instance(30000);         // beyond the table: no kind
    character->Bag[40] = Counted(kPotion, 100);  // disabled page
    // 7 from slot 0 plus 1 for the zero count in slot 1; the 100 in slot 40 lies on page 2 and is
    // left out.
    EXPECT_EQ(BASE_CountItemInInven(character.get(), kPotion), 8);
    EXPECT_EQ(BASE_CountItemInInven(character.get(), kSword), 2);
    // Id 0 marks an empty slot, so asking for it must not count the free slots. Id 26000 is just
    // past the item table and also gives 0.
    EXPECT_EQ(BASE_CountItemInInven(character.get(), 0), 0);
    EXPECT_EQ(BASE_CountItemInInven(character.get(), 26000), 0);
    g_ItemList[kPotion].nCountWidth = 1;  // 32-bit counts
    // 70000 does not fit in 16 bits, so a read through wCount would come out too small. With the
    // zero count in slot 1 still worth one unit, the sum is 70001.
    character->Bag[0].dwCount = 70000;
    EXPECT_EQ(BASE_CountItemInInven(character.get(), kPotion), 70001);

    EXPECT_EQ(BASE_CountInvenItemsOfKind(character.get(), 1002), 2);
    // Two pages hold 40 slots and five are filled, which leaves 35. The item with id 30000 must
    // not be taken for kind 0, or this would read 36.
    EXPECT_EQ(BASE_CountInvenItemsOfKind(character.get(), 0), 35) << "empty slots read kind 0";
}

TEST_F(InventoryTest, BestRefinedCopy) {
    EnablePages({0, 1, 3});
    character->Bag[3] = Refined(kSword, 3);
    character->Bag[9] = Refined(kSword, 7);
    character->Bag[25] = Refined(kSword, 7);
    character->Bag[45] = Refined(kSword, 9);  // disabled page
    // Starts at a value no call below should leave, so a missing write to the output shows.
    int slot = 99;
    EXPECT_EQ(BASE_FindBestRefinedItem(character.get(), kSword, &slot), 7);
    EXPECT_EQ(slot, 9) << "the first slot of the highest level";
    EXPECT_EQ(BASE_FindBestRefinedItem(character.get(), kPotion, &slot), -1);
    EXPECT_EQ(slot, -1);
    // The ring has byNoRefine set, so the result is -1 just as for a missing item. The slot tells
    // the two apart: -1 for the missing potion, 61 for the ring found in slots 5 and 61.
    character->Bag[5] = Instance(kRing);
    character->Bag[61] = Instance(kRing);
    EXPECT_EQ(BASE_FindBestRefinedItem(character.get(), kRing, &slot), -1);
    EXPECT_EQ(slot, 61) << "fixed items report their last slot";
    // The slot output is optional; a null pointer still gets the level.
    EXPECT_EQ(BASE_FindBestRefinedItem(character.get(), kSword, nullptr), 7);
}

TEST_F(InventoryTest, CompactionOfOnePage) {
    EnablePages({0, 1, 2, 3});
    character->Bag[0] = Instance(kSword);
    character->Bag[2] = Instance(kRing);
    // The result is the first free slot after packing, here 2, and the items keep their order.
    EXPECT_EQ(BASE_CompactInvenPages(character.get(), 0), 2);
    EXPECT_EQ(Bag(0, 3), "S R . .");

    character->Bag[21] = Instance(kSword);
    character->Bag[23] = Instance(kSword);
    character->Bag[39] = Instance(kRing);
    character->Bag[40] = Instance(kRing);  // the next page is left alone
    // The result is an index into the whole bag, not into the page: three items packed from slot
    // 20 give 23.
    EXPECT_EQ(BASE_CompactInvenPages(character.get(), 1), 23);
    EXPECT_EQ(Bag(20, 24), "S S R . .");
    EXPECT_EQ(Bag(39, 40), ". R");
    // Page numbers outside the bag are refused with 0, which is also what an empty page 0 would be
    // expected to give, so 0 alone does not prove success.
    EXPECT_EQ(BASE_CompactInvenPages(character.get(), 5), 0);
    EXPECT_EQ(BASE_CompactInvenPages(character.get(), -1), 0);
}

TEST_F(InventoryTest, CompactionOverAllPages) {
    struct Case {
        const char* name;
        std::vector<int> enabled;
        std::vector<int> filled;  // slots holding a sword
        std::vector<int> after;   // slots holding a sword after compaction
        int result;
    };
    // In the second case slots 25, 45 and 50 are filled: 25 sits on the disabled page and stays,
    // while 45 and 50 move to 2 and 3, so the first free usable slot is 4. In the third, page 0 is
    // full and page 1 is skipped, so 45 and 60 land in 40 and 41.
    const Case cases[] = {
        {"all usable", {0, 1, 2, 3}, {5, 30, 79}, {0, 1, 2}, 3},
        {"page 1 disabled: page 2 fills page 0, never page 1",
         {0, 2, 3},
         {0, 1, 25, 45, 50},
         {0, 1, 2, 3, 25},
         4},
        {"page 0 full, page 1 disabled",
         {0, 2, 3},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 45, 60},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 40, 41},
         42},
        {"page 3 disabled ends the pass", {0, 1, 2}, {59, 61}, {0, 61}, 1},
        {"page 0 disabled", {1, 2, 3}, {3, 30, 41}, {3, 20, 21}, 22},
    };
    for (const Case& c : cases) {
        // The cases share one character, so items and page entries of the previous case must be
        // cleared first.
        std::memset(character->Bag, 0, sizeof(character->Bag));
        for (auto& page : character->BagPage) page.wItemId = 0;
        for (int page : c.enabled) character->BagPage[page].wItemId = 1;
        for (int slot : c.filled) character->Bag[slot] = Instance(kSword);
        EXPECT_EQ(BASE_CompactInvenPages(character.get(), kArrangeAllPages), c.result) << c.name;
        std::vector<int> after;
        // Disabled pages are scanned too, so an item wrongly moved off or onto one changes the
        // list.
        for (int slot = 0; slot < kBagSlotCount; ++slot)
            if (character->Bag[slot].wItemId != 0) after.push_back(slot);
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST_F(InventoryTest, MergingStacks) {
    EnablePages({0, 1, 2, 3});
    character->Bag[0] = Counted(kPotion, 15);
    character->Bag[1] = Counted(kCounted, 5);
    character->Bag[2] = Counted(kPotion, 10);
    character->Bag[3] = Counted(kCounted, 5);
    character->Bag[4] = Counted(kPotion, 20);
    character->Bag[5] = Counted(kPotion, 3);
    BASE_MergeInvenStacks(character.get(), 0);
    // From the last source down: the 3 joins the 15; the 20 tops up the 18 and then the 10 and
    // keeps 8; the counted items of stack flag 2 stay apart.
    EXPECT_EQ(Bag(0, 5), "P20 C5 P20 C5 P8 .");

    // Cleared so that the P8 left by the first layout cannot take part in this one. Slot 0 has
    // room for 5 of the 10, and the other 5 stay in slot 1.
    std::memset(character->Bag, 0, sizeof(character->Bag));
    character->Bag[0] = Counted(kPotion, 15);
    character->Bag[1] = Counted(kPotion, 10);
    BASE_MergeInvenStacks(character.get(), 0);
    EXPECT_EQ(Bag(0, 1), "P20 P5");
}

TEST_F(InventoryTest, MergingAcrossPagesSkipsDisabledOnes) {
    EnablePages({0, 2, 3});
    character->Bag[0] = Counted(kPotion, 5);
    character->Bag[25] = Counted(kPotion, 5);  // disabled page: neither source nor target
    character->Bag[45] = Counted(kPotion, 6);
    character->Bag[65] = Counted(kPotion, 7);
    // The 7 from slot 65 and the 6 from slot 45 both join the 5 in slot 0, which makes 18 and
    // empties their slots.
    BASE_MergeInvenStacks(character.get(), kArrangeAllPages);
    EXPECT_EQ(Bag(0, 0), "P18");
    EXPECT_EQ(Bag(25, 25), "P5");
    EXPECT_EQ(Bag(45, 45), ".");
    EXPECT_EQ(Bag(65, 65), ".");
}

TEST_F(InventoryTest, ArrangeMergesThenCompacts) {
    EnablePages({0, 1, 2, 3});
    character->Bag[22] = Counted(kPotion, 4);
    character->Bag[25] = Instance(kSword);
    character->Bag[28] = Counted(kPotion, 4);
    character->Bag[50] = Counted(kPotion, 4);
    // The arguments are one page or all, merge or not, and the page. Slot 28 joins slot 22 to make
    // 8, then the potion and the sword move to 20 and 21.
    EXPECT_EQ(BASE_ArrangeInven(character.get(), 1, 1, 1), 22);
    EXPECT_EQ(Bag(20, 23), "P8 S . .");
    EXPECT_EQ(Bag(50, 50), "P4") << "other pages are untouched";
    // Without merging, the P8 and the P4 stay separate stacks. The page argument of 1 does not
    // confine the pass, since the first argument asks for all pages.
    EXPECT_EQ(BASE_ArrangeInven(character.get(), 0, 0, 1), 3);
    EXPECT_EQ(Bag(0, 3), "P8 S P4 .");
    // Merging runs before compaction: the P4 in slot 2 joins slot 0 and no gap is left behind.
    EXPECT_EQ(BASE_ArrangeInven(character.get(), 0, 1, 0), 2);
    EXPECT_EQ(Bag(0, 2), "P12 S .");
}

TEST_F(InventoryTest, ArrangingThePranBag) {
    EnablePranPages({0, 1});
    pran->Bag[3] = Counted(kPotion, 9);
    pran->Bag[21] = Instance(kSword);
    pran->Bag[30] = Counted(kPotion, 9);
    // Page 1 alone is arranged, so its P9 is not merged with the one in slot 3.
    EXPECT_EQ(BASE_ArrangePranBag(pran.get(), 1, 1, 1), 22);
    EXPECT_EQ(Slots(pran->Bag, 20, 22), "S P9 .");
    // The P9 in slot 21 joins slot 3 to make 18; then slot 3 moves to 0 and the sword from 20 to
    // 1.
    EXPECT_EQ(BASE_ArrangePranBag(pran.get(), 0, 1, 0), 2);
    EXPECT_EQ(Slots(pran->Bag, 0, 2), "P18 S .");

    pran->BagPage[1].wItemId = 0;
    // This potion would fit on the P18, but its page is disabled, so it stays where it is.
    pran->Bag[25] = Counted(kPotion, 1);
    EXPECT_EQ(BASE_ArrangePranBag(pran.get(), 0, 1, 0), 2) << "a disabled last page ends the passes";
    EXPECT_EQ(Slots(pran->Bag, 25, 25), "P1");
    EXPECT_EQ(BASE_ArrangePranBag(pran.get(), 1, 1, 2), 0) << "the Pran bag has no page 2";

    pran->BagPage[0].wItemId = 0;
    pran->BagPage[1].wItemId = 1;
    EXPECT_EQ(BASE_CompactPranBag(pran.get(), kArrangeAllPages), 21);
    EXPECT_EQ(Slots(pran->Bag, 20, 21), "P1 .");
    EXPECT_EQ(Slots(pran->Bag, 0, 1), "P18 S") << "a disabled first page is passed over";
}

TEST_F(InventoryTest, RoomForAnAmount) {
    EnablePages({0});
    for (int i = 0; i < 17; ++i) character->Bag[i] = Instance(kSword);
    character->Bag[17] = Counted(kPotion, 15);
    character->Bag[18] = Counted(kPotion, 18);
    struct Case {
        int item;
        int amount;
        int room;
    };
    // The result counts slots that can take the whole amount alone. Slot 17 has room for 5
    // potions, slot 18 for 2, and slot 19 is empty: 2 potions fit in three slots, 5 in two, and 6
    // in the empty one, as the amount is not split.
    for (Case c : {Case{kSword, 1, 1}, {kPotion, 2, 3}, {kPotion, 5, 2}, {kPotion, 6, 1}, {26000, 1, 0}})
        EXPECT_EQ(BASE_CountInvenRoomFor(character.get(), c.item, c.amount), c.room)
            << c.item << " " << c.amount;
}

}  // namespace
