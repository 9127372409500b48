// The trading rows: the auction entry's time left and price against the own money, the sale
// entry's cut name and refill, the premium card's discounted price, badge and strike line, and the
// list sort over them.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/premium_record.h"
#include "data/strdef_table.h"
#include "data/trade_entries.h"
#include "frame/object_manager.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "ui/list_rows.h"
#include "ui/shop_rows.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

constexpr int64_t kNow = 1700000000;
constexpr int kLayer = 5;
constexpr int kSword = 20;
constexpr int kArrows = 21;
constexpr int kCape = 22;

// Builds an entry whose end is given in seconds from kNow; a negative number means it is already
// over. The sum is stored in 32 bits, which kNow plus a few hours fits. Without a look the
// appearance id is 0.
AuctionEntry Auction(int item, int64_t price, int64_t ends_in, uint16_t count = 1, int look = 0) {
    AuctionEntry entry{};
    entry.Item.wItemId = static_cast<uint16_t>(item);
    entry.Item.wAppearanceId = static_cast<uint16_t>(look);
    entry.Item.wCount = count;
    entry.llPrice = price;
    entry.nEndTime = static_cast<int32_t>(kNow + ends_in);
    return entry;
}

// Gives the rows three items with different pictures, a fixed clock and an own character whose
// level and money the tests set. The item, premium, text and sort tables are global, so TearDown
// resets what was changed.
class ShopRows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The time left is counted from this clock, so with a fixed one the texts don't depend on
        // when the test runs.
        platform::SetWallClockSource([] { return kNow; });
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        // Item returns the record, so a field that just one item needs can be set on the spot: a
        // required level for the sword, stacking for the arrows.
        Item(kSword, "Sword", 201).sReqLevel = 40;
        Item(kArrows, "Arrows", 202).sStackKind = 1;
        Item(kCape, "Cape", 203);
        own = &g_pObjectManager->m_CharacterRecord;
        // The stored level is one below the one that is compared: 38 stands for level 39, just
        // short of the sword's 40.
        own->sLevel = 38;
    }
    void TearDown() override {
        ClearLayers();
        platform::SetWallClockSource(nullptr);
        for (int id : {kSword, kArrows, kCape}) g_ItemList[id] = ItemRecord{};
        for (int entry : {1, 2, 3}) g_PremiumItem[entry] = PremiumItemRecord{};
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        // The sort test changes these globals, so the column and every direction go back to 1 for
        // the tests that follow.
        g_nSortColumn = 1;
        for (int32_t& direction : g_nSortDirection) direction = 1;
        UiFixture::TearDown();
    }
    static ItemRecord& Item(int id, const char* name, int icon) {
        ItemRecord& item = g_ItemList[id];
        std::snprintf(item.szName, sizeof(item.szName), "%s", name);
        item.sIcon = static_cast<int16_t>(icon);
        return item;
    }
    // The picture comes from the cape and the first content is the sword, so a test can tell which
    // of the two a card used.
    static PremiumItemRecord& Premium(int entry, const char* name, int price, int discount) {
        PremiumItemRecord& item = g_PremiumItem[entry];
        std::snprintf(item.szName, sizeof(item.szName), "%s", name);
        item.nPrice = price;
        item.sDiscount = static_cast<int16_t>(discount);
        item.sIconItem = kCape;
        item.sContentFirst[0] = kSword;
        return item;
    }
    // Compares addresses, so it finds this very sprite and not another one with the same picture.
    bool WasDrawn(const UISprite& sprite) {
        for (UISprite* s : Layer(kLayer))
            if (s == &sprite) return true;
        return false;
    }

    CharacterRecord* own = nullptr;
};

// The expected texts show the units: T80 follows hours, T79 minutes and T78 seconds. A new row
// shows full hours and at least 1, so 90 minutes, 45 seconds and a time long past all start as "1
// T80". UpdateTimeLeft then gives the finer value, and 0 when the end is past.
TEST_F(ShopRows, AnAuctionShowsAtLeastAnHourUntilItsTimeIsRefreshed) {
    AuctionEntry entries[3] = {Auction(kSword, 5, 90 * 60), Auction(kSword, 5, -100), Auction(kSword, 5, 45)};
    SListBoxAuctionItem ninety(entries, nullptr, 0);
    EXPECT_EQ(ninety.m_nKind, kControlKindAuctionRow);
    EXPECT_STREQ(ninety.m_pTextColumn->GetText(), "1 T80");
    ninety.UpdateTimeLeft();
    EXPECT_STREQ(ninety.m_pTextColumn->GetText(), "90 T79");

    SListBoxAuctionItem past(entries, nullptr, 1);
    EXPECT_STREQ(past.m_pTextColumn->GetText(), "1 T80") << "a past end shows the hour";
    past.UpdateTimeLeft();
    EXPECT_STREQ(past.m_pTextColumn->GetText(), "0 T78");
    SListBoxAuctionItem seconds(entries, nullptr, 2);
    seconds.UpdateTimeLeft();
    EXPECT_STREQ(seconds.m_pTextColumn->GetText(), "45 T78");
    // The row was built from this array and follows the change, so it reads the entry anew on each
    // update. Three hours and 59 seconds give 3; the rest is dropped.
    entries[2].nEndTime = static_cast<int32_t>(kNow + 3 * 3600 + 59);
    seconds.UpdateTimeLeft();
    EXPECT_STREQ(seconds.m_pTextColumn->GetText(), "3 T80") << "whole hours from two hours on";
}

TEST_F(ShopRows, PricesAreGroupedAndRedWhenTheMoneyIsShort) {
    struct Case {
        int64_t price;
        int64_t money;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {1234567, 1234567, "1,234,567", 0xFFF0F0F0},
        {1234567, 1234566, "1,234,567", 0xFFFF0000},
        {999, 0, "999", 0xFFFF0000},
        {INT64_MAX, INT64_MAX, "9,223,372,036,854,775,807", 0xFFF0F0F0},
        {0, 0, "0", 0xFFF0F0F0},
    };
    for (const Case& c : cases) {
        own->llMoney = c.money;
        AuctionEntry entry = Auction(kSword, c.price, 7200);
        SListBoxAuctionItem row(&entry, "Bo", 0);
        EXPECT_STREQ(row.m_pPrice->GetText(), c.text);
        EXPECT_EQ(row.m_pPrice->m_Font.dwTextColor, c.colour) << c.text;
        // One short of the price in every case, even for the price of 0, where the money becomes
        // -1. The update has to compare again, since the row was built with the earlier amount.
        own->llMoney = c.price - 1;
        row.UpdateTimeLeft();
        EXPECT_EQ(row.m_pPrice->m_Font.dwTextColor, 0xFFFF0000u) << "recoloured";
    }
}

TEST_F(ShopRows, AuctionColumnsFollowTheSellerTheLevelAndTheStack) {
    // The first entry is a sword that looks like a cape, the second a stack of 20 arrows without a
    // look. Together they cover the optional parts: the small picture of the real item and the
    // count are created just where they are needed and are null otherwise.
    AuctionEntry entries[2] = {Auction(kSword, 10, 7200, 1, kCape), Auction(kArrows, 10, 7200, 20)};
    SListBoxAuctionItem with_seller(entries, "Bo", 0);
    EXPECT_EQ(with_seller.m_sContainer, kContainerAuctionSeller);
    EXPECT_STREQ(with_seller.GetText(), "Sword");
    // With a seller the level column is at 200, without one at 290.
    EXPECT_EQ(with_seller.m_pLevel->m_sX, 200);
    EXPECT_STREQ(with_seller.m_pLevel->GetText(), "40");
    EXPECT_EQ(with_seller.m_pLevel->m_Font.dwTextColor, 0xFFFF0000u) << "level 39 is below 40";
    EXPECT_STREQ(with_seller.m_pSeller->GetText(), "Bo");
    EXPECT_EQ(with_seller.m_Icon.nFrame, 203) << "the look's picture";
    ASSERT_NE(with_seller.m_pRealIcon, nullptr);
    EXPECT_EQ(with_seller.m_pRealIcon->GetSprite()->nFrame, 201);
    EXPECT_EQ(with_seller.m_pCount, nullptr);

    SListBoxAuctionItem stack(entries, nullptr, 1);
    EXPECT_EQ(stack.m_sContainer, kContainerAuction);
    EXPECT_EQ(stack.m_pSeller, nullptr);
    EXPECT_EQ(stack.m_pLevel->m_sX, 290);
    ASSERT_NE(stack.m_pCount, nullptr);
    EXPECT_STREQ(stack.m_pCount->GetText(), "20");
    EXPECT_EQ(stack.m_pRealIcon, nullptr);

    stack.Draw(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_TRUE(WasDrawn(stack.m_Icon));
    EXPECT_EQ(stack.m_Icon.dwColor, 0x88FFFFFFu) << "unselected";
    EXPECT_EQ(stack.m_Icon.fX, 10);
    EXPECT_EQ(stack.m_TextSprite.fX, 10 + 42 + 8) << "the name 42 pixels in";
    EXPECT_EQ(stack.m_BackgroundSprite.nImageSet, 208);
    // The icon is already linked from the draw before; emptying the layers first lets the next
    // check see what DrawCell adds.
    ClearLayers();
    stack.DrawCell(container().m_Layers, 10, 20, kLayer, 1);
    EXPECT_THAT(Layer(kLayer), ::testing::ElementsAre(&stack.m_Icon)) << "a cell shows the picture only";
}

TEST_F(ShopRows, ASaleNameIsCutBesideTheSellerAndEmptyEntriesAreSkipped) {
    SaleEntry entries[kSaleEntryCount] = {};
    // Thirty letters, longer than the 26 bytes that fit beside a seller, so the same name serves
    // the cut and the uncut row.
    std::snprintf(g_ItemList[kCape].szName, sizeof(g_ItemList[kCape].szName), "%s",
                  std::string(30, 'c').c_str());
    entries[0].Item.wItemId = kCape;
    entries[0].nPrice = 2500000;
    std::snprintf(entries[0].szText, sizeof(entries[0].szText), "cheap");
    entries[1].Item.wItemId = kArrows;
    entries[1].Item.wCount = 3;
    own->llMoney = 2500000;

    SListBoxSaleItem cut(entries, "Seller", 0);
    EXPECT_EQ(cut.m_nKind, kControlKindSaleRow);
    EXPECT_EQ(cut.m_sContainer, kContainerSaleSeller);
    EXPECT_EQ(std::string(cut.GetText()), std::string(26, 'c') + "..");
    EXPECT_STREQ(cut.m_pTextColumn->GetText(), "cheap");
    EXPECT_STREQ(cut.m_pPrice->GetText(), "2,500,000");
    EXPECT_EQ(cut.m_pPrice->m_Font.dwTextColor, 0xFFF0F0F0u);
    // Unlike the auction row, this one has its count and seller texts in every case and hides
    // those it doesn't need, so SetRow can show them later without creating anything.
    EXPECT_EQ(cut.m_pCount->m_bVisible, 0);
    SListBoxSaleItem whole(entries, nullptr, 0);
    EXPECT_EQ(std::string(whole.GetText()), std::string(30, 'c')) << "no seller column, no cut";
    EXPECT_EQ(whole.m_pSeller->m_bVisible, 0);

    // Refilling the same row must undo the first filling: the seller goes, the container kind
    // changes with it, and the count appears.
    cut.SetRow(entries, nullptr, 1);
    EXPECT_STREQ(cut.GetText(), "Arrows");
    EXPECT_EQ(cut.m_sContainer, kContainerSale);
    EXPECT_EQ(cut.m_pCount->m_bVisible, 1);
    EXPECT_STREQ(cut.m_pCount->GetText(), "3");

    // Index 2 is a zeroed entry, so it has no item, and -1 lies before the array. These rows can
    // be built and drawn but link no sprite, just like the row without any entries below.
    for (int index : {2, 40, -1}) {
        SListBoxSaleItem empty(entries, nullptr, index);
        empty.Draw(container().m_Layers, 0, 0, kLayer, 0);
        EXPECT_TRUE(Layer(kLayer).empty()) << index;
    }
    SListBoxSaleItem none(nullptr, nullptr, 0);
    none.Draw(container().m_Layers, 0, 0, kLayer, 0);
    EXPECT_TRUE(Layer(kLayer).empty());
}

TEST_F(ShopRows, ADoubleByteCharacterAtTheCutStaysWhole) {
    g_nEdition = 1;
    platform::text::SetActiveCodePage(949);
    SaleEntry entry{};
    // The two-byte character takes bytes 26 and 27, so a cut at 26 would fall in its middle. The
    // name keeps 27 bytes before the two dots.
    std::string name = std::string(25, 'a') + "\xB0\xA1" + "bbb";
    std::snprintf(g_ItemList[kCape].szName, sizeof(g_ItemList[kCape].szName), "%s", name.c_str());
    entry.Item.wItemId = kCape;
    SListBoxSaleItem row(&entry, "Seller", 0);
    EXPECT_EQ(std::string(row.GetText()), std::string(25, 'a') + "\xB0\xA1..");
    // Edition and code page are shared by all tests, so they are put back before the next one.
    g_nEdition = 0;
    platform::text::SetActiveCodePage(1252);
}

// The discount of 15 percent takes 1,500 off 10,000, so the card shows 8,500 first and the full
// price after the arrow.
TEST_F(ShopRows, APremiumCardShowsTheDiscountedPriceBeforeTheFullOne) {
    Premium(1, "Wings", 10000, 15).sField334 = 30;
    std::snprintf(StrDefTable[933], kStrDefLength, "%%d days");
    // The text passes through formatting twice. This call leaves "-%d%%" in the table, and the
    // card's own formatting with 15 makes "-15%" of it.
    std::snprintf(StrDefTable[936], kStrDefLength, "-%%d%%%%");
    SListBoxPremiumItem card(1, 77);
    EXPECT_EQ(card.m_nKind, kControlKindPremiumRow);
    EXPECT_STREQ(card.GetText(), "Wings");
    EXPECT_STREQ(card.m_pPrice->GetText(), "8,500 T931 <- 10,000 T931");
    EXPECT_STREQ(card.m_pValueText->GetText(), "30 days");
    ASSERT_NE(card.m_pDiscount, nullptr);
    EXPECT_STREQ(card.m_pDiscount->GetText(), "-15%");
    EXPECT_EQ(card.m_Badge.nImageSet, 272);
    EXPECT_EQ(card.m_Badge.nFrame, 2);
    EXPECT_EQ(card.m_Icon.nFrame, 203) << "the icon item's picture";
    // The card stands for its first content, the sword, although its picture is the cape's.
    EXPECT_EQ(card.m_sItemId, kSword);

    card.Draw(container().m_Layers, 100, 50, kLayer, 1);
    EXPECT_TRUE(WasDrawn(card.m_StrikeLine));
    // The line belongs to the full price, the second part of the text. Its start is therefore half
    // the text's width, less 10 pixels, to the right of where the text begins, 80 pixels into the
    // card.
    const int w = (card.m_pPrice->GetTextWidth() - 10) / 2;
    EXPECT_EQ(card.m_StrikeLine.fX, 100 + 80 + w);
    EXPECT_EQ(card.m_StrikeLine.fY, 88);
    // The picture sits 15 pixels right of and 34 below the card's corner: 100 + 15 and 50 + 34.
    EXPECT_EQ(card.m_Icon.fX, 115);
    EXPECT_EQ(card.m_Icon.fY, 84);
    EXPECT_EQ(card.m_BackgroundSprite.nImageSet, 268);
    EXPECT_EQ(card.m_pBuyCaption->m_BackgroundSprite.dwColor, 0xFFFFFFFFu) << "selected";
    EXPECT_FALSE(WasDrawn(card.m_BrokenOverlay));

    // Made from another card: it takes over the entry but shows no text, and its picture has the
    // size and colour passed here.
    SListBoxPremiumItem preview(&card, 30, 30, 0xAAFFFFFF);
    EXPECT_EQ(preview.m_nKind, kControlKindPremiumRow2);
    EXPECT_EQ(preview.m_nEntry, 1);
    EXPECT_STREQ(preview.GetText(), "");
    ClearLayers();
    preview.DrawCell(container().m_Layers, 10, 20, kLayer, 0);
    EXPECT_THAT(Layer(kLayer), ::testing::ElementsAre(&preview.m_Icon));
    // In a cell the offsets differ from those in the list: 10 + 4 across and 20 - 10 down.
    EXPECT_EQ(preview.m_Icon.fX, 14);
    EXPECT_EQ(preview.m_Icon.fY, 10);
    EXPECT_EQ(preview.m_Icon.fWidth, 30);
    EXPECT_EQ(preview.m_Icon.dwColor, 0xAAFFFFFFu);
}

TEST_F(ShopRows, PremiumPricesBadgesAndTheEditionsRounding) {
    struct Case {
        int edition;
        int price, discount, badge;
        const char* text;
        int badge_image, badge_frame;
    } cases[] = {
        {1, 10060, 15, 0, "8,600 T931 \xA1\xE7 10,060 T931", 272, 2},  // 8551 goes up
        {1, 10058, 15, 0, "8,500 T931 \xA1\xE7 10,058 T931", 272, 2},  // 8550 goes down
        {0, 5000, 0, 2, "5,000 T931", 272, 0},
        {0, 5000, 0, 1, "5,000 T931", 272, 1},
        {0, 5000, 0, 0, "5,000 T931", -1, 0},
        {0, 5000, -5, -3, "5,000 T931", -1, 0},
    };
    for (const Case& c : cases) {
        // Set before the card is built, because the price text is put together in the constructor.
        g_nEdition = c.edition;
        Premium(2, "Box", c.price, c.discount).byField5 = static_cast<uint8_t>(c.badge);
        SListBoxPremiumItem card(2, 0);
        EXPECT_STREQ(card.m_pPrice->GetText(), c.text);
        EXPECT_EQ(card.m_Badge.nImageSet, c.badge_image) << c.text;
        EXPECT_EQ(card.m_Badge.nFrame, c.badge_frame);
        EXPECT_EQ(card.m_pDiscount != nullptr, c.discount > 0);
    }
    g_nEdition = 0;
    // The overlay depends on the card's first content, the sword, so the field is set on that item
    // and not on the premium record.
    g_ItemList[kSword].byField460 = 1;
    SListBoxPremiumItem breakable(2, 0);
    EXPECT_EQ(breakable.m_BrokenOverlay.nImageSet, 360);
    SListBoxPremiumItem outside(6000, 0);
    EXPECT_EQ(outside.m_nEntry, 0) << "an entry outside the table is entry 0";
}

TEST_F(ShopRows, TheAuctionSortPutsRowsWithoutAnItemLastAndOrdersByTheColumn) {
    // The second entry has no item but the highest price, so sorting by price alone would put it
    // first. It has to end up last all the same.
    AuctionEntry entries[4] = {Auction(kSword, 300, 7200), Auction(0, 900, 7200), Auction(kArrows, 100, 600),
                               Auction(kCape, 200, 4000)};
    SListBox list(-1, 10, 10, 0, 0, 400, 400, 0, 6, 1, 0, 0, -1, -1);
    list.m_bySortMode = kSortAuction;
    for (int i = 0; i < 4; ++i) list.AddItem(new SListBoxAuctionItem(entries, nullptr, i));
    const auto order = [&] {
        std::string names;
        // The bar after each name makes the row without an item visible as an empty piece, so the
        // expected strings end in two bars.
        for (int i = 0; i < list.m_sCount; ++i) names += std::string(list.GetItem(i)->GetText()) + "|";
        return names;
    };
    struct Case {
        int column, direction;
        const char* order;
    } cases[] = {
        {5, 1, "Arrows|Cape|Sword||"},
        {5, -1, "Sword|Cape|Arrows||"},
        {9, 1, "Sword|Cape|Arrows||"},  // the price, highest first
        {8, 1, "Arrows|Cape|Sword||"},  // the end time
    };
    for (const Case& c : cases) {
        g_nSortColumn = c.column;
        g_nSortDirection[c.column] = c.direction;
        // The list isn't refilled between the cases, so each sort starts from the order the last
        // one left.
        list.Sort(0);
        EXPECT_EQ(order(), c.order) << c.column << " " << c.direction;
    }

    // The prices are equal and the names are not in the order they are added, so the result can
    // come from neither the price nor the order of adding.
    Premium(1, "Beta", 10, 0);
    Premium(2, "Alpha", 10, 0);
    Premium(3, "Gamma", 10, 0);
    SListBox shop(-1, 10, 10, 0, 0, 400, 400, 0, 6, 1, 0, 0, -1, -1);
    shop.m_bySortMode = kSortPremium;
    for (int entry : {1, 2, 3}) shop.AddItem(new SListBoxPremiumItem(entry, 0));
    g_nSortColumn = 10;
    g_nSortDirection[10] = 1;
    shop.Sort(0);
    EXPECT_STREQ(shop.GetItem(0)->GetText(), "Alpha");
    EXPECT_STREQ(shop.GetItem(2)->GetText(), "Gamma");
}

}  // namespace
}  // namespace ui_test
