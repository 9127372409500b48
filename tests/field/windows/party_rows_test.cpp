// The party frames' buff icons, the block list's rows and the two icon panels beside the portrait
// (the item icon panel's layout and the skill icon panel's hover tooltips).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/login_state.h"
#include "field/core/field_actions_fixture.h"
#include "field/ui/interface_steps.h"
#include "frame/object_manager.h"
#include "ui/social_rows.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace {

using field_core_test::ActionsTest;
using field_core_test::HostileHuman;

// Shared base for the party, block list and icon panel tests: its helpers put real controls into
// the scene under the ids the field code looks up, so the tests can call the scene's own update
// methods and read the controls afterwards.
class PartyRowsTest : public ActionsTest {
protected:
    // Both values are globals, so they would carry over into the next test; they are reset before
    // the base fixture takes the scene down.
    void TearDown() override {
        g_bObserverMode = 0;
        CurrentChannelIndex = 0;
        ActionsTest::TearDown();
    }
    // The id comes first and the geometry is optional, since most tests only care that a panel
    // exists under that id.
    SPanel* Panel(int nId, int x = 0, int y = 0, int w = 40, int h = 40) {
        return AddControl(new SPanel(0, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                     static_cast<int16_t>(w), static_cast<int16_t>(h), 0xFFFFFFFF, 6, 0, 0),
                          nId);
    }
    SListBox* List(int nId) {
        return AddControl(new SListBox(-1, 64, 10, 0, 0, 200, 200, 0, 6, 0, 0, 0, -1, -1), nId);
    }
    // A party frame row showing place `nMember` of group `nGroup`.
    SListBoxPartyItem* Row(SListBox* pList, int nGroup, int nMember) {
        // The row is given the address of the group inside the scene's party table, so a test can
        // fill in the member ids after the row is built.
        auto* row = new SListBoxPartyItem(&scene->m_PartyTable.Groups[nGroup], nullptr, 0, nMember, flags, 0,
                                          0, 145, 44, 0, 0xFF535353, 0, 0);
        pList->AddItem(row);
        return row;
    }
    // Passed to every row that Row builds; all six stay zero.
    int16_t flags[6] = {};
};

// Checks that a member's buffs reach only the row whose group place holds that member's id: 40
// stands at place 2 of group 1, so the row for place 0 (id 39) must stay empty.
TEST_F(PartyRowsTest, AMembersRowTakesItsBuffIconsColouredByBuffType) {
    SListBox* frame = List(11270);
    SListBoxPartyItem* other = Row(frame, 1, 0);
    SListBoxPartyItem* row = Row(frame, 1, 2);
    scene->m_PartyTable.Groups[1].sIds[0] = 39;
    scene->m_PartyTable.Groups[1].sIds[2] = 40;
    // Skill types 3, 5 and 7 each have a frame colour, while type 1 gives colour 0 but keeps its
    // icon. Ids 0 and -3 are still copied to the row, with icon and colour 0.
    const struct {
        int16_t id;
        int type;
        int icon;
        uint32_t colour;
    } buffs[] = {{101, 3, 51, 0xFFBB0000},
                 {102, 5, 52, 0xFF880088},
                 {103, 7, 53, 0xFF88AA88},
                 {104, 1, 54, 0},
                 {0, 0, 0, 0},
                 {-3, 0, 0, 0}};
    HostileHuman* member = Human(40);
    member->m_bPartyMember = 1;
    for (size_t k = 0; k < std::size(buffs); ++k) {
        member->m_Buffs[k] = buffs[k].id;
        // Only positive ids have a skill record to fill in; 0 and -3 must not be used as table
        // indices.
        if (buffs[k].id > 0) {
            Skill(buffs[k].id).nField0 = buffs[k].icon;
            Skill(buffs[k].id).nField224 = buffs[k].type;
        }
    }
    member->m_Buffs[6] = 12000;  // outside the skill table
    // Slot 6 starts with icon 77, so finding 0 there later proves that the update cleared it
    // rather than never touching it.
    row->SetBuff(6, 1, 77, 0xFF000000);
    scene->UpdatePartyMemberIcons(member);
    for (size_t k = 0; k < std::size(buffs); ++k) {
        EXPECT_EQ(row->m_sBuffIds[k], buffs[k].id) << k;
        EXPECT_EQ(row->m_BuffIcons[k].nFrame, buffs[k].icon) << k;
        EXPECT_EQ(row->m_BuffFrames[k].dwColor, buffs[k].colour) << k;
    }
    EXPECT_EQ(row->m_BuffIcons[6].nFrame, 0) << "an id outside the table clears its icon";
    EXPECT_EQ(other->m_sBuffIds[0], 0) << "another member's row is left alone";

    // A character in no row, or without the party-member flag, changes nothing.
    row->SetBuff(0, 9, 99, 0);
    HostileHuman* stranger = Human(41);
    stranger->m_bPartyMember = 1;
    stranger->m_Buffs[0] = 101;
    scene->UpdatePartyMemberIcons(stranger);
    member->m_bPartyMember = 0;
    scene->UpdatePartyMemberIcons(member);
    scene->UpdatePartyMemberIcons(nullptr);
    EXPECT_EQ(row->m_sBuffIds[0], 9);
    EXPECT_EQ(row->m_BuffIcons[0].nFrame, 99);
}

// A rebuild first drops what the list held, so the "stale" row must go. Each new row carries the
// index of its set entry, not its row number: the second row reports 63.
TEST_F(PartyRowsTest, TheBlockListShowsOneRowPerSetEntry) {
    SListBox* list = List(18826);
    list->AddItem(new SListBoxItem("stale", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, kAlignLeft));
    app.m_pObjectManager->m_nNameSlotTime[0] = 5;
    app.m_pObjectManager->m_nNameSlotTime[63] = 7;
    EXPECT_EQ(scene->RebuildBlockList(), 1);
    ASSERT_EQ(list->m_sCount, 2);
    auto* first = dynamic_cast<SListBoxBlockListItem*>(list->GetItem(0));
    auto* last = dynamic_cast<SListBoxBlockListItem*>(list->GetItem(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->m_sIndex, 0);
    EXPECT_EQ(last->m_sIndex, 63);
    EXPECT_EQ(list->m_nTopIndex, 0);
    std::memset(app.m_pObjectManager->m_nNameSlotTime, 0, sizeof(app.m_pObjectManager->m_nNameSlotTime));
}

class IconPanelTest : public PartyRowsTest {
protected:
    void SetUp() override {
        PartyRowsTest::SetUp();
        scene->m_pBuffWnd3 = Panel(18304);
        // The cells start at (99, 99), a place the layout never gives in these tests, so the
        // positions checked later must come from LayoutBuffIcons.
        for (int i = 0; i < 25; ++i) scene->m_pBuffSlots3[i] = Panel(18307 + i, 99, 99, 20, 20);
        scene->m_pControl18305 = Panel(18305);
        // The skill panel's corner at (100, 100) and its width of 40 are what the hover tests
        // below measure their points from.
        scene->m_pBuffWnd2 = Panel(10576, 100, 100, 40, 240);
    }
};

// Shown cells are packed in index order, two to a row of 20 pixels, starting at y = 20. Cells 0, 3
// and 7 are the first, second and third shown, so cell 7 lands at (0, 40); the invalid id in cell
// 5 takes no place.
TEST_F(IconPanelTest, ItemCellsFillTwoColumnsAndTheRankPicksItsFrame) {
    for (int i : {0, 3, 7}) {
        scene->m_BuffIconSkills[i] = static_cast<int16_t>(500 + i);
        Item(500 + i, 1).sIcon = static_cast<int16_t>(60 + i);
    }
    scene->m_BuffIconSkills[5] = 26000;  // not an item
    scene->m_nIconPanelRank = 3;
    scene->LayoutBuffIcons();
    const struct {
        int cell;
        int x;
        int y;
    } placed[] = {{0, 0, 20}, {3, 20, 20}, {7, 0, 40}};
    for (const auto& p : placed) {
        SControl* cell = scene->m_pBuffSlots3[p.cell];
        EXPECT_EQ(cell->m_bVisible, 1) << p.cell;
        EXPECT_EQ(cell->m_sX, p.x) << p.cell;
        EXPECT_EQ(cell->m_sY, p.y) << p.cell;
        EXPECT_EQ(dynamic_cast<SPanel*>(cell)->m_Sprite.nFrame, 60 + p.cell) << p.cell;
    }
    for (int i : {1, 5, 24}) EXPECT_EQ(scene->m_pBuffSlots3[i]->m_bVisible, 0) << i;
    // Rank 3 selects frame 2.
    EXPECT_EQ(dynamic_cast<SPanel*>(scene->m_pControl18305)->m_Sprite.nFrame, 2);
    EXPECT_EQ(scene->m_pBuffWnd3->m_bVisible, 1);

    g_bObserverMode = 1;
    scene->LayoutBuffIcons();
    EXPECT_EQ(scene->m_pBuffWnd3->m_bVisible, 0) << "observer mode";
    // Observer mode has to be off again here, or the panel would be hidden for that reason and the
    // empty case would prove nothing.
    g_bObserverMode = 0;
    std::memset(scene->m_BuffIconSkills, 0, sizeof(scene->m_BuffIconSkills));
    scene->LayoutBuffIcons();
    EXPECT_EQ(scene->m_pBuffWnd3->m_bVisible, 0) << "no cell shown";
}

// Events 5 and 9 hide the panel by themselves. With event -2 the other two states decide: 4 in the
// first or 2 in the second hides it, while 5 or 3 leaves it shown.
TEST_F(IconPanelTest, EventStatesHideTheSkillPanelOnlyWithTheirHidingValues) {
    const struct {
        int event;
        int partyMatch;
        int match;
        bool hidden;
    } cases[] = {{5, -1, -1, true}, {6, -1, -1, false}, {9, -1, -1, true}, {-1, -1, -1, false},
                 {-2, 4, -1, true}, {-2, 5, -1, false}, {-2, -1, 2, true}, {-2, -1, 3, false}};
    for (const auto& c : cases) {
        // Shown again for each case, so that a hidden result from the case before cannot carry
        // over.
        scene->m_pBuffWnd2->Show(1);
        scene->m_cEventMode1094 = static_cast<int8_t>(c.event);
        scene->m_cEventMode1099 = static_cast<int8_t>(c.partyMatch);
        scene->m_cEventMode10AA = static_cast<int8_t>(c.match);
        scene->LayoutBuffIcons();
        EXPECT_EQ(scene->m_pBuffWnd2->m_bVisible == 0, c.hidden)
            << c.event << " " << c.partyMatch << " " << c.match;
    }
}

class SkillPanelHoverTest : public IconPanelTest {
protected:
    void SetUp() override {
        IconPanelTest::SetUp();
        field_ui::CreateTooltipPanels(scene.get(), nullptr);
        g_nTooltipLastSkillId = g_nTooltipLastItemId = -1;
        // The 0 takes no cell, so 301 is in the first one. 304, behind the -1, is not shown: the
        // fourth cell stays without a title.
        const int16_t ids[] = {0, 301, 302, 303, -1, 304};
        std::memcpy(scene->m_sSkillPanelIds, ids, sizeof(ids));
        // Each skill is named after its id, so the tooltip's title tells which skill was found.
        for (int id : {301, 302, 303, 304, 310})
            std::snprintf(Skill(id).szName, sizeof(Skill(id).szName), "S%d", id);
        scene->m_sSkillPanelExtra = 310;
    }
    void TearDown() override {
        // The tooltip panels are released while the scene still exists; the base teardown comes
        // after.
        field_ui::ReleaseTooltipPanels(scene.get());
        g_nTooltipLastSkillId = g_nTooltipLastItemId = -1;
        IconPanelTest::TearDown();
    }
    std::string Title() { return g_Tooltip.pLines[0] != nullptr ? g_Tooltip.pLines[0]->GetText() : ""; }
    // A hover at a point of the panel, measured from 20 pixels below its top.
    void Hover(int x, int y) {
        // Forgets the last tooltip and blanks its title, so whatever a test reads next was set by
        // this hover. The title line must already exist, which SetUp sees to.
        g_nTooltipLastSkillId = g_nTooltipLastItemId = -1;
        g_Tooltip.pLines[0]->SetText("");
        scene->OnSkillIconPanelHover(100 + x, 100 + 20 + y);
    }
};

// In the rows below the cells, the panel's value picks the right half's item (1 gives 24, 2 gives
// 25), and the left half shows the extra skill for value 2 but not for 3.
TEST_F(SkillPanelHoverTest, CellsAndTheTwoRowsBelowThemShowTheirTooltips) {
    // Three shown ids: n = 3, the rows below run from 60 to 80.
    scene->m_wBuffWnd2Value = 1;
    Hover(30, 70);
    EXPECT_EQ(g_nTooltipLastItemId, 24) << "kind 1, right half";
    scene->m_wBuffWnd2Value = 2;
    Hover(30, 70);
    EXPECT_EQ(g_nTooltipLastItemId, 25) << "kind 2, right half";
    Hover(5, 70);
    EXPECT_EQ(Title(), "S310") << "the extra skill, left half";
    scene->m_wBuffWnd2Value = 3;
    Hover(5, 70);
    EXPECT_EQ(Title(), "") << "another kind shows no extra skill";

    // Cells are 20 pixels square, two to a row: (5, 25) falls in the second row's left cell, the
    // third shown id, 303.
    const struct {
        int x;
        int y;
        const char* title;
    } cells[] = {{5, 5, "S301"}, {25, 5, "S302"}, {5, 25, "S303"}, {25, 25, ""}, {5, 45, ""}};
    for (const auto& c : cells) {
        Hover(c.x, c.y);
        EXPECT_EQ(Title(), c.title) << c.x << "," << c.y;
    }
    // x = 45 lies beyond the panel's width of 40.
    Hover(45, 5);
    EXPECT_EQ(Title(), "") << "outside the panel's strip";
    scene->m_pBuffWnd2->Show(0);
    // The same point gave "S301" above, so only the hidden panel can account for the empty title.
    Hover(5, 5);
    EXPECT_EQ(Title(), "") << "a hidden panel";
}

}  // namespace
