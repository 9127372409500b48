// The destination list of the position scrolls: one row per group of the chosen area, in table
// order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/battle_tables.h"
#include "field/items/item_fixture.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

// Fills a global position table by hand, selects a region row and compares the texts that a
// refresh puts into the destination list. The selected row is an index into m_sPositionRowIds,
// whose first index picks the battle or the start positions and whose entry is the area looked
// for. The refresh walks the table in order and adds a row where the group changes within that
// area. TearDown clears both tables because they outlive the test.
class PositionListTest : public ItemTest {
protected:
    void TearDown() override {
        std::memset(g_BattlePosition, 0, sizeof(g_BattlePosition));
        std::memset(g_StartPosition, 0, sizeof(g_StartPosition));
        ItemTest::TearDown();
    }
    static void Row(PositionRecord* pTable, int k, int16_t sArea, int16_t sGroup, const char* szName) {
        // sHigh holds the area and sLow the group.
        pTable[k].sHigh = sArea;
        pTable[k].sLow = sGroup;
        std::strncpy(pTable[k].szSecondName, szName, sizeof(pTable[k].szSecondName));
    }
    static std::vector<std::string> Rows(SListBox* pList) {
        std::vector<std::string> rows;
        for (int k = 0; k < pList->m_sCount; ++k) rows.emplace_back(pList->GetItem(k)->GetText());
        return rows;
    }
};

TEST_F(PositionListTest, OneRowPerGroupChangeOfTheChosenArea) {
    SListBox* regions = List(28861);
    SListBox* destinations = List(28866);
    Row(g_BattlePosition, 0, 5, 1, "north gate");
    Row(g_BattlePosition, 1, 5, 1, "north gate again");
    Row(g_BattlePosition, 2, 6, 1, "elsewhere");
    Row(g_BattlePosition, 3, 5, 2, "bridge");
    // Group 1 comes back after group 2 and gets a row again: a group is compared with the one
    // before it, not with every group already listed. Rows 0 and 1 therefore give one line, and
    // the list ends up with three.
    Row(g_BattlePosition, 4, 5, 1, "north gate, later");
    s->m_sPositionRowIds[0][0] = 5;
    s->m_sPositionRowIds[0][1] = 9;
    regions->m_nSelection = 0;
    s->RefreshBattlePositionList();
    EXPECT_EQ(Rows(destinations), (std::vector<std::string>{"north gate", "bridge", "north gate, later"}));
    EXPECT_EQ(destinations->m_nTopIndex, 0);

    // Row 1 maps to area 9. The three rows from the first refresh must be gone, so the list is
    // emptied even when nothing matches.
    regions->m_nSelection = 1;  // an area no row carries
    s->RefreshBattlePositionList();
    EXPECT_TRUE(Rows(destinations).empty());
}

TEST_F(PositionListTest, TheStartPositionsUseTheirOwnTableAndLists) {
    Row(g_StartPosition, 0, 3, 1, "harbour");
    // Same area and group as the row above, so reading the wrong table would show up as the wrong
    // name.
    Row(g_BattlePosition, 0, 3, 1, "not this one");
    s->m_sPositionRowIds[1][0] = 3;
    s->RefreshStartPositionList();  // the lists do not exist yet: nothing happens
    List(17927)->m_nSelection = 0;
    SListBox* destinations = List(17932);
    s->RefreshStartPositionList();
    EXPECT_EQ(Rows(destinations), (std::vector<std::string>{"harbour"}));
}

}  // namespace
}  // namespace item_test
