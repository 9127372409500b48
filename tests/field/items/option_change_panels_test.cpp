// The option-change panels: which item they take from a drag, which options count as high (and so
// ask before the start), the 3000 ms start and the request it sends, which panel may open while
// another shows, and where the server's result is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/text_tables.h"
#include "field/items/item_fixture.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace item_test {
namespace {

// Drives the panels the way a player would: a test opens one, fakes the drag of a bag item onto
// its grid, presses a button by passing its control id to OnControlEvent, then reads texts,
// visibility, notices and sent frames. SetUp builds one weapon whose first option sits exactly on
// its high threshold, so lowering a single byte by one makes it ordinary. The option tables are
// global arrays that Name and Row write and TearDown clears. Open, drop and start have to come in
// that order, because the drop picks the work item that the start acts on.
constexpr int kItem = 500;
constexpr int kSlot = 2;

class OptionPanelTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        s->m_pOptionChangePanel1 = Window(26501, false);
        s->m_pOptionChangePanel4 = Window(26526, false);
        s->m_pOptionChangePanel2 = Window(26931, false);
        s->m_pOptionChangePanel8 = Window(29537, false);
        JFieldSceneAB::OptionChangeFirstControls& a = s->m_OptionChangeFirst[0];
        a.pHidden = Window(26515, false);
        a.pGrid = Grid(26509);
        for (int g = 0; g < 4; ++g)
            for (int i = 0; i < 3; ++i) a.pGroups[g][i] = Text(kFirstGroups[g] + i);
        JFieldSceneAB::OptionChangeSecondControls& b = s->m_OptionChangeSecond[0];
        b.pGrid = Grid(26537);
        b.pList = List(26531);
        b.pText = Text(26545);
        for (int i = 0; i < 3; ++i) b.pRowControls[i] = Text(26540 + i);
        b.pHidden[1] = Text(26543);
        s->m_OptionChangeFirst[2].pGrid = Grid(26939);
        s->m_pProgressWnd = Window(8337, false);
        for (int k = 0; k < 7; ++k) s->m_pProgressControls[k] = Text(8400 + k);

        ItemRecord& item = Item(kItem, 1);
        item.nSlotMask = 64;
        ItemInstance& bag = Bag(kSlot, kItem);
        // Option 0 is id 7 with value 10, option 1 is id 8 with value 3. Id 9 gets neither a name
        // nor an effect text; it matters as a non-zero third id, since a zero there makes the
        // panel refuse the item.
        const uint8_t ids[3] = {7, 8, 9};
        const uint8_t values[3] = {10, 3, 2};
        std::memcpy(bag.byOptionId, ids, 3);
        std::memcpy(bag.byOptionValue, values, 3);
        Item(900, 727).nLevel = 17;
        Item(901, 728).nLevel = 18;
        // Bag slot 7 is the material slot that the start request is later expected to carry at
        // offset 20.
        Bag(7, 900);
        Bag(8, 901);
        // The doubled percent sign leaves "Power %d" in the table, which the panel uses as a
        // format: the value 10 comes out as "Power 20".
        std::snprintf(g_szEffectDesc[7], sizeof(g_szEffectDesc[7]), "Power %%d");
        std::snprintf(g_szEffectDesc[8], sizeof(g_szEffectDesc[8]), "Guard %%d");
        Name(7, "Power");
        Name(8, "Guard");
        // The test rows carry a name and no id, so option 7 finds its threshold through the name
        // "Power" given above.
        Row(1, "Power", 10);  // a weapon row
        Row(40, "Guard", 1);  // an armour row: not compared for a weapon
    }
    // These tables are globals and outlive the test, so rows left here would decide what counts as
    // high in later tests.
    void TearDown() override {
        std::memset(g_szEffectDesc, 0, sizeof(g_szEffectDesc));
        std::memset(g_RandomOptionStr2, 0, sizeof(g_RandomOptionStr2));
        std::memset(g_RandomOptionStr, 0, sizeof(g_RandomOptionStr));
        std::memset(g_RandomOption, 0, sizeof(g_RandomOption));
        ItemTest::TearDown();
    }
    static void Name(int nId, const char* szName) {
        std::snprintf(reinterpret_cast<char*>(g_RandomOptionStr2 + nId * 96), 96, "%s", szName);
    }
    // A row is split over two parallel arrays: 128 bytes for the name, and a 48-byte record with
    // the threshold in byte 2. Row 40 therefore has its name at 5120 and its threshold at 40 * 48
    // + 2 = 1922.
    static void Row(int nRow, const char* szName, uint8_t byThreshold) {
        std::snprintf(reinterpret_cast<char*>(g_RandomOptionStr + nRow * 128), 128, "%s", szName);
        g_RandomOption[nRow * 48 + 2] = byThreshold;
    }
    // The drag state and the grid's last action must be set before the event, because the event
    // itself carries just the control id and 0.
    void DropOn(int nGrid, int nSlot = kSlot, int nAction = kGridLeftUp) {
        Cursor().m_nDragKind = 1;
        Cursor().m_nDragSlot = nSlot;
        static_cast<SGridBox*>(s->ControlById(nGrid))->m_nLastAction = nAction;
        s->OnControlEvent(nGrid, 0);
    }
    std::string TextAt(int nId) { return static_cast<SText*>(s->ControlById(nId))->GetText(); }
    bool Shown(int nId) { return s->ControlById(nId)->m_bVisible != 0; }

    static constexpr int kFirstGroups[4] = {26506, 26511, 26519, 26522};
};

TEST_F(OptionPanelTest, AHighOptionAsksFirstAndTheStartSendsTheRequestAfterThreeSeconds) {
    ASSERT_EQ(s->OpenOptionChangePanel(1), 1);
    DropOn(26509);
    EXPECT_EQ(s->m_nWorkItemSlot, kSlot);
    EXPECT_EQ(TextAt(26506), "Power 20") << "values show doubled";
    EXPECT_TRUE(Shown(26519)) << "at its threshold the option is high";
    EXPECT_FALSE(Shown(26520)) << "armour rows are not compared for a weapon";
    EXPECT_EQ(TextAt(26511), "T2156 T2151");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);

    // With a high option the button opens the question and starts no timed action; the type stays
    // 0 at this point.
    s->OnControlEvent(26514, 0);
    EXPECT_TRUE(box->m_bVisible != 0 && box->m_nPurpose == 26546);
    EXPECT_EQ(s->m_nTimedActionType, 0);

    // Below its threshold nothing is high: the start runs at once.
    box->Show(0);
    // 9 is one below the threshold of 10. The item is dropped again so that the panel reads the
    // changed value and takes its high mark away.
    Record().Bag[kSlot].byOptionValue[0] = 9;
    DropOn(26509);
    EXPECT_FALSE(Shown(26519));
    s->OnControlEvent(26514, 0);
    EXPECT_EQ(s->m_nTimedActionType, 26525);
    EXPECT_TRUE(Shown(8337));
    s->UpdateActionProgressBar(now + 2000);
    EXPECT_TRUE(Sent().empty());
    // One millisecond past the 3000 ms, while the probe at 2000 shows that nothing leaves early.
    s->UpdateActionProgressBar(now + 3001);
    ExpectOne(0x302D,
              Body(28).At<int32_t>(12, 17).At<int32_t>(16, kSlot).At<int32_t>(20, 7).At<int32_t>(24, -1));
}

TEST_F(OptionPanelTest, TheMaterialSlotOfTheGradingEditionsMustMatchTheSubValue) {
    // The level was 17 in SetUp. With 19, edition 1 no longer accepts bag slot 7 as the material
    // and sends -1, while edition 0 still sends 7.
    g_ItemList[900].nLevel = 19;  // a material of another sub-value only
    for (int edition : {0, 1}) {
        g_nEdition = edition;
        s->CloseOptionChangePanel(1);
        s->OpenOptionChangePanel(1);
        DropOn(26509);
        // Called directly because option 0 is at its threshold here, so the start button would ask
        // first and no request would follow.
        s->StartOptionChange(1);
        s->UpdateActionProgressBar(now + 3001);
        const std::vector<test_support::PeerFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << "any sub-value lets the start go on";
        int32_t slot = 0;
        // Body() leaves out the 12-byte header, so 8 here is message offset 20, the material slot.
        std::memcpy(&slot, sent[0].Body().data() + 8, sizeof(slot));
        EXPECT_EQ(slot, edition == 1 ? -1 : 7);
    }
}

TEST_F(OptionPanelTest, TheOneOptionPanelAsksOnlyForAHighChosenRow) {
    ASSERT_EQ(s->OpenOptionChangePanel(4), 1);
    DropOn(26537);
    EXPECT_TRUE(Shown(26540));
    EXPECT_FALSE(Shown(26541));
    SListBox* list = s->m_OptionChangeSecond[0].pList;
    s->OnControlEvent(26533, 0);
    EXPECT_EQ(Notice(), "T2168") << "no row chosen";
    // Row 1 is "Guard" with value 3, whose table row is an armour row and so is not compared; row
    // 0 is "Power" at its threshold. The same button thus starts at once for one row and asks for
    // the other.
    list->SetSelection(1);
    s->OnControlEvent(26531, 0);
    EXPECT_EQ(TextAt(26545), "T2157 T2151");
    s->OnControlEvent(26533, 0);
    EXPECT_EQ(s->m_nTimedActionType, 26544) << "row 1 is not high";
    s->CancelTimedAction();
    // Put back to 0 by hand so that the second start begins with no action type, whatever the
    // cancel leaves in the field.
    s->m_nTimedActionType = 0;
    list->SetSelection(0);
    s->OnControlEvent(26533, 0);
    EXPECT_TRUE(box->m_bVisible != 0 && box->m_nPurpose == 26547);
}

TEST_F(OptionPanelTest, OnlyOnePanelOpensAtATime) {
    s->m_pOptionChangePanel4->Show(1);
    EXPECT_EQ(s->OpenOptionChangePanel(1), 0);
    EXPECT_EQ(Notice(), "T1971");
    EXPECT_FALSE(Shown(26501));
    // Panel 4 is hidden first, so that panel 8 alone is showing when panel 2 opens.
    s->m_pOptionChangePanel4->Show(0);
    s->m_pOptionChangePanel8->Show(1);
    EXPECT_EQ(s->OpenOptionChangePanel(2), 1) << "panels 2, 3, 5 and 6 do not look at 7 and 8";
}

TEST_F(OptionPanelTest, RefusedItemsKeepThePanelEmpty) {
    s->OpenOptionChangePanel(1);
    // One zero id is enough for the refusal although the other two are set. Each case here changes
    // one thing and restores it, so that a notice can be traced to a single cause.
    Record().Bag[kSlot].byOptionId[2] = 0;
    DropOn(26509);
    EXPECT_EQ(Notice(), "T2162");
    Record().Bag[kSlot].byOptionId[2] = 9;
    g_ItemList[kItem].byOptionLock = 1;
    ForgetNotice();
    DropOn(26509);
    EXPECT_EQ(Notice(), "T2161");
    g_ItemList[kItem].byOptionLock = 0;
    ForgetNotice();
    DropOn(26509, kSlot, kGridRightDown);
    EXPECT_EQ(s->m_nWorkItemSlot, -1) << "a right press only ends the drag";
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    // No item was taken by the drops above, so the work slot is still -1 and the start answers
    // with its own notice.
    s->OnControlEvent(26514, 0);
    EXPECT_EQ(Notice(), "T2164");
}

// The kind-9 panel reads the id bytes at 8, 10, 12: the bytes between them are no part of an id.
TEST_F(OptionPanelTest, TheKindNinePanelTakesItsIdsFromEveryOtherByte) {
    JFieldSceneAB::OptionChangeFirstControls& c = s->m_OptionChangeFirst[2];
    for (int i = 0; i < 3; ++i) c.pGroups[0][i] = Text(26936 + i);
    Item(kItem, 9);
    ItemInstance& item = Bag(kSlot, kItem);
    auto* bytes = reinterpret_cast<uint8_t*>(&item);
    // The ids are 7, 8, 7 at bytes 8, 10, 12 and the values 4, 3, 2 at bytes 14 to 16, shown
    // doubled as 8, 6, 4. A reader taking adjacent bytes would get the ids 7, 1, 8 instead.
    const uint8_t layout[9] = {7, 1, 8, 5, 7, 0, 4, 3, 2};  // bytes 8..16
    std::memcpy(bytes + 8, layout, sizeof(layout));
    ASSERT_EQ(s->OpenOptionChangePanel(2), 1);
    DropOn(26939);
    EXPECT_EQ(TextAt(26936), "Power 8");
    EXPECT_EQ(TextAt(26937), "Guard 6");
    EXPECT_EQ(TextAt(26938), "Power 4");
}

// The kind-8 pair: an empty bag slot is refused for its kind; a layout without the second
// panel's list leaves its start button without effect.
TEST_F(OptionPanelTest, TheKindEightPanelsRefuseAnEmptySlotAndNeedTheirList) {
    s->m_pOptionChangePanel7 = Window(29563, false);
    s->m_OptionChangeSecond[3].pGrid = Grid(29574);
    ASSERT_EQ(s->OpenOptionChangePanel(7), 1);
    // Nothing was put into bag slot 5, so the drop meets an empty slot.
    DropOn(29574, 5);
    EXPECT_EQ(Notice(), "T2161");
    EXPECT_EQ(Cursor().m_nDragKind, kDragNothing);
    ForgetNotice();
    // The entry has a grid but no list, and pressing start must return quietly instead of using
    // the null pointer.
    s->OnControlEvent(29570, 0);
    EXPECT_EQ(Notice(), blank);
}

TEST_F(OptionPanelTest, TheResultOfKind21IsWrittenIntoThePanelOfKindNineItems) {
    JFieldSceneAB::OptionChangeFirstControls& c = s->m_OptionChangeFirst[2];
    for (int i = 0; i < 3; ++i) {
        c.pGroups[1][i] = Text(26941 + i);
        c.pGroups[3][i] = Text(26952 + i);
    }
    Item(kItem, 9);
    ItemInstance& item = Record().Bag[kSlot];
    item = {};
    item.wItemId = kItem;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&item);
    bytes[8] = 7;  // option 0: id at 8, value at 14
    bytes[14] = 4;
    s->m_nWorkItemSlot = kSlot;
    char msg[64] = {};
    // The eleven values start at offset 12 and end at 12 + 44 = 56, the size set below. The -3 at
    // offset 32 is the change of option 0; it is doubled like the value, so 4 and -3 show as "8
    // (-6)".
    const int32_t fields[] = {21, kItem, 0, 0, 0, -3, 0, 0, 0, 0, 0};
    std::memcpy(msg + 12, fields, sizeof(fields));
    const uint16_t size = 56;
    std::memcpy(msg, &size, sizeof(size));
    s->OnPacketResult(msg);
    EXPECT_EQ(TextAt(26941), "Power 8 (-6)");
}

}  // namespace
}  // namespace item_test
