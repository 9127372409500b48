// The quest window and tracker rebuilt from the quest slots: which list a quest goes to, the
// companion quests, the tracker's rows per objective kind with the bag re-count and the grouped
// summary, the panel above the chat list, a click on a row (tracking on and off, the details), the
// abandon question, the tabs and the toggle.
#include <gmock/gmock.h>

#include "quest_fixture.h"
#include "support/peer_fields.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_panel.h"

namespace field_social_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Places quests in the slots by hand, refreshes, and checks the rows, colours, tracked ids and
// sent messages that follow. Quest writes the static record, Progress and Objective build a slot's
// content, Put stores it as confirmed or not, Track names the followed quests, and
// RefreshQuestList rebuilds both lists and the tracker from that state. Clicks and buttons then
// act on the rebuilt rows, so a test has to refresh before it clicks one. The texts set in SetUp
// are what the tracker's rows are formatted from.
class QuestWindowTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        // The doubled percent signs survive this call as single ones, so the table holds "kill %s
        // %d/%d", itself a format that the tracker fills in later.
        std::snprintf(StrDefTable[118], kStrDefLength, "kill %%s %%d/%%d");
        std::snprintf(StrDefTable[124], kStrDefLength, "bring %%s %%d/%%d");
        std::snprintf(StrDefTable[957], kStrDefLength, "steps %%d/%%d");
        std::snprintf(StrDefTable[1968], kStrDefLength, "%%d of %%d");
        std::snprintf(StrDefTable[281], kStrDefLength, "done");
        std::snprintf(StrDefTable[1704], kStrDefLength, "Lv");
    }
};

TEST_F(QuestWindowTest, QuestsGoToTheListTheirListByteNamesAndOnlyLiveValidOnesShow) {
    struct Case {
        int16_t id;
        uint8_t list_byte;
        bool confirmed;
        bool pran;
        int list;  // -1: no row
    };
    // A list byte of 2 puts quest 100 in list 1, while 3 and 0x80 put 101 and 102 in list 0. With
    // a byte of 0 the id matters: 4000 shows while an item is in the kEquipSlotPran slot and
    // vanishes without it, whereas 6144 shows without it. Quest 103 has no row because its slot is
    // unconfirmed.
    const Case cases[] = {
        {100, 2, true, true, 1},    {101, 3, true, true, 0},   {102, 0x80, true, true, 0},
        {103, 0, false, true, -1},  {4000, 0, true, true, 1},  {4000, 0, true, false, -1},
        {3072, 0, true, false, -1}, {6144, 0, true, false, 1}, {7168, 0, true, true, -1},
        {-5, 0, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::memset(world->m_QuestLog, 0, sizeof(world->m_QuestLog));
        // Ids outside the record table get no record, since writing one would index past the
        // table; the refresh still has to cope with them in a slot.
        if (c.id > 0 && c.id < kQuestRecordCount) Quest(c.id, "Q", 1, c.list_byte);
        Record().Equip[kEquipSlotPran].wItemId = c.pran ? 1 : 0;
        Put(3, Progress(c.id), c.confirmed);
        Track({c.id});
        world->RefreshQuestList(0);
        for (int l = 0; l < 2; ++l) {
            if (l == c.list)
                EXPECT_THAT(QuestIds(lists[l]), ElementsAre(c.id));
            else
                EXPECT_THAT(QuestIds(lists[l]), IsEmpty());
        }
        EXPECT_EQ(tracker->m_sCount != 0, c.list >= 0) << "the tracker shows what the lists show";
    }
}

TEST_F(QuestWindowTest, ATrackedCollectObjectiveIsRecountedFromTheBagAndUntrackedOnesKeepTheirCounts) {
    std::snprintf(Item(900).szName, sizeof(ItemRecord::szName), "Herb");
    for (int id : {10, 11}) {
        Quest(id, "Gather").Clear[0].nKind = 2;
        QuestProgress record = Progress(static_cast<int16_t>(id));
        // After the objective's index come its kind, target, count and required number. Both
        // quests start at 5 of 5 and done, so any drop must come from the re-count.
        Objective(record, 0, 2, 900, 5, 5);
        record.byDone = 1;
        Put(id - 10, record);
    }
    Record().Bag[4] = Instance(900);
    Record().Bag[4].wCount = 2;
    Record().Bag[9] = Instance(900);  // an uncounted slot counts one
    Track({10});
    world->RefreshQuestList(0);

    const QuestProgress tracked = quest_slots::Read(*world, 0);
    // Two from bag slot 4 and one for the uncounted slot 9 make 3, short of 5, so the done byte
    // falls back to 0 as well.
    EXPECT_EQ(tracked.byCount[0], 3);
    EXPECT_EQ(tracked.byDone, 0);
    EXPECT_THAT(Rows(tracker), ElementsAre("Lv.1 Gather", " - bring Herb 3/5"));
    EXPECT_EQ(Colour(tracker, 0), 0xFFFFFFAAu);
    EXPECT_EQ(Colour(tracker, 1), 0xFFFFFFFFu);
    const QuestProgress untracked = quest_slots::Read(*world, 1);
    // The bag holds 3 for this quest too, but quest 11 isn't tracked, so its stored 5 stands.
    EXPECT_EQ(untracked.byCount[0], 5);
    EXPECT_EQ(untracked.byDone, 1);

    Record().Bag[11] = Instance(900);
    // The bag now holds 2 + 1 + 4 = 7 herbs, more than the 5 required.
    Record().Bag[11].wCount = 4;
    world->RefreshQuestList(0);
    EXPECT_EQ(quest_slots::Read(*world, 0).byCount[0], 5)
        << "enough in the bag: the count stops at the required";
    EXPECT_EQ(quest_slots::Read(*world, 0).byDone, 1);
    EXPECT_THAT(Rows(tracker), ElementsAre("Lv.1 Gather", " - bring Herb 5/5(done)"));
    EXPECT_EQ(Colour(tracker, 1), 0xFFFF9999u);
}

TEST_F(QuestWindowTest, GroupedObjectivesShowOneSummaryAndTheirNamesWrappedPastTwentyFiveCharacters) {
    Monster(31, "Grey Forest Wolf");
    Monster(32, "Cave Bat King");
    Monster(33, "Marsh Toad");
    Quest(20, "Hunt", 7);
    QuestProgress record = Progress(20);
    // Objectives 0, 1 and 3 share kind 89 and merge into one summary placed after the ordinary
    // rows. It reads 5 of 5, with the required number of objective 3 and not the 9 of the first
    // two.
    Objective(record, 0, 89, 31, 2, 9);
    Objective(record, 1, 89, 32, 3, 9);
    Objective(record, 2, 51, 0, 4, 4);  // a kind that needs no target
    Objective(record, 3, 89, 33, 4, 5);
    Objective(record, 4, 1, 5000, 0, 2);  // a monster outside the name table has no name
    Put(0, record);
    Track({20});
    world->RefreshQuestList(0);

    // The first name and its comma take 17 characters, so the second still joins the row and
    // brings it to 31; being past 25, the row ends there and the third name starts a new one. The
    // double space after "kill" is where the missing monster name would stand.
    EXPECT_THAT(Rows(tracker),
                ElementsAre("Lv.7 Hunt", " - steps 4/4(done)", " - kill  0/2", " - 5 of 5(done)",
                            "    Grey Forest Wolf,Cave Bat King,", "    Marsh Toad"));
    for (int row : {3, 4, 5}) EXPECT_EQ(Colour(tracker, row), 0xFFFF9999u) << row;
    EXPECT_EQ(Colour(tracker, 1), 0x77FFFFFFu) << "a complete objective of an open quest";
    EXPECT_EQ(Colour(tracker, 2), 0xFFFFFFFFu);
    // Objective 2 adds nothing to the hunting list, as its kind has no target. Monster 5000 is
    // listed even though it has no name.
    EXPECT_THAT(hunting->Monsters(), ElementsAre(31, 32, 33, 5000)) << "kill and grouped targets";
}

TEST_F(QuestWindowTest, TheTrackerStandsItsRowsAboveTheChatListOnlyWhenItSharesTheChatListsX) {
    Quest(30, "Walk");
    QuestProgress record = Progress(30);
    // The title and three objectives make four rows, the content for which the panel's height
    // above the chat list is checked.
    for (int m = 0; m < 3; ++m) Objective(record, m, 51, 0, 0, 2);
    Put(0, record);
    Track({30});
    world->RefreshQuestList(0);
    ASSERT_EQ(tracker->m_sCount, 4);
    EXPECT_TRUE(tracker_panel->m_bVisible);
    EXPECT_EQ(tracker_panel->m_sX, kChatX);
    EXPECT_EQ(tracker_panel->m_sY, kChatY - 98);

    // An x that differs by 5 is enough for the panel to count as moved, so its y of 10 must
    // survive the refresh.
    tracker_panel->SetPosition(kChatX + 5, 10);
    world->RefreshQuestList(0);
    EXPECT_EQ(tracker_panel->m_sY, 10) << "a panel the player moved away stays";

    Track({});
    world->RefreshQuestList(0);
    EXPECT_FALSE(tracker_panel->m_bVisible);
}

TEST_F(QuestWindowTest, AClickInTheCheckBoxColumnTogglesTrackingAndKeepsTheRowIndexSelected) {
    for (int k = 0; k < 3; ++k) {
        Quest(40 + k, "Row");
        Put(k, Progress(static_cast<int16_t>(40 + k)));
    }
    Track({40, 41, 42});
    world->RefreshQuestList(0);

    // Row 1 is quest 41. Its click removes the id from the tracked entries and rebuilds the rows,
    // yet row 1 must stay selected through the rebuild.
    ClickRow(0, 1, true);
    EXPECT_THAT(Tracked(), ElementsAre(40, 42));
    EXPECT_EQ(world->m_nSelectedQuestId, 41);
    EXPECT_EQ(world->m_nQuestSelectedSlot[0], 1);
    EXPECT_EQ(lists[0]->m_nSelection, 1);
    EXPECT_EQ(tracker->m_sCount, 2) << "the tracker was rebuilt";

    Track({40, 42});
    // Entry 0 is emptied and 42 stays in entry 1, so the newly tracked 41 has to land before 42;
    // an append would give 42, 41.
    quest_slots::SetTracked(0, 0);
    ClickRow(0, 1, true);
    EXPECT_THAT(Tracked(), ElementsAre(41, 42)) << "back into the first free entry";
    EXPECT_EQ(quest_slots::Tracked(0), 41);
    ClickRow(0, 2, false);
    EXPECT_THAT(Tracked(), ElementsAre(41, 42)) << "beside the check box tracking stays";
    EXPECT_EQ(world->m_nQuestSelectedSlot[0], 2);

    lists[0]->m_nButtonState = 1;
    // The call names row 0, which is quest 40, so a selection still at 42 shows that the click was
    // ignored.
    world->OnQuestListClick(0, 0, 1);
    EXPECT_EQ(world->m_nSelectedQuestId, 42) << "only a left release counts";
}

TEST_F(QuestWindowTest, AClickFillsTheDetailsAndARowOfNoQuestZeroesThem) {
    QuestRecord& quest = Quest(50, "Detail");
    quest.Reward[0].nKind = 13;
    quest.Reward[0].Item.wItemId = 901;
    Item(901);
    Put(0, Progress(50));
    world->RefreshQuestList(0);
    ClickRow(0, 0, false);
    EXPECT_EQ(grid->m_nIconCount, 1);
    EXPECT_EQ(Manager().m_QuestWindowRewards[0].wItemId, 901);
    EXPECT_EQ(TextOf(12301), "0");

    // One quest fills one row, so row 3 stands for no quest: the selected id becomes 0 and the
    // details are cleared.
    ClickRow(0, 3, false);
    EXPECT_EQ(world->m_nSelectedQuestId, 0);
    EXPECT_EQ(TextOf(12299), "0");
}

TEST_F(QuestWindowTest, AbandoningAsksAboutTheSelectedQuestAndItsConfirmationSendsTheQuestId) {
    // Nothing is selected yet, so the button gives a notice in place of the question.
    world->OnQuestAbandonButton();
    EXPECT_EQ(Notice(), "T116");
    EXPECT_FALSE(box->m_bVisible);

    Quest(60, "Lost Cause");
    // Slot 2 shows up as row 0, so the 60 expected in the box and in the message can be neither a
    // slot nor a row number.
    Put(2, Progress(60));
    world->RefreshQuestList(0);
    ClickRow(0, 0, false);
    world->OnQuestAbandonButton();
    ASSERT_TRUE(box->m_bVisible);
    EXPECT_EQ(box->m_nPurpose, 12302);
    EXPECT_EQ(box->m_nValue, 60);
    // The box's purpose decides what is sent: 12302 leads to message 0x302F, made of a 12-byte
    // header and the four-byte quest id.
    world->OnMessageBoxOk();
    const std::vector<test_support::PeerFrame> sent = sink->Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x302F);
    EXPECT_EQ(sent[0].plain.size(), 16u);
    EXPECT_EQ(test_support::FrameField<int32_t>(sent[0], 12), 60);
}

TEST_F(QuestWindowTest, TheFirstProgressRefreshDropsRestoredQuestsTheServerDidNotConfirm) {
    Quest(70, "Old");
    Quest(71, "Current");
    // Passing false leaves the slot as a read from the log file would: filled, but not confirmed
    // by the server.
    Put(0, Progress(70), false);
    Put(1, Progress(71));
    Track({70, 71});
    world->RefreshQuestList(0);
    EXPECT_THAT(Tracked(), ElementsAre(71)) << "an unconfirmed slot is not live";
    EXPECT_EQ(quest_slots::Read(*world, 0).sQuestId, 70) << "only a progress refresh empties it";
    // The refresh above already took 70 out of the tracked ids, so it is added again to show that
    // a progress refresh drops it together with its slot.
    Track({70, 71});
    world->RefreshQuestList(1);
    EXPECT_EQ(quest_slots::Read(*world, 0).sQuestId, 0);
    EXPECT_THAT(Tracked(), ElementsAre(71));
}

TEST_F(QuestWindowTest, TabsShowOneListAndTheToggleFollowsTheActiveWindow) {
    world->SelectQuestTab(1);
    EXPECT_FALSE(lists[0]->m_bVisible);
    EXPECT_TRUE(lists[1]->m_bVisible);
    EXPECT_EQ(world->m_nQuestTab, 1);
    EXPECT_EQ(TextOf(12299), "0");

    // The window is hidden first so that the first toggle opens it. Focus then goes to list 1, the
    // tab chosen above, and the second toggle closes the window because it is the active one.
    window->Show(0);
    world->ToggleQuestWindow();
    EXPECT_TRUE(window->m_bVisible);
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, window);
    EXPECT_EQ(world->m_pControlContainer->m_pFocus, lists[1]);
    world->ToggleQuestWindow();
    EXPECT_FALSE(window->m_bVisible);
    EXPECT_EQ(world->m_pControlContainer->m_pActiveWindow, nullptr);
}

}  // namespace
}  // namespace field_social_test
