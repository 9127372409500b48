// The guild from the server: the information message, the member list in batches and its places,
// grades and the master flag, points with the guild log's rows, the members' arrival and leaving,
// the guild left, and the storage opened and closed.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "community_fixture.h"
#include "field/messages/guild_messages.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test hands built messages to Deliver and reads the results from the world, the member list,
// the notices and the log rows. The base set-up runs first, then the list, the guild control and
// the own character number are put in place. Nothing arrives until a test sends it, so each guild
// starts without members.
class GuildTest : public CommunityTest {
protected:
    void SetUp() override {
        CommunityTest::SetUp();
        members = AddList(10777);
        AddControl(NewPanel(), 10753);
        Record().nCharacterNumber = kOwnNumber;
    }
    void TearDown() override {
        // One test switches this global option off, and it is put back here because TearDown also
        // runs after a failed assertion.
        g_Options.Guild = 1;
        CommunityTest::TearDown();
    }
    // The name comes from the id, so Member(9) is "M9", and the log rows expected below rely on
    // that form.
    static ts::GuildMemberFields Member(int32_t id, uint8_t grade = 0, int32_t points = 0) {
        return {.id = id, .name = "M" + std::to_string(id), .points = points, .grade = grade};
    }

    // A member with this id is the own one: it sets the own member index, and its grade decides
    // the master flag.
    static constexpr int32_t kOwnNumber = 7;
    SListBox* members = nullptr;
};

TEST_F(GuildTest, TheInformationSetsTheGuildIdTextsAndSpecialsAndCutsUnterminatedTexts) {
    std::array<uint8_t, 32> learned{};
    // Only the last bit of the last byte is set, so a copy that stops short of 32 bytes would show
    // at m_GuildFlags[31].
    learned[31] = 0x80;
    Deliver(ts::GuildInfoMessage({.guild_id = 12,
                                  .name = std::string(20, 'n'),
                                  .texts = {std::string(36, 'a'), "b", "c"},
                                  .points = 50,
                                  .level = 3,
                                  .notice = "Hello",
                                  .special_total = 900,
                                  .special_points = 4,
                                  .learned = learned}));
    EXPECT_EQ(Record().sGuildId, 12);
    EXPECT_EQ(std::string(world->m_GuildBlock.szName), std::string(18, 'n'));
    // Reading 36 bytes instead of a C string shows the end of the text too: 34 letters are kept
    // and the last two bytes are zero.
    EXPECT_EQ(std::string(world->m_GuildNotices[0], 36), std::string(34, 'a') + std::string(2, '\0'));
    EXPECT_EQ(+world->m_GuildBlock.nPoints, 50);
    EXPECT_EQ(+world->m_Special.nTotal, 900);
    EXPECT_EQ(+world->m_Special.byPoints, 4);
    EXPECT_EQ(world->m_GuildFlags[31], 0x80);
    // ElementsAre compares the order as well, so moving one of these refreshes in the handler
    // fails here.
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshSpecialSkillWindow()", "RefreshSpecialBuffSlots()",
                                                "RefreshGuildMemberCount()", "RefreshTerritoryWindow()",
                                                "UpdateSummaryTexts()", "SetGuildNoticeText(Hello)"));

    // A message that ends before the learned set, and one without the guild window, change nothing.
    Deliver(ts::Resized(ts::GuildInfoMessage({.guild_id = 13}), 459));
    EXPECT_EQ(Record().sGuildId, 12);
    // With its id changed, the control can no longer be found as 10753. The message sent next has
    // its full size, so only the absent window can stop it.
    world->ControlById(10753)->m_nId = 1;
    Deliver(ts::GuildInfoMessage({.guild_id = 13}));
    EXPECT_EQ(Record().sGuildId, 12);
}

TEST_F(GuildTest, TheGuildNameOfTheInformationFillsTheDialogueGuildPlaceholderUntilTheGuildIsLeft) {
    // Step 0 of dialogue 7 names the own guild in its one placeholder.
    const auto line = [&] {
        world->m_nDialogIndex = 7;
        std::memset(&world->m_DialogRecord, 0, sizeof(world->m_DialogRecord));
        // The doubled sign is for snprintf, so the stored line is "Hail %s" with one placeholder.
        std::snprintf(world->m_DialogRecord.Line[0].szText, 128, "Hail %%s");
        world->m_DialogRecord.Line[0].byAddString[0] = 3;
        char out[128] = {};
        world->BuildTooltipText(out, 7, 0, sizeof(out));
        return std::string(out);
    };
    Deliver(ts::GuildInfoMessage({.guild_id = 12, .name = "Oaks"}));
    EXPECT_EQ(line(), "<W>Hail </W><G>Oaks</G><W></W>");
    Deliver(ts::Int32Message(ts::community_type::kGuildLeft, {1}));
    // The placeholder is still replaced once the guild is left. It becomes an empty text, and the
    // tags around it stay.
    EXPECT_EQ(line(), "<W>Hail </W><G></G><W></W>");
}

TEST_F(GuildTest, ABatchFillsTheFreePlacesInOrderSkippingIdsBelowOne) {
    Deliver(ts::GuildMemberAddedMessage(Member(3)));
    // Id 3 already holds place 0. The ids 0 and -1 use up no place, so 7 goes to place 1 and 9 to
    // place 2, and place 3 keeps id 0.
    Deliver(ts::GuildMemberBatchMessage({Member(0), Member(7), Member(-1), Member(9)}));
    EXPECT_THAT(PlaceIds(4), ElementsAre(3, 7, 9, 0));
    EXPECT_EQ(members->m_sCount, 3);
    EXPECT_EQ(world->m_nOwnGuildMemberIndex, 1);
    EXPECT_EQ(own->m_bGuildMaster, 0);
    EXPECT_EQ(world->m_dwGuildBatchTime, GameTime());
}

TEST_F(GuildTest, GradesOutsideTheSixAreIgnoredAndTheOwnGradeFourMakesTheMaster) {
    Deliver(ts::GuildMemberBatchMessage({Member(kOwnNumber, 1), Member(9, 2)}));
    ClearNotices();
    for (int32_t grade : {6, 255, -1})
        Deliver(ts::Int32Message(ts::community_type::kGuildMemberGrade, {9, grade}));
    // Id 0 matters because an empty place also holds 0: a search for it must not find a free place
    // and give it a grade.
    for (int32_t id : {0, -1, 44}) Deliver(ts::Int32Message(ts::community_type::kGuildMemberGrade, {id, 3}));
    EXPECT_EQ(+world->m_GuildMembers[1].cRank, 2);
    EXPECT_THAT(Notices(), IsEmpty());

    Deliver(ts::Int32Message(ts::community_type::kGuildMemberGrade, {kOwnNumber, 4}));
    EXPECT_EQ(+world->m_GuildMembers[0].cRank, 4);
    EXPECT_EQ(own->m_bGuildMaster, 1);
    EXPECT_THAT(Notices(), ElementsAre("T363"));
    // The master flag follows the own grade both ways, so dropping from 4 to 3 clears it again.
    Deliver(ts::Int32Message(ts::community_type::kGuildMemberGrade, {kOwnNumber, 3}));
    EXPECT_EQ(own->m_bGuildMaster, 0);
}

TEST_F(GuildTest, PointsStoreWhateverTheyAreAndOnlyAGainIsToldAndLogged) {
    std::snprintf(StrDefTable[764], kStrDefLength, "%%s +%%d");
    Deliver(ts::GuildMemberBatchMessage({Member(9, 0, 100)}));
    ClearNotices();
    // From 100 to 60 is a loss: the 60 is stored but no row is logged. The one notice comes from
    // the level 2 in the same message.
    Deliver(ts::GuildMemberPointsMessage(9, 60, 700, 2));
    EXPECT_EQ(+world->m_GuildMembers[0].nContribution, 60);
    EXPECT_EQ(+world->m_GuildBlock.nPoints, 700);
    EXPECT_EQ(+world->m_GuildBlock.byLevel, 2);
    EXPECT_THAT(community->log_rows, IsEmpty());
    EXPECT_THAT(Notices(), ElementsAre("T805")) << "the guild level rose";

    ClearNotices();
    // The gain is taken against the stored 60, so 85 gives +25. The level is 2 again and adds no
    // notice.
    Deliver(ts::GuildMemberPointsMessage(9, 85, 700, 2));
    EXPECT_THAT(Notices(), ElementsAre("M9 +25"));
    EXPECT_THAT(community->log_rows, ElementsAre("M9 +25"));
}

TEST_F(GuildTest, AGainsLogLineSplitsAt56BytesOrOneEarlierBeforeALeadByte) {
    platform::text::SetActiveCodePage(949);
    Deliver(ts::GuildMemberBatchMessage({Member(9)}));
    // The number is the expected length of the first row, with 0 for a text that stays on one row.
    // In the second case the lead byte is the 56th byte, so a cut at 56 would part it from its
    // second byte, and the row ends at 55.
    const struct {
        std::string format;
        size_t first;
    } cases[] = {
        {std::string(60, 'a') + "%s%d", 56},
        {std::string(55, 'a') + "\xB0\xA1" + "%s%d", 55},
        {std::string(40, 'a') + "%s", 0},  // 40 + "M9" fits on one row
    };
    // Each message raises the points by one: a gain of 1.
    int points = 0;
    for (const auto& c : cases) {
        std::snprintf(StrDefTable[764], kStrDefLength, "%s", c.format.c_str());
        community->log_rows.clear();
        Deliver(ts::GuildMemberPointsMessage(9, ++points, 0, 0));
        ASSERT_FALSE(community->log_rows.empty()) << c.format;
        if (c.first == 0) {
            EXPECT_EQ(community->log_rows.size(), 1u);
            continue;
        }
        ASSERT_EQ(community->log_rows.size(), 2u) << c.format;
        EXPECT_EQ(community->log_rows[0].size(), c.first);
        // Dropping the four characters "%s%d" from the format and adding "M9" and "1" rebuilds the
        // whole line. The two rows joined must equal it, so no byte is lost or doubled at the cut.
        EXPECT_EQ(community->log_rows[0] + community->log_rows[1],
                  c.format.substr(0, c.format.size() - 4) + "M9" + "1");
    }
}

TEST_F(GuildTest, The129thMemberIsStoredNowhereAndTheListIsStillSorted) {
    // Twelve batches of ten and a last one of eight give the ids 100 to 227, which fill all 128
    // places.
    for (int batch = 0; batch < 13; ++batch) {
        std::vector<ts::GuildMemberFields> ten;
        for (int i = 0; i < 10 && batch * 10 + i < 128; ++i) ten.push_back(Member(100 + batch * 10 + i));
        Deliver(ts::GuildMemberBatchMessage(ten));
    }
    ASSERT_EQ(members->m_sCount, 128);
    // A member gone offline without a message of its own: the next change sorts it last.
    world->m_GuildMembers[0].cOnline = 0;
    ClearNotices();
    Deliver(ts::GuildMemberAddedMessage(Member(999)));
    EXPECT_EQ(members->m_sCount, 128);
    EXPECT_EQ(community_messages::FindGuildMember(*world, 999), -1);
    EXPECT_THAT(Notices(), IsEmpty());
    // Member 100 held the first place and is now the last row, so the list was sorted again
    // although 999 found no place.
    EXPECT_EQ(RowIds(members).back(), 100);
}

TEST_F(GuildTest, OnlineAndOfflineChangeTheFlagAndAreToldOnlyWithTheGuildOption) {
    Deliver(ts::GuildMemberBatchMessage({Member(9)}));
    ClearNotices();
    Deliver(ts::Int32Message(ts::community_type::kGuildMemberOffline, {9, 1234}));
    EXPECT_EQ(+world->m_GuildMembers[0].cOnline, 0);
    EXPECT_EQ(+world->m_GuildMembers[0].nLogoutValue, 1234);
    EXPECT_THAT(Notices(), ElementsAre("T359"));
    // The option silences only the notice; the online flag must still change.
    g_Options.Guild = 0;
    ClearNotices();
    Deliver(ts::GuildMemberOnlineMessage(9, 1));
    EXPECT_EQ(+world->m_GuildMembers[0].cOnline, 1);
    EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(GuildTest, ARemovedMemberLeavesItsRowAndPlaceAndLeavingTheGuildEmptiesEverything) {
    Deliver(ts::GuildMemberBatchMessage({Member(kOwnNumber, 4), Member(9)}));
    Deliver(ts::Int32Message(ts::community_type::kGuildMemberRemoved, {9}));
    EXPECT_THAT(RowIds(members), ElementsAre(kOwnNumber));
    // An id of 0 marks the place as free again. The own member keeps place 0 and the master flag
    // that its grade 4 brought with the batch.
    EXPECT_EQ(+world->m_GuildMembers[1].nId, 0);
    EXPECT_EQ(own->m_bGuildMaster, 1);

    // The batch is no source for the guild id here, so it is set by hand to make its return to 0
    // visible.
    Record().sGuildId = 12;
    ClearNotices();
    Deliver(ts::Int32Message(ts::community_type::kGuildLeft, {1}));
    EXPECT_EQ(Record().sGuildId, 0);
    EXPECT_EQ(members->m_sCount, 0);
    EXPECT_EQ(+world->m_GuildMembers[0].nId, 0);
    EXPECT_EQ(world->m_nOwnGuildMemberIndex, -1);
    EXPECT_EQ(own->m_bGuildMaster, 0);
    EXPECT_FALSE(world->ControlById(10753)->m_bVisible);
    EXPECT_THAT(Notices(), ElementsAre("T361"));
}

TEST_F(GuildTest, TheStorageOpensBesideTheBagAndItsCloseHidesItsAmountDialog) {
    SControl* storage = AddControl(NewPanel(), 10833);
    storage->SetSize(200, 100);
    world->m_pWnd10833 = storage;
    SControl* bag = AddControl(NewPanel(), 29585);
    bag->SetSize(100, 300);
    SControl* amount = AddControl(NewPanel(), 8321);
    // An item left from before shows that opening empties the old contents: its id must read 0
    // afterwards.
    Manager().m_GuildStorage[3] = Instance(11);
    ts::ByteWriter w;
    w.I32(5);
    w.U32(1000);
    w.U32(0);
    Deliver(ts::WithHead(0x3C10, 0, 0, w.Data()));
    EXPECT_EQ(world->m_nGuildStorageOwner, 5);
    EXPECT_EQ(world->m_llGuildFunds, 1000);
    EXPECT_EQ(Manager().m_GuildStorage[3].wItemId, 0);
    EXPECT_TRUE(storage->m_bVisible);
    const int width = app.m_nScreenWidth, height = app.m_nScreenHeight;
    // The 300 is the storage's width of 200 plus the bag's 100: the two are centred as one block,
    // with the bag starting at the storage's right edge. The height uses the storage's 100 alone.
    EXPECT_EQ(storage->m_sX, (width - 300) / 2);
    EXPECT_EQ(storage->m_sY, (height - 100) / 2);
    EXPECT_EQ(bag->m_sX, storage->m_sX + 200);

    amount->Show(1);
    world->m_AmountDialog.nPurpose = 29592;
    Sent();
    Deliver(ts::HeaderOnly(0x3C2F));
    EXPECT_FALSE(amount->m_bVisible);
    EXPECT_FALSE(storage->m_bVisible);
    std::vector<uint16_t> types;
    for (const auto& frame : Sent()) types.push_back(frame.type);
    // The close sends exactly these two messages, in this order.
    EXPECT_THAT(types, ElementsAre(0x3C2F, 0x3048));
}

}  // namespace
}  // namespace field_messages_test
