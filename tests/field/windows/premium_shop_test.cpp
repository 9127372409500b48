// The premium shop: the tabs of both layouts, the purchase click with its guard, the balance and
// the warning line, the charge page through the URL opener, and the item-code window's checks and
// request read by the scripted peer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/deploy_settings.h"
#include "data/premium_record.h"
#include "frame/object_manager.h"
#include "message_box_purposes_fixture.h"
#include "support/fakes.h"
#include "ui/sgrid_box.h"
#include "ui/shop_rows.h"

namespace control_events_test {
namespace {

// Drives the premium shop from tab choice to purchase question, and the two side windows for
// stored items and item codes, by calling the scene's methods and reading the message box, the
// notice and the requests sent. One record, number 7, serves as the goods throughout: the left
// list holds it as row 0, and the storage test puts the same id into the stored list. The clock
// moves only through Advance, which makes the one-second guards exact. Options, deploy settings
// and the goods table are global and are put back in TearDown.
class PremiumShopTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        // Tab k of this layout has id 20488 + k and that of the other 17412 + k, so the category
        // is the distance from the first id: 17413 gives 1 and 20493 gives 5.
        for (int k = 0; k < 7; ++k) s->m_pCashShopTabs[k] = Button(20488 + k);
        for (int k = 0; k < 6; ++k) other[k] = Button(17412 + k);
        for (int k = 0; k < 4; ++k) s->m_pCashShopSubTabs[k] = Button(17478 + k);
        s->m_pCashShopSubWnd = Window(17477, false);
        s->m_pCashShopControls[1] = Text(17425);
        left = List(17427);
        right = List(17428);
        std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
        g_PremiumItem[7].nPrice = 1000;
        // A discount of 20 percent on 1000 leaves 800, the price that the purchase test compares
        // with the balance.
        g_PremiumItem[7].sDiscount = 20;
        std::snprintf(g_PremiumItem[7].szName, sizeof(g_PremiumItem[7].szName), "Wings");
        left->AddItem(new SListBoxPremiumItem(7, 0));
        g_Options.PopupMsg = 0;
    }
    void TearDown() override {
        std::memset(g_PremiumItem, 0, sizeof(g_PremiumItem));
        // The default is taken from a fresh GameOptions, so this stays right if the default
        // changes.
        g_Options.PopupMsg = GameOptions{}.PopupMsg;
        DeploySettings() = platform::SettingsFile();
        PurposeTest::TearDown();
    }
    int Click(int nRow = 0) {
        // The list must report a left press before the call, since the method is reached here
        // without a real mouse event.
        left->m_nButtonState = 1;  // a left press
        return s->AskCashShopPurchase(17427, nRow, 0);
    }
    std::string Line(int i) { return box->m_pLines[i]->GetText(); }

    SButton* other[6] = {};
    SListBox* left = nullptr;
    SListBox* right = nullptr;
};

TEST_F(PremiumShopTest, ATabOfEitherLayoutChoosesItsCategory) {
    // A page other than 0 is set first, so the check below shows that a change of tab goes back to
    // the first page.
    s->m_nCashShopValues[0] = 3;
    s->SelectCashShopTab(17413);
    EXPECT_EQ(s->m_nCashShopTab, 1);
    EXPECT_EQ(s->m_nCashShopValues[0], 0);
    // Both layouts mark the chosen tab, no matter which of the two was clicked.
    EXPECT_EQ(s->m_pCashShopTabs[1]->m_bSelected, 1);
    EXPECT_EQ(other[1]->m_bSelected, 1);
    EXPECT_EQ(s->m_pCashShopTabs[0]->m_bSelected, 0);
    EXPECT_EQ(s->m_pCashShopSubWnd->m_bVisible, 0);
    s->SelectCashShopTab(20493);
    EXPECT_EQ(s->m_nCashShopTab, 5);
    EXPECT_EQ(s->m_pCashShopSubWnd->m_bVisible, 1) << "category 5 shows its sub-tabs";
    EXPECT_EQ(other[1]->m_bSelected, 0);
}

TEST_F(PremiumShopTest, PagesStepWithinTheCount) {
    // A reference, so the loop can set the page and then see what the step wrote to the same
    // place.
    int& page = s->m_nCashShopValues[0];
    const struct {
        // With three pages the valid range is 0 to 2. 17429 and 17430 move by one and stop at the
        // first page, or advance within the count; 20495 and 20496 jump to the first and last
        // page.
        int from, control, to;
    } cases[] = {{0, 17429, 0}, {1, 17429, 0}, {2, 17430, 2}, {0, 17430, 1}, {2, 20495, 0}, {0, 20496, 2}};
    for (const auto& c : cases) {
        // Each step rebuilds the page, which counts the pages again (none in this empty shop).
        s->m_nCashShopValues[1] = 3;
        page = c.from;
        s->StepCashShopPage(c.control);
        EXPECT_EQ(page, c.to) << c.from << " " << c.control;
    }
}

TEST_F(PremiumShopTest, APurchaseAsksOnceASecondWithTheDiscountedPrice) {
    // The balance equals the discounted price exactly, and that is enough; 799 further down is one
    // too few.
    s->m_nCounterValue = 800;
    Click();
    EXPECT_EQ(s->MessageBoxPurpose(), 17427);
    EXPECT_EQ(box->m_nValue, 7);
    EXPECT_EQ(Line(1), "Wings");
    EXPECT_EQ(Line(2), "800 T931");
    EXPECT_EQ(Line(3), "");
    // A second click within the second is ignored, even on another item's box.
    box->SetPurpose(0);
    // At 999 ms the click is still ignored, and the purpose stays at the 0 set above; one more
    // millisecond completes the second and lets the next click through.
    Advance(999);
    Click();
    EXPECT_EQ(box->m_nPurpose, 0);
    Advance(1);
    s->m_nCounterValue = 799;
    Click();
    EXPECT_EQ(s->MessageBoxPurpose(), 17447) << "the balance is below the discounted price";
    EXPECT_EQ(Line(0), "T930");
    EXPECT_EQ(Line(1), "T940");

    // The special kind warns in the light orange with its alpha.
    Advance(1000);
    s->m_nCounterValue = 5000;
    g_PremiumItem[7].byFlags = 0x10;
    Click();
    EXPECT_EQ(Line(3), "T1699");
    EXPECT_EQ(box->m_pLines[3]->m_TextSprite.dwColor, 0xFFFFAA66u);
    // Clicking only asks. No purchase request leaves before the box is answered.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PremiumShopTest, TheChargePageOpensOnlyAsAWebAddress) {
    // Collects the addresses in order, so the three editions can be compared one by one after the
    // calls.
    test_support::RecordingUrlOpener opener;
    DeploySettings().Set("web.charge_query.4", "who=me");
    DeploySettings().Set("web.charge_page.1", "https://pay.example/one");
    std::snprintf(StrDefTable[935], kStrDefLength, "http://pay.example/c");
    // Edition 4 has a query setting, which is joined to the text table's address with a question
    // mark. Edition 1 has a page of its own that replaces that address, and edition 0 has neither
    // and uses the text as it is.
    g_nEdition = 4;
    s->OpenChargePage();
    g_nEdition = 1;
    s->OpenChargePage();
    g_nEdition = 0;
    s->OpenChargePage();
    // Edition 0 takes this address unchanged, but its scheme is not a web one, so nothing opens
    // and the count stays at three.
    std::snprintf(StrDefTable[935], kStrDefLength, "ftp://pay.example/c");
    s->OpenChargePage();
    ASSERT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(opener.opened[0], "http://pay.example/c?who=me");
    EXPECT_EQ(opener.opened[1], "https://pay.example/one");
    EXPECT_EQ(opener.opened[2], "http://pay.example/c");
}

TEST_F(PremiumShopTest, AStoredItemIsTakenOutWithItsWarnings) {
    auto* grid = Grid(17442);
    // The low 16 bits of a stored entry are the goods id. Bit 16, set near the end of the test,
    // marks the entry and suppresses the warning without changing the id.
    g_pObjectManager->m_PremiumShopList[2][0] = 7;
    g_PremiumItem[7].byFlags = 0x01;
    grid->m_nLastAction = 1;
    s->AskPremiumStorageItem(2);
    EXPECT_NE(s->MessageBoxPurpose(), 17442) << "only a right press asks";
    grid->m_nLastAction = 3;
    s->AskPremiumStorageItem(2);
    EXPECT_EQ(s->MessageBoxPurpose(), 17442);
    EXPECT_EQ(box->m_nValue, 2);
    EXPECT_EQ(Line(2), "T1700");
    EXPECT_EQ(box->m_pLines[2]->m_TextSprite.dwColor, 0xFFFFAA66u);
    // The same goods with the same flag now get two warning lines in place of the one; the option
    // decides which texts appear.
    g_Options.PopupMsg = 1;
    s->AskPremiumStorageItem(2);
    EXPECT_EQ(Line(2), "T1820");
    EXPECT_EQ(Line(3), "T1821");
    g_pObjectManager->m_PremiumShopList[2][0] = 7 | (1u << 16);
    s->AskPremiumStorageItem(2);
    EXPECT_EQ(Line(2), "") << "a flagged entry needs no warning";
}

TEST_F(PremiumShopTest, AnItemCodeIsSixteenCharactersAndNeedsABagSlot) {
    s->m_pCodeWnd = Window(17936);
    SEditableText* edits[4];
    for (int k = 0; k < 4; ++k) s->m_pCodeEdits[k] = edits[k] = Edit(17943 + k);
    s->m_nItemCodeType = 3;
    // Together these make 15 characters, one short of the required 16.
    const char* parts[4] = {"ABCD", "EFGH", "IJKL", "MNO"};
    for (int k = 0; k < 4; ++k) edits[k]->SetText(parts[k]);
    s->SendItemCode(17950);
    EXPECT_EQ(Notice(), "T996");
    // With each bag slot taken, the complete code is refused for lack of room, and again nothing
    // is sent.
    for (ItemInstance& item : Record().Bag) item.wItemId = 9;
    edits[3]->SetText("MNOP");
    ForgetNotice();
    s->SendItemCode(17950);
    EXPECT_EQ(Notice(), "T998");
    EXPECT_TRUE(Sent().empty());
    Record().BagPage[0].wItemId = 1;  // page 0 in use
    // One free slot on a page in use is enough to let the code through.
    Record().Bag[3].wItemId = 0;
    s->SendItemCode(17950);
    // The four parts are joined without separators, in the order of the edit boxes, after the code
    // type 3 at offset 12.
    ExpectOne(0x2F05, Body(40).At<int16_t>(12, 3).Text(16, "ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(s->m_pCodeWnd->m_bVisible, 0);
    EXPECT_STREQ(edits[0]->GetText(), "");
    // The same second sends no second code.
    for (int k = 0; k < 4; ++k) edits[k]->SetText("WXYZ");
    // The clock has not moved during this test. The two refusals did not start the wait, as the
    // third call was sent; the successful send did.
    s->SendItemCode(17950);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace control_events_test
