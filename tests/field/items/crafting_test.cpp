// The crafting window: the catalogue's pages, the material panel, the order and its acceptance
// up to the crafting request the scripted peer receives, and the recipe window's materials.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/crafting_records.h"
#include "field/items/item_fixture.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

// Calls the scene's crafting and recipe methods directly, on controls created under the ids the
// scene looks up. A tab builds the catalogue from the global make table, choosing an entry fills
// the material panel, and ordering goes through the message box to either a timed action or the
// amount dialog. Each step works on the state the one before it left, so tests keep the order tab,
// entry, order. The recipe window is apart from this: it starts from a bag slot.
constexpr int kSecondTabFirst = 4630;
constexpr int kMaterialA = 500;
constexpr int kMaterialB = 501;

class CraftingTest : public ItemTest {
protected:
    // The base comes first here and last in TearDown, because the helpers that add controls and
    // records rely on its fixture.
    void SetUp() override {
        ItemTest::SetUp();
        Window(13153);
        for (int id : {13163, 13164, 13165, 13175, 13176, 13177, 13178, 13208, 13209, 13210, 13211}) List(id);
        // One grid for each catalogue page, 6 by 4, so a page holds 24 entries.
        for (int k = 0; k < 3; ++k) grids[k] = AddControl(new SGridBox(6, 4, 0, 0, 282, 188), 13166 + k);
        for (int id : {13157, 13158, 13159, 13171, 13181, 13187, 13192, 13214}) Text(id);
        // These start hidden, so a test can tell that the scene showed them.
        for (int id : {13173, 13174, 13183, 13184, 13185, 13201, 13206, 13207, 13216}) Window(id, false);
        Usable(kMaterialA, 60);
        Usable(kMaterialB, 60);
        Record().sLevel = 10;
    }
    void TearDown() override {
        // Rows left in these global tables would turn up in the next test's catalogue.
        std::memset(g_MakeItems, 0, sizeof(g_MakeItems));
        std::memset(g_Recipe, 0, sizeof(g_Recipe));
        ItemTest::TearDown();
    }
    // A makeable item: an icon, a price and its materials (id, count pairs).
    MakeItemRecord& Makeable(int nId, int nPrice, std::initializer_list<std::pair<int, int>> materials) {
        Item(nId, 1).sIcon = 7;
        MakeItemRecord& make = g_MakeItems[nId];
        make.nShownValue = nPrice;
        int k = 0;
        for (const auto& [id, count] : materials) {
            make.sMaterial[k] = static_cast<int16_t>(id);
            // The increment moves both arrays on together: the pair {500, 3} becomes sMaterial[0]
            // = 500 and byCount[0] = 3. The list must fit the record's arrays, as nothing checks
            // it.
            make.byCount[k++] = static_cast<uint8_t>(count);
        }
        return make;
    }
    // The cast is unchecked, so the id must belong to a text; ListAt gives null for another kind
    // of control.
    std::string TextAt(int nId) { return static_cast<SText*>(s->ControlById(nId))->GetText(); }
    SListBox* ListAt(int nId) { return dynamic_cast<SListBox*>(s->ControlById(nId)); }
    void SelectTab(int nTab) { s->OnItemWindowButton13188(13188 + nTab); }

    SGridBox* grids[3] = {};
};

TEST_F(CraftingTest, TheTwentyFifthEntryOpensTheSecondPage) {
    for (int id = kSecondTabFirst; id < kSecondTabFirst + 30; ++id) Makeable(id, 10, {{kMaterialA, 1}});
    // Were this entry listed, the second grid would hold 7 icons instead of 6.
    Item(kSecondTabFirst + 30, 1).sIcon = 7;  // an icon but nothing to make it from
    SelectTab(1);
    EXPECT_EQ(grids[0]->m_nIconCount, 24);
    EXPECT_EQ(grids[1]->m_nIconCount, 6);
    EXPECT_EQ(TextAt(13171), "1 / 2");
    // Pages count from 0 here and from 1 in the text.
    EXPECT_EQ(s->m_nCraftLastPage, 1);

    s->TurnCraftPage(13170);
    EXPECT_EQ(s->m_nCraftPage, 1);
    EXPECT_EQ(grids[0]->m_bVisible, 0);
    EXPECT_NE(grids[1]->m_bVisible, 0);
    s->TurnCraftPage(13170);
    EXPECT_EQ(s->m_nCraftPage, 1) << "the last page stops";

    // A mark set by hand on the first page, to see the choice on the second page clear it.
    grids[0]->m_nSelected = 3;
    s->SelectCraftEntry(1, 0);
    // The index runs on across pages: page 1 * 24 + cell 0 = 24.
    EXPECT_EQ(s->m_nCraftListIndex, 24);
    EXPECT_EQ(g_pObjectManager->m_CraftList[24].wItemId, kSecondTabFirst + 24);
    EXPECT_EQ(grids[0]->m_nSelected, -1) << "the other pages lose their marks";

    // An empty cell, or any cell while a timed action runs, selects nothing.
    s->SelectCraftEntry(1, 10);
    EXPECT_EQ(s->m_nCraftListIndex, 24);
    // Any start time but zero counts as a running action. Cell 2 of the first page is filled, so
    // only the action can refuse it.
    s->m_dwTimedActionStart = 1;
    s->SelectCraftEntry(0, 2);
    EXPECT_EQ(s->m_nCraftListIndex, 24);
}

TEST_F(CraftingTest, TheMaterialPanelCountsPagesAndHeldMaterials) {
    // Seven materials against six to a page, in two lists of three, so the last one needs a second
    // page.
    Makeable(kSecondTabFirst, 250,
             {{kMaterialA, 3},
              {kMaterialB, 1},
              {kMaterialB, 1},
              {kMaterialB, 1},
              {kMaterialB, 1},
              {kMaterialB, 1},
              {kMaterialB, 1}});
    g_MakeItems[kSecondTabFirst].byShownLevel = 11;
    Bag(0, kMaterialA).wCount = 2;
    SelectTab(1);
    s->SelectCraftEntry(0, 0);
    EXPECT_EQ(TextAt(13181), "1 / 2");
    EXPECT_EQ(s->m_nCraftMaterialPages, 2);
    EXPECT_EQ(TextAt(13187), "250 ");
    // The text shows the stored level plus one: 11 reads 12.
    EXPECT_EQ(TextAt(13192), "12");
    EXPECT_EQ(static_cast<SText*>(s->ControlById(13192))->m_Font.dwTextColor, 0xFFFF0000u)
        << "level 10 is below 11";
    ASSERT_EQ(ListAt(13175)->m_sCount, 3);
    EXPECT_EQ(ListAt(13177)->m_sCount, 1) << "the seventh material opens the second page's first row";
    auto* first = static_cast<SText*>(ListAt(13175)->GetItem(0));
    // Held over needed; 2 of 3 is too few, hence the red.
    EXPECT_EQ(std::string(first->GetText()), "2/3");
    EXPECT_EQ(first->m_Font.dwTextColor, 0xFFFF0000u);
    EXPECT_EQ(g_pObjectManager->m_CraftMaterials[6].wItemId, kMaterialB);

    s->TurnCraftMaterialPage(13180);
    EXPECT_EQ(TextAt(13181), "2 / 2");
    EXPECT_EQ(s->ControlById(13173)->m_bVisible, 0);
    EXPECT_NE(s->ControlById(13174)->m_bVisible, 0);

    // A category whose items have no materials lists nothing.
    s->SelectCraftCategory(1);
    EXPECT_EQ(grids[0]->m_nIconCount, 0);
    EXPECT_EQ(TextAt(13171), "1 / 1");
    EXPECT_EQ(TextAt(13187), "0");
    EXPECT_EQ(s->m_nCraftListIndex, -1);
}

TEST_F(CraftingTest, AnAcceptedOrderOnTheFirstTabSendsTheCraftingRequest) {
    constexpr int kArmour = 1660;
    Makeable(kArmour, 100, {{kMaterialA, 2}});
    Record().llMoney = 1000;
    // Exactly the materials of one make.
    Bag(0, kMaterialA).wCount = 2;
    s->m_pProgressWnd = Window(8337, false);
    SelectTab(0);
    s->SelectCraftEntry(0, 0);
    s->OrderCraftItem();
    // The purpose tells OnMessageBoxOk which question was answered, and the value carries the item
    // to craft.
    EXPECT_EQ(box->m_nPurpose, 13182);
    EXPECT_EQ(box->m_nValue, kArmour);
    s->OnMessageBoxOk();
    EXPECT_EQ(s->m_nTimedActionType, 13182);
    // The first tab does not ask for an amount; it starts a single make at once.
    EXPECT_EQ(s->m_nCraftAmount, 1);
    // One millisecond past the five seconds, when the request goes out.
    s->UpdateActionProgressBar(s->m_dwTimedActionStart + 5001);
    ExpectOne(0x302B, Body(24).At<int32_t>(12, kArmour).At<int32_t>(16, 1).At<int32_t>(20, 0));
}

TEST_F(CraftingTest, TheOtherTabsAskTheAmountUpToTheSmallestLimit) {
    Makeable(kSecondTabFirst, 100, {{kMaterialA, 2}});
    Item(kSecondTabFirst, 1).sMaxStack = 3;
    Bag(0, kMaterialA).wCount = 10;  // five makes
    const struct {
        int64_t money;
        int expected;
    } cases[] = {{250, 2}, {10000, 3}};
    for (const auto& c : cases) {
        Record().llMoney = c.money;
        SelectTab(1);
        s->SelectCraftEntry(0, 0);
        s->OrderCraftItem();
        s->OnMessageBoxOk();
        EXPECT_EQ(s->m_AmountDialog.nPurpose, 13182);
        EXPECT_EQ(s->m_AmountDialog.nMaximum, c.expected) << c.money;
        // Nothing runs until the amount has been given.
        EXPECT_EQ(s->m_nTimedActionType, 0);
    }
}

TEST_F(CraftingTest, TheRecipeWindowShowsTheRecipesMaterials) {
    constexpr int kScroll = 700;
    Item(kScroll, 1);
    // This flag makes the stack of 5 in slot 4 count as one, so the row reads 1/2 and not 5/2.
    Usable(kMaterialB, 60).byNoRefine = 1;
    RecipeRecord& recipe = g_Recipe[0];
    recipe.nItemId = kScroll;
    // Six materials fill one page exactly; the seventh added below opens the second.
    for (int k = 0; k < 6; ++k) {
        recipe.sMaterial[k] = static_cast<int16_t>(k == 0 ? kMaterialB : kMaterialA);
        recipe.nCount[k] = 2;
    }
    Bag(3, kScroll);
    Bag(4, kMaterialB).wCount = 5;
    s->m_nRecipeSlot = 3;
    // Shown first, so that the closing at the end is a real change.
    s->ControlById(13201)->Show(1);
    s->RefreshItemWindow13201();
    EXPECT_EQ(TextAt(13214), "1 / 1");
    EXPECT_EQ(std::string(static_cast<SText*>(ListAt(13208)->GetItem(0))->GetText()), "1/2")
        << "a one-value item counts once";
    EXPECT_EQ(ListAt(13209)->m_sCount, 3);

    recipe.sMaterial[6] = kMaterialA;
    recipe.nCount[6] = 1;
    s->RefreshItemWindow13201();
    EXPECT_EQ(TextAt(13214), "1 / 2");
    EXPECT_EQ(s->m_nRecipePages, 2);

    // Without a recipe for the item the window closes.
    recipe.nItemId = 0;
    s->RefreshItemWindow13201();
    EXPECT_EQ(s->ControlById(13201)->m_bVisible, 0);
}

}  // namespace
}  // namespace item_test
