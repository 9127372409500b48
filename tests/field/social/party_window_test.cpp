// The party frames and window rebuilt from the four group records: the own row first, the joined
// notice once per party and once more with allies, the allied lists with their leader captions,
// the mode texts, the leader's settings request, and the target marks moved between characters.
#include <gmock/gmock.h>

#include "field/messages/item_fixture.h"
#include "field/messages/spawn_messages.h"
#include "support/peer_fields.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// Tests fill the four group records directly, call a refresh and read the controls back. Group 0
// is the own party and groups 1 to 3 are the allies.
class PartyWindowTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // Each group's controls sit at a base id plus the group number, so group 1 has frame
        // 11266, frame list 11270, count text 16166, leader caption 16170 and member list 16174.
        for (int g = 0; g < 4; ++g) {
            frames[g] = AddControl(NewPanel(), 11265 + g);
            frames[g]->Show(0);
            frame_lists[g] = AddList(11269 + g);
            AddText(16165 + g);
            AddText(16169 + g);
            member_lists[g] = AddList(16173 + g);
        }
        AddToggle(11297, 0);
        AddControl(NewPanel(), 16129)->Show(0);
        AddText(16134);
        AddText(16139);
        AddList(16136);
        AddList(16141);
        AddControl(NewPanel(), 16137);
        AddControl(NewPanel(), 16142);
        AddControl(NewPanel(), 16146);
        AddControl(NewPanel(), 16147);
        for (int id : {16143, 16144, 16135, 16140}) AddControl(NewPanel(), id);
        AddToggle(12960, 0);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        // A notice left from the set-up would satisfy a later check, so each test starts with an
        // empty row.
        ClearNotice();
    }

    SListBox* AddList(int id) {
        return AddControl(new SListBox(-1, 128, 6, 0, 0, 145, 264, 0, 6, 1, 0, 0, -1, -1), id);
    }
    PartyGroupRecord& Group(int g) { return world->m_PartyTable.Groups[g]; }
    // Writes one place of a group record without touching the leader id, which tests set apart.
    // Names are cut at 15 characters to leave room for the terminator.
    void Member(int g, int place, int16_t id, const char* name, int8_t klass = 0) {
        Group(g).sIds[place] = id;
        std::snprintf(Group(g).szNames[place], 16, "%s", name);
        Group(g).cClass[place] = klass;
    }
    // The row keeps its last text. Emptying it is what lets a test tell a repeated notice from an
    // old one.
    void ClearNotice() { world->m_pNoticePanel->m_pPlainRows[0]->SetText(""); }
    // A missing control or one that is no button reads as "(none)", so the comparison fails with a
    // message and the test does not crash.
    std::string Caption(int id) {
        auto* button = dynamic_cast<SButton*>(world->ControlById(id));
        return button != nullptr ? button->m_Sprite.szCaption : "(none)";
    }
    static std::vector<std::string> Rows(SListBox* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->m_sCount; ++i) rows.push_back(list->GetItem(i)->GetText());
        return rows;
    }

    SPanel* frames[4] = {};
    SListBox* frame_lists[4] = {};
    SListBox* member_lists[4] = {};
    SMessageBox* box = nullptr;
};

TEST_F(PartyWindowTest, ASoloPartyGivesOneFrameWithTheOwnRowAndTheJoinedNoticeOnce) {
    // The own character sits at place 2 on purpose: it must be shown in the first row while its
    // place is still recorded as 2.
    Member(0, 2, kOwnId, "Own");
    Group(0).sLeaderId = kOwnId;
    world->RefreshPartyList();
    EXPECT_EQ(frames[0]->m_bVisible, 1);
    EXPECT_EQ(frames[1]->m_bVisible, 0);
    EXPECT_THAT(Rows(frame_lists[0]), testing::ElementsAre("Own"));
    EXPECT_EQ(world->m_nOwnPartyPlace, 2);
    EXPECT_EQ(Notice(), "T2060");
    EXPECT_EQ(world->m_nPartyNoticeState, 1);
    // The values keep the table's place as their index, not the row the member is shown in.
    EXPECT_EQ(world->m_PartyValues[0][2].nId, kOwnId);

    ClearNotice();
    // The notice state is already 1, so a second refresh of the same party stays silent.
    world->RefreshPartyList();
    EXPECT_EQ(Notice(), "") << "the joined notice comes once per party";
}

TEST_F(PartyWindowTest, TheOwnRowComesFirstAndObserverModeShowsNoFrame) {
    // The own character is third of three in the table. It moves to the top, and the others keep
    // their order behind it.
    Member(0, 0, 9, "Nine");
    Member(0, 3, kOwnId, "Own");
    Member(0, 4, 11, "Eleven");
    g_bObserverMode = 1;
    world->RefreshPartyList();
    // The flag is global and goes back before the first expectation. The list is still filled in
    // observer mode; only the frame stays hidden.
    g_bObserverMode = 0;
    EXPECT_THAT(Rows(frame_lists[0]), testing::ElementsAre("Own", "Nine", "Eleven"));
    EXPECT_EQ(frames[0]->m_bVisible, 0);
}

TEST_F(PartyWindowTest, LeavingRemovesEveryMarkAndRejoiningShowsTheNoticeAgain) {
    // The character must be in the world before the marks arrive, so that there is something to
    // carry the mark.
    Spawn(Near(7));
    Member(0, 0, kOwnId, "Own");
    world->RefreshPartyList();
    MSG_PartyTargetMarks marks{};
    marks.byMarkKind[1] = 1;
    marks.sMarkedId[1] = 7;
    world->ApplyPartyTargetMarks(reinterpret_cast<const uint8_t*>(&marks));

    // An empty group 0 no longer lists the own character, which the refresh takes as having left
    // the party.
    Group(0) = PartyGroupRecord{};
    world->RefreshPartyList();
    MSG_PartyTargetMarks kept{};
    // The scene keeps the last mark message. Leaving has to clear the id and the kind in it as
    // well as the effect on character 7.
    std::memcpy(&kept, world->m_PartyMarkMessage, sizeof(kept));
    EXPECT_EQ(kept.sMarkedId[1], 0);
    EXPECT_EQ(kept.byMarkKind[1], 0);
    EXPECT_EQ(Find(7)->m_sPartyMarkEffect, kNoHandle);
    // -1 means no party. Only from there does rejoining show the notice again, as the last step
    // checks.
    EXPECT_EQ(world->m_nPartyNoticeState, -1);

    ClearNotice();
    Member(0, 0, kOwnId, "Own");
    world->RefreshPartyList();
    EXPECT_EQ(Notice(), "T2060");
}

TEST_F(PartyWindowTest, AlliesSwitchTheCaptionsShowTheNoticeOnceMoreAndListTheAlliedParties) {
    Member(0, 0, kOwnId, "Own");
    Group(0).sLeaderId = kOwnId;
    // The refresh without allies uses up the first notice and leaves the state at 1, so the notice
    // checked below can only come from the allies.
    world->RefreshPartyList();
    EXPECT_EQ(Caption(12960), "T800");

    Member(1, 0, 20, "Lead", 10);
    Member(1, 1, 21, "Second", 23);
    Member(1, 2, 22, "Odd", 90);  // a class outside the colour table
    Group(1).sLeaderId = 20;
    // The allied party leads the alliance, so the settings control 16143 must stay hidden although
    // the own character leads its own party.
    Group(1).byLeaderFlag = 1;
    ClearNotice();
    world->RefreshPartyList();
    EXPECT_EQ(Caption(12960), "T801");
    EXPECT_EQ(Notice(), "T2060");
    EXPECT_EQ(world->m_nPartyNoticeState, 2);
    // The leader goes to the caption and is left out of the rows below it, but the count of 3 in
    // "(3/6)" includes the leader.
    EXPECT_EQ(TextOf(16170), "Lead");
    EXPECT_EQ(dynamic_cast<SText*>(world->ControlById(16170))->m_Font.dwTextColor, 0xFFFF0000u);
    EXPECT_THAT(Rows(member_lists[1]), testing::ElementsAre("Second", "Odd"));
    EXPECT_EQ(member_lists[1]->GetItem(0)->m_Font.dwTextColor, 0xFFE49335u);
    EXPECT_EQ(TextOf(16166), "(3/6)");
    // A group without a leader gets a single space, not an empty text.
    EXPECT_EQ(TextOf(16171), " ") << "a group without a leader";
    EXPECT_EQ(TextOf(16167), "(0/6)");
    EXPECT_EQ(world->ControlById(16143)->m_bVisible, 0) << "the own party does not lead the alliance";

    ClearNotice();
    world->RefreshPartyList();
    EXPECT_EQ(Notice(), "") << "never a third time";
}

TEST_F(PartyWindowTest, ModeTextsFollowTheServerAndUnknownModesLeaveThemAndSelectNoRow) {
    Member(0, 0, kOwnId, "Own");
    // Share mode 2 and loot mode 3 both read text 716, while share mode 1 reads 715.
    Group(0).byShareMode = 2;
    Group(0).byLootMode = 3;
    world->RefreshPartyList();
    EXPECT_EQ(TextOf(16134), "T716");
    EXPECT_EQ(TextOf(16139), "T716");
    Group(0).byShareMode = 1;
    // 5 is no known loot mode. The earlier text stays and the list's selection becomes -1, so no
    // row looks chosen.
    Group(0).byLootMode = 5;
    world->RefreshPartyWindow();
    EXPECT_EQ(TextOf(16134), "T715");
    EXPECT_EQ(TextOf(16139), "T716") << "item mode 5 leaves the text";
    EXPECT_EQ(dynamic_cast<SListBox*>(world->ControlById(16141))->m_nSelection, -1);
}

TEST_F(PartyWindowTest, TheLeadersSettingsGoOutAsTheChosenRowsAndRemovingAMemberSendsTheBoxValue) {
    auto* exp = dynamic_cast<SListBox*>(world->ControlById(16136));
    auto* item = dynamic_cast<SListBox*>(world->ControlById(16141));
    // Four rows are needed in each list so that the selections 1 and 3 below exist.
    for (SListBox* list : {exp, item}) {
        for (int i = 0; i < 4; ++i)
            list->AddItem(new SListBoxItem("r", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0));
    }
    exp->SetSelection(1);
    item->SetSelection(3);
    world->OnControlEvent(16143, 0);
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3026);
    // Rows count from 0 and the server's modes from 1: row 1 goes out as 2 and row 3 as 4.
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), 2);
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 16), 4);

    world->m_nChosenPlayer = 33;
    std::snprintf(world->m_szNameField, sizeof(world->m_szNameField), "Them");
    // The option only opens the box and notes its purpose. The request leaves on OK and carries
    // the chosen player's id, 33.
    world->OnControlEvent(11285, 0);
    EXPECT_EQ(box->m_nPurpose, 11285);
    world->OnMessageBoxOk();
    frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3024);
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), 33);

    // Event mode 3 refuses this option with a notice. The mode is put back at once so that it does
    // not reach later steps.
    world->m_cEventMode1099 = 3;
    world->OnControlEvent(11283, 0);
    world->m_cEventMode1099 = -1;
    EXPECT_EQ(Notice(), "T1011");
}

TEST_F(PartyWindowTest, AMarkMovedFromOneCharacterToAnotherLeavesTheFirstAndReachesTheSecond) {
    Spawn(Near(7));
    Spawn(Near(8));
    MSG_PartyTargetMarks marks{};
    marks.byMarkKind[3] = 1;
    marks.sMarkedId[3] = 7;
    world->ApplyPartyTargetMarks(reinterpret_cast<const uint8_t*>(&marks));
    // The effect may not be available where the test runs. The second character's handle is
    // therefore only required if the first one got a handle.
    const int16_t first = Find(7)->m_sPartyMarkEffect;
    // The same mark slot now names character 8, so the scene must compare with the message it kept
    // to find and free character 7.
    marks.sMarkedId[3] = 8;
    world->ApplyPartyTargetMarks(reinterpret_cast<const uint8_t*>(&marks));
    EXPECT_EQ(Find(7)->m_sPartyMarkEffect, kNoHandle);
    if (first != kNoHandle) {
        EXPECT_NE(Find(8)->m_sPartyMarkEffect, kNoHandle);
    }
    MSG_PartyTargetMarks kept{};
    std::memcpy(&kept, world->m_PartyMarkMessage, sizeof(kept));
    EXPECT_EQ(kept.sMarkedId[3], 8);
}

}  // namespace
}  // namespace field_social_test
