// The leave-game menu opened once, the nation check before going back to character selection, and
// the channel move: the current or a closed channel refused, a double-clicked row asked for after
// the hunting stop.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "base/login_state.h"
#include "data/startup_records.h"
#include "field/messages/item_fixture.h"
#include "ui/server_rows.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Builds the menu, a channel list of three rows and the yes/no box. The current channel is 0, so
// row 0 is the refused one and row 1 is free to move to.
class LeaveMenuTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        menu = AddControl(NewPanel(), 12801);
        menu->Show(0);
        channels = AddControl(NewPanel(), 14593);
        list = AddControl(new SListBox(-1, 128, 5, 0, 0, 200, 80, 0, 6, 1, 0, 0, -1, -1), 14594);
        AddToggle(14595, 0);
        for (int k = 0; k < 3; ++k)
            list->AddItem(new SListBoxServerItem("channel", 10, 0, 0, k, kChannelRow, -2));
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        CurrentChannelIndex = 0;
        sink->Drain();
    }
    void TearDown() override {
        // The server table is global, and a nation left in it would reach the next test's check.
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        ItemTest::TearDown();
    }
    SListBoxServerItem* Row(int k) { return dynamic_cast<SListBoxServerItem*>(list->GetItem(k)); }

    SControl* menu = nullptr;
    SControl* channels = nullptr;
    SListBox* list = nullptr;
    SMessageBox* box = nullptr;
};

TEST_F(LeaveMenuTest, TheMenuOpensOnce) {
    EXPECT_EQ(world->OpenLeaveMenu(), 1);
    EXPECT_EQ(world->OpenLeaveMenu(), 0);
    EXPECT_TRUE(menu->m_bVisible);
}

TEST_F(LeaveMenuTest, GoingBackToCharacterSelectionNeedsTheChannelsNationOrNone) {
    // The group can be negative before a server is chosen, and an index below zero would write
    // outside the table, so group 0 is used then.
    g_ServerTable[g_nServerGroup < 0 ? 0 : g_nServerGroup][0].nNation = 2;
    Record().cNation = 3;
    menu->Show(1);
    world->AskBackToCharacterSelect();
    EXPECT_EQ(Notice(), "T1145");
    EXPECT_FALSE(box->m_bVisible);
    // Nation 0 belongs to no side and passes on a channel of nation 2, where nation 3 was refused.
    Record().cNation = 0;
    world->AskBackToCharacterSelect();
    EXPECT_TRUE(box->m_bVisible);
    // The box remembers what it was opened for. Asking also closes the menu.
    EXPECT_EQ(box->m_nPurpose, 12804);
    EXPECT_FALSE(menu->m_bVisible);
}

TEST_F(LeaveMenuTest, TheCurrentAndAClosedChannelAreRefused) {
    // State 2 is the closed channel. Row 1 stays open.
    Row(2)->m_cState = 2;
    EXPECT_EQ(world->RequestChannelMove(0), 0);
    EXPECT_EQ(Notice(), "T139");
    EXPECT_EQ(world->RequestChannelMove(2), 0);
    EXPECT_EQ(Notice(), "T43");
    // Rows -1 and 7 lie outside the three rows. They return 0 like the refusals above, and none of
    // the four calls sends a frame.
    EXPECT_EQ(world->RequestChannelMove(-1), 0);
    EXPECT_EQ(world->RequestChannelMove(7), 0);
    EXPECT_TRUE(SentTypes().empty());
}

TEST_F(LeaveMenuTest, ADoubleClickedRowStopsTheHuntingThenAsksForTheMove) {
    world->m_nMovePurpose = 99;
    // Button state 1 is a single click and 5 a double click; the handler reads it from the list,
    // not from its argument.
    list->m_nButtonState = 1;
    world->OnChannelRow(1);
    EXPECT_TRUE(SentTypes().empty()) << "a single click does not move";
    list->m_nButtonState = 5;
    world->OnChannelRow(1);
    // The order matters: the stop, with 0 as its first payload byte, has to leave before the move
    // request.
    const auto frames = sink->Drain();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].type, 0x3097);
    EXPECT_EQ(frames[0].plain[12], 0);
    EXPECT_EQ(frames[1].type, 0x3C05);
    int32_t channel = 0, mode = 0;
    // The payload holds the channel at byte 12 and the move purpose, 99 here, at byte 16.
    std::memcpy(&channel, frames[1].plain.data() + 12, 4);
    std::memcpy(&mode, frames[1].plain.data() + 16, 4);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(mode, 99);
    EXPECT_FALSE(channels->m_bVisible);
    EXPECT_EQ(world->m_nRequestedChannel, 1);
}

}  // namespace
}  // namespace field_social_test
