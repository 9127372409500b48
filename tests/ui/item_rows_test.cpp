// The item cells and the hot-key cells: what an item slot shows of its record (count, look,
// marks, the broken overlay, the refine suffix), the key names and the key-binding line, and what a
// bar cell reads for its slot (the character's words, the skill sets, the battle set, the Pran's
// skills), each checked on the draw records they append.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/special_items.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "frame/event_translator.h"
#include "frame/object_manager.h"
#include "ui/hotkey_rows.h"
#include "ui/item_rows.h"
#include "ui/list_rows.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/spanel.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// These ids index the global item table. SetUp() fills them and TearDown() clears the range from
// kStack to kPlain, so a new id has to lie between the two.
constexpr int kStack = 10;       // counted
constexpr int kCharge = 11;      // kind 205
constexpr int kLook = 12;        // the picture of another item
constexpr int kBounded = 13;     // kind 716 from level 30
constexpr int kWorn = 14;        // kind 9, fixed, breakable
constexpr int kFixedStack = 15;  // counted with the fixed flag: its value is no count
constexpr int kPlain = 16;
// The layer that cells are drawn to when a test draws them directly; Drawn() reads the same one.
constexpr int kLayer = 5;

// Builds a slot whose other bytes are zero. The casts to 16 bits keep ids such as 65535, which the
// tests use as ids outside the table. A look of 0 stands for no other look.
ItemInstance Slot(int id, uint16_t count = 0, int look = 0) {
    ItemInstance slot{};
    slot.wItemId = static_cast<uint16_t>(id);
    slot.wAppearanceId = static_cast<uint16_t>(look);
    slot.wCount = count;
    return slot;
}

// Fixture with a small set of item records, the string table filled with its own indices and
// access to the character's record.
class ItemRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each entry holds its own index, so a text such as "T1344" on a row tells which entry the
        // code looked up.
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        // The records have different icon numbers, so the frame of a drawn icon shows which item
        // it was taken from.
        Item(kStack, "Potion", 0, 101).sStackKind = 1;
        Item(kCharge, "Wand", 205, 102);
        Item(kLook, "Cloak", 0, 140);
        Item(kBounded, "Scroll", 716, 103).sReqLevel = 30;
        ItemRecord& worn = Item(kWorn, "Blade", 9, 104);
        // This flag makes the item a fixed one, which changes how its slot is read: the value is
        // no count, and a state word takes its place.
        worn.byNoRefine = 1;
        worn.byField460 = 1;
        ItemRecord& fixed = Item(kFixedStack, "Gem", 0, 105);
        fixed.sStackKind = 1;
        fixed.byNoRefine = 1;
        Item(kPlain, "Ring", 0, 106);
        // Cells that are made with a null list read their slot from this record's bag, so tests
        // fill own->Bag first.
        own = &g_pObjectManager->m_CharacterRecord;
    }
    void TearDown() override {
        ClearLayers();
        // The item table, the strings and the pending trade are global, so they are emptied before
        // the next test can read them.
        for (int id = kStack; id <= kPlain; ++id) g_ItemList[id] = ItemRecord{};
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_PendingTrade, 0, sizeof(g_PendingTrade));
        UiFixture::TearDown();
    }
    // Returns the record, so that a caller can set further fields in the same statement or keep
    // the reference.
    static ItemRecord& Item(int id, const char* name, int kind, int icon) {
        ItemRecord& item = g_ItemList[id];
        std::snprintf(item.szName, sizeof(item.szName), "%s", name);
        item.sKind = static_cast<int16_t>(kind);
        item.sIcon = static_cast<int16_t>(icon);
        return item;
    }
    // Every record appended to the layer since the last clear.
    std::vector<UISprite*> Drawn() { return Layer(kLayer); }
    // Compares addresses and not contents: a sprite counts as drawn when the layer holds a pointer
    // to that very object.
    bool WasDrawn(const UISprite& sprite) {
        for (UISprite* s : Drawn())
            if (s == &sprite) return true;
        return false;
    }

    CharacterRecord* own = nullptr;
};

// ---- the item cell ----

TEST_F(ItemRows, AnItemCellShowsItsCountOnlyWhereTheItemCounts) {
    // An override of -1 means that the slot's own value is used. A fixed item with 7 shows no
    // count in the bag, while a counting list shows the override 12 for it.
    struct Case {
        const char* name;
        ItemInstance slot;
        int container;
        int override_count;
        const char* count;  // null: no count text
        int x, w;
    } cases[] = {
        {"a stack of one", Slot(kStack, 1), kContainerBag, -1, nullptr, 0, 0},
        {"a stack of two", Slot(kStack, 2), kContainerBag, -1, "2", 30, 10},
        {"the override in place of the count", Slot(kStack, 4), kContainerBag, 9, "9", 30, 10},
        {"a charged item shows charges", Slot(kCharge, 3), kContainerBag, -1, "3/3", 18, 22},
        {"an uncounted item", Slot(kPlain, 5), kContainerBag, -1, nullptr, 0, 0},
        {"a list that counts everything", Slot(kPlain, 5), kContainerCountAll, -1, "5", 30, 10},
        {"a fixed item's value is no count", Slot(kFixedStack, 7), kContainerBag, -1, nullptr, 0, 0},
        {"the fixed item in a counting list", Slot(kFixedStack, 7), kContainerCountAll, 12, "12", 24, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row gets a pointer to the case's slot as a list of one, with index 0.
        SListBoxIconItem row(&c.slot, 0, c.container, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, c.override_count);
        EXPECT_EQ(row.m_nKind, kControlKindIconRow);
        // A missing count is a null pointer and not an empty text, so rows without one leave
        // before the pointer is used.
        if (c.count == nullptr) {
            EXPECT_EQ(row.m_pCount, nullptr);
            continue;
        }
        ASSERT_NE(row.m_pCount, nullptr);
        EXPECT_STREQ(row.m_pCount->GetText(), c.count);
        // A longer text starts further left by what it gains in width: 30 + 10, 24 + 16 and 18 +
        // 22 all end at 40.
        EXPECT_EQ(row.m_pCount->m_sX, c.x) << "the right edge stays at 40";
        EXPECT_EQ(row.m_pCount->m_sW, c.w);
        EXPECT_EQ(row.m_pCount->m_sY, 14);
        EXPECT_EQ(row.m_pCount->m_sH, 15);
    }
}

TEST_F(ItemRows, TheTradeOfferCountsWhatWasOfferedFromTheSlot) {
    // Four equal stacks of 5, so an offered count of 6 cannot have come from the bag.
    ItemInstance bag[4] = {Slot(kStack, 5), Slot(kStack, 5), Slot(kStack, 5), Slot(kStack, 5)};
    // The ten bytes from offset 212 name the bag slot of each offered item. 0xFF matches no slot
    // here, so the offer starts empty.
    std::memset(g_PendingTrade + 212, 0xFF, 10);
    SListBoxIconItem not_offered(bag, 3, kContainerTradeOffer, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(not_offered.m_pCount, nullptr) << "a slot outside the offer shows no count";

    g_PendingTrade[212 + 4] = 3;  // offer item 4 came from bag slot 3
    ItemInstance offered = Slot(kStack, 6);
    // The offered items lie one after another from offset 12. Item 4 is written at the place that
    // matches byte 212 + 4, because the row finds the item by the position of its bag slot among
    // those bytes.
    std::memcpy(g_PendingTrade + 12 + 4 * sizeof(ItemInstance), &offered, sizeof(offered));
    SListBoxIconItem row(bag, 3, kContainerTradeOffer, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    ASSERT_NE(row.m_pCount, nullptr);
    EXPECT_STREQ(row.m_pCount->GetText(), "6") << "the offered count, not the slot's";
}

TEST_F(ItemRows, ASlotShowingAnotherItemsLookCarriesTheRealItemsSmallIcon) {
    const ItemInstance own_look = Slot(kPlain, 0, kPlain);
    const ItemInstance look = Slot(kPlain, 0, kLook);
    const ItemInstance charged_look = Slot(kCharge, 1, kLook);
    const ItemInstance unknown_look = Slot(kPlain, 0, 26000);
    // Three slots that carry a look but get no small icon: the look is the item itself, the item
    // is a charged one, or the look's id lies outside the table. Each shows the icon of the real
    // item.
    for (const ItemInstance* slot : {&own_look, &charged_look, &unknown_look}) {
        SListBoxIconItem row(slot, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
        EXPECT_EQ(row.m_pRealIcon, nullptr);
        EXPECT_EQ(row.m_pFrame->m_sX, 5);
        EXPECT_EQ(row.m_pFrame->m_sY, -9);
        EXPECT_EQ(row.m_pIcon->GetSprite()->nFrame, g_ItemList[slot->wItemId].sIcon);
    }
    // A valid foreign look on a plain item. The main icon takes frame 140 from the look and the
    // small one frame 106 from the item, and the frame moves from (5, -9) to (3, -10) to fit it.
    SListBoxIconItem row(&look, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    ASSERT_NE(row.m_pRealIcon, nullptr);
    EXPECT_EQ(row.m_pIcon->GetSprite()->nFrame, 140) << "the main icon shows the look";
    EXPECT_EQ(row.m_pRealIcon->GetSprite()->nFrame, 106);
    EXPECT_EQ(row.m_pRealIcon->m_sW, 14);
    EXPECT_EQ(row.m_pFrame->m_sX, 3);
    EXPECT_EQ(row.m_pFrame->m_sY, -10);
    // The order matters, since later records cover earlier ones: the main icon, then the frame,
    // then the small icon on top of it.
    row.DrawCell(container().m_Layers, 0, 0, kLayer, kCellPlain);
    EXPECT_THAT(Drawn(), ::testing::ElementsAre(row.m_pIcon->GetSprite(), row.m_pFrame->GetSprite(),
                                                row.m_pRealIcon->GetSprite()));
    EXPECT_EQ(row.m_pFrame->m_sW, 16) << "the small icon's frame";
}

TEST_F(ItemRows, AnIdOutsideTheItemTableMakesAnEmptyCell) {
    for (int id : {0, 26000, 65535}) {
        const ItemInstance slot = Slot(id, 9, kLook);
        // The list counts everything and an override is given, so an item with a valid id would
        // show a count here. The empty cell must ignore both.
        SListBoxIconItem row(&slot, 0, kContainerCountAll, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, 3);
        EXPECT_EQ(row.m_pIcon, nullptr) << id;
        EXPECT_EQ(row.m_pCount, nullptr);
        EXPECT_STREQ(row.GetText(), "");
        // Even drawn as the selected cell, it adds no record to the layer.
        row.DrawCell(container().m_Layers, 0, 0, kLayer, kCellSelected);
        EXPECT_TRUE(Drawn().empty());
        RowDragSource source;
        EXPECT_FALSE(GetRowDragSource(&row, &source)) << "nothing to drag";
    }
    // With a null list the index goes to the own bag, so it has to be checked on both ends: -1 and
    // 80 lie just outside 0 to 79.
    SListBoxIconItem negative(nullptr, -1, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(negative.m_pIcon, nullptr);
    SListBoxIconItem past_the_bag(nullptr, 80, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(past_the_bag.m_pIcon, nullptr) << "the own bag has 80 slots";
}

// A mark wins over everything else, then comes red for an item that cannot be used, and then the
// grey of a cell that is not selected.
TEST_F(ItemRows, CellColoursFollowTheMarkTheSelectionAndWhetherTheItemCanBeUsed) {
    own->Bag[0] = Slot(kBounded);
    own->Bag[1] = Slot(kPlain);
    auto* grid = Add(new SGridBox(2, 1, 100, 100, 94, 47));
    // With the selection on cell 1, the scroll in cell 0 is an unselected cell and the ring the
    // selected one, so one Draw() shows both.
    grid->m_bSelectionMode = 1;
    grid->m_nSelected = 1;
    auto* scroll = new SListBoxIconItem(nullptr, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    auto* ring = new SListBoxIconItem(nullptr, 1, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    // The grid takes over both cells; the tests keep the pointers just to look at them.
    grid->AddIcon(scroll);
    grid->AddIcon(ring);

    struct Case {
        int level;
        int mark;
        uint32_t scroll_colour;
    } cases[] = {
        {28, kMarkNone, 0xFFFF0000},  // level field 28 (level 29) is below 30: red
        {29, kMarkNone, 0xFFAAAAAA},  // level 30 may use it: greyed as an unselected cell
        {28, kMarkCyan, 0xFF00FFFF}, {29, kMarkRed, 0xFFFF0000}, {29, kMarkDark, 0xAA444444},
    };
    for (const Case& c : cases) {
        // The field is one below the level it stands for, so 28 is level 29 and fails the required
        // 30, while 29 passes.
        own->sLevel = static_cast<int16_t>(c.level);
        // The row stores whether the item can be used, so a new level has no effect on the colour
        // until this is called.
        scroll->UpdateUsable(nullptr);
        SetIconRowMark(scroll, c.mark);
        EXPECT_EQ(GetIconRowMark(scroll), c.mark);
        ClearLayers();
        container().Draw();
        EXPECT_EQ(scroll->m_pIcon->GetSprite()->dwColor, c.scroll_colour) << c.level << " " << c.mark;
        EXPECT_EQ(ring->m_pIcon->GetSprite()->dwColor, 0xFFFFFFFFu) << "the selected cell";
        // The cell starts 5 pixels left of the grid's edge and the icon 4 pixels inside the cell:
        // 100 - 5 + 4 = 99.
        EXPECT_EQ(scroll->m_pIcon->GetSprite()->fX, 100 - 5 + 4) << "at the cell, the icon 4 pixels in";
        EXPECT_EQ(scroll->m_pIcon->GetSprite()->fWidth, 42);
    }
    SetIconRowMark(scroll, kMarkNone);
    // Keeps the record for the end of the test, because the next lines turn the lower bound into
    // an upper one.
    const ItemRecord max_bound = g_ItemList[kBounded];
    g_ItemList[kBounded].sReqLevel = 0;
    g_ItemList[kBounded].nMaxUseLevel = 20;
    // The field 20 means level 21, one above the highest allowed level of 20.
    own->sLevel = 20;
    scroll->UpdateUsable(nullptr);
    EXPECT_EQ(scroll->m_bUnusable, 1) << "level 21 is above the highest level of use";
    g_ItemList[kBounded] = max_bound;
}

TEST_F(ItemRows, StateWordsAndTheDurabilityBitMakeAnItemUnusableOrBroken) {
    ItemInstance worn = Slot(kWorn);
    // Bit 15 locks the item. The rest of the word is not 0, so the item does not count as broken
    // at the same time.
    item_fields::SetWord(worn, 18, 0x8001);
    SListBoxIconItem locked(&worn, 0, kContainerShopList, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(locked.m_bUnusable, 1) << "bit 15 of the state word";
    EXPECT_EQ(locked.m_bBroken, 0u);

    // A word of 0 marks a breakable item as broken. Slot() leaves this word at 0 as well, so a
    // test that needs this item whole has to set it.
    item_fields::SetWord(worn, 18, 0);
    SListBoxIconItem broken(&worn, 0, kContainerShopList, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(broken.m_bBroken, 1u) << "a state word of 0";
    broken.DrawCell(container().m_Layers, 10, 20, kLayer, kCellPlain);
    // The overlay uses the frame control again: it is switched to image set 360 and made as large
    // as the icon.
    const UISprite* overlay = broken.m_pFrame->GetSprite();
    EXPECT_EQ(overlay->nImageSet, 360);
    EXPECT_EQ(overlay->fWidth, 42);
    EXPECT_EQ(overlay->dwColor, 0xFFFFFFFFu);
    EXPECT_THAT(Drawn(), ::testing::ElementsAre(broken.m_pIcon->GetSprite(), overlay));
    ClearLayers();
    // Draws the same row in the other way, to show that neither call puts the ordinary frame back.
    broken.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_EQ(broken.m_pFrame->GetSprite()->nImageSet, 360) << "kept for the row's life";

    // Changes the ring into a fixed item of kind 21, which falls in the range of kinds that are
    // judged by a bit and not by the state word.
    ItemRecord& marked = Item(kPlain, "Ring", 21, 106);
    marked.byNoRefine = 1;
    ItemInstance ring = Slot(kPlain);
    // 3 is binary 11, so bit 0 is set and the item cannot be used.
    ring.byDurability = 3;
    SListBoxIconItem flagged(&ring, 0, kContainerShopList, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_EQ(flagged.m_bUnusable, 1) << "kinds 19 to 23: bit 0 of byte 14";
}

TEST_F(ItemRows, SetCountPlacesTheTextAt23AndRemovesItBelowTwo) {
    const ItemInstance slot = Slot(kStack, 2);
    SListBoxIconItem row(&slot, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    // Two digits are 16 pixels wide and the right edge stays at 40, so the text starts at 24. It
    // sits at 23 here, lower than the 14 that the constructor uses.
    row.SetCount(12);
    ASSERT_NE(row.m_pCount, nullptr);
    EXPECT_STREQ(row.m_pCount->GetText(), "12");
    EXPECT_EQ(row.m_pCount->m_sX, 24);
    EXPECT_EQ(row.m_pCount->m_sY, 23);
    // A count below two deletes the text and leaves a null pointer, so m_pCount has to be read
    // again after each call.
    row.SetCount(1);
    EXPECT_EQ(row.m_pCount, nullptr);
}

TEST_F(ItemRows, NamedListsShowTheBestRefineOfTheItemInTheBag) {
    // A bag page counts as usable when its page slot holds an item. Slot 2 is on page 0, slot 25
    // on page 1.
    own->BagPage[0].wItemId = 1;  // page 0 usable
    own->Bag[2] = Slot(kPlain);
    // The refine level is in the upper four bits: 0x30 gives 3. The ring on page 1 would give 7,
    // so " + 3" proves that the higher one was passed over for its page.
    own->Bag[2].byRefine = 0x30;
    own->Bag[25] = Slot(kPlain);
    own->Bag[25].byRefine = 0x70;  // page 1 is not usable
    const ItemInstance slot = Slot(kPlain);
    SListBoxIconItem named(&slot, 0, kContainerNamedA, 0xFFFF0000, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_STREQ(named.GetText(), "Ring + 3");
    named.Draw(container().m_Layers, 10, 20, kLayer, 0);
    // The sum is 62: the row at 10, the text's usual 14, the 30 of a named list and the inset of
    // 8.
    EXPECT_EQ(named.m_TextSprite.fX, 10 + 14 + 30 + 8) << "30 further right, then the text's own inset";
    EXPECT_EQ(named.m_pIcon->GetSprite()->dwColor, 0xFFFF3333u) << "a red row tints its icon";

    // With this field set the name stays bare, although the refined ring is still in the bag.
    g_ItemList[kPlain].byField426 = 1;
    SListBoxIconItem no_suffix(&slot, 0, kContainerNamedB, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_STREQ(no_suffix.GetText(), "Ring");
    SListBoxIconItem plain_list(&slot, 0, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    EXPECT_STREQ(plain_list.GetText(), "Ring");
}

TEST_F(ItemRows, ThePreviewCellDrawsInItsOwnSizeAndColour) {
    const ItemInstance slots[2] = {Slot(kPlain), Slot(kStack, 8)};
    // Index 1 picks the second slot, which holds the stack of 8, so a count would be due if this
    // were an ordinary cell.
    SListBoxIconItem preview(kContainerShopList, slots, 1, 30, 30, 0xAAFFFFFF);
    EXPECT_STREQ(preview.GetText(), "Potion");
    EXPECT_EQ(preview.m_pCount, nullptr) << "a preview has no count";
    preview.m_nValue = 1;
    // An ordinary cell would turn grey in this state; the preview keeps the colour and the 30
    // pixels from its constructor.
    preview.DrawCell(container().m_Layers, 0, 0, kLayer, kCellUnselected);
    EXPECT_EQ(preview.m_pIcon->GetSprite()->fWidth, 30);
    EXPECT_EQ(preview.m_pIcon->GetSprite()->dwColor, 0xAAFFFFFFu);
}

TEST_F(ItemRows, DraggingACellCarriesItsContainerSlotAndIcon) {
    own->Bag[7] = Slot(kStack, 3);
    SListBoxIconItem row(nullptr, 7, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 44, 44, -1);
    // The cursor reads the drag data out of the row: the container becomes the drag kind and the
    // bag index the drag slot, while the icon and the name are shown beside the mouse.
    EXPECT_EQ(g_pCursor->SetDragIcon(&row), 1);
    EXPECT_EQ(g_pCursor->m_nDragKind, kContainerBag);
    EXPECT_EQ(g_pCursor->m_nDragSlot, 7);
    EXPECT_EQ(g_pCursor->m_IconSprite.nFrame, 101);
    EXPECT_STREQ(g_pCursor->m_DragText.GetText(), "Potion");
    // The fixture's TearDown() does not end a drag on the global cursor, so the test does it.
    g_pCursor->StopDragging();
}

TEST_F(ItemRows, GesturesAndCheckBoxesShowTheirFrame) {
    // The gesture and check-box checks need this image set to exist before the rows are made.
    AddImage(215, {17, 17});
    SListBoxEmotionItem gesture(6);
    EXPECT_EQ(gesture.m_nKind, kControlKindEmotionRow);
    gesture.Draw(container().m_Layers, 10, 20, kLayer, 1);
    EXPECT_THAT(Drawn(), ::testing::ElementsAre(gesture.m_pGesture->GetSprite()));
    EXPECT_EQ(gesture.m_pGesture->GetSprite()->nFrame, 6);
    // The picture stands 4 pixels inside the row, which starts at 10.
    EXPECT_EQ(gesture.m_pGesture->GetSprite()->fX, 14);
    ClearLayers();

    SListBoxCheckItem check("Hide helmet", 3, 0, 0, 0, 120, 16);
    EXPECT_EQ(check.m_nKind, kControlKindListRow);
    EXPECT_EQ(check.m_pCheckBox->GetSprite()->nFrame, 0);
    // SetState() changes the stored state and the box's frame together, so frame 0 is the empty
    // box and frame 1 the ticked one.
    check.SetState(!check.m_sState);
    EXPECT_EQ(check.m_sState, 1);
    EXPECT_EQ(check.m_pCheckBox->GetSprite()->nFrame, 1);
    check.Draw(container().m_Layers, 10, 20, kLayer, 0);
    ASSERT_FALSE(Drawn().empty());
    EXPECT_EQ(Drawn().front(), check.m_pCheckBox->GetSprite()) << "the box first";
    // The text leaves 20 pixels for the box and adds its own inset: 10 + 20 + 8 = 38.
    EXPECT_EQ(check.m_TextSprite.fX, 10 + 20 + 8);
}

// ---- key names ----

TEST(KeyNames, TheTableNamesKeysAndSaysWhichMayBeBound) {
    // This test has no fixture, so it fills the string table with indices itself and empties it at
    // the end.
    for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
    // Modifier 1 adds no prefix, 2 adds Alt, 3 Ctrl and 4 Shift. The short form cuts the prefix to
    // one letter, and "T1344" is the text for no key.
    struct Case {
        int modifier, key, short_form;
        const char* name;
        int bindable;
    } cases[] = {
        {2, 115, 0, "Alt+F4", 0},
        {2, 115, 1, "A+F4", 0},
        {2, 116, 0, "Alt+F5", 1},
        {3, 86, 0, "Ctrl+V", 0},
        {3, 86, 1, "C+V", 0},
        {4, 65, 0, "Shift+A", 1},
        {3, 49, 1, "C+1", 1},
        {1, 101, 0, "Numpad 5", 0},
        {3, 101, 0, "Ctrl+Numpad 5", 1},
        {1, 101, 1, "N5", 0},
        {0, 65, 0, "T1344", 0},
        {1, 45, 0, "-", 1},  // Insert, by the character rule
        {1, 42, 0, "*", 1},
        {1, 17, 0, "Ctrl", 0},
        {4, 16, 0, "Shift", 1},
        {3, 162, 0, "Left Ctrl", 1},
        {1, 144, 0, "Num Lock", 0},
        {3, 91, 0, "Ctrl+Left Windows", 0},
        {1, 188, 0, "Comma", 1},
        {1, 188, 1, ",", 1},
        {4, 192, 0, "Shift+`", 1},
        {1, 220, 0, "\\", 1},
        {1, 125, 0, "F14", 1},
        {1, 32, 1, "Space", 1},
        {1, 200, 0, "T1344", 0},  // not a key
        {0xFF, 65, 0, "A", 1},    // an unknown modifier has no prefix
        {7, 49, 0, "1", 1},
    };
    for (const Case& c : cases) {
        char name[64];
        // The modifier is in the bits above the key's eight: Alt+F4 is 2 * 256 + 115 = 627.
        const uint32_t code = static_cast<uint32_t>(c.modifier << 8 | c.key);
        // The return value says whether the combination may be bound, and the name is written
        // either way, so a caller can show a key that it refuses.
        EXPECT_EQ(GetKeyName(code, name, c.short_form, sizeof(name)), c.bindable) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    // Room for three characters and the end mark. The full name goes on after "Alt", and the cut
    // has to leave a terminated text.
    char tiny[4];
    GetKeyName(2 << 8 | 33, tiny, 0, sizeof(tiny));
    EXPECT_STREQ(tiny, "Alt") << "cut to the buffer";
    // Without a buffer the function returns 0, even for a key such as "A".
    EXPECT_EQ(GetKeyName(1 << 8 | 65, nullptr, 0, 10), 0);
    std::memset(StrDefTable, 0, sizeof(StrDefTable));
}

TEST_F(ItemRows, TheKeyBindingLineShowsTheActionAndItsKey) {
    AddImage(300, {299, 299});
    AddImage(301, {90, 90});
    // The code is Shift with the key 65, 4 * 256 + 65 = 1089. The row keeps it as the stored code
    // and shows its name.
    SListBoxUIHotKeyItem bound(3, 4 << 8 | 65, 400, 20);
    EXPECT_STREQ(bound.m_pActionText->GetText(), "T1257");
    EXPECT_STREQ(bound.m_pKeyText->GetText(), "Shift+A");
    EXPECT_EQ(bound.m_pKeyText->m_Font.dwTextColor, 0xFFF5D554u);
    EXPECT_EQ(bound.m_dwKeyCode, static_cast<uint32_t>(4 << 8 | 65));

    // 0xFF as the modifier means that no key is chosen. The call returns 1 and the line changes
    // its text, colour and background, but the binding made before is kept.
    EXPECT_EQ(bound.SetKey(0xFF00 | 66), 1);
    EXPECT_STREQ(bound.m_pKeyText->GetText(), "T1345");
    EXPECT_EQ(bound.m_pKeyText->m_Font.dwTextColor, 0xFFDB3232u);
    EXPECT_EQ(bound.m_dwKeyCode, static_cast<uint32_t>(4 << 8 | 65)) << "no key keeps the stored code";
    EXPECT_EQ(bound.m_pKeyText->m_BackgroundSprite.nFrame, 1);
    // A plain numpad key may not be bound: the call returns 0 and the name turns grey, yet it is
    // still shown.
    EXPECT_EQ(bound.SetKey(1 << 8 | 101), 0);
    EXPECT_EQ(bound.m_pKeyText->m_Font.dwTextColor, 0xFF888888u);
    EXPECT_EQ(bound.m_pKeyText->m_BackgroundSprite.nFrame, 0);

    // Moving the mouse over the line leaves the name in place; releasing the left button starts
    // the wait for a new key.
    EXPECT_EQ(bound.OnMouse(kMouseMove, 0, 5, 5), kMouseTaken);
    EXPECT_STREQ(bound.m_pKeyText->GetText(), "Numpad 5");
    EXPECT_EQ(bound.OnMouse(kLeftButtonUp, 0, 5, 5), kMouseTaken);
    EXPECT_STREQ(bound.m_pKeyText->GetText(), "T1345") << "waiting for a key";
    EXPECT_EQ(bound.m_pKeyText->m_Font.dwTextColor, 0xFFFF8888u);

    // The texts do not run on in one row: action 3 is 1254 + 3 and 50 is 1254 + 50, then 51 to 58
    // are at 2029 plus the action, and 59 is at 1246 + 59. The cases stand at the ends of these
    // ranges.
    for (auto [action, text] : {std::pair{50, "T1304"}, {51, "T2080"}, {58, "T2087"}, {59, "T1305"}}) {
        SListBoxUIHotKeyItem line(action, 0, 400, 20);
        EXPECT_STREQ(line.m_pActionText->GetText(), text) << action;
        // A code of 0 has no key, so the line shows the text for that.
        EXPECT_STREQ(line.m_pKeyText->GetText(), "T1344");
    }
}

// ---- hot-key cells ----

class HotKeyCells : public ItemRows {
protected:
    void SetUp() override {
        ItemRows::SetUp();
        // Made after the base SetUp() and removed before the base TearDown(), so it lives inside
        // the time in which the fixture's objects exist.
        input = std::make_unique<EventTranslator>();
        // The skill sets are looked up by the character's name, so it has to be set before a test
        // asks for one.
        std::snprintf(own->szName, sizeof(own->szName), "Ana");
        // This field is the icon's frame. The last three digits of the id make it easy to trace:
        // skill 1921 shows frame 921.
        for (int id : {1921, 3841, 5765, 5865, 5965, 77}) g_SkillData[id].nField0 = id % 1000;
    }
    void TearDown() override {
        input.reset();
        for (int id : {1921, 3841, 5765, 5865, 5965, 77}) g_SkillData[id] = SkillRecord{};
        ItemRows::TearDown();
    }
    // Writes one 32-bit word of the bar into the character's record. The copy goes by bytes from
    // the start of the field, so slot 3 begins at byte 12.
    void SetOwnWord(int slot, uint32_t word) {
        std::memcpy(reinterpret_cast<uint8_t*>(own->SkillPreset) + 4 * slot, &word, sizeof(word));
    }

    std::unique_ptr<EventTranslator> input;
};

TEST_F(HotKeyCells, BarCellsReadTheCharactersWordsTheSkillSetAndTheBattleSet) {
    own->Bag[0] = Slot(kPlain, 0, kLook);
    // Slot 600 does not exist in the bag, so the cell falls back to slot 0, where the ring with
    // the cloak's look lies.
    SetOwnWord(0, PackHotKeySlot(1, 600));
    SListBoxHotKeyItem bag(0, kHotKeyBarCell);
    EXPECT_EQ(bag.m_dwKind, kHotKeyBagItem);
    EXPECT_EQ(bag.m_dwId, 0u) << "a bag slot above 79 reads slot 0";
    ASSERT_NE(bag.m_pIcon, nullptr);
    EXPECT_EQ(bag.m_pIcon->GetSprite()->nFrame, 140) << "the slot's look";
    EXPECT_EQ(bag.m_pIcon->GetSprite()->bShowWhenHidden, 1);
    EXPECT_EQ(bag.m_pCount, nullptr);
    EXPECT_EQ(bag.m_pFrame->GetSprite()->nImageSet, 544);

    const int set = input->FindSkillSet("Ana");
    // Cell 26 of the bar reads slot 2 of the skill set, 24 lower, and not a word of the
    // character's own.
    input->m_SkillSets[set].dwSlot[2] = PackHotKeySlot(4, 33);
    SListBoxHotKeyItem action(26, kHotKeyBarCell);
    EXPECT_EQ(action.m_dwKind, kHotKeyAction);
    EXPECT_EQ(action.m_pIcon->GetSprite()->nImageSet, 7);
    EXPECT_EQ(action.m_pIcon->GetSprite()->nFrame, 33);

    const int battle = input->FindBASkillSet("Ana");
    input->m_BASkillSets[battle].dwSlot[5] = PackHotKeySlot(2, 77);
    // Slot 0 gets an item as well, so the fallback of cell 40 further down can be told from the
    // skill in slot 5.
    input->m_BASkillSets[battle].dwSlot[0] = PackHotKeySlot(6, kStack);
    // The mode is read when a cell is made: cell 5 now takes its word from the battle set and not
    // from the character.
    input->m_bBattleHotKeyMode = 1;
    SListBoxHotKeyItem from_battle(5, kHotKeyBarCell);
    EXPECT_EQ(from_battle.m_dwKind, kHotKeySkill);
    EXPECT_EQ(from_battle.m_dwId, 77u);
    EXPECT_EQ(from_battle.m_dwSlotWord, PackHotKeySlot(2, 77));
    SListBoxHotKeyItem outside(40, kHotKeyBarCell);
    EXPECT_EQ(outside.m_dwKind, kHotKeyItem) << "a slot past 31 reads slot 0";
    // The constructor makes the count's control, right-aligned, but the number is supplied later
    // from outside the cell.
    ASSERT_NE(outside.m_pCount, nullptr) << "a counted item's count, filled by the bar";
    EXPECT_EQ(outside.m_pCount->m_sW, 25);
    EXPECT_EQ(outside.m_pCount->m_byAlignment, kAlignRight);
    input->m_bBattleHotKeyMode = 0;
}

TEST_F(HotKeyCells, SkillCellsAndSpecialEntries) {
    // The rows show that the count depends on the family and the skill, and that an id past the
    // table falls back to skill 0, whose frame is 0.
    struct Case {
        int family;
        uint32_t word;
        bool count;
        int icon;
    } cases[] = {
        {2, PackHotKeySlot(2, 1921), true, 921},   // family 2's first skill
        {4, PackHotKeySlot(2, 3841), false, 841},  // family 4: no count
        {2, PackHotKeySlot(2, 12000), false, 0},   // past the skill table: skill 0
    };
    for (const Case& c : cases) {
        // The family is the class divided by ten, so 20 stands for family 2.
        own->cClass = static_cast<int8_t>(c.family * 10);
        SetOwnWord(3, c.word);
        SListBoxHotKeyItem cell(3, kHotKeyBarCell);
        EXPECT_EQ(cell.m_pCount != nullptr, c.count) << c.word;
        ASSERT_NE(cell.m_pIcon, nullptr);
        EXPECT_EQ(cell.m_pIcon->GetSprite()->nImageSet, 6);
        EXPECT_EQ(cell.m_pIcon->GetSprite()->nFrame, c.icon);
    }
    g_ItemList[4350 + 3].sIcon = 55;
    SetOwnWord(4, PackHotKeySlot(1, 515));
    // A bag word from 512 on is a special entry and not a slot: 515 - 512 = 3 leads to item 4350 +
    // 3, whose icon was set to 55 above.
    SListBoxHotKeyItem special(4, kHotKeyBarCell);
    ASSERT_NE(special.m_pIcon, nullptr);
    EXPECT_EQ(special.m_pIcon->GetSprite()->nFrame, 55) << "item first base + 3";
    ASSERT_NE(special.m_pCount, nullptr);
    EXPECT_STREQ(special.m_pCount->GetText(), "0");
    g_ItemList[4350 + 3] = ItemRecord{};
    // The same sum for another entry: 552 - 512 = 40, and 4350 + 40 = 4390. Entry 592 lies past
    // the range and gives 0, which is no item.
    EXPECT_EQ(SpecialEntryItem(552), 4390);
    EXPECT_EQ(SpecialEntryItem(592), 0);

    SetOwnWord(5, PackHotKeySlot(3, 9));
    SListBoxHotKeyItem kind3(5, kHotKeyBarCell);
    EXPECT_EQ(kind3.m_pIcon, nullptr) << "kind 3 shows nothing";
}

TEST_F(HotKeyCells, PranCellsTakeTheFamilysSkillsAndTheSelectedCellPulses) {
    // The three families have their skills 100 apart, and cell 5 takes the one that ends in 5.
    // Another family has none and gives skill 0.
    for (auto [family, id] : {std::pair{6, 5765}, {7, 5865}, {8, 5965}, {5, 0}}) {
        g_pObjectManager->m_PranRecord.cClass = static_cast<int8_t>(family * 10);
        SListBoxHotKeyItem cell(5, kPranBarCell);
        EXPECT_EQ(cell.m_dwKind, kHotKeySkill);
        EXPECT_EQ(cell.m_dwId, static_cast<uint32_t>(id)) << family;
        // On the Pran bar the word is just the cell's index, not a packed kind and id.
        EXPECT_EQ(cell.m_dwSlotWord, 5u);
        EXPECT_EQ(cell.m_pFrame, nullptr) << "no frame on the Pran bar";
        EXPECT_EQ(cell.m_pIcon->GetSprite()->bShowWhenHidden, 0);
    }
    SListBoxHotKeyItem cell(5, kPranBarCell);
    cell.DrawCell(container().m_Layers, 100, 200, kLayer, kCellSelected);
    EXPECT_EQ(cell.m_pIcon->GetSprite()->nType, 14u);
    ASSERT_TRUE(WasDrawn(cell.m_Highlight));
    // The highlight is shifted by 4 to the right and 9 up from the cell at (100, 200), the same as
    // on the mount cells.
    EXPECT_EQ(cell.m_Highlight.fX, 104);
    EXPECT_EQ(cell.m_Highlight.fY, 191);
    EXPECT_EQ(cell.m_Highlight.nFrame, 1);
    // The alpha swells from 127 to 254 and back every two seconds of the game time.
    const uint32_t first = cell.m_Highlight.dwColor >> 24;
    EXPECT_GE(first, 127u);
    EXPECT_LE(first, 254u);
    // A step of 0 reads the time without moving it.
    const DWORD now = Tick(0);
    // Brings the time to 1000 past a multiple of 2000, the middle of the swell. The added 2000
    // keeps the step positive: with a remainder of 1999 it is 1000 - 1999 + 2000 = 1001.
    Tick(1000 - now % 2000 + 2000);
    cell.DrawCell(container().m_Layers, 100, 200, kLayer, kCellSelected);
    EXPECT_EQ(cell.m_Highlight.dwColor, 0xFEFFFFFFu) << "the top of the swell";
    // The highlight from the last draw is still in the layer, so it has to go before its absence
    // can be checked.
    ClearLayers();
    cell.DrawCell(container().m_Layers, 100, 200, kLayer, kCellPlain);
    EXPECT_FALSE(WasDrawn(cell.m_Highlight));

    // This constructor takes the kind and the id directly, without reading a slot. The cell is
    // marked as part of a set and drawn smaller.
    SListBoxHotKeyItem small(77, kHotKeySkill, 77, kHotKeyBarCell);
    EXPECT_EQ(small.m_sFromSet, 1);
    EXPECT_EQ(small.m_dwSlotWord, 77u);
    EXPECT_EQ(small.m_pIcon->m_sW, 33);
    EXPECT_EQ(small.m_pFrame->m_sW, 38);
    CellCooldownKey key;
    // The key carries the id and the set mark on to the cool-down lookup, which treats a skill of
    // a set differently from a bar cell.
    ASSERT_TRUE(GetCellCooldownKey(&small, &key));
    EXPECT_EQ(key.nKind, kControlKindHotKeyRow);
    EXPECT_EQ(key.dwId, 77u);
    EXPECT_EQ(key.sFromSet, 1);
}

TEST_F(HotKeyCells, MountCellsKeepTheirSkillAndFlagsInRange) {
    // Values out of range become 0 one by one: 12000 is past the skill table, -5 and -1 are
    // negative, and 2 is above the highest flag value.
    for (auto [skill, flags, kept_skill, kept_flags] :
         {std::tuple{77, 1, 77, 1}, {12000, 2, 0, 0}, {-5, -1, 0, 0}}) {
        SListBoxMountHotKeyItem cell(skill, flags);
        EXPECT_EQ(cell.m_nKind, kControlKindMountHotKeyRow);
        EXPECT_EQ(cell.m_sSkillId, kept_skill);
        EXPECT_EQ(cell.m_sFlags, kept_flags);
        EXPECT_EQ(cell.m_pIcon->GetSprite()->bShowWhenHidden, 1);
        EXPECT_EQ(cell.m_pFrame->GetSprite()->bShowWhenHidden, 1);
    }
    SListBoxMountHotKeyItem cell(77, 0);
    cell.DrawCell(container().m_Layers, 10, 20, kLayer, kCellSelected);
    // The highlight lies between the icon and the frame, so the frame's border stays visible on a
    // selected cell.
    EXPECT_THAT(Drawn(), ::testing::ElementsAre(cell.m_pIcon->GetSprite(), &cell.m_Highlight,
                                                cell.m_pFrame->GetSprite()));
    EXPECT_EQ(cell.m_Highlight.fX, 14);
    EXPECT_EQ(cell.m_Highlight.fY, 11);
}

}  // namespace
}  // namespace ui_test
