// The bag's icons and counts, the highlight filter and its marks, the hot-key counts, the storage
// window and the offers of other players.
#include <gtest/gtest.h>

#include <cstring>

#include "data/special_items.h"
#include "item_grids_fixture.h"
#include "ui/hotkey_rows.h"
#include "ui/stext.h"

namespace control_events_test {
namespace {

std::string TextOf(JFieldSceneAB& scene, int nId) {
    auto* text = dynamic_cast<SText*>(scene.ControlById(nId));
    return text != nullptr ? text->GetText() : "<none>";
}

TEST_F(ItemGridTest, ASlotLiesOnItsPageColumnAndRowAndTheCountFollowsTheOpenPages) {
    // SetUp opened all four pages; closing them gives a capacity of 0. The icons still appear,
    // hence "2/0" below.
    for (ItemInstance& page : Record().BagPage) page = {};
    Item(10, 1);
    Bag(79, 10);
    Bag(20, 10);
    EXPECT_NE(pages[3]->GetIconAt(4, 3), nullptr);
    EXPECT_NE(pages[1]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(TextOf(*s, 29594), "2/0");
    // The extension items open pages; an emptied slot loses its icon and its count.
    Cells(29595, 4, 1);
    Record().BagPage[0].wItemId = 10;
    // 80 is the first number past the bag's slots 0 to 79. With one page open and slot 20 emptied
    // next, the count becomes "1/20".
    s->UpdateInventoryCounts(80, 0);
    Bag(20, 0);
    EXPECT_EQ(pages[1]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(TextOf(*s, 29594), "1/20");
}

TEST_F(ItemGridTest, TheFilterDimsTheBagButTheMatchesAndLeavesMarkedIconsAlone) {
    Item(10, 5).cSecondGrade = 2;
    Item(11, 6).cSecondGrade = 2;
    Item(12, 6).cSecondGrade = 1;
    // Items 10 and 13 differ only in nField444. Mode 1 leaves both unmarked, while mode 2 dims 10
    // and still passes 13.
    g_ItemList[13] = g_ItemList[10];
    g_ItemList[13].nField444 = 10;
    for (int id : {10, 11, 12, 13}) Bag(id - 10, id);
    Bag(4, 12);
    // Item 12 fails the filter in both modes, as slot 2 shows; only the mark set beforehand keeps
    // slot 4 from being dimmed as well.
    s->RefreshInventorySlot(4, kMarkCyan);
    int32_t filter[10] = {};
    // Entries 1 and 2 name the kinds let through, 5 and 6, and entry 9 the second grade, 2. Item
    // 12 has kind 6 but grade 1, so it is dimmed.
    filter[1] = 5;
    filter[2] = 6;
    filter[9] = 2;
    struct Case {
        int mode;
        int marks[5];
    };
    const Case cases[] = {{1, {0, 0, 3, 0, 2}}, {2, {3, 0, 3, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode starts from a cleared highlight, and slot 4 gets its cyan mark again before
        // the filter runs.
        s->ClearInventoryHighlight();
        s->RefreshInventorySlot(4, kMarkCyan);
        EXPECT_EQ(s->HighlightInventoryItems(c.mode, reinterpret_cast<const uint8_t*>(filter)), 1);
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Mark(slot), c.marks[slot]) << slot;
    }
    // While the highlight is on a slot is not set back to normal, nor are the item's icons.
    EXPECT_EQ(s->RefreshInventorySlot(0, 0), 1);
    // The refresh answered 1 because the slot holds an item, yet the mark from mode 2 stays.
    EXPECT_EQ(Mark(0), 3);
    s->HighlightItemsById(12, 0);
    EXPECT_EQ(Mark(2), 3);
    // Mode 0 needs no filter. It ends the highlight and also removes the cyan mark of slot 4.
    s->HighlightInventoryItems(0, nullptr);
    EXPECT_EQ(s->m_bBagHighlight, 0);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Mark(slot), 0);
    s->HighlightItemsById(12, kMarkRed);
    EXPECT_EQ(Mark(2), kMarkRed);
    EXPECT_EQ(Mark(4), kMarkRed);
    // An empty or outside slot answers 0.
    EXPECT_EQ(s->RefreshInventorySlot(50, 1), 0);
    EXPECT_EQ(s->RefreshInventorySlot(80, 1), 0);
}

TEST_F(ItemGridTest, TheBarsCountTheItemsTheyStandFor) {
    // A global that outlives the test, so the last line sets it back to 0.
    g_sFirstSpecialItemBase = 40;
    Item(40, 1).sStackKind = 1;
    Item(41, 102).sStackKind = 1;
    Bag(3, 40, 3);
    Bag(5, 41, 2);
    // Worn items count too: 2 in bag slot 5 and 5 here give the 7 expected on the bar.
    Record().Equip[15].wItemId = 41;
    Record().Equip[15].wCount = 5;
    SGridBox* bar = Cells(8334, 8, 1);
    auto* special = new SListBoxHotKeyItem(0, kHotKeyBagItem, 512, kHotKeyBarCell);
    auto* arrows = new SListBoxHotKeyItem(0, kHotKeyItem, 41, kHotKeyBarCell);
    bar->AddIconAt(special, 0, 0);
    bar->AddIconAt(arrows, 1, 0);
    // The bar was added after the Bag calls, so another update is made. It names slot 3 only, yet
    // the icon for the item in slot 5 must also have its count.
    s->UpdateInventoryCounts(3, 0);
    ASSERT_NE(special->m_pCount, nullptr);
    ASSERT_NE(arrows->m_pCount, nullptr);
    EXPECT_STREQ(special->m_pCount->GetText(), "3");
    EXPECT_STREQ(arrows->m_pCount->GetText(), "7");
    g_sFirstSpecialItemBase = 0;
}

TEST_F(ItemGridTest, TheStorageShowsItsPagesLocksAndMoney) {
    for (int id : {9220, 9221, 9222, 9223}) Cells(id, 5, 4);
    SGridBox* extensions = Cells(9225, 4, 1);
    Text(9227);
    Text(9224);
    Item(10, 1);
    g_pObjectManager->m_Storage[0].wItemId = 10;
    g_pObjectManager->m_Storage[79].wItemId = 10;
    // Records 0 and 79 are the ends of the storage proper. Record 80 is not counted as a stored
    // item but opens the first page, which gives "2/20".
    g_pObjectManager->m_Storage[80].wItemId = 10;
    g_pObjectManager->m_llStorageMoney = 1234567;
    s->RefreshStorageGrids();
    EXPECT_EQ(TextOf(*s, 9227), "2/20");
    EXPECT_EQ(TextOf(*s, 9224), "1,234,567");
    // Cell 1 stands for the second page, which no record opens, so it shows a dark icon.
    auto* lock = dynamic_cast<SListBoxIconItem*>(extensions->GetIconAt(1, 0));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_byMark, kMarkDark);
}

// A priced offer as the server sends it.
std::vector<char> Offer(int nCharacterId, const char* szText) {
    std::vector<char> msg(20000, 0);
    // 48 bytes before the entries plus ten entries of 32 bytes make 368. The buffer is larger than
    // the size it declares.
    const uint16_t size = 368;
    std::memcpy(msg.data(), &size, sizeof(size));
    std::memcpy(msg.data() + 12, &nCharacterId, sizeof(nCharacterId));
    // The text field runs from byte 16 to 48. A longer text spills into entry 0, so entries have
    // to be written after this.
    std::memcpy(msg.data() + 16, szText, std::strlen(szText));
    return msg;
}
void Entry(std::vector<char>& msg, int n, int64_t llPrice, int16_t sSlot, uint16_t wItemId) {
    // Entry 6 starts at 48 + 192 = 240. n must stay within 0 to 9 to lie inside the declared size.
    char* entry = msg.data() + 48 + 32 * n;
    std::memcpy(entry, &llPrice, sizeof(llPrice));
    std::memcpy(entry + 8, &sSlot, sizeof(sSlot));
    std::memcpy(entry + 12, &wItemId, sizeof(wItemId));
}

TEST_F(ItemGridTest, APricedOfferShowsItsItemsAndWhatTheAmountLeaves) {
    Item(10, 1);
    Window(9825, false);
    Text(9826);
    Text(9831);
    SGridBox* grid = Cells(9828, 5, 2);
    s->m_llOfferAmount = 5000000;
    std::vector<char> msg = Offer(0, "A name that runs well past the field");
    Entry(msg, 0, 1000000, 0, 10);
    // 79 is the last bag slot an offer may name, and entry 6 goes to column 1, row 1 of the
    // five-column grid.
    Entry(msg, 6, 250000, 79, 10);
    Entry(msg, 7, 1, 80, 10);    // no bag slot of the offer
    Entry(msg, 8, 1, -1, 10);    // nor this
    Entry(msg, 9, 0, 3, 26000);  // no item
    s->ShowTradeOffer(msg.data());
    EXPECT_TRUE(s->IsControlShown(9825));
    EXPECT_EQ(TextOf(*s, 9826), std::string("A name that runs well past the field").substr(0, 32));
    // 5,000,000 - 1,000,000 - 250,000 - 1 - 1 = 3,749,998: entries 7 and 8 get no icon for their
    // slots, but their prices are still taken off.
    EXPECT_EQ(TextOf(*s, 9831), "3,749,998");
    EXPECT_NE(grid->GetIconAt(0, 0), nullptr);
    EXPECT_NE(grid->GetIconAt(1, 1), nullptr);
    EXPECT_EQ(grid->GetIconAt(2, 1), nullptr);
    EXPECT_EQ(grid->GetIconAt(3, 1), nullptr);
    EXPECT_EQ(grid->GetIconAt(4, 1), nullptr);
    // Prices are kept by entry number, not by the bag slot, 79 here.
    EXPECT_EQ(s->m_llOfferPrices[6], 250000);
    EXPECT_EQ(s->m_bOfferShown, 1);
    // Prices that overflow a sum still give a number, and a short message changes nothing.
    Entry(msg, 1, INT64_MAX, 0, 0);
    s->ShowTradeOffer(msg.data());
    EXPECT_FALSE(TextOf(*s, 9831).empty());
    std::vector<char> shortMsg = Offer(0, "x");
    // One byte below the full size. The buffer itself is as long as before, so the declared size
    // alone decides, and the old text must remain.
    const uint16_t size = 367;
    std::memcpy(shortMsg.data(), &size, sizeof(size));
    s->ShowTradeOffer(shortMsg.data());
    EXPECT_EQ(TextOf(*s, 9826), std::string("A name that runs well past the field").substr(0, 32));
}

TEST_F(ItemGridTest, AnotherCharactersOfferNeedsItInView) {
    Item(10, 1);
    Window(9841, false);
    Text(9842);
    Text(9847);
    SGridBox* grid = Cells(9844, 5, 2);
    std::vector<char> msg = Offer(77, "shop line");
    Entry(msg, 2, 10, 4, 10);
    s->ShowEntityPopup(msg.data());
    EXPECT_FALSE(s->IsControlShown(9841));
    // Creating character 77 is the only change between the two calls; the message stays the same.
    Human(77)->m_NameLabel.SetText("Seller");
    s->ShowEntityPopup(msg.data());
    EXPECT_TRUE(s->IsControlShown(9841));
    EXPECT_EQ(TextOf(*s, 9842), "shop line");
    EXPECT_EQ(TextOf(*s, 9847), "Seller");
    EXPECT_EQ(s->m_nWnd9841Value, 77);
    // The icon's cell follows the entry number 2, not the bag slot 4 named in the entry.
    EXPECT_NE(grid->GetIconAt(2, 0), nullptr);
}

// The grid shows the personal shop's offer entries: 32 bytes each from byte 48 of the record,
// the bag slot at +8 and the item at +12.
TEST_F(ItemGridTest, TheOwnOfferMarksTheOfferedBagItems) {
    Item(10, 1);
    Bag(7, 10);
    SGridBox* grid = Cells(9812, 5, 2);
    auto entry = [&](int n, int16_t slot) {
        uint8_t* at = s->m_Request3019 + 48 + n * 32;
        std::memcpy(at + 8, &slot, sizeof(slot));
        std::memcpy(at + 12, &Record().Bag[7], sizeof(ItemInstance));
    };
    // Every entry carries the item but slot -1, so an icon in any other cell would mean that the
    // slot is not checked.
    for (int n = 0; n < 10; ++n) entry(n, -1);
    entry(3, 7);
    entry(4, 90);                                                              // past the bag
    // Holds the same item and slot as the shop offer; if the grid read this record, cell 0 would
    // show an icon.
    std::memcpy(g_PendingTrade + 12, &Record().Bag[7], sizeof(ItemInstance));  // the player trade's
    g_PendingTrade[212] = 7;
    s->RefreshTradeOfferGrid();
    EXPECT_EQ(grid->GetIconAt(0, 0), nullptr);
    EXPECT_NE(grid->GetIconAt(3, 0), nullptr);
    EXPECT_EQ(grid->GetIconAt(4, 0), nullptr);
    EXPECT_EQ(Mark(7), kMarkRed);
    // The record is global, so it is cleared for the tests that follow.
    std::memset(g_PendingTrade, 0, kPendingTradeSize);
}

// The joining work: the first item, the joining items the bag holds (all marked, counted) and
// either the second item with the confirm button or, after a result, the processed item.
TEST_F(ItemGridTest, TheJoiningWorkShowsItsItemsAndTheJoiningItemsOfTheBag) {
    Item(10, 1);
    Item(4580, 60).sStackKind = 1;
    Bag(3, 4580, 4);
    Bag(9, 4580, 2);
    Bag(12, 10);
    SGridBox* grids[3] = {Cells(13127, 1, 1), Cells(13128, 1, 1), Cells(13129, 1, 1)};
    // Only its visibility is read, so a plain text control is enough.
    SControl* button = Text(13133);
    Text(13136);
    s->m_ProcessArea[6].wItemId = 10;
    s->ResetAmountWindow();
    EXPECT_NE(grids[0]->GetIconAt(0, 0), nullptr);
    EXPECT_NE(grids[1]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(grids[2]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(s->m_ProcessArea[7].wItemId, 4580);
    // The test never fills entry 7: the reset writes it, adding the 4 of slot 3 and the 2 of slot
    // 9.
    EXPECT_EQ(s->m_ProcessArea[7].wCount, 6);
    EXPECT_EQ(Mark(3), kMarkCyan);
    EXPECT_EQ(Mark(9), kMarkCyan);
    EXPECT_EQ(Mark(12), kMarkNone);
    EXPECT_EQ(button->m_bVisible, 0) << "nothing to join yet";
    EXPECT_EQ(TextOf(*s, 13136), " 500");

    s->m_ProcessArea[8].wItemId = 10;
    s->ResetAmountWindow();
    EXPECT_NE(grids[2]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(button->m_bVisible, 1);

    // After a result: the processed item of the chosen slot, no button.
    s->m_ProcessArea[8] = {};
    s->m_bProcessLocked = 1;
    // With entry 8 cleared, the icon in the third grid can only come from bag slot 12.
    s->m_nProcessSlot[0] = 12;
    s->ResetAmountWindow();
    EXPECT_NE(grids[2]->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(button->m_bVisible, 0);
    s->m_bProcessLocked = 0;
    s->m_nProcessSlot[0] = -1;
}

}  // namespace
}  // namespace control_events_test
