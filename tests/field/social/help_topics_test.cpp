// The help tree's topics opening and closing, the kill line whatever the damage option, the
// number window's four digits, and the mode request.
#include <gmock/gmock.h>

#include <cstring>

#include "base/edition.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "field/messages/item_fixture.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// The tree holds topics 2 and 5, and only topic 2 gets entries. List 8221 receives the combat
// lines, so its row count tells whether a blow wrote one.
class HelpTopicsTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        tree = AddControl(new SListBox(-1, 128, 10, 0, 0, 82, 160, 0, 6, 1, 0, 0, -1, -1), 22578);
        // Topic 5 stands behind topic 2, so the entries opened under topic 2 must push it down
        // without replacing it.
        for (int topic : {2, 5}) tree->AddItem(new SListBoxTreeItem("topic", topic, kTreeNode, 0, 0, 82, 16));
        NHEntry& help = world->m_NHEntries[2];
        // Entries count from 1, and index 0 stays unnamed. Three names make the opened topic three
        // rows long.
        for (int e = 1; e <= 3; ++e) std::snprintf(help.szNames[e], sizeof(help.szNames[e]), "entry %d", e);
        std::snprintf(help.szLines[2][0], sizeof(help.szLines[2][0]), "first line");
        for (int k = 0; k < 6; ++k) AddText(22592 + k);
        system = AddControl(new SListBox(-1, 128, 10, 0, 0, 300, 160, 0, 6, 1, 0, 0, -1, -1), 8221);
        // Frames sent while the world was set up are dropped, so the mode tests read just their
        // own requests.
        sink->Drain();
    }
    void TearDown() override {
        // The options are global and outlive the scene. The reset sits here so that it also runs
        // after a test that stopped early.
        g_Options.DamageShowToSys = 0;
        std::memset(world->m_NHEntries, 0, sizeof(world->m_NHEntries));
        ItemTest::TearDown();
    }
    // The cast gives null for a row of another type, and the tests use the result unchecked.
    // Assert the row count before reading a row.
    SListBoxTreeItem* Row(int r) { return dynamic_cast<SListBoxTreeItem*>(tree->GetItem(r)); }

    SListBox* tree = nullptr;
    SListBox* system = nullptr;
};

TEST_F(HelpTopicsTest, ATopicOfThreeEntriesOpensToThreeRowsAndClosesAgain) {
    EXPECT_EQ(world->OnHelpTreeRow(0), 1);
    ASSERT_EQ(tree->m_sCount, 5);
    // An entry's number is ten times its topic plus its place: topic 2, entry 1 gives 21.
    EXPECT_EQ(Row(1)->m_nEntry, 21);
    EXPECT_EQ(Row(3)->m_nEntry, 23);
    EXPECT_EQ(Row(4)->m_nEntry, 5) << "the next topic follows the entries";

    // Row 2 is entry 22. Its line, stored under index 2 in SetUp, goes to the first text row,
    // 22592.
    EXPECT_EQ(world->OnHelpTreeRow(2), 1);
    EXPECT_EQ(world->m_nHelpSelectedEntry, 22);
    EXPECT_EQ(TextOf(22592), "first line");
    EXPECT_EQ(world->OnHelpTreeRow(2), 0) << "the selected entry again";
    // Row 9 lies past the five rows and is answered with 0.
    EXPECT_EQ(world->OnHelpTreeRow(9), 0);

    // The same call on the open topic closes it: five rows less three entries leave two.
    world->OnHelpTreeRow(0);
    EXPECT_EQ(tree->m_sCount, 2);
    world->OnHelpTreeRow(0);
    // The selection outlives the closing, so entry 22 comes back marked without another click.
    EXPECT_EQ(Row(2)->m_bMarked, 1) << "the selected entry is marked when shown again";
}

TEST_F(HelpTopicsTest, AKillingBlowAddsTheKillLineWithTheDamageOptionOff) {
    test_support::SpawnFields fields = Near(40);
    Spawn(fields);
    JHuman* target = Find(40);
    ASSERT_NE(target, nullptr);
    // With 30 points left, a blow of 10 is survived and one of 30 kills: damage equal to the
    // remaining points counts as a kill.
    target->m_nHP = 30;
    world->AddCombatLines(own, target, 10);
    EXPECT_EQ(system->m_sCount, 0);
    world->AddCombatLines(own, target, 30);
    EXPECT_EQ(system->m_sCount, 1) << "the kill line 2007";
    g_Options.DamageShowToSys = 1;
    world->AddCombatLines(own, target, 10);
    EXPECT_EQ(system->m_sCount, 2) << "the damage line 2006";
    // Zero damage adds no line even with the option on.
    world->AddCombatLines(own, target, 0);
    EXPECT_EQ(system->m_sCount, 2);
}

TEST_F(HelpTopicsTest, TheNumberWindowTakesFourDigitsAndBackspaceEmptiesTheLast) {
    // -1 marks an empty place, which keeps it apart from the digit 0 entered below.
    for (int32_t& slot : world->m_nFourSlotEntries) slot = -1;
    // Key 8 is backspace. With no digit entered it must leave all four places alone.
    world->OnNumberKey(8);
    EXPECT_THAT(world->m_nFourSlotEntries, testing::ElementsAre(-1, -1, -1, -1));
    world->OnNumberButton(28805);
    world->OnNumberKey('7');
    // 96 is the virtual key of the numeric pad's 0, so this enters 2. The button above enters 3
    // and the top row sends plain character codes.
    world->OnNumberKey(96 + 2);
    world->OnNumberKey('0');
    world->OnNumberKey('9');
    EXPECT_THAT(world->m_nFourSlotEntries, testing::ElementsAre(3, 7, 2, 0)) << "a fifth digit is ignored";
    world->OnNumberKey(8);
    EXPECT_THAT(world->m_nFourSlotEntries, testing::ElementsAre(3, 7, 2, -1));
}

TEST_F(HelpTopicsTest, TheModeToggleAsksForTheOtherMode) {
    own->m_byNameState = 0;
    // A first argument of -1 asks for the opposite of the current state: state 0 requests 1, state
    // 1 requests 0.
    world->RequestToggleCharacterState(-1, 1);
    own->m_byNameState = 1;
    world->RequestToggleCharacterState(-1, 1);
    // Event mode 3 refuses the change with a notice and sends nothing, which is why only two modes
    // are expected below.
    world->m_cEventMode1094 = 3;
    world->RequestToggleCharacterState(1, 1);
    EXPECT_EQ(Notice(), "T2002");
    world->m_cEventMode1094 = -1;
    std::vector<int> modes;
    for (const test_support::PeerFrame& frame : sink->Drain()) {
        // The payload starts at byte 12 of the frame, and its first byte is the requested mode.
        if (frame.type == 0x3007) modes.push_back(frame.plain[12]);
    }
    EXPECT_THAT(modes, testing::ElementsAre(1, 0));
}

TEST_F(HelpTopicsTest, TheBeginnerRuleKeepsYoungCharactersInTheirMode) {
    // Switch 17 turns the beginner rule on. It is global, so it goes back to 0 before the
    // expectations.
    EditionSwitches[17] = 1;
    // At level 8 mode 1 is refused but mode 0 still goes out. At level 9 mode 1 is sent too.
    world->OwnRecord().sLevel = 8;
    world->RequestToggleCharacterState(1, 1);
    EXPECT_EQ(Notice(), "T2037");
    world->RequestToggleCharacterState(0, 1);
    world->OwnRecord().sLevel = 9;
    world->RequestToggleCharacterState(1, 1);
    EditionSwitches[17] = 0;
    std::vector<int> modes;
    for (const test_support::PeerFrame& frame : sink->Drain()) {
        if (frame.type == 0x3007) modes.push_back(frame.plain[12]);
    }
    EXPECT_THAT(modes, testing::ElementsAre(0, 1)) << "the way back, and the mode from level 9";
}

TEST_F(HelpTopicsTest, TheStampMessageWritesBothCounters) {
    // The doubled percent sign leaves a plain %d in the table, which the scene later fills with
    // the counter.
    std::snprintf(StrDefTable[2237], kStrDefLength, "first %%d");
    std::snprintf(StrDefTable[2238], kStrDefLength, "second %%d");
    AddText(28730);
    AddText(28731);
    std::vector<char> message(20000, 0);
    const uint16_t size = 44;
    const int16_t counters[2] = {3, 12};
    std::memcpy(message.data(), &size, sizeof(size));
    // The two 16-bit counters lie at bytes 24 and 26: 3 goes to text 28730 and 12 to text 28731.
    std::memcpy(message.data() + 24, counters, sizeof(counters));
    world->OnPacketEventEntryFlags(message.data());
    EXPECT_EQ(TextOf(28730), "first 3");
    EXPECT_EQ(TextOf(28731), "second 12");
}

}  // namespace
}  // namespace field_social_test
