// The position windows (regions of the table, the chosen destination in the item-use request) and
// the two list windows whose chosen row is the item-use choice; the requests are read by the
// scripted peer on loopback.
#include <gtest/gtest.h>

#include <cstring>

#include "data/battle_tables.h"
#include "item_work_fixture.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"

namespace control_events_test {
namespace {

class DestinationListTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        window = Sized(28855, 300, 300);
        Text(28858);
        regions = List(28861);
        destinations = List(28866);
        // Region 4 twice, region 7, and a region of another area; index 5 is (7, 3).
        std::memset(g_BattlePosition, 0, sizeof(g_BattlePosition));
        Put(0, 4, 1, 0, "Alpha");
        Put(1, 4, 2, 0, "Alpha two");
        Put(2, 7, 1, 0, "Beta");
        Put(3, 9, 1, 1, "Elsewhere");
        Put(5, 7, 3, 0, "Beta three");
        s->m_nItemUseSlot = 12;
    }
    void TearDown() override {
        std::memset(g_BattlePosition, 0, sizeof(g_BattlePosition));
        ItemWorkTest::TearDown();
    }
    static void Put(int k, int16_t region, int16_t number, uint8_t area, const char* szName) {
        PositionRecord& record = g_BattlePosition[k];
        record.sHigh = region;
        record.sLow = number;
        record.byField12 = area;
        std::strncpy(record.szFirstName, szName, sizeof(record.szFirstName) - 1);
    }
    // The destination list as the window's refresh fills it: n rows, row `selected` chosen.
    void Destinations(int n, int selected) {
        destinations->Clear();
        for (int k = 0; k < n; ++k)
            destinations->AddItem(new SListBoxItem("d", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));
        destinations->m_nSelection = selected;
    }
    static Body Use(int nSlot, int nChoice) {
        return Body(24).At<int32_t>(12, 1).At<int32_t>(16, nSlot).At<int32_t>(20, nChoice);
    }

    SPanel* window = nullptr;
    SListBox* regions = nullptr;
    SListBox* destinations = nullptr;
};

TEST_F(DestinationListTest, TheRegionsOfTheTableListOncePerId) {
    // The name of a record fills its whole field: the row's text stops at the field.
    std::memset(g_BattlePosition[2].szFirstName, 'b', sizeof(g_BattlePosition[2].szFirstName));
    ASSERT_EQ(s->OpenBattlePositionList(), 1);
    EXPECT_TRUE(window->m_bVisible);
    EXPECT_FALSE(regions->m_bVisible);
    ASSERT_EQ(regions->m_sCount, 2);
    EXPECT_STREQ(regions->GetItem(0)->GetText(), "Alpha");
    EXPECT_EQ(std::string(regions->GetItem(1)->GetText()), std::string(64, 'b'));
    EXPECT_EQ(regions->m_nVisibleRows, 2);
    EXPECT_EQ(regions->m_nSelection, 0);
    EXPECT_EQ(TextAt(28858), "Alpha");
    EXPECT_EQ(s->m_nPositionBagSlot[0], 12);
    EXPECT_EQ(s->FillBattlePositionList(1), 1);
    EXPECT_EQ(TextAt(28858), "Elsewhere");
    EXPECT_EQ(s->FillBattlePositionList(3), 0);
}

TEST_F(DestinationListTest, TheRefusalsOfThePositionWindows) {
    const struct {
        int tax_nation;
        int16_t allied;
        int16_t region_id;
        bool buff;
        int text;
    } cases[] = {
        {2, 0, 0, false, 750}, {2, 2, 0, false, 0},  // the allied nation's region is open
        {0, 0, 0, true, 1046}, {0, 0, 100, false, 1011}, {1, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ForgetNotice();
        window->Show(0);
        s->m_nTaxNation = c.tax_nation;
        g_sAlliedNation = c.allied;
        s->m_nRegionId = c.region_id;
        own->m_EffectSlots[3].nEffectId = c.buff ? 77 : 0;
        EXPECT_EQ(s->OpenBattlePositionList(), c.text == 0 ? 1 : 0);
        EXPECT_EQ(Notice(), c.text == 0 ? blank : "T" + std::to_string(c.text));
        EXPECT_EQ(window->m_bVisible != 0, c.text == 0);
    }
    g_sAlliedNation = 0;
}

TEST_F(DestinationListTest, TheChosenDestinationGoesOutWithTheRecordIndex) {
    s->OpenBattlePositionList();
    // A click on region row 1 names region 7 and asks for its destinations.
    regions->m_nSelection = 1;
    s->OnControlEvent(28861, 1);
    EXPECT_EQ(TextAt(28858), "Beta");

    Destinations(3, 2);
    Advance(2000);
    s->UseBattlePosition();
    ExpectOne(0x301D, Use(12, 5));
    EXPECT_EQ(s->m_dwItemUseTime, now);

    // A double click on a destination uses it; a press does not.
    destinations->m_nButtonState = control_events::kListLeftDown;
    s->OnControlEvent(28866, 2);
    EXPECT_TRUE(Sent().empty());
    destinations->m_nButtonState = control_events::kListDoubleClick;
    s->OnControlEvent(28866, 2);
    ExpectOne(0x301D, Use(12, 5));

    const struct {
        int rows, selected;
        uint16_t state;
        int text;
    } refused[] = {
        {4, 3, 0, 0},     // (7, 4): no record
        {3, -1, 0, 0},    // no destination chosen
        {3, 2, 5, 1015},  // a use state other than 0 or 32
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.selected * 10 + r.state);
        ForgetNotice();
        Destinations(r.rows, r.selected);
        s->m_wBuffStateBits = static_cast<int16_t>(r.state);
        s->UseBattlePosition();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Notice(), r.text == 0 ? blank : "T" + std::to_string(r.text));
    }
    // State 32 is free to use; destination 1 of region 7 is record 2.
    s->m_wBuffStateBits = 32;
    Destinations(3, 0);
    s->UseBattlePosition();
    ExpectOne(0x301D, Use(12, 2));
    EXPECT_FALSE(regions->m_bVisible) << "the region popup closes";
}

TEST_F(DestinationListTest, TheListWindowsSendTheChosenRowValue) {
    s->m_pWnd25857 = Sized(25857, 100, 100, true);
    auto* listA = List(25859);
    s->m_pControl25859 = listA;
    s->m_pWnd29632 = Sized(29632, 100, 100, true);
    auto* listB = List(29634);
    s->m_pControl29634 = listB;
    for (SListBox* list : {listA, listB})
        list->AddItem(new SListBoxCountItem("row", 35, 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0));

    s->UseListChoiceA();
    EXPECT_EQ(Notice(), "T2051");
    EXPECT_FALSE(s->m_pWnd25857->m_bVisible);
    EXPECT_TRUE(Sent().empty());
    listA->m_nSelection = 0;
    s->UseListChoiceA();
    ExpectOne(0x301D, Use(12, 5));

    listB->m_nSelection = 0;
    s->UseListChoiceB();
    EXPECT_EQ(Notice(), "T2347");
    EXPECT_TRUE(Sent().empty());
    Item(700, 738);
    Bag(9, 700);
    s->UseListChoiceB();
    ExpectOne(0x301D, Use(12, 35));
    ForgetNotice();
    listB->m_nSelection = -1;
    s->UseListChoiceB();
    EXPECT_EQ(Notice(), "T2344");
}

}  // namespace
}  // namespace control_events_test
