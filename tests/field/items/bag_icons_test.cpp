// The bag's page grids, extension slots, counter and bar counts rebuilt whole, the equipment grids
// and the bag icons' states put back.
#include <gtest/gtest.h>

#include "data/special_items.h"
#include "item_fixture.h"
#include "ui/hotkey_rows.h"
#include "ui/stext.h"

namespace item_test {
namespace {

// Checks that the bag and equipment controls follow the character record. Each test writes item
// rows and slots into the record, calls a scene refresh or reset, and reads the icons, marks and
// texts that call left on the controls. The cast here gives null for an empty cell as well as for
// an icon of another class, so a test can use it to show that a cell was cleared.
SListBoxIconItem* IconAt(SGridBox* pGrid, int nColumn, int nRow) {
    return dynamic_cast<SListBoxIconItem*>(pGrid->GetIconAt(nColumn, nRow));
}

TEST_F(ItemTest, TheBagGridShowsEverySlotOnItsPageAndCountsTheOpenPages) {
    SGridBox* extensions = AddControl(new SGridBox(4, 1, 0, 0, 188, 47), 29595);
    SText* counter = Text(29594);
    Item(10, 1);
    Item(11, 233);
    for (int slot = 0; slot < 24; ++slot) Bag(slot, 10);
    // With 20 slots to a page and five to a row, slot 27 is the eighth cell of page 1: 27 - 20 =
    // 7, column 7 % 5 = 2, row 7 / 5 = 1.
    Bag(27, 11);
    Record().BagPage[2].wItemId = 0;
    // An id of 26000 leaves a page as closed as 0 does, so two open pages give the 40 in the
    // counter.
    Record().BagPage[3].wItemId = 26000;
    Record().BagPage[0].wItemId = Record().BagPage[1].wItemId = 10;
    s->RefreshInventoryGrid();

    SListBoxIconItem* icon = IconAt(pages[1], 2, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_sSlotIndex, 27);
    EXPECT_EQ(IconAt(pages[1], 3, 1), nullptr);
    EXPECT_STREQ(counter->GetText(), "25/40");
    EXPECT_EQ(s->m_byKind233Count, 1);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        SListBoxIconItem* cell = IconAt(extensions, page, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_byMark, page < 2 ? kMarkNone : kMarkDark);
    }
    // A rebuild after a slot was emptied holds the new count, not the old one plus the new.
    Record().Bag[27].wItemId = 0;
    s->RefreshInventoryGrid();
    EXPECT_STREQ(counter->GetText(), "24/40");
    EXPECT_EQ(IconAt(pages[1], 2, 1), nullptr);
    EXPECT_EQ(s->m_byKind233Count, 0);
}

TEST_F(ItemTest, TheBarsCountTheSpecialListsItemAndThePranControlsFollowThePran) {
    g_sFirstSpecialItemBase = 4350;
    Item(4353, 1);
    Bag(3, 4353);
    Bag(9, 4353);
    auto* bar = AddControl(new SGridBox(8, 1, 0, 0, 376, 47), 8334);
    auto* cell = new SListBoxHotKeyItem(0, kHotKeyBagItem, 515, kHotKeyBarCell);
    bar->AddIconAt(cell, 0, 0);
    SPanel* pranOnly = Window(8513);
    SPanel* pranShown = Window(25360, false);
    SButton* pranButton = Button(4099);
    s->RefreshInventoryGrid();
    ASSERT_NE(cell->m_pCount, nullptr);
    EXPECT_STREQ(cell->m_pCount->GetText(), "2");
    EXPECT_EQ(pranOnly->m_bVisible, 0);
    EXPECT_EQ(pranShown->m_bVisible, 0);
    EXPECT_EQ(pranButton->m_bEnabled, 0);

    Item(60, 1);
    // Place 10 holds the pran; filling it is the only change before the second refresh.
    Record().Equip[10].wItemId = 60;
    s->RefreshInventoryGrid();
    EXPECT_EQ(pranShown->m_bVisible, 1);
    EXPECT_EQ(pranButton->m_bEnabled, 1);
    g_sFirstSpecialItemBase = 0;
}

TEST_F(ItemTest, AResetLeavesOnlyTheOptionChangeSlotMarked) {
    Item(10, 1);
    for (int slot : {1, 2, 3}) {
        Bag(slot, 10);
        s->UpdateInventoryCounts(slot, kMarkRed);
    }
    const auto mark = [&](int nSlot) { return IconAt(pages[0], nSlot % 5, nSlot / 5)->m_byMark; };
    // With -1 no slot is excepted, so all three red marks go.
    s->m_nOptionChangeMarkedSlot = -1;
    s->ResetInventoryIconStates();
    for (int slot : {1, 2, 3}) EXPECT_EQ(mark(slot), kMarkNone);
    // The reset itself puts the cyan mark on: the one before had already cleared slot 2.
    s->m_nOptionChangeMarkedSlot = 2;
    s->ResetInventoryIconStates();
    EXPECT_EQ(mark(1), kMarkNone);
    EXPECT_EQ(mark(2), kMarkCyan);
}

TEST_F(ItemTest, TheEquipmentGridsShowTheWornItems) {
    SGridBox* grids[14] = {};
    // Grid k shows equipment place k + 2, so place 6 is in grids[4] and place 15 in grids[13].
    for (int k = 0; k < 14; ++k)
        s->m_pCharacterSlots[k] = grids[k] = AddControl(new SGridBox(1, 1, 0, 0, 47, 47), 8708 + k);
    Item(20, 6);
    Record().Equip[6].wItemId = 20;
    Record().Equip[15].wItemId = 26000;
    // A stale icon in the grid of the empty place 2, which the refresh must take away.
    grids[0]->AddIconAt(new SListBoxIconItem(Record().Equip, 6, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 47, 47, -1),
                        0, 0);
    s->RefreshEquipmentSlots();
    EXPECT_EQ(grids[0]->GetIconAt(0, 0), nullptr);
    ASSERT_NE(IconAt(grids[4], 0, 0), nullptr);
    EXPECT_EQ(IconAt(grids[4], 0, 0)->m_sSlotIndex, 6);
    EXPECT_EQ(grids[13]->GetIconAt(0, 0), nullptr);
}

}  // namespace
}  // namespace item_test
