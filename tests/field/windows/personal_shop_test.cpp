// Personal shops: where one may stand, the open request's checks and its 368 bytes read by the
// scripted peer, the buyer's rows of another player's shop, and the sell buttons' drops.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "data/map_attribute.h"
#include "data/text_tables.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "world/jhuman.h"

namespace control_events_test {
namespace {

// Runs the personal shop's methods directly on the scene s and checks what the player would see:
// window visibility, the notice, the message box and the requests sent. SetUp puts the player on a
// map cell where a shop may stand, so a test that wants a refusal has to change something first.
// Offer writes straight into the scene's setup record and Drag into the cursor, standing in for
// the player's mouse work. The zone owners, banned words and allied nation are globals shared
// between tests, which is why TearDown clears them.
class PersonalShopTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        s->m_pWnd9809 = Window(9809, false);
        s->m_pWnd9809Controls[0] = title = Edit(9815);
        s->m_pInventoryWnd = Window(29585, false);
        // With the window origin at 0, the position 10.5, 20.5 falls in column 10, row 20, the
        // cell that Attribute() refers to.
        s->m_pMyHuman->m_fX = 10.5f;
        s->m_pMyHuman->m_fZ = 20.5f;
        g_nWindowOriginX = g_nWindowOriginZ = 0;
        Attribute() = 4;
        // The zone number picks the row of g_nZoneOwner, so the owner written to row 3 in the
        // table test applies to this player.
        s->m_nZoneX = 3;
    }
    void TearDown() override {
        Attribute() = 0;
        std::memset(g_nZoneOwner, 0, sizeof(g_nZoneOwner));
        std::memset(g_szBanWord, 0, sizeof(g_szBanWord));
        g_nBanWordCount = 0;
        g_sAlliedNation = 0;
        PurposeTest::TearDown();
    }
    // Returned by reference so that a test can both set and reset the cell; the grid is stored row
    // by row, hence z * width + x.
    static uint16_t& Attribute() { return WindowAttributeGrid[20 * kWindowSize + 10]; }
    // Entry n of the setup record offers bag slot `slot` at the price.
    void Offer(int n, int16_t slot, int64_t price) {
        // Entries begin at byte 48 and take 32 bytes each: price at 0, slot at 8, item at 12.
        // Entry 3 therefore starts at 48 + 96 = 144, and ten entries end at 368, the length of the
        // request.
        uint8_t* entry = s->m_Request3019 + 48 + n * 32;
        std::memcpy(entry, &price, 8);
        std::memcpy(entry + 8, &slot, 2);
        ItemInstance item{};
        // The id depends on the entry, so a mixed-up order would show in the request: entry 0
        // carries 40 and entry 3 carries 43.
        item.wItemId = static_cast<uint16_t>(40 + n);
        std::memcpy(entry + 12, &item, sizeof(item));
    }
    SCursor& Cursor() { return *s->m_pControlContainer->m_pCursor; }
    void Drag(int kind, int slot) {
        Cursor().m_nDragKind = kind;
        Cursor().m_nDragSlot = slot;
    }

    SEditableText* title = nullptr;
};

TEST_F(PersonalShopTest, TheSetupWindowOpensOnlyWhereAShopMayStand) {
    // A cell without the attribute refuses at once. With it, a zone without an owner, one owned by
    // the player's nation and one owned by the ally all pass; owner 2 with ally 3 or with no ally
    // is refused.
    const struct {
        uint16_t attribute;
        int owner, nation, ally;
        bool opens;
    } cases[] = {
        {0, 0, 1, 0, false}, {4, 0, 1, 0, true},  {4, 1, 1, 0, true},
        {4, 2, 1, 2, true},  {4, 2, 1, 3, false}, {4, 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attribute << " " << c.owner << " " << c.nation << " " << c.ally);
        // The method toggles, so the window must be hidden before each case, or a case after a
        // successful one would close it instead.
        s->m_pWnd9809->Show(0);
        ForgetNotice();
        Attribute() = c.attribute;
        g_nZoneOwner[3][g_nServerGroup] = c.owner;
        Record().cNation = static_cast<int8_t>(c.nation);
        g_sAlliedNation = static_cast<int16_t>(c.ally);
        s->ToggleWindow9809();
        EXPECT_EQ(s->m_pWnd9809->m_bVisible != 0, c.opens);
        EXPECT_EQ(Notice(), c.opens ? blank : "T262");
    }
    // SetUp created the inventory hidden and the loop never hides it again, so this shows that
    // opening the shop brings up the inventory too.
    EXPECT_EQ(s->m_pInventoryWnd->m_bVisible, 1);
    s->ToggleWindow9809();
    EXPECT_EQ(s->m_pWnd9809->m_bVisible, 0) << "a second press closes it";
}

TEST_F(PersonalShopTest, TheOpenRequestNeedsATitleAndAFirstEntry) {
    s->ToggleWindow9809();
    ASSERT_EQ(s->m_pWnd9809->m_bVisible, 1);
    // Entry 3 alone is not enough: the check looks at entry 0, whatever the later entries hold.
    Offer(3, 7, 250);
    title->SetText("MyShop");
    s->OpenPersonalShop();
    EXPECT_EQ(Notice(), "T56") << "the first entry is empty";
    ForgetNotice();
    Offer(0, 2, 1000);
    // Entry 0 is now filled, so the empty title is the one thing left to refuse.
    title->SetText("");
    s->OpenPersonalShop();
    EXPECT_EQ(Notice(), "T53");
    ForgetNotice();
    std::snprintf(g_szBanWord[0], sizeof(g_szBanWord[0]), "rude");
    g_nBanWordCount = 1;
    // The banned word sits inside a longer title, so the check has to search within the text and
    // not compare whole words.
    title->SetText("arudeshop");
    s->OpenPersonalShop();
    EXPECT_EQ(Notice(), "T18");
    // A banned title is also wiped from the edit box, so the title must be typed again before the
    // request can go out.
    EXPECT_STREQ(title->GetText(), "");
    EXPECT_TRUE(Sent().empty());

    title->SetText("MyShop");
    s->OpenPersonalShop();
    Body body(368);
    body.At<int16_t>(12, 5).Text(16, "MyShop");
    // Entries that were not offered go out with slot -1; the next two statements overwrite that
    // for entries 0 and 3.
    for (int n = 0; n < 10; ++n) body.At<int16_t>(48 + n * 32 + 8, -1);
    body.At<int64_t>(48, 1000).At<int16_t>(56, 2).At<uint16_t>(60, 40);
    body.At<int64_t>(48 + 96, 250).At<int16_t>(56 + 96, 7).At<uint16_t>(60 + 96, 43);
    ExpectOne(0x3019, body);
    // The sum adds the prices of the offered entries, 1000 + 250.
    EXPECT_EQ(s->m_llPersonalShopSum, 1250);
    EXPECT_EQ(s->m_pWnd9809->m_bVisible, 0);
}

TEST_F(PersonalShopTest, AnotherPlayersRowsAskToBuyOrQueryACompanion) {
    auto* grid = Grid(9844);
    Item(60, 733).nLevel = 2;
    std::snprintf(g_ItemList[60].szName, sizeof(g_ItemList[60].szName), "Pet");
    s->m_OfferItems[4].wItemId = 60;
    s->m_llOfferPrices[4] = 12345;
    // Action 1 on a row opens the purchase question, while action 3 further down sends the
    // companion query without asking.
    grid->m_nLastAction = 1;
    s->OnShopBrowseRow(4);
    EXPECT_EQ(s->MessageBoxPurpose(), 9844);
    // The box keeps the row number, not the item id 60, so the answer can find the offer again.
    EXPECT_EQ(box->m_nValue, 4);
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "T37 : 12,345");
    EXPECT_EQ(box->m_pLines[2]->m_TextSprite.dwColor, 0xFFAAFFAAu);
    grid->m_nLastAction = 3;
    // A seller value of 0 stops the query before anything is sent; with 5 the same action sends
    // one request.
    s->m_nWnd9841Value = 0;
    s->OnShopBrowseRow(4);
    EXPECT_TRUE(Sent().empty()) << "no seller";
    s->m_nWnd9841Value = 5;
    s->OnShopBrowseRow(4);
    ExpectOne(0x3F33, Body(24).At<uint8_t>(12, 5).At<uint8_t>(16, 4).At<int16_t>(18, 12).At<int32_t>(20, 5));
}

TEST_F(PersonalShopTest, AnItemDroppedOnASellButtonAsksOrIsRefused) {
    Item(50, 10);
    Item(51, 71);
    Item(52, 507);
    // Slot 1 holds item 50 in both bags, so the slot number alone cannot tell which bag a drag
    // came from.
    Record().Bag[1].wItemId = 50;
    Record().Bag[2].wItemId = 51;
    Record().Bag[3].wItemId = 52;
    g_pObjectManager->m_PranRecord.Bag[1].wItemId = 50;

    Drag(kContainerPranBag, 1);
    s->OnShopBuyButton(29596);
    // A refused drop still ends the drag, so the item does not stay on the cursor.
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    EXPECT_NE(s->MessageBoxPurpose(), 29588) << "the bag's button takes only bag items";

    // Item 51 is refused with a notice, whereas item 52 below is accepted but adds a red warning
    // line to the question.
    Drag(kContainerBag, 2);
    s->OnShopBuyButton(29596);
    EXPECT_EQ(Notice(), "T1932");

    Drag(kContainerBag, 3);
    s->OnShopBuyButton(29596);
    EXPECT_EQ(s->MessageBoxPurpose(), 29588);
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "T912");
    EXPECT_EQ(box->m_pLines[2]->m_TextSprite.dwColor, 0xFFFF0000u);

    Drag(kContainerPranBag, 1);
    s->OnShopBuyButton(15146);
    EXPECT_EQ(box->m_nValue, 1);
    // The box's first value is just the slot, so the second one has to name the container.
    EXPECT_EQ(s->m_nMessageBoxValue2, kContainerPranBag);
    // The previous question left T912 on this line; an empty text proves that the line is
    // rewritten for an item without a warning.
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
}

}  // namespace
}  // namespace control_events_test
