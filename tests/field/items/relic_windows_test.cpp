// The relic windows: a relic row's progress from the shared storage, the row captions and buttons
// by the relic's state, and the material window's storage grid, state and price texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/relic_records.h"
#include "field/items/item_fixture.h"
#include "field/ui/interface_binding.h"
#include "scene/cmsgbox.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

// Writes relic rows, the upgrade table and the shared storage straight into memory, calls the
// refresh or button methods, and reads back what the controls show. A relic row is tied to its
// upgrade entry by the relic id, and that entry names the materials and how many are needed; id 99
// has no entry and stands for the unknown relic throughout. Row buttons are addressed by control
// id, base plus row number. The upgrade table and the storage are shared state, so TearDown
// empties them.
constexpr int16_t kRelic = 77;
constexpr int kMaterial = 300;

class RelicTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        s->m_pRelicLists[2] = List(17984);
        for (int k = 0; k < 5; ++k) {
            s->m_pRelicRows[k][0] = Button(18007 + k);
            s->m_pRelicRows[k][1] = Button(18012 + k);
            s->m_pRelicRows[k][2] = Text(18017 + k);
        }
        grid = AddControl(new SGridBox(10, 5, 0, 0, 470, 235), 18031);
        Window(18025, false);
        for (int id : {18026, 18028, 18029}) Text(id);
        Item(kMaterial, 60);
        RelicUpgradeRow& row = g_RelicUpgrade[0];
        row.nRequirement = 5;
        row.sRelicId = kRelic;
        row.sMaterial[0] = kMaterial;
        row.sCount[0] = 10;
        // Selects page 1. Row() writes to that page, so the index and the offset used there belong
        // together.
        g_pObjectManager->m_nRelicIndex = 1;
    }
    void TearDown() override {
        std::memset(g_RelicUpgrade, 0, sizeof(g_RelicUpgrade));
        for (ItemInstance& slot : g_pObjectManager->m_RelicStore) slot = {};
        g_pObjectManager->m_nRelicIndex = 0;
        ItemTest::TearDown();
    }
    // Row k of page 1: relic id, completion flag and value.
    void Row(int k, int16_t sId, uint8_t byDone, int32_t nValue) {
        // A page has five rows of 28 bytes, so row k of page 1 is record 5 + k; row 2 starts at 7
        // * 28 = 196. The id is at byte 0, the flags at 2 and 3, the value at 4.
        uint8_t* row = s->m_RelicData + (5 + k) * 28;
        std::memcpy(row, &sId, sizeof(sId));
        row[2] = 1;  // a relic of its own, not the default picture
        row[3] = byDone;
        std::memcpy(row + 4, &nValue, sizeof(nValue));
    }
    void Store(int nSlot, int nId, int nCount) {
        ItemInstance& slot = g_pObjectManager->m_RelicStore[nSlot];
        slot.wItemId = static_cast<uint16_t>(nId);
        slot.wCount = static_cast<uint16_t>(nCount);
    }
    SControl* At(int nRow, int j) { return s->m_pRelicRows[nRow][j]; }
    std::string TextAt(int nId) { return static_cast<SText*>(s->ControlById(nId))->GetText(); }

    SGridBox* grid = nullptr;
};

TEST_F(RelicTest, RowsCountStoredMaterialsAndSetTheirButtonsByState) {
    Store(0, kMaterial, 4);
    Store(3, kMaterial, 3);
    // Rows 0 and 2 have the same relic and value, so the completion flag alone makes them differ.
    Row(0, kRelic, 1, 10);  // completed, materials short: state 3
    Row(1, 99, 1, 10);      // no such relic
    Row(2, kRelic, 0, 10);  // not completed
    s->m_bRelicFeature = 1;
    s->RefreshRelicList();

    SListBox* list = s->m_pRelicLists[2];
    ASSERT_EQ(list->m_sCount, 5);
    // The count is summed over separate storage places, here 0 and 3.
    EXPECT_EQ(static_cast<SListBoxReliqueItem*>(list->GetItem(0))->m_nPointsShown, 7) << "4 + 3 of 10";
    EXPECT_EQ(s->m_bRelicWindowRefreshed, 1);

    EXPECT_EQ(At(0, 2)->m_bVisible, 0);
    EXPECT_EQ(At(0, 0)->m_bEnabled, 1);
    EXPECT_EQ(At(0, 1)->m_bEnabled, 0) << "state 3 keeps the second button off";

    EXPECT_EQ(At(1, 2)->m_bVisible, 0);
    EXPECT_EQ(At(1, 0)->m_bEnabled, 0);
    EXPECT_EQ(At(1, 1)->m_bEnabled, 0);

    EXPECT_NE(At(2, 2)->m_bVisible, 0);
    EXPECT_EQ(static_cast<SText*>(At(2, 2))->GetText(), std::string("T1030"));
    EXPECT_EQ(At(2, 0)->m_bEnabled, 0);

    // With every material stored the completed row only shows its caption, while the feature is on.
    Store(5, kMaterial, 3);
    s->m_bRelicFeature = 0;
    s->RefreshRelicList();
    EXPECT_EQ(static_cast<SText*>(At(0, 2))->GetText(), std::string("T1061"));
    EXPECT_EQ(At(0, 2)->m_bVisible, 0);
    EXPECT_EQ(At(0, 0)->m_bEnabled, 0);
}

TEST_F(RelicTest, TheMaterialWindowShowsTheStorageStateAndPrice) {
    // With no state, name or price set, the window shows its two placeholder texts and keeps 18025
    // hidden.
    s->RefreshRelicMaterials();
    EXPECT_EQ(TextAt(18029), "0/50");
    EXPECT_EQ(TextAt(18026), "T1074");
    EXPECT_EQ(TextAt(18028), "T1073");
    EXPECT_EQ(s->ControlById(18025)->m_bVisible, 0);

    Store(0, kMaterial, 4);
    // The grid is ten places wide, so storage place 17 is column 7 of row 1, and place 18 the
    // column after it.
    Store(17, kMaterial, 1);
    Store(18, 26000, 1);  // no such item: an empty place
    s->m_nRelicState = 3;
    std::strcpy(s->m_szRelicName, "Name");
    s->m_llRelicPrice = 1234567;
    s->m_bRelicPriceSet[1] = 1;
    s->RefreshRelicMaterials();
    // Counts occupied places, not pieces: place 0 holds four and still counts as one. The unknown
    // item in place 18 is left out, and 50 is the grid's 10 * 5.
    EXPECT_EQ(TextAt(18029), "2/50");
    EXPECT_NE(grid->GetIconAt(7, 1), nullptr);
    EXPECT_EQ(grid->GetIconAt(8, 1), nullptr);
    EXPECT_NE(s->ControlById(18025)->m_bVisible, 0);
    EXPECT_EQ(TextAt(18026), "Name");
    EXPECT_EQ(TextAt(18028), "1,234,567");
}

TEST_F(RelicTest, TheNeedsPanelListsEachMaterialAgainstTheBag) {
    constexpr int kSecond = 301;
    Item(kSecond, 60);
    RelicUpgradeRow& row = g_RelicUpgrade[0];
    // Material slot 1 stays empty between two used ones, so the list has to skip a gap and not
    // stop at it.
    row.sMaterial[2] = kSecond;
    row.sCount[2] = 2;
    Bag(0, kMaterial);
    Bag(1, kMaterial);
    Bag(4, kSecond);
    Bag(5, kSecond);
    Bag(6, kSecond);
    SControl* relic = Window(17969, true);
    // The panel opens to the right of this window with a gap of 10: 100 + 200 + 10 = 310, at the
    // same height of 40.
    field_ui::Place(relic, 100, 40);
    relic->m_sW = 200;
    s->m_pRelicWnd = relic;
    s->m_pRelicWnd17999 = Window(17999, false);
    s->m_pRelicWnd17999List = List(18004);
    s->m_pRelicWnd17999List->AddItem(new SListBoxItem("old", 0, 0, 0, 10, 10, 0, 0, 0, 0));
    Row(3, kRelic, 0, 0);

    // The second button column starts at 18012, so 18015 means row 3; that row number is kept in
    // m_wRelicWnd17999Value.
    EXPECT_EQ(s->ShowRelicMaterials(18015), 1);
    EXPECT_EQ(s->m_wRelicWnd17999Value, 3);
    SListBox* list = s->m_pRelicWnd17999List;
    ASSERT_EQ(list->m_sCount, 2) << "the old rows go, the empty material slots add none";
    const auto* first = static_cast<SListBoxReliqueMaterialItem*>(list->GetItem(0));
    // The need is packed into the high 16 bits and the item id into the low ones: 10 * 65536 + 300
    // = 655660.
    EXPECT_EQ(first->m_dwMaterial, (10u << 16) | kMaterial);
    EXPECT_EQ(first->m_sHeld, 2);
    const auto* second = static_cast<SListBoxReliqueMaterialItem*>(list->GetItem(1));
    EXPECT_EQ(second->m_dwMaterial, (2u << 16) | kSecond);
    EXPECT_EQ(second->m_sHeld, 2) << "the held count stops at the need";
    EXPECT_NE(s->m_pRelicWnd17999->m_bVisible, 0);
    EXPECT_EQ(s->m_pRelicWnd17999->m_sX, 310);
    EXPECT_EQ(s->m_pRelicWnd17999->m_sY, 40);

    // A row whose relic has no material entry shows the panel empty.
    Row(4, 99, 0, 0);
    s->ShowRelicMaterials(18016);
    EXPECT_EQ(list->m_sCount, 0);
    EXPECT_NE(s->m_pRelicWnd17999->m_bVisible, 0);
}

TEST_F(RelicTest, ARelicButtonAsksForItsRelicAndTheAnswerNamesIt) {
    // The windows and the answer button are made first, so they are in the scene when the CMSGBox
    // is built. The old box is deleted because the scene's pointer is overwritten.
    for (int id : {18032, 18336, 18652}) Window(id, false);
    Button(18041);
    delete s->m_pMsgBox;
    s->m_pMsgBox = new CMSGBox(s);
    // Gives the type of the first visible request box, or -1 when none is open.
    const auto open_type = [this]() {
        for (int i = 0; i < kRequestBoxCount; ++i)
            if (s->m_pMsgBox->m_pBox[i] != nullptr && s->m_pMsgBox->m_pBox[i]->m_bVisible != 0)
                return s->m_pMsgBox->m_nType[i];
        return -1;
    };
    Row(1, 99, 0, 0);  // no such relic
    Row(2, kRelic, 0, 0);

    // 18009 is 18007 + 2, the first button of row 2. The call returns 1 even when it opens
    // nothing, so the return value does not tell whether a box appeared.
    EXPECT_EQ(s->RequestRelicSlot(18009), 1);
    EXPECT_EQ(open_type(), -1) << "nothing while the relic feature is off";

    s->m_bRelicFeature = 1;
    s->RequestRelicSlot(18009);
    ASSERT_EQ(open_type(), 4);
    EXPECT_EQ(s->m_pControlContainer->m_pActiveWindow, s->m_pMsgBox->m_pBox[0]);
    // The request leaves with the answer and not with the button press, and it carries the relic's
    // id as 16 bits at offset 12.
    ASSERT_EQ(s->m_pMsgBox->OnAnswer(18041), 1);
    const std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 9296);
    int16_t answered = 0;
    std::memcpy(&answered, sent[0].plain.data() + 12, sizeof(answered));
    EXPECT_EQ(answered, kRelic) << "the id of row 2 of page 1";

    s->RequestRelicSlot(18008);
    EXPECT_EQ(open_type(), 3) << "a relic the table does not know";
}

}  // namespace
}  // namespace item_test
