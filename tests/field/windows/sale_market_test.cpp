// The sale market: the registration drop's refusals, the fee at home and abroad, the price limits,
// the buy confirmation against the money and the requests the scripted peer reads; the search tab's
// level lists, filter choices, name suggestions and the 28-byte search request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/login_state.h"
#include "data/exp_tables.h"
#include "data/item_record.h"
#include "data/startup_records.h"
#include "data/text_tables.h"
#include "data/trade_entries.h"
#include "data/ui_tables.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/shop_rows.h"
#include "ui/text_rows.h"

namespace control_events_test {
namespace {

// Views the raw sale storage of the shared object manager as an array of entries, so whatever a
// test writes here is what the scene's sale code reads. The buy test relies on a result row and
// its entry having the same index.
SaleEntry* Page() {
    return reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.SaleRecords);
}
// Views the player's own listings the same way. An entry whose item id is zero counts as free, so
// the drop test fills twelve entries to use up the places and clears a single id to get one back.
SaleEntry* Own() {
    return reinterpret_cast<SaleEntry*>(g_pObjectManager->m_PersonalShop.Block);
}

// Builds the sale controls under the ids the scene looks up and keeps pointers to those the tests
// read or drive. The handlers are called directly on the scene, and their effect is read back from
// controls, notices and sent requests.
class SaleMarketTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        // With all records zeroed, no listing or search result from an earlier test can count
        // towards the limit or appear in a list.
        std::memset(&g_pObjectManager->m_PersonalShop, 0, sizeof(g_pObjectManager->m_PersonalShop));
        grid = Grid(19031);
        price = Edit(19035);
        fee = Text(19042);
        rate = Text(19044);
        Text(19037);
        Window(19038, false);
        results = List(19017);
        own = List(19048);
        // The scene reaches both lists through this array: index 0 is the search results and index
        // 1 the player's own listings.
        s->m_pShopSaleLists[0] = results;
        s->m_pShopSaleLists[1] = own;
        // These globals outlive a test, so they are saved before anything changes them. The search
        // fixture overwrites MaxLevel after this call and relies on TearDown to put it back.
        saved_cap = MaxLevel;
        saved_group = g_nServerGroup;
        saved_channel = CurrentChannelIndex;
        g_nServerGroup = 0;
        CurrentChannelIndex = 0;
        // Server and player both start in nation 2, so a test begins with the home rate. The fee
        // test goes abroad by changing only the player's nation.
        g_ServerTable[0][0].nNation = 2;
        Record().cNation = 2;
    }
    void TearDown() override {
        MaxLevel = saved_cap;
        g_nServerGroup = saved_group;
        CurrentChannelIndex = saved_channel;
        // The category search test writes a code into this global table, which must not reach
        // later tests.
        std::memset(g_SaleType, 0, sizeof(g_SaleType));
        PurposeTest::TearDown();
    }
    SCursor& Cursor() { return *s->m_pControlContainer->m_pCursor; }
    // Reproduces the end of a drag without mouse events: the cursor names the source bag slot, the
    // grid reports a left release, and then the drop handler runs. All three fields must be set
    // before the call, because the handler takes its input from them.
    void DropBagSlot(int slot) {
        Cursor().m_nDragKind = kContainerBag;
        Cursor().m_nDragSlot = slot;
        grid->m_nLastAction = kGridLeftUp;
        s->OnSaleRegistrationDrop(0);
    }
    // A listable bag item in slot `slot`.
    ItemRecord& BagItem(int slot, int id) {
        ItemRecord& record = Item(id, 5);
        // A zero price is itself a ground for refusal, so the default is non-zero. Through the
        // returned reference a test can then spoil exactly one property and know which rule
        // answered.
        record.nBuyPrice = 10;
        Record().Bag[slot].wItemId = static_cast<uint16_t>(id);
        return record;
    }
    std::string FeeText() { return fee->GetText(); }

    SGridBox* grid = nullptr;
    SEditableText* price = nullptr;
    SText* fee = nullptr;
    SText* rate = nullptr;
    SListBox* results = nullptr;
    SListBox* own = nullptr;
    int saved_cap = 0, saved_group = 0, saved_channel = 0;
};

// Each of the first four slots breaks one rule and expects that rule's own notice. Slots 4 and 5
// have the same wear, 3 of 9, and differ in item and slot mask: 128 is refused while 256 passes.
TEST_F(SaleMarketTest, TheDropRefusesWhatMayNotBeListed) {
    BagItem(1, 70).byField393 = 1;
    BagItem(2, 71).nBuyPrice = 0;
    BagItem(3, 72).byNoRefine = 1;
    BagItem(4, 73).nSlotMask = 128;
    Record().Bag[4].byDurability = 3;
    Record().Bag[4].byMaxDurability = 9;
    BagItem(5, 74).nSlotMask = 256;
    Record().Bag[5].byDurability = 3;
    Record().Bag[5].byMaxDurability = 9;
    const struct {
        int slot;
        const char* notice;
    } cases[] = {{1, "T854"}, {2, "T1493"}, {3, "T1492"}, {4, "T898"}};
    for (const auto& c : cases) {
        ForgetNotice();
        DropBagSlot(c.slot);
        EXPECT_EQ(Notice(), c.notice) << c.slot;
        // A refusal must also clean up: no slot stays registered and the cursor lets go of the
        // item.
        EXPECT_EQ(s->m_nSaleRegSlot, -1);
        EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    }
    // Slot 5 holds a listable item, so with all twelve places taken only the count can refuse it.
    for (int k = 0; k < 12; ++k) Own()[k].Item.wItemId = 9;
    ForgetNotice();
    DropBagSlot(5);
    EXPECT_EQ(Notice(), "T858") << "a 13th listing";
    EXPECT_EQ(grid->m_nIconCount, 0);
    // Freeing an entry in the middle is enough, so the check must look at every place and not just
    // at the last one.
    Own()[7].Item.wItemId = 0;
    DropBagSlot(5);
    EXPECT_EQ(s->m_nSaleRegSlot, 5) << "a worn item above class 128 may be listed";
    EXPECT_EQ(s->m_SaleRegItem.wItemId, 74);
    // Nothing dragged drops the registration.
    Cursor().m_nDragKind = kDragNothing;
    s->OnSaleRegistrationDrop(0);
    EXPECT_EQ(s->m_nSaleRegSlot, -1);
}

TEST_F(SaleMarketTest, TheFeeDependsOnTheHoursAndTheNation) {
    s->m_nSaleDuration = 24;
    price->SetText("500");
    s->RefreshSaleFee();
    EXPECT_EQ(FeeText(), "8");
    EXPECT_STREQ(rate->GetText(), "T899: 0.8%");
    Record().cNation = 3;
    s->RefreshSaleFee();
    EXPECT_EQ(FeeText(), "10");
    EXPECT_STREQ(rate->GetText(), "T900: 1.0%");
    price->SetText("3000000");
    s->RefreshSaleFee();
    EXPECT_EQ(FeeText(), "30,000");
    // Choosing a duration must recompute the fee by itself, as no refresh call follows. Index 0
    // means six hours, and 12,000 is 0.4 percent of 3,000,000.
    s->SelectSaleDuration(0);
    EXPECT_EQ(s->m_nSaleDuration, 6);
    EXPECT_EQ(FeeText(), "12,000");
}

// The accepted range runs from 100 to 999,999,999 with both ends included. The test tries one step
// outside each end, an empty field, and then the two ends themselves.
TEST_F(SaleMarketTest, ThePriceMustLieWithinItsLimitsAndTheFeeBePaid) {
    BagItem(6, 75);
    DropBagSlot(6);
    ASSERT_EQ(s->m_nSaleRegSlot, 6);
    for (const char* typed : {"99", "1000000000", ""}) {
        ForgetNotice();
        price->SetText(typed);
        s->AskRegisterSale();
        EXPECT_EQ(Notice(), "T1455") << typed;
        EXPECT_NE(s->MessageBoxPurpose(), 19045);
    }
    // A price of 100 passes the limits, so with no money the refusal can only come from the fee
    // check. This pins the notice for an unpaid fee apart from the one for a bad price.
    Record().llMoney = 0;
    price->SetText("100");
    s->AskRegisterSale();
    EXPECT_EQ(Notice(), "T172") << "the fee of 8 is not paid";
    // The money has to cover the 48-hour fee on the highest price, or the confirmation would not
    // open. 16,000,000 is about 1.6 percent of that price.
    Record().llMoney = 16000000;
    price->SetText("999999999");
    s->m_nSaleDuration = 48;
    s->AskRegisterSale();
    EXPECT_EQ(s->MessageBoxPurpose(), 19045);
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "999,999,999 T853");
    s->OnMessageBoxOk();
    // The request carries the price at offset 12, the bag slot at 16 and the hours at 18. The
    // highest price still fits a signed 32-bit field.
    ExpectOne(0x3F0B, Body(20).At<int32_t>(12, 999999999).At<int16_t>(16, 6).At<uint8_t>(18, 48));
    price->SetText("100");
    s->AskRegisterSale();
    EXPECT_EQ(s->MessageBoxPurpose(), 19045) << "100 is accepted";
}

TEST_F(SaleMarketTest, BuyingAsksOnlyWhenTheMoneyCoversThePrice) {
    Item(80, 5);
    Page()[3] = SaleEntry{};
    // These two values have no meaning to the test beyond being distinct. They must come back
    // unchanged in the buy request, which shows that the request was built from entry 3.
    Page()[3].nField0 = 11;
    Page()[3].nEndTime = 22;
    Page()[3].nPrice = 5000;
    Page()[3].Item.wItemId = 80;
    results->m_nCapacity = 40;
    // Each row gets the start of the page and its own index, so selecting row 3 leads to entry 3.
    // The list must hold that row before SetSelection is called.
    for (int r = 0; r < 40; ++r) results->AddItem(new SListBoxSaleItem(Page(), "", r));
    results->SetSelection(3);
    // One coin short is refused, and the next ask with exactly 5,000 goes through, so the
    // comparison must accept equality.
    Record().llMoney = 4999;
    s->AskBuySaleEntry();
    EXPECT_EQ(Notice(), "T913");
    Record().llMoney = 5000;
    s->AskBuySaleEntry();
    ASSERT_EQ(s->MessageBoxPurpose(), 19016);
    // The box keeps the chosen row until OK is pressed, and the handler finds the entry again from
    // it.
    EXPECT_EQ(box->m_nValue, 3);
    s->OnMessageBoxOk();
    ExpectOne(0x3F0C, Body(32).At<int32_t>(16, 11).At<int32_t>(20, 22).At<uint8_t>(24, 3));

    // Entry 4 is the only one filled, so after the refresh it is shown as list row 0. The cancel
    // request must still send 4, the index of the record, and not the row.
    Own()[4].nField0 = 5;
    Own()[4].nEndTime = 6;
    Own()[4].Item.wItemId = 80;
    s->RefreshOwnSaleList();
    own->SetSelection(0);
    s->AskCancelOwnSale();
    ASSERT_EQ(s->MessageBoxPurpose(), 19046);
    s->OnMessageBoxOk();
    ExpectOne(0x3F10, Body(32).At<int32_t>(16, 5).At<int32_t>(20, 6).At<uint8_t>(24, 4));
}

TEST_F(SaleMarketTest, TheOwnTabAsksForTheOwnListAndTheCloseTellsTheServer) {
    Window(18945);
    // A leftover result, placed here so that the clearing on the tab change can be seen.
    Page()[0].Item.wItemId = 9;
    s->SelectSaleMarketTab(1);
    EXPECT_EQ(Page()[0].Item.wItemId, 0) << "the results are cleared";
    ExpectOne(0x3F11, Body(12));
    s->SelectSaleMarketTab(2);
    EXPECT_TRUE(Sent().empty());
    // The first close hides the shown window, tells the server and returns 1. A second call finds
    // it hidden and returns 0.
    EXPECT_EQ(s->CloseSaleMarket(), 1);
    ExpectOne(0x3048, Body(16).At<int32_t>(12, 26));
    EXPECT_EQ(s->CloseSaleMarket(), 0) << "already hidden";
}

// ---- the search tab ----

class SaleSearchTest : public SaleMarketTest {
protected:
    void SetUp() override {
        SaleMarketTest::SetUp();
        const int lists[7] = {18981, 18986, 18991, 19001, 19002, 19007, 19012};
        // The order matters, since the scene picks a filter's list by its index here. Index 0 is
        // the category list that a later test fills with rows.
        for (int k = 0; k < 7; ++k) s->m_pShopLists[k] = List(lists[k]);
        for (int id : {18978, 18983, 18988, 18995, 18996, 19004, 19009}) Text(id);
        for (int id : {18980, 18985, 18990, 18999, 19000, 19006, 19011}) Window(id, false);
        search = Button(19015);
        buy = Button(19016);
        name = Edit(19075);
        Window(19076, false);
        suggestions = List(19077);
        // The suggestion code rewrites existing rows, so ten must be in place beforehand. A row
        // without a hit shows a single blank.
        for (int k = 0; k < 10; ++k)
            suggestions->AddItem(new SListBoxColorItem(" ", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0, 1));
        s->m_nShopValues[0] = 1;
        // MaxLevel is lowered here, after the base fixture has saved it. Values 0 and 1 are the
        // ends of the level range, and values 2 and 3 the ends of the second range, 0 to 15.
        s->m_nShopValues[1] = MaxLevel = 70;
        s->m_nShopValues[2] = 0;
        s->m_nShopValues[3] = 15;
    }
    // Marks the list as an open drop-down before choosing, because the handler ignores a row from
    // a closed one. Calling OnSaleFilterChosen directly, without this helper, tests that refusal.
    void Choose(int nList, int nRow) {
        dynamic_cast<SListBox*>(s->ControlById(nList))->m_nButtonState = 1;
        s->OnSaleFilterChosen(nList, nRow);
    }
    std::string Caption(int id) { return dynamic_cast<SText*>(s->ControlById(id))->GetText(); }
    ItemRecord& Named(int id, const char* text) {
        ItemRecord& record = Item(id, 5);
        std::snprintf(record.szName, sizeof(record.szName), "%s", text);
        record.nBuyPrice = 10;
        return record;
    }
    std::string Row(int k) {
        return dynamic_cast<SListBoxColorItem*>(suggestions->GetItem(k))->m_Markup.m_szSource;
    }
    bool AnyShown() {
        for (int id : {18980, 18985, 18990, 18999, 19000, 19006, 19011})
            if (s->IsControlShown(id)) return true;
        return false;
    }

    SButton* search = nullptr;
    SButton* buy = nullptr;
    SEditableText* name = nullptr;
    SListBox* suggestions = nullptr;
};

// Row 0 is level 1 and row n is level 10 times n, so with a cap of 70 row 7 is the last. Row 8
// leaves the value as it was.
TEST_F(SaleSearchTest, TheLevelRowsRunFromOneToTheCapAndKeepTheirOrder) {
    const int expected[] = {1, 10, 20, 30, 40, 50, 60, 70};
    for (int row = 0; row < 8; ++row) {
        Choose(19002, row);
        EXPECT_EQ(s->m_nShopValues[1], expected[row]) << row;
    }
    Choose(19002, 8);
    EXPECT_EQ(s->m_nShopValues[1], 70) << "no ninth row";
    Choose(19002, 3);
    Choose(19001, 4);
    EXPECT_EQ(s->m_nShopValues[0], 30) << "from 40 with to 30 keeps 30";
    EXPECT_EQ(Caption(18995), "30");
    // The lower end is set to 9 first, then row 4 is chosen for the upper end. It becomes 9,
    // because the upper end may not fall below the lower.
    Choose(19007, 9);
    Choose(19012, 4);
    EXPECT_EQ(s->m_nShopValues[3], 9);
}

TEST_F(SaleSearchTest, CategoryFiveResetsAndLocksTheRangeFilters) {
    for (int k = 0; k < 6; ++k)
        s->m_pShopLists[0]->AddItem(new SListBoxItem("c", 0, 0, 0, 10, 10, 0, 0, 0, 0));
    // Both values are moved off their defaults so that the reset to 1 and 15 is visible in the
    // captions.
    s->m_nShopValues[0] = 20;
    s->m_nShopValues[3] = 7;
    Choose(18981, 5);
    EXPECT_EQ(s->m_nSaleCategory, 5);
    EXPECT_NE(s->m_pShopLists[0]->m_bVisible, 0) << "the list stays in its panel for the next drop-down";
    s->OnSaleFilterChosen(18981, 2);
    EXPECT_EQ(s->m_nSaleCategory, 5) << "a closed drop-down takes no row";
    EXPECT_EQ(Caption(18995), "1");
    EXPECT_EQ(Caption(18996), "70");
    EXPECT_EQ(Caption(19004), "0");
    EXPECT_EQ(Caption(19009), "15");
    for (int button : {18997, 18998, 19005, 19010}) {
        s->ToggleSaleFilterList(button);
        EXPECT_FALSE(AnyShown()) << button;
    }
    s->ToggleSaleFilterList(18979);
    EXPECT_TRUE(s->IsControlShown(18980));
    EXPECT_EQ(search->m_bEnabled, 0) << "a shown panel disables the search and buy buttons";
    EXPECT_EQ(buy->m_bEnabled, 0);
    s->ToggleSaleFilterList(18979);
    EXPECT_EQ(search->m_bEnabled, 1);
    // A right press folds an open drop-down.
    s->m_nSaleCategory = 0;
    // With category 0 the range filters are unlocked again. The same button did nothing under
    // category 5.
    s->ToggleSaleFilterList(19005);
    ASSERT_TRUE(s->IsControlShown(19006));
    s->OnRButtonDown(0, 5, 5);
    EXPECT_FALSE(AnyShown());
    EXPECT_EQ(search->m_bEnabled, 1);
}

// Of the fourteen names, 1001 is excluded by its flag and 1002 does not match. The ten hits are
// therefore 1000 and 1003 to 1011, and 1012 and 1013 no longer fit.
TEST_F(SaleSearchTest, SuggestionsNeedTwoBytesAndTakeTenHitsOnCharacterStarts) {
    for (int id = 1000; id < 1014; ++id) Named(id, "Long Sword");
    Named(1001, "Swordfish").byField393 = 1;
    Named(1002, "Cutlass");
    Named(1003, "PSWORD");
    name->SetText("s");
    s->UpdateSaleNameSuggestions();
    EXPECT_FALSE(s->IsControlShown(19076)) << "one byte";
    name->SetText("sW");
    s->UpdateSaleNameSuggestions();
    EXPECT_TRUE(s->IsControlShown(19076));
    EXPECT_EQ(s->m_sSaleSuggestIds[0], 1000);
    EXPECT_EQ(s->m_sSaleSuggestIds[1], 1003) << "excluded and missed names are skipped";
    EXPECT_EQ(s->m_sSaleSuggestIds[9], 1011);
    // The highlighted part shows the letters as typed, not as spelled in the item name, since the
    // match ignores case.
    EXPECT_EQ(Row(0), "Long <C>sW</C>ord");

    s->PickSaleNameSuggestion(1);
    EXPECT_STREQ(name->GetText(), "PSWORD");
    // The search takes its item id from the selected suggestion, so row 1 puts 1003 at offset 12
    // of the request.
    suggestions->SetSelection(1);
    Item(1003, 5).nSlotMask = 16;
    Item(1003, 5).sClass = 35;
    s->m_nShopValues[0] = 20;
    s->m_nSalePage = 2;
    s->SendSaleSearch();
    ExpectOne(0x3F0D, Body(28)
                          .At<int32_t>(12, 1003)
                          .At<int16_t>(16, 20)
                          .At<int16_t>(18, 70)
                          .At<int16_t>(20, 2)
                          .At<uint8_t>(22, 0)
                          .At<uint8_t>(23, 15)
                          .At<uint8_t>(24, 0)
                          .At<uint8_t>(25, 4));
    EXPECT_STREQ(name->GetText(), "") << "the name field is emptied";
}

// An item of a nation is found by its shown name, the nation's name and a blank before its own,
// also where the typed text runs from the one into the other.
TEST_F(SaleSearchTest, SuggestionsSearchTheNationNameBeforeTheItemsOwn) {
    // The nation name is a shared table entry, so its full bytes are saved and copied back at the
    // end. The checks in between are non-fatal and cannot skip that copy.
    char saved[sizeof(g_szNationName[0])];
    std::memcpy(saved, g_szNationName[0], sizeof(saved));
    std::snprintf(g_szNationName[0], sizeof(g_szNationName[0]), "North");
    // Nation numbers start at 1 while the table starts at 0, so nation 1 takes the name in entry 0
    // and this item is shown as North Banner.
    Named(1000, "Banner").cNation = 1;
    Named(1001, "Hornet");
    Named(1002, "Axe").cNation = 1;
    struct Case {
        const char* typed;
        // The first two ids expected after the search. Zero marks a place without a hit, so ids
        // left from the previous text must be overwritten.
        int16_t first, second;
        const char* row;
    } cases[] = {
        {"h B", 1000, 0, "Nort<C>h B</C>anner"},
        {"nORTH", 1000, 1002, "<C>nORTH</C> Banner"},
        {"rnet", 1001, 0, "Ho<C>rnet</C>"},
        {"th a", 1002, 0, "Nor<C>th a</C>xe"},
        {"h x", 0, 0, " "},
    };
    for (const Case& c : cases) {
        name->SetText(c.typed);
        s->UpdateSaleNameSuggestions();
        EXPECT_EQ(s->m_sSaleSuggestIds[0], c.first) << c.typed;
        EXPECT_EQ(s->m_sSaleSuggestIds[1], c.second) << c.typed;
        EXPECT_EQ(Row(0), c.row) << c.typed;
    }
    std::memcpy(g_szNationName[0], saved, sizeof(saved));
}

TEST_F(SaleSearchTest, AnEmptyNameAfterAPickSearchesByCategory) {
    g_SaleType[1][2][0] = 4321;
    s->m_nSaleCategory = 1;
    s->m_nSaleSubCategory = 2;
    s->m_nSaleGrade = 3;
    // A leftover pick: id 1000 is still stored and its row selected. If the button did not clear
    // it, the request would carry 1000 instead of the category code 4321.
    s->m_sSaleSuggestIds[0] = 1000;
    suggestions->SetSelection(0);
    // The search button clears the suggestions while the name field is empty.
    s->OnControlEvent(19015, 0);
    ExpectOne(0x3F0D, Body(28)
                          .At<int32_t>(12, 4321)
                          .At<int16_t>(16, 1)
                          .At<int16_t>(18, 70)
                          .At<uint8_t>(23, 15)
                          .At<uint8_t>(24, 1)
                          .At<uint8_t>(25, 4));
    // Opening a level list must block the search even when the send method is called directly,
    // past the disabled button.
    s->ToggleSaleFilterList(18997);
    s->SendSaleSearch();
    EXPECT_TRUE(Sent().empty()) << "a level list is open";
}

}  // namespace
}  // namespace control_events_test
