// The short window routines: the NPC request of a name label, the block-list entry with its file,
// the two-row split of a long line, the chat-room openers and invitations, the party frames' member
// menu and the whisper name taken from a chat row. Requests are read by the scripted peer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/crafting_records.h"
#include "data/social_records.h"
#include "field/windows/control_events.h"
#include "item_grids_fixture.h"
#include "platform/text/code_page.h"
#include "support/temp_folder.h"
#include "ui/slist_box.h"
#include "ui/social_rows.h"
#include "ui/text_rows.h"

namespace control_events_test {
namespace {

using control_events::kListDoubleClick;
using control_events::kListLeftUp;
using control_events::kListRightUp;

class SmallRoutineTest : public ItemGridTest {
protected:
    void SetUp() override {
        ItemGridTest::SetUp();
        std::snprintf(Record().szName, sizeof(Record().szName), "Self");
        std::memset(g_pObjectManager->m_szNameSlot, 0, sizeof(g_pObjectManager->m_szNameSlot));
        std::memset(g_pObjectManager->m_nNameSlotTime, 0, sizeof(g_pObjectManager->m_nNameSlotTime));
    }
    void TearDown() override {
        std::memset(g_pObjectManager->m_szNameSlot, 0, sizeof(g_pObjectManager->m_szNameSlot));
        std::memset(g_pObjectManager->m_nNameSlotTime, 0, sizeof(g_pObjectManager->m_nNameSlotTime));
        platform::text::SetActiveCodePage(1252);
        ItemGridTest::TearDown();
    }
    // A friend entry shown as row `row` of the friend list.
    void Friend(int nEntry, int nId, const char* szName, uint8_t byState) {
        FriendEntry& entry = s->m_Friends[nEntry];
        entry = {};
        std::snprintf(entry.szName, sizeof(entry.szName), "%s", szName);
        entry.nId = nId;
        entry.byState = byState;
        friends->AddItem(new SListBoxBuddyItem(s->m_Friends, nEntry, 1));
    }

    SListBox* friends = nullptr;
};

TEST_F(SmallRoutineTest, AnNpcLabelAsksForItsServiceUnlessAServiceWindowShows) {
    JHuman* npc = Human(1500);
    npc->m_sNpcIndex = 3;
    JHuman* other = Human(1501);
    other->m_sNpcIndex = 5;
    s->RequestNpcAction(other);
    EXPECT_TRUE(Sent().empty());
    s->RequestNpcAction(npc);
    ExpectOne(0x301A, Body(16).At<int32_t>(12, 1500));
    Window(29597);
    s->RequestNpcAction(npc);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SmallRoutineTest, TypedNamesJoinTheBlockListAndItsFile) {
    test_support::TempProgramFolder folder;
    std::filesystem::create_directories(folder.Path() / "UI");
    SEditableText* input = Edit(18827);
    Window(18823);
    SListBox* list = List(18826);
    const struct {
        const char* typed;
        std::string notice;
        int rows;
    } steps[] = {{"A", "", 0}, {"Self", "T1385", 0}, {"Ann", "T1416", 1}, {"Ann", "T1415", 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        ForgetNotice();
        input->SetText(step.typed);
        s->OnControlEvent(18828, 0);
        EXPECT_EQ(Notice(), step.notice);
        EXPECT_EQ(list->m_sCount, step.rows);
    }
    EXPECT_GE(g_pObjectManager->FindNameSlot("Ann"), 0);
    EXPECT_EQ(LastRow(), "T1415");
    // The new name emptied the input and was written with the account's block.
    ASSERT_TRUE(folder.Exists("UI/BlockList2.bin"));
    std::ifstream file(folder.Path() / "UI" / "BlockList2.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 1312u);
    EXPECT_EQ(std::string(bytes.data() + 32 + 16 * g_pObjectManager->FindNameSlot("Ann")), "Ann");
}

TEST_F(SmallRoutineTest, ALongTypedNameIsCutWithinTheSlotAtACharacterStart) {
    test_support::TempProgramFolder folder;
    platform::text::SetActiveCodePage(949);
    // Fourteen letters, then a two-byte character that would end past the slot's 15 bytes.
    std::string name = "abcdefghijklmn\xB0\xA1zz";
    Edit(18827)->SetText(name.c_str());
    s->AddBlockListName();
    EXPECT_GE(g_pObjectManager->FindNameSlot("abcdefghijklmn"), 0);
}

TEST(SplitTextTwoLines, CutsAtABlankNearTheMiddleButNeverInsideACharacter) {
    const struct {
        const char* text;
        int code_page;
        const char* first;
        const char* second;
    } cases[] = {
        {"abcdefghij", 1252, "abcdefg", "hij"},
        {"abcdefgh j", 1252, "abcdefgh", " j"},
        {"abcdef hij", 1252, "abcdef", " hij"},
        // A two-byte character starting at the cut moves it one byte back.
        {"abcdef\xB0\xA1ij", 949, "abcdef", "\xB0\xA1ij"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::text::SetActiveCodePage(c.code_page);
        char first[64], second[64];
        EXPECT_EQ(JFieldSceneAB::SplitTextTwoLines(c.text, first, sizeof first, second, sizeof second), 2);
        EXPECT_STREQ(first, c.first);
        EXPECT_STREQ(second, c.second);
    }
    platform::text::SetActiveCodePage(1252);
}

TEST_F(SmallRoutineTest, ADoubleClickedFriendOpensOrSelectsItsChatRoom) {
    friends = List(14129);
    for (int room = 0; room < 6; ++room) Button(14091 + room);
    Friend(0, 700, "Ann", kFriendOnline | kFriendListed);
    Friend(1, 701, "Bob", kFriendOnline);
    friends->m_nButtonState = kListDoubleClick;
    // A friend not listed on both sides opens nothing.
    s->OnChatRoomMember(1);
    EXPECT_TRUE(Sent().empty());
    // No room holds Ann: the first free slot is asked for.
    s->m_ChatRooms[0].nRoomId = 555;
    s->OnChatRoomMember(0);
    ExpectOne(0x3C27, Body(20).At<int32_t>(12, 700).At<int32_t>(16, 1));
    // A room holding her key is selected instead.
    s->m_ChatRooms[3].nRoomId = 700;
    s->OnChatRoomMember(0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(s->m_sCurrentChatRoom, 3);
    // Every slot taken: nothing goes out.
    for (auto& room : s->m_ChatRooms) room.nRoomId = 9;
    s->OnChatRoomMember(0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SmallRoutineTest, TheInvitationCarriesAtMostTwelveCheckedKeys) {
    s->m_sCurrentChatRoom = 2;
    for (int m = 0; m < 13; ++m) {
        s->m_Friends[m].nId = 100 + m;
        s->m_bInviteChecks[m] = 1;
    }
    Window(14119);
    s->SendChatRoomInvite();
    Body body(64);
    body.At<int32_t>(12, 2);
    for (int k = 0; k < 12; ++k) body.At<int32_t>(16 + 4 * k, 100 + k);
    ExpectOne(0x242A, body);
    EXPECT_FALSE(s->IsControlShown(14119));
}

TEST_F(SmallRoutineTest, TheGroupMenuShowsTheEntriesTheGroupsAllow) {
    Window(11282, false);
    for (int k = 0; k < 8; ++k) s->m_pWnd11282Controls[k + 1] = Window(11283 + k);
    auto& groups = s->m_PartyTable.Groups;
    int16_t flags[6] = {};
    for (int l = 0; l < 4; ++l) {
        SListBox* frame = List(11269 + l);
        frame->m_nButtonState = kListRightUp;
        // Rows 0 and 1 show places 0 and 1; row 2 shows place 5.
        for (int place : {0, 1, 5})
            frame->AddItem(
                new SListBoxPartyItem(&groups[l], nullptr, 0, place, flags, 0, 0, 145, 44, 0, 0, 0, 0));
    }
    groups[0].sIds[0] = 5;   // the own character
    groups[0].sIds[1] = 40;  // a member
    groups[1].sIds[0] = 60;  // an allied group's leader
    groups[1].sIds[1] = 61;
    groups[1].sLeaderId = 60;
    const struct {
        int leader;  // group 0's leader
        uint8_t edit;
        bool allied;
        int list, row;
        const char* shown;  // E0..E7
    } cases[] = {
        {5, 0, false, 0, 1, "11110000"},  // leading alone: all but the alliance entries
        {5, 0, false, 0, 0, "11000000"},  // the own row: no kick or hand-over
        {40, 0, false, 0, 1, "10000000"},
        {40, 0, true, 0, 1, "10001000"},  // allied, not editing: E4 in list 0
        {5, 1, true, 0, 1, "11110110"},
        {5, 1, true, 0, 0, "11000100"},  // own row of list 0: no E6
        {5, 1, true, 1, 0, "00001011"},  // another group's leader row
        {5, 1, true, 1, 1, "00000110"},
        {5, 0, false, 0, 2, "11110000"},  // the row of place 5: a member, not the own row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " list " + std::to_string(c.list) + " row " +
                     std::to_string(c.row));
        groups[0].sLeaderId = static_cast<int16_t>(c.leader);
        groups[0].byLeaderFlag = c.edit;
        for (int g = 1; g < 4; ++g) {
            if (!c.allied) std::memset(groups[g].sIds, 0, sizeof(groups[g].sIds));
        }
        if (c.allied) {
            groups[1].sIds[0] = 60;
            groups[1].sIds[1] = 61;
        }
        groups[0].sIds[5] = 41;
        s->OnGroupMemberRow(c.list, c.row);
        EXPECT_EQ(s->m_nChosenPlayer, groups[c.list].sIds[c.row == 2 ? 5 : c.row]);
        std::string shown;
        for (int k = 0; k < 8; ++k) shown += s->m_pWnd11282Controls[k + 1]->m_bVisible ? '1' : '0';
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(s->IsControlShown(11282));
    }
}

TEST_F(SmallRoutineTest, TheTerritoryUpgradeAsksForTheSumOfTheNextLevels) {
    auto cost = [](int row, int column, int level, int64_t value) {
        std::memcpy(g_DevirGuardUpgrade[(row * 6 + column) * 4 + level].Data, &value, sizeof(value));
    };
    s->m_nTerritoryRow = 1;
    s->m_TerritoryUpgrades[8 * (6 + 0)] = 0;  // facility 0 at level 0: level 1 costs 1500
    s->m_TerritoryUpgrades[8 * (6 + 2)] = 2;  // facility 2 at level 2: level 3 costs 250000
    s->m_TerritoryUpgrades[8 * (6 + 3)] = 3;  // facility 3 is at the top
    cost(1, 0, 1, 1500);
    cost(1, 2, 3, 250000);
    cost(1, 3, 3, 99);
    s->m_bTerritoryPlan[3] = 1;
    s->AskTerritoryUpgrade();
    EXPECT_EQ(Notice(), "T374");
    s->m_bTerritoryPlan[0] = s->m_bTerritoryPlan[2] = 1;
    s->AskTerritoryUpgrade();
    EXPECT_EQ(box->m_nPurpose, 11118);
    EXPECT_STREQ(box->m_pLines[2]->GetText(), "251,500 T853");
    std::memset(g_DevirGuardUpgrade, 0, sizeof(g_DevirGuardUpgrade));
}

TEST_F(SmallRoutineTest, AClickedChatRowGivesTheWhisperName) {
    SListBox* chat = List(8224);
    Window(8196);
    auto* row = new SListBoxChatItem("[G] Ann: hi", 0xFFFFFFFF, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0, 0);
    chat->AddItem(row);
    ASSERT_EQ(row->m_nKind, kControlKindChatRow);
    s->OnChatRowClick(0);
    EXPECT_STREQ(s->m_szNameField, "Ann");
}

}  // namespace
}  // namespace control_events_test
