// The premium shop's page build: eight goods a page in two columns, the ranges of the category 5
// sub-tabs, a search whose only hits are in disabled offer groups, the 1000 result ids of a search
// over every goods record, and the suggestions that start with the first typed byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/premium_record.h"
#include "field/core/field_scene_ab.h"
#include "field/windows/control_events.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"
#include "platform/win/win_types.h"
#include "ui/shop_rows.h"
#include "ui/text_rows.h"

namespace control_events_test {
namespace {

// Fills the global goods table with a few records, has the scene rebuild its shop page and reads
// the result from the two list boxes and the page text. Goods() writes a record that can be
// listed, the scene's tab, sub-tab, page and search fields choose what is shown, and
// RefreshPremiumShopPage applies them, so a changed field has no visible effect until the next
// refresh. Later tests reach the same code through the suggestions, the control events and the
// mouse. The table is shared by the whole program and is wiped both before and after each test.
class PremiumPageTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        left = List(17427);
        right = List(17428);
        // Sixteen rows are well above the four that a page puts in a column, so the counts in the
        // tests come from the paging and not from a full list.
        left->m_nCapacity = right->m_nCapacity = 16;
        page = Text(17431);
        Edit(20484);
        Window(20485, false);
        suggestions = List(20486);
        // The rows exist before anything is suggested; the suggestion test reads its marked-up
        // text from row 0 of this list.
        for (int k = 0; k < 10; ++k)
            suggestions->AddItem(new SListBoxColorItem(" ", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0, 1));
        std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
        std::memset(g_nPremiumValues, 0, sizeof(g_nPremiumValues));
        g_nCashShopSortKey = 1;
        g_bCashShopSortFlag = 1;
    }
    void TearDown() override {
        std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
        g_nCashShopSortKey = 0;
        PurposeTest::TearDown();
    }
    // The id is the index into the table. The record is returned by reference so that a test can
    // change one field afterwards, as the suggestion test does with the price.
    PremiumItemRecord& Goods(int id, const char* name, int group = 0) {
        PremiumItemRecord& record = g_PremiumItem[id];
        std::snprintf(record.szName, sizeof(record.szName), "%s", name);
        record.byField5 = 1;
        record.byField6 = 1;
        record.nPrice = 10;
        record.byField372 = static_cast<uint8_t>(group);
        return record;
    }
    int EntryOf(SListBox* list, int row) {
        // The cast's result is used unchecked, so the row must exist and hold a premium item;
        // tests assert the row count first where it may be in doubt.
        return dynamic_cast<SListBoxPremiumItem*>(list->GetItem(row))->m_nEntry;
    }

    SListBox* left = nullptr;
    SListBox* right = nullptr;
    SListBox* suggestions = nullptr;
    SText* page = nullptr;
};

// Goods go alternately left and right: 2001 left, 2002 right, 2003 left and so on. Eight fill the
// first page with four rows a side, and the ninth, 2009, starts the next page on the left.
TEST_F(PremiumPageTest, NineGoodsMakeTwoPagesAndTheSecondHoldsOneLeftRow) {
    char name[8];
    for (int k = 0; k < 9; ++k) {
        std::snprintf(name, sizeof(name), "G%d", k);
        Goods(2001 + k, name);
    }
    s->m_nCashShopTab = 2;
    s->RefreshPremiumShopPage();
    EXPECT_EQ(left->m_sCount, 4);
    EXPECT_EQ(right->m_sCount, 4);
    EXPECT_EQ(EntryOf(left, 0), 2001);
    EXPECT_EQ(EntryOf(right, 0), 2002);
    EXPECT_STREQ(page->GetText(), "1 / 2");
    // The stored page counts from 0 while the text counts from 1, so page 1 reads "2 / 2".
    s->m_nCashShopValues[0] = 1;
    s->RefreshPremiumShopPage();
    ASSERT_EQ(left->m_sCount, 1);
    EXPECT_EQ(right->m_sCount, 0);
    EXPECT_EQ(EntryOf(left, 0), 2009);
    EXPECT_STREQ(page->GetText(), "2 / 2");
}

// Goods 5100 and 5598 fall inside the first sub-tab's range and 5599 lies just past it. The counts
// of both columns are added because the side a row lands on does not matter here.
TEST_F(PremiumPageTest, SubTabOneOfCategoryFiveNeverListsGoods5599) {
    Goods(5100, "first");
    Goods(5598, "last");
    Goods(5599, "between");
    s->m_nCashShopTab = 5;
    s->m_nCashShopSubTab = 1;
    s->RefreshPremiumShopPage();
    EXPECT_EQ(left->m_sCount + right->m_sCount, 2);
    // The second sub-tab does not pick up 5599 either, so this id appears under neither of the
    // two.
    s->m_nCashShopSubTab = 2;
    s->RefreshPremiumShopPage();
    EXPECT_EQ(left->m_sCount + right->m_sCount, 0);
}

TEST_F(PremiumPageTest, ASearchFoundOnlyInDisabledGroupsKeepsThePage) {
    Goods(1001, "Old hat");
    s->m_nCashShopTab = 1;
    s->RefreshPremiumShopPage();
    // One listed row is needed first, or the later check that the page stays could not tell a kept
    // page from an emptied one.
    ASSERT_EQ(left->m_sCount, 1);
    // No bit of the mask is set yet, so group 9 is disabled as well and both hits are dropped.
    Goods(3001, "Red Cape", 9);
    Goods(3002, "Blue cape", 70);  // a group outside 0..63 counts as disabled
    s->m_bPremiumSearchMode = 1;
    std::snprintf(s->m_szPremiumSearchText, sizeof(s->m_szPremiumSearchText), "CAPE");
    s->RefreshPremiumShopPage();
    EXPECT_EQ(s->MessageBoxPurpose(), 0);
    EXPECT_STREQ(box->m_pLines[0]->GetText(), "T1612");
    EXPECT_EQ(left->m_sCount, 1) << "the page stays";
    EXPECT_STREQ(s->m_szPremiumSearchText, "") << "the previous search text is back";
    // Bit 9 of the mask enables group 9.
    g_nPremiumValues[1] = 1 << 9;
    // The refused search put the old text back, so the word is written again. Search mode is not
    // set again: it stayed on after the refusal. Group 70 has no bit in the mask, which leaves
    // 3001 as the single hit.
    std::snprintf(s->m_szPremiumSearchText, sizeof(s->m_szPremiumSearchText), "cape");
    s->RefreshPremiumShopPage();
    ASSERT_EQ(left->m_sCount, 1);
    EXPECT_EQ(EntryOf(left, 0), 3001);
}

TEST_F(PremiumPageTest, ASearchOverEveryGoodsKeepsItsThousandIds) {
    // Each record gets the same matching name, so there are more hits than the result store can
    // hold.
    for (int id = 0; id < kPremiumItemCount; ++id) Goods(id, "box");
    s->m_bPremiumSearchMode = 1;
    std::snprintf(s->m_szPremiumSearchText, sizeof(s->m_szPremiumSearchText), "bo");
    s->RefreshPremiumShopPage();
    // The page count comes from the stored ids, 1000 / 8 = 125; hits beyond the thousandth add no
    // pages.
    EXPECT_EQ(s->m_nCashShopValues[1], 125) << "1000 ids, eight a page";
    EXPECT_EQ(left->m_sCount + right->m_sCount, 8);
}

TEST_F(PremiumPageTest, OneTypedByteAlreadySuggests) {
    Goods(12, "Crown");
    // Cloak starts with the same letter, so nothing but its missing price keeps it out.
    Goods(13, "Cloak").nPrice = 0;
    control_events::SetTextOf(*s, 20484, "c");
    s->UpdatePremiumSuggestions();
    EXPECT_TRUE(s->IsControlShown(20485));
    // Suggested ids are packed from index 0, and a 0 marks a place without a suggestion.
    EXPECT_EQ(s->m_sPremiumSuggestIds[0], 12);
    EXPECT_EQ(s->m_sPremiumSuggestIds[1], 0) << "goods without a price are not suggested";
    // The typed part is put in front as it was typed, so the capital of "Crown" gives way to the
    // small c inside the markup.
    EXPECT_STREQ(dynamic_cast<SListBoxColorItem*>(suggestions->GetItem(0))->m_Markup.m_szSource,
                 "<C>c</C>rown");
    // Picking a row writes the full name with its own capital back into the box and hides the
    // suggestion window.
    s->PickPremiumSuggestion(0);
    EXPECT_STREQ(control_events::TextOf(*s, 20484), "Crown");
    EXPECT_FALSE(s->IsControlShown(20485));
}

// Opening the shop writes the hint into the search box: the box's first event takes it away, and
// the search button never searches for it. A search starts on its first page.
TEST_F(PremiumPageTest, TheHintGoesWithTheFirstEventAndIsNeverSearchedFor) {
    Window(17409, false);
    Goods(2001, "Sword");
    s->m_nCashShopTab = 2;
    // Two rounds, because the hint has to be written again at each opening and not just at the
    // first one.
    for (int opening = 0; opening < 2; ++opening) {
        s->TogglePremiumShop();
        ASSERT_TRUE(s->IsControlShown(17409));
        ASSERT_STREQ(control_events::TextOf(*s, 20484), "T1745");
        s->OnControlEvent(20487, 0);
        EXPECT_EQ(s->m_bPremiumSearchMode, 0) << "the hint is not searched for";
        s->OnControlEvent(20484, 1);
        EXPECT_STREQ(control_events::TextOf(*s, 20484), "") << opening;
        s->TogglePremiumShop();
    }
    s->TogglePremiumShop();
    s->OnControlEvent(20484, 1);
    // The event before this took the hint away, so the text now counts as the player's own.
    control_events::SetTextOf(*s, 20484, "sw");
    // A page left over from earlier browsing would lie past the end of a one-row result; the
    // search has to set it back to 0.
    s->m_nCashShopValues[0] = 3;
    s->OnControlEvent(20487, 0);
    EXPECT_EQ(s->m_bPremiumSearchMode, 1);
    EXPECT_EQ(s->m_nCashShopValues[0], 0);
    ASSERT_EQ(left->m_sCount, 1);
    EXPECT_EQ(EntryOf(left, 0), 2001);
}

TEST_F(PremiumPageTest, EveryOpeningShowsTheHintUntilTheFirstTouch) {
    Window(17409, false);
    // Mouse input reaches the current scene only.
    JScene* const kept = g_pCurrentScene.exchange(s);
    // The state and the current scene are globals, so their old values are kept for the end of the
    // test.
    const int state = g_pObjectManager->m_nState;
    g_pObjectManager->m_nState = s->m_nSceneID;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        s->TogglePremiumShop();
        EXPECT_TRUE(s->IsControlShown(17409));
        EXPECT_STREQ(control_events::TextOf(*s, 20484), "T1745");
        // The qualified call runs this class's handler itself, whatever a derived scene may
        // override.
        s->JFieldSceneAB::OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
        EXPECT_STREQ(control_events::TextOf(*s, 20484), "") << "the first touch takes the hint away";
        control_events::SetTextOf(*s, 20484, "typed");
        // A second press at the same spot would wipe the typed text if the hint were cleared on
        // each press instead of once per opening.
        s->JFieldSceneAB::OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
        EXPECT_STREQ(control_events::TextOf(*s, 20484), "typed") << "later touches keep what was typed";
        s->TogglePremiumShop();
        EXPECT_FALSE(s->IsControlShown(17409));
    }
    // The loop uses EXPECT and no ASSERT, so a failed check still reaches these two lines and the
    // globals are restored.
    g_pObjectManager->m_nState = state;
    g_pCurrentScene = kept;
}

}  // namespace
}  // namespace control_events_test
